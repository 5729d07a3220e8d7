// The settings pages on the shipped game scene, used with taps and drags as a player uses them: the
// volume sliders set the music's and the effects' volume (the music on the device follows, the effects
// are previewed at the new volume) and keep them for the next launch; each toggle flips its setting,
// its label and what the setting does; a page gives the card back when it or the settings close.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "common/ShippedGameFixture.h"
#include "engine/audio/Audio.h"
#include "engine/camera_rig/CameraBrain.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/BestFitText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/camera_input/MonoCamera.h"
#include "game/feedback/MonoMusic.h"
#include "game/services/AccessSettings.h"
#include "game/services/HapticSettings.h"
#include "game/services/SoundSettings.h"
#include "game/ui/MonoGameFlow.h"
#include "game/ui/MonoPanel.h"
#include "game/ui/MonoPanelStartMenu.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

constexpr const char* Settings = "Canvas/Settings";

class SettingsPagesTest : public Orrery::Testing::ShippedGameFixture {
  public:
    // For the toggles' table, which plays the game to see what a setting does.
    using ShippedGameFixture::Frames;
    using ShippedGameFixture::Haptic;
    using ShippedGameFixture::WinCurrentLevel;

    SettingsPagesTest() { AccessSettings::Reset(); }
    ~SettingsPagesTest() override {
        app.Stop();
        AccessSettings::Reset();
    }

    SceneObject& At(const std::string& path) {
        SceneObject* object = GetScene().Find(path);
        if (!object) throw std::runtime_error("no scene object at " + path);
        return *object;
    }
    Rect ScreenRect(const std::string& path) {
        return RectTransform::Of(At(path).GetTransform()).WorldRect();
    }
    /// A point `fraction` of the way across the object at `path`, half-way up.
    Vec2 Across(const std::string& path, float fraction) {
        const Rect r = ScreenRect(path);
        return Vec2(r.x + r.width * fraction, r.y + r.height * 0.5f);
    }
    void Tap(const std::string& path, float fraction = 0.5f) {
        const Vec2 at = Across(path, fraction);
        platform.PointerDown(at);
        Frames(1);
        platform.PointerUp(at);
        Frames(30);  // a page has slid in
    }
    /// Down at `from`, along the object to `to` (fractions of its width) in ten moves, up.
    void Drag(const std::string& path, float from, float to) {
        platform.PointerDown(Across(path, from));
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            platform.PointerMove(Across(path, from + (to - from) * static_cast<float>(i) / 10.0f));
            Frames(1);
        }
        platform.PointerUp(Across(path, to));
        Frames(2);
    }
    /// From the main menu to the settings and on them to the page `page` ("Sound", "Access").
    void OpenPage(const std::string& page) {
        Tap("Canvas/Menu/ButtonMenuSettings");
        Tap(std::string(Settings) + "/Card/Button" + page + "Page");
    }
    std::string Text(const std::string& path) { return At(path).GetComponent<RichTextLabel>()->Text(); }
    MonoMusic& Music() { return *MonoMusic::DefaultOrNull(); }
    void Play() {
        GetScene().FindObjectOfType<MonoPanelStartMenu>()->HandleButtonStartClick();
        Frames(2);
    }
};

TEST_F(SettingsPagesTest, TheSlidersSetTheMusicAndTheEffectsAndKeepThemForTheNextLaunch) {
    StartGame();
    Frames(60);
    OpenPage("Sound");
    const std::string music = std::string(Settings) + "/Sound/Card/MusicVolume";
    const std::string effects = std::string(Settings) + "/Sound/Card/EffectsVolume";
    EXPECT_EQ(Text(music + "/Label"), "Music 80%");
    EXPECT_EQ(Text(effects + "/Label"), "Effects 100%");

    Drag(music + "/SliderMusic", 0.8f, 0.3f);
    EXPECT_FLOAT_EQ(SoundSettings::MusicVolume(), 0.3f);
    EXPECT_EQ(Text(music + "/Label"), "Music 30%");
    Frames(120);  // any fade has ended
    EXPECT_NEAR(Sound().Volume(Music().CurrentVoice()), Music().volume * 0.3f, 1e-4f) << "the music follows";
    EXPECT_FLOAT_EQ(SoundSettings::EffectsVolume(), 1.0f) << "the effects keep theirs";

    Sound().ClearPlayed();
    Tap(effects + "/SliderEffects", 0.2f);
    EXPECT_FLOAT_EQ(SoundSettings::EffectsVolume(), 0.2f);
    EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.2f) << "the effects follow";
    EXPECT_EQ(PlayedCount("ball_received"), 1) << "the new volume is heard";
    EXPECT_FLOAT_EQ(SoundSettings::MusicVolume(), 0.3f) << "the music keeps its";

    app.Stop();
    std::ifstream kept(saves.Path() / ".preferences" / "preferences.json");
    const nlohmann::json saved = nlohmann::json::parse(kept);
    EXPECT_FLOAT_EQ(saved.at("MusicVolume").at("value").get<float>(), 0.3f) << "kept for the next launch";
    EXPECT_FLOAT_EQ(saved.at("SoundVolume").at("value").get<float>(), 0.2f) << "kept for the next launch";
}

TEST_F(SettingsPagesTest, EachToggleFlipsItsSettingItsLabelAndWhatItDoes) {
    struct Case {
        const char* page;
        const char* button;
        bool (*setting)();
        /// Whether what the setting does is seen in the game, from the main menu.
        bool (*seen)(SettingsPagesTest&);
    };
    const Case cases[] = {
        {"Sound", "ButtonVibration", &HapticSettings::Enabled,
         [](SettingsPagesTest& t) {
             t.Play();
             t.Haptic().Clear();
             t.WinCurrentLevel();
             t.Frames(2);
             return !t.Haptic().Pulses().empty();  // the win's pulse
         }},
        {"Access", "ButtonReduceMotion", &AccessSettings::ReduceMotion,
         [](SettingsPagesTest&) { return MonoCamera::Default().cameraBrain->BlendTime() == 0.0f; }},
        {"Access", "ButtonLargerText", &AccessSettings::LargerText,
         [](SettingsPagesTest&) { return BestFitText::TextScale() == AccessSettings::LargerTextScale; }},
        {"Access", "ButtonLeftHanded", &AccessSettings::LeftHanded,
         [](SettingsPagesTest& t) {
             t.Play();
             t.Frames(60);  // the HUD is in place
             const Rect pause = t.ScreenRect("Canvas/Progress/ButtonPause");
             return pause.x + pause.width / 2.0f < static_cast<float>(Screen::Width()) / 2.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (const bool first : {true, false}) {  // on and back off, each seen from a fresh launch
            StartGame();
            Frames(60);
            OpenPage(c.page);
            const std::string button = std::string(Settings) + "/" + c.page + "/Card/" + c.button;
            const bool was = c.setting();
            EXPECT_EQ(Text(button + "/State"), was ? "On" : "Off");
            Tap(button);
            EXPECT_NE(c.setting(), was);
            EXPECT_EQ(Text(button + "/State"), was ? "Off" : "On");
            Tap(std::string(Settings) + "/" + c.page + "/Card/Button" + c.page + "Back");
            Tap(std::string(Settings) + "/Card/ButtonSettingsBack");
            EXPECT_EQ(c.seen(*this), c.setting()) << (first ? "after the first tap" : "after the second");
            app.Stop();
        }
    }
}

TEST_F(SettingsPagesTest, APageTakesTheCardsPlaceUntilItOrTheSettingsClose) {
    StartGame();
    Frames(60);
    SceneObject& card = At(std::string(Settings) + "/Card");
    MonoPanel& sound = *At(std::string(Settings) + "/Sound").GetComponent<MonoPanel>();
    OpenPage("Sound");
    EXPECT_FALSE(card.ActiveSelf());
    EXPECT_EQ(sound.CurState(), MonoPanel::State::Opened);
    Tap(std::string(Settings) + "/Sound/Card/ButtonSoundBack");
    EXPECT_TRUE(card.ActiveSelf());
    EXPECT_EQ(sound.CurState(), MonoPanel::State::Closed);

    // Escape closes the whole settings from a page; they open on the card next time.
    Tap(std::string(Settings) + "/Card/ButtonSoundPage");
    platform.PressKey(Key::Escape);
    Frames(30);
    EXPECT_EQ(sound.CurState(), MonoPanel::State::Closed);
    EXPECT_NE(At(Settings).GetComponent<MonoPanel>()->CurState(), MonoPanel::State::Opened);
    Tap("Canvas/Menu/ButtonMenuSettings");
    EXPECT_TRUE(card.ActiveSelf());
    EXPECT_EQ(sound.CurState(), MonoPanel::State::Closed);
}

}  // namespace
