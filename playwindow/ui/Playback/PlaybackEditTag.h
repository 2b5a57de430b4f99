#pragma once

#include <calyxguitoolkit/BaseDialogWithBottom.h>

#include <QPointer>
#include <QString>

#include <ctime>
#include <memory>

namespace Ui {
class CPlaybackEditTagClass;
}

namespace CalyxGUIToolkit {
class CTableView;
}

namespace CalyxPlayWindow {

class CSearchLabelFileController;

// The tags of a camera's recording, to rename, delete or seek to.
class CPlaybackEditTag : public CalyxGUIToolkit::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    explicit CPlaybackEditTag(CSearchLabelFileController* pTagController, QWidget* pParent = nullptr);
    ~CPlaybackEditTag() override;

    CalyxGUIToolkit::CTableView* GetTableView() const;
    QString GetCameraName() const { return m_strCameraName; }

signals:
    // The operator chose to play from a tag's time.
    void SignalSetPlaybackTime(time_t tmTime);

public slots:
    void OnClickAction(const QModelIndex& miIndex);
    void OnModifyName(const QString& strTagTime, const QString& strTagName);
    void OnUpdateTitle();

private:
    void EditTag(const QModelIndex& miIndex);
    void DeleteTag(const QModelIndex& miIndex);
    void ShowSuccess(const char* pszText);
    void ShowFailure(const char* pszText);

    static constexpr int kDialogWidth = 650;
    static constexpr int kDialogHeight = 600;

    std::unique_ptr<Ui::CPlaybackEditTagClass> m_pUi;
    QPointer<CSearchLabelFileController> m_pTagController;
    QString m_strCameraName;
};

} // namespace CalyxPlayWindow
