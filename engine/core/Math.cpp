/*
 * Implements the rotation conversions, quaternion blending and hex colour parsing that are too
 * long for the header. Look directions are turned into a rotation matrix and then a quaternion,
 * while Euler angles are read back from the matrix of a quaternion. Degenerate input gives a fixed
 * fallback, identity or white, instead of an error.
 */
#include "engine/core/Math.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Rotation matrix of a unit quaternion, row-major; m[r][c].
struct Mat3 {
    float m[3][3];
};

// Holds for unit quaternions; another length would put scaling into the matrix.
Mat3 ToMatrix(Quat q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {{{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
             {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
             {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}}};
}

// Picks a branch whose square root is well above zero, because the other components are divided by
// s, four times the component found first. Identity has trace 3, so s = 4 and w = 1. A half turn
// about x has diagonal (1, -1, -1) and trace -1, so the second branch gives s = 4 and x = 1.
Quat FromMatrix(const Mat3& a) {
    const float trace = a.m[0][0] + a.m[1][1] + a.m[2][2];
    Quat q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(a.m[2][1] - a.m[1][2]) / s, (a.m[0][2] - a.m[2][0]) / s, (a.m[1][0] - a.m[0][1]) / s,
             0.25f * s};
    } else if (a.m[0][0] > a.m[1][1] && a.m[0][0] > a.m[2][2]) {
        const float s = std::sqrt(1.0f + a.m[0][0] - a.m[1][1] - a.m[2][2]) * 2;
        q = {0.25f * s, (a.m[0][1] + a.m[1][0]) / s, (a.m[0][2] + a.m[2][0]) / s,
             (a.m[2][1] - a.m[1][2]) / s};
    } else if (a.m[1][1] > a.m[2][2]) {
        const float s = std::sqrt(1.0f + a.m[1][1] - a.m[0][0] - a.m[2][2]) * 2;
        q = {(a.m[0][1] + a.m[1][0]) / s, 0.25f * s, (a.m[1][2] + a.m[2][1]) / s,
             (a.m[0][2] - a.m[2][0]) / s};
    } else {
        const float s = std::sqrt(1.0f + a.m[2][2] - a.m[0][0] - a.m[1][1]) * 2;
        q = {(a.m[0][2] + a.m[2][0]) / s, (a.m[1][2] + a.m[2][1]) / s, 0.25f * s,
             (a.m[1][0] - a.m[0][1]) / s};
    }
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 1e-8f ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat{};
}

float Wrap360(float deg) {
    // fmod keeps the sign of its input: -450 gives -90, which becomes 270.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // fmod of a value just below 0 can round back up to 360.
    return r >= 360.0f ? 0.0f : r;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    // A forward of nearly zero length has no direction, so no turn is made.
    if (f.SqrLength() < 1e-12f) return Identity();
    Vec3 r = Cross(up, f).Normalized();
    if (r.SqrLength() < 1e-12f) {
        // Looking straight along `up`: any right vector perpendicular to forward will do.
        r = Cross(std::fabs(f.y) < 0.99f ? Vec3::Up() : Vec3::Forward(), f).Normalized();
        if (r.SqrLength() < 1e-12f) r = Vec3::Right();
    }
    const Vec3 u = Cross(f, r);
    // The columns are where right, up and forward end up, which is what a rotation matrix holds.
    Mat3 m{{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}};
    return FromMatrix(m);
}

// Inverse of Euler(x, y, z) = Ry * Rx * Rz, angles in 0..360.
Vec3 Quat::EulerAngles() const {
    const Mat3 a = ToMatrix(*this);
    // m[1][2] is -sin(x). Rounding can push it slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-a.m[1][2], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0;
    float z = 0;
    // asin gives x in -90..90, so the result can be an equivalent triple: Euler(100, 0, 0) reads
    // back as about (80, 180, 180).
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(a.m[0][2], a.m[2][2]);
        z = std::atan2(a.m[1][0], a.m[1][1]);
    } else if (sx > 0) {
        // With x at 90 degrees, y and z turn about the same axis and just y - z can be recovered.
        // z stays 0 and y takes it all: (90, 50, 20) reads back as (90, 30, 0). At -90 the sum y +
        // z is used in the same way.
        y = std::atan2(a.m[0][1], a.m[0][0]);
    } else {
        y = std::atan2(-a.m[0][1], a.m[0][0]);
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so flipping b changes the path but not the end.
    if (cosom < 0) {  // take the short way round
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0 = 1 - t;
    float s1 = t;
    // Nearly equal rotations keep the linear weights, since sinom would be close to zero. The
    // limit also keeps acos away from inputs above 1.
    if (cosom < 0.9995f) {
        const float omega = std::acos(cosom);
        const float sinom = std::sin(omega);
        s0 = std::sin((1 - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    }
    Quat q{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 1e-8f ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat{};
}

Color Color::FromHex(const char* text) {
    if (!text) return White();
    if (*text == '#') ++text;
    const std::size_t len = std::strlen(text);
    if (len != 6 && len != 8) return White();
    // Alpha stays 1 when just six digits are given.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < len / 2; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return White();
        // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace engine
