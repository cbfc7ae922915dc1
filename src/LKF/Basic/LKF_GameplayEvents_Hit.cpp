#include "LKF/Basic/LKF_GameplayEvents_Hit.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/events/EventFactory.h"

namespace ZOR
{
void serializeHitType(CSerializerObject* serializer, HitType& value)
{
    static const struct
    {
        HitType value;
        const char* name;
    } kNames[] = {
        {HitType::none, "none"},
        {HitType::impact, "impact"},
        {HitType::explosion, "explosion"},
        {HitType::barbedWire, "barbedWire"},
        {HitType::hitFlag8, "hitFlag8"},
        {HitType::playerStrike, "playerStrike"},
        {HitType::hitFlags14, "hitFlags14"},
        {HitType::hitFlag16, "hitFlag16"},
        {HitType::harmless, "harmless"},
        {HitType::harmlessImpact, "harmlessImpact"},
        {HitType::hitFlag64, "hitFlag64"},
        {HitType::vehicle, "vehicle"},
        {HitType::all, "all"},
    };
    i32 raw = static_cast<i32>(value);
    serializer->SerializeEnumBegin(nullptr, raw);
    if (serializer->IamDescriptor())
    {
        for (const auto& entry : kNames)
            serializer->SerializeEnumVar(static_cast<i32>(entry.value), entry.name);
    }
    serializer->SerializeEnumEnd();
    value = static_cast<HitType>(raw);
}

void LKF_EventHit::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeHitType(serializer, m_hitType);
    serializer->Serialize(nullptr, m_avoidable);
    serializer->Serialize(nullptr, m_sameDepthOnly);
}

void LKF_EventHit::setDirectionBetween(const Vec2d& hitter, const Vec2d& hit, bool zeroAtLimit)
{
    Vec2d direction(hit.x - hitter.x, hit.y - hitter.y);
    const f32 length = direction.norm();
    if (length < 0.00001f || (zeroAtLimit && length == 0.00001f))
        direction = Vec2d(0.0f, 0.0f);
    else
        direction.normalize();
    m_direction = direction;
}

void LKF_EventGameAndWatchPattern::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_patternIndex);
    serializer->Serialize(nullptr, m_spawnRate);
}

void LKF_EventGameAndWatchSpawn::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    i32 spawnType = m_spawnType;
    serializer->SerializeEnumBegin(nullptr, spawnType);
    serializer->SerializeEnumVar(GameAndWatchSpawn_Gameplay, "Gameplay");
    serializer->SerializeEnumVar(GameAndWatchSpawn_Decor, "Decor");
    serializer->SerializeEnumEnd();
    m_spawnType = static_cast<GameAndWatchSpawnType>(spawnType);
    serializer->Serialize(nullptr, m_elementIndex);
    serializer->Serialize(nullptr, m_speed);
    serializer->Serialize(nullptr, m_waitTime);
    serializer->Serialize(nullptr, m_stopPoint);
    serializer->Serialize(nullptr, m_linkTag);
    serializer->Serialize(nullptr, m_name);
}

LKF_EventGameAndWatchEventToSpawn::~LKF_EventGameAndWatchEventToSpawn()
{
    releaseEventToSend();
}

void LKF_EventGameAndWatchEventToSpawn::releaseEventToSend()
{
    if (m_eventToSend && m_eventToSendInPlace)
        m_eventToSend->~Event();
    else
        delete m_eventToSend;
    m_eventToSend = nullptr;
    m_eventToSendInPlace = false;
}

void LKF_EventGameAndWatchEventToSpawn::setEventToSend(Event* event)
{
    if (event == m_eventToSend)
        return;
    releaseEventToSend();
    m_eventToSend = event;
}

void LKF_EventGameAndWatchEventToSpawn::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_elementName);
    serializer->Serialize(nullptr, m_setWait);
    serializer->Serialize(nullptr, m_waitTime);
    serializer->Serialize(nullptr, m_speed);
    if (!serializer->isReading())
    {
        serializer->SerializeObject(nullptr, m_eventToSend, getEventFactory(), flags);
        return;
    }
    // The read frees what it replaces; an object in a block must never be
    // freed, so it is destroyed in place first and the read makes a new one.
    if (m_eventToSendInPlace)
        releaseEventToSend();
    Event* held = m_eventToSend;
    serializer->SerializeObject(nullptr, m_eventToSend, getEventFactory(), flags);
    if (m_eventToSend != held)
        m_eventToSendInPlace = m_eventToSend != nullptr && serializer->getAllocator().hasBlock();
}

void LKF_EventGameAndWatchEventDepth::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_vanishDistance);
    serializer->Serialize(nullptr, m_moveSpeed);
}

void LKF_EventAchievement::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_achievementId);
}
} // namespace ZOR
