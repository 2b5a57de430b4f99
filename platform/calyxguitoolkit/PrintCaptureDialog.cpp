/*
 * Composes a page image from a name, a time and a picture, previews it and prints it. The setters
 * only store their values, so LoadPrint must run after them and before printing; OnPrint sends the
 * page as last composed. The dialog closes as accepted only once the painter could start on the
 * printer.
 */
#include "PrintCaptureDialog.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace CalyxGUIToolkit {

namespace {
constexpr int kPageWidth = 800;
constexpr int kCaptionHeight = 60;
constexpr int kPreviewWidth = 400;
} // namespace

CPrintCaptureDialog::CPrintCaptureDialog(QWidget* pParent)
    : CBaseDialogWithBottom(pParent)
    , m_pPreview(new QLabel(this))
{
    setObjectName(QStringLiteral("CPrintCaptureDialog"));
    setWindowTitle(tr("Print"));
    m_pPreview->setObjectName(QStringLiteral("m_pLabelPage"));
    // Inserting before the last layout item keeps that item at the bottom, below the preview.
    GetMainLayout()->insertWidget(GetMainLayout()->count() - 1, m_pPreview);
    SetOKBtnText(tr("Print"));
    ReConnect(this, &CPrintCaptureDialog::OnPrint, &CPrintCaptureDialog::OnCancel);
}

void CPrintCaptureDialog::SetName(const QString& strName)
{
    m_strName = strName;
}

void CPrintCaptureDialog::SetPixmapPath(const QString& strPath)
{
    m_strPath = strPath;
}

void CPrintCaptureDialog::SetTime(const QString& strTime)
{
    m_strTime = strTime;
}

void CPrintCaptureDialog::LoadPrint()
{
    const QImage picture(m_strPath);
    // A picture that cannot be loaded gives an image of height 0, so the page shrinks to the
    // 60-pixel caption. A 1600x900 picture becomes 800x450, and the page 800x510.
    const QImage scaled = picture.isNull() ? QImage() : picture.scaledToWidth(kPageWidth, Qt::SmoothTransformation);
    m_page = QImage(kPageWidth, kCaptionHeight + scaled.height(), QImage::Format_RGB32);
    m_page.fill(Qt::white);
    QPainter painter(&m_page);
    painter.drawText(QRect(0, 0, kPageWidth, kCaptionHeight / 2), Qt::AlignCenter, m_strName);
    painter.drawText(QRect(0, kCaptionHeight / 2, kPageWidth, kCaptionHeight / 2), Qt::AlignCenter, m_strTime);
    painter.drawImage(0, kCaptionHeight, scaled);
    painter.end();
    m_pPreview->setPixmap(QPixmap::fromImage(m_page.scaledToWidth(kPreviewWidth, Qt::SmoothTransformation)));
}

void CPrintCaptureDialog::OnCancel()
{
    reject();
}

void CPrintCaptureDialog::OnPrint()
{
    QPrinter printer;
    // Without a printer the page goes to a PDF beside the picture.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        const int iDot = m_strPath.lastIndexOf(QLatin1Char('.'));
        // "shot.png" becomes "shot.pdf"; a path with no dot, or only a leading one, gets the
        // suffix appended.
        printer.setOutputFileName((iDot > 0 ? m_strPath.left(iDot) : m_strPath) + QStringLiteral(".pdf"));
    }
    QPainter painter;
    // When the printer cannot be opened, the dialog stays open and another attempt is possible.
    if (!painter.begin(&printer))
        return;
    const QRect page = painter.viewport();
    // Fits the page into the printable area without distortion: 800x510 on 2000x3000 gives
    // 2000x1275, placed at the top left.
    const QSize size = m_page.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), size), m_page);
    painter.end();
    accept();
}

} // namespace CalyxGUIToolkit
