#pragma once
// The in-play HUD: a progress bar showing how far the active receiver is towards its goal, and a score
// counter that rolls to the new value whenever the game's score changes.

#include <cstdint>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/content/ContentCheck.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Slider.h"

namespace Orrery::Source {

class MonoPanel;

class MonoPanelProgress : public Engine::CachedBehaviour,
                          public Engine::ITick,
                          public Engine::ITickFixed,
                          public Engine::IContentCheck {
    ORRERY_TYPE(MonoPanelProgress, Engine::CachedBehaviour)

    static constexpr std::string_view AnimKeyScoresAdd = "ScoresAdd";

    /// Before play: the score counter's animator, when set, has the "ScoresAdd" state.
    void CheckContent(Engine::ContentCheck& check) const override;

    MonoPanelProgress();
    static MonoPanelProgress& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static MonoPanelProgress* DefaultOrNull() noexcept { return _default.Get(); }

    Engine::Handle<MonoPanel> panel;
    Engine::Handle<Engine::Animator> animatorScoresCounter;
    Engine::Handle<Engine::Image> progressBar;
    Engine::Handle<Engine::Slider> progressBarSlider;
    Engine::Handle<Engine::RichTextLabel> textScoresCounter;
    /// Seconds the counter takes to roll to a new score.
    float scoresAnimTime = 0.5f;

    void Tick(float dt) override;
    void TickFixed(float) override {}
    void UpdateViewScoreCounter();
    /// The value the counter shows now.
    std::int32_t CurScores() const noexcept { return curScores; }

  protected:
    void Setup() override;

  private:
    void SetCurScores(int value) noexcept { curScores = value; }
    void ShowScores();

    std::int32_t curScores = 0;
    Engine::Tween tweenerScoresCounter;
    float skillIndicatorOffset = 0.0f;
    static inline Engine::Handle<MonoPanelProgress> _default;
};

}  // namespace Orrery::Source
