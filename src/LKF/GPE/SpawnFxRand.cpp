#include "LKF/GPE/SpawnFxRand.h"

#include "LKF/GPE/GunShot.h"
#include "core/math/AABB.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ZOR
{
namespace
{
const StringID SpawnFxRandShooterTag("Shooter");
} // namespace

void LKF_SpawnFxRand::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeComponent");
    ShapeComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeComponent");
    serializer->Serialize("fxName", m_fxName);
    serializer->Serialize("minInterval", m_minInterval);
    serializer->Serialize("maxInterval", m_maxInterval);
    serializer->Serialize("shotPath", m_shotPath);
}

void LKF_SpawnFxRand::onFinalizeLoad()
{
    ShapeComponent::onFinalizeLoad();
    m_fxController = m_actor != nullptr ? m_actor->GetComponent<FXControllerComponent>() : nullptr;
    if (m_fxController != nullptr)
        m_fxController->setDefaultFxEnabled(false);
    if (!m_shotPath.isEmpty() && m_actor != nullptr)
    {
        m_shotSpawner.m_callback = &LKF_SpawnFxRand::actorSpawner_SpawneeReadyCB;
        m_shotSpawner.m_callbackUserData = this;
        m_shotSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), m_shotPath, 4, 16);
    }
}

void LKF_SpawnFxRand::onBecomeActive()
{
    ShapeComponent::onBecomeActive();
    m_shooters.clear();
    if (m_actor != nullptr)
    {
        AIUtils::LinkIterator it(m_actor->GetComponent<LinkComponent>());
        while (Actor* shooter = it.getNextActorWithTag(SpawnFxRandShooterTag))
            m_shooters.push_back(ActorRef(shooter->getRef()));
    }
    playFx();
}

void LKF_SpawnFxRand::onStartDestroy(bool hotReload)
{
    ShapeComponent::onStartDestroy(hotReload);
    for (const SpawnFXRandStr& pending : m_pendingShots)
        if (Actor* shot = AIUtils::getActor(pending.m_shot))
            shot->requestDestruction();
    m_pendingShots.clear();
    m_shotSpawner.clear();
}

void LKF_SpawnFxRand::playFx()
{
    Seeder& seeder = Seeder::getSharedSeeder();
    if (getCurrentShape() != nullptr && m_actor != nullptr)
    {
        AABB box;
        getLocalAABB(box);
        const Vec2d scale = m_actor->getScale();
        const f32 minX = box.getMin().x * scale.x, maxX = box.getMax().x * scale.x;
        const f32 minY = box.getMin().y * scale.y, maxY = box.getMax().y * scale.y;
        const f32 r1 = seeder.getFloat();
        const f32 r2 = seeder.getFloat();
        const f32 x = minX + (maxX - minX) * r1;
        const f32 y = minY + (maxY - minY) * r2;
        const f32 a = m_actor->getAngle();
        const Vec3d& pos = m_actor->getPos();
        const Vec3d target(x * std::cos(a) - y * std::sin(a) + pos.x, x * std::sin(a) + y * std::cos(a) + pos.y, pos.z);

        m_lastTarget = target;
        m_lastShooterIndex = -1;
        Actor* shooter = nullptr;
        if (!m_shooters.empty())
        {
            // The shooter comes from the C library's generator, so the shared
            // seeder advances by the same three draws per event whether or not
            // shooters are linked.
            const u32 count = m_shooters.size();
            const u32 index = static_cast<u32>(std::rand()) % count;
            shooter = AIUtils::getActor(m_shooters[index]);
            m_lastShooterIndex = static_cast<i32>(index);
        }
        if (shooter != nullptr && !m_shotPath.isEmpty())
        {
            ActorSpawner::Spawn& spawn = m_shotSpawner.spawnActor(shooter->getPos(), 0.0f, false, nullptr);
            SpawnFXRandStr pending;
            pending.m_shot = spawn.m_actorRef;
            pending.m_target = target;
            m_pendingShots.push_back(pending);
        }
        else if (m_fxController != nullptr)
            m_fxController->playFX(m_fxName, target, true);
    }
    else if (m_fxController != nullptr)
        m_fxController->playFX(m_fxName);
    const f32 r3 = seeder.getFloat();
    m_timer = m_minInterval + (m_maxInterval - m_minInterval) * r3;
}

void LKF_SpawnFxRand::actorSpawner_SpawneeReadyCB(void* userData, Actor* spawned)
{
    auto* self = static_cast<LKF_SpawnFxRand*>(userData);
    LKF_GunShot* shot = spawned != nullptr ? spawned->GetComponent<LKF_GunShot>() : nullptr;
    if (self == nullptr || shot == nullptr)
        return;
    Vec3d target(0.0f, 0.0f, 0.0f);
    const ActorRef ref(spawned->getRef());
    for (const SpawnFXRandStr& pending : self->m_pendingShots)
    {
        if (pending.m_shot == ref)
        {
            target = pending.m_target;
            break;
        }
    }
    shot->fire(nullptr, true, target);
}

void LKF_SpawnFxRand::Update(f32 dt)
{
    ShapeComponent::Update(dt);
    for (u32 i = 0; i < m_pendingShots.size();)
    {
        Actor* shot = AIUtils::getActor(m_pendingShots[i].m_shot);
        if (shot == nullptr)
        {
            m_pendingShots.erase(m_pendingShots.begin() + i);
            continue;
        }
        // A placed shot that is not active runs even out of view.
        if (shot->getScene() != nullptr && !shot->hasStatus(Pickable::Status_Active))
            AIUtils::setAlwaysActive(shot, true);
        ++i;
    }
    m_timer -= dt;
    if (m_timer <= 0.0f)
        playFx();
    m_shotSpawner.update(m_actor != nullptr ? m_actor->getScene() : nullptr);
}
} // namespace ZOR
