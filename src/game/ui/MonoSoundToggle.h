#pragma once
// The pause panel's sound button: a tap mutes all sound, music included, or brings it back at the volumes
// the player chose (the same setting, kept in the preferences store, that the M key changes). Its label
// shows the current state in the current language and follows changes made elsewhere.
//
//   {"type": "MonoSoundToggle", "button": ".#Button", "label": "./Label#RichTextLabel"}

#include "game/ui/MonoToggleButton.h"

namespace Orrery::Source {

class MonoSoundToggle : public MonoToggleButton {
    ORRERY_TYPE(MonoSoundToggle, MonoToggleButton)

  protected:
    bool IsOn() const override;
    void Flip() override;
    const char* KeyOn() const override { return "sound_on"; }
    const char* KeyOff() const override { return "sound_off"; }
};

}  // namespace Orrery::Source
