#pragma once
// Keeps the label on its object inside its rectangle: the text is drawn at the largest size from
// `maxSize` down to `minSize` at which it fits, broken into lines at spaces when `wrap` is on; text that
// does not fit even at `minSize` keeps the lines that fit and ends the last of them with an ellipsis.
// It refits whenever the label's text, font or rectangle changes (once, not every frame), so a label
// translated or resized stays inside its box. The text the label was given is kept; the label shows the
// fitted copy. A process-wide text scale (a player's larger text) multiplies both sizes of every label.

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

    /// Multiplies minSize and maxSize of every BestFitText (1 by default); labels refit in their next late
    /// update. Throws EngineError for a scale that is not finite or not above 0.
    static void SetTextScale(float scale);
    static float TextScale() noexcept { return _textScale; }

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
};

}  // namespace Orrery::Engine
