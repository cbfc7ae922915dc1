// The game's material read from a cooked file laid out by hand: the engine's
// values, then the game's own in their order; written back byte for byte.

#include "../../engine/physics/CookedBytes.h"

#include "QD2/gameplay_5/Misc/QD2_GameMaterial.h"
#include "core/string/StringID.h"

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
TEST(ReusedGameMaterial, DefaultsAreNotAllOff)
{
    const QD2_GameMaterial_Template m;
    EXPECT_FALSE(m.getBounceSurface());
    EXPECT_EQ(m.getHitLevel(), 0u);
    EXPECT_EQ(m.m_reservedMode, 0u);
    EXPECT_TRUE(m.m_reservedFlag3);
    EXPECT_TRUE(m.m_reservedFlag14);
    EXPECT_TRUE(m.m_reservedFlag15);
    EXPECT_TRUE(m.m_reservedFlag16);
    EXPECT_FALSE(m.m_reservedFlag1);
    EXPECT_FALSE(m.m_reservedFlag22);
    EXPECT_FLOAT_EQ(m.m_reservedValue4, 1.0f);
    EXPECT_FLOAT_EQ(m.m_reservedValue7, 0.0f);
    EXPECT_TRUE(m.IsClassCRC(GameMaterial_Template::GetClassCRCStatic()));
    EXPECT_EQ(QD2_GameMaterial_Template::GetClassCRCStatic(), StringID("QD2_GameMaterial_Template").getId());
}

TEST(ReusedGameMaterial, ReadsEveryFieldInOrderAndWritesTheSameBytes)
{
    CookedBytes::Writer bytes;
    // The engine's material: no effects, then its values.
    bytes.u32v(0);
    bytes.u32v(1).u32v(0).u32v(0).u32v(0).u32v(0).u32v(0);
    bytes.f32v(0).f32v(0).f32v(1).f32v(1).f32v(0).f32v(0).f32v(0);
    bytes.u32v(0).u32v(0).u32v(0xFFFFFFFFu);
    // The game's: every bool the opposite of its default, the numbers
    // distinct, so a value read in another place shows.
    bytes.u32v(1).u32v(7);         // bounceSurface, reservedMode
    bytes.u32v(1).u32v(1).u32v(0); // reservedFlag1..3
    for (int i = 4; i <= 13; ++i)
        bytes.u32v(1);                                      // reservedFlag4..13
    bytes.u32v(3).f32v(1.5f).f32v(2.5f).u32v(0).f32v(3.5f); // hitLevel, values 1, 2, flag14, value3
    bytes.u32v(0).u32v(0);                                  // reservedFlag15, 16
    for (int i = 17; i <= 21; ++i)
        bytes.u32v(1);                                         // reservedFlag17..21
    bytes.f32v(4.5f).f32v(5.5f).u32v(1).f32v(6.5f).f32v(7.5f); // values 4, 5, flag22, values 6, 7

    QD2_GameMaterial_Template m;
    ASSERT_TRUE(CookedBytes::read(bytes.bytes(), m));
    EXPECT_TRUE(m.getBounceSurface());
    EXPECT_EQ(m.m_reservedMode, 7u);
    const bool flagsOn[] = {m.m_reservedFlag1,  m.m_reservedFlag2,  m.m_reservedFlag4,  m.m_reservedFlag5,
                            m.m_reservedFlag6,  m.m_reservedFlag7,  m.m_reservedFlag8,  m.m_reservedFlag9,
                            m.m_reservedFlag10, m.m_reservedFlag11, m.m_reservedFlag12, m.m_reservedFlag13,
                            m.m_reservedFlag17, m.m_reservedFlag18, m.m_reservedFlag19, m.m_reservedFlag20,
                            m.m_reservedFlag21, m.m_reservedFlag22};
    for (size_t i = 0; i < std::size(flagsOn); ++i)
        EXPECT_TRUE(flagsOn[i]) << "flag at " << i;
    EXPECT_FALSE(m.m_reservedFlag3);
    EXPECT_FALSE(m.m_reservedFlag14);
    EXPECT_FALSE(m.m_reservedFlag15);
    EXPECT_FALSE(m.m_reservedFlag16);
    EXPECT_EQ(m.getHitLevel(), 3u);
    const f32 values[] = {m.m_reservedValue1, m.m_reservedValue2, m.m_reservedValue3, m.m_reservedValue4,
                          m.m_reservedValue5, m.m_reservedValue6, m.m_reservedValue7};
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_FLOAT_EQ(values[i], 1.5f + static_cast<f32>(i)) << "value " << i + 1;

    EXPECT_EQ(CookedBytes::write(m), bytes.bytes());
}

TEST(ReusedGameMaterial, ACutFileFails)
{
    QD2_GameMaterial_Template full;
    std::vector<u8> bytes = CookedBytes::write(full);
    bytes.resize(bytes.size() - 4);
    QD2_GameMaterial_Template cut;
    EXPECT_FALSE(CookedBytes::read(bytes, cut));
}
} // namespace
