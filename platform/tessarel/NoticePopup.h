#pragma once

#include <QLabel>

namespace Tessarel {

// The bottom-right notice: a frameless tool window that closes itself.
class CNoticePopup : public QLabel
{
    Q_OBJECT
public:
    CNoticePopup(const QString& strText, QWidget* pAnchor, int iLifeMs);

    // The popups open now, newest last.
    static QList<CNoticePopup*> OpenPopups();
};

} // namespace Tessarel
