#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

// A label. The renderer lays it out inside the element's rect.
class Text final : public Graphic {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    std::string text;
    int fontSize = 14;  // canvas units
    Anchor alignment = Anchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    // Shrink or grow the font between the two sizes so the text fills its rect.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // Let lines run past the rect instead of wrapping or cutting them.
    bool horizontalOverflow = false;
    bool verticalOverflow = false;
    bool richText = true;
};

}  // namespace platform
