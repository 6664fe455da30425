#include "game/ui/widgets/unicode_text.h"

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>

namespace {
// The first code point, or a negative value when there is none.
UChar32 FirstCodePoint(std::string_view text) {
    if (text.empty()) return -1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, offset, length, c);
    return c;
}

icu::UnicodeString Folded(std::string_view text) {
    auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    s.foldCase();
    return s;
}

// One collator for the process: made on first use, never changed afterwards.
const icu::Collator* RootCollator() {
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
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
