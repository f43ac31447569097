/*
 * Writes sessions, open activity records and history bounds as flat byte strings and reads them
 * back. Writer appends fields without tags or padding, so each decode function has to read exactly
 * the fields its encode function wrote, in the same order. Reader consumes a view from the front
 * and checks the bytes left before taking any, and a mismatch ends in a DecodingError. Both sides
 * begin with the version byte, so a layout change has to be made in encoder and decoder together.
 */
#include "StoredForms.h"

#include "Error.h"

#include <bit>
#include <cmath>

namespace ombrel::stored {

namespace {

// The first byte of every form, so that a later layout can tell its own forms apart.
constexpr std::uint8_t kFormVersion = 1;

class Writer
{
public:
    Writer() { byte(kFormVersion); }

    void byte(std::uint8_t value) { m_bytes.push_back(static_cast<char>(value)); }
    // Shifts out the lowest byte first, so the result does not depend on the machine's byte order:
    // 258 becomes 2, 1 and six zeros.
    void u64(std::uint64_t value)
    {
        for (int i = 0; i < 8; ++i)
            byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void f64(double value) { u64(std::bit_cast<std::uint64_t>(value)); }
    // The length goes first, so the text may hold any byte, zero included, and needs no
    // terminator: "ab" takes 8 + 2 = 10 bytes.
    void text(std::string_view value)
    {
        u64(value.size());
        m_bytes.append(value);
    }
    void uuid(const Uuid &id)
    {
        for (std::uint8_t b : id.bytes())
            byte(b);
    }
    // Moves the buffer out, so the writer is finished after this call.
    [[nodiscard]] std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

// Holds only a view: the encoded bytes must outlive the reader and every view that text() returns.
class Reader
{
public:
    explicit Reader(std::string_view bytes)
        : m_rest(bytes)
    {
        if (byte() != kFormVersion)
            fail();
    }

    [[noreturn]] static void fail()
    {
        throw DecodingError("A history record cannot be read: its stored form is damaged.");
    }

    std::uint8_t byte()
    {
        if (m_rest.empty())
            fail();
        auto value = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return value;
    }
    bool flag()
    {
        std::uint8_t value = byte();
        if (value > 1)
            fail();
        return value == 1;
    }
    std::uint64_t u64()
    {
        if (m_rest.size() < 8)
            fail();
        std::uint64_t value = 0;
        // Each char is made unsigned and widened to 64 bits before the shift. A negative char
        // would spread its sign over the higher bytes, and an int cannot be shifted by 56.
        for (int i = 0; i < 8; ++i)
            value |= std::uint64_t{static_cast<std::uint8_t>(m_rest[static_cast<std::size_t>(i)])}
                     << (8 * i);
        m_rest.remove_prefix(8);
        return value;
    }
    double f64() { return std::bit_cast<double>(u64()); }
    std::string_view text()
    {
        std::uint64_t size = u64();
        // Checked before slicing, because substr would quietly return a shorter text and
        // remove_prefix must not go past the end.
        if (size > m_rest.size())
            fail();
        std::string_view value = m_rest.substr(0, size);
        m_rest.remove_prefix(size);
        return value;
    }
    Uuid uuid()
    {
        Uuid::Bytes raw{};
        for (std::uint8_t &b : raw)
            b = byte();
        return Uuid(raw);
    }
    // A count of items of at least `itemBytes` each, never more than the bytes left could hold.
    std::size_t count(std::size_t itemBytes)
    {
        std::uint64_t value = u64();
        // Dividing avoids the overflow that value * itemBytes could have, and the limit caps the
        // allocation that follows: with 40 bytes left and 16 per item, at most 2 items pass.
        if (value > m_rest.size() / itemBytes)
            fail();
        return static_cast<std::size_t>(value);
    }
    [[nodiscard]] bool done() const { return m_rest.empty(); }
    void finish() const
    {
        if (!done())
            fail();
    }

private:
    std::string_view m_rest;
};

} // namespace

std::string encodeSession(const FocusSession &session)
{
    Writer w;
    w.uuid(session.id);
    w.text(rawValue(session.kind));
    w.f64(session.startedAt);
    w.byte(session.endedAt.has_value());
    // An open session still writes eight bytes here, with 0 as a filler. The flag alone tells the
    // cases apart, so a real end of 0 is kept.
    w.f64(session.endedAt.value_or(0));
    w.f64(session.plannedDuration);
    w.byte(session.completed);
    w.u64(session.segments.size());
    for (const TimeSpan &segment : session.segments) {
        w.f64(segment.start);
        w.f64(segment.end);
    }
    // Unlike the end date, an absent profile writes nothing after its flag.
    w.byte(session.profile.has_value());
    if (session.profile) {
        w.uuid(session.profile->id);
        w.text(session.profile->name);
        w.f64(session.profile->timer.focus);
        w.f64(session.profile->timer.shortBreak);
        w.f64(session.profile->timer.longBreak);
    }
    return w.take();
}

FocusSession decodeSession(std::string_view bytes)
{
    Reader r(bytes);
    FocusSession s;
    s.id = r.uuid();
    std::optional<SessionKind> kind = sessionKindFromRaw(r.text());
    if (!kind)
        Reader::fail();
    s.kind = *kind;
    s.startedAt = r.f64();
    bool ended = r.flag();
    // Read even when the session is open, to step past the filler.
    double end = r.f64();
    if (ended)
        s.endedAt = end;
    s.plannedDuration = r.f64();
    s.completed = r.flag();
    // A segment is two doubles, hence 16 bytes.
    std::size_t segments = r.count(16);
    s.segments.resize(segments);
    for (TimeSpan &segment : s.segments) {
        // Set as stored: the constructor's rule for reversed dates was applied when they were
        // made, so nothing changes on the way back.
        segment.start = r.f64();
        segment.end = r.f64();
    }
    if (r.flag()) {
        FocusProfile profile;
        profile.id = r.uuid();
        profile.name = std::string(r.text());
        // The numbers as stored, like the JSON form: the 1 s floor is not applied.
        profile.timer.focus = r.f64();
        profile.timer.shortBreak = r.f64();
        profile.timer.longBreak = r.f64();
        s.profile = std::move(profile);
    }
    r.finish();
    return s;
}

std::string encodeOpenActivity(const std::vector<ActivityRecord> &records)
{
    Writer w;
    w.u64(records.size());
    for (const ActivityRecord &record : records) {
        w.uuid(record.id);
        w.text(record.bundleID);
        w.text(record.appName);
        // The flag keeps an empty domain distinct from none.
        w.byte(record.domain.has_value());
        if (record.domain)
            w.text(*record.domain);
        w.f64(record.start);
        w.f64(record.end);
    }
    return w.take();
}

std::vector<ActivityRecord> decodeOpenActivity(std::string_view bytes)
{
    Reader r(bytes);
    // An identifier, two text sizes, a flag and two dates at the least.
    std::vector<ActivityRecord> records(r.count(16 + 8 + 8 + 1 + 16));
    for (ActivityRecord &record : records) {
        record.id = r.uuid();
        record.bundleID = std::string(r.text());
        record.appName = std::string(r.text());
        if (r.flag())
            record.domain = std::string(r.text());
        record.start = r.f64();
        record.end = r.f64();
        record.provisional = true;
    }
    r.finish();
    return records;
}

std::string encodeBounds(const Bounds &bounds)
{
    Writer w;
    w.u64(static_cast<std::uint64_t>(bounds.nextSequence));
    w.f64(bounds.longestActivity);
    w.f64(bounds.longestSession);
    return w.take();
}

Bounds decodeBounds(std::string_view bytes)
{
    Reader r(bytes);
    Bounds bounds;
    // A stored number above the signed range turns negative here and is refused by the range check
    // below.
    bounds.nextSequence = static_cast<std::int64_t>(r.u64());
    bounds.longestActivity = r.f64();
    bounds.longestSession = r.f64();
    r.finish();
    // Far more records than any history holds, and far from overflowing as it counts on.
    constexpr std::int64_t kMostSequence = std::int64_t{1} << 53;
    // Written as !(x >= 0) so that NaN, which fails every such comparison, is refused along with
    // negative spans; x < 0 would let it through.
    if (bounds.nextSequence < 1 || bounds.nextSequence > kMostSequence ||
        !(bounds.longestActivity >= 0) || !(bounds.longestSession >= 0))
        Reader::fail();
    return bounds;
}

} // namespace ombrel::stored
