#include "LKF/GPE/FirePatchParts.h"

#include "core/math/BezierCurve.h"
#include "core/math/DataBounds.h"
#include "core/math/Transform3d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/display/Camera.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR::FirePatchParts
{
Request readRequest(Event* event, u32 snuffId, const StringID& igniteMarker, const StringID& extinguishMarker,
                    bool extinguishable)
{
    if (const auto* generic = event->DynamicCast<EventGeneric>(EventGeneric::GetClassCRCStatic()))
    {
        const StringID& id = generic->getId();
        if (id == StringID("open"))
            return Request_Light;
        if (id == StringID("close"))
            return Request_PutOut;
        if (id.getId() == snuffId)
            return Request_Snuff;
    }
    else if (event->DynamicCast<EventReset>(EventReset::GetClassCRCStatic()) != nullptr)
        return Request_Reset;
    else if (const auto* anim = event->DynamicCast<AnimGameplayEvent>(AnimGameplayEvent::GetClassCRCStatic()))
    {
        if (igniteMarker.isValid() && anim->m_name == igniteMarker)
            return Request_Light;
        if (extinguishMarker.isValid() && anim->m_name == extinguishMarker)
            return Request_PutOut;
    }
    else if (event->DynamicCast<EventHitSuccessful>(EventHitSuccessful::GetClassCRCStatic()) != nullptr)
    {
        if (extinguishable)
            return Request_PutOut;
    }
    return Request_None;
}

void listenForRequests(Actor& actor, IEventListener* listener, bool extinguishable)
{
    actor.registerEvent(EventTrigger::GetClassCRCStatic(), listener);
    actor.registerEvent(EventGeneric::GetClassCRCStatic(), listener);
    actor.registerEvent(EventReset::GetClassCRCStatic(), listener);
    actor.registerEvent(AnimGameplayEvent::GetClassCRCStatic(), listener);
    if (extinguishable)
        actor.registerEvent(EventHitSuccessful::GetClassCRCStatic(), listener);
}

void serializeRowMaterials(CSerializerObject* serializer, u32 flags, GFXMaterialSerializable& fire,
                           GFXMaterialSerializable& smoke)
{
    if (serializer->OpenGroup("fireMaterial"))
    {
        fire.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("smokeMaterial"))
    {
        smoke.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

f32 readRows(RowMaterial& fire, RowMaterial& smoke, f32 tessellationLength, BezierPatchContainer& fireContainer,
             BezierPatchContainer& smokeContainer)
{
    readAtlas(fire);
    readAtlas(smoke);
    return setTessellation(tessellationLength, fireContainer, smokeContainer);
}

void readAtlas(RowMaterial& row)
{
    const Texture* texture = row.m_material != nullptr ? row.m_material->getTexture(TEXSET_ID_DIFFUSE) : nullptr;
    const UVAtlas* atlas = texture != nullptr ? texture->getUVAtlas() : nullptr;
    row.m_hasAtlas = atlas != nullptr;
    row.m_atlasEntryCount = atlas != nullptr ? atlas->getEntryCount() : 0;
}

f32 setTessellation(f32 tessellationLength, BezierPatchContainer& fire, BezierPatchContainer& smoke)
{
    const f32 inverse = tessellationLength > 0.0f ? 1.0f / tessellationLength : 0.0f;
    // Sprites subdivided in proportion to their length draw per patch.
    const BezierDivMode mode = inverse > 0.0f ? BezierDiv_2xPerPatch : BezierDiv_2x8;
    fire.setDivMode(mode);
    smoke.setDivMode(mode);
    return inverse;
}

u32 tessellationSteps(f32 length, f32 inverse)
{
    if (!(inverse > 0.0f))
        return BezierPatchParams::NoSegmentCount;
    const f32 count = std::floor(length * inverse);
    if (!(count >= 1.0f))
        return 1;
    if (count >= static_cast<f32>(MaxTessellation))
        return MaxTessellation;
    return Math::checkedFloatToInt<u32>(count);
}

Transform3d actorTransform(const Actor* actor)
{
    Transform3d transform;
    transform.setIdentity();
    if (actor == nullptr)
        return transform;
    const f32 a = actor->getAngle();
    transform.setFrom(actor->getPos(), Vec2d(std::cos(a), std::sin(a)), Vec2d(1.0f, 1.0f), actor->isFlipped());
    return transform;
}

void stepFlame(u32& phase, u32& frame, bool tick, bool reachedByExtinguish, const FlameFrames& frames)
{
    switch (phase)
    {
    case Phase_Igniting:
        if (!tick)
            break;
        ++frame;
        if (frame >= frames.m_igniteLast - frames.m_igniteFirst)
        {
            phase = Phase_Burning;
            if (frame >= frames.m_loopLast)
                frame = frames.m_loopFirst;
        }
        else if (frame >= frames.m_igniteLast)
            frame = frames.m_igniteFirst;
        break;
    case Phase_Burning:
        if (!reachedByExtinguish)
        {
            if (tick && ++frame >= frames.m_loopLast)
                frame = frames.m_loopFirst;
            break;
        }
        phase = Phase_Dying;
        [[fallthrough]];
    case Phase_Dying:
        // A frame already past the end also ends it: counting up to it would
        // take the whole u32 range.
        if (tick && ++frame >= frames.m_endLast)
        {
            frame = 0;
            phase = Phase_Out;
        }
        break;
    default:
        break;
    }
}

void growActorBox(Actor& actor, const BezierCurve& curve, const Transform3d& transform, f32 patchHeight, f32 scaleMax,
                  f32 stimWidth, f32 offsetMax)
{
    AABB box(actor.get2DPos());
    for (u32 e = 0; e < curve.getNumEdges(); ++e)
    {
        const BezierEdge4<Vec3d>& edge = curve.getEdgeAt(e);
        for (const Vec3d* p : {&edge.m_p0, &edge.m_p1, &edge.m_p2, &edge.m_p3})
            box.grow(transform.transformPos(Vec2d(p->x, p->y)));
    }
    const f32 flame = patchHeight * scaleMax != 0.0f ? scaleMax : 0.5f;
    const f32 margin = std::max(std::max(stimWidth * 0.5f, offsetMax), flame);
    box.setMin(box.getMin() - Vec2d(margin, margin));
    box.setMax(box.getMax() + Vec2d(margin, margin));
    actor.growAABB(box);
}

void beginRow(BezierPatchContainer& container, const GFXMaterialSerializable& material, f32 depth,
              const GFXPrimitiveParam& param, bool adjustZPass)
{
    container.m_depth = depth;
    container.m_material = &material;
    container.setPassFilterFlag(0);
    container.addPassFilterFlag(material, param.m_occludeInfo);
    container.setCommonParam(param);
    if (adjustZPass)
        container.adjustZPassFilterFlag(param.m_occludeInfo);
    container.clearList();
}

const Camera* cullingCamera(bool cull)
{
    if (cull && View::m_currentView != nullptr)
        return View::m_currentView->getCamera();
    return nullptr;
}

bool isCulled(const Camera* camera, const AABB& bounds, f32 depth)
{
    if (camera == nullptr)
        return false;
    const Vec2d& lo = bounds.getMin();
    const Vec2d& hi = bounds.getMax();
    return !camera->getViewFrustum().isBoxInside(Vec3d(lo.x, lo.y, depth), Vec3d(hi.x, hi.y, depth));
}

void stripQuad(const vector<Vec2d>& points, u32 k, bool flipped, Vec2d quad[4])
{
    if (flipped)
    {
        quad[0] = points[2 * k + 1];
        quad[1] = points[2 * k + 3];
        quad[2] = points[2 * k + 2];
        quad[3] = points[2 * k];
    }
    else
    {
        quad[0] = points[2 * k];
        quad[1] = points[2 * k + 2];
        quad[2] = points[2 * k + 3];
        quad[3] = points[2 * k + 1];
    }
}

bool countHit(vector<HitMemory>& memory, const ActorRef& actor, u32 now, u32 delay, bool restartDelay)
{
    for (HitMemory& entry : memory)
    {
        if (!(entry.m_actor == actor))
            continue;
        if (now - entry.m_frame < delay)
            return false;
        if (restartDelay)
            entry.m_frame = now;
        return true;
    }
    HitMemory entry;
    entry.m_actor = actor;
    entry.m_frame = now;
    memory.push_back(entry);
    return true;
}
} // namespace ZOR::FirePatchParts
