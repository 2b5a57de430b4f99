// The built library as the host loads it.

#include <TestDataDir.h>

#include <calyxdesk/IAbstractAppUI.h>
#include <calyxdesk/IAbstractWidget.h>
#include <calyxdesk/IClientAppPluginAPI.h>
#include <tessarel/Simulation.h>

#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>
#include <QtTest>

#include <dlfcn.h>

// Loads the built library by two routes, QPluginLoader and dlopen. The Qt route checks the
// embedded metadata and then a whole life cycle from Init to Uninit; the dlopen route looks up
// exported symbols by name.
class TestPluginLoader : public QObject
{
    Q_OBJECT

private slots:
    void metadataIsTheModules()
    {
        QPluginLoader loader(QStringLiteral(KORVANE_PLUGIN_PATH));
        // The JSON is read without creating the plugin object. A missing key gives an empty string
        // or the default passed to the conversion.
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral("KorvanePlugin"));
        QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("CKorvanePlugin"));
        QVERIFY(meta.value(QStringLiteral("MetaData")).toObject().isEmpty());
#ifdef QT_NO_DEBUG
        // The default is the opposite of the expected value, so a missing key fails the check.
        QCOMPARE(meta.value(QStringLiteral("debug")).toBool(true), false); // a release build
#else
        QCOMPARE(meta.value(QStringLiteral("debug")).toBool(false), true);
#endif
        // The major and minor Qt version the module is built with.
        QCOMPARE(meta.value(QStringLiteral("version")).toInt(), QT_VERSION_MAJOR << 16 | QT_VERSION_MINOR << 8);
    }

    void hostDrivesTheLoadedPlugin()
    {
        // Declared first and so destroyed last; Init is expected to put its database file here.
        CTestDataDir dir;
        Tessarel::Simulation::SetWidgetsShown(false);
        QPluginLoader loader(QStringLiteral(KORVANE_PLUGIN_PATH));
        QObject* pInstance = loader.instance();
        QVERIFY2(pInstance, qPrintable(loader.errorString()));
        QCOMPARE(loader.instance(), pInstance); // one object per process
        auto* pPlugin = qobject_cast<calyxdesk::IClientAppPluginAPI*>(pInstance);
        QVERIFY(pPlugin);

        QVERIFY(pPlugin->Init());
        QVERIFY(QFile::exists(dir.FilePath(QStringLiteral("CurrentKorvane"))));
        QVERIFY(pPlugin->CreateUI());
        calyxdesk::IAbstractWidget* pPage = pPlugin->GetUI()->GetAbstractWidget();
        QVERIFY(pPage);
        QCOMPARE(pPage->GetNavigateTitle(), QStringLiteral("Current Korvane"));
        QVERIFY(!pPage->GetNavigateIcon().isNull()); // the shared resource tree is reachable
        pPlugin->SetLinkPreviewFlag(1);
        pPlugin->DestroyUI();
        // GetUI gives null once DestroyUI has run. pPage came from that UI, so nothing below
        // touches it.
        QCOMPARE(pPlugin->GetUI(), nullptr);
        pPlugin->Uninit();
        QCOMPARE(pPlugin->GetDBOperation(), nullptr);
    }

    void runtimeLockMethodsAreExported_data()
    {
        QTest::addColumn<QByteArray>("symbol");
        // dlsym wants mangled names. In _ZN10Tork_GuardC1EP10Tork_Mutex, 10 is the length of
        // Tork_Guard, C1 the complete-object constructor and P10Tork_Mutex its pointer argument;
        // D1 is the destructor and aS is operator=.
        QTest::newRow("guard constructor") << QByteArray("_ZN10Tork_GuardC1EP10Tork_Mutex");
        QTest::newRow("guard destructor") << QByteArray("_ZN10Tork_GuardD1Ev");
        QTest::newRow("guard release") << QByteArray("_ZN10Tork_Guard7ReleaseEv");
        QTest::newRow("guard assignment") << QByteArray("_ZN10Tork_GuardaSERKS_");
        QTest::newRow("mutex assignment") << QByteArray("_ZN10Tork_MutexaSERKS_");
        QTest::newRow("semaphore assignment") << QByteArray("_ZN9Tork_SemaaSERKS_");
    }

    void runtimeLockMethodsAreExported()
    {
        QFETCH(QByteArray, symbol);
        void* pHandle = dlopen(KORVANE_PLUGIN_PATH, RTLD_LAZY | RTLD_LOCAL);
        QVERIFY2(pHandle, dlerror());
        // The symbol is its own message, so a failed row names what is missing.
        QVERIFY2(dlsym(pHandle, symbol.constData()), symbol.constData());
        // These two are Qt's plugin entry points, with C linkage and hence unmangled.
        QVERIFY(dlsym(pHandle, "qt_plugin_instance"));
        QVERIFY(dlsym(pHandle, "qt_plugin_query_metadata"));
        dlclose(pHandle);
    }
};

QTEST_MAIN(TestPluginLoader)
#include "tst_PluginLoader.moc"
