#include "core/file/Path.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Primitives/GFXPrimitive.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/Texture.h"
#include "engine/display/material/GFXMaterialShader_Template.h"

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
class FlagPrimitive final : public GFXPrimitive
{
public:
    void directDraw(const RenderPassContext&, GFXAdapter*, f32, f32, f32) override {}
};

// A texture whose opaque ratio is opaque / 100.
void setOpaqueRatio(Texture& texture, u32 opaque)
{
    TextureCookedHeader header;
    header.m_width = 10;
    header.m_height = 10;
    header.m_depth = 1;
    header.m_opaqueSum = opaque;
    texture.setGenericParams(header);
}

struct TemplateSetup
{
    bool standard = true;
    i32 reflection = -1;
    bool front = false;
    bool back = false;
    u32 type = 0;
};

void applyTemplate(GFXMaterialShader_Template& tpl, const TemplateSetup& s)
{
    tpl.m_standardPasses = s.standard;
    tpl.m_reflection = s.reflection;
    tpl.m_frontLight = s.front;
    tpl.m_backLight = s.back;
    tpl.m_materialType = s.type;
}
} // namespace

TEST(PassFilter, AdjustZPassFilterFlagByOcclusion)
{
    struct Case
    {
        u32 start;
        GFXOccludeInfo info;
        u32 expected;
    } cases[] = {
        {0x53E, GFX_OCCLUDE_INFO_OCCLUDER, 0x53F},     {0x53F, GFX_OCCLUDE_INFO_NOT_OCCLUDER, 0x53E},
        {0x53F, GFX_OCCLUDE_INFO_ZPASS_ONLY, 0x1},     {0x53E, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0x53E},
        {0x200, GFX_OCCLUDE_INFO_NOT_OCCLUDER, 0x200},
    };
    for (const Case& c : cases)
    {
        FlagPrimitive p;
        p.setPassFilterFlag(c.start);
        p.adjustZPassFilterFlag(c.info);
        EXPECT_EQ(p.getPassFilterFlag(), c.expected) << std::hex << c.start << " info " << c.info;
    }
}

TEST(PassFilter, MaterialAddsTheTemplatesAndTypesPasses)
{
    struct Case
    {
        const char* name;
        TemplateSetup tpl;
        i32 opaque; // -1: no slot-0 texture
        GFXOccludeInfo info;
        u32 start;
        u32 expected;
    } cases[] = {
        {"opaque texture keeps the depth pre-pass", {}, 50, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0x53F, 0x53F},
        {"translucent texture adds no depth pre-pass", {}, 10, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0, 0x526},
        {"ratio 0.2 is not above the threshold", {}, 20, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0, 0x526},
        {"ratio 0.21 is", {}, 21, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0, 0x527},
        {"no texture, occlusion from texture", {}, -1, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0, 0x526},
        {"occluder without texture", {}, -1, GFX_OCCLUDE_INFO_OCCLUDER, 0, 0x527},
        {"not an occluder clears the bit", {}, 90, GFX_OCCLUDE_INFO_NOT_OCCLUDER, 0x53F, 0x53E},
        {"depth only, then reflection adds its bit", {}, 90, GFX_OCCLUDE_INFO_ZPASS_ONLY, 0x53F, 0x101},
        {"depth only, then the light passes", {true, 0, true, true, 0}, -1, GFX_OCCLUDE_INFO_ZPASS_ONLY, 0, 0x19},
        {"reflection always without standard passes", {false, 1}, -1, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0, 0x100},
        {"reflection -1 follows no standard passes", {false, -1}, -1, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0, 0},
        {"occlusion ignored without standard passes", {false, 0}, 90, GFX_OCCLUDE_INFO_ZPASS_ONLY, 0x4, 0x4},
        {"front and back light", {false, 0, true, true}, -1, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0, 0x18},
        {"type 1 refraction", {false, 0, false, false, 1}, -1, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0, 0x40},
        {"type 7", {false, 0, false, false, 7}, -1, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0x1, 0x87},
        {"type 8 replaces everything", {true, 1, true, true, 8}, 90, GFX_OCCLUDE_INFO_OCCLUDER, 0x53F, 0x200},
        {"type 9 regular", {false, 0, false, false, 9}, -1, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0x20, 0x24},
        {"type 10 replaces", {true, 1, false, false, 10}, -1, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0x800, 0x87},
        {"type 11 mask", {false, 0, false, false, 11}, -1, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0, 0x800},
        {"type 12 adds nothing", {false, 0, false, false, 12}, -1, GFX_OCCLUDE_INFO_FROM_TEXTURE, 0x2, 0x2},
    };
    for (const Case& c : cases)
    {
        GFXMaterialShader_Template tpl;
        applyTemplate(tpl, c.tpl);
        Texture texture(Path("primitives/t.tga"));
        GFX_MATERIAL material;
        material.setShaderTemplate(&tpl);
        if (c.opaque >= 0)
        {
            setOpaqueRatio(texture, static_cast<u32>(c.opaque));
            material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
        }
        ASSERT_EQ(material.getMaterialType(), c.tpl.type) << c.name;
        FlagPrimitive p;
        p.setPassFilterFlag(c.start);
        p.addPassFilterFlag(material, c.info);
        EXPECT_EQ(p.getPassFilterFlag(), c.expected) << c.name << std::hex << " got 0x" << p.getPassFilterFlag();
        material.getTextureSet().clean();
    }
}

// A mesh adds each material's passes as it gains it, and recomputes them
// from no flags with its occlusion setting.
TEST(PassFilter, MeshCollectsItsMaterialsPasses)
{
    GFXMaterialShader_Template translucent;
    GFXMaterialShader_Template mask;
    applyTemplate(mask, {false, 0, false, false, 11});
    Texture texture(Path("primitives/t.tga"));
    setOpaqueRatio(texture, 10);

    ZOR_Mesh mesh;
    GFX_MATERIAL a;
    a.setShaderTemplate(&translucent);
    a.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
    GFX_MATERIAL b;
    b.setShaderTemplate(&mask);
    mesh.addElementAndMaterial(a);
    mesh.addElementAndMaterial(b);
    EXPECT_EQ(mesh.getPassFilterFlag(), 0x53Fu | 0x800u);
    ASSERT_EQ(mesh.m_materials.size(), 2u);
    ASSERT_EQ(mesh.m_elements.size(), 2u);
    EXPECT_EQ(mesh.m_elements[1].m_materialIndex, 1u);

    mesh.updatePassFilterFlag();
    EXPECT_EQ(mesh.getPassFilterFlag(), 0x526u | 0x800u);

    mesh.getCommonParam().m_occludeInfo = GFX_OCCLUDE_INFO_OCCLUDER;
    mesh.updatePassFilterFlag();
    EXPECT_EQ(mesh.getPassFilterFlag(), 0x527u | 0x800u);

    mesh.addElement(0);
    EXPECT_EQ(mesh.m_elements.size(), 3u);
    EXPECT_EQ(mesh.m_materials.size(), 2u);
    EXPECT_EQ(mesh.m_elements[2].m_materialIndex, 0u);
    mesh.m_materials.clear();
    a.getTextureSet().clean();
}
