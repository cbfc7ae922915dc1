#include "engine/scene/SceneObjectPathUtils.h"

#include "core/object/ObjectPath.h"
#include "core/string/String8.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"

#include <strings.h>

namespace ZOR
{
namespace
{
// Scenes nest at most this deep in a path computation.
constexpr u32 MaxDepth = 64;

bool sameName(const String8& a, const String8& b)
{
    return ::strcasecmp(a.cStr(), b.cStr()) == 0;
}

// The scene chain from the top scene down to scene (top first); its length.
u32 sceneChain(const Scene* scene, const Scene* (&chain)[MaxDepth])
{
    const Scene* reversed[MaxDepth];
    u32 count = 0;
    for (const Scene* s = scene; s != nullptr && count < MaxDepth;)
    {
        reversed[count++] = s;
        const SubSceneActor* owner = s->getSubSceneActorHolder();
        s = owner != nullptr ? owner->getScene() : nullptr;
    }
    for (u32 i = 0; i < count; ++i)
        chain[i] = reversed[count - 1 - i];
    return count;
}
} // namespace

void SceneObjectPathUtils::getAbsolutePathFromObject(const Pickable* pickable, ObjectPath& out)
{
    out.clear();
    if (pickable == nullptr)
        return;
    // Owners from the pickable up to the top scene, then written top first.
    const Pickable* chain[MaxDepth];
    u32 count = 0;
    const Scene* top = pickable->getScene();
    for (const SubSceneActor* owner = pickable->getParentSubSceneActor(); owner != nullptr && count < MaxDepth;
         owner = owner->getParentSubSceneActor())
    {
        chain[count++] = owner;
        top = owner->getScene();
    }
    String8 sceneText;
    if (top != nullptr)
        top->getPath().toString8(sceneText);
    out.addLevel(sceneText, false);
    while (count > 0)
        out.addLevel(chain[--count]->getUserFriendly(), false);
    out.setId(pickable->getUserFriendly());
    out.setAbsolute(true);
}

void SceneObjectPathUtils::getRelativePathFromObject(const Pickable* from, const Pickable* to, ObjectPath& out)
{
    out.clear();
    if (from == nullptr || to == nullptr || from->getScene() == nullptr || to->getScene() == nullptr)
        return;
    const Scene* fromChain[MaxDepth];
    const Scene* toChain[MaxDepth];
    const u32 fromCount = sceneChain(from->getScene(), fromChain);
    const u32 toCount = sceneChain(to->getScene(), toChain);
    u32 common = 0;
    while (common < fromCount && common < toCount && fromChain[common] == toChain[common])
        ++common;
    if (common == 0)
        return; // different top scenes: no relative path
    for (u32 i = common; i < fromCount; ++i)
        out.addLevel(String8(), true);
    for (u32 i = common; i < toCount; ++i)
        out.addLevel(toChain[i]->getSubSceneActorHolder()->getUserFriendly(), false);
    out.setId(to->getUserFriendly());
    out.setAbsolute(false);
}

Pickable* SceneObjectPathUtils::fromCache(const ObjectPath& path)
{
    if (!path.getCachedRef().isValid())
        return nullptr;
    BaseObject* object = path.getCachedRef().getObject();
    if (object == nullptr || !object->IsClassCRC(Pickable::GetClassCRCStatic()))
        return nullptr;
    return static_cast<Pickable*>(object);
}

const Scene* SceneObjectPathUtils::followLevels(const Scene* scene, const ObjectPath& path, unsigned first)
{
    for (u32 i = first; i < path.getLevelCount() && scene != nullptr; ++i)
    {
        const ObjectPath::Level& level = path.getLevel(i);
        if (level.m_parent)
        {
            const SubSceneActor* owner = scene->getSubSceneActorHolder();
            scene = owner != nullptr ? owner->getScene() : nullptr;
            continue;
        }
        const Scene* next = nullptr;
        const Scene::ActorList& actors = scene->getActors();
        for (u32 j = 0; j < actors.size(); ++j)
        {
            const Actor* candidate = actors[j];
            if (candidate->IsClassCRC(SubSceneActor::GetClassCRCStatic()) &&
                sameName(candidate->getUserFriendly(), level.m_name))
            {
                next = static_cast<const SubSceneActor*>(candidate)->getSubScene();
                break;
            }
        }
        scene = next;
    }
    return scene;
}

Pickable* SceneObjectPathUtils::findAndCache(const Scene* scene, const ObjectPath& path)
{
    if (scene == nullptr)
        return nullptr;
    Pickable* found = scene->getPickableFromUserFriendly(path.getId());
    if (found != nullptr)
        path.setCachedRef(found->getRef());
    return found;
}

Pickable* SceneObjectPathUtils::getObjectFromRelativePath(const Pickable* from, const ObjectPath& path)
{
    if (from == nullptr || path.isAbsolute())
        return nullptr;
    if (Pickable* cached = fromCache(path))
        return cached;
    return findAndCache(followLevels(from->getScene(), path, 0), path);
}

Pickable* SceneObjectPathUtils::getObjectFromAbsolutePath(const ObjectPath& path)
{
    if (!path.isAbsolute())
        return nullptr;
    if (Pickable* cached = fromCache(path))
        return cached;
    const WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr || path.getLevelCount() == 0)
        return nullptr;
    // The first level names a top scene by its file.
    const String8& sceneName = path.getLevel(0).m_name;
    for (u32 w = 0; w < worlds->getWorldCount(); ++w)
    {
        const World* world = worlds->getWorldAt(w);
        if (world == nullptr)
            continue;
        for (u32 s = 0; s < world->getSceneCount(); ++s)
        {
            const Scene* scene = world->getSceneAt(s);
            if (scene == nullptr || scene->getSubSceneActorHolder() != nullptr)
                continue;
            String8 text;
            scene->getPath().toString8(text);
            if (!sameName(text, sceneName))
                continue;
            if (Pickable* found = findAndCache(followLevels(scene, path, 1), path))
                return found;
        }
    }
    return nullptr;
}
} // namespace ZOR
