/*
 * Brings the shared timer file up to date and then tells the widget host. A publish passes through
 * three gates in order: a container folder must exist, the state must differ from the last one
 * written, and the write must succeed. Only then are the state remembered and the timelines
 * reloaded.
 */
#include "services/TimerStatePublisher.h"

#include "Error.h"
#include "platform/SharedContainer.h"
#include "platform/TimelineReloader.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace ombrel {

namespace {

// Replaces `file` with `bytes` in one step: readers see the old file or the new one, never part.
void writeAtomically(const std::filesystem::path &file, const std::string &bytes)
{
    QSaveFile out(QString::fromStdString(file.string()));
    const auto failed = [&] {
        return Error("The file \"" + file.string() + "\" could not be written (" +
                     out.errorString().toStdString() + ").");
    };
    if (!out.open(QIODevice::WriteOnly))
        throw failed();
    if (out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        // The message is built first because cancelling replaces the file's error string with its
        // own.
        Error error = failed();
        out.cancelWriting();
        throw error;
    }
    if (!out.commit())
        throw failed();
}

} // namespace

TimerStatePublisher::TimerStatePublisher(platform::SharedContainer &container,
                                         platform::TimelineReloader &reloader)
    : m_container(container)
    , m_reloader(reloader)
{}

TimerStatePublisher::Outcome TimerStatePublisher::publish(const TimerDisplay &state)
{
    try {
        std::optional<std::filesystem::path> folder = m_container.folder();
        if (!folder)
            return {Outcome::Kind::noContainer, std::nullopt};
        // The comparison is with the state remembered in memory; the file itself is not read back.
        if (m_lastState && state.matches(*m_lastState))
            return {Outcome::Kind::unchanged, std::nullopt};
        writeAtomically(*folder / TimerDisplay::kFileName, json::dump(state.toJson()));
    } catch (const Error &error) {
        Outcome outcome{Outcome::Kind::failed, std::nullopt};
        if (!m_failureReported) {
            m_failureReported = true;
            outcome.message = std::string(kFailurePrefix) + error.what();
        }
        return outcome;
    }
    m_lastState = state;
    // Rearms the message: in the run failed, failed, written, failed, the first and fourth
    // outcomes carry one.
    m_failureReported = false;
    m_reloader.reloadTimelines(TimerDisplay::kWidgetKind);
    return {Outcome::Kind::written, std::nullopt};
}

} // namespace ombrel
