// The portable runtime: guard, semaphore, file rename and delete.

#include <tork/Tork.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <future>
#include <thread>

namespace {

// The mutex is recursive, so only another thread can tell whether it is held.
bool HeldElsewhere(Tork_Mutex& mutex)
{
    bool locked = false;
    std::thread other([&] {
        locked = mutex.TryLock();
        if (locked)
            mutex.Unlock();
    });
    other.join();
    return !locked;
}

void Touch(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestTork : public QObject
{
    Q_OBJECT

private slots:
    void guardLocksForItsScope();
    void releaseUnlocksOnce();
    void semaphoreTimedWait();
    void renameAndDeleteReturnCodes();
};

void TestTork::guardLocksForItsScope()
{
    Tork_Mutex mutex;
    {
        Tork_Guard guard(&mutex);
        QVERIFY(HeldElsewhere(mutex));
    }
    QVERIFY(!HeldElsewhere(mutex));
    Tork_Guard nothing(nullptr); // a null mutex is allowed
    nothing.Release();
}

void TestTork::releaseUnlocksOnce()
{
    Tork_Mutex mutex;
    mutex.Lock(); // one level held by the test itself
    {
        Tork_Guard guard(&mutex);
        guard.Release();
        guard.Release(); // forgotten already: no second unlock
        QVERIFY(HeldElsewhere(mutex));
    } // nor one in the destructor
    QVERIFY(HeldElsewhere(mutex));
    mutex.Unlock();
    QVERIFY(!HeldElsewhere(mutex));
}

void TestTork::semaphoreTimedWait()
{
    Tork_Sema sema;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!sema.TimedWait(120));
    QVERIFY(timer.elapsed() >= 110);

    sema.Post();
    QVERIFY(sema.TimedWait(0));
    QVERIFY(!sema.TimedWait(0)); // one post, one wait

    Tork_Sema counted(2);
    QVERIFY(counted.TimedWait(0));
    QVERIFY(counted.TimedWait(0));
    QVERIFY(!counted.TimedWait(0));

    // A post from another thread ends a long wait early.
    std::future<bool> waiter = std::async(std::launch::async, [&sema] { return sema.TimedWait(30000); });
    timer.restart();
    sema.Post();
    QVERIFY(waiter.get());
    QVERIFY(timer.elapsed() < 20000);
    sema.Post();
    sema.Wait();
}

void TestTork::renameAndDeleteReturnCodes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString from = dir.filePath("clip.mp4");
    const QString to = dir.filePath("clip_1_2.mp4");
    Touch(from, "video");

    QCOMPARE(Tork_RenameFile(from.toStdString(), to.toStdString()), 0);
    QVERIFY(!QFile::exists(from));
    QFile moved(to);
    QVERIFY(moved.open(QIODevice::ReadOnly));
    QCOMPARE(moved.readAll(), QByteArray("video"));
    moved.close();

    QCOMPARE(Tork_RenameFile(from.toStdString(), to.toStdString()), ENOENT);
    QCOMPARE(Tork_RenameFile(to.toStdString(), dir.filePath("missing/dir/x").toStdString()), ENOENT);
    QVERIFY(QFile::exists(to));

    QCOMPARE(Tork_DeleteFile(to.toStdString()), 0);
    QVERIFY(!QFile::exists(to));
    QCOMPARE(Tork_DeleteFile(to.toStdString()), ENOENT);
}

QTEST_GUILESS_MAIN(TestTork)
#include "tst_Tork.moc"
