/*
 * Decodes a stored session from JSON, with a direct route for the usual form and a general one for
 * everything else. The parser calls SessionReader token by token, and the reader writes the values
 * straight into a FocusSession without building a tree. Its state decides which token may come
 * next, and a handler that returns false ends the parse. That is not yet an error: the partly
 * filled session is dropped and FocusSession::fromJson reads the payload again from its beginning.
 */
#include "SessionPayload.h"

#include "Json.h"
#include "SessionKind.h"
#include "TimeSpan.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ombrel {

namespace {

// Reads a payload as the events of the JSON parser and fills the session on the way. It takes
// only what the encoder writes: the fields of a session once each, a list of segments with a
// start and an end, no profile. Anything else (another key, a value of another type, a
// duplicate, a null, an unknown kind, an identifier that does not parse) stops it, and the
// payload goes the general way, which gives the answer the rules of the record give.
class SessionReader
{
public:
    using Number = Json::number_float_t;

    bool null() { return false; }
    bool boolean(bool value)
    {
        // m_field keeps its last value after a field is done, so it means something only together
        // with State::value.
        if (m_state != State::value || m_field != Field::completed)
            return false;
        m_session.completed = value;
        return taken();
    }
    // The parser reports 1500 as unsigned, -3 as an integer and 0.5 as a float, so all three
    // events have to lead to number(), or a duration in whole seconds would be refused.
    bool number_integer(Json::number_integer_t value) { return number(static_cast<double>(value)); }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        return number(static_cast<double>(value));
    }
    bool number_float(Json::number_float_t value, const Json::string_t &) { return number(value); }
    bool string(Json::string_t &value)
    {
        // Also refuses a string given as a segment's start or end, where the state is
        // segmentValue.
        if (m_state != State::value)
            return false;
        if (m_field == Field::id) {
            std::optional<Uuid> id = Uuid::parse(value);
            if (!id)
                return false;
            m_session.id = *id;
            return taken();
        }
        if (m_field == Field::kind) {
            std::optional<SessionKind> kind = sessionKindFromRaw(value);
            if (!kind)
                return false;
            m_session.kind = *kind;
            return taken();
        }
        return false;
    }
    bool binary(Json::binary_t &) { return false; }
    bool start_object(std::size_t)
    {
        // An object may open in two places only: as the whole payload and as an element of the
        // segment list.
        if (m_state == State::start) {
            m_state = State::session;
            return true;
        }
        if (m_state == State::segments) {
            m_state = State::segment;
            // Cleared for each segment; otherwise the second one's start would look like a
            // duplicate of the first one's.
            m_segmentFields = 0;
            m_segment = TimeSpan();
            return true;
        }
        return false;
    }
    bool key(Json::string_t &name)
    {
        if (m_state == State::session) {
            std::optional<Field> field = sessionField(name);
            // A field whose bit is already set is a repeated key.
            if (!field || (m_seen & bit(*field)))
                return false;
            m_field = *field;
            m_seen |= bit(*field);
            m_state = State::value;
            return true;
        }
        if (m_state == State::segment) {
            // Bit 1 stands for the start and bit 2 for the end, in either order, so a complete
            // segment has 3.
            unsigned which = 0;
            if (name == "start")
                which = 1;
            else if (name == "end")
                which = 2;
            if (which == 0 || (m_segmentFields & which))
                return false;
            m_segmentFields |= which;
            // Remembered because the number arrives in a later call, which no longer knows the
            // key.
            m_segmentEnd = which == 2;
            m_state = State::segmentValue;
            return true;
        }
        return false;
    }
    bool end_object()
    {
        if (m_state == State::segment) {
            // A segment with only one of its two dates, or an empty object, is refused.
            if (m_segmentFields != 3)
                return false;
            m_session.segments.push_back(m_segment);
            m_state = State::segments;
            return true;
        }
        if (m_state == State::session) {
            // endedAt is left out on purpose: a session without it is complete, and its end stays
            // empty.
            const unsigned required = bit(Field::id) | bit(Field::kind) | bit(Field::startedAt) |
                                      bit(Field::plannedDuration) | bit(Field::segments) |
                                      bit(Field::completed);
            if ((m_seen & required) != required)
                return false;
            m_state = State::done;
            return true;
        }
        return false;
    }
    bool start_array(std::size_t)
    {
        // Refuses an array inside the segment list as well, since the state is then segments.
        if (m_state != State::value || m_field != Field::segments)
            return false;
        m_state = State::segments;
        return true;
    }
    bool end_array()
    {
        // An empty list closes straight after it opens and leaves the session without segments.
        if (m_state != State::segments)
            return false;
        m_state = State::session;
        return true;
    }
    // Malformed text is not reported from here; the general route parses it again and decides what
    // becomes of it.
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
    {
        return false;
    }

    [[nodiscard]] bool done() const { return m_state == State::done; }
    [[nodiscard]] FocusSession &session() { return m_session; }

private:
    // A plain field goes from session to value and back. The list goes from session through value
    // to segments; each element then moves to segment, alternates with segmentValue for its two
    // dates, and returns to segments when it closes.
    enum class State { start, session, value, segments, segment, segmentValue, done };
    enum class Field { id, kind, startedAt, endedAt, plannedDuration, segments, completed };

    // The position in Field picks the bit: id is 1, kind is 2 and completed, the seventh, is 64.
    // All of them fit in the unsigned masks.
    static constexpr unsigned bit(Field field) { return 1u << static_cast<unsigned>(field); }

    static std::optional<Field> sessionField(std::string_view name)
    {
        if (name == "id")
            return Field::id;
        if (name == "kind")
            return Field::kind;
        if (name == "startedAt")
            return Field::startedAt;
        if (name == "endedAt")
            return Field::endedAt;
        if (name == "plannedDuration")
            return Field::plannedDuration;
        if (name == "segments")
            return Field::segments;
        if (name == "completed")
            return Field::completed;
        return std::nullopt;
    }

    // A number is read as the tree's get<double>() reads it.
    bool number(double value)
    {
        // Tested before m_field, which still says segments while a segment's dates are being read.
        if (m_state == State::segmentValue) {
            (m_segmentEnd ? m_segment.end : m_segment.start) = value;
            m_state = State::segment;
            return true;
        }
        if (m_state != State::value)
            return false;
        switch (m_field) {
        case Field::startedAt:
            m_session.startedAt = value;
            break;
        case Field::endedAt:
            m_session.endedAt = value;
            break;
        case Field::plannedDuration:
            m_session.plannedDuration = value;
            break;
        // A number for the identifier, the kind, the segments or the completed flag.
        default:
            return false;
        }
        return taken();
    }

    // Ends every field but the segments, whose return to the session is made by end_array.
    bool taken()
    {
        m_state = State::session;
        return true;
    }

    State m_state = State::start;
    Field m_field = Field::id;
    unsigned m_seen = 0;
    unsigned m_segmentFields = 0;
    bool m_segmentEnd = false;
    TimeSpan m_segment;
    FocusSession m_session;
};

} // namespace

FocusSession decodeSessionPayload(std::string_view payload)
{
    // The general way refuses a NUL byte anywhere, so it decides about such payloads too.
    if (payload.find('\0') == std::string_view::npos) {
        // Made anew for each payload, because the state and the masks are not reset after a parse.
        SessionReader reader;
        // The parse is strict, so text after the closing brace makes it fail even though the
        // reader has reached done.
        if (Json::sax_parse(payload.begin(), payload.end(), &reader) && reader.done())
            return std::move(reader.session());
    }
    // Nothing from the reader is carried over, so a session returned here comes wholly from the
    // general rules.
    return FocusSession::fromJson(json::parse(payload));
}

} // namespace ombrel
