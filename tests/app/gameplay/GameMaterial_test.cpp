// A game material read from a cooked file laid out by hand, its defaults, and
// the collision-group test.

#include "../../engine/physics/CookedBytes.h"

#include "core/string/StringID.h"
#include "gameplay/GameMaterial_Template.h"

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
TEST(GameMaterial, ReadsEveryCookedFieldInOrder)
{
    CookedBytes::Writer bytes;
    bytes.u32v(2).u32v(0x11111111u).u32v(0x22222222u); // fxIds
    bytes.u32v(0).u32v(0x0Cu).u32v(1).u32v(1).u32v(1).u32v(1); // isSolid .. noShadow
    bytes.f32v(0.5f).f32v(2.0f).f32v(0.25f).f32v(0.75f); // edgeMoveDistance .. materialValue4
    bytes.f32v(0.1f).f32v(0.2f).f32v(0.3f); // regionFrictionA, regionFrictionB, airFriction
    bytes.u32v(7).u32v(9).u32v(0xABCD0123u); // materialInt, bodyValue, soundSwitchId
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
