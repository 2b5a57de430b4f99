/*
 * Turns playback notifications into the program's own records. The numeric code is mapped by range
 * and table, and the camera, port and file details are copied, so the record stays valid after the
 * library's structure is gone.
 */
#include "PlaybackRemoteEvent.h"

#include <retrova/NotifyInfo.h>

namespace CalyxPlayWindow {

namespace {

// Library codes 14 to 29 in order; 1 to 13 keep their value.
constexpr int kUpperCodes[] = {26, 27, 25, 15, 16, 17, 17, 18, 19, 20, 21, 22, 24, 28, 14, 31};
constexpr int kFirstUpperCode = 14;

} // namespace

CPlaybackRemoteEvent::CPlaybackRemoteEvent() = default;

CPlaybackRemoteEvent::CPlaybackRemoteEvent(int iType)
    : CPlayWindowEvent(iType)
{
}

CPlaybackRemoteEvent::CPlaybackRemoteEvent(const Retrova::PlaybackNotifyInfo* pInfo)
    : CPlaybackRemoteEvent()
{
    if (!pInfo)
        return;
    CopyCommon(TranslateLibraryCode(pInfo->iCode), *pInfo);
    // The play flag carries the reverse direction: true means the notification reported reverse
    // play.
    m_bPlayFlag = pInfo->bReverse;
    m_camera = pInfo->camera;
    m_iValue1 = pInfo->iPort;
    m_fileInfo = pInfo->fileInfo;
    m_iValue2 = pInfo->iFileIndex;
}

int CPlaybackRemoteEvent::TranslateLibraryCode(int iLibraryCode)
{
    if (iLibraryCode >= 1 && iLibraryCode < kFirstUpperCode)
        return iLibraryCode;
    // Code 14 gives index 0 and so 26; codes 19 and 20 both give 17; code 30 gives index 16, past
    // the table, and becomes 0.
    const int iUpper = iLibraryCode - kFirstUpperCode;
    if (iUpper >= 0 && iUpper < int(sizeof(kUpperCodes) / sizeof(kUpperCodes[0])))
        return kUpperCodes[iUpper];
    return 0;
}

} // namespace CalyxPlayWindow
