/*
 * Proves a level by playing it in a model. The constructor reads the level into the State's model
 * and starts Run, a coroutine that Work resumes in slices. Run goes section by section, keeps the
 * drag that completes each one soonest, then replays all the kept moves late to get the par and
 * writes the solution text. Run and Fail leave their outcome in the shared State and set `done`,
 * which Result requires.
 */
#include "game/editor/EditorProof.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "game/core/ParRule.h"
#include "game/editor/EditorLevelFile.h"
#include "game/levelgen/DragGrid.h"
#include "game/levelgen/LevelModel.h"
#include "game/levelgen/LevelPieces.h"
#include "game/levelgen/PlayModel.h"
#include "game/levelgen/SlicedWork.h"
#include "game/levelgen/SolutionText.h"

namespace Orrery::Source {

namespace {

// A level's first drag waits for its camera; a later section's for the blend to its camera (as the
// solver times them).
constexpr double FirstMoveAt = 1.0;
constexpr double LaterMoveAfter = 1.2;
// From launch to play (menus), for the time limit.
constexpr double MenuAllowance = 2.0;
// Frames of a run played between two questions whether to go on.
constexpr std::int64_t FramesASlice = 20;

double Round2(double t) {
    return std::round(t * 100.0) / 100.0;
}

// The place is in the section's own coordinates; the section's origin is added only when the
// solution is written.
struct Candidate {
    int field = -1;  // -1: no drag
    double x = 0.0, z = 0.0;
};

}  // namespace

// Run keeps using `this` between its pauses, so the State must not change address; the unique_ptr
// sees to that.
struct EditorProof::State {
    LevelModel model;
    std::string levelName;
    ProofResult result;
    bool done = false;
    std::int64_t runsDone = 0, runsTotal = 1;
    SlicedWork work;

    SlicedWork Run();
    bool Fail(int section, const std::string& why) {
        // Starts from an empty result, so a par already stored is wiped when a later check fails.
        result = ProofResult();
        result.failedSection = section;
        result.why = why;
        done = true;
        return false;
    }
};

SlicedWork EditorProof::State::Run() {
    const std::vector<double> xs = GridAxis(model.rules.clamp.x, model.rules.clamp.hx * 2, SingleDragSpacing);
    const std::vector<double> zs = GridAxis(model.rules.clamp.z, model.rules.clamp.hz * 2, SingleDragSpacing);
    runsTotal = 3;  // the late replays
    // One run without a drag, plus one for each field at each grid point: 2 fields on a 5 by 7
    // grid make 71 runs.
    for (const ModelSection& s : model.sections)
        runsTotal += 1 + static_cast<std::int64_t>(s.fields.size() * xs.size() * zs.size());

    // The first k + 1 sections, for the runs that search section k.
    std::vector<std::vector<ModelSection>> firstOnes;
    for (std::size_t k = 0; k < model.sections.size(); ++k)
        firstOnes.emplace_back(model.sections.begin(),
                               model.sections.begin() + static_cast<std::ptrdiff_t>(k + 1));

    std::vector<ModelMove> moves;
    ModelRun run;
    for (std::size_t k = 0; k < model.sections.size(); ++k) {
        // Later sections are timed from the best run so far: if the previous section was completed
        // at 9.456, the drag starts at 10.66. That entry exists because a section without a
        // completing run ends the proof.
        const double t = k == 0 ? FirstMoveAt : Round2(run.completedAt[k - 1] + LaterMoveAfter);
        // Playing without a drag comes first, and only a strictly sooner run replaces the best, so
        // it wins ties.
        std::vector<Candidate> candidates = {Candidate{}};
        for (std::size_t f = 0; f < model.sections[k].fields.size(); ++f)
            for (double x : xs)
                for (double z : zs)
                    candidates.push_back({static_cast<int>(f), x, z});
        double soonest = 1e18;
        Candidate best;
        ModelRun bestRun;
        bool found = false;
        for (const Candidate& c : candidates) {
            // Moves chosen for earlier sections are fixed; the search adds at most one drag for
            // this section and never goes back.
            std::vector<ModelMove> trial = moves;
            if (c.field >= 0)
                trial.push_back({static_cast<int>(k), c.field, t, c.x, c.z, model.rules.dragSeconds});
            ModelPlay play(firstOnes[k], model.rules, trial);
            while (!play.Advance(FramesASlice))
                co_await SlicedWork::Pause{};
            const ModelRun& played = play.Result();
            ++runsDone;
            // Section k was completed only if the run has an entry at index k.
            if (played.completedAt.size() > k && played.completedAt[k] < soonest) {
                soonest = played.completedAt[k];
                best = c;
                bestRun = played;
                found = true;
            }
        }
        if (!found) {
            Fail(static_cast<int>(k), model.sectionNames[k] + ": no drag of a field completes it");
            co_return;
        }
        // A section that completes by itself adds no move.
        if (best.field >= 0)
            moves.push_back({static_cast<int>(k), best.field, t, best.x, best.z, model.rules.dragSeconds});
        run = bestRun;
    }

    // The par rule: the moves played late.
    const double lateness[3] = {ThreeStarLateness, ParLateness, TwoStarLateness};
    double wins[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        ModelPlay play(model.sections, model.rules, moves, lateness[i], &run);
        while (!play.Advance(FramesASlice))
            co_await SlicedWork::Pause{};
        const ModelRun& late = play.Result();
        ++runsDone;
        if (!late.won) {
            // The number of sections completed is the index of the one that was lost: two
            // completed means section 2. The limit keeps the index valid should all be completed
            // without a win.
            const std::size_t lost = std::min(late.completedAt.size(), model.sectionNames.size() - 1);
            // The words are picked by index and must follow the order of `lateness`.
            Fail(static_cast<int>(lost), model.sectionNames[lost] + ": its solution is lost when played " +
                                             (i == 0   ? "a second"
                                              : i == 1 ? "1.5 seconds"
                                                       : "two seconds") +
                                             " late");
            co_return;
        }
        wins[i] = late.completedAt.back();
    }
    result.proven = true;
    result.par = ParFor(wins[0], wins[1]);
    // With a par of 20, the latest replay may win at 40 but not after. Fail then takes back the
    // proven result set just above.
    if (wins[2] > 2.0 * result.par) {
        Fail(static_cast<int>(model.sections.size()) - 1,
             model.sectionNames.back() + ": a player two seconds late would not earn two stars");
        co_return;
    }
    std::vector<ScriptDrag> drags;
    for (const ModelMove& m : moves) {
        const auto k = static_cast<std::size_t>(m.section);
        drags.push_back({m.t,
                         "/Levels/" + levelName + "/" + model.sectionNames[k] + "/" +
                             model.fieldNames[k][static_cast<std::size_t>(m.field)],
                         m.x + model.originX[k], m.z + model.originZ[k], m.seconds});
    }
    // The time limit comes from the run played on time, not from the late ones: a last completion
    // at 30 passes on 32.
    result.solutionText =
        SolutionText(TimeLimitFor(run.completedAt.back() + MenuAllowance), result.par, drags);
    runsDone = runsTotal;
    done = true;
}

EditorProof::EditorProof(const EditorLevel& level, const PieceLibrary& pieces, std::string levelName)
    : state_(std::make_unique<State>()) {
    state_->levelName = std::move(levelName);
    // Each section alone first, so that a piece the model does not play names its section.
    for (std::size_t k = 0; k < level.sections.size(); ++k) {
        EditorLevel one;
        one.sections = {level.sections[k]};
        LevelModel probe;
        std::string why;
        if (!ReadLevelModel(EditorLevelFile::Json(one, pieces), probe, why)) {
            // The section was read as the only one of its level, so its own number is lost.
            // Whatever stands before the first slash gives way to "Section k", counted from 0; a
            // reason without a slash is added whole.
            const std::size_t slash = why.find('/');
            state_->Fail(static_cast<int>(k),
                         "Section " + std::to_string(k) +
                             (slash == std::string::npos ? ": " + why : why.substr(slash)));
            return;
        }
    }
    std::string why;
    if (!ReadLevelModel(EditorLevelFile::Json(level, pieces, state_->levelName), state_->model, why)) {
        // A reason that shows only in the whole level is put down to section 0.
        state_->Fail(0, why);
        return;
    }
    state_->work = state_->Run();
}

EditorProof::~EditorProof() = default;

bool EditorProof::Work(const std::function<bool()>& goOn) {
    // Also covers a constructor that failed: `done` is set then and `work` was never given a run
    // to resume.
    if (state_->done) return true;
    state_->work.Resume(goOn);
    return state_->done;
}

bool EditorProof::Done() const noexcept {
    return state_->done;
}

float EditorProof::Progress() const noexcept {
    if (state_->done) return 1.0f;
    return static_cast<float>(state_->runsDone) /
           static_cast<float>(std::max<std::int64_t>(1, state_->runsTotal));
}

const ProofResult& EditorProof::Result() const {
    // The reference returned below belongs to the proof and lasts only as long as it.
    if (!state_->done) throw Engine::EngineError("EditorProof: the proof is not done");
    return state_->result;
}

ProofResult EditorProof::Prove(const EditorLevel& level, const PieceLibrary& pieces, std::string levelName) {
    EditorProof proof(level, pieces, std::move(levelName));
    // Never asks to stop, so the call blocks until the proof is done.
    while (!proof.Work([] { return true; })) {
    }
    return proof.Result();
}

}  // namespace Orrery::Source
