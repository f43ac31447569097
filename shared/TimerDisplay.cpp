/*
 * Turns one timer value into what other programs need: the time left, the elapsed fraction, a JSON
 * form and a clock text. A running value is computed from its deadline and a stopped one from its
 * stored remaining seconds; both pass through the same clamp, so the progress follows the same
 * number as the time left. Reading goes from folder to file to size check to parsing, and a
 * missing file or a refused state yields no value instead of an error.
 */
#include "TimerDisplay.h"

#include "XdgFolders.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ombrel {

namespace {

// max(0, min(r, duration)), written so that NaN anywhere lands on 0 instead of travelling on
// into the drawing.
double clampedSeconds(double r, double duration)
{
    const double upper = duration > 0 ? duration : 0;
    if (!(r > 0))
        return 0;
    return r < upper ? r : upper;
}

// 99999 minutes and 59 seconds are 5999999 seconds, which fits even a 32-bit long, so the cast in
// clockText() cannot overflow.
constexpr double kMaximumClockSeconds = 99999.0 * 60 + 59;

} // namespace

double TimerDisplay::seconds(Date at) const
{
    // The clamp matters when the clock has been moved: with the deadline 1600 s away and a
    // duration of 1500 s the answer is 1500, and past the deadline it is 0.
    return clampedSeconds(deadline ? *deadline - at : remaining, duration);
}

double TimerDisplay::progress(Date at) const
{
    const double base = duration > 1 ? duration : 1;
    // With 1500 s planned and 375 s left this is 1 - 375 / 1500 = 0.75.
    const double fraction = 1 - seconds(at) / base;
    // Only an infinite duration gets here without a number; it has not begun to elapse.
    if (!(fraction > 0))
        return 0;
    return fraction < 1 ? fraction : 1;
}

bool TimerDisplay::matches(const TimerDisplay &previous) const
{
    if (title != previous.title || duration != previous.duration || paused != previous.paused ||
        appearance != previous.appearance)
        return false;
    // Two running values are compared by deadline alone; a different `remaining` is the same
    // countdown captured at another moment.
    if (deadline && previous.deadline)
        return std::fabs(*deadline - *previous.deadline) < 1;
    if (!deadline && !previous.deadline)
        return remaining == previous.remaining;
    // One runs and the other does not, so they differ even with equal seconds left.
    return false;
}

Json TimerDisplay::toJson() const
{
    Json json = Json::object();
    json["title"] = title;
    json["duration"] = json::number(duration, "duration");
    json["remaining"] = json::number(remaining, "remaining");
    if (deadline)
        json["deadline"] = json::date(*deadline, "deadline");
    json["paused"] = paused;
    if (appearance)
        json["appearance"] = std::string(rawValue(*appearance));
    return json;
}

TimerDisplay TimerDisplay::fromJson(const Json &json)
{
    json::object(json, "timer state");
    TimerDisplay display;
    display.title = json::requiredString(json, "title");
    display.duration = json::requiredDouble(json, "duration");
    display.remaining = json::requiredDouble(json, "remaining");
    if (const Json *deadline = json::optional(json, "deadline"))
        display.deadline = json::toDate(*deadline, "deadline");
    display.paused = json::requiredBool(json, "paused");
    if (const Json *appearance = json::optional(json, "appearance"))
        display.appearance = json::toEnum<Appearance>(
            *appearance, "appearance", [](std::string_view raw) { return appearanceFromRaw(raw); });
    return display;
}

std::optional<std::filesystem::path> TimerDisplay::containerFolder()
{
    const std::optional<std::filesystem::path> runtime = xdg::runtimeFolder();
    if (!runtime)
        return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_directory(*runtime, error))
        return std::nullopt;
    return *runtime / kContainerName;
}

std::optional<std::filesystem::path> TimerDisplay::file()
{
    std::optional<std::filesystem::path> folder = containerFolder();
    if (!folder)
        return std::nullopt;
    return *folder / kFileName;
}

std::optional<TimerDisplay> TimerDisplay::read(const std::filesystem::path &file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) ||
        std::filesystem::file_size(file, error) > kMaximumFileSize || error)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    // Read at most one byte past the cap, in case the file grew after the size was taken.
    bytes.resize(kMaximumFileSize + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file shorter than the buffer is the normal case and sets the fail bit, so only bad() tells
    // a real read error.
    if (bytes.size() > kMaximumFileSize || in.bad())
        return std::nullopt;
    try {
        return fromJson(json::parse(bytes));
    } catch (const Error &) {
        return std::nullopt;
    }
}

std::string clockText(double seconds)
{
    // Rounding up comes before the split into minutes, so 59.2 s carries over to "01:00" and 0.3 s
    // still shows "00:01".
    double whole = std::ceil(seconds);
    if (!(whole > 0))
        whole = 0;
    if (whole > kMaximumClockSeconds)
        whole = kMaximumClockSeconds;
    const long n = static_cast<long>(whole);
    const long minutes = n / 60;
    const long secs = n % 60;
    std::string text = minutes < 10 ? "0" : "";
    text += std::to_string(minutes);
    text += secs < 10 ? ":0" : ":";
    text += std::to_string(secs);
    return text;
}

} // namespace ombrel
