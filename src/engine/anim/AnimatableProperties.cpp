/*
 * Keeps one process-wide table of animatable properties and turns channel names into targets that
 * clips can hold. Registration ends in Insert, which checks a property before storing it: the
 * transform's come straight from the table's constructor, others through Add. Lookups scan the
 * table for a full name, and Resolve builds on them, trying the name whole before splitting off a
 * lane letter. Targets carry raw pointers into the table, so entries are added but not removed.
 */
#include "engine/anim/AnimatableProperties.h"

#include <memory>

#include "engine/core/Errors.h"
#include "engine/scene/Transform.h"

namespace Orrery::Engine {

// The registry, built on first use with the transform's properties, so registrations from other modules'
// start-up code find it ready whatever the order of start-up.
struct AnimatablePropertyTable {
    // Each property has its own heap allocation, so pointers handed out by Insert, Find and All
    // survive the vector growing.
    std::vector<std::unique_ptr<AnimatableProperty>> properties;

    // Calls Insert directly: AnimatableProperties::Add would go through Table(), whose static is
    // still being constructed at this point.
    AnimatablePropertyTable() {
        using P = AnimatableProperties;
        Insert(P::Make<Transform>(
            "Transform.localPosition", "xyz",
            P::MakeReader<Transform>([](const Transform& t) { return Vec4(t.LocalPosition(), 0.0f); }),
            P::MakeWriter<Transform>([](Transform& t, Vec4 v) { t.SetLocalPosition(Vec3(v)); }), {}));
        Insert(P::Make<Transform>(
            "Transform.localScale", "xyz",
            P::MakeReader<Transform>([](const Transform& t) { return Vec4(t.LocalScale(), 0.0f); }),
            P::MakeWriter<Transform>([](Transform& t, Vec4 v) { t.SetLocalScale(Vec3(v)); }),
            {.uniform = true}));
        // Angles read back from a rotation may differ from those set (another triple for the same
        // rotation), so the lanes a clip leaves alone keep the angles the clip started from.
        Insert(P::Make<Transform>(
            "Transform.localEulerAngles", "xyz",
            P::MakeReader<Transform>([](const Transform& t) { return Vec4(t.LocalEulerAngles(), 0.0f); }),
            P::MakeWriter<Transform>([](Transform& t, Vec4 v) { t.SetLocalEulerAngles(Vec3(v)); }),
            {.keepBase = true}));
    }

    const AnimatableProperty* Find(std::string_view name) const noexcept {
        for (const auto& p : properties)
            if (p->Name() == name) return p.get();
        return nullptr;
    }

    // All checks run before the push, so a rejected property leaves the table unchanged. Lanes are
    // capped at four because values travel as a Vec4.
    const AnimatableProperty& Insert(AnimatableProperty property) {
        if (property.Name().empty() || property.Name().find('.') == std::string::npos)
            throw EngineError("animatable property \"" + property.Name() +
                              "\": the name must be \"<Component>.<value>\"");
        if (property.Lanes().size() > 4)
            throw EngineError("animatable property \"" + property.Name() + "\" has more than four lanes");
        if (Find(property.Name()))
            throw EngineError("animatable property \"" + property.Name() + "\" is registered twice");
        properties.push_back(std::make_unique<AnimatableProperty>(std::move(property)));
        return *properties.back();
    }
};

namespace {
AnimatablePropertyTable& Table() {
    static AnimatablePropertyTable table;
    return table;
}

// Lists the table for error messages, as in "Transform.localPosition (.x .y .z),
// Transform.localScale (.x .y .z or all)".
std::string Known() {
    std::string known;
    for (const auto& p : Table().properties) {
        known += known.empty() ? "" : ", ";
        known += p->Name();
        if (!p->Lanes().empty()) {
            known += " (";
            for (std::size_t i = 0; i < p->Lanes().size(); ++i)
                known += (i ? " ." : ".") + std::string(1, p->Lanes()[i]);
            known += p->Uniform() ? " or all" : "";
            known += ")";
        }
    }
    return known;
}
}  // namespace

const AnimatableProperty& AnimatableProperties::Add(AnimatableProperty property) {
    return Table().Insert(std::move(property));
}

const AnimatableProperty* AnimatableProperties::Find(std::string_view name) noexcept {
    return Table().Find(name);
}

std::vector<const AnimatableProperty*> AnimatableProperties::All() {
    std::vector<const AnimatableProperty*> all;
    for (const auto& p : Table().properties)
        all.push_back(p.get());
    return all;
}

std::optional<ChannelTarget> AnimatableProperties::Resolve(std::string_view name, std::string& error) {
    if (const AnimatableProperty* p = Find(name)) {
        // A property without lane letters has one lane, addressed as 0.
        if (p->Lanes().empty()) return ChannelTarget{p, 0};
        if (p->Uniform()) return ChannelTarget{p, ChannelTarget::AllLanes};
        std::string lanes;
        for (std::size_t i = 0; i < p->Lanes().size(); ++i)
            lanes += (i ? ", ." : ".") + std::string(1, p->Lanes()[i]);
        error = "\"" + std::string(name) + "\" needs a lane: " + lanes;
        return std::nullopt;
    }
    // "Transform.localPosition.y" has its last dot at 23 and size 25, so the prefix is looked up
    // and "y" gives lane 1. The npos test must come first: npos + 2 wraps to 1 and would match a
    // one-character name.
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos && dot + 2 == name.size())
        if (const AnimatableProperty* p = Find(name.substr(0, dot))) {
            const auto lane = p->Lanes().find(name[dot + 1]);
            // A letter the property lacks falls through to the unknown-name error, as does any
            // letter after a property with no lane letters.
            if (lane != std::string::npos) return ChannelTarget{p, static_cast<int>(lane)};
        }
    error = "unknown animatable property \"" + std::string(name) + "\" (known: " + Known() + ")";
    return std::nullopt;
}

ChannelTarget AnimatableProperties::Resolve(std::string_view name) {
    std::string error;
    if (auto target = Resolve(name, error)) return *target;
    throw EngineError(error);
}

}  // namespace Orrery::Engine
