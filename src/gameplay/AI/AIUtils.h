#pragma once

#include "core/container/FixedArray.h"
#include "core/container/SafeArray.h"
#include "core/math/Vec2d.h"
#include "core/object/BaseObject.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "gameplay/Components/Misc/LinkComponent.h"

// Helpers shared by AI behaviours and the components that drive actors.

namespace ZOR
{
class Event;
struct GraphicComponentHooks;
class ActorComponent;
class AnimatedComponent;
class HitStim;
class Pickable;
class PolyLine;
class PolyLineEdge;
class Actor;
class AnimLightComponent;
class AABB;
class AABB3d;
class LinkComponent;
class DepthRange;
class GameMaterial_Template;
class PhysShape;
class Scene;
class SubSceneActor;
class String8;
struct SCollidableContact;
struct TouchData;
class Vec3d;

class AIUtils
{
public:
    static constexpr u32 NoEdge = 0xFFFFFFFFu;

    // True when the second event is of the first one's class (or a
    // subclass) and, for EventTrigger, has the same activated state, for
    // EventGeneric the same id, for EventStickOnPolyline the same stick
    // state, for AnimGameplayEvent the same name; false for a null first
    // event.
    static bool matchEvent(const Event* expected, const Event* received);
    // Puts a 3D pickable into (takes it out of) the world update's
    // always-active set; 2D pickables and null are ignored.
    static void setAlwaysActive(Pickable* pickable, bool alwaysActive);
    // What a prefetch view aimed at the actor frames, and the distance and
    // field of view to predict its frustum with. An actor with a prefetch
    // target gives that target's box, distance 0 (the distance that frames
    // the box) and pi/4; any other its own 3D box as it stands, with the
    // depth and field of view of the main camera predicted after a teleport
    // onto it (0 and pi/4 without a main camera). Nothing for a null actor.
    static void findPrefetchDataFromActor(const Actor* actor, AABB3d& box, f32& distance, f32& fieldOfView);
    // Sends the object an immediate show of that alpha (white, no fade
    // time); null is ignored.
    static void setAlpha(Pickable* pickable, f32 alpha);
    // A fade that spreads out from a centre: the front leaves the centre at
    // the elapsed time 0 and moves outwards at 'spread' units per second (no
    // spread: it never leaves it); each object fades over 'duration' seconds
    // from the moment the front reaches its position, from 0 to 1 when fading
    // in, from 1 to 0 otherwise. An actor's graphic component or a frieze
    // takes the alpha; a sub-scene actor passes it to each object of its sub
    // scene by its own distance. True when every object reached is at the
    // fade's end (an actor without graphic, a sub scene without objects,
    // null and other objects count as there).
    static bool setRadialAlpha(Pickable* pickable, const Vec2d& centre, f32 spread, f32 elapsed, f32 duration,
                               bool fadeIn);
    // The alpha setRadialAlpha gives an object at that distance.
    static f32 getRadialAlpha(f32 distance, f32 spread, f32 elapsed, f32 duration, bool fadeIn);

    // Replaces the bank changes queued on the animation's set by the bank of
    // that id (nothing queued for a bank the set does not know); whether a
    // change waits to be drawn. False for a null component or an invalid id.
    static bool setTexturePack(AnimLightComponent* animation, const StringID& bank);

    // The referenced object when it is a live actor, else null.
    static Actor* getActor(const ObjectRef& ref);
    // The first object of that user-friendly name (case ignored) in the
    // scene, else in its sub-scenes, depth first; null when none or no scene.
    static Pickable* recursiveGetPickableFromUserFriendly(const Scene* scene, const String8& name);
    // The same search in the sub scene the actor holds; null without one.
    static Pickable* recursiveGetPickableFromUserFriendly(const SubSceneActor* holder, const String8& name);
    // The referenced object when it is a polyline, else null.
    static PolyLine* getPolyLine(const ObjectRef& ref);
    // The referenced polyline (null when the reference is not one) and, when
    // the index names one of its edges (below its point count minus one),
    // that edge; the edge is null otherwise.
    static void getPolyLine(const ObjectRef& ref, u32 edgeIndex, PolyLine*& polyline, const PolyLineEdge*& edge);
    // The edge after (forward) or before the given one: on the same
    // polyline; at its ends round a looping polyline, else the first edge of
    // the next connected polyline (forward) or the last edge of the previous
    // one (backward). A null polyline and NoEdge when there is none (also
    // for a null polyline or an index that names no edge).
    static void getAdjacentEdge(PolyLine* polyline, u32 edgeIndex, bool forward, PolyLine*& adjacent,
                                u32& adjacentIndex);

    // ---- polyline and ray queries

    // Edge walks (remaining distance, re-placing a pushed mover) give up
    // after this many edges: far more than any level's polylines hold, and
    // a bound for a walk that enters a loop it did not start on.
    static constexpr u32 MaxEdgeWalk = 4096;
    // Region ids of the swim areas.
    static constexpr u32 SwimRegionId = 0x4B05AAA2u;

    // The joint between an edge and the edge before or after it.
    struct AdjacentEdgeData
    {
        // Null when there is no adjacent edge (a virtual one stands in).
        PolyLine* m_polyline = nullptr;
        Vec2d m_dir = Vec2d(0.0f, 0.0f);
        Vec2d m_normal = Vec2d(0.0f, 0.0f);
        Vec2d m_pos = Vec2d(0.0f, 0.0f);
        // Where the two edges meet.
        Vec2d m_cornerPos = Vec2d(0.0f, 0.0f);
        // Normals of the two edges in polyline order.
        Vec2d m_firstNormal = Vec2d(0.0f, 0.0f);
        Vec2d m_secondNormal = Vec2d(0.0f, 0.0f);
        // -(first dir . second dir), in [-1, 1].
        f32 m_cornerCos = 0.0f;
        // first.y * second.x - first.x * second.y: positive when convex.
        f32 m_cornerCross = 0.0f;
        // |dist| at the start, dist - length at the end.
        f32 m_distPastCorner = 0.0f;
        f32 m_length = 0.0f;
        f32 m_signedAngle = 0.0f;
        u32 m_index = NoEdge;
    };

    struct PolylineRegionData
    {
        StringID m_regionId;
        PolyLine* m_polyline = nullptr;
    };
    using PolylineRegions = FixedArray<PolylineRegionData, 10>;

    // The nearest accepted hit of a ray cast.
    class SRayCastContactInfo : public BaseObject
    {
        ZOR_DECLARE_OBJECT_CHILD_RTTI(SRayCastContactInfo, BaseObject)
        ZOR_DECLARE_SERIALIZE()

    public:
        Vec2d m_pos = Vec2d(0.0f, 0.0f);
        Vec2d m_normal = Vec2d(0.0f, 0.0f);
        f32 m_distance = 0.0f;
        const GameMaterial_Template* m_material = nullptr;
        const PolyLineEdge* m_edge = nullptr;
        u32 m_edgeIndex = NoEdge;
        PolyLine* m_polyline = nullptr;
        ObjectRef m_collidableRef;
        ObjectRef m_ownerRef;
        bool m_valid = false;
    };

    // acos(dir.x) (clamped), negative unless dir.y > 0.
    static f32 getSignedAngle(const Vec2d& dir);
    // The record of point index (the last point's included) when the
    // reference is a polyline and index names a point; else null.
    static PolyLineEdge* getPolyLineEdge(const ObjectRef& ref, u32 index);
    // The friction of the edge's game material (1 without one).
    static f32 getEdgeFriction(const PolyLineEdge* edge);
    // The actor, or the owner actor of a polyline; else null.
    static Actor* getActorFromContact(const ObjectRef& ref);
    // Whether the other edge comes right before or after the given one.
    static bool isAdjacentEdge(PolyLine* polyline, u32 edgeIndex, const ObjectRef& otherPolyline, u32 otherIndex);
    // How far a walker at pos on the edge goes in its direction (against
    // the polyline when backward) before a drop: an edge turning more than
    // 45 degrees away from refDir, at least minDropLength long. maxDistance
    // 0 means no limit. The walk ends back on the starting edge, at the end
    // of the edges or after MaxEdgeWalk edges (logged).
    static f32 getRemainingDistanceOnEdge(const Vec2d& pos, const Vec2d& refDir, PolyLine* polyline, u32 edgeIndex,
                                          bool backward, f32 minDropLength, f32 maxDistance);
    // The edge at time t of the frame: interpolated from the previous state
    // of a moving polyline shape when t != 1, else the edge as it is.
    // Nothing is written for a null polyline or NoEdge.
    static void getEdgeDataInTime(f32 t, PolyLine* polyline, const PolyLineEdge& edge, u32 edgeIndex, Vec2d& pos,
                                  Vec2d& vector, Vec2d& dir, f32& length);
    // The joint at the start (previous) or end of the edge, at time t.
    static void getAdjacentEdgeData(PolyLine* polyline, const PolyLineEdge& edge, u32 edgeIndex,
                                    const Vec2d& defaultDir, bool previous, f32 t, f32 dist, AdjacentEdgeData& out);
    // 1 (slope under atan 2), 2 (wall) or 3 (overhang) by the direction's
    // angle to the x axis.
    static u32 getEdgeType(const Vec2d& dir);
    static u32 getEdgeType(const PolyLineEdge& edge);
    // 1 floor, 2 wall, 4 roof, of an edge against the given up direction.
    static u32 getEdgeOrientationType(const Vec2d& up, const Vec2d& dir);
    // Whether the turn between the two directions is at most maxAngle.
    static bool isWallRunEnabledOnPolyline(const PolyLineEdge* a, const PolyLineEdge* b, f32 maxAngle);
    static bool isWallRunEnabledOnPolyline(const Vec2d& a, const Vec2d& b, f32 maxAngle);

    // The first region of that id of the depth layer containing the point.
    static PolyLine* getPolylineRegion(const DepthRange& depth, const StringID& regionId, const Vec2d& point);
    // Appends every region of the layer containing the point (while the
    // array has room; further ones are left out).
    static void getPolylineRegions(const DepthRange& depth, const Vec2d& point, PolylineRegions& out);

    // Where the actor's feet are: its position plus its base distance (the
    // actor's radius) along its angle - pi/2.
    static Vec2d getFeetPos(const Actor* actor);
    // The point to place the actor at so that its feet land on target (z
    // kept); the target itself for a null actor, or, with checkSwim, when a
    // swim region of the actor's depth layer holds it.
    static void getTravelExitPointWithActorFeet(const Vec3d& target, Vec3d& out, const Actor* actor, bool checkSwim);
    // For a swimmer at pos: the water edge crossed by the line through pos
    // along dir (surfaceEdge, surfaceT: the fraction along it) and whether
    // that crossing is within maxSurfaceDistSq and has no other swim region
    // one unit above it (atSurface); the water edge nearest pos
    // (closestEdge, closestT) and whether pos lies inside the water.
    static void getSwimingPolylineData(const PolyLine* water, const Vec3d& pos, const Vec2d& dir, f32 maxSurfaceDistSq,
                                       u32& surfaceEdge, f32& surfaceT, bool& atSurface, u32& closestEdge,
                                       f32& closestT, bool& inside);

    // Whether a contact of a walker's circle with an edge blocks it.
    static bool isContactBlockingObstacle(const Vec2d& edgePos, const Vec2d& edgeDir, f32 edgeLength,
                                          const GameMaterial_Template* material, PolyLine* polyline,
                                          const PolyLineEdge* edge, f32 t, const SCollidableContact& contact,
                                          const Vec2d& move, f32 radius, const ObjectRef& currentPolyline,
                                          u32 currentEdge, f32 currentDist, const Vec2d& defaultDir, bool checkEnds);
    // Where a circle moved to pos (from 'from') is stopped by the
    // environment; pos when nothing stops it.
    static Vec2d findFreeCollisionPosition(const Vec2d& pos, f32 radius, f32 depth, bool useFrom, const Vec2d& from);
    // Sweeps shape a against shape b; false for a null shape or disjoint
    // swept boxes.
    static bool collideShapes(const Vec2d& fromA, const Vec2d& toA, const Vec2d& fromB, const Vec2d& toB, f32 angleA,
                              f32 angleB, const PhysShape* a, const PhysShape* b,
                              FixedArray<SCollidableContact, 31>& out);
    static bool collideShapes(const Vec2d& posA, const Vec2d& posB, f32 angleA, f32 angleB, const PhysShape* a,
                              const PhysShape* b, FixedArray<SCollidableContact, 31>& out);
    // Sweeps a circle of the radius along the touch (from its previous to
    // its current position, or from the current one without useStart; in
    // the world at depth unless alreadyWorld) against the shape at rest;
    // the contacts are appended to out.
    static bool isTouchInRegion(const TouchData& touch, f32 radius, bool useStart, const PhysShape* shape,
                                const Vec2d& shapePos, f32 shapeAngle, f32 depth,
                                FixedArray<SCollidableContact, 31>& out, bool alreadyWorld);
    static bool isTouchInRegion(const TouchData& touch, const PhysShape* shape, const Vec2d& shapePos, f32 shapeAngle,
                                f32 depth, bool useStart, f32 radius, bool alreadyWorld);
    // The nearest polyline edge met from its front side by the segment from
    // start to start + ray; with filtering (filterA != NoEdge or filterB !=
    // 0) only edges whose material should collide count.
    static bool RayCast_GetClosestCollision(const Vec2d& start, const Vec2d& ray, f32 depth, SRayCastContactInfo& out,
                                            u32 filterA, u32 filterB, u32 collisionFilter);

    // ---- actors, binds and links

    // Walks the links of a link component, in link order, giving the ones
    // that resolve (absolute paths from the root scenes, others from the
    // link component's actor); links to nothing are skipped. The link count
    // is taken at construction and by reset() only.
    class LinkIterator
    {
    public:
        explicit LinkIterator(const LinkComponent* links, bool unused = false);
        void reset();
        // The next linked actor (objects of other kinds are skipped), null
        // when none is left.
        Actor* getNextActor();
        Actor* getNextActorWithTag(const StringID& tag);
        Pickable* getNextPickable();
        Pickable* getNextPickableWithTag(const StringID& tag);
        // The link of the object returned last (after a get that returned
        // one).
        const LinkComponent::ChildEntry* getChildEntry() const;

    private:
        Pickable* next(const StringID* tag, bool actorsOnly);

        const LinkComponent* m_links = nullptr;
        u32 m_index = 0;
        u32 m_count = 0;
    };

    // Walks the actors bound as children of an actor, in bind order,
    // skipping references that no longer resolve; the bind count is taken
    // at construction.
    class ActorBindIterator
    {
    public:
        explicit ActorBindIterator(const Actor* actor, bool unused = false);
        Actor* getNextChild();

    private:
        const Actor* m_actor = nullptr;
        u32 m_count = 0;
        u32 m_index = 0;
    };

    // Orders actors by the dot product of their 2D position with a
    // direction: -1, 0 or 1.
    struct CompareOnDirection
    {
        Vec2d m_direction = Vec2d(1.0f, 0.0f);
        i32 compare(const Actor* a, const Actor* b) const;
    };
    // Sorts [first, last] of the array ascending on the direction (a
    // Hoare-partition quicksort, the first element of a range its pivot).
    static void sortOnDirection(SafeArray<Actor*, 8>& actors, const CompareOnDirection& compare, i32 first, i32 last);

    // The actor's link child of that index when it resolves (relative to
    // the actor) to an actor; null without a link component, for an index
    // beyond the children or a child that does not resolve.
    static Actor* getChildActor(const Actor* actor, u32 index);
    // Grows the link owner's box by the boxes of its resolving children.
    static void growAABB(const LinkComponent* links);

    // Delivers the event at once to every live actor bound to the actor.
    static void sendEventToBoundChildren(const Actor* actor, Event* event);
    // The actor the actor is bound to; without one (or when it is gone),
    // the object holding the actor in the world-update hierarchy when that
    // is an actor; else null.
    static Actor* getBindParent(const Actor* actor);
    // Binds (unbinds) the child's world-update element under the parent's,
    // so that the child is updated with its parent.
    static void bindChild(Pickable* parent, Pickable* child);
    static void unbindChild(Pickable* parent, Pickable* child);
    // The same for a referenced child; nothing when it no longer resolves.
    static void bindChild(Pickable* parent, const ObjectRef& child);
    static void unbindChild(Pickable* parent, const ObjectRef& child);
    // Whether b's world-update element lies below a's (false for null or
    // without elements).
    static bool isDescendant(const Pickable* a, const Pickable* b);
    // Binds child to parent at run time (the child's bind owns the new
    // Bind): of the three options, the first inherits the flip, the second
    // the scale and the third destroys the child with its parent.
    static void createRunTimeParentBind(Actor* child, Actor* parent, u32 type, u32 typeData, bool inheritFlip,
                                        bool inheritScale, bool destroyWithParent);
    // The link tag of the children a detector watches.
    static constexpr u32 DetectTagId = StringID::StrToCRC("Detect");
    // Class of the detectors whose watched children follow a handed-over
    // detection.
    static constexpr u32 GenericDetectorClassId = classIdOf("GenericDetectorComponent");
    // Hands the detection of 'detected' over to newTarget: every actor that
    // links to detected with a "Detect" tag and has a generic detector and
    // children gets newTarget as a runtime child tagged "Detect" (value 0)
    // and its detector refreshed. True when at least one parent was
    // handled; false for a null detected actor.
    static bool propagateDetectLink(const Actor* detected, const Actor* newTarget);

    // The actor's faction in the AI manager of its depth layer; 0 when it
    // has none (or the faction 0xFFFFFFFF).
    static u32 getFaction(const Actor* actor);
    // Whether faction A treats B as an enemy; outFlag, when given, receives
    // whether A may receive damage from B.
    static bool isEnemy(u32 factionA, u32 factionB, bool* outFlag = nullptr);
    // Whether a receiver of that faction takes the hit: the stim's faction
    // (its sender's when the stim has none; false when that sender is
    // gone) with the hit interaction; outFlag receives the damage bit.
    static bool isHit(const HitStim* stim, u32 receiverFaction, bool* outFlag = nullptr);
    // Whether the hit damages a receiver of that faction; false when the
    // stim's sender does not resolve to an actor.
    static bool isDamageHit(const HitStim* stim, u32 receiverFaction);

    // Appends the active player actors of every player index (the larger of
    // the two player counts); the array is not cleared.
    static void getPlayers(SafeArray<Actor*, 8>& out);
    // Appends the actors of the players an iterator of that type gives
    // that lie in the depth layer.
    static void getPlayersWithFilter(const DepthRange& depth, SafeArray<Actor*, 8>& out, u32 iteratorType);
    // The nearest actor of the array within range (strictly), skipping
    // self, behind self's look (unless ignoreDirection) and, with
    // onlyOppositeFlip, those flipped like 'flipped'; count (when given)
    // receives how many were within range. Null when none.
    static Actor* getClosestActor(const SafeArray<Actor*, 8>& actors, const Actor* self, bool flipped, f32 range,
                                  bool ignoreDirection, u32* count, bool onlyOppositeFlip);
    // The living active player of self's depth layer furthest along the
    // map direction at self, or without one the nearest; null when none.
    static Actor* getLeadLivePlayer(const Actor* self, u32 iteratorType);

    // (cos angle, sin angle), negated when flipped.
    static Vec2d getLookDir(f32 angle, bool flipped);
    // The angle and flip that look along dir (flipped when dir.x < 0); the
    // angle is also returned.
    static f32 getAngleAndFlipped(const Vec2d& dir, f32& angle, bool& flipped);
    // v reflected on a surface of that normal, its angle to the surface
    // limited to maxAngle, its length kept.
    static Vec2d mirrorVector(const Vec2d& normal, const Vec2d& v, f32 maxAngle);
    // Whether another actor of self's depth layer with that interaction
    // toward the faction (0xFFFFFFFF: self's) stands inside the box placed
    // at self (mirrored when flipped), borders included.
    static bool hasActorInRange(u32 interaction, const Actor* self, bool flipped, const AABB& localBox, u32 faction);
    // The box mirrored about x = 0 when flipped, then moved by pos.
    static AABB getAbsoluteAABB(const AABB& box, const Vec2d& pos, bool flipped);

    // The direction of the camera modifier the main camera controller
    // manager gives for the actor's box and depth; (1, 0) without one or
    // for a zero direction.
    static Vec2d getCameraDirection(const Actor* actor);
    // Among the active living players (the dead answer the is-dead query)
    // whose player kind is not 2 (nor 4 unless includeKind4), the one with
    // the strictly smallest distance along the camera direction from the
    // player to the actor (from the actor to the player when reverse);
    // distance starts at the largest float. Null when none.
    static Actor* getClosestPursuer(Actor* actor, f32& distance, bool includeKind4, bool reverse);

    // Whether the input adapter has a controller with a pad at that slot;
    // false for a slot beyond its list.
    static bool isPadConnected(u32 slot);
    // Whether the pickable is in the world update's always-active set;
    // false for null.
    static bool isAlwaysActive(const Pickable* pickable);
    // A level-data actor is only disabled; others are destroyed.
    static void destroyActor(Actor* actor);
    // The skeletal animation's main node, else the light animation's
    // sub-animation, is finished; false without either.
    static bool isAnimFinished(const AnimLightComponent* light, const AnimatedComponent* animated);

    // Whether the input adapter's controller of that slot is a touch screen
    // (pad types 3, 7 and 10); false for a slot it does not have.
    static bool isTouchScreenController(u32 slot);
    // The slot of the first connected touch-screen controller of the input
    // adapter, -1 when it has none.
    static i32 getConnectedTouchScreenControllerId();
    // The engine id of the running platform (PC 0, iOS 10, Android 11).
    static u32 getAIPlatform();

    // (1 - t)^2 sin(pi t count / duration): 0 when the duration or the
    // count is 0.
    static f32 computeDeterministReboundAmplitudeSin(f32 t, f32 duration, u32 count);
    // 0 when a - b > 0.001, 2 when a - b < -0.001, else 1.
    static u32 calculateCharacterSize(f32 a, f32 b);
    // v clamped to [min, max] (min wins when they cross).
    static f32 limit(f32 v, f32 min, f32 max);
    // Where v lies from 'from' to 'to', clamped to [0, 1]; when the two
    // bounds are equal, 1 past them and 0 up to them.
    static f32 getRatio(const f32& v, const f32& from, const f32& to);
    // How well a walker pushes: the grip ratio clamp(friction / gravity, 0,
    // 1) (values under 1e-5 in magnitude count as +-1), falling linearly to
    // 0 as the speed reaches maxSpeed and, with useSlope, times the slope
    // factor: effAtMin up to minAngle, effAtMax from maxAngle, linear
    // between, the slope being the angle between the actor's down axis
    // (from its angle) and the gravity direction. A zero maxSpeed leaves
    // out the speed term, equal slope bounds give effAtMin.
    static f32 walkCalculateEfficiency(f32 speed, f32 maxSpeed, f32 friction, f32 gravity, const Vec2d& gravityDir,
                                       f32 angle, f32 minAngle, f32 maxAngle, f32 effAtMin, f32 effAtMax,
                                       bool useSlope);

    // The graphic components' calls onto these helpers (installed by
    // gameplay::installEngineHooks).
    static GraphicComponentHooks makeGraphicComponentHooks();

    // ---- travel between places (prefetch, portals)

    // The depth of the sub-scene actor that holds the pickable's scene; 0
    // without one (or for null).
    static f32 getSceneZFromPickable(const Pickable* pickable);
    // The portal a teleport through the portal actor leads to: the first
    // receiver of its virtual link when it has one (null when that actor is
    // gone), else the first untagged linked actor without a checkpoint
    // component, else the last untagged linked actor with one; null when
    // none.
    static Actor* findDestinationPortalActor(const Actor* portal);
    // Puts the position on the highest upward-facing edge met by a ray
    // going down by distance (filter 2, at the position's depth); false,
    // position untouched, when there is none.
    static bool adjustPosToCollision(Vec3d& position, f32 distance);

    // ---- views

    // Whether the screen box (pixels) overlaps the open viewport of an
    // active view of type 2 (an inset view drawn over the others), laid out
    // in fractions of the main view's screen.
    static bool isOverlapedByView(const AABB& box);
};
} // namespace ZOR
