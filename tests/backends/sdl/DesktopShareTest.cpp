// The desktop game's shared levels with SDL's own clipboard (offscreen video driver): a level shared from
// the share panel is on the clipboard, pasting it asks for that level, and the game started again on it
// (proven in between, in the same process) plays it alone on its own save folder, its balls spawning as
// in any game; the way back starts the game's own levels again.

#include "DesktopShare.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include "backends/sdl/SdlDevices.h"
#include "common/TempDirectory.h"
#include "engine/app/App.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/level/MonoSpawner.h"
#include "game/sharing/MonoPanelShare.h"
#include "game/ui/MonoPanelStartMenu.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Source;

class DesktopShareTest : public ::testing::Test {
  protected:
    DesktopShareTest() {
        Sdl::SdlPlatformOptions options;
        options.vsync = false;
        options.frameLimit = 0;
        options.assetsRoot = ORRERY_ASSETS_DIR;
        options.defaultFont = std::string(ORRERY_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf";
        Sdl::SdlDevices devices = Sdl::MakeDevices(options);
        app = std::make_unique<Engine::App>(std::move(devices.devices));
        auto share = std::make_unique<Desktop::DesktopShareHost>();
        host = share.get();
        ShareHost::Set(std::move(share));
        own.assets = ORRERY_ASSETS_DIR;
        own.saveDir = saves.Path();
    }
    ~DesktopShareTest() override {
        app->Stop();
        ShareHost::Set(nullptr);
        ShareHost::SetPlayingShared({});
    }

    /// Starts the game again as the desktop app does after the share panel asked for a level.
    void StartAgain(const std::string& code) {
        app->Stop();
        GameBoot::Start(*app, Desktop::StartOn(own, code));
        Frames(30);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            app->Frame(1.0 / 60.0);
    }

    TempDirectory saves;
    GameBootOptions own;
    std::unique_ptr<Engine::App> app;
    Desktop::DesktopShareHost* host = nullptr;
};

TEST_F(DesktopShareTest, APastedLevelIsProvenAndPlayedAloneAndTheWayBackIsTheGamesOwn) {
    GameBoot::Start(*app, own);
    Frames(30);
    LayerDefault::Default().ChooseLevel(2);
    Frames(2);
    MonoPanelShare& share = *MonoPanelShare::DefaultOrNull();
    share.ShareLevel();
    EXPECT_EQ(share.MessageKey(), "share_code_copied");
    char* clipboard = SDL_GetClipboardText();
    const std::string copied = clipboard ? clipboard : "";
    SDL_free(clipboard);
    EXPECT_EQ(copied, MonoPanelShare::CodeOfLevel("Level 3"));

    share.PasteLevel();
    const std::optional<std::string> next = host->TakeNext();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(*next, copied);
    StartAgain(*next);
    LayerDefault& layer = LayerDefault::Default();
    EXPECT_EQ(ShareHost::PlayingShared(), "Level 3");
    ASSERT_EQ(layer.levels.size(), 1u);
    EXPECT_EQ(MonoLevelController::Current()->Owner().Name(), "Level 3");
    EXPECT_EQ(Engine::App::Current(), app.get()) << "the proof's app gave the game its place back";
    EXPECT_TRUE(std::filesystem::exists(saves.Path() / "shared" / "saves.txt"));

    bool spawned = false;
    auto& spawns = MonoSpawner::OnBallSpawned();
    const std::remove_reference_t<decltype(spawns)>::Handler spawn(
        [&](MonoSpawner&, ActorBall&) { spawned = true; });
    spawns += spawn;
    app->GetScene().FindObjectOfType<MonoPanelStartMenu>()->HandleButtonStartClick();
    Frames(240);
    spawns -= spawn;
    EXPECT_TRUE(spawned) << "a shared level plays as any level";

    MonoPanelShare::DefaultOrNull()->LeaveShared();
    const std::optional<std::string> back = host->TakeNext();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, "");
    StartAgain(*back);
    EXPECT_EQ(ShareHost::PlayingShared(), "");
    EXPECT_GT(LayerDefault::Default().levels.size(), 1u);
}

}  // namespace
}  // namespace Orrery::Testing
