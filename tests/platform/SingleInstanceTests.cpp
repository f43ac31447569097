#include "platform/linux/SingleInstance.h"

#include "FakeDesktopServices.h"
#include "PrivateBus.h"
#include "TemporaryFolder.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace ombrel::platform {
namespace {

using namespace Qt::StringLiterals;

TEST(SingleInstance, ASecondLaunchAsksTheFirstToShowItselfAndStandsDown)
{
    if (test::busDaemonMissing())
        GTEST_SKIP() << "dbus-daemon is not installed";
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    auto first = SingleInstance::claim(bus.connect(u"first-launch"_s), {});
    ASSERT_EQ(first->role(), SingleInstance::Role::First);
    QSignalSpy shown(first.get(), &SingleInstance::activationRequested);

    // The second launch blocks on its call while the first answers, as two processes would;
    // here both run in one thread, so the call is made from a worker connection's thread.
    std::unique_ptr<SingleInstance> second;
    QDBusConnection secondBus = bus.connect(u"second-launch"_s);
    auto *worker = QThread::create([&] { second = SingleInstance::claim(secondBus, {}); });
    worker->start();
    ASSERT_TRUE(shown.wait(5000));
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->role(), SingleInstance::Role::Second);
    EXPECT_EQ(shown.count(), 1);

    // Once the first copy has quit, the name is free for the next launch.
    first.reset();
    auto third = SingleInstance::claim(bus.connect(u"third-launch"_s), {});
    EXPECT_EQ(third->role(), SingleInstance::Role::First);
}

TEST(SingleInstance, TheFirstActsOnNoArgumentsOfALaterLaunch)
{
    if (test::busDaemonMissing())
        GTEST_SKIP() << "dbus-daemon is not installed";
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    auto first = SingleInstance::claim(bus.connect(u"first-copy"_s), {});
    ASSERT_EQ(first->role(), SingleInstance::Role::First);
    QSignalSpy shown(first.get(), &SingleInstance::activationRequested);

    QDBusConnection other = bus.connect(u"argument-sender"_s);
    QDBusMessage withArguments = QDBusMessage::createMethodCall(
        u"org.ombrel.Ombrel"_s, u"/org/ombrel/Ombrel"_s, u"org.ombrel.Ombrel"_s, u"Activate"_s);
    withArguments << u"--preview"_s;
    QDBusPendingCall pending = other.asyncCall(withArguments);
    QDBusPendingCallWatcher watcher(pending);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.isFinished(); }, 5000));
    EXPECT_TRUE(watcher.isError());
    // A slot that ran would have run before the reply was sent.
    EXPECT_EQ(shown.count(), 0);
}

TEST(SingleInstance, WithoutABusALockInTheRuntimeFolderKeepsOneCopy)
{
    test::TemporaryFolder runtime;
    const QDBusConnection noBus(u"no-bus-at-all"_s);
    auto first = SingleInstance::claim(noBus, runtime.path());
    ASSERT_EQ(first->role(), SingleInstance::Role::First);
    // flock belongs to the open file, so a second open in this process stands for a second
    // process.
    auto second = SingleInstance::claim(noBus, runtime.path());
    EXPECT_EQ(second->role(), SingleInstance::Role::Second);
    first.reset();
    auto third = SingleInstance::claim(noBus, runtime.path());
    EXPECT_EQ(third->role(), SingleInstance::Role::First);

    EXPECT_EQ(SingleInstance::claim(noBus, {})->role(), SingleInstance::Role::Unchecked);
}

} // namespace
} // namespace ombrel::platform
