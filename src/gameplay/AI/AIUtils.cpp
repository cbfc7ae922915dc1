#include "gameplay/AI/AIUtils.h"

#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorColorAndAlpha.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/GraphicComponentHooks.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PolyLine.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/WorldManager.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"

namespace ZOR
{
namespace
{
// Deepest sub-scene nesting the radial fade follows.
constexpr u32 MaxRadialDepth = 64;

struct RadialFade
{
    Vec2d centre;
    f32 spread;
    f32 elapsed;
    f32 duration;
    bool fadeIn;

    f32 alphaAt(const Pickable& object) const
    {
        return AIUtils::getRadialAlpha((object.get2DPos() - centre).norm(), spread, elapsed, duration, fadeIn);
    }

    void apply(Pickable* object, u32 depth) const
    {
        if (object == nullptr)
            return;
        if (!object->IsClassCRC(SubSceneActor::GetClassCRCStatic()))
        {
            AIUtils::setAlpha(object, alphaAt(*object));
            return;
        }
        // A sub-scene actor: its own graphic by its own place, then each
        // object of its scene by its place.
        const SubSceneActor* holder = static_cast<const SubSceneActor*>(object);
        if (GraphicComponent* graphic = holder->GetComponent<GraphicComponent>())
            graphic->setAlpha(alphaAt(*object));
        const Scene* scene = holder->getSubScene();
        if (scene == nullptr || depth >= MaxRadialDepth)
            return;
        for (u32 i = 0; i < scene->getActors().size(); ++i)
            apply(scene->getActors()[i], depth + 1);
        for (u32 i = 0; i < scene->getFrises().size(); ++i)
            apply(scene->getFrises()[i], depth + 1);
    }
};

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

void AIUtils::setAlpha(Pickable* pickable, f32 alpha)
{
    if (pickable == nullptr)
        return;
    if (pickable->IsClassCRC(Actor::GetClassCRCStatic()))
        setColorAndAlpha(static_cast<Actor*>(pickable), false, Color::white(), true, alpha);
    else if (pickable->IsClassCRC(Frise::GetClassCRCStatic()))
        static_cast<Frise*>(pickable)->setAlpha(alpha);
}

f32 AIUtils::getRadialAlpha(f32 distance, f32 spread, f32 elapsed, f32 duration, bool fadeIn)
{
    const f32 reached = spread > 0.0f ? distance / spread : 0.0f;
    const f32 since = elapsed - reached;
    f32 progress = 0.0f;
    if (duration > 0.0f)
        progress = since / duration;
    else
        progress = since >= 0.0f ? 1.0f : 0.0f;
    // Not-a-number counts as not reached yet.
    if (!(progress > 0.0f))
        progress = 0.0f;
    else if (progress > 1.0f)
        progress = 1.0f;
    return fadeIn ? progress : 1.0f - progress;
}

void AIUtils::setRadialAlpha(Pickable* pickable, const Vec2d& centre, f32 spread, f32 elapsed, f32 duration,
                             bool fadeIn)
{
    RadialFade{centre, spread, elapsed, duration, fadeIn}.apply(pickable, 0);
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

Actor* AIUtils::getActor(const ObjectRef& ref)
{
    return ActorRef(ref).getActor();
}

Actor* AIUtils::LinkIterator::getNextActor()
{
    if (m_links == nullptr || m_links->getActor() == nullptr)
        return nullptr;
    const LinkComponent::ChildList& children = m_links->getChildren();
    while (m_index < children.size())
    {
        Pickable* child =
            SceneObjectPathUtils::getObjectFromRelativePath(m_links->getActor(), children[m_index++].m_path);
        if (child != nullptr && child->IsClassCRC(Actor::GetClassCRCStatic()))
            return static_cast<Actor*>(child);
    }
    return nullptr;
}
} // namespace ZOR
