#pragma once
// Lines about the player's saved progress (a save that failed, a file repaired or set aside, saving
// turned off): the game's diagnostic form, "<local time> ::: Orrery.Source.ProcessorSaveLoad ::: <message>",
// written in every build, since they say where the player's progress went.

#include <string_view>

namespace Orrery::Source {

class SaveLog {
  public:
    SaveLog() = delete;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
};

}  // namespace Orrery::Source
