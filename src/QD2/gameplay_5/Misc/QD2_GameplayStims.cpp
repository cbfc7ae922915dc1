#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Frame.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <initializer_list>
#include <utility>

namespace ZOR
{
namespace
{
void serializeEnumValues(CSerializerObject* serializer, i32& value,
                         std::initializer_list<std::pair<i32, const char*>> names)
{
    serializer->SerializeEnumBegin(nullptr, value);
    if (serializer->IamDescriptor())
    {
        for (const auto& entry : names)
            serializer->SerializeEnumVar(entry.first, entry.second);
    }
    serializer->SerializeEnumEnd();
}

constexpr u32 kActionFixed9 = 0x5278EB1Cu;
constexpr u32 kActionFixed6 = 0x98D63BDCu;
constexpr u32 kActionShrunkUp = 0xC45C7EAFu;
constexpr u32 kActionShrunk = 0x6287B62Bu;
constexpr u32 kActionLevel0 = 0x5866E4B7u;
constexpr u32 kActionLevel1To2 = 0xF02ACAAFu;
constexpr u32 kActionStrong = 0xD4C1A6FBu;

// A character has shrunk when its initial x scale exceeds its current one by
// more than 0.001.
bool hasShrunk(const Actor& actor)
{
    return actor.getWorldInitialScale().x - actor.getScale().x > 0.001f;
}
} // namespace

u32 PunchStim::getActionFromHit() const
{
    if (m_punchType == PunchType_Fixed9)
        return kActionFixed9;
    if (m_punchType == PunchType_Fixed6)
        return kActionFixed6;
    const Actor* sender = ActorRef(m_sender).getActor();
    if (sender != nullptr && hasShrunk(*sender))
        return (m_direction.x == 0.0f && m_direction.y == 1.0f) ? kActionShrunkUp : kActionShrunk;
    switch (m_hitLevel)
    {
    case 0:
        return kActionLevel0;
    case 1:
    case 2:
        return kActionLevel1To2;
    default:
        return kActionStrong;
    }
}

void PunchStim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeWithinBaseGroup<HitStim>(*this, serializer, flags);
    serializeEnumValues(serializer, m_punchType,
                        {{PunchType_None, "None"},
                         {PunchType_Explosion, "Explosion"},
                         {PunchType_Type1, "Type1"},
                         {PunchType_Type3, "Type3"},
                         {PunchType_HurtingBounce, "HurtingBounce"},
                         {PunchType_Type5, "Type5"},
                         {PunchType_Fixed6, "Fixed6"},
                         {PunchType_Type7, "Type7"}});
    serializer->Serialize(nullptr, m_auxValue1);
    serializer->Serialize(nullptr, m_auxOption1);
    serializer->Serialize(nullptr, m_auxValue2);
    serializer->Serialize(nullptr, m_auxNumber);
    serializer->Serialize(nullptr, m_auxOption2);
}

void RehitStim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeWithinBaseGroup<PunchStim>(*this, serializer, flags);
}

void TouchStim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeWithinBaseGroup<HitStim>(*this, serializer, flags);
}

void BounceStim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeWithinBaseGroup<EventStim>(*this, serializer, flags);
    serializeEnumValues(
        serializer, m_bounceType,
        {{BounceType_1, "Type1"}, {BounceType_Surface, "Surface"}, {BounceType_8, "Type8"}, {BounceType_7, "Type7"}});
    serializer->Serialize(nullptr, m_direction);
    serializer->Serialize(nullptr, m_option);
    serializer->Serialize(nullptr, m_value);
}

void ScareStim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeWithinBaseGroup<EventStim>(*this, serializer, flags);
}

void VacuumStim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeWithinBaseGroup<WindStim>(*this, serializer, flags);
}
} // namespace ZOR
