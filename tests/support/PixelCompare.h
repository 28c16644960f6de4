#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

// How two RGBA8 pictures of one size differ: the largest difference of any channel (0..255)
// and how many pixels differ by more than `tolerance` in some channel.
struct PixelDifference {
    int largest = 0;
    size_t pixelsOver = 0;
    size_t pixels = 0;
    std::string Describe() const {
        return "largest channel difference " + std::to_string(largest) + "/255, " +
               std::to_string(pixelsOver) + " of " + std::to_string(pixels) + " pixels over the tolerance";
    }
};

inline PixelDifference ComparePixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                     int tolerance) {
    PixelDifference d;
    d.pixels = std::min(a.size(), b.size()) / 4;
    for (size_t p = 0; p < d.pixels; ++p) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(a[p * 4 + c]) - int(b[p * 4 + c])));
        d.largest = std::max(d.largest, worst);
        if (worst > tolerance) ++d.pixelsOver;
    }
    return d;
}

// Desktop GL 3.3 core and GL ES 3.0 draw the same scene through the same shader bodies; on
// Mesa's llvmpipe the two pictures come out identical. Two steps of 255 per channel leave room
// for a driver that rounds its ES compiles differently, and still fail on a wrong colour, a
// missing shadow or a moved edge, which differ by far more.
constexpr int kGlApiTolerance = 2;

}  // namespace testing_support
