#include "common/LayoutCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BestFitText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Selectable.h"
#include "game/util/Functions.h"

namespace Orrery::Testing {

using namespace Orrery::Engine;

namespace {

/// Rounding of rectangles laid out in canvas units and scaled to pixels.
constexpr float Slack = 0.5f;

struct Element {
    const SceneObject* object;
    const Graphic* graphic;
    Rect rect;  // screen pixels
    /// Something other elements may be drawn on: an image that is not a button.
    bool plain;
    /// A label's drop shadow: the same text drawn just before it, a few units off. It belongs to that
    /// label and is not compared with the rest.
    bool shadow = false;
};

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - Slack && inner.y >= outer.y - Slack &&
           inner.x + inner.width <= outer.x + outer.width + Slack &&
           inner.y + inner.height <= outer.y + outer.height + Slack;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width - Slack && b.x < a.x + a.width - Slack && a.y < b.y + b.height - Slack &&
           b.y < a.y + a.height - Slack;
}

bool IsAncestor(const SceneObject& above, const SceneObject& below) {
    for (const Transform* t = below.GetTransform().Parent(); t; t = t->Parent())
        if (&t->Owner() == &above) return true;
    return false;
}

bool Drawn(const Graphic& g) {
    if (!g.IsActiveAndEnabled() || !g.GetCanvas() || g.EffectiveAlpha() <= 0.0f) return false;
    if (const auto* label = dynamic_cast<const RichTextLabel*>(&g)) return !label->VisibleText().empty();
    const Rect r = g.GetRectTransform().Rect();
    return r.width > 0.0f && r.height > 0.0f;
}

std::string Describe(const Element& e) {
    std::string name = Source::Functions::GetFullName(*e.object);
    if (const auto* label = dynamic_cast<const RichTextLabel*>(e.graphic))
        name += " '" + label->VisibleText() + "'";
    return name;
}

std::string Css(const PhoneShape& shape, const Rect& r) {
    const auto n = [&shape](float px) {
        return std::to_string(static_cast<int>(std::lround(shape.Css(px))));
    };
    return "[" + n(r.x) + ", " + n(r.y) + " " + n(r.width) + "x" + n(r.height) + " CSS px]";
}

/// The elements under `panel`, one per object, in drawing order.
std::vector<Element> DrawnElements(const SceneObject& panel) {
    std::vector<Graphic*> graphics;
    panel.GetComponentsInChildren(graphics, false);
    std::vector<Element> elements;
    for (const Graphic* g : graphics) {
        if (!Drawn(*g)) continue;
        const SceneObject& object = g->Owner();
        if (!elements.empty() && elements.back().object == &object) continue;
        const bool plain = dynamic_cast<const Image*>(g) && !object.GetComponent<Button>();
        elements.push_back({&object, g, g->GetRectTransform().WorldRect(), plain});
    }
    for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
        const auto* label = dynamic_cast<const RichTextLabel*>(elements[i].graphic);
        const auto* next = dynamic_cast<const RichTextLabel*>(elements[i + 1].graphic);
        const Rect a = elements[i].rect, b = elements[i + 1].rect;
        elements[i].shadow =
            label && next && label->VisibleText() == next->VisibleText() &&
            elements[i].object->GetTransform().Parent() == elements[i + 1].object->GetTransform().Parent() &&
            std::abs(a.x - b.x) < 0.1f * b.width && std::abs(a.y - b.y) < 0.1f * b.height &&
            std::abs(a.width - b.width) < Slack && std::abs(a.height - b.height) < Slack;
    }
    return elements;
}

/// The element `e` is drawn on: its nearest drawn ancestor, or nullptr.
const Element* Base(const Element& e, const std::vector<Element>& elements) {
    for (const Transform* t = e.object->GetTransform().Parent(); t; t = t->Parent())
        for (const Element& other : elements)
            if (other.object == &t->Owner()) return &other;
    return nullptr;
}

void ExpectPlaced(const std::vector<Element>& elements, const PhoneShape& shape) {
    const Rect safe = Screen::SafeArea();
    const auto leaves = [&safe](const Element& e) { return !Inside(safe, e.rect) && !Inside(e.rect, safe); };
    for (const Element& e : elements) {
        const bool backdrop = Inside(safe, e.rect);
        const Element* base = Base(e, elements);
        // Only the outermost element that leaves it (a card, not its title as well).
        if (leaves(e) && !(base && leaves(*base)))
            ADD_FAILURE() << Describe(e) << " at " << Css(shape, e.rect) << " leaves the safe area "
                          << Css(shape, safe);
        if (base && !backdrop && !Inside(e.rect, base->rect))
            ADD_FAILURE() << Describe(e) << " at " << Css(shape, e.rect) << " sticks out of "
                          << Describe(*base) << " at " << Css(shape, base->rect);
    }
}

/// Whether `a` and `b` (in either order) overlap as a fault: neither is drawn on the other, nor is one
/// a backdrop. Elements earlier in the list are drawn first.
bool Clash(const Element& a, const Element& b) {
    if (a.shadow || b.shadow) return false;
    const Element& first = &a < &b ? a : b;
    const Element& next = &a < &b ? b : a;
    if (IsAncestor(*first.object, *next.object) || !Overlap(first.rect, next.rect)) return false;
    if (first.plain && Inside(next.rect, first.rect)) return false;
    return !Inside(Screen::SafeArea(), first.rect);
}

void ExpectApart(const std::vector<Element>& elements, const PhoneShape& shape) {
    // One failure per clash, between the outermost elements that clash (two buttons, not their
    // captions as well).
    for (std::size_t i = 0; i < elements.size(); ++i)
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            const Element& a = elements[i];
            const Element& b = elements[j];
            if (!Clash(a, b)) continue;
            const Element* baseA = Base(a, elements);
            const Element* baseB = Base(b, elements);
            if ((baseA && Clash(*baseA, b)) || (baseB && Clash(a, *baseB))) continue;
            ADD_FAILURE() << Describe(a) << " at " << Css(shape, a.rect) << " and " << Describe(b) << " at "
                          << Css(shape, b.rect) << " overlap";
        }
}

void ExpectReadable(const std::vector<Element>& elements, const PhoneShape& shape) {
    for (const Element& e : elements) {
        const auto* label = dynamic_cast<const RichTextLabel*>(e.graphic);
        if (!label) continue;
        const Rect box = label->GetRectTransform().Rect();
        const Vec2 text = label->PreferredSize();
        if (text.x > box.width + Slack || text.y > box.height + Slack)
            ADD_FAILURE() << Describe(e) << " needs " << text.x << "x" << text.y << " units in a box of "
                          << box.width << "x" << box.height;
        if (const auto* fit = label->Owner().GetComponent<BestFitText>();
            fit && label->Text().find("\u2026") != std::string::npos &&
            fit->SourceText().find("\u2026") == std::string::npos)
            ADD_FAILURE() << Describe(e) << " is cut short (\"" << fit->SourceText() << "\")";
        const float css = shape.Css(label->FontSize() * e.rect.height / box.height);
        if (css < MinTextCss)
            ADD_FAILURE() << Describe(e) << " is " << css << " CSS px, under " << MinTextCss;
    }
}

void ExpectTappable(const SceneObject& panel, const PhoneShape& shape) {
    // Buttons and the sliders a player sets alike: anything a thumb presses (a slider that only shows
    // a value, such as the HUD's progress, is not pressed).
    std::vector<Selectable*> buttons;
    panel.GetComponentsInChildren(buttons, false);
    for (const Selectable* button : buttons) {
        if (!button->IsActiveAndEnabled()) continue;
        if (!dynamic_cast<const Button*>(button) && !button->Interactable()) continue;
        const Rect r = RectTransform::Of(button->Owner().GetTransform()).WorldRect();
        if (shape.Css(r.height) < MinButtonCss)
            ADD_FAILURE() << Source::Functions::GetFullName(button->Owner()) << " is " << shape.Css(r.height)
                          << " CSS px tall, under " << MinButtonCss;
    }
}

}  // namespace

void ExpectLaidOut(const SceneObject& panel, const PhoneShape& shape) {
    const std::vector<Element> elements = DrawnElements(panel);
    if (elements.empty()) {
        ADD_FAILURE() << Source::Functions::GetFullName(panel) << " draws nothing";
        return;
    }
    ExpectPlaced(elements, shape);
    ExpectApart(elements, shape);
    ExpectReadable(elements, shape);
    ExpectTappable(panel, shape);
}

}  // namespace Orrery::Testing
