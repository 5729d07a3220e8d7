/*
 * Builds the script by joining strings in a fixed layout, and derives the time limit from a
 * winning time. Fields appear in a set order, since the output must match byte for byte.
 */
#include "game/levelgen/SolutionText.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/CanonicalText.h"

namespace Orrery::Source {

using Engine::CanonicalText;

std::string SolutionText(int timeLimit, int par, const std::vector<ScriptDrag>& drags) {
    std::string text = "{\n  \"timeLimit\": " + std::to_string(timeLimit) +
                       ",\n  \"par\": " + std::to_string(par) + ",\n  \"events\": [";
    for (std::size_t i = 0; i < drags.size(); ++i) {
        const ScriptDrag& d = drags[i];
        text += i ? ",\n    " : "\n    ";
        // Dumping the path through JSON quotes it and escapes special characters.
        text += "{\"t\": " + CanonicalText::Number(d.t) + ", \"drag\": " + nlohmann::json(d.path).dump() +
                ", \"to\": [" + CanonicalText::Number(d.x) + ", " + CanonicalText::Number(d.z) +
                "], \"seconds\": " + CanonicalText::Number(d.seconds) + "}";
    }
    text += "\n  ]\n}\n";
    return text;
}

int TimeLimitFor(double wonFromLaunch) {
    // A win at 21 s gives 31.25, rounded up to 35; one at 20 s gives exactly 30.
    return static_cast<int>(std::ceil((wonFromLaunch * 1.25 + 5.0) / 5.0) * 5.0);
}

}  // namespace Orrery::Source
