// Keys bound to object properties: values reach the bound property, the last value is
// kept per key, a change is reported, bindings go with their object.

#include <calyxguitoolkit/DataObjectMapper.h>

#include <QAction>
#include <QtTest>

#include <memory>

using CalyxGUIToolkit::CDataObjectMapper;

class TestDataObjectMapper : public QObject
{
    Q_OBJECT

private slots:
    // A sequence of values for one key bound to "enabled": what SetMappedValue reports
    // and what the action shows after each.
    void valuesReachTheProperty_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QList<bool>>("changed");
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("first value counts as a change")
            << QVariantList{true} << QList<bool>{true} << QList<bool>{true};
        QTest::newRow("same value again is no change")
            << QVariantList{false, false} << QList<bool>{true, false} << QList<bool>{false, false};
        QTest::newRow("toggling")
            << QVariantList{false, true, false} << QList<bool>{true, true, true}
            << QList<bool>{false, true, false};
    }
    void valuesReachTheProperty()
    {
        QFETCH(QVariantList, values);
        QFETCH(QList<bool>, changed);
        QFETCH(QList<bool>, shown);
        CDataObjectMapper mapper;
        QAction action(nullptr);
        QVERIFY(mapper.AddMapping(7, &action, "enabled"));
        QVERIFY(mapper.HasMapping(7));
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(mapper.SetMappedValue(7, values[i]), changed[i]);
            QCOMPARE(action.isEnabled(), shown[i]);
            QCOMPARE(mapper.GetMappedValue(7), values[i]);
        }
    }

    // A value is written even when unchanged, so a property changed behind the mapper's back follows again.
    void unchangedValueIsStillWritten()
    {
        CDataObjectMapper mapper;
        QAction action(nullptr);
        QVERIFY(mapper.AddMapping(1, &action, "visible"));
        QVERIFY(mapper.SetMappedValue(1, false));
        action.setVisible(true);
        QVERIFY(!mapper.SetMappedValue(1, false));
        QVERIFY(!action.isVisible());
    }

    void refusedBindings_data()
    {
        QTest::addColumn<bool>("withObject");
        QTest::addColumn<QByteArray>("property");
        QTest::newRow("no object") << false << QByteArray("enabled");
        QTest::newRow("undeclared property") << true << QByteArray("enabledd");
        QTest::newRow("empty name") << true << QByteArray();
    }
    void refusedBindings()
    {
        QFETCH(bool, withObject);
        QFETCH(QByteArray, property);
        CDataObjectMapper mapper;
        QAction action(nullptr);
        QVERIFY(!mapper.AddMapping(3, withObject ? &action : nullptr, property));
        QVERIFY(!mapper.HasMapping(3));
        QVERIFY(mapper.SetMappedValue(3, true));
        QVERIFY(action.dynamicPropertyNames().isEmpty());
    }

    // Removing by object or key leaves other keys bound and every key's value kept.
    void removing()
    {
        CDataObjectMapper mapper;
        QAction first(nullptr), second(nullptr);
        QVERIFY(mapper.AddMapping(1, &first, "enabled"));
        QVERIFY(mapper.AddMapping(2, &first, "visible"));
        QVERIFY(mapper.AddMapping(3, &second, "enabled"));
        mapper.SetMappedValue(1, false);
        mapper.RemoveMappings(&first);
        QVERIFY(!mapper.HasMapping(1) && !mapper.HasMapping(2) && mapper.HasMapping(3));
        mapper.SetMappedValue(1, true);
        mapper.SetMappedValue(2, false);
        QVERIFY(!first.isEnabled());
        QVERIFY(first.isVisible());
        QCOMPARE(mapper.GetMappedValue(1), QVariant(true));
        mapper.RemoveMapping(3);
        mapper.SetMappedValue(3, false);
        QVERIFY(second.isEnabled());
        QVERIFY(!mapper.GetMappedValue(4).isValid());
    }

    // A new binding of a key replaces the old; a destroyed object is skipped.
    void rebindingAndDestroyedObjects()
    {
        CDataObjectMapper mapper;
        QAction kept(nullptr);
        auto pGone = std::make_unique<QAction>(nullptr);
        QVERIFY(mapper.AddMapping(5, pGone.get(), "enabled"));
        QVERIFY(mapper.AddMapping(6, pGone.get(), "enabled"));
        QVERIFY(mapper.AddMapping(5, &kept, "enabled"));
        QVERIFY(mapper.SetMappedValue(5, false));
        QVERIFY(!kept.isEnabled());
        QVERIFY(pGone->isEnabled());
        pGone.reset();
        QVERIFY(!mapper.HasMapping(6));
        QVERIFY(mapper.SetMappedValue(6, false));
        QCOMPARE(mapper.GetMappedValue(6), QVariant(false));
    }
};

QTEST_MAIN(TestDataObjectMapper)
#include "tst_DataObjectMapper.moc"
