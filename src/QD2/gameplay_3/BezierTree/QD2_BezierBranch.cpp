#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Node.h"
#include "core/archive/ArchiveCount.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "engine/picking/Pickable.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameInterface.h"

#include <cmath>

namespace ZOR
{
namespace QD2BezierBranchDetail
{
// A handle or direction at most this long counts as none.
using QD2BezierLengths::SmallLength;
// Bytes a cooked sub-branch takes at least: distance, offset, and the
// branch's three counts and its flag.
constexpr u32 MinSubBranchBytes = 24;

ObjectFactory* gameFactory(u32 index)
{
    GameInterface* game = Singletons::m_this != nullptr ? Singletons::m_this->m_gameInterface : nullptr;
    return game != nullptr ? game->getFactory(index) : nullptr;
}

Vec3d withDepth(const Vec2d& v, f32 z)
{
    return Vec3d(v.x, v.y, z);
}
} // namespace QD2BezierBranchDetail

using namespace QD2BezierBranchDetail;

// ---- tween and node

void QD2_BezierTween::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("setName", m_setName);
    serializer->Serialize("syncOffset", m_syncOffset);
}

void QD2_BezierNode::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("pos", m_pos);
    serializer->Serialize("tangent", m_tangent);
    serializer->Serialize("scale", m_scale);
    bool present = m_tween != nullptr;
    serializer->Serialize("tween", present);
    if (serializer->isReading())
    {
        if (!present || serializer->hasFailed())
        {
            delete m_tween;
            m_tween = nullptr;
        }
        else if (m_tween == nullptr)
            m_tween = new QD2_BezierTween();
    }
    if (present && m_tween != nullptr)
        m_tween->Serialize(serializer, flags);
    serializer->Serialize("spare", m_spare);
}

void QD2_BezierNode::advance(Transform3d& chain, bool withBend) const
{
    Transform3d local;
    if (withBend)
        local.m_rot.setRotation(m_angle);
    else
        local.m_rot.setIdentity();
    local.m_pos = m_pos;
    chain = chain * local;
}

void QD2_BezierNode::initTransform(Transform3d& chain)
{
    m_worldPos = chain.transformPosAddDepth(m_pos);
    m_worldTangent = withDepth(chain.transformVector(m_tangent), 0.0f);
    m_worldScale = m_scale;
    advance(chain, false);
}

bool QD2_BezierNode::initTween(const TweenInterpreter_Template& tweens)
{
    if (m_tween == nullptr)
        return false;
    const u32 index = tweens.getSetIndex(m_tween->m_setName);
    if (index == 0xFFFFFFFFu || index >= tweens.m_sets.size())
        return false;
    m_mode = Mode_Tween;
    TweenInterpreter& interpreter = m_tween->m_interpreter;
    interpreter.m_set = &tweens.m_sets[index];
    interpreter.m_sync = true;
    interpreter.m_syncOffset = m_tween->m_syncOffset;
    const f32 length = m_tangent.norm();
    if (length > SmallLength)
    {
        const Vec2d d = m_tangent * (1.0f / length);
        m_tween->m_frame = matrix2d(Vec2d(d.x, d.y), Vec2d(-d.y, d.x));
    }
    else
        m_tween->m_frame = matrix2d(Vec2d::Zero(), Vec2d::Zero());
    m_tween->m_basePos = Vec2d(m_pos.x, m_pos.y);
    m_tween->m_baseDepth = m_pos.z;
    return true;
}

void QD2_BezierNode::updatePosFromTween(const Transform3d& chain)
{
    if (m_tween == nullptr)
        return;
    const TweenCoordinates& c = m_tween->m_interpreter.m_coordinates;
    const Vec2d local = m_tween->m_basePos + m_tween->m_frame.transformVector(Vec2d(c.m_pos.x, c.m_pos.y));
    m_worldPos = withDepth(chain.transformPos(local), chain.m_pos.z + m_tween->m_baseDepth + c.m_pos.z);
    m_worldTangent = withDepth(chain.transformVector(m_tangent), 0.0f);
    m_worldScale = m_scale * c.m_scale.x;
}

void QD2_BezierNode::initTweenSync(Transform3d& chain)
{
    if (m_mode == Mode_Tween && m_tween != nullptr)
    {
        m_tween->m_interpreter.initSync();
        updatePosFromTween(chain);
    }
    advance(chain, true);
}

void QD2_BezierNode::update(Transform3d& chain, f32 dt, bool tweensRunning)
{
    switch (m_mode)
    {
    case Mode_Tween:
        if (m_tween != nullptr && tweensRunning)
            m_tween->m_interpreter.update(dt);
        updatePosFromTween(chain);
        break;
    case Mode_Target:
        // A target that is gone leaves the node where it was.
        if (const Pickable* target =
                IRTTIObject::SafeDynamicCast<Pickable>(m_target.getObject(), Pickable::GetClassCRCStatic()))
            placeOnTarget(*target);
        break;
    default:
        m_worldPos = chain.transformPosAddDepth(m_pos);
        m_worldTangent = withDepth(chain.transformVector(m_tangent), 0.0f);
        m_worldScale = m_scale;
        break;
    }
    advance(chain, true);
}

void QD2_BezierNode::setTarget(Pickable* target, f32 angleOffset)
{
    if (target == nullptr)
        return;
    m_mode = Mode_Target;
    m_target = target->getRef();
    m_targetAngleOffset = angleOffset;
    m_handleLength = m_tangent.norm();
    placeOnTarget(*target);
}

void QD2_BezierNode::placeOnTarget(const Pickable& target)
{
    m_worldPos = target.getPos();
    const Vec2d look = AIUtils::getLookDir(target.getAngle() + m_targetAngleOffset, target.isFlipped());
    m_worldTangent = withDepth(look * m_handleLength, 0.0f);
}

// ---- tree template

QD2_BezierTree_Template::~QD2_BezierTree_Template()
{
    clearComponentTemplates();
}

void QD2_BezierTree_Template::clearComponentTemplates()
{
    for (QD2_BezierBranchComponent_Template* tpl : m_componentTemplates)
        delete tpl;
    m_componentTemplates.clear();
}

void QD2_BezierTree_Template::serializeFields(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("sampleCount", m_sampleCount);
    if (serializer->isReading() && m_sampleCount == 0)
    {
        ZOR_LOG_WARNING("[QD2_BezierTree_Template] sample count 0 read as 1");
        m_sampleCount = 1;
    }
    // Read before any actor uses the template: the template names the owner.
    if (serializer->isReading())
        m_sampleCount = boundDataCount(m_sampleCount, MaxSampleCount, "QD2_BezierTree_Template", "sampleCount");
    serializer->Serialize("width", m_width);
    serializer->Serialize("linkMode", m_linkMode);
    serializer->Serialize("componentTemplates", m_componentTemplates, QD2_BezierBranch::getComponentTemplateFactory(),
                          flags);
    m_tweenTemplate.Serialize(serializer, flags);
    serializer->Serialize("inputName", m_inputName);
}

bool QD2_BezierTree_Template::onTemplateLoaded(bool keep)
{
    bool ok = true;
    for (QD2_BezierBranchComponent_Template* tpl : m_componentTemplates)
    {
        if (tpl != nullptr)
            ok = tpl->onTemplateLoaded(keep) && ok;
    }
    m_tweenTemplate.onTemplateLoaded();
    return ok;
}

void QD2_BezierTree_Template::onTemplateDelete(bool keep)
{
    for (QD2_BezierBranchComponent_Template* tpl : m_componentTemplates)
    {
        if (tpl != nullptr)
            tpl->onTemplateDelete(keep);
    }
}

// ---- sub-branch record

QD2_BezierSubBranch::QD2_BezierSubBranch() : m_branch(new QD2_BezierBranch()) {}

QD2_BezierSubBranch::~QD2_BezierSubBranch()
{
    delete m_branch;
}

// ---- job

void QD2_BezierBranch::JobUpdateBranch::execute(bool)
{
    if (m_owner == nullptr)
        return;
    for (QD2_BezierBranchComponent* component : m_owner->m_jobComponents)
        component->update(m_dt);
}

void QD2_BezierBranch::JobUpdateBranch::synchronize()
{
    if (m_owner != nullptr)
        m_owner->postJobUpdate(m_dt);
}

// ---- branch

QD2_BezierBranch::QD2_BezierBranch()
{
    m_transform.setIdentity();
    m_job.m_owner = this;
}

// The actor may be going away with its components: its listener entry is
// removed by onDestroy (the component's clear-components hook), not here.
QD2_BezierBranch::~QD2_BezierBranch()
{
    deleteContents();
}

void QD2_BezierBranch::deleteContents()
{
    for (QD2_BezierNode& node : m_nodes)
    {
        delete node.m_tween;
        node.m_tween = nullptr;
    }
    for (QD2_BezierBranchComponent* component : m_components)
        delete component;
    m_components.clear();
    m_jobComponents.clear();
    for (QD2_BezierSubBranch* sub : m_subBranches)
        delete sub;
    m_subBranches.clear();
}

ObjectFactory* QD2_BezierBranch::getComponentFactory()
{
    return gameFactory(GameInterface::Factory_BezierBranchFactory);
}

ObjectFactory* QD2_BezierBranch::getComponentTemplateFactory()
{
    return gameFactory(GameInterface::Factory_BezierBranchTemplateFactory);
}

void QD2_BezierBranch::Serialize(CSerializerObject* serializer, u32 flags)
{
    serializeObjectSteps<QD2_BezierBranch>(this, serializer, flags);
}

void QD2_BezierBranch::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->isReading())
    {
        for (QD2_BezierNode& node : m_nodes)
        {
            delete node.m_tween;
            node.m_tween = nullptr;
        }
    }
    serializer->Serialize("nodes", m_nodes, flags);
    if (serializer->hasFailed())
        return;
    if (serializer->isReading())
    {
        for (QD2_BezierSubBranch* sub : m_subBranches)
            delete sub;
        m_subBranches.clear();
        const u32 count =
            readRecordCount(*serializer, "subBranches", MinSubBranchBytes, "QD2_BezierBranch", "sub-branches");
        if (serializer->hasFailed())
            return;
        for (u32 i = 0; i < count && !serializer->hasFailed(); ++i)
        {
            if (!serializer->OpenGroup("subBranches", i))
                continue;
            QD2_BezierSubBranch* sub = new QD2_BezierSubBranch();
            m_subBranches.push_back(sub);
            serializer->Serialize("distance", sub->m_distance);
            serializer->Serialize("offset", sub->m_offset);
            sub->m_branch->Serialize(serializer, flags);
            serializer->CloseGroup();
        }
    }
    else
    {
        serializer->WriteArrayCount("subBranches", m_subBranches.size());
        for (u32 i = 0; i < m_subBranches.size(); ++i)
        {
            if (!serializer->OpenGroup("subBranches", i))
                continue;
            QD2_BezierSubBranch* sub = m_subBranches[i];
            serializer->Serialize("distance", sub->m_distance);
            serializer->Serialize("offset", sub->m_offset);
            sub->m_branch->Serialize(serializer, flags);
            serializer->CloseGroup();
        }
    }
    if (serializer->hasFailed())
        return;
    serializer->Serialize("components", m_components, getComponentFactory(), flags);
    serializer->Serialize("autoStartTween", m_autoStartTween);
}

void QD2_BezierBranch::setTransform(const Transform3d& transform)
{
    if (transform == m_transform)
        return;
    m_transform = transform;
    setFlag(Flag_CurveChanged);
}

void QD2_BezierBranch::buildCurve(BezierCurve4<Vec3d>& curve) const
{
    const u32 edges = m_nodes.size() > 1 ? m_nodes.size() - 1 : 0;
    for (u32 i = 0; i < edges && i < curve.m_edges.size(); ++i)
    {
        const QD2_BezierNode& a = m_nodes[i];
        const QD2_BezierNode& b = m_nodes[i + 1];
        BezierEdge4<Vec3d>& edge = curve.m_edges[i];
        edge.m_p0 = a.m_worldPos;
        edge.m_p1 = a.m_worldPos + a.m_worldTangent;
        edge.m_p2 = b.m_worldPos - b.m_worldTangent;
        edge.m_p3 = b.m_worldPos;
    }
}

void QD2_BezierBranch::updateCurve()
{
    buildCurve(m_curve);
    m_curve.buildEdges(m_template != nullptr && m_template->m_sampleCount > 0 ? m_template->m_sampleCount : 1);
    const f32 total = m_curve.getTotalLength();
    m_invLength = total > 0.0f ? 1.0f / total : 0.0f;
    m_grownLength = m_lengthCursor * total;
}

bool QD2_BezierBranch::onLoaded()
{
    if (m_template == nullptr)
    {
        ZOR_LOG_ERROR("[QD2_BezierBranch] loaded without tree template: branch left empty");
        return false;
    }
    if (m_nodes.size() < 2)
    {
        ZOR_LOG_ERROR("[QD2_BezierBranch] %u node(s), a branch needs 2 at least: branch left empty", m_nodes.size());
        return false;
    }
    const u32 edges = m_nodes.size() - 1;
    const u32 samples = m_template->m_sampleCount > 0 ? m_template->m_sampleCount : 1;

    // Rest pose, from the identity.
    Transform3d chain = Transform3d::Identity();
    bool hasTween = false;
    for (QD2_BezierNode& node : m_nodes)
    {
        node.m_branch = this;
        node.initTransform(chain);
        if (node.initTween(m_template->m_tweenTemplate))
            hasTween = true;
    }
    if (hasTween)
        setFlag(Flag_HasTween);
    if (!m_restCurve.m_edges.resize(edges) || !m_curve.m_edges.resize(edges))
    {
        ZOR_LOG_ERROR("[QD2_BezierBranch] no memory for %u edges: branch left empty", edges);
        m_restCurve.m_edges.clear();
        m_curve.m_edges.clear();
        return false;
    }
    buildCurve(m_restCurve);
    m_restCurve.buildEdges(samples);
    const f32 restLength = m_restCurve.getTotalLength();
    m_invRestLength = restLength > 0.0f ? 1.0f / restLength : 0.0f;

    // The current pose, from the branch's transform.
    chain = m_transform;
    for (QD2_BezierNode& node : m_nodes)
        node.initTransform(chain);
    updateCurve();
    m_loaded = true;

    const bool flipped = m_actor != nullptr && m_actor->isFlipped();
    for (QD2_BezierSubBranch* sub : m_subBranches)
    {
        if (sub == nullptr || sub->m_branch == nullptr)
            continue;
        updateSubBranchTransform(*sub, flipped);
        sub->m_branch->setActor(m_actor);
        sub->m_branch->setTemplate(m_template);
        sub->m_branch->setIsRoot(false);
        sub->m_branch->onLoaded();
    }

    synchronizeComponents();
    for (QD2_BezierBranchComponent* component : m_components)
    {
        component->setBranch(this);
        component->onLoaded();
    }

    if (hasFlag(Flag_HasTween))
    {
        if (m_autoStartTween)
            setFlag(Flag_NodesAnimate);
        else
        {
            m_flags = static_cast<u16>(m_flags & ~Flag_TweensRunning);
            if (m_actor != nullptr && !m_listening)
            {
                m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
                m_listening = true;
            }
        }
    }
    m_linkComponent = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (m_isRoot)
        m_inputId = m_template->m_inputName;
    m_job.setOwnedByHolder(true);
    m_job.m_owner = this;
    m_flags = static_cast<u16>(m_flags & ~Flag_CurveChanged);
    return true;
}

void QD2_BezierBranch::synchronizeComponents()
{
    vector<QD2_BezierBranchComponent*> pool;
    for (QD2_BezierBranchComponent* component : m_components)
        pool.push_back(component);
    m_components.clear();
    for (const QD2_BezierBranchComponent_Template* tpl : m_template->m_componentTemplates)
    {
        if (tpl == nullptr)
            continue;
        QD2_BezierBranchComponent* found = nullptr;
        for (QD2_BezierBranchComponent*& candidate : pool)
        {
            if (candidate != nullptr && candidate->GetObjectClassCRC() == tpl->getInstanceClassCRC())
            {
                found = candidate;
                candidate = nullptr;
                break;
            }
        }
        if (found == nullptr)
            found = tpl->createInstance();
        if (found == nullptr)
        {
            ZOR_LOG_WARNING("[QD2_BezierBranch] template %s made no component", tpl->GetObjectClassName());
            continue;
        }
        found->setTemplate(tpl);
        m_components.push_back(found);
    }
    for (QD2_BezierBranchComponent* left : pool)
        delete left;
}

void QD2_BezierBranch::updateNodes(f32 dt)
{
    Transform3d chain = m_transform;
    const bool running = hasFlag(Flag_TweensRunning);
    for (QD2_BezierNode& node : m_nodes)
        node.update(chain, dt, running);
}

void QD2_BezierBranch::update(f32 dt)
{
    if (!m_loaded)
        return;
    // 1. Nodes.
    if (hasFlag(Flag_NodesAnimate) || hasFlag(Flag_CurveChanged))
    {
        setFlag(Flag_CurveChanged);
        updateNodes(dt);
    }
    // 2. Components, at once or in the job.
    m_jobComponents.clear();
    for (QD2_BezierBranchComponent* component : m_components)
    {
        switch (component->getUpdateMode())
        {
        case QD2_BezierBranchComponent::UpdateMode_Now:
            component->update(dt);
            break;
        case QD2_BezierBranchComponent::UpdateMode_JobWhenAllowed:
            if (component->canUpdateInJob() && hasFlag(Flag_JobAllowed))
                m_jobComponents.push_back(component);
            else
            {
                component->update(dt);
                component->postJobUpdate(dt);
            }
            break;
        case QD2_BezierBranchComponent::UpdateMode_Job:
            if (hasFlag(Flag_JobAllowed))
                m_jobComponents.push_back(component);
            else
            {
                component->update(dt);
                component->postJobUpdate(dt);
            }
            break;
        default:
            break;
        }
    }
    // 3. Curve.
    if (hasFlag(Flag_CurveChanged))
        updateCurve();
    // 4., 5. Sub-branches.
    const bool flipped = m_actor != nullptr && m_actor->isFlipped();
    const u16 passed = static_cast<u16>(m_flags & (Flag_CurveChanged | Flag_CursorChanged));
    bool subCurve = false;
    bool subCursor = false;
    for (QD2_BezierSubBranch* sub : m_subBranches)
    {
        if (sub == nullptr || sub->m_branch == nullptr)
            continue;
        QD2_BezierBranch& branch = *sub->m_branch;
        branch.setFlag(passed);
        if (!sub->m_enabled)
            continue;
        updateSubBranchTransform(*sub, flipped);
        branch.update(dt);
        subCurve = subCurve || branch.hasFlag(Flag_CurveDirty);
        subCursor = subCursor || branch.hasFlag(Flag_CursorDirty);
    }
    if (subCurve)
        setFlag(Flag_CurveChanged);
    if (subCursor)
        setFlag(Flag_CursorChanged);
    // 6. Input.
    if (m_lengthCursor != m_previousLengthCursor)
        updateInput();
    // 7. Job, or finish now.
    if (!m_jobComponents.empty())
    {
        setFlag(Flag_JobPending);
        m_job.m_dt = dt;
        if (Scheduler* scheduler = Scheduler::getSingleton())
            scheduler->pushJob(&m_job);
        else
            m_job.execute(true);
        m_job.synchronize();
    }
    else
        finishUpdate();
}

void QD2_BezierBranch::finishUpdate()
{
    if (hasFlag(Flag_CurveChanged))
        setFlag(Flag_CurveDirty);
    if (hasFlag(Flag_CursorChanged))
        setFlag(Flag_CursorDirty);
    m_flags = static_cast<u16>(m_flags & ~(Flag_CurveChanged | Flag_CursorChanged));
    m_previousLengthCursor = m_lengthCursor;
}

void QD2_BezierBranch::postJobUpdate(f32 dt)
{
    for (QD2_BezierBranchComponent* component : m_jobComponents)
        component->postJobUpdate(dt);
    m_flags = static_cast<u16>(m_flags & ~Flag_JobPending);
    finishUpdate();
}

void QD2_BezierBranch::updateSubBranchTransform(QD2_BezierSubBranch& sub, bool flipped)
{
    const f32 sign = flipped ? -1.0f : 1.0f;
    Vec3d pos;
    Vec2d dir;
    if (!posDirOn(m_curve, sub.m_distance, sub.m_offset * sign, getScale(sub.m_distance), pos, dir))
        return;
    Transform3d& t = sub.m_branch->m_transform;
    t.m_pos = pos;
    t.m_rot.m_xAxis = Vec2d(dir.x * sign, dir.y * sign);
    t.m_rot.m_yAxis = Vec2d(-dir.y * sign, dir.x * sign);
    if (flipped)
        t.m_rot.m_xAxis = Vec2d(-t.m_rot.m_xAxis.x, -t.m_rot.m_xAxis.y);
}

void QD2_BezierBranch::updateInput()
{
    if (!m_inputId.isValid() || m_actor == nullptr)
        return;
    EventSetFloatInput event;
    event.setInputId(m_inputId);
    event.setValue(m_lengthCursor);
    m_actor->onEvent(&event);
    if (m_linkComponent != nullptr)
    {
        AIUtils::LinkIterator links(m_linkComponent);
        while (Actor* linked = links.getNextActor())
            linked->onEvent(&event);
    }
}

void QD2_BezierBranch::setLengthCursor(f32 value)
{
    if (value == m_lengthCursor)
        return;
    m_lengthCursor = value;
    m_grownLength = m_curve.getTotalLength() * value;
    setFlag(Flag_CursorChanged);
}

bool QD2_BezierBranch::posDirOn(const BezierCurve4<Vec3d>& curve, f32 distance, f32 extrusion, f32 scale, Vec3d& outPos,
                                Vec2d& outDir)
{
    u32 edgeIndex = 0;
    u32 sampleIndex = 0;
    f32 t = 0.0f;
    if (!curve.getEdgeAndTAtDistance(edgeIndex, sampleIndex, distance, t))
    {
        outPos = Vec3d::Zero();
        outDir = Vec2d::Zero();
        return false;
    }
    const BezierEdge4<Vec3d>& edge = curve.getEdgeAt(edgeIndex);
    outPos = edge.getPos(t);
    const Vec3d tangent = edge.getTangent(t);
    const Vec2d flat(tangent.x, tangent.y);
    const f32 length = flat.norm();
    outDir = length > SmallLength ? flat * (1.0f / length) : Vec2d::Zero();
    outPos.x -= outDir.y * extrusion * scale;
    outPos.y += outDir.x * extrusion * scale;
    return true;
}

bool QD2_BezierBranch::getPosDirExtruded(f32 distance, f32 extrusion, Vec3d& outPos, Vec2d& outDir) const
{
    return posDirOn(m_curve, distance, extrusion, getScale(distance), outPos, outDir);
}

Vec3d QD2_BezierBranch::getPosExtruded(f32 distance, f32 extrusion) const
{
    Vec3d pos;
    Vec2d dir;
    getPosDirExtruded(distance, extrusion, pos, dir);
    return pos;
}

Vec2d QD2_BezierBranch::getPosExtrapolated(u32& edgeIndex, u32& sampleIndex, f32 distance) const
{
    const u32 count = m_curve.getNumEdges();
    if (count == 0)
        return Vec2d::Zero();
    const f32 total = m_curve.getTotalLength();
    auto beyond = [](const BezierEdge4<Vec3d>& edge, f32 t, f32 by)
    {
        const Vec3d p = edge.getPos(t);
        const Vec3d tangent = edge.getTangent(t);
        const f32 length = tangent.norm();
        const Vec2d dir = length > 0.0f ? Vec2d(tangent.x, tangent.y) * (1.0f / length) : Vec2d::Zero();
        return Vec2d(p.x, p.y) + dir * by;
    };
    if (distance < 0.0f)
    {
        u32 e = 0;
        u32 s = 0;
        f32 t = 0.0f;
        m_curve.getEdgeAndTAtDistance(e, s, 0.0f, t);
        return beyond(m_curve.getEdgeAt(e), t, distance);
    }
    if (distance > total)
    {
        u32 e = 0;
        u32 s = 0;
        f32 t = 0.0f;
        m_curve.getEdgeAndTAtDistance(e, s, total, t);
        return beyond(m_curve.getEdgeAt(e), t, distance - total);
    }
    if (edgeIndex >= count)
    {
        edgeIndex = 0;
        sampleIndex = 0;
    }
    f32 t = 0.0f;
    m_curve.getEdgeAndTAtDistance(edgeIndex, sampleIndex, distance, t);
    const Vec3d p = m_curve.getEdgeAt(edgeIndex).getPos(t);
    return Vec2d(p.x, p.y);
}

f32 QD2_BezierBranch::getScale(f32 distance) const
{
    if (m_nodes.empty())
        return 1.0f;
    const f32 rest = m_restCurve.getTotalLength();
    f32 r = rest - (m_grownLength - distance);
    if (!(r > 0.0f))
        r = 0.0f;
    if (r > rest)
        r = rest;
    u32 edgeIndex = 0;
    u32 sampleIndex = 0;
    f32 t = 0.0f;
    if (!m_restCurve.getEdgeAndTAtDistance(edgeIndex, sampleIndex, r, t) || edgeIndex + 1 >= m_nodes.size())
        return m_nodes[0].m_worldScale;
    const f32 a = m_nodes[edgeIndex].m_worldScale;
    const f32 b = m_nodes[edgeIndex + 1].m_worldScale;
    return a + t * (b - a);
}

void QD2_BezierBranch::growAABB(AABB& box, f32& maxScale) const
{
    const u32 edges = m_curve.getNumEdges();
    if (edges > 0 && edges + 1 == m_nodes.size())
    {
        const BezierEdge4<Vec3d>& first = m_curve.getEdgeAt(0);
        box.grow(Vec2d(first.m_p0.x, first.m_p0.y));
        for (u32 i = 0; i < edges; ++i)
        {
            const BezierEdge4<Vec3d>& edge = m_curve.getEdgeAt(i);
            box.grow(Vec2d(edge.m_p1.x, edge.m_p1.y));
            box.grow(Vec2d(edge.m_p2.x, edge.m_p2.y));
            box.grow(Vec2d(edge.m_p3.x, edge.m_p3.y));
            if (m_nodes[i + 1].m_worldScale > maxScale)
                maxScale = m_nodes[i + 1].m_worldScale;
            if (edge.getEndDistance() >= m_grownLength - SmallLength)
                break;
        }
    }
    for (const QD2_BezierSubBranch* sub : m_subBranches)
    {
        if (sub != nullptr && sub->m_branch != nullptr)
            sub->m_branch->growAABB(box, maxScale);
    }
}

void QD2_BezierBranch::growInitialAABB(AABB& box, f32& maxScale) const
{
    const u32 edges = m_curve.getNumEdges();
    for (u32 i = 0; i < edges && i + 1 < m_nodes.size(); ++i)
    {
        const BezierEdge4<Vec3d>& edge = m_curve.getEdgeAt(i);
        if (i == 0)
            box.grow(Vec2d(edge.m_p0.x, edge.m_p0.y));
        box.grow(Vec2d(edge.m_p1.x, edge.m_p1.y));
        box.grow(Vec2d(edge.m_p2.x, edge.m_p2.y));
        box.grow(Vec2d(edge.m_p3.x, edge.m_p3.y));
        if (m_nodes[i + 1].m_worldScale > maxScale)
            maxScale = m_nodes[i + 1].m_worldScale;
    }
    for (const QD2_BezierSubBranch* sub : m_subBranches)
    {
        if (sub != nullptr && sub->m_branch != nullptr)
            sub->m_branch->growInitialAABB(box, maxScale);
    }
}

namespace QD2BezierBranchDetail
{
AABB widened(AABB box, f32 width, f32 maxScale)
{
    const f32 margin = width * 0.5f * maxScale;
    box.setMin(box.getMin() - Vec2d(margin, margin));
    box.setMax(box.getMax() + Vec2d(margin, margin));
    return box;
}
} // namespace QD2BezierBranchDetail

AABB QD2_BezierBranch::getAABB() const
{
    if (m_nodes.empty())
        return AABB(m_transform.m_pos.truncateTo2D());
    AABB box(m_nodes[0].m_worldPos.truncateTo2D());
    f32 maxScale = m_nodes[0].m_worldScale;
    growAABB(box, maxScale);
    return widened(box, m_template != nullptr ? m_template->m_width : 1.0f, maxScale);
}

AABB QD2_BezierBranch::getInitialAABB() const
{
    if (m_nodes.empty())
        return AABB(m_transform.m_pos.truncateTo2D());
    AABB box(m_nodes[0].m_worldPos.truncateTo2D());
    f32 maxScale = m_nodes[0].m_worldScale;
    growInitialAABB(box, maxScale);
    return widened(box, m_template != nullptr ? m_template->m_width : 1.0f, maxScale);
}

void QD2_BezierBranch::resetDirtyFlags()
{
    m_flags = static_cast<u16>(m_flags & ~(Flag_CurveDirty | Flag_CursorDirty));
    for (QD2_BezierSubBranch* sub : m_subBranches)
    {
        if (sub != nullptr && sub->m_branch != nullptr)
            sub->m_branch->resetDirtyFlags();
    }
}

void QD2_BezierBranch::onHeadLoaded(Actor* head)
{
    m_head = head != nullptr ? ActorRef(head->getRef()) : ActorRef();
    for (QD2_BezierBranchComponent* component : m_components)
        component->onHeadLoaded(head);
}

void QD2_BezierBranch::lockHeadForInteraction(const StringID& interaction)
{
    m_headLocked = true;
    QD2_EventBezierTreeHeadLocked event(interaction);
    onEvent(&event);
}

void QD2_BezierBranch::onEvent(Event* event)
{
    if (const auto* trigger = IRTTIObject::SafeDynamicCast<EventTrigger>(event, EventTrigger::GetClassCRCStatic()))
    {
        if (trigger->getActivated())
            startTween();
    }
    for (QD2_BezierBranchComponent* component : m_components)
        component->onEvent(event);
}

void QD2_BezierBranch::initLinkedTargets()
{
    if (!m_isRoot || !m_loaded || m_linkComponent == nullptr || m_template == nullptr ||
        m_template->m_linkMode == QD2_BezierTree_Template::LinkMode_None)
        return;
    const LinkComponent::ChildList& children = m_linkComponent->getChildren();
    if (children.empty())
        return;
    bool tagged = false;
    for (const LinkComponent::ChildEntry& entry : children)
    {
        u32 index = 0;
        if (!entry.getTagValue(StringID(NodeTagId), index))
            continue;
        tagged = true;
        if (index < m_nodes.size())
            setNodeTarget(index, entry);
    }
    if (!tagged && m_template->m_linkMode == QD2_BezierTree_Template::LinkMode_Auto)
        setNodeTarget(m_nodes.size() - 1, children[0]);
}

void QD2_BezierBranch::setNodeTarget(u32 nodeIndex, const LinkComponent::ChildEntry& entry)
{
    if (m_linkComponent == nullptr || nodeIndex >= m_nodes.size())
        return;
    Pickable* target = m_linkComponent->getChildObject(entry.m_path);
    if (target == nullptr)
        return;
    f32 degrees = 0.0f;
    entry.getTagValue(StringID(AngleOffsetTagId), degrees);
    m_nodes[nodeIndex].setTarget(target, degrees * 0.017453292f);
    setFlag(Flag_NodesAnimate);
}

void QD2_BezierBranch::startTween()
{
    if (hasFlag(Flag_TweensRunning))
        return;
    setFlag(Flag_TweensRunning | Flag_NodesAnimate);
    for (QD2_BezierNode& node : m_nodes)
    {
        if (node.m_mode == QD2_BezierNode::Mode_Tween && node.m_tween != nullptr)
            node.m_tween->m_interpreter.computeSyncOffset();
    }
}

void QD2_BezierBranch::initTweenSync()
{
    if (hasFlag(Flag_TweensRunning))
        return;
    Transform3d chain = m_transform;
    for (QD2_BezierNode& node : m_nodes)
        node.initTweenSync(chain);
}

// ---- life-cycle fan-out: the components in order, then the sub-branches.

#define QD2_BEZIER_BRANCH_FAN_OUT(call)                                                                                \
    for (QD2_BezierBranchComponent * component : m_components)                                                         \
        component->call();                                                                                             \
    for (QD2_BezierSubBranch * sub : m_subBranches)                                                                    \
    {                                                                                                                  \
        if (sub != nullptr && sub->m_branch != nullptr)                                                                \
            sub->m_branch->call();                                                                                     \
    }

void QD2_BezierBranch::onFinalizeLoad()
{
    QD2_BEZIER_BRANCH_FAN_OUT(onFinalizeLoad)
}

void QD2_BezierBranch::onStartDestroy()
{
    QD2_BEZIER_BRANCH_FAN_OUT(onStartDestroy)
}

void QD2_BezierBranch::onDestroy()
{
    QD2_BEZIER_BRANCH_FAN_OUT(onDestroy)
    if (m_listening && m_actor != nullptr)
        m_actor->unregisterEvent(EventTrigger::GetClassCRCStatic(), this);
    m_listening = false;
}

void QD2_BezierBranch::onResourceLoaded()
{
    QD2_BEZIER_BRANCH_FAN_OUT(onResourceLoaded)
}

void QD2_BezierBranch::onResourceReady()
{
    QD2_BEZIER_BRANCH_FAN_OUT(onResourceReady)
}

void QD2_BezierBranch::onBecomeActive()
{
    QD2_BEZIER_BRANCH_FAN_OUT(onBecomeActive)
    updateInput();
}

void QD2_BezierBranch::onBecomeInactive()
{
    QD2_BEZIER_BRANCH_FAN_OUT(onBecomeInactive)
}

void QD2_BezierBranch::onSceneActive()
{
    // Linked objects take their nodes; waiting tweens take their
    // synchronised start pose.
    initLinkedTargets();
    if (m_loaded)
        initTweenSync();
    QD2_BEZIER_BRANCH_FAN_OUT(onSceneActive)
}

void QD2_BezierBranch::onSceneInactive()
{
    QD2_BEZIER_BRANCH_FAN_OUT(onSceneInactive)
}

#undef QD2_BEZIER_BRANCH_FAN_OUT
} // namespace ZOR
