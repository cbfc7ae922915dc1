#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchWeightComponent.h"

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchBoneComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchPolylineComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
namespace QD2BranchWeightDetail
{
// A rest of the branch at most this long has no lever.
using QD2BezierLengths::SmallLength;
} // namespace QD2BranchWeightDetail

// ---- template

void QD2_BezierBranchWeightComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent_Template");
    QD2_BezierBranchComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent_Template");
    serializer->Serialize("minAngle", m_minAngle);
    serializer->Serialize("maxAngle", m_maxAngle);
    serializer->Serialize("bendSpeed", m_bendSpeed);
    serializer->Serialize("weightScale", m_weightScale);
    serializer->Serialize("minWeight", m_minWeight);
    serializer->Serialize("maxWeight", m_maxWeight);
    serializer->Serialize("forceScale", m_forceScale);
    serializer->Serialize("forceDuration", m_forceDuration);
    serializer->Serialize("minForce", m_minForce);
    serializer->Serialize("maxForce", m_maxForce);
    serializer->Serialize("singleForce", m_singleForce);
}

QD2_BezierBranchComponent* QD2_BezierBranchWeightComponent_Template::createInstance() const
{
    return new QD2_BezierBranchWeightComponent();
}

u32 QD2_BezierBranchWeightComponent_Template::getInstanceClassCRC() const
{
    return QD2_BezierBranchWeightComponent::GetClassCRCStatic();
}

// ---- component

const QD2_BezierBranchWeightComponent_Template* QD2_BezierBranchWeightComponent::getWeightTemplate() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(QD2_BezierBranchWeightComponent_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const QD2_BezierBranchWeightComponent_Template*>(m_template);
}

f32 QD2_BezierBranchWeightComponent::ratio(f32 v, f32 low, f32 high)
{
    if (high - low > 0.0f)
    {
        const f32 clamped = v < low ? low : (v > high ? high : v);
        return (clamped - low) / (high - low);
    }
    return v >= low ? 1.0f : 0.0f;
}

f32 QD2_BezierBranchWeightComponent::wrappedSpan(f32 minAngle, f32 maxAngle)
{
    f32 span = maxAngle - minAngle;
    if (span > MTH_PI)
        span -= MTH_2PI;
    else if (span < -MTH_PI)
        span += MTH_2PI;
    return span;
}

void QD2_BezierBranchWeightComponent::onLoaded()
{
    if (m_branch == nullptr)
        return;
    m_polylineComponent = m_branch->getComponent<QD2_BezierBranchPolylineComponent>();
    m_boneComponent = m_branch->getComponent<QD2_BezierBranchBoneComponent>();
    m_targetAngles.clear();
    m_targetAngles.resize(m_branch->getNodes().size(), 0.0f);
    m_localForces.reserve(4);
    // The bends are written after the nodes are placed: the branch places
    // them again in every update.
    m_branch->setFlag(QD2_BezierBranch::Flag_NodesAnimate);
    if (Actor* actor = m_branch->getActor(); actor != nullptr && !m_listening)
    {
        actor->registerEvent(EventStickOnPolyline::GetClassCRCStatic(), this);
        m_listening = true;
    }
}

void QD2_BezierBranchWeightComponent::onDestroy()
{
    Actor* actor = m_branch != nullptr ? m_branch->getActor() : nullptr;
    if (m_listening && actor != nullptr)
        actor->unregisterEvent(EventStickOnPolyline::GetClassCRCStatic(), this);
    m_listening = false;
}

void QD2_BezierBranchWeightComponent::onSceneActive()
{
    Actor* actor = m_branch != nullptr ? m_branch->getActor() : nullptr;
    if (m_boneComponent == nullptr || actor == nullptr || !m_boneBinds.empty())
        return;
    AIUtils::ActorBindIterator children(actor);
    while (Actor* child = children.getNextChild())
    {
        const Bind* bind = child->getParentBind();
        if (bind == nullptr || bind->getType() != Bind::Type_ProceduralBone)
            continue;
        const u32 index = m_boneComponent->getBoneIndexFromName(StringID(bind->m_boneId));
        if (index == 0xFFFFFFFFu)
            continue;
        BoneBind entry;
        entry.m_boneIndex = index;
        entry.m_child = ActorRef(child->getRef());
        m_boneBinds.push_back(entry);
    }
}

u32 QD2_BezierBranchWeightComponent::getBoneEdge(u32 boneIndex) const
{
    const BezierCurve4<Vec3d>& curve = m_branch->getCurve();
    const vector<QD2_BezierBone>& bones = m_boneComponent->getBones();
    f32 d = boneIndex < bones.size() ? bones[boneIndex].m_distance : 0.0f;
    if (d > curve.getTotalLength())
        d = curve.getTotalLength();
    u32 edgeIndex = 0;
    u32 sampleIndex = 0;
    curve.getEdgeIndexAtDistance(edgeIndex, sampleIndex, d);
    return edgeIndex;
}

Vec2d QD2_BezierBranchWeightComponent::getBonePos(u32 boneIndex) const
{
    const vector<QD2_BezierBone>& bones = m_boneComponent->getBones();
    return boneIndex < bones.size() ? bones[boneIndex].m_bone.getPos().truncateTo2D() : Vec2d::Zero();
}

void QD2_BezierBranchWeightComponent::computeAngles(u32 edgeIndex, const Vec2d& pos, f32 intensity)
{
    const QD2_BezierBranchWeightComponent_Template* tpl = getWeightTemplate();
    if (tpl == nullptr || m_branch == nullptr)
        return;
    const BezierCurve4<Vec3d>& curve = m_branch->getCurve();
    const vector<QD2_BezierNode>& nodes = m_branch->getNodes();
    const u32 edges = curve.getNumEdges();
    if (edges == 0 || nodes.size() != edges + 1 || m_targetAngles.size() != nodes.size())
        return;
    const u32 e = edgeIndex < edges ? edgeIndex : edges - 1;
    const f32 minAngle = tpl->m_minAngle.ToRadians();
    const f32 span = wrappedSpan(minAngle, tpl->m_maxAngle.ToRadians());
    const Vec2d nodePos = nodes[e].m_worldPos.truncateTo2D();
    const f32 reach = (pos - nodePos).norm() + curve.getEdgeAt(e).m_startDist;
    const f32 total = curve.getTotalLength();
    for (u32 i = 0; i <= e; ++i)
    {
        const f32 before = curve.getEdgeAt(i).m_startDist;
        const f32 rest = total - before;
        const f32 lever = rest > QD2BranchWeightDetail::SmallLength ? (reach - before) / rest : 0.0f;
        const f32 sign = nodes[i + 1].m_worldPos.x >= nodes[i].m_worldPos.x ? -1.0f : 1.0f;
        m_targetAngles[i] += sign * (minAngle + lever * intensity * span);
    }
}

void QD2_BezierBranchWeightComponent::processPolylineUsers()
{
    if (m_polylineComponent == nullptr || !m_polylineComponent->hasPolyline())
        return;
    const QD2_BezierBranchWeightComponent_Template* tpl = getWeightTemplate();
    const ProceduralPolyline& polyline = m_polylineComponent->getPolyline();
    const ObjectRef& polylineRef = polyline.getPolyline().getRef();
    for (const ObjectRef& user : polyline.getUsers())
    {
        const Actor* actor = ActorRef(user).getActor();
        const StickToPolylinePhysComponent* stick =
            actor != nullptr ? actor->GetComponent<StickToPolylinePhysComponent>() : nullptr;
        // Only an actor stuck to this polyline has an edge to bend from: one
        // that hangs from it (or has moved on) has no stuck edge, and its
        // empty edge and position would bend the branch towards the origin.
        if (stick == nullptr || !stick->isSticked() ||
            stick->getStickedPolylineRef().getValue() != polylineRef.getValue())
            continue;
        const u32 e = m_polylineComponent->computePolylineEdgeToBranchNode(stick->getStickedEdgeIndex());
        const f32 k = ratio(stick->getWeight(), tpl->m_minWeight, tpl->m_maxWeight) * tpl->m_weightScale;
        computeAngles(e, stick->getStickedPosition(), k);
    }
}

void QD2_BezierBranchWeightComponent::processBoneUsers()
{
    if (m_boneComponent == nullptr)
        return;
    const QD2_BezierBranchWeightComponent_Template* tpl = getWeightTemplate();
    for (const BoneBind& bind : m_boneBinds)
    {
        if (bind.m_stickers.empty() || bind.m_boneIndex >= m_boneComponent->getBones().size())
            continue;
        f32 weight = 0.0f;
        for (const ActorRef& sticker : bind.m_stickers)
        {
            const Actor* actor = sticker.getActor();
            if (const StickToPolylinePhysComponent* stick =
                    actor != nullptr ? actor->GetComponent<StickToPolylinePhysComponent>() : nullptr)
                weight += stick->getWeight();
        }
        const f32 k = ratio(weight, tpl->m_minWeight, tpl->m_maxWeight) * tpl->m_weightScale;
        computeAngles(getBoneEdge(bind.m_boneIndex), getBonePos(bind.m_boneIndex), k);
    }
}

void QD2_BezierBranchWeightComponent::processLocalForces(f32 dt)
{
    const QD2_BezierBranchWeightComponent_Template* tpl = getWeightTemplate();
    for (u32 i = 0; i < m_localForces.size();)
    {
        LocalForce& force = m_localForces[i];
        computeAngles(force.m_edgeIndex, force.m_pos, force.m_intensity);
        force.m_time += dt;
        if (force.m_time > tpl->m_forceDuration)
            m_localForces.erase(m_localForces.begin() + i);
        else
            ++i;
    }
}

void QD2_BezierBranchWeightComponent::generateLocalForce(const ActorRef& initiator, u32 edgeIndex, const Vec2d& pos,
                                                         const Vec2d& speed)
{
    const QD2_BezierBranchWeightComponent_Template* tpl = getWeightTemplate();
    if (tpl == nullptr)
        return;
    LocalForce force;
    force.m_initiator = initiator;
    force.m_edgeIndex = edgeIndex;
    force.m_pos = pos;
    force.m_intensity = ratio(speed.norm(), tpl->m_minForce, tpl->m_maxForce) * tpl->m_forceScale;
    m_localForces.push_back(force);
}

void QD2_BezierBranchWeightComponent::removeLocalForceWithInitiator(const ActorRef& initiator)
{
    for (u32 i = 0; i < m_localForces.size(); ++i)
    {
        if (m_localForces[i].m_initiator.getValue() == initiator.getValue())
        {
            m_localForces.erase(m_localForces.begin() + i);
            return;
        }
    }
}

void QD2_BezierBranchWeightComponent::onEvent(Event* event)
{
    if (event != nullptr && event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
        processStickEvent(*static_cast<const EventStickOnPolyline*>(event));
}

void QD2_BezierBranchWeightComponent::processStickEvent(const EventStickOnPolyline& event)
{
    const QD2_BezierBranchWeightComponent_Template* tpl = getWeightTemplate();
    if (tpl == nullptr || event.getPolyline().getObject() == nullptr)
        return;
    const bool own =
        m_polylineComponent != nullptr && m_polylineComponent->hasPolyline() &&
        event.getPolyline().getValue() == m_polylineComponent->getPolyline().getPolyline().getRef().getValue();
    if (!own)
    {
        processBoundChildStick(event);
        return;
    }
    const ActorRef sender(event.getSender());
    if (event.getIsSticked())
    {
        const u32 e = m_polylineComponent->computePolylineEdgeToBranchNode(event.getEdgeIndex());
        if (tpl->m_singleForce)
            m_localForces.clear();
        generateLocalForce(sender, e, event.getPos(), event.getSpeed());
    }
    else
        removeLocalForceWithInitiator(sender);
}

void QD2_BezierBranchWeightComponent::processBoundChildStick(const EventStickOnPolyline& event)
{
    const QD2_BezierBranchWeightComponent_Template* tpl = getWeightTemplate();
    const PolyLine* line = AIUtils::getPolyLine(event.getPolyline());
    const Actor* owner = line != nullptr ? line->getOwnerActor().getActor() : nullptr;
    if (m_boneComponent == nullptr || owner == nullptr || owner == m_branch->getActor())
        return;
    BoneBind* bind = nullptr;
    for (BoneBind& candidate : m_boneBinds)
    {
        if (candidate.m_child.getValue() == owner->getRef().getValue())
        {
            bind = &candidate;
            break;
        }
    }
    if (bind == nullptr)
        return;
    const ActorRef sender(event.getSender());
    if (event.getIsSticked())
    {
        // A repeated landing without a leave must not count the sticker's
        // weight twice: one leave would then leave a load behind for good.
        bool known = false;
        for (const ActorRef& sticker : bind->m_stickers)
            known = known || sticker.getValue() == sender.getValue();
        if (!known)
            bind->m_stickers.push_back(sender);
        if (tpl->m_singleForce)
            m_localForces.clear();
        generateLocalForce(sender, getBoneEdge(bind->m_boneIndex), getBonePos(bind->m_boneIndex), event.getSpeed());
        return;
    }
    for (u32 i = 0; i < bind->m_stickers.size(); ++i)
    {
        if (bind->m_stickers[i].getValue() == sender.getValue())
        {
            bind->m_stickers.removeAtUnordered(i);
            break;
        }
    }
    removeLocalForceWithInitiator(sender);
}

void QD2_BezierBranchWeightComponent::update(f32 dt)
{
    const QD2_BezierBranchWeightComponent_Template* tpl = getWeightTemplate();
    if (tpl == nullptr || m_branch == nullptr)
        return;
    for (f32& target : m_targetAngles)
        target = 0.0f;
    if (tpl->m_weightScale > 0.0f)
    {
        processPolylineUsers();
        processBoneUsers();
    }
    if (tpl->m_forceScale > 0.0f)
        processLocalForces(dt);
    vector<QD2_BezierNode>& nodes = m_branch->getNodes();
    for (u32 i = 0; i < nodes.size() && i < m_targetAngles.size(); ++i)
        nodes[i].m_angle += tpl->m_bendSpeed * dt * (m_targetAngles[i] - nodes[i].m_angle);
    m_branch->setFlag(QD2_BezierBranch::Flag_CurveChanged);
}
} // namespace ZOR
