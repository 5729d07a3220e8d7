/*
 * Keeps a slider and a text label in step with one of two stored volumes. A move of the slider
 * goes through HandleValueChanged into SoundSettings, and Refresh then writes the stored value
 * back to both widgets. Tick compares the stored volume and the language with what was last shown,
 * so a change made elsewhere reaches the widgets through the same Refresh.
 */
#include "game/ui/MonoVolumeSlider.h"

#include <cmath>

#include "engine/core/FieldTraits.h"
#include "game/services/SoundSettings.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoVolumeSlider, "Orrery.Source.MonoVolumeSlider") {
    type.Field("channel", &MonoVolumeSlider::channel);
    type.Field("slider", &MonoVolumeSlider::slider);
    type.Field("label", &MonoVolumeSlider::label);
    type.Field("labelKey", &MonoVolumeSlider::labelKey);
    type.Field("preview", &MonoVolumeSlider::preview);
}

float MonoVolumeSlider::Volume() const noexcept {
    return channel == Channel::Music ? SoundSettings::MusicVolume() : SoundSettings::EffectsVolume();
}

void MonoVolumeSlider::Setup() {
    if (Slider* s = slider.Get()) {
        s->SetMinValue(0.0f);
        s->SetMaxValue(static_cast<float>(Steps));
        s->SetWholeNumbers(true);
        // Set silently and before the handler is subscribed, so that showing the stored volume is
        // not taken for a move by the player, which would unmute the sound.
        s->SetValueWithoutNotify(std::round(Volume() * Steps));
        s->OnValueChanged() += Delegate<void(float)>::Member<&MonoVolumeSlider::HandleValueChanged>(this);
    }
}

void MonoVolumeSlider::HandleEnable() {
    CachedBehaviour::HandleEnable();
    Refresh();
}

void MonoVolumeSlider::HandleValueChanged(float step) {
    // Step 7 gives 0.7; the division must be in floating point, or every step below full would
    // become 0.
    const float volume = std::round(step) / static_cast<float>(Steps);
    if (SoundSettings::Muted()) SoundSettings::SetMuted(false);
    if (channel == Channel::Music) {
        SoundSettings::SetMusicVolume(volume);
    } else {
        SoundSettings::SetEffectsVolume(volume);
        preview.PlayIfAuthored(ProcessorSoundPool::PoolLevel::Global);
    }
    Refresh();
}

void MonoVolumeSlider::Tick(float /*dt*/) {
    // Compared in whole per cent, as the label shows it, so a smaller change costs no rewrite.
    if (static_cast<int>(std::lround(Volume() * 100.0f)) != shownPercent ||
        LocalizationManager::Language() != shownLanguage)
        Refresh();
}

void MonoVolumeSlider::Refresh() {
    shownPercent = static_cast<int>(std::lround(Volume() * 100.0f));
    shownLanguage = LocalizationManager::Language();
    // A volume between steps is shown at the nearest one and stays as stored: 0.84 puts the slider
    // at 8 while the label says 84.
    if (Slider* s = slider.Get()) s->SetValueWithoutNotify(std::round(Volume() * Steps));
    if (RichTextLabel* l = label.Get()) l->SetText(LocalizationManager::Localize(labelKey, {shownPercent}));
}

void MonoVolumeSlider::CheckContent(ContentCheck& check) const {
    if (!slider.Get()) check.FieldError("slider", "the slider that sets the volume is not set");
    if (!label.Get()) check.FieldError("label", "the label showing the volume is not set");
}

}  // namespace Orrery::Source
