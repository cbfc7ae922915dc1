#pragma once

// Fixture of the drawing-layer tests: the initialised GL adapter in the
// Regular pass with the default primitive parameters and no explicit shader
// selection, a material with its own shader template, and the ids of the
// default group's entries and defines.

#include "GLAdapterFixture.h"

#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/ShaderIds.h"
#include "engine/display/View.h"
#include "engine/display/material/GFXMaterialShader_Template.h"

namespace ZOR::Test
{
class MaterialTest : public GLAdapterTest
{
protected:
    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
        m_adapter->setDefaultGFXPrimitiveParam();
        m_adapter->resetShaderSelection();
        m_material.setShaderTemplate(&m_template);
    }
    void TearDown() override
    {
        View::deleteAll();
        View::m_currentView = nullptr;
        GLAdapterTest::TearDown();
    }

    ZOR_shader* group(CoreShaderGroup g) const
    {
        const u8 key = m_adapter->getShaderIds().getGroup(g).m_key;
        return m_adapter->getShaderManager().getShaderGroup(key);
    }
    u64 pctDefine(RenderPCTDefine d) const
    {
        return m_adapter->getShaderIds().getGroup(ShaderGroup_RenderPCT).m_defines[d];
    }
    u8 pctVertexEntry(RenderPCTVertexEntry e) const
    {
        return m_adapter->getShaderIds().getGroup(ShaderGroup_RenderPCT).m_vertexEntries[e];
    }
    u8 pctPixelEntry(RenderPCTPixelEntry e) const
    {
        return m_adapter->getShaderIds().getGroup(ShaderGroup_RenderPCT).m_pixelEntries[e];
    }

    GFXMaterialShader_Template m_template;
    GFX_MATERIAL m_material;
    RenderPassContext m_pass;
    GFXPrimitiveParam m_param;
    PrimitiveContext m_primitive{&m_pass, &m_param};
};
} // namespace ZOR::Test
