#include "LogLineCapture.h"

#include "BigEndianBytes.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/display/GFXPrimitiveParam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
std::vector<u8> bytesOf(ArchiveMemory& archive)
{
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}

// Parameters whose every serialized field holds a distinct value.
GFXPrimitiveParam distinctParam()
{
    GFXPrimitiveParam p;
    p.m_colorFactor = Color(0.1f, 0.2f, 0.3f, 0.4f);
    p.m_colorFog = Color(0.5f, 0.6f, 0.7f, 0.8f);
    p.m_frontLightBrightness = 1.5f;
    p.m_lightingFactor = 2.5f;
    p.m_shaderValue0 = 3.5f;
    p.m_shaderValue1 = 4.5f;
    p.m_fogAlphaScale = 5.5f;
    p.m_effectColor = Color(0.9f, 0.8f, 0.7f, 0.6f);
    p.m_effectValue = 6.5f;
    p.m_effectAlphaScale = 7.5f;
    p.m_normalLighting = new NormalLightingParam();
    p.m_normalLighting->m_value0 = 8.5f;
    p.m_normalLighting->m_direction = Vec3d(1.0f, 2.0f, 3.0f);
    p.m_normalLighting->m_flag = true;
    p.m_normalLighting->m_value4 = 9.5f;
    p.m_viewMask = 0x1234u;
    p.m_defaultShaderValue = 10.5f;
    p.m_useStaticFog = true;
    p.m_useShadow = false;
    p.m_useGlobalOverrides = true;
    p.m_depthInjection = true;
    p.m_occludeInfo = GFX_OCCLUDE_INFO_NOT_OCCLUDER;
    p.m_maskUsage = GFXPrimitiveParam::MaskUsage_MaskAndScene;
    p.m_shaderColors[0] = Color(0.11f, 0.12f, 0.13f, 0.14f);
    p.m_shaderColors[1] = Color(0.21f, 0.22f, 0.23f, 0.24f);
    p.m_shaderColors[2] = Color(0.31f, 0.32f, 0.33f, 0.34f);
    return p;
}
} // namespace

TEST(GFXPrimitiveParam, SharedDefaultsDifferOnlyInStaticFog)
{
    GFXPrimitiveParam noFog = GFXPrimitiveParam::ms_defaultNoFog;
    EXPECT_TRUE(noFog.m_useStaticFog);
    EXPECT_FALSE(GFXPrimitiveParam::ms_default.m_useStaticFog);
    noFog.m_useStaticFog = false;
    EXPECT_EQ(noFog, GFXPrimitiveParam::ms_default);

    const GFXPrimitiveParam& d = GFXPrimitiveParam::ms_default;
    EXPECT_EQ(d.m_viewMask, 0xFFFFu);
    EXPECT_EQ(d.m_effectColor, Color(1, 1, 1, 0));
    EXPECT_EQ(d.m_lightingFactor, 1.0f);
    EXPECT_EQ(d.m_shaderValue1, 1.0f);
    EXPECT_TRUE(d.m_useShadow);
    EXPECT_TRUE(d.m_useGlobalOverrides);
    EXPECT_EQ(d.m_normalLighting, nullptr);
}

// A copy owns its own normal-lighting parameters: neither side sees the
// other's later changes, each frees its own (the sanitizers see a double
// free or a leak), and copying from parameters without any drops them.
TEST(GFXPrimitiveParam, CopiesOwnTheirNormalLightingParameters)
{
    GFXPrimitiveParam* source = new GFXPrimitiveParam();
    source->m_normalLighting = new NormalLightingParam();
    source->m_normalLighting->m_value3 = 0.75f;

    GFXPrimitiveParam copied(*source);
    GFXPrimitiveParam assigned;
    assigned = *source;
    for (GFXPrimitiveParam* p : {&copied, &assigned})
    {
        ASSERT_NE(p->m_normalLighting, nullptr);
        EXPECT_NE(p->m_normalLighting, source->m_normalLighting);
        EXPECT_EQ(*p->m_normalLighting, *source->m_normalLighting);
    }
    source->m_normalLighting->m_value3 = 0.25f;
    EXPECT_EQ(copied.m_normalLighting->m_value3, 0.75f);
    delete source;
    EXPECT_EQ(assigned.m_normalLighting->m_value3, 0.75f);

    assigned = copied; // reuses its own block
    EXPECT_EQ(*assigned.m_normalLighting, *copied.m_normalLighting);
    assigned = GFXPrimitiveParam::ms_default;
    EXPECT_EQ(assigned.m_normalLighting, nullptr);
    assigned = assigned;
    EXPECT_EQ(assigned, GFXPrimitiveParam::ms_default);
}

// The cooked form follows its own order, not the declaration order.
TEST(GFXPrimitiveParam, CookedFormOrderAndRoundTrip)
{
    GFXPrimitiveParam written = distinctParam();
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        written.Serialize(&writer, 0);
        EXPECT_FALSE(writer.hasFailed());
    }

    ArchiveMemory expectedArchive;
    {
        CSerializerObjectBinary w(&expectedArchive, false);
        GFXPrimitiveParam p = distinctParam();
        w.Serialize("", p.m_colorFactor);
        w.Serialize("", p.m_frontLightBrightness);
        w.Serialize("", p.m_lightingFactor);
        w.Serialize("", p.m_shaderValue0);
        w.Serialize("", p.m_shaderValue1);
        w.Serialize("", p.m_colorFog);
        w.Serialize("", p.m_fogAlphaScale);
        w.Serialize("", p.m_useStaticFog);
        w.Serialize("", p.m_useGlobalOverrides);
        w.Serialize("", p.m_useShadow);
        w.Serialize("", p.m_depthInjection);
        bool present = true;
        w.Serialize("", present);
        NormalLightingParam& n = *p.m_normalLighting;
        w.Serialize("", n.m_value0);
        w.Serialize("", n.m_value1);
        w.Serialize("", n.m_direction);
        w.Serialize("", n.m_flag);
        w.Serialize("", n.m_color);
        w.Serialize("", n.m_value2);
        w.Serialize("", n.m_value3);
        w.Serialize("", n.m_value4);
        w.Serialize("", p.m_effectColor);
        w.Serialize("", p.m_effectValue);
        w.Serialize("", p.m_effectAlphaScale);
        w.Serialize("", p.m_viewMask);
        u32 occlusion = p.m_occludeInfo;
        u32 mask = p.m_maskUsage;
        w.Serialize("", occlusion);
        w.Serialize("", mask);
        for (Color& c : p.m_shaderColors)
            w.Serialize("", c);
        w.Serialize("", p.m_defaultShaderValue);
    }
    EXPECT_EQ(bytesOf(archive), bytesOf(expectedArchive));

    archive.rewindForReading();
    GFXPrimitiveParam read;
    {
        CSerializerObjectBinary reader(&archive, false);
        read.Serialize(&reader, 0);
        EXPECT_FALSE(reader.hasFailed());
    }
    EXPECT_EQ(read, written);
}

TEST(GFXPrimitiveParam, OutOfRangeEnumerationsFailTheRead)
{
    struct Case
    {
        const char* name;
        u32 occlusion;
        u32 mask;
    } cases[] = {{"occlusion 4", 4, 0}, {"mask usage 3", 0, 3}, {"negative occlusion", 0xFFFFFFFFu, 0}};
    for (const Case& c : cases)
    {
        GFXPrimitiveParam p;
        ArchiveMemory archive;
        {
            CSerializerObjectBinary writer(&archive, false);
            p.Serialize(&writer, 0);
        }
        // Both enumerations sit right before the three colours and the float.
        std::vector<u8> bytes = bytesOf(archive);
        const size_t at = bytes.size() - 3 * 16 - 4 - 8;
        patchU32BE(bytes, at, c.occlusion);
        patchU32BE(bytes, at + 4, c.mask);
        ArchiveMemory bad(bytes.data(), static_cast<i32>(bytes.size()));
        ZOR::Test::LogLineCapture log;
        GFXPrimitiveParam read;
        {
            CSerializerObjectBinary reader(&bad, false);
            read.Serialize(&reader, 0);
            EXPECT_TRUE(reader.hasFailed()) << c.name;
        }
        EXPECT_FALSE(log.lines.empty()) << c.name;
        EXPECT_LE(static_cast<u32>(read.m_occludeInfo), 3u) << c.name;
        EXPECT_LE(static_cast<u32>(read.m_maskUsage), 2u) << c.name;
    }
}
