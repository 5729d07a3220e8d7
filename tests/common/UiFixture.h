#pragma once
// A running app with helpers to build UI trees: rect-transform nodes and a root canvas scaled from the
// 1080 × 1920 reference resolution.

#include <memory>
#include <string>
#include <utility>

#include "common/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace Orrery::Testing {

class UiFixture : public EngineFixture {
  protected:
    UiFixture() { StartLayer(); }
    explicit UiFixture(Headless::HeadlessDevices devices) : EngineFixture(std::move(devices)) {
        StartLayer();
    }
    /// For fixtures that start a layer of their own.
    struct NoLayer {};
    explicit UiFixture(NoLayer) {}

    /// A new active node with a rect transform.
    Engine::RectTransform& Node(std::string name, Engine::Transform* parent = nullptr) {
        Engine::SceneObject& o =
            GetScene().CreateObject(std::move(name), parent, std::make_unique<Engine::RectTransform>());
        return static_cast<Engine::RectTransform&>(o.GetTransform());
    }

    /// Sets every placement value of `rect`.
    static void Place(Engine::RectTransform& rect, Engine::Vec2 anchorMin, Engine::Vec2 anchorMax,
                      Engine::Vec2 pivot, Engine::Vec2 anchored, Engine::Vec2 sizeDelta) {
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(sizeDelta);
        rect.SetAnchoredPosition(anchored);
    }

    /// A root overlay canvas with a scaler matching `match` (0 width, 1 height).
    Engine::Canvas& RootCanvas(std::string name = "Canvas", float match = 0.0f) {
        Engine::RectTransform& rect = Node(std::move(name));
        rect.Owner().AddComponent<Engine::CanvasScaler>().SetMatchWidthOrHeight(match);
        Engine::Canvas& canvas = rect.Owner().AddComponent<Engine::Canvas>();
        canvas.RefreshRoot();
        return canvas;
    }
};

}  // namespace Orrery::Testing
