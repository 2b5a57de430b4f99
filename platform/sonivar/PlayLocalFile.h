#pragma once

#include "PlayBase.h"

#include <QImage>
#include <qwindowdefs.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Lumivue {
class CFrameSlot;
}
namespace MediaKit {
class CMediaDecoder;
}

namespace Sonivar {

// Plays a video file from the local disk. Failures return false with the
// library's error as the thread's last error and a text in GetErrorText.
class CPlayLocalFile : public CPlayBase
{
public:
    enum SnapshotType { SnapshotJpeg = 0, SnapshotBmp = 1 };

    CPlayLocalFile();
    ~CPlayLocalFile() override;

    // Opens the file (local 8-bit path) and reads its first picture; with a
    // window, plays it there at its own rate. The text is shown by no version of
    // this player and is ignored.
    bool StartPlay(const std::string& strPath, WId hWnd, const std::string& strText);
    // Returns when the file is closed and no further picture reaches the window.
    bool StopPlay();
    bool IsOpen() const;
    bool IsPlaying() const;

    // The recorded time of the first and the last picture, seconds since 1970; -1 when not open.
    int64_t GetBegTime() const;
    int64_t GetEndTime() const;
    int64_t GetDurationMs() const;

    // Writes the picture shown (or the first one) as JPEG (type 0) or BMP (type 1).
    bool SnapshotByCBFunc(const std::string& strPath, int iType);

    std::string GetErrorText() const;

private:
    bool Fail(int iCode, const std::string& strText);
    void PlayLoop();

    mutable std::mutex m_mutex;
    std::unique_ptr<MediaKit::CMediaDecoder> m_pDecoder; // the play thread's while it runs
    std::shared_ptr<Lumivue::CFrameSlot> m_pSlot; // while playing on a window
    QImage m_current;
    int64_t m_i64BeginMs = -1;
    int64_t m_i64DurationMs = -1;
    std::string m_strError;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bPlaying{false};
    std::thread m_playThread;
};

} // namespace Sonivar
