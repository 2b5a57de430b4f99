#pragma once
// Control surface of the capability library for tests and korvane-host: the
// device models and their ability documents, which device is which model,
// injected failures, the journal of device queries, the cache.
// Module code never includes this header.

#include "AbilityRecords.h"

#include <functional>
#include <string>
#include <vector>

namespace Featrix {
namespace Simulation {

// Embedded models: "ptz-dome", "fixed-camera", "thermal-camera",
// "fisheye-camera", "eagle-eye-camera", "alarm-host".
std::vector<std::string> Models();

// Ability kinds, the root element of their documents: "PTZAbility",
// "EventAbility", "ChannelInfoAbility", "BasicCapability",
// "DynChannelAbility", "FishEyeAbility", "RecordAbility",
// "ChannelInputAbility", "NetworkCap". A model without a document of a kind
// answers that query with error 23; a malformed document with 1000.
void SetModelDocument(const std::string& strModel, const std::string& strKind, const std::string& strXml);
bool RemoveModelDocument(const std::string& strModel, const std::string& strKind);

// A site file replaces documents and names devices' models:
// <FeatrixSite>
//   <Model name="ptz-dome"><PTZAbility>...</PTZAbility> ...</Model>
//   <Device login="3" model="fisheye-camera"/>
// </FeatrixSite>
// All or nothing: false with "FeatrixSite line N: reason" for a bad file.
bool LoadOverrides(const std::string& strXml, std::string* pError = nullptr);
bool LoadOverrideFile(const std::string& strPath, std::string* pError = nullptr);

// The model of the device behind a login id. Without one, a camera of the
// host's site with that login id is a "thermal-camera" when thermal, a
// "ptz-dome" with PTZ, an "eagle-eye-camera" for device type 47, else a
// "fixed-camera"; an unknown login id fails with error 7.
void SetDeviceModel(int iLoginID, const std::string& strModel);
void ForgetDevice(int iLoginID);

// The next query of that kind ("" for any) to that device fails with iError.
void InjectError(int iLoginID, const std::string& strKind, int iError);

// Every device query, in order: "PTZAbility login=3 channel=1"
// (channel -1 for device-level abilities).
std::vector<std::string> Queries();
void ClearQueries();

void ClearCache();
// Embedded models only, no device models, errors, journal or cache.
void Reset();

// Judges stream-key checks sent to devices (ConfigCapXML::SetCheckInfoCfg):
// true to accept; on refusal the checker also sets the device SDK's last
// error. Without a checker every check fails.
using CheckInfoVerifier = std::function<bool(int iLoginID, const CheckInfoCfg& cfg, ResponseStatus& status)>;
void SetCheckInfoVerifier(CheckInfoVerifier verifier);

} // namespace Simulation
} // namespace Featrix
