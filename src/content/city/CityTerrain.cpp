#include "content/city/CityTerrain.h"

#include <algorithm>
#include <cmath>

#include "content/city/CityLayout.h"

namespace content::city {

namespace {
float Smooth(float e0, float e1, float v) {
    float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
uint32_t Hash(int32_t x, int32_t z, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(z) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
}  // namespace

CityTerrain::CityTerrain(uint32_t seed) : seed_(seed) {}

void CityTerrain::AddRoadCut(float x0, float z0, float x1, float z1, std::function<float(float)> heightAt) {
    cuts_.push_back({x0, z0, x1, z1, std::move(heightAt)});
}

float CityTerrain::Shoreline(float x) {
    // A gentle bay: the waterline wanders +-13 m around z = -150.
    return -150.0f + 8.0f * std::sin(x / 90.0f) + 5.0f * std::sin(x / 37.0f + 1.0f);
}

float CityTerrain::ValueNoise(float x, float z, uint32_t octave) const {
    float fx = std::floor(x), fz = std::floor(z);
    int32_t ix = static_cast<int32_t>(fx), iz = static_cast<int32_t>(fz);
    float tx = x - fx, tz = z - fz;
    tx = tx * tx * (3 - 2 * tx);
    tz = tz * tz * (3 - 2 * tz);
    uint32_t s = seed_ + octave * 7919u;
    auto v = [&](int32_t a, int32_t b) { return (Hash(a, b, s) & 0xffffu) / 65535.0f; };
    float a = v(ix, iz), b = v(ix + 1, iz), c = v(ix, iz + 1), d = v(ix + 1, iz + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

float CityTerrain::Ridged(float x, float z) const {
    // Ridged multi-octave noise: sharp crests, wide valleys. Base wavelength 420 m.
    float sum = 0, amp = 0.55f, freq = 1.0f / 420.0f, norm = 0;
    for (uint32_t o = 0; o < 5; ++o) {
        float n = ValueNoise(x * freq, z * freq, o);
        float r = 1.0f - std::fabs(2.0f * n - 1.0f);
        sum += r * r * amp;
        norm += amp;
        amp *= 0.5f;
        freq *= 2.03f;
    }
    return sum / norm;
}

float CityTerrain::MountainMask(float x, float z) const {
    // Distance into the mountains from the city's edge: north beyond z ~ 330, east beyond
    // x = 620, west beyond x = -690. The city, the plaza and the track stay flat.
    float north = z - (330.0f + 30.0f * std::sin(x / 130.0f));
    float east = x - 600.0f;
    float west = -690.0f - x;
    float d = std::max({north, east, west});
    // No mountains on the beach: the coast stays open from end to end.
    return Smooth(0.0f, 240.0f, d) * Smooth(-130.0f, -20.0f, z);
}

float CityTerrain::NaturalHeight(float x, float z) const {
    float h = kGroundY;
    float m = MountainMask(x, z);
    if (m > 0) h += m * (30.0f + 210.0f * Ridged(x, z));
    // Beach: level ground down to 45 m from the waterline, then a fall to 15 cm above the
    // water; under the waterline a 40 cm step (so that sand and water never lie in one plane,
    // which would flicker from afar), then the sea floor falls 8 cm per metre to kSeaFloorY.
    const float lip = kSeaLevel + 0.15f;
    float zs = Shoreline(x);
    if (z < zs + 45.0f) {
        float beach = z >= zs ? lip + (kGroundY - lip) * (z - zs) / 45.0f
                              : std::max(kSeaFloorY, kSeaLevel - 0.4f - 0.08f * (zs - z));
        h = std::min(h, beach);
    }
    return h;
}

float CityTerrain::Height(float x, float z) const {
    float h = NaturalHeight(x, z);
    // Farther roads first, so that the nearest road's bed wins where two cuts overlap.
    struct Bed {
        float d, w, bed;
    };
    Bed beds[8];
    int n = 0;
    for (const Cut& c : cuts_) {
        bool alongX = c.z0 == c.z1;
        float len = alongX ? std::fabs(c.x1 - c.x0) : std::fabs(c.z1 - c.z0);
        float along = alongX ? (x - c.x0) * (c.x1 > c.x0 ? 1 : -1) : (z - c.z0) * (c.z1 > c.z0 ? 1 : -1);
        float across = alongX ? z - c.z0 : x - c.x0;
        float s = std::clamp(along, 0.0f, len);
        float dAlong = along - s;
        float d = std::sqrt(across * across + dAlong * dAlong);
        // Flat bed 17 m either side (road half width plus one terrain cell, so no triangle
        // of the coarse terrain mesh pokes through the road), blended out by 45 m.
        float w = 1.0f - Smooth(17.0f, 45.0f, d);
        if (w <= 0 || n == 8) continue;
        // 12 cm under the surface: the coarse mesh stays below the road on its crests.
        beds[n++] = {d, w, c.heightAt(s) - 0.12f};
    }
    for (int i = 1; i < n; ++i)  // a handful at most: insertion sort, farthest first
        for (int j = i; j > 0 && beds[j - 1].d < beds[j].d; --j) std::swap(beds[j - 1], beds[j]);
    for (int i = 0; i < n; ++i) h += (beds[i].bed - h) * beds[i].w;
    return h;
}

}  // namespace content::city
