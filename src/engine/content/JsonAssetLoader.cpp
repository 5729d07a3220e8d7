/*
 * Turns one JSON file into one asset in stages: parse, check the shape, find the type, create the
 * object and fill its fields. Failures that leave nothing to go on with throw at once; the others
 * gather in the session that the stages share and are thrown together at the end.
 */
#include "engine/content/JsonAssetLoader.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentReader.h"
#include "engine/content/JsonFile.h"
#include "engine/content/TypeLookup.h"
#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

std::unique_ptr<Asset> JsonAssetLoader::Load(const AssetSource& source) {
    const std::string path(source.Path());
    if (!path.ends_with(".json"))
        throw ContentError(ContentProblems::Line(path, "/",
                                                 "no loader reads this file (it is not a .json file, and " +
                                                     std::string(source.Requested().ShortName()) +
                                                     " has no loader of its own)"));
    ContentSession session;
    nlohmann::json j;
    // Parse can succeed and still have noted duplicate keys; loading then goes on, and the last
    // ThrowIfAny reports them.
    if (!JsonFile::Parse(source.ReadBytes(), path, j, session.Problems())) session.Problems().ThrowIfAny();

    ContentReader reader(session, path);
    if (!j.is_object()) {
        reader.Error(std::string("expected an object {\"type\": ..., fields}, found ") + Detail::JsonKind(j));
        session.Problems().ThrowIfAny();
    }
    if (!j.contains("type") && (j.contains("name") || j.contains("include"))) {
        reader.Error(
            "expected an asset file {\"type\": ..., fields}; this one holds an object (a template or a "
            "level)");
        session.Problems().ThrowIfAny();
    }
    const TypeInfo* type = TypeLookup::Find(reader, j, Asset::StaticType(), "asset");
    if (!type) session.Problems().ThrowIfAny();

    // The cast relies on the lookup above accepting only types derived from Asset.
    std::unique_ptr<Asset> asset(static_cast<Asset*>(type->Create()));
    // "type" has done its work above and would otherwise be reported as an unknown key.
    reader.ReadFields(*asset, j, {"type"});
    session.AddCheck(*asset, path, "/");
    session.ResolveReferences();
    session.RunChecks();
    session.Problems().ThrowIfAny();
    return asset;
}

}  // namespace Orrery::Engine
