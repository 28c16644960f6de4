#pragma once

#include <array>

#include "combat/WeaponTable.h"

// What the weapon store sells, by weapon index (the store number is index + 1). The bars are
// display values only; the weapons' real behaviour lives in the weapon table.
namespace store {

struct Offer {
    int level;       // level needed; 0: none
    int price;       // coins for the weapon; 0: always owned (the pistol)
    int ammoPrice;   // coins for one ammunition pack
    int ammoLoaded;  // cartridges a pack adds to the clip (then capped at the clip size)
    int ammoClips;   // spare clips a pack adds
    std::array<int, 4> bars;  // damage, clip size, fire rate, range (0 to 100)
};

inline constexpr std::array<Offer, weapons::kCount> kOffers{{
    {0, 0, 500, 10, 3, {22, 45, 50, 40}},
    {0, 7000, 1000, 24, 2, {22, 70, 95, 50}},
    {3, 7500, 1000, 30, 2, {26, 90, 90, 50}},
    {4, 10000, 1000, 10, 4, {100, 40, 24, 15}},
    {4, 11000, 1000, 10, 4, {100, 40, 35, 24}},
    {5, 14000, 1500, 30, 2, {45, 90, 90, 70}},
    {5, 15000, 1650, 30, 2, {50, 90, 90, 75}},
    {3, 15000, 2000, 2, 10, {90, 15, 40, 90}},
    {4, 17000, 2000, 4, 9, {95, 40, 50, 95}},
    {7, 24000, 2000, 7, 7, {100, 70, 70, 100}},
}};

// The offer of store number `storeNumber` (1 to 10); out of range reads as the pistol's.
inline const Offer& OfferFor(int storeNumber) {
    const int i = storeNumber >= 1 && storeNumber <= weapons::kCount ? storeNumber - 1 : 0;
    return kOffers[static_cast<size_t>(i)];
}

}  // namespace store
