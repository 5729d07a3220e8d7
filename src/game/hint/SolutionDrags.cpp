/*
 * Turns a solution script into the list of its drags. Load fetches the text asset and hands it to
 * Parse, which walks the steps in order and keeps those with a "drag" key. Problems in the steps
 * are gathered along the way and thrown together at the end, so one run reports them all and a
 * faulty script yields no partial list.
 */
#include "game/hint/SolutionDrags.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentProblems.h"
#include "engine/content/JsonFile.h"
#include "engine/content/Resources.h"
#include "game/sharing/LevelFiles.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

std::string SolutionDrags::FileFor(std::string_view levelName) {
    return LevelFiles::Shipped(levelName).solution;
}

std::vector<SolutionDrag> SolutionDrags::Load(const std::string& file) {
    const TextAsset* text = Resources::TryLoad<TextAsset>(file);
    return text ? Parse(text->Text(), file) : std::vector<SolutionDrag>{};
}

std::vector<SolutionDrag> SolutionDrags::Parse(std::string_view text, std::string_view file) {
    ContentProblems problems;
    nlohmann::json root;
    std::vector<SolutionDrag> drags;
    if (!JsonFile::Parse(text, file, root, problems)) problems.ThrowIfAny();
    // Both accepted layouts end up as one pointer to the array of steps. `base` keeps the matching
    // JSON pointer prefix: the third step is reported as "/2" in a bare array and as "/events/2"
    // in an object.
    const nlohmann::json* events = &root;
    std::string base;
    if (root.is_object()) {
        const auto found = root.find("events");
        events = found == root.end() ? nullptr : &*found;
        base = "/events";
    }
    if (!events || !events->is_array()) {
        problems.Add(file, base.empty() ? "/" : base,
                     "a script is an array of steps, or an object with "
                     "an \"events\" array");
        problems.ThrowIfAny();
    }
    for (std::size_t i = 0; i < events->size(); ++i) {
        const nlohmann::json& step = (*events)[i];
        const std::string at = base + "/" + std::to_string(i);
        if (!step.is_object()) {
            problems.Add(file, at, "a step is an object");
            continue;
        }
        const auto drag = step.find("drag");
        if (drag == step.end()) continue;
        SolutionDrag d;
        // A bad value is noted and parsing goes on with the default in place; such a drag never
        // reaches the caller, because ThrowIfAny runs before the return.
        if (drag->is_string())
            d.field = drag->get<std::string>();
        else
            problems.Add(file, at + "/drag", "the dragged object's path is a string");
        const auto to = step.find("to");
        if (to != step.end() && to->is_array() && to->size() == 2 && (*to)[0].is_number() &&
            (*to)[1].is_number())
            d.to = Vec2((*to)[0].get<float>(), (*to)[1].get<float>());
        else
            problems.Add(file, at + "/to", "a drag goes to a floor point [x, z] of two numbers");
        // The key is optional: without it the drag keeps the default of 0.5 seconds. Zero is
        // refused, 1000000 is still accepted.
        if (const auto seconds = step.find("seconds"); seconds != step.end()) {
            if (seconds->is_number() && seconds->get<double>() > 0.0 && seconds->get<double>() <= 1000000.0)
                d.seconds = seconds->get<float>();
            else
                problems.Add(file, at + "/seconds", "expected a number of seconds above 0, at most 1000000");
        }
        drags.push_back(std::move(d));
    }
    problems.ThrowIfAny();
    return drags;
}

}  // namespace Orrery::Source
