#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>

class QWidget;

// Opens a live-list row's preview as a click on its preview icon does, and
// tells when the preview has been showing frames long enough for a picture.
class CPreviewOpener : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSettleMs = 1500;   // frames shown this long before the preview counts as showing
    static constexpr int kGiveUpMs = 15000;  // no frames by then: the preview shows nothing

    explicit CPreviewOpener(QObject* pParent = nullptr);
    ~CPreviewOpener() override;

    // false with strError when the page has no such row or no dialog opened.
    bool Open(QWidget* pPage, int iRow, QString& strError);
    // The preview dialog once opened (and still alive).
    QWidget* Preview() const { return m_pPreview; }

signals:
    // bShowing: frames have been painted for kSettleMs; false when none came in time.
    void SignalSettled(bool bShowing);

private:
    void OnFramePainted(int64_t i64PaintedMs);

    QPointer<QWidget> m_pPreview;
    QTimer m_giveUp;
    QTimer m_settle;
    bool m_bFramesSeen = false;
};
