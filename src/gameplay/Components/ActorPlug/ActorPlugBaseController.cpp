#include "gameplay/Components/ActorPlug/ActorPlugBaseController.h"

#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/ActorPlug/ActorPlugComponent.h"
#include "gameplay/Components/ActorPlug/ActorPlugPlayableController.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/StateMachine/BasicStateMachine.h"
#include "gameplay/Managers/AIManager.h"

namespace ZOR
{
namespace
{
ObjectFactory* s_plugControllers = nullptr;
ObjectFactory* s_plugControllerTemplates = nullptr;
} // namespace

void setActorPlugControllerFactories(ObjectFactory* controllers, ObjectFactory* controllerTemplates)
{
    s_plugControllers = controllers;
    s_plugControllerTemplates = controllerTemplates;
}

void registerActorPlugControllerClasses(ObjectFactory& controllers)
{
    controllers.RegisterObject<ActorPlugPlayableController>(ActorPlugPlayableController::GetClassCRCStatic());
    controllers.RegisterObject<ActorPlugAIController>(ActorPlugAIController::GetClassCRCStatic());
}

void registerActorPlugControllerTemplateClasses(ObjectFactory& controllerTemplates)
{
    controllerTemplates.RegisterObject<ActorPlugPlayableController_Template>(
        ActorPlugPlayableController_Template::GetClassCRCStatic());
    controllerTemplates.RegisterObject<ActorPlugAIController_Template>(
        ActorPlugAIController_Template::GetClassCRCStatic());
}

ObjectFactory* getActorPlugControllerFactory()
{
    if (s_plugControllers != nullptr)
        return s_plugControllers;
    static ObjectFactory* factory = []
    {
        ObjectFactory* made = new (MemoryId::mId_Factory) ObjectFactory("actorPlugController");
        if (made != nullptr)
            registerActorPlugControllerClasses(*made);
        return made;
    }();
    return factory;
}

ObjectFactory* getActorPlugControllerTemplateFactory()
{
    if (s_plugControllerTemplates != nullptr)
        return s_plugControllerTemplates;
    static ObjectFactory* factory = []
    {
        ObjectFactory* made = new (MemoryId::mId_Factory) ObjectFactory("actorPlugControllerTemplate");
        if (made != nullptr)
            registerActorPlugControllerTemplateClasses(*made);
        return made;
    }();
    return factory;
}

void ActorPlugBaseController_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("plugId", m_plugId);
    serializer->Serialize("controllerId", m_controllerId);
    serializer->Serialize("stateOnActivate", m_stateOnActivate);
    serializer->Serialize("faction", m_faction);
    serializer->Serialize("slot", m_slot);
}

void ActorPlugAIController_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorPlugBaseController_Template");
    ActorPlugBaseController_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorPlugBaseController_Template");
}

ActorPlugBaseController* ActorPlugAIController_Template::createActorPlugController() const
{
    return ActorPlugAIController::CreateNewObjectStatic();
}

void ActorPlugBaseController::SerializeImpl(CSerializerObject*, u32) {}

void ActorPlugAIController::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorPlugBaseController");
    ActorPlugBaseController::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorPlugBaseController");
}

ActorPlugBaseController::~ActorPlugBaseController()
{
    if (m_active && m_actor != nullptr)
        AIManager::unregisterActor(*m_actor);
}

void ActorPlugBaseController::initialize(const ActorPlugBaseController_Template* tpl, Actor* owner,
                                         ActorPlugComponent* component)
{
    m_template = tpl;
    m_actor = owner;
    m_component = component;
    m_stateMachine = component != nullptr ? &component->getStateMachine() : nullptr;
    m_interface = component != nullptr ? &component->getInterface() : nullptr;
    m_stickToPolyline = owner != nullptr ? owner->GetComponent<StickToPolylinePhysComponent>() : nullptr;
    onActorLoaded();
}

void ActorPlugBaseController::onControllerActivate()
{
    if (m_template != nullptr && m_template->m_stateOnActivate.isValid() && m_stateMachine != nullptr)
        m_stateMachine->changeState(m_template->m_stateOnActivate.getId());
    m_active = true;
    if (m_actor != nullptr)
        AIManager::registerActorFaction(*m_actor, m_template != nullptr ? m_template->m_faction : 1u);
}

void ActorPlugBaseController::onControllerInactivate()
{
    m_active = false;
    if (m_actor != nullptr)
        AIManager::unregisterActor(*m_actor);
}

void ActorPlugBaseController::update(f32 dt)
{
    if (m_stateMachine != nullptr)
        m_stateMachine->update(dt);
}

void ActorPlugBaseController::unplug(u32 slot)
{
    if (m_interface != nullptr)
        m_interface->unplugRequest(slot);
}
} // namespace ZOR
