#pragma once

#include "core/container/vector.h"
#include "core/error/Assert.h"
#include "core/object/IRTTIObject.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/events/IEventListener.h"
#include "engine/picking/Pickable.h"

// Actor components: every behaviour of an actor lives in one. A component is
// the pair of a runtime object (ActorComponent, one per actor) and a shared
// template (ActorComponent_Template, one per entry of an actor template). The
// template creates the component; the actor gives it its template and its
// actor, calls its hooks in the actor's component order and sorts it into its
// update and draw lists from the answers of needsUpdate / needsDraw /
// needsDraw2D, read once at load. Components are event listeners: the address
// of their IEventListener part is what event registries hold.
//
// Every default hook is empty so that the actor can call every hook on every
// component without testing.

namespace ZOR
{
class Actor;
class Actor_Template;
class ObjectFactory;
class ActorComponent_Template;
class CSerializerObject;
class Event;
class GhostRecorderInfoBase;
class Vec2d;
class Vec3d;
class View;
class World;

class ActorComponent : public IRTTIObject, public IEventListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ActorComponent, IRTTIObject, 0x9F18A5D3u)

public:
    // Components are made through the class factories, so they allocate in
    // the factory category like every other class data creates.

    ActorComponent() = default;
    ~ActorComponent() override = default;

    ActorComponent(const ActorComponent&) = delete;
    ActorComponent& operator=(const ActorComponent&) = delete;

    // ---- virtual operations, in slot order (after the identity family)
    virtual bool needsUpdate() const = 0;
    virtual bool needsDraw() const = 0;
    virtual bool needsDraw2D() const = 0;
    // A component answering true makes its actor 2D.
    virtual bool is2D() const { return needsDraw2D(); }
    virtual bool needsDraw2DNoScreenRatio() const = 0;
    virtual bool keepAlive() { return false; }
    virtual void teleportTo(const Vec3d&) {}
    // dt is the actor's step times the actor's time factor.
    virtual void Update(f32 dt) { (void)dt; }
    virtual void onWorldUpdate() {}
    virtual void batchPrimitives(const vector<View*>&) {}
    virtual void batchPrimitives2D(const vector<View*>&) {}
    virtual void onForceMove() {}
    virtual void onSceneActive() {}
    virtual void onSceneInactive() {}
    // Derived components register their events on the actor here.
    virtual void onActorLoaded(Pickable::HotReloadType) {}
    virtual void onFinalizeLoad() {}
    virtual void onStartDestroy(bool) {}
    virtual void onCheckpointLoaded() {}
    virtual void SerializePersistent(CSerializerObject*, u32) {}
    virtual void onPersistentLoaded() { onCheckpointLoaded(); }
    virtual void onBecomeActive() {}
    virtual void onBecomeInactive() {}
    virtual void onDepthChanged(f32 oldDepth, f32 newDepth)
    {
        (void)oldDepth;
        (void)newDepth;
    }
    virtual void onScaleChanged(const Vec2d& oldScale, const Vec2d& newScale)
    {
        (void)oldScale;
        (void)newScale;
    }
    virtual void onFlipChanged() {}
    virtual void onPosChanged(const Vec3d& oldPos, const Vec3d& newPos)
    {
        (void)oldPos;
        (void)newPos;
    }
    virtual void onActorClearComponents() {}
    virtual bool isActorDestructionValidated() { return true; }
    virtual void onApplyGhost(GhostRecorderInfoBase*) {}
    virtual void onRecordGhost(GhostRecorderInfoBase*) {}
    // Lets a component adjust the position a bind is about to give its actor.
    virtual void preUpdatePos(Vec3d&) {}
    // Hands networked events to the global forwarder; nothing otherwise.
    void onEvent(Event* event) override;
    virtual bool onEventOnMaster(Event*, bool) { return true; }
    virtual bool onEventOnReplica(Event*, bool) { return true; }
    virtual void onUnloadResources() {}
    virtual void onResourceLoaded() {}
    virtual void onResourceReady() {}
    virtual void validate(bool& ok) { ok = true; }
    virtual void setUpdateDisabled(bool disabled) { m_updateDisabled = disabled; }

    // ---- non-virtual
    void setTemplate(const ActorComponent_Template* componentTemplate) { m_template = componentTemplate; }
    const ActorComponent_Template* getTemplate() const { return m_template; }
    // The template as the class T this component reads. The template class
    // that created the component is the one the actor gives it, so a template
    // of another class is a fault of this program, asserted. Null without
    // template.
    template <class T>
    const T* getTemplateAs() const;
    void setActor(Actor* actor) { m_actor = actor; }
    Actor* GetActor() const { return m_actor; }
    Actor* getActor() const { return m_actor; }
    bool isUpdateDisabled() const { return m_updateDisabled; }
    // The world of the owning actor, null without one.
    World* getWorld() const;
    static const char* getObjName() { return nullptr; }
    // Stores a reference to another actor in persistent data (defined with
    // the actors manager's persistence code).
    static void SerializePersistentActorRef(CSerializerObject* serializer, u32 flags, const char* name, ActorRef& ref,
                                            const ActorComponent* owner);

protected:
    Actor* m_actor = nullptr;
    const ActorComponent_Template* m_template = nullptr;
    bool m_updateDisabled = false;
};

class ActorComponent_Template : public TemplateObjBase
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ActorComponent_Template, TemplateObjBase, 0x8DA3A87Au)

public:
    ActorComponent_Template() = default;
    ~ActorComponent_Template() override = default;

    ActorComponent_Template(const ActorComponent_Template&) = delete;
    ActorComponent_Template& operator=(const ActorComponent_Template&) = delete;

    // A new component of the matching class with its defaults (component
    // memory category); the actor sets its template.
    virtual ActorComponent* createComponent() const = 0;
    // The class id of the component createComponent makes.
    virtual u32 getComponentClassCRC() const = 0;
    virtual void onTemplateLoaded(bool) {}
    virtual void onTemplateDelete(bool) {}

    const Actor_Template* getActorTemplate() const { return m_actorTemplate; }
    void setActorTemplate(const Actor_Template* actorTemplate) { m_actorTemplate = actorTemplate; }
    static const char* getObjName() { return nullptr; }

protected:
    const Actor_Template* m_actorTemplate = nullptr;
};

template <class T>
const T* ActorComponent::getTemplateAs() const
{
    ZOR_ASSERT_MSG(m_template == nullptr || m_template->IsClassCRC(T::GetClassCRCStatic()),
                   "a component's template is not of the class the component reads");
    return static_cast<const T*>(m_template);
}

// Declares, inside a component template class T_Template, the two creation
// hooks for its component class C.
#define ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ComponentClass)                                                        \
public:                                                                                                                \
    ::ZOR::ActorComponent* createComponent() const override                                                            \
    {                                                                                                                  \
        return ComponentClass::CreateNewObjectStatic();                                                                \
    }                                                                                                                  \
    ::ZOR::u32 getComponentClassCRC() const override                                                                   \
    {                                                                                                                  \
        return ComponentClass::GetClassCRCStatic();                                                                    \
    }                                                                                                                  \
                                                                                                                       \
public:

// The factories that cooked actors and actor templates create components and
// component templates from (those of the game interface). Null until the game
// interface made them; actors then read no components.
ObjectFactory* getComponentFactory();
ObjectFactory* getComponentTemplateFactory();
// Sets both (the game interface at start-up, tests).
void setComponentFactories(ObjectFactory* components, ObjectFactory* componentTemplates);
} // namespace ZOR
