// A game material read from a cooked file laid out by hand, its defaults, and
// the collision-group test.

#include "../../engine/physics/CookedBytes.h"

#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/UI/FeedbackFXManager.h"
#include "engine/display/FxDescriptor.h"
#include "engine/display/Texture.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"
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
    // The two uncooked ids are neither read nor written.
    material.setRuntimeIds(StringID(0x0BADF00Du), StringID(0x0C0FFEE0u));
    ASSERT_TRUE(CookedBytes::read(bytes.bytes(), material));
    EXPECT_EQ(material.getRuntimeIdA().getId(), 0x0BADF00Du);
    EXPECT_EQ(material.getRuntimeIdB().getId(), 0x0C0FFEE0u);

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
    EXPECT_FALSE(material.getRuntimeIdA().isValid());
    EXPECT_FALSE(material.getRuntimeIdB().isValid());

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

    // A game's own material class decides for itself, also when asked as an
    // engine material (as the ray casts ask).
    struct AlwaysCollides : GameMaterial_Template
    {
        bool shouldCollide(u32, u32) const override { return true; }
    };
    const AlwaysCollides always;
    const GameMaterial_Template& asEngineMaterial = always;
    EXPECT_TRUE(asEngineMaterial.shouldCollide(0x1u, 0x0u));
}
// Materials are found by the id of their path, the first registered first;
// an unregistration takes out the first entry of the path, whichever
// material it names.
TEST(GameMaterial, LookupsAndUnregistrationsTakeTheFirstEntryOfAPath)
{
    GameMaterial_Template first, second, other;
    first.setFile(Path("world/materials/ice.gmt"));
    second.setFile(Path("world/materials/ice.gmt"));
    other.setFile(Path("world/materials/mud.gmt"));
    const StringID ice = first.getFile().getStringID();
    const StringID mud = other.getFile().getStringID();
    EXPECT_EQ(GameMaterialManager::getGameMaterial(StringID::Invalid), nullptr);
    GameMaterialManager::registerGameMaterial(&other);
    GameMaterialManager::registerGameMaterial(&first);
    GameMaterialManager::registerGameMaterial(&second);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(ice), &first);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(mud), &other);
    GameMaterialManager::unregisterGameMaterial(&second);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(ice), &second);
    GameMaterialManager::unregisterGameMaterial(&first);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(ice), nullptr);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(mud), &other);
    GameMaterialManager::unregisterGameMaterial(&other);
}
} // namespace

namespace
{
// A feedback effect manager whose "stone" tag owns the effect "dust", drawn
// with a texture, installed in the registry with a resource manager.
class FeedbackEffectsTest : public ::testing::Test
{
protected:
    FeedbackEffectsTest()
    {
        if (!String8::threadsDataExist())
            String8::createThreadsData();
        FXControl& control =
            m_config.m_feedbackTable[StringID("actor")].m_actions[StringID("stone")].m_controls[StringID("hit")];
        control.m_name = StringID("hit");
        control.m_ownerTag = StringID("stone");
        control.m_fxNames.push_back(StringID("dust"));
        FxDescriptor_Template dust;
        dust.m_name = StringID("dust");
        dust.getMaterial().getTexturePath(TEXSET_ID_DIFFUSE) = Path("fx/dust.tga");
        m_config.m_fxTemplates.push_back(dust);
        m_feedback.initWithConfig(&m_config);
        m_previous = Singletons::get().m_feedbackFXManager;
        Singletons::get().m_feedbackFXManager = &m_feedback;

        m_material.setFile(Path("world/materials/stone.gmt"));
        vector<StringID> fxIds;
        fxIds.push_back(StringID("stone"));
        fxIds.push_back(StringID("fallback"));
        m_material.setFxIds(fxIds);
    }
    ~FeedbackEffectsTest() override { Singletons::get().m_feedbackFXManager = m_previous; }

    u32 dustUsers() const { return m_feedback.getUserCount(StringID("dust")); }
    Texture* dustTexture()
    {
        return static_cast<Texture*>(
            m_resources.findResource(Path("fx/dust.tga"), Resource::ResourceType_Texture).getResource());
    }

    ResourceManager m_resources;
    FeedbackFXManager_Template m_config;
    FeedbackFXManager m_feedback;
    FeedbackFXManager* m_previous = nullptr;
    GameMaterial_Template m_material;
};
} // namespace

// A loaded material acquires the feedback effects its ids own from the
// feedback effect manager, takes their textures into its resource container
// and registers; its deletion gives all back. A hot reload neither registers
// nor unregisters.
TEST_F(FeedbackEffectsTest, LoadingAcquiresTheEffectsWithTheirTexturesAndRegisters)
{
    const StringID id = m_material.getFile().getStringID();
    ASSERT_TRUE(m_material.onTemplateLoaded(false));
    EXPECT_EQ(dustUsers(), 1u);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(id), &m_material);
    ResourceContainer* container = m_material.getResourceContainer();
    ASSERT_NE(container, nullptr);
    Texture* texture = dustTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(container->getResourceCount(), 1u);
    EXPECT_EQ(texture->getClientCount(), 2) << "the effect's slot and the material's container";

    m_material.onTemplateDelete(true);
    EXPECT_EQ(dustUsers(), 0u);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(id), &m_material) << "a hot reload keeps the registration";
    EXPECT_EQ(container->getResourceCount(), 0u);
    ASSERT_TRUE(m_material.onTemplateLoaded(true));
    EXPECT_EQ(dustUsers(), 1u);
    EXPECT_EQ(m_material.getResourceContainer(), container);
    EXPECT_EQ(container->getResourceCount(), 1u);

    m_material.onTemplateDelete(false);
    EXPECT_EQ(dustUsers(), 0u);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(id), nullptr);
    EXPECT_EQ(m_material.getResourceContainer(), nullptr);
}

// A material loaded in place (built from its defaults) asks for no effect,
// and its deletion gives none back.
TEST_F(FeedbackEffectsTest, AMaterialLoadedInPlaceSkipsTheEffects)
{
    m_material.setLoadedInPlace();
    ASSERT_TRUE(m_material.onTemplateLoaded(false));
    EXPECT_EQ(dustUsers(), 0u);
    EXPECT_EQ(dustTexture(), nullptr);
    ASSERT_NE(m_material.getResourceContainer(), nullptr);
    EXPECT_EQ(m_material.getResourceContainer()->getResourceCount(), 0u);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(m_material.getFile().getStringID()), &m_material);
    m_material.onTemplateDelete(false);
    EXPECT_EQ(dustUsers(), 0u);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(m_material.getFile().getStringID()), nullptr);
}

// The table of materials outlives the game's manager: a material loaded
// before the manager exists is found through it, and one still cached when
// the manager is destroyed at shutdown unregisters when the template
// database deletes it afterwards.
TEST_F(FeedbackEffectsTest, MaterialsRegisterAndUnregisterWhetherOrNotTheManagerExists)
{
    const StringID id = m_material.getFile().getStringID();
    GameMaterial_Template earlier;
    earlier.setFile(Path("world/materials/sand.gmt"));
    ASSERT_TRUE(earlier.onTemplateLoaded(false));
    ASSERT_EQ(GameMaterialManager::s_instance, nullptr);
    GameMaterialManager::s_instance = new GameMaterialManager();
    EXPECT_EQ(GameMaterialManager::getGameMaterial(earlier.getFile().getStringID()), &earlier);
    ASSERT_TRUE(m_material.onTemplateLoaded(false));
    EXPECT_EQ(GameMaterialManager::getGameMaterial(id), &m_material);

    GameMaterialManager::destroy();
    EXPECT_EQ(GameMaterialManager::getGameMaterial(id), &m_material);
    m_material.onTemplateDelete(false);
    earlier.onTemplateDelete(false);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(id), nullptr);
    EXPECT_EQ(GameMaterialManager::getGameMaterial(earlier.getFile().getStringID()), nullptr);
    EXPECT_EQ(dustUsers(), 0u);
}
