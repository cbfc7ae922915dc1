#include "gameplay/Components/AI/AIComponent.h"

#include "core/log/Log.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/FxBankComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/SequenceEvents.h"
#include "engine/physics/PhysWorld.h"
#include "engine/scene/DepthRange.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"
#include "gameplay/CheatManager.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/AIManager.h"

#include <cmath>

namespace ZOR
{
// ---- AIComponent_Template

AIComponent_Template::AIComponent_Template()
{
    m_damageLevels.push_back(5u);
    m_damageLevels.push_back(25u);
    m_damageLevels.push_back(50u);
    m_damageLevels.push_back(100u);
}

void AIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("registerToAIManager", m_registerToAIManager);
    serializer->Serialize("faction", m_faction);
    serializer->Serialize("health", m_health);
    serializer->Serialize("damageLevels", m_damageLevels, flags);
    serializer->Serialize("randomScaleVariation", m_randomScaleVariation);
}

// ---- AIComponent

AIComponent::~AIComponent()
{
    deleteBehaviors();
}

void AIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, 12))
        serializer->Serialize("health", m_health);
    serializer->endMeetsConditionFlags();
}

void AIComponent::SerializePersistent(CSerializerObject* serializer, u32)
{
    serializer->Serialize("health", m_health);
}

const AIComponent_Template* AIComponent::getAITemplate() const
{
    return getTemplateAs<AIComponent_Template>();
}

void AIComponent::deleteBehaviors()
{
    m_currentBehavior = nullptr;
    m_previousBehavior = nullptr;
    for (AIBehavior*& behavior : m_behaviors)
    {
        delete behavior;
        behavior = nullptr;
    }
    m_behaviors.clear();
}

void AIComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    resetAI();
    const AIComponent_Template* aiTemplate = getAITemplate();
    if (m_actor == nullptr)
        return;
    if (aiTemplate != nullptr && aiTemplate->m_randomScaleVariation != 0.0f)
    {
        const f32 r = Seeder::getSharedSeeder().getFloat();
        const f32 factor = 1.0f + aiTemplate->m_randomScaleVariation * (2.0f * r - 1.0f);
        const Vec2d scale = m_actor->getScale();
        m_actor->setScale(Vec2d(scale.x * factor, scale.y * factor));
    }
    registerObjects();
    m_animLightComponent = m_actor->GetComponent<AnimLightComponent>();
    m_animatedComponent = m_actor->GetComponent<AnimatedComponent>();
    m_phantomComponent = m_actor->GetComponent<PhantomComponent>();
    m_fxController = m_actor->GetComponent<FXControllerComponent>();
    m_soundComponent = m_actor->GetComponent<SoundComponent>();
    m_fxBankComponent = m_actor->GetComponent<FxBankComponent>();
    if (m_animatedComponent != nullptr)
        m_animatedComponent->setInputUpdater(this);
    if (m_soundComponent != nullptr)
        m_soundComponent->setInputUpdater(this);
    if (m_fxBankComponent != nullptr)
        m_fxBankComponent->setInputUpdater(this);
    for (AIBehavior* behavior : m_behaviors)
        if (behavior != nullptr)
            behavior->init(m_actor, this);
    m_behaviorsInitialized = true;
    m_actor->registerEvent(EventQueryIsDead::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSequenceActorActivate::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventChangeBehaviourQuery::GetClassCRCStatic(), this);
}

void AIComponent::onFinalizeLoad()
{
    for (AIBehavior* behavior : m_behaviors)
        if (behavior != nullptr)
            behavior->onFinalizeLoad();
}

void AIComponent::onResourceReady()
{
    for (AIBehavior* behavior : m_behaviors)
        if (behavior != nullptr)
            behavior->onResourceReady();
}

void AIComponent::validate(bool& ok)
{
    ok = true;
    for (AIBehavior* behavior : m_behaviors)
        if (behavior != nullptr)
            behavior->validate(ok);
}

void AIComponent::onStartDestroy(bool)
{
    // The running behaviour is not deactivated on the way out.
    m_currentBehavior = nullptr;
    m_previousBehavior = nullptr;
    resetAI();
    unregisterObjects();
    for (AIBehavior* behavior : m_behaviors)
        if (behavior != nullptr)
            behavior->onStartDestroy();
    if (m_animatedComponent != nullptr && m_animatedComponent->getInputUpdater() == this)
        m_animatedComponent->setInputUpdater(nullptr);
    if (m_soundComponent != nullptr)
        m_soundComponent->setInputUpdater(nullptr);
    if (m_fxBankComponent != nullptr && m_fxBankComponent->getInputUpdater() == this)
        m_fxBankComponent->setInputUpdater(nullptr);
}

void AIComponent::onActorClearComponents()
{
    m_currentBehavior = nullptr;
    m_previousBehavior = nullptr;
    for (AIBehavior*& behavior : m_behaviors)
    {
        if (behavior == nullptr)
            continue;
        behavior->onActorClearComponents();
        delete behavior;
        behavior = nullptr;
    }
    m_behaviors.clear();
}

void AIComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (m_currentBehavior != nullptr)
        m_currentBehavior->onActorBecomeActive();
    registerObjects();
}

void AIComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    if (m_currentBehavior != nullptr)
        m_currentBehavior->onActorBecomeInactive();
    unregisterObjects();
}

void AIComponent::onDepthChanged(f32 oldDepth, f32 newDepth)
{
    if (m_registered && AIManager::s_instance != nullptr && m_actor != nullptr)
        AIManager::s_instance->changeDepth(m_actor->getRef(), DepthRange(oldDepth), DepthRange(newDepth));
}

void AIComponent::onForceMove()
{
    if (m_currentBehavior != nullptr)
        m_currentBehavior->onForceMove();
}

void AIComponent::registerObjects()
{
    const AIComponent_Template* aiTemplate = getAITemplate();
    if (m_actor == nullptr || aiTemplate == nullptr || m_registered || !aiTemplate->m_registerToAIManager)
        return;
    // Not while the actor is inactive or held from updating.
    if (!m_actor->hasStatus(Pickable::Status_Active) || !m_actor->isRunning())
        return;
    AIManager::registerActorFaction(*m_actor, m_faction);
    m_registered = true;
}

void AIComponent::unregisterObjects()
{
    const AIComponent_Template* aiTemplate = getAITemplate();
    if (!m_registered || aiTemplate == nullptr || !aiTemplate->m_registerToAIManager)
        return;
    if (m_actor != nullptr)
        AIManager::unregisterActor(*m_actor);
    m_registered = false;
}

void AIComponent::setFaction(u32 faction)
{
    m_faction = faction;
    const AIComponent_Template* aiTemplate = getAITemplate();
    if (!m_registered || aiTemplate == nullptr || !aiTemplate->m_registerToAIManager || m_actor == nullptr)
        return;
    AIManager::setActorFaction(*m_actor, faction);
}

void AIComponent::resetAI()
{
    if (const AIComponent_Template* aiTemplate = getAITemplate())
    {
        setFaction(aiTemplate->m_faction);
        m_health = aiTemplate->m_health;
    }
    AIBehavior* old = m_currentBehavior;
    if (old != nullptr)
        old->onDeactivate();
    m_previousBehavior = old;
    m_currentBehavior = nullptr;
}

void AIComponent::Update(f32 dt)
{
    if (m_paused || m_actor == nullptr)
        return;
    if (const PhysWorld* world = PhysWorld::getptr())
        m_gravity = world->getGravity(m_actor->get2DPos(), m_actor->getDepth());
    const f32 length = std::sqrt(m_gravity.x * m_gravity.x + m_gravity.y * m_gravity.y);
    m_gravityDir = length > 1e-5f ? Vec2d(m_gravity.x / length, m_gravity.y / length) : Vec2d(0.0f, 0.0f);
    if (m_currentBehavior != nullptr)
        m_currentBehavior->update(dt);
}

void AIComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventQueryIsDead::GetClassCRCStatic()))
    {
        auto* query = static_cast<EventQueryIsDead*>(event);
        query->setIsDead(m_health <= 0);
        query->setLastHitPos(m_posAtLastHit);
    }
    else if (event->IsClassCRC(EventSequenceActorActivate::GetClassCRCStatic()))
    {
        m_paused = static_cast<const EventSequenceActorActivate*>(event)->getControlled();
    }
    else if (event->IsClassCRC(EventChangeBehaviourQuery::GetClassCRCStatic()))
    {
        auto* query = static_cast<EventChangeBehaviourQuery*>(event);
        AIBehavior* target = query->getBehavior();
        if (target == nullptr)
            target = getBehaviorFromName(query->getBehaviorName());
        if (target != nullptr && onChangeBehaviorQuery(target))
        {
            setBehavior(target, query->getForceRestart());
            query->setChanged(m_currentBehavior == target);
        }
    }
    else if (event->IsClassCRC(EventSetOriginalSender::GetClassCRCStatic()))
    {
        for (AIBehavior* behavior : m_behaviors)
            if (behavior != nullptr)
                behavior->onEvent(event);
    }
    // The current behaviour sees every event, the queries above included.
    if (m_currentBehavior != nullptr)
        m_currentBehavior->onEvent(event);
}

void AIComponent::updateAnimInput()
{
    if (m_animatedComponent != nullptr)
    {
        // Inputs the graph lacks are skipped by the animated component.
        m_animatedComponent->setInput(StringID(Input_RandomN), m_randomAnimNumber);
        m_animatedComponent->setInput(StringID(Input_Faction), m_faction);
        m_animatedComponent->setInput(StringID(Input_Health), static_cast<u32>(m_health));
    }
    if (m_currentBehavior != nullptr)
        m_currentBehavior->updateAnimInputs();
}

void AIComponent::updateSoundInput()
{
    if (m_currentBehavior != nullptr)
        m_currentBehavior->updateSoundInputs();
}

bool AIComponent::onChangeBehaviorQuery(AIBehavior* behavior)
{
    for (const AIBehavior* owned : m_behaviors)
        if (owned == behavior)
            return behavior != nullptr;
    return false;
}

void AIComponent::setBehavior(AIBehavior* behavior, bool restart)
{
    if (behavior == nullptr || (behavior == m_currentBehavior && !restart))
        return;
    if (m_currentBehavior != nullptr && m_currentBehavior->isExtern() && m_actor != nullptr)
    {
        EventChangeExternBhvValidationQuery query;
        query.setBehaviorName(behavior->getName());
        query.setValid(true);
        query.setExternFinished(false);
        query.setExternFinishedFlagged(false);
        m_actor->onEvent(&query);
        if (!query.getValid())
            return;
    }
    AIBehavior* old = m_currentBehavior;
    if (old != nullptr)
        old->onDeactivate();
    m_previousBehavior = old;
    m_currentBehavior = behavior;
    behavior->onActivate();
}

void AIComponent::onBehaviorFinished()
{
    if (m_currentBehavior != nullptr && m_currentBehavior->isExtern())
        onBehaviorExternFinished(false);
}

void AIComponent::onBehaviorExternFinished(bool interrupted)
{
    if (m_currentBehavior == nullptr || m_actor == nullptr)
        return;
    AIBehavior* previous = m_previousBehavior;
    EventChangeExternBhvValidationQuery query;
    query.setBehaviorName(previous != nullptr ? previous->getName() : StringID(StringID::InvalidId));
    query.setValid(true);
    query.setExternFinished(!interrupted);
    query.setExternFinishedFlagged(interrupted);
    m_actor->onEvent(&query);
    if (query.getValid() && previous != nullptr)
        setBehavior(previous, false);
}

AIBehavior* AIComponent::createAiBehavior(const TemplateAIBehavior* behaviorTemplate)
{
    if (behaviorTemplate == nullptr)
        return nullptr;
    AIBehavior* behavior = behaviorTemplate->createAIBehavior();
    if (behavior == nullptr)
        return nullptr;
    m_behaviors.push_back(behavior);
    behavior->setTemplate(behaviorTemplate);
    return behavior;
}

AIBehavior* AIComponent::createAndAddAiBehaviorExtern(const TemplateAIBehavior* behaviorTemplate)
{
    AIBehavior* behavior = createAiBehavior(behaviorTemplate);
    if (behavior == nullptr)
        return nullptr;
    behavior->setExtern(true);
    if (m_behaviorsInitialized)
        behavior->init(m_actor, this);
    return behavior;
}

AIBehavior* AIComponent::getBehaviorFromName(const StringID& name) const
{
    if (!name.isValid())
        return nullptr;
    for (AIBehavior* behavior : m_behaviors)
        if (behavior != nullptr && behavior->getTemplate() != nullptr && behavior->getTemplate()->m_name == name)
            return behavior;
    return nullptr;
}

void AIComponent::computeRandomAnimNumber()
{
    m_randomAnimNumber = Seeder::getSharedSeeder().getFloat();
}

void AIComponent::receiveHit(HitStim* stim, bool useLevelDamage, u32 damage)
{
    if (stim == nullptr)
        return;
    receiveHit(ActorRef(stim->getSender()), stim->getHitLevel(), stim->getDirection(), stim->getHitPos(),
               useLevelDamage, damage);
}

void AIComponent::receiveHit(ActorRef attacker, u32 level, const Vec2d& dir, const Vec3d& pos, bool useLevelDamage,
                             u32 damage)
{
    const AIComponent_Template* aiTemplate = getAITemplate();
    const u32 levelCount = aiTemplate != nullptr ? aiTemplate->m_damageLevels.size() : 0u;
    // An empty table has no last entry: the level stays as given and no level
    // damage is taken.
    if (levelCount > 0 && level > levelCount - 1)
        level = levelCount - 1;
    m_lastAttacker = attacker;
    m_lastHitLevel = level;
    m_lastHitDir = dir;
    m_lastHitPos = pos;
    if (m_actor != nullptr)
        m_posAtLastHit = m_actor->getPos();
    const CheatManager* cheats = Singletons::m_this != nullptr ? Singletons::m_this->m_cheatManager : nullptr;
    if (cheats != nullptr && cheats->isEnemyNoDamage())
        return;
    u32 amount = damage;
    if (useLevelDamage)
    {
        if (levelCount == 0)
        {
            ZOR_LOG_WARNING("AIComponent: a level hit on an actor without damage levels does no damage");
            return;
        }
        amount = aiTemplate->m_damageLevels[level];
    }
    // Subtracted in 64 bits: an amount above the i32 range taken as a signed
    // 32-bit value would heal the actor (or overflow) instead of killing it.
    const i64 health = static_cast<i64>(m_health) - static_cast<i64>(amount);
    m_health = health < 0 ? 0 : static_cast<i32>(health);
}
} // namespace ZOR
