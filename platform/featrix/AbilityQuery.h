#pragma once
// The common road of every device query. Internal to the library.

#include "AbilityStore.h"
#include "AbilityXml.h"
#include "FeatrixError.h"

#include <string>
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

} // namespace Detail
} // namespace Featrix
