#include "ConvertPlaybackMenuWidget.h"

#include "ui_ConvertPlaybackMenuWidget.h"

#include <calyxguitoolkit/IntValidator.h>
#include <calyxguitoolkit/TextConvert.h>

#include <QCoreApplication>

namespace CalyxPlayWindow {

namespace {

struct CodeRow
{
    const char* pText;
    int iCode;
};

// In drop-down order.
const CodeRow kResolutions[] = {
    {"DCIF", 0},    {"CIF", 1},        {"QCIF", 2},       {"4CIF", 3},       {"CIF2", 4},       {"VGA", 16},
    {"UXGA", 17},   {"SVGA", 18},      {"HD720p", 19},    {"XVGA", 20},      {"HD900p", 21},    {"HD1080i", 27},
    {"2560*1920", 28}, {"1600*304", 29}, {"2048*1536", 30}, {"2448*2048", 31},
};

// Kbps.
const CodeRow kBitrates[] = {
    {"16", 1},    {"32", 2},    {"48", 3},    {"64", 4},    {"80", 5},    {"96", 6},    {"128", 7},
    {"160", 8},   {"192", 9},   {"224", 10},  {"256", 11},  {"320", 12},  {"384", 13},  {"448", 14},
    {"512", 15},  {"640", 16},  {"768", 17},  {"896", 18},  {"1024", 19}, {"1280", 20}, {"1536", 21},
    {"1792", 22}, {"2048", 23}, {"3072", 24}, {"4096", 25}, {"8192", 26}, {"16384", 27},
};

const int kFullFrameCode = 0;

// The device codes do not follow the rates' order.
const CodeRow kFrameRates[] = {
    {QT_TRANSLATE_NOOP("CalyxPlayWindow::CConvertPlaybackMenuWidget", "Full Frame"), kFullFrameCode},
    {"1/16", 1}, {"1/8", 2}, {"1/4", 3}, {"1/2", 4}, {"1", 5},   {"2", 6},   {"4", 7},   {"6", 8},
    {"8", 9},    {"10", 10}, {"12", 11}, {"15", 14}, {"16", 12}, {"18", 15}, {"20", 13}, {"22", 16},
};

} // namespace

CConvertPlaybackMenuWidget::CConvertPlaybackMenuWidget(QWidget* pParent)
    : CalyxGUIToolkit::CWidgetMenu(pParent), m_pUi(std::make_unique<Ui::CConvertPlaybackMenuWidgetUi>())
{
    m_pUi->setupUi(this);

    for (const CodeRow& row : kResolutions)
        m_listResolutions.append(CodeItem(QString::fromLatin1(row.pText), row.iCode));
    CodeItemList listBitrates;
    for (const CodeRow& row : kBitrates) {
        listBitrates.append(CodeItem(QString::fromLatin1(row.pText), row.iCode));
        m_mapBitrateTexts.insert(row.iCode, listBitrates.last().first);
    }
    CodeItemList listFrameRates;
    for (const CodeRow& row : kFrameRates) {
        const QString strText = row.iCode == kFullFrameCode ? tr(row.pText) : QString::fromLatin1(row.pText);
        listFrameRates.append(CodeItem(strText, row.iCode));
        m_mapFrameRateTexts.insert(row.iCode, strText);
    }

    m_pUi->m_pComboResolution->clear();
    for (const CodeItem& resolution : m_listResolutions) {
        m_mapBitrateLists.insert(resolution, listBitrates);
        m_mapFrameRateLists.insert(resolution, listFrameRates);
        m_pUi->m_pComboResolution->addItem(resolution.first, resolution.second);
    }
    OnResolutionChanged(0);

    connect(m_pUi->m_pComboResolution, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CConvertPlaybackMenuWidget::OnResolutionChanged);
    m_pUi->m_pEditBitrate->hide();
    connect(m_pUi->CalyxGUIToolkit__CPushButton, &QPushButton::clicked, this,
            &CConvertPlaybackMenuWidget::OnStartConvertPlayback);
}

CConvertPlaybackMenuWidget::~CConvertPlaybackMenuWidget() = default;

void CConvertPlaybackMenuWidget::SetConvertAbility(
    const std::vector<Featrix::VideoResolutionEntryOfPlayConvert>& listEntries)
{
    m_pUi->m_pComboResolution->clear();
    m_listResolutions.clear();
    m_mapBitrateLists.clear();
    m_mapFrameRateLists.clear();

    for (const Featrix::VideoResolutionEntryOfPlayConvert& entry : listEntries) {
        const CodeItem resolution(CalyxGUIToolkit::ConvertToUnicode(entry.strResolutionName), entry.iResolution);
        m_listResolutions.append(resolution);
        m_pUi->m_pComboResolution->addItem(resolution.first, resolution.second);

        if (entry.bBitrateList) {
            m_pUi->m_pEditBitrate->hide();
            m_pUi->m_pComboVideoBitrate->show();
            CodeItemList listBitrates;
            for (int iCode : entry.bitrates) {
                // A code without a known rate cannot be offered.
                if (m_mapBitrateTexts.contains(iCode))
                    listBitrates.append(CodeItem(m_mapBitrateTexts.value(iCode), iCode));
            }
            m_mapBitrateLists.insert(resolution, listBitrates);
        } else {
            m_pUi->m_pComboVideoBitrate->hide();
            m_pUi->m_pEditBitrate->show();
            m_pUi->m_pEditBitrate->SetValidator(
                new CalyxGUIToolkit::CIntValidator(entry.iMinBitrate, entry.iMaxBitrate, this));
            m_pUi->m_pEditBitrate->setText(QString::number(entry.iDefaultBitrate));
        }

        CodeItemList listFrameRates;
        for (int iCode : entry.frameRates) {
            if (m_mapFrameRateTexts.contains(iCode))
                listFrameRates.append(CodeItem(m_mapFrameRateTexts.value(iCode), iCode));
        }
        m_mapFrameRateLists.insert(resolution, listFrameRates);
    }
    OnResolutionChanged(0);
}

void CConvertPlaybackMenuWidget::OnStartConvertPlayback()
{
    // An empty drop-down gives an invalid value, read as 0.
    const int iResolution = m_pUi->m_pComboResolution->currentData(kCodeRole).toInt();
    const int iBitRate = m_pUi->m_pComboVideoBitrate->currentData(kCodeRole).toInt();
    const int iFrameRate = m_pUi->m_pComboFrameRate->currentData(kCodeRole).toInt();
    emit SignalStartConvertPlayback(iResolution, iBitRate, iFrameRate);
}

void CConvertPlaybackMenuWidget::OnResolutionChanged(int iIndex)
{
    if (iIndex < 0 || iIndex >= m_listResolutions.size())
        return;
    const CodeItem& resolution = m_listResolutions.at(iIndex);
    Fill(m_pUi->m_pComboVideoBitrate, m_mapBitrateLists, resolution);
    Fill(m_pUi->m_pComboFrameRate, m_mapFrameRateLists, resolution);
}

void CConvertPlaybackMenuWidget::Fill(QComboBox* pCombo, const QMap<CodeItem, CodeItemList>& mapLists,
                                      const CodeItem& resolution)
{
    pCombo->clear();
    const auto it = mapLists.constFind(resolution);
    if (it == mapLists.constEnd())
        return;
    for (const CodeItem& item : it.value())
        pCombo->addItem(item.first, item.second);
}

} // namespace CalyxPlayWindow
