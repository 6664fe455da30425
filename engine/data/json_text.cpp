#include "engine/data/json_text.h"

#include <cctype>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <exception>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The double for a float-looking number; see ParseJson.
double KeepToText(double parsed, std::string_view text) {
    float nearest = 0.0f;
    auto read = std::from_chars(text.data(), text.data() + text.size(), nearest);
    if (read.ec != std::errc{} || read.ptr != text.data() + text.size()) return parsed;
    auto rounded = ToFloat(parsed);
    if (!rounded || *rounded == nearest) return parsed;
    return std::nextafter(parsed, static_cast<double>(nearest));
}

// True when `token` is a JSON number whose magnitude is past the largest double. The parser rejects
// the whole text for such a number; a number too small for a double it reads as zero.
bool IsOverflowingNumber(std::string_view token) {
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t from = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
        return i - from;
    };
    if (i < token.size() && token[i] == '-') ++i;
    std::size_t intStart = i;
    std::size_t intDigits = digits();
    if (intDigits == 0 || (intDigits > 1 && token[intStart] == '0')) return false;
    std::size_t fracStart = i, fracDigits = 0;
    if (i < token.size() && token[i] == '.') {
        fracStart = ++i;
        if ((fracDigits = digits()) == 0) return false;
    }
    long long exponent = 0;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        bool negative = i < token.size() && token[i] == '-';
        if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
        std::size_t expStart = i;
        if (digits() == 0) return false;
        for (std::size_t k = expStart; k < i; ++k) exponent = std::min(exponent * 10 + (token[k] - '0'), 1000000LL);
        if (negative) exponent = -exponent;
    }
    if (i != token.size()) return false;
    double value = 0;
    auto read = std::from_chars(token.data(), token.data() + token.size(), value);
    if (read.ec != std::errc::result_out_of_range) return false;
    // Out of range either way: large when the leading digit sits at or above the units.
    long long leading = -1;  // decimal position of the first non-zero digit
    for (std::size_t k = intStart; k < intStart + intDigits; ++k)
        if (token[k] != '0') {
            leading = static_cast<long long>(intStart + intDigits - k) - 1;
            break;
        }
    if (leading < 0)
        for (std::size_t k = fracStart; k < fracStart + fracDigits; ++k)
            if (token[k] != '0') {
                leading = -static_cast<long long>(k - fracStart) - 1;
                break;
            }
    return leading + exponent > 0;
}

// A number token too large for a double.
struct Overflow {
    std::size_t index;  // among the text's number tokens, in order
    bool negative;
};

// Puts a 0 in place of every number beyond double range, so one field's overflow is that field's
// problem only. Strings are skipped whole; in valid JSON every other token that starts with '-'
// or a digit is a number, and invalid JSON still fails to parse.
std::vector<Overflow> MaskOverflows(std::string_view text, std::string& masked) {
    std::vector<Overflow> found;
    std::size_t numbers = 0;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                     text[end] == 'e' || text[end] == 'E' || text[end] == '+' || text[end] == '-'))
            ++end;
        if (IsOverflowingNumber(text.substr(i, end - i))) {
            if (found.empty()) masked.reserve(text.size());
            masked.append(text.substr(copied, i - copied));
            masked.push_back('0');
            copied = end;
            found.push_back({numbers, c == '-'});
        }
        ++numbers;
        i = end;
    }
    if (!found.empty()) masked.append(text.substr(copied));
    return found;
}

// Builds the document like nlohmann's own DOM parser, apart from float numbers and overflows,
// which become infinities for the record layer to reject as out of range.
class DomBuilder {
public:
    using json = nlohmann::json;

    DomBuilder(json& root, const std::vector<Overflow>& overflows) : root_(root), overflows_(overflows) {}

    bool null() { return Add(nullptr) != nullptr; }
    bool boolean(bool value) { return Add(value) != nullptr; }
    bool number_integer(json::number_integer_t value) { return Number(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Number(value); }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return Number(KeepToText(value, text));
    }
    bool string(json::string_t& value) { return Add(std::move(value)) != nullptr; }
    bool binary(json::binary_t& value) { return Add(json::binary(std::move(value))) != nullptr; }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool key(json::string_t& name) {
        member_ = &(*open_.back())[name];
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        return false;
    }

private:
    template <class N>
    bool Number(N value) {
        std::size_t index = numbers_++;
        if (next_ < overflows_.size() && overflows_[next_].index == index) {
            double infinity = std::numeric_limits<double>::infinity();
            return Add(overflows_[next_++].negative ? -infinity : infinity) != nullptr;
        }
        return Add(value) != nullptr;
    }

    json* Add(json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& container = *open_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        *member_ = std::move(value);
        return member_;
    }
    bool Open(json container) {
        json* added = Add(std::move(container));
        open_.push_back(added);
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    json& root_;
    const std::vector<Overflow>& overflows_;
    std::size_t numbers_ = 0;
    std::size_t next_ = 0;
    // The containers being filled; an element's address holds while it is the innermost one.
    std::vector<json*> open_;
    json* member_ = nullptr;
};

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text) {
    std::string masked;
    auto overflows = MaskOverflows(text, masked);
    if (!overflows.empty()) text = masked;
    nlohmann::json root;
    DomBuilder builder(root, overflows);
    try {
        if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return root;
}

std::string DumpJson(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string DumpJson(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<float> ToFloat(double value) {
    // Halfway between the largest float and the next power of two: from here on it rounds to
    // infinity, and converting beyond the range is undefined.
    constexpr double kLimit = 0x1.ffffffp127;
    if (!std::isfinite(value) || std::fabs(value) >= kLimit) return std::nullopt;
    return static_cast<float>(value);
}

double FromFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[64];
    auto written = std::to_chars(text, text + sizeof text, value);
    if (written.ec != std::errc{}) return static_cast<double>(value);
    double result = 0.0;
    auto read = std::from_chars(text, written.ptr, result);
    if (read.ec != std::errc{}) return static_cast<double>(value);
    return result;
}

}  // namespace engine
