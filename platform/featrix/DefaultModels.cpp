/*
 * Builds the table of ability documents for the embedded device models, as model name, then
 * document kind, then XML text. CameraModel supplies the four documents that the camera models
 * share, and DefaultModels adds what sets each model apart. The kind used as a key is also the
 * root element name of its document, which is the name the parsing side asks for. The table is
 * built anew on each call and returned by value.
 */
#include "DefaultModels.h"

namespace Featrix {
namespace Detail {

namespace {

// The reserved list expands to 26 preset numbers: 12 from 33-44 and 14 from 92-105.
const char* const kDomePTZ = R"(<PTZAbility>
  <Preset count="300" supportName="true" maxNameLength="32" reserved="33-44,92-105"/>
  <Patrol routeMin="1" routeMax="8" maxPoint="32" dwellMin="1" dwellMax="120" dwellDefault="2"
          speedMin="1" speedMax="40" speedDefault="30"/>
  <Pattern idMin="1" idMax="4"><DeleteOptions opt="delete,deleteAll"/></Pattern>
  <RemoveWiperStatus opt="true,false"/>
</PTZAbility>)";

// Without a Patrol element, PTZAbility::FromXml does not mark the patrol part valid; without a
// reserved attribute, the reserved list is not marked present.
const char* const kFishEyePTZ = R"(<PTZAbility>
  <Preset count="256" supportName="false"/>
  <Pattern idMin="1" idMax="1"><DeleteOptions opt="deleteAll"/></Pattern>
  <RemoveWiperStatus opt="false"/>
</PTZAbility>)";

const char* const kCameraRecord = R"(<RecordAbility tagControl="true" convertPlayback="true" lockFile="true"
    smartSearch="true" smartSearch2="false">
  <ConvertResolution code="1" name="CIF" frameRates="5,10,15,20,25" bitrates="256,384,512" minBitrate="256"
                     maxBitrate="512" defaultBitrate="384"/>
  <ConvertResolution code="3" name="4CIF" frameRates="10,15,25" minBitrate="512" maxBitrate="2048"
                     defaultBitrate="1024"/>
  <HumanFeature index="1" support="true" attributes="age,gender,glasses">
    <ObjectFeature support="true" types="bag,hat"/>
  </HumanFeature>
  <HumanFeature index="2" support="false"/>
</RecordAbility>)";

const char* const kPlainRecord = R"(<RecordAbility tagControl="true" convertPlayback="false"/>)";

using Model = std::map<std::string, std::string>;

// What every camera model answers alike: no eagle eye, playback, and the 3D
// positioning and stream-key check flags.
Model CameraModel(bool bPtz3D, bool bCheckInfo)
{
    const char* const pPtz3D = bPtz3D ? "true" : "false";
    Model model;
    model["ChannelInfoAbility"] = R"(<ChannelInfoAbility eagleEye="false"/>)";
    // The first literal ends just after the opening quote of ptz3D and the last one starts with
    // the closing quote, so true gives ptz3D="true". The same flag goes into DynChannelAbility,
    // which keeps the device and channel answers in agreement.
    model["BasicCapability"] = std::string(R"(<BasicCapability playback="true" ptz3D=")") + pPtz3D + R"("/>)";
    model["DynChannelAbility"] = std::string(R"(<DynChannelAbility ptz3D=")") + pPtz3D + R"("/>)";
    model["NetworkCap"] = std::string(R"(<NetworkCap checkInfo=")") + (bCheckInfo ? "true" : "false") + R"("/>)";
    return model;
}

} // namespace

std::map<std::string, Model> DefaultModels()
{
    std::map<std::string, Model> models;

    // Inserting into a std::map does not move its elements, so this reference stays good while
    // further models are added, and the eagle-eye entry below relies on that.
    auto& dome = models["ptz-dome"] = CameraModel(true, true);
    dome["PTZAbility"] = kDomePTZ;
    dome["EventAbility"] = R"(<EventAbility><Track support="true"/><Motion support="true"/></EventAbility>)";
    dome["RecordAbility"] = kCameraRecord;

    auto& fixed = models["fixed-camera"] = CameraModel(false, true);
    fixed["EventAbility"] = R"(<EventAbility><Motion support="true"/></EventAbility>)";
    fixed["RecordAbility"] = kCameraRecord;
    fixed["ChannelInputAbility"] = R"(<ChannelInputAbility inputs="POS"/>)";

    auto& thermal = models["thermal-camera"] = CameraModel(false, false);
    thermal["EventAbility"] = R"(<EventAbility><Thermometry support="true"/></EventAbility>)";
    thermal["RecordAbility"] = kPlainRecord;

    auto& fishEye = models["fisheye-camera"] = CameraModel(false, true);
    fishEye["PTZAbility"] = kFishEyePTZ;
    fishEye["EventAbility"] = R"(<EventAbility><Motion support="true"/></EventAbility>)";
    fishEye["FishEyeAbility"] = R"(<FishEyeAbility support="true" mountTypes="ceiling,wall,desktop"/>)";
    fishEye["RecordAbility"] = kPlainRecord;

    auto& eagle = models["eagle-eye-camera"];
    // Copies the dome's documents as they stand, so this must come after the dome is filled in;
    // only the channel information is then replaced.
    eagle = dome;
    eagle["ChannelInfoAbility"] = R"(<ChannelInfoAbility eagleEye="true"/>)";

    // Not built from CameraModel, so it has no channel documents at all, only the two device-level
    // ones.
    auto& alarmHost = models["alarm-host"];
    alarmHost["BasicCapability"] = R"(<BasicCapability playback="false" ptz3D="false"/>)";
    alarmHost["NetworkCap"] = R"(<NetworkCap checkInfo="false"/>)";

    return models;
}

} // namespace Detail
} // namespace Featrix
