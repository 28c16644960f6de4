// Result and offer dialogs. The start-up finds their texts and buttons by child position, so
// the order of the children below is fixed; decoration comes after the bound children.
#include <optional>

#include "content/HudParts.h"
#include "content/HudStyle.h"
#include "core/GUIControls.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::hud {

using namespace platform;
using HudStyle::AddBody;
using HudStyle::AddButton;
using HudStyle::AddTitle;

namespace {

// A dialog: a full-screen dimmer that swallows touches, with the panel as its first child.
Image& Dimmer(UIBuilder& ui, const Component& parent, const std::string& name) {
    return ui.AddImage(parent, name, UIRect::Fill(), Color{0, 0, 0, 0.45f});
}

Image& Panel(UIBuilder& ui, const Component& parent, Vector2 size = {640, 420}) {
    return HudStyle::AddPanel(ui, parent, "Panel", UIRect::At(UIAnchor::Center, {0, 0}, size));
}

UIRect BodyRect(float yCentre, float height = 90) {
    return UIRect::Stretch({0, 0.5f}, {1, 0.5f}, {30, yCentre - height / 2}, {-30, yCentre + height / 2});
}

UIRect ButtonAt(float x, float y = 50, Vector2 size = {240, 84}) {
    UIRect r = UIRect::At(UIAnchor::Bottom, {x, y}, size);
    return r;
}

struct Choice {
    const char* name;
    const char* label;
    Color color;
};

struct DialogText {
    const char* name;
    const char* text;
    float height;
    int fontSize;
    std::optional<Color> color;  // none: the body's own colour
};

struct TwoChoice {
    SceneObject* dialog;
    Button* first;
    Button* second;
};

// A dimmed dialog, hidden, with a title, one text and two buttons side by side: under the
// panel 0 the title, 1 the text, 2 the first choice, 3 the second.
TwoChoice AddTwoChoiceDialog(UIBuilder& ui, const Component& dialogs, const char* name, const char* title,
                             const DialogText& text, const Choice& first, const Choice& second) {
    Image& d = Dimmer(ui, dialogs, name);
    Image& p = Panel(ui, d);
    AddTitle(ui, p, "Title", title);
    Text& body = AddBody(ui, p, text.name, BodyRect(20, text.height), text.text, text.fontSize);
    if (text.color) body.color = *text.color;
    Button& firstButton = AddButton(ui, p, first.name, ButtonAt(-140), first.label, first.color, 28);
    Button& secondButton = AddButton(ui, p, second.name, ButtonAt(140), second.label, second.color, 28);
    d.gameObject().SetActive(false);
    return {&d.gameObject(), &firstButton, &secondButton};
}

}  // namespace

void BuildResultDialogs(UIBuilder& ui, GUIControls& hub, const Component& dialogs) {
    // Race completed: under the panel 1 position, 2 reward, 3 double, 4 restart, 5 close.
    {
        Image& d = Dimmer(ui, dialogs, "RaceCompleted");
        Image& p = Panel(ui, d, {760, 460});
        AddTitle(ui, p, "Title", "RACE COMPLETE");
        AddBody(ui, p, "PositionText", BodyRect(60), "Position: 1", 36);
        AddBody(ui, p, "RewardText", BodyRect(-10), "Reward: 0$", 32);
        AddButton(ui, p, "Race2X", ButtonAt(-250), "2X REWARD", HudStyle::Gold, 28);
        AddButton(ui, p, "RaceRestart", ButtonAt(0), "RESTART", HudStyle::Blue, 28);
        AddButton(ui, p, "RaceX", ButtonAt(250), "CLOSE", HudStyle::Grey, 28);
        d.gameObject().SetActive(false);
        hub.RaceCompleted = &d.gameObject();
    }
    // Exit race: buttons found by their names "Yes" and "No".
    {
        Image& d = Dimmer(ui, dialogs, "ExitRace");
        Image& p = Panel(ui, d, {640, 360});
        AddTitle(ui, p, "Title", "LEAVE THE RACE?");
        AddBody(ui, p, "Text", BodyRect(20), "Leaving the car ends the race.", 30);
        AddButton(ui, d, "Yes", UIRect::At(UIAnchor::Center, {-140, -110}, {240, 84}), "YES", HudStyle::Red, 30);
        AddButton(ui, d, "No", UIRect::At(UIAnchor::Center, {140, -110}, {240, 84}), "NO", HudStyle::Grey, 30);
        d.gameObject().SetActive(false);
        hub.ExitRace = &d.gameObject();
    }
    // Double-reward offer: the panel itself holds 0 text, 1 yes, 2 no.
    {
        Image& d = HudStyle::AddPanel(ui, dialogs, "RaceWatchVideo", UIRect::At(UIAnchor::Center, {0, 0}, {640, 360}));
        AddBody(ui, d, "RaceVideoText", BodyRect(60, 140), "Watch a quick video\nto double rewards?", 36);
        AddButton(ui, d, "RaceVideoYes", ButtonAt(-140), "WATCH", HudStyle::Green, 30);
        AddButton(ui, d, "RaceVideoNo", ButtonAt(140), "NO", HudStyle::Grey, 30);
        d.gameObject().SetActive(false);
        hub.RaceWatchVideo = &d.gameObject();
    }
    // Race over: child 3 of the panel closes it.
    {
        Image& d = Dimmer(ui, dialogs, "RaceOver");
        Image& p = Panel(ui, d);
        AddTitle(ui, p, "Title", "RACE OVER");
        AddBody(ui, p, "Text", BodyRect(40), "You did not finish first.", 32);
        AddBody(ui, p, "Hint", BodyRect(-30), "Try again at the race marker.", 26).color = HudStyle::MutedText;
        AddButton(ui, p, "RaceOverX", ButtonAt(0), "CLOSE", HudStyle::Grey, 30);
        d.gameObject().SetActive(false);
        hub.RaceOver = &d.gameObject();
    }
    // Mission completed: under the panel 1 reward, 2 double, 3 collect.
    hub.MissionCompleted = AddTwoChoiceDialog(ui, dialogs, "MissionCompleted", "MISSION COMPLETE",
                                              {"RewardText", "+$0\n+0 XP", 120, 40, HudStyle::Gold},
                                              {"MissionCompleted2X", "2X REWARD", HudStyle::Gold},
                                              {"MissionCompletedX", "COLLECT", HudStyle::Green})
                               .dialog;
    // Level up: under the panel 1 reward, 2 double, 3 collect.
    hub.LevelUpDialog = AddTwoChoiceDialog(ui, dialogs, "LevelUp", "LEVEL UP!",
                                           {"LevelUpRewardText", "Reward: $0", 100, 40, HudStyle::Gold},
                                           {"LevelUp2X", "2X REWARD", HudStyle::Gold},
                                           {"LevelUpX", "COLLECT", HudStyle::Green})
                            .dialog;
    // Game over: under the panel 2 revive, 3 give up.
    hub.GameOver = AddTwoChoiceDialog(ui, dialogs, "GameOver", "WASTED",
                                      {"Text", "Watch a video to get back\non your feet?", 100, 32, std::nullopt},
                                      {"GameOverYes", "REVIVE", HudStyle::Green}, {"GameOverX", "GIVE UP", HudStyle::Red})
                       .dialog;
    // Bug report: under the panel 2 send, 3 close.
    hub.BugReport = AddTwoChoiceDialog(ui, dialogs, "BugReport", "SOMETHING WENT WRONG",
                                       {"Text", "Send a report and restart?", 100, 32, std::nullopt},
                                       {"BugReportYes", "SEND", HudStyle::Green}, {"BugReportX", "CLOSE", HudStyle::Grey})
                        .dialog;
    // Coins-video offer.
    const TwoChoice video = AddTwoChoiceDialog(ui, dialogs, "WatchVideo", "NOT ENOUGH COINS",
                                               {"Text", "Watch a video for $5000?", 100, 32, std::nullopt},
                                               {"WatchVideoYes", "WATCH", HudStyle::Green},
                                               {"WatchVideoNo", "NO", HudStyle::Grey});
    hub.WatchVideoYes = video.first;
    hub.WatchVideoNo = video.second;
    hub.WatchVideo = video.dialog;
}

}  // namespace content::hud
