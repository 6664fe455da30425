#include "game/ui/widgets/unicode_text.h"

#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>

namespace {
// The text in its composed form (NFC), so an "é" typed as "e" and a combining accent is the "é" of
// a composed title. Left as it is when the normaliser is not available.
icu::UnicodeString Composed(std::string_view text) {
    auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !nfc) return s;
    icu::UnicodeString composed = nfc->normalize(s, status);
    return U_SUCCESS(status) ? composed : s;
}

// The first code point of the composed text, or a negative value when there is none or the text
// does not start with well-formed UTF-8.
UChar32 FirstCodePoint(std::string_view text) {
    if (text.empty()) return -1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, offset, length, c);
    if (c < 0) return c;
    icu::UnicodeString s = Composed(text);
    return s.isEmpty() ? -1 : s.char32At(0);
}

// Case folding can leave decomposed sequences: composed again after it.
icu::UnicodeString Folded(std::string_view text) {
    icu::UnicodeString s = Composed(text);
    s.foldCase();
    std::string utf8;
    s.toUTF8String(utf8);
    return Composed(utf8);
}

// One collator for the process: made on first use, never changed afterwards.
const icu::Collator* RootCollator() {
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        // Composed and decomposed spellings of a title sort as one.
        if (U_SUCCESS(status)) made->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return collator.get();
}
}  // namespace

std::string UnicodeText::FirstCharacterUpper(std::string_view text) {
    UChar32 c = FirstCodePoint(text);
    if (c < 0) return {};
    std::string out;
    icu::UnicodeString(u_toupper(c)).toUTF8String(out);
    return out;
}

bool UnicodeText::StartsWithDigit(std::string_view text) {
    UChar32 c = FirstCodePoint(text);
    return c >= 0 && u_isdigit(c);
}

bool UnicodeText::ContainsIgnoreCase(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    return Folded(haystack).indexOf(Folded(needle)) >= 0;
}

int UnicodeText::Compare(std::string_view a, std::string_view b) {
    const icu::Collator* collator = RootCollator();
    if (!collator) return a.compare(b);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                    icu::StringPiece(b.data(), static_cast<int32_t>(b.size())),
                                                    status);
    if (U_FAILURE(status)) return a.compare(b);
    return static_cast<int>(result);
}
