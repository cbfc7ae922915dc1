#include "gameplay/AI/AIUtils.h"

#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/math/AABB3d.h"
#include "core/math/Angle.h"
#include "core/math/Color.h"
#include "core/math/Geometry2d.h"
#include "core/math/MathTools.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/serializer/CSerializerObject.h"
#include "core/system/Platform.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/GraphicComponentHooks.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/DepthRange.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PrefetchTargetComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/AIManager.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/LinkManager.h"
#include "gameplay/Managers/Player.h"
#include "gameplay/RegionsManager.h"
#include "gameplay/hooks/DetectorHooks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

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

    // Whether the object, and each one it stands for, is at the fade's end.
    bool apply(Pickable* object, u32 depth) const
    {
        if (object == nullptr)
            return true;
        const f32 target = fadeIn ? 1.0f : 0.0f;
        if (object->IsClassCRC(SubSceneActor::GetClassCRCStatic()))
        {
            // A sub-scene actor stands for what its scene holds: each object
            // of the scene by its own place.
            const Scene* scene = static_cast<const SubSceneActor*>(object)->getSubScene();
            if (scene == nullptr || depth >= MaxRadialDepth)
                return true;
            bool done = true;
            for (u32 i = 0; i < scene->getActors().size(); ++i)
                done = apply(scene->getActors()[i], depth + 1) && done;
            for (u32 i = 0; i < scene->getFrises().size(); ++i)
                done = apply(scene->getFrises()[i], depth + 1) && done;
            return done;
        }
        if (object->IsClassCRC(Actor::GetClassCRCStatic()))
        {
            GraphicComponent* graphic = static_cast<Actor*>(object)->GetComponent<GraphicComponent>();
            if (graphic == nullptr)
                return true;
            const f32 alpha = alphaAt(*object);
            graphic->setAlpha(alpha);
            return alpha == target;
        }
        if (object->IsClassCRC(Frise::GetClassCRCStatic()))
        {
            const f32 alpha = alphaAt(*object);
            static_cast<Frise*>(object)->setAlpha(alpha);
            return alpha == target;
        }
        return true;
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
    if (expected->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
        return static_cast<const EventStickOnPolyline*>(expected)->getIsSticked() ==
               static_cast<const EventStickOnPolyline*>(received)->getIsSticked();
    if (expected->IsClassCRC(AnimGameplayEvent::GetClassCRCStatic()))
        return static_cast<const AnimGameplayEvent*>(expected)->m_name ==
               static_cast<const AnimGameplayEvent*>(received)->m_name;
    return true;
}

void AIUtils::setAlwaysActive(Pickable* pickable, bool alwaysActive)
{
    World::setPickableAlwaysActive(pickable, alwaysActive);
}

void AIUtils::findPrefetchDataFromActor(const Actor* actor, AABB3d& box, f32& distance, f32& fieldOfView)
{
    if (actor == nullptr)
        return;
    if (const PrefetchTargetComponent* target = actor->GetComponent<PrefetchTargetComponent>())
    {
        box = target->getAbsoluteAABB3d();
        distance = 0.0f;
        fieldOfView = MTH_PI * 0.25f;
        return;
    }
    box = actor->getAABB3d();
    const CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1);
    if (cameras == nullptr)
    {
        distance = 0.0f;
        fieldOfView = MTH_PI * 0.25f;
        return;
    }
    CameraData predicted = cameras->getCameraData();
    predicted.m_position = actor->getPos();
    cameras->predictCameraDataAfterTeleport(predicted, true);
    distance = predicted.m_depth;
    fieldOfView = predicted.m_focale;
}

bool AIUtils::setTexturePack(AnimLightComponent* animation, const StringID& bank)
{
    if (animation == nullptr || !bank.isValid())
        return false;
    // The bank replaces every change queued before it; a bank the set does
    // not know queues nothing, and the answer is whether a change waits.
    SubAnimSet& set = animation->getSubAnimSet();
    set.m_appliedBankChanges.clear();
    set.addBankIdChange(bank);
    return set.m_bankChangesDirty;
}

void AIUtils::setAlpha(Pickable* pickable, f32 alpha)
{
    if (pickable == nullptr)
        return;
    // An immediate show of that alpha, white, with the event's own flags:
    // whatever listens for shows on the object (graphics, text boxes, a
    // frieze) takes it, and a fade still running is replaced.
    EventShow show(alpha);
    pickable->onEvent(&show);
}

f32 AIUtils::getRadialAlpha(f32 distance, f32 spread, f32 elapsed, f32 duration, bool fadeIn)
{
    // Without spread the front never leaves the centre: the distance over it
    // is infinite (and has no value at the centre itself).
    const f32 reached = distance / spread;
    const f32 since = elapsed - reached;
    f32 progress = 0.0f;
    if (duration != 0.0f)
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

bool AIUtils::setRadialAlpha(Pickable* pickable, const Vec2d& centre, f32 spread, f32 elapsed, f32 duration,
                             bool fadeIn)
{
    return RadialFade{centre, spread, elapsed, duration, fadeIn}.apply(pickable, 0);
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
    polyline = getPolyLine(ref);
    if (polyline != nullptr && edgeIndex < polyline->getEdgeCount())
        edge = &polyline->getEdgeAt(edgeIndex);
}

void AIUtils::getAdjacentEdge(PolyLine* polyline, u32 edgeIndex, bool forward, PolyLine*& adjacent, u32& adjacentIndex)
{
    adjacent = nullptr;
    adjacentIndex = NoEdge;
    if (polyline == nullptr)
        return;
    const u32 edgeCount = polyline->getEdgeCount();
    PolyLine* found = nullptr;
    u32 index = NoEdge;
    if (forward)
    {
        if (edgeIndex < edgeCount - 1)
        {
            found = polyline;
            index = edgeIndex + 1;
        }
        else if (polyline->isLooping())
        {
            found = polyline;
            index = 0;
        }
        else if (PolyLine* next = polyline->getConnection().m_next)
        {
            found = next;
            index = 0;
        }
    }
    else if (edgeIndex != 0)
    {
        found = polyline;
        index = edgeIndex - 1;
    }
    else if (polyline->isLooping())
    {
        found = polyline;
        index = edgeCount - 1;
    }
    else if (PolyLine* previous = polyline->getConnection().m_previous;
             previous != nullptr && previous->getPosCount() >= 2)
    {
        found = previous;
        index = previous->getPosCount() - 2;
    }
    // An index past the records of its polyline (stepping back from beyond
    // the end, or on from a polyline without points) names nothing a caller
    // could read: no neighbour then.
    if (found == nullptr || index >= found->getPosCount())
        return;
    adjacent = found;
    adjacentIndex = index;
}

GraphicComponentHooks AIUtils::makeGraphicComponentHooks()
{
    GraphicComponentHooks hooks;
    hooks.getPolyLine = [](const ObjectRef& ref) { return AIUtils::getPolyLine(ref); };
    hooks.getAdjacentEdge = &AIUtils::getAdjacentEdge;
    hooks.isNoShadowMaterial = &isNoShadowMaterial;
    return hooks;
}

Actor* AIUtils::getActor(const ObjectRef& ref)
{
    return ActorRef(ref).getActor();
}

Pickable* AIUtils::recursiveGetPickableFromUserFriendly(const Scene* scene, const String8& name)
{
    if (scene == nullptr)
        return nullptr;
    if (Pickable* found = scene->getPickableFromUserFriendly(name))
        return found;
    for (const SubSceneActor* holder : scene->getSubSceneActors())
    {
        if (Pickable* found = recursiveGetPickableFromUserFriendly(holder, name))
            return found;
    }
    return nullptr;
}

Pickable* AIUtils::recursiveGetPickableFromUserFriendly(const SubSceneActor* holder, const String8& name)
{
    return holder != nullptr ? recursiveGetPickableFromUserFriendly(holder->getSubScene(), name) : nullptr;
}

Actor* AIUtils::getBindParent(const Actor* actor)
{
    if (actor == nullptr)
        return nullptr;
    if (Actor* parent = actor->getBoundParent())
        return parent;
    const WorldUpdateElement* element = actor->getWorldUpdateElement();
    Pickable* holder = element != nullptr && element->m_parent != nullptr ? element->m_parent->m_pickable : nullptr;
    return holder != nullptr && holder->IsClassCRC(Actor::GetClassCRCStatic()) ? static_cast<Actor*>(holder) : nullptr;
}

AIUtils::LinkIterator::LinkIterator(const LinkComponent* links, bool) : m_links(links)
{
    reset();
}

void AIUtils::LinkIterator::reset()
{
    m_index = 0;
    if (m_links != nullptr)
        m_count = m_links->getChildren().size();
}

Pickable* AIUtils::LinkIterator::next(const StringID* tag, bool actorsOnly)
{
    if (m_links == nullptr)
        return nullptr;
    const LinkComponent::ChildList& children = m_links->getChildren();
    while (m_index < m_count && m_index < children.size())
    {
        const LinkComponent::ChildEntry& entry = children[m_index++];
        if (tag != nullptr && !entry.hasTag(*tag))
            continue;
        Pickable* child = m_links->getChildObject(entry.m_path);
        if (child != nullptr && (!actorsOnly || child->IsClassCRC(Actor::GetClassCRCStatic())))
            return child;
    }
    return nullptr;
}

Actor* AIUtils::LinkIterator::getNextActor()
{
    return static_cast<Actor*>(next(nullptr, true));
}

Actor* AIUtils::LinkIterator::getNextActorWithTag(const StringID& tag)
{
    return static_cast<Actor*>(next(&tag, true));
}

Pickable* AIUtils::LinkIterator::getNextPickable()
{
    return next(nullptr, false);
}

Pickable* AIUtils::LinkIterator::getNextPickableWithTag(const StringID& tag)
{
    return next(&tag, false);
}

const LinkComponent::ChildEntry* AIUtils::LinkIterator::getChildEntry() const
{
    if (m_links == nullptr || m_index == 0 || m_index > m_links->getChildren().size())
        return nullptr;
    return &m_links->getChildren()[m_index - 1];
}

AIUtils::ActorBindIterator::ActorBindIterator(const Actor* actor, bool) : m_actor(actor)
{
    if (actor != nullptr)
        m_count = actor->getBindHandler().getChildren().size();
}

Actor* AIUtils::ActorBindIterator::getNextChild()
{
    if (m_actor == nullptr)
        return nullptr;
    const BindHandler::ChildList& children = m_actor->getBindHandler().getChildren();
    while (m_index < m_count && m_index < children.size())
    {
        const ObjectRef child = children[m_index++];
        if (!child.isValid())
            continue;
        if (Actor* actor = getActor(child))
            return actor;
    }
    return nullptr;
}

void AIUtils::sendEventToBoundChildren(const Actor* actor, Event* event)
{
    ActorBindIterator it(actor);
    while (Actor* child = it.getNextChild())
        child->onEvent(event);
}

void AIUtils::bindChild(Pickable* parent, Pickable* child)
{
    WorldManager* worldManager = WorldManager::getptr();
    if (worldManager == nullptr || parent == nullptr || child == nullptr)
        return;
    worldManager->getWorldUpdate().bindElement(parent->getWorldUpdateElement(), child->getWorldUpdateElement());
}

void AIUtils::unbindChild(Pickable* parent, Pickable* child)
{
    WorldManager* worldManager = WorldManager::getptr();
    if (worldManager == nullptr || parent == nullptr || child == nullptr)
        return;
    worldManager->getWorldUpdate().unbindElement(parent->getWorldUpdateElement(), child->getWorldUpdateElement());
}

namespace
{
Pickable* pickableOf(const ObjectRef& ref)
{
    BaseObject* object = ref.getObject();
    return object != nullptr && object->IsClassCRC(Pickable::GetClassCRCStatic()) ? static_cast<Pickable*>(object)
                                                                                  : nullptr;
}
} // namespace

void AIUtils::bindChild(Pickable* parent, const ObjectRef& child)
{
    // A stale reference resolves to nothing: nothing to bind.
    bindChild(parent, pickableOf(child));
}

void AIUtils::unbindChild(Pickable* parent, const ObjectRef& child)
{
    unbindChild(parent, pickableOf(child));
}

bool AIUtils::isDescendant(const Pickable* a, const Pickable* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    const WorldUpdateElement* elementA = a->getWorldUpdateElement();
    const WorldUpdateElement* elementB = b->getWorldUpdateElement();
    return elementA != nullptr && elementB != nullptr && elementA->isDescendant(elementB);
}

void AIUtils::createRunTimeParentBind(Actor* child, Actor* parent, u32 type, u32 typeData, bool inheritFlip,
                                      bool inheritScale, bool destroyWithParent)
{
    if (child == nullptr || parent == nullptr)
        return;
    Bind* bind = new Bind();
    bind->m_runtime = true;
    bind->m_type = static_cast<Bind::Type>(type);
    bind->m_boneId = typeData;
    bind->m_inheritFlip = inheritFlip;
    bind->m_inheritScale = inheritScale;
    bind->m_destroyWithParent = destroyWithParent;
    SceneObjectPathUtils::getRelativePathFromObject(child, parent, bind->m_parentPath);
    child->setParentBind(bind, false);
}

namespace
{
ActorComponent* findGenericDetector(const Actor* actor)
{
    for (ActorComponent* component : actor->getComponents())
    {
        if (component != nullptr && component->IsClassCRC(AIUtils::GenericDetectorClassId))
            return component;
    }
    return nullptr;
}
} // namespace

bool AIUtils::propagateDetectLink(const Actor* detected, const Actor* newTarget)
{
    if (detected == nullptr || LinkManager::s_instance == nullptr)
        return false;
    const LinkManager::ObjectRefList* found = LinkManager::s_instance->getParents(detected->getRef());
    if (found == nullptr)
        return false;
    // Adding a runtime child may change the manager's lists: walk a copy.
    const LinkManager::ObjectRefList parents = *found;
    const StringID detectTag(DetectTagId);
    bool handled = false;
    for (u32 p = 0; p < parents.size(); ++p)
    {
        Actor* parent = getActor(parents[p]);
        if (parent == nullptr)
            continue;
        ActorComponent* detector = findGenericDetector(parent);
        LinkComponent* links = parent->GetComponent<LinkComponent>();
        if (detector == nullptr || links == nullptr || links->getChildren().size() == 0)
            continue;
        const u32 count = links->getChildren().size();
        for (u32 i = 0; i < count; ++i)
        {
            const LinkComponent::ChildEntry& entry = links->getChildren()[i];
            if (!entry.hasTag(detectTag) || links->getChildObject(entry.m_path) != detected)
                continue;
            ObjectPath path;
            if (newTarget != nullptr && SceneObjectPathUtils::getRelativePathFromObject(parent, newTarget, path) &&
                path.isValid())
            {
                LinkComponent::ChildEntry& added = links->addRuntimeChild(path);
                LinkComponent::TagValue tag;
                tag.m_tag = detectTag;
                tag.m_value = "0";
                added.addTag(tag);
                // The game rebuilds the detector's list of children to detect.
                if (auto refresh = ZOR_HOOK(detectorHooks(), refreshDetector))
                    refresh(detector);
            }
            handled = true;
            break;
        }
    }
    return handled;
}

Actor* AIUtils::getChildActor(const Actor* actor, u32 index)
{
    const LinkComponent* links = actor != nullptr ? actor->GetComponent<LinkComponent>() : nullptr;
    if (links == nullptr || index >= links->getChildren().size())
        return nullptr;
    ObjectPath path = links->getChildren()[index].m_path;
    Pickable* child = SceneObjectPathUtils::getObjectFromRelativePath(actor, path);
    return child != nullptr && child->IsClassCRC(Actor::GetClassCRCStatic()) ? static_cast<Actor*>(child) : nullptr;
}

void AIUtils::growAABB(const LinkComponent* links)
{
    Actor* owner = links != nullptr ? links->GetActor() : nullptr;
    if (owner == nullptr)
        return;
    AABB box(owner->get2DPos(), owner->get2DPos());
    for (const LinkComponent::ChildEntry& entry : links->getChildren())
    {
        ObjectPath path = entry.m_path;
        if (const Pickable* child = SceneObjectPathUtils::getObjectFromRelativePath(owner, path))
            box.grow(child->getAABB());
    }
    owner->growAABB(box);
}

i32 AIUtils::CompareOnDirection::compare(const Actor* a, const Actor* b) const
{
    const f32 da = a->get2DPos().dot(m_direction);
    const f32 db = b->get2DPos().dot(m_direction);
    if (da < db)
        return -1;
    return da > db ? 1 : 0;
}

void AIUtils::sortOnDirection(SafeArray<Actor*, 8>& actors, const CompareOnDirection& compare, i32 first, i32 last)
{
    if (first < 0 || last >= static_cast<i32>(actors.size()) || first >= last)
        return;
    Actor* const pivot = actors[first];
    i32 i = first - 1;
    i32 j = last + 1;
    for (;;)
    {
        do
            ++i;
        while (compare.compare(actors[i], pivot) < 0);
        do
            --j;
        while (compare.compare(actors[j], pivot) > 0);
        if (i >= j)
            break;
        std::swap(actors[i], actors[j]);
    }
    sortOnDirection(actors, compare, first, j);
    sortOnDirection(actors, compare, j + 1, last);
}

bool AIUtils::isHit(const HitStim* stim, u32 receiverFaction, bool* outFlag)
{
    if (outFlag != nullptr)
        *outFlag = false;
    if (stim == nullptr)
        return false;
    u32 faction = stim->getFaction();
    if (faction == HitStim::OwnFaction)
    {
        const Actor* sender = getActor(stim->getSender());
        if (sender == nullptr)
            return false;
        faction = getFaction(sender);
    }
    const u32 interactions = FactionManager_Template::getInteractions(receiverFaction, faction);
    if (outFlag != nullptr)
        *outFlag = (interactions & 0x4u) != 0;
    return (interactions & 0x2u) != 0;
}

bool AIUtils::isDamageHit(const HitStim* stim, u32 receiverFaction)
{
    const Actor* sender = stim != nullptr ? getActor(stim->getSender()) : nullptr;
    if (sender == nullptr)
        return false;
    const u32 faction = stim->getFaction() == HitStim::OwnFaction ? getFaction(sender) : stim->getFaction();
    return (FactionManager_Template::getInteractions(receiverFaction, faction) & (1u << 4)) != 0;
}

void AIUtils::getPlayers(SafeArray<Actor*, 8>& out)
{
    const GameManager* game = GameManager::s_instance;
    if (game == nullptr)
        return;
    const u32 count = std::max(game->getMaxLocalPlayers(), game->getMaxPlayers());
    for (u32 index = 0; index < count; ++index)
    {
        if (Actor* actor = game->getActivePlayer(index))
            out.push_back(actor);
    }
}

void AIUtils::getPlayersWithFilter(const DepthRange& depth, SafeArray<Actor*, 8>& out, u32 iteratorType)
{
    const GameManager* game = GameManager::s_instance;
    if (game == nullptr)
        return;
    const PlayerIterator players(iteratorType);
    u32 index = 0, end = 0, offset = 0;
    players.init(index, end, offset, game->getPlayerIteratorBase());
    for (players.browse(index, end, offset); index < end; ++index, players.browse(index, end, offset))
    {
        const Player* player = game->getPlayer(players.slotOf(index, end, offset));
        Actor* actor = player != nullptr ? player->getActor() : nullptr;
        if (actor != nullptr && DepthRange(actor->getDepth()) == depth)
            out.push_back(actor);
    }
}

Actor* AIUtils::getClosestActor(const SafeArray<Actor*, 8>& actors, const Actor* self, bool flipped, f32 range,
                                bool ignoreDirection, u32* count, bool onlyOppositeFlip)
{
    u32 inRange = 0;
    Actor* closest = nullptr;
    if (self != nullptr)
    {
        const Vec2d look = getLookDir(self->getAngle(), flipped);
        const f32 rangeSq = range == FLT_MAX ? FLT_MAX : range * range;
        f32 best = FLT_MAX;
        for (u32 i = 0; i < actors.size(); ++i)
        {
            Actor* candidate = actors[i];
            if (candidate == nullptr || candidate == self)
                continue;
            if (onlyOppositeFlip && candidate->isFlipped() == flipped)
                continue;
            const Vec2d offset = candidate->get2DPos() - self->get2DPos();
            if (!ignoreDirection && offset.dot(look) <= 0.0f)
                continue;
            const f32 distSq = offset.sqrnorm();
            if (!(distSq < rangeSq) && range != FLT_MAX)
                continue;
            ++inRange;
            if (closest == nullptr || distSq < best)
            {
                best = distSq;
                closest = candidate;
            }
        }
    }
    if (count != nullptr)
        *count = inRange;
    return closest;
}

Actor* AIUtils::getLeadLivePlayer(const Actor* self, u32 iteratorType)
{
    if (self == nullptr)
        return nullptr;
    SafeArray<Actor*, 8> players;
    getPlayersWithFilter(DepthRange(self->getDepth()), players, iteratorType | 0x84u);
    if (players.size() == 0)
        return nullptr;
    const CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1);
    Vec2d direction;
    if (cameras != nullptr && cameras->getMapDirection(direction, self->getPos()))
    {
        CompareOnDirection compare;
        compare.m_direction = direction;
        sortOnDirection(players, compare, 0, static_cast<i32>(players.size()) - 1);
        return players[players.size() - 1];
    }
    return getClosestActor(players, self, false, FLT_MAX, true, nullptr, false);
}

Vec2d AIUtils::getLookDir(f32 angle, bool flipped)
{
    const Vec2d dir(std::cos(angle), std::sin(angle));
    return flipped ? dir * -1.0f : dir;
}

f32 AIUtils::getAngleAndFlipped(const Vec2d& dir, f32& angle, bool& flipped)
{
    flipped = dir.x < 0.0f;
    angle = flipped ? std::atan2(-dir.y, -dir.x) : std::atan2(dir.y, dir.x);
    return angle;
}

Vec2d AIUtils::mirrorVector(const Vec2d& normal, const Vec2d& v, f32 maxAngle)
{
    const f32 length = v.norm();
    const Vec2d unit = length <= 1e-5f ? Vec2d(0.0f, 0.0f) : v * (1.0f / length);
    const Vec2d tangent(-normal.y, normal.x);
    const f32 c = tangent.dot(unit);
    f32 a = c > 1.0f ? 0.0f : (c < -1.0f ? MTH_PI : std::acos(c));
    if (!(normal.dot(unit) > 0.0f))
        a = -a;
    a = ClampAngle(a, -maxAngle, maxAngle);
    const f32 cs = std::cos(a), sn = std::sin(a);
    return Vec2d(tangent.x * cs - tangent.y * sn, tangent.x * sn + tangent.y * cs) * length;
}

bool AIUtils::isPadConnected(u32 slot)
{
    const InputAdapter* input = Singletons::m_this != nullptr ? Singletons::m_this->m_inputAdapter : nullptr;
    // A slot beyond the adapter's list is not connected.
    if (input == nullptr || slot >= input->getControllerCount())
        return false;
    const InputAdapter::Controller* controller = input->getController(slot);
    return controller != nullptr && controller->padCount != 0;
}

bool AIUtils::isAlwaysActive(const Pickable* pickable)
{
    if (pickable == nullptr)
        return false;
    WorldManager* worldManager = WorldManager::getptr();
    return worldManager != nullptr && worldManager->getWorldUpdate().isAlwaysActive(pickable);
}

void AIUtils::destroyActor(Actor* actor)
{
    if (actor == nullptr)
        return;
    if (actor->hasStatus(Pickable::Status_LevelData))
        actor->setEnabled(false);
    else
        actor->requestDestruction();
}

bool AIUtils::isAnimFinished(const AnimLightComponent* light, const AnimatedComponent* animated)
{
    if (animated != nullptr)
        return animated->isMainNodeFinished();
    return light != nullptr && light->isSubAnimFinished();
}

u32 AIUtils::getFaction(const Actor* actor)
{
    if (actor == nullptr || AIManager::s_instance == nullptr)
        return 0;
    const AIData* data = AIManager::s_instance->getAIData(actor->getRef(), DepthRange(actor->getDepth()));
    if (data == nullptr || data->m_faction == 0xFFFFFFFFu)
        return 0;
    return data->m_faction;
}

bool AIUtils::isEnemy(u32 factionA, u32 factionB, bool* outFlag)
{
    const u32 interactions = FactionManager_Template::getInteractions(factionA, factionB);
    if (outFlag != nullptr)
        *outFlag = (interactions & 0x4u) != 0;
    return (interactions & 0x20u) != 0;
}

AABB AIUtils::getAbsoluteAABB(const AABB& box, const Vec2d& pos, bool flipped)
{
    AABB result = box;
    if (flipped)
        result = AABB(Vec2d(-box.m_max.x, box.m_min.y), Vec2d(-box.m_min.x, box.m_max.y));
    return AABB(result.m_min + pos, result.m_max + pos);
}

bool AIUtils::hasActorInRange(u32 interaction, const Actor* self, bool flipped, const AABB& localBox, u32 faction)
{
    if (self == nullptr || AIManager::s_instance == nullptr)
        return false;
    if (faction == 0xFFFFFFFFu)
        faction = getFaction(self);
    const AABB box = getAbsoluteAABB(localBox, self->get2DPos(), flipped);
    SafeArray<Actor*> candidates;
    AIManager::s_instance->getActorsFromLayer(DepthRange(self->getDepth()), candidates);
    for (u32 i = 0; i < candidates.size(); ++i)
    {
        const Actor* candidate = candidates[i];
        if (candidate == nullptr || candidate == self)
            continue;
        const u32 bits = FactionManager_Template::getInteractions(faction, getFaction(candidate));
        if (interaction < 32 && (bits & (1u << interaction)) != 0 && box.contains(candidate->get2DPos()))
            return true;
    }
    return false;
}

Vec2d AIUtils::getCameraDirection(const Actor* actor)
{
    const CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1);
    const CameraModifierComponent* modifier =
        actor != nullptr && cameras != nullptr
            ? cameras->getCameraModifierComponent(actor->getAABB(), actor->getDepth(), false)
            : nullptr;
    if (modifier == nullptr)
        return Vec2d(1.0f, 0.0f);
    const Vec2d& direction = modifier->getModifierUpdate().m_direction;
    return direction.x == 0.0f && direction.y == 0.0f ? Vec2d(1.0f, 0.0f) : direction;
}

Actor* AIUtils::getClosestPursuer(Actor* actor, f32& distance, bool includeKind4, bool reverse)
{
    distance = FLT_MAX;
    const GameManager* game = GameManager::s_instance;
    if (actor == nullptr || game == nullptr)
        return nullptr;
    const Vec2d direction = getCameraDirection(actor);
    const u32 count = std::max(game->getMaxLocalPlayers(), game->getMaxPlayers());
    Actor* closest = nullptr;
    for (u32 index = 0; index < count; ++index)
    {
        Actor* candidate = game->getActivePlayer(index);
        if (candidate == nullptr)
            continue;
        EventQueryIsDead dead;
        candidate->onEvent(&dead);
        if (dead.getIsDead())
            continue;
        const Player* player = game->getPlayerFromActor(ActorRef(candidate->getRef()));
        if (player == nullptr || !player->isActive() || player->getKind() == 2 ||
            (player->getKind() == 4 && !includeKind4))
            continue;
        const Vec2d offset =
            reverse ? candidate->get2DPos() - actor->get2DPos() : actor->get2DPos() - candidate->get2DPos();
        const f32 along = offset.x * direction.x + offset.y * direction.y;
        if (along < distance)
        {
            distance = along;
            closest = candidate;
        }
    }
    return closest;
}

bool AIUtils::isTouchScreenController(u32 slot)
{
    const InputAdapter* input = Singletons::m_this != nullptr ? Singletons::m_this->m_inputAdapter : nullptr;
    if (input == nullptr || slot >= input->getControllerCount() || input->getController(slot) == nullptr)
        return false;
    const i32 type = input->getController(slot)->padType;
    return type == 3 || type == 7 || type == 10;
}

u32 AIUtils::getAIPlatform()
{
    return Platform::current().getId();
}

i32 AIUtils::getConnectedTouchScreenControllerId()
{
    const InputAdapter* input = Singletons::m_this != nullptr ? Singletons::m_this->m_inputAdapter : nullptr;
    const u32 count = input != nullptr ? input->getControllerCount() : 0;
    for (u32 slot = 0; slot < count; ++slot)
    {
        if (isPadConnected(slot) && isTouchScreenController(slot))
            return static_cast<i32>(slot);
    }
    return -1;
}

u32 AIUtils::calculateCharacterSize(f32 a, f32 b)
{
    const f32 d = a - b;
    if (d > 0.001f)
        return 0;
    if (d < -0.001f)
        return 2;
    return 1;
}

f32 AIUtils::limit(f32 v, f32 min, f32 max)
{
    if (v < min)
        return min;
    if (v > max)
        return max;
    return v;
}

f32 AIUtils::getRatio(const f32& v, const f32& from, const f32& to)
{
    // An empty range is a step: the quotient runs off to an infinity that
    // clamps to 1 past the range and to 0 before it; at the range itself it
    // has no value, and the ratio is 0.
    if (to == from)
        return v > from ? 1.0f : 0.0f;
    return std::clamp((v - from) / (to - from), 0.0f, 1.0f);
}

f32 AIUtils::walkCalculateEfficiency(f32 speed, f32 maxSpeed, f32 friction, f32 gravity, const Vec2d& gravityDir,
                                     f32 angle, f32 minAngle, f32 maxAngle, f32 effAtMin, f32 effAtMax, bool useSlope)
{
    if (std::fabs(friction) < 1e-5f)
        friction = friction >= 0.0f ? 1.0f : -1.0f;
    if (std::fabs(gravity) < 1e-5f)
        gravity = gravity >= 0.0f ? 1.0f : -1.0f;
    const f32 speedTerm = maxSpeed != 0.0f ? 1.0f - std::min(speed, maxSpeed) / maxSpeed : 1.0f;
    f32 efficiency = speedTerm * std::clamp(friction / gravity, 0.0f, 1.0f);
    if (useSlope)
    {
        const f32 c = gravityDir.x * std::sin(angle) - gravityDir.y * std::cos(angle);
        const f32 slope = c > 1.0f ? 0.0f : (c < -1.0f ? MTH_PI : std::acos(c));
        f32 t = 0.0f;
        if (maxAngle != minAngle)
            t = (std::clamp(slope, std::min(minAngle, maxAngle), std::max(minAngle, maxAngle)) - minAngle) /
                (maxAngle - minAngle);
        efficiency *= effAtMin + (effAtMax - effAtMin) * t;
    }
    return efficiency;
}

f32 AIUtils::computeDeterministReboundAmplitudeSin(f32 t, f32 duration, u32 count)
{
    if (duration == 0.0f || count == 0)
        return 0.0f;
    return (1.0f - t) * (1.0f - t) * std::sin(t / (duration / static_cast<f32>(count)) * MTH_PI);
}

// ---- polyline and ray queries

namespace
{
constexpr f32 Pi = 3.14159265358979f;
constexpr f32 WallAngle = StickToPolylinePhysComponent::s_physWallAngle;
constexpr f32 RoofAngle = StickToPolylinePhysComponent::s_physRoofAngle;

f32 clampedAcos(f32 value)
{
    if (value > 1.0f)
        return 0.0f;
    if (value < -1.0f)
        return Pi;
    return std::acos(value);
}

Vec2d normalizedOrZero(const Vec2d& v)
{
    const f32 length = v.norm();
    return length > 1e-5f ? v / length : Vec2d(0.0f, 0.0f);
}

const RegionsManager* regionsManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_regionsManager : nullptr;
}

// The angles of step 5 and 7 of the blocking test: A between the corner's
// normals, B between the shape's direction from the joint and the first
// normal. False when the normals give no corner.
bool cornerAngles(const AIUtils::AdjacentEdgeData& joint, const Vec2d& shapePos, f32& a, f32& b)
{
    const f32 normalsDot = joint.m_firstNormal.dot(joint.m_secondNormal);
    if (normalsDot > 1.0f)
        return false;
    a = clampedAcos(normalsDot);
    if (a == 0.0f)
        return false;
    b = clampedAcos(normalizedOrZero(shapePos - joint.m_cornerPos).dot(joint.m_firstNormal));
    return true;
}
} // namespace

void AIUtils::SRayCastContactInfo::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("valid", m_valid);
    serializer->Serialize("pos", m_pos);
    serializer->Serialize("normal", m_normal);
    serializer->Serialize("distance", m_distance);
}

f32 AIUtils::getSignedAngle(const Vec2d& dir)
{
    const f32 angle = clampedAcos(dir.x);
    return dir.y > 0.0f ? angle : -angle;
}

PolyLineEdge* AIUtils::getPolyLineEdge(const ObjectRef& ref, u32 index)
{
    if (index == NoEdge)
        return nullptr;
    PolyLine* polyline = getPolyLine(ref);
    if (polyline == nullptr || index >= polyline->getPosCount())
        return nullptr;
    return &polyline->getEdgeAt(index);
}

f32 AIUtils::getEdgeFriction(const PolyLineEdge* edge)
{
    if (edge == nullptr)
        return 1.0f;
    if (edge->getGameMaterial() == nullptr)
        edge->updateMaterialCache();
    const GameMaterial_Template* material = edge->getGameMaterial();
    return material != nullptr ? material->getGroundFrictionFactor() : 1.0f;
}

Actor* AIUtils::getActorFromContact(const ObjectRef& ref)
{
    BaseObject* object = ref.getObject();
    if (object == nullptr)
        return nullptr;
    if (object->IsClassCRC(Actor::GetClassCRCStatic()))
        return static_cast<Actor*>(object);
    if (object->IsClassCRC(PolyLine::GetClassCRCStatic()))
    {
        const ActorRef& owner = static_cast<PolyLine*>(object)->getOwnerActor();
        if (!owner.isValid())
            return nullptr;
        BaseObject* actor = owner.getObject();
        if (actor != nullptr && actor->IsClassCRC(Actor::GetClassCRCStatic()))
            return static_cast<Actor*>(actor);
    }
    return nullptr;
}

bool AIUtils::isAdjacentEdge(PolyLine* polyline, u32 edgeIndex, const ObjectRef& otherPolyline, u32 otherIndex)
{
    if (polyline == nullptr)
        return false;
    const u32 edgeCount = polyline->getEdgeCount();
    if (otherPolyline == polyline->getRef())
    {
        if (otherIndex == edgeIndex + 1 || edgeIndex == otherIndex + 1)
            return true;
        return polyline->isLooping() &&
               ((edgeIndex == 0 && otherIndex == edgeCount - 1) || (otherIndex == 0 && edgeIndex == edgeCount - 1));
    }
    const PolyLine* next = polyline->getConnection().m_next;
    if (next != nullptr && otherPolyline == next->getRef() && otherIndex == 0 && edgeIndex == edgeCount - 1)
        return true;
    const PolyLine* previous = polyline->getConnection().m_previous;
    if (previous != nullptr && otherPolyline == previous->getRef() && edgeIndex == 0)
    {
        // Its last edge; NoEdge for one point or none (not 0 - 2).
        const u32 points = previous->getPosCount();
        return otherIndex == (points == 0 ? NoEdge : points - 2u);
    }
    return false;
}

f32 AIUtils::getRemainingDistanceOnEdge(const Vec2d& pos, const Vec2d& refDir, PolyLine* polyline, u32 edgeIndex,
                                        bool backward, f32 minDropLength, f32 maxDistance)
{
    if (polyline == nullptr || edgeIndex >= polyline->getEdgeCount())
        return 0.0f;
    const PolyLineEdge& start = polyline->getEdgeAt(edgeIndex);
    f32 t = (pos - start.m_pos).dot(start.m_direction);
    t = t < 0.0f ? 0.0f : (t > start.m_length ? start.m_length : t);
    f32 distance = backward ? t : start.m_length - t;

    PolyLine* current = nullptr;
    u32 index = NoEdge;
    getAdjacentEdge(polyline, edgeIndex, !backward, current, index);
    for (u32 walked = 0; current != nullptr && index < current->getEdgeCount(); ++walked)
    {
        if (maxDistance != 0.0f && distance >= maxDistance)
            break;
        if (walked >= MaxEdgeWalk)
        {
            ZOR_LOG_WARNING("AIUtils: remaining distance walk stopped after %u edges", MaxEdgeWalk);
            break;
        }
        const PolyLineEdge& edge = current->getEdgeAt(index);
        const Vec2d& d = edge.m_direction;
        const f32 a = clampedAcos(refDir.x * d.y - refDir.y * d.x);
        if ((refDir.dot(d) < 0.0f) == backward && a > 0.785398f && edge.m_length >= minDropLength)
            break;
        distance += edge.m_length;
        PolyLine* next = nullptr;
        u32 nextIndex = NoEdge;
        getAdjacentEdge(current, index, !backward, next, nextIndex);
        if (next == polyline && nextIndex == edgeIndex)
            break;
        current = next;
        index = nextIndex;
    }
    return distance;
}

void AIUtils::getEdgeDataInTime(f32 t, PolyLine* polyline, const PolyLineEdge& edge, u32 edgeIndex, Vec2d& pos,
                                Vec2d& vector, Vec2d& dir, f32& length)
{
    if (polyline == nullptr || edgeIndex == NoEdge)
        return;
    const PhysShape* shape = polyline->getPhysShape();
    if (t != 1.0f && shape != nullptr && shape->IsClassCRC(PhysShapeMovingPolyline::GetClassCRCStatic()))
    {
        const PolyLine& previous = static_cast<const PhysShapeMovingPolyline*>(shape)->getPreviousState();
        if (edgeIndex < previous.getEdgeCount())
        {
            const PolyLineEdge& p = previous.getEdgeAt(edgeIndex);
            pos = p.m_pos + (edge.m_pos - p.m_pos) * t;
            const Vec2d previousEnd = p.m_pos + p.m_vector;
            const Vec2d end = previousEnd + ((edge.m_pos + edge.m_vector) - previousEnd) * t;
            vector = end - pos;
            length = vector.norm();
            dir = length <= 1e-5f ? Vec2d(0.0f, 0.0f) : vector / length;
            return;
        }
    }
    pos = edge.m_pos;
    vector = edge.m_vector;
    dir = edge.m_direction;
    length = edge.m_length;
}

void AIUtils::getAdjacentEdgeData(PolyLine* polyline, const PolyLineEdge& edge, u32 edgeIndex, const Vec2d& defaultDir,
                                  bool previous, f32 t, f32 dist, AdjacentEdgeData& out)
{
    Vec2d pos = edge.m_pos;
    Vec2d vector = edge.m_vector;
    Vec2d dir = edge.m_direction;
    f32 length = edge.m_length;
    getEdgeDataInTime(t, polyline, edge, edgeIndex, pos, vector, dir, length);

    PolyLine* adjacent = nullptr;
    u32 adjacentIndex = NoEdge;
    getAdjacentEdge(polyline, edgeIndex, !previous, adjacent, adjacentIndex);
    out.m_polyline = adjacent;
    out.m_index = adjacentIndex;
    if (adjacent != nullptr)
    {
        const PolyLineEdge& other = adjacent->getEdgeAt(adjacentIndex);
        Vec2d otherVector = other.m_vector;
        out.m_pos = other.m_pos;
        out.m_dir = other.m_direction;
        out.m_length = other.m_length;
        getEdgeDataInTime(t, adjacent, other, adjacentIndex, out.m_pos, otherVector, out.m_dir, out.m_length);
        out.m_signedAngle = getSignedAngle(out.m_dir);
    }
    else
    {
        // A virtual neighbour of length 1 along the default direction.
        out.m_length = 1.0f;
        out.m_dir = previous ? -defaultDir : defaultDir;
        out.m_signedAngle = previous ? Pi * 0.5f : -Pi * 0.5f;
        out.m_pos = previous ? pos + defaultDir : pos + vector;
    }
    out.m_normal = out.m_dir.getPerpendicular();
    const Vec2d normal = dir.getPerpendicular();
    const Vec2d& first = previous ? out.m_dir : dir;
    const Vec2d& second = previous ? dir : out.m_dir;
    f32 cosine = -first.dot(second);
    out.m_cornerCos = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
    out.m_cornerCross = first.y * second.x - first.x * second.y;
    if (previous)
    {
        out.m_cornerPos = pos;
        out.m_firstNormal = out.m_normal;
        out.m_secondNormal = normal;
        out.m_distPastCorner = std::fabs(dist);
    }
    else
    {
        out.m_cornerPos = pos + vector;
        out.m_firstNormal = normal;
        out.m_secondNormal = out.m_normal;
        out.m_distPastCorner = dist - length;
    }
}

u32 AIUtils::getEdgeType(const Vec2d& dir)
{
    const f32 a = std::fabs(canonizeAngle(std::atan2(dir.y, dir.x)));
    if (a < 1.1071488f)
        return 1;
    if (a < 2.0344439f)
        return 2;
    return 3;
}

u32 AIUtils::getEdgeType(const PolyLineEdge& edge)
{
    return getEdgeType(edge.m_direction);
}

u32 AIUtils::getEdgeOrientationType(const Vec2d& up, const Vec2d& dir)
{
    const f32 a = clampedAcos(dir.x * up.y - dir.y * up.x);
    if (a <= WallAngle)
        return 1;
    if (a <= RoofAngle)
        return 2;
    return 4;
}

bool AIUtils::isWallRunEnabledOnPolyline(const Vec2d& a, const Vec2d& b, f32 maxAngle)
{
    return std::fabs(getShortestAngleDelta(getSignedAngle(b), getSignedAngle(a))) <= maxAngle;
}

bool AIUtils::isWallRunEnabledOnPolyline(const PolyLineEdge* a, const PolyLineEdge* b, f32 maxAngle)
{
    if (a == nullptr || b == nullptr)
        return false;
    return isWallRunEnabledOnPolyline(a->m_direction, b->m_direction, maxAngle);
}

PolyLine* AIUtils::getPolylineRegion(const DepthRange& depth, const StringID& regionId, const Vec2d& point)
{
    const RegionsManager* regions = regionsManager();
    const RegionsManager::RegionArray* band = regions != nullptr ? regions->getRegions(depth) : nullptr;
    if (band == nullptr)
        return nullptr;
    for (const RegionsManager::RegionData& region : *band)
    {
        if (region.regionId != regionId)
            continue;
        PolyLine* polyline = getPolyLine(region.object);
        if (polyline != nullptr && polyline->isPointInside(point))
            return polyline;
    }
    return nullptr;
}

void AIUtils::getPolylineRegions(const DepthRange& depth, const Vec2d& point, PolylineRegions& out)
{
    const RegionsManager* regions = regionsManager();
    const RegionsManager::RegionArray* band = regions != nullptr ? regions->getRegions(depth) : nullptr;
    if (band == nullptr)
        return;
    for (const RegionsManager::RegionData& region : *band)
    {
        if (out.full())
            return;
        PolyLine* polyline = getPolyLine(region.object);
        if (polyline != nullptr && polyline->isPointInside(point))
            out.push_back(PolylineRegionData{region.regionId, polyline});
    }
}

Vec2d AIUtils::getFeetPos(const Actor* actor)
{
    if (actor == nullptr)
        return Vec2d(0.0f, 0.0f);
    const f32 down = actor->getAngle() - Pi * 0.5f;
    return actor->get2DPos() + Vec2d(std::cos(down), std::sin(down)) * actor->getRadius();
}

void AIUtils::getTravelExitPointWithActorFeet(const Vec3d& target, Vec3d& out, const Actor* actor, bool checkSwim)
{
    out = target;
    if (actor == nullptr)
        return;
    const Vec2d point(target.x, target.y);
    if (checkSwim && getPolylineRegion(DepthRange(actor->getDepth()), StringID(SwimRegionId), point) != nullptr)
        return;
    const Vec2d placed = point + (actor->get2DPos() - getFeetPos(actor));
    out.x = placed.x;
    out.y = placed.y;
}

void AIUtils::getSwimingPolylineData(const PolyLine* water, const Vec3d& pos3, const Vec2d& dir, f32 maxSurfaceDistSq,
                                     u32& surfaceEdge, f32& surfaceT, bool& atSurface, u32& closestEdge, f32& closestT,
                                     bool& inside)
{
    atSurface = false;
    inside = water != nullptr && water->isPointInside(Vec2d(pos3.x, pos3.y));
    if (water == nullptr || water->getPosCount() < 2)
        return;
    const Vec2d pos(pos3.x, pos3.y);
    f32 closestSq = 0.0f;
    f32 surfaceSq = 0.0f;
    bool closestFound = false;
    bool surfaceFound = false;
    for (u32 i = 0; i < water->getEdgeCount(); ++i)
    {
        const PolyLineEdge& edge = water->getEdgeAt(i);
        const f32 t = edge.m_length > 0.0f
                          ? std::clamp((pos - edge.m_pos).dot(edge.m_direction) / edge.m_length, 0.0f, 1.0f)
                          : 0.0f;
        const f32 sq = (edge.m_pos + edge.m_vector * t - pos).sqrnorm();
        if (!closestFound || sq < closestSq)
        {
            closestFound = true;
            closestSq = sq;
            closestEdge = i;
            closestT = t;
        }
        if (edge.m_direction.x * dir.y - edge.m_direction.y * dir.x > 0.0f)
            continue;
        const Vec2d end = edge.m_pos + edge.m_vector;
        Vec2d hit;
        bool crossed = Segment_Segment(pos, pos - dir * 10000.0f, edge.m_pos, end, hit);
        if (!crossed && !inside)
            crossed = Segment_Segment(pos, pos + dir * 10000.0f, edge.m_pos, end, hit);
        if (!crossed)
            continue;
        const f32 hitSq = (hit - pos).sqrnorm();
        if (!surfaceFound || hitSq < surfaceSq)
        {
            surfaceFound = true;
            surfaceSq = hitSq;
            surfaceEdge = i;
            surfaceT = edge.m_length > 0.0f ? (hit - edge.m_pos).norm() / edge.m_length : 0.0f;
            atSurface = hitSq < maxSurfaceDistSq;
        }
    }
    if (!atSurface || !surfaceFound || surfaceEdge >= water->getEdgeCount())
        return;
    // More water right above the surface point: not at the surface.
    const PolyLineEdge& edge = water->getEdgeAt(surfaceEdge);
    const Vec2d above = edge.m_pos + edge.m_vector * surfaceT + Vec2d(0.0f, 1.0f);
    const RegionsManager* regions = regionsManager();
    if (regions == nullptr)
        return;
    const DepthRange layer(pos3.z);
    for (const RegionsManager::Region& region : regions->getRegions())
    {
        if (!(region.m_depth == layer) || region.m_regionId != StringID(SwimRegionId))
            continue;
        const PolyLine* other = getPolyLine(region.m_polyline);
        if (other != nullptr && other != water && other->isPointInside(above))
        {
            atSurface = false;
            return;
        }
    }
}

bool AIUtils::isContactBlockingObstacle(const Vec2d& edgePos, const Vec2d& edgeDir, f32 edgeLength,
                                        const GameMaterial_Template* material, PolyLine* polyline,
                                        const PolyLineEdge* edge, f32 t, const SCollidableContact& contact,
                                        const Vec2d& move, f32 radius, const ObjectRef& currentPolyline,
                                        u32 currentEdge, f32 currentDist, const Vec2d& defaultDir, bool checkEnds)
{
    // 1. The walker's own edge.
    if (contact.m_edgeIndex == currentEdge && contact.m_ownerRef == currentPolyline)
        return false;
    // 2. A normal that does not face the edge.
    const Vec2d& n = contact.m_normal;
    if (n.y * edgeDir.x - n.x * edgeDir.y >= -1e-5f)
        return false;
    // 3. Barely touching.
    const f32 dSq = (contact.m_pos - contact.m_contactPoint).sqrnorm();
    const f32 rSq = radius * radius - 0.001f;
    const bool moving = move != Vec2d(0.0f, 0.0f);
    if (!moving)
    {
        if (dSq >= rSq)
            return false;
    }
    else if (dSq >= rSq && (contact.m_t <= 0.005f || contact.m_t >= 0.99f) && n.dot(move) < 0.02f)
        return false;
    // 4. One-way material crossed from behind.
    if (material != nullptr && !material->isSolid())
    {
        if (!moving || edgeDir.x * move.y - edgeDir.y * move.x >= -0.2f)
            return false;
    }
    // 5. Beyond an end, in the neighbour's share of the corner. Without the
    // edge record there is no neighbour to share with; the walker's own
    // corner (6) still applies.
    const f32 w = (contact.m_pos - edgePos).dot(edgeDir);
    const f32 half = edgeLength * 0.5f;
    if (edge != nullptr && (w <= 0.0f || w >= edgeLength))
    {
        AdjacentEdgeData joint;
        getAdjacentEdgeData(polyline, *edge, contact.m_edgeIndex, defaultDir, w < half, t, currentDist, joint);
        f32 a = 0.0f;
        f32 b = 0.0f;
        if (cornerAngles(joint, contact.m_pos, a, b))
        {
            if ((w < half && b < a * 0.5f) || (w > half && b > a * 0.5f))
                return false;
        }
    }
    // 6. The next edge of the walker's own, at a corner that opens.
    PolyLine* ownPolyline = nullptr;
    const PolyLineEdge* ownEdge = nullptr;
    getPolyLine(currentPolyline, currentEdge, ownPolyline, ownEdge);
    if (ownEdge != nullptr)
    {
        AdjacentEdgeData joint;
        getAdjacentEdgeData(ownPolyline, *ownEdge, currentEdge, defaultDir, ownEdge->m_length * 0.5f > currentDist, t,
                            currentDist, joint);
        if (joint.m_polyline == polyline && joint.m_index == contact.m_edgeIndex && joint.m_cornerCross >= 0.0f)
            return false;
    }
    // 7. Edge ends.
    if (!checkEnds)
        return true;
    const f32 w2 = (contact.m_pos - edgePos).dot(edgeDir);
    if (w2 >= 0.0f && w2 <= edgeLength)
        return true;
    if (edge == nullptr)
        return true; // no neighbour past the end
    AdjacentEdgeData joint;
    getAdjacentEdgeData(polyline, *edge, contact.m_edgeIndex, defaultDir, w2 < 0.0f, t, currentDist, joint);
    f32 a = 0.0f;
    f32 b = 0.0f;
    if (joint.m_cornerCross <= 0.0f || joint.m_polyline == nullptr || !cornerAngles(joint, contact.m_pos, a, b))
        return true;
    return w2 < 0.0f ? b >= a * 0.5f : b <= a * 0.5f;
}

Vec2d AIUtils::findFreeCollisionPosition(const Vec2d& pos, f32 radius, f32 depth, bool useFrom, const Vec2d& from)
{
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return pos;
    const PhysShapeCircle circle(radius);
    PhysContactsContainer contacts;
    const Vec2d start = useFrom ? from : pos;
    world->checkEncroachment(start, pos, 0.0f, &circle, 2, depth, contacts);
    const Vec2d moveDir = useFrom ? normalizedOrZero(pos - from) : Vec2d(1.0f, 0.0f);
    for (const SCollidableContact& contact : contacts)
    {
        if (contact.m_edgeIndex == SCollidableContact::NoEdge)
            continue;
        if (!useFrom)
            return contact.m_pos;
        PolyLine* polyline = nullptr;
        const PolyLineEdge* edge = nullptr;
        getPolyLine(contact.m_ownerRef, contact.m_edgeIndex, polyline, edge);
        if (edge == nullptr)
            continue;
        if (edge->getGameMaterial() == nullptr)
            edge->updateMaterialCache();
        if (isContactBlockingObstacle(edge->m_pos, edge->m_direction, edge->m_length, edge->getGameMaterial(), polyline,
                                      edge, 1.0f, contact, moveDir, radius, ObjectRef(), NoEdge, 0.0f,
                                      Vec2d(0.0f, -1.0f), false))
            return contact.m_pos;
    }
    return pos;
}

bool AIUtils::collideShapes(const Vec2d& fromA, const Vec2d& toA, const Vec2d& fromB, const Vec2d& toB, f32 angleA,
                            f32 angleB, const PhysShape* a, const PhysShape* b, FixedArray<SCollidableContact, 31>& out)
{
    if (a == nullptr || b == nullptr)
        return false;
    out.clear();
    AABB boxA;
    AABB boxB;
    a->calculateAABB(toA, fromA, angleA, boxA);
    b->calculateAABB(toB, fromB, angleB, boxB);
    if (boxA.getMin().x > boxB.getMax().x || boxB.getMin().x > boxA.getMax().x || boxA.getMin().y > boxB.getMax().y ||
        boxB.getMin().y > boxA.getMax().y)
        return false;
    PhysSweepInfo sweepA;
    PhysSweepInfo sweepB;
    PhysCollisionSolver::calculateSweepInfo(fromA, toA, angleA, a, sweepA);
    PhysCollisionSolver::calculateSweepInfo(fromB, toB, angleB, b, sweepB);
    PhysCollisionSolver::collide(sweepA, sweepB, out);
    return out.size() > 0;
}

bool AIUtils::collideShapes(const Vec2d& posA, const Vec2d& posB, f32 angleA, f32 angleB, const PhysShape* a,
                            const PhysShape* b, FixedArray<SCollidableContact, 31>& out)
{
    return collideShapes(posA, posA, posB, posB, angleA, angleB, a, b, out);
}

bool AIUtils::isTouchInRegion(const TouchData& touch, f32 radius, bool useStart, const PhysShape* shape,
                              const Vec2d& shapePos, f32 shapeAngle, f32 depth, FixedArray<SCollidableContact, 31>& out,
                              bool alreadyWorld)
{
    if (shape == nullptr)
        return false;
    Vec2d to = touch.screenPos;
    Vec2d from = touch.screenPrevPos;
    if (!alreadyWorld)
    {
        const Vec3d now = TouchData::getWorldPos(touch.screenPos, depth);
        to = Vec2d(now.x, now.y);
        if (useStart)
        {
            const Vec3d before = TouchData::getWorldPos(touch.screenPrevPos, depth);
            from = Vec2d(before.x, before.y);
        }
        else
            from = to;
    }
    const PhysShapeCircle circle(radius);
    PhysSweepInfo sweepTouch;
    PhysSweepInfo sweepShape;
    PhysCollisionSolver::calculateSweepInfo(from, to, 0.0f, &circle, sweepTouch);
    PhysCollisionSolver::calculateSweepInfo(shapePos, shapePos, shapeAngle, shape, sweepShape);
    PhysCollisionSolver::collide(sweepTouch, sweepShape, out);
    return out.size() > 0;
}

bool AIUtils::isTouchInRegion(const TouchData& touch, const PhysShape* shape, const Vec2d& shapePos, f32 shapeAngle,
                              f32 depth, bool useStart, f32 radius, bool alreadyWorld)
{
    if (shape == nullptr)
        return false;
    FixedArray<SCollidableContact, 31> contacts;
    return isTouchInRegion(touch, radius, useStart, shape, shapePos, shapeAngle, depth, contacts, alreadyWorld);
}

bool AIUtils::RayCast_GetClosestCollision(const Vec2d& start, const Vec2d& ray, f32 depth, SRayCastContactInfo& out,
                                          u32 filterA, u32 filterB, u32 collisionFilter)
{
    out.m_valid = false;
    const PhysWorld* world = PhysWorld::getptr();
    RayCastContacts contacts;
    if (world == nullptr || !world->rayCastEnvironment(start, start + ray, collisionFilter, depth, contacts))
        return false;
    const bool filtering = filterA != NoEdge || filterB != 0;
    const SRayCastContact* best = nullptr;
    PolyLine* bestPolyline = nullptr;
    const PolyLineEdge* bestEdge = nullptr;
    for (const SRayCastContact& contact : contacts)
    {
        if (contact.m_enterEdge == SRayCastContact::NoEdge)
            continue;
        PolyLine* polyline = nullptr;
        const PolyLineEdge* edge = nullptr;
        getPolyLine(contact.m_ownerRef, contact.m_enterEdge, polyline, edge);
        if (edge == nullptr)
            continue;
        const Vec2d& dir = edge->m_direction;
        if (!(ray.y * dir.x - ray.x * dir.y < 0.0f))
            continue;
        if (filtering)
        {
            if (edge->getGameMaterial() == nullptr)
                edge->updateMaterialCache();
            const GameMaterial_Template* material = edge->getGameMaterial();
            if (material == nullptr || !material->shouldCollide(filterA, filterB))
                continue;
        }
        if (best == nullptr || contact.m_enterT < best->m_enterT)
        {
            best = &contact;
            bestPolyline = polyline;
            bestEdge = edge;
        }
    }
    if (best == nullptr)
        return false;
    out.m_valid = true;
    out.m_pos = start + ray * best->m_enterT;
    out.m_distance = best->m_enterT * ray.norm();
    out.m_normal = bestEdge->m_direction.getPerpendicular();
    out.m_material = bestEdge->getGameMaterial();
    out.m_edge = bestEdge;
    out.m_edgeIndex = best->m_enterEdge;
    out.m_polyline = bestPolyline;
    out.m_collidableRef = best->m_collidableRef;
    out.m_ownerRef = best->m_ownerRef;
    return true;
}
} // namespace ZOR
