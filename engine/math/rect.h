#pragma once
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

// An axis-aligned 2D rectangle: position (x, y) is its minimum corner, width and height its
// size. Contains is half-open ([xMin, xMax) x [yMin, yMax)). == is exact.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    static constexpr Rect Zero() { return {}; }

    constexpr float XMin() const { return Mathf::Min(x, x + width); }
    constexpr float XMax() const { return Mathf::Max(x, x + width); }
    constexpr float YMin() const { return Mathf::Min(y, y + height); }
    constexpr float YMax() const { return Mathf::Max(y, y + height); }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }

    // Setters move one edge and keep the opposite one, as the phone engine's do.
    constexpr void SetXMin(float v) {
        float old = x + width;
        x = v;
        width = old - v;
    }
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMin(float v) {
        float old = y + height;
        y = v;
        height = old - v;
    }
    constexpr void SetYMax(float v) { height = v - y; }
    constexpr void SetPosition(Vector2 p) {
        x = p.x;
        y = p.y;
    }
    constexpr void SetSize(Vector2 s) {
        width = s.x;
        height = s.y;
    }
    constexpr void SetCenter(Vector2 c) {
        x = c.x - width / 2.0f;
        y = c.y - height / 2.0f;
    }

    // A negative width or height counts as an empty rectangle unless allowInverse.
    constexpr bool Contains(Vector2 p, bool allowInverse = false) const {
        if (!allowInverse) return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    // True when the interiors intersect (touching edges do not overlap).
    constexpr bool Overlaps(const Rect& o, bool allowInverse = false) const {
        Rect a = *this, b = o;
        if (allowInverse) {
            a = MinMaxRect(a.XMin(), a.YMin(), a.XMax(), a.YMax());
            b = MinMaxRect(b.XMin(), b.YMin(), b.XMax(), b.YMax());
        }
        return b.x + b.width > a.x && b.x < a.x + a.width && b.y + b.height > a.y && b.y < a.y + a.height;
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
