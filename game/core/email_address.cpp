#include "game/core/email_address.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <idn2.h>
#include <pcre2.h>

#include <cstdlib>
#include <memory>

#include "game/core/debug_logs.h"

namespace {

constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
// Steps a match may take. A valid address of the longest length takes under two thousand; the budget
// stands in for the time limit and stops the pattern's nested repetitions on hostile input.
constexpr uint32_t kMatchLimit = 50000;
constexpr uint32_t kDepthLimit = 10000;

// .NET's "(?(x)" tests a look-ahead for x; PCRE2 wants it written "(?(?=x)".
std::string PcreDialect(std::string_view pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        out += pattern[i];
        const bool conditional = pattern.substr(i, 3) == "(?(" && i + 3 < pattern.size() && pattern[i + 3] != '?';
        if (conditional) {
            out += "?(?=";
            i += 2;
        }
    }
    return out;
}

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};

// Compiled once, with the JIT where the platform has one.
pcre2_code* Pattern() {
    static const std::unique_ptr<pcre2_code, CodeDeleter> code = [] {
        const std::string pattern = PcreDialect(EmailAddress::MatchEmailPattern);
        int error = 0;
        PCRE2_SIZE offset = 0;
        // UCP: \w and \d take Unicode letters and digits, as in .NET. DOLLAR_ENDONLY: "$" is the end of
        // the text, never before a final line feed, so no address keeps one.
        pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                             PCRE2_CASELESS | PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY,
                                             &error, &offset, nullptr);
        if (!compiled) {
            DebugLogs::LogError("E-mail pattern does not compile at " + std::to_string(offset));
            return std::unique_ptr<pcre2_code, CodeDeleter>();
        }
        pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE);  // an interpreter match when it fails
        return std::unique_ptr<pcre2_code, CodeDeleter>(compiled);
    }();
    return code.get();
}

// One match context and result block per thread.
struct Matcher {
    pcre2_match_context* context = nullptr;
    pcre2_match_data* data = nullptr;
    pcre2_jit_stack* stack = nullptr;
    Matcher() {
        context = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(context, kMatchLimit);
        pcre2_set_depth_limit(context, kDepthLimit);
        stack = pcre2_jit_stack_create(32 * 1024, 512 * 1024, nullptr);
        if (stack) pcre2_jit_stack_assign(context, nullptr, stack);
        if (auto* code = Pattern()) data = pcre2_match_data_create_from_pattern(code, nullptr);
    }
    ~Matcher() {
        pcre2_match_data_free(data);
        pcre2_jit_stack_free(stack);
        pcre2_match_context_free(context);
    }
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;
};

bool MatchesWhole(const std::string& text) {
    auto* code = Pattern();
    if (!code) return false;
    thread_local Matcher matcher;
    if (!matcher.data) return false;
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, matcher.data,
                               matcher.context);
    // Below 0: no match, an over-long match, or text that is not UTF-8.
    return rc >= 0;
}

// Characters of UTF-8 text, counting every byte that does not continue a sequence.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// The domain in its ASCII form; none when the mapping refuses it.
std::optional<std::string> AsciiDomain(const std::string& domain) {
    char* mapped = nullptr;
    const int rc = idn2_to_ascii_8z(domain.c_str(), &mapped, IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT);
    if (rc != IDN2_OK) {
        idn2_free(mapped);
        return std::nullopt;
    }
    std::string out(mapped);
    idn2_free(mapped);
    return out;
}

}  // namespace

std::string_view EmailAddress::WithoutTrailingZeroWidthSpaces(std::string_view text) {
    while (text.size() >= kZeroWidthSpace.size() && text.substr(text.size() - kZeroWidthSpace.size()) == kZeroWidthSpace)
        text.remove_suffix(kZeroWidthSpace.size());
    return text;
}

std::optional<std::string> EmailAddress::Normalised(std::string_view text) {
    text = WithoutTrailingZeroWidthSpaces(text);
    if (text.empty() || CharacterCount(text) > kMaxLength) return std::nullopt;
    // A text with a NUL would be cut short by the mapping.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    std::string address(text);
    // The first "@" and all that follows: the part after it is the domain.
    if (const auto at = address.find('@'); at != std::string::npos && at + 1 < address.size()) {
        auto domain = AsciiDomain(address.substr(at + 1));
        if (!domain) return std::nullopt;
        address = address.substr(0, at + 1) + *domain;
    }
    if (address.size() > kMaxLength || !MatchesWhole(address)) return std::nullopt;
    return address;
}
