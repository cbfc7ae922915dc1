#pragma once

#include "core/object/IRTTIObject.h"
#include "core/string/StringID.h"
#include "core/types.h"

// Plug controllers: what an actor with a plug component does while a
// controller is current in one of its slots. The component owns one
// controller per controller template and makes current the one whose plug
// id matches the plug that arrived (or its default controller). While
// active, a controller keeps the actor registered with the AI manager under
// its faction, and its update runs the component's state machine.

namespace ZOR
{
class Actor;
class ActorPlugBaseController;
class ActorPlugComponent;
class ActorPlugInterface;
class Event;
class ObjectFactory;
class StickToPolylinePhysComponent;
class WithAnimStateMachine;

// The factories cooked plug components read their controller templates and
// controllers through; the game interface installs its own, otherwise one
// holding this library's classes is made.
void setActorPlugControllerFactories(ObjectFactory* controllers, ObjectFactory* controllerTemplates);
ObjectFactory* getActorPlugControllerFactory();
ObjectFactory* getActorPlugControllerTemplateFactory();
// Registers the controller classes (controllers) or their templates.
void registerActorPlugControllerClasses(ObjectFactory& controllers);
void registerActorPlugControllerTemplateClasses(ObjectFactory& controllerTemplates);

class ActorPlugBaseController_Template : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ActorPlugBaseController_Template, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    // A new controller of the template's class.
    virtual ActorPlugBaseController* createActorPlugController() const = 0;

    // The plug id this controller answers for.
    StringID m_plugId;
    // The controller's name (activation by id, the default controller).
    StringID m_controllerId;
    // State entered on activation; none when invalid.
    StringID m_stateOnActivate;
    // Faction in the AI manager while active.
    u32 m_faction = 1;
    // Slot the controller applies to; 0xFFFFFFFF: any.
    u32 m_slot = 0xFFFFFFFFu;
};

class ActorPlugBaseController : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ActorPlugBaseController, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    ActorPlugBaseController() = default;
    // Still active: the actor leaves the AI manager.
    ~ActorPlugBaseController() override;
    ActorPlugBaseController(const ActorPlugBaseController&) = delete;
    ActorPlugBaseController& operator=(const ActorPlugBaseController&) = delete;

    // Stores the references, caches the movement component, then
    // onActorLoaded.
    void initialize(const ActorPlugBaseController_Template* tpl, Actor* owner, ActorPlugComponent* component);

    virtual void onActorLoaded() {}
    virtual void onFinalizeLoad() {}
    virtual void onEvent(Event* event) { (void)event; }
    virtual void onControllerActivate();
    virtual void onControllerInactivate();
    // Runs the component's state machine.
    virtual void update(f32 dt);
    virtual bool isAlwaysActive() const { return false; }
    virtual bool canPlug() const { return true; }
    virtual bool readyToPlug() const { return true; }
    // Ends the plug in the slot through the interface.
    virtual void unplug(u32 slot);

    const ActorPlugBaseController_Template* getTemplate() const { return m_template; }
    bool isActive() const { return m_active; }

protected:
    const ActorPlugBaseController_Template* m_template = nullptr;
    Actor* m_actor = nullptr;
    ActorPlugComponent* m_component = nullptr;
    WithAnimStateMachine* m_stateMachine = nullptr;
    ActorPlugInterface* m_interface = nullptr;
    StickToPolylinePhysComponent* m_stickToPolyline = nullptr;
    bool m_active = false;
};

// The base behaviour under its own class name.
class ActorPlugAIController : public ActorPlugBaseController
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ActorPlugAIController, ActorPlugBaseController)
    ZOR_DECLARE_SERIALIZE()
};

class ActorPlugAIController_Template : public ActorPlugBaseController_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ActorPlugAIController_Template, ActorPlugBaseController_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    ActorPlugBaseController* createActorPlugController() const override;
};
} // namespace ZOR
