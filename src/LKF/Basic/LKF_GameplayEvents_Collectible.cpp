#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"

#include "core/serializer/CSerializerObject.h"

// Each payload: the Event part (the sender, in data passes only), then the
// class's own fields in declaration order, without names.

namespace ZOR
{
namespace
{
// The playable characters in the order a descriptor lists them; only the
// default keeps its name.
constexpr i32 kMainCharOrder[] = {2, 1, 3, 8, 9, 4, 5, 13, 12, 10, 11, 6, 7};
} // namespace

void LKF_EventOnOpenInGameWiki::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_entryId);
}

void LKF_EventForcePickCollectible::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_skipDisplayPhase);
}

void LKF_EventWikiTouch::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventInteractiveFlag::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_selectable);
    serializer->Serialize(nullptr, m_collision);
}

void LKF_PuzzleBrickEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_active);
}

void LKF_ChangeBubbleIconColor::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_color);
    serializer->Serialize(nullptr, m_iconIndex);
}

void LKF_InteractiveDisplayEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_display);
}

void LKF_InteractiveChangeSymmetryEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnum(serializer, m_symmetry, 3);
}

void LKF_EventChangeInteractiveComponentFlags::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_userMask);
}

void LKF_EventForceInteraction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_HookEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_hooked);
}

void LKF_GoDepthEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_depth);
}

void LKF_CustomAnimEvt::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_animation);
    serializer->Serialize(nullptr, m_effect);
}

void LKF_VehicleSettings_Evt::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_fireEnabled);
    serializer->Serialize(nullptr, m_aimEnabled);
    serializer->Serialize(nullptr, m_moveEnabled);
    if (serializeConditionSwitch(serializer, m_setSpeeds))
    {
        serializer->Serialize(nullptr, m_forwardSpeed);
        serializer->Serialize(nullptr, m_backwardSpeed);
    }
}

void LKF_EventSwapMainCharacter::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    i32 raw = static_cast<i32>(m_character);
    serializer->SerializeEnumBegin(nullptr, raw);
    if (serializer->IamDescriptor())
    {
        for (i32 value : kMainCharOrder)
            serializer->SerializeEnumVar(value, "");
        serializer->SerializeEnumVar(MainChar_Default, "Default");
    }
    serializer->SerializeEnumEnd();
    m_character = static_cast<e_LKF_MainChar>(raw);
}
} // namespace ZOR
