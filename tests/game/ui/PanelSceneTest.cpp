// A panel described only by content: a scene file with a camera, a canvas and a panel whose animator
// states are clip files, game data with the default panel sounds, and WAV files written here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavWriter.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "game/services/ProcessorDebug.h"
#include "game/services/ProcessorDeferredOperation.h"
#include "game/services/ProcessorSoundPool.h"
#include "game/ui/MonoPanel.h"

using namespace Orrery::Engine;
using Orrery::Source::MonoPanel;
using Orrery::Source::ProcessorSoundPool;

namespace {

// A dot refers to a component on the same object. The menu is placed 300 units off its anchor so
// that the recentring at set-up can be seen. It has its own show sound at half volume but no hide
// sound, so opening tests the custom clip and closing tests the fallback to the game data.
constexpr const char* SceneFile = R"({
  "dataAssets": ["data/game_main.json"],
  "objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"},
       {"type": "MonoCamera", "cam": ".", "cameraBrain": "."}]},
    {"name": "Menu Camera", "components": [{"type": "VirtualCamera"}]},
    {"name": "Canvas", "transform": {"type": "RectTransform"},
     "components": [{"type": "CanvasScaler"}, {"type": "Canvas"}],
     "children": [
       {"name": "Menu",
        "transform": {"type": "RectTransform", "sizeDelta": [600, 400], "anchoredPosition": [0, 300]},
        "components": [
          {"type": "Animator", "defaultState": "Panel Out", "states": [
             {"name": "Panel In", "clip": "anim/panel_in.json"},
             {"name": "Panel Out", "clip": "anim/panel_out.json"}]},
          {"type": "MonoPanel", "animator": ".", "hideOnStart": true, "playShowHideAudio": true,
           "customAudioOnShow": true, "audioOnShow": {"clip": "sounds/menu_show.wav", "volume": 0.5}}]}
     ]}
  ]
})";

// The show clip here must not be the one that plays, because the panel overrides it. The hide clip
// must be.
constexpr const char* GameData = R"({"type": "DataGameMain",
  "audioOnPanelShow": {"clip": "sounds/panel_show.wav"},
  "audioOnPanelHide": {"clip": "sounds/panel_hide.wav"}})";

constexpr const char* PanelIn = R"({"type": "AnimationClip", "channels": [
  {"property": "Transform.localScale", "curve": {"linear": [0, 0, 0.5, 1]}}]})";
// The reverse of the opening clip. It ends after half a second, well before the object is switched
// off.
constexpr const char* PanelOut = R"({"type": "AnimationClip", "channels": [
  {"property": "Transform.localScale", "curve": {"linear": [0, 1, 0.5, 0]}}]})";

/// The services a panel needs, created as the game layer does.
class PanelSceneLayer : public Layer {
  public:
    using Layer::Layer;
    void Setup() override {
        Add<Orrery::Source::ProcessorDebug>();
        Add<Orrery::Source::ProcessorDeferredOperation>();
        Add<Orrery::Source::ProcessorSoundPool>();
    }
};

class PanelSceneTest : public Orrery::Testing::EngineFixture {
  protected:
    PanelSceneTest() {
        // The files below are written under this root, because the paths in the scene and the game
        // data are relative to it.
        AssetDatabase::SetRoot(assets.Path());
        Write("scenes/menu.json", SceneFile);
        Write("data/game_main.json", GameData);
        Write("anim/panel_in.json", PanelIn);
        Write("anim/panel_out.json", PanelOut);
        std::filesystem::create_directories(assets.Path() / "sounds");
        // 4410 samples at 44100 per second last 0.1 s, so a sound is over well within two frames
        // of 0.25 s. The test relies on this to see playback end.
        const std::vector<float> tenth(4410, 0.25f);
        for (const char* name : {"menu_show", "panel_show", "panel_hide"})
            WavWriter::Write(assets.Path() / "sounds" / (std::string(name) + ".wav"), tenth, 44100);
    }
    // The asset database is shared by the whole process, so it is emptied before the next test
    // sets another root. A destructor's body runs before its members are destroyed, so the
    // temporary directory still exists here.
    ~PanelSceneTest() override { AssetDatabase::UnloadAll(); }

    // Creates missing parent folders first, since an output stream does not. Binary mode keeps
    // line ends as they are on every platform.
    void Write(const std::string& path, const char* text) {
        const std::filesystem::path file = assets.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    /// The pooled source playing the clip at `path`, or nullptr.
    static AudioSource* PlayingSource(const std::string& path) {
        // A pool entry may refer to no source, so the pointer is tested first, and the clip is
        // read only from a source that is playing. The first match wins.
        for (const auto& item : ProcessorSoundPool::Default().SoundPool())
            if (AudioSource* s = item.audioSource.Get(); s && s->IsPlaying() && s->Clip()->Path() == path)
                return s;
        return nullptr;
    }

    Orrery::Testing::TempDirectory assets;
};

TEST_F(PanelSceneTest, APanelFromSceneDataOpensAndClosesWithItsSounds) {
    SceneLoader::LoadedScene loaded = SceneLoader::LoadScene("scenes/menu.json");
    // Taken before the pointer is moved into Start. Moving a unique_ptr leaves the scene at the
    // same address, so the reference stays valid for the layer.
    Scene& scene = *loaded.scene;
    app.Start(std::move(loaded.scene), std::make_unique<PanelSceneLayer>(scene), loaded.dataAssets);

    std::vector<MonoPanel*> panels;
    GetScene().FindObjectsOfType(panels);
    ASSERT_TRUE(panels.empty()) << "a hidden panel's object is inactive";
    // The type search above skips inactive objects, so the hidden menu has to be looked up by its
    // path.
    SceneObject* menu = GetScene().Find("Canvas/Menu");
    ASSERT_NE(menu, nullptr);
    MonoPanel& panel = *menu->GetComponent<MonoPanel>();
    // The cast holds because the scene data gives this object a RectTransform.
    auto& rect = static_cast<RectTransform&>(menu->GetTransform());
    EXPECT_EQ(panel.CurState(), MonoPanel::State::Closed);
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(0.0f)) << "centred on its anchor at set-up";
    EXPECT_EQ(ProcessorSoundPool::Default().SoundPool().size(), 0u) << "hiding at set-up is silent";

    // Five frames of 0.25 s make 1.25 s, past the one-second check. Left pending, that check could
    // fall into the opening tested next.
    Frames(5, 0.25);  // the check registered by the hide at set-up has run
    panel.OpenPanel();
    // No frame is stepped after OpenPanel, so this also shows that the sound starts within the
    // call.
    AudioSource* show = PlayingSource("sounds/menu_show.wav");
    ASSERT_NE(show, nullptr) << "the panel's own show sound";
    EXPECT_FLOAT_EQ(show->Volume(), 0.5f);
    EXPECT_TRUE(Audio::Device().IsPlaying(show->Voice())) << "on the device: " << Audio::Device().Name();
    // The pool was empty before the opening, so entry 0 is the source created for this sound.
    EXPECT_EQ(ProcessorSoundPool::Default().SoundPool()[0].poolLevel, ProcessorSoundPool::PoolLevel::Global);
    Frames(1, 0.25);
    EXPECT_NEAR(menu->GetTransform().LocalScale().x, 0.5f, 1e-5f) << "halfway through \"Panel In\"";
    Frames(1, 0.25);
    EXPECT_NEAR(menu->GetTransform().LocalScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(PlayingSource("sounds/menu_show.wav"), nullptr) << "a tenth of a second has passed";
    // Together with the two frames above this makes 1.25 s since the opening, so its check cannot
    // interfere with the close.
    Frames(3, 0.25);  // and the opening's check

    panel.ClosePanel();
    EXPECT_NE(PlayingSource("sounds/panel_hide.wav"), nullptr) << "the game data's hide sound";
    Frames(1, 0.25);
    EXPECT_NEAR(menu->GetTransform().LocalScale().x, 0.5f, 1e-5f);
    // Four frames since the close make exactly 1.0 s, and the object is still active. The fifth
    // frame switches it off, so the deactivation needs more than a second of frame time here.
    Frames(3, 0.25);
    EXPECT_TRUE(menu->ActiveSelf());
    Frames(1, 0.25);
    EXPECT_FALSE(menu->ActiveSelf()) << "a second after the close";
    EXPECT_EQ(panel.CurState(), MonoPanel::State::Closed);
}

}  // namespace
