// The toolkit pieces of the tag tables: the item model's row removal, the size
// text and the tag name dialog.

#include <calyxguitoolkit/FileSize.h>
#include <calyxguitoolkit/StandardItemModel.h>
#include <calyxguitoolkit/TagEditDialog.h>

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestTagTableToolkit : public QObject
{
    Q_OBJECT

private slots:
    void removeAllRowsKeepsTheHeader()
    {
        CalyxGUIToolkit::CStandardItemModel model;
        QAbstractItemModelTester tester(&model);
        model.setHorizontalHeaderLabels({"A", "B"});
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.OnRemoveAllRows();
        QCOMPARE(removed.count(), 0); // nothing to remove
        for (int i = 0; i < 3; ++i)
            model.appendRow({new QStandardItem("a"), new QStandardItem("b")});
        model.OnRemoveAllRows();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
    }

    void fileSize_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << quint64(0) << QString() << 2 << "0 B";
        QTest::newRow("bytes") << quint64(1023) << QString() << 2 << "1023 B";
        QTest::newRow("one KB") << quint64(1024) << QString() << 2 << "1.00 KB";
        QTest::newRow("MB") << quint64(1536) * 1024 << QString() << 2 << "1.50 MB";
        QTest::newRow("GB, one decimal") << quint64(5) * 1024 * 1024 * 1024 / 2 << QString() << 1 << "2.5 GB";
        QTest::newRow("beyond TB") << quint64(2048) * 1024 * 1024 * 1024 * 1024 << QString() << 0 << "2048 TB";
        QTest::newRow("rate") << quint64(2048) << QString("/s") << 2 << "2.00 KB/s";
    }

    void fileSize()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, suffix);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(CalyxGUIToolkit::GetFileSize(bytes, suffix, decimals), expected);
    }

    void tagEditDialogSaves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saves");
        QTest::newRow("a name") << "courier" << true;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("empty") << "" << false;
    }

    void tagEditDialogSaves()
    {
        QFETCH(QString, name);
        QFETCH(bool, saves);
        CalyxGUIToolkit::CTagEditDialog dialog;
        QSignalSpy saved(&dialog, &CalyxGUIToolkit::CTagEditDialog::SignalSaveInput);
        dialog.SetTagTime("2023-11-14 22:13:20");
        dialog.SetInputText("old");
        QCOMPARE(dialog.GetTagTime(), QStringLiteral("2023-11-14 22:13:20"));
        QVERIFY(dialog.GetOKBtn()->isEnabled());
        dialog.findChild<QLineEdit*>("m_pNameEdit")->setText(name);
        QCOMPARE(dialog.GetOKBtn()->isEnabled(), saves);
        dialog.show();
        dialog.GetOKBtn()->click();
        QCOMPARE(saved.count(), saves ? 1 : 0);
        QCOMPARE(dialog.result(), saves ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (saves)
            QCOMPARE(saved.first(), (QList<QVariant>{"2023-11-14 22:13:20", name}));
    }

    void tagEditDialogCancels()
    {
        CalyxGUIToolkit::CTagEditDialog dialog;
        QSignalSpy saved(&dialog, &CalyxGUIToolkit::CTagEditDialog::SignalSaveInput);
        dialog.SetInputText("kept");
        dialog.show();
        dialog.GetCancelBtn()->click();
        QCOMPARE(saved.count(), 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.GetTitle(), QStringLiteral("Edit Tag"));
    }
};

QTEST_MAIN(TestTagTableToolkit)
#include "tst_TagTableToolkit.moc"
