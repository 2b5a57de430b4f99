#pragma once

#include <calyxguitoolkit/BaseDialogWithBottom.h>

#include <QImage>

class QLabel;

namespace CalyxGUIToolkit {

// Shows a snapshot as it will be printed (camera name, time, picture); OK prints it.
class CPrintCaptureDialog : public CBaseDialogWithBottom
{
    Q_OBJECT
public:
    explicit CPrintCaptureDialog(QWidget* pParent = nullptr);

    void SetName(const QString& strName);
    void SetPixmapPath(const QString& strPath);
    void SetTime(const QString& strTime);
    // Lays out the page from what was set.
    void LoadPrint();
    QImage Page() const { return m_page; }
    QString Name() const { return m_strName; }
    QString PixmapPath() const { return m_strPath; }
    QString Time() const { return m_strTime; }

private slots:
    void OnPrint();
    void OnCancel();

private:
    QLabel* m_pPreview = nullptr;
    QString m_strName;
    QString m_strPath;
    QString m_strTime;
    QImage m_page;
};

} // namespace CalyxGUIToolkit
