/*
 * Supplies the arithmetic for vectors, rotations, colours, rectangles and rays as plain values
 * with public fields. Rotations are built from axis and angle, combined by multiplication and
 * applied to a Vec3 through operator*. The quaternion formulas rely on unit length, which the
 * operators neither check nor restore. The Lerp overloads take t as given, so callers that need a
 * bounded blend clamp it first with Clamp01.
 */
#pragma once
// Small value types for positions, directions, rotations and colours. y is up.

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison with no tolerance, so results reached by different arithmetic may differ.
    constexpr bool operator==(const Vec2&) const = default;
    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
};

// t is not clamped: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Skips the square root; enough for comparing lengths or testing for zero.
    [[nodiscard]] constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // Vectors of length 1e-8 or less become zero instead of being divided by almost nothing, so
    // callers can test the result for zero, as LookRotation does.
    [[nodiscard]] Vec3 Normalized() const {
        const float l = Length();
        return l > 1e-8f ? *this / l : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};

// Multiplies component by component; Dot gives the scalar product.
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters, as swapping the arguments flips the sign. Cross(Up, Forward) is Right.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// NaN fails both comparisons and comes back unchanged.
constexpr float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Unsigned angle in degrees between two directions.
inline float Angle(Vec3 a, Vec3 b) {
    // One square root of the product replaces two separate lengths.
    const float d = std::sqrt(a.SqrLength() * b.SqrLength());
    // A zero-length input has no direction, so the angle is reported as 0.
    if (d < 1e-15f) return 0;
    // Rounding can take the cosine of parallel vectors just past 1, outside the domain of acos.
    return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
}

// Unit quaternion rotation. Euler angles are degrees, applied z, then x, then y.
struct Quat {
    // The default is the identity rotation, not an all-zero quaternion.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }
    // The axis need not be normalised. A quaternion holds half the angle: 90 degrees about up
    // gives h = 45 degrees and about (0, 0.707, 0, 0.707).
    static Quat AngleAxis(float degrees, Vec3 axis) {
        const Vec3 n = axis.Normalized();
        const float h = degrees * kDeg2Rad * 0.5f;
        const float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor acts on a vector first, hence z, x, y from right to left.
        // EulerAngles reads angles back for this same order, so the two must change together.
        return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) *
               AngleAxis(zDeg, Vec3::Forward());
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // Rotation whose forward (+z) looks along dir with the given up.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    [[nodiscard]] Vec3 EulerAngles() const;
    // a * b applies b first and then a; the product does not commute.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Gives the same result as q * v * inverse(q) with two cross products. For 90 degrees about up
    // and v = (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0) and Cross(u, t) adds (0, 0, -1),
    // leaving (1, 0, 0).
    constexpr Vec3 operator*(Vec3 v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    // The conjugate equals the inverse just for unit quaternions.
    [[nodiscard]] constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    // Compares components, so q and -q count as different although they rotate alike.
    constexpr bool operator==(const Quat&) const = default;
};

Quat Slerp(Quat a, Quat b, float t);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB or 0xRRGGBBAA written as text "#rrggbb" / "#rrggbbaa"; white when malformed.
    static Color FromHex(const char* text);
    // Multiplies per channel, alpha included, so white leaves the other colour unchanged.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};
constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Axis-aligned rectangle; x, y is the lower-left corner (y up).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // Edges are included on both sides, so a point on the border shared by two touching rectangles
    // lies in both. A negative width or height contains nothing.
    [[nodiscard]] constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
    [[nodiscard]] constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // normalised
    // d is a distance as long as direction has unit length.
    [[nodiscard]] constexpr Vec3 GetPoint(float d) const { return origin + direction * d; }
};

}  // namespace engine
