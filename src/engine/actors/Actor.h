#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/object/ObjectFactory.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/actors/ActorComponent.h"
#include "engine/actors/Bind.h"
#include "engine/actors/BindHandler.h"
#include "engine/picking/Pickable.h"

// Actor: the placed game object, a pickable that owns an ordered list of
// components built from a shared Actor_Template. The actor keeps its
// components in template order, relays every life-cycle step to them in that
// order, keeps the per-frame lists of the components that update and draw,
// carries the per-actor event registry, its parent bind and a time factor.
//
// Life cycle: read from cooked data -> onLoaded (components matched to the
// template, onActorLoaded, registrations) -> onResourceLoaded (components
// onResourceLoaded, then onResourceReady) -> onFinalizeLoad -> onSceneActive
// -> update / drawing each frame -> onSceneInactive -> onStartDestroy ->
// onDestroy -> destructor.

namespace ZOR
{
class ActorHotReload;
class Bind;
class CSerializerObject;
class Event;
class GhostRecorderInfoBase;
class IEventListener;
class PhysShape;

class Actor_Template : public TemplatePickable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(Actor_Template, TemplatePickable, 0x1B857BCEu)
    ZOR_DECLARE_SERIALIZE()

public:
    using ComponentTemplateList = vector<ActorComponent_Template*, MemoryId::mId_Vector>;

    Actor_Template() = default;
    // Deletes the component templates unless the template lives in a
    // load-in-place block.
    ~Actor_Template() override;

    Actor_Template(const Actor_Template&) = delete;
    Actor_Template& operator=(const Actor_Template&) = delete;

    // The base's hook, then each component template gets this template as
    // owner and its onTemplateLoaded.
    bool onTemplateLoaded(bool keep) override;
    // Each component template's onTemplateDelete, then the base's hook.
    void onTemplateDelete(bool keep) override;
    void setLoadedInPlace() override;

    const ComponentTemplateList& getComponentTemplates() const { return m_componentTemplates; }
    bool getStartPaused() const { return m_startPaused; }
    bool getUseUpdateGroup0() const { return m_useUpdateGroup0; }
    bool getAlwaysActive() const { return m_alwaysActive; }

    // Cooked fields, public for the tools that build templates.
    ComponentTemplateList m_componentTemplates;
    bool m_unusedFlag = false;
    bool m_startPaused = false;
    bool m_useUpdateGroup0 = false;
    bool m_alwaysActive = false;
};

class Actor : public Pickable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(Actor, Pickable, 0x97CA628Bu)
    ZOR_DECLARE_SERIALIZE()

public:
    // Object kind of actors (BaseObject).
    static constexpr u32 ActorObjectKind = 4;
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Actor;

    // Bits of m_actorFlags.
    enum ActorFlags : u8
    {
        ActorFlag_ForwardToLinkChildren = 0x02,
        ActorFlag_Active = 0x04,
        ActorFlag_SceneActive = 0x08,
        ActorFlag_ComponentsLoaded = 0x10,
        ActorFlag_ComponentsFinalized = 0x20,
    };

    using ComponentList = vector<ActorComponent*, MemoryId::mId_Vector>;

    // One per event class registered on the actor: the class's factory
    // record and the listeners, in registration order.
    struct RegisteredEvent
    {
        const ObjectFactory::ClassInfo* eventClass = nullptr;
        SafeArray<IEventListener*, 8, MemoryId::mId_SafeArray> listeners;
    };
    using RegisteredEventList = vector<RegisteredEvent, MemoryId::mId_Vector>;

    Actor();
    ~Actor() override;

    // ---- overrides of Pickable
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void requestDestruction() override;
    void computeInitialWorldTransformFromSerializedData(Vec3d& pos, f32& angle, bool& flip,
                                                        Vec2d& scale) const override;
    void getParentWorldTransform(Vec3d& pos, f32& angle, bool& flip, Vec2d& scale) const override;
    void onLoaded(HotReloadType kind) override;
    void onFinalizeLoad(bool hotReload) override;
    void onStartDestroy(bool hotReload) override;
    void saveCheckpointData() override;
    void onDestroy(bool hotReload) override;
    void update(f32 dt) override;
    void onWorldUpdate() override;
    void batchPrimitives(const vector<View*>& views) override;
    void batchPrimitives2D(const vector<View*>& views) override;
    void onEvent(Event* event) override;
    void onSceneActive() override;
    void onSceneInactive() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    bool isStartPaused() const override;
    void replaceReinitDataByCurrent() override;
    const TemplatePickable* requestTemplateType(const Path& path) const override;
    void onResourceLoaded() override;
    void onResourceUnloaded() override;
    void onPosChanged(const Vec3d& oldPos) override;
    void onDepthChanged(f32 oldDepth) override;
    void onAnglePosChanged(f32 oldAngle, const Vec3d& oldPos) override;
    void onScaleChanged(const Vec2d& oldScale) override;
    void onFlipChanged() override;
    void requestTemplateType() override;

    // ---- slots added by the actor
    virtual void onLoadedCheckpoint();
    virtual void onLoadedPersistentData();
    virtual void onApplyGhost(GhostRecorderInfoBase* info);
    virtual void onRecordGhost(GhostRecorderInfoBase* info);
    virtual void hotReload(ActorHotReload& reload, HotReloadType kind);
    virtual void teleportTo(const Vec3d& pos);

    // ---- checkpoints and hot reload (defined with the actors manager's
    // checkpoint code)
    void postLoadCheckpointData();
    void fillHotReloadData(ActorHotReload& reload, bool finalizeLater, bool second);

    // ---- components
    // The first component, in component order, of the class T or a subclass.
    template <typename T>
    T* GetComponent() const
    {
        return static_cast<T*>(getComponentFromStaticClassCRC(T::GetClassCRCStatic()));
    }
    ActorComponent* getComponentFromStaticClassCRC(u32 classId) const;
    const ComponentList& getComponents() const { return m_components; }
    ComponentList& getComponentsForLoading() { return m_components; }
    const ComponentList& getUpdateComponents() const { return m_updateComponents; }
    const ComponentList& getDrawComponents() const { return m_drawComponents; }
    const ComponentList& getDraw2DComponents() const { return m_draw2DComponents; }
    // Takes ownership of a component (building actors in code); the actor
    // pairs it with its template entry at load.
    void addComponent(ActorComponent* component) { m_components.push_back(component); }
    void ClearComponents(bool deleteComponents, bool notify);
    const Actor_Template* getActorTemplate() const;

    // ---- per-actor event registry
    void registerEvent(u32 classId, IEventListener* listener);
    void unregisterEvent(u32 classId, IEventListener* listener);
    bool isEventRegistered(u32 classId, IEventListener* listener) const;
    const RegisteredEventList& getRegisteredEvents() const { return m_registeredEvents; }

    // ---- placement and moves
    Vec3d getBase() const;
    void onForceMove();
    void forceMoveSkipComponent(const Vec3d& pos, f32 angle, ActorComponent* skip);
    f32 getRadius() const { return m_radius; }
    void setRadius(f32 radius) { m_radius = radius; }
    f32 getTimeFactor() const { return m_timeFactor; }
    void setTimeFactor(f32 factor) { m_timeFactor = factor; }

    // ---- flags
    // True while the actor runs one of its own relays (update, drawing, event
    // dispatch, a life-cycle step): a destruction asked for meanwhile is
    // deferred to the world manager's next frame start.
    bool isRunningRelay() const { return m_runningDepth != 0; }
    u8 getActorFlags() const { return m_actorFlags; }
    bool hasActorFlag(u8 flag) const { return (m_actorFlags & flag) != 0; }
    // The enabled flag: a disabled actor is not updated nor drawn, and is
    // deactivated at its next world step; enabling an actor the world keeps
    // in update range (or one outside any world) activates it at once.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    PhysShape* getPhysShape() const { return m_physShape; }

    // ---- binds (defined in ActorBind.cpp)
    Bind* getParentBind() const { return m_parentBind; }
    Bind* getParentBindInitial() const { return m_parentBindInitial; }
    BindHandler& getBindHandler() { return m_bindHandler; }
    const BindHandler& getBindHandler() const { return m_bindHandler; }
    // The live actor the bind in force names, or null.
    Actor* getBoundParent() const;
    // Binds this actor to the parent at its current place (the seventh
    // argument is unused); nothing when the parent's frame is not available.
    void createParentBind(bool runtime, Actor* parent, Bind::Type type, u32 boneId, bool inheritFlip, bool inheritScale,
                          bool unused, bool destroyWithParent);
    // Takes the bind (owned from now on) and attaches to the parent it names.
    void setParentBind(Bind* bind, bool asInitial);
    // Detaches from the parent and deletes the bind in force.
    void unbindFromParent();
    // Detaches every child (runtimeOnly: only those with a run-time bind).
    void clearChildBinds(bool runtimeOnly);
    void updateWorldCoordinatesFromBoundParent();
    void updateWorldCoordinatesForBoundChildren(bool resetInitial);
    Vec3d getBoundWorldInitialPos(bool fromCurrentParent) const;
    void setBoundWorldInitialPos(const Vec3d& pos, bool useCurrentParent);
    void setBoundWorldPos(const Vec3d& pos);
    f32 getBoundWorldInitialAngle(bool fromCurrentParent) const;
    Vec3d getBoundLocalInitialPos() const;
    void setBoundLocalPos(const Vec3d& pos);
    void setBoundLocal2DPos(const Vec2d& pos);
    f32 getBoundLocalInitialAngle() const;
    void setBoundWorldAngle(f32 angle);
    void setBoundLocalAngle(f32 angle);

protected:
    // A world's reload processes the binds of its sub-scene actors again.
    friend class World;
    void onLoadProcessTemplate();
    void fixComponentsFromTemplate(const Actor_Template* actorTemplate);
    void onLoadPreProcessComponents();
    void onLoadProcessBind();
    // The initial bind as an optional object (a presence flag, then its fields).
    void serializeParentBind(CSerializerObject* serializer, u32 flags);
    void onLoadProcessComponents(HotReloadType kind);
    // Calls f on every component present, in template order, re-reading the
    // list at each step.
    template <typename F>
    void forEachComponent(F&& f)
    {
        RunningScope running(*this);
        for (u32 i = 0; i < m_components.size(); ++i)
        {
            if (ActorComponent* component = m_components[i])
                f(*component);
        }
    }
    void setActorFlag(u8 flag, bool on)
    {
        m_actorFlags = static_cast<u8>(on ? (m_actorFlags | flag) : (m_actorFlags & ~flag));
    }
    void clearRegistry();

    // Marks the actor as running a relay for the scope's length (nests).
    class RunningScope
    {
    public:
        explicit RunningScope(Actor& actor) : m_actor(actor) { ++m_actor.m_runningDepth; }
        ~RunningScope() { --m_actor.m_runningDepth; }
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;

    private:
        Actor& m_actor;
    };

    PhysShape* m_physShape = nullptr;
    ComponentList m_components;
    ComponentList m_updateComponents;
    ComponentList m_drawComponents;
    ComponentList m_draw2DComponents;
    RegisteredEventList m_registeredEvents;
    u8 m_actorFlags = 0;
    BindHandler m_bindHandler;
    Bind* m_parentBindInitial = nullptr;
    Bind* m_parentBind = nullptr;
    f32 m_radius = 0.0f;
    f32 m_timeFactor = 1.0f;
    bool m_enabled = true;
    // Depth of the relays running on this actor (see isRunningRelay).
    u16 m_runningDepth = 0;
};

// Registers Actor_Template in the engine's template factory (the factory the
// template database resolves "Actor_Template" through); once.
void registerActorTemplateClass();
} // namespace ZOR
