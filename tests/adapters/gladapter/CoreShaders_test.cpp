// The GL adapter loads the packed core shader groups at init.

#include "GLAdapterFixture.h"

#include "engine/display/ZOR_shader.h"

namespace ZOR
{
namespace
{
class CoreShadersTest : public Test::GLAdapterTest
{
};

TEST_F(CoreShadersTest, TheDefaultGroupIsLoadedWithItsEntries)
{
    GFXAdapter_shaderManager& shaders = m_adapter->getShaderManager();
    const u8 key = shaders.getShaderKey("renderPCT.fx");
    ASSERT_NE(key, GFXAdapter_shaderManager::InvalidKey);
    ZOR_shader* group = shaders.getShaderGroup(key);
    ASSERT_NE(group, nullptr);
    const u8 vs = group->getEntryID("default_VS", false);
    const u8 ps = group->getEntryID("default_PS", true);
    EXPECT_NE(vs, 255);
    EXPECT_NE(ps, 255);
}
// Every packed variant of every group compiles: a code record without a
// shader means the GLSL of that variant failed.
TEST_F(CoreShadersTest, EveryPackedVariantCompiles)
{
    GFXAdapter_shaderManager& shaders = m_adapter->getShaderManager();
    u32 groups = 0;
    for (u8 key = 0; shaders.getShaderGroup(key) != nullptr; ++key)
    {
        ZOR_shader* group = shaders.getShaderGroup(key);
        ++groups;
        u32 variants = 0;
        for (const ZOR_shader::Table* table : {&group->getVertexTable(), &group->getPixelTable()})
            for (u32 b = 0; b < table->getBucketCount(); ++b)
                for (auto* node = table->getBucketHead(b); node != nullptr; node = node->m_next)
                {
                    if (node->m_value.m_alias != ZOR_shader::NoAlias)
                        continue;
                    ++variants;
                    EXPECT_NE(node->m_value.m_handle, nullptr)
                        << group->getName().cStr() << " key 0x" << std::hex << node->m_key;
                }
        EXPECT_GT(variants, 0u) << group->getName().cStr();
    }
    EXPECT_GE(groups, 1u);
}
} // namespace
} // namespace ZOR
