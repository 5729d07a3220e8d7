#pragma once
// A solution script's drags as moves of the play model: each drag's section and field found by their
// names in the level's model, its target in the section's own coordinates.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/levelgen/LevelModel.h"

namespace Orrery::Testing {

inline std::vector<Source::ModelMove> SolutionMoves(const Source::LevelModel& m,
                                                    const nlohmann::json& solution) {
    std::vector<Source::ModelMove> moves;
    for (const nlohmann::json& e : solution.at("events")) {
        const std::string path = e.at("drag");
        Source::ModelMove move;
        move.t = e.at("t");
        move.seconds = e.value("seconds", 0.5);
        for (std::size_t k = 0; k < m.sectionNames.size(); ++k)
            for (std::size_t f = 0; f < m.fieldNames[k].size(); ++f)
                if (path.ends_with("/" + m.sectionNames[k] + "/" + m.fieldNames[k][f])) {
                    move.section = static_cast<int>(k);
                    move.field = static_cast<int>(f);
                }
        move.x = e.at("to")[0].get<double>() - m.originX[static_cast<std::size_t>(move.section)];
        move.z = e.at("to")[1].get<double>() - m.originZ[static_cast<std::size_t>(move.section)];
        moves.push_back(move);
    }
    return moves;
}

}  // namespace Orrery::Testing
