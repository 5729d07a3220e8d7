// The loader's canonical text of the shipped content: every level, template and piece written again
// reads as the same values, loads as the same level, and is unchanged when written once more; the
// generator's pieces are kept in it.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "common/EngineFixture.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/CanonicalText.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Scene.h"

using namespace Orrery::Engine;

namespace {

std::string ShippedText(const std::string& path) {
    std::ifstream in(std::string(ORRERY_ASSETS_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

/// A short picture of a loaded object tree: names, layers, activity, places and component types.
std::string Shape(const SceneObject& object) {
    std::ostringstream out;
    const Transform& t = object.GetTransform();
    const Vec3 p = t.LocalPosition(), s = t.LocalScale();
    const Quat q = t.LocalRotation();
    out << object.Name() << " " << object.Layer() << object.ActiveSelf() << " " << p.x << "," << p.y << ","
        << p.z << " " << q.x << "," << q.y << "," << q.z << "," << q.w << " " << s.x << "," << s.y << ","
        << s.z << " [";
    for (int i = 0; i < object.ComponentCount(); ++i)
        out << object.ComponentAt(i).Type().ShortName() << " ";
    out << "] {";
    for (int i = 0; i < t.ChildCount(); ++i)
        out << Shape(t.GetChild(i).Owner()) << ";";
    return out.str() + "}";
}

class CanonicalContentTest : public Orrery::Testing::EngineFixture {
  protected:
    CanonicalContentTest() { AssetDatabase::SetRoot(ORRERY_ASSETS_DIR); }
};

TEST_F(CanonicalContentTest, EveryShippedObjectFileRoundTripsThroughTheLoader) {
    std::vector<std::string> files;
    for (const std::string& path : AssetDatabase::List(""))
        if ((path.starts_with("levels/") || path.starts_with("templates/") || path.starts_with("pieces/")) &&
            path.ends_with(".json") && !path.ends_with(".solution.json") && path != "levels/ratings.json")
            files.push_back(path);
    ASSERT_GT(files.size(), 36u);
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::string original = ShippedText(path);
        const std::string canonical = CanonicalText::Of(original, path);
        EXPECT_EQ(CanonicalText::Of(canonical, path), canonical);
        EXPECT_EQ(nlohmann::json::parse(canonical), nlohmann::json::parse(original)) << "the same values";
        if (path.starts_with("pieces/")) {
            EXPECT_EQ(original, canonical) << "pieces are kept canonical";
        }
        if (!path.starts_with("levels/")) continue;
        Scene scene;
        const SceneObject& fromFile = SceneLoader::LoadObject(scene, path);
        const SceneObject& fromText = SceneLoader::LoadObjectText(scene, "generated/copy.json", canonical);
        EXPECT_EQ(Shape(fromText), Shape(fromFile));
    }
}

}  // namespace
