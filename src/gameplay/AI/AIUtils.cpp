#include "gameplay/AI/AIUtils.h"

#include "engine/display/GraphicComponentHooks.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PolyLine.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/WorldManager.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"

namespace ZOR
{
namespace
{
bool isNoShadowMaterial(const GameMaterial_Template* material)
{
    return material != nullptr && material->getNoShadow();
}
} // namespace

bool AIUtils::matchEvent(const Event* expected, const Event* received)
{
    if (expected == nullptr || received == nullptr)
        return false;
    if (!received->IsClassCRC(expected->GetObjectClassCRC()))
        return false;
    if (expected->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        return static_cast<const EventTrigger*>(expected)->getActivated() ==
               static_cast<const EventTrigger*>(received)->getActivated();
    if (expected->IsClassCRC(EventGeneric::GetClassCRCStatic()))
        return static_cast<const EventGeneric*>(expected)->getId() ==
               static_cast<const EventGeneric*>(received)->getId();
    return true;
}

void AIUtils::setAlwaysActive(Pickable* pickable, bool alwaysActive)
{
    if (pickable == nullptr || pickable->getIs2D())
        return;
    if (WorldManager* worldManager = WorldManager::getptr())
        worldManager->getWorldUpdate().setAlwaysActive(pickable, alwaysActive);
}

PolyLine* AIUtils::getPolyLine(const ObjectRef& ref)
{
    BaseObject* object = ref.getObject();
    if (object == nullptr || !object->IsClassCRC(PolyLine::GetClassCRCStatic()))
        return nullptr;
    return static_cast<PolyLine*>(object);
}

void AIUtils::getPolyLine(const ObjectRef& ref, u32 edgeIndex, PolyLine*& polyline, const PolyLineEdge*& edge)
{
    polyline = nullptr;
    edge = nullptr;
    PolyLine* found = getPolyLine(ref);
    if (found == nullptr || edgeIndex >= found->getEdgeCount())
        return;
    polyline = found;
    edge = &found->getEdgeAt(edgeIndex);
}

void AIUtils::getAdjacentEdge(PolyLine* polyline, u32 edgeIndex, bool forward, PolyLine*& adjacent, u32& adjacentIndex)
{
    adjacent = nullptr;
    adjacentIndex = NoEdge;
    if (polyline == nullptr || edgeIndex >= polyline->getEdgeCount())
        return;
    const u32 edgeCount = polyline->getEdgeCount();
    if (forward)
    {
        if (edgeIndex + 1 < edgeCount)
        {
            adjacent = polyline;
            adjacentIndex = edgeIndex + 1;
        }
        else if (polyline->isLooping())
        {
            adjacent = polyline;
            adjacentIndex = 0;
        }
        else if (PolyLine* next = polyline->getConnection().m_next; next != nullptr && next->getEdgeCount() > 0)
        {
            adjacent = next;
            adjacentIndex = 0;
        }
        return;
    }
    if (edgeIndex > 0)
    {
        adjacent = polyline;
        adjacentIndex = edgeIndex - 1;
    }
    else if (polyline->isLooping())
    {
        adjacent = polyline;
        adjacentIndex = edgeCount - 1;
    }
    else if (PolyLine* previous = polyline->getConnection().m_previous;
             previous != nullptr && previous->getEdgeCount() > 0)
    {
        adjacent = previous;
        adjacentIndex = previous->getEdgeCount() - 1;
    }
}

void AIUtils::installEngineHooks()
{
    GraphicComponentHooks hooks;
    hooks.getPolyLine = [](const ObjectRef& ref) { return AIUtils::getPolyLine(ref); };
    hooks.getAdjacentEdge = &AIUtils::getAdjacentEdge;
    hooks.isNoShadowMaterial = &isNoShadowMaterial;
    setGraphicComponentHooks(&hooks);
    PolyLineEdge::setGameMaterialLookup(&GameMaterialManager::getGameMaterial);
}
} // namespace ZOR
