#pragma once
// Plays the game as a person would: taps start on the main menu (and the level's intro card), plays the
// current level's solution script (assets/levels/<level>.solution.json, or the one a generated level
// carries), taps continue on the win panel, level after level.

#include <filesystem>
#include <optional>
#include <string>

#include "InputScript.h"
#include "LateTiming.h"

namespace Orrery::Sim {

class Autoplay {
  public:
    /// `solution`, when given, is played for every level instead of the level's own script.
    explicit Autoplay(std::filesystem::path assets, std::filesystem::path solution = {})
        : assets_(std::move(assets)), solutionFile_(std::move(solution)) {}
    /// Plays `script` for every level instead of a solution file (a shared level's own solution).
    void UseSolution(InputScript script) { solutionScript_ = std::move(script); }
    /// Plays every drag late as `timing` says (a slower player), instead of on time.
    void PlayLate(LateTiming timing) { late_ = std::move(timing); }
    /// The first tap on the main menu goes to the button named `name` ("ButtonDaily") instead of start,
    /// once it can be tapped; start afterwards.
    void FirstTap(std::string name) { firstTap_ = std::move(name); }
    /// Queues this frame's input; call before each frame.
    void Frame(Headless::HeadlessPlatform& platform, Engine::Scene& scene, double now);
    /// What a person taps on the main menu to play: the menu's Play button, then the level's intro card
    /// when the scene has one; the start button otherwise. nullptr when there is none.
    static const Engine::Button* StartButton(const Engine::Scene& scene);
    /// The level (0-based place in the cycle) whose objects the script's steps name first; -1 when they
    /// name none (a recording of pointer positions, say).
    static int LevelOf(const InputScript& script, const Engine::Scene& scene);
    /// Loads every level's solution and checks its targets against `scene`, before play; a ContentError
    /// listing the problems otherwise.
    void CheckSolutions(const Engine::Scene& scene) const;

  private:
    enum class Phase { Idle, Playing, Won };
    void Tap(Headless::HeadlessPlatform& platform, Engine::Vec2 at);
    void StartSolution(InputScript script, Engine::Scene& scene, double now);

    std::filesystem::path assets_;
    std::filesystem::path solutionFile_;
    std::optional<InputScript> solutionScript_;
    ScriptPlayer solution_;
    std::optional<LateTiming> late_;
    std::string firstTap_;
    double playStart_ = 0.0;
    Phase phase_ = Phase::Idle;
    double waitUntil_ = 0.0;
    bool tapUp_ = false;
    Engine::Vec2 tapAt_{0.0f};
};

}  // namespace Orrery::Sim
