#include "../materials/CookedTemplateFolder.h"
#include "LogLineCapture.h"

#include "TestData.h"
#include "engine/display/frieze/FriseConfig.h"

#include <fstream>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
constexpr f32 Unset = FriseUnset;

FriseTextureConfig texture(u32 id, bool withTexture)
{
    FriseTextureConfig config;
    config.m_id = StringID(id);
    if (withTexture)
        config.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("textures/grass.tga");
    return config;
}

class FriseConfigFileTest : public CookedTemplateFolderTest
{
protected:
    FriseConfigFileTest() : CookedTemplateFolderTest("friseconfig") {}

    const FriseConfig* load(const char* path, FriseConfig& source)
    {
        writeCooked(path, cookTemplate(source));
        const TemplateObj* loaded =
            m_database->requestTemplateOfClass(Path(path), ObjectRef::InvalidRef, FriseConfig::GetClassCRCStatic());
        return static_cast<const FriseConfig*>(loaded);
    }
};
} // namespace

TEST(FriseConfigTest, ConstructionGivesTheDefaultsOfEveryGroup)
{
    const FriseConfig config;
    EXPECT_TRUE(config.IsClassCRC(TemplatePickable::GetClassCRCStatic()));
    EXPECT_FALSE(config.m_regionId.isValid());
    EXPECT_FALSE(config.hasRegion());
    EXPECT_EQ(config.m_buildMethod, 1u);
    EXPECT_FLOAT_EQ(config.m_visualOffset, 0.5f);
    EXPECT_TRUE(config.m_flipByTransform);
    EXPECT_FLOAT_EQ(config.m_cornerSnapRatio, 1.5f);
    EXPECT_FLOAT_EQ(config.m_edgeJoinRatio, 0.75f);
    EXPECT_FLOAT_EQ(config.m_archiZoneAngle, 0.7853982f);
    EXPECT_EQ(config.m_smoothVisual, Unset);
    EXPECT_EQ(config.m_skewAngle, Unset);
    EXPECT_EQ(config.m_collision.m_cornerSquareStart.x, Unset);
    EXPECT_FLOAT_EQ(config.m_collision.m_parallelTolerance, 0.075f);
    EXPECT_EQ(config.m_fill.m_smoothFill, Unset);
    EXPECT_FLOAT_EQ(config.m_fill.m_fillScale.x, 2.0f);
    EXPECT_FALSE(config.m_fill.m_fillTextureId.isValid());
    EXPECT_EQ(config.m_fill.m_fillTextureIndex, -1);
    EXPECT_EQ(config.m_switchTextureIndex, -1);
    ASSERT_EQ(config.m_textureIndexBySector.size(), 17u);
    ASSERT_EQ(config.m_textureIndexByZone.size(), 4u);
    for (i32 index : config.m_textureIndexBySector)
        EXPECT_EQ(index, -1);
    EXPECT_EQ(config.m_fluid.m_layers.size(), 1u);
    EXPECT_TRUE(config.m_primitiveParam == GFXPrimitiveParam::ms_default);
    EXPECT_TRUE(config.m_frieze3d.m_orientAlongCurve);
    EXPECT_TRUE(config.m_mesh3d.m_spareFlag);

    // The water settings on their own have the table's values and no layer.
    const FluidConfig fluid;
    const f32 floats[] = {fluid.m_damping,      fluid.m_integrationFactor, fluid.m_restoreFactor,
                          fluid.m_restHeight,   fluid.m_propagationFactor, fluid.m_heightMax,
                          fluid.m_heightMin,    fluid.m_influenceForce,    fluid.m_pointSpacing,
                          fluid.m_enterFactor,  fluid.m_leaveFactor,       fluid.m_influenceDistance,
                          fluid.m_weightFactor, fluid.m_absorptionLength,  fluid.m_blendFactor};
    const f32 expected[] = {0.98f, 0.04f, 0.05f, 0.5f, 0.01f, 1.0f, 0.0f, -0.005f,
                            0.1f,  10.0f, 10.0f, 1.0f, 0.03f, 0.0f, 0.0f};
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_FLOAT_EQ(floats[i], expected[i]) << "value " << i;
    EXPECT_EQ(fluid.m_influenceMax, Unset);
    EXPECT_EQ(fluid.m_pointsPerCollisionSegment, 1u);
    EXPECT_TRUE(fluid.m_wavyCollision);
    EXPECT_EQ(fluid.m_collisionSides, 1u);
    EXPECT_EQ(fluid.m_layerCount, 1u);
    EXPECT_TRUE(fluid.m_layers.empty());
}

TEST(FriseConfigTest, ValidateDataClampsEachValueIntoItsRange)
{
    struct Case
    {
        const char* what;
        void (*set)(FriseConfig&);
        bool (*check)(const FriseConfig&);
    };
    const Case cases[] = {
        {"method 15 becomes generic", [](FriseConfig& c) { c.m_buildMethod = 15; },
         [](const FriseConfig& c) { return c.m_buildMethod == 1u; }},
        {"method 12 forces the visual offset",
         [](FriseConfig& c)
         {
             c.m_buildMethod = 12;
             c.m_visualOffset = 0.9f;
         },
         [](const FriseConfig& c) { return c.m_visualOffset == 0.5f; }},
        {"corner ratio 1.45 is the square root of 2", [](FriseConfig& c) { c.m_cornerSnapRatio = 1.45f; },
         [](const FriseConfig& c) { return c.m_cornerSnapRatio == 1.4142135f; }},
        {"corner ratio 0.5 becomes 1", [](FriseConfig& c) { c.m_cornerSnapRatio = 0.5f; },
         [](const FriseConfig& c) { return c.m_cornerSnapRatio == 1.0f; }},
        {"corner ratio 1.52 stays", [](FriseConfig& c) { c.m_cornerSnapRatio = 1.52f; },
         [](const FriseConfig& c) { return c.m_cornerSnapRatio == 1.52f; }},
        {"border ratio 3 is halved", [](FriseConfig& c) { c.m_pipePatchBorderRatio = 3.0f; },
         [](const FriseConfig& c) { return c.m_pipePatchBorderRatio == 1.5f; }},
        {"border ratio -1 becomes 0", [](FriseConfig& c) { c.m_pipePatchBorderRatio = -1.0f; },
         [](const FriseConfig& c) { return c.m_pipePatchBorderRatio == 0.0f; }},
        {"smooth visual 12 becomes 10 and is set", [](FriseConfig& c) { c.m_smoothVisual = 12.0f; },
         [](const FriseConfig& c) { return c.m_smoothVisual == 10.0f && c.m_isSmoothVisual; }},
        {"unset smooth visual stays unset", [](FriseConfig&) {},
         [](const FriseConfig& c) { return c.m_smoothVisual == Unset && !c.m_isSmoothVisual; }},
        {"skew 90 degrees is pi/2", [](FriseConfig& c) { c.m_skewAngle = 90.0f; },
         [](const FriseConfig& c) { return std::fabs(c.m_skewAngle - 1.5707964f) < 1e-6f; }},
        {"parallel tolerance at least 0.01", [](FriseConfig& c) { c.m_collision.m_parallelTolerance = 0.0f; },
         [](const FriseConfig& c) { return c.m_collision.m_parallelTolerance == 0.01f; }},
        {"water layers 5 become 3 and sides 0 become 1",
         [](FriseConfig& c)
         {
             c.m_buildMethod = 4;
             c.m_fluid.m_layerCount = 5;
             c.m_fluid.m_collisionSides = 0;
         },
         [](const FriseConfig& c) { return c.m_fluid.m_layerCount == 3u && c.m_fluid.m_collisionSides == 1u; }},
        {"water settings of other methods stay",
         [](FriseConfig& c)
         {
             c.m_fluid.m_layerCount = 5;
             c.m_fluid.m_collisionSides = 7;
         },
         [](const FriseConfig& c) { return c.m_fluid.m_layerCount == 5u && c.m_fluid.m_collisionSides == 7u; }},
    };
    for (const Case& test : cases)
    {
        FriseConfig config;
        test.set(config);
        config.validateData();
        EXPECT_TRUE(test.check(config)) << test.what;
    }
}

TEST(FriseConfigTest, TextureConfigurationsInheritTheConfigurationSettings)
{
    FriseConfig config;
    config.m_collision.m_build = true;
    config.m_collision.m_offset = 0.25f;
    config.m_fill.m_fillOffset = 0.75f;
    FriseTextureConfig inherits = texture(1, true);
    inherits.m_color = ColorInteger(0x80FFFFFFu);
    FriseTextureConfig own = texture(2, true);
    own.m_collisionTexture.m_build = 0;
    own.m_collisionTexture.m_offset = 0.6f;
    own.m_collisionTexture.m_cornerIn = Vec2d(1.5f, -2.0f);
    own.m_alphaUp = 10;
    config.m_textures.push_back(inherits);
    config.m_textures.push_back(own);
    config.validateData();

    const FriseTextureConfig& a = config.m_textures[0];
    EXPECT_EQ(a.m_collisionTexture.m_build, 1u);
    EXPECT_FLOAT_EQ(a.m_collisionTexture.m_offset, 0.25f);
    EXPECT_FLOAT_EQ(a.m_fillOffset, 0.75f);
    EXPECT_EQ(a.m_alphaBorder, 0x80);
    EXPECT_EQ(a.m_alphaUp, 0x80);
    EXPECT_EQ(a.m_collisionTexture.m_cornerIn.x, Unset);
    const FriseTextureConfig& b = config.m_textures[1];
    EXPECT_EQ(b.m_collisionTexture.m_build, 0u);
    EXPECT_FLOAT_EQ(b.m_collisionTexture.m_offset, 0.6f);
    EXPECT_EQ(b.m_collisionTexture.m_cornerIn, Vec2d(1.0f, 0.0f));
    EXPECT_EQ(b.m_alphaUp, 10);
}

TEST(FriseConfigTest, ProcessDataFindsTheFillAndDefaultTextures)
{
    constexpr u32 Fill = 0x1234u;
    struct Case
    {
        const char* order;
        u32 ids[3];
        i32 fill;
        i32 defaultTexture;
    };
    // A, B have textures; F is the fill id (also with a texture).
    const Case cases[] = {
        {"A F B", {1, Fill, 2}, 1, 0},
        {"F A B", {Fill, 1, 2}, 0, 1},
        {"A B F", {1, 2, Fill}, 2, 1},
    };
    for (const Case& test : cases)
    {
        FriseConfig config;
        config.m_fill.m_fillTextureId = StringID(Fill);
        for (u32 id : test.ids)
            config.m_textures.push_back(texture(id, true));
        config.processData();
        EXPECT_EQ(config.m_fill.m_fillTextureIndex, test.fill) << test.order;
        // Sectors without an id take the default texture.
        EXPECT_EQ(config.m_textureIndexBySector[5], test.defaultTexture) << test.order;
    }

    FriseConfig noFill;
    noFill.m_textures.push_back(texture(1, true));
    noFill.processData();
    EXPECT_EQ(noFill.m_fill.m_fillTextureIndex, -1);
    EXPECT_EQ(noFill.m_textureIndexBySector[0], -1);
}

TEST(FriseConfigTest, ProcessDataDerivesItsIndicesAfreshOverWhatTheFileCarried)
{
    // A template read before it was processed may carry derived indices:
    // they neither stop the fill walk early nor survive where nothing
    // matches.
    FriseConfig config;
    config.m_fill.m_fillTextureId = StringID(0x1234u);
    for (u32 id : {1u, 0x1234u, 2u})
        config.m_textures.push_back(texture(id, true));
    config.m_fill.m_fillTextureIndex = 2;
    config.m_textureIndexByZone.clear();
    for (i32 stale : {2, 1, 0, 2})
        config.m_textureIndexByZone.push_back(stale);
    config.processData();
    EXPECT_EQ(config.m_fill.m_fillTextureIndex, 1);
    EXPECT_EQ(config.m_textureIndexBySector[5], 0);
    ASSERT_EQ(config.m_textureIndexByZone.size(), 4u);
    for (u32 zone = 0; zone < 4; ++zone)
        EXPECT_EQ(config.m_textureIndexByZone[zone], -1) << zone;

    FriseConfig noFill;
    noFill.m_textures.push_back(texture(1, true));
    noFill.m_fill.m_fillTextureIndex = 0;
    noFill.processData();
    EXPECT_EQ(noFill.m_fill.m_fillTextureIndex, -1);
}

TEST(FriseConfigTest, ProcessDataTurnsTheZoneTextureCorners)
{
    // Corners (0.2, 0.3) and (0.6, 0.9) of each zone texture, turned by
    // their zone, then converted; unset corners stay unset.
    struct Case
    {
        u32 zone;
        bool set;
        bool inFlip;
        Vec2d in;
        bool outFlip;
        Vec2d out;
    };
    const Case cases[] = {
        {0, true, false, Vec2d(0.1f, 0.7f), true, Vec2d(0.5f, 0.4f)},
        {1, true, true, Vec2d(0.5f, 0.3f), false, Vec2d(0.3f, 0.6f)},
        {2, true, false, Vec2d(0.5f, 0.2f), true, Vec2d(0.3f, 0.1f)},
        {3, true, true, Vec2d(0.1f, 0.2f), false, Vec2d(0.5f, 0.1f)},
        {1, false, false, Vec2d(Unset, Unset), false, Vec2d(Unset, Unset)},
        {0, false, false, Vec2d(Unset, Unset), false, Vec2d(Unset, Unset)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "zone " << test.zone << (test.set ? "" : " unset"));
        FriseConfig config;
        config.m_textures.push_back(texture(FriseConfig::SwitchTextureId, false));
        FriseTextureConfig zone = texture(FriseConfig::ZoneTextureIds[test.zone], true);
        if (test.set)
        {
            zone.m_collisionTexture.m_cornerIn = Vec2d(0.2f, 0.3f);
            zone.m_collisionTexture.m_cornerOut = Vec2d(0.6f, 0.9f);
        }
        zone.m_collisionTexture.m_cornerInFlip = true;
        zone.m_collisionTexture.m_cornerOutFlip = true;
        config.m_textures.push_back(zone);
        config.processData();

        EXPECT_EQ(config.m_switchTextureIndex, 0);
        for (u32 z = 0; z < FriseConfig::ZoneCount; ++z)
            EXPECT_EQ(config.m_textureIndexByZone[z], z == test.zone ? 1 : -1);
        const CollisionTexture& collision = config.m_textures[1].m_collisionTexture;
        EXPECT_EQ(collision.m_cornerInFlip, test.inFlip);
        EXPECT_NEAR(collision.m_cornerIn.x, test.in.x, 1e-6f);
        EXPECT_NEAR(collision.m_cornerIn.y, test.in.y, 1e-6f);
        EXPECT_EQ(collision.m_cornerOutFlip, test.outFlip);
        EXPECT_NEAR(collision.m_cornerOut.x, test.out.x, 1e-6f);
        EXPECT_NEAR(collision.m_cornerOut.y, test.out.y, 1e-6f);
    }
}

TEST_F(FriseConfigFileTest, CookedTemplateKeepsEveryFieldAndSkipsValidation)
{
    FriseConfig source;
    source.m_regionId = StringID("Swim");
    source.m_buildMethod = 99; // outside the range: a cooked value is kept
    source.m_height = 3.5f;
    source.m_collision.m_doubleMode = 2;
    source.m_fill.m_fillTextureId = StringID(0x77u);
    source.m_fill.m_fillTextureIndex = 1;
    source.m_switchTextureIndex = 0;
    source.m_isDataProcessed = true;
    source.m_textureIndexByZone[2] = 1;
    source.m_textures.push_back(texture(0x10u, true));
    source.m_textures.push_back(texture(0x77u, true));
    source.m_textures[1].m_scrollUV = Vec2d(0.25f, -1.0f);
    source.m_textures[1].m_alphaBorder = 7;
    source.m_fluid.m_layers.push_back(FluidFriseLayer());
    source.m_fluid.m_layers[1].m_forcedHeight = 2.0f;
    source.m_vtxAnim.m_angle = 0.5f;
    source.m_mesh3d.m_meshes.resize(1);
    source.m_mesh3d.m_meshes[0].m_elements.resize(2);
    source.m_mesh3d.m_meshes[0].m_elements[1].m_valueB = -4;
    source.m_frieze3d.m_meshStop = Path("meshes/stop.m3d");
    source.m_primitiveParam.m_colorFactor = Color(0.5f, 0.25f, 1.0f, 1.0f);
    source.m_extremityOffset = 0.125f;

    const FriseConfig* loaded = load("friezes/cooked.fcg", source);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->hasRegion());
    EXPECT_EQ(loaded->m_regionId, StringID("Swim"));
    EXPECT_EQ(loaded->m_buildMethod, 99u);
    EXPECT_FLOAT_EQ(loaded->m_height, 3.5f);
    EXPECT_EQ(loaded->m_collision.m_doubleMode, 2u);
    EXPECT_EQ(loaded->m_fill.m_fillTextureIndex, 1);
    EXPECT_EQ(loaded->m_switchTextureIndex, 0);
    EXPECT_EQ(loaded->m_textureIndexByZone[2], 1);
    ASSERT_EQ(loaded->m_textures.size(), 2u);
    EXPECT_EQ(loaded->m_textures[1].m_scrollUV, Vec2d(0.25f, -1.0f));
    EXPECT_EQ(loaded->m_textures[1].m_alphaBorder, 7);
    EXPECT_TRUE(loaded->m_textures[1].hasTexture());
    ASSERT_EQ(loaded->m_fluid.m_layers.size(), 2u);
    EXPECT_FLOAT_EQ(loaded->m_fluid.m_layers[1].m_forcedHeight, 2.0f);
    EXPECT_FLOAT_EQ(loaded->m_vtxAnim.m_angle, 0.5f);
    ASSERT_EQ(loaded->m_mesh3d.m_meshes.size(), 1u);
    ASSERT_EQ(loaded->m_mesh3d.m_meshes[0].m_elements.size(), 2u);
    EXPECT_EQ(loaded->m_mesh3d.m_meshes[0].m_elements[1].m_valueB, -4);
    EXPECT_EQ(loaded->m_frieze3d.m_meshStop, Path("meshes/stop.m3d"));
    EXPECT_FLOAT_EQ(loaded->m_primitiveParam.m_colorFactor.m_g, 0.25f);
    EXPECT_FLOAT_EQ(loaded->m_extremityOffset, 0.125f);
}

TEST_F(FriseConfigFileTest, SourceTemplateIsValidatedAndProcessedOnLoad)
{
    FriseConfig source;
    source.m_cornerSnapRatio = 1.45f;
    source.m_fill.m_fillTextureId = StringID(0x77u);
    source.m_textures.push_back(texture(0x10u, true));
    source.m_textures.push_back(texture(0x77u, true));
    const FriseConfig* loaded = load("friezes/source.fcg", source);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->m_isDataProcessed);
    EXPECT_FLOAT_EQ(loaded->m_cornerSnapRatio, 1.4142135f);
    EXPECT_EQ(loaded->m_fill.m_fillTextureIndex, 1);
    EXPECT_EQ(loaded->m_textureIndexBySector[16], 0);
}

TEST_F(FriseConfigFileTest, CookedTextureIndicesOutsideTheTexturesMeanNone)
{
    struct Case
    {
        const char* what;
        void (*set)(FriseConfig&);
        bool (*check)(const FriseConfig&);
    };
    const Case cases[] = {
        {"fill index past the textures", [](FriseConfig& c) { c.m_fill.m_fillTextureIndex = 2; },
         [](const FriseConfig& c) { return c.m_fill.m_fillTextureIndex == -1; }},
        {"negative switch index", [](FriseConfig& c) { c.m_switchTextureIndex = -7; },
         [](const FriseConfig& c) { return c.m_switchTextureIndex == -1; }},
        {"huge zone index", [](FriseConfig& c) { c.m_textureIndexByZone[1] = 0x7FFFFFFF; },
         [](const FriseConfig& c) { return c.m_textureIndexByZone[1] == -1 && c.m_textureIndexByZone[0] == 0; }},
        {"short sector table", [](FriseConfig& c) { c.m_textureIndexBySector.resize(3); },
         [](const FriseConfig& c)
         { return c.m_textureIndexBySector.size() == 17u && c.m_textureIndexBySector[16] == -1; }},
    };
    u32 file = 0;
    for (const Case& test : cases)
    {
        FriseConfig source;
        source.m_isDataProcessed = true;
        source.m_textures.push_back(texture(0x10u, false));
        source.m_textures.push_back(texture(0x11u, false));
        source.m_textureIndexByZone[0] = 0;
        test.set(source);
        ZOR::Test::LogLineCapture log;
        const std::string path = "friezes/bad" + std::to_string(file++) + ".fcg";
        const FriseConfig* loaded = load(path.c_str(), source);
        ASSERT_NE(loaded, nullptr) << test.what;
        EXPECT_TRUE(test.check(*loaded)) << test.what;
        EXPECT_EQ(log.lineList().size(), 1u) << test.what;
    }
}

// A cooked configuration written by hand (tests/data/friseconfig): every
// field lands in its place, and writing it back gives the same bytes.
TEST(FriseConfigTest, IndependentCookedFixtureReadsAndWritesBack)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/friseconfig/config.fcg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    String8::createThreadsData();
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    std::unique_ptr<TemplateObj> object(TemplateDatabase::readTemplate(
        archive, Path("friezes/fixture.fcg"), TemplateDatabase::classInfoOf<FriseConfig>(), nullptr));
    ASSERT_NE(object, nullptr);
    FriseConfig& config = static_cast<FriseConfig&>(*object);
    EXPECT_EQ(config.m_gameMaterial, Path("world/gmt/rock.gmt"));
    EXPECT_FLOAT_EQ(config.m_visualOffset, 0.25f);
    EXPECT_EQ(config.m_regionId, StringID("Swim"));
    EXPECT_FALSE(config.m_flipByTransform);
    EXPECT_FLOAT_EQ(config.m_width, 5.0f);
    EXPECT_EQ(config.m_buildMethod, 3u);
    EXPECT_FLOAT_EQ(config.m_archiZoneAngle, 0.5f);
    EXPECT_TRUE(config.m_mirrorBuild);
    EXPECT_FALSE(config.m_atlasRatioFixed);
    EXPECT_FLOAT_EQ(config.m_overlayDensity, 2.5f);
    EXPECT_EQ(config.m_collision.m_cornerSquareStop, Vec2d(0.3f, 0.4f));
    EXPECT_EQ(config.m_collision.m_doubleMode, 2u);
    EXPECT_TRUE(config.m_collision.m_isSmoothCollision);
    EXPECT_EQ(config.m_fill.m_fillScale, Vec2d(3.0f, 4.0f));
    EXPECT_EQ(config.m_fill.m_fillTextureId, StringID("soil"));
    EXPECT_FLOAT_EQ(config.m_fill.m_fillZ, 0.125f);
    EXPECT_FLOAT_EQ(config.m_zVtxExtremityStop, 0.06f);
    EXPECT_TRUE(config.m_pipePatchAlignToEdge);
    EXPECT_FLOAT_EQ(config.m_pipePatchSplitAngle, 0.3f);
    EXPECT_EQ(config.m_spareColor.m_rgba, 0x12345634u);
    EXPECT_FLOAT_EQ(config.m_vtxAnim.m_sync, 0.4f);
    EXPECT_FLOAT_EQ(config.m_vtxAnim.m_angle, 0.7f);
    EXPECT_EQ(config.m_fluid.m_pointsPerCollisionSegment, 3u);
    EXPECT_FALSE(config.m_fluid.m_wavyCollision);
    EXPECT_EQ(config.m_fluid.m_levelOffset, Vec3d(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(config.m_fluid.m_perpPosZ, 0.8f);
    EXPECT_FLOAT_EQ(config.m_fluid.m_influenceMax, 9.0f);
    EXPECT_EQ(config.m_fluid.m_layerCount, 3u);
    ASSERT_EQ(config.m_fluid.m_layers.size(), 1u);
    EXPECT_EQ(config.m_fluid.m_layers[0].m_borderSegments, 2u);
    EXPECT_FLOAT_EQ(config.m_fluid.m_layers[0].m_color.m_b, 0.75f);
    EXPECT_FLOAT_EQ(config.m_fluid.m_layers[0].m_outsideHeight, -2.0f);
    EXPECT_FLOAT_EQ(config.m_mesh3d.m_scale, 1.5f);
    EXPECT_TRUE(config.m_invertMeshOrder);
    EXPECT_FLOAT_EQ(config.m_skewAngle, 30.0f);
    EXPECT_FLOAT_EQ(config.m_extremityOffset, 0.2f);
    EXPECT_TRUE(config.m_isDataProcessed);
    EXPECT_EQ(config.m_textureIndexBySector.size(), 17u);
    EXPECT_TRUE(config.m_isSmoothVisual);
    EXPECT_TRUE(config.m_primitiveParam == GFXPrimitiveParam::ms_default);
    EXPECT_FALSE(config.m_frieze3d.m_orientAlongCurve);
    EXPECT_EQ(config.m_frieze3d.m_meshStop, Path("meshes/stop.m3d"));
    EXPECT_EQ(cookTemplate(config), bytes);
    object.reset();
    String8::deleteThreadsData();
}
