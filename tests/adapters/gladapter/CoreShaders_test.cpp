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
} // namespace
} // namespace ZOR
