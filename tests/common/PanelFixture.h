#pragma once
// A running app with what panels need around them: the game layer with the log, deferred-operation and
// sound-pool services (no level cycle), a game camera to hold pooled sources, game data with default show and
// hide sounds, and a root canvas. Panels made here scale in over "Panel In" and out over "Panel Out" (half a
// second each).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/UiFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"
#include "engine/render/Camera.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/DataGameMain.h"
#include "game/core/LayerDefault.h"
#include "game/services/ProcessorDebug.h"
#include "game/services/ProcessorDeferredOperation.h"
#include "game/services/ProcessorSoundPool.h"
#include "game/ui/MonoPanel.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Testing {

/// The game layer with the three services panels use and nothing else at Setup.
class PanelLayer : public Source::LayerDefault {
  public:
    using LayerDefault::LayerDefault;
    void Setup() override {
        Add<Source::ProcessorDebug>();
        Add<Source::ProcessorDeferredOperation>();
        Add<Source::ProcessorSoundPool>();
    }
};

class PanelFixture : public UiFixture {
  protected:
    PanelFixture() : UiFixture(NoLayer{}) {
        StartLayerOf<PanelLayer>();
        Engine::SceneObject& camObject = GetScene().CreateObject("Main Camera");
        camObject.AddComponent<Source::MonoCamera>().cam = &camObject.AddComponent<Engine::Camera>();

        showClip = Clip("show.wav");
        hideClip = Clip("hide.wav");
        data.audioOnPanelShow.clip = showClip.get();
        data.audioOnPanelHide.clip = hideClip.get();
        data.Plug();

        canvas = &RootCanvas();
        fadeIn.AddChannel("", "Transform.localScale", Engine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
        fadeOut.AddChannel("", "Transform.localScale",
                           Engine::AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f));
    }

    Source::LayerDefault& GameLayer() { return static_cast<Source::LayerDefault&>(*app.GetLayer()); }

    /// A tenth of a second of sound.
    static std::unique_ptr<Engine::AudioClip> Clip(const std::string& name) {
        const std::vector<std::int16_t> samples(4410, 1000);
        return Engine::AudioClip::FromWav(Engine::WavWriter::Encode(samples, 44100), name);
    }

    /// A panel node under the canvas with its animator, not yet bound to the layer.
    Source::MonoPanel& MakePanel(std::string name, Engine::Transform* parent = nullptr) {
        Engine::RectTransform& node = Node(std::move(name), parent ? parent : &canvas->GetTransform());
        auto& animator = node.Owner().AddComponent<Engine::Animator>();
        animator.AddState("Panel In", &fadeIn, false);
        animator.AddState("Panel Out", &fadeOut, false);
        auto& panel = node.Owner().AddComponent<Source::MonoPanel>();
        panel.animator = &animator;
        return panel;
    }

    /// A UI state controller over five panels named after their screens, all set up (hidden).
    Source::MonoUI& MakeUI() {
        Source::MonoUI& ui = GetScene().CreateObject("UI").AddComponent<Source::MonoUI>();
        for (auto [field, name] : {std::pair{&Source::MonoUI::panelMainMenu, "Main Menu"},
                                   {&Source::MonoUI::panelProgress, "Progress"},
                                   {&Source::MonoUI::panelJoystick, "Joystick"},
                                   {&Source::MonoUI::panelLevelWin, "Win"},
                                   {&Source::MonoUI::panelLevelFailed, "Failed"}}) {
            Source::MonoPanel& panel = MakePanel(name);
            panel.Bind(GameLayer());
            ui.*field = &panel;
        }
        ui.Bind(GameLayer());
        return ui;
    }

    /// Sources of the sound pool playing `clip` now.
    static int Playing(const Engine::AudioClip* clip) {
        int n = 0;
        for (const auto& item : Source::ProcessorSoundPool::Default().SoundPool())
            if (const Engine::AudioSource* s = item.audioSource.Get();
                s && s->IsPlaying() && s->Clip() == clip)
                ++n;
        return n;
    }

    static std::size_t DeferredCount() {
        return Source::ProcessorDeferredOperation::Default().Items().size();
    }

    std::unique_ptr<Engine::AudioClip> showClip, hideClip;
    Source::DataGameMain data;
    Engine::Canvas* canvas = nullptr;
    Engine::AnimationClip fadeIn, fadeOut;
};

}  // namespace Orrery::Testing
