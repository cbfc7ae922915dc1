#include "core/archive/ByteOrder.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFXAdapter_shaderManager.h"
#include "engine/display/GFX_LightManager.h"
#include "engine/display/ShaderIds.h"
#include "engine/display/ZOR_shader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Names = std::vector<std::string>;

struct GroupFile
{
    Names vertex;
    Names pixel;
    Names defines;
};

void putU32(std::vector<u8>& out, u32 value)
{
    u8 bytes[4];
    ByteOrder::storeLE<u32>(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

void putNames(std::vector<u8>& out, const Names& names)
{
    putU32(out, static_cast<u32>(names.size()));
    for (const std::string& name : names)
    {
        putU32(out, 0);
        putU32(out, static_cast<u32>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
    }
}

// A group file with no programs and the given names.
std::vector<u8> fxb(const GroupFile& group)
{
    std::vector<u8> out;
    putU32(out, 0);
    putU32(out, 0);
    putNames(out, group.vertex);
    putNames(out, group.pixel);
    putNames(out, group.defines);
    return out;
}

// Loads groups from in-memory files; a name without a file fails to load.
class ShaderAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "shader ids test"; }
    void setVertexShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void setPixelShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void drawViewFrame(ZOR::View&) override {}
    bool loadShader(ZOR_shader* shader) override
    {
        auto it = m_files.find(shader->getName().cStr());
        if (it == m_files.end())
            return false;
        const std::vector<u8> bytes = fxb(it->second);
        return shader->loadFxbFromMemory(bytes.data(), bytes.size());
    }
    void loadCore()
    {
        m_shaderManager.destroyAll();
        // Some cases take a group away: what was loaded is what they check.
        for (const CoreShaderGroupNames& group : CoreShaderGroups)
            static_cast<void>(m_shaderManager.loadShaderGroup(String8(group.m_group)));
        initShaderConstant();
    }
    ZOR_shader* group(const char* name) { return m_shaderManager.getShaderGroup(m_shaderManager.getShaderKey(name)); }

    std::map<std::string, GroupFile> m_files;
};

Names list(const char* const* names)
{
    Names out;
    for (u32 i = 0; names[i] != nullptr; ++i)
        out.emplace_back(names[i]);
    return out;
}

// Every core group with its names in reverse order, so that ids come from
// the file and not from the order of the name table.
void addCoreFiles(ShaderAdapter& adapter)
{
    for (const CoreShaderGroupNames& group : CoreShaderGroups)
    {
        GroupFile file{list(group.m_vertexEntries), list(group.m_pixelEntries), list(group.m_defines)};
        std::reverse(file.vertex.begin(), file.vertex.end());
        std::reverse(file.pixel.begin(), file.pixel.end());
        std::reverse(file.defines.begin(), file.defines.end());
        adapter.m_files[group.m_group] = file;
    }
}

u64 bitOf(const ShaderAdapter& adapter, const char* group, const char* define)
{
    const Names& defines = adapter.m_files.at(group).defines;
    const u32 i = static_cast<u32>(std::find(defines.begin(), defines.end(), define) - defines.begin());
    return 1ull << i;
}

TEST(ShaderIds, CoreGroupsGiveIdsAndNarrowedDefines)
{
    ShaderAdapter adapter;
    addCoreFiles(adapter);
    // As on the platform: no lighting buffers.
    adapter.setLightingBuffers(false);
    adapter.loadCore();
    const ShaderIds& ids = adapter.getShaderIds();

    for (u32 g = 0; g < ShaderGroup_Count; ++g)
    {
        const ShaderGroupIds& group = ids.getGroup(static_cast<CoreShaderGroup>(g));
        EXPECT_EQ(group.m_key, g);
        const Names vertex = list(CoreShaderGroups[g].m_vertexEntries);
        const Names defines = list(CoreShaderGroups[g].m_defines);
        for (u32 i = 0; i < vertex.size(); ++i)
            EXPECT_EQ(group.m_vertexEntries[i], vertex.size() - 1 - i) << vertex[i];
        for (u32 i = 0; i < defines.size(); ++i)
            EXPECT_EQ(group.m_defines[i], 1ull << (defines.size() - 1 - i)) << defines[i];
    }
    EXPECT_EQ(adapter.getDefaultShaderGroupKey(), 0u);
    EXPECT_EQ(ids.getGroup(ShaderGroup_RenderPCT).m_pixelEntries[RenderPCT_PS_default], 5u);

    const char* pct = "renderPCT.fx";
    u64 removed = 0;
    for (const char* define :
         {"FOGBOX1", "FOGBOX2", "USE_BACKLIGHT", "LIGHT3D", "REFLECTION", "NORMAL_MAP", "VERTEX_NORMAL", "LIGHT"})
        removed |= bitOf(adapter, pct, define);
    EXPECT_EQ(adapter.group(pct)->getAllowedDefines(), ~removed);
    // Lighting model 0 switches off normal mapping and 3D lights only.
    ASSERT_NE(adapter.getLightManager(), nullptr);
    EXPECT_EQ(adapter.getLightManager()->getDisabledDefines(),
              bitOf(adapter, pct, "NORMAL_MAP") | bitOf(adapter, pct, "LIGHT3D"));

    const char* afx = "AfterFx.fx";
    removed = 0;
    for (const char* define : {"TONEMAP", "REFRACTION", "TILE", "MOSAIC", "NEGATIF", "EYEFISH", "MIRROR", "OLD_TV",
                               "EDGEDETECTION", "NOISE"})
        removed |= bitOf(adapter, afx, define);
    EXPECT_EQ(adapter.group(afx)->getAllowedDefines(), ~removed);
    for (const char* other : {"movie.fx", "font.fx", "Impostor.fx", "MaskMaterials.fx"})
        EXPECT_EQ(adapter.group(other)->getAllowedDefines(), ~0ull) << other;

    // Default variants in renderPCT ids.
    struct Case
    {
        u32 format;
        u32 vs;
        Names vsDefines;
        Names psDefines;
    };
    const Case cases[] = {
        {3, RenderPCT_VS_default, {}, {}},
        {15, RenderPCT_VS_default, {"TEXTURE", "VERTEX_NORMAL"}, {"TEXTURE", "VERTEX_NORMAL"}},
        {16389, RenderPCT_VS_default_PTambiant, {}, {"TEXTURE"}},
        {32775, RenderPCT_VS_default, {"TEXTURE", "TEXTUREUV2", "UV2"}, {"TEXTURE"}},
        {33159, RenderPCT_VS_frize_PNC3T, {}, {"TEXTURE"}},
        {0x30007, RenderPCT_VS_default, {"TEXTURE", "SKINNING"}, {"TEXTURE"}},
        {819202, RenderPCT_VS_QUAD_INSTANCING, {}, {"TEXTURE"}},
        {7, RenderPCT_VS_default, {"TEXTURE"}, {"TEXTURE"}},
    };
    for (const Case& c : cases)
    {
        const ShaderVariantIds& variant = adapter.getVertexFormatDefaultShaderDefines(c.format);
        u64 vsMask = 0;
        u64 psMask = 0;
        for (const std::string& d : c.vsDefines)
            vsMask |= bitOf(adapter, pct, d.c_str());
        for (const std::string& d : c.psDefines)
            psMask |= bitOf(adapter, pct, d.c_str());
        EXPECT_EQ(variant.m_vertexEntry, 11 - c.vs) << "format " << c.format;
        EXPECT_EQ(variant.m_pixelEntry, 5u) << "format " << c.format;
        EXPECT_EQ(variant.m_vertexDefines, vsMask) << "format " << c.format;
        EXPECT_EQ(variant.m_pixelDefines, psMask) << "format " << c.format;
    }
}

TEST(ShaderIds, LightingSwitchAndGroupsMissingNames)
{
    ShaderAdapter adapter;
    addCoreFiles(adapter);
    adapter.setLightingBuffers(true);
    adapter.loadCore();
    EXPECT_NE(adapter.group("renderPCT.fx")->getAllowedDefines() & bitOf(adapter, "renderPCT.fx", "LIGHT"), 0u);

    // A group lacking a define it must drop loses every allowed bit (the
    // missing define's id has all bits set).
    Names& defines = adapter.m_files["renderPCT.fx"].defines;
    defines.erase(std::find(defines.begin(), defines.end(), "FOGBOX1"));
    adapter.loadCore();
    EXPECT_EQ(adapter.group("renderPCT.fx")->getAllowedDefines(), 0u);
}

TEST(ShaderIds, MissingGroupKeepsItsIds)
{
    ShaderAdapter adapter;
    addCoreFiles(adapter);
    adapter.loadCore();
    const ShaderGroupIds mask = adapter.getShaderIds().getGroup(ShaderGroup_MaskMaterials);
    EXPECT_EQ(mask.m_vertexEntries[0], 1u);

    // Reload without the mask group and with renderPCT's names in table order.
    adapter.m_files.erase("MaskMaterials.fx");
    GroupFile& pct = adapter.m_files["renderPCT.fx"];
    std::reverse(pct.vertex.begin(), pct.vertex.end());
    adapter.loadCore();
    const ShaderIds& ids = adapter.getShaderIds();
    const ShaderGroupIds& after = ids.getGroup(ShaderGroup_MaskMaterials);
    EXPECT_EQ(after.m_key, 255u);
    EXPECT_EQ(after.m_vertexEntries[0], mask.m_vertexEntries[0]);
    EXPECT_EQ(after.m_vertexEntries[1], mask.m_vertexEntries[1]);
    EXPECT_EQ(after.m_defines[0], mask.m_defines[0]);
    EXPECT_EQ(ids.getGroup(ShaderGroup_RenderPCT).m_vertexEntries[RenderPCT_VS_frize_PNC3T], 2u);
    EXPECT_EQ(ids.getGroup(ShaderGroup_Impostor).m_key, 4u);
}
} // namespace
} // namespace ZOR
