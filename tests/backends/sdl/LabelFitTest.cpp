// Every authored label of the shipped game, measured with the shipped font itself (SDL2_ttf): in
// every language of the translation tables, on a small phone, a phone, a large phone and a landscape window,
// no label's text reaches past its box, body text on the smallest phone stays readable (14 px or more), and
// so do the level select's cell lines (the locked caption, the stars and the best time of won levels) on
// every screen, their cells scaled by the grid included.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "backends/sdl/text/FontLibrary.h"
#include "backends/sdl/text/SdlTextMeasurer.h"
#include "common/EngineFixture.h"
#include "common/ShippedLanguages.h"
#include "common/TempDirectory.h"
#include "engine/scene/Scene.h"
#include "engine/ui/BestFitText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextMetrics.h"
#include "game/core/GameBoot.h"
#include "game/core/LevelProgress.h"
#include "game/ui/MonoPanel.h"
#include "game/ui/MonoPanelLevels.h"
#include "game/ui/localization/LocalizationManager.h"
#include "game/util/Functions.h"

using namespace Orrery::Engine;

namespace {

struct ScreenCase {
    const char* name;
    int width, height;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

/// The shipped font, for the whole test process (the measurer keeps a reference to it).
Orrery::Sdl::FontLibrary& ShippedFonts() {
    static Orrery::Sdl::FontLibrary fonts(ORRERY_ASSETS_DIR,
                                          std::string(ORRERY_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf");
    return fonts;
}

/// Headless devices that measure text with the shipped font.
Orrery::Headless::HeadlessDevices WithShippedFont() {
    Orrery::Headless::HeadlessDevices d = Orrery::Headless::MakeDevices();
    d.devices.text = std::make_unique<Orrery::Sdl::SdlTextMeasurer>(ShippedFonts());
    return d;
}

class LabelFitTest : public Orrery::Testing::EngineFixture,
                     public ::testing::WithParamInterface<std::tuple<std::string, ScreenCase>> {
  protected:
    LabelFitTest() : EngineFixture(WithShippedFont()) {}
    ~LabelFitTest() override {
        app.Stop();
        Orrery::Source::LocalizationManager::Reset();
    }

    Orrery::Testing::TempDirectory saves;
};

TEST_P(LabelFitTest, NoAuthoredLabelOverflowsItsBox) {
    const auto& [language, c] = GetParam();
    platform.SetScreenSize(c.width, c.height);
    Orrery::Source::GameBootOptions boot;
    boot.assets = ORRERY_ASSETS_DIR;
    boot.saveDir = saves.Path();
    Orrery::Source::GameBoot::Start(app, boot);
    Orrery::Source::LocalizationManager::Localize("title");
    Orrery::Source::LocalizationManager::SetLanguage(language);
    Frames(2);
    // Won levels with the widest results the cells show: three stars and a time of three digits.
    const struct {
        float seconds;
        int stars;
    } wins[] = {{7.7f, 3}, {188.8f, 3}, {17.2f, 2}, {99.9f, 1}, {42.0f, 0}};
    for (int i = 0; i < static_cast<int>(std::size(wins)); ++i)
        Orrery::Source::LevelProgress::RecordWin(i, wins[i].seconds, wins[i].stars);
    // Every panel shown, so that the labels of hidden ones are laid out and fitted too.
    std::vector<Orrery::Source::MonoPanel*> panels;
    for (const Transform* root : GetScene().Roots())
        root->Owner().GetComponentsInChildren(panels, true);
    for (Orrery::Source::MonoPanel* p : panels)
        p->Owner().SetActive(true);
    GetScene().FindObjectOfType<Orrery::Source::MonoPanelLevels>()->Refresh();
    Frames(3);

    std::vector<RichTextLabel*> labels;
    for (const Transform* root : GetScene().Roots())
        root->Owner().GetComponentsInChildren(labels, true);
    const std::string locked = Orrery::Source::LocalizationManager::Localize("level_locked");
    int checked = 0, lockedCaptions = 0, resultLines = 0;
    for (const RichTextLabel* label : labels) {
        if (!label->IsActiveAndEnabled() || label->VisibleText().empty()) continue;
        const Rect box = label->GetRectTransform().Rect();
        const Vec2 text = label->PreferredSize();
        const std::string what = label->Owner().Name() + " '" + label->VisibleText() + "'";
        EXPECT_LE(text.x, box.width + 0.5f) << what;
        EXPECT_LE(text.y, box.height + 0.5f) << what;
        const auto* fit = label->Owner().GetComponent<BestFitText>();
        if (fit && fit->SourceText().find("\u2026") == std::string::npos) {
            EXPECT_EQ(label->VisibleText().find("\u2026"), std::string::npos) << what << " is cut short";
        }
        if (fit && c.width == 320) {
            const Canvas* canvas = label->Owner().GetComponentInParent<Canvas>();
            ASSERT_NE(canvas, nullptr);
            EXPECT_GE(label->FontSize() * canvas->ScaleFactor(), 14.0f) << what << " in pixels";
        }
        const Transform* cell = label->GetTransform().Parent();
        const bool inCell = cell && cell->Owner().Name().rfind("ButtonLevel", 0) == 0;
        if (inCell && label->Owner().Name() != "Number") {
            // Screen pixels per label unit: the canvas scale and every scale above the label.
            const RectTransform& node = label->GetRectTransform();
            const float pixels = label->FontSize() * node.WorldRect().height / box.height;
            EXPECT_GE(pixels, 14.0f) << Orrery::Source::Functions::GetFullName(label->Owner()) << " '"
                                     << label->VisibleText() << "' in pixels";
            ++(label->VisibleText() == locked ? lockedCaptions : resultLines);
        }
        ++checked;
    }
    EXPECT_GE(checked, 10);
    EXPECT_GT(lockedCaptions, 0) << "levels after the won ones are locked";
    EXPECT_GE(resultLines, static_cast<int>(std::size(wins))) << "won levels show their results";
}

INSTANTIATE_TEST_SUITE_P(Screens, LabelFitTest,
                         ::testing::Combine(::testing::ValuesIn(Orrery::Testing::ShippedLanguages()),
                                            ::testing::Values(ScreenCase{"320x568", 320, 568},
                                                              ScreenCase{"540x960", 540, 960},
                                                              ScreenCase{"1080x1920", 1080, 1920},
                                                              ScreenCase{"960x540", 960, 540})),
                         [](const ::testing::TestParamInfo<LabelFitTest::ParamType>& p) {
                             return Orrery::Testing::LanguageTestName(std::get<0>(p.param)) +
                                    std::get<1>(p.param).name;
                         });

}  // namespace
