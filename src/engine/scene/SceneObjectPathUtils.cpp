#include "engine/scene/SceneObjectPathUtils.h"

#include "core/object/ObjectPath.h"
#include "core/string/String8.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/Scene.h"

#include <strings.h>

namespace ZOR
{
void SceneObjectPathUtils::getAbsolutePathFromObject(const Pickable* pickable, ObjectPath& out)
{
    out.clear();
    if (pickable == nullptr)
        return;
    // Owners from the pickable up to the top scene, then written top first.
    const Pickable* chain[64];
    u32 count = 0;
    const Scene* top = pickable->getScene();
    for (const SubSceneActor* owner = pickable->getParentSubSceneActor(); owner != nullptr && count < 64;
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

Pickable* SceneObjectPathUtils::getObjectFromRelativePath(const Pickable* from, const ObjectPath& path)
{
    if (from == nullptr || path.isAbsolute())
        return nullptr;
    const Scene* scene = from->getScene();
    for (u32 i = 0; i < path.getLevelCount() && scene != nullptr; ++i)
    {
        const ObjectPath::Level& level = path.getLevel(i);
        if (level.m_parent)
        {
            const SubSceneActor* owner = scene->getSubSceneActorHolder();
            scene = owner != nullptr ? owner->getScene() : nullptr;
            continue;
        }
        const Scene* next = nullptr;
        for (u32 j = 0; j < scene->getPickableCount(); ++j)
        {
            const Pickable* candidate = scene->getPickableAt(j);
            if (!candidate->IsClassCRC(SubSceneActor::GetClassCRCStatic()))
                continue;
            if (::strcasecmp(candidate->getUserFriendly().cStr(), level.m_name.cStr()) == 0)
            {
                next = static_cast<const SubSceneActor*>(candidate)->getSubScene();
                break;
            }
        }
        scene = next;
    }
    return scene != nullptr ? scene->getPickableFromUserFriendly(path.getId()) : nullptr;
}
} // namespace ZOR
