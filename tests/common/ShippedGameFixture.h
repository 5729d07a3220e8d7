#pragma once
// The shipped game scene on the headless backend, with views of the stand-ins the feedback tests read:
// the audio device's record of what was played and the haptics' record of its pulses.

#include <string>
#include <vector>

#include "backends/headless/HeadlessAudioDevice.h"
#include "backends/headless/HeadlessHaptics.h"
#include "common/SpineFixture.h"
#include "engine/audio/Audio.h"
#include "engine/input/Haptics.h"
#include "engine/scene/Scene.h"
#include "game/level/MonoSpawner.h"
#include "game/ui/MonoPanelStartMenu.h"

namespace Orrery::Testing {

class ShippedGameFixture : public SpineFixture {
  protected:
    ShippedGameFixture() { assets = ORRERY_ASSETS_DIR; }

    Headless::HeadlessAudioDevice& Sound() {
        return dynamic_cast<Headless::HeadlessAudioDevice&>(Engine::Audio::Device());
    }
    Headless::HeadlessHaptics& Haptic() {
        return dynamic_cast<Headless::HeadlessHaptics&>(*Engine::Haptics::Active());
    }

    /// The clips played since the record was last cleared, by file name without ".wav", in order.
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const Headless::HeadlessAudioDevice::PlayRecord& r : Sound().Played()) {
            const std::string path = r.clip.Get() ? r.clip->Path() : "";
            const std::size_t slash = path.rfind('/') + 1, dot = path.rfind('.');
            names.push_back(path.substr(slash, dot - slash));
        }
        return names;
    }
    /// How often `name` was played since the record was last cleared.
    int PlayedCount(const std::string& name) {
        int n = 0;
        for (const std::string& played : Played())
            n += played == name ? 1 : 0;
        return n;
    }

    /// Starts the game on level `index` (0-based) and into play through the start button, spawners off.
    void PlayLevel(int index) {
        StartGame();
        if (index != 0) Layer().ChooseLevel(index);
        GetScene().FindObjectOfType<Source::MonoPanelStartMenu>()->HandleButtonStartClick();
        StopSpawners();
        Frames(2, 0.02);
        Sound().ClearPlayed();
        Haptic().Clear();
    }
    /// The first level (0-based) with a component of type T, or -1; starts the game to look.
    template <class T>
    int FirstLevelWith() {
        if (!Source::LayerDefault::DefaultOrNull()) StartGame();
        for (std::size_t i = 0; i < Layer().levels.size(); ++i)
            if (Layer().levels[i].levelCtrl->Owner().GetComponentInChildren<T>(true))
                return static_cast<int>(i);
        return -1;
    }
    /// The first T in the current level.
    template <class T>
    T& InCurrentLevel() {
        T* found = Layer().CurLevel().levelCtrl->Owner().GetComponentInChildren<T>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }
};

}  // namespace Orrery::Testing
