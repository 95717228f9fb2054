// One terminal per row and user: a second start reaches the first and asks it
// to raise its window.
#include "core/config/single_instance.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>

using namespace qdx;

TEST(SingleInstance, SecondInstanceIsRefusedAndRaisesTheFirst)
{
    QTemporaryDir runtime;
    SingleInstanceGuard first("QdxTestRow", runtime.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy raised(&first, &SingleInstanceGuard::raiseRequested);

    // The second instance's blocking calls run on their own thread while this
    // one serves the first instance's event loop.
    std::atomic<int> acquired{-1};
    std::atomic<int> answered{-1};
    QThread* other = QThread::create([&] {
        SingleInstanceGuard second("QdxTestRow", runtime.path());
        acquired = second.acquire() ? 1 : 0;
        answered = second.askRunningInstanceToRaise(5000) ? 1 : 0;
    });
    QEventLoop loop;
    QObject::connect(other, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    other->start();
    loop.exec();
    other->wait();
    delete other;

    EXPECT_EQ(acquired.load(), 0);
    EXPECT_EQ(answered.load(), 1);
    EXPECT_EQ(raised.count(), 1);
}

TEST(SingleInstance, OtherRowsAndReleasedLocksDoNotBlock)
{
    QTemporaryDir runtime;
    {
        SingleInstanceGuard first("RowA", runtime.path());
        ASSERT_TRUE(first.acquire());
        SingleInstanceGuard other("RowB", runtime.path());
        EXPECT_TRUE(other.acquire());
    }
    SingleInstanceGuard again("RowA", runtime.path());
    EXPECT_TRUE(again.acquire());
}
