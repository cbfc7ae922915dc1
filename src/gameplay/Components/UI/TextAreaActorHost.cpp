#include "gameplay/Components/UI/TextAreaActorHost.h"

#include "core/log/Log.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/GraphicComponent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventShow.h"
#include "engine/file/FileManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

#include <algorithm>

namespace ZOR
{
namespace
{
GraphicComponent* findGraphicComponent(const Actor& actor)
{
    return actor.GetComponent<GraphicComponent>();
}

struct DepthReceiver
{
    u32 classId;
    TextAreaActorHost::DepthSetter setter;
};

vector<DepthReceiver>& depthReceivers()
{
    static vector<DepthReceiver> receivers = []
    {
        vector<DepthReceiver> own;
        own.push_back(DepthReceiver{GraphicComponent::GetClassCRCStatic(), [](ActorComponent* c, f32 depth)
                                    { static_cast<GraphicComponent*>(c)->setInstanceDepthOffset(depth); }});
        own.push_back(DepthReceiver{TextBoxComponent::GetClassCRCStatic(), [](ActorComponent* c, f32 depth)
                                    { static_cast<TextBoxComponent*>(c)->m_drawDepthOffset = depth; }});
        return own;
    }();
    return receivers;
}
} // namespace

void TextAreaActorHost::addDepthReceiver(u32 classId, DepthSetter setter)
{
    for (const DepthReceiver& receiver : depthReceivers())
        if (receiver.classId == classId)
            return;
    depthReceivers().push_back(DepthReceiver{classId, setter});
}

TextAreaActorHost::~TextAreaActorHost()
{
    while (!m_entries.empty())
        release(m_entries.size() - 1);
}

bool TextAreaActorHost::isBeingCreated(const Actor& actor)
{
    return !actor.hasStatus(Pickable::Status_Loaded);
}

const TextAreaActorHost::Entry* TextAreaActorHost::find(u32 handle) const
{
    for (const Entry& entry : m_entries)
        if (entry.m_handle == handle)
            return &entry;
    return nullptr;
}

Actor* TextAreaActorHost::getActor(u32 handle) const
{
    const Entry* entry = find(handle);
    return entry != nullptr ? entry->m_actor.getActor() : nullptr;
}

ActorSpawnPoolManager* TextAreaActorHost::getPools() const
{
    if (m_pools != nullptr)
        return m_pools;
    Singletons* registry = Singletons::m_this;
    ActorsManager* actors = registry != nullptr ? registry->m_actorsManager : nullptr;
    return actors != nullptr ? ActorSpawnPoolManager::of(*actors) : nullptr;
}

bool TextAreaActorHost::actorExists(const Path& path)
{
    Singletons* registry = Singletons::m_this;
    FileManager* files = registry != nullptr ? registry->m_fileManager : nullptr;
    return files != nullptr && !path.isEmpty() && files->fileExists(path);
}

u32 TextAreaActorHost::spawnActor(const Path& path, const Vec3d& position)
{
    ActorSpawnPoolManager* pools = getPools();
    if (pools == nullptr || m_owner == nullptr)
        return 0;
    pools->registerForRequest(m_owner->getRef(), &m_owner->getResourceContainer(), path, 1, 1);
    Actor* actor = pools->requestSpawn(path);
    if (actor == nullptr)
    {
        pools->unregisterForRequest(m_owner->getRef(), path);
        return 0;
    }
    actor->setPos(position);
    Entry entry;
    entry.m_handle = ++m_lastHandle;
    entry.m_actor = actor->getRef();
    entry.m_path = path;
    m_entries.push_back(entry);
    return entry.m_handle;
}

void TextAreaActorHost::updateSpawners()
{
    Scene* scene = m_owner != nullptr ? m_owner->getScene() : nullptr;
    if (scene == nullptr)
        return;
    for (const Entry& entry : m_entries)
    {
        Actor* actor = entry.m_actor.getActor();
        if (actor != nullptr && actor->getScene() == nullptr && !isBeingCreated(*actor))
            scene->registerPickable(actor);
    }
}

bool TextAreaActorHost::isReady(u32 handle, const Vec3d& position, bool measured)
{
    Entry* entry = const_cast<Entry*>(find(handle));
    Actor* actor = entry != nullptr ? entry->m_actor.getActor() : nullptr;
    if (actor == nullptr)
        return true;
    if (isBeingCreated(*actor))
        return false;
    // Once measured, an actor hidden by its area (text not shown, characters
    // not reached yet) stays hidden and where it is.
    if (measured)
        return true;
    const AABB& box = actor->getAABB();
    const bool boxValid = !(box.m_min.x > box.m_max.x) && !(box.m_min.y > box.m_max.y);
    if (actor->hasStatus(Pickable::Status_Active) && boxValid)
        return true;
    // Kept hidden at the area's place, bound to the owner, until it is.
    actor->setPos(position);
    actor->setWorldInitialPos(position, false, m_owner != nullptr ? m_owner->getScene() : nullptr, false);
    actor->setEnabled(true);
    sendShow(handle, 0.0f);
    if (!entry->m_bound && m_owner != nullptr && actor->getParentBind() == nullptr)
    {
        actor->createParentBind(true, m_owner, Bind::Type_Root, Bind::InvalidBoneId, false, false, false, true);
        entry->m_bound = actor->getParentBind() != nullptr;
    }
    return false;
}

void TextAreaActorHost::measure(u32 handle, AABB& localBox, Vec2d& initialScale)
{
    Actor* actor = getActor(handle);
    if (actor == nullptr)
        return;
    const Vec2d pos = actor->get2DPos();
    const AABB& box = actor->getAABB();
    localBox = AABB(box.m_min - pos, box.m_max - pos);
    initialScale = actor->getWorldInitialScale();
    if (actor->getIs2D())
    {
        const Vec2d k = actor->currentResolutionToReferenceFactor();
        localBox = AABB(Vec2d(localBox.m_min.x * k.x, localBox.m_min.y * k.y),
                        Vec2d(localBox.m_max.x * k.x, localBox.m_max.y * k.y));
        initialScale = Vec2d(initialScale.x * k.x, initialScale.y * k.y);
    }
}

void TextAreaActorHost::setEnabled(u32 handle, bool enabled)
{
    if (Actor* actor = getActor(handle))
        actor->setEnabled(enabled);
}

void TextAreaActorHost::place(u32 handle, const Vec3d& position, const Vec2d& scale, f32 angle, f32 alpha)
{
    Actor* actor = getActor(handle);
    if (actor == nullptr)
        return;
    actor->setAngleAndPos(angle, position);
    actor->setScale(scale);
    if (GraphicComponent* graphic = findGraphicComponent(*actor))
        graphic->setAlpha(alpha);
}

void TextAreaActorHost::draw(u32 handle, const vector<View*>& views, f32 depth, u32 ownerUpdateState)
{
    Actor* actor = getActor(handle);
    if (actor == nullptr || isBeingCreated(*actor))
        return;
    if (WorldUpdateElement* element = actor->getWorldUpdateElement())
        element->m_viewMask = ownerUpdateState;
    for (const DepthReceiver& receiver : depthReceivers())
        if (ActorComponent* component = actor->getComponentFromStaticClassCRC(receiver.classId))
            receiver.setter(component, depth);
    // An active actor is drawn by its world; an animation not loaded yet has
    // nothing to draw.
    if (actor->hasStatus(Pickable::Status_Active))
        return;
    if (const AnimLightComponent* animation = actor->GetComponent<AnimLightComponent>())
        if (!animation->isLoaded())
            return;
    if (actor->getIs2D())
        actor->batchPrimitives2D(views);
    else
        actor->batchPrimitives(views);
}

void TextAreaActorHost::release(u32 index)
{
    Entry& entry = m_entries[index];
    if (Actor* actor = entry.m_actor.getActor())
        actor->requestDestruction();
    if (ActorSpawnPoolManager* pools = getPools(); pools != nullptr && m_owner != nullptr)
        pools->unregisterForRequest(m_owner->getRef(), entry.m_path);
    m_entries[index] = m_entries.back();
    m_entries.pop_back();
}

void TextAreaActorHost::destroyActor(u32 handle)
{
    for (u32 i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].m_handle == handle)
        {
            release(i);
            return;
        }
}

void TextAreaActorHost::sendShow(u32 handle, f32 alpha)
{
    if (Actor* actor = getActor(handle))
    {
        EventShow show(alpha, 0.0f);
        actor->onEvent(&show);
    }
}

void TextAreaActorHost::sendViewportVisibility(u32 handle, u32 mask)
{
    Actor* actor = getActor(handle);
    if (actor == nullptr || isBeingCreated(*actor))
        return;
    EventViewportVisibility event(mask);
    actor->onEvent(&event);
}
} // namespace ZOR
