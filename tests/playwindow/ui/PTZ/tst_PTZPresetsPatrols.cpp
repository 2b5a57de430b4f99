// The PTZ panel's preset, pattern and patrol tabs against simulated devices.

#include "PtzDeviceFixture.h"

#include <ModalAnswer.h>

#include <ui/PTZ/PTZControlWnd.h>

#include <calyxguitoolkit/ComboBox.h>
#include <calyxguitoolkit/SpinBox.h>
#include <calyxguitoolkit/TableWidget.h>
#include <calyxguitoolkit/ToolTip.h>
#include <calyxguitoolkit/WarningDlg.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using CalyxPlayWindow::CPTZControlWnd;
using PtzTest::CPtzDevices;
using PtzTest::DevicePoint;

namespace {

// Serves both as the camera's ID in AddCamera and as the login handle passed to device functions
// such as PAVO_SetPresetName and InjectError, so the two must stay equal.
constexpr int kCamera = 7;
// The expected Cruise strings spell this route out as their second argument, as in
// Cruise(41,1,2,5): route 1, position 2, preset 5. A new value here means new strings there.
constexpr int kRoute = 1;

// The supportName flag makes the panel read preset names from the device instead of from the
// camera's state. It has to be set before Bind, which is when the names are read.
const char* const kNamedPresets = R"(<PTZAbility><Preset count="300" supportName="true" maxNameLength="32"/></PTZAbility>)";

QTableWidget* Table(CPTZControlWnd& panel, const char* pName)
{
    // Looks the table up by its object name, so renaming the widget in the panel breaks the tests
    // at run time and not when compiling.
    return panel.findChild<QTableWidget*>(pName);
}

QTableWidget* Presets(CPTZControlWnd& panel) { return Table(panel, "m_pTreeViewPreset"); }
QTableWidget* Patrol(CPTZControlWnd& panel) { return Table(panel, "m_pTreeViewPatrol"); }

QString Cell(QTableWidget* pTable, int iRow, int iColumn)
{
    // A cell without an item reads as empty text, so a comparison fails with a readable
    // difference. It also means that a missing item and a blank one look the same to the tests.
    const QTableWidgetItem* pItem = pTable->item(iRow, iColumn);
    return pItem ? pItem->text() : QString();
}

// The point rows as (number, preset, dwell, speed) texts.
QStringList PatrolRows(CPTZControlWnd& panel)
{
    // The last row is the Add row and carries no point, hence the loop condition iRow + 1 <
    // rowCount. The preset number is not visible text: it sits in the user data of column 1, while
    // column 2 shows the preset's name.
    QTableWidget* pTable = Patrol(panel);
    QStringList rows;
    for (int iRow = 0; iRow + 1 < pTable->rowCount(); ++iRow)
        rows << QString("%1:%2:%3:%4")
                    .arg(Cell(pTable, iRow, 1))
                    .arg(pTable->item(iRow, 1)->data(Qt::UserRole).toInt())
                    .arg(Cell(pTable, iRow, 3))
                    .arg(Cell(pTable, iRow, 4));
    return rows;
}

// The device's route in the same form, numbered by position.
QStringList DeviceRows(int iLogin)
{
    // The "s" after the dwell is added because the table's dwell cell has it. The leading number
    // is the device's own position, so a route with points at 1, 2 and 5 gives 5 here where the
    // table shows 3.
    QStringList rows;
    for (const auto& entry : CPtzDevices::Route(iLogin, kRoute))
        rows << QString("%1:%2:%3s:%4").arg(entry.first).arg(entry.second.iPreset).arg(entry.second.iDwell)
                    .arg(entry.second.iSpeed);
    return rows;
}

// The presets of the device's route, in order.
QList<int> DevicePresets(int iLogin)
{
    // Leaves out position, dwell and speed, for tests that ask whether a point survived at all and
    // not where it ended up.
    QList<int> presets;
    for (const auto& entry : CPtzDevices::Route(iLogin, kRoute))
        presets << entry.second.iPreset;
    return presets;
}

// Column 0 holds the add or remove button, and the panel's add and remove methods take this index.
// With n points, rows 0 to n - 1 are the points and row n is the Add row.
QModelIndex ButtonCell(CPTZControlWnd& panel, int iRow)
{
    return Patrol(panel)->model()->index(iRow, 0);
}

// Arms an answer for a confirmation that has not opened yet. It must be called before the action,
// which blocks in the modal dialog, and the caller's pointer must outlive that action.
void ConfirmNext(std::unique_ptr<CModalAnswerer<CalyxGUIToolkit::CWarningDlg>>& pAnswerer)
{
    pAnswerer = std::make_unique<CModalAnswerer<CalyxGUIToolkit::CWarningDlg>>(
        [](CalyxGUIToolkit::CWarningDlg* pDialog) { pDialog->GetOKBtn()->click(); });
}

} // namespace

// Most tests follow one path: prepare the simulated device and its ability document, call Bind,
// drive a panel method directly, then compare three things: the calls sent, what the device holds
// and what the table shows. Preparation that the panel reads while binding has to come before
// Bind.
class tst_PTZPresetsPatrols : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void presetRows_data();
    void presetRows();
    void presetNames_data();
    void presetNames();
    void duplicateNames();
    void removeResetsEveryPanelOfTheCamera();
    void cloudSaveOnlyRenames();
    void patternButtons_data();
    void patternButtons();
    void patternRunWhileRecordingRefused();
    void deleteOptions_data();
    void deleteOptions();
    void patrolDisplay();
    void removeFirstOfThree();
    void removeWithFailure_data();
    void removeWithFailure();
    void addDefaults();
    void addWithFailure_data();
    void addWithFailure();
    void addRefusedAtLimit();
    void addWithEmptyDwellSendsNothing();
    void patrolStopFailureKeepsRunning();

private:
    // Creates the panel under test and binds it to the camera. The pointer it returns stays owned
    // by m_pPanel and is valid until cleanup.
    CPTZControlWnd* Bind(int iCategory = PtzTest::kEncodingDevice);
    void SetThreePoints();

    // Declared before the panel so that, even without cleanup, the panel is destroyed first:
    // members are destroyed in reverse order.
    std::unique_ptr<CPtzDevices> m_pDevices;
    std::unique_ptr<CPTZControlWnd> m_pPanel;
    // Not owned here. Bind replaces it when another device category is asked for, so a pointer or
    // state taken from it earlier belongs to the previous camera.
    calyxdesk::Simulation::CSimCamera* m_pCamera = nullptr;
};

void tst_PTZPresetsPatrols::init()
{
    m_pDevices = std::make_unique<CPtzDevices>();
    m_pCamera = m_pDevices->AddCamera(kCamera);
}

void tst_PTZPresetsPatrols::cleanup()
{
    // The panel is bound to a camera that came from m_pDevices, so it has to go before the devices
    // do.
    m_pPanel.reset();
    m_pDevices.reset();
}

CPTZControlWnd* tst_PTZPresetsPatrols::Bind(int iCategory)
{
    // init has already added a camera of the default category. For another category the same ID is
    // added again, and m_pCamera must follow, or the tests would inspect a camera the panel is not
    // bound to.
    if (iCategory != PtzTest::kEncodingDevice)
        m_pCamera = m_pDevices->AddCamera(kCamera, iCategory);
    m_pPanel = std::make_unique<CPTZControlWnd>(nullptr, false, false, false);
    m_pPanel->SetCamera(m_pCamera);
    m_pPanel->SetEnable(true);
    // Drops the calls made while binding, so the call lists a test compares begin with its own
    // actions.
    CPtzDevices::ClearCalls();
    return m_pPanel.get();
}

// Within each field the three points differ (presets 3, 4, 5, dwells 5, 6, 7, speeds 10, 11, 12),
// so a value moved to the wrong point shows up. The points go straight to the device; the table
// shows them after UpdatePatrolTable.
void tst_PTZPresetsPatrols::SetThreePoints()
{
    CPtzDevices::SetRoutePoint(kCamera, kRoute, 1, {3, 5, 10});
    CPtzDevices::SetRoutePoint(kCamera, kRoute, 2, {4, 6, 11});
    CPtzDevices::SetRoutePoint(kCamera, kRoute, 3, {5, 7, 12});
}

void tst_PTZPresetsPatrols::presetRows_data()
{
    QTest::addColumn<QString>("ability");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("rows");
    // Without a usable count the panel falls back to 255 rows, whether the whole document is
    // absent, as here, or just the count, as in the next row.
    QTest::newRow("no ability") << QString() << PtzTest::kEncodingDevice << 255;
    QTest::newRow("no count") << R"(<PTZAbility><Preset supportName="false"/></PTZAbility>)" << PtzTest::kEncodingDevice << 255;
    QTest::newRow("count 12") << R"(<PTZAbility><Preset count="12"/></PTZAbility>)" << PtzTest::kEncodingDevice << 12;
    // A count is taken as given up to 300 and cut there, so 5000 gives 300 rows.
    QTest::newRow("count beyond the records")
        << R"(<PTZAbility><Preset count="5000"/></PTZAbility>)" << PtzTest::kEncodingDevice << 300;
    // A cloud device does not follow the count: the document says 12 and the table still has 300
    // rows.
    QTest::newRow("cloud") << R"(<PTZAbility><Preset count="12"/></PTZAbility>)" << PtzTest::kCloudDevice << 300;
}

void tst_PTZPresetsPatrols::presetRows()
{
    QFETCH(QString, ability);
    QFETCH(int, category);
    QFETCH(int, rows);
    // An empty string stands for a model with no ability document, which is a different case from
    // a document with nothing in it.
    if (ability.isEmpty())
        Featrix::Simulation::RemoveModelDocument(PtzTest::kModel, "PTZAbility");
    else
        CPtzDevices::SetPtzAbility(ability.toStdString());
    CPTZControlWnd* pPanel = Bind(category);
    QTableWidget* pTable = Presets(*pPanel);
    QCOMPARE(pTable->rowCount(), rows);
    // Presets are numbered from 1, so the last row, at index rows - 1, carries the number rows.
    // The format pads to two digits and leaves 255 or 300 whole.
    QCOMPARE(Cell(pTable, rows - 1, 0), QString::asprintf("%02d", rows));
    QCOMPARE(Cell(pTable, 0, 1), QString("Preset 1"));
}

void tst_PTZPresetsPatrols::presetNames_data()
{
    // row2 is the name expected for preset 2, which is row index 1.
    QTest::addColumn<QString>("ability");
    QTest::addColumn<bool>("readFails");
    QTest::addColumn<bool>("fromDevice");
    QTest::addColumn<QString>("row2");
    const QString full32(32, QLatin1Char('N'));
    QTest::newRow("from the device, full length") << QString(kNamedPresets) << false << true << full32;
    QTest::newRow("failed read: the camera's names") << QString(kNamedPresets) << true << false << QString("Stored");
    QTest::newRow("no names: the camera's names") << R"(<PTZAbility><Preset count="300"/></PTZAbility>)" << false
                                                  << false << QString("Stored");
}

void tst_PTZPresetsPatrols::presetNames()
{
    QFETCH(QString, ability);
    QFETCH(bool, readFails);
    QFETCH(bool, fromDevice);
    QFETCH(QString, row2);
    CPtzDevices::SetPtzAbility(ability.toStdString());
    // The device's name of preset 2 fills its whole field, without a terminator.
    PAVO_PRESET_NAME record;
    // Zeroing comes first because it would wipe the size, number and name set below.
    std::memset(&record, 0, sizeof(record));
    record.dwSize = sizeof(record);
    record.wPresetNum = 2;
    std::memset(record.byName, 'N', sizeof(record.byName));
    QVERIFY(PAVO_SetPresetName(kCamera, 1, &record, 1));
    // Differs from the device's name for the same preset, so the text in the table tells which
    // source was used.
    m_pCamera->GetPTZState()->SetPresetName("Stored", 2);
    // The error is good for one call and is set before Bind, so it hits the read made while
    // binding. The panel must then fall back to the camera's names.
    if (readFails)
        PavoSDK::Simulation::InjectError(kCamera, "PAVO_GetPresetName", PavoSDK::Simulation::kAnyCommand,
                                         PAVO_ERROR_NOT_SUPPORTED, 1);
    CPTZControlWnd* pPanel = Bind();
    QCOMPARE(pPanel->IsNamesFromDevice(), fromDevice);
    QCOMPARE(Cell(Presets(*pPanel), 1, 1), row2);
    // Preset 3 has no name anywhere. Names from the device leave the cell blank, while names from
    // the camera give the default "Preset 3".
    QCOMPARE(Cell(Presets(*pPanel), 2, 1), fromDevice ? QString() : QString("Preset 3"));
}

void tst_PTZPresetsPatrols::duplicateNames()
{
    CPtzDevices::SetPtzAbility(kNamedPresets);
    CPTZControlWnd* pPanel = Bind();
    QTableWidget* pTable = Presets(*pPanel);
    pTable->item(0, 1)->setText("Gate");
    pTable->item(1, 1)->setText("Dock");
    // OnSavePresetData works on the current row, so the row must be selected first. Here that is
    // preset 1, named "Gate".
    pTable->setCurrentCell(0, 1);
    QSignalSpy closed(pPanel, &CPTZControlWnd::ClosePresetDlg);
    // Clears the last tooltip text, so that what is read after the save comes from that save.
    CalyxGUIToolkit::CToolTip::HideText();
    pPanel->OnSavePresetData("Dock", 0, QPoint(5, 5));
    QCOMPARE(CalyxGUIToolkit::CToolTip::LastText(), QString("This preset name already exist."));
    QCOMPARE(closed.count(), 0);
    // A duplicate is turned down before anything is sent, and the dialog is not told to close, so
    // another name can be entered.
    QVERIFY(CPtzDevices::Calls("SetPresetName").isEmpty());
    CalyxGUIToolkit::CToolTip::HideText();
    // Saving a row under the name it already has is not a duplicate: the check must leave out the
    // row being saved. The name is still sent to the device.
    pPanel->OnSavePresetData("Gate", 0, QPoint(5, 5));
    QCOMPARE(CalyxGUIToolkit::CToolTip::LastText(), QString());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(CPtzDevices::Calls("SetPresetName"), QStringList{"SetPresetName(1)"});
    QCOMPARE(PavoSDK::Simulation::GetPresetName(kCamera, 1, 1), std::string("Gate"));
}

void tst_PTZPresetsPatrols::removeResetsEveryPanelOfTheCamera()
{
    CPtzDevices::SetPtzAbility(R"(<PTZAbility><Preset count="20"/></PTZAbility>)");
    m_pCamera->GetPTZState()->SetPresetName("Hall", 3);
    CPTZControlWnd* pPanel = Bind();
    // Built by hand because Bind would replace the first panel.
    CPTZControlWnd other(nullptr, false, false, false);
    other.SetCamera(m_pCamera);
    // Proves that the second panel really showed the stored name, so the later return to "Preset
    // 3" is a change and not its initial text.
    QCOMPARE(Cell(Presets(other), 2, 1), QString("Hall"));
    Presets(*pPanel)->setCurrentCell(2, 1);
    std::unique_ptr<CModalAnswerer<CalyxGUIToolkit::CWarningDlg>> pAnswerer;
    ConfirmNext(pAnswerer);
    pPanel->OnClickBtnPresetRemove();
    QCOMPARE(pAnswerer->Answered(), 1);
    QCOMPARE(CPtzDevices::Calls("Preset("), QStringList{"Preset(9,3)"});
    QCOMPARE(Cell(Presets(*pPanel), 2, 1), QString("Preset 3"));
    // Nothing was done on this panel: removing the preset in one panel has to reach the others
    // bound to the same camera.
    QCOMPARE(Cell(Presets(other), 2, 1), QString("Preset 3"));
    QVERIFY(CPtzDevices::NoticeTexts().contains("Delete preset success."));
}

void tst_PTZPresetsPatrols::cloudSaveOnlyRenames()
{
    CPTZControlWnd* pPanel = Bind(PtzTest::kCloudDevice);
    // Row index 4 is preset 5, the number under which the camera's state is checked below.
    Presets(*pPanel)->setCurrentCell(4, 1);
    QSignalSpy closed(pPanel, &CPTZControlWnd::ClosePresetDlg);
    pPanel->OnSavePresetData("Roof", 0, QPoint());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(Cell(Presets(*pPanel), 4, 1), QString("Roof"));
    QCOMPARE(m_pCamera->GetPTZState()->GetPresetName(5), std::string("Roof"));
    // No filter is given, so this covers device calls of any kind: on a cloud device a save
    // changes the name and does not touch the device.
    QCOMPARE(CPtzDevices::Calls(), QStringList());
}

void tst_PTZPresetsPatrols::patternButtons_data()
{
    QTest::addColumn<bool>("recording");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("enabled"); // run, stop, start, end, combo, clear
    // Read in the order listed above: while idle, run is on, stop is off, and start, end, the
    // pattern list and clear are on. While recording, End alone stays usable.
    QTest::newRow("idle") << false << false << "101111";
    QTest::newRow("running") << false << true << "010111";
    QTest::newRow("recording") << true << false << "000100";
}

void tst_PTZPresetsPatrols::patternButtons()
{
    QFETCH(bool, recording);
    QFETCH(bool, running);
    QFETCH(QString, enabled);
    CPTZControlWnd* pPanel = Bind();
    m_pCamera->GetPTZState()->SetPatternRecording(recording);
    m_pCamera->GetPTZState()->SetPatternRunning(running);
    // The flags were set on the camera's state directly, so the buttons have to be refreshed by
    // hand.
    pPanel->UpdatePatternButtons();
    QString state;
    // This order must match the digits in the data rows.
    for (const char* pName : {"m_pBtnPatternRun", "m_pBtnPatternStop", "m_pBtnPatternStart", "m_pBtnPatternEnd",
                              "combPatternID", "btnClearCurrentPattern"})
        state += pPanel->findChild<QWidget*>(pName)->isEnabled() ? '1' : '0';
    QCOMPARE(state, enabled);
}

void tst_PTZPresetsPatrols::patternRunWhileRecordingRefused()
{
    CPTZControlWnd* pPanel = Bind();
    pPanel->OnClickBtnPatternStart();
    QVERIFY(m_pCamera->GetPTZState()->IsPatternRecording());
    // Drops what starting the recording sent, so the empty list below speaks for the refused run
    // alone.
    CPtzDevices::ClearCalls();
    pPanel->OnClickBtnPatternRun();
    QCOMPARE(CPtzDevices::Calls(), QStringList());
    QVERIFY(CPtzDevices::NoticeTexts().contains("Please stop recording pattern!"));
    pPanel->OnClickBtnPatternEnd();
    QVERIFY(!m_pCamera->GetPTZState()->IsPatternRecording());
    CPtzDevices::ClearCalls();
    pPanel->OnClickBtnPatternRun();
    // A run takes two calls, and their order is checked. The parentheses around the list are
    // needed because the macro would otherwise split its arguments at the comma inside the braces.
    QCOMPARE(CPtzDevices::Calls("TrackEx"), (QStringList{"TrackEx(35,1)", "TrackEx(36,1)"}));
    QVERIFY(m_pCamera->GetPTZState()->IsPatternRunning());
}

void tst_PTZPresetsPatrols::deleteOptions_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("all");
    QTest::newRow("both") << "delete,deleteAll" << true << true;
    // "deleteAll" begins with "delete", so a plain search for the text would wrongly show the
    // first button. The options must be compared whole, and with their case, as the next row
    // checks.
    QTest::newRow("deleteAll only") << "deleteAll" << false << true;
    QTest::newRow("case counts") << "Delete,DELETEALL" << false << false;
}

void tst_PTZPresetsPatrols::deleteOptions()
{
    QFETCH(QString, options);
    QFETCH(bool, current);
    QFETCH(bool, all);
    CPtzDevices::SetPtzAbility(QString(R"(<PTZAbility><Pattern idMin="2" idMax="4"><DeleteOptions opt="%1"/></Pattern></PTZAbility>)")
                                   .arg(options).toStdString());
    CPTZControlWnd* pPanel = Bind();
    // The panel is never shown in this test, so isVisible would be false for both buttons.
    // isHidden tells whether the button itself was hidden.
    QCOMPARE(!pPanel->findChild<QWidget*>("btnClearCurrentPattern")->isHidden(), current);
    QCOMPARE(!pPanel->findChild<QWidget*>("btnClearAllPattern")->isHidden(), all);
    auto* pCombo = pPanel->findChild<QComboBox*>("combPatternID");
    // idMin 2 and idMax 4 give the patterns 2, 3 and 4, with the first one selected.
    QCOMPARE(pCombo->count(), 3);
    QCOMPARE(pCombo->currentData().toInt(), 2);
}

void tst_PTZPresetsPatrols::patrolDisplay()
{
    CPtzDevices::SetRoutePoint(kCamera, kRoute, 1, {3, 5, 10});
    CPtzDevices::SetRoutePoint(kCamera, kRoute, 2, {256, 6, 11});
    CPtzDevices::SetRoutePoint(kCamera, kRoute, 5, {7, 8, 12});
    // Removes the count so the preset table stops at 255 rows and the route's preset 256 lies
    // beyond it.
    Featrix::Simulation::RemoveModelDocument(PtzTest::kModel, "PTZAbility");
    CPTZControlWnd* pPanel = Bind();
    QCOMPARE(Presets(*pPanel)->rowCount(), 255);
    QVERIFY(pPanel->UpdatePatrolTable());
    // The device's positions are 1, 2 and 5, but the table numbers its points without gaps, so
    // position 5 is shown as 3.
    QCOMPARE(PatrolRows(*pPanel), (QStringList{"1:3:5s:10", "2:256:6s:11", "3:7:8s:12"}));
    // The table has no row for preset 256: the camera's name for it.
    QCOMPARE(Cell(Patrol(*pPanel), 1, 2), QString("Preset 256"));
    QCOMPARE(Cell(Patrol(*pPanel), 0, 2), QString("Preset 3"));
}

void tst_PTZPresetsPatrols::removeFirstOfThree()
{
    SetThreePoints();
    CPTZControlWnd* pPanel = Bind();
    QVERIFY(pPanel->UpdatePatrolTable());
    CPtzDevices::ClearCalls();
    pPanel->RemovePatrolPoint(ButtonCell(*pPanel, 0));
    // The later points move down one place and the last position is cleared at the end. Position 1
    // gets the old second point (preset 4, dwell 6, speed 11), position 2 the old third (5, 7,
    // 12), then position 3 is cleared. Clearing last means that a failure on the way does not cost
    // a remaining point.
    QCOMPARE(CPtzDevices::Calls("Cruise"),
             (QStringList{"Cruise(41,1,1,4)", "Cruise(30,1,1,4)", "Cruise(31,1,1,6)", "Cruise(32,1,1,11)",
                          "Cruise(42,1,1,4)", "Cruise(41,1,2,5)", "Cruise(30,1,2,5)", "Cruise(31,1,2,7)",
                          "Cruise(32,1,2,12)", "Cruise(42,1,2,5)", "Cruise(33,1,3,1)"}));
    QCOMPARE(DeviceRows(kCamera), (QStringList{"1:4:6s:11", "2:5:7s:12"}));
    QCOMPARE(PatrolRows(*pPanel), (QStringList{"1:4:6s:11", "2:5:7s:12"}));
}

void tst_PTZPresetsPatrols::removeWithFailure_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("skip"); // successful calls of that command first
    // Two points are rewritten, so each of these commands is sent twice and can fail the first or
    // the second time. The clear is sent once, so it has no second case.
    for (int iCommand : {41, 30, 31, 32, 42})
        for (int iSkip : {0, 1})
            QTest::newRow(qPrintable(QString("%1 #%2").arg(iCommand).arg(iSkip + 1))) << iCommand << iSkip;
    QTest::newRow("clear") << 33 << 0;
}

void tst_PTZPresetsPatrols::removeWithFailure()
{
    QFETCH(int, command);
    QFETCH(int, skip);
    SetThreePoints();
    CPTZControlWnd* pPanel = Bind();
    QVERIFY(pPanel->UpdatePatrolTable());
    int iSeen = 0;
    m_pDevices->SetAnswerRewrite([&](const Lumivue::Simulation::PtzCommand& sent) {
        // With skip 1 the first matching call arms the error, and the next call of that command
        // fails. With skip 0 the comparison is with -1 and never holds, which is why the error is
        // set directly below. iSeen counts matching commands only, since && stops before it
        // otherwise.
        if (sent.strName == "Cruise" && sent.args.at(0) == command && iSeen++ == skip - 1)
            PavoSDK::Simulation::InjectError(kCamera, "PAVO_PTZCruise", uint32_t(command), PAVO_ERROR_PARAMETER, 1);
    });
    if (skip == 0)
        PavoSDK::Simulation::InjectError(kCamera, "PAVO_PTZCruise", uint32_t(command), PAVO_ERROR_PARAMETER, 1);
    pPanel->RemovePatrolPoint(ButtonCell(*pPanel, 0));
    // Nothing the table shows differs from the device, and no remaining point is lost.
    QStringList device = DeviceRows(kCamera);
    QStringList shown = PatrolRows(*pPanel);
    // Cuts off the leading number, so "2:5:7s:12" becomes "5:7s:12". After a failure the device's
    // positions may have gaps that the table's numbering does not show.
    for (int i = 0; i < device.size(); ++i)
        device[i] = device[i].section(':', 1);
    for (int i = 0; i < shown.size(); ++i)
        shown[i] = shown[i].section(':', 1);
    QCOMPARE(shown, device);
    // Presets 4 and 5 belong to the points that were not removed. Preset 3 is left unchecked,
    // since a failed removal may keep it.
    QVERIFY(DevicePresets(kCamera).contains(4));
    QVERIFY(DevicePresets(kCamera).contains(5));
}

void tst_PTZPresetsPatrols::addDefaults()
{
    CPtzDevices::SetPtzAbility(R"(<PTZAbility><Preset count="120"/></PTZAbility>)");
    CPTZControlWnd* pPanel = Bind();
    QVERIFY(pPanel->UpdatePatrolTable());
    int iDwell = 0, iSpeed = 0;
    QString strTimeRange, strSpeedRange;
    QList<int> offered;
    CModalAnswerer<QDialog> answerer([&](QDialog* pDialog) {
        auto* pTime = pDialog->findChild<QSpinBox*>("m_pEditTime");
        auto* pSpeed = pDialog->findChild<QSpinBox*>("m_pEditSpeed");
        auto* pPreset = pDialog->findChild<QComboBox*>("m_pComboPreset");
        // The values are copied out while the dialog is open and compared after AddPatrolPoint has
        // returned.
        iDwell = pTime->value();
        iSpeed = pSpeed->value();
        strTimeRange = QString("%1-%2").arg(pTime->minimum()).arg(pTime->maximum());
        strSpeedRange = QString("%1-%2").arg(pSpeed->minimum()).arg(pSpeed->maximum());
        for (int i = 0; i < pPreset->count(); ++i)
            offered << pPreset->itemData(i).toInt();
        // offered has the same order as the list, so a position in it is also the list index.
        // Choosing by preset number keeps the test independent of the presets left out before 45.
        pPreset->setCurrentIndex(offered.indexOf(45));
        static_cast<CalyxGUIToolkit::CBaseDialogWithBottom*>(pDialog)->GetOKBtn()->click();
    });
    pPanel->AddPatrolPoint(ButtonCell(*pPanel, 0));
    QCOMPARE(answerer.Answered(), 1);
    QCOMPARE(iDwell, 2);
    QCOMPARE(iSpeed, 30);
    QCOMPARE(strTimeRange, QString("1-120"));
    QCOMPARE(strSpeedRange, QString("1-40"));
    // Of 120 presets, 33 to 44 (12 numbers) and 92 to 105 (14 numbers) are not offered, which
    // leaves 94. The two checks below test the edges of these ranges.
    QCOMPARE(offered.size(), 120 - 12 - 14);
    QVERIFY(!offered.contains(33) && !offered.contains(44) && !offered.contains(92) && !offered.contains(105));
    QVERIFY(offered.contains(32) && offered.contains(45) && offered.contains(106));
    QCOMPARE(CPtzDevices::Calls("Cruise"), (QStringList{"Cruise(41,1,1,45)", "Cruise(30,1,1,45)", "Cruise(31,1,1,2)",
                                                        "Cruise(32,1,1,30)", "Cruise(42,1,1,45)"}));
    QCOMPARE(PatrolRows(*pPanel), QStringList{"1:45:2s:30"});
    QCOMPARE(DeviceRows(kCamera), QStringList{"1:45:2s:30"});
}

void tst_PTZPresetsPatrols::addWithFailure_data()
{
    QTest::addColumn<int>("command");
    for (int iCommand : {41, 30, 31, 32, 42})
        QTest::newRow(qPrintable(QString::number(iCommand))) << iCommand;
}

void tst_PTZPresetsPatrols::addWithFailure()
{
    QFETCH(int, command);
    CPtzDevices::SetRoutePoint(kCamera, kRoute, 1, {3, 5, 10});
    CPTZControlWnd* pPanel = Bind();
    QVERIFY(pPanel->UpdatePatrolTable());
    // Refuses the first call of this command and no later one, so calls that undo a half-written
    // point still get through.
    PavoSDK::Simulation::InjectError(kCamera, "PAVO_PTZCruise", uint32_t(command), PAVO_ERROR_PARAMETER, 1);
    CModalAnswerer<QDialog> answerer([&](QDialog* pDialog) {
        static_cast<CalyxGUIToolkit::CBaseDialogWithBottom*>(pDialog)->GetOKBtn()->click();
    });
    // Row 1 is the Add row after the one existing point, so the new point would take position 2.
    pPanel->AddPatrolPoint(ButtonCell(*pPanel, 1));
    QCOMPARE(answerer.Answered(), 1);
    QCOMPARE(PatrolRows(*pPanel), QStringList{"1:3:5s:10"});
    // Whichever of the five calls fails, even the last, the new point must be neither shown nor
    // left on the device.
    QCOMPARE(DeviceRows(kCamera), QStringList{"1:3:5s:10"});
    QCOMPARE(Patrol(*pPanel)->rowCount(), 2);
}

void tst_PTZPresetsPatrols::addRefusedAtLimit()
{
    // Fills the route to its limit of 32 points, so the table has 33 rows with the Add row at
    // index 32.
    for (int iPoint = 1; iPoint <= 32; ++iPoint)
        CPtzDevices::SetRoutePoint(kCamera, kRoute, iPoint, {iPoint, 2, 30});
    Featrix::Simulation::RemoveModelDocument(PtzTest::kModel, "PTZAbility");
    CPTZControlWnd* pPanel = Bind();
    QVERIFY(pPanel->UpdatePatrolTable());
    QCOMPARE(Patrol(*pPanel)->rowCount(), 33);
    // No dialog is expected. Should one open after all, it is rejected, and the test fails on the
    // count instead of hanging.
    CModalAnswerer<QDialog> answerer([](QDialog* pDialog) { pDialog->reject(); });
    pPanel->AddPatrolPoint(ButtonCell(*pPanel, 32));
    QCOMPARE(answerer.Answered(), 0);
    QVERIFY(CPtzDevices::NoticeTexts().contains("The total patrol path number has already achieved maximum."));
    QCOMPARE(CPtzDevices::Calls("Cruise"), QStringList());
}

void tst_PTZPresetsPatrols::addWithEmptyDwellSendsNothing()
{
    CPTZControlWnd* pPanel = Bind();
    QVERIFY(pPanel->UpdatePatrolTable());
    int iShown = 0;
    CModalAnswerer<QDialog> answerer([&](QDialog* pDialog) {
        ++iShown;
        // A spin box has no empty value, so the text of its inner line edit is cleared instead.
        pDialog->findChild<QSpinBox*>("m_pEditTime")->findChild<QLineEdit*>()->clear();
        // Shown again after the notice: that showing is cancelled.
        QTimer::singleShot(50, pDialog, [pDialog] {
            // The timer is started before OK is clicked, because the click does not return until
            // the notice has been dealt with. The dialog is also the timer's context, so nothing
            // fires once it is destroyed.
            ModalAnswer::Dismiss(pDialog);
        });
        static_cast<CalyxGUIToolkit::CBaseDialogWithBottom*>(pDialog)->GetOKBtn()->click();
    });
    pPanel->AddPatrolPoint(ButtonCell(*pPanel, 0));
    QCOMPARE(iShown, 1);
    QVERIFY(CPtzDevices::NoticeTexts().contains("Time can't be empty."));
    QCOMPARE(CPtzDevices::Calls("Cruise"), QStringList());
    QCOMPARE(Patrol(*pPanel)->rowCount(), 1);
}

void tst_PTZPresetsPatrols::patrolStopFailureKeepsRunning()
{
    SetThreePoints();
    CPTZControlWnd* pPanel = Bind();
    m_pCamera->GetPTZState()->SetPatrolRunning(true);
    // Setting the state does not refresh the buttons, so this brings them to the running state
    // before the stop is tried.
    pPanel->UpdatePatrolButtons();
    PavoSDK::Simulation::InjectError(kCamera, "PAVO_PTZCruise", 38, PAVO_ERROR_PARAMETER, 1);
    pPanel->OnClickBtnPatrolStop();
    // A refused stop means that the device is still on patrol, so the state stays running and Stop
    // stays enabled for another try.
    QVERIFY(m_pCamera->GetPTZState()->IsPatrolRunning());
    QVERIFY(!pPanel->findChild<QWidget*>("m_pBtnPatrolRun")->isEnabled());
    QVERIFY(pPanel->findChild<QWidget*>("m_pBtnPatrolStop")->isEnabled());
    // The injected error was used up by the first stop, so this one reaches the device and ends
    // the patrol.
    pPanel->OnClickBtnPatrolStop();
    QVERIFY(!m_pCamera->GetPTZState()->IsPatrolRunning());
    QVERIFY(pPanel->findChild<QWidget*>("m_pBtnPatrolRun")->isEnabled());
}

QTEST_MAIN(tst_PTZPresetsPatrols)
#include "tst_PTZPresetsPatrols.moc"
