#pragma once
// Keeps the label on its object inside its rectangle: the text is drawn at the largest size from
// `maxSize` down to `minSize` at which it fits, broken into lines at spaces when `wrap` is on; text that
// does not fit even at `minSize` keeps the lines that fit and ends the last of them with an ellipsis.
// It refits whenever the label's text, font or rectangle changes (once, not every frame), so a label
// translated or resized stays inside its box. The text the label was given is kept; the label shows the
// fitted copy. A process-wide text scale (a player's larger text) multiplies both sizes of every label
// whose smallest size is under a limit: small text grows, text already large keeps its size.

#include <limits>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class Font;
class RichTextLabel;

class BestFitText : public Behaviour {
    ORRERY_TYPE(BestFitText, Behaviour)

  public:
    BestFitText() { ReceiveUpdates(false, true); }

    /// Sizes in canvas units.
    float minSize = 24.0f;
    float maxSize = 60.0f;
    bool wrap = true;

    /// Multiplies minSize and maxSize of every BestFitText whose minSize is under `below` (1 by default,
    /// for every label); labels refit in their next late update. Throws EngineError for a scale that is
    /// not finite or not above 0.
    static void SetTextScale(float scale, float below = std::numeric_limits<float>::infinity());
    static float TextScale() noexcept { return _textScale; }
    /// The scale this label's sizes take: TextScale() when its minSize is under the limit, else 1.
    float OwnTextScale() const noexcept { return minSize < _textScaleBelow ? _textScale : 1.0f; }

    /// The text as given, before fitting.
    const std::string& SourceText() const noexcept { return source_; }
    /// Fits now (the late update does so when something changed).
    void Fit();

    /// `text` (markup allowed) broken into lines of at most `width` at spaces outside tags, at `size`.
    static std::string Wrap(std::string_view text, const Font* font, float size, float width);

  protected:
    void LateUpdate(float dt) override;

  private:
    RichTextLabel* Label() const noexcept;

    std::string source_, shown_;
    Vec2 fittedFor_{-1.0f};
    const Font* fittedFont_ = nullptr;
    float fittedScale_ = 1.0f;

    static inline float _textScale = 1.0f;
    static inline float _textScaleBelow = std::numeric_limits<float>::infinity();
};

}  // namespace Orrery::Engine
