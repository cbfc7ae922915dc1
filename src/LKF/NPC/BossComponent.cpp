#include "LKF/NPC/BossComponent.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/NPC/LKF_BossSpawns.h"
#include "QD2/gameplay_2/AI/Bullet/QD2_BulletAIComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ZOR
{
namespace
{
// Link tags of the children that receive a watched item's signal in states
// 8 and 9.
constexpr u32 k_bossItemTagState8 = 0x7A77CBCBu;
constexpr u32 k_bossItemTagState9 = 0xB2D68BB6u;
// The shells' speed and fall direction.
constexpr f32 k_bossShellSpeed = 6.0f;

void bossSendGeneric(Actor* receiver, u32 id, ObjectRef sender)
{
    if (receiver == nullptr)
        return;
    EventGeneric signal;
    signal.setId(StringID(id));
    signal.setSender(sender);
    receiver->onEvent(&signal);
}
} // namespace

void BossComponent::PhaseData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("shotEnabled", m_shotEnabled);
    serializer->Serialize("shotDirection", m_shotDirection);
    serializer->Serialize("shotOffsetX", m_shotOffsetX);
    serializer->Serialize("shotDelay", m_shotDelay);
    serializer->Serialize("reserved0", m_reserved0);
    serializer->Serialize("reserved1", m_reserved1);
    serializer->Serialize("grenadesEnabled", m_grenadesEnabled);
    serializer->Serialize("grenadeXMin", m_grenadeXMin);
    serializer->Serialize("grenadeXMax", m_grenadeXMax);
    serializer->Serialize("grenadeIntervalMin", m_grenadeIntervalMin);
    serializer->Serialize("grenadeIntervalMax", m_grenadeIntervalMax);
    serializer->Serialize("shellsEnabled", m_shellsEnabled);
    serializer->Serialize("shellDirection", m_shellDirection);
    serializer->Serialize("shellStartX", m_shellStartX);
    serializer->Serialize("shellEndX", m_shellEndX);
    serializer->Serialize("shellIntervalMin", m_shellIntervalMin);
    serializer->Serialize("shellIntervalMax", m_shellIntervalMax);
}

BossComponent::BossComponent() = default;
BossComponent::~BossComponent() = default;

void BossComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    i32 initial = i32(m_initialState);
    serializer->SerializeEnumBegin("initialState", initial);
    static const char* const stateNames[] = {"0", "8", "9", "10", "4", "5", "6", "1", "2", "3", "11", "12", "13", "7"};
    for (const char* name : stateNames)
        serializer->SerializeEnumVar(std::atoi(name), name);
    serializer->SerializeEnumEnd();
    m_initialState = u32(initial);
    i32 mode = i32(m_attackMode);
    serializer->SerializeEnumBegin("attackMode", mode);
    serializer->SerializeEnumVar(0, "0");
    serializer->SerializeEnumVar(1, "1");
    serializer->SerializeEnumEnd();
    m_attackMode = u32(mode);
    serializer->Serialize("phases", m_phases, flags);
    serializer->Serialize("grenadePath", m_grenadePath);
    serializer->Serialize("shellPath", m_shellPath);
    serializer->Serialize("shot1Path", m_shot1Path);
    serializer->Serialize("shot0Path", m_shot0Path);
}

f32 BossComponent::random() const
{
    return Seeder::getSharedSeeder().getFloat();
}

const Path* BossComponent::getPathOfType(u32 type) const
{
    switch (type)
    {
    case Spawn_Grenade:
        return &m_grenadePath;
    case Spawn_Shell:
        return &m_shellPath;
    case Spawn_Shot0:
        return &m_shot0Path;
    case Spawn_Shot1:
        return &m_shot1Path;
    default:
        return nullptr;
    }
}

BossComponent::PhaseData* BossComponent::getPhaseForState()
{
    if (m_state < FirstProgramState)
        return nullptr;
    const u32 index = m_state - FirstProgramState;
    // A state past the phase list (an initial state or a state advance that
    // the data has too few phases for) has no phase to run.
    return index < m_phases.size() ? &m_phases[index] : nullptr;
}

void BossComponent::changeState(u32 state, const Vec3d& target)
{
    m_state = state;
    m_previousTarget = m_currentTarget;
    m_currentTarget = target;
    m_stateTimer = 0.0f;
    m_hitCount = 0;
}

void BossComponent::advanceState()
{
    ++m_state;
}

// ---- life cycle

void BossComponent::onFinalizeLoad()
{
    bossSpawns::listenAtLoad(m_poolRegistered, m_actor, this);
}

void BossComponent::onBecomeActive()
{
    if (m_actor == nullptr)
        return;
    m_basePos = m_actor->getPos();
    m_currentTarget = m_basePos;
    m_bobClock = 0.0f;
    m_hitCount = 0;
    m_hitCooldown = 0.0f;
    m_spawnTimer = 0.0f;
    m_shotFired = false;
    m_shellCount = 0;
    m_watchedKey = -1;
    m_watchedHandled = false;
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    if (m_initialState != 0)
    {
        m_state = m_initialState;
        m_stateTimer = 0.0f;
        m_hitCount = 0;
        m_previousTarget = m_currentTarget;
    }
    else if (!m_phases.empty())
    {
        m_state = FirstProgramState;
        m_phases[0].m_active = true;
        m_phases[0].m_step = Step_Shot;
    }
    else
        m_actor->setEnabled(false);
}

void BossComponent::onStartDestroy(bool)
{
    bossSpawns::destroyAll(m_spawners, m_spawned);
}

// ---- spawning

u32 BossComponent::spawn(const Vec3d& pos, u32 type, u32 direction, f32 delay)
{
    const Path* path = getPathOfType(type);
    if (path == nullptr || path->isEmpty() || m_actor == nullptr)
        return Spawn_None;
    ActorSpawner& spawner = m_spawners[type - 1];
    if (!m_poolRegistered[type - 1])
    {
        spawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), *path, 1, 1);
        m_poolRegistered[type - 1] = true;
    }
    const f32 angle = 0.0f;
    ActorSpawner::Spawn& request = spawner.spawnActor(pos, angle, false, nullptr);
    // Without an actor from the pools there is nothing to follow.
    if (request.m_actorRef.isValid())
    {
        SpawnedData item;
        item.m_actor = request.m_actorRef;
        item.m_type = type;
        item.m_pos = pos;
        item.m_direction = direction;
        item.m_delay = delay;
        m_spawned.push_back(item);
    }
    return type;
}

ActorRef BossComponent::getSpawnedItem(u32 key) const
{
    for (const SpawnedData& item : m_spawned)
        if (item.m_type == key && item.m_actor.getActor() != nullptr)
            return item.m_actor;
    return ActorRef();
}

void BossComponent::ExecuteSequenceTir(u8 index)
{
    if (m_spawnTimer < 0.0f || index >= m_phases.size() || m_actor == nullptr)
        return;
    const PhaseData& phase = m_phases[index];
    u32 direction = phase.m_shotDirection;
    if (direction == SensTir_Random)
        direction = random() >= 0.5f ? SensTir_1 : SensTir_0;
    const Actor* player =
        GameManager::s_instance != nullptr ? GameManager::s_instance->getMainActivePlayer().getActor() : nullptr;
    const Vec3d pos(m_basePos.x + phase.m_shotOffsetX, player != nullptr ? player->getPos().y : m_actor->getPos().y,
                    m_actor->getPos().z);
    if (direction == SensTir_1)
        spawn(pos, Spawn_Shot1, SensTir_1, phase.m_shotDelay);
    else if (direction == SensTir_0)
        spawn(pos, Spawn_Shot0, SensTir_0, phase.m_shotDelay);
}

void BossComponent::ExecuteSequenceGrenade(u8 index)
{
    if (m_spawnTimer >= 0.0f || index >= m_phases.size() || m_actor == nullptr)
        return;
    const PhaseData& phase = m_phases[index];
    const f32 r = random();
    spawn(Vec3d(m_basePos.x + phase.m_grenadeXMin + (phase.m_grenadeXMax - phase.m_grenadeXMin) * r, m_basePos.y,
                m_actor->getPos().z),
          Spawn_Grenade, SensTir_Random, 0.0f);
    m_spawnTimer = phase.m_grenadeIntervalMin + (phase.m_grenadeIntervalMax - phase.m_grenadeIntervalMin) * random();
}

void BossComponent::ExecuteSequenceObus(u8 index)
{
    if (m_spawnTimer >= 0.0f || index >= m_phases.size() || m_actor == nullptr)
        return;
    const PhaseData& phase = m_phases[index];
    u32 direction = phase.m_shellDirection;
    if (direction == SensTir_Random)
        direction = random() >= 0.5f ? SensTir_1 : SensTir_0;
    const f32 step = (phase.m_shellEndX - phase.m_shellStartX) / 5.0f;
    const f32 n = f32(m_shellCount);
    const f32 x = direction == SensTir_0 ? m_basePos.x + phase.m_shellStartX + step * n
                                         : m_basePos.x + phase.m_shellEndX - step * n;
    spawn(Vec3d(x, m_basePos.y + 5.0f, m_actor->getPos().z), Spawn_Shell, SensTir_Random, 0.0f);
    m_spawnTimer = phase.m_shellIntervalMin + (phase.m_shellIntervalMax - phase.m_shellIntervalMin) * random();
    ++m_shellCount;
}

void BossComponent::ProgramExecute(f32 dt)
{
    const auto endPhase = [this](u32 index)
    {
        m_phases[index].m_active = false;
        m_phases[index].m_step = Step_Shot;
        if (index + 1 >= m_phases.size())
            return false;
        m_phases[index + 1].m_active = true;
        m_phases[index + 1].m_step = Step_Shot;
        return true;
    };
    for (u32 i = 0; i < m_phases.size(); ++i)
    {
        PhaseData& phase = m_phases[i];
        if (!phase.m_active)
            continue;
        switch (phase.m_step)
        {
        case Step_Shot:
            if (phase.m_shotEnabled)
                ExecuteSequenceTir(u8(i));
            else
                phase.m_step = Step_Grenades;
            break;
        case Step_Grenades:
            if (phase.m_grenadesEnabled)
                ExecuteSequenceGrenade(u8(i));
            else
                phase.m_step = Step_Shells;
            break;
        case Step_Shells:
            if (phase.m_shellsEnabled)
                ExecuteSequenceObus(u8(i));
            else
                endPhase(i);
            break;
        case Step_Done:
            if (endPhase(i))
                advanceState();
            break;
        default:
            break;
        }
    }
    m_spawnTimer -= dt;
}

void BossComponent::UpdateScroll(f32 dt)
{
    m_attackClock += dt;
    Scene* scene = m_actor != nullptr ? m_actor->getScene() : nullptr;
    for (ActorSpawner& spawner : m_spawners)
        spawner.update(scene);
    if (m_state == 4)
        ProgramExecute(dt);
    if (m_state == 5)
        ProgramExecute(dt);
    if (m_state == 6)
        ProgramExecute(dt);
    if (m_actor == nullptr)
        return;
    const f32 z = m_actor->getPos().z;
    switch (m_state)
    {
    case 1:
        if (m_spawnTimer < 0.0f)
        {
            spawn(Vec3d(m_basePos.x + random() * 11.0f - 5.5f, m_basePos.y, z), Spawn_Grenade, SensTir_Random, 0.0f);
            m_spawnTimer = random() * 3.0f + 2.0f;
        }
        else
            m_spawnTimer -= dt;
        break;
    case 2:
        if (m_spawnTimer < 0.0f)
        {
            spawn(Vec3d(m_basePos.x + random() * 11.0f - 5.5f, m_basePos.y + 5.0f, z), Spawn_Shell, SensTir_Random,
                  0.0f);
            m_spawnTimer = random() + 1.0f;
        }
        else
            m_spawnTimer -= dt;
        break;
    case 3:
        if (m_spawnTimer < 0.0f)
        {
            spawn(Vec3d(m_basePos.x + random() * 11.0f - 5.5f, m_basePos.y + 5.0f, z), Spawn_Shot0, SensTir_Random,
                  0.0f);
            m_spawnTimer = random() * 2.0f + 2.0f;
        }
        else
            m_spawnTimer -= dt;
        break;
    case 12:
        if (m_spawnTimer < 0.0f)
        {
            const f32 side = random() * 2.0f - 1.0f >= 0.0f ? 1.0f : -1.0f;
            spawn(Vec3d(m_basePos.x + side * (random() * 3.0f + 5.0f), m_basePos.y + 5.0f, z), Spawn_Shot0,
                  SensTir_Random, 0.0f);
            m_spawnTimer = random() * 2.0f + 4.0f;
        }
        else
            m_spawnTimer -= dt;
        break;
    case 8:
    case 9:
        if (m_watchedKey < 0)
        {
            spawn(m_actor->getPos(), Spawn_Grenade, SensTir_Random, 0.0f);
            m_watchedKey = Spawn_Grenade;
            m_spawnTimer = random() * 3.0f + 2.0f;
        }
        else
        {
            Actor* item = getSpawnedItem(u32(m_watchedKey)).getActor();
            if (item == nullptr)
            {
                m_watchedKey = -1;
                m_watchedHandled = false;
                break;
            }
            const LKF_InteractiveGenComponent* interactive = item->GetComponent<LKF_InteractiveGenComponent>();
            if (item->hasStatus(Pickable::Status_Loading) || m_watchedHandled || interactive == nullptr ||
                !interactive->isEnabled() || m_linkComponent == nullptr)
                break;
            const StringID tag(m_state == 8 ? k_bossItemTagState8 : k_bossItemTagState9);
            AIUtils::LinkIterator links(m_linkComponent);
            while (Actor* child = links.getNextActorWithTag(tag))
                bossSendGeneric(item, ItemSignal, child->getRef());
            m_watchedHandled = true;
        }
        break;
    default:
        break;
    }
}

// ---- the frame

void BossComponent::Update(f32 dt)
{
    if (m_actor == nullptr)
        return;
    m_bobClock += dt;
    if (m_attackMode == 0)
        UpdateScroll(dt);

    const ObjectRef self = m_actor->getRef();
    bossSpawns::update(
        m_spawned,
        [&](SpawnedData& item, Actor* actor)
        {
            if (item.m_type == Spawn_Shot0 || item.m_type == Spawn_Shot1)
                bossSendGeneric(actor, ShotPlacedSignal, self);
            else if (item.m_type == Spawn_Shell)
            {
                if (QD2_BulletAIComponent* bullet = actor->GetComponent<QD2_BulletAIComponent>())
                    bullet->setSpeedOverride(k_bossShellSpeed);
                // The boss is the shell's activator and also its sender: a
                // bullet takes the sender as its launcher, which it neither
                // hits nor dies on, so a shell leaving the boss flies on.
                QD2_EventSetDirection direction;
                direction.setDirection(Vec2d(0.0f, -1.0f));
                direction.setActivator(self);
                direction.setSender(self);
                actor->onEvent(&direction);
            }
        },
        [&](SpawnedData& item, Actor* actor)
        {
            // A placed shot counts its delay down, then fires.
            if (item.m_placed && (item.m_type == Spawn_Shot0 || item.m_type == Spawn_Shot1) &&
                (item.m_direction == SensTir_0 || item.m_direction == SensTir_1))
            {
                item.m_delay -= dt;
                if (item.m_delay < 0.0f)
                {
                    bossSendGeneric(actor, ShotFireSignal, self);
                    m_shotFired = true;
                }
            }
        });

    switch (m_state)
    {
    case 1:
    case 3:
        if (m_hitCooldown > 0.0f)
        {
            m_hitCooldown -= dt;
            m_vulnerable = false;
        }
        else
            m_vulnerable = true;
        if (m_hitCount >= 1)
        {
            if (m_state == 1)
                changeState(2, m_basePos + Vec3d(0.0f, 2.0f, 0.0f));
            else
                changeState(11, m_basePos + Vec3d(0.0f, -5.0f, 0.0f));
        }
        break;
    case 2:
        if (m_stateTimer > 30.0f)
            changeState(3, m_basePos);
        break;
    case 11:
        if (m_stateTimer > 1.0f)
            changeState(12, m_basePos + Vec3d(0.0f, -2.0f, 0.0f));
        break;
    case 4:
    case 5:
    case 6:
        if (PhaseData* phase = getPhaseForState())
        {
            if (phase->m_step == Step_Shot && m_shotFired)
            {
                phase->m_step = Step_Grenades;
                m_shotFired = false;
                m_spawnTimer = 0.0f;
            }
            else if (phase->m_step == Step_Grenades && m_hitCount != 0)
            {
                phase->m_step = Step_Shells;
                m_spawnTimer = 0.0f;
                m_hitCount = 0;
            }
            else if (phase->m_step == Step_Shells && m_shellCount >= ShellsPerPhase)
            {
                phase->m_step = Step_Done;
                m_spawnTimer = 0.0f;
                m_hitCount = 0;
            }
        }
        break;
    default:
        break;
    }
    m_stateTimer += dt;

    if (m_linkComponent == nullptr)
        return;
    const f32 blend = std::min(m_stateTimer, 1.0f);
    const Vec3d bob(0.25f * std::cos(3.0f * m_bobClock), 0.05f * std::cos(m_bobClock), 0.0f);
    const Vec3d place = m_previousTarget + (m_currentTarget - m_previousTarget) * blend + bob;
    AIUtils::LinkIterator links(m_linkComponent);
    while (Actor* part = links.getNextActor())
    {
        const LinkComponent::ChildEntry* entry = links.getChildEntry();
        if (entry != nullptr && entry->hasTag(StringID()))
            part->setPos(place);
    }
}

void BossComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (const auto* hit = IRTTIObject::SafeDynamicCast<LKF_EventHit>(event, LKF_EventHit::GetClassCRCStatic()))
    {
        if (hit->getHitType() != HitType::harmless && m_vulnerable)
        {
            m_hitCooldown = 1.0f;
            ++m_hitCount;
        }
        return;
    }
    if (const auto* generic = IRTTIObject::SafeDynamicCast<EventGeneric>(event, EventGeneric::GetClassCRCStatic()))
        if (generic->getId() == StringID(AdvanceStateSignal))
            advanceState();
}
} // namespace ZOR
