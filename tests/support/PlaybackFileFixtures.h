#pragma once
// Found files of any kind and class, for the tests that read a file's record type.

#include <retrova/PlaybackFile.h>

#include <memory>

// A file that reports any kind while being none of the library's kind classes:
// a kind the library has no class for, or one whose class does not match.
class CAnyKindFile : public Retrova::CContinuousFile
{
public:
    CAnyKindFile(int iKind, const Retrova::RecordFileInfo& info) : CContinuousFile(info), m_iKind(iKind) {}
    int GetFileKind() const override { return m_iKind; }
    Retrova::CPlaybackFile* Clone() const override { return new CAnyKindFile(*this); }

private:
    int m_iKind;
};

// Which class MakePlaybackFile builds.
enum class PlaybackFileClass { DVR, NAS, NVR, Skylet, Label, AnyKind };

inline std::unique_ptr<Retrova::CPlaybackFile> MakePlaybackFile(PlaybackFileClass fileClass, int iRecordType,
                                                                bool bATM, int iAnyKind = 0)
{
    Retrova::RecordFileInfo info;
    info.iRecordType = iRecordType;
    info.bATM = bATM;
    switch (fileClass) {
    case PlaybackFileClass::DVR:
        return std::make_unique<Retrova::CDVRContinuousFile>(info);
    case PlaybackFileClass::NAS:
        return std::make_unique<Retrova::CNASContinuousFile>(info);
    case PlaybackFileClass::NVR:
        return std::make_unique<Retrova::CNVRContinuousFile>(info);
    case PlaybackFileClass::Skylet:
        return std::make_unique<Retrova::CSkyletFile>(info);
    case PlaybackFileClass::Label:
        return std::make_unique<Retrova::CLabelFile>(info);
    case PlaybackFileClass::AnyKind:
        break;
    }
    return std::make_unique<CAnyKindFile>(iAnyKind, info);
}
