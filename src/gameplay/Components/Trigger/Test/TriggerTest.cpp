#include "gameplay/Components/Trigger/Test/TriggerTest.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
void serializeCompare(CSerializerObject* serializer, TriggerTestAbstract::Compare& value)
{
    i32 raw = value;
    serializer->SerializeEnumBegin("compare", raw);
    serializer->SerializeEnumVar(TriggerTestAbstract::Compare_Greater, "Greater");
    serializer->SerializeEnumVar(TriggerTestAbstract::Compare_GreaterOrEqual, "GreaterOrEqual");
    serializer->SerializeEnumVar(TriggerTestAbstract::Compare_Equal, "Equal");
    serializer->SerializeEnumVar(TriggerTestAbstract::Compare_LessOrEqual, "LessOrEqual");
    serializer->SerializeEnumVar(TriggerTestAbstract::Compare_Less, "Less");
    serializer->SerializeEnumEnd();
    value = static_cast<TriggerTestAbstract::Compare>(raw);
}

void openBase(CSerializerObject* serializer)
{
    serializer->OpenGroupSuper("TriggerTestAbstract");
    serializer->CloseGroupSuper("TriggerTestAbstract");
}
} // namespace

void TriggerTestAbstract::SerializeImpl(CSerializerObject*, u32) {}

void TriggerTest_Count::SerializeImpl(CSerializerObject* serializer, u32)
{
    openBase(serializer);
    serializer->Serialize("threshold", m_threshold);
    serializeCompare(serializer, m_compare);
}

bool TriggerTest_Count::test(TriggerActorList& actors)
{
    return compareNumbers<u32>(actors.size(), m_threshold, static_cast<u32>(m_compare));
}

void TriggerTest_Speed::SerializeImpl(CSerializerObject* serializer, u32)
{
    openBase(serializer);
    serializer->Serialize("threshold", m_threshold);
    serializeCompare(serializer, m_compare);
    serializer->Serialize("minCount", m_minCount);
}

bool TriggerTest_Speed::test(TriggerActorList& actors)
{
    if (actors.empty())
        return m_minCount == 0;
    u32 counted = 0;
    for (const ActorRef& ref : actors)
    {
        const Actor* actor = AIUtils::getActor(ref);
        if (actor == nullptr)
            continue;
        const StickToPolylinePhysComponent* physics = actor->GetComponent<StickToPolylinePhysComponent>();
        f32 speed = 0.0f;
        if (physics != nullptr)
        {
            const Vec2d& v = physics->getSpeed();
            speed = std::sqrt(v.x * v.x + v.y * v.y);
        }
        if (compareNumbers(speed, m_threshold, static_cast<u32>(m_compare)))
            ++counted;
    }
    return m_minCount == 0 ? counted == actors.size() : counted >= m_minCount;
}

void TriggerTest_Anim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    openBase(serializer);
    serializer->SerializeEnumBegin("animMode", m_animMode);
    serializer->SerializeEnumEnd();
    // The editor chooses the animation among the names met so far.
    if ((flags & ESerializeGroup_PropertyEdit) != 0 && !m_animNames.empty())
    {
        i32 index = -1;
        for (u32 i = 0; i < m_animNames.size(); ++i)
        {
            if (m_animNames[i] == m_anim)
                index = static_cast<i32>(i);
        }
        serializer->SerializeEnumBegin("anim", index);
        serializer->SerializeEnumEnd();
        if (serializer->isReading() && index >= 0 && static_cast<u32>(index) < m_animNames.size())
            m_anim = m_animNames[static_cast<u32>(index)];
        return;
    }
    serializer->Serialize("anim", m_anim);
}

bool TriggerTest_Anim::test(TriggerActorList& actors)
{
    if (!m_anim.isValid() || actors.empty())
        return false;
    u32 counted = 0;
    for (const ActorRef& ref : actors)
    {
        const Actor* actor = AIUtils::getActor(ref);
        const AnimLightComponent* anims = actor != nullptr ? actor->GetComponent<AnimLightComponent>() : nullptr;
        if (anims == nullptr)
            continue;
        for (u32 i = 0; i < anims->getNumAnims(); ++i)
        {
            const StringID name = anims->getAnimsName(i);
            bool known = false;
            for (const StringID& met : m_animNames)
                known = known || met == name;
            if (!known)
                m_animNames.push_back(name);
        }
        for (u32 i = 0; i < anims->getNumAnimsPlaying(); ++i)
        {
            if (anims->getAnimsPlayingName(i) == m_anim)
            {
                ++counted;
                break;
            }
        }
    }
    return counted == actors.size();
}
} // namespace ZOR
