/*
 * Pins down what SaveStore promises its callers: how identifiers are split, which values and names
 * it accepts, the exact text of files and errors, and how save files and preferences stay apart. A
 * call with "file?tag=name" goes to a file in the save folder, while the same call with the
 * preferences settings takes the whole text as a key in a separate store. Values are often read
 * back through a second store on the same folder, so that they must have reached the disk. Refused
 * calls are followed by a look at the folder or the file, which must be as before.
 */
#include "engine/storage/SaveStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "StorageTestSupport.h"
#include "common/TempDirectory.h"
#include "engine/core/Errors.h"

using namespace Orrery::Engine;
using Orrery::Testing::ReadRaw;
using Orrery::Testing::StorageErrorOf;

namespace {

const char* const levelId = "saves.txt?tag=LastLevelIndex";
const SaveSettings prefs = Orrery::Testing::PreferencesSettings();

// `dir` must be declared before `store`, which is built from its path and has to be destroyed
// before the folder goes away.
class SaveStoreTest : public ::testing::Test {
  protected:
    Orrery::Testing::TempDirectory dir;
    SaveStore store{dir.Path()};
};

TEST_F(SaveStoreTest, FirstRunHasNoFileAndYieldsDefaultsWithoutTouchingDisk) {
    EXPECT_FALSE(store.Exists(levelId));
    EXPECT_EQ(store.Load(levelId, 0), 0);
    EXPECT_FALSE(store.FileExists("saves.txt"));
    EXPECT_FALSE(store.Exists("k", prefs));
    EXPECT_EQ(store.Load("k", 7, prefs), 7);
    // Neither constructing the store nor asking it for missing values may create anything, not
    // even the preferences folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    // Without a default there is nothing to return, so the typed Load throws where the one above
    // yields 0. The message names the tag as well, while LoadAll, which asks for no tag, names
    // just the file.
    const std::string missingTag = StorageErrorOf([&] { store.Load<std::int32_t>(levelId); });
    EXPECT_EQ(missingTag.rfind("saves.txt: tag \"LastLevelIndex\": file not found", 0), 0u) << missingTag;
    const std::string missingFile = StorageErrorOf([&] { store.LoadAll("saves.txt"); });
    EXPECT_NE(missingFile.find("saves.txt: file not found"), std::string::npos) << missingFile;
}

TEST_F(SaveStoreTest, EveryTypeSurvivesAFreshStoreInStoredOrder) {
    // Saved one tag at a time, so each save must keep the earlier tags and put the new one at the
    // end for the order to match.
    const DataSet sample = Orrery::Testing::EveryTypeSample();
    for (const auto& [tag, value] : sample)
        store.Save("saves.txt?tag=" + tag, value);

    // A second store on the same folder has to take its values from the disk.
    const SaveStore fresh(dir.Path());
    EXPECT_EQ(fresh.LoadAll("saves.txt"), sample);  // same tags, same order, same values
    EXPECT_EQ(fresh.Load<std::int32_t>("saves.txt?tag=Int"), sample.Get<std::int32_t>("Int"));
    EXPECT_EQ(fresh.Load<float>("saves.txt?tag=Float"), sample.Get<float>("Float"));
    EXPECT_EQ(fresh.Load<bool>("saves.txt?tag=Bool"), sample.Get<bool>("Bool"));
    EXPECT_EQ(fresh.Load<std::string>("saves.txt?tag=String"), sample.Get<std::string>("String"));
    EXPECT_EQ(fresh.Load<Vec2>("saves.txt?tag=Vec2"), sample.Get<Vec2>("Vec2"));
    EXPECT_EQ(fresh.Load<Vec3>("saves.txt?tag=Vec3"), sample.Get<Vec3>("Vec3"));
    EXPECT_EQ(fresh.Load<Guid>("saves.txt?tag=Guid"), sample.Get<Guid>("Guid"));
}

TEST_F(SaveStoreTest, FloatsReadBackBitForBit) {
    // Picked for the edges of text conversion: values with no exact decimal, the largest, smallest
    // normal and smallest subnormal floats, and negative zero. 16777217 is one past 2 to the power
    // 24 and not a float, so that literal is already rounded to 16777216.
    const float cases[] = {0.1f,
                           -0.0f,
                           1.0f / 3.0f,
                           16777217.0f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           1e-7f};
    for (const float value : cases) {
        store.Save("floats.txt?tag=f", value);
        const float back = SaveStore(dir.Path()).Load<float>("floats.txt?tag=f");
        // -0.0f compares equal to 0.0f, so a lost sign would slip past the equality check below.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
        EXPECT_EQ(back, value) << FloatToString(value);
    }
}

TEST_F(SaveStoreTest, FileIsCompactJsonWithOneTagALineInStoredOrder) {
    store.Save(levelId, 3);
    store.Save("saves.txt?tag=Volume", 0.1f);
    store.Save("saves.txt?tag=Spot", Vec2(1.0f, 2.5f));
    // The float 0.1f must be written as 0.1, not as the longer 0.10000000149011612 it becomes when
    // widened to double. Whole numbers inside a vector keep their ".0".
    EXPECT_EQ(ReadRaw(dir.Path() / "saves.txt"),
              "{\n"
              "\"LastLevelIndex\":{\"type\":\"int\",\"value\":3},\n"
              "\"Volume\":{\"type\":\"float\",\"value\":0.1},\n"
              "\"Spot\":{\"type\":\"vec2\",\"value\":[1.0,2.5]}\n"
              "}\n");
    store.DeleteFile("saves.txt");
    // An empty set has no tag lines, so the braces close on one line. It is stored through the
    // file object because a Save always brings a tag.
    store.File("saves.txt").Store(DataSet());
    EXPECT_EQ(ReadRaw(dir.Path() / "saves.txt"), "{}\n");
}

TEST_F(SaveStoreTest, WrongTypeNamesFileTagAndBothTypes) {
    store.Save(levelId, 3);
    // Giving a default does not hide a type mismatch: the default stands in for a missing tag, not
    // for one that holds something else. An int is not converted to float either.
    for (const std::string& message : {StorageErrorOf([&] { store.Load<float>(levelId); }),
                                       StorageErrorOf([&] { store.Load(levelId, 1.0f); })}) {
        EXPECT_EQ(message, "saves.txt: tag \"LastLevelIndex\": stored as int, requested as float");
    }
    store.Save("k", "text", prefs);
    EXPECT_EQ(StorageErrorOf([&] { store.Load("k", 0, prefs); }),
              "preferences: tag \"k\": stored as string, requested as int");
    EXPECT_EQ(store.Load<std::int32_t>(levelId), 3);  // the failed loads changed nothing
}

TEST_F(SaveStoreTest, MissingTagNamesFileAndTag) {
    store.Save(levelId, 3);
    // The file exists here, so the message says the tag was not found, unlike the "file not found"
    // of a first run.
    EXPECT_EQ(StorageErrorOf([&] { store.Load<std::int32_t>("saves.txt?tag=Nope"); }),
              "saves.txt: tag \"Nope\": not found");
    EXPECT_EQ(store.Load("saves.txt?tag=Nope", 5), 5);
}

TEST_F(SaveStoreTest, PreferencesAndSaveFilesAreSeparateNameSpaces) {
    store.Save("k", 1, prefs);
    EXPECT_TRUE(store.Exists("k", prefs));
    EXPECT_FALSE(store.Exists("saves.txt?tag=k"));

    store.Save("saves.txt?tag=j", 2);
    EXPECT_TRUE(store.Exists("saves.txt?tag=j"));
    EXPECT_FALSE(store.Exists("j", prefs));

    // The same key in both keeps two values.
    store.Save("saves.txt?tag=k", 10);
    EXPECT_EQ(store.Load("k", 0, prefs), 1);
    EXPECT_EQ(store.Load("saves.txt?tag=k", 0), 10);
    // An identifier is only a key in the preferences store: it is not parsed there.
    store.Save("saves.txt?tag=j", 3, prefs);
    EXPECT_EQ(store.Load("saves.txt?tag=j", 0), 2);
    // Read straight from the preferences store under the full text, which shows that the "?tag="
    // in it was kept as part of the key.
    EXPECT_EQ(store.Preferences().Load<std::int32_t>("saves.txt?tag=j"), 3);
}

TEST_F(SaveStoreTest, DeletingTheFileAndAllPreferencesForgetsEverything) {
    store.Save(levelId, 3);
    store.Save("saves.txt?tag=SaveFileVersion", 1);
    store.Save("other.txt?tag=kept", true);
    store.Save("k", 1, prefs);
    // Written past SaveStore, directly into the preferences store, to show that deleting all
    // preferences does not depend on who wrote a key.
    store.Preferences().Save("writtenElsewhere", "x");

    // The result says whether there was a file to delete, so the second call returns false rather
    // than failing.
    EXPECT_TRUE(store.DeleteFile("saves.txt"));
    EXPECT_FALSE(store.DeleteFile("saves.txt"));
    store.DeleteAllPreferences();
    store.DeleteAllPreferences();  // nothing left to delete is fine

    EXPECT_FALSE(store.Exists(levelId));
    EXPECT_FALSE(store.Exists("saves.txt?tag=SaveFileVersion"));
    EXPECT_EQ(store.Load(levelId, 9), 9);
    EXPECT_FALSE(store.Exists("k", prefs));
    EXPECT_TRUE(store.Preferences().LoadAll().Empty());
    // Only the named file goes; its neighbour in the same folder keeps its tag.
    EXPECT_TRUE(store.Load<bool>("other.txt?tag=kept"));
}

TEST_F(SaveStoreTest, WriterReplacesWrittenTagsKeepsTheRestAndWritesOnlyOnSave) {
    store.Save("saves.txt?tag=A", 1);
    store.Save("saves.txt?tag=B", 2);
    const std::string before = ReadRaw(dir.Path() / "saves.txt");
    {
        // Writes are collected in memory. Dropping the writer without Save discards them, so a
        // half-finished batch cannot reach the file.
        SaveWriter writer = store.OpenWriter("saves.txt");
        writer.Write("B", 20);
        writer.Write("C", "thirty");
    }  // released without Save
    EXPECT_EQ(ReadRaw(dir.Path() / "saves.txt"), before);

    SaveWriter writer = store.OpenWriter("saves.txt");
    writer.Write("C", 30);
    writer.Write("B", 20);
    writer.Write("C", 31);  // the last write of a tag wins
    EXPECT_EQ(ReadRaw(dir.Path() / "saves.txt"), before);
    writer.Save();
    // A successful save empties the batch, so saving again would not write the same values a
    // second time.
    EXPECT_TRUE(writer.Pending().Empty());

    // Tags already in the file keep their place and new ones go to the end, so the order is A, B,
    // C although the batch wrote C before B. C is 31, its last write.
    DataSet expected;
    expected.Set("A", 1);
    expected.Set("B", 20);
    expected.Set("C", 31);
    EXPECT_EQ(store.LoadAll("saves.txt"), expected);

    // An empty batch leaves the file's tags as they were.
    store.OpenWriter("saves.txt").Save();
    EXPECT_EQ(store.LoadAll("saves.txt"), expected);
}

TEST_F(SaveStoreTest, NonFiniteFloatIsRefusedAndTheFileKept) {
    store.Save("saves.txt?tag=Speed", 2.0f);
    const std::string before = ReadRaw(dir.Path() / "saves.txt");
    // JSON has no way to write either value, so storing one would produce a file that could not be
    // read back.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (const float value : bad) {
        const std::string message = StorageErrorOf([&] { store.Save("saves.txt?tag=Speed", value); });
        EXPECT_NE(message.find("saves.txt: tag \"Speed\": cannot store the non-finite float"),
                  std::string::npos)
            << message;
        SaveWriter writer = store.OpenWriter("saves.txt");
        // One bad component is enough to refuse the vector, and with it the whole batch.
        writer.Write("Direction", Vec3(0.0f, value, 0.0f));
        EXPECT_THROW(writer.Save(), StorageError);
        EXPECT_FALSE(writer.Pending().Empty());  // a failed save keeps the batch
    }
    // Four refused saves later, two for each bad value, the file still holds the bytes of the
    // first one.
    EXPECT_EQ(ReadRaw(dir.Path() / "saves.txt"), before);
}

TEST_F(SaveStoreTest, TextThatIsNotUtf8IsRefused) {
    // 0xff and 0xfe occur nowhere in valid UTF-8.
    EXPECT_THROW(store.Save("saves.txt?tag=Name", "\xff\xfe"), StorageError);
    // 0xc3 starts a two-byte sequence that never gets its second byte. Tags are written to the
    // file like values, so they are checked too.
    EXPECT_THROW(store.Save("saves.txt?tag=\xc3", 1), StorageError);
    EXPECT_FALSE(store.FileExists("saves.txt"));
}

TEST(SaveIdentifier, SplitsAtTheFirstTagMarker) {
    struct Case {
        const char* text;
        const char* file;
        const char* tag;
    };
    // Everything after the first marker is the tag, so a second "?tag=" stays in it and
    // "a.txt?tag=x?tag=y" names the tag "x?tag=y". Spaces are kept, which lets ToString give back
    // the exact text.
    const Case cases[] = {{"saves.txt?tag=LastLevelIndex", "saves.txt", "LastLevelIndex"},
                          {"test.txt?tag=guid", "test.txt", "guid"},
                          {"a.txt?tag=x?tag=y", "a.txt", "x?tag=y"},
                          {"no extension?tag= spaced ", "no extension", " spaced "}};
    for (const Case& c : cases) {
        const SaveIdentifier id = SaveIdentifier::Parse(c.text);
        EXPECT_EQ(id.file, c.file);
        EXPECT_EQ(id.tag, c.tag);
        EXPECT_EQ(id.ToString(), c.text);
    }
}

TEST_F(SaveStoreTest, BadIdentifiersAndEscapingFileNamesAreRejected) {
    const std::string badIdentifiers[] = {
        "saves.txt",
        "saves.txt?tag=",
        "?tag=x",
        "saves.txt?tg=x",
    };
    // Checked through Parse and through Save, so a store that split the text in some other way
    // would be noticed.
    for (const std::string& id : badIdentifiers) {
        EXPECT_THROW(SaveIdentifier::Parse(id), StorageError) << id;
        EXPECT_THROW(store.Save(id, 1), StorageError) << id;
    }
    // Preferences keys are not parsed, but an empty one is still refused.
    EXPECT_THROW(store.Save("", 1, prefs), StorageError);

    // Names that could leave the folder or reach what the store keeps there itself: a leading dot
    // is refused, which covers ".preferences". The entry with a zero byte is given its length,
    // because the literal alone would end at that byte.
    const std::string badFiles[] = {"../escape.txt",
                                    "..",
                                    ".",
                                    "/tmp/abs.txt",
                                    "dir/file.txt",
                                    "dir\\file.txt",
                                    ".hidden.txt",
                                    ".preferences",
                                    std::string("a\0b", 3),
                                    "tab\tname",
                                    ""};
    // The name is checked on each way into a file, reads and deletes included, so none of them can
    // be used to get round the others.
    for (const std::string& file : badFiles) {
        const std::string message = StorageErrorOf([&] { store.Save(file + "?tag=x", 1); });
        EXPECT_NE(message.find("save file name"), std::string::npos) << message;
        EXPECT_THROW(store.LoadAll(file), StorageError) << file;
        EXPECT_THROW(store.Exists(file + "?tag=x"), StorageError) << file;
        EXPECT_THROW(store.DeleteFile(file), StorageError) << file;
        EXPECT_THROW(store.OpenWriter(file), StorageError) << file;
        EXPECT_THROW(store.RecoverIfDamaged(file), StorageError) << file;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    // Looks one level up as well, where "../escape.txt" would have landed if the name had been
    // joined to the folder unchecked.
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "escape.txt"));
}

// The save directory is shared by the whole process. The first two checks therefore need to run
// before anything else in the process has set it.
TEST(SaveStoreDefault, NeedsASaveDirectory) {
    EXPECT_FALSE(SaveStore::HasDefault());
    EXPECT_THROW(SaveStore::Default(), StorageError);
    Orrery::Testing::TempDirectory dir;
    // Neither folder exists yet, so the save that follows has to create both levels.
    SaveStore::SetSaveDirectory(dir.Path() / "created" / "later");
    SaveStore::Default().Save(levelId, 4);
    EXPECT_EQ(SaveStore(dir.Path() / "created" / "later").Load(levelId, 0), 4);
}

// Covers the text meant for display, which differs from the file format: the float 2.0f is shown
// as "2" and vectors stand in round brackets.
TEST(SaveValue, TextForms) {
    const Guid guid = Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    const std::pair<SaveValue, const char*> cases[] = {
        {3, "3"},
        {-7, "-7"},
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {2.0f, "2"},
        {true, "true"},
        {false, "false"},
        {"text", "text"},
        {Vec2(1.0f, 2.5f), "(1, 2.5)"},
        {Vec3(1.0f, 2.0f, 3.0f), "(1, 2, 3)"},
        {guid, "00112233-4455-6677-8899-aabbccddeeff"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(value.ToString(), text);
    // In C++ a pointer converts to bool more readily than to std::string, so without care a string
    // literal would turn into true.
    EXPECT_EQ(SaveValue("text").Type(), SaveValueType::String);  // a literal is text, never a bool
}

}  // namespace
