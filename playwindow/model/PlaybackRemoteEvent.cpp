/*
 * Converts playback library notifications into the program's own event records. The codes are
 * renumbered by TranslateLibraryCode: the low range passes through, the upper range goes through a
 * table, and the rest becomes 0. A record can also be made from a bare type, which is taken as
 * already translated.
 */
#include "PlaybackRemoteEvent.h"

#include "PlayWindowEventType.h"

#include <retrova/NotifyInfo.h>

namespace CalyxPlayWindow {

namespace {

void RegisterType()
{
    static const int s_id = qRegisterMetaType<CPlaybackRemoteEvent>("CalyxPlayWindow::CPlaybackRemoteEvent");
    Q_UNUSED(s_id)
}

// Library codes 14 to 29 in order; 1 to 13 keep their value.
constexpr int kUpperCodes[] = {26, 27, 25, 15, 16, 17, 17, 18, 19, 20, 21, 22, 24, 28, 14, 31};
constexpr int kFirstUpperCode = 14;

} // namespace

CPlaybackRemoteEvent::CPlaybackRemoteEvent()
    : QEvent(kPlayWindowEventType)
{
    RegisterType();
}

CPlaybackRemoteEvent::CPlaybackRemoteEvent(int iType)
    : QEvent(kPlayWindowEventType)
    , m_iType(iType)
{
    RegisterType();
}

CPlaybackRemoteEvent::CPlaybackRemoteEvent(const Retrova::PlaybackNotifyInfo* pInfo)
    : QEvent(kPlayWindowEventType)
{
    RegisterType();
    if (!pInfo)
        return;
    m_iType = TranslateLibraryCode(pInfo->iCode);
    m_bPlayFlag = pInfo->bReverse;
    m_camera = pInfo->camera;
    m_iValue1 = pInfo->iPort;
    m_fileInfo = pInfo->fileInfo;
    m_iValue2 = pInfo->iFileIndex;
    m_iErrorModule = pInfo->iErrorModule;
    m_iErrorCode = pInfo->iErrorCode;
}

CPlaybackRemoteEvent::CPlaybackRemoteEvent(const CPlaybackRemoteEvent& other) = default;
CPlaybackRemoteEvent& CPlaybackRemoteEvent::operator=(const CPlaybackRemoteEvent& other) = default;
CPlaybackRemoteEvent::~CPlaybackRemoteEvent() = default;

int CPlaybackRemoteEvent::TranslateLibraryCode(int iLibraryCode)
{
    if (iLibraryCode >= 1 && iLibraryCode < kFirstUpperCode)
        return iLibraryCode;
    // Code 16 gives index 2 and so 25, and codes 19 and 20 both give 17. Code 30 gives index 16,
    // one past the table, and code 0 gives -14, so both fall through to 0.
    const int iUpper = iLibraryCode - kFirstUpperCode;
    if (iUpper >= 0 && iUpper < int(sizeof(kUpperCodes) / sizeof(kUpperCodes[0])))
        return kUpperCodes[iUpper];
    return 0;
}

} // namespace CalyxPlayWindow
