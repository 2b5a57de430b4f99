/*
 * Runs a modal waiting dialog whose end depends on m_bStopped: OnImmediatelyStopChase() sets it
 * and calls done(), and until then reject() at most emits SignalCancel. The constructor leaves
 * exactly one of m_pMovie and m_pSpinTimer set, and that choice steers the rest. With a movie the
 * label plays it; with the timer paintEvent() draws the spokes and the timer advances m_iSpinStep.
 * Show and hide events start and stop whichever is in use.
 */
#include "ChaseDialog.h"

#include "PushButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace CalyxGUIToolkit {

namespace {

constexpr int kSpinnerSize = 40;
constexpr int kSpinnerSpokes = 12;
// One step per spoke makes a full turn take 12 * 80 = 960 ms.
constexpr int kSpinIntervalMs = 80;

} // namespace

CChaseDialog::CChaseDialog(QWidget* pParent, const QString& strMoviePath, const QString& strText, bool bCancelable)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint), m_bCancelable(bCancelable)
{
    setObjectName(QStringLiteral("CChaseDialog"));
    setModal(true);
    setMinimumWidth(220);

    m_pMovieLabel = new QLabel(this);
    m_pMovieLabel->setObjectName(QStringLiteral("m_pMovieLabel"));
    m_pMovieLabel->setAlignment(Qt::AlignCenter);
    m_pMovieLabel->setMinimumSize(kSpinnerSize, kSpinnerSize);

    m_pMovie = new QMovie(strMoviePath, QByteArray(), this);
    if (m_pMovie->isValid()) {
        m_pMovieLabel->setMovie(m_pMovie);
    } else {
        // The pointer must become null as well, since HasMovie(), paintEvent() and
        // StartAnimation() choose the spinner by it.
        delete m_pMovie;
        m_pMovie = nullptr;
        m_pSpinTimer = new QTimer(this);
        m_pSpinTimer->setInterval(kSpinIntervalMs);
        connect(m_pSpinTimer, &QTimer::timeout, this, [this] {
            m_iSpinStep = (m_iSpinStep + 1) % kSpinnerSpokes;
            // The dialog paints the spinner itself; the empty label just reserves the place, so
            // repainting its rectangle is enough.
            update(m_pMovieLabel->geometry());
        });
    }

    m_pTextLabel = new QLabel(strText, this);
    m_pTextLabel->setObjectName(QStringLiteral("m_pTextLabel"));
    m_pTextLabel->setAlignment(Qt::AlignCenter);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(16, 16, 16, 12);
    pLayout->setSpacing(10);
    pLayout->addWidget(m_pMovieLabel, 0, Qt::AlignHCenter);
    pLayout->addWidget(m_pTextLabel);

    if (m_bCancelable) {
        m_pCancelBtn = new CPushButton(tr("Cancel"), this);
        m_pCancelBtn->setObjectName(QStringLiteral("m_pCancelBtn"));
        auto* pRow = new QHBoxLayout;
        pRow->addStretch();
        pRow->addWidget(m_pCancelBtn);
        pRow->addStretch();
        pLayout->addLayout(pRow);
        // Forwards the click as a signal and leaves the dialog open. Without bCancelable no button
        // is made and m_pCancelBtn stays null.
        connect(m_pCancelBtn, &QPushButton::clicked, this, &CChaseDialog::SignalCancel);
    }
}

CChaseDialog::~CChaseDialog() = default;

// After an early stop, done() has already stored the result, which is returned here.
// QDialog::exec() would open the dialog and wait for a stop that has already been given.
int CChaseDialog::exec()
{
    // A fast operation may have finished before its dialog was run.
    if (m_bStopped)
        return result();
    return QDialog::exec();
}

QString CChaseDialog::GetText() const
{
    return m_pTextLabel->text();
}

bool CChaseDialog::HasMovie() const
{
    return m_pMovie != nullptr;
}

void CChaseDialog::OnImmediatelyStopChase()
{
    // Set before done(), so slots that run while the dialog finishes already see IsStopped() as
    // true.
    m_bStopped = true;
    StopAnimation();
    done(QDialog::Accepted);
}

// QDialog routes Esc and the window's close through here, so leaving out the base call is what
// keeps the dialog open. If it is not cancelable, the request is dropped without a signal.
void CChaseDialog::reject()
{
    if (m_bStopped) {
        QDialog::reject();
        return;
    }
    if (m_bCancelable)
        emit SignalCancel();
}

void CChaseDialog::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    StartAnimation();
}

void CChaseDialog::hideEvent(QHideEvent* pEvent)
{
    StopAnimation();
    QDialog::hideEvent(pEvent);
}

void CChaseDialog::StartAnimation()
{
    if (m_pMovie != nullptr)
        m_pMovie->start();
    else if (m_pSpinTimer != nullptr)
        m_pSpinTimer->start();
}

void CChaseDialog::StopAnimation()
{
    if (m_pMovie != nullptr)
        m_pMovie->stop();
    if (m_pSpinTimer != nullptr)
        m_pSpinTimer->stop();
}

void CChaseDialog::paintEvent(QPaintEvent* pEvent)
{
    QDialog::paintEvent(pEvent);
    QPainter painter(this);
    // A frameless window needs an edge of its own to stand out from the page.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_pMovie != nullptr)
        return;

    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rcSpinner = m_pMovieLabel->geometry();
    const QPointF ptCentre = rcSpinner.center();
    // The inset of 2 leaves room for the round ends of the 3-wide pen. A 40 by 40 label gives an
    // outer radius of 18 and an inner one of 8.1.
    const qreal rOuter = qMin(rcSpinner.width(), rcSpinner.height()) / 2.0 - 2.0;
    const qreal rInner = rOuter * 0.45;
    QColor color = palette().color(QPalette::Highlight);
    for (int i = 0; i < kSpinnerSpokes; ++i) {
        // The spoke at the current step is brightest; the ones behind it fade.
        const int iAge = (m_iSpinStep - i + kSpinnerSpokes) % kSpinnerSpokes;
        // Age 0 is opaque and age 11 has alpha 0.25. At step 3, spoke 3 has age 0, spoke 2 has age
        // 1 and spoke 4 has age (3 - 4 + 12) % 12 = 11; adding the spoke count keeps the remainder
        // from going negative.
        color.setAlphaF(1.0 - 0.75 * iAge / (kSpinnerSpokes - 1));
        painter.setPen(QPen(color, 3.0, Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.translate(ptCentre);
        // Spoke 0 points up and each next one is 30 degrees further clockwise; save() and
        // restore() keep the rotations from adding up.
        painter.rotate(360.0 * i / kSpinnerSpokes);
        painter.drawLine(QPointF(0, -rInner), QPointF(0, -rOuter));
        painter.restore();
    }
}

} // namespace CalyxGUIToolkit
