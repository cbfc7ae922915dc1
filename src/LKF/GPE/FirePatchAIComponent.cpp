#include "LKF/GPE/FirePatchAIComponent.h"

#include "core/log/Log.h"
#include "core/math/Transform3d.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/View.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace FirePatchDetail
{
constexpr f32 Epsilon = 0.00001f;
// Samples taken to measure a drawn segment of the curve.
constexpr u32 SegmentSamples = 10;
// Collision filter of the curve's ray cast and of the encroachment test.
constexpr u32 EnvironmentFilter = 2;

// A hit type field under its own name (the enumeration of LKF_EventHit).
void serializeNamedHitType(CSerializerObject* serializer, const char* name, HitType& value)
{
    static const HitType kValues[] = {
        HitType::none,         HitType::impact,     HitType::explosion, HitType::barbedWire, HitType::hitFlag8,
        HitType::playerStrike, HitType::hitFlags14, HitType::hitFlag16, HitType::harmless,   HitType::harmlessImpact,
        HitType::hitFlag64,    HitType::vehicle,    HitType::all};
    static const char* const kNames[] = {"none",         "impact",     "explosion", "barbedWire", "hitFlag8",
                                         "playerStrike", "hitFlags14", "hitFlag16", "harmless",   "harmlessImpact",
                                         "hitFlag64",    "vehicle",    "all"};
    i32 raw = static_cast<i32>(value);
    serializer->SerializeEnumBegin(name, raw);
    if (serializer->IamDescriptor())
    {
        for (u32 i = 0; i < sizeof(kValues) / sizeof(kValues[0]); ++i)
            serializer->SerializeEnumVar(static_cast<i32>(kValues[i]), kNames[i]);
    }
    serializer->SerializeEnumEnd();
    value = static_cast<HitType>(raw);
}

// The edge holding a distance along the curve and the parameter there.
bool locate(const BezierCurve& curve, f32 distance, u32& edgeIndex, f32& t)
{
    // Before the curve's start the parameter stays 0.
    edgeIndex = 0;
    u32 sampleIndex = 0;
    if (!curve.getEdgeAndTAtDistance(edgeIndex, sampleIndex, distance, t))
        return false;
    t = t < 0.0f ? 0.0f : t;
    return true;
}

Vec2d flat(const Vec3d& p)
{
    return Vec2d(p.x, p.y);
}

Vec2d edgePos(const BezierEdge4<Vec3d>& edge, f32 t)
{
    return flat(edge.getPos(t));
}

Vec2d edgeDerivative(const BezierEdge4<Vec3d>& edge, f32 t)
{
    const f32 s = 1.0f - t;
    const Vec2d a = flat(edge.m_p1) - flat(edge.m_p0);
    const Vec2d b = flat(edge.m_p2) - flat(edge.m_p1);
    const Vec2d c = flat(edge.m_p3) - flat(edge.m_p2);
    return a * (3.0f * s * s) + b * (6.0f * s * t) + c * (3.0f * t * t);
}

Vec2d unitOr(const Vec2d& v, const Vec2d& fallback)
{
    const f32 length = v.norm();
    return length > Epsilon ? v * (1.0f / length) : fallback;
}

// Length of a cubic from straight steps.
f32 segmentLength(const Bezier4<Vec2d>& segment)
{
    f32 length = 0.0f;
    Vec2d previous = segment.m_p0;
    for (u32 k = 1; k <= SegmentSamples; ++k)
    {
        const f32 t = static_cast<f32>(k) / static_cast<f32>(SegmentSamples);
        const f32 s = 1.0f - t;
        const Vec2d p = segment.m_p0 * (s * s * s) + segment.m_p1 * (3.0f * s * s * t) +
                        segment.m_p2 * (3.0f * s * t * t) + segment.m_p3 * (t * t * t);
        length += (p - previous).norm();
        previous = p;
    }
    return length;
}

// Adds the two points of one hit-shape section at a distance.
void addSection(const BezierCurve& curve, f32 distance, f32 halfWidth, const Transform3d& transform,
                vector<Vec2d>& points)
{
    Vec2d tangent;
    const Vec2d p = LKF_FirePatchAIComponent::getCurvePos(curve, distance, &tangent);
    const Vec2d side = tangent.getPerpendicular() * halfWidth;
    points.push_back(transform.transformPos(p + side));
    points.push_back(transform.transformPos(p - side));
}

// Sections from `from` to exactly `to`, every `step`, none beyond the
// curve's end. A step that is not positive (or too small to move the
// distance) gives none.
void addSections(const BezierCurve& curve, f32 from, f32 to, f32 step, f32 halfWidth, const Transform3d& transform,
                 vector<Vec2d>& points)
{
    if (!(step > 0.0f))
        return;
    const f32 length = curve.getTotalLength();
    f32 s = from;
    for (;;)
    {
        const f32 d = s < to ? s : to;
        if (d > length)
            return;
        addSection(curve, d, halfWidth, transform, points);
        if (d >= to)
            return;
        const f32 next = s + step;
        if (!(next > s))
            return;
        s = next;
    }
}
} // namespace FirePatchDetail

// ---------------------------------------------------------------- template

void LKF_FirePatchAIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializer->Serialize("patchLength", m_patchLength);
    serializer->Serialize("patchHeight", m_patchHeight);
    serializer->Serialize("patchSpacing", m_patchSpacing);
    serializer->Serialize("patchReserved", m_unusedPatchValue);
    serializer->Serialize("offsetMin", m_offsetMin);
    serializer->Serialize("offsetMax", m_offsetMax);
    serializer->Serialize("mirroredOffset", m_mirroredOffset);
    serializer->Serialize("scaleMin", m_scaleMin);
    serializer->Serialize("scaleMax", m_scaleMax);
    serializer->Serialize("scaleGrowth", m_scaleGrowth);
    serializer->Serialize("framePeriodMin", m_framePeriodMin);
    serializer->Serialize("framePeriodMax", m_framePeriodMax);
    serializer->Serialize("spreadSpeed", m_spreadSpeed);
    serializer->Serialize("ignitionDelay", m_ignitionDelay);
    serializer->Serialize("bigHeadBack", m_bigHeadBack);
    serializer->Serialize("smallHeadBack", m_smallHeadBack);
    serializer->Serialize("fireIgniteFirst", m_fireIgniteFirst);
    serializer->Serialize("fireIgniteLast", m_fireIgniteLast);
    serializer->Serialize("fireLoopFirst", m_fireLoopFirst);
    serializer->Serialize("fireLoopLast", m_fireLoopLast);
    serializer->Serialize("fireEndFirst", m_fireEndFirst);
    serializer->Serialize("fireEndLast", m_fireEndLast);
    serializer->Serialize("smokeIgniteFirst", m_smokeIgniteFirst);
    serializer->Serialize("smokeIgniteLast", m_smokeIgniteLast);
    serializer->Serialize("smokeLoopFirst", m_smokeLoopFirst);
    serializer->Serialize("smokeLoopLast", m_smokeLoopLast);
    serializer->Serialize("smokeEndFirst", m_smokeEndFirst);
    serializer->Serialize("smokeEndLast", m_smokeEndLast);
    serializer->Serialize("smokeEnabled", m_smokeEnabled);
    serializer->Serialize("smokeLead", m_smokeLead);
    serializer->Serialize("smokeTrail", m_smokeTrail);
    FirePatchParts::serializeRowMaterials(serializer, flags, m_fireMaterial, m_smokeMaterial);
    serializer->Serialize("tessellationLength", m_tessellationLength);
    serializer->Serialize("tessellationReserved", m_unusedCount);
    serializer->Serialize("stimDelay", m_stimDelay);
    serializer->Serialize("stimStep", m_stimStep);
    serializer->Serialize("stimWidth", m_stimWidth);
    serializer->Serialize("stimHeadBack", m_stimHeadBack);
    serializer->Serialize("stimTailBack", m_stimTailBack);
    serializer->Serialize("fireStimDelay", m_fireStimDelay);
    serializer->Serialize("fireStimStep", m_fireStimStep);
    serializer->Serialize("fireStimWidth", m_fireStimWidth);
    serializer->Serialize("fireStimHeadBack", m_fireStimHeadBack);
    serializer->Serialize("fireStimReserved", m_unusedStimValue);
    serializer->Serialize("mirrorMode", m_mirrorMode);
    serializer->Serialize("depthOffset", m_patchDepthOffset);
    serializer->Serialize("igniteAnimEvent", m_igniteAnimEvent);
    serializer->Serialize("extinguishAnimEvent", m_extinguishAnimEvent);
    serializer->Serialize("extinguishable", m_extinguishable);
    serializer->Serialize("holdFrontWhileExtinguishing", m_holdFrontWhileExtinguishing);
    serializer->Serialize("cullSubPatches", m_cullSubPatches);
    serializer->Serialize("stimCooldown", m_stimCooldown);
    serializer->Serialize("fireStimCooldown", m_fireStimCooldown);
    serializer->Serialize("stimEnabled", m_stimEnabled);
    serializer->Serialize("fireStimEnabled", m_fireStimEnabled);
}

void LKF_FirePatchAIComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    loadTemplateMaterial(m_fireMaterial, m_fireMaterialLoaded);
    loadTemplateMaterial(m_smokeMaterial, m_smokeMaterialLoaded);
}

void LKF_FirePatchAIComponent_Template::onTemplateDelete(bool keep)
{
    unloadTemplateMaterial(m_fireMaterial, m_fireMaterialLoaded);
    unloadTemplateMaterial(m_smokeMaterial, m_smokeMaterialLoaded);
    GraphicComponent_Template::onTemplateDelete(keep);
}

// ---------------------------------------------------------------- component

void LKF_FirePatchAIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    serializer->Serialize("startOffset", m_startOffset);
    serializer->Serialize("maxLength", m_maxLength);
    serializer->Serialize("lengthRatio", m_lengthRatio);
    FirePatchDetail::serializeNamedHitType(serializer, "stimHitType", m_stimHitType);
    FirePatchDetail::serializeNamedHitType(serializer, "fireStimHitType", m_fireStimHitType);
}

const LKF_FirePatchAIComponent_Template* LKF_FirePatchAIComponent::getFireTemplate() const
{
    return getTemplateAs<LKF_FirePatchAIComponent_Template>();
}

Transform3d LKF_FirePatchAIComponent::getActorTransform() const
{
    return FirePatchParts::actorTransform(m_actor);
}

u32 LKF_FirePatchAIComponent::computeTessellation(f32 length, f32 invTessellation)
{
    return FirePatchParts::tessellationSteps(length, invTessellation);
}

Vec2d LKF_FirePatchAIComponent::getCurvePos(const BezierCurve& curve, f32 distance, Vec2d* tangent)
{
    u32 edgeIndex = 0;
    f32 t = 0.0f;
    if (!FirePatchDetail::locate(curve, distance, edgeIndex, t))
    {
        if (tangent != nullptr)
            *tangent = Vec2d(1.0f, 0.0f);
        return Vec2d(0.0f, 0.0f);
    }
    const BezierEdge4<Vec3d>& edge = curve.getEdgeAt(edgeIndex);
    if (tangent != nullptr)
        *tangent = FirePatchDetail::unitOr(
            FirePatchDetail::edgeDerivative(edge, t),
            FirePatchDetail::unitOr(FirePatchDetail::flat(edge.m_p3) - FirePatchDetail::flat(edge.m_p0),
                                    Vec2d(1.0f, 0.0f)));
    return FirePatchDetail::edgePos(edge, t);
}

Bezier4<Vec2d> LKF_FirePatchAIComponent::getCurveSegment(const BezierCurve& curve, f32 d0, f32 d1)
{
    u32 e0 = 0;
    u32 e1 = 0;
    f32 t0 = 0.0f;
    f32 t1 = 0.0f;
    if (!FirePatchDetail::locate(curve, d0, e0, t0) || !FirePatchDetail::locate(curve, d1, e1, t1))
        return Bezier4<Vec2d>();
    const BezierEdge4<Vec3d>& first = curve.getEdgeAt(e0);
    if (e0 == e1 && t1 > t0)
    {
        const Bezier4<Vec2d> whole(FirePatchDetail::flat(first.m_p0), FirePatchDetail::flat(first.m_p1),
                                   FirePatchDetail::flat(first.m_p2), FirePatchDetail::flat(first.m_p3));
        Bezier4<Vec2d> left;
        Bezier4<Vec2d> right;
        whole.split(t1, left, right);
        return left.getSegmentRight(t0 / t1);
    }
    const BezierEdge4<Vec3d>& last = curve.getEdgeAt(e1);
    const Vec2d p0 = FirePatchDetail::edgePos(first, t0);
    const Vec2d p3 = FirePatchDetail::edgePos(last, t1);
    const Vec2d der0 = FirePatchDetail::edgeDerivative(first, t0);
    const Vec2d der1 = FirePatchDetail::edgeDerivative(last, t1);
    const f32 n0 = der0.norm();
    const f32 n1 = der1.norm();
    const f32 length = d1 - d0;
    const f32 sum = n0 + n1;
    const f32 h0 = sum > FirePatchDetail::Epsilon ? length * n0 / sum : length / 3.0f;
    const f32 h1 = sum > FirePatchDetail::Epsilon ? length * n1 / sum : length / 3.0f;
    const Vec2d chord = FirePatchDetail::unitOr(p3 - p0, Vec2d(1.0f, 0.0f));
    return Bezier4<Vec2d>(p0, p0 + FirePatchDetail::unitOr(der0, chord) * h0,
                          p3 - FirePatchDetail::unitOr(der1, chord) * h1, p3);
}

void LKF_FirePatchAIComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    if (m_actor == nullptr)
        return;
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    FirePatchParts::listenForRequests(*m_actor, this, tpl != nullptr && tpl->m_extinguishable);
    m_fx = m_actor->GetComponent<FXControllerComponent>();
    m_curveComponent = m_actor->GetComponent<BezierCurveComponent>();
    if (tpl != nullptr && tpl->m_smokeEnabled)
        m_burnFront = -tpl->m_smokeLead;
    fillMaterialInfos();
}

void LKF_FirePatchAIComponent::fillMaterialInfos()
{
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr)
        return;
    m_fireMaterialInfo.m_material = &tpl->m_fireMaterial;
    m_smokeMaterialInfo.m_material = &tpl->m_smokeMaterial;
    m_invTessellation = FirePatchParts::readRows(m_fireMaterialInfo, m_smokeMaterialInfo, tpl->m_tessellationLength,
                                                 m_fireContainer, m_smokeContainer);
}

void LKF_FirePatchAIComponent::onResourceLoaded()
{
    GraphicComponent::onResourceLoaded();
    fillMaterialInfos();
    m_fireContainer.onResourceLoaded();
    m_smokeContainer.onResourceLoaded();
}

void LKF_FirePatchAIComponent::onUnloadResources()
{
    m_fireContainer.onUnloadResources();
    m_smokeContainer.onUnloadResources();
    GraphicComponent::onUnloadResources();
}

void LKF_FirePatchAIComponent::onBecomeActive()
{
    GraphicComponent::onBecomeActive();
    if (!m_initialized && getCurve().getNumEdges() == 0)
        updateBezierCurve();
    if (!m_initialized)
        initPathesList();
    startStartFx();
}

void LKF_FirePatchAIComponent::onBecomeInactive()
{
    stopStartFx();
    GraphicComponent::onBecomeInactive();
}

// ---------------------------------------------------------------- curve and sub-patches

void LKF_FirePatchAIComponent::updateBezierCurve()
{
    if (m_actor == nullptr || m_curveComponent != nullptr)
        return;
    const f32 previous = m_ownCurve.getTotalLength();
    const f32 a = m_actor->getAngle();
    const Vec2d direction(std::cos(a), std::sin(a));
    const Vec2d start = m_actor->get2DPos() + Vec2d(m_startOffset.x, m_startOffset.y);
    f32 length = m_maxLength;
    AIUtils::SRayCastContactInfo contact;
    if (AIUtils::RayCast_GetClosestCollision(start, direction * m_maxLength, m_actor->getDepth(), contact,
                                             AIUtils::NoEdge, 0, FirePatchDetail::EnvironmentFilter))
        length = contact.m_distance * m_lengthRatio;
    if (!(length > 0.0f))
        length = 0.0f;

    m_ownCurve.clear();
    const Vec3d from = m_startOffset;
    const Vec3d to = m_startOffset + Vec3d(length, 0.0f, 0.0f);
    const Vec3d third(length / 3.0f, 0.0f, 0.0f);
    BezierCurve::Point p0;
    p0.m_pos = from;
    p0.m_inCtrl = from - third;
    p0.m_outCtrl = from + third;
    BezierCurve::Point p1;
    p1.m_pos = to;
    p1.m_inCtrl = to - third;
    p1.m_outCtrl = to + third;
    m_ownCurve.addPoint(p0);
    m_ownCurve.addPoint(p1);
    m_ownCurve.buildEdges(1);

    const f32 total = m_ownCurve.getTotalLength();
    if (total != previous)
    {
        if (m_fireSubPatches.size() == 0)
            initPathesList();
        else if (m_state == State_Burning)
            m_burnFront = total;
    }
}

void LKF_FirePatchAIComponent::addSubPatches(const SubPatch& record)
{
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    m_fireSubPatches.push_back(record);
    if (tpl != nullptr && tpl->m_smokeEnabled)
    {
        SubPatch smoke = record;
        smoke.m_materialInfo = &m_smokeMaterialInfo;
        m_smokeSubPatches.push_back(smoke);
    }
}

void LKF_FirePatchAIComponent::initPathesList()
{
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr)
        return;
    const f32 total = getCurve().getTotalLength();
    if (!(total > tpl->m_patchLength))
        return;
    m_fireSubPatches.clear();
    m_smokeSubPatches.clear();
    m_initialized = true;
    // A spacing that is not positive would never reach the curve's end, and
    // one far too small for the curve would fill memory with sprites.
    if (!(tpl->m_patchSpacing > 0.0f) || !(total / tpl->m_patchSpacing < static_cast<f32>(MaxSubPatches)))
    {
        ZOR_LOG_WARNING("LKF_FirePatchAIComponent: patch spacing %g cannot lay a %g long curve, no flames",
                        static_cast<double>(tpl->m_patchSpacing), static_cast<double>(total));
        return;
    }

    Seeder& seeder = Seeder::getSharedSeeder();
    const Transform3d transform = getActorTransform();
    SubPatch record;
    for (u32 i = 0;; ++i)
    {
        f32 scale = 1.0f;
        f32 growth = 1.0f;
        u32 framePeriod = tpl->m_framePeriodMin;
        if (i == 0)
        {
            record.m_start = 0.0f;
            record.m_offset = tpl->m_offsetMin;
        }
        else
        {
            const f32 next = record.m_start + tpl->m_patchSpacing;
            // A spacing too small to move the start on would never end.
            if (!(next > record.m_start))
            {
                m_fireSubPatches.clear();
                m_smokeSubPatches.clear();
                return;
            }
            record.m_start = next;
            record.m_offset = tpl->m_offsetMin + (tpl->m_offsetMax - tpl->m_offsetMin) * seeder.getFloat();
            scale = tpl->m_scaleMin + (tpl->m_scaleMax - tpl->m_scaleMin) * seeder.getFloat();
            growth = tpl->m_scaleGrowth * record.m_start / total + 1.0f;
        }
        // Every record draws its period, the first one included, whenever
        // the bounds differ, in unsigned arithmetic (a reversed range wraps).
        // Only a maximum one below the minimum makes the modulus 0: that
        // range keeps its lower bound, undrawn.
        if (tpl->m_framePeriodMax != tpl->m_framePeriodMin)
        {
            const u32 span = tpl->m_framePeriodMax - tpl->m_framePeriodMin;
            const u32 modulus = tpl->m_framePeriodMax == 0xFFFFFFFFu ? span : span + 1;
            if (modulus != 0)
                framePeriod = tpl->m_framePeriodMin + seeder.getU32() % modulus;
        }
        record.m_mirrored = tpl->m_mirrorMode == 2 || (tpl->m_mirrorMode == 0 && (i % 2) == 0);
        if (record.m_mirrored)
            record.m_offset += tpl->m_mirroredOffset;
        record.m_framePeriod = framePeriod;
        record.m_length = tpl->m_patchLength * scale * growth;
        record.m_height = tpl->m_patchHeight * scale * growth;
        record.m_materialInfo = &m_fireMaterialInfo;
        record.m_frame = 0;
        record.m_phase = Phase_Out;
        AABB bounds(transform.transformPos(getCurvePos(getCurve(), record.m_start)));
        bounds.grow(transform.transformPos(getCurvePos(getCurve(), record.m_start + record.m_length)));
        record.m_bounds = bounds;
        if (record.m_start + record.m_length >= total)
            break;
        // A flame length that is not a positive number (negative or NaN
        // lengths, scales or growth) never ends the curve: the flames stay
        // within their bound.
        if (m_fireSubPatches.size() + 1 >= MaxSubPatches)
        {
            ZOR_LOG_WARNING(
                "LKF_FirePatchAIComponent: flames %g long never reach the end of a %g long curve, no flames",
                static_cast<double>(record.m_length), static_cast<double>(total));
            m_fireSubPatches.clear();
            m_smokeSubPatches.clear();
            return;
        }
        addSubPatches(record);
    }
    // The closing record ends exactly at the curve's end, even when that
    // makes it start before the curve (drawn from the curve's start). A
    // flame of infinite length would start at -inf and draw to NaN: dropped.
    record.m_start = total - record.m_length;
    if (!std::isfinite(record.m_start))
        return;
    AABB bounds(transform.transformPos(getCurvePos(getCurve(), record.m_start)));
    bounds.grow(transform.transformPos(getCurvePos(getCurve(), total)));
    record.m_bounds = bounds;
    addSubPatches(record);
}

bool LKF_FirePatchAIComponent::isTick(const SubPatch& record) const
{
    return FirePatchParts::isTick(m_updateCount, record.m_framePeriod);
}

void LKF_FirePatchAIComponent::updatePatchSide()
{
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr)
        return;
    const FirePatchParts::FlameFrames frames{tpl->m_fireIgniteFirst, tpl->m_fireIgniteLast, tpl->m_fireLoopFirst,
                                             tpl->m_fireLoopLast, tpl->m_fireEndLast};
    for (SubPatch& record : m_fireSubPatches)
    {
        // A sprite the burn front reaches starts igniting on the next update.
        if (record.m_phase == Phase_Out)
        {
            if (m_burnFront > record.m_start && record.m_start >= m_extinguishFront)
                record.m_phase = Phase_Igniting;
            continue;
        }
        FirePatchParts::stepFlame(record.m_phase, record.m_frame, isTick(record),
                                  !(record.m_start >= m_extinguishFront), frames);
    }
}

void LKF_FirePatchAIComponent::updatePatchSmoke()
{
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr)
        return;
    for (SubPatch& record : m_smokeSubPatches)
    {
        const bool tick = isTick(record);
        switch (record.m_phase)
        {
        case Phase_Out:
            if (m_burnFront + tpl->m_smokeTrail <= record.m_start && record.m_start < m_burnFront + tpl->m_smokeLead)
                record.m_phase = Phase_Igniting;
            break;
        case Phase_Igniting:
        case Phase_Burning:
            if (m_burnFront + tpl->m_smokeTrail > record.m_start)
            {
                record.m_frame = tpl->m_smokeEndFirst;
                record.m_phase = Phase_Dying;
            }
            else if (tick && record.m_phase == Phase_Igniting)
            {
                if (++record.m_frame >= tpl->m_smokeIgniteLast)
                {
                    record.m_phase = Phase_Burning;
                    record.m_frame = tpl->m_smokeLoopFirst;
                }
            }
            else if (tick && ++record.m_frame >= tpl->m_smokeLoopLast)
                record.m_frame = tpl->m_smokeLoopFirst;
            break;
        case Phase_Dying:
            if (tick && ++record.m_frame >= tpl->m_smokeEndLast)
            {
                record.m_frame = 0;
                record.m_phase = Phase_Out;
            }
            break;
        default:
            break;
        }
    }
}

void LKF_FirePatchAIComponent::growAABB(const Transform3d& transform)
{
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    FirePatchParts::growActorBox(*m_actor, getCurve(), transform, tpl->m_patchHeight, tpl->m_scaleMax, tpl->m_stimWidth,
                                 tpl->m_offsetMax);
}

// ---------------------------------------------------------------- drawing

void LKF_FirePatchAIComponent::drawSubPatch(BezierPatchContainer& container, const SubPatch& record,
                                            const Transform3d& transform)
{
    const f32 total = getCurve().getTotalLength();
    if (record.m_start > total || record.m_start + record.m_length > total)
        return;
    const f32 end = record.m_start + record.m_length;
    Bezier4<Vec2d> segment = getCurveSegment(getCurve(), record.m_start, end);

    BezierPatchParams params;
    params.m_segmentCount = computeTessellation(FirePatchDetail::segmentLength(segment), m_invTessellation);
    params.m_points[0].m_width = record.m_height;
    params.m_points[3].m_width = record.m_height;
    params.m_startColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    params.m_endColor = Color(1.0f, 1.0f, 1.0f, 1.0f);

    Vec2d uv0(0.0f, 0.0f);
    Vec2d uv1(1.0f, 1.0f);
    const MaterialInfo* info = record.m_materialInfo;
    // With an atlas, a frame takes its entry only when the atlas holds that
    // many entries (else the whole texture); mirroring swaps the u values.
    const Texture* texture = info != nullptr && info->m_hasAtlas && info->m_material != nullptr
                                 ? info->m_material->getTexture(TEXSET_ID_DIFFUSE)
                                 : nullptr;
    const UVAtlas* atlas = texture != nullptr ? texture->getUVAtlas() : nullptr;
    if (atlas != nullptr)
    {
        if (record.m_frame < info->m_atlasEntryCount && record.m_frame < atlas->getEntryCount())
        {
            Vec2d corners[4];
            atlas->get4UVAt(static_cast<i32>(record.m_frame), corners);
            uv0 = corners[0];
            uv1 = corners[2];
        }
        const bool flipped = m_actor != nullptr && m_actor->isFlipped();
        if (record.m_mirrored != flipped)
            std::swap(uv0.x, uv1.x);
    }
    params.setUVs(uv0, uv1, false);

    if (record.m_offset != 0.0f)
    {
        const f32 offset = record.m_mirrored ? -record.m_offset : record.m_offset;
        Vec2d t0;
        Vec2d t1;
        getCurvePos(getCurve(), record.m_start, &t0);
        getCurvePos(getCurve(), end, &t1);
        const Vec2d n0 = t0.getPerpendicular() * offset;
        const Vec2d n1 = t1.getPerpendicular() * offset;
        segment = Bezier4<Vec2d>(segment.m_p0 + n0, segment.m_p1 + n0, segment.m_p2 + n1, segment.m_p3 + n1);
    }
    params.m_points[0].m_pos = transform.transformPos(segment.m_p0);
    params.m_points[1].m_pos = transform.transformPos(segment.m_p1);
    params.m_points[2].m_pos = transform.transformPos(segment.m_p2);
    params.m_points[3].m_pos = transform.transformPos(segment.m_p3);
    if (params.computeMidUvWidthValues())
        container.addBezierPatchToList(params);
}

void LKF_FirePatchAIComponent::drawRow(BezierPatchContainer& container, vector<SubPatch>& row,
                                       const GFXMaterialSerializable& material, f32 depth, const Transform3d& transform,
                                       const vector<View*>& views)
{
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    FirePatchParts::drawRow(container, row, &SubPatch::m_phase, material, depth, m_primitiveParam, false,
                            tpl->m_cullSubPatches, depth, views, m_actor->getRef(),
                            [&](const SubPatch& record) { drawSubPatch(container, record, transform); });
}

void LKF_FirePatchAIComponent::batchPrimitives(const vector<View*>& views)
{
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (m_actor == nullptr || tpl == nullptr || getCurve().getNumEdges() == 0 || !(getCurve().getTotalLength() > 0.0f))
        return;
    const Transform3d transform = getActorTransform();
    const f32 depth = m_actor->getDepth() + tpl->m_patchDepthOffset;
    drawRow(m_fireContainer, m_fireSubPatches, tpl->m_fireMaterial, depth, transform, views);
    if (tpl->m_smokeEnabled)
        drawRow(m_smokeContainer, m_smokeSubPatches, tpl->m_smokeMaterial, depth - 0.00001f, transform, views);
    calculateStimShape(transform);
    calculateStimShapeFire(transform);
}

// ---------------------------------------------------------------- burning

void LKF_FirePatchAIComponent::receiveEvent(bool start)
{
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr)
        return;
    const f32 restart = tpl->m_smokeEnabled ? -tpl->m_smokeLead : 0.0f;
    if (start)
    {
        if (m_state != State_Out && m_state != State_GoingOut)
            return;
        m_burnFront = restart;
        m_extinguishFront = 0.0f;
        m_ignitionTimer = 0.0f;
        m_state = State_Igniting;
        startStartFx();
    }
    else
    {
        if (m_state != State_Spreading && m_state != State_Burning && m_state != State_Igniting)
            return;
        m_extinguishFront = restart;
        m_ignitionTimer = 0.0f;
        m_state = State_GoingOut;
        stopStartFx();
    }
}

void LKF_FirePatchAIComponent::goOut()
{
    m_stimHits.clear();
    m_fireStimHits.clear();
    stopSound();
    stopHeadFx();
    startStartFx();
}

void LKF_FirePatchAIComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    if (event == nullptr)
        return;
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    // Without a template no marker or hit asks anything.
    const StringID none;
    const FirePatchParts::Request request = FirePatchParts::readRequest(
        event, k_snuffEventId, tpl != nullptr ? tpl->m_igniteAnimEvent : none,
        tpl != nullptr ? tpl->m_extinguishAnimEvent : none, tpl != nullptr && tpl->m_extinguishable);
    // The snuff puts out a fire that has not yet burnt 40 % of its length.
    const auto snuff = [this]
    {
        const f32 total = getCurve().getTotalLength();
        if (m_burnFront < 0.4f * total)
        {
            m_burnFront = total;
            m_extinguishFront = total;
            m_state = State_Out;
            for (SubPatch& record : m_fireSubPatches)
                record.m_phase = Phase_Out;
            goOut();
        }
    };
    FirePatchParts::takeRequest(request, m_state == State_Out || m_state == State_GoingOut, m_pendingRequest,
                                m_requestStart, snuff);
}

void LKF_FirePatchAIComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    if (m_pendingRequest)
    {
        m_pendingRequest = false;
        receiveEvent(m_requestStart);
    }
    updateBezierCurve();
    growAABB(getActorTransform());
    moveHeadFx();
    moveStartFx();

    const f32 total = getCurve().getTotalLength();
    const auto soundFollowsFront = [this, total]()
    {
        if (m_burnFront <= total && m_fx != nullptr && m_loopFx != NoFx)
            m_fx->setFXPosFromHandle(m_loopFx, localToFxPos(getCurvePos(getCurve(), std::max(m_burnFront, 0.0f))),
                                     true);
    };
    switch (m_state)
    {
    case State_Igniting:
        m_ignitionTimer += dt;
        if (m_ignitionTimer > tpl->m_ignitionDelay)
        {
            m_ignitionTimer = 0.0f;
            m_state = State_Spreading;
            stopStartFx();
            startSound();
            startHeadFx();
        }
        break;
    case State_Spreading:
        m_burnFront += tpl->m_spreadSpeed * dt;
        soundFollowsFront();
        if (m_burnFront > total)
        {
            m_state = State_Burning;
            m_burnFront = total;
        }
        break;
    case State_GoingOut:
    {
        const f32 d = tpl->m_spreadSpeed * dt;
        if (!tpl->m_holdFrontWhileExtinguishing)
            m_burnFront += d;
        m_extinguishFront += d;
        soundFollowsFront();
        if (m_burnFront > total)
            m_burnFront = total;
        if (m_extinguishFront > m_burnFront + tpl->m_stimTailBack)
        {
            m_state = State_Out;
            m_extinguishFront = m_burnFront;
            m_ignitionTimer = 0.0f;
            goOut();
        }
        break;
    }
    default:
        break;
    }

    ++m_updateCount;
    updatePatchSide();
    if (tpl->m_smokeEnabled)
        updatePatchSmoke();

    if (m_state == State_Spreading || m_state == State_Burning || m_state == State_GoingOut)
        m_burnTime = std::min(m_burnTime + dt, std::max(tpl->m_stimDelay, tpl->m_fireStimDelay));
    else
        m_burnTime = 0.0f;

    updateStim();
}

// ---------------------------------------------------------------- hits

void LKF_FirePatchAIComponent::calculateStimShape(const Transform3d& transform)
{
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr || m_burnFront < 1.0f)
        return;
    m_stimPoints.clear();
    if (m_state == State_Out)
        return;
    const f32 a = m_burnFront - tpl->m_stimHeadBack;
    const f32 b = std::max(m_extinguishFront - tpl->m_stimTailBack, 0.0f);
    if (a >= 0.0f && a >= b)
        FirePatchDetail::addSections(getCurve(), b, a, tpl->m_stimStep, tpl->m_stimWidth * 0.5f, transform,
                                     m_stimPoints);
}

void LKF_FirePatchAIComponent::calculateStimShapeFire(const Transform3d& transform)
{
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr || m_burnFront < 1.0f)
        return;
    m_fireStimPoints.clear();
    if (m_state == State_Out)
        return;
    const f32 a = m_burnFront - tpl->m_fireStimHeadBack;
    if (a >= 0.0f)
        FirePatchDetail::addSections(getCurve(), 0.0f, a, tpl->m_fireStimStep, tpl->m_fireStimWidth * 0.5f, transform,
                                     m_fireStimPoints);
}

void LKF_FirePatchAIComponent::stimHits(const vector<Vec2d>& points, u32 filter, u32 cooldown, HitType type,
                                        vector<InfoHitSend>& records, bool testEncroachment)
{
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || m_actor == nullptr)
        return;
    const u32 now = Singletons::m_this != nullptr ? Singletons::m_this->m_frameNumber : 0;
    const bool flipped = m_actor->isFlipped();
    const Vec2d origin(0.0f, 0.0f);
    const f32 depth = m_actor->getDepth();

    vector<CountedHit>& counted = m_countedHits;
    counted.clear();
    const u32 sections = points.size() / 2;
    for (u32 k = 0; k + 1 < sections; ++k)
    {
        Vec2d quad[4];
        FirePatchParts::stripQuad(points, k, flipped, quad);
        PhysShapePolygon& shape = m_quadShape;
        shape.setPoints(quad, 4);

        PhysContactsContainer contacts;
        world->collidePhantoms(origin, origin, 0.0f, &shape, depth, filter, contacts);
        for (const SCollidableContact& contact : contacts)
        {
            Actor* owner = AIUtils::getActor(contact.m_ownerRef);
            if (owner == nullptr || owner == m_actor)
                continue;
            // The cool-down runs again from each counted hit.
            if (!FirePatchParts::countHit(records, ActorRef(owner->getRef()), now, cooldown, true))
                continue;
            bool grouped = false;
            for (const CountedHit& one : counted)
                grouped = grouped || one.m_actor == owner;
            if (!grouped)
            {
                CountedHit one;
                one.m_actor = owner;
                one.m_normal = contact.m_normal;
                one.m_point = contact.m_contactPoint;
                counted.push_back(one);
            }
        }

        if (testEncroachment && m_state != State_GoingOut && m_state != State_Out)
        {
            PhysContactsContainer walls;
            world->checkEncroachment(origin, origin, 0.0f, &shape, FirePatchDetail::EnvironmentFilter, depth, walls);
            for (const SCollidableContact& contact : walls)
            {
                const PolyLine* line = AIUtils::getPolyLine(contact.m_ownerRef);
                if (line == nullptr || line->getOwnerActor() == ActorRef(m_actor->getRef()))
                    continue;
                receiveEvent(false);
                break;
            }
        }
    }

    for (const CountedHit& one : counted)
    {
        LKF_EventHit hit;
        hit.setSender(m_actor->getRef());
        hit.setActivator(m_actor->getRef());
        hit.setHitType(type);
        hit.setAvoidable(true);
        hit.setSameDepthOnly(true);
        hit.setDirection(one.m_normal);
        hit.setOrigin(one.m_point);
        one.m_actor->onEvent(&hit);
    }
}

void LKF_FirePatchAIComponent::updateStim()
{
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr)
        return;
    if (m_stimPoints.size() > 0 && tpl->m_stimEnabled && m_burnTime >= tpl->m_stimDelay)
        stimHits(m_stimPoints, StimFilter, tpl->m_stimCooldown, m_stimHitType, m_stimHits, tpl->m_extinguishable);
    if (m_fireStimPoints.size() > 0 && tpl->m_fireStimEnabled && m_burnTime >= tpl->m_fireStimDelay)
        stimHits(m_fireStimPoints, FireStimFilter, tpl->m_fireStimCooldown, m_fireStimHitType, m_fireStimHits, false);
}

// ---------------------------------------------------------------- effects

Vec3d LKF_FirePatchAIComponent::localToFxPos(const Vec2d& local) const
{
    if (m_actor == nullptr)
        return Vec3d(local.x, local.y, 0.0f);
    const f32 a = m_actor->getAngle();
    const f32 c = std::cos(a);
    const f32 s = std::sin(a);
    const Vec2d rotated(local.x * c - local.y * s, local.x * s + local.y * c);
    const Vec2d at = m_actor->isFlipped() ? m_actor->get2DPos() - rotated : m_actor->get2DPos() + rotated;
    return Vec3d(at.x, at.y, m_actor->getDepth());
}

void LKF_FirePatchAIComponent::stopFx(u32& handle)
{
    if (handle == NoFx)
        return;
    if (m_fx != nullptr)
        m_fx->stopFXFromHandle(handle, false, false);
    handle = NoFx;
}

void LKF_FirePatchAIComponent::startStartFx()
{
    if (m_fx != nullptr && m_startFx == NoFx)
        m_startFx = m_fx->playFX(StringID("FirePatch_Start"));
    moveStartFx();
}

void LKF_FirePatchAIComponent::moveStartFx()
{
    if (m_fx != nullptr && m_startFx != NoFx)
        m_fx->setFXPosFromHandle(m_startFx, localToFxPos(Vec2d(m_startOffset.x, m_startOffset.y)), true);
}

void LKF_FirePatchAIComponent::stopStartFx()
{
    stopFx(m_startFx);
}

void LKF_FirePatchAIComponent::startSound()
{
    if (m_fx == nullptr || m_actor == nullptr || m_loopFx != NoFx)
        return;
    m_loopFx = m_fx->playFX(StringID("FirePatch_Loop"));
    if (m_loopFx != NoFx)
        m_fx->setFXPosFromHandle(m_loopFx, m_actor->getPos(), true);
}

void LKF_FirePatchAIComponent::stopSound()
{
    stopFx(m_loopFx);
}

void LKF_FirePatchAIComponent::startHeadFx()
{
    if (m_fx == nullptr)
        return;
    if (m_smallHeadFx == NoFx)
        m_smallHeadFx = m_fx->playFX(StringID("FirePatch_SmallHeadLoop"));
    if (m_bigHeadFx == NoFx)
        m_bigHeadFx = m_fx->playFX(StringID("FirePatch_BigHeadLoop"));
    moveHeadFx();
}

void LKF_FirePatchAIComponent::moveHeadFx()
{
    const LKF_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (m_fx == nullptr || tpl == nullptr)
        return;
    if (m_smallHeadFx != NoFx)
        m_fx->setFXPosFromHandle(m_smallHeadFx,
                                 localToFxPos(getCurvePos(getCurve(), m_burnFront - tpl->m_smallHeadBack)), true);
    if (m_bigHeadFx != NoFx)
        m_fx->setFXPosFromHandle(m_bigHeadFx, localToFxPos(getCurvePos(getCurve(), m_burnFront - tpl->m_bigHeadBack)),
                                 true);
}

void LKF_FirePatchAIComponent::stopHeadFx()
{
    stopFx(m_smallHeadFx);
    stopFx(m_bigHeadFx);
}
} // namespace ZOR
