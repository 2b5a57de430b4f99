#pragma once

#include <calyxguitoolkit/WidgetMenu.h>

#include <featrix/AbilityRecords.h>

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

class QComboBox;

namespace Ui {
class CConvertPlaybackMenuWidgetUi;
}

namespace CalyxPlayWindow {

// The playback menu's transcoding entry: resolution, bitrate and frame rate
// of a converted playback, handed on as device codes by the button.
class CConvertPlaybackMenuWidget : public CalyxGUIToolkit::CWidgetMenu
{
    Q_OBJECT
public:
    // Display text and device code.
    using CodeItem = QPair<QString, int>;
    using CodeItemList = QList<CodeItem>;

    // The item-data role that carries a drop-down item's code.
    static constexpr int kCodeRole = Qt::UserRole;

    explicit CConvertPlaybackMenuWidget(QWidget* pParent = nullptr);
    ~CConvertPlaybackMenuWidget() override;

    // Replaces the built-in choices by the device's.
    void SetConvertAbility(const std::vector<Featrix::VideoResolutionEntryOfPlayConvert>& listEntries);

signals:
    void SignalStartConvertPlayback(int iResolution, int iBitRate, int iFrameRate);

private slots:
    void OnStartConvertPlayback();
    void OnResolutionChanged(int iIndex);

private:
    static void Fill(QComboBox* pCombo, const QMap<CodeItem, CodeItemList>& mapLists, const CodeItem& resolution);

    std::unique_ptr<Ui::CConvertPlaybackMenuWidgetUi> m_pUi;
    QMap<int, QString> m_mapBitrateTexts;
    QMap<int, QString> m_mapFrameRateTexts;
    CodeItemList m_listResolutions;
    QMap<CodeItem, CodeItemList> m_mapBitrateLists;
    QMap<CodeItem, CodeItemList> m_mapFrameRateLists;
};

} // namespace CalyxPlayWindow
