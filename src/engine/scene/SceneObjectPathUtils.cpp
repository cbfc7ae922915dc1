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
// Scenes nest at most this deep in a path computation (deeper chains are
// damage: sub-scene actors never hold their own ancestors).
constexpr u32 MaxDepth = 64;

bool sameNameNoCase(const String8& a, const String8& b)
{
    return ::strcasecmp(a.cStr(), b.cStr()) == 0;
}

// The scene holding the sub-scene actor that embeds scene; null for a root
// scene.
Scene* parentScene(const Scene* scene)
{
    const SubSceneActor* owner = scene->getSubSceneActorHolder();
    return owner != nullptr ? owner->getScene() : nullptr;
}

// The sub-scene of the first registered sub-scene actor of scene named name
// (ignoring case), or null. A sub-scene actor left out of its scene (another
// platform's) leads nowhere.
Scene* childScene(const Scene* scene, const String8& name)
{
    const Scene::SubSceneActorList& owners = scene->getSubSceneActors();
    for (u32 i = 0; i < owners.size(); ++i)
    {
        const SubSceneActor* owner = owners[i];
        if (owner != nullptr && sameNameNoCase(owner->getUserFriendly(), name))
            return owner->getSubScene();
    }
    return nullptr;
}

// The cached object of the path when it still resolves to a pickable.
Pickable* fromCache(const ObjectPath& path)
{
    const ObjectRef& ref = path.getCachedRef();
    if (!ref.isValid())
        return nullptr;
    BaseObject* object = ref.getObject();
    if (object == nullptr || !object->IsClassCRC(Pickable::GetClassCRCStatic()))
        return nullptr;
    return static_cast<Pickable*>(object);
}

Pickable* findInSceneAndCache(const Scene* scene, const ObjectPath& path)
{
    if (scene == nullptr)
        return nullptr;
    Pickable* found = scene->getPickableFromUserFriendly(path.getId());
    if (found == nullptr || !found->IsClassCRC(Pickable::GetClassCRCStatic()))
        return nullptr;
    path.setCachedRef(found->getRef());
    return found;
}

World* worldOf(const Scene* scene)
{
    // A sub-scene is in its world's list too, but go to the root to be sure.
    for (u32 depth = 0; scene != nullptr && depth < MaxDepth; ++depth)
    {
        if (scene->getWorld() != nullptr)
            return scene->getWorld();
        scene = parentScene(scene);
    }
    return nullptr;
}

bool sameLevel(const ObjectPath::Level& a, const ObjectPath::Level& b)
{
    return a.m_parent == b.m_parent && a.m_name == b.m_name;
}
} // namespace

void SceneObjectPathUtils::getAbsolutePathFromObject(const Pickable* pickable, ObjectPath& path)
{
    path.clear();
    if (pickable == nullptr)
        return;
    const Scene* chain[MaxDepth];
    u32 count = 0;
    for (const Scene* scene = pickable->getScene(); scene != nullptr && count < MaxDepth; scene = parentScene(scene))
        chain[count++] = scene;
    while (count > 0)
    {
        const Scene* scene = chain[--count];
        if (const SubSceneActor* owner = scene->getSubSceneActorHolder())
        {
            path.addLevel(owner->getUserFriendly(), false);
        }
        else
        {
            String8 text;
            scene->getPath().toString8(text);
            path.addLevel(text, false);
        }
    }
    path.setId(pickable->getUserFriendly());
    path.setCachedRef(pickable->getRef());
    path.setAbsolute(true);
}

bool SceneObjectPathUtils::getRelativePathFromObject(const Pickable* from, const Pickable* to, ObjectPath& path)
{
    path.clear();
    if (from == nullptr || to == nullptr || from->getScene() == nullptr || to->getScene() == nullptr)
        return false;
    if (worldOf(from->getScene()) != worldOf(to->getScene()))
        return false;
    ObjectPath fromAbsolute;
    ObjectPath toAbsolute;
    getAbsolutePathFromObject(from, fromAbsolute);
    getAbsolutePathFromObject(to, toAbsolute);
    return resolveRelativePath(fromAbsolute, toAbsolute, path);
}

bool SceneObjectPathUtils::resolveRelativePath(const ObjectPath& fromAbsolute, const ObjectPath& toAbsolute,
                                               ObjectPath& path)
{
    path.clear();
    if (!fromAbsolute.isAbsolute() || !toAbsolute.isAbsolute() || fromAbsolute.getLevelCount() == 0 ||
        toAbsolute.getLevelCount() == 0)
        return false;
    u32 common = 0;
    while (common < fromAbsolute.getLevelCount() && common < toAbsolute.getLevelCount() &&
           sameLevel(fromAbsolute.getLevel(common), toAbsolute.getLevel(common)))
        ++common;
    if (common == 0)
        return false;
    const Pickable* from = getObjectFromAbsolutePath(fromAbsolute);
    const Scene* scene = from != nullptr ? from->getScene() : nullptr;
    if (scene == nullptr)
        return false;
    for (u32 i = common; i < fromAbsolute.getLevelCount(); ++i)
    {
        scene = parentScene(scene);
        if (scene == nullptr)
            return false;
        path.addLevel(String8(), true);
    }
    for (u32 i = common; i < toAbsolute.getLevelCount(); ++i)
    {
        const String8& name = toAbsolute.getLevel(i).m_name;
        scene = childScene(scene, name);
        if (scene == nullptr)
            return false;
        path.addLevel(name, false);
    }
    path.setId(toAbsolute.getId());
    path.setCachedRef(toAbsolute.getCachedRef());
    path.setAbsolute(false);
    return true;
}

Scene* SceneObjectPathUtils::getSceneFromAbsolutePath(const ObjectPath& path)
{
    if (!path.isAbsolute() || path.getLevelCount() == 0)
        return nullptr;
    const WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr)
        return nullptr;
    const String8& rootName = path.getLevel(0).m_name;
    for (u32 w = 0; w < worlds->getWorldCount(); ++w)
    {
        const World* world = worlds->getWorldAt(w);
        Scene* scene = world != nullptr ? world->getRootScene() : nullptr;
        if (scene == nullptr)
            continue;
        String8 text;
        scene->getPath().toString8(text);
        if (!sameNameNoCase(text, rootName))
            continue;
        for (u32 i = 1; i < path.getLevelCount() && scene != nullptr; ++i)
            scene = childScene(scene, path.getLevel(i).m_name);
        return scene;
    }
    return nullptr;
}

Pickable* SceneObjectPathUtils::getObjectFromAbsolutePath(const ObjectPath& path)
{
    if (!path.isAbsolute())
        return nullptr;
    if (Pickable* cached = fromCache(path))
        return cached;
    return findInSceneAndCache(getSceneFromAbsolutePath(path), path);
}

Pickable* SceneObjectPathUtils::getObjectFromRelativePath(const Pickable* from, const ObjectPath& path)
{
    if (from == nullptr || path.isAbsolute())
        return nullptr;
    if (Pickable* cached = fromCache(path))
        return cached;
    const Scene* scene = from->getScene();
    for (u32 i = 0; i < path.getLevelCount() && scene != nullptr; ++i)
    {
        const ObjectPath::Level& level = path.getLevel(i);
        scene = level.m_parent ? parentScene(scene) : childScene(scene, level.m_name);
    }
    return findInSceneAndCache(scene, path);
}
} // namespace ZOR
