/*
 * Proves a shared level in slices and then picks the boot options its outcome calls for. The
 * constructor decodes the code and sets up the proof, Run advances it, and Finish records the
 * outcome, which Boot turns into options. A code that cannot be decoded never gets a proof, so a
 * null proof_ counts as done. Boot must wait for Done: until then proven_ is false and it would
 * act as for a refusal.
 */
#include "SharedLevelStart.h"

#include <system_error>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferencesStore.h"
#include "game/sharing/MonoPanelShare.h"
#include "game/sharing/ShareHost.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;

SharedLevelStart::SharedLevelStart(const std::filesystem::path& assets, const std::string& code) {
    ShareCode::Decoded decoded = ShareCode::Decode(code);
    if (!decoded.Ok()) {
        problem_ = decoded.message;
        noticeKey_ = MonoPanelShare::RefusalKey(decoded.problem);
        Finish();
        return;
    }
    level_ = std::move(decoded.level);
    AssetDatabase::SetRoot(assets);
    proof_ = std::make_unique<LevelProof>(assets, level_);
    if (proof_->Done()) Finish();
}

SharedLevelStart::~SharedLevelStart() = default;

bool SharedLevelStart::Run(int frames) {
    // The Done test keeps Finish from running, and logging, a second time when Run is called after
    // the end.
    if (proof_ && !proof_->Done() && proof_->Run(frames)) Finish();
    return Done();
}

bool SharedLevelStart::Done() const noexcept {
    return !proof_ || proof_->Done();
}

double SharedLevelStart::Progress() const noexcept {
    return proof_ ? proof_->Progress() : 1.0;
}

// Called with no proof when decoding failed; problem_ and noticeKey_ are then already set and
// proven_ stays false.
void SharedLevelStart::Finish() {
    if (proof_) {
        const ProofOutcome& outcome = proof_->Outcome();
        proven_ = outcome.won;
        if (!proven_) {
            problem_ = outcome.problem;
            noticeKey_ = MonoPanelShare::UnwinnableKey;
        }
    }
    if (proven_)
        Log::Info("share: \"" + level_.name + "\" is proven: its solution wins it in " +
                  std::to_string(proof_->Outcome().seconds) + " s");
    else
        Log::Warning("share: the code is refused: " + problem_);
}

GameBootOptions SharedLevelStart::Boot(const GameBootOptions& own) const {
    if (!proven_) {
        ShareHost::SetPlayingShared({});
        ShareHost::LeaveNotice(noticeKey_);
        return own;
    }
    GameBootOptions shared = own;
    // A player's folder "saves" gives "saves/shared".
    shared.saveDir = own.saveDir / "shared";
    shared.scene = LevelProof::ScenePath;
    std::error_code error;
    std::filesystem::create_directories(PreferencesStore::FolderIn(shared.saveDir), error);
    // A player without a preferences folder has nothing to copy. Existing files are overwritten,
    // so preferences left from an earlier shared level give way to the player's current ones. A
    // failed copy is only logged, and the level still starts.
    if (std::filesystem::exists(PreferencesStore::FolderIn(own.saveDir)))
        std::filesystem::copy(
            PreferencesStore::FolderIn(own.saveDir), PreferencesStore::FolderIn(shared.saveDir),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
            error);
    if (error)
        Log::Warning("share: the player's preferences were not copied for the shared level: " +
                     error.message());
    ShareHost::SetPlayingShared(level_.name);
    return shared;
}

}  // namespace Orrery::Sim
