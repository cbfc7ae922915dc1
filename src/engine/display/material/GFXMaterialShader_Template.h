#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/ColorInteger.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/display/material/GFXMaterialParams.h"

// The shared, cooked description of a shader setup: blend mode, material
// type, shader parameters and the switches that choose the render passes and
// the extra texture layers. Loaded and counted by the template database and
// handed out by GFXMaterialShaderManager; materials copy their parameters,
// blend mode and type from it.

namespace ZOR
{
// Values of one animated impostor; their meaning lies with the adapter.
struct GFXMatAnimImpostor
{
    ZOR_DECLARE_SERIALIZE_STRUCT(GFXMatAnimImpostor)

public:
    f32 m_floats[5] = {};
    i32 m_ints[3] = {};
    ColorInteger m_color;
    AABB m_box;
    f32 m_last = 0.0f;
};

class GFXMaterialShader_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GFXMaterialShader_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    // Reflection switch values.
    static constexpr i32 Reflection_FollowStandardPasses = -1;
    static constexpr i32 Reflection_Never = 0;
    static constexpr i32 Reflection_Always = 1;

    // The template of materials that have none of their own: every field
    // at its default.
    static GFXMaterialShader_Template defaultTpl;

    GFXMaterialShader_Template() = default;
    ~GFXMaterialShader_Template() override = default;

    // Nothing to prepare: the template is usable as read.
    bool onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    u32 m_firstValue = 0;
    vector<GFXMatAnimImpostor, MemoryId::mId_Vector> m_animImpostors;
    // GFX_BLENDMODE: 0 to 19 and 21.
    u32 m_blendMode = 2;
    GFX_MaterialParams m_params;
    // 0 to 7, 11 and 12.
    u32 m_materialType = 0;
    // 0 or 1.
    u32 m_secondEnum = 0;
    bool m_standardPasses = true;
    // Add the front-light (0x8) and back-light (0x10) pass bits.
    bool m_frontLight = false;
    bool m_backLight = false;
    i32 m_reflection = Reflection_FollowStandardPasses;
    // Taken by materials whose own overrides are -1.
    bool m_alphaTest = false;
    u32 m_alphaRef = 128;
    // Slot-3 texture and second UV animation.
    bool m_secondLayer = false;
    // Slot-4 and slot-5 textures.
    bool m_extraPair = false;
    bool m_unreadFlag = false;
};
} // namespace ZOR
