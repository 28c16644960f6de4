#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/Vector3.h"

namespace platform {

// Where a ray enters a convex primitive, in the primitive's own frame. The ray is o + t * d
// for t in [0, 1]; a hit gives t and the outward unit normal. Bullet's general convex ray
// cast is centimetres off on large boxes, so the world intersects boxes, spheres and
// capsules exactly with these. A ray that starts inside does not hit.

namespace ray_detail {
// Scaled by the reciprocal length, as Bullet normalises, so the normals keep their bits.
inline Vector3 Unit(const Vector3& v) { return v * (1.0f / v.magnitude()); }
}  // namespace ray_detail

// A box of half extents he round the origin.
inline bool RayBox(const Vector3& o, const Vector3& d, const Vector3& he, float& t, Vector3& n) {
    float tmin = 0, tmax = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -he[i] || o[i] > he[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t0 = (-he[i] - o[i]) * inv, t1 = (he[i] - o[i]) * inv;
        float s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > tmin) {
            tmin = t0;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // starts inside
    t = tmin;
    n = Vector3::zero();
    n[axis] = sign;
    return true;
}

// A sphere of radius r round the origin.
inline bool RaySphere(const Vector3& o, const Vector3& d, float r, float& t, Vector3& n) {
    float a = d.sqrMagnitude(), b = Vector3::Dot(o, d), c = o.sqrMagnitude() - r * r;
    if (c <= 0 || a <= 0) return false;
    float disc = b * b - a * c;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return false;
    n = ray_detail::Unit(o + d * t);
    return true;
}

// A capsule of radius r round the origin whose segment runs halfHeight either way along
// axis up (0 x, 1 y, 2 z).
inline bool RayCapsule(const Vector3& o, const Vector3& d, float r, float halfHeight, int up, float& t,
                       Vector3& n) {
    // The side cylinder, then the two end spheres; the nearest entry wins.
    bool hit = false;
    float best = 2;
    Vector3 bestN;
    int a1 = (up + 1) % 3, a2 = (up + 2) % 3;
    float qa = d[a1] * d[a1] + d[a2] * d[a2];
    float qb = o[a1] * d[a1] + o[a2] * d[a2];
    float qc = o[a1] * o[a1] + o[a2] * o[a2] - r * r;
    if (qc <= 0 && std::fabs(o[up]) <= halfHeight) return false;  // inside the cylinder
    if (qa > 1e-12f && qc > 0) {
        float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            float tc = (-qb - std::sqrt(disc)) / qa;
            float h = o[up] + d[up] * tc;
            if (tc >= 0 && tc <= 1 && std::fabs(h) <= halfHeight) {
                best = tc;
                bestN = o + d * tc;
                bestN[up] = 0;
                hit = true;
            }
        }
    }
    for (float sgn : {-1.0f, 1.0f}) {
        Vector3 c;
        c[up] = sgn * halfHeight;
        float ts;
        Vector3 ns;
        Vector3 rel = o - c;
        if (rel.sqrMagnitude() <= r * r) return false;  // inside an end sphere
        if (RaySphere(rel, d, r, ts, ns) && ts < best) {
            best = ts;
            bestN = ns;
            hit = true;
        }
    }
    if (!hit) return false;
    t = best;
    n = ray_detail::Unit(bestN);
    return true;
}

}  // namespace platform
