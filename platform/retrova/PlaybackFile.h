#pragma once

#include <cstdint>
#include <string>

namespace Retrova {

// What a recorder reports about one recorded file.
struct RecordFileInfo
{
    int iCameraID = -1;
    int64_t i64BeginMs = 0;       // milliseconds since 1970
    int64_t i64EndMs = 0;
    int iRecordType = 0;          // 0 schedule, 1 motion, 2 alarm, ...
    bool bATM = false;            // record type from the ATM table
    bool bLocked = false;
    uint64_t u64Size = 0;         // bytes
    std::string strName;          // local 8-bit
};

// A file found by a search. Searches own the files they return;
// a playback keeps its own copies.
class CPlaybackFile
{
public:
    enum Kind { DVR = 1, Label = 3, NAS = 4, NVR = 5, Skylet = 8 };

    explicit CPlaybackFile(const RecordFileInfo& info) : m_info(info) {}
    virtual ~CPlaybackFile() = default;

    virtual int GetFileKind() const = 0;
    virtual CPlaybackFile* Clone() const = 0;

    int64_t GetFileBegTime() const { return m_info.i64BeginMs / 1000; }   // seconds
    int64_t GetFileEndTime() const { return m_info.i64EndMs / 1000; }
    int64_t GetFileBegTimeMs() const { return m_info.i64BeginMs; }
    int64_t GetFileEndTimeMs() const { return m_info.i64EndMs; }
    std::string GetFileName() const { return m_info.strName; }
    uint64_t GetFileSize() const { return m_info.u64Size; }
    int GetCameraID() const { return m_info.iCameraID; }
    bool IsLocked() const { return m_info.bLocked; }
    const RecordFileInfo& Info() const { return m_info; }

protected:
    CPlaybackFile(const CPlaybackFile&) = default;

    RecordFileInfo m_info;
};

// A recording with a record type (device, NAS and NVR files).
class CContinuousFile : public CPlaybackFile
{
public:
    using CPlaybackFile::CPlaybackFile;
    int GetRecordType() const { return m_info.iRecordType; }
    bool GetATMFlag() const { return m_info.bATM; }
};

class CDVRContinuousFile : public CContinuousFile
{
public:
    using CContinuousFile::CContinuousFile;
    int GetFileKind() const override { return DVR; }
    CPlaybackFile* Clone() const override { return new CDVRContinuousFile(*this); }
};

class CNASContinuousFile : public CContinuousFile
{
public:
    using CContinuousFile::CContinuousFile;
    int GetFileKind() const override { return NAS; }
    CPlaybackFile* Clone() const override { return new CNASContinuousFile(*this); }
};

class CNVRContinuousFile : public CContinuousFile
{
public:
    using CContinuousFile::CContinuousFile;
    int GetFileKind() const override { return NVR; }
    CPlaybackFile* Clone() const override { return new CNVRContinuousFile(*this); }
};

// A cloud-service recording: a record type, no ATM table.
class CSkyletFile : public CPlaybackFile
{
public:
    using CPlaybackFile::CPlaybackFile;
    int GetFileKind() const override { return Skylet; }
    CPlaybackFile* Clone() const override { return new CSkyletFile(*this); }
    int GetRecordType() const { return m_info.iRecordType; }
};

// A tag: a named instant in a recording (begin and end are the tag's time).
class CLabelFile : public CPlaybackFile
{
public:
    using CPlaybackFile::CPlaybackFile;
    int GetFileKind() const override { return Label; }
    CPlaybackFile* Clone() const override { return new CLabelFile(*this); }
};

} // namespace Retrova
