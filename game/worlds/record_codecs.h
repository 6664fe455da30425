#pragma once
#include <memory>

#include "engine/data/record.h"
#include "engine/math/bounds.h"
#include "engine/math/vector3.h"

// Field codecs for the value types the world and minigame records carry.

namespace engine {

// Three floats as {"x","y","z"}; a missing axis keeps its value.
template <>
struct FieldCodec<Vector3> {
    static nlohmann::ordered_json Write(const Vector3& v, WriteMode mode) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        out["x"] = FieldCodec<float>::Write(v.x, mode);
        out["y"] = FieldCodec<float>::Write(v.y, mode);
        out["z"] = FieldCodec<float>::Write(v.z, mode);
        return out;
    }
    static bool Read(const nlohmann::json& value, Vector3& out, ReadContext& context) {
        if (!value.is_object()) {
            context.WarnType("object", value);
            return false;
        }
        Vector3 v = out;
        auto axis = [&](const char* name, float& field) {
            auto it = value.find(name);
            if (it == value.end() || it->is_null()) return;
            ReadContext::Step step(context, name);
            FieldCodec<float>::Read(*it, field, context);
        };
        axis("x", v.x);
        axis("y", v.y);
        axis("z", v.z);
        out = v;
        return true;
    }
};

// A box as {"center":{...},"extents":{...}}.
template <>
struct FieldCodec<Bounds> {
    static nlohmann::ordered_json Write(const Bounds& b, WriteMode mode) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        out["center"] = FieldCodec<Vector3>::Write(b.center, mode);
        out["extents"] = FieldCodec<Vector3>::Write(b.extents, mode);
        return out;
    }
    static bool Read(const nlohmann::json& value, Bounds& out, ReadContext& context) {
        if (!value.is_object()) {
            context.WarnType("object", value);
            return false;
        }
        auto part = [&](const char* name, Vector3& field) {
            auto it = value.find(name);
            if (it == value.end() || it->is_null()) return;
            ReadContext::Step step(context, name);
            FieldCodec<Vector3>::Read(*it, field, context);
        };
        part("center", out.center);
        part("extents", out.extents);
        return true;
    }
};

// A record shared between catalogues. A null pointer is written as null; reading makes a fresh
// record (so a shared one is never changed behind its other holders). A null list element is
// skipped, so lists read from JSON never hold null pointers.
template <class T>
    requires IsRecord<std::remove_const_t<T>>
struct FieldCodec<std::shared_ptr<T>> {
    using Record = std::remove_const_t<T>;
    static nlohmann::ordered_json Write(const std::shared_ptr<T>& value, WriteMode mode) {
        if (!value) return nullptr;
        return FieldCodec<Record>::Write(*value, mode);
    }
    static bool Read(const nlohmann::json& value, std::shared_ptr<T>& out, ReadContext& context) {
        auto fresh = out ? std::make_shared<Record>(*out) : std::make_shared<Record>();
        if (!FieldCodec<Record>::Read(value, *fresh, context)) return false;
        out = std::move(fresh);
        return true;
    }
};

}  // namespace engine
