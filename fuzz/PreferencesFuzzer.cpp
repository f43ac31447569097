// The settings record as read from its file: any text is refused with one DecodingError, or it
// gives a record that keeps the record's invariants, encodes again, and reads back to the same
// text.
#include "FuzzSupport.h"

#include "FocusRhythm.h"
#include "store/Preferences.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace ombrel;

namespace {

// Each input is parsed and decoded, the record is held to its invariants, and its encoded text is
// then decoded and encoded once more. The checks here run on the first decoding; the second is
// tied to it by comparing texts, so no equality operator is needed. The input travels along as the
// detail of a failed check.
void checkInvariants(const Preferences &p, const std::string &text)
{
    const auto &choices = FocusRhythm::dailyChoices;
    fuzz::require(std::find(std::begin(choices), std::end(choices), p.dailyFocusMinutes) !=
                      std::end(choices),
                  "the daily focus is one of the choices",
                  text);
    // Infinity is above 0, so the comparison alone would let it through.
    fuzz::require(std::isfinite(p.timer.focus) && p.timer.focus > 0 &&
                      std::isfinite(p.timer.shortBreak) && p.timer.shortBreak > 0 &&
                      std::isfinite(p.timer.longBreak) && p.timer.longBreak > 0,
                  "the timer durations are finite and above 0",
                  text);
    fuzz::require(
        p.idleMinutes >= 1 && p.idleMinutes <= 30, "the idle limit lies in 1 to 30", text);
    // Filled while the profiles are walked, so the selection can be looked up only after the loop;
    // a selection with no profiles fails there.
    std::set<Uuid> ids;
    for (const FocusProfile &profile : p.profiles) {
        fuzz::require(profile.isValid(), "every profile is valid", text);
        fuzz::require(ids.insert(profile.id).second, "no two profiles share an identifier", text);
    }
    fuzz::require(!p.selectedProfileID || ids.contains(*p.selectedProfileID),
                  "the selected profile is one of the profiles",
                  text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string input(fuzz::bytes(data, size));
    Preferences decoded;
    try {
        decoded = Preferences::fromJson(json::parse(input));
    } catch (const DecodingError &) {
        return 0;
    }
    checkInvariants(decoded, input);
    std::string text;
    try {
        text = json::dump(decoded.toJson());
    } catch (const Error &e) {
        fuzz::violated("decoded settings encode again", e.what());
    }
    Preferences again;
    // This text came from the encoder, so even a DecodingError is a failure here.
    try {
        again = Preferences::fromJson(json::parse(text));
    } catch (const Error &e) {
        fuzz::violated("encoded settings decode", std::string(e.what()) + "\n" + text);
    }
    // Compared with the first encoding, not the input, which may be spaced differently.
    fuzz::require(json::dump(again.toJson()) == text, "settings read back to the same text", text);
    return 0;
}
