/*
 * Turns a RecordAbility XML document into flags, a list of transcoding resolutions and two
 * human-feature records. Text reaches FromXml from the constructor or a direct call, and
 * ParseAbility runs a lambda that fills a record element by element. GetRecordAbility starts from
 * a login id instead and leaves the query to QueryDevice.
 */
#include "RecordAbility.h"
#include "AbilityQuery.h"

#include <cstdlib>

namespace Featrix {

using namespace Detail;

namespace {

// Passed as the channel number, because these abilities belong to the device and not to one of its
// channels.
constexpr int kDeviceLevel = -1;

HumanFeature ReadHumanFeature(xmlNode* pNode, std::string& strError)
{
    HumanFeature feature;
    if (!pNode)
        return feature;
    ReadBool(pNode, "support", feature.bSupport, strError);
    ReadTextList(pNode, "attributes", feature.attributes);
    if (xmlNode* pObject = FindChild(pNode, "ObjectFeature")) {
        ReadBool(pObject, "support", feature.objectFeature.bSupport, strError);
        ReadTextList(pObject, "types", feature.objectFeature.types);
    }
    return feature;
}

} // namespace

RecordAbility::RecordAbility(const std::string& strXml)
{
    // An empty string skips parsing and keeps the member defaults. The parse result is dropped
    // here, so call FromXml directly to learn whether the text was accepted.
    if (!strXml.empty())
        FromXml(strXml);
}

bool RecordAbility::FromXml(const std::string& strXml)
{
    // The lambda returns nothing, so strError is its only way to report a bad value, and it reads
    // on after one. It writes to the record passed in as read, not to this object's members.
    return ParseAbility(*this, strXml, "RecordAbility",
                        [](xmlNode* pRoot, RecordAbility& read, std::string& strError) {
        ReadBool(pRoot, "tagControl", read.bTagControl, strError);
        ReadBool(pRoot, "convertPlayback", read.bConvertPlayback, strError);
        ReadBool(pRoot, "lockFile", read.bLockFile, strError);
        ReadBool(pRoot, "smartSearch", read.bSmartSearch, strError);
        ReadBool(pRoot, "smartSearch2", read.bSmartSearch2, strError);
        for (xmlNode* pNode : Children(pRoot, "ConvertResolution")) {
            VideoResolutionEntryOfPlayConvert entry;
            ReadInt(pNode, "code", entry.iResolution, strError);
            ReadText(pNode, "name", entry.strResolutionName);
            ReadIntList(pNode, "frameRates", entry.frameRates, strError);
            entry.bBitrateList = ReadIntList(pNode, "bitrates", entry.bitrates, strError);
            ReadInt(pNode, "minBitrate", entry.iMinBitrate, strError);
            ReadInt(pNode, "maxBitrate", entry.iMaxBitrate, strError);
            ReadInt(pNode, "defaultBitrate", entry.iDefaultBitrate, strError);
            read.convertResolutions.push_back(entry);
        }
        for (xmlNode* pNode : Children(pRoot, "HumanFeature")) {
            // Only index 2 selects humanFeature2; other numbers go to humanFeature. A second
            // element with the same target replaces the first.
            int iIndex = 1;
            ReadInt(pNode, "index", iIndex, strError);
            (iIndex == 2 ? read.humanFeature2 : read.humanFeature) = ReadHumanFeature(pNode, strError);
        }
    });
}

bool RecordAbility::GetRecordAbility(RecordAbility& ability, int& iError, int iLoginID)
{
    return QueryDevice("RecordAbility", ability, iError, iLoginID, kDeviceLevel);
}

} // namespace Featrix
