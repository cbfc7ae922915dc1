#include "engine/actors/Actor.h"

#include "core/error/Assert.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/GhostManager.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/LinkComponentHooks.h"
#include "engine/physics/PhysShapes.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"

#include <cmath>

namespace ZOR
{
namespace
{
// Flags of a serialization pass that leave the initial bind out.
constexpr u32 SkipBindFlags = 0x800u | 0x1000u;
constexpr f32 MinTimeFactorInput = 0.00001f;
constexpr f32 MinTimeFactor = 0.01f;

ObjectFactory* s_engineTemplateFactory = nullptr;

// The forwards to link children in progress, innermost first, each held by
// the frame that forwards (dispatch runs on the main thread only). Links read
// from level data may form a cycle (A links B, B links A), which would
// forward for ever: an actor does not forward an event it is already
// forwarding. An acyclic chain is followed to its end, up to
// MaxForwardDepth nested forwards: each link takes about 830 bytes of stack
// in the checked build (less in the shipped one), and a chain of 10500 links
// overflows the main thread's 8 MB stack there (9000 do not). The bound
// leaves half of it to the callers; past it the chain stops with an error.
struct LinkForward
{
    const Actor* actor;
    const Event* event;
    const LinkForward* outer;
};
constexpr u32 MaxForwardDepth = 4096;
const LinkForward* s_innermost = nullptr;
u32 s_forwardDepth = 0;

bool isForwarding(const Actor* actor, const Event* event)
{
    for (const LinkForward* f = s_innermost; f != nullptr; f = f->outer)
    {
        if (f->actor == actor && f->event == event)
            return true;
    }
    return false;
}
} // namespace

// ---------------------------------------------------------------- Actor_Template

Actor_Template::~Actor_Template()
{
    if (m_loadedInPlace)
        return;
    for (u32 i = 0; i < m_componentTemplates.size(); ++i)
    {
        delete m_componentTemplates[i];
        m_componentTemplates[i] = nullptr;
    }
}

void Actor_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplatePickable");
    TemplatePickable::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplatePickable");
    serializer->Serialize("unusedFlag", m_unusedFlag);
    serializer->Serialize("startPaused", m_startPaused);
    serializer->Serialize("useUpdateGroup0", m_useUpdateGroup0);
    serializer->Serialize("alwaysActive", m_alwaysActive);
    serializer->Serialize("COMPONENTS", m_componentTemplates, getComponentTemplateFactory(), flags);
}

bool Actor_Template::onTemplateLoaded(bool keep)
{
    const bool ok = TemplatePickable::onTemplateLoaded(keep);
    for (u32 i = 0; i < m_componentTemplates.size(); ++i)
    {
        if (ActorComponent_Template* entry = m_componentTemplates[i])
        {
            entry->setActorTemplate(this);
            entry->onTemplateLoaded(keep);
        }
    }
    return ok;
}

void Actor_Template::onTemplateDelete(bool keep)
{
    for (u32 i = 0; i < m_componentTemplates.size(); ++i)
    {
        if (ActorComponent_Template* entry = m_componentTemplates[i])
            entry->onTemplateDelete(keep);
    }
    TemplatePickable::onTemplateDelete(keep);
}

void Actor_Template::setLoadedInPlace()
{
    TemplatePickable::setLoadedInPlace();
    for (u32 i = 0; i < m_componentTemplates.size(); ++i)
    {
        if (m_componentTemplates[i] != nullptr)
            m_componentTemplates[i]->setLoadedInPlace();
    }
}

void registerActorTemplateClass()
{
    if (s_engineTemplateFactory != nullptr)
        return;
    // Lives as long as the program: the template database resolves class ids
    // through the list of factories at any time.
    s_engineTemplateFactory = new (MemoryId::mId_Factory) ObjectFactory("EngineTemplates");
    if (s_engineTemplateFactory != nullptr)
        s_engineTemplateFactory->RegisterObject<Actor_Template>(Actor_Template::GetClassCRCStatic());
}

// ---------------------------------------------------------------- construction

Actor::Actor()
{
    setObjectKind(ActorObjectKind);
    m_bindHandler.setOwner(this);
}

Actor::~Actor()
{
    // Each slot is emptied before its component goes, so a destructor that
    // looks for its siblings finds only those still alive.
    for (u32 i = 0; i < m_components.size(); ++i)
    {
        ActorComponent* component = m_components[i];
        m_components[i] = nullptr;
        delete component;
    }
    m_components.clear();
    delete m_physShape;
    m_physShape = nullptr;
    // A run-time bind still in force is owned too; the initial bind always.
    if (m_parentBind != nullptr && m_parentBind != m_parentBindInitial)
        delete m_parentBind;
    delete m_parentBindInitial;
    m_parentBindInitial = nullptr;
    m_parentBind = nullptr;
}

const Actor_Template* Actor::getActorTemplate() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(Actor_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const Actor_Template*>(m_template);
}

// ---------------------------------------------------------------- serialization

void Actor::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("Pickable");
    Pickable::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("Pickable");

    if (!serializer->isReading() && serializer->meetsConditionFlags(flags, 0x80) && m_parentBind != nullptr &&
        m_parentBind->isRuntime())
        unbindFromParent();

    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("LUA", m_templatePath);
        if ((flags & SkipBindFlags) == 0)
            serializeParentBind(serializer, flags);
    }

    if (serializer->meetsConditionFlags(flags, 0x60CF))
        serializer->Serialize("COMPONENTS", m_components, getComponentFactory(), flags);
}

void Actor::SerializePersistent(CSerializerObject* serializer, u32 flags)
{
    Pickable::SerializePersistent(serializer, flags);
    forEachComponent([&](ActorComponent& component) { component.SerializePersistent(serializer, flags); });
}

// ---------------------------------------------------------------- templates

const TemplatePickable* Actor::requestTemplateType(const Path& path) const
{
    Singletons* registry = Singletons::m_this;
    TemplateDatabase* database = registry != nullptr ? registry->m_templateDatabase : nullptr;
    if (database == nullptr)
        return nullptr;
    return database->requestTemplate<Actor_Template>(path, getRef());
}

void Actor::requestTemplateType()
{
    m_template = requestTemplateType(m_templatePath);
}

ActorComponent* Actor::getComponentFromStaticClassCRC(u32 classId) const
{
    for (u32 i = 0; i < m_components.size(); ++i)
    {
        ActorComponent* component = m_components[i];
        if (component != nullptr && component->IsClassCRC(classId))
            return component;
    }
    return nullptr;
}

// ---------------------------------------------------------------- load

void Actor::onLoaded(HotReloadType kind)
{
    Pickable::onLoaded(kind);
    onLoadProcessTemplate();
    const Actor_Template* actorTemplate = getActorTemplate();
    if (actorTemplate != nullptr && actorTemplate->m_useUpdateGroup0)
        setUpdateGroup(0);
    if (WorldManager* worldManager = WorldManager::getptr())
    {
        if (actorTemplate != nullptr && actorTemplate->m_alwaysActive)
            worldManager->getWorldUpdate().setAlwaysActive(this, true);
        else if (!getIs2D())
            worldManager->getWorldUpdate().setAlwaysActive(this, false);
    }
    onLoadPreProcessComponents();
    onLoadProcessBind();
    onLoadProcessComponents(kind);
}

void Actor::onLoadProcessTemplate()
{
    if (const Actor_Template* actorTemplate = getActorTemplate())
    {
        fixComponentsFromTemplate(actorTemplate);
        return;
    }
    forEachComponent([&](ActorComponent& component) { component.setActor(this); });
}

void Actor::fixComponentsFromTemplate(const Actor_Template* actorTemplate)
{
    const Actor_Template::ComponentTemplateList& entries = actorTemplate->m_componentTemplates;

    // 1. No null slots.
    for (u32 i = 0; i < m_components.size();)
    {
        if (m_components[i] == nullptr)
            m_components.erase(m_components.begin() + i);
        else
            ++i;
    }

    // 2. One component per template class: the first stays.
    for (u32 t = 0; t < entries.size(); ++t)
    {
        if (entries[t] == nullptr)
            continue;
        const u32 classId = entries[t]->getComponentClassCRC();
        bool seen = false;
        for (u32 i = 0; i < m_components.size();)
        {
            if (m_components[i]->GetObjectClassCRC() != classId)
            {
                ++i;
                continue;
            }
            if (!seen)
            {
                seen = true;
                ++i;
                continue;
            }
            delete m_components[i];
            m_components.erase(m_components.begin() + i);
        }
    }

    // 3. Components of classes the template does not list go.
    for (u32 i = 0; i < m_components.size();)
    {
        const u32 classId = m_components[i]->GetObjectClassCRC();
        bool listed = false;
        for (u32 t = 0; t < entries.size() && !listed; ++t)
            listed = entries[t] != nullptr && entries[t]->getComponentClassCRC() == classId;
        if (listed)
        {
            ++i;
            continue;
        }
        delete m_components[i];
        m_components.erase(m_components.begin() + i);
    }

    // 4. Template order; missing components are created with their defaults.
    for (u32 t = 0; t < entries.size(); ++t)
    {
        if (entries[t] == nullptr)
            continue;
        const u32 classId = entries[t]->getComponentClassCRC();
        u32 found = m_components.size();
        for (u32 i = t; i < m_components.size(); ++i)
        {
            if (m_components[i] != nullptr && m_components[i]->GetObjectClassCRC() == classId)
            {
                found = i;
                break;
            }
        }
        if (found < m_components.size())
        {
            if (found != t)
            {
                ActorComponent* moved = m_components[found];
                m_components[found] = m_components[t];
                m_components[t] = moved;
            }
            continue;
        }
        ActorComponent* created = entries[t]->createComponent();
        if (created == nullptr)
        {
            // The slot stays, empty, so that the components after it keep
            // the place of their templates; loading the components drops it.
            ZOR_LOG_ERROR("Actor: component template %u could not create its component", t);
        }
        if (t < m_components.size())
        {
            m_components.insert(m_components.begin() + t, created);
            continue;
        }
        // Empty slots up to the template's place (after empty entries).
        while (m_components.size() < t)
            m_components.push_back(nullptr);
        m_components.push_back(created);
    }
}

void Actor::onLoadPreProcessComponents()
{
    const Actor_Template* actorTemplate = getActorTemplate();
    if (actorTemplate == nullptr)
        return;
    const Actor_Template::ComponentTemplateList& entries = actorTemplate->m_componentTemplates;
    for (u32 i = 0; i < m_components.size() && i < entries.size(); ++i)
    {
        ActorComponent* component = m_components[i];
        if (component == nullptr || entries[i] == nullptr)
            continue;
        // Each component sits at the place of the template that made it.
        ZOR_ASSERT_MSG(component->GetObjectClassCRC() == entries[i]->getComponentClassCRC(),
                       "a component is paired with a template of another component class");
        component->setTemplate(entries[i]);
        component->setActor(this);
        if (component->is2D())
            setIs2D(true);
        if (component->needsDraw2DNoScreenRatio())
            setIs2DNoScreenRatio(true);
    }
}

void Actor::onLoadProcessComponents(HotReloadType kind)
{
    const Actor_Template* actorTemplate = getActorTemplate();
    if (actorTemplate != nullptr)
    {
        const Actor_Template::ComponentTemplateList& entries = actorTemplate->m_componentTemplates;
        RunningScope running(*this);
        u32 slot = 0;
        for (u32 t = 0; t < entries.size(); ++t)
        {
            if (slot >= m_components.size())
                break;
            ActorComponent* component = m_components[slot];
            if (component == nullptr || entries[t] == nullptr)
            {
                // The slot goes; the next template entry meets the same slot.
                delete component;
                m_components.erase(m_components.begin() + slot);
                continue;
            }
            component->onActorLoaded(kind);
            // The first link component decides whether events go on to its
            // children (its class lives in the gameplay layer: hook).
            if (!hasActorFlag(ActorFlag_ForwardToLinkChildren) &&
                component->IsClassCRC(LinkComponentHooks::LinkComponentClassId))
            {
                auto forwards = ZOR_HOOK(linkComponentHooks(), templateForwardsEvents);
                if (forwards != nullptr && forwards(entries[t]))
                    setActorFlag(ActorFlag_ForwardToLinkChildren, true);
            }
            ++slot;
        }
        // Slots beyond the template's entries have no template.
        while (m_components.size() > slot)
        {
            delete m_components[m_components.size() - 1];
            m_components.pop_back();
        }
    }
    setActorFlag(ActorFlag_ComponentsLoaded, true);

    m_updateComponents.clear();
    m_drawComponents.clear();
    m_draw2DComponents.clear();
    for (u32 i = 0; i < m_components.size(); ++i)
    {
        ActorComponent* component = m_components[i];
        if (component == nullptr)
            continue;
        if (component->needsDraw())
            m_drawComponents.push_back(component);
        else if (component->needsDraw2D())
            m_draw2DComponents.push_back(component);
        if (component->needsUpdate())
            m_updateComponents.push_back(component);
    }
}

// ---------------------------------------------------------------- life cycle

void Actor::onFinalizeLoad(bool hotReload)
{
    Pickable::onFinalizeLoad(hotReload);
    if (m_template != nullptr)
    {
        forEachComponent([](ActorComponent& component) { component.onFinalizeLoad(); });
        setActorFlag(ActorFlag_ComponentsFinalized, true);
    }
    if (Actor* parent = getBoundParent())
        parent->growAABB3d(getAABB3d());
}

void Actor::onSceneActive()
{
    Pickable::onSceneActive();
    forEachComponent([](ActorComponent& component) { component.onSceneActive(); });
    setActorFlag(ActorFlag_SceneActive, true);
    m_bindHandler.onSceneActive();
    if (m_parentBind != nullptr)
        m_parentBind->onSceneActive(this);
}

void Actor::onSceneInactive()
{
    if (m_parentBind != nullptr)
        m_parentBind->onSceneInactive(this);
    m_bindHandler.onSceneInactive();
    forEachComponent([](ActorComponent& component) { component.onSceneInactive(); });
    setActorFlag(ActorFlag_SceneActive, false);
    Pickable::onSceneInactive();
}

void Actor::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled || hasStatus(Status_Active))
        return;
    const WorldUpdateElement* element = getWorldUpdateElement();
    if (element == nullptr || element->getRangeState() == RangeState_Update)
        onBecomeActive();
}

void Actor::onBecomeActive()
{
    if (!m_enabled)
        return;
    Pickable::onBecomeActive();
    forEachComponent([](ActorComponent& component) { component.onBecomeActive(); });
    setActorFlag(ActorFlag_Active, true);
}

void Actor::onBecomeInactive()
{
    Pickable::onBecomeInactive();
    forEachComponent([](ActorComponent& component) { component.onBecomeInactive(); });
    setActorFlag(ActorFlag_Active, false);
}

void Actor::onResourceLoaded()
{
    forEachComponent([](ActorComponent& component) { component.onResourceLoaded(); });
    forEachComponent([](ActorComponent& component) { component.onResourceReady(); });
    Pickable::onResourceLoaded();
}

void Actor::onResourceUnloaded()
{
    forEachComponent([](ActorComponent& component) { component.onUnloadResources(); });
}

void Actor::onStartDestroy(bool hotReload)
{
    if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr())
        audio->unregisterObjectRef(getRef());
    if (m_template != nullptr && hasActorFlag(ActorFlag_ComponentsFinalized))
    {
        forEachComponent([&](ActorComponent& component) { component.onStartDestroy(hotReload); });
        setActorFlag(ActorFlag_ComponentsFinalized, false);
    }
    Pickable::onStartDestroy(hotReload);
    unbindFromParent();
    // A hot reload keeps the bound children.
    if (!hotReload)
        m_bindHandler.clear();
}

void Actor::onDestroy(bool hotReload)
{
    ClearComponents(true, true);
    clearRegistry();
    if (hotReload)
        setActorFlag(ActorFlag_ForwardToLinkChildren, false);
    Pickable::onDestroy(hotReload);
    unbindFromParent();
    if (!hotReload)
        m_bindHandler.clear();
}

void Actor::ClearComponents(bool deleteComponents, bool notify)
{
    if (notify && hasActorFlag(ActorFlag_ComponentsLoaded))
    {
        forEachComponent([](ActorComponent& component) { component.onActorClearComponents(); });
    }
    if (deleteComponents)
    {
        for (u32 i = 0; i < m_components.size(); ++i)
        {
            ActorComponent* component = m_components[i];
            if (component == nullptr)
                continue;
            IEventListener* listener = component;
            for (u32 r = 0; r < m_registeredEvents.size(); ++r)
            {
                auto& listeners = m_registeredEvents[r].listeners;
                const u32 at = listeners.find(listener);
                if (at != listeners.InvalidIndex)
                    listeners.removeAtUnordered(at);
            }
            m_components[i] = nullptr;
            delete component;
        }
    }
    m_components.clear();
    m_updateComponents.clear();
    m_drawComponents.clear();
    m_draw2DComponents.clear();
    setActorFlag(ActorFlag_ComponentsLoaded, false);
}

void Actor::requestDestruction()
{
    if (hasStatus(Status_DestructionRequested))
        return;
    // Not in a scene, or still being loaded: the world manager deletes it
    // (later, for an actor still loading).
    if (getScene() == nullptr || hasStatus(Status_Loading))
    {
        setStatusBits(Status_DestructionRequested, true);
        if (WorldManager* worldManager = WorldManager::getptr())
            worldManager->deletePickable(this);
        return;
    }
    m_bindHandler.requestChildrenDestruction();
    unbindFromParent();
    m_bindHandler.clear();
    Pickable::requestDestruction();
}

void Actor::onLoadedCheckpoint()
{
    forEachComponent([](ActorComponent& component) { component.onCheckpointLoaded(); });
}

void Actor::onLoadedPersistentData()
{
    forEachComponent([](ActorComponent& component) { component.onPersistentLoaded(); });
}

bool Actor::isStartPaused() const
{
    const Actor_Template* actorTemplate = getActorTemplate();
    if (m_template == nullptr)
        return false;
    return (actorTemplate != nullptr && actorTemplate->m_startPaused) || m_startPaused;
}

// ---------------------------------------------------------------- per-actor event registry

void Actor::registerEvent(u32 classId, IEventListener* listener)
{
    const ObjectFactory::ClassInfo* eventClass = getEventClassInfo(classId);
    if (eventClass == nullptr)
        return;
    u32 exact = RegisteredEventList::InvalidIndex;
    for (u32 r = 0; r < m_registeredEvents.size();)
    {
        RegisteredEvent& entry = m_registeredEvents[r];
        const u32 entryId = entry.eventClass->m_classCRC;
        if (entryId == classId)
        {
            exact = r;
            ++r;
            continue;
        }
        if (isEventClassOrDerived(*eventClass, entryId))
        {
            // Already listening through a base class.
            if (entry.listeners.find(listener) != entry.listeners.InvalidIndex)
                return;
            ++r;
            continue;
        }
        if (isEventClassOrDerived(*entry.eventClass, classId))
        {
            // The new registration covers this subclass: it replaces it.
            const u32 at = entry.listeners.find(listener);
            if (at != entry.listeners.InvalidIndex)
            {
                entry.listeners.removeAtUnordered(at);
                if (entry.listeners.empty())
                {
                    m_registeredEvents.erase(m_registeredEvents.begin() + r);
                    if (exact != RegisteredEventList::InvalidIndex && exact > r)
                        --exact;
                    continue;
                }
            }
        }
        ++r;
    }
    if (exact == RegisteredEventList::InvalidIndex)
    {
        RegisteredEvent* created = m_registeredEvents.emplace_back();
        if (created == nullptr)
        {
            ZOR_LOG_ERROR("Actor: no memory for an event registration");
            return;
        }
        created->eventClass = eventClass;
        exact = m_registeredEvents.size() - 1;
    }
    auto& listeners = m_registeredEvents[exact].listeners;
    if (listeners.find(listener) == listeners.InvalidIndex)
        listeners.push_back(listener);
}

void Actor::unregisterEvent(u32 classId, IEventListener* listener)
{
    for (u32 r = 0; r < m_registeredEvents.size(); ++r)
    {
        RegisteredEvent& entry = m_registeredEvents[r];
        if (!isEventClassOrDerived(*entry.eventClass, classId))
            continue;
        const u32 at = entry.listeners.find(listener);
        if (at == entry.listeners.InvalidIndex)
            continue;
        entry.listeners.removeAtUnordered(at);
        if (entry.listeners.empty())
            m_registeredEvents.erase(m_registeredEvents.begin() + r);
        return;
    }
}

bool Actor::isEventRegistered(u32 classId, IEventListener* listener) const
{
    if (getEventClassInfo(classId) == nullptr)
        return false;
    for (u32 r = 0; r < m_registeredEvents.size(); ++r)
    {
        const RegisteredEvent& entry = m_registeredEvents[r];
        if (!isEventClassOrDerived(*entry.eventClass, classId))
            continue;
        if (listener == nullptr || entry.listeners.find(listener) != entry.listeners.InvalidIndex)
            return true;
    }
    return false;
}

void Actor::clearRegistry()
{
    m_registeredEvents.clear();
}

// ---------------------------------------------------------------- dispatch

void Actor::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    RunningScope running(*this);
    Pickable::onEvent(event);
    if (hasStatus(Status_DestructionRequested))
        return;

    if (event->IsClassCRC(EventTeleport::GetClassCRCStatic()))
    {
        const EventTeleport* teleport = static_cast<const EventTeleport*>(event);
        if (teleport->getApply())
        {
            setPos(teleport->getPosition());
            setAngle(teleport->getAngle());
            if (teleport->getReset())
                onForceMove();
        }
    }
    else if (event->IsClassCRC(EventPause::GetClassCRCStatic()))
    {
        setIsRunning(!static_cast<const EventPause*>(event)->getPause());
    }
    else if (event->IsClassCRC(EventTimeFactor::GetClassCRCStatic()))
    {
        const f32 factor = static_cast<const EventTimeFactor*>(event)->getActorTimeFactor();
        if (factor > MinTimeFactorInput)
            m_timeFactor = factor < MinTimeFactor ? MinTimeFactor : factor;
    }
    else if (event->IsClassCRC(EventDestroySpawned::GetClassCRCStatic()))
    {
        if (hasStatus(Status_LevelData))
            setIsRunning(false);
        else
            requestDestruction();
    }

    // The link component, when events go on to its children.
    ActorComponent* link = hasActorFlag(ActorFlag_ForwardToLinkChildren)
                               ? getComponentFromStaticClassCRC(LinkComponentHooks::LinkComponentClassId)
                               : nullptr;
    const IEventListener* linkListener = link;
    bool linkListened = false;

    // Listeners. The registry and each listener array are read again by index
    // at every step, so a listener may unregister itself or others: the walk
    // never steps past the current sizes, never calls a removed listener, and
    // calls no listener added during this dispatch.
    u32 registrationCount = m_registeredEvents.size();
    for (u32 r = 0; r < registrationCount && r < m_registeredEvents.size();)
    {
        const ObjectFactory::ClassInfo* eventClass = m_registeredEvents[r].eventClass;
        if (!event->IsClassCRC(eventClass->m_classCRC))
        {
            ++r;
            continue;
        }
        u32 listenerCount = m_registeredEvents[r].listeners.size();
        for (u32 l = 0; l < listenerCount;)
        {
            if (r >= m_registeredEvents.size() || m_registeredEvents[r].eventClass != eventClass)
                break;
            const auto& listeners = m_registeredEvents[r].listeners;
            if (l >= listeners.size())
                break;
            IEventListener* listener = listeners[l];
            if (listener == linkListener)
                linkListened = true;
            listener->onEvent(event);
            // When the listener left this slot (itself removed, the last one
            // moved in) the slot is visited again and one fewer remains.
            if (r < m_registeredEvents.size() && m_registeredEvents[r].eventClass == eventClass &&
                l < m_registeredEvents[r].listeners.size() && m_registeredEvents[r].listeners[l] == listener)
                ++l;
            else
                --listenerCount;
        }
        if (r < m_registeredEvents.size() && m_registeredEvents[r].eventClass == eventClass)
            ++r;
        else if (registrationCount > 0)
            --registrationCount; // the registration went: its successor took its place
    }

    if (event->IsClassCRC(EventQueryPosition::GetClassCRCStatic()))
    {
        EventQueryPosition* query = static_cast<EventQueryPosition*>(event);
        if (query->getUseActorPosition() && !query->getAnswered())
        {
            query->setPosition(getPos());
            query->setAngle(getAngle());
            query->setScale(getScale());
            query->setAnswered(true);
        }
    }

    // Forwarding to the link component's children, unless it heard the event
    // itself. A listener may have removed components: the link component is
    // used only when it is still one of the actor's.
    if (link != nullptr && !linkListened && hasActorFlag(ActorFlag_ForwardToLinkChildren) &&
        getComponentFromStaticClassCRC(LinkComponentHooks::LinkComponentClassId) == link)
    {
        auto sendToChildren = ZOR_HOOK(linkComponentHooks(), sendEventToChildren);
        if (sendToChildren == nullptr || isForwarding(this, event))
            return;
        if (s_forwardDepth >= MaxForwardDepth)
        {
            ZOR_LOG_ERROR("Actor: event forwarding to link children nested deeper than %u, stopped", MaxForwardDepth);
            return;
        }
        const LinkForward forward{this, event, s_innermost};
        s_innermost = &forward;
        ++s_forwardDepth;
        sendToChildren(link, event, false);
        --s_forwardDepth;
        s_innermost = forward.outer;
    }
}

// ---------------------------------------------------------------- update and drawing

void Actor::update(f32 dt)
{
    if (!m_enabled)
    {
        if (hasStatus(Status_Active))
            onBecomeInactive();
        return;
    }
    // The components are asked for together before the first is looked at.
    for (u32 i = 0; i < m_updateComponents.size(); ++i)
        __builtin_prefetch(m_updateComponents[i]);
    RunningScope running(*this);
    const Vec2d pos2d = get2DPos();
    setAABB(AABB(pos2d));
    const f32 step = dt * m_timeFactor;
    for (u32 i = 0; i < m_updateComponents.size(); ++i)
    {
        ActorComponent* component = m_updateComponents[i];
        if (!component->isUpdateDisabled())
            component->Update(step);
    }
    m_bindHandler.update();
}

void Actor::onWorldUpdate()
{
    RunningScope running(*this);
    for (u32 i = 0; i < m_updateComponents.size(); ++i)
        m_updateComponents[i]->onWorldUpdate();
}

void Actor::batchPrimitives(const vector<View*>& views)
{
    if (!m_enabled)
        return;
    for (u32 i = 0; i < m_drawComponents.size(); ++i)
        __builtin_prefetch(m_drawComponents[i]);
    RunningScope running(*this);
    for (u32 i = 0; i < m_drawComponents.size(); ++i)
        m_drawComponents[i]->batchPrimitives(views);
}

void Actor::batchPrimitives2D(const vector<View*>& views)
{
    if (!m_enabled)
        return;
    RunningScope running(*this);
    for (u32 i = 0; i < m_draw2DComponents.size(); ++i)
        m_draw2DComponents[i]->batchPrimitives2D(views);
}

Vec3d Actor::getBase() const
{
    const Vec3d pos = getPos();
    if (m_radius == 0.0f)
        return pos;
    const f32 angle = getAngle();
    return Vec3d(pos.x + std::sin(angle) * m_radius, pos.y - std::cos(angle) * m_radius, m_pos.z);
}

// ---------------------------------------------------------------- notifications

void Actor::onPosChanged(const Vec3d& oldPos)
{
    if (m_template == nullptr)
        return;
    const Vec3d now = m_pos;
    RunningScope running(*this);
    const u32 count = m_components.size();
    for (u32 i = 0; i < count && i < m_components.size(); ++i)
    {
        if (m_components[i] != nullptr)
            m_components[i]->onPosChanged(oldPos, now);
    }
}

void Actor::onAnglePosChanged(f32, const Vec3d& oldPos)
{
    if (m_template == nullptr)
        return;
    const Vec3d now = m_pos;
    RunningScope running(*this);
    const u32 count = m_components.size();
    for (u32 i = 0; i < count && i < m_components.size(); ++i)
    {
        if (m_components[i] != nullptr)
            m_components[i]->onPosChanged(oldPos, now);
    }
}

void Actor::onDepthChanged(f32 oldDepth)
{
    if (m_template == nullptr)
        return;
    const f32 depth = m_pos.z;
    RunningScope running(*this);
    const u32 count = m_components.size();
    for (u32 i = 0; i < count && i < m_components.size(); ++i)
    {
        if (m_components[i] != nullptr)
            m_components[i]->onDepthChanged(oldDepth, depth);
    }
}

void Actor::onScaleChanged(const Vec2d& oldScale)
{
    const Vec2d scale = getScale();
    RunningScope running(*this);
    const u32 count = m_components.size();
    for (u32 i = 0; i < count && i < m_components.size(); ++i)
    {
        if (m_components[i] != nullptr)
            m_components[i]->onScaleChanged(oldScale, scale);
    }
}

void Actor::onFlipChanged()
{
    RunningScope running(*this);
    const u32 count = m_components.size();
    for (u32 i = 0; i < count && i < m_components.size(); ++i)
    {
        if (m_components[i] != nullptr)
            m_components[i]->onFlipChanged();
    }
}

void Actor::teleportTo(const Vec3d& pos)
{
    forEachComponent([&](ActorComponent& component) { component.teleportTo(pos); });
}

void Actor::onForceMove()
{
    forEachComponent([](ActorComponent& component) { component.onForceMove(); });
}

void Actor::forceMoveSkipComponent(const Vec3d& pos, f32 angle, ActorComponent* skip)
{
    RunningScope running(*this);
    setPos(pos);
    setAngle(angle);
    for (u32 i = 0; i < m_components.size(); ++i)
    {
        if (m_components[i] != nullptr && m_components[i] != skip)
            m_components[i]->onForceMove();
    }
}

void Actor::onApplyGhost(GhostRecorderInfoBase* info)
{
    forEachComponent([&](ActorComponent& component) { component.onApplyGhost(info); });
}

void Actor::onRecordGhost(GhostRecorderInfoBase* info)
{
    if (info != nullptr)
        info->m_pos = getPos();
    forEachComponent([&](ActorComponent& component) { component.onRecordGhost(info); });
}
} // namespace ZOR
