#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"

#include "core/serializer/CSerializerObject.h"

// Each payload: the Event part (the sender, in data passes only), then the
// class's own fields, without names.

namespace ZOR
{
namespace
{
// The kinds a descriptor lists after 0 to 53, in their declared order.
constexpr i32 kLaterItemTypes[] = {55, 56, 54, 58, 59, 60, -1};

// An item type as an i32; a descriptor lists the kinds in their declared
// order.
void serializeItemType(CSerializerObject* serializer, ItemType& type)
{
    i32 raw = static_cast<i32>(type);
    serializer->SerializeEnumBegin(nullptr, raw);
    if (serializer->IamDescriptor())
    {
        for (i32 value = 0; value <= 53; ++value)
            serializer->SerializeEnumVar(value, "");
        for (i32 value : kLaterItemTypes)
            serializer->SerializeEnumVar(value, "");
    }
    serializer->SerializeEnumEnd();
    type = static_cast<ItemType>(raw);
}
} // namespace

void LKF_EventActorRea_ChangeHitFlag::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_canBeHit);
}

void LKF_EventHidePlayer::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_hide);
    serializer->Serialize(nullptr, m_sneakMode);
}

void LKF_EventHighlightPlayer::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_highlight);
}

void LKF_EventDisguiseScreen::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_enable);
    serializer->Serialize(nullptr, m_updateCostume);
}

void LKF_EventReceptacleItemTypes::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeItemType(serializer, m_acceptedType);
    serializeItemType(serializer, m_authorizedWrongType);
    serializer->Serialize(nullptr, m_clearLists);
}

void LKF_EventSetBindChilds::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    // The tag comes first in data, although the flag is declared first.
    serializer->Serialize(nullptr, m_tag);
    serializer->Serialize(nullptr, m_bind);
    serializer->Serialize(nullptr, m_useParentFlip);
    serializer->Serialize(nullptr, m_useParentScale);
    serializer->Serialize(nullptr, m_useParentAlpha);
    serializer->Serialize(nullptr, m_destroyWithParent);
}

void LKF_EventLaunchCelebration::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_playLinkedSequence);
}

void LKF_EventReset::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventEnable::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_enable);
}
} // namespace ZOR
