#pragma once
// The settings panel's intro button: a tap switches between showing every level's intro card and
// skipping the cards of levels already won (MonoLevelIntro::SkipWonIntros, kept in the preferences
// store). Its label says which, in the current language.
//
//   {"type": "MonoIntroToggle", "button": ".#Button", "label": "./Label#RichTextLabel"}

#include "game/ui/MonoToggleButton.h"

namespace Orrery::Source {

class MonoIntroToggle : public MonoToggleButton {
    ORRERY_TYPE(MonoIntroToggle, MonoToggleButton)

  protected:
    /// On: the cards of won levels are skipped.
    bool IsOn() const override;
    void Flip() override;
    const char* KeyOn() const override { return "intros_new"; }
    const char* KeyOff() const override { return "intros_all"; }
};

}  // namespace Orrery::Source
