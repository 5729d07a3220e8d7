#pragma once
// A model of how a level of walls, holes and force fields plays, for the level generator: the game's
// own rules on the floor's plane, without the engine. The generator proves its levels with it on every
// build, in the game too, where the headless runner's child runs are out of reach (a phone, a browser).
//
// It follows the game step for step: frames of 1/60 s with physics steps of 0.02 s between them, balls
// launched by the spawner's frame clock, pushed by the fields they touched at the last step, swept
// against the walls (stopping 0.01 inside, bouncing with their speed kept), removed by holes, by each
// other, past the floor's edge, and counted by the receiver; a drag moves its field with the pointer one
// frame at a time, as the runner's drag does, and the level's rectangle clamps it. The physics itself
// is not Bullet's, so a run near a wall's corner or a hole's rim can end otherwise in the game: the
// generator keeps to moves whose neighbours win too, and the play tests play its levels in the game.
//
// Only IEEE double arithmetic (+ − × ÷ √) and float sums where the game sums floats: the same results
// in every build.

#include <cstdint>
#include <memory>
#include <vector>

namespace Orrery::Source {

/// A box on the floor: centre and half extents (x, z).
struct ModelBox {
    double x = 0.0, z = 0.0, hx = 0.0, hz = 0.0;
};

/// A trigger a ball's centre is inside while nearer than `reach` (on the floor's plane) to (x, z).
struct ModelDisc {
    double x = 0.0, z = 0.0, reach = 0.0;
};

struct ModelField {
    double x = 0.0, z = 0.0;          // where it starts
    double pushX = 0.0, pushZ = 0.0;  // its forward (a unit vector)
    double force = 5.0;               // units per second squared
    double reach = 0.0;               // a ball's centre is pushed while this near
};

/// One section, in its own coordinates.
struct ModelSection {
    double spawnX = 0.0, spawnZ = 0.0;    // the spawn point
    double launchX = 0.0, launchZ = 1.0;  // the launch direction (a unit vector)
    float period = 1.5f;                  // seconds between balls
    ModelBox receiver;                    // its trigger, grown by nothing: a ball counts when it touches it
    int required = 3;
    std::vector<ModelBox> walls;
    std::vector<ModelDisc> holes;
    std::vector<ModelField> fields;
    ModelBox floor;  // a ball whose centre leaves it is lost
};

struct ModelRules {
    double ballSpeed = 4.0;
    double ballRadius = 0.25;
    double fixedStep = 0.02;
    /// The frame time as the runner's float frame time adds it up.
    double frame = static_cast<double>(1.0f / 60.0f);
    /// How long the generator's drags take.
    double dragSeconds = 0.5;
    /// Where a field may stand (the level's rectangle, section coordinates).
    ModelBox clamp{0.0, 0.0, 4.2, 7.5};
    /// Seconds a section may take before a run gives up on it.
    double sectionSeconds = 25.0;
};

/// A drag: a section's field to (x, z) of that section, `t` seconds after play starts (a solution
/// script's time, counted as the runner counts it), over `seconds`.
struct ModelMove {
    int section = 0;
    int field = 0;
    double t = 0.0;
    double x = 0.0, z = 0.0;
    double seconds = 0.5;
};

/// Where a field ends when dragged from (fromX, fromZ) toward (x, z) and let go: the runner's pointer
/// reaches the target in the frame it is let go, which no longer moves the field.
void DragEnd(const ModelRules& rules, double fromX, double fromZ, double& x, double& z);

/// The way one ball goes with the fields standing at `fieldX`, `fieldZ` (one per field).
struct ModelPath {
    bool received = false;
    /// The stream meets itself: a later ball reaches a place an earlier one is still at.
    bool crossesItself = false;
    /// Physics steps from the launch to the receiver (or to the ball's loss).
    std::int32_t steps = 0;
    /// How near the way comes to where the game's physics could differ: bounces off a wall's corner,
    /// the least distance it keeps from a hole's reach, and the least depth it goes into a field it
    /// touches (a field only grazed pushes by a hair).
    std::int32_t corners = 0;
    double holeMargin = 1e9;
    double fieldGraze = 1e9;
    /// The fields it touched, one bit each.
    std::uint32_t touched = 0;
    bool Wins() const noexcept { return received && !crossesItself; }
};
/// `trail`, when given, receives the ball's centre after every step, (x, z) pairs one after another.
ModelPath TracePath(const ModelSection& section, const ModelRules& rules, const std::vector<double>& fieldX,
                    const std::vector<double>& fieldZ, std::vector<double>* trail = nullptr);

/// A level played with `moves` from the start of play.
struct ModelRun {
    bool won = false;
    /// Seconds of play at which each section was completed (as far as the run got).
    std::vector<double> completedAt;
    /// Balls the active sections lost (holes, collisions, the edge).
    std::int32_t lost = 0;
};
/// `late` > 0 plays every move that many seconds late, counted from its section's opening, as it opened
/// in `base` (an on-time run of the same moves).
ModelRun PlayLevel(const std::vector<ModelSection>& sections, const ModelRules& rules,
                   const std::vector<ModelMove>& moves, double late = 0.0, const ModelRun* base = nullptr);

/// PlayLevel a number of frames at a time (the generator plays a level between a game's frames). The
/// sections, rules, moves and base run must outlive it.
class ModelPlay {
  public:
    ModelPlay(const std::vector<ModelSection>& sections, const ModelRules& rules,
              const std::vector<ModelMove>& moves, double late = 0.0, const ModelRun* base = nullptr);
    ~ModelPlay();
    ModelPlay(const ModelPlay&) = delete;
    ModelPlay& operator=(const ModelPlay&) = delete;
    /// Plays up to `frames` more frames; true once the run is over (won, or out of time).
    bool Advance(std::int64_t frames);
    const ModelRun& Result() const noexcept;

  private:
    class State;
    std::unique_ptr<State> state_;
};

}  // namespace Orrery::Source
