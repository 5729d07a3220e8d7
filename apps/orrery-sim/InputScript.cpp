/*
 * Turns JSON text into an InputScript, or throws one ContentError listing what is wrong with it.
 * Load reads the file within its size limit and hands the text to Parse, which walks the steps in
 * order and gathers problems instead of stopping at the first. Only faults that leave no steps to
 * walk end the parse early: invalid JSON, a number too large to hold, or no array of steps.
 * Gathered problems are thrown before the script is returned, so a caller never receives a
 * half-read step.
 */
#include "InputScript.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/JsonPointer.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Errors.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using nlohmann::json;

namespace {

// Gathers problems as "file: /pointer: message" lines, so that one run can show several mistakes.
// An empty pointer, meaning the whole document, is written as "/".
class Problems {
  public:
    explicit Problems(std::string file) : file_(std::move(file)) {}
    void Add(const std::string& pointer, const std::string& message) {
        lines_ += file_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + message + "\n";
    }
    void ThrowIfAny() const {
        // The last newline is cut off, since the text becomes an exception message.
        if (!lines_.empty()) throw ContentError(lines_.substr(0, lines_.size() - 1));
    }

  private:
    std::string file_;
    std::string lines_;
};

// Times, pixels and floor points beyond this are typing mistakes, not input (and would not fit a float).
constexpr double largestNumber = 1e6;

// The type is tested first because get<double>() throws on a value that is not a number. The bound
// holds for both signs and includes 1000000 itself.
bool InRange(const json& j) {
    return j.is_number() && std::abs(j.get<double>()) <= largestNumber;
}

/// Names of the keys a script may press, in Key order.
constexpr const char* KeyNames[] = {"Escape", "Back", "P", "Space", "M", "R", "Backspace"};
// ReadKey casts an index of KeyNames to a Key, so a key added to the enum needs its name here.
// This catches a different count, but not a different order.
static_assert(std::size(KeyNames) == static_cast<std::size_t>(Key::Count));

// Matches the whole name, case included, and leaves `out` alone on failure.
bool ReadKey(const json& j, Key& out) {
    if (!j.is_string()) return false;
    for (std::size_t i = 0; i < std::size(KeyNames); ++i)
        if (j.get<std::string>() == KeyNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

bool ReadVec2(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !InRange(j[0]) || !InRange(j[1])) return false;
    out = Vec2(j[0].get<float>(), j[1].get<float>());
    return true;
}

// "/" and the key with "~" and "/" escaped.
std::string KeyPointer(std::string_view key) {
    // A key "a/b" gives "/a~1b", so it cannot be mistaken for a nested path.
    JsonPointer pointer;
    pointer.Push(key);
    return pointer.Text();
}

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file, std::size_t limit) {
    std::string text;
    try {
        text = BoundedFile::Read(file, limit, "an input script");
    } catch (const BoundedFile::Error& e) {
        throw ContentError(file.string() + ": /: cannot read the script: " + e.what());
    }
    return Parse(text, file);
}

InputScript InputScript::Parse(std::string_view text, const std::filesystem::path& file) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ContentError(file.string() + ": /: invalid JSON: " + e.what());
    } catch (const json::out_of_range&) {
        // A number like 1e999 is valid JSON but overflows a double, which the parser reports as
        // out_of_range rather than parse_error.
        throw ContentError(file.string() + ": /: a number is too large for a script (at most " +
                           std::to_string(static_cast<int>(largestNumber)) + ")");
    }
    Problems problems(file.string());
    const json* events = &root;
    // Prefix of the step pointers: the fourth step is "/3" in a bare array and "/events/3" in the
    // object form.
    std::string base;
    if (root.is_object()) {
        auto it = root.find("events");
        if (it == root.end()) {
            problems.Add("", "expected an array of steps or an object with \"events\"");
            // This throws without fail, as a problem was just added, so `it` is not dereferenced
            // at the end.
            problems.ThrowIfAny();
        }
        events = &*it;
        base = "/events";
    }
    InputScript script;
    if (root.is_object())
        if (auto it = root.find("tapIntroCards"); it != root.end()) {
            if (it->is_boolean())
                script.tapIntroCards = it->get<bool>();
            else
                problems.Add("/tapIntroCards", "expected true or false");
        }
    if (!events->is_array()) {
        problems.Add(base, "expected an array of steps");
        problems.ThrowIfAny();
    }
    double last = 0.0;
    for (std::size_t i = 0; i < events->size(); ++i) {
        const json& e = (*events)[i];
        const std::string at = base + "/" + std::to_string(i);
        if (!e.is_object()) {
            problems.Add(at, "a step is an object");
            continue;
        }
        ScriptStep step;
        auto t = e.find("t");
        if (t == e.end() || !InRange(*t) || t->get<double>() < 0.0) {
            problems.Add(at + "/t", "a step needs a time t from 0 to 1000000 seconds");
            continue;
        }
        step.t = t->get<double>();
        // Equal times are allowed. `last` moves on even after a step out of order, so times 5, 3,
        // 4 give one problem, at the 3.
        if (step.t < last) problems.Add(at + "/t", "steps must be in time order");
        last = step.t;
        // Counts the action keys found. A step with both "down" and "up" reaches 2 and is refused
        // below, so it does not matter which kind was stored last.
        int kinds = 0;
        for (const auto& [key, kind] :
             {std::pair{"down", ScriptStep::Kind::Down}, std::pair{"move", ScriptStep::Kind::Move},
              std::pair{"up", ScriptStep::Kind::Up}}) {
            if (auto v = e.find(key); v != e.end()) {
                ++kinds;
                step.kind = kind;
                // The pointer may go down on a scene object, found by its path like a drag's.
                if (kind == ScriptStep::Kind::Down && v->is_string() && !v->get<std::string>().empty())
                    step.target = v->get<std::string>();
                else if (!ReadVec2(*v, step.position))
                    problems.Add(at + "/" + key,
                                 std::string("expected pixels [x, y]") +
                                     (kind == ScriptStep::Kind::Down ? " or a scene object's path" : ""));
            }
        }
        if (auto v = e.find("tap"); v != e.end()) {
            ++kinds;
            step.kind = ScriptStep::Kind::Tap;
            if (!v->is_string() || v->get<std::string>().empty())
                problems.Add(at + "/tap", "expected a UI object's name");
            else
                step.target = v->get<std::string>();
        }
        if (auto v = e.find("key"); v != e.end()) {
            ++kinds;
            step.kind = ScriptStep::Kind::Key;
            if (!ReadKey(*v, step.key))
                problems.Add(at + "/key", "expected a key: Escape, Back, P, Space, M, R or Backspace");
        }
        if (auto v = e.find("drag"); v != e.end()) {
            ++kinds;
            step.kind = ScriptStep::Kind::Drag;
            if (!v->is_string() || v->get<std::string>().empty())
                problems.Add(at + "/drag", "expected a scene object's path");
            else
                step.target = v->get<std::string>();
            auto to = e.find("to");
            if (to == e.end() || !ReadVec2(*to, step.to))
                problems.Add(at + "/to", "a drag needs a floor point [x, z]");
            // Without "seconds" the drag keeps ScriptStep's default of 0.5.
            if (auto s = e.find("seconds"); s != e.end()) {
                if (!InRange(*s) || s->get<double>() <= 0.0)
                    problems.Add(at + "/seconds", "expected a number of seconds above 0, at most 1000000");
                else
                    step.seconds = s->get<double>();
            }
        }
        if (kinds != 1) problems.Add(at, "a step is exactly one of down, move, up, tap, key or drag");
        // A misspelt optional key such as "second" would otherwise be ignored and the default used
        // without a word.
        for (auto it = e.begin(); it != e.end(); ++it) {
            static const char* known[] = {"t", "down", "move", "up", "tap", "key", "drag", "to", "seconds"};
            if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
                problems.Add(at + KeyPointer(it.key()), "unknown key");
        }
        step.pointer = at;
        script.steps.push_back(step);
    }
    problems.ThrowIfAny();
    script.file = file;
    return script;
}

}  // namespace Orrery::Sim
