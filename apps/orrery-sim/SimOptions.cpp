#include "SimOptions.h"

#include <charconv>
#include <cmath>

namespace Orrery::Sim {

namespace {
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}
}  // namespace

const char* SimUsage() {
    return "usage: orrery-sim [options]\n"
           "  --assets DIR        the assets folder (default: the game's own)\n"
           "  --scene FILE        scene file, relative to the assets folder or a path on disk\n"
           "                      (default scenes/game.json)\n"
           "  --save-dir DIR      where saves and events.jsonl go (created if missing; default: a new\n"
           "                      temporary folder, printed)\n"
           "  --frame-time S      seconds per frame (default 1/60)\n"
           "  --seconds S         game time to run (default 120)\n"
           "  --until win|levels:N  stop at the first (or N-th) level completion; exit 1 if not reached\n"
           "  --trace FILE        JSON-lines trace (default: standard output)\n"
           "  --script FILE       timed input (docs/sim.md)\n"
           "  --autoplay          play as a person would, with each level's solution script\n"
           "  --check             load the scene and check every level without playing\n"
           "  --solution FILE     autoplay plays this script for every level instead\n"
           "  --solve N           search drags of level N's force fields for a fast winning solution\n"
           "    --grid S          grid spacing of the drag targets (default 1)\n"
           "    --jobs N          runs at once (default 4)\n"
           "    --second-drag     also try a second drag on top of the best first one\n"
           "    --out FILE        where the solution goes (default: standard output)\n"

           "  --version           the version\n";
}

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--second-drag") {
            o.solve.secondDrag = true;
        } else if (a == "--solution" || a == "--out") {
            if (!value(v)) return std::nullopt;
            (a == "--solution" ? o.solution : o.solve.out) = v;
        } else if (a == "--solve" || a == "--jobs") {
            if (!value(v)) return std::nullopt;
            double n = 0.0;
            if (!ParseNumber(v, n) || n < 1.0 || n > 1000.0 || n != std::floor(n)) {
                error = a + " needs a whole number of at least 1, not \"" + v + "\"";
                return std::nullopt;
            }
            (a == "--solve" ? o.solve.level : o.solve.jobs) = static_cast<int>(n);
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            o.assets = v;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            o.scene = v;
        } else if (a == "--save-dir") {
            if (!value(v)) return std::nullopt;
            o.saveDir = v;
            o.saveDirGiven = true;
        } else if (a == "--trace") {
            if (!value(v)) return std::nullopt;
            o.trace = v;
        } else if (a == "--script") {
            if (!value(v)) return std::nullopt;
            o.script = v;
        } else if (a == "--frame-time" || a == "--seconds" || a == "--grid") {
            if (!value(v)) return std::nullopt;
            double d = 0.0;
            if (!ParseNumber(v, d) || d <= 0.0) {
                error = a + " needs a positive number, not \"" + v + "\"";
                return std::nullopt;
            }
            (a == "--frame-time" ? o.frameTime : a == "--seconds" ? o.seconds : o.solve.grid) = d;
        } else if (a == "--until") {
            if (!value(v)) return std::nullopt;
            if (v == "win") {
                o.untilLevels = 1;
            } else if (v.starts_with("levels:")) {
                double n = 0.0;
                if (!ParseNumber(v.substr(7), n) || n < 1.0 || n != std::floor(n)) {
                    error = "--until levels:N needs a whole number N of at least 1, not \"" + v + "\"";
                    return std::nullopt;
                }
                o.untilLevels = static_cast<int>(n);
            } else {
                error = "--until takes win or levels:N, not \"" + v + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace Orrery::Sim
