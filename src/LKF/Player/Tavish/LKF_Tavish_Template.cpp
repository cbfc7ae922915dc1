#include "LKF/Player/Tavish/LKF_Tavish_Template.h"

#include "LKF/Player/NestedObjectSerialize.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
ActorComponent* LKF_Tavish_Template::createComponent() const
{
    return LKF_Tavish::CreateNewObjectStatic();
}

u32 LKF_Tavish_Template::getComponentClassCRC() const
{
    return LKF_Tavish::GetClassCRCStatic();
}

void LKF_Tavish_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializeNestedObject(serializer, "stateMachine", "WithAnimStateMachine_Template", m_stateMachineTemplate, flags);
    serializer->Serialize("slowSpeed", m_slowSpeed);
    serializer->Serialize("walkSpeed", m_walkSpeed);
    serializer->Serialize("digDownSpeed", m_digDownSpeed);
    serializer->Serialize("digSideSpeed", m_digSideSpeed);
    serializer->Serialize("ladderSpeed", m_ladderSpeed);
    serializer->Serialize("exoticSpeed1", m_exoticSpeed1);
    serializer->Serialize("exoticSpeed2", m_exoticSpeed2);
    serializer->Serialize("padStepStick", m_padStepStick);
    serializer->Serialize("padVerticalCone", m_padVerticalCone);
    serializer->Serialize("padHorizontalCone", m_padHorizontalCone);
    serializer->Serialize("aimPadConeY", m_aimPadConeY);
    serializer->Serialize("aimPadConeX", m_aimPadConeX);
    serializer->Serialize("swipeDownCone", m_swipeDownCone);
    serializer->Serialize("swipeVerticalCone", m_swipeVerticalCone);
    serializer->Serialize("padDepthCone", m_padDepthCone);
    serializer->Serialize("reserved1", m_reserved1);
    serializer->Serialize("padDirThreshold", m_padDirThreshold);
    serializer->Serialize("padDeadZone", m_padDeadZone);
    serializer->Serialize("transitionDelay", m_transitionDelay);
    serializer->Serialize("reserved2", m_reserved2);
    serializer->Serialize("reserved3", m_reserved3);
    serializer->Serialize("launchDelay", m_launchDelay);
    serializer->Serialize("interactionRange", m_interactionRange);
    serializer->Serialize("interactionOffset", m_interactionOffset);
    serializer->Serialize("aimMinStrength", m_aimMinStrength);
    serializer->Serialize("aimMaxStrength", m_aimMaxStrength);
    serializer->Serialize("aimScale", m_aimScale);
    serializer->Serialize("throwRange", m_throwRange);
    serializer->Serialize("tapDelay", m_tapDelay);
    serializer->Serialize("reserved4", m_reserved4);
    serializer->Serialize("listenerDepthOffset", m_listenerDepthOffset);
    serializeNestedObject(serializer, "pushSpeedCurve", "Curve2D", m_pushSpeedCurve, flags);
    serializer->Serialize("boneName", m_boneName);
    serializer->Serialize("dropSound", m_dropSound);
    serializer->Serialize("aimDotPath", m_aimDotPath);
    serializer->Serialize("bubbleButtonPath", m_bubbleButtonPath);
    serializer->Serialize("bubble2Path", m_bubble2Path);
    serializer->Serialize("bubble3Path", m_bubble3Path);
    serializer->Serialize("bubbleAbovePath", m_bubbleAbovePath);
    serializer->Serialize("bubbleIconPath", m_bubbleIconPath);
    serializer->Serialize("bubble6Path", m_bubble6Path);
    serializer->Serialize("bubbleAboveOffset", m_bubbleAboveOffset);
    serializer->Serialize("hiddenColor", m_hiddenColor);
    serializer->Serialize("highlightColor", m_highlightColor);
    serializer->Serialize("goDepthCoolDown", m_goDepthCoolDown);
    serializer->Serialize("swimParam1", m_swimParam1);
    serializer->Serialize("swimParam2", m_swimParam2);
    serializer->Serialize("swimParam3", m_swimParam3);
    serializer->Serialize("touchSelfRadius", m_touchSelfRadius);
    // Two entries of one field: the second read is the value kept.
    serializer->Serialize("touchSelfOffset", m_touchSelfOffset);
    serializer->Serialize("touchSelfOffset", m_touchSelfOffset);
    serializer->Serialize("reserved5", m_reserved5);
    serializer->Serialize("reserved6", m_reserved6);
    serializer->Serialize("celebrationPath", m_celebrationPath);
}
} // namespace ZOR
