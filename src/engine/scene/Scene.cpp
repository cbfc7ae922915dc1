#include "engine/scene/Scene.h"

#include "core/memory/Memory.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/scene/World.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
ObjectFactory* s_pickableFactory = nullptr;

ActorsManager* actorsManager()
{
    return Singletons::m_this != nullptr ? Singletons::get().m_actorsManager : nullptr;
}

bool isSubSceneActor(const Pickable* pickable)
{
    return pickable->IsClassCRC(SubSceneActor::GetClassCRCStatic());
}

bool isActor(const Pickable* pickable)
{
    return pickable->getObjectKind() == Actor::ActorObjectKind;
}

bool isFrise(const Pickable* pickable)
{
    return pickable->IsClassCRC(Frise::GetClassCRCStatic());
}

// Whether the object exists on the running platform.
bool isKeptOnThisPlatform(const Pickable* pickable)
{
    const SystemAdapter* system = SystemAdapter::getptr();
    if (system == nullptr)
        return true;
    return (static_cast<u32>(pickable->getPlatformMask()) & system->getPlatformMask()) != 0;
}

template <typename L, typename T>
void eraseFrom(L& list, T* item)
{
    const u32 index = list.find(item);
    if (index < list.size())
        list.erase(list.begin() + index);
}
} // namespace

ObjectFactory* getPickableFactory()
{
    if (s_pickableFactory == nullptr)
    {
        // Lives as long as the program: scenes are read at any time.
        s_pickableFactory = new (MemoryId::mId_Factory) ObjectFactory("Pickables");
        if (s_pickableFactory != nullptr)
        {
            s_pickableFactory->RegisterObject<Actor>(Actor::GetClassCRCStatic());
            s_pickableFactory->RegisterObject<SubSceneActor>(SubSceneActor::GetClassCRCStatic());
            s_pickableFactory->RegisterObject<Frise>(Frise::GetClassCRCStatic());
        }
    }
    return s_pickableFactory;
}

Scene::Scene()
{
    setObjectKind(SceneObjectKind);
}

Scene::~Scene()
{
    if (m_ownsContent)
        destroy();
    if (m_world != nullptr)
        m_world->removeScene(this);
    if (m_idReleased)
        forgetRef();
}

// ---------------------------------------------------------------- cooked data

void Scene::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("PATH", m_path);
    serializer->Serialize("REFERENCEDEPTH", m_referenceDepth);
    serializer->Serialize("PICKABLES", m_pickables, getPickableFactory(), flags);
    if (!serializer->isReading())
        return;
    // The lists follow the objects read; the scene owns them from now on.
    m_actors.clear();
    m_frises.clear();
    for (u32 i = 0; i < m_pickables.size();)
    {
        if (m_pickables[i] == nullptr)
        {
            m_pickables.erase(m_pickables.begin() + i);
            continue;
        }
        Pickable* pickable = m_pickables[i];
        if (isActor(pickable))
            m_actors.push_back(static_cast<Actor*>(pickable));
        else if (isFrise(pickable))
            m_frises.push_back(static_cast<Frise*>(pickable));
        ++i;
    }
    m_ownsContent = true;
}

// ---------------------------------------------------------------- content

void Scene::addToLists(Pickable* pickable)
{
    m_pickables.push_back(pickable);
    if (isActor(pickable))
        m_actors.push_back(static_cast<Actor*>(pickable));
    else if (isFrise(pickable))
        m_frises.push_back(static_cast<Frise*>(pickable));
}

void Scene::removeFromLists(Pickable* pickable)
{
    eraseFrom(m_pickables, pickable);
    if (isActor(pickable))
        eraseFrom(m_actors, static_cast<Actor*>(pickable));
    else if (isFrise(pickable))
        eraseFrom(m_frises, static_cast<Frise*>(pickable));
}

void Scene::registerPickable(Pickable* pickable)
{
    if (pickable == nullptr || m_pickables.find(pickable) < m_pickables.size())
        return;
    addToLists(pickable);
    pickable->setScene(this);
    if (!isLoaded())
        return; // the scene's own load reaches it
    if (!isKeptOnThisPlatform(pickable))
    {
        skipActor(pickable);
        return;
    }
    if (isFrise(pickable))
        recordWithActorsManager(pickable);
    loadPickable(pickable);
    if (isActor(pickable))
        recordWithActorsManager(pickable);
}

void Scene::unregisterPickable(Pickable* pickable, bool deleteIt)
{
    if (pickable == nullptr || m_pickables.find(pickable) >= m_pickables.size())
        return;
    removeFromLists(pickable);
    m_pendingUnregister.push_back(pickable);
    if (deleteIt)
        m_pendingDelete.push_back(pickable);
}

void Scene::unregisterActor(Actor* actor)
{
    ActorsManager* manager = actorsManager();
    if (manager != nullptr && actor != nullptr && manager->isActorRegistered(actor))
        manager->unregisterSerializeDataActor(actor);
}

void Scene::unregisterFrise(Frise* frise)
{
    ActorsManager* manager = actorsManager();
    if (manager != nullptr && frise != nullptr && manager->isFriseRegistered(frise))
        manager->unregisterSerializeDataFrise(frise);
}

void Scene::processPendingUnregisters()
{
    // Taken out first: deleting an object may queue others.
    while (!m_pendingUnregister.empty())
    {
        Pickable* pickable = m_pendingUnregister.back();
        m_pendingUnregister.pop_back();
        if (isActor(pickable))
            unregisterActor(static_cast<Actor*>(pickable));
        else if (isFrise(pickable))
            unregisterFrise(static_cast<Frise*>(pickable));
        const u32 index = m_pendingDelete.find(pickable);
        if (index < m_pendingDelete.size())
        {
            m_pendingDelete.erase(m_pendingDelete.begin() + index);
            deletePickable(pickable);
        }
    }
    m_pendingDelete.clear();
}

void Scene::deletePickable(Pickable* pickable)
{
    // The steps the object has not been through yet, then the object.
    if (!pickable->isSkipped())
    {
        if (pickable->hasStatus(Pickable::Status_SceneActive))
            pickable->onSceneInactive();
        if (pickable->hasStatus(Pickable::Status_Finalized))
            pickable->onStartDestroy(false);
        if (pickable->hasStatus(Pickable::Status_Loaded))
            pickable->onDestroy(false);
    }
    delete pickable;
}

Pickable* Scene::getPickableFromUserFriendly(const String8& name) const
{
    for (Pickable* pickable : m_pickables)
    {
        if (pickable->getUserFriendly() == name)
            return pickable;
    }
    return nullptr;
}

void Scene::recordWithActorsManager(Pickable* pickable)
{
    ActorsManager* manager = actorsManager();
    if (manager == nullptr || pickable->isSkipped())
        return;
    if (isFrise(pickable))
        manager->registerSerializeDataFrise(static_cast<Frise*>(pickable));
    else if (isActor(pickable) && !isSubSceneActor(pickable))
        manager->registerSerializeDataActor(static_cast<Actor*>(pickable));
}

void Scene::skipActor(Pickable* pickable)
{
    if (pickable == nullptr)
        return;
    pickable->setIsSkipped(true);
    if (!isSubSceneActor(pickable))
        return;
    const Scene* sub = static_cast<const SubSceneActor*>(pickable)->getSubScene();
    if (sub == nullptr)
        return;
    for (u32 i = 0; i < sub->m_pickables.size(); ++i)
        skipActor(sub->m_pickables[i]);
}

// ---------------------------------------------------------------- life cycle

void Scene::loadPickable(Pickable* pickable)
{
    pickable->onCreate();
    pickable->setScene(this);
    pickable->onLoaded(Pickable::HotReloadType_Default);
}

void Scene::onLoaded()
{
    if (isLoaded())
        return;
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        if (!isKeptOnThisPlatform(m_pickables[i]))
            skipActor(m_pickables[i]);
    }
    for (u32 i = 0; i < m_frises.size(); ++i)
        recordWithActorsManager(m_frises[i]);
    // By index, re-reading the count: loading an object may add others.
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        if (!m_pickables[i]->isSkipped())
            loadPickable(m_pickables[i]);
    }
    for (u32 i = 0; i < m_actors.size(); ++i)
        recordWithActorsManager(m_actors[i]);
    m_state |= State_Loaded;
}

void Scene::onFinalizeLoad()
{
    if (isFinalized())
        return;
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        if (!m_pickables[i]->isSkipped())
            m_pickables[i]->onFinalizeLoad(false);
    }
    m_state |= State_Finalized;
}

void Scene::onFinalizeLoadDelayed()
{
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        if (!m_pickables[i]->isSkipped())
            m_pickables[i]->onFinalizeLoadDelayed();
    }
    m_state |= State_Finalized;
}

void Scene::onSceneActive()
{
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        if (!m_pickables[i]->isSkipped())
            m_pickables[i]->onSceneActive();
    }
    m_state |= State_Active;
}

void Scene::onSceneInactive()
{
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        if (!m_pickables[i]->isSkipped())
            m_pickables[i]->onSceneInactive();
    }
    m_state &= ~u32(State_Active);
}

void Scene::onSceneInactiveDelayed()
{
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        if (!m_pickables[i]->isSkipped())
            m_pickables[i]->onSceneInactiveDelayed();
    }
    m_state &= ~u32(State_Active);
}

void Scene::setContentInactive()
{
    if (!isActive())
        return;
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        Pickable* pickable = m_pickables[i];
        if (isSubSceneActor(pickable))
        {
            if (Scene* sub = static_cast<SubSceneActor*>(pickable)->getSubScene())
                sub->setContentInactive();
        }
        if (pickable->hasStatus(Pickable::Status_Active))
            pickable->onBecomeInactive();
    }
}

void Scene::onStartDestroy()
{
    processPendingUnregisters();
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        if (!m_pickables[i]->isSkipped())
            m_pickables[i]->onStartDestroy(false);
    }
    if (!m_idReleased)
    {
        if (getRef().isValid())
        {
            if (IdServer* server = IdServer::getptr())
                server->unregisterObject(getRef());
        }
        m_idReleased = true;
    }
}

void Scene::onStartDestroyDelayed()
{
    for (u32 i = 0; i < m_pickables.size(); ++i)
    {
        if (!m_pickables[i]->isSkipped())
            m_pickables[i]->onStartDestroyDelayed();
    }
}

void Scene::destroy()
{
    processPendingUnregisters();
    // From the end: each object leaves the lists before it is deleted, so
    // nothing ever holds a deleted object.
    while (!m_pickables.empty())
    {
        Pickable* pickable = m_pickables.back();
        removeFromLists(pickable);
        if (isActor(pickable))
            unregisterActor(static_cast<Actor*>(pickable));
        else if (isFrise(pickable))
            unregisterFrise(static_cast<Frise*>(pickable));
        if (!pickable->isSkipped())
            pickable->onDestroy(false);
        delete pickable;
    }
    // Objects that asked for their destruction meanwhile.
    processPendingUnregisters();
    m_actors.clear();
    m_frises.clear();
    m_ownsContent = false;
}

void Scene::deleteSpawnedActors()
{
    // Over a copy: a destruction request takes the actor out of the lists.
    ActorList actors;
    for (u32 i = 0; i < m_actors.size(); ++i)
        actors.push_back(m_actors[i]);
    for (u32 i = 0; i < actors.size(); ++i)
    {
        Actor* actor = actors[i];
        if (isSubSceneActor(actor))
            static_cast<SubSceneActor*>(actor)->deleteSpawnedActors();
        if (!actor->hasStatus(Pickable::Status_LevelData))
            actor->requestDestruction();
    }
}

void Scene::replaceReinitDataByCurrent()
{
    ActorList actors;
    for (u32 i = 0; i < m_actors.size(); ++i)
        actors.push_back(m_actors[i]);
    for (u32 i = 0; i < actors.size(); ++i)
    {
        Actor* actor = actors[i];
        if (!isSubSceneActor(actor))
        {
            actor->replaceReinitDataByCurrent();
            continue;
        }
        if (Scene* sub = static_cast<SubSceneActor*>(actor)->getSubScene())
            sub->replaceReinitDataByCurrent();
    }
}
} // namespace ZOR
