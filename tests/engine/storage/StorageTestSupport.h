#pragma once
// Small helpers shared by the storage tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Errors.h"
#include "engine/storage/DataSet.h"
#include "engine/storage/SaveSettings.h"

namespace Orrery::Testing {

/// Settings that address the preferences store.
inline Engine::SaveSettings PreferencesSettings() {
    Engine::SaveSettings settings;
    settings.location = Engine::SaveLocation::Preferences;
    return settings;
}

/// The bytes of a file ("" when it cannot be opened).
inline std::string ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Writes `bytes` to `path` as is, creating its folder.
inline void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

/// One tag of every stored type, with values that catch lossy encodings (0.1f, non-ASCII text).
inline Engine::DataSet EveryTypeSample() {
    Engine::DataSet data("saves.txt");
    data.Set("Int", -42);
    data.Set("Float", 0.1f);
    data.Set("Bool", true);
    data.Set("String", "caf\xc3\xa9 \"quoted\"\n");
    data.Set("Vec2", Engine::Vec2(1.5f, -2.0f));
    data.Set("Vec3", Engine::Vec3(1.0f, 2.0f, 3.25f));
    data.Set("Guid", Engine::Guid::Parse("00112233-4455-6677-8899-aabbccddeeff"));
    return data;
}

/// Runs `call` and returns the message of the StorageError it raised; fails the test when it raises none.
template <class Call>
std::string StorageErrorOf(Call&& call) {
    try {
        call();
    } catch (const Engine::StorageError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no StorageError";
    return {};
}

}  // namespace Orrery::Testing
