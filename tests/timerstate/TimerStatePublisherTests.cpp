/*
 * Tests the publisher that writes the timer's state as JSON into a shared folder and then asks the
 * widget to reload, and the class that supplies this folder on Linux. The fixture joins a
 * publisher to a fake container and a fake reloader over a temporary folder. After each publish a
 * test can compare the outcome, the file on disk, the recorded reloads and the state the publisher
 * remembers. The runtime folder tests use the real container instead and steer it through
 * XDG_RUNTIME_DIR.
 */
#include "services/TimerStatePublisher.h"

#include "FakeSharedContainer.h"
#include "FileContents.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "platform/linux/SharedContainerRuntimeDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace ombrel {
namespace {

using Kind = TimerStatePublisher::Outcome::Kind;

constexpr Date kTen = 788954400.0;

// The remaining time is derived from the deadline, so both move together: kTen + 1500.9 gives
// 1500.9 seconds remaining.
TimerDisplay running(Date deadline = kTen + 1500)
{
    return {"Focus", 1500, deadline - kTen, deadline, false, Appearance::system};
}

// The publisher is declared after the fakes because members are built in declaration order and
// destroyed in reverse, so both fakes exist for its whole life.
class TimerStatePublisherTest : public ::testing::Test
{
protected:
    test::TemporaryFolder folder;
    test::FakeSharedContainer container;
    test::FakeTimelineReloader reloader;
    TimerStatePublisher publisher{container, reloader};

    TimerStatePublisherTest() { container.path = folder.path(); }

    [[nodiscard]] std::filesystem::path file() const { return folder.path() / "timer.json"; }
    // Counts what lies directly in the folder, so a leftover temporary file shows up as a second
    // entry.
    [[nodiscard]] std::size_t entries() const
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto &entry :
             std::filesystem::directory_iterator(folder.path()))
            ++n;
        return n;
    }
};

TEST_F(TimerStatePublisherTest, WritesTheStateThenReloadsTheWidget)
{
    std::string seenByReload;
    // Reads the file at the moment of the reload. If the reload came before the write, these bytes
    // would differ from the final ones.
    reloader.onReload = [&] {
        seenByReload = test::fileBytes(file());
    };

    const TimerStatePublisher::Outcome outcome = publisher.publish(running());

    EXPECT_EQ(outcome.kind, Kind::written);
    EXPECT_EQ(outcome.message, std::nullopt);
    EXPECT_EQ(test::fileBytes(file()), json::dump(running().toJson()));
    EXPECT_EQ(seenByReload, test::fileBytes(file())) << "the widget was told before the write";
    EXPECT_EQ(reloader.kinds, std::vector<std::string>{"org.ombrel.timer"});
    EXPECT_EQ(publisher.lastState(), running());
    EXPECT_EQ(entries(), 1u) << "a temporary file was left behind";
}

TEST_F(TimerStatePublisherTest, ReplacesTheFileWholeSoAnOpenReaderKeepsTheOldOne)
{
    ASSERT_EQ(publisher.publish(running()).kind, Kind::written);
    const std::string before = test::fileBytes(file());
    // The descriptor stays tied to the file it opened. A rename puts a new file under the name and
    // leaves this one readable, while rewriting in place would show the new bytes here.
    const int reader = ::open(file().c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    TimerDisplay paused = running();
    paused.deadline.reset();
    paused.paused = true;
    ASSERT_EQ(publisher.publish(paused).kind, Kind::written);

    std::string seen(4096, '\0');
    const ssize_t n = ::read(reader, seen.data(), seen.size());
    ::close(reader);
    // Must hold before the resize, since a result of -1 would turn into a huge size.
    ASSERT_GE(n, 0);
    seen.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(seen, before);
    EXPECT_EQ(TimerDisplay::read(file()), paused);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(TimerStatePublisherTest, SkipsAStateThatLooksTheSameButWritesAPause)
{
    ASSERT_EQ(publisher.publish(running(kTen + 1500.2)).kind, Kind::written);
    // A second later the deadline has drifted by well under a second.
    EXPECT_EQ(publisher.publish(running(kTen + 1500.9)).kind, Kind::unchanged);
    EXPECT_EQ(reloader.kinds.size(), 1u);
    // The expected state is the one that reached the file; a skipped state does not take its
    // place.
    EXPECT_EQ(publisher.lastState(), running(kTen + 1500.2));

    // The remaining time is still 1500, so only the missing deadline and the flag tell this state
    // from a running one.
    TimerDisplay paused = running();
    paused.deadline.reset();
    paused.paused = true;
    EXPECT_EQ(publisher.publish(paused).kind, Kind::written);
    EXPECT_EQ(reloader.kinds.size(), 2u);
    EXPECT_EQ(TimerDisplay::read(file()), paused);
}

TEST_F(TimerStatePublisherTest, WithoutAContainerNothingIsWrittenOrReported)
{
    // An absent folder is an outcome of its own, without a message, and is kept apart from a
    // failure.
    container.path.reset();
    const TimerStatePublisher::Outcome outcome = publisher.publish(running());
    EXPECT_EQ(outcome.kind, Kind::noContainer);
    EXPECT_EQ(outcome.message, std::nullopt);
    EXPECT_TRUE(reloader.kinds.empty());
    EXPECT_EQ(publisher.lastState(), std::nullopt);
    EXPECT_EQ(entries(), 0u);
}

TEST_F(TimerStatePublisherTest, AFailureIsReportedOnceUntilAWriteSucceeds)
{
    // A folder in the way of the file: no rename can replace it, whoever runs the test.
    std::filesystem::create_directory(file());
    const TimerStatePublisher::Outcome first = publisher.publish(running());
    EXPECT_EQ(first.kind, Kind::failed);
    ASSERT_TRUE(first.message);
    EXPECT_TRUE(first.message->starts_with("The desktop widget could not update. The file \""))
        << *first.message;
    // A failed state is not remembered. Otherwise the identical publish below would come back as
    // unchanged instead of trying again.
    EXPECT_EQ(publisher.lastState(), std::nullopt);
    EXPECT_TRUE(reloader.kinds.empty());

    // Every checkpoint retries; the message is not raised again and again.
    const TimerStatePublisher::Outcome second = publisher.publish(running());
    // The kind still says failed although the message is empty, so a caller must judge success by
    // the kind.
    EXPECT_EQ(second.kind, Kind::failed);
    EXPECT_EQ(second.message, std::nullopt);

    std::filesystem::remove(file());
    EXPECT_EQ(publisher.publish(running()).kind, Kind::written);
    EXPECT_EQ(reloader.kinds.size(), 1u);

    // After a success a new failure is news again.
    TimerDisplay broken = running();
    // JSON has no way to write NaN, so this fails although nothing blocks the file. The previous
    // contents and the last state both survive.
    broken.remaining = std::numeric_limits<double>::quiet_NaN();
    broken.deadline.reset();
    const TimerStatePublisher::Outcome third = publisher.publish(broken);
    EXPECT_EQ(third.kind, Kind::failed);
    ASSERT_TRUE(third.message);
    EXPECT_EQ(*third.message,
              "The desktop widget could not update. The data could not be written: \"remaining\" "
              "is not a finite number.");
    EXPECT_EQ(publisher.lastState(), running());
    EXPECT_EQ(TimerDisplay::read(file()), running());
}

TEST_F(TimerStatePublisherTest, AContainerThatCannotBeMadeIsAFailure)
{
    container.failure = "The folder could not be made.";
    const TimerStatePublisher::Outcome outcome = publisher.publish(running());
    EXPECT_EQ(outcome.kind, Kind::failed);
    EXPECT_EQ(outcome.message,
              "The desktop widget could not update. The folder could not be made.");
}

TEST(SharedContainerRuntimeDir, IsMadePrivateInsideTheRuntimeFolder)
{
    test::TemporaryFolder runtime;
    test::ScopedEnvironment environment("XDG_RUNTIME_DIR", runtime.path().string());
    platform::SharedContainerRuntimeDir container;

    const std::optional<std::filesystem::path> folder = container.folder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, runtime.path() / "group.org.ombrel.shared");
    // The mask keeps the permission bits only; 0700 leaves access to the owner alone.
    EXPECT_EQ(test::mode(*folder) & 0777u, 0700u);
    EXPECT_EQ(container.folder(), folder) << "a second call finds the folder made by the first";
}

TEST(SharedContainerRuntimeDir, NoRuntimeFolderMeansNoContainer)
{
    test::TemporaryFolder base;
    // Unset, empty, relative and missing paths count alike: no container and no error.
    const std::optional<std::string> runtimes[] = {
        std::nullopt,
        std::string(),
        std::string("relative/runtime"),
        (base.path() / "missing").string(),
    };
    for (const std::optional<std::string> &runtime : runtimes) {
        SCOPED_TRACE(runtime.value_or("(unset)"));
        test::ScopedEnvironment environment("XDG_RUNTIME_DIR", runtime);
        platform::SharedContainerRuntimeDir container;
        EXPECT_EQ(container.folder(), std::nullopt);
        EXPECT_EQ(TimerDisplay::file(), std::nullopt);
    }
    // The missing runtime folder itself is not created along the way.
    EXPECT_FALSE(std::filesystem::exists(base.path() / "missing"));
}

TEST(SharedContainerRuntimeDir, SomethingInTheWayIsAnError)
{
    test::TemporaryFolder runtime;
    test::ScopedEnvironment environment("XDG_RUNTIME_DIR", runtime.path().string());
    // A plain file already holds the folder's name. This throws, so an obstacle is not mistaken
    // for a system without a container.
    test::writeBytes(runtime.path() / "group.org.ombrel.shared", "not a folder");
    platform::SharedContainerRuntimeDir container;
    EXPECT_THROW((void)container.folder(), Error);
}

} // namespace
} // namespace ombrel
