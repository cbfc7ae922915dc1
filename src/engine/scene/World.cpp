#include "engine/scene/World.h"

#include "core/object/IdServer.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/scene/WorldUpdateElement.h"

namespace ZOR
{
static_assert(World::GetClassCRCStatic() == 0xC5218963u, "class id of World");

namespace
{

bool destructionRequested(const Pickable* pickable)
{
    return pickable->hasStatus(Pickable::Status_DestructionRequested);
}

// The game manager's map broadcasts live in the gameplay layer: reached
// through the hooks it installs.
void broadcastMap(World* world, bool enabled)
{
    auto broadcast = enabled ? ZOR_HOOK(worldGameplayHooks(), broadcastMapEnabled)
                             : ZOR_HOOK(worldGameplayHooks(), broadcastMapDisabled);
    if (broadcast != nullptr)
        broadcast(world);
}
} // namespace

void World::setPickableAlwaysActive(Pickable* pickable, bool on)
{
    // 2D objects are gathered every frame anyway.
    if (pickable == nullptr || pickable->getIs2D())
        return;
    if (WorldManager* manager = WorldManager::getptr())
        manager->getWorldUpdate().setAlwaysActive(pickable, on);
}

World::World()
{
    setObjectKind(WorldObjectKind);
}

World::~World()
{
    // Nothing keeps a pointer to a world that died.
    if (WorldManager* manager = WorldManager::getptr())
        manager->removeWorld(this);
    Scene* root = getRootScene();
    if (root != nullptr && root->getSubSceneActorHolder() == nullptr)
    {
        removeScene(root);
        delete root;
    }
    for (u32 i = 0; i < m_scenes.size(); ++i)
    {
        if (m_scenes[i]->getWorld() == this)
            m_scenes[i]->setWorld(nullptr);
    }
    // A destroyed world has already left the id server.
    if (isDestroyed())
        forgetRef();
}

void World::addScene(Scene* scene)
{
    if (scene == nullptr)
        return;
    scene->setWorld(this);
    if (m_scenes.find(scene) < m_scenes.size())
        return;
    if (!m_scenes.push_back(scene))
        return;
    if (m_scenes.size() == 1)
        m_name = scene->getName();
    if (scene->getSubSceneActorHolder() != nullptr)
        return;
    if (isLoaded() && !scene->isLoaded())
    {
        scene->onLoaded();
        if (isFinalized())
            scene->onFinalizeLoad();
    }
    if (isActive() != scene->isActive())
    {
        if (isActive())
        {
            scene->onSceneActive();
        }
        else
        {
            scene->setContentInactive();
            scene->onSceneInactive();
        }
    }
}

void World::removeScene(Scene* scene)
{
    const u32 index = m_scenes.find(scene);
    if (index >= m_scenes.size())
        return;
    m_scenes.erase(m_scenes.begin() + index);
    if (scene->getWorld() == this)
        scene->setWorld(nullptr);
}

void World::gatherPickables(PickableList& out, bool sceneContentOnly) const
{
    if (const Scene* root = getRootScene())
        root->getContainedPickables(out, sceneContentOnly);
}

void World::endSlicedOperation()
{
    m_delayedPickables.clear();
    m_delayedSubSceneActors.clear();
    m_delayedCursor = NoCursor;
}

template <typename Step>
bool World::stepSlice(bool skipDestroyed, Step&& step)
{
    u32 counted = 0;
    while (m_delayedCursor < m_delayedPickables.size() && counted < SliceSize)
    {
        Pickable* pickable = m_delayedPickables[m_delayedCursor++];
        if (skipDestroyed && destructionRequested(pickable))
            continue;
        step(pickable);
        ++counted;
    }
    return m_delayedCursor >= m_delayedPickables.size();
}

void World::markDestroyed()
{
    if (isDestroyed())
        return;
    if (IdServer* server = IdServer::getptr(); server != nullptr && getRef().getValue() != 0)
        server->unregisterObject(getRef());
    setFlag(Flag_Destroyed, true);
}

void World::onLoaded()
{
    Scene* root = getRootScene();
    if (!isLoaded())
    {
        if (root != nullptr)
            root->onLoaded();
        setFlag(Flag_Loaded, true);
    }
    Scene::FriseList friezes;
    if (root != nullptr)
        root->getFriezesRecursiveForFriezeConnection(friezes);
    Frise::checkConnectionsDataCooked(friezes);
}

void World::finalizeLoad()
{
    // The slice in progress is finished by its own operation, whichever it is.
    while (isSlicedOperationInProgress())
    {
        switch (m_delayedOperation)
        {
        case Operation_Finalize:
            finalizeLoadDelayed();
            break;
        case Operation_StartDestroy:
            onStartDestroyDelayed();
            break;
        default:
            setActiveDelayed(!isActive());
            break;
        }
    }
    if (isFinalized())
        return;
    if (Scene* root = getRootScene())
        root->onFinalizeLoad();
    setFlag(Flag_Finalized, true);
}

void World::finalizeLoadDelayed()
{
    if (isFinalized())
        return;
    if (!isSlicedOperationInProgress())
    {
        Scene* root = getRootScene();
        if (root == nullptr)
        {
            setFlag(Flag_Finalized, true);
            return;
        }
        m_delayedPickables.clear();
        gatherPickables(m_delayedPickables, true);
        root->onFinalizeLoadDelayed();
        m_delayedCursor = 0;
        m_delayedOperation = Operation_Finalize;
    }
    else if (m_delayedOperation != Operation_Finalize)
    {
        return;
    }
    const bool walked = stepSlice(true,
                                  [this](Pickable* pickable)
                                  {
                                      pickable->onFinalizeLoadDelayed();
                                      if (SubSceneActor* subSceneActor = asSubSceneActor(pickable))
                                          m_delayedSubSceneActors.push_back(subSceneActor);
                                  });
    if (!walked)
        return;
    // Nested sub scenes were gathered after their parents: rebuilding from
    // the last one up gives every parent the boxes of its children.
    for (u32 i = m_delayedSubSceneActors.size(); i > 0; --i)
        m_delayedSubSceneActors[i - 1]->rebuildAABB();
    endSlicedOperation();
    setFlag(Flag_Finalized, true);
}

void World::setActive(bool active)
{
    // Only an activation change under way is finished here: the slices of a
    // finalize or a start-destroy walk their own list, which an activation
    // step must not consume.
    while (isSlicedOperationInProgress() && m_delayedOperation == Operation_Activation)
        setActiveDelayed(!isActive());
    if (active == isActive())
        return;
    setFlag(Flag_Active, active);
    Scene* root = getRootScene();
    if (active)
    {
        if (root != nullptr)
            root->onSceneActive();
        broadcastMap(this, true);
    }
    else
    {
        if (root != nullptr)
        {
            root->setContentInactive();
            root->onSceneInactive();
        }
        broadcastMap(this, false);
    }
}

void World::setActiveDelayed(bool active)
{
    if (active == isActive())
        return;
    if (!isSlicedOperationInProgress())
    {
        Scene* root = getRootScene();
        if (root == nullptr)
        {
            setFlag(Flag_Active, active);
            return;
        }
        m_delayedPickables.clear();
        gatherPickables(m_delayedPickables, false);
        if (!active)
        {
            root->setContentInactive();
            root->onSceneInactiveDelayed();
        }
        m_delayedCursor = 0;
        m_delayedOperation = Operation_Activation;
    }
    else if (m_delayedOperation != Operation_Activation)
    {
        return;
    }
    const bool walked = stepSlice(true,
                                  [active](Pickable* pickable)
                                  {
                                      if (active)
                                          pickable->onSceneActiveDelayed();
                                      else
                                          pickable->onSceneInactiveDelayed();
                                  });
    if (!walked)
        return;
    endSlicedOperation();
    if (!active)
    {
        setFlag(Flag_Active, false);
        broadcastMap(this, false);
        return;
    }
    for (u32 i = 0; i < m_scenes.size(); ++i)
        m_scenes[i]->onSceneActiveDelayed();
    setFlag(Flag_Active, true);
    broadcastMap(this, true);
}

void World::onStartDestroyDelayed()
{
    if (!isFinalized())
        return;
    if (!isSlicedOperationInProgress())
    {
        Scene* root = getRootScene();
        if (root == nullptr)
        {
            // Nothing to take apart: the start-destroy ends at once, and
            // finalized is cleared as at the end of any start-destroy (the
            // world manager waits for exactly that before it deletes).
            setFlag(Flag_Finalized, false);
            markDestroyed();
            return;
        }
        m_delayedPickables.clear();
        gatherPickables(m_delayedPickables, false);
        root->onStartDestroyDelayed();
        m_delayedCursor = 0;
        m_delayedOperation = Operation_StartDestroy;
    }
    else if (m_delayedOperation != Operation_StartDestroy)
    {
        return;
    }
    if (!stepSlice(false, [](Pickable* pickable) { pickable->onStartDestroyDelayed(); }))
        return;
    endSlicedOperation();
    setFlag(Flag_Finalized, false);
    markDestroyed();
}

void World::onDestroy()
{
    if (!isLoaded())
        return;
    Scene* root = getRootScene();
    if (root != nullptr && root->getSubSceneActorHolder() == nullptr)
    {
        root->destroy();
        // destroy() takes the scene out of the list; a scene left in it is
        // taken out here so that the destructor does not delete it again.
        removeScene(root);
        delete root;
    }
    setFlag(Flag_Loaded, false);
}

void World::setAlwaysActiveContents(bool on)
{
    if (on == getAlwaysActiveContents())
        return;
    setFlag(Flag_AlwaysActive, on);
    for (u32 s = 0; s < m_scenes.size(); ++s)
    {
        const Scene::PickableList& list = m_scenes[s]->getPickableList();
        for (u32 i = 0; i < list.size(); ++i)
        {
            if (list[i] != nullptr)
                setPickableAlwaysActive(list[i], on);
        }
    }
}

void World::setAllowUpdate(bool on)
{
    if (on == getAllowUpdate())
        return;
    setFlag(Flag_AllowUpdate, on);
    for (u32 s = 0; s < m_scenes.size(); ++s)
    {
        const Scene::PickableList& list = m_scenes[s]->getPickableList();
        for (u32 i = 0; i < list.size(); ++i)
        {
            if (list[i] == nullptr)
                continue;
            if (WorldUpdateElement* element = list[i]->getWorldUpdateElement())
                element->setFlag(WorldUpdateElement::Flag_AllowUpdate, on);
        }
    }
}

void World::flushPending()
{
    for (u32 i = 0; i < m_scenes.size(); ++i)
        m_scenes[i]->flushPending(false, true);
}

bool World::isPhysicalReady() const
{
    if (isLoading())
        return false;
    const Scene* root = getRootScene();
    return root == nullptr || root->isPhysicalReady();
}

void World::reload(bool fromCheckpoint)
{
    Scene* root = getRootScene();
    if (root == nullptr)
        return;
    const Pickable::HotReloadType kind =
        fromCheckpoint ? Pickable::HotReloadType_World : Pickable::HotReloadType_Default;

    const bool wasActive = isActive();
    setActive(false);
    root->flushPending(true, true);
    root->deleteSpawnedActors();

    m_reloadActors.clear();
    m_reloadFriezes.clear();
    m_reloadPickables.clear();
    for (u32 s = 0; s < m_scenes.size(); ++s)
    {
        const Scene::PickableList& pickables = m_scenes[s]->getPickableList();
        for (u32 i = 0; i < pickables.size(); ++i)
        {
            Pickable* pickable = pickables[i];
            if (pickable == nullptr)
                continue;
            if (SubSceneActor* subSceneActor = asSubSceneActor(pickable))
            {
                const Bind* bind = subSceneActor->getParentBind();
                if (bind != nullptr && bind->m_parent.getValue() == 0)
                    static_cast<Actor*>(subSceneActor)->onLoadProcessBind();
                ActorHotReload unused;
                subSceneActor->hotReload(unused, kind);
            }
            else if (pickable->getObjectKind() == Actor::ActorObjectKind)
            {
                Actor* actor = static_cast<Actor*>(pickable);
                ActorHotReload record;
                actor->fillHotReloadData(record, true, true);
                actor->hotReload(record, kind);
                actor->onLoaded(kind);
                m_reloadActors.push_back(record);
            }
            else if (pickable->getObjectKind() == Frise::FriseObjectKind)
            {
                m_reloadFriezes.push_back(static_cast<Frise*>(pickable));
            }
            m_reloadPickables.push_back(pickable);
        }
    }

    u32 record = 0;
    for (u32 i = 0; i < m_reloadPickables.size(); ++i)
    {
        Pickable* pickable = m_reloadPickables[i];
        if (pickable->getObjectKind() == Frise::FriseObjectKind)
        {
            static_cast<Frise*>(pickable)->preLoadChekpointData();
        }
        else if (pickable->getObjectKind() != Actor::ActorObjectKind)
        {
            pickable->resetTransformationToInitial();
        }
        else if (SubSceneActor* subSceneActor = asSubSceneActor(pickable))
        {
            if (subSceneActor->getBoundParent() != nullptr)
                subSceneActor->updateWorldCoordinatesFromBoundParent();
            else
                subSceneActor->quickSetTransformationToInitial();
            subSceneActor->updateWorldCoordinatesForBoundChildren(false);
        }
        else if (record < m_reloadActors.size())
        {
            const ActorHotReload& data = m_reloadActors[record++];
            pickable->finalizeReload(data.wasRunning(), kind);
        }
    }

    if (fromCheckpoint)
    {
        for (u32 i = 0; i < m_reloadActors.size(); ++i)
        {
            if (m_reloadActors[i].actor != nullptr)
                m_reloadActors[i].actor->postLoadCheckpointData();
        }
        for (u32 i = 0; i < m_reloadFriezes.size(); ++i)
            m_reloadFriezes[i]->postLoadCheckpointData();
    }

    for (u32 s = m_scenes.size(); s > 0; --s)
    {
        if (SubSceneActor* owner = m_scenes[s - 1]->getSubSceneActorHolder())
            owner->rebuildAABB();
    }

    flushPending();
    setActive(wasActive);
    m_reloadActors.clear();
    m_reloadFriezes.clear();
    m_reloadPickables.clear();
}
} // namespace ZOR
