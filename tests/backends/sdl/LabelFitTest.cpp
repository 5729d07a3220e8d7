// Every authored label of the shipped game, hidden panels' included, measured with the shipped font
// itself (SDL2_ttf): in every language of the translation tables, on every phone, tablet and window shape
// (common/PhoneShapes.h), no label's text reaches past its box or is cut short with an ellipsis, and every
// text is readable (14 CSS px or more), the level select's cell lines (the locked caption, the stars and the
// best time of won levels) with their cells scaled by the grid included.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "ShippedFont.h"
#include "common/EngineFixture.h"
#include "common/PhoneShapes.h"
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

using Orrery::Testing::PhoneShape;

class LabelFitTest : public Orrery::Testing::EngineFixture,
                     public ::testing::WithParamInterface<std::tuple<std::string, PhoneShape>> {
  protected:
    LabelFitTest() : EngineFixture(Orrery::Testing::WithShippedFont()) {}
    ~LabelFitTest() override {
        app.Stop();
        Orrery::Source::LocalizationManager::Reset();
    }

    /// Every shown label's text inside its box, whole and readable; `wonLevels` cells show results.
    void ExpectEveryLabelFits(const PhoneShape& shape, int wonLevels) {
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
            if (const auto* fit = label->Owner().GetComponent<BestFitText>();
                fit && fit->SourceText().find("\u2026") == std::string::npos) {
                EXPECT_EQ(label->VisibleText().find("\u2026"), std::string::npos) << what << " is cut short";
            }
            // CSS pixels per label unit: the canvas scale, every scale above the label, the pixel ratio.
            const float css =
                shape.Css(label->FontSize() * label->GetRectTransform().WorldRect().height / box.height);
            EXPECT_GE(css, Orrery::Testing::MinTextCss)
                << Orrery::Source::Functions::GetFullName(label->Owner()) << " '" << label->VisibleText()
                << "' in CSS px";
            const Transform* cell = label->GetTransform().Parent();
            const bool inCell = cell && cell->Owner().Name().rfind("ButtonLevel", 0) == 0;
            if (inCell && label->Owner().Name() != "Number")
                ++(label->VisibleText() == locked ? lockedCaptions : resultLines);
            ++checked;
        }
        EXPECT_GE(checked, 10);
        EXPECT_GT(lockedCaptions, 0) << "levels after the won ones are locked";
        EXPECT_GE(resultLines, wonLevels) << "won levels show their results";
    }

    Orrery::Testing::TempDirectory saves;
};

TEST_P(LabelFitTest, NoAuthoredLabelOverflowsItsBox) {
    const auto& [language, shape] = GetParam();
    shape.ApplyTo(platform);
    Orrery::Source::GameBootOptions boot;
    boot.assets = ORRERY_ASSETS_DIR;
    boot.saveDir = saves.Path();
    Orrery::Source::GameBoot::Start(app, boot);
    Orrery::Source::LocalizationManager::Localize("title");
    Orrery::Source::LocalizationManager::SetLanguage(language);
    Frames(40);  // the menu has opened: its scale is whole
    // Won levels with the widest results the cells show: three stars and a time of three digits.
    const struct {
        float seconds;
        int stars;
    } wins[] = {{7.7f, 3}, {188.8f, 3}, {17.2f, 2}, {99.9f, 1}, {42.0f, 0}};
    Orrery::Source::LevelProgress::RecordHint(2);  // its stars carry the hint's mark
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
    ExpectEveryLabelFits(shape, static_cast<int>(std::size(wins)));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LabelFitTest,
                         ::testing::Combine(::testing::ValuesIn(Orrery::Testing::ShippedLanguages()),
                                            ::testing::ValuesIn(Orrery::Testing::AllShapes())),
                         [](const ::testing::TestParamInfo<LabelFitTest::ParamType>& p) {
                             return Orrery::Testing::LanguageTestName(std::get<std::string>(p.param)) + "_" +
                                    std::get<PhoneShape>(p.param).name;
                         });

}  // namespace
