#pragma once

#include "core/container/vector.h"
#include "core/math/Color.h"
#include "core/object/IRTTIObject.h"
#include "core/types.h"

// Render parameters: weighted, prioritised bundles of settings that level
// objects queue for a view (clear colour and light colours, global colour and
// fog overrides, a mode and a mask colour). The render-parameter manager
// blends the queued bundles over neutral values before the view is drawn.

namespace ZOR
{
// Cooked as polymorphic objects by class name: the base as the group
// "SubRenderParam" holding the enabled switch (the kind comes from the
// class), then the kind's fields in declaration order.
class SubRenderParam : public IRTTIObject
{
    ZOR_DECLARE_CLASS_IDENTITY(SubRenderParam, ::ZOR::IRTTIObject, ::ZOR::classIdOf("SubRenderParam"))

public:
    void SerializeImpl(CSerializerObject* serializer, u32 flags) override;

    enum Kind : u32
    {
        Kind_ClearColor = 0,
        Kind_Lighting = 1,
        Kind_Misc = 2,
        Kind_Mask = 3,
        Kind_Count = 4
    };

    explicit SubRenderParam(u32 kind) : m_kind(kind) {}
    ~SubRenderParam() override = default;

    // this = this x a + other x b (per kind; other must be of the same kind,
    // a different kind is ignored).
    virtual void blend(const SubRenderParam& other, f32 a, f32 b) = 0;
    // The neutral value of the kind for the weight.
    virtual void reset(f32 weight) = 0;
    // Hands the value to the graphics adapter (and its light colours).
    virtual void apply() = 0;

    u32 getKind() const { return m_kind; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

protected:
    u32 m_kind;
    bool m_enabled = false;
};

class SubRenderParam_ClearColor : public SubRenderParam
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SubRenderParam_ClearColor, SubRenderParam)
    ZOR_DECLARE_SERIALIZE()

public:
    SubRenderParam_ClearColor() : SubRenderParam(Kind_ClearColor) { reset(1.0f); }
    void blend(const SubRenderParam& other, f32 a, f32 b) override;
    void reset(f32 weight) override;
    void apply() override;

    Color m_clearColor;
    Color m_ambientColor;
    Color m_secondLightColor;
};

class SubRenderParam_Lighting : public SubRenderParam
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SubRenderParam_Lighting, SubRenderParam)
    ZOR_DECLARE_SERIALIZE()

public:
    SubRenderParam_Lighting() : SubRenderParam(Kind_Lighting) {}
    void blend(const SubRenderParam& other, f32 a, f32 b) override;
    void reset(f32 weight) override;
    void apply() override;

    Color m_globalColorOverride; // weight in alpha
    Color m_globalFogOverride;   // weight in alpha
    f32 m_fogAmountAdded = 0.0f;
    f32 m_frontLightAdded = 0.0f;
};

class SubRenderParam_Misc : public SubRenderParam
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SubRenderParam_Misc, SubRenderParam)
    ZOR_DECLARE_SERIALIZE()

public:
    SubRenderParam_Misc() : SubRenderParam(Kind_Misc) {}
    void blend(const SubRenderParam& other, f32 a, f32 b) override;
    void reset(f32 weight) override;
    void apply() override {}

    u32 m_mode = 0; // 0, 1 or 2
};

class SubRenderParam_Mask : public SubRenderParam
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SubRenderParam_Mask, SubRenderParam)
    ZOR_DECLARE_SERIALIZE()

public:
    SubRenderParam_Mask() : SubRenderParam(Kind_Mask) {}
    void blend(const SubRenderParam& other, f32 a, f32 b) override;
    void reset(f32 weight) override;
    void apply() override {}

    Color m_maskColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// The queued bundle. The sub-parameters are not owned: they belong to the
// component's template or instance, which keeps them alive until the frame
// is drawn.
class GFX_RenderParam
{
public:
    void pushSubRenderParam(const SubRenderParam& param) { m_subParams.push_back(&param); }

    u32 m_viewMask = 0xFFFF;
    vector<const SubRenderParam*> m_subParams;
    f32 m_weight = 1.0f;
    u32 m_priority = 10;
};
} // namespace ZOR
