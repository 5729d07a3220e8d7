/*
 * Exercises the asset database through real files written under a temporary assets root. A path
 * goes to Resources, which finds the file or an in-memory text, reads it with the JSON or a
 * registered loader and keeps the result, so later requests for that path give the same object or
 * the same failure. The tests then change what lies underneath and check when the kept result is
 * dropped: by invalidating, by unloading or by setting the root. The database is reached through
 * static calls and so is shared state; each test writes the files it needs before loading them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"
#include "engine/content/ContentFixture.h"
#include "engine/content/Resources.h"
#include "engine/core/FieldTraits.h"
#include "engine/framework/DataAsset.h"
#include "engine/scene/Template.h"

using namespace Orrery::Engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A data asset with a plain value, to tell versions of a file apart, and a reference, to make one
// asset use another.
class StoreData : public DataAsset {
    ORRERY_TYPE(StoreData, DataAsset)
    int lives = 3;
    Handle<Template> next;
};

// A second data type, used as the unrelated asset that must stay loaded and as the wrong type in a
// request.
class StoreOtherData : public DataAsset {
    ORRERY_TYPE(StoreOtherData, DataAsset)
};

// Lets a template refer to a data asset, which can refer back to a template: the two halves of the
// cycle tested below.
class StoreHolder : public Component {
    ORRERY_TYPE(StoreHolder, Component)
    Handle<StoreData> data;
};

/// Stands for an asset type with a file format of its own (audio clips, fonts).
class StoreClip : public Asset {
    ORRERY_TYPE(StoreClip, Asset)
    std::size_t bytes = 0;
};

}  // namespace

// The field names are the keys in the JSON files. The type has a long name here, but files may
// also use the short one, as most of these tests do.
ORRERY_DEFINE_TYPE(StoreData, "Orrery.Tests.StoreData") {
    type.Field("lives", &StoreData::lives);
    type.Field("next", &StoreData::next);
}
ORRERY_DEFINE_TYPE(StoreOtherData, "Orrery.Tests.StoreOtherData") {}
ORRERY_DEFINE_TYPE(StoreClip, "Orrery.Tests.StoreClip") {}
ORRERY_DEFINE_TYPE(StoreHolder, "Orrery.Tests.StoreHolder") {
    type.Field("data", &StoreHolder::data);
}

namespace {

class AssetDatabaseTest : public Orrery::Testing::ContentFixture {};

TEST_F(AssetDatabaseTest, EachPathIsLoadedOnceAndKept) {
    Write("data/game.json", R"({"type": "StoreData", "lives": 5})");
    StoreData& data = Resources::Load<StoreData>("data/game.json");
    EXPECT_EQ(data.lives, 5);
    EXPECT_EQ(data.Path(), "data/game.json");

    // Changing the file changes nothing: the asset was read once, and a more general request finds it.
    Write("data/game.json", R"({"type": "StoreData", "lives": 9})");
    // Compares addresses, because a second object with equal contents would still mean the file
    // was loaded twice.
    EXPECT_EQ(&Resources::Load<StoreData>("data/game.json"), &data);
    EXPECT_EQ(&Resources::Load<DataAsset>("data/game.json"), &data);
    EXPECT_EQ(Resources::Load<StoreData>("data/game.json").lives, 5);

    // A new root unloads everything: handles go empty, and the next load reads the file again.
    Handle<StoreData> handle(data);
    // Setting the same folder again is enough to unload, and the file now holds the second text,
    // with 9 lives.
    AssetDatabase::SetRoot(Root());
    EXPECT_FALSE(handle.Alive());
    EXPECT_EQ(Resources::Load<StoreData>("data/game.json").lives, 9);
}

TEST_F(AssetDatabaseTest, InvalidatingAFileForgetsItAndWhatUsedItButKeepsTheOldVersionsAlive) {
    Write("templates/t.json", R"({"name": "T"})");
    Write("data/game.json", R"({"type": "StoreData", "lives": 5, "next": "templates/t.json"})");
    Write("data/other.json", R"({"type": "StoreOtherData"})");
    StoreData& data = Resources::Load<StoreData>("data/game.json");
    // Kept so that the later checks can tell whether the old data still points at the old
    // template.
    Template& first = *data.next;
    StoreOtherData& other = Resources::Load<StoreOtherData>("data/other.json");
    EXPECT_THAT(AssetDatabase::Uses("data/game.json"), ElementsAre("templates/t.json"));

    Write("templates/t.json", R"({"name": "T2"})");
    Write("data/game.json", R"({"type": "StoreData", "lives": 7, "next": "templates/t.json"})");
    // The named file comes first and then what used it. Game.json is listed because it refers to
    // the template, not because its text changed.
    EXPECT_THAT(AssetDatabase::Invalidate("templates/t.json"),
                ElementsAre("templates/t.json", "data/game.json"));
    // What was handed out runs on as it was; the next load reads the files again.
    Handle<StoreData> old(data);
    // The handle was made after the invalidation, so the old object is still a valid target for
    // new handles.
    ASSERT_TRUE(old.Alive());
    EXPECT_EQ(data.lives, 5);
    EXPECT_EQ(data.next.Get(), &first);
    StoreData& fresh = Resources::Load<StoreData>("data/game.json");
    EXPECT_NE(&fresh, &data);
    EXPECT_EQ(fresh.lives, 7);
    // The fresh data refers to a freshly loaded template, so old and new versions do not mix.
    EXPECT_NE(fresh.next.Get(), &first);
    EXPECT_EQ(&Resources::Load<StoreOtherData>("data/other.json"), &other)
        << "an asset that did not use it stays";
    // Nothing was known about this path, so nothing is reported as forgotten.
    EXPECT_TRUE(AssetDatabase::Invalidate("data/never_loaded.json").empty());

    // A remembered failure is forgotten too: the fixed file loads.
    Write("data/game.json", R"({"type": "StoreData", "lives": "many"})");
    AssetDatabase::Invalidate("data/game.json");
    EXPECT_THROW(Resources::Load<StoreData>("data/game.json"), ContentError);
    Write("data/game.json", R"({"type": "StoreData", "lives": 2})");
    // The path is reported although only a failed load was remembered for it.
    EXPECT_THAT(AssetDatabase::Invalidate("data/game.json"), ElementsAre("data/game.json"));
    EXPECT_EQ(Resources::Load<StoreData>("data/game.json").lives, 2);

    // Unloading everything ends the old versions as well.
    AssetDatabase::UnloadAll();
    // From here on the references taken above, such as data and first, no longer point at living
    // assets and must not be used.
    EXPECT_FALSE(old.Alive());
}

TEST_F(AssetDatabaseTest, TextAssetsOfAFolderComeInNameOrder) {
    // The files are written out of order, so the sorted result cannot come from the order of
    // creation.
    Write("Localization/ui.csv", "\xEF\xBB\xBFKey,English\nstart,Start\n");
    Write("Localization/a_menu.csv", "Key,English\n");
    Write("Localization/extra/win.csv", "Key,Russian\n");
    // Names that begin with a dot are left out, files and folders alike. The neighbour written
    // last begins with the folder's own name, so matching on bare text without the slash would
    // wrongly include it.
    Write("Localization/.hidden", "not a table");
    Write("Localization/.git/config", "not a table either");
    Write("Localizations.txt", "a neighbour, not inside");

    const std::vector<TextAsset*> tables = Resources::LoadAllText("Localization");
    std::vector<std::string> paths, names;
    for (const TextAsset* t : tables) {
        paths.push_back(t->Path());
        names.push_back(t->Name());
    }
    EXPECT_THAT(paths,
                ElementsAre("Localization/a_menu.csv", "Localization/extra/win.csv", "Localization/ui.csv"));
    // A name is the last part of the path without its extension; the subfolder shows only in the
    // path.
    EXPECT_THAT(names, ElementsAre("a_menu", "win", "ui"));
    EXPECT_EQ(tables[2]->Text(), "Key,English\nstart,Start\n") << "the byte order mark is dropped";
    // A trailing slash means the same folder, and the same objects come back.
    EXPECT_EQ(Resources::LoadAllText("Localization/"), tables);
    EXPECT_TRUE(Resources::LoadAllText("Nowhere").empty());
}

TEST_F(AssetDatabaseTest, MissingAndBadPathsAreErrorsNamingTheFile) {
    // The file exists, so the odd spellings of its path below must be refused for their form and
    // not because nothing is there.
    Write("Fonts/DejaVuSans.ttf", "font bytes");
    struct Case {
        std::string path;
        std::string problem;
    };
    // The NUL case gives its length, 20 + 1 + 4 = 25, because building the string from the bare
    // literal would stop at the NUL. The expected text shows that character as \x00, so the
    // message stays readable.
    const Case cases[] = {
        {"sounds/none.wav",
         "sounds/none.wav: /: missing asset: no such file in the assets folder " + Root().generic_string()},
        {"/etc/passwd", "/etc/passwd: /: bad asset path: an absolute path is not allowed"},
        {"../outside.txt", "../outside.txt: /: bad asset path: \"..\" is not allowed"},
        {"Fonts\\DejaVuSans.ttf", "Fonts\\DejaVuSans.ttf: /: bad asset path: a backslash is not allowed"},
        {std::string("Fonts/DejaVuSans.ttf\0.txt", 25),
         "Fonts/DejaVuSans.ttf\\x00.txt: /: bad asset path: a NUL character is not allowed"},
        {"", ": /: bad asset path: the path is empty"},
        {"Fonts", "Fonts: /: bad asset path: it names a folder, not a file"},
        {"Fonts/./DejaVuSans.ttf", "bad asset path: \".\" is not allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<std::string> problems = Problems([&] { Resources::Load<TextAsset>(c.path); });
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_THAT(problems[0], HasSubstr(c.problem));
    }
    // An absent file gives null here, where Load reports an error.
    EXPECT_EQ(Resources::TryLoad<TextAsset>("sounds/none.wav"), nullptr);
    EXPECT_NE(Resources::TryLoad<TextAsset>("Fonts/DejaVuSans.ttf"), nullptr);
    EXPECT_THROW(Resources::TryLoad<TextAsset>("../x"), ContentError) << "a bad path is never just absent";
}

TEST_F(AssetDatabaseTest, SymbolicLinksMustStayInsideTheFolder) {
    // Lies beside the root and carries the root's name, so it does not clash with the file of
    // another test's root.
    const std::filesystem::path outside =
        Root().parent_path() / (Root().filename().string() + "-outside.txt");
    { std::ofstream(outside) << "secret"; }
    Write("texts/real.txt", "inside");
    std::filesystem::create_symlink(outside, Root() / "texts/escape.txt");
    std::filesystem::create_symlink(Root() / "texts/real.txt", Root() / "texts/alias.txt");
    // The link points to the root's parent, so the file outside can be reached by a path that
    // contains no ".." at all.
    std::filesystem::create_directory_symlink(Root().parent_path(), Root() / "up");

    // A link is fine as long as its target lies inside the root.
    EXPECT_EQ(Resources::Load<TextAsset>("texts/alias.txt").Text(), "inside");
    EXPECT_THAT(Problems([] { Resources::Load<TextAsset>("texts/escape.txt"); }),
                ElementsAre("texts/escape.txt: /: bad asset path: it leads outside the assets folder"));
    const std::string throughDir = "up/" + outside.filename().string();
    EXPECT_THAT(Problems([&] { Resources::Load<TextAsset>(throughDir); }),
                ElementsAre(throughDir + ": /: bad asset path: it leads outside the assets folder"));
    // The file sits outside the root, so the test removes it itself.
    std::filesystem::remove(outside);
}

TEST_F(AssetDatabaseTest, RegisteredLoadersReadTheirTypesAndFailuresAreKept) {
    int calls = 0;
    AssetDatabase::RegisterLoader<StoreClip>([&calls](const AssetSource& source) -> std::unique_ptr<Asset> {
        ++calls;
        const std::string bytes = source.ReadBytes();
        // The loader gives just the reason; the database adds the path, as the expected problem
        // below shows.
        if (bytes.empty()) throw EngineError("no samples");
        auto clip = std::make_unique<StoreClip>();
        clip->bytes = bytes.size();
        return clip;
    });
    Write("sounds/panel_show.wav", "RIFF....");
    Write("sounds/empty.wav", "");
    EXPECT_EQ(Resources::Load<StoreClip>("sounds/panel_show.wav").bytes, 8u);

    const std::vector<std::string> first = Problems([] { Resources::Load<StoreClip>("sounds/empty.wav"); });
    EXPECT_THAT(first, ElementsAre("sounds/empty.wav: /: cannot load: no samples"));
    // The second request must repeat the stored problem word for word.
    EXPECT_EQ(Problems([] { Resources::Load<StoreClip>("sounds/empty.wav"); }), first);
    // One call for each of the two files; the repeated request for the empty one adds none.
    EXPECT_EQ(calls, 2) << "a failed load is remembered, not retried";

    // The generic JSON loader does not read other files.
    EXPECT_THAT(
        Problems([] { Resources::Load<Asset>("sounds/panel_show.wav"); }),
        ElementsAre("sounds/panel_show.wav: /: no loader reads this file (it is not a .json file, and "
                    "Asset has no loader of its own)"));
}

TEST_F(AssetDatabaseTest, AudioClipsLoadThroughTheAudioModulesLoader) {
    Write("sounds/broken.wav", "RIFF");
    const std::int16_t samples[] = {0, 1000, -1000, 0};
    WavWriter::Write(Root() / "sounds/panel_show.wav", samples, 22050);
    // The samples are mono, so four of them are four frames.
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/panel_show.wav").FrameCount(), 4);
    // The clip carries the path relative to the root, the one it was asked for by, not the full
    // path on disk.
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/panel_show.wav").Path(), "sounds/panel_show.wav");
    EXPECT_THAT(Problems([] { Resources::Load<AudioClip>("sounds/broken.wav"); }),
                ElementsAre("sounds/broken.wav: /: too short for a WAV header (4 bytes)"));
}

TEST_F(AssetDatabaseTest, AnAssetOfAnotherTypeIsAnError) {
    // Uses the long type name; the message below still speaks of both types by their short names.
    Write("data/other.json", R"({"type": "Orrery.Tests.StoreOtherData"})");
    EXPECT_THAT(Problems([] { Resources::Load<StoreData>("data/other.json"); }),
                ElementsAre("data/other.json: /: it is a StoreOtherData, not a StoreData"));
    // Asking for the wrong type does not spoil the path: a request for the common base still
    // succeeds afterwards.
    EXPECT_NO_THROW(Resources::Load<DataAsset>("data/other.json"));
}

TEST_F(AssetDatabaseTest, AssetsReferringToEachOtherInACycleAreAnError) {
    // The template holds a component that refers to data/a.json, whose next leads back to the
    // template.
    Write("templates/a.json",
          R"({"name": "A", "components": [{"type": "StoreHolder", "data": "data/a.json"}]})");
    Write("data/a.json", R"({"type": "StoreData", "next": "templates/a.json"})");
    const std::vector<std::string> problems = Problems([] { Resources::Load<Template>("templates/a.json"); });
    // Looks for the cycle among the problems, so further ones reported along the chain do not
    // matter.
    EXPECT_THAT(problems,
                ::testing::Contains(HasSubstr("assets refer to each other in a cycle: templates/a.json -> "
                                              "data/a.json -> templates/a.json")));
}

TEST_F(AssetDatabaseTest, AssetsMadeInMemoryAreFoundByPath) {
    auto made = std::make_unique<TextAsset>("built in");
    // Add takes over the object and returns it as a plain Asset; the cast is sound because a
    // TextAsset was just handed in.
    TextAsset& text = static_cast<TextAsset&>(AssetDatabase::Add("Fonts/default.txt", std::move(made)));
    EXPECT_EQ(&Resources::Load<TextAsset>("Fonts/default.txt"), &text);
    EXPECT_EQ(text.Path(), "Fonts/default.txt");
}

TEST_F(AssetDatabaseTest, FilesHeldInMemoryReadAsFilesUntilRemoved) {
    Write("data/game.json", R"({"type": "StoreData", "lives": 5})");
    // Both versions exist now, 5 lives on disk and 7 in memory, so the number loaded tells which
    // one was read.
    AssetDatabase::PutText("data/game.json", R"({"type": "StoreData", "lives": 7})");
    AssetDatabase::PutText("data/made.json",
                           R"({"type": "StoreData", "lives": 2, "next": "templates/x.json"})");
    EXPECT_EQ(Resources::Load<StoreData>("data/game.json").lives, 7) << "ahead of the file on disk";
    EXPECT_TRUE(AssetDatabase::Locate("data/made.json").exists);
    // The problem is placed at the field holding the reference, inside the text that has it, just
    // as for a file on disk.
    EXPECT_THAT(Problems([] { Resources::Load<StoreData>("data/made.json"); }),
                ElementsAre("data/made.json: /next: missing asset \"templates/x.json\""))
        << "its problems name it";

    // No Invalidate is needed: putting a new text drops the asset made from the old one.
    AssetDatabase::PutText("data/game.json", R"({"type": "StoreData", "lives": 8})");
    EXPECT_EQ(Resources::Load<StoreData>("data/game.json").lives, 8) << "a new text is read again";
    AssetDatabase::RemoveText("data/game.json");
    AssetDatabase::RemoveText("data/made.json");
    // Removing the text also drops its asset, so the file on disk is read, with its 5 lives.
    EXPECT_EQ(Resources::Load<StoreData>("data/game.json").lives, 5);
    EXPECT_FALSE(AssetDatabase::Locate("data/made.json").exists);
    // Texts in memory obey the same path rule as files: no ".." in the path.
    EXPECT_THROW(AssetDatabase::PutText("../outside.json", "{}"), EngineError);
}

}  // namespace
