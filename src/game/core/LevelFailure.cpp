/*
 * Ends a run by clearing the layer's playing flag, removing the balls and switching the UI, and
 * keeps the last reason in one static record that the accessors read.
 */
#include "game/core/LevelFailure.h"

#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/LayerDefault.h"
#include "game/level/ActorBall.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {
struct Reason {
    std::string key;
    int value = 0;
    int count = 0;
};
Reason& Last() noexcept {
    static Reason reason;
    return reason;
}
}  // namespace

void LevelFailure::Fail(std::string_view reasonKey, int value) {
    LayerDefault* layer = LayerDefault::DefaultOrNull();
    // The flag is cleared below, so a second call in the same run stops here and the first reason
    // stands.
    if (!layer || !layer->Playing()) return;
    Reason& last = Last();
    last.key = reasonKey;
    last.value = value;
    // Two failures with the same key and value still differ by count.
    ++last.count;
    layer->SetPlaying(false);
    std::vector<ActorBall*> balls;
    layer->GetScene().FindObjectsOfType(balls);
    for (ActorBall* ball : balls)
        ball->Destroy(BallRemoval::LevelEnd);
    MonoUI::Default().SetCurState(MonoUI::State::Failed);
}

const std::string& LevelFailure::ReasonKey() noexcept {
    return Last().key;
}

int LevelFailure::ReasonValue() noexcept {
    return Last().value;
}

int LevelFailure::FailureCount() noexcept {
    return Last().count;
}

}  // namespace Orrery::Source
