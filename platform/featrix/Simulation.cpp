/*
 * Forwards the control calls for simulated devices to the AbilityStore singleton, which holds the
 * state they share. The real work here is loading a site file: LoadOverrideFile reads the text,
 * and LoadOverrides parses it into two local maps, checks them and only then writes to the store.
 * Error text goes back through an optional string.
 */
#include "Simulation.h"
#include "AbilityStore.h"
#include "AbilityXml.h"

#include <libxml/tree.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace Featrix {
namespace Simulation {

using Detail::AbilityStore;

namespace {

std::string NodeText(xmlNode* pNode)
{
    // The deleter frees the buffer on both return paths. Level 0 and format 0 make the dump add no
    // indentation, so the stored document keeps the text of the element as it was parsed.
    std::unique_ptr<xmlBuffer, void (*)(xmlBuffer*)> buffer(xmlBufferCreate(), xmlBufferFree);
    if (!buffer)
        return std::string();
    xmlNodeDump(buffer.get(), pNode->doc, pNode, 0, 0);
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())), size_t(xmlBufferLength(buffer.get())));
}

// Returns false so that callers can report and leave in one statement, as in return Fail(pError,
// text). A null pError just drops the text, and a successful load never writes to it.
bool Fail(std::string* pError, const std::string& strText)
{
    if (pError)
        *pError = strText;
    return false;
}

} // namespace

std::vector<std::string> Models()
{
    return AbilityStore::Instance().Models();
}

void SetModelDocument(const std::string& strModel, const std::string& strKind, const std::string& strXml)
{
    AbilityStore::Instance().SetModelDocument(strModel, strKind, strXml);
}

bool RemoveModelDocument(const std::string& strModel, const std::string& strKind)
{
    return AbilityStore::Instance().RemoveModelDocument(strModel, strKind);
}

bool LoadOverrides(const std::string& strXml, std::string* pError)
{
    std::string strError;
    Detail::XmlDocPtr doc = Detail::ParseDocument(strXml, "FeatrixSite", strError);
    if (!doc)
        return Fail(pError, strError);
    xmlNode* pRoot = xmlDocGetRootElement(doc.get());

    // Read everything first so that a bad entry changes nothing.
    std::map<std::pair<std::string, std::string>, std::string> documents;
    // Keyed by login id, so when two Device elements share a login the later one wins. The
    // documents map works the same way for a repeated model and kind.
    std::map<int, std::string> devices;
    for (xmlNode* pModel : Detail::Children(pRoot, "Model")) {
        std::string strName;
        // Each child element of a Model becomes one document, with the element name as its kind;
        // text and comment nodes between them are skipped.
        if (!Detail::ReadText(pModel, "name", strName) || strName.empty())
            return Fail(pError, "FeatrixSite line " + std::to_string(xmlGetLineNo(pModel)) + ": Model without a name");
        for (xmlNode* pDoc = pModel->children; pDoc; pDoc = pDoc->next)
            if (pDoc->type == XML_ELEMENT_NODE)
                documents[{strName, reinterpret_cast<const char*>(pDoc->name)}] = NodeText(pDoc);
    }
    for (xmlNode* pDevice : Detail::Children(pRoot, "Device")) {
        int iLogin = -1;
        std::string strModel;
        // strError is filled when the parser has its own reason, such as a bad number; if it is
        // empty, the message with the line number is used.
        if (!Detail::ReadInt(pDevice, "login", iLogin, strError) || !Detail::ReadText(pDevice, "model", strModel))
            return Fail(pError, strError.empty() ? "FeatrixSite line " + std::to_string(xmlGetLineNo(pDevice)) +
                                                       ": Device needs login and model"
                                                 : strError);
        devices[iLogin] = strModel;
    }
    AbilityStore& store = AbilityStore::Instance();
    for (const auto& entry : devices) {
        // A device may use a model the store already has or one this file introduces. A Model
        // element without child elements adds no document, so it does not make its name known
        // here.
        const bool known = store.HasModel(entry.second) ||
                           std::any_of(documents.begin(), documents.end(),
                                       [&](const auto& d) { return d.first.first == entry.second; });
        if (!known)
            return Fail(pError, "FeatrixSite: unknown model " + entry.second);
    }
    // No step from here on returns false, which is what keeps a load all or nothing. Documents go
    // in before devices so that a new model exists by the time a login is tied to it.
    for (const auto& entry : documents)
        store.SetModelDocument(entry.first.first, entry.first.second, entry.second);
    for (const auto& entry : devices)
        store.SetDeviceModel(entry.first, entry.second);
    return true;
}

bool LoadOverrideFile(const std::string& strPath, std::string* pError)
{
    // Binary mode hands the bytes to the XML parser without newline translation.
    std::ifstream file(strPath, std::ios::binary);
    if (!file)
        return Fail(pError, "FeatrixSite: cannot open " + strPath);
    std::ostringstream text;
    text << file.rdbuf();
    return LoadOverrides(text.str(), pError);
}

void SetDeviceModel(int iLoginID, const std::string& strModel)
{
    AbilityStore::Instance().SetDeviceModel(iLoginID, strModel);
}

void ForgetDevice(int iLoginID)
{
    AbilityStore::Instance().ForgetDevice(iLoginID);
}

void InjectError(int iLoginID, const std::string& strKind, int iError)
{
    AbilityStore::Instance().InjectError(iLoginID, strKind, iError);
}

std::vector<std::string> Queries()
{
    return AbilityStore::Instance().Queries();
}

void ClearQueries()
{
    AbilityStore::Instance().ClearQueries();
}

void ClearCache()
{
    AbilityStore::Instance().ClearCache();
}

void Reset()
{
    AbilityStore::Instance().Reset();
}

void SetCheckInfoVerifier(CheckInfoVerifier verifier)
{
    AbilityStore::Instance().SetCheckInfoVerifier(std::move(verifier));
}

} // namespace Simulation
} // namespace Featrix
