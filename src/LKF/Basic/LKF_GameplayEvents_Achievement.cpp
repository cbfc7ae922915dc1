#include "LKF/Basic/LKF_GameplayEvents_Achievement.h"

#include "core/serializer/CSerializerObject.h"

// Each payload: the Event part (the sender, in data passes only), then the
// class's own fields in declaration order, without names.

namespace ZOR
{
void LKF_EventPlatoonSaved::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventTractorDestroyed::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventGlimmerOfHope::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventKingOfTheHill::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventYpresSong::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventLaundryBags::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventGameAndWatchIsDead::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    // Skips EventGeneric's fields: the payload of a direct Event subclass.
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventKeldHealed::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_missedCount);
    serializer->Serialize(nullptr, m_healed);
}

void LKF_EventTaxiMissionDone::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_hitCount);
}

void LKF_EventGermanStealthKill::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventPetOrder::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_petting);
}
} // namespace ZOR
