// The stored and exchanged records (the timer state shared with the widget among them): any text
// either fails with one DecodingError, or decodes to a record that encodes again, whose text
// decodes back to an equal record and encodes to the very same text.
#include "FuzzSupport.h"

#include "ActivityInterval.h"
#include "BlockList.h"
#include "FocusProfile.h"
#include "FocusSession.h"
#include "TimerConfiguration.h"
#include "TimerDisplay.h"
#include "TimerSnapshot.h"
#include "TrackingRule.h"

#include <concepts>

using namespace ombrel;

namespace {

// The first input byte picks a record type and the remaining bytes are parsed as JSON, which is
// handed to this template for that type. The parsed value is decoded, encoded to text, and that
// text is parsed and decoded again, so the second record depends on nothing but the text. A
// DecodingError ends the run quietly while the input is being read; once a record exists, any
// Error is a violation.
template<typename Record>
void roundTrip(const Json &parsed, std::string_view kind)
{
    Record decoded;
    try {
        decoded = Record::fromJson(parsed);
    } catch (const DecodingError &) {
        return;
    }
    std::string text;
    try {
        text = json::dump(decoded.toJson());
    } catch (const Error &e) {
        fuzz::violated("a decoded record encodes again", std::string(kind) + ": " + e.what());
    }
    Record again;
    try {
        again = Record::fromJson(json::parse(text));
    } catch (const Error &e) {
        fuzz::violated("an encoded record decodes",
                       std::string(kind) + ": " + e.what() + "\n" + text);
    }
    // Decided at compile time: a record type without an equality operator skips this check and is
    // held by the text comparison below.
    if constexpr (std::equality_comparable<Record>)
        fuzz::require(
            again == decoded, "a record decodes back equal", std::string(kind) + "\n" + text);
    fuzz::require(json::dump(again.toJson()) == text,
                  "a record encodes to the same text every time",
                  std::string(kind) + "\n" + text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The selector byte must exist before it is read; a single byte leaves an empty text for the
    // parser.
    if (size < 1)
        return 0;
    // The index serves both the name list and the switch, so their orders must match. With eleven
    // names, byte 13 gives 2, an ActivityInterval.
    std::size_t kind = data[0] % fuzz::kRecordKinds.size();
    Json parsed;
    try {
        parsed = json::parse(fuzz::bytes(data + 1, size - 1));
    } catch (const DecodingError &) {
        return 0;
    }
    std::string_view name = fuzz::kRecordKinds[kind];
    switch (kind) {
    case 0:
        roundTrip<FocusSession>(parsed, name);
        break;
    case 1:
        roundTrip<TimerSnapshot>(parsed, name);
        break;
    case 2:
        roundTrip<ActivityInterval>(parsed, name);
        break;
    case 3:
        roundTrip<ActivityIdentity>(parsed, name);
        break;
    case 4:
        roundTrip<TrackingRule>(parsed, name);
        break;
    case 5:
        roundTrip<FocusProfile>(parsed, name);
        break;
    case 6:
        roundTrip<TimerConfiguration>(parsed, name);
        break;
    case 7:
        roundTrip<BlockList>(parsed, name);
        break;
    case 8:
        roundTrip<BlockedApp>(parsed, name);
        break;
    case 9:
        roundTrip<TimeSpan>(parsed, name);
        break;
    case 10:
        roundTrip<TimerDisplay>(parsed, name);
        break;
    }
    return 0;
}
