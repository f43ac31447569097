/*
 * Applies Unicode rules to UTF-8 text, mostly by converting to ICU's UTF-16 strings, working there
 * and converting back. Several functions test for pure ASCII first, where normalization changes
 * nothing and byte operations give the same answer at less cost. If ICU cannot supply its
 * normalizer or break rules, the code falls back to unnormalized text or to code points rather
 * than reporting an error.
 */
#include "Text.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace ombrel::text {

namespace {

icu::UnicodeString toUnicode(std::string_view s)
{
    // fromUTF8 replaces ill-formed sequences with U+FFFD, so the ICU steps work on well-formed
    // text.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

std::string toUtf8(const icu::UnicodeString &u)
{
    std::string out;
    u.toUTF8String(out);
    return out;
}

// ICU owns the returned instance, so callers must not delete it. Null means that ICU could not
// provide it.
const icu::Normalizer2 *nfcNormalizer()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *n = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
}

icu::UnicodeString normalized(const icu::UnicodeString &u)
{
    const icu::Normalizer2 *n = nfcNormalizer();
    if (!n)
        return u;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result = n->normalize(u, status);
    // On failure the text comes back as it was, so a comparison then sees the forms as given.
    return U_SUCCESS(status) ? result : u;
}

// Decodes one code point starting at byte `i`, advancing `i`; invalid sequences give U+FFFD.
UChar32 nextCodePoint(std::string_view s, int32_t &i)
{
    UChar32 c = 0;
    // U8_NEXT moves `i` past the sequence it read and sets `c` negative for an ill-formed one. It
    // needs `i` below the length on entry.
    U8_NEXT(reinterpret_cast<const uint8_t *>(s.data()), i, static_cast<int32_t>(s.size()), c);
    return c < 0 ? 0xFFFD : c;
}

} // namespace

bool isAscii(std::string_view s)
{
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

std::string trimmed(std::string_view s)
{
    // Walk code points so that a multi-byte space such as U+3000 or U+2028 is recognised.
    int32_t length = static_cast<int32_t>(s.size());
    int32_t first = 0;
    // The length marks "nothing kept yet"; no real start can equal it. For " a b " the walk ends
    // with firstKept 1 and lastKeptEnd 4, so the inner space stays.
    int32_t firstKept = length;
    int32_t lastKeptEnd = 0;
    while (first < length) {
        int32_t start = first;
        UChar32 c = nextCodePoint(s, first);
        if (!u_isUWhiteSpace(c)) {
            if (firstKept == length)
                firstKept = start;
            lastKeptEnd = first;
        }
    }
    // Blank text leaves firstKept at the length and lastKeptEnd at 0; empty text leaves both at 0.
    if (firstKept >= lastKeptEnd)
        return {};
    // Cuts the original bytes, so an ill-formed sequence in the kept part passes through
    // unchanged.
    return std::string(s.substr(static_cast<std::size_t>(firstKept),
                                static_cast<std::size_t>(lastKeptEnd - firstKept)));
}

std::size_t graphemeCount(std::string_view s)
{
    if (s.empty())
        return 0;
    if (isAscii(s)) {
        // In ASCII only CR LF forms a cluster of two.
        std::size_t count = 0;
        // "a\r\nb" has four bytes and counts as 3, because the line feed right after a carriage
        // return is not counted.
        for (std::size_t i = 0; i < s.size(); ++i)
            if (!(s[i] == '\n' && i > 0 && s[i - 1] == '\r'))
                ++count;
        return count;
    }
    icu::UnicodeString u = toUnicode(s);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it)
        return static_cast<std::size_t>(u.countChar32());
    it->setText(u);
    std::size_t count = 0;
    // Starting from the first boundary, each successful next() steps over one cluster, so the
    // steps are the count.
    it->first();
    while (it->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

std::string graphemePrefix(std::string_view s, std::size_t count)
{
    if (isAscii(s)) {
        std::size_t kept = 0;
        std::size_t end = 0;
        // "a\r\nb" with a count of 2 keeps three bytes: one for "a" and two for the CR LF pair.
        while (end < s.size() && kept < count) {
            // CR LF is one character.
            end += (s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n') ? 2 : 1;
            ++kept;
        }
        return std::string(s.substr(0, end));
    }
    icu::UnicodeString u = toUnicode(s);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        // Without break rules, cut between code points.
        const int32_t end = u.moveIndex32(0,
                                          static_cast<int32_t>(std::min<std::size_t>(
                                              count, static_cast<std::size_t>(INT32_MAX))));
        return toUtf8(u.tempSubString(0, end));
    }
    it->setText(u);
    // `end` holds the last boundary reached, so a count beyond the text keeps all of it and a
    // count of 0 gives empty text.
    int32_t end = it->first();
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t next = it->next();
        if (next == icu::BreakIterator::DONE)
            break;
        end = next;
    }
    return toUtf8(u.tempSubString(0, end));
}

std::string lowercased(std::string_view s)
{
    if (isAscii(s)) {
        std::string out(s);
        // The explicit range test keeps the C locale out of the result, unlike std::tolower.
        for (char &c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    icu::UnicodeString u = toUnicode(s);
    // With the root locale "I" becomes "i" whatever the user's language; Turkish rules would give
    // a dotless i.
    u.toLower(icu::Locale::getRoot());
    return toUtf8(u);
}

std::string nfc(std::string_view s)
{
    if (isAscii(s))
        return std::string(s);
    return toUtf8(normalized(toUnicode(s)));
}

bool canonicallyEqual(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    // ASCII text is its own NFC form, so two different ASCII texts cannot be equivalent. A mixed
    // pair must go on: the Kelvin sign U+212A composes to a plain "K".
    if (isAscii(a) && isAscii(b))
        return false;
    return nfc(a) == nfc(b);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    // Composing first lets folding see the same characters in both texts, however their accents
    // were stored.
    icu::UnicodeString ua = normalized(toUnicode(a));
    icu::UnicodeString ub = normalized(toUnicode(b));
    ua.foldCase(U_FOLD_CASE_DEFAULT);
    ub.foldCase(U_FOLD_CASE_DEFAULT);
    // Folding can decompose (as with "ǰ"), so compose again before comparing.
    return normalized(ua) == normalized(ub);
}

int compareCodePoints(std::string_view a, std::string_view b)
{
    // Byte order of UTF-8 is code-point order.
    if (isAscii(a) && isAscii(b))
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    // Differently stored but equivalent texts compare as 0 here. std::string compares its chars as
    // unsigned bytes, so "z" sorts before "é".
    std::string na = nfc(a);
    std::string nb = nfc(b);
    int c = na.compare(nb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace ombrel::text
