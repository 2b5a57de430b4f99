/*
 * Builds a frameless QDialog with a title bar made of ordinary widgets, and does in code the
 * moving, closing and maximising that a native frame would offer. The constructor stacks the title
 * bar and an empty set-up widget in one vertical layout, then installs the dialog as event filter
 * on the bar and its label, so their mouse events pass through eventFilter() first. Drags and
 * double clicks are handled there; the double click and the maximise button both end in
 * Maximize(). They share m_bMaximize, which keeps a drag from starting, picks the button's icon
 * and decides which way the next toggle goes.
 */
#include "BaseDialog.h"

#include "ToolButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace CalyxGUIToolkit {

namespace {

const char kFullScreenIcon[] = ":/CalyxDesk/Dialog/Images/Public/Control/Dialog/FullScreen.png";
const char kNormalIcon[] = ":/CalyxDesk/Dialog/Images/Public/Control/Dialog/Normal.png";

// The resource tree has no close image; a cross drawn once serves.
QIcon CloseIcon()
{
    static const QIcon s_icon = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xd8, 0xdc, 0xe2), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        return QIcon(pm);
    }();
    return s_icon;
}

} // namespace

CBaseDialog::CBaseDialog(QWidget* pParent) : QDialog(pParent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("CBaseDialog"));

    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setContentsMargins(1, 1, 1, 1);
    m_pMainLayout->setSpacing(0);

    m_pTitleBar = new QWidget(this);
    m_pTitleBar->setObjectName(QStringLiteral("m_pTitleBar"));
    m_pTitleBar->setFixedHeight(30);
    m_pTitleBar->setAttribute(Qt::WA_StyledBackground);
    m_pTitleBar->setStyleSheet(QStringLiteral("QWidget#m_pTitleBar { background: #262c35; }"
                                              "QLabel#m_pTitleLabel { color: #ffffff; font-weight: bold; }"
                                              "QToolButton { border: none; background: transparent; padding: 2px; }"
                                              "QToolButton:hover { background: rgba(255,255,255,40); }"));
    m_pTitleLayout = new QHBoxLayout(m_pTitleBar);
    m_pTitleLayout->setContentsMargins(10, 0, 4, 0);
    m_pTitleLayout->setSpacing(4);
    m_pTitleLabel = new QLabel(m_pTitleBar);
    m_pTitleLabel->setObjectName(QStringLiteral("m_pTitleLabel"));
    // The stretch of 1 gives the label the spare width, which pushes title widgets and buttons to
    // the right edge.
    m_pTitleLayout->addWidget(m_pTitleLabel, 1);

    m_pMaxBtn = new CToolButton(m_pTitleBar);
    m_pMaxBtn->setObjectName(QStringLiteral("m_pMaxBtn"));
    m_pMaxBtn->SetIcons(QString::fromLatin1(kFullScreenIcon));
    m_pMaxBtn->setVisible(false);
    m_pTitleLayout->addWidget(m_pMaxBtn);
    // The flag is read at click time, so the one button both maximises and restores.
    connect(m_pMaxBtn, &QToolButton::clicked, this, [this] { Maximize(!m_bMaximize); });

    m_pCloseBtn = new CToolButton(m_pTitleBar);
    m_pCloseBtn->setObjectName(QStringLiteral("m_pCloseBtn"));
    m_pCloseBtn->setIcon(CloseIcon());
    m_pCloseBtn->setToolTip(tr("Close"));
    m_pTitleLayout->addWidget(m_pCloseBtn);
    // reject() is virtual, so a subclass that overrides it also handles the close button.
    connect(m_pCloseBtn, &QToolButton::clicked, this, &QDialog::reject);

    m_pMainLayout->addWidget(m_pTitleBar);

    m_pSetupWidget = new QWidget(this);
    m_pSetupWidget->setObjectName(QStringLiteral("m_pSetupWidget"));
    m_pMainLayout->addWidget(m_pSetupWidget, 1);

    // The label covers most of the bar and receives the mouse events there, so filtering the bar
    // alone would leave little room to grab.
    m_pTitleBar->installEventFilter(this);
    m_pTitleLabel->installEventFilter(this);
}

void CBaseDialog::SetTitle(const QString& strTitle)
{
    m_pTitleLabel->setText(strTitle);
    setWindowTitle(strTitle);
}

QString CBaseDialog::GetTitle() const
{
    return m_pTitleLabel->text();
}

void CBaseDialog::SetCloseButtonVisible(bool bVisible)
{
    m_pCloseBtn->setVisible(bVisible);
}

void CBaseDialog::SetMaximizeButtonVisible(bool bVisible)
{
    m_pMaxBtn->setVisible(bVisible);
}

void CBaseDialog::AddTitleWidget(QWidget* pWidget)
{
    if (pWidget == nullptr)
        return;
    pWidget->setParent(m_pTitleBar);
    // Inserting at the maximise button's index puts each new widget directly before it: adding A
    // and then B gives A, B, maximise, close. A hidden button keeps its place in the layout, so
    // this works while it is not shown.
    m_pTitleLayout->insertWidget(m_pTitleLayout->indexOf(m_pMaxBtn), pWidget);
    // setParent() hides a widget, so it has to be shown again.
    pWidget->show();
}

void CBaseDialog::SetTitleDoubleClickEnable(bool bEnable)
{
    m_bTitleDoubleClick = bEnable;
}

bool CBaseDialog::IsMaximize() const
{
    return m_bMaximize;
}

// Works with a saved geometry and m_bMaximize, not with Qt's window state. The early return
// matters: a second Maximize(true) would otherwise overwrite m_rcNormal with the maximised
// geometry.
void CBaseDialog::Maximize(bool bMaximize)
{
    if (bMaximize == m_bMaximize)
        return;
    if (bMaximize) {
        m_rcNormal = geometry();
        // windowHandle() is null until the native window exists; the primary screen stands in
        // until then.
        QScreen* pScreen = windowHandle() != nullptr ? windowHandle()->screen() : QGuiApplication::primaryScreen();
        // A fixed-size dialog would refuse the new geometry.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (pScreen != nullptr)
            setGeometry(pScreen->availableGeometry());
    } else if (m_rcNormal.isValid()) {
        setGeometry(m_rcNormal);
    }
    // Set after the geometry, so resize handlers run by setGeometry() still see the old state,
    // while slots of SignalMaximizeChanged see the new state and icon.
    m_bMaximize = bMaximize;
    m_pMaxBtn->SetIcons(QString::fromLatin1(bMaximize ? kNormalIcon : kFullScreenIcon));
    emit SignalMaximizeChanged(bMaximize);
}

QWidget* CBaseDialog::GetSetupWidget() const
{
    return m_pSetupWidget;
}

QWidget* CBaseDialog::GetTitleBar() const
{
    return m_pTitleBar;
}

QVBoxLayout* CBaseDialog::GetMainLayout() const
{
    return m_pMainLayout;
}

bool CBaseDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched != m_pTitleBar && pWatched != m_pTitleLabel)
        return QDialog::eventFilter(pWatched, pEvent);
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() == Qt::LeftButton && !m_bMaximize) {
            m_bDragging = true;
            // Keeps the distance from the frame's corner to the cursor. With the frame at (100,
            // 50) and a press at (130, 60) it is (30, 10); moving the cursor to (200, 90) then
            // puts the dialog at (170, 80). Global positions give the same result for the bar and
            // the label.
            m_ptDragOffset = pMouse->globalPos() - frameGeometry().topLeft();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_bDragging) {
            move(static_cast<QMouseEvent*>(pEvent)->globalPos() - m_ptDragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        m_bDragging = false;
        break;
    case QEvent::MouseButtonDblClick:
        if (m_bTitleDoubleClick && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
            // Maximize() changes the geometry under the cursor; with the drag flag still set, the
            // next mouse move would shift the dialog away again.
            m_bDragging = false;
            Maximize(!m_bMaximize);
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

} // namespace CalyxGUIToolkit
