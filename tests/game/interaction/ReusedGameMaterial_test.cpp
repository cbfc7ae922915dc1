// The game's material read from a cooked file laid out by hand: the engine's
// values, then the game's own in their order; written back byte for byte.
// The game's manager loads every material path as this class.

#include "../../engine/physics/CookedBytes.h"

#include "QD2/gameplay_5/Misc/QD2_GameMaterial.h"
#include "QD2/gameplay_5/Misc/QD2_GameMaterialManager.h"
#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/singleton/Singletons.h"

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
// The game's manager loads every path as the game's material (here built
// from the class defaults, in place), registered under the path's id.
TEST(ReusedGameMaterial, TheManagerLoadsTheGamesClassOncePerPath)
{
    TemplateDatabase database;
    database.setLoadFlags(TemplateDatabase::LoadFlag_LoadInPlace);
    TemplateDatabase* previousDatabase = Singletons::get().m_templateDatabase;
    Singletons::get().m_templateDatabase = &database;
    GameMaterialManager* previousManager = GameMaterialManager::s_instance;
    GameMaterialManager::s_instance = nullptr;
    QD2_GameMaterialManager::create();

    const Path path("world/materials/lava.gmt");
    const GameMaterial_Template* first = GameMaterialManager::requestGameMaterial(path);
    const GameMaterial_Template* second = GameMaterialManager::requestGameMaterial(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->IsClassCRC(QD2_GameMaterial_Template::GetClassCRCStatic()));
    EXPECT_EQ(first->getRefCount(), 2u);
    EXPECT_TRUE(static_cast<const QD2_GameMaterial_Template*>(first)->m_reservedFlag16);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(path.getStringID()), first);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(StringID(StringID::InvalidId)), nullptr);
    GameMaterialManager::releaseGameMaterial(first);
    EXPECT_EQ(first->getRefCount(), 1u);
    GameMaterialManager::releaseGameMaterial(second);
    // A template of the engine's class cached under a path is no game material.
    const Path engineOnly("world/materials/plain.gmt");
    const GameMaterial_Template* plain = database.requestTemplate<GameMaterial_Template>(engineOnly, ObjectRef());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GameMaterialManager::requestGameMaterial(engineOnly), nullptr);
    EXPECT_EQ(plain->getRefCount(), 1u);
    GameMaterialManager::releaseGameMaterial(plain);
    // The last references gone, the clean-up deletes and unregisters them.
    database.cleanUnusedTemplates();
    EXPECT_EQ(GameMaterialManager::getGameMaterial(path.getStringID()), nullptr);

    database.clear();
    GameMaterialManager::destroy();
    GameMaterialManager::s_instance = previousManager;
    Singletons::get().m_templateDatabase = previousDatabase;
}
} // namespace
