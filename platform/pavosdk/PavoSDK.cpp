/*
 * Answers the SDK's calls from simulated devices that the process keeps in one registry. A device
 * call builds a CCall, which locks the registry and starts a journal entry; the call then passes
 * Admit, checks its arguments, the device's features and the channel, acts on the device or its
 * PTZ state, and ends in Done, which journals the outcome and sets the thread's last error. When
 * several errors apply, the order of these checks decides which one the caller sees. The two
 * stream calls give up the lock midway, because the registry's stream methods take it themselves.
 * PAVO_GetLastError and Refuse work without a CCall and touch nothing but the thread's error.
 */
#include "PavoSDK.h"
#include "PavoTime.h"

#include "PtzStreamCalls.h"
#include "DeviceRegistry.h"
#include "SimClock.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <mutex>

using PavoSDK::details::CDevice;
using PavoSDK::details::CDeviceRegistry;
using PavoSDK::details::CRemoteConfigStream;
using PavoSDK::details::CSimClock;

namespace {

// Written by CCall::Done and by Refuse, and kept per thread, so a failure on one thread can't
// overwrite the error another thread is about to read.
thread_local uint32_t t_dwLastError = PAVO_NOERROR;

// Must agree with PAVO_MANUAL_THERMOMETRY_COND: dwSize fills bytes 0 to 3, dwChannel starts at 4
// and byRuleID is byte 8. The offsets are used on raw caller memory, so a change of the layout has
// to be repeated here.
constexpr uint32_t kChannelField = 4; // offset of the channel in a condition
constexpr uint32_t kRuleIdField = 8;
constexpr uint8_t kRuleWritten = 1;
constexpr uint8_t kCalibPoint = 0;
// Rule ids travel in the single byte byRuleID, and 0 there means no rule, which leaves 1 to 255.
constexpr uint8_t kMaxRuleId = 255;
constexpr uint32_t kMinRegionPoints = 3;

// A buffer for a structure of dwNeeded bytes.
uint32_t CheckBuffer(const void* p, uint32_t dwSize, uint32_t dwNeeded)
{
    // Null is tested before the size, so a null buffer of length 0 gives PAVO_ERROR_PARAMETER and
    // not PAVO_ERROR_BUFFER_TOO_SMALL. A buffer longer than needed is accepted.
    if (!p)
        return PAVO_ERROR_PARAMETER;
    return dwSize < dwNeeded ? PAVO_ERROR_BUFFER_TOO_SMALL : PAVO_NOERROR;
}

// One SDK call: holds the registry's lock, checks what every call checks, and
// journals the call with its outcome.
class CCall
{
public:
    // m_registry is declared before m_lock and so is initialised first, which the lock's
    // initialiser relies on. From here the calling thread holds the registry's mutex until Release
    // or the end of the CCall; building a second CCall on the same thread meanwhile would
    // deadlock.
    CCall(const char* pszFunction, int iLoginID, int32_t lChannel, uint32_t dwCommand)
        : m_registry(CDeviceRegistry::Instance()), m_lock(m_registry.Mutex())
    {
        m_entry.strFunction = pszFunction;
        m_entry.iLoginID = iLoginID;
        m_entry.lChannel = lChannel;
        m_entry.dwCommand = dwCommand;
    }

    // The login and the injected errors; 0 when the call may go on.
    uint32_t Admit()
    {
        // A negative login is refused before the injected errors are looked at, so such a call
        // can't match one. It also keeps negative ids away from Device(), which takes ids from 0
        // up.
        if (m_entry.iLoginID < 0)
            return PAVO_ERROR_NOT_LOGGED_IN;
        uint32_t dwError = PAVO_NOERROR;
        if (m_registry.TakeInjectedError(m_entry.iLoginID, m_entry.strFunction, m_entry.dwCommand, dwError))
            return dwError;
        return PAVO_NOERROR;
    }

    // Creates the device on first use, so it belongs after a successful Admit and while the lock
    // is held. The reference must not be used after Release.
    CDevice& Device() { return m_registry.Device(m_entry.iLoginID); }

    // For calls that carry the channel inside a buffer: their entry starts with channel -1 and
    // gets the real one once the buffer has been checked and read.
    void SetChannel(int32_t lChannel) { m_entry.lChannel = lChannel; }
    // Replaces the whole parameter list, so a later Params call overwrites an earlier one;
    // PTZSaveAtFreePreset depends on that. AddParam appends instead.
    void Params(std::initializer_list<int64_t> params) { m_entry.params.assign(params); }
    void AddParam(int64_t param) { m_entry.params.push_back(param); }
    // Only the bytes the device reads or writes, never past a layout.
    void Input(const void* p, uint32_t dwSize) { Copy(m_entry.input, p, dwSize); }
    // Called after the caller's buffer has been filled, so the journal holds the bytes the caller
    // received.
    void Output(const void* p, uint32_t dwSize) { Copy(m_entry.output, p, dwSize); }
    // Journals the bytes of a T the device reads and copies them out; 0 when p holds one.
    template <typename T>
    uint32_t ReadInput(const void* p, uint32_t dwSize, T& record)
    {
        // Journals before checking, so a refused buffer still shows up in the journal. For the
        // 24-byte PAVO_TIME, a 100-byte buffer journals 24 bytes and succeeds, while a 10-byte one
        // journals 10 and is refused as too small.
        Input(p, std::min<uint32_t>(dwSize, sizeof(T)));
        if (const uint32_t dwError = CheckBuffer(p, dwSize, sizeof(T)))
            return dwError;
        // A byte copy, as the caller's buffer need not be aligned for T. The record stays unset
        // when an error is returned.
        std::memcpy(&record, p, sizeof(T));
        return PAVO_NOERROR;
    }

    // Lets go of the lock for work that takes it itself (stream threads).
    void Release() { m_lock.unlock(); }

    // Ends the call and turns its error code into the public result: true for PAVO_NOERROR, false
    // for the rest, which lets callers write return call.Done(...). The lock stays held until the
    // CCall is destroyed.
    bool Done(uint32_t dwError)
    {
        // After Release the lock has to be taken again, since AppendJournal requires it.
        if (!m_lock.owns_lock())
            m_lock.lock();
        m_entry.bSuccess = dwError == PAVO_NOERROR;
        m_entry.dwError = dwError;
        // The entry is moved away here, so Done may run just once per call and nothing may be
        // added to the entry afterwards.
        m_registry.AppendJournal(std::move(m_entry));
        t_dwLastError = dwError;
        return dwError == PAVO_NOERROR;
    }

private:
    static void Copy(std::vector<uint8_t>& to, const void* p, uint32_t dwSize)
    {
        // A null pointer leaves the entry's bytes as they are, so callers can journal a buffer
        // before they have tested it for null.
        if (!p)
            return;
        const auto* pBytes = static_cast<const uint8_t*>(p);
        to.assign(pBytes, pBytes + dwSize);
    }

    CDeviceRegistry& m_registry;
    std::unique_lock<std::mutex> m_lock;
    PavoSDK::Simulation::JournalEntry m_entry;
};

// Copies bytes because the offset may be unaligned, and reads in the host's byte order. It checks
// no length: CheckBuffer must first have shown that dwOffset + 4 bytes are there.
uint32_t ReadU32(const void* p, uint32_t dwOffset)
{
    uint32_t v = 0;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + dwOffset, sizeof(v));
    return v;
}

// The device's clock is the host's clock plus an offset in seconds, so it keeps running after it
// has been set. With an offset of 3600 the device reads one hour ahead.
PAVO_TIME DeviceTime(int64_t i64Offset)
{
    return PavoTimeFromSeconds(static_cast<int64_t>(std::time(nullptr)) + i64Offset);
}

// A channel of the call's device for a feature: PAVO_ERROR_NOT_SUPPORTED without
// the feature, then the error of readInput (the record a set call reads), then
// PAVO_ERROR_CHANNEL for a channel the device lacks.
template <typename ReadInput>
uint32_t FindChannel(CCall& call, bool bSupported, int32_t lChannel, CDevice::Channel*& pChannel, ReadInput readInput)
{
    // Support is tested before readInput runs, so a device without the feature answers
    // PAVO_ERROR_NOT_SUPPORTED whatever the buffer holds, and the buffer isn't journaled then.
    if (!bSupported)
        return PAVO_ERROR_NOT_SUPPORTED;
    if (const uint32_t dwError = readInput())
        return dwError;
    // The pointer leads into the device's own state, so it is good only while the call holds the
    // lock. It is null when PAVO_ERROR_CHANNEL is returned.
    pChannel = call.Device().FindChannel(lChannel);
    return pChannel ? PAVO_NOERROR : PAVO_ERROR_CHANNEL;
}

// For calls that have no record to read at this point: the read step simply succeeds.
uint32_t FindChannel(CCall& call, bool bSupported, int32_t lChannel, CDevice::Channel*& pChannel)
{
    return FindChannel(call, bSupported, lChannel, pChannel, [] { return PAVO_NOERROR; });
}

// The PTZ head of a channel, or the error why there is none.
uint32_t FindPtz(CCall& call, int32_t lChannel, PavoSDK::details::CPtzState*& pPtz)
{
    // pPtz is assigned only on success. It points into the channel, so writes through it change
    // the device itself and need the lock.
    CDevice::Channel* pChannel = nullptr;
    if (const uint32_t dwError = FindChannel(call, call.Device().Setup().bPtz, lChannel, pChannel))
        return dwError;
    pPtz = &pChannel->ptz;
    return PAVO_NOERROR;
}

// A list of preset-name records: 1..300 of them, each of its own size.
bool PresetNamesValid(const PAVO_PRESET_NAME* pNames, uint32_t dwCount)
{
    // The count is bounded before the loop, so at most 300 records are touched. A get call needs
    // dwSize filled in too, in every record it passes.
    if (!pNames || dwCount == 0 || dwCount > PAVO_MAX_PRESET)
        return false;
    for (uint32_t i = 0; i < dwCount; ++i) {
        if (pNames[i].dwSize != sizeof(PAVO_PRESET_NAME))
            return false;
    }
    return true;
}

// A PTZ call's admission (login, injected error), then its arguments (a null
// record: PAVO_ERROR_PARAMETER), then its channel's PTZ state.
uint32_t AdmitPtz(CCall& call, int32_t lChannel, PavoSDK::details::CPtzState*& pPtz, bool bArgumentsValid = true)
{
    // Callers work out bArgumentsValid before this runs, but it is reported only after admission:
    // a null record on a negative login gives PAVO_ERROR_NOT_LOGGED_IN, and a null record on a
    // missing channel gives PAVO_ERROR_PARAMETER.
    if (const uint32_t dwError = call.Admit())
        return dwError;
    if (!bArgumentsValid)
        return PAVO_ERROR_PARAMETER;
    return FindPtz(call, lChannel, pPtz);
}

} // namespace

uint32_t PAVO_GetLastError()
{
    // Builds no CCall, so asking for the error neither journals anything nor resets the value, and
    // it can be read repeatedly.
    return t_dwLastError;
}

// The command picks a record and fills the local answer; the caller's buffer is examined only
// afterwards. An unsupported command or a missing channel is therefore reported ahead of a null or
// short buffer.
bool PAVO_GetDVRConfig(int lUserID, uint32_t dwCommand, int32_t lChannel, void* lpOutBuffer,
                       uint32_t dwOutBufferSize, uint32_t* lpBytesReturned)
{
    CCall call("PAVO_GetDVRConfig", lUserID, lChannel, dwCommand);
    call.Params({dwOutBufferSize});
    if (const uint32_t dwError = call.Admit())
        return call.Done(dwError);
    CDevice& device = call.Device();
    const auto& setup = device.Setup();

    // The answer is built aside and copied only when everything passed.
    uint8_t answer[sizeof(PAVO_ZERO_ZOOMCFG) + sizeof(PAVO_ALARMHOST_OUTPUT_STATUS)] = {};
    uint32_t dwNeeded = 0;
    // Sets the bytes and dwNeeded together, so the length used for the check and the copy below is
    // that of the record chosen.
    const auto answerWith = [&answer, &dwNeeded](const auto& record) {
        // The buffer has 76 + 104 = 180 bytes and the largest answer, the alarm-host status, takes
        // 104. A new command with a larger record stops the build here.
        static_assert(sizeof(record) <= sizeof(answer), "the answer buffer holds every record");
        dwNeeded = sizeof(record);
        std::memcpy(answer, &record, dwNeeded);
    };
    CDevice::Channel* pChannel = nullptr;
    switch (dwCommand) {
    case PAVO_GET_TIMECFG:
        answerWith(DeviceTime(device.TimeOffset()));
        break;
    // Belongs to the device as a whole, so lChannel isn't looked up. Output number 1 of each type
    // is reported, and a type for which Output gives null keeps the status 0.
    case PAVO_GET_ALARMHOST_OUTPUT_STATUS: {
        if (!setup.bAlarmHost)
            return call.Done(PAVO_ERROR_NOT_SUPPORTED);
        PAVO_ALARMHOST_OUTPUT_STATUS record{};
        record.dwSize = sizeof(record);
        if (const uint8_t* p = device.Output(PAVO_ALARMHOST_SIREN, 1))
            record.bySirenStatus = *p;
        if (const uint8_t* p = device.Output(PAVO_ALARMHOST_ELECTRIC_LOCK, 1))
            record.byElectricLockStatus = *p;
        answerWith(record);
        break;
    }
    case PAVO_GET_ZERO_ZOOMCFG: {
        if (const uint32_t dwError = FindChannel(call, setup.bZeroChannel, lChannel, pChannel))
            return call.Done(dwError);
        // Works on a copy: dwSize and byPreviewFree are computed for the answer and the channel's
        // stored zoom stays unchanged.
        PAVO_ZERO_ZOOMCFG record = pChannel->zeroZoom;
        record.dwSize = sizeof(record);
        // The sense is inverted between the two: a free zero channel is reported as 0, a busy one
        // as 1.
        record.byPreviewFree = setup.bZeroChannelFree ? 0 : 1;
        answerWith(record);
        break;
    }
    // One command number serves both directions; here it returns the record that PAVO_SetDVRConfig
    // last stored, or the channel's initial one.
    case PAVO_EAGLE_EYE_SWITCH:
        if (const uint32_t dwError = FindChannel(call, setup.bEagleEye, lChannel, pChannel))
            return call.Done(dwError);
        answerWith(pChannel->eagleEye);
        break;
    // The mount type comes from the device's setup, so every channel that exists gives the same
    // answer.
    case PAVO_GET_FISHEYE_CFG: {
        if (const uint32_t dwError = FindChannel(call, setup.bFishEye, lChannel, pChannel))
            return call.Done(dwError);
        PAVO_FISHEYE_CFG record{};
        record.dwSize = sizeof(record);
        record.byMountType = setup.byFishEyeMount;
        answerWith(record);
        break;
    }
    default:
        return call.Done(PAVO_ERROR_NOT_SUPPORTED);
    }
    // Journals what the caller's buffer held on entry, so it must come before the answer is copied
    // over it. The shorter of the two lengths keeps the read within the caller's memory.
    call.Input(lpOutBuffer, std::min(dwOutBufferSize, dwNeeded));
    if (const uint32_t dwError = CheckBuffer(lpOutBuffer, dwOutBufferSize, dwNeeded))
        return call.Done(dwError);
    // Reached only when every check has passed, so a failed call leaves both the buffer and
    // *lpBytesReturned untouched.
    std::memcpy(lpOutBuffer, answer, dwNeeded);
    if (lpBytesReturned)
        *lpBytesReturned = dwNeeded;
    call.Output(lpOutBuffer, dwNeeded);
    return call.Done(PAVO_NOERROR);
}

bool PAVO_SetDVRConfig(int lUserID, uint32_t dwCommand, int32_t lChannel, const void* lpInBuffer,
                       uint32_t dwInBufferSize)
{
    CCall call("PAVO_SetDVRConfig", lUserID, lChannel, dwCommand);
    call.Params({dwInBufferSize});
    if (const uint32_t dwError = call.Admit())
        return call.Done(dwError);
    CDevice& device = call.Device();
    switch (dwCommand) {
    case PAVO_SET_TIMECFG: {
        PAVO_TIME record;
        if (const uint32_t dwError = call.ReadInput(lpInBuffer, dwInBufferSize, record))
            return call.Done(dwError);
        int64_t i64Seconds = 0;
        // A record that can't be turned into seconds is refused before the offset changes, so the
        // device keeps its former time.
        if (!PavoTimeToSeconds(record, i64Seconds))
            return call.Done(PAVO_ERROR_PARAMETER);
        // Keeps the difference from the host's clock and not the time itself. If the host is at
        // second 1000 and the record means second 4600, the offset is 3600, which DeviceTime adds
        // back on each read.
        device.SetTimeOffset(i64Seconds - static_cast<int64_t>(std::time(nullptr)));
        return call.Done(PAVO_NOERROR);
    }
    case PAVO_SET_ZERO_ZOOMCFG: {
        PAVO_ZERO_ZOOMCFG record;
        CDevice::Channel* pChannel = nullptr;
        // The record is read inside FindChannel so that the errors keep their order: missing
        // feature, then bad buffer, then missing channel. With 0 returned, both record and
        // pChannel are set.
        if (const uint32_t dwError = FindChannel(call, device.Setup().bZeroChannel, lChannel, pChannel,
                                                 [&] { return call.ReadInput(lpInBuffer, dwInBufferSize, record); }))
            return call.Done(dwError);
        // Just these three fields are taken over. The record's dwSize and byPreviewFree are
        // ignored, since the get command computes both.
        pChannel->zeroZoom.fX = record.fX;
        pChannel->zeroZoom.fY = record.fY;
        pChannel->zeroZoom.byState = record.byState;
        return call.Done(PAVO_NOERROR);
    }
    case PAVO_EAGLE_EYE_SWITCH: {
        PAVO_EAGLE_EYE_PARAM record;
        CDevice::Channel* pChannel = nullptr;
        if (const uint32_t dwError = FindChannel(call, device.Setup().bEagleEye, lChannel, pChannel,
                                                 [&] { return call.ReadInput(lpInBuffer, dwInBufferSize, record); }))
            return call.Done(dwError);
        // The record is stored whole, reserved bytes included, and the get command hands it back
        // the same way.
        pChannel->eagleEye = record;
        return call.Done(PAVO_NOERROR);
    }
    default:
        return call.Done(PAVO_ERROR_NOT_SUPPORTED);
    }
}

bool PAVO_AlarmHostAssistantControl(int lUserID, uint32_t dwType, uint32_t dwNumber, uint32_t dwCmdParam)
{
    // The output type takes the command's place in the journal, so an injected error for this
    // function is matched against dwType.
    CCall call("PAVO_AlarmHostAssistantControl", lUserID, -1, dwType);
    call.Params({dwNumber, dwCmdParam});
    if (const uint32_t dwError = call.Admit())
        return call.Done(dwError);
    CDevice& device = call.Device();
    if (!device.Setup().bAlarmHost)
        return call.Done(PAVO_ERROR_NOT_SUPPORTED);
    // Points at the device's own status byte. Switching siren 1 or lock 1 here is what
    // PAVO_GET_ALARMHOST_OUTPUT_STATUS reports later.
    uint8_t* pOutput = device.Output(dwType, dwNumber);
    // An output the device lacks and a value other than 0 or 1 give the same error, and no output
    // is changed.
    if (!pOutput || dwCmdParam > 1)
        return call.Done(PAVO_ERROR_PARAMETER);
    *pOutput = static_cast<uint8_t>(dwCmdParam);
    return call.Done(PAVO_NOERROR);
}

int32_t PAVO_StartRemoteConfig(int lUserID, uint32_t dwCommand, const void* lpInBuffer, uint32_t dwInBufferLen,
                               PAVO_REMOTECONFIG_CALLBACK cbStateCallback, void* pUserData)
{
    constexpr int32_t kNoHandle = -1;
    CCall call("PAVO_StartRemoteConfig", lUserID, -1, dwCommand);
    call.Params({dwInBufferLen});
    // Journaled before admission, so even a call refused for its login keeps its condition bytes,
    // at most 72 of them.
    call.Input(lpInBuffer, std::min<uint32_t>(dwInBufferLen, sizeof(PAVO_MANUAL_THERMOMETRY_COND)));
    // Done reports failure as false, which would turn into handle 0; this wrapper journals the
    // error and gives -1 instead.
    const auto fail = [&call](uint32_t dwError) {
        call.Done(dwError);
        return kNoHandle;
    };
    if (const uint32_t dwError = call.Admit())
        return fail(dwError);
    if (dwCommand != PAVO_GET_MANUAL_THERMOMETRY)
        return fail(PAVO_ERROR_NOT_SUPPORTED);
    if (const uint32_t dwError = CheckBuffer(lpInBuffer, dwInBufferLen, sizeof(PAVO_MANUAL_THERMOMETRY_COND)))
        return fail(dwError);
    if (!cbStateCallback)
        return fail(PAVO_ERROR_PARAMETER);
    // The condition names the channel, and it can be read only now that 72 bytes are known to be
    // there.
    const int32_t lChannel = static_cast<int32_t>(ReadU32(lpInBuffer, kChannelField));
    call.SetChannel(lChannel);
    CDevice::Channel* pChannel = nullptr;
    if (const uint32_t dwError = FindChannel(call, call.Device().Setup().bThermal, lChannel, pChannel))
        return fail(dwError);
    // Copied while the lock is still held, because the device must not be read after Release.
    const int iPeriodMs = call.Device().Setup().iThermometryPeriodMs;
    // OpenStream locks the same mutex, which isn't recursive, so keeping it here would deadlock.
    // Other calls may run, and be journaled, before Done takes the lock again.
    call.Release();
    auto stream = std::make_shared<CRemoteConfigStream>(lUserID, lChannel, iPeriodMs, cbStateCallback, pUserData);
    const int32_t lHandle = CDeviceRegistry::Instance().OpenStream(stream);
    // A successful start journals the input length followed by the new handle; a failed one has
    // the length alone.
    call.AddParam(lHandle);
    call.Done(PAVO_NOERROR);
    return lHandle;
}

bool PAVO_StopRemoteConfig(int32_t lHandle)
{
    // The handle alone names the stream, so the entry carries no login or channel. Admit is left
    // out, as it would refuse the login -1; injected errors therefore don't apply to this call.
    CCall call("PAVO_StopRemoteConfig", -1, -1, 0);
    call.Params({lHandle});
    // CloseStream takes the lock itself. It also has to wait for a running callback, and a
    // callback that makes an SDK call needs this lock to finish.
    call.Release();
    const bool bClosed = CDeviceRegistry::Instance().CloseStream(lHandle);
    // A handle that is unknown or already closed gives PAVO_ERROR_ORDER, so a second stop of the
    // same handle fails.
    return call.Done(bClosed ? PAVO_NOERROR : PAVO_ERROR_ORDER);
}

bool PAVO_SetSTDConfig(int lUserID, uint32_t dwCommand, PAVO_STD_CONFIG* lpConfigParam)
{
    CCall call("PAVO_SetSTDConfig", lUserID, -1, dwCommand);
    if (const uint32_t dwError = call.Admit())
        return call.Done(dwError);
    if (dwCommand != PAVO_SET_MANUAL_THERMOMETRY)
        return call.Done(PAVO_ERROR_NOT_SUPPORTED);
    // Must come before the journaling below, which reads the record's fields.
    if (!lpConfigParam)
        return call.Done(PAVO_ERROR_PARAMETER);
    call.Params({lpConfigParam->dwCondSize, lpConfigParam->dwInSize});
    call.Input(lpConfigParam->lpInBuffer, std::min<uint32_t>(lpConfigParam->dwInSize, sizeof(PAVO_EX_MANUAL_THERMOMETRY)));
    // The condition here is just a 4-byte channel at offset 0, unlike the 72-byte condition of the
    // stream and of the deletion, which has its channel at offset 4.
    if (const uint32_t dwError = CheckBuffer(lpConfigParam->lpCondBuffer, lpConfigParam->dwCondSize, sizeof(uint32_t)))
        return call.Done(dwError);
    if (const uint32_t dwError = CheckBuffer(lpConfigParam->lpInBuffer, lpConfigParam->dwInSize,
                                             sizeof(PAVO_EX_MANUAL_THERMOMETRY)))
        return call.Done(dwError);
    const int32_t lChannel = static_cast<int32_t>(ReadU32(lpConfigParam->lpCondBuffer, 0));
    call.SetChannel(lChannel);
    CDevice::Channel* pChannel = nullptr;
    if (const uint32_t dwError = FindChannel(call, call.Device().Setup().bThermal, lChannel, pChannel))
        return call.Done(dwError);

    // Copied out because the caller's buffer may be unaligned and because the fields set below
    // must not change the caller's record.
    PAVO_EX_MANUAL_THERMOMETRY record;
    std::memcpy(&record, lpConfigParam->lpInBuffer, sizeof(record));
    auto& rules = pChannel->manualRules;
    // Any byEnable other than 1 takes the deletion path, which needs only byRuleID; the shape
    // isn't checked. Deleting an id that has no rule gives PAVO_ERROR_PARAMETER.
    if (record.byEnable != kRuleWritten) {
        // A rule record sent back disabled deletes that rule.
        return call.Done(rules.erase(record.byRuleID) ? PAVO_NOERROR : PAVO_ERROR_PARAMETER);
    }
    // The upper limit is the length of struRegionPoint, so no stored region or line counts points
    // beyond its array. Point rules skip this check.
    if (record.byRuleCalibType != kCalibPoint
        && (record.dwPointNum < kMinRegionPoints || record.dwPointNum > PAVO_MANUAL_REGION_POINTS))
        return call.Done(PAVO_ERROR_PARAMETER);
    // Each write adds a new rule and none is replaced, so a full device refuses every write until
    // a rule is deleted.
    if (static_cast<int>(rules.size()) >= call.Device().Setup().iMaxManualRules)
        return call.Done(PAVO_ERROR_RULE_LIMIT);
    // Finds the lowest free id: with rules 1, 2 and 4 present the new one becomes 3, so deleted
    // ids are used again. Stopping at 255 keeps the byte from wrapping to 0, which means no rule.
    uint8_t byId = 1;
    while (rules.count(byId) && byId < kMaxRuleId)
        ++byId;
    // The loop also ends at 255 when that id is taken, so one more look tells a free id from a
    // full table.
    if (rules.count(byId))
        return call.Done(PAVO_ERROR_RULE_LIMIT);
    // The id, channel and size the caller put in the record are overwritten, so the stored rule
    // agrees with its map key and its channel. The caller isn't told the chosen id by this call.
    record.dwSize = sizeof(record);
    record.dwChannel = static_cast<uint32_t>(lChannel);
    record.byRuleID = byId;
    rules[byId] = record;
    return call.Done(PAVO_NOERROR);
}

bool PAVO_STDControl(int lUserID, uint32_t dwCommand, PAVO_STD_CONTROL* lpControlParam)
{
    CCall call("PAVO_STDControl", lUserID, -1, dwCommand);
    if (const uint32_t dwError = call.Admit())
        return call.Done(dwError);
    if (dwCommand != PAVO_DEL_MANUAL_THERMOMETRY)
        return call.Done(PAVO_ERROR_NOT_SUPPORTED);
    if (!lpControlParam)
        return call.Done(PAVO_ERROR_PARAMETER);
    call.Params({lpControlParam->dwCondSize});
    call.Input(lpControlParam->lpCondBuffer,
               std::min<uint32_t>(lpControlParam->dwCondSize, sizeof(PAVO_MANUAL_THERMOMETRY_COND)));
    // The full 72 bytes are required although only the channel and the rule id are used; both
    // offsets lie well within them.
    if (const uint32_t dwError = CheckBuffer(lpControlParam->lpCondBuffer, lpControlParam->dwCondSize,
                                             sizeof(PAVO_MANUAL_THERMOMETRY_COND)))
        return call.Done(dwError);
    const auto* pCond = static_cast<const uint8_t*>(lpControlParam->lpCondBuffer);
    const int32_t lChannel = static_cast<int32_t>(ReadU32(pCond, kChannelField));
    call.SetChannel(lChannel);
    CDevice::Channel* pChannel = nullptr;
    if (const uint32_t dwError = FindChannel(call, call.Device().Setup().bThermal, lChannel, pChannel))
        return call.Done(dwError);
    // erase returns the number of rules removed, 0 or 1, so an unknown id, or the same id a second
    // time, gives PAVO_ERROR_PARAMETER.
    return call.Done(pChannel->manualRules.erase(pCond[kRuleIdField]) ? PAVO_NOERROR : PAVO_ERROR_PARAMETER);
}

bool PAVO_PTZControlWithSpeed(int lUserID, int32_t lChannel, uint32_t dwPTZCommand, uint32_t dwStop,
                              uint32_t dwSpeed)
{
    CCall call("PAVO_PTZControlWithSpeed", lUserID, lChannel, dwPTZCommand);
    // The speed is journaled as signed: 0xFFFFFFFF appears as -1 and not as 4294967295. Control
    // receives it signed as well, so a negative speed stays recognisable as out of range.
    call.Params({dwStop, static_cast<int32_t>(dwSpeed)});
    PavoSDK::details::CPtzState* pPtz = nullptr;
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz))
        return call.Done(dwError);
    const bool bMenu = call.Device().Setup().bOsdMenuCommand;
    // PTZ state is driven by CSimClock, whereas the time commands use the host's clock. Any
    // nonzero dwStop counts as a stop.
    return call.Done(pPtz->Control(dwPTZCommand, dwStop != 0, static_cast<int32_t>(dwSpeed), bMenu, CSimClock::Now()));
}

bool PAVO_PTZPreset(int lUserID, int32_t lChannel, uint32_t dwPTZPresetCmd, uint32_t dwPresetIndex)
{
    CCall call("PAVO_PTZPreset", lUserID, lChannel, dwPTZPresetCmd);
    call.Params({dwPresetIndex});
    PavoSDK::details::CPtzState* pPtz = nullptr;
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz))
        return call.Done(dwError);
    // Whether the device has its own menu command is part of its setup, which the PTZ state
    // doesn't hold, so it is passed along.
    const bool bMenu = call.Device().Setup().bOsdMenuCommand;
    return call.Done(pPtz->Preset(dwPTZPresetCmd, dwPresetIndex, bMenu, CSimClock::Now()));
}

bool PavoSDK::details::PTZSaveAtFreePreset(int lUserID, int32_t lChannel, uint32_t& dwPreset)
{
    // Journaled under the name and command of a plain preset call, so errors injected for
    // PAVO_PTZPreset with the set command apply here too.
    CCall call("PAVO_PTZPreset", lUserID, lChannel, PAVO_PTZ_SET_PRESET);
    // The number isn't known yet, so 0 stands in the journal and remains there if the call fails.
    call.Params({0});
    PavoSDK::details::CPtzState* pPtz = nullptr;
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz))
        return call.Done(dwError);
    // The free preset is found and saved under one hold of the lock, so no other call can take the
    // same number in between.
    const uint32_t dwError = pPtz->SaveAtFreePreset(dwPreset, CSimClock::Now());
    // Replaces the 0 with the preset chosen, so the entry reads like a caller's own PAVO_PTZPreset
    // with that index.
    if (dwError == PAVO_NOERROR)
        call.Params({dwPreset});
    return call.Done(dwError);
}

// Fails a call before it reaches a device: the thread's error is set, but nothing is journaled and
// the lock isn't taken. The constant false lets callers return it directly.
bool PavoSDK::details::Refuse(uint32_t dwError)
{
    t_dwLastError = dwError;
    return false;
}

bool PAVO_PTZCruise(int lUserID, int32_t lChannel, uint32_t dwPTZCruiseCmd, uint8_t byCruiseRoute,
                    uint8_t byCruisePoint, uint16_t wInput)
{
    CCall call("PAVO_PTZCruise", lUserID, lChannel, dwPTZCruiseCmd);
    call.Params({byCruiseRoute, byCruisePoint, wInput});
    PavoSDK::details::CPtzState* pPtz = nullptr;
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz))
        return call.Done(dwError);
    return call.Done(pPtz->Cruise(dwPTZCruiseCmd, byCruiseRoute, byCruisePoint, wInput, CSimClock::Now()));
}

bool PAVO_PTZTrack(int lUserID, int32_t lChannel, uint32_t dwPTZTrackCmd)
{
    CCall call("PAVO_PTZTrack", lUserID, lChannel, dwPTZTrackCmd);
    PavoSDK::details::CPtzState* pPtz = nullptr;
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz))
        return call.Done(dwError);
    // Only run and stop are let through, as the others need a pattern number and this call has
    // none. Track gets 0 in its place.
    if (dwPTZTrackCmd != PAVO_PTZ_RUN_CRUISE && dwPTZTrackCmd != PAVO_PTZ_STOP_CRUISE)
        return call.Done(PAVO_ERROR_PARAMETER);
    return call.Done(pPtz->Track(dwPTZTrackCmd, 0, CSimClock::Now()));
}

bool PAVO_PTZTrackEx(int lUserID, int32_t lChannel, uint32_t dwPTZTrackCmd, uint32_t dwPatternID)
{
    CCall call("PAVO_PTZTrackEx", lUserID, lChannel, dwPTZTrackCmd);
    call.Params({dwPatternID});
    PavoSDK::details::CPtzState* pPtz = nullptr;
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz))
        return call.Done(dwError);
    // Stopping needs no pattern number, so 0 is accepted there; with the other commands it is
    // refused before Track sees it.
    if (dwPatternID == 0 && dwPTZTrackCmd != PAVO_PTZ_STOP_CRUISE)
        return call.Done(PAVO_ERROR_PARAMETER);
    return call.Done(pPtz->Track(dwPTZTrackCmd, dwPatternID, CSimClock::Now()));
}

bool PAVO_PTZSelZoomIn(int lUserID, int32_t lChannel, const PAVO_POINT_FRAME* pStruPointFrame)
{
    CCall call("PAVO_PTZSelZoomIn", lUserID, lChannel, 0);
    // Runs before the null test, which is fine because journaling ignores a null pointer.
    call.Input(pStruPointFrame, sizeof(PAVO_POINT_FRAME));
    PavoSDK::details::CPtzState* pPtz = nullptr;
    // The null test travels through AdmitPtz so that a login or injected error comes first. Past
    // this check the pointer may be dereferenced.
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz, pStruPointFrame != nullptr))
        return call.Done(dwError);
    return call.Done(pPtz->SelZoomIn(*pStruPointFrame, CSimClock::Now()));
}

bool PAVO_GetPTZCruise(int lUserID, int32_t lChannel, int32_t lCruiseRoute, PAVO_CRUISEPOINT_V50* lpCruiseRet)
{
    CCall call("PAVO_GetPTZCruise", lUserID, lChannel, 0);
    call.Params({lCruiseRoute});
    PavoSDK::details::CPtzState* pPtz = nullptr;
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz, lpCruiseRet != nullptr))
        return call.Done(dwError);
    // Filled aside and copied on success, so a failed call leaves the caller's record as it was.
    PAVO_CRUISEPOINT_V50 record;
    if (const uint32_t dwError = pPtz->GetCruise(lCruiseRoute, record))
        return call.Done(dwError);
    *lpCruiseRet = record;
    call.Output(lpCruiseRet, sizeof(record));
    return call.Done(PAVO_NOERROR);
}

bool PAVO_GetPresetName(int lUserID, int32_t lChannel, PAVO_PRESET_NAME* lpPresetName, uint32_t dwCount)
{
    CCall call("PAVO_GetPresetName", lUserID, lChannel, 0);
    call.Params({dwCount});
    PavoSDK::details::CPtzState* pPtz = nullptr;
    // Each record's dwSize is verified here, before anything is written, so one wrong record
    // refuses the whole list and none is filled.
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz, PresetNamesValid(lpPresetName, dwCount)))
        return call.Done(dwError);
    for (uint32_t i = 0; i < dwCount; ++i)
        pPtz->GetPresetName(lpPresetName[i], i + 1);
    // At most 300 * 104 = 31200 bytes, so the cast to 32 bits loses nothing.
    call.Output(lpPresetName, static_cast<uint32_t>(dwCount * sizeof(PAVO_PRESET_NAME)));
    return call.Done(PAVO_NOERROR);
}

bool PAVO_SetPresetName(int lUserID, int32_t lChannel, const PAVO_PRESET_NAME* lpPresetName, uint32_t dwCount)
{
    CCall call("PAVO_SetPresetName", lUserID, lChannel, 0);
    call.Params({dwCount});
    // This runs before the list is validated, so the count is bounded here as well. Null or more
    // than 300 records journal no bytes, and the call is refused below.
    if (lpPresetName && dwCount <= PAVO_MAX_PRESET)
        call.Input(lpPresetName, static_cast<uint32_t>(dwCount * sizeof(PAVO_PRESET_NAME)));
    PavoSDK::details::CPtzState* pPtz = nullptr;
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz, PresetNamesValid(lpPresetName, dwCount)))
        return call.Done(dwError);
    // Records are applied in order and the first error ends the call without undoing the earlier
    // ones: if the third is refused, the first two stay set.
    for (uint32_t i = 0; i < dwCount; ++i) {
        if (const uint32_t dwError = pPtz->SetPresetName(lpPresetName[i], CSimClock::Now()))
            return call.Done(dwError);
    }
    return call.Done(PAVO_NOERROR);
}

bool PAVO_FocusOnePush(int lUserID, int32_t lChannel)
{
    CCall call("PAVO_FocusOnePush", lUserID, lChannel, 0);
    PavoSDK::details::CPtzState* pPtz = nullptr;
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz))
        return call.Done(dwError);
    // Gives no result to check, so once admitted the call succeeds.
    pPtz->FocusOnePush(CSimClock::Now());
    return call.Done(PAVO_NOERROR);
}

bool PAVO_ResetLens(int lUserID, int32_t lChannel)
{
    CCall call("PAVO_ResetLens", lUserID, lChannel, 0);
    PavoSDK::details::CPtzState* pPtz = nullptr;
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz))
        return call.Done(dwError);
    // As with the focus call, the only failures are those AdmitPtz reports.
    pPtz->ResetLens(CSimClock::Now());
    return call.Done(PAVO_NOERROR);
}

bool PAVO_GetManualDeicing(int lUserID, int32_t lChannel, uint32_t* lpStatus)
{
    CCall call("PAVO_GetManualDeicing", lUserID, lChannel, 0);
    PavoSDK::details::CPtzState* pPtz = nullptr;
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz, lpStatus != nullptr))
        return call.Done(dwError);
    // Checked after the channel and the pointer, so a null lpStatus gives PAVO_ERROR_PARAMETER
    // even on a device without de-icing.
    if (!call.Device().Setup().bDeicing)
        return call.Done(PAVO_ERROR_NOT_SUPPORTED);
    *lpStatus = pPtz->Auxiliaries().bDeicing ? 1 : 0;
    call.Output(lpStatus, sizeof(*lpStatus));
    return call.Done(PAVO_NOERROR);
}

bool PAVO_SetManualDeicing(int lUserID, int32_t lChannel, bool bOn)
{
    CCall call("PAVO_SetManualDeicing", lUserID, lChannel, 0);
    call.Params({bOn ? 1 : 0});
    PavoSDK::details::CPtzState* pPtz = nullptr;
    if (const uint32_t dwError = AdmitPtz(call, lChannel, pPtz))
        return call.Done(dwError);
    const auto& setup = call.Device().Setup();
    if (!setup.bDeicing)
        return call.Done(PAVO_ERROR_NOT_SUPPORTED);
    // Separate from the support test above, so a caller can tell a device without a heater from
    // one whose power supply doesn't suffice. The heater's state is unchanged in both cases.
    if (!setup.bDeicingPowerOk)
        return call.Done(PAVO_ERROR_DEICING_POWER);
    pPtz->SetDeicing(bOn);
    return call.Done(PAVO_NOERROR);
}
