#pragma once
// Timed input for the headless runner: pointer presses, moves and releases at pixel positions, taps on
// UI objects by name, key presses, and drags of scene objects to points on the floor. Times are seconds from
// the moment the script starts. Format: docs/sim.md. Reading (InputScript.cpp) needs nothing of the
// engine but its key and vector types; checking targets and playing (ScriptPlayer.cpp) need the scene.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace Orrery::Headless {
class HeadlessPlatform;
}
namespace Orrery::Engine {
class Button;
class Scene;
class SceneObject;
}  // namespace Orrery::Engine

namespace Orrery::Sim {

class LateTiming;

struct ScriptStep {
    enum class Kind { Down, Move, Up, Tap, Drag, Key };
    Kind kind = Kind::Down;
    double t = 0.0;
    /// Down, Move, Up: pixels, (0, 0) at the bottom left.
    Engine::Vec2 position{0.0f};
    /// Tap: the UI object's name. Drag, and Down when given one: the scene object's path from the
    /// scene's roots.
    std::string target;
    /// Drag: the floor point (x, z) and how long the drag takes.
    Engine::Vec2 to{0.0f};
    double seconds = 0.5;
    /// Where the step is in its file ("/events/3"), for problems found after loading.
    std::string pointer;
    /// Key: the key pressed.
    Engine::Key key = Engine::Key::Escape;
};

struct InputScript {
    std::vector<ScriptStep> steps;
    /// The runner taps a level's intro card as soon as it opens (the object form's "tapIntroCards");
    /// false leaves the card to the script.
    bool tapIntroCards = true;
    /// The file the script was read from.
    std::filesystem::path file;
    /// Largest script file read (4 MiB: some half an hour of recorded dragging), so that no file named
    /// as a script can take the runner's memory.
    static constexpr std::size_t maxBytes = std::size_t{4} << 20;
    /// Reads a script file of at most `limit` bytes; problems (a file that is not a regular file, is
    /// larger, or is not a script) are a ContentError of "file: /pointer: message" lines.
    static InputScript Load(const std::filesystem::path& file, std::size_t limit = maxBytes);
    /// The same from `text`, read as the file `file` (problems name it).
    static InputScript Parse(std::string_view text, const std::filesystem::path& file);
    /// Checks, before play, that every tap names a UI object of `scene` (active or not) and every drag
    /// a scene object; a ContentError of "file: /pointer: message" lines otherwise.
    void CheckTargets(const Engine::Scene& scene) const;
};

/// Plays a script frame by frame on the headless platform. A level's intro card is tapped for the
/// script as soon as it opens (unless the script says "tapIntroCards": false), so that a script that
/// taps the menu's start button begins play as it did before the card, two frames later.
class ScriptPlayer {
  public:
    /// Plays `script` from `now`; with `timing` (kept by the caller) its steps fall due when it says.
    void Start(InputScript script, double now, const LateTiming* timing = nullptr);
    /// Queues the input due by `now`; call once per frame before the frame runs.
    void Frame(Headless::HeadlessPlatform& platform, Engine::Scene& scene, double now);
    bool Done() const noexcept { return next_ >= script_.steps.size() && !dragging_ && !tapUp_; }
    bool Running() const noexcept { return running_; }
    void Stop() noexcept { running_ = false; }

    /// The button that begins play from the open intro card, or nullptr while no card is open.
    static const Engine::Button* IntroBegin();
    /// Centre of a button in screen pixels (overlay canvases: world units are pixels).
    static Engine::Vec2 CentreOf(const Engine::Button& button);
    /// Centre of the UI object named `name` in screen pixels (the first such object, tree order).
    static Engine::Vec2 UiCentre(Engine::Scene& scene, const std::string& name);
    /// Screen pixels of a world point seen by the game camera.
    static Engine::Vec2 ScreenOf(Engine::Vec3 world);
    /// The floor point under (x, z), found with a ray against the "Floor" layer (y 0 without floor).
    static Engine::Vec3 FloorPoint(Engine::Scene& scene, Engine::Vec2 xz);

  private:
    /// The scene object at `path` (names from the scene's roots); EngineError when there is none.
    static Engine::SceneObject& ObjectAt(Engine::Scene& scene, const std::string& path);

    InputScript script_;
    const LateTiming* timing_ = nullptr;
    double start_ = 0.0;
    std::size_t next_ = 0;
    bool running_ = false;
    bool tapUp_ = false;
    Engine::Vec2 tapAt_{0.0f};
    bool dragging_ = false;
    double dragStart_ = 0.0, dragSeconds_ = 0.0;
    Engine::Vec2 dragFrom_{0.0f}, dragTo_{0.0f};
};

}  // namespace Orrery::Sim
