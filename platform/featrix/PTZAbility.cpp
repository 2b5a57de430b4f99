/*
 * Reads a channel's preset, patrol and pattern limits from a PTZAbility document and caches the
 * parts separately in AbilityStore. FromXml marks a part valid when its element exists, and marks
 * single values present only when they were read, so a missing limit can be told from a real
 * number. The wiper options are not decoded here: the object keeps their node together with the
 * document that owns it.
 */
#include "PTZAbility.h"
#include "AbilityQuery.h"

namespace Featrix {

using namespace Detail;

PTZAbility::PTZAbility(const std::string& strXml)
{
    if (!strXml.empty())
        FromXml(strXml);
}

bool PTZAbility::FromXml(const std::string& strXml)
{
    return ParseAbility(*this, strXml, "PTZAbility",
                        [](xmlNode* pRoot, PTZAbility& read, std::string& strError, const XmlDocPtr& doc) {
        if (xmlNode* pNode = FindChild(pRoot, "Preset")) {
            Preset& p = read.preset;
            p.bValid = true;
            // Absent and unreadable both leave bPresent false, but only an unreadable value also
            // sets strError.
            p.count.bPresent = ReadInt(pNode, "count", p.count.value, strError);
            ReadBool(pNode, "supportName", p.bSupportName, strError);
            ReadInt(pNode, "maxNameLength", p.iMaxNameLength, strError);
            p.reserved.bPresent = ReadIntList(pNode, "reserved", p.reserved.value, strError);
        }
        if (xmlNode* pNode = FindChild(pRoot, "Patrol")) {
            Patrol& p = read.patrol;
            p.bValid = true;
            // The single & is deliberate in effect: unlike &&, it reads both ends even if the
            // first fails, so a bad routeMax is still noticed. The range counts as present only
            // with both, as in routeMin="1" routeMax="8".
            p.route.bPresent = ReadInt(pNode, "routeMin", p.route.min, strError) &
                               ReadInt(pNode, "routeMax", p.route.max, strError);
            p.maxPoint.bPresent = ReadInt(pNode, "maxPoint", p.maxPoint.value, strError);
            p.dwell.bPresent = ReadInt(pNode, "dwellMin", p.dwell.min, strError) &
                               ReadInt(pNode, "dwellMax", p.dwell.max, strError);
            p.defaultDwell.bPresent = ReadInt(pNode, "dwellDefault", p.defaultDwell.value, strError);
            p.speed.bPresent = ReadInt(pNode, "speedMin", p.speed.min, strError) &
                               ReadInt(pNode, "speedMax", p.speed.max, strError);
            p.defaultSpeed.bPresent = ReadInt(pNode, "speedDefault", p.defaultSpeed.value, strError);
        }
        if (xmlNode* pNode = FindChild(pRoot, "Pattern")) {
            Pattern& p = read.pattern;
            p.bValid = true;
            p.id.bPresent = ReadInt(pNode, "idMin", p.id.min, strError) & ReadInt(pNode, "idMax", p.id.max, strError);
            // The options sit in a child element, so a Pattern without DeleteOptions is still
            // valid and bPresent is not touched.
            if (xmlNode* pDelete = FindChild(pNode, "DeleteOptions"))
                p.deleteOptions.bPresent = ReadTextList(pDelete, "opt", p.deleteOptions.value);
        }
        // m_pWiperStatus points into the tree, so the shared document must be held as long as the
        // pointer is. Dropping m_doc would leave it dangling once the last other owner is gone.
        // The pointer is null when the element is absent.
        read.m_doc = doc;
        read.m_pWiperStatus = FindChild(pRoot, "RemoveWiperStatus");
    });
}

bool PTZAbility::GetPTZAbility(PTZAbility& ability, int& iError, int iLoginID, int iChannel)
{
    return QueryDevice("PTZAbility", ability, iError, iLoginID, iChannel);
}

// Name is pasted after Get and Save, and member picks the AbilityStore table, so both halves of a
// pair always use the same table and key order.
#define FEATRIX_CACHE_PAIR(Name, Type, member)                                                                      \
    bool PTZAbility::Get##Name(const std::string& strKey, const std::string& strKey2, int iChannel, Type& value)     \
    {                                                                                                               \
        AbilityStore& store = AbilityStore::Instance();                                                             \
        return store.CacheGet(store.member, strKey, strKey2, iChannel, value);                                      \
    }                                                                                                               \
    void PTZAbility::Save##Name(const std::string& strKey, const std::string& strKey2, int iChannel,                \
                                const Type& value)                                                                  \
    {                                                                                                               \
        AbilityStore& store = AbilityStore::Instance();                                                             \
        store.CacheSave(store.member, strKey, strKey2, iChannel, value);                                            \
    }

// Expands to GetPresetAbility and SavePresetAbility on store.preset. A new pair also needs
// matching declarations in the class and a table in the store.
FEATRIX_CACHE_PAIR(PresetAbility, Preset, preset)
FEATRIX_CACHE_PAIR(PatrolAbility, Patrol, patrol)
FEATRIX_CACHE_PAIR(PatternAbility, Pattern, pattern)
FEATRIX_CACHE_PAIR(RemoveWiperStatusOptions, OptionValues, wiperStatus)

#undef FEATRIX_CACHE_PAIR

} // namespace Featrix
