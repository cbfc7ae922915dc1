// A game material read from a cooked file laid out by hand, its defaults, and
// the collision-group test.

#include "../../engine/physics/CookedBytes.h"

#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/UI/FeedbackFXManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
TEST(GameMaterial, ReadsEveryCookedFieldInOrder)
{
    CookedBytes::Writer bytes;
    bytes.u32v(2).u32v(0x11111111u).u32v(0x22222222u);         // fxIds
    bytes.u32v(0).u32v(0x0Cu).u32v(1).u32v(1).u32v(1).u32v(1); // isSolid .. noShadow
    bytes.f32v(0.5f).f32v(2.0f).f32v(0.25f).f32v(0.75f);       // edgeMoveDistance .. materialValue4
    bytes.f32v(0.1f).f32v(0.2f).f32v(0.3f);                    // regionFrictionA, regionFrictionB, airFriction
    bytes.u32v(7).u32v(9).u32v(0xABCD0123u);                   // materialInt, bodyValue, soundSwitchId
    GameMaterial_Template material;
    ASSERT_TRUE(CookedBytes::read(bytes.bytes(), material));

    ASSERT_EQ(material.getFxIds().size(), 2u);
    EXPECT_EQ(material.getFxIds()[1].getId(), 0x22222222u);
    EXPECT_FALSE(material.isSolid());
    EXPECT_EQ(material.getCollisionMask(), 0x0Cu);
    EXPECT_TRUE(material.getNoStim());
    EXPECT_TRUE(material.getNoStick());
    EXPECT_TRUE(material.getForceDetach());
    EXPECT_TRUE(material.getNoShadow());
    EXPECT_FLOAT_EQ(material.getEdgeMoveDistance(), 0.5f);
    EXPECT_FLOAT_EQ(material.getEdgeSpeedAdd(), 2.0f);
    EXPECT_FLOAT_EQ(material.getGroundFrictionFactor(), 0.25f);
    EXPECT_FLOAT_EQ(material.getMaterialValue4(), 0.75f);
    EXPECT_FLOAT_EQ(material.getRegionFrictionA(), 0.1f);
    EXPECT_FLOAT_EQ(material.getRegionFrictionB(), 0.2f);
    EXPECT_FLOAT_EQ(material.getAirFriction(), 0.3f);
    EXPECT_EQ(material.getMaterialInt(), 7u);
    EXPECT_EQ(material.getBodyValue(), 9u);
    EXPECT_EQ(material.getSoundSwitchId().getId(), 0xABCD0123u);

    // Written back, the same bytes.
    EXPECT_EQ(CookedBytes::write(material), bytes.bytes());
}

TEST(GameMaterial, DefaultsAndShortFile)
{
    GameMaterial_Template material;
    EXPECT_TRUE(material.isSolid());
    EXPECT_FLOAT_EQ(material.getGroundFrictionFactor(), 1.0f);
    EXPECT_FLOAT_EQ(material.getMaterialValue4(), 1.0f);
    EXPECT_FALSE(material.getSoundSwitchId().isValid());

    CookedBytes::Writer truncated;
    truncated.u32v(0).u32v(1);
    GameMaterial_Template cut;
    EXPECT_FALSE(CookedBytes::read(truncated.bytes(), cut));
}

TEST(GameMaterial, ShouldCollideNeedsABitOfTheFirstMaskAndNoneOfTheSecond)
{
    struct Case
    {
        u32 mask, a, b;
        bool expected;
    };
    const Case cases[] = {
        {0x0, 0xFFFFFFFFu, 0x0, false}, {0x6, 0x2, 0x0, true}, {0x6, 0x2, 0x4, false},
        {0x6, 0x1, 0x0, false},         {0x6, 0x3, 0x8, true},
    };
    for (const Case& c : cases)
    {
        GameMaterial_Template material;
        material.setCollisionMask(c.mask);
        EXPECT_EQ(material.shouldCollide(c.a, c.b), c.expected) << c.mask << " " << c.a << " " << c.b;
    }
}
} // namespace

// A loaded material acquires the feedback effects its ids own from the
// feedback effect manager and registers; its deletion gives both back. A
// hot reload neither registers nor unregisters.
TEST(GameMaterial, LoadingAcquiresItsFeedbackEffectsAndRegisters)
{
    if (!String8::threadsDataExist())
        String8::createThreadsData();
    FeedbackFXManager_Template config;
    FXControl& control =
        config.m_feedbackTable[StringID("actor")].m_actions[StringID("stone")].m_controls[StringID("hit")];
    control.m_name = StringID("hit");
    control.m_ownerTag = StringID("stone");
    control.m_fxNames.push_back(StringID("dust"));
    FxDescriptor_Template dust;
    dust.m_name = StringID("dust");
    config.m_fxTemplates.push_back(dust);
    FeedbackFXManager feedback;
    feedback.initWithConfig(&config);
    Singletons& registry = Singletons::get();
    FeedbackFXManager* previous = registry.m_feedbackFXManager;
    registry.m_feedbackFXManager = &feedback;

    GameMaterial_Template material;
    material.setFile(Path("world/materials/stone.gmt"));
    vector<StringID> fxIds;
    fxIds.push_back(StringID("stone"));
    fxIds.push_back(StringID("fallback"));
    material.setFxIds(fxIds);
    const StringID id = material.getFile().getStringID();
    ASSERT_TRUE(material.onTemplateLoaded(false));
    EXPECT_EQ(feedback.getUserCount(StringID("dust")), 1u);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(id), &material);
    material.onTemplateDelete(true);
    EXPECT_EQ(feedback.getUserCount(StringID("dust")), 0u);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(id), &material) << "a hot reload keeps the registration";
    ASSERT_TRUE(material.onTemplateLoaded(true));
    EXPECT_EQ(feedback.getUserCount(StringID("dust")), 1u);
    material.onTemplateDelete(false);
    EXPECT_EQ(feedback.getUserCount(StringID("dust")), 0u);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(id), nullptr);

    registry.m_feedbackFXManager = previous;
}
