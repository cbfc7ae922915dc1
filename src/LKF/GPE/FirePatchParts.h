#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/display/Primitives/BezierPatch.h"
#include "engine/display/material/GFXMaterialSerializable.h"

// The pieces both fire patches (LKF_FirePatchAIComponent and
// QD2_FirePatchAIComponent) are made of: a row's material, the frames of a
// lit flame sprite, the drawing of a row through its BezierPatchContainer,
// the actor's box, the quads of the stim strip and the memory of hit actors.

namespace ZOR
{
class Actor;
class BezierCurve;
class Event;
class IEventListener;
class Camera;
class CSerializerObject;
class GFXPrimitiveParam;
class Transform3d;
class View;

namespace FirePatchParts
{
// Life of a sprite of a row.
enum Phase : u32
{
    Phase_Out = 0,
    Phase_Burning = 1,
    Phase_Igniting = 2,
    Phase_Dying = 3,
};

// Most tessellation steps of a drawn sprite.
constexpr u32 MaxTessellation = 128;

// A row's material, whether its texture carries a UV atlas, and how many
// entries that atlas holds.
struct RowMaterial
{
    const GFXMaterialSerializable* m_material = nullptr;
    bool m_hasAtlas = false;
    u32 m_atlasEntryCount = 0;
};

// An actor hit by the fire and the application frame its hits count from.
struct HitMemory
{
    ActorRef m_actor;
    u32 m_frame = 0;
};

// The frames a flame sprite cycles through: its ignition (first to last,
// counted from 0 until it burns), its loop while burning, and the end of its
// dying run.
struct FlameFrames
{
    u32 m_igniteFirst = 0;
    u32 m_igniteLast = 0;
    u32 m_loopFirst = 0;
    u32 m_loopLast = 0;
    u32 m_endLast = 0;
};

// What an event asks of a fire: "open" or the ignite marker light it;
// "close", the extinguish marker or, when extinguishable, a successful hit
// put it out; the snuff id puts out a barely started fire at once; a reset
// puts out a fire that is not already going out.
enum Request : u32
{
    Request_None = 0,
    Request_Light,
    Request_PutOut,
    Request_Snuff,
    Request_Reset,
};
Request readRequest(Event* event, u32 snuffId, const StringID& igniteMarker, const StringID& extinguishMarker,
                    bool extinguishable);
// Turns a request into what the fire is to do: a light or put-out request is
// left pending as a start (true) or stop (false); a reset leaves a stop
// pending only for a fire neither out nor going out; a snuff runs snuff().
template <typename Snuff>
void takeRequest(Request request, bool outOrGoingOut, bool& pending, bool& start, Snuff&& snuff)
{
    switch (request)
    {
    case Request_Light:
    case Request_PutOut:
        pending = true;
        start = request == Request_Light;
        break;
    case Request_Reset:
        if (!outOrGoingOut)
        {
            pending = true;
            start = false;
        }
        break;
    case Request_Snuff:
        snuff();
        break;
    default:
        break;
    }
}
// Has the listener hear, on the actor, every event that may ask something
// (triggers too); successful hits only when extinguishable.
void listenForRequests(Actor& actor, IEventListener* listener, bool extinguishable);

// Visits the two rows' materials, each in a group of its own ("fireMaterial",
// then "smokeMaterial").
void serializeRowMaterials(CSerializerObject* serializer, u32 flags, GFXMaterialSerializable& fire,
                           GFXMaterialSerializable& smoke);
// Reads the atlas of the row's material (none without a material).
void readAtlas(RowMaterial& row);
// Reads both rows' atlases and readies both containers' tessellation;
// returns the inverse of the tessellation length (as setTessellation).
f32 readRows(RowMaterial& fire, RowMaterial& smoke, f32 tessellationLength, BezierPatchContainer& fireContainer,
             BezierPatchContainer& smokeContainer);
// The inverse of a tessellation length (0 when it is not positive); both
// containers subdivide per patch with a positive inverse, else 2x8.
f32 setTessellation(f32 tessellationLength, BezierPatchContainer& fire, BezierPatchContainer& smoke);
// Steps of a drawn sprite of that length: floor(length x inverse) in
// 1..MaxTessellation; the container's own count when the inverse is not
// positive.
u32 tessellationSteps(f32 length, f32 inverse);
// Whether a sprite of that frame period turns its frame at this count; a
// period of 0 turns only on count 0, never dividing by it.
inline bool isTick(u32 count, u32 period)
{
    return period == 0 ? count == 0 : (count % period) == 0;
}
// The actor's placement: position, angle, unit scale and flip (identity
// without an actor).
Transform3d actorTransform(const Actor* actor);

// One update of a lit flame sprite (igniting, burning or dying): the frame
// moves on a tick; an igniting one burns once its ignition frames are run, a
// burning one dies once the extinguish front has reached it, a dead one goes
// out with frame 0.
void stepFlame(u32& phase, u32& frame, bool tick, bool reachedByExtinguish, const FlameFrames& frames);

// Grows the actor's bounds by the curve's control points placed by the
// transform, widened by the largest of half the stim width, the largest
// offset and the flames' size.
void growActorBox(Actor& actor, const BezierCurve& curve, const Transform3d& transform, f32 patchHeight, f32 scaleMax,
                  f32 stimWidth, f32 offsetMax);

// Readies a row's container for a frame: depth, material, pass flags and the
// component's parameters, and an empty list.
void beginRow(BezierPatchContainer& container, const GFXMaterialSerializable& material, f32 depth,
              const GFXPrimitiveParam& param, bool adjustZPass);
// The camera that culls the sprites, when culling is asked and a view draws.
const Camera* cullingCamera(bool cull);
// Whether a sprite's bounds at that depth are outside the camera's frustum.
bool isCulled(const Camera* camera, const AABB& bounds, f32 depth);

// Draws a row: the container readied, its lit sprites last to first (those
// out of view at cullDepth skipped when culling), then batched for the owner.
template <typename SubPatch, typename DrawOne>
void drawRow(BezierPatchContainer& container, const vector<SubPatch>& row, u32 SubPatch::*phase,
             const GFXMaterialSerializable& material, f32 depth, const GFXPrimitiveParam& param, bool adjustZPass,
             bool cull, f32 cullDepth, const vector<View*>& views, const ObjectRef& owner, DrawOne drawOne)
{
    beginRow(container, material, depth, param, adjustZPass);
    const Camera* camera = cullingCamera(cull);
    for (u32 i = row.size(); i-- > 0;)
    {
        const SubPatch& subPatch = row[i];
        if (subPatch.*phase == Phase_Out || isCulled(camera, subPatch.m_bounds, cullDepth))
            continue;
        drawOne(subPatch);
    }
    container.batchPrimitives(views, owner);
}

// The quad between sections k and k + 1 of a strip of point pairs, wound the
// other way for a flipped actor.
void stripQuad(const vector<Vec2d>& points, u32 k, bool flipped, Vec2d quad[4]);
// Whether a hit of the actor counts now: always the first time (remembered
// from now on), afterwards only once the delay has passed since the
// remembered frame, which moves to now on a counted hit when asked.
bool countHit(vector<HitMemory>& memory, const ActorRef& actor, u32 now, u32 delay, bool restartDelay);
} // namespace FirePatchParts
} // namespace ZOR
