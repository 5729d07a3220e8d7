#pragma once
// A settings row that turns one on/off setting on or off with a tap: vibration (HapticSettings) or one of
// the access settings (AccessSettings). The change is saved and applied at once. Its label says the
// setting and its state in the current language ("Vibration on") and follows changes made elsewhere.
//
//   {"type": "MonoSettingToggle", "setting": "LeftHanded", "button": ".#Button",
//    "label": "./Label#RichTextLabel", "onKey": "left_handed_on", "offKey": "left_handed_off"}

#include <cstdint>
#include <string>

#include "engine/content/ContentCheck.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Source {

class MonoSettingToggle : public Engine::CachedBehaviour, public Engine::ITick, public Engine::IContentCheck {
    ORRERY_TYPE(MonoSettingToggle, Engine::CachedBehaviour)

    enum class Setting : std::int32_t { Haptics = 0, ReduceMotion = 1, LargerText = 2, LeftHanded = 3 };

    Setting setting = Setting::Haptics;
    Engine::Handle<Engine::Button> button;
    Engine::Handle<Engine::RichTextLabel> label;
    /// The label's text while the setting is on, and while it is off.
    std::string onKey;
    std::string offKey;

    /// Whether the setting is on now.
    bool On() const noexcept;
    /// Turns the setting over, saved and applied.
    void Toggle();
    /// Rewrites the label when the setting or the language changed since it was last written.
    void Tick(float dt) override;
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void Setup() override;
    void HandleEnable() override;

  private:
    void Refresh();

    bool shownOn = false;
    std::string shownLanguage;
};

}  // namespace Orrery::Source

ORRERY_ENUM_NAMES(Orrery::Source::MonoSettingToggle::Setting, {"Haptics", 0}, {"ReduceMotion", 1},
                  {"LargerText", 2}, {"LeftHanded", 3})
