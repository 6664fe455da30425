#include "engine/data/json_text.h"

#include <charconv>
#include <cmath>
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

// Builds the document like nlohmann's own DOM parser, apart from float numbers.
class DomBuilder {
public:
    using json = nlohmann::json;

    explicit DomBuilder(json& root) : root_(root) {}

    bool null() { return Add(nullptr) != nullptr; }
    bool boolean(bool value) { return Add(value) != nullptr; }
    bool number_integer(json::number_integer_t value) { return Add(value) != nullptr; }
    bool number_unsigned(json::number_unsigned_t value) { return Add(value) != nullptr; }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return Add(KeepToText(value, text)) != nullptr;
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
    // The containers being filled; an element's address holds while it is the innermost one.
    std::vector<json*> open_;
    json* member_ = nullptr;
};

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text) {
    nlohmann::json root;
    DomBuilder builder(root);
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
