/*
 * Holds the record and playback abilities of one device as plain public members, filled from XML
 * text or by a device query.
 */
#pragma once
// A device's record and playback abilities, transcoding resolutions included.

#include "AbilityRecords.h"

#include <string>
#include <vector>

namespace Featrix {

class RecordAbility
{
public:
    explicit RecordAbility(const std::string& strXml = std::string());
    bool FromXml(const std::string& strXml);

    static bool GetRecordAbility(RecordAbility& ability, int& iError, int iLoginID);

    bool bTagControl = false;
    bool bConvertPlayback = false;
    bool bLockFile = false;
    bool bSmartSearch = false;
    bool bSmartSearch2 = false;
    // One entry for each ConvertResolution element.
    std::vector<VideoResolutionEntryOfPlayConvert> convertResolutions;
    HumanFeature humanFeature;
    // Filled from a HumanFeature element whose index is 2.
    HumanFeature humanFeature2;
};

} // namespace Featrix
