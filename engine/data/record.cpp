/*
 * Builds the warning text for record reading and turns text into a JSON object ready for it. Step
 * objects push a path segment when a reader enters a field, list element or map entry and pop it
 * on leaving; the path becomes text only when a warning is logged.
 */
#include "engine/data/record.h"

#include "engine/core/log.h"

namespace engine {

// The name and the options are held without a copy, so both must outlive the context.
ReadContext::ReadContext(std::string_view recordName, const ReadOptions& options)
    : recordName_(recordName), options_(options) {}

std::string ReadContext::Path() const {
    std::string path(recordName_);
    for (const auto& segment : path_) {
        switch (segment.kind) {
            case Segment::Kind::Field:
                path += '.';
                path += segment.field;
                break;
            case Segment::Kind::Index:
                path += '[';
                path += std::to_string(segment.index);
                path += ']';
                break;
            case Segment::Kind::MapEntry:
                path += "{}";
                break;
        }
    }
    return path;
}

void ReadContext::Warn(std::string_view problem) const {
    Log::Warning(Path() + ": " + std::string(problem));
}

void ReadContext::WarnType(std::string_view expected, const nlohmann::json& value) const {
    Warn("expected " + std::string(expected) + ", got " + value.type_name());
}

ReadContext::Step::Step(ReadContext& context, std::string_view field) : context_(context) {
    context_.path_.push_back({Segment::Kind::Field, field, 0});
}

ReadContext::Step::Step(ReadContext& context, std::size_t index) : context_(context) {
    context_.path_.push_back({Segment::Kind::Index, {}, index});
}

// The private constructor pushes nothing, and the returned Step is built directly in the caller,
// so one push is matched by one pop.
ReadContext::Step ReadContext::Step::MapEntry(ReadContext& context) {
    context.path_.push_back({Segment::Kind::MapEntry, {}, 0});
    return Step(context);
}

// Steps must end in reverse order of creation. This also runs during unwinding, so the catch in
// ReadInto warns with the record name alone.
ReadContext::Step::~Step() { context_.path_.pop_back(); }

namespace detail {

void WarnNotObject(std::string_view recordName, const nlohmann::json& value) {
    Log::Warning(std::string(recordName) + ": expected object, got " + value.type_name());
}

std::optional<nlohmann::json> ParseObject(std::string_view recordName, std::string_view text) {
    auto value = ParseJson(text);
    if (!value) {
        Log::Warning(std::string(recordName) + ": text is not JSON");
        return std::nullopt;
    }
    if (!value->is_object()) {
        WarnNotObject(recordName, *value);
        return std::nullopt;
    }
    return value;
}

}  // namespace detail
}  // namespace engine
