#pragma once

#include "core/math/Color.h"
#include "core/types.h"
#include "engine/display/RenderPass.h"

// The graphics adapter's light manager. It holds the frame's ambient
// lighting (written by the clear-colour render parameter), tells the shader
// set-up which lighting defines the lighting model switches off, and writes
// the per-material lighting constant of the pixel shaders. The engine uses
// lighting model 0: flat ambient lighting plus the adapter's front-light
// brightness, no normal maps and no 3D lights; its lighting pass draws
// nothing.

namespace ZOR
{
class GFXAdapter;
class GFX_MATERIAL;
class MaskResolvePrimitive;
class View;

class GFX_LightManager_Base
{
public:
    explicit GFX_LightManager_Base(GFXAdapter* adapter) : m_adapter(adapter) {}
    virtual ~GFX_LightManager_Base() = default;

    GFX_LightManager_Base(const GFX_LightManager_Base&) = delete;
    GFX_LightManager_Base& operator=(const GFX_LightManager_Base&) = delete;

    // The define bits of "NORMAL_MAP", "LIGHT3D", "LIGHT" and "USE_BACKLIGHT"
    // in the adapter's default shader group (0 without that group).
    virtual u64 getDisabledDefines() const;

    GFXAdapter* getAdapter() const { return m_adapter; }

protected:
    // Id of a define of the adapter's default shader group: a define the
    // group lacks has every bit set; no group gives 0.
    u64 defaultGroupDefineID(const char* name) const;

    GFXAdapter* m_adapter;
};

class GFX_LightManager_Model0 : public GFX_LightManager_Base
{
public:
    // Register of the first of the three pixel-shader constants written per
    // material.
    static constexpr u32 MaterialLightingRegister = 100;

    explicit GFX_LightManager_Model0(GFXAdapter* adapter) : GFX_LightManager_Base(adapter) {}

    // The base's bits without "LIGHT" and "USE_BACKLIGHT": this model
    // switches off normal mapping and 3D lights only.
    u64 getDisabledDefines() const override;

    // Start of each frame's display: default colours, both switches on.
    void beginDisplay(f32 dt);
    void beginViewDisplay();
    void endDisplay3D();
    // This model has no global lighting to set up.
    void setGlobalLighting(View& view);
    // Writes registers 100..102: the first is the ambient colour scaled by
    // twice the current primitive's lighting factor plus the adapter's
    // front-light brightness (alpha: the ambient alpha); the other two are 0.
    // The material itself is not read.
    void setMaterialLighting(const GFX_MATERIAL* material);
    // This model draws no lighting pass.
    void drawLightingPass(const RenderPassContext& ctx, const MaskResolvePrimitive& primitive, f32 depthDelta,
                          f32 depth, f32 absDepthDelta);

    // Colours written by the clear-colour render parameter; reset to the
    // defaults at each frame start and after each view's scene.
    void setAmbientColor(const Color& color) { m_ambientColor = color; }
    void setSecondLightColor(const Color& color) { m_secondLightColor = color; }
    const Color& getAmbientColor() const { return m_ambientColor; }
    const Color& getSecondLightColor() const { return m_secondLightColor; }
    // Back to (0.5, 0.5, 0.5, 1) and (0, 0, 0, 1).
    void resetColors();

    static const Color DefaultAmbientColor;
    static const Color DefaultSecondLightColor;

private:
    Color m_ambientColor = DefaultAmbientColor;
    Color m_secondLightColor = DefaultSecondLightColor;
    // Reset at the frame and view brackets; not otherwise read by this model.
    bool m_switchA = true;
    bool m_switchB = true;
    RenderPassContext m_lightingPassContexts[2];
    u32 m_viewValue = 0;
};

// The adapter's light manager (lighting model 0).
class GFX_LightManager : public GFX_LightManager_Model0
{
public:
    explicit GFX_LightManager(GFXAdapter* adapter) : GFX_LightManager_Model0(adapter) {}
};
} // namespace ZOR
