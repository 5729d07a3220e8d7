#pragma once
// One of the settings panel's volume rows: a slider in tenths and a label saying what it sets and how
// loud ("Music 80%"), for the effects' or the music's volume (SoundSettings). Moving it while the sound
// is muted unmutes it (the player wants to hear it). Each step of the effects' slider plays `preview`
// at the new volume, so the player hears what they chose; the music is heard as it is. The slider and
// the label follow changes made elsewhere and the language.
//
//   {"type": "MonoVolumeSlider", "channel": "Music", "slider": "./Slider#Slider",
//    "label": "./Label#RichTextLabel", "labelKey": "music_volume"}

#include <cstdint>
#include <string>

#include "engine/content/ContentCheck.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Slider.h"
#include "game/services/AudioPlayData.h"

namespace Orrery::Source {

class MonoVolumeSlider : public Engine::CachedBehaviour, public Engine::ITick, public Engine::IContentCheck {
    ORRERY_TYPE(MonoVolumeSlider, Engine::CachedBehaviour)

    enum class Channel : std::int32_t { Effects = 0, Music = 1 };
    /// Steps of the slider from silent to full.
    static constexpr int Steps = 10;

    Channel channel = Channel::Effects;
    Engine::Handle<Engine::Slider> slider;
    Engine::Handle<Engine::RichTextLabel> label;
    /// The label's text, with {0} the volume in per cent.
    std::string labelKey = "effects_volume";
    /// Played at each step of the effects' slider (silent without a clip).
    AudioPlayData preview;

    /// The volume it sets, 0..1.
    float Volume() const noexcept;
    /// Sets the volume from the slider's step `step` (0..Steps), saved and applied.
    void HandleValueChanged(float step);
    /// Follows the setting and the language.
    void Tick(float dt) override;
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void Setup() override;
    void HandleEnable() override;

  private:
    void Refresh();

    int shownPercent = -1;
    std::string shownLanguage;
};

}  // namespace Orrery::Source

ORRERY_ENUM_NAMES(Orrery::Source::MonoVolumeSlider::Channel, {"Effects", 0}, {"Music", 1})
