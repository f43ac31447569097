// The text rules on any bytes (valid UTF-8 or not): nothing throws or reads out of bounds; the
// rules agree with one another (equivalence is the same as comparing equal, composing twice
// changes nothing, trimming is idempotent and keeps a piece of the text), and the ASCII fast
// paths give what ICU itself gives.
#include "FuzzSupport.h"

#include "Text.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

using namespace ombrel;

namespace {

icu::UnicodeString unicode(std::string_view s)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

std::size_t icuGraphemes(std::string_view s)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        fuzz::violated("ICU gives a character break iterator");
    icu::UnicodeString u = unicode(s);
    it->setText(u);
    std::size_t count = 0;
    it->first();
    while (it->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

std::string icuLower(std::string_view s)
{
    icu::UnicodeString u = unicode(s);
    u.toLower(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view all = fuzz::bytes(data, size);
    // Two texts: the input split at its first NUL byte, or the input and its composed form.
    std::size_t cut = all.find('\0');
    std::string_view a = all.substr(0, cut);
    std::string b = cut == std::string_view::npos ? text::nfc(a) : std::string(all.substr(cut + 1));

    std::string trimmed = text::trimmed(a);
    fuzz::require(text::trimmed(trimmed) == trimmed, "trimming twice changes nothing");
    fuzz::require(a.find(trimmed) != std::string_view::npos, "trimming keeps a piece of the text");

    std::string composed = text::nfc(a);
    fuzz::require(text::nfc(composed) == composed, "composing twice changes nothing");
    fuzz::require(text::canonicallyEqual(a, composed), "a text is equivalent to its composed form");

    int ab = text::compareCodePoints(a, b);
    int ba = text::compareCodePoints(b, a);
    fuzz::require(ab == -ba && ab >= -1 && ab <= 1, "comparison is antisymmetric and -1, 0 or 1");
    fuzz::require(text::compareCodePoints(a, a) == 0, "a text compares equal to itself");
    fuzz::require(text::canonicallyEqual(a, b) == (ab == 0),
                  "equivalent exactly when the comparison is 0");
    fuzz::require(text::canonicallyEqual(a, b) == text::canonicallyEqual(b, a),
                  "equivalence is symmetric");
    if (text::canonicallyEqual(a, b))
        fuzz::require(text::equalsIgnoringCase(a, b), "equivalent texts are equal ignoring case");
    fuzz::require(text::equalsIgnoringCase(a, b) == text::equalsIgnoringCase(b, a),
                  "equality ignoring case is symmetric");

    (void)text::lowercased(a);
    if (text::isAscii(a)) {
        fuzz::require(text::lowercased(a) == icuLower(a), "ASCII lower-casing is ICU's");
        fuzz::require(text::graphemeCount(a) == icuGraphemes(a), "ASCII character count is ICU's");
    } else {
        fuzz::require(text::graphemeCount(a) <= a.size(), "a character takes at least a byte");
    }
    return 0;
}
