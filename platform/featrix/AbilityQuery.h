#pragma once
// The common road of every device query. Internal to the library.

#include "AbilityStore.h"
#include "AbilityXml.h"
#include "FeatrixError.h"

#include <string>
#include <type_traits>
#include <utility>

namespace Featrix {
namespace Detail {

template <typename Ability>
bool QueryDevice(const char* pKind, Ability& ability, int& iError, int iLoginID, int iChannel)
{
    std::string strXml;
    if (!AbilityStore::Instance().FetchDocument(pKind, iLoginID, iChannel, strXml, iError))
        return false;
    Ability parsed;
    if (!parsed.FromXml(strXml)) {
        iError = kErrorAbilityParse;
        return false;
    }
    ability = std::move(parsed);
    iError = kErrorNone;
    SetLastErrorText(std::string());
    return true;
}

// Parses the document for FromXml: an empty text is an empty record. On
// failure the error text is set and null returned through pRoot.
inline bool OpenDocument(const std::string& strXml, const char* pRootName, XmlDocPtr& doc, xmlNode*& pRoot)
{
    doc.reset();
    pRoot = nullptr;
    if (strXml.empty())
        return true;
    std::string strError;
    doc = ParseDocument(strXml, pRootName, strError);
    if (!doc) {
        SetLastErrorText(strError);
        return false;
    }
    pRoot = xmlDocGetRootElement(doc.get());
    return true;
}

// Ends FromXml: a reader error is the document's error.
inline bool Finish(const std::string& strError)
{
    if (strError.empty())
        return true;
    SetLastErrorText(strError);
    return false;
}

// FromXml's common road: the record is reset, the document parsed, and read
// (pRoot, record, strError) fills a fresh record that replaces it only when no
// reader failed; a reader that keeps nodes of the document takes the document
// as a fourth argument. An empty text is an empty record.
template <typename T, typename Read>
bool ParseAbility(T& ability, const std::string& strXml, const char* pRootName, Read read)
{
    ability = T();
    XmlDocPtr doc;
    xmlNode* pRoot = nullptr;
    if (!OpenDocument(strXml, pRootName, doc, pRoot))
        return false;
    if (!pRoot)
        return true;
    T parsed;
    std::string strError;
    if constexpr (std::is_invocable_v<Read&, xmlNode*, T&, std::string&, const XmlDocPtr&>)
        read(pRoot, parsed, strError, doc);
    else
        read(pRoot, parsed, strError);
    if (!Finish(strError))
        return false;
    ability = std::move(parsed);
    return true;
}

} // namespace Detail
} // namespace Featrix
