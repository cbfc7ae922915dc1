#include "gameplay/Components/AI/BTAIComponent.h"

#include "core/log/Log.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/events/SequenceEvents.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/AIManager.h"

#include <cmath>

namespace ZOR
{
// ---- BTAIComponent

BTAIComponent::~BTAIComponent()
{
    destroyTree();
}

void BTAIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("EntityComponent");
    EntityComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("EntityComponent");
}

const BTAIComponent_Template* BTAIComponent::getBTTemplate() const
{
    return getTemplateAs<BTAIComponent_Template>();
}

void BTAIComponent::destroyTree()
{
    BehaviorTree::destroyInstance(m_tree);
    m_tree = nullptr;
}

void BTAIComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    EntityComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_physComponent = m_actor->GetComponent<StickToPolylinePhysComponent>();
    m_animComponent = m_actor->GetComponent<AnimatedComponent>();
    if (m_animComponent != nullptr)
        m_animComponent->setInputUpdater(this);
    const BTAIComponent_Template* btTemplate = getBTTemplate();
    destroyTree();
    if (btTemplate != nullptr)
    {
        m_tree = btTemplate->createTreeInstance();
        setFaction(btTemplate->m_faction);
    }
    m_actor->registerEvent(EventDetach::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSequenceActorActivate::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventBlockedByPolyline::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventStickOnPolylineUpdate::GetClassCRCStatic(), this);
}

void BTAIComponent::onFinalizeLoad()
{
    const BTAIComponent_Template* btTemplate = getBTTemplate();
    if (m_tree != nullptr && btTemplate != nullptr)
        m_tree->init(&btTemplate->m_treeTemplate, m_actor);
}

void BTAIComponent::onStartDestroy(bool)
{
    if (m_animComponent != nullptr && m_animComponent->getInputUpdater() == this)
        m_animComponent->setInputUpdater(nullptr);
    destroyTree();
}

void BTAIComponent::onBecomeActive()
{
    if (m_tree != nullptr)
        m_tree->onBecomeActive();
    registerObjects();
}

void BTAIComponent::onBecomeInactive()
{
    if (m_tree != nullptr)
        m_tree->onBecomeInactive();
    unregisterObjects();
}

void BTAIComponent::registerObjects()
{
    const BTAIComponent_Template* btTemplate = getBTTemplate();
    if (m_actor == nullptr || btTemplate == nullptr || m_registered || !btTemplate->m_registerToAIManager)
        return;
    if (!m_actor->hasStatus(Pickable::Status_Active) || isPausedRec(m_actor))
        return;
    AIManager::registerActorFaction(*m_actor, m_faction);
    m_registered = true;
}

void BTAIComponent::unregisterObjects()
{
    const BTAIComponent_Template* btTemplate = getBTTemplate();
    if (!m_registered || btTemplate == nullptr || !btTemplate->m_registerToAIManager)
        return;
    if (m_actor != nullptr)
        AIManager::unregisterActor(*m_actor);
    m_registered = false;
}

void BTAIComponent::setFaction(u32 faction)
{
    m_faction = faction;
    const BTAIComponent_Template* btTemplate = getBTTemplate();
    if (!m_registered || btTemplate == nullptr || !btTemplate->m_registerToAIManager || m_actor == nullptr)
        return;
    AIManager::setActorFaction(*m_actor, faction);
}

void BTAIComponent::onDepthChanged(f32 oldDepth, f32 newDepth)
{
    if (m_registered && AIManager::s_instance != nullptr && m_actor != nullptr)
        AIManager::s_instance->changeDepth(m_actor->getRef(), DepthRange(oldDepth), DepthRange(newDepth));
}

void BTAIComponent::Update(f32 dt)
{
    m_randomValue = Seeder::getSharedSeeder().getFloat();
    if (!m_pausedBySequence && m_tree != nullptr)
        m_tree->update(dt);
}

void BTAIComponent::updateAnimInput()
{
    if (m_animComponent == nullptr)
        return;
    if (m_physComponent != nullptr && m_actor != nullptr)
    {
        const Vec2d& v = m_physComponent->getSpeed();
        const Vec2d& g = m_physComponent->getCurrentGravityDir();
        Vec2d facing(std::cos(m_actor->getAngle()), std::sin(m_actor->getAngle()));
        if (m_actor->isFlipped())
            facing = Vec2d(-facing.x, -facing.y);
        const f32 across = g.x * v.y - v.x * g.y;
        const f32 facingSide = g.x * facing.y - facing.x * g.y;
        f32 speedX = std::fabs(across);
        if ((across >= 0.0f) != (facingSide >= 0.0f))
            speedX = -speedX;
        m_animComponent->setInput(StringID(Input_Speed), std::sqrt(v.x * v.x + v.y * v.y));
        m_animComponent->setInput(StringID(Input_SpeedX), speedX);
        m_animComponent->setInput(StringID(Input_SpeedY), -(v.x * g.x + v.y * g.y));
    }
    m_animComponent->setInput(StringID(Input_Random), m_randomValue);
    if (m_tree != nullptr)
        m_tree->updateAnimInput();
}

void BTAIComponent::onEvent(Event* event)
{
    EntityComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventDetach::GetClassCRCStatic()))
    {
        if (m_physComponent == nullptr)
            return;
        const EventDetach* detach = static_cast<const EventDetach*>(event);
        const ObjectRef polyline = detach->getPolyline();
        const u32 edge = detach->getEdgeIndex();
        if ((!polyline.isValid() || polyline == m_physComponent->getStickedPolylineRef()) &&
            (edge == k_noEdge || edge == m_physComponent->getStickedEdgeIndex()))
            m_physComponent->unstick(false);
    }
    else if (event->IsClassCRC(EventSequenceActorActivate::GetClassCRCStatic()))
    {
        m_pausedBySequence = static_cast<const EventSequenceActorActivate*>(event)->getControlled();
    }
    else if (event->IsClassCRC(EventBlockedByPolyline::GetClassCRCStatic()))
    {
        processBlockedByPolylineEvent(static_cast<EventBlockedByPolyline*>(event));
    }
    else if (event->IsClassCRC(EventStickOnPolylineUpdate::GetClassCRCStatic()))
    {
        processStickToPolylineUpdate(static_cast<EventStickOnPolylineUpdate*>(event));
    }
}

// ---- BTAIComponent_Template

void BTAIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("EntityComponent_Template");
    EntityComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("EntityComponent_Template");
    if (serializer->OpenGroup("treeTemplate"))
    {
        m_treeTemplate.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("registerToAIManager", m_registerToAIManager);
    serializer->Serialize("faction", m_faction);
}

void BTAIComponent_Template::onTemplateLoaded(bool hotReload)
{
    EntityComponent_Template::onTemplateLoaded(hotReload);
    m_blob.clear();
    // A child reference that names no template is refused here (an instance
    // read from the blob would pair its children with the wrong templates),
    // and so are references looping back or nesting without end.
    if (m_treeTemplate.getNodeFromRef(m_treeTemplate.m_root) != nullptr &&
        !m_treeTemplate.onTemplateLoaded(hotReload, m_actorTemplate))
    {
        ZOR_LOG_ERROR("behaviour tree: the tree template is refused; its actors get no tree");
        return;
    }
    // A blob that cannot be written is logged and left empty, so that the
    // actors get no tree, as for a refused template.
    static_cast<void>(BehaviorTree::writeInstanceBlob(m_treeTemplate, m_blob));
}

void BTAIComponent_Template::onTemplateDelete(bool hotReload)
{
    m_treeTemplate.onTemplateDelete(hotReload);
    m_blob = ArchiveMemory();
    EntityComponent_Template::onTemplateDelete(hotReload);
}

BehaviorTree* BTAIComponent_Template::createTreeInstance() const
{
    return BehaviorTree::createInstanceFromBlob(m_blob);
}
} // namespace ZOR
