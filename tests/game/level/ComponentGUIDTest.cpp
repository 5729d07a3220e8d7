/*
 * Checks how a ComponentGUID fills its id from the chosen source, and how records are reached by
 * entity number. The tests work on plain records, with no scene and no frames. The first walks one
 * record through its sources in order, so each step relies on the id left by the step before.
 */
#include "game/level/ComponentGUID.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Errors.h"
#include "engine/framework/Entities.h"

using namespace Orrery::Source;

namespace {

TEST(ComponentGUID, RandomIdsAreKeptUntilRegenerated) {
    ComponentGUID c;
    EXPECT_TRUE(c.ErrorVisible());
    c.id = "kept";
    c.UpdateGUID();
    EXPECT_EQ(c.id, "kept") << "no source: nothing changes";

    c.sourceType = IdSourceType::Random;
    c.UpdateGUID();
    const std::string first = c.id;
    EXPECT_EQ(first.size(), 32u) << first;
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    EXPECT_EQ(c.GetGuid().ToString(Orrery::Engine::GuidFormat::Digits), first);
    c.UpdateGUID();
    EXPECT_EQ(c.id, first);
    EXPECT_FALSE(c.ErrorVisible());

    // The template overwrites id, so getting the first value back afterwards proves that the
    // random id is held apart from it.
    c.sourceType = IdSourceType::Template;
    c.templateId = "0123456789abcdef0123456789abcdef";
    c.UpdateGUID();
    EXPECT_EQ(c.id, c.templateId);
    c.sourceType = IdSourceType::Random;
    c.UpdateGUID();
    EXPECT_EQ(c.id, first) << "the random id survives a switch of source";

    c.RenerateGUID();
    EXPECT_NE(c.id, first);
    // Any text can be stored in id; it is parsed only when GetGuid is called, and that is where
    // bad text throws.
    c.id = "not a guid";
    EXPECT_THROW(c.GetGuid(), Orrery::Engine::FormatError);
}

TEST(ComponentGUID, StorageRecordsAreReachedByEntity) {
    const int e = Orrery::Engine::Entities::Create();
    ComponentGUID& record = Component::ComponentGUID(e);
    EXPECT_TRUE(record.id.empty());
    EXPECT_EQ(record.sourceType, IdSourceType::None);
    record.templateId = "t";
    Orrery::Engine::Entities::Release(e);
    EXPECT_EQ(Component::ComponentGUID(e).templateId, "t") << "disposing leaves records untouched";
    EXPECT_STREQ(Component::GUID, "Orrery.Source.ComponentGUID");
    const RequireECSComponentAttribute needs({typeid(ComponentGUID)});
    EXPECT_EQ(needs.filter.size(), 1u);
}

}  // namespace
