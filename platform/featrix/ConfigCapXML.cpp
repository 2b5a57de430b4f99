/*
 * Reads the documents of the stream-key check and carries the check out. SetCheckInfoCfg first
 * asks the device for its network capability, then passes the digest to the verifier registered in
 * AbilityStore, which fills in the response. The constructors take what they can read and report
 * no failure.
 */
#include "ConfigCapXML.h"
#include "AbilityQuery.h"

namespace Featrix {

using namespace Detail;

namespace {
constexpr int kDeviceLevel = -1;
constexpr int kStatusOK = 1;
}

CheckInfoCfg::CheckInfoCfg(const std::string& strXml)
{
    XmlDocPtr doc;
    xmlNode* pRoot = nullptr;
    if (OpenDocument(strXml, "CheckInfoCfg", doc, pRoot) && pRoot) {
        ReadText(pRoot, "random", strRandom);
        ReadText(pRoot, "check", strCheck);
    }
}

ResponseStatus::ResponseStatus(const std::string& strXml)
{
    XmlDocPtr doc;
    xmlNode* pRoot = nullptr;
    std::string strError;
    if (OpenDocument(strXml, "ResponseStatus", doc, pRoot) && pRoot) {
        // The error text is local and discarded, so a code that is not a number just leaves
        // iStatusCode as it was.
        ReadInt(pRoot, "statusCode", iStatusCode, strError);
        ReadText(pRoot, "statusString", strStatus);
    }
}

NetworkCap::NetworkCap(const std::string& strXml)
{
    if (!strXml.empty())
        FromXml(strXml);
}

bool NetworkCap::FromXml(const std::string& strXml)
{
    return ParseAbility(*this, strXml, "NetworkCap",
                        [](xmlNode* pRoot, NetworkCap& read, std::string& strError) {
        ReadBool(pRoot, "checkInfo", read.bSupportCheckInfo, strError);
    });
}

bool ConfigCapXML::GetCheckInfoCfg(NetworkCap& cap, int iLoginID)
{
    // The error code stays in this function; callers see only the bool.
    int iError = kErrorNone;
    return QueryDevice("NetworkCap", cap, iError, iLoginID, kDeviceLevel);
}

bool ConfigCapXML::SetCheckInfoCfg(const CheckInfoCfg& cfg, ResponseStatus& status, int iLoginID)
{
    NetworkCap cap;
    if (!GetCheckInfoCfg(cap, iLoginID) || !cap.bSupportCheckInfo)
        return false;
    // Only the owner of the stream keys can judge the digest.
    const auto verifier = AbilityStore::Instance().CheckInfoVerifier();
    if (!verifier) {
        SetLastErrorText("NetworkCap: no stream-key checker for this device");
        return false;
    }
    // The verifier fills a local, so the early returns above leave the caller's status untouched.
    // Once it has run, status is written even when the check failed.
    ResponseStatus answer;
    const bool ok = verifier(iLoginID, cfg, answer);
    // A verifier may accept without setting a code; 0 then becomes 1. A refused check keeps the
    // code it was given.
    if (ok && answer.iStatusCode == 0)
        answer.iStatusCode = kStatusOK;
    status = answer;
    return ok;
}

} // namespace Featrix
