#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/AllocationCounter.h"
#include "common/UiFixture.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

using namespace Orrery::Engine;

namespace {

std::vector<std::string> events;

/// Takes every pointer event and records "<object>:<event>".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
  public:
    std::vector<PointerEventData> received;
    void OnPointerDown(const PointerEventData& d) override { Record("down", d); }
    void OnPointerUp(const PointerEventData& d) override { Record("up", d); }
    void OnPointerClick(const PointerEventData& d) override { Record("click", d); }
    void OnBeginDrag(const PointerEventData& d) override { Record("begin", d); }
    void OnDrag(const PointerEventData& d) override { Record("drag", d); }
    void OnEndDrag(const PointerEventData& d) override { Record("end", d); }

  private:
    void Record(const char* what, const PointerEventData& d) {
        events.push_back(Owner().Name() + ":" + what);
        received.push_back(d);
    }
};

/// Takes clicks only.
class ClickOnly : public Behaviour, public IPointerClickHandler {
  public:
    void OnPointerClick(const PointerEventData&) override { events.push_back(Owner().Name() + ":click"); }
};

/// Takes drags only.
class DragOnly : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    void OnBeginDrag(const PointerEventData&) override { events.push_back(Owner().Name() + ":begin"); }
    void OnDrag(const PointerEventData&) override { events.push_back(Owner().Name() + ":drag"); }
    void OnEndDrag(const PointerEventData&) override { events.push_back(Owner().Name() + ":end"); }
};

/// Counts presses and drag steps without allocating.
class Counter : public Behaviour,
                public IPointerDownHandler,
                public IDragHandler,
                public IPointerClickHandler {
  public:
    int downs = 0, drags = 0, clicks = 0;
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    void OnDrag(const PointerEventData&) override { ++drags; }
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

using Events = std::vector<std::string>;

class EventSystemTest : public Orrery::Testing::UiFixture {
  protected:
    EventSystemTest() {
        events.clear();
        canvas = &RootCanvas();
    }

    /// An image of `size` pixels with its lower-left corner at `corner` (screen pixels on the 1080 × 1920
    /// reference screen).
    Image& Box(std::string name, Vec2 corner, Vec2 size, Transform* parent = nullptr) {
        RectTransform& rect = Node(std::move(name), parent ? parent : &canvas->GetRectTransform());
        Place(rect, {0, 0}, {0, 0}, {0, 0}, corner, size);
        return rect.Owner().AddComponent<Image>();
    }

    void Tap(Vec2 at) {
        platform.PointerDown(at);
        Frames(1);
        platform.PointerUp(at);
        Frames(1);
    }

    EventSystem& System() { return EventSystem::Of(GetScene()); }

    Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, TopmostGraphicTakesThePressAndEventsArriveInOrder) {
    Image& below = Box("Below", {100, 100}, {400, 400});
    Image& above = Box("Above", {200, 200}, {100, 100});
    auto& b = below.Owner().AddComponent<Recorder>();
    auto& a = above.Owner().AddComponent<Recorder>();

    Tap({250, 250});
    EXPECT_EQ(events, (Events{"Above:down", "Above:up", "Above:click"}));
    Tap({150, 150});
    EXPECT_EQ(events,
              (Events{"Above:down", "Above:up", "Above:click", "Below:down", "Below:up", "Below:click"}));

    // Drawing order decides, not creation order: bring the big one to the front.
    events.clear();
    below.GetTransform().SetAsLastSibling();
    Tap({250, 250});
    EXPECT_EQ(events, (Events{"Below:down", "Below:up", "Below:click"}));
    ASSERT_EQ(b.received.size(), 6u);
    EXPECT_EQ(b.received.back().pressPosition, Vec2(250.0f, 250.0f));
    EXPECT_EQ(b.received.back().hovered.Get(), &below.Owner());
    EXPECT_EQ(a.received.size(), 3u);
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndStaysWithTheObjectThatTookIt) {
    Image& handle = Box("Handle", {100, 100}, {100, 100});
    auto& r = handle.Owner().AddComponent<Recorder>();
    platform.PointerDown({150, 150});
    Frames(1);
    platform.PointerMove({155, 156});  // 7.8 pixels: still a press
    Frames(1);
    EXPECT_EQ(events, (Events{"Handle:down"}));
    platform.PointerMove({158, 157});  // 10.6 pixels from the press
    Frames(1);
    EXPECT_EQ(events, (Events{"Handle:down", "Handle:begin", "Handle:drag"}));
    Frames(1);                         // no movement, no drag event
    platform.PointerMove({600, 900});  // far outside the handle: still its drag
    Frames(1);
    platform.PointerUp({600, 900});
    Frames(1);
    // The object that took both press and drag still gets the click only when released over it.
    EXPECT_EQ(events, (Events{"Handle:down", "Handle:begin", "Handle:drag", "Handle:drag", "Handle:up",
                              "Handle:end"}));
    const PointerEventData& lastDrag = r.received[3];
    EXPECT_EQ(lastDrag.delta, Vec2(600 - 158, 900 - 157));
    EXPECT_EQ(lastDrag.pressPosition, Vec2(150, 150));
    EXPECT_TRUE(lastDrag.dragging);

    // A drag that comes back over the object ends in a click, as the press and the release match.
    events.clear();
    platform.PointerDown({150, 150});
    Frames(1);
    platform.PointerMove({190, 190});
    Frames(1);
    platform.PointerUp({120, 120});  // the last movement is a drag step before the release
    Frames(1);
    EXPECT_EQ(events, (Events{"Handle:down", "Handle:begin", "Handle:drag", "Handle:drag", "Handle:up",
                              "Handle:click", "Handle:end"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestAncestorThatHandlesThem) {
    Image& list = Box("List", {0, 0}, {800, 800});
    list.Owner().AddComponent<DragOnly>();
    Image& item = Box("Item", {100, 100}, {200, 200}, &list.GetTransform());
    item.Owner().AddComponent<ClickOnly>();
    Image& icon = Box("Icon", {10, 10}, {50, 50}, &item.GetTransform());
    (void)icon;

    // A tap on the icon is a click on the item; nothing handles pointer-down.
    Tap({120, 120});
    EXPECT_EQ(events, (Events{"Item:click"}));

    // Dragging from the icon moves the list; the item's press ends as the drag begins: no click.
    events.clear();
    platform.PointerDown({120, 120});
    Frames(1);
    platform.PointerMove({120, 200});
    Frames(1);
    platform.PointerUp({120, 200});
    Frames(1);
    EXPECT_EQ(events, (Events{"List:begin", "List:drag", "List:end"}));
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    Image& a = Box("A", {100, 100}, {100, 100});
    Image& b = Box("B", {300, 100}, {100, 100});
    Button& buttonA = a.Owner().AddComponent<Button>();
    Button& buttonB = b.Owner().AddComponent<Button>();
    int clicksA = 0;
    int clicksB = 0;
    buttonA.OnClick() += [&] { ++clicksA; };
    buttonB.OnClick() += [&] { ++clicksB; };

    platform.PointerDown({150, 150});
    Frames(1);
    platform.PointerUp({350, 150});  // a 200-pixel move, but buttons do not take drags
    Frames(1);
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 0);

    Tap({150, 150});
    EXPECT_EQ(clicksA, 1);

    // Not interactable: directly, or through a canvas group above.
    buttonA.SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(clicksA, 1);
    buttonA.SetInteractable(true);
    canvas->Owner().AddComponent<CanvasGroup>().SetInteractable(false);
    Tap({150, 150});
    Tap({350, 150});
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
}

TEST_F(EventSystemTest, CanvasGroupsThatDoNotBlockLetThePointerThrough) {
    Image& back = Box("Back", {0, 0}, {500, 500});
    back.Owner().AddComponent<Recorder>();
    Image& overlay = Box("Overlay", {0, 0}, {500, 500});
    overlay.Owner().AddComponent<Recorder>();
    Image& label = Box("Label", {0, 0}, {500, 500});
    label.SetRaycastTarget(false);

    Tap({10, 10});
    EXPECT_EQ(events, (Events{"Overlay:down", "Overlay:up", "Overlay:click"}));
    EXPECT_TRUE(System().IsPointerOverUI());

    events.clear();
    CanvasGroup& group = overlay.Owner().AddComponent<CanvasGroup>();
    group.SetBlocksRaycasts(false);
    Tap({10, 10});
    EXPECT_EQ(events, (Events{"Back:down", "Back:up", "Back:click"}));

    // An inactive or disabled graphic is not hit either.
    events.clear();
    back.SetEnabled(false);
    Tap({10, 10});
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(System().IsPointerOverUI());
}

TEST_F(EventSystemTest, SortingOrderOfCanvasesDecidesBetweenTrees) {
    Image& panel = Box("Panel", {0, 0}, {500, 500});
    panel.Owner().AddComponent<Recorder>();
    Image& element = Box("Element", {0, 0}, {100, 100});
    element.Owner().AddComponent<Recorder>();
    element.GetTransform().SetAsFirstSibling();  // drawn below the panel

    Tap({50, 50});
    EXPECT_EQ(events, (Events{"Panel:down", "Panel:up", "Panel:click"}));

    // Highlighting: a canvas of its own with override sorting and order 1 draws above its old canvas.
    events.clear();
    Canvas& highlight = element.Owner().AddComponent<Canvas>();
    highlight.SetOverrideSorting(true);
    highlight.SetSortingOrder(1);
    Tap({50, 50});
    EXPECT_EQ(events, (Events{"Element:down", "Element:up", "Element:click"}));

    // Removed again, it draws in its parent's order once more.
    events.clear();
    GetScene().DestroyImmediate(highlight);
    Tap({50, 50});
    EXPECT_EQ(events, (Events{"Panel:down", "Panel:up", "Panel:click"}));

    // A second root canvas with a higher order covers the first.
    events.clear();
    Canvas& top = RootCanvas("Top");
    top.SetSortingOrder(2);
    Image& cover = Box("Cover", {0, 0}, {50, 50}, &top.GetTransform());
    cover.Owner().AddComponent<Recorder>();
    Tap({20, 20});
    EXPECT_EQ(events, (Events{"Cover:down", "Cover:up", "Cover:click"}));
    top.SetSortingOrder(-1);
    Tap({20, 20});
    EXPECT_EQ(events,
              (Events{"Cover:down", "Cover:up", "Cover:click", "Panel:down", "Panel:up", "Panel:click"}));
}

TEST_F(EventSystemTest, ObjectsGoneOrSwitchedOffMidPress) {
    Image& a = Box("A", {0, 0}, {100, 100});
    a.Owner().AddComponent<Recorder>();
    platform.PointerDown({50, 50});
    Frames(1);
    GetScene().Destroy(a.Owner());
    Frames(1);
    platform.PointerUp({50, 50});
    Frames(1);
    EXPECT_EQ(events, (Events{"A:down"}));
    EXPECT_EQ(System().PressedObject(), nullptr);

    // Disabling the event system ends a drag in progress without a click.
    events.clear();
    Image& b = Box("B", {0, 0}, {100, 100});
    b.Owner().AddComponent<Recorder>();
    platform.PointerDown({50, 50});
    Frames(1);
    platform.PointerMove({50, 80});
    Frames(1);
    EXPECT_EQ(System().DraggedObject(), &b.Owner());
    System().SetEnabled(false);
    platform.PointerUp({50, 80});
    Frames(1);
    EXPECT_EQ(events, (Events{"B:down", "B:begin", "B:drag", "B:up", "B:end"}));
    System().SetEnabled(true);
    Tap({50, 50});
    EXPECT_EQ(events.back(), "B:click");
}

TEST_F(EventSystemTest, RaycastersServeWorldObjectsWhenNoGraphicIsHit) {
    SceneObject& world = GetScene().CreateObject("World");
    world.AddComponent<Recorder>();
    Image& ui = Box("Ui", {0, 0}, {100, 100});
    ui.Owner().AddComponent<Recorder>();
    System().AddRaycaster([&world](Vec2 p) -> SceneObject* { return p.x > 500.0f ? &world : nullptr; });

    Tap({700, 700});
    Tap({50, 50});
    Tap({300, 300});
    EXPECT_EQ(events, (Events{"World:down", "World:up", "World:click", "Ui:down", "Ui:up", "Ui:click"}));
}

TEST_F(EventSystemTest, PressDragAndReleaseAllocateNothing) {
    for (int i = 0; i < 30; ++i)
        Box("Filler" + std::to_string(i), {0, 0}, {1080, 1920});
    Counter& counter = Box("Target", {100, 100}, {200, 200}).Owner().AddComponent<Counter>();
    PointerState& pointer = Input::State().pointer;
    auto step = [&](bool pressed, bool held, bool released, Vec2 at) {
        pointer = PointerState{held, pressed, released, at};
        System().Run(FramePhase::BeforeUpdate, 1.0f / 60.0f);
    };
    step(true, true, false, {150, 150});  // warm-up press
    step(false, false, true, {150, 150});

    Orrery::Testing::AllocationCounter::Start();
    step(true, true, false, {150, 150});
    for (int i = 1; i <= 20; ++i)
        step(false, true, false, {150.0f + 5.0f * static_cast<float>(i), 150.0f});
    step(false, false, true, {250, 150});
    step(true, true, false, {150, 150});
    step(false, false, true, {150, 150});
    step(false, false, false, {150, 150});
    EXPECT_EQ(Orrery::Testing::AllocationCounter::Stop(), 0u);
    EXPECT_EQ(counter.downs, 3);
    EXPECT_EQ(counter.drags, 19);  // the drag begins at 10 pixels, on the second step
    EXPECT_EQ(counter.clicks, 3);
}

}  // namespace
