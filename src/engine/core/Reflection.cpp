/*
 * Stores the field tables of reflected types and applies them to JSON content. Records register
 * under their full names, Find retrieves them, Create makes an instance and ReadFields hands each
 * JSON value to the field its key names. Records link to their bases, and both IsA and FindField
 * walk that chain from the derived type upwards.
 */
#include "engine/core/Reflection.h"

#include <cstdio>

#include <map>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Object.h"

namespace Orrery::Engine {

TypeInfo::TypeInfo(std::string fullName, const TypeInfo* base, Factory factory, Caster caster)
    : name_(std::move(fullName)), base_(base), factory_(factory), caster_(caster) {}

std::string_view TypeInfo::ShortName() const noexcept {
    const auto dot = name_.rfind('.');
    return dot == std::string::npos ? std::string_view(name_) : std::string_view(name_).substr(dot + 1);
}

bool TypeInfo::IsA(const TypeInfo& other) const noexcept {
    // Records are compared by address, which works because StaticType returns the same record on
    // each call.
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

Object* TypeInfo::Create() const {
    if (!factory_) throw EngineError("type " + name_ + " cannot be created from content");
    return factory_();
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const noexcept {
    // Derived fields are searched first, so one that repeats a base field's name hides it.
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->fields_)
            if (f->Name() == name) return f.get();
    return nullptr;
}

void TypeInfo::AddField(std::unique_ptr<FieldInfo> field) {
    fields_.push_back(std::move(field));
}

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    // A local static exists before the first Add, whichever file's initialisers run first.
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

bool TypeRegistry::Add(const TypeInfo& type) {
    Types()[type.Name()] = &type;
    // The result gives ORRERY_DEFINE_TYPE a value to initialise its static bool with.
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    if (auto it = types.find(name); it != types.end()) return it->second;
    const TypeInfo* found = nullptr;
    for (const auto& [full, info] : types)
        if (info->ShortName() == name) {
            if (found) return nullptr;  // ambiguous short name: only the full name will do
            found = info;
        }
    return found;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : Types())
        all.push_back(info);
    return all;
}

const TypeInfo& Object::StaticType() {
    // With no factory, Create throws; with no caster, Cast returns the pointer unchanged.
    static const TypeInfo info("Orrery.Engine.Object", nullptr, nullptr, nullptr);
    return info;
}
const TypeInfo& Object::Type() const {
    return StaticType();
}

namespace Detail {
void ReadFields(const TypeInfo& type, void* owner, const nlohmann::json& j, ReadContext& ctx) {
    // Driven by the keys present: fields the content omits keep their values, and an unknown key
    // is recorded while reading goes on.
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.Push(it.key());
        if (const FieldInfo* f = type.FindField(it.key())) {
            f->Read(owner, it.value(), ctx);
        } else {
            ctx.Error("unknown field \"" + it.key() + "\" of " + std::string(type.ShortName()));
        }
        ctx.Pop();
    }
}
}  // namespace Detail

std::string FieldRange::Describe() const {
    const auto text = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return std::string(buffer);
    };
    return (aboveMinimum ? "above " : "at least ") + text(minimum) + " and at most " + text(maximum);
}

}  // namespace Orrery::Engine
