#pragma once

#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/material/GFXMaterialSerializable.h"

// PatchCurveComponent: the shared part of the components that draw textured
// bezier bands between actors: the template's band settings, where a band
// attaches on an actor (a named bone or the actor's position), the end
// directions, and the running time that scrolls the texture. It draws
// nothing itself.

namespace ZOR
{
class Actor;
class AnimLightComponent;

class PatchCurveComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PatchCurveComponent, GraphicComponent)

public:
    // A direction shorter than this normalizes to zero.
    static constexpr f32 MinDirectionLength = 1e-5f;

    PatchCurveComponent() = default;
    ~PatchCurveComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // The base update, then the time grows by dt.
    void Update(f32 dt) override;

    // The 2D position of the bone when the animation knows it, else the
    // actor's 2D position.
    static Vec2d getAttachPosition(const Actor& actor, const AnimLightComponent* anim, const StringID& bone);
    // The up direction of the component's actor.
    Vec2d getParentNormal() const;
    // At the child's end: the direction towards the parent blended with the
    // child's up direction (not normalized again).
    Vec2d getChildNormal(f32 childAngle, const Vec2d& parent, const Vec2d& child) const;
    // Texture coordinates at the parent's and the child's ends of a band.
    void computeCommonData(const Vec2d& parent, const Vec2d& child, f32& uParent, f32& uChild) const;

    f32 getTime() const { return m_time; }
    AnimLightComponent* getAnimComponent() const { return m_animComponent; }

protected:
    const class PatchCurveComponent_Template* getPatchCurveTemplate() const;

    AnimLightComponent* m_animComponent = nullptr;
    f32 m_time = 0.0f;
};

class PatchCurveComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PatchCurveComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PatchCurveComponent)

public:
    PatchCurveComponent_Template() = default;
    ~PatchCurveComponent_Template() override = default;

    // Loads the material with the actor template's resources and takes the
    // inverse segment length.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    Path m_materialPathCopy;
    GFXMaterialSerializable m_material;
    f32 m_startWidth = 1.0f;
    f32 m_endWidth = 1.0f;
    // Length of one texture repeat; 0 stretches the texture once.
    f32 m_tileLength = 0.0f;
    // Texture units per second.
    f32 m_scrollSpeed = 0.0f;
    f32 m_zOffset = 0.0f;
    f32 m_segmentLength = 0.1f;
    StringID m_parentBone = StringID("SnapPoint");
    StringID m_childBone = StringID("SnapPoint");
    f32 m_childNormalBlend = 0.5f;
    // The texture runs from the child to the parent.
    bool m_reverseUV = false;

    // 1 / segmentLength when that is positive, else 0 (set at load).
    f32 m_invSegmentLength = 0.0f;

private:
    bool m_materialLoaded = false;
};
} // namespace ZOR
