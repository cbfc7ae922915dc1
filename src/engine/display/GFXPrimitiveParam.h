#pragma once

#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Vec3d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// The per-primitive drawing parameters: every primitive owns a copy, and the
// adapter makes it current (colour, fog, lighting values for the shaders)
// just before the primitive draws. Graphic components copy theirs into each
// primitive they queue.

namespace ZOR
{
// How a primitive takes part in the depth pre-pass.
enum GFXOccludeInfo : u32
{
    GFX_OCCLUDE_INFO_FROM_TEXTURE = 0, // decided from the material's texture
    GFX_OCCLUDE_INFO_OCCLUDER = 1,
    GFX_OCCLUDE_INFO_NOT_OCCLUDER = 2,
    GFX_OCCLUDE_INFO_ZPASS_ONLY = 3, // drawn into the depth only
};

// Extra lighting values of a primitive lit with a normal map; read by the
// shaders.
class NormalLightingParam
{
    ZOR_DECLARE_SERIALIZE_STRUCT(NormalLightingParam)

public:
    f32 m_value0 = 0.0f;
    f32 m_value1 = 1.0f;
    Vec3d m_direction = Vec3d(0.0f, 0.0f, 0.0f);
    bool m_flag = false;
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_value2 = 2.0f;
    f32 m_value3 = 0.5f;
    f32 m_value4 = 30.0f;

    bool operator==(const NormalLightingParam& o) const;
    bool operator!=(const NormalLightingParam& o) const { return !(*this == o); }
};

class GFXPrimitiveParam
{
    ZOR_DECLARE_SERIALIZE_STRUCT(GFXPrimitiveParam)

public:
    // Default view mask: visible in every ordinary view.
    static constexpr u32 DefaultViewMask = 0xFFFFu;

    // Whether the primitive draws into the view's mask: it decides which
    // z-lists a main-list addition goes to.
    enum MaskUsage : u32
    {
        MaskUsage_None = 0,
        MaskUsage_MaskOnly = 1,
        MaskUsage_MaskAndScene = 2,
    };

    // The shared parameters of primitives that set none of their own.
    static const GFXPrimitiveParam ms_default;
    // The same with static fog: the primitive's own fog colour is used.
    static const GFXPrimitiveParam ms_defaultNoFog;

    explicit GFXPrimitiveParam(bool useStaticFog = false) : m_useStaticFog(useStaticFog) {}
    ~GFXPrimitiveParam();
    // A copy owns its own normal-lighting parameters (when the source has
    // some), assigned field by field.
    GFXPrimitiveParam(const GFXPrimitiveParam& other);
    GFXPrimitiveParam& operator=(const GFXPrimitiveParam& other);

    // Multiplied into everything the primitive draws.
    Color m_colorFactor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Fog red, green, blue; the amount of fog in alpha.
    Color m_colorFog = Color(0.0f, 0.0f, 0.0f, 0.0f);
    // Read through the adapter's getFrontLightBrightness.
    f32 m_frontLightBrightness = 0.0f;
    // Read by the light manager.
    f32 m_lightingFactor = 1.0f;
    // Passed to the shaders by the adapter.
    f32 m_shaderValue0 = 0.0f;
    f32 m_shaderValue1 = 1.0f;
    // Handed to the fog manager when the shader fog constants are computed.
    f32 m_fogAlphaScale = 1.0f;
    // Given to the default shader (with the two values below) while its
    // alpha is above 0.
    Color m_effectColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    f32 m_effectValue = 0.0f;
    f32 m_effectAlphaScale = 0.0f;
    // Owned; null unless the primitive is lit with a normal map.
    NormalLightingParam* m_normalLighting = nullptr;
    // Views this primitive shows in (see the z-list manager's view masks).
    u32 m_viewMask = DefaultViewMask;
    // Handed to the adapter's default shader.
    f32 m_defaultShaderValue = 0.0f;
    // True: the primitive's own fog colour; false: the fog manager computes
    // the fog from the fog volume.
    bool m_useStaticFog = false;
    // The primitive also draws the component's ground shadow.
    bool m_useShadow = true;
    // Follows the global colour and fog overrides of the render parameters.
    bool m_useGlobalOverrides = true;
    // Draws with a depth-injecting shader variant.
    bool m_depthInjection = false;
    GFXOccludeInfo m_occludeInfo = GFX_OCCLUDE_INFO_FROM_TEXTURE;
    MaskUsage m_maskUsage = MaskUsage_None;
    // Handed to the shaders with the material's slot-7 texture.
    Color m_shaderColors[3] = {Color(1.0f, 1.0f, 1.0f, 1.0f), Color(1.0f, 1.0f, 1.0f, 1.0f),
                               Color(1.0f, 1.0f, 1.0f, 1.0f)};
    // The box the fog manager tests (minimum x, y, maximum x, y); not
    // serialized.
    AABB m_fogVolume = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));

    bool operator==(const GFXPrimitiveParam& o) const;
    bool operator!=(const GFXPrimitiveParam& o) const { return !(*this == o); }
};
} // namespace ZOR
