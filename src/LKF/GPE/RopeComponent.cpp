#include "LKF/GPE/RopeComponent.h"

#include "LKF/GPE/HookComponent.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Environment/SoftPlatform.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <cmath>

namespace ZOR
{
void LKF_RopeComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("RopeComponent_Template");
    RopeComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("RopeComponent_Template");
}

void LKF_RopeComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("RopeComponent");
    RopeComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("RopeComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("pushScale", m_pushScale);
        serializer->Serialize("pushSideForce", m_pushSideForce);
        serializer->Serialize("softCollisionForce", m_softCollisionForce);
        serializer->Serialize("swingSound", m_swingSound);
        serializer->Serialize("swingSoundMinDistance", m_swingSoundMinDistance);
    }
    serializer->endMeetsConditionFlags();
}

void LKF_RopeComponent::onFinalizeLoad()
{
    RopeComponent::onFinalizeLoad();
    m_hook = ActorRef();
    if (m_link == nullptr)
        return;
    AIUtils::LinkIterator it(m_link);
    if (Actor* hook = it.getNextActorWithTag(StringID("Hook")))
        m_hook = ActorRef(hook->getRef());
}

void LKF_RopeComponent::onStartDestroy(bool hotReload)
{
    RopeComponent::onStartDestroy(hotReload);
}

void LKF_RopeComponent::Update(f32 dt)
{
    RopeComponent::Update(dt);
    if (m_actor == nullptr || m_rope.getSectionCount() == 0)
        return;
    SoftPlatform* platform = m_rope.getSection(0).m_platform;
    const u32 n = platform != nullptr ? platform->getBodyCount() : 0;
    Actor* hook = AIUtils::getActor(m_hook);
    if (n == 0 || hook == nullptr)
        return;
    const PhysBody* end = platform->getBody(n - 1);
    if (end == nullptr)
        return;

    if (std::fabs(m_lastEndVelocity.x) <= 0.00001f ||
        std::fabs(m_actor->get2DPos().x - end->m_pos.x) < m_swingSoundMinDistance)
    {
        m_lastEndVelocity = end->m_speed;
    }
    else if ((end->m_speed.x < 0.0f) != (m_lastEndVelocity.x < 0.0f))
    {
        m_lastEndVelocity = end->m_speed;
        // A sound event of the hook's actor: the hook needs no sound
        // component for it (an invalid id plays nothing).
        if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr())
            audio->helper_play(m_swingSound, hook->getRef());
    }

    if (auto* hookComponent = hook->GetComponent<LKF_HookComponent>())
    {
        f32 angle = end->m_angle;
        if (n >= 2)
        {
            const PhysBody* previous = platform->getBody(n - 2);
            if (previous != nullptr)
            {
                const Vec2d d = previous->m_pos - end->m_pos;
                angle = std::atan2(d.y, d.x) - 1.5707964f;
            }
        }
        hookComponent->UpdateHookedActors(Vec3d(end->m_pos.x, end->m_pos.y, m_actor->getDepth()), angle);
    }
}

void LKF_RopeComponent::addSoftCol(f32 speed, bool fromRight)
{
    if (m_rope.getSectionCount() == 0)
        return;
    SoftPlatform* platform = m_rope.getSection(0).m_platform;
    if (platform == nullptr || platform->getBodyCount() == 0)
        return;
    if (PhysBody* last = platform->getBody(platform->getBodyCount() - 1))
        last->m_force += Vec2d(fromRight ? -m_softCollisionForce * speed : m_softCollisionForce * speed, 0.0f);
}

void LKF_RopeComponent::addForce(bool fromRight)
{
    if (m_rope.getSectionCount() == 0 || m_actor == nullptr)
        return;
    SoftPlatform* platform = m_rope.getSection(0).m_platform;
    if (platform == nullptr)
        return;
    const PhysWorld* world = PhysWorld::getptr();
    const Vec2d g =
        world != nullptr ? world->getGravity(m_actor->get2DPos(), m_actor->getDepth()) : PhysWorld::DefaultGravity;
    const f32 s = fromRight ? m_pushSideForce : -m_pushSideForce;
    const Vec2d push = Vec2d(s, g.y) * -m_pushScale;
    for (u32 i = 0; i < platform->getBodyCount(); ++i)
        if (PhysBody* body = platform->getBody(i))
            body->m_force += push;
}
} // namespace ZOR
