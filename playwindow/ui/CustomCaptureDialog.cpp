/*
 * Shows a scaled preview of a saved picture and renames its file to the name typed. The caller
 * sets the path and old name first; OK checks the name, adds the extension of the configured
 * picture type, renames the file and stores the new path for GetFilePath. A failed check or rename
 * shows a tip at the name field and leaves the dialog open. Leaving through reject deletes the
 * file at the stored path.
 */
#include "CustomCaptureDialog.h"

#include "ui_CustomCaptureDialog.h"

#include <calyxguitoolkit/RegExpValidator.h>
#include <calyxguitoolkit/TextConvert.h>
#include <calyxguitoolkit/ToolTip.h>
#include <tessarel/PublicClientController.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>

namespace CalyxPlayWindow {

namespace {

constexpr int kDialogWidth = 491;
constexpr int kDialogHeight = 430;
constexpr int kNameEditWidth = 379;
constexpr int kNameEditHeight = 28;
constexpr int kPictureWidth = 382;
constexpr int kPictureHeight = 260;
constexpr int kPreviewMaxWidth = 380;
constexpr int kPreviewMaxHeight = 260;
constexpr int kBmpPicType = 1;

// Length in bytes after conversion, which can exceed the QString's size because one character may
// take several bytes.
int ByteLength(const QString& strText)
{
    return static_cast<int>(CalyxGUIToolkit::ConvertFromUnicode(strText).size());
}

} // namespace

CCustomCaptureDialog::CCustomCaptureDialog(QWidget* pParent)
    : CalyxGUIToolkit::CBaseDialogWithBottom(pParent), m_pUi(std::make_unique<Ui::CCustomCaptureDialog>())
{
    m_pUi->setupUi(GetSetupWidget());
    setFixedSize(kDialogWidth, kDialogHeight);
    m_pUi->m_pEditName->setFixedSize(kNameEditWidth, kNameEditHeight);
    m_pUi->m_pLabelPic->setFixedSize(kPictureWidth, kPictureHeight);
    m_pUi->m_pLabelPic->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_pUi->m_pLabelPic->setAlignment(Qt::AlignCenter);
    // The name is one file name: the same rule checks typing and OK.
    m_pNameValidator = new CalyxGUIToolkit::CRegExpValidator(CalyxGUIToolkit::CRegExpValidator::KindFileName, this);
    m_pUi->m_pEditName->setValidator(m_pNameValidator);
    m_pUi->m_pEditName->setFocus();
    ReConnect(this, &CCustomCaptureDialog::OnOKBtnClicked, &CCustomCaptureDialog::OnCancelBtnClicked);
    SetCloseButtonVisible(true);
}

CCustomCaptureDialog::~CCustomCaptureDialog() = default;

void CCustomCaptureDialog::SetImagePath(const QString& strPath, const QString& strOldName)
{
    m_strImagePath = strPath;
    m_strOldName = strOldName;
    const QImage image(strPath);
    // A picture that cannot be loaded only empties the preview; the path is already stored, so
    // renaming still works on it.
    if (image.isNull()) {
        m_pUi->m_pLabelPic->clear();
        return;
    }
    // Each side is capped on its own and the proportions are not kept: 1920 x 1080 becomes 380 x
    // 260, while 200 x 100 keeps its size.
    const QSize szPreview(qMin(image.width(), kPreviewMaxWidth), qMin(image.height(), kPreviewMaxHeight));
    m_pUi->m_pLabelPic->setPixmap(
        QPixmap::fromImage(image.scaled(szPreview, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void CCustomCaptureDialog::SetName(const QString& strName)
{
    m_pUi->m_pEditName->setText(strName);
}

void CCustomCaptureDialog::SetValidator(QValidator* pValidator)
{
    m_pUi->m_pEditName->SetValidator(pValidator);
}

QString CCustomCaptureDialog::GetFilePath() const
{
    return m_strImagePath;
}

QString CCustomCaptureDialog::CutToBytes(const QString& strText, int iMaxBytes)
{
    int iEnd = 0;
    for (int i = 0; i < strText.size();) {
        // A surrogate pair is one character in two QChars, so it is stepped over whole; a lone
        // high surrogate at the very end counts as one.
        const int iNext = (strText.at(i).isHighSurrogate() && i + 1 < strText.size()) ? i + 2 : i + 1;
        // The whole prefix is converted at each step. With two-byte characters and a limit of 5
        // the prefixes take 2, 4 and 6 bytes, so two characters are kept.
        if (ByteLength(strText.left(iNext)) > iMaxBytes)
            break;
        iEnd = i = iNext;
    }
    return strText.left(iEnd);
}

void CCustomCaptureDialog::ShowNameTip(const QString& strText)
{
    QWidget* pEdit = m_pUi->m_pEditName;
    CalyxGUIToolkit::CToolTip::ShowText(pEdit->mapToGlobal(QPoint(0, 0)), strText, pEdit);
}

void CCustomCaptureDialog::OnOKBtnClicked()
{
    // Surrounding blanks go before the checks, so a name of blanks only counts as empty.
    QString strName = m_pUi->m_pEditName->text().trimmed();
    if (strName.isEmpty()) {
        ShowNameTip(tr("Input cannot be empty."));
        return;
    }
    int iPos = 0;
    if (m_pNameValidator->validate(strName, iPos) != QValidator::Acceptable) {
        ShowNameTip(tr("The name cannot contain \\ / : * ? \" < > | or \"..\"."));
        return;
    }
    if (ByteLength(strName) > kMaxNameBytes) {
        ShowNameTip(tr("Input cannot exceed 64 characters."));
        return;
    }
    const QString strExtension = CPublicClientController::Instance()->GetSnapshotPicType() == kBmpPicType
                                     ? QStringLiteral(".bmp")
                                     : QStringLiteral(".jpg");
    if (!strName.endsWith(strExtension)) {
        const int iExtensionBytes = ByteLength(strExtension);
        // The limit covers the extension too: a 62-byte name without one is cut to at most 60
        // bytes, and ".jpg" brings it to 64 or less.
        if (ByteLength(strName) + iExtensionBytes > kMaxNameBytes)
            strName = CutToBytes(strName, kMaxNameBytes - iExtensionBytes);
        strName += strExtension;
    }

    // The folder is what the path holds before the old name; a path that does
    // not end with it keeps its own folder.
    const QString strFolder = m_strImagePath.endsWith(m_strOldName)
                                  ? m_strImagePath.left(m_strImagePath.size() - m_strOldName.size())
                                  : QFileInfo(m_strImagePath).path() + QLatin1Char('/');
    // For "/pics/a.jpg" with old name "a.jpg" the folder is "/pics/", so the separator is already
    // there.
    const QString strNewPath = strFolder + strName;
    // QFile::rename does not overwrite an existing file, so keeping the old name must skip it or
    // the picture would block itself.
    if (strNewPath != m_strImagePath && !QFile::rename(m_strImagePath, strNewPath)) {
        ShowNameTip(tr("The file already exists. Please modify your name!"));
        return;
    }
    // Stored before accept so that GetFilePath names the renamed file once exec returns.
    m_strImagePath = strNewPath;
    accept();
}

void CCustomCaptureDialog::OnCancelBtnClicked()
{
    reject();
}

void CCustomCaptureDialog::RemovePicture()
{
    // An empty path or a file already gone is skipped, so a second call does nothing.
    if (!m_strImagePath.isEmpty() && QFile::exists(m_strImagePath))
        QFile::remove(m_strImagePath);
}

void CCustomCaptureDialog::reject()
{
    // Escape and the title bar's close end here as Cancel does: no picture is left behind.
    RemovePicture();
    CalyxGUIToolkit::CBaseDialogWithBottom::reject();
}

void CCustomCaptureDialog::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        // Runs the same checks as the button; returning here keeps the base class from handling
        // the key as well.
        OnOKBtnClicked();
        return;
    case Qt::Key_Exit:
        reject();
        return;
    default:
        CalyxGUIToolkit::CBaseDialogWithBottom::keyPressEvent(pEvent);
    }
}

} // namespace CalyxPlayWindow
