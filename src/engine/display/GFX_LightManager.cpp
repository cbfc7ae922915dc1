#include "engine/display/GFX_LightManager.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFXAdapter_shaderManager.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/ZOR_shader.h"

namespace ZOR
{
const Color GFX_LightManager_Model0::DefaultAmbientColor(0.5f, 0.5f, 0.5f, 1.0f);
const Color GFX_LightManager_Model0::DefaultSecondLightColor(0.0f, 0.0f, 0.0f, 1.0f);

namespace
{
// The group whose variants the lighting defines select.
const char* const DefaultShaderGroup = "renderPCT.fx";
} // namespace

u64 GFX_LightManager_Base::defaultGroupDefineID(const char* name) const
{
    if (m_adapter == nullptr)
        return 0;
    GFXAdapter_shaderManager& shaders = m_adapter->getShaderManager();
    const ZOR_shader* group = shaders.getShaderGroup(shaders.getShaderKey(DefaultShaderGroup));
    return group ? group->getDefineID(name) : 0;
}

u64 GFX_LightManager_Base::getDisabledDefines() const
{
    return defaultGroupDefineID("NORMAL_MAP") | defaultGroupDefineID("LIGHT3D") | defaultGroupDefineID("LIGHT") |
           defaultGroupDefineID("USE_BACKLIGHT");
}

u64 GFX_LightManager_Model0::getDisabledDefines() const
{
    return GFX_LightManager_Base::getDisabledDefines() &
           ~(defaultGroupDefineID("LIGHT") | defaultGroupDefineID("USE_BACKLIGHT"));
}

void GFX_LightManager_Model0::resetColors()
{
    m_ambientColor = DefaultAmbientColor;
    m_secondLightColor = DefaultSecondLightColor;
}

void GFX_LightManager_Model0::beginDisplay(f32 dt)
{
    (void)dt;
    resetColors();
    m_switchA = true;
    m_switchB = true;
}

void GFX_LightManager_Model0::beginViewDisplay()
{
    m_switchA = true;
    m_switchB = true;
    m_viewValue = 0;
}

void GFX_LightManager_Model0::endDisplay3D()
{
    m_switchA = true;
    m_switchB = true;
}

void GFX_LightManager_Model0::setGlobalLighting(View& view)
{
    (void)view;
}

void GFX_LightManager_Model0::setMaterialLighting(const GFX_MATERIAL* material)
{
    (void)material;
    if (m_adapter == nullptr)
        return;
    // Before the first primitive of a frame the adapter's defaults apply.
    const GFXPrimitiveParam* param = m_adapter->getCurrentPrimitiveParam();
    if (param == nullptr)
        param = &m_adapter->getDefaultPrimitiveParam();
    const f32 factor = 2.0f * param->m_lightingFactor;
    const f32 brightness = m_adapter->getFrontLightBrightness();
    const f32 constants[12] = {
        brightness + m_ambientColor.m_r * factor,
        brightness + m_ambientColor.m_g * factor,
        brightness + m_ambientColor.m_b * factor,
        m_ambientColor.m_a,
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        0.0f,
    };
    m_adapter->setPixelShaderConstantF(MaterialLightingRegister, constants, 3);
}

void GFX_LightManager_Model0::drawLightingPass(const RenderPassContext& ctx, const MaskResolvePrimitive& primitive,
                                               f32 depthDelta, f32 depth, f32 absDepthDelta)
{
    (void)ctx;
    (void)primitive;
    (void)depthDelta;
    (void)depth;
    (void)absDepthDelta;
}
} // namespace ZOR
