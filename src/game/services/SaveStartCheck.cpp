#include "game/services/SaveStartCheck.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/storage/SaveStore.h"
#include "game/services/ProcessorSaveLoad.h"
#include "game/services/SaveGuard.h"
#include "game/services/SaveLog.h"
#include "game/services/SaveSchema.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {

/// Logs what the check found in `what` ("the save file \"saves.txt\""): a file moved aside as one error;
/// values repaired as one warning each and one saying where the original is.
void Report(const SaveFileCheck& check, const std::string& what, const std::string& startsWith) {
    if (check.movedAside) {
        SaveLog::Error(what + " could not be read (" + check.problems.front() + "); it was moved to \"" +
                       check.keptAt.string() + "\" and the game goes on with " + startsWith);
        return;
    }
    for (const std::string& problem : check.problems)
        SaveLog::Warning(problem);
    const std::size_t count = check.problems.size();
    SaveLog::Warning(what + ": " + std::to_string(count) + (count == 1 ? " value" : " values") +
                     " could not be used as stored (said above); everything else in it was kept, and the "
                     "original file is at \"" +
                     check.keptAt.string() + "\"");
}

/// Runs `check`; an error of the check itself (a folder that loops, a file that cannot be written) is
/// logged and the game goes on with the file as it is (its reads then fall back to the defaults).
template <class Check>
std::optional<SaveFileCheck> Attempt(const std::string& what, Check check) {
    try {
        return check();
    } catch (const StorageError& error) {
        SaveLog::Error("cannot check " + what + ": " + error.what() + "; the game goes on with it as it is");
        return std::nullopt;
    }
}

}  // namespace

void SaveStartCheck::Run(std::int32_t newestVersion) {
    if (!SaveStore::Default().Writable()) return;
    CheckPreferences();
    CheckSaveFile(newestVersion);
}

void SaveStartCheck::CheckPreferences() {
    const std::string what = "the preferences";
    const std::optional<SaveFileCheck> check = Attempt(what, [] {
        return SaveStore::Default().CheckPreferencesAtStart(
            [](DataSet& data, const std::vector<SkippedEntry>&) {
                return SaveRepair{SaveSchema::Repair(data, SaveSchema::PreferencesKeys())};
            });
    });
    if (check) Report(*check, what, "the default settings");
}

void SaveStartCheck::CheckSaveFile(std::int32_t newestVersion) {
    const std::string file(ProcessorSaveLoad::filenameLocal);
    const std::string what = "the save file \"" + file + "\"";
    std::int32_t newer = 0;
    bool cannotKeep = false;
    const SaveRepairer repair = [&](DataSet& data, const std::vector<SkippedEntry>& skipped) {
        const std::int32_t version = SaveSchema::Version(data);
        if (version <= newestVersion) return SaveRepair{SaveSchema::Repair(data, SaveSchema::Keys())};
        // A newer game's file is left as it is: what this game cannot read may be that game's own.
        newer = version;
        std::vector<std::string> problems = SaveSchema::TypeProblems(data, SaveSchema::Keys());
        cannotKeep = !skipped.empty() || !problems.empty();
        return SaveRepair{std::move(problems), true};
    };
    const std::optional<SaveFileCheck> check =
        Attempt(what, [&] { return SaveStore::Default().CheckAtStart(file, repair); });
    if (newer == 0) {
        if (check) Report(*check, what, "an empty save file");
        return;
    }
    const std::string from = file + " comes from a newer version of the game (version " +
                             std::to_string(newer) + "; this one knows versions up to " +
                             std::to_string(newestVersion) + ")";
    if (!cannotKeep) {
        SaveLog::Info(from + "; it is kept as it is, with the keys this version does not know");
        return;
    }
    if (check)
        for (const std::string& problem : check->problems)
            SaveLog::Warning(problem);
    const std::string reason =
        from +
        " and holds values this one cannot keep (said above); this one plays without saving its progress, "
        "so that none of the file is lost";
    SaveStore::Default().RefuseWrites(reason);
    SaveGuard::TurnSavingOff(reason);
}

}  // namespace Orrery::Source
