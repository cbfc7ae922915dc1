#pragma once

#include "core/container/vector.h"
#include "core/math/Color.h"
#include "core/math/Vec3d.h"
#include "core/types.h"
#include "engine/display/Primitives/GFXPrimitive.h"
#include "engine/resources/ResourceID.h"

// The after-effect record an after-effect component keeps up to date from its
// template: an effect kind, a blend mode, four texture slots, parameter
// arrays, a colour and a depth range. No renderer of this platform has an
// after-effect pass for it: queued or not, it draws nothing.

namespace ZOR
{
class AFTERFX : public GFXPrimitive
{
public:
    static constexpr u32 TextureSlotCount = 4;
    static constexpr u32 FloatParamCount = 8;

    AFTERFX() = default;
    ~AFTERFX() { destroy(); }
    AFTERFX(const AFTERFX&) = default;
    AFTERFX& operator=(const AFTERFX&) = default;

    // Stores the resource in texture slot 'index' (0 to 3); an index out of
    // range changes nothing and is logged.
    void setTexture(u32 index, ResourceID id);
    ResourceID getTexture(u32 index) const
    {
        return index < TextureSlotCount ? m_textures[index] : ResourceID::Invalid;
    }
    // The record holds nothing that needs releasing: the texture slots are
    // handles whose resources the component's template owns.
    void destroy() {}

    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;

    u32 m_effectType = 0;
    u32 m_blendMode = 2;
    ResourceID m_textures[TextureSlotCount];
    f32 m_floatParams[FloatParamCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    vector<i32> m_intParams;
    vector<Vec3d> m_vectorParams;
    vector<Color> m_colorParams;
    Color m_color = Color(0.0f, 0.0f, 0.0f, 1.0f);
    u32 m_colorMode = 0;
    f32 m_depthNear = -1000.0f;
    f32 m_depthFar = 1000.0f;
};
} // namespace ZOR
