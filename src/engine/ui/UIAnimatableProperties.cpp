// The UI's animatable properties, for animation clips (panel fades and slides): canvas group alpha, rect
// transform placement, graphic colours and fill amounts. The transform's own local position, scale and
// angles apply to rect transforms as well.

#include "engine/anim/AnimatableProperties.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Slider.h"

namespace Orrery::Engine {

namespace {
using P = AnimatableProperties;

const bool registered = [] {
    P::AddFloat<CanvasGroup>(
        "CanvasGroup.alpha", [](const CanvasGroup& g) { return g.Alpha(); },
        [](CanvasGroup& g, float a) { g.SetAlpha(a); });
    P::AddVector2<RectTransform>(
        "RectTransform.anchoredPosition", [](const RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, Vec2 p) { r.SetAnchoredPosition(p); });
    P::AddVector2<RectTransform>(
        "RectTransform.sizeDelta", [](const RectTransform& r) { return r.SizeDelta(); },
        [](RectTransform& r, Vec2 s) { r.SetSizeDelta(s); });
    P::AddColor<Image>(
        "Image.color", [](const Image& i) { return i.GetColor(); }, [](Image& i, Color c) { i.SetColor(c); });
    P::AddFloat<Image>(
        "Image.fillAmount", [](const Image& i) { return i.FillAmount(); },
        [](Image& i, float f) { i.SetFillAmount(f); });
    P::AddColor<RichTextLabel>(
        "RichTextLabel.color", [](const RichTextLabel& l) { return l.GetColor(); },
        [](RichTextLabel& l, Color c) { l.SetColor(c); });
    P::AddFloat<Slider>(
        "Slider.value", [](const Slider& s) { return s.Value(); }, [](Slider& s, float v) { s.SetValue(v); });
    return true;
}();
}  // namespace

}  // namespace Orrery::Engine
