/*
 * Checks when the layout pass calls self-sizing controllers, in which order, and whether repeated
 * passes allocate memory. Fitter components append their callbacks to the shared calls list, and
 * the tests change rectangles, run a frame or RebuildLayout, then compare the list with an exact
 * sequence. The fixture runs one frame and clears the list, so a test starts from a settled
 * hierarchy and has to clear the list itself between its own steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/AllocationCounter.h"
#include "common/UiFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ILayoutSelfController.h"
#include "engine/ui/UISystem.h"

using namespace Orrery::Engine;

namespace {

std::vector<std::string> calls;

/// Records its layout callbacks; optionally gives its node the parent's size turned by a quarter turn.
class Fitter : public Behaviour, public ILayoutSelfController {
  public:
    bool swapParentSize = false;
    void SetLayoutHorizontal() override { Record("H"); }
    void SetLayoutVertical() override {
        Record("V");
        if (!swapParentSize) return;
        auto& rect = static_cast<RectTransform&>(GetTransform());
        // Both axes are set in the vertical callback, once H has been recorded. A 400 × 200 parent
        // gives a size delta of (200, 400), and that is also the final size because the node's two
        // anchors coincide.
        const Vec2 parent = rect.ParentRect().Size();
        rect.SetSizeDelta(Vec2(parent.y, parent.x));
    }

  private:
    void Record(const char* what) { calls.push_back(Owner().Name() + ":" + what); }
};

class LayoutTest : public Orrery::Testing::UiFixture {
  protected:
    LayoutTest() {
        calls.clear();
        root = &Node("Root");
        root->SetSizeDelta(Vec2(400.0f, 200.0f));
        child = &Node("Child", root);
        // Stretched over the root, so resizing the root changes this rectangle too and brings its
        // fitter into the same rebuild.
        child->SetAnchors(Vec2(0.0f), Vec2(1.0f));
        grandchild = &Node("Grandchild", child);
        root->Owner().AddComponent<Fitter>();
        // Added before the child's fitter on purpose of the order checks: a parents-first result
        // cannot come from the order in which components were added.
        grandchild->Owner().AddComponent<Fitter>();
        child->Owner().AddComponent<Fitter>();
        Frames(1);
        calls.clear();
    }
    UISystem& Ui() { return GetScene().System<UISystem>(); }

    RectTransform* root = nullptr;
    RectTransform* child = nullptr;
    RectTransform* grandchild = nullptr;
};

TEST_F(LayoutTest, ChangedRectanglesRebuildParentsFirstHorizontalThenVertical) {
    Frames(2);
    EXPECT_TRUE(calls.empty()) << "nothing changed, nothing is rebuilt";

    // Marked in child-first order; rebuilt parents first.
    grandchild->SetSizeDelta(Vec2(10.0f, 10.0f));
    root->SetSizeDelta(Vec2(500.0f, 200.0f));
    EXPECT_TRUE(calls.empty()) << "rebuilds wait for the layout pass";
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Root:H", "Root:V", "Child:H", "Child:V", "Grandchild:H",
                                               "Grandchild:V"}));

    // Moving a node does not change its rectangle.
    calls.clear();
    root->SetAnchoredPosition(Vec2(30.0f, 0.0f));
    Frames(1);
    EXPECT_TRUE(calls.empty());

    // An explicit mark rebuilds that node alone.
    Ui().MarkLayoutForRebuild(*child);
    Ui().MarkLayoutForRebuild(*child);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Child:H", "Child:V"}));
}

TEST_F(LayoutTest, DisabledAndInactiveControllersWaitUntilTheyAreBack) {
    child->GetComponent<Fitter>()->SetEnabled(false);
    grandchild->Owner().SetActive(false);
    root->SetSizeDelta(Vec2(100.0f, 100.0f));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Root:H", "Root:V"}));

    calls.clear();
    grandchild->Owner().SetActive(true);
    Frames(1);
    // No size changes in this step, so the activation alone must queue the grandchild. The child's
    // fitter is still disabled and stays out of the list.
    EXPECT_EQ(calls, (std::vector<std::string>{"Grandchild:H", "Grandchild:V"}));
}

TEST_F(LayoutTest, FitterThatSetsItsOwnSizeSettles) {
    RectTransform& fitted = Node("Fitted", root);
    fitted.Owner().AddComponent<Fitter>().swapParentSize = true;
    Frames(1);
    EXPECT_FLOAT_EQ(fitted.Rect().width, 200.0f);
    EXPECT_FLOAT_EQ(fitted.Rect().height, 400.0f);
    calls.clear();
    Frames(3);
    EXPECT_TRUE(calls.empty()) << "a fitter that reached its size is not called again";

    // The fitted node's size does not stretch with the root, so it can only become 100 × 300 if
    // its controller is called again when the parent is resized.
    root->SetSizeDelta(Vec2(300.0f, 100.0f));
    Frames(1);
    EXPECT_FLOAT_EQ(fitted.Rect().width, 100.0f);
    EXPECT_FLOAT_EQ(fitted.Rect().height, 300.0f);
}

TEST_F(LayoutTest, SteadyRebuildsAllocateNothing) {
    for (int i = 0; i < 40; ++i)
        Node("Leaf" + std::to_string(i), child).SetAnchors(Vec2(0.0f), Vec2(1.0f));
    root->SetSizeDelta(Vec2(401.0f, 200.0f));
    // A first rebuild outside the measured section lets containers grow to the size that the 40
    // leaves need.
    Ui().RebuildLayout();
    calls.clear();
    // Three fitters with two entries each make six, well within 16, and the longest entry,
    // "Grandchild:H", is short enough for the inline storage of common std::string
    // implementations.
    calls.reserve(16);  // the recording fitters' own bookkeeping
    Orrery::Testing::AllocationCounter::Start();
    root->SetSizeDelta(Vec2(402.0f, 200.0f));
    Ui().RefreshCanvases();
    Ui().RebuildLayout();
    Ui().RebuildLayout();
    EXPECT_EQ(Orrery::Testing::AllocationCounter::Stop(), 0u);
    EXPECT_EQ(Ui().QueuedLayoutCount(), 0u);
}

}  // namespace
