// The share panel in the shipped game, with the memory host for a clipboard: sharing hands out the code
// of the level the game is on, pasting reads a code and asks the host to play only a code that reads,
// a notice left before the start opens the panel, a shared level offers the way back, and the panel
// goes with the settings.

#include "game/sharing/MonoPanelShare.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/sharing/ShareHost.h"
#include "game/ui/MonoGameFlow.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Source;

// Each test boots the whole game through Boot, which puts a memory host in ShareHost before the
// game starts and hands back the share panel. The tests then press the panel's buttons or call its
// methods and read the result on two sides: the message and buttons on the panel, and the
// clipboard and play request on the host. ShareHost is static state that outlives a test, so the
// destructor resets the host and the shared level. A notice or a shared level that the game should
// find at its start has to be set before Boot.
class MonoPanelShareTest : public EngineFixture {
  protected:
    ~MonoPanelShareTest() override {
        // The game stops first, while the host it was started with is still in place.
        app.Stop();
        ShareHost::Set(nullptr);
        ShareHost::SetPlayingShared({});
    }

    MonoPanelShare& Boot() {
        ShareHost::Set(std::make_unique<MemoryShareHost>());
        // ShareHost owns the host now, so this pointer is only borrowed and must not be used once
        // another host is set. The cast holds because the line above has just installed a
        // MemoryShareHost.
        host = static_cast<MemoryShareHost*>(&ShareHost::Current());
        GameBootOptions boot;
        boot.assets = ORRERY_ASSETS_DIR;
        boot.saveDir = saves.Path();
        GameBoot::Start(app, boot);
        Frames(30);
        MonoPanelShare* share = MonoPanelShare::DefaultOrNull();
        EXPECT_NE(share, nullptr);
        return *share;
    }
    bool Shown(const Engine::Handle<Engine::Button>& button) const { return button->Owner().ActiveSelf(); }
    MonoPanel::State PanelState(const MonoPanelShare& share) const { return share.panel->CurState(); }

    TempDirectory saves;
    MemoryShareHost* host = nullptr;
};

TEST_F(MonoPanelShareTest, SharesTheCodeOfTheLevelTheGameIsOn) {
    MonoPanelShare& share = Boot();
    // The argument counts from zero, so 4 chooses the level that the decoded code names "Level 5".
    LayerDefault::Default().ChooseLevel(4);
    Frames(2);
    MonoGameFlow::Default().OpenSettings();
    share.buttonOpen->OnClick().Invoke();
    Frames(30);
    EXPECT_EQ(PanelState(share), MonoPanel::State::Opened);
    share.buttonShare->OnClick().Invoke();
    EXPECT_EQ(share.MessageKey(), "share_code_copied");
    // Decoding shows that the copied text is a readable code, and the comparison with CodeOfLevel
    // shows that the button and the static function make the same one.
    const ShareCode::Decoded decoded = ShareCode::Decode(host->clipboard);
    ASSERT_TRUE(decoded.Ok()) << decoded.message;
    EXPECT_EQ(decoded.level.name, "Level 5");
    EXPECT_EQ(host->clipboard, MonoPanelShare::CodeOfLevel("Level 5"));
    EXPECT_FALSE(host->playAsked);
}

TEST_F(MonoPanelShareTest, PlaysOnlyACodeThatReads) {
    MonoPanelShare& share = Boot();
    ASSERT_TRUE(Shown(share.buttonPaste));
    EXPECT_FALSE(Shown(share.buttonLeave));
    const std::string code = MonoPanelShare::CodeOfLevel("Level 2");
    // The third entry cuts the code to about half, rounded down to a multiple of four: 150
    // characters give 150 / 2 = 75, 75 / 4 = 18 and 18 * 4 = 72. Four base64 characters hold three
    // whole bytes, so the shortened text still decodes and is refused as damaged, not as something
    // that was never a code.
    const struct {
        std::string pasted;
        const char* says;
    } refused[] = {
        {"", "share_refused_not_code"},
        {"see you at the park!", "share_refused_not_code"},
        {code.substr(0, code.size() / 2 / 4 * 4), "share_refused_damaged"},
        {std::string(70000, 'A'), "share_refused_large"},
        {"CAAAAAAAAAAAAAAAAA", "share_refused_version"},
    };
    // The same host serves all the refusals and its playAsked is not reset between them, so the
    // code that is accepted has to come after this loop.
    for (const auto& r : refused) {
        host->clipboard = r.pasted;
        share.PasteLevel();
        EXPECT_EQ(share.MessageKey(), r.says) << r.pasted.substr(0, 40);
        EXPECT_FALSE(host->playAsked) << r.pasted.substr(0, 40);
    }
    host->clipboard = "  https://example.org/index.html#level=" + code + "\n";
    share.PasteLevel();
    EXPECT_EQ(share.MessageKey(), "share_checking");
    EXPECT_TRUE(host->playAsked);
    // The host gets the whole clipboard text, with the link and the spaces around it, not the code
    // cut out of it.
    EXPECT_EQ(host->played, host->clipboard) << "the host proves and plays the code as given";
}

TEST_F(MonoPanelShareTest, ANoticeLeftBeforeTheStartOpensThePanelWithIt) {
    // No host of this test is set yet, so the notice has to outlast the ShareHost::Set call in
    // Boot.
    ShareHost::LeaveNotice(std::string(MonoPanelShare::UnwinnableKey));
    MonoPanelShare& share = Boot();
    EXPECT_EQ(PanelState(share), MonoPanel::State::Opened);
    EXPECT_EQ(share.MessageKey(), MonoPanelShare::UnwinnableKey);
    EXPECT_TRUE(share.message->Owner().ActiveInHierarchy());
    EXPECT_EQ(ShareHost::TakeNotice(), "") << "taken once";
    share.buttonBack->OnClick().Invoke();
    EXPECT_EQ(PanelState(share), MonoPanel::State::Closed);
}

TEST_F(MonoPanelShareTest, ASharedLevelOffersTheWayBackAndThePanelGoesWithTheSettings) {
    ShareHost::SetPlayingShared("Level 1");
    MonoPanelShare& share = Boot();
    MonoGameFlow::Default().OpenSettings();
    share.Open();
    EXPECT_FALSE(Shown(share.buttonPaste));
    ASSERT_TRUE(Shown(share.buttonLeave));
    share.buttonLeave->OnClick().Invoke();
    EXPECT_TRUE(host->playAsked);
    EXPECT_EQ(host->played, "");

    MonoGameFlow::Default().CloseSettings();
    EXPECT_EQ(PanelState(share), MonoPanel::State::Closed);
}

}  // namespace
}  // namespace Orrery::Testing
