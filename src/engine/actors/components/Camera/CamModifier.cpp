#include "engine/actors/components/Camera/CamModifier.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void ConstraintExtended::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("extensionOffset", m_extensionOffset);
    serializer->Serialize("extendTime", m_extendTime);
    serializer->Serialize("holdTime", m_holdTime);
    serializer->Serialize("retractTime", m_retractTime);
}

void CamModifier_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("lookAtOffsetZoneUp", m_lookAtOffsetZoneUp);
    serializer->Serialize("lookAtOffsetZoneDown", m_lookAtOffsetZoneDown);
    serializer->Serialize("lookAtOffset", m_lookAtOffset);
    serializer->Serialize("lookAtOffsetMax", m_lookAtOffsetMax);
    serializer->Serialize("focale", m_focale);
    serializer->Serialize("fixedReferenceDepth", m_fixedReferenceDepth);
    serializer->Serialize("zoneNeutralDepthMin", m_zoneNeutralDepthMin);
    serializer->Serialize("zoneNeutralDepthMax", m_zoneNeutralDepthMax);
    serializer->Serialize("zoneNeutralAtDepthMin", m_zoneNeutralAtDepthMin);
    serializer->Serialize("zoneNeutralAtDepthMax", m_zoneNeutralAtDepthMax);
    serializer->Serialize("zoneNeutralBlend", m_zoneNeutralBlend);
    serializer->Serialize("decenteringDestAtSpeedMin", m_decenteringDestAtSpeedMin);
    serializer->Serialize("decenteringDestAtSpeedMax", m_decenteringDestAtSpeedMax);
    serializer->Serialize("decenteringSpeedMin", m_decenteringSpeedMin);
    serializer->Serialize("decenteringSpeedMax", m_decenteringSpeedMax);
    serializer->Serialize("decenteringBlendAtSpeedMin", m_decenteringBlendAtSpeedMin);
    serializer->Serialize("decenteringBlendAtSpeedMax", m_decenteringBlendAtSpeedMax);
    serializer->Serialize("decenteringInertiaAtSpeedMin", m_decenteringInertiaAtSpeedMin);
    serializer->Serialize("decenteringInertiaAtSpeedMax", m_decenteringInertiaAtSpeedMax);
    serializer->Serialize("speedAverageBlend", m_speedAverageBlend);
    serializer->Serialize("decenteringDirectionFactor", m_decenteringDirectionFactor);
    serializer->Serialize("decenteringDepthMin", m_decenteringDepthMin);
    serializer->Serialize("decenteringDepthMax", m_decenteringDepthMax);
    serializer->Serialize("baseBlendSpeedMin", m_baseBlendSpeedMin);
    serializer->Serialize("baseBlendSpeedMax", m_baseBlendSpeedMax);
    serializer->Serialize("baseBlendAtSpeedMin", m_baseBlendAtSpeedMin);
    serializer->Serialize("baseBlendAtSpeedMax", m_baseBlendAtSpeedMax);
    serializer->Serialize("unused28", m_unused28);
    serializer->Serialize("baseYSpeedIncrease", m_baseYSpeedIncrease);
    serializer->Serialize("rayCastDownFactor", m_rayCastDownFactor);
    serializer->Serialize("lockedPositionBlendIn", m_lockedPositionBlendIn);
    serializer->Serialize("lockedPositionBlendOut", m_lockedPositionBlendOut);
    serializer->Serialize("screenLimitFactor", m_screenLimitFactor);
    serializer->Serialize("screenLimitRatio", m_screenLimitRatio);
    serializer->Serialize("weightBlendOutTime", m_weightBlendOutTime);
    serializer->Serialize("weightBlendInTime", m_weightBlendInTime);
    serializer->Serialize("visibilityMargin", m_visibilityMargin);
    serializer->Serialize("visibilityMarginVertical", m_visibilityMarginVertical);
    serializer->Serialize("unused39", m_unused39);
    serializer->Serialize("unused40", m_unused40);
    serializer->Serialize("unused41", m_unused41);
    serializer->Serialize("visibilityOffsetEnabled", m_visibilityOffsetEnabled);
    serializer->Serialize("followMainActivePlayer", m_followMainActivePlayer);
    serializer->Serialize("lockCrossAxis", m_lockCrossAxis);
    serializer->Serialize("lockBothAxes", m_lockBothAxes);
}

void CamModifier::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("priority", m_priority);
    serializer->Serialize("lookAtOffset", m_lookAtOffset);
    serializer->Serialize("lookAtOffsetMax", m_lookAtOffsetMax);
    serializer->Serialize("borderBlendingStart", m_borderBlendingStart);
    serializer->Serialize("borderBlendingEnd", m_borderBlendingEnd);
    serializer->Serialize("zoneNeutral", m_zoneNeutral);
    serializer->Serialize("decenteringEnabled", m_decenteringEnabled);
    serializer->Serialize("roll", m_roll);
    serializer->Serialize("rollBlend", m_rollBlend);
    serializer->Serialize("angle", m_angle);
    serializer->Serialize("blendTime", m_blendTime);
    serializer->Serialize("smoothing", m_smoothing);
    serializer->Serialize("screenRatioBlend", m_screenRatioBlend);
    serializer->Serialize("screenRatioOffset", m_screenRatioOffset);
    serializer->SerializeEnum("mode", m_mode);
    serializer->Serialize("constraintLeftIsActive", m_constraintLeftIsActive);
    serializer->Serialize("constraintRightIsActive", m_constraintRightIsActive);
    serializer->Serialize("constraintTopIsActive", m_constraintTopIsActive);
    serializer->Serialize("constraintBottomIsActive", m_constraintBottomIsActive);
    serializer->Serialize("constraintMatchView", m_constraintMatchView);
    ConstraintExtended* sides[4] = {&m_constraintExtendedLeft, &m_constraintExtendedRight, &m_constraintExtendedTop,
                                    &m_constraintExtendedBottom};
    const char* names[4] = {"constraintExtendedLeft", "constraintExtendedRight", "constraintExtendedTop",
                            "constraintExtendedBottom"};
    for (u32 i = 0; i < 4; ++i)
    {
        if (serializer->OpenGroup(names[i]))
        {
            sides[i]->Serialize(serializer, flags);
            serializer->CloseGroup();
        }
    }
}

void CamModifierUpdate::init(const CamModifier_Template* modifierTemplate)
{
    // Re-initialising from the same template must not add its field-of-view
    // update again: the in-game camera does this every update without a zone.
    m_templateUpdates.clear();
    m_modifierTemplate = modifierTemplate;
    if (modifierTemplate == nullptr)
        return;
    m_lookAtOffsetZoneUp = modifierTemplate->m_lookAtOffsetZoneUp;
    m_lookAtOffsetZoneDown = modifierTemplate->m_lookAtOffsetZoneDown;
    m_fixedReferenceDepth = modifierTemplate->m_fixedReferenceDepth;
    m_visibilityOffsetEnabled = modifierTemplate->m_visibilityOffsetEnabled;
    m_lookAtOffset = modifierTemplate->m_lookAtOffset;
    m_lookAtOffsetMax = modifierTemplate->m_lookAtOffsetMax;
    if (modifierTemplate->m_focale.ToRadians() > 0.0f)
    {
        m_focale = modifierTemplate->m_focale.ToRadians();
        m_templateUpdates.push_back(&CamModifierUpdate::update_focale);
    }
}

void CamModifierUpdate::init(const CamModifier* modifier, const CamModifier_Template* modifierTemplate)
{
    clear();
    init(modifierTemplate);
    m_modifier = modifier;
    m_direction = Vec2d(1.0f, 0.0f);
    if (modifier == nullptr)
    {
        m_constraintLeftIsActive = m_constraintRightIsActive = false;
        m_constraintTopIsActive = m_constraintBottomIsActive = false;
        m_constraintMatchView = false;
        return;
    }
    m_constraintLeftIsActive = modifier->m_constraintLeftIsActive;
    m_constraintRightIsActive = modifier->m_constraintRightIsActive;
    m_constraintTopIsActive = modifier->m_constraintTopIsActive;
    m_constraintBottomIsActive = modifier->m_constraintBottomIsActive;
    m_constraintMatchView = modifier->m_constraintMatchView;
    m_lookAtOffset = modifier->m_lookAtOffset;
    m_lookAtOffsetMax = modifier->m_lookAtOffsetMax;
    if (hasActiveConstraint())
    {
        m_modifierUpdates.push_back(&CamModifierUpdate::update_constraintLeftIsActive);
        m_modifierUpdates.push_back(&CamModifierUpdate::update_constraintRightIsActive);
        m_modifierUpdates.push_back(&CamModifierUpdate::update_constraintTopIsActive);
        m_modifierUpdates.push_back(&CamModifierUpdate::update_constraintBottomIsActive);
        m_modifierUpdates.push_back(&CamModifierUpdate::update_constraintMatchView);
    }
}

void CamModifierUpdate::getModifierList(CamModifierUpdate& dest) const
{
    dest.m_direction = m_direction;
    dest.m_visibilityOffsetEnabled = m_visibilityOffsetEnabled;
    dest.m_lockedAxisX = m_lockedAxisX;
    dest.m_lockedAxisY = m_lockedAxisY;
    dest.m_fixedReferenceDepth = m_fixedReferenceDepth;
    if (m_modifierTemplate != nullptr)
    {
        for (u32 i = 0; i < m_templateUpdates.size(); ++i)
            m_templateUpdates[i](*m_modifierTemplate, dest);
    }
    if (m_modifier != nullptr)
    {
        dest.m_lookAtOffset = m_modifier->m_lookAtOffset;
        dest.m_lookAtOffsetMax = m_modifier->m_lookAtOffsetMax;
        for (u32 i = 0; i < m_modifierUpdates.size(); ++i)
            m_modifierUpdates[i](*m_modifier, dest);
    }
}

void CamModifierUpdate::clear()
{
    m_templateUpdates.clear();
    m_modifierUpdates.clear();
}

void CamModifierUpdate::update_focale(const CamModifier_Template& from, CamModifierUpdate& to)
{
    to.m_focale = from.m_focale.ToRadians();
}

void CamModifierUpdate::update_constraintLeftIsActive(const CamModifier& from, CamModifierUpdate& to)
{
    to.m_constraintLeftIsActive = from.m_constraintLeftIsActive;
}

void CamModifierUpdate::update_constraintRightIsActive(const CamModifier& from, CamModifierUpdate& to)
{
    to.m_constraintRightIsActive = from.m_constraintRightIsActive;
}

void CamModifierUpdate::update_constraintTopIsActive(const CamModifier& from, CamModifierUpdate& to)
{
    to.m_constraintTopIsActive = from.m_constraintTopIsActive;
}

void CamModifierUpdate::update_constraintBottomIsActive(const CamModifier& from, CamModifierUpdate& to)
{
    to.m_constraintBottomIsActive = from.m_constraintBottomIsActive;
}

void CamModifierUpdate::update_constraintMatchView(const CamModifier& from, CamModifierUpdate& to)
{
    to.m_constraintMatchView = from.m_constraintMatchView;
}
} // namespace ZOR
