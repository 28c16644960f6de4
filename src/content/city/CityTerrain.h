#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace content::city {

// Ground height of the whole map as a function: a flat city plateau, a beach falling to the
// sea floor along the south, mountains (ridged noise) rising in the north, east and west, and
// cuts that lay the mountain roads into the slopes.
class CityTerrain {
public:
    // Covered area (metres); outside it there is only the far sea floor.
    static constexpr float kMinX = -900, kMaxX = 1100, kMinZ = -450, kMaxZ = 1100;

    explicit CityTerrain(uint32_t seed = 1);

    // A straight road laid into the terrain: from (x0, z0) to (x1, z1) (one axis constant),
    // surface height at distance s from the start.
    void AddRoadCut(float x0, float z0, float x1, float z1, std::function<float(float)> heightAt);

    // Final ground height (natural relief with the road cuts applied).
    float Height(float x, float z) const;
    // Relief without road cuts.
    float NaturalHeight(float x, float z) const;
    // 0 in the city, rising to 1 deep in the mountains.
    float MountainMask(float x, float z) const;
    // z of the waterline at x (the beach meets the sea at kSeaLevel there).
    static float Shoreline(float x);

private:
    float Ridged(float x, float z) const;
    float ValueNoise(float x, float z, uint32_t octave) const;

    struct Cut {
        float x0, z0, x1, z1;
        std::function<float(float)> heightAt;
    };
    uint32_t seed_;
    std::vector<Cut> cuts_;
};

}  // namespace content::city
