/*
 * Drives one EditorProof at a time from the frame loop: Prove starts it and clears the last
 * result, and Tick runs it a slice per frame until it is done. The result is then kept and the
 * proof freed, so between calls at most one of the two is held.
 */
#include "game/editor/MonoEditorProver.h"

#include <functional>

#include "engine/core/FieldTraits.h"
#include "game/levelgen/WorkSlice.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoEditorProver, "Orrery.Source.MonoEditorProver") {
    type.Field("sliceMilliseconds", &MonoEditorProver::sliceMilliseconds, FieldRange::Above(0.0, 1000.0));
}

MonoEditorProver::MonoEditorProver() = default;
MonoEditorProver::~MonoEditorProver() = default;

void MonoEditorProver::Setup() {
    pieces_ = PieceLibrary::Load();
}

void MonoEditorProver::Prove(const EditorLevel& level, const std::string& levelName) {
    result_.reset();
    proof_ = std::make_unique<EditorProof>(level, pieces_, levelName);
}

void MonoEditorProver::Cancel() noexcept {
    proof_.reset();
}

float MonoEditorProver::Progress() const noexcept {
    return proof_ ? proof_->Progress() : result_ ? 1.0f : 0.0f;
}

void MonoEditorProver::Tick(float /*dt*/) {
    if (!proof_) return;
    WorkSlice slice(sliceMilliseconds);
    // std::ref makes the callback ask this very slice instead of a copy of it.
    if (!proof_->Work(std::ref(slice))) return;
    // Copied before the reset, since Result() returns a reference that the proof may own.
    result_ = proof_->Result();
    proof_.reset();
}

}  // namespace Orrery::Source
