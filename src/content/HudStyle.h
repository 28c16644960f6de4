#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/ui/UIBuilder.h"

namespace platform {
class Button;
class Image;
class Slider;
class Text;
}  // namespace platform

// One look for the HUD and every dialog: dark translucent panels, bold white titles, large
// coloured buttons (at least 60 canvas units high so a thumb hits them on a phone).
namespace HudStyle {

inline constexpr platform::Color PanelColor{0.07f, 0.09f, 0.13f, 0.94f};
inline constexpr platform::Color TextColor{1, 1, 1, 1};
inline constexpr platform::Color MutedText{0.8f, 0.84f, 0.9f, 1};
inline constexpr platform::Color Gold{1.0f, 0.82f, 0.25f, 1};
inline constexpr platform::Color Green{0.18f, 0.62f, 0.3f, 1};
inline constexpr platform::Color Red{0.72f, 0.2f, 0.2f, 1};
inline constexpr platform::Color Blue{0.2f, 0.42f, 0.78f, 1};
inline constexpr platform::Color Grey{0.32f, 0.35f, 0.4f, 1};
inline constexpr platform::Color HudButton{0.1f, 0.12f, 0.16f, 0.7f};

// A button with a readable label (white, bold, sized to the button).
platform::Button& AddButton(platform::UIBuilder& ui, const platform::Component& parent, const std::string& name,
                            const platform::UIRect& rect, const std::string& label, platform::Color color,
                            int fontSize = 28);
// A dialog panel: a dark translucent body over the game.
platform::Image& AddPanel(platform::UIBuilder& ui, const platform::Component& parent, const std::string& name,
                          const platform::UIRect& rect);
platform::Text& AddTitle(platform::UIBuilder& ui, const platform::Component& parent, const std::string& name,
                         const std::string& text, float top = -20);
platform::Text& AddBody(platform::UIBuilder& ui, const platform::Component& parent, const std::string& name,
                        const platform::UIRect& rect, const std::string& text, int fontSize = 28);
platform::Slider& AddSlider(platform::UIBuilder& ui, const platform::Component& parent, const std::string& name,
                            const platform::UIRect& rect, float minValue, float maxValue, float value,
                            platform::Color fill = Gold);
// The option looks: chosen (gold) and not chosen (grey), made once per run.
platform::Sprite ChosenOption();
platform::Sprite OtherOption();

}  // namespace HudStyle
