#pragma once
// A channel's PTZ abilities: presets, patrols, patterns and the wiper status.

#include "AbilityRecords.h"

#include <libxml/tree.h>

#include <memory>
#include <string>

namespace Featrix {

class PTZAbility
{
public:
    explicit PTZAbility(const std::string& strXml = std::string());

    // Reads the document; false (the record left empty) when it is malformed.
    bool FromXml(const std::string& strXml);

    // Asks the device; iError tells why it failed (FeatrixError.h).
    static bool GetPTZAbility(PTZAbility& ability, int& iError, int iLoginID, int iChannel);

    Preset preset;
    Patrol patrol;
    Pattern pattern;
    // The RemoveWiperStatus element, for the caller's option element; null
    // when the device has none. Lives as long as this record (or a copy).
    xmlNode* GetRemoveWiperStatusNode() const { return m_pWiperStatus; }

    // The cache, keyed by the device's two key texts and the channel.
    static bool GetPresetAbility(const std::string& strKey, const std::string& strKey2, int iChannel, Preset& value);
    static bool GetPatrolAbility(const std::string& strKey, const std::string& strKey2, int iChannel, Patrol& value);
    static bool GetPatternAbility(const std::string& strKey, const std::string& strKey2, int iChannel, Pattern& value);
    static bool GetRemoveWiperStatusOptions(const std::string& strKey, const std::string& strKey2, int iChannel,
                                            OptionValues& value);
    static void SavePresetAbility(const std::string& strKey, const std::string& strKey2, int iChannel,
                                  const Preset& value);
    static void SavePatrolAbility(const std::string& strKey, const std::string& strKey2, int iChannel,
                                  const Patrol& value);
    static void SavePatternAbility(const std::string& strKey, const std::string& strKey2, int iChannel,
                                   const Pattern& value);
    static void SaveRemoveWiperStatusOptions(const std::string& strKey, const std::string& strKey2, int iChannel,
                                             const OptionValues& value);

    // The same for any option element with valid, opt and attri members.
    template <typename Element>
    static bool GetRemoveWiperStatusAbility(const std::string& strKey, const std::string& strKey2, int iChannel,
                                            Element& element)
    {
        OptionValues values;
        if (!GetRemoveWiperStatusOptions(strKey, strKey2, iChannel, values))
            return false;
        element.valid = values.valid;
        element.opt.assign(values.opt.begin(), values.opt.end());
        element.attri.assign(values.attri.begin(), values.attri.end());
        return true;
    }
    template <typename Element>
    static void SaveRemoveWiperStatusAbility(const std::string& strKey, const std::string& strKey2, int iChannel,
                                             const Element& element)
    {
        OptionValues values;
        values.valid = element.valid;
        values.opt.assign(element.opt.begin(), element.opt.end());
        values.attri.assign(element.attri.begin(), element.attri.end());
        SaveRemoveWiperStatusOptions(strKey, strKey2, iChannel, values);
    }

private:
    std::shared_ptr<xmlDoc> m_doc;
    xmlNode* m_pWiperStatus = nullptr;
};

} // namespace Featrix
