#include "engine/actors/SubSceneActor.h"

#include "engine/scene/Scene.h"
#include "engine/scene/WorldUpdateElement.h"

namespace ZOR
{
void SubSceneActor::setSubScene(Scene* scene)
{
    m_subScene = scene;
    if (scene != nullptr)
        scene->setSubSceneActorHolder(this);
}

bool SubSceneActor::isSinglePieceByHierarchy() const
{
    for (const SubSceneActor* actor = this; actor != nullptr; actor = actor->getParentSubSceneActor())
    {
        if (actor->m_singlePiece)
            return true;
    }
    return false;
}

void SubSceneActor::setViewMaskForPickable(Pickable* pickable, bool reset)
{
    WorldUpdateElement* element = pickable != nullptr ? pickable->getWorldUpdateElement() : nullptr;
    if (element == nullptr)
        return;
    const SubSceneActor* owner = pickable->getParentSubSceneActor();
    const WorldUpdateElement* ownerElement = owner != nullptr ? owner->getWorldUpdateElement() : nullptr;
    element->m_viewMask = (reset || ownerElement == nullptr) ? -1 : ownerElement->m_viewMask;
}
} // namespace ZOR
