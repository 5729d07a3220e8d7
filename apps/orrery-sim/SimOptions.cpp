/*
 * Reads the runner's arguments into a SimOptions in one pass from left to right, then checks the
 * combinations that only make sense once everything is read. An option that takes a value pulls
 * the next argument through a small helper and checks it before storing it. The first bad argument
 * ends the parse with a message and no options. When an option is repeated, the later value
 * replaces the earlier one.
 */
#include "SimOptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Orrery::Sim {

namespace {
// True only when the whole text is one finite number: "1.5x" fails because parsing stops at the x,
// and "", "inf" and "nan" fail too. `out` may have been written even then (1.5 for "1.5x"), so
// callers parse into a local and store it after their range check.
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Six significant digits, which keeps the limits short in messages: 0.0001 stays "0.0001", while
// 1000000 becomes "1e+06".
std::string FormatLimit(double limit) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", limit);
    return text;
}
}  // namespace

// One string literal, so the caller has nothing to free. The limits and defaults in it are typed
// by hand, not taken from SimOptions: a changed bound or default has to be changed here as well.
const char* SimUsage() {
    return "usage: orrery-sim [options]\n"
           "  --assets DIR        the assets folder (default: the game's own)\n"
           "  --scene FILE        scene file, relative to the assets folder or a path on disk\n"
           "                      (default scenes/game.json)\n"
           "  --save-dir DIR      where saves and events.jsonl go (created if missing; default: a new\n"
           "                      temporary folder, printed)\n"
           "  --frame-time S      seconds per frame, 0.0001 to 1 (default 1/60)\n"
           "  --seconds S         seconds to run, counted as frames x frame time (not the wall clock; a\n"
           "                      pause does not stop them), above 0, at most 1000000 (default 120)\n"
           "  --until win|levels:N  stop at the first (or N-th, N up to 1000000) level completion; exit 1\n"
           "                      if not reached\n"
           "  --trace FILE        JSON-lines trace (default: standard output); a write error is exit 3\n"
           "  --script FILE       timed input (docs/sim.md)\n"
           "  --autoplay          play as a person would, with each level's solution script\n"
           "  --check             check every level: its layout, and its stars with every drag late\n"
           "  --solution FILE     autoplay plays this script for every level instead\n"
           "  --first-tap BUTTON  autoplay's first tap on the main menu goes to BUTTON (ButtonDaily,\n"
           "                      ButtonEndless) once it can be tapped, instead of start\n"
           "  --late S            autoplay plays every drag S seconds late, counted from its section's\n"
           "    --late-base TRACE   opening in the on-time run of TRACE\n"
           "  --par N             play level N's solution on time and late; print its par\n"
           "  --solve N           search drags of level N's force fields for a fast winning solution\n"
           "    --grid S          grid spacing of the drag targets (default 1)\n"
           "    --jobs N          runs at once (default 4)\n"
           "    --second-drag     also try a second drag on top of the best first one\n"
           "    --out FILE        where the solution goes (default: standard output)\n"
           "  --rate N|all        measure level N's difficulty (or every level's): forgiveness, moves, "
           "score\n"
           "    --record          write it into levels/ratings.json, which --check reads for the ramp\n"
           "  --generate SEED     make a level from a seed (a whole number) with its solution\n"
           "    --difficulty D    the difficulty score it aims for, 2 to 10 (default 3)\n"
           "    --out FILE        the level file; its solution goes beside it as FILE.solution.json\n"
           "  --daily DATE        make the daily level of a date (YYYY-MM-DD), as the game does\n"
           "  --level FILE        play a level file as the game's only level (its solution beside it)\n"
           "  --export-code FILE  print the share code of a level file (with its solution beside it, or\n"
           "                      --solution FILE), once its solution has won it\n"
           "  --import-code CODE|@FILE  write the level of a share code (given, or read from FILE)\n"
           "    --out FILE        the level file; its solution goes beside it as FILE.solution.json\n"
           "  --code CODE|@FILE   play the level of a share code as the game's only level (with\n"
           "                      --autoplay, its own solution); the code is proven first\n"
           "  --slice-times N     make N levels in 4 ms slices, as the game does; print the slices' times\n"
           "  --help              this text\n"
           "  --version           the version\n";
}

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves `i` onto it, so the loop does not read it
        // as an option next. It is taken whatever it looks like: in "--out --check" the file is
        // named "--check". `a` still refers to the option after the step, so later messages name
        // the option and not its value.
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
            // Only a flag: the arguments after it must still parse, or the whole result is an
            // error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--second-drag") {
            o.solve.secondDrag = true;
        } else if (a == "--record") {
            o.record = true;
        } else if (a == "--first-tap") {
            if (!value(v)) return std::nullopt;
            o.firstTap = v;
        } else if (a == "--level") {
            if (!value(v)) return std::nullopt;
            o.level = v;
        } else if (a == "--export-code") {
            if (!value(v)) return std::nullopt;
            o.exportCode = v;
        } else if (a == "--import-code" || a == "--code") {
            if (!value(v)) return std::nullopt;
            // An empty string in these fields means that the option was not given, so an empty
            // code has to be refused here; the checks after the loop could not tell it from a
            // missing one.
            if (v.empty()) {
                error = a + " needs a share code, or @FILE for a file holding one";
                return std::nullopt;
            }
            (a == "--code" ? o.code : o.importCode) = v;
        } else if (a == "--rate") {
            if (!value(v)) return std::nullopt;
            double n = 0.0;
            // "all" is stored as -1 and no rating as 0, which leaves the level numbers 1 to 1000
            // free of both. The floor test refuses fractions such as 2.5.
            if (v == "all") {
                o.rate = -1;
            } else if (!ParseNumber(v, n) || n < 1.0 || n > 1000.0 || n != std::floor(n)) {
                error = a + " needs a level number of at least 1 or \"all\", not \"" + v + "\"";
                return std::nullopt;
            } else {
                o.rate = static_cast<int>(n);
            }
        } else if (a == "--generate") {
            if (!value(v)) return std::nullopt;
            const char* end = v.data() + v.size();
            // Parsed straight into 64 bits instead of through ParseNumber, since a double holds
            // whole numbers exactly only up to 2^53 and would round larger seeds. A minus sign or
            // a number past the limit gives an error code, and "12.5" stops at the point before
            // the end.
            auto [p, ec] = std::from_chars(v.data(), end, o.seed);
            if (ec != std::errc() || p != end) {
                error = a + " needs a seed, a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
                return std::nullopt;
            }
            // A flag of its own, because 0 is a valid seed and cannot stand for "no seed".
            o.generate = true;
        } else if (a == "--difficulty") {
            if (!value(v)) return std::nullopt;
            double d = 0.0;
            if (!ParseNumber(v, d) || d < 2.0 || d > 10.0) {
                error = a + " needs a difficulty score from 2 to 10, not \"" + v + "\"";
                return std::nullopt;
            }
            // Kept in hundredths, 200 to 1000. Rounding matters: 2.3 * 100.0 comes out just under
            // 230, and a plain cast would store 229.
            o.difficulty = static_cast<std::int32_t>(std::lround(d * 100.0));
        } else if (a == "--daily") {
            if (!value(v)) return std::nullopt;
            o.daily = v;
        } else if (a == "--solution" || a == "--out") {
            // --out fills solve.out for whichever command runs: the solver's script, a generated
            // level or an imported one. --solution likewise serves both autoplay and
            // --export-code.
            if (!value(v)) return std::nullopt;
            (a == "--solution" ? o.solution : o.solve.out) = v;
        } else if (a == "--late-base") {
            if (!value(v)) return std::nullopt;
            o.lateBase = v;
        } else if (a == "--late") {
            if (!value(v)) return std::nullopt;
            double d = 0.0;
            // 0 is allowed and still counts as given, because the default is negative; the pairing
            // check at the end relies on that.
            if (!ParseNumber(v, d) || d < 0.0 || d > 60.0) {
                error = a + " needs a number of seconds from 0 to 60, not \"" + v + "\"";
                return std::nullopt;
            }
            o.late = d;
        } else if (a == "--slice-times") {
            if (!value(v)) return std::nullopt;
            double n = 0.0;
            if (!ParseNumber(v, n) || n < 1.0 || n > 1000.0 || n != std::floor(n)) {
                error = a + " needs a whole number of levels from 1 to 1000, not \"" + v + "\"";
                return std::nullopt;
            }
            o.sliceTimes = static_cast<int>(n);
        } else if (a == "--solve" || a == "--jobs" || a == "--par") {
            if (!value(v)) return std::nullopt;
            double n = 0.0;
            // One check for three options. Refusing 0 matters for --solve and --par, where a
            // stored 0 means that the command was not asked for.
            if (!ParseNumber(v, n) || n < 1.0 || n > 1000.0 || n != std::floor(n)) {
                error = a + " needs a whole number of at least 1, not \"" + v + "\"";
                return std::nullopt;
            }
            (a == "--solve" ? o.solve.level : a == "--par" ? o.par : o.solve.jobs) = static_cast<int>(n);
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            o.assets = v;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            o.scene = v;
        } else if (a == "--save-dir") {
            if (!value(v)) return std::nullopt;
            o.saveDir = v;
            // Remembered separately from the path, so the option counts as given whatever its
            // value was.
            o.saveDirGiven = true;
        } else if (a == "--trace") {
            if (!value(v)) return std::nullopt;
            o.trace = v;
        } else if (a == "--script") {
            if (!value(v)) return std::nullopt;
            o.script = v;
        } else if (a == "--grid") {
            if (!value(v)) return std::nullopt;
            double d = 0.0;
            if (!ParseNumber(v, d) || d <= 0.0) {
                error = a + " needs a positive number, not \"" + v + "\"";
                return std::nullopt;
            }
            o.solve.grid = d;
        } else if (a == "--frame-time" || a == "--seconds") {
            if (!value(v)) return std::nullopt;
            const bool frame = a == "--frame-time";
            // For --seconds the low bound is 0, which `d < low` would let through; the separate `d
            // <= 0.0` test refuses it. For --frame-time both ends are included, so 0.0001 and 1
            // pass and 0.00005 does not.
            const double low = frame ? SimOptions::minFrameTime : 0.0;
            const double high = frame ? SimOptions::maxFrameTime : SimOptions::maxSeconds;
            double d = 0.0;
            // A frame time must be at least the lower bound (a tiny one would never reach --seconds).
            if (!ParseNumber(v, d) || d < low || d <= 0.0 || d > high) {
                error = a + " needs a number of seconds " + (frame ? "from " + FormatLimit(low) : "above 0") +
                        " to " + FormatLimit(high) + ", not \"" + v + "\"";
                return std::nullopt;
            }
            (frame ? o.frameTime : o.seconds) = d;
        } else if (a == "--until") {
            if (!value(v)) return std::nullopt;
            if (v == "win") {
                // "win" is the same as "levels:1".
                o.untilLevels = 1;
            } else if (v.starts_with("levels:")) {
                double n = 0.0;
                // Skips the seven characters of "levels:", so "levels:3" parses "3". A bare
                // "levels:" leaves an empty text, which ParseNumber refuses. The upper bound also
                // keeps the cast to int below in range.
                if (!ParseNumber(v.substr(7), n) || n < 1.0 || n > SimOptions::maxLevels ||
                    n != std::floor(n)) {
                    error = "--until levels:N needs a whole number N from 1 to " +
                            FormatLimit(SimOptions::maxLevels) + ", not \"" + v + "\"";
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
    // The combinations are checked after the loop because options may come in any order.
    if (o.generate && !o.daily.empty()) {
        error = "--generate and --daily each make a level: give one";
        return std::nullopt;
    }
    // There is no standard output to fall back on here: the import writes two files, and the
    // solution's path is derived from this one.
    if (!o.importCode.empty() && o.solve.out.empty()) {
        error = "--import-code needs --out FILE for the level";
        return std::nullopt;
    }
    // The rate is compared with 0 and not tested for being positive, so that "all", stored as -1,
    // is refused as well.
    if (!o.code.empty() && (!o.level.empty() || o.check || o.par > 0 || o.solve.level > 0 || o.rate != 0)) {
        error =
            "--code plays a shared level; to check, rate, solve or replay one, write it to a file with "
            "--import-code and give that to --level";
        return std::nullopt;
    }
    // True when exactly one of the two was given: "--late 2" alone compares true with false and is
    // refused, while both or neither compare equal and pass.
    if ((o.late >= 0.0) != !o.lateBase.empty()) {
        error = "--late and --late-base go together";
        return std::nullopt;
    }
    return o;
}

}  // namespace Orrery::Sim
