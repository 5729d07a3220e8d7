#pragma once
// Scales a backdrop so that its image covers the screen: the image's sprite proportions are fitted to
// the screen's, and fitted again whenever the orientation service reports a change of mode (subscribed
// while enabled).

#include "engine/content/ContentCheck.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

namespace Orrery::Source {

class MonoScaleFullScreen : public Engine::CachedBehaviour, public Engine::IContentCheck {
    ORRERY_TYPE(MonoScaleFullScreen, Engine::CachedBehaviour)

    /// The node whose local scale is set.
    Engine::Handle<Engine::Transform> transformToScale;
    /// The image whose sprite's proportions are fitted to the screen.
    Engine::Handle<Engine::Image> mainImage;

    /// Sets the local scale of `transformToScale` to (s, s, 1), s being the screen's height-to-width
    /// ratio over the sprite's. Throws EngineError when a reference or the sprite is missing.
    void HandleOrientationChanged();
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void HandleEnable() override;
    void HandleDisable() override;
    void Setup() override { HandleOrientationChanged(); }
};

}  // namespace Orrery::Source
