#pragma once

#include "core/container/vector.h"
#include "core/math/Angle.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// The camera parameter records of the in-game camera and of the camera
// modifier zones: the tuning set of a template (CamModifier_Template), the
// instance data of a placed zone (CamModifier), and the runtime parameter set
// in effect (CamModifierUpdate), which one set can lay over another.

namespace ZOR
{
class CSerializerObject;

struct ConstraintExtended
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ConstraintExtended)

public:
    f32 m_extensionOffset = 0.0f;
    f32 m_extendTime = 1.0f;
    f32 m_retractTime = 2.0f;
    f32 m_holdTime = 5.0f;
};

struct CamModifier_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(CamModifier_Template)

public:
    static constexpr f32 NotSet = 3.4028235e38f;

    f32 m_lookAtOffsetZoneUp = 0.0f;
    f32 m_lookAtOffsetZoneDown = 0.0f;
    Vec3d m_lookAtOffset{NotSet, NotSet, NotSet};
    Vec3d m_lookAtOffsetMax{NotSet, NotSet, NotSet};
    Angle m_focale{0.0f};
    bool m_fixedReferenceDepth = false;
    f32 m_zoneNeutralDepthMin = 8.0f;
    f32 m_zoneNeutralDepthMax = 22.0f;
    Vec2d m_zoneNeutralAtDepthMin{0.1f, 0.1f};
    Vec2d m_zoneNeutralAtDepthMax{2.0f, 2.0f};
    f32 m_zoneNeutralBlend = 0.01f;
    Vec2d m_decenteringDestAtSpeedMin{0.1f, 0.1f};
    Vec2d m_decenteringDestAtSpeedMax{0.1f, 0.1f};
    Vec2d m_decenteringSpeedMin{0.0f, 0.0f};
    Vec2d m_decenteringSpeedMax{0.0f, 0.0f};
    Vec2d m_decenteringBlendAtSpeedMin{0.0f, 0.0f};
    Vec2d m_decenteringBlendAtSpeedMax{0.0f, 0.0f};
    Vec2d m_decenteringInertiaAtSpeedMin{0.0f, 0.0f};
    Vec2d m_decenteringInertiaAtSpeedMax{0.0f, 0.0f};
    Vec2d m_speedAverageBlend{0.0f, 0.0f};
    Vec2d m_decenteringDirectionFactor{0.0f, 0.0f};
    f32 m_decenteringDepthMin = 0.0f;
    f32 m_decenteringDepthMax = 0.0f;
    Vec2d m_baseBlendSpeedMin{0.0f, 0.0f};
    Vec2d m_baseBlendSpeedMax{0.0f, 0.0f};
    Vec2d m_baseBlendAtSpeedMin{0.0f, 0.0f};
    Vec2d m_baseBlendAtSpeedMax{0.0f, 0.0f};
    Vec2d m_unused28{0.0f, 0.0f};
    f32 m_baseYSpeedIncrease = 0.0f;
    f32 m_rayCastDownFactor = 0.0f;
    f32 m_lockedPositionBlendIn = 0.01f;
    f32 m_lockedPositionBlendOut = 0.1f;
    f32 m_screenLimitFactor = 0.0f;
    f32 m_screenLimitRatio = 0.0f;
    f32 m_weightBlendOutTime = 0.0f;
    f32 m_weightBlendInTime = 0.0f;
    Vec2d m_visibilityMargin{1.0f, 1.0f};
    Vec2d m_visibilityMarginVertical{1.0f, 1.0f};
    f32 m_unused39 = 0.5f;
    f32 m_unused40 = 0.0f;
    f32 m_unused41 = NotSet;
    bool m_visibilityOffsetEnabled = true;
    bool m_followMainActivePlayer = false;
    bool m_lockCrossAxis = false;
    bool m_lockBothAxes = false;
};

struct CamModifier
{
    ZOR_DECLARE_SERIALIZE_STRUCT(CamModifier)

public:
    i32 m_priority = 0;
    Vec3d m_lookAtOffset{0.0f, 0.0f, 13.0f};
    Vec3d m_lookAtOffsetMax{0.0f, 0.0f, 22.0f};
    f32 m_borderBlendingStart = 0.0f;
    f32 m_borderBlendingEnd = 0.0f;
    Vec2d m_zoneNeutral{0.0f, 0.0f};
    bool m_decenteringEnabled = true;
    Angle m_roll{0.0f};
    f32 m_rollBlend = 0.1f;
    Angle m_angle{0.0f};
    f32 m_blendTime = 2.0f;
    f32 m_smoothing = 0.0f;
    f32 m_screenRatioBlend = 0.0f;
    Vec2d m_screenRatioOffset{0.0f, 0.0f};
    u32 m_mode = 0;
    bool m_constraintLeftIsActive = true;
    bool m_constraintRightIsActive = true;
    bool m_constraintTopIsActive = true;
    bool m_constraintBottomIsActive = true;
    bool m_constraintMatchView = false;
    ConstraintExtended m_constraintExtendedLeft;
    ConstraintExtended m_constraintExtendedRight;
    ConstraintExtended m_constraintExtendedTop;
    ConstraintExtended m_constraintExtendedBottom;
};

class CamModifierUpdate
{
public:
    using TemplateUpdate = void (*)(const CamModifier_Template&, CamModifierUpdate&);
    using ModifierUpdate = void (*)(const CamModifier&, CamModifierUpdate&);

    // Takes the template's values; a template field of view above 0 is taken
    // and recorded as an update (the list is not emptied first).
    void init(const CamModifier_Template* modifierTemplate);
    // Empties both lists, then the template, then the zone's constraint
    // flags and offsets (recording the flags as updates when any side is on).
    void init(const CamModifier* modifier, const CamModifier_Template* modifierTemplate);
    // Lays this parameter set over dest.
    void getModifierList(CamModifierUpdate& dest) const;
    void clear();

    static void update_focale(const CamModifier_Template& from, CamModifierUpdate& to);
    static void update_constraintLeftIsActive(const CamModifier& from, CamModifierUpdate& to);
    static void update_constraintRightIsActive(const CamModifier& from, CamModifierUpdate& to);
    static void update_constraintTopIsActive(const CamModifier& from, CamModifierUpdate& to);
    static void update_constraintBottomIsActive(const CamModifier& from, CamModifierUpdate& to);
    static void update_constraintMatchView(const CamModifier& from, CamModifierUpdate& to);

    bool hasActiveConstraint() const
    {
        return m_constraintLeftIsActive || m_constraintRightIsActive || m_constraintTopIsActive ||
               m_constraintBottomIsActive;
    }

    const CamModifier* m_modifier = nullptr;
    const CamModifier_Template* m_modifierTemplate = nullptr;
    f32 m_focale = 0.7853982f;
    f32 m_lookAtOffsetZoneUp = 0.0f;
    f32 m_lookAtOffsetZoneDown = 0.0f;
    Vec3d m_lookAtOffset{0.0f, 0.0f, 0.0f};
    Vec3d m_lookAtOffsetMax{0.0f, 0.0f, 0.0f};
    Vec2d m_direction{1.0f, 0.0f};
    bool m_fixedReferenceDepth = false;
    bool m_constraintLeftIsActive = false;
    bool m_constraintRightIsActive = false;
    bool m_constraintTopIsActive = false;
    bool m_constraintBottomIsActive = false;
    bool m_constraintMatchView = false;
    f32 m_lookAtOffsetZone = 0.0f;
    bool m_visibilityOffsetEnabled = true;
    bool m_lockedAxisX = false;
    bool m_lockedAxisY = false;
    vector<TemplateUpdate, MemoryId::mId_Vector> m_templateUpdates;
    vector<ModifierUpdate, MemoryId::mId_Vector> m_modifierUpdates;
};
} // namespace ZOR
