#include "engine/actors/SubSceneActor.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/ActorHotReload.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldUpdateElement.h"

namespace ZOR
{
static_assert(SubSceneActor::GetClassCRCStatic() == classIdOf("SubSceneActor"), "class id of SubSceneActor");

namespace
{
// Scale factor on one axis when the old scale was 0.
constexpr f32 ZeroScaleFactor = 0.00001f;

// (x, y) turned by angle about pivot; depth kept.
Vec3d rotateAbout(const Vec3d& pos, const Vec3d& pivot, f32 angle)
{
    const Vec2d turned = Vec2d(pos.x - pivot.x, pos.y - pivot.y).Rotate(angle);
    return Vec3d(pivot.x + turned.x, pivot.y + turned.y, pos.z);
}
} // namespace

i32 SubSceneActor::viewMaskOfViewType(u32 viewType)
{
    static constexpr i32 masks[ViewTypeCount] = {3, 5, -1, 2, 4, 1};
    return viewType < ViewTypeCount ? masks[viewType] : -1;
}

SubSceneActor::SubSceneActor() = default;

SubSceneActor::~SubSceneActor()
{
    if (m_subScene == nullptr)
        return;
    // The held scene and its objects belong to this actor.
    Scene* scene = m_subScene;
    m_subScene = nullptr;
    scene->destroy();
    if (scene->getSubSceneActorHolder() == this)
        scene->setSubSceneActorHolder(nullptr);
    delete scene;
}

// ---------------------------------------------------------------- cooked data

void SubSceneActor::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("Actor");
    Actor::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("Actor");

    // In every pass, checkpoints included.
    serializer->Serialize("RELATIVEPATH", m_subScenePath);
    serializer->Serialize("EMBED_SCENE", m_embedScene);
    serializer->Serialize("IS_SINGLE_PIECE", m_singlePiece);
    serializer->Serialize("ZFORCED", m_zLock);
    serializer->Serialize("DIRECT_PICKING", m_unusedSubSceneFlag);
    i32 viewType = static_cast<i32>(m_viewType);
    serializer->SerializeEnumBegin("viewType", viewType);
    serializer->SerializeEnumEnd();
    m_viewType = static_cast<u32>(viewType);

    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data) && m_embedScene)
    {
        serializer->SerializeObject("SCENE", m_subScene, flags);
        if (m_subScene != nullptr && serializer->isReading())
            m_subScene->setSubSceneActorHolder(this);
    }

    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Special))
    {
        serializeParentBind(serializer, flags);
        serializer->Serialize("USERFRIENDLY", m_userFriendly);
        if (serializer->isReading() && getScene() != nullptr)
            getScene()->onPickableRenamed(this);
    }
}

// ---------------------------------------------------------------- sub scene

void SubSceneActor::setLoadedSubScene(Scene* scene)
{
    if (m_subScene != nullptr && m_subScene != scene)
    {
        // The actor owns the scene it held: it goes with its content.
        Scene* previous = m_subScene;
        m_subScene = nullptr;
        previous->destroy();
        delete previous;
    }
    m_subScene = scene;
    if (scene == nullptr)
        return;
    m_subScenePath = scene->getPath();
    scene->setSubSceneActorHolder(this);
    if (World* world = getWorld())
        world->addScene(scene);
    if (m_scene == nullptr)
        return;

    // The scene catches up with the actor's state.
    if (hasStatus(Status_Loaded) && !scene->isLoaded())
        scene->onLoaded();
    if (hasStatus(Status_Finalized) && !scene->isFinalized())
        scene->onFinalizeLoad();
    const bool actorActive = hasStatus(Status_SceneActive);
    if (actorActive != scene->isActive())
    {
        if (!actorActive)
        {
            scene->setContentInactive();
            scene->onSceneInactive();
        }
        else
        {
            scene->onSceneActive();
        }
    }
}

void SubSceneActor::deleteSpawnedActors()
{
    if (m_subScene != nullptr)
        m_subScene->deleteSpawnedActors();
}

bool SubSceneActor::isSinglePieceByHierarchy() const
{
    for (const Scene* scene = m_scene; scene != nullptr;)
    {
        const SubSceneActor* owner = scene->getSubSceneActorHolder();
        if (owner == nullptr)
            return false;
        if (owner->m_singlePiece)
            return true;
        scene = owner->getScene();
    }
    return false;
}

void SubSceneActor::setViewMaskForPickable(Pickable* pickable, bool force) const
{
    if (pickable == nullptr || pickable->IsClassCRC(SubSceneActor::GetClassCRCStatic()))
        return;
    WorldUpdateElement* element = pickable->getWorldUpdateElement();
    if (element == nullptr)
        return;
    if (force || element->m_viewMask == WorldUpdateElement::AllViews)
        element->m_viewMask = static_cast<u32>(viewMaskOfViewType(m_viewType));
}

// ---------------------------------------------------------------- box

void SubSceneActor::rebuildAABB()
{
    AABB3d box(getPos());
    if (m_subScene != nullptr)
    {
        const Scene::PickableList& pickables = m_subScene->getPickableList();
        for (u32 i = 0; i < pickables.size(); ++i)
            box.grow(pickables[i]->getAABB3d());
    }
    setAABB3d(box);
    m_subSceneAABB = box;
}

void SubSceneActor::update(f32 dt)
{
    Actor::update(dt);
    if (m_singlePiece)
        rebuildAABB();
    growAABB3d(m_subSceneAABB);
}

// ---------------------------------------------------------------- life cycle

void SubSceneActor::onLoaded(HotReloadType kind)
{
    Actor::onLoaded(kind);
    setUpdateGroup(0);
    if (m_subScene != nullptr)
    {
        setLoadedSubScene(m_subScene);
        m_subScene->replaceReinitDataByCurrent();
    }
    rebuildAABB();
}

void SubSceneActor::onFinalizeLoad(bool hotReload)
{
    Actor::onFinalizeLoad(hotReload);
    if (m_subScene != nullptr && !m_subScene->isFinalized())
        m_subScene->onFinalizeLoad();
    rebuildAABB();
}

void SubSceneActor::onFinalizeLoadDelayed()
{
    Actor::onFinalizeLoad(false);
    if (m_subScene != nullptr && !m_subScene->isFinalized())
        m_subScene->onFinalizeLoadDelayed();
}

void SubSceneActor::onSceneActive()
{
    Actor::onSceneActive();
    if (m_subScene != nullptr)
        m_subScene->onSceneActive();
    loadResources();
}

void SubSceneActor::onSceneActiveDelayed()
{
    // The sub scene is activated on its own.
    Actor::onSceneActive();
    loadResources();
}

void SubSceneActor::onSceneInactive()
{
    Actor::onSceneInactive();
    if (m_subScene != nullptr)
        m_subScene->onSceneInactive();
    unloadResources();
}

void SubSceneActor::onSceneInactiveDelayed()
{
    Actor::onSceneInactive();
    if (m_subScene != nullptr)
        m_subScene->onSceneInactiveDelayed();
    unloadResources();
}

void SubSceneActor::onStartDestroy(bool hotReload)
{
    Actor::onStartDestroy(hotReload);
    if (m_subScene != nullptr)
        m_subScene->onStartDestroy();
}

void SubSceneActor::onStartDestroyDelayed()
{
    Actor::onStartDestroy(false);
    if (m_subScene != nullptr)
        m_subScene->onStartDestroyDelayed();
}

void SubSceneActor::finalizeReload(bool, HotReloadType)
{
    // The sub scene keeps its own state through a reload of its world.
}

void SubSceneActor::onDestroy(bool hotReload)
{
    Actor::onDestroy(hotReload);
    if (m_subScene == nullptr)
        return;
    Scene* scene = m_subScene;
    m_subScene = nullptr;
    scene->destroy();
    delete scene;
}

void SubSceneActor::hotReload(ActorHotReload&, HotReloadType)
{
    updateWorldCoordinatesFromBoundParent();
    updateWorldCoordinatesForBoundChildren(true);
    initPause();
}

// ---------------------------------------------------------------- carrying the content along

void SubSceneActor::offsetSubScene(const Vec3d& delta)
{
    if (m_subScene == nullptr || (delta.x == 0.0f && delta.y == 0.0f && delta.z == 0.0f))
        return;
    const Scene::PickableList& pickables = m_subScene->getPickableList();
    for (u32 i = 0; i < pickables.size(); ++i)
    {
        Pickable* pickable = pickables[i];
        pickable->setPos(pickable->getPos() + delta);
    }
}

void SubSceneActor::rotateSubScene(f32 angle, Vec3d* pivot)
{
    if (m_subScene == nullptr || angle == 0.0f)
        return;
    const Vec3d center = pivot != nullptr ? *pivot : getPos();
    const Scene::PickableList& pickables = m_subScene->getPickableList();
    for (u32 i = 0; i < pickables.size(); ++i)
    {
        Pickable* pickable = pickables[i];
        pickable->setAngleAndPos(pickable->getAngle() + angle, rotateAbout(pickable->getPos(), center, angle));
    }
}

void SubSceneActor::rotateAndOffsetSubScene(f32 angle, const Vec3d& delta)
{
    if (m_subScene == nullptr)
        return;
    const Vec3d oldPos = getPos() - delta;
    const Scene::PickableList& pickables = m_subScene->getPickableList();
    for (u32 i = 0; i < pickables.size(); ++i)
    {
        Pickable* pickable = pickables[i];
        const Vec3d turned = rotateAbout(pickable->getPos(), oldPos, angle);
        pickable->setAngleAndPos(pickable->getAngle() + angle, turned + delta);
    }
}

void SubSceneActor::scaleSubScene(const Vec2d& delta)
{
    if (m_subScene == nullptr || (delta.x == 0.0f && delta.y == 0.0f))
        return;
    const Vec2d now = getScale();
    const Vec2d old = now - delta;
    const Vec2d factor(old.x != 0.0f ? now.x / old.x : ZeroScaleFactor,
                       old.y != 0.0f ? now.y / old.y : ZeroScaleFactor);
    const Scene::PickableList& pickables = m_subScene->getPickableList();
    for (u32 i = 0; i < pickables.size(); ++i)
    {
        Pickable* pickable = pickables[i];
        if (pickable->getObjectKind() == ActorObjectKind)
        {
            // A bound actor that inherits its parent's scale follows its bind.
            const Bind* bind = static_cast<const Actor*>(pickable)->getParentBind();
            if (bind != nullptr && bind->m_inheritScale)
                continue;
        }
        pickable->setScale(pickable->getScale() * factor);
        Vec2d pos = pickable->get2DPos();
        transformWorldPosToLocal(pos);
        pos = Vec2d(pos.x * factor.x, pos.y * factor.y);
        transformLocalPosToWorld(pos);
        pickable->set2DPos(pos);
    }
}

void SubSceneActor::flipSubScene()
{
    if (m_subScene == nullptr)
        return;
    const Scene::PickableList& pickables = m_subScene->getPickableList();
    for (u32 i = 0; i < pickables.size(); ++i)
    {
        Pickable* pickable = pickables[i];
        Vec3d local = pickable->getLocalPos();
        local.x = -local.x;
        pickable->setLocalPos(local);
        pickable->setLocalAngle(-pickable->getLocalAngle());
        pickable->setIsFlipped(!pickable->isFlipped());
    }
}

void SubSceneActor::onPosChanged(const Vec3d& oldPos)
{
    Actor::onPosChanged(oldPos);
    const Vec3d now = getPos();
    offsetSubScene(Vec3d(now.x - oldPos.x, now.y - oldPos.y, now.z - oldPos.z));
}

void SubSceneActor::onDepthChanged(f32 oldDepth)
{
    Actor::onDepthChanged(oldDepth);
    offsetSubScene(Vec3d(0.0f, 0.0f, getDepth() - oldDepth));
}

void SubSceneActor::onAngleChanged(f32 oldAngle)
{
    Actor::onAngleChanged(oldAngle);
    rotateSubScene(getAngle() - oldAngle, nullptr);
}

void SubSceneActor::onAnglePosChanged(f32 oldAngle, const Vec3d& oldPos)
{
    Actor::onAnglePosChanged(oldAngle, oldPos);
    const Vec3d now = getPos();
    rotateAndOffsetSubScene(getAngle() - oldAngle, Vec3d(now.x - oldPos.x, now.y - oldPos.y, now.z - oldPos.z));
}

void SubSceneActor::onScaleChanged(const Vec2d& oldScale)
{
    Actor::onScaleChanged(oldScale);
    const Vec2d now = getScale();
    scaleSubScene(Vec2d(now.x - oldScale.x, now.y - oldScale.y));
}

void SubSceneActor::onFlipChanged()
{
    Actor::onFlipChanged();
    flipSubScene();
}

// ---------------------------------------------------------------- events

void SubSceneActor::placeFromInitial(const Pickable* pickable, Vec3d& pos, f32& angle) const
{
    Vec2d local = pickable->getLocalInitialPos();
    if (isFlipped())
        local.x = -local.x;
    const Vec2d scale = getScale();
    local = Vec2d(local.x * scale.x, local.y * scale.y).Rotate(getAngle());
    const Vec3d origin = getPos();
    pos = Vec3d(origin.x + local.x, origin.y + local.y, getDepth() + pickable->getLocalInitialZ());
    const f32 localAngle = pickable->getLocalInitialRot();
    angle = isFlipped() ? getAngle() - localAngle : getAngle() + localAngle;
}

void SubSceneActor::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    Actor::onEvent(event);
    if (m_subScene == nullptr)
        return;
    const Scene::PickableList& pickables = m_subScene->getPickableList();
    if (event->IsClassCRC(EventTeleport::GetClassCRCStatic()))
    {
        // Each object is teleported to its own place under this actor.
        EventTeleport copy(*static_cast<const EventTeleport*>(event));
        for (u32 i = 0; i < pickables.size(); ++i)
        {
            Pickable* pickable = pickables[i];
            Vec3d pos;
            f32 angle = 0.0f;
            if (pickable->getObjectKind() == ActorObjectKind)
            {
                const Actor* actor = static_cast<const Actor*>(pickable);
                pos = actor->getBoundWorldInitialPos(true);
                angle = actor->getBoundWorldInitialAngle(true);
            }
            else
            {
                placeFromInitial(pickable, pos, angle);
            }
            copy.setPosition(pos);
            copy.setAngle(angle);
            pickable->onEvent(&copy);
        }
        return;
    }
    for (u32 i = 0; i < pickables.size(); ++i)
        pickables[i]->onEvent(event);
}
} // namespace ZOR
