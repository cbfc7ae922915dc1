#include "QD2/gameplay_3/BezierTree/AI/QD2_HeadBranchComponent.h"

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
// ---- template

void QD2_HeadBranchComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent_Template");
    QD2_BezierBranchComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent_Template");
    serializer->Serialize("headActor", m_headActor);
    serializer->Serialize("headOffset", m_headOffset);
}

QD2_BezierBranchComponent* QD2_HeadBranchComponent_Template::createInstance() const
{
    return new QD2_HeadBranchComponent();
}

u32 QD2_HeadBranchComponent_Template::getInstanceClassCRC() const
{
    return QD2_HeadBranchComponent::GetClassCRCStatic();
}

// ---- component

const QD2_HeadBranchComponent_Template* QD2_HeadBranchComponent::getHeadTemplate() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(QD2_HeadBranchComponent_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const QD2_HeadBranchComponent_Template*>(m_template);
}

void QD2_HeadBranchComponent::onFinalizeLoad()
{
    const QD2_HeadBranchComponent_Template* tpl = getHeadTemplate();
    Actor* actor = m_branch != nullptr ? m_branch->getActor() : nullptr;
    if (tpl == nullptr || tpl->m_headActor.isEmpty() || actor == nullptr)
        return;
    m_spawner.registerInPool(actor->getRef(), &actor->getResourceContainer(), tpl->m_headActor, 1, 1);
}

void QD2_HeadBranchComponent::onBecomeActive()
{
    const QD2_HeadBranchComponent_Template* tpl = getHeadTemplate();
    if (tpl == nullptr || tpl->m_headActor.isEmpty() || !m_spawner.isRegistered())
        return;
    ActorSpawner::Spawn& spawn = m_spawner.spawnActor();
    spawn.m_place2D = true;
    m_pendingHead = spawn.m_actor != nullptr ? ActorRef(spawn.m_actor->getRef()) : ActorRef();
}

void QD2_HeadBranchComponent::onBecomeInactive()
{
    m_spawner.destroyPendingActors();
    destroyHeadSpawn();
}

void QD2_HeadBranchComponent::onStartDestroy()
{
    m_spawner.clear();
    destroyHeadSpawn();
}

void QD2_HeadBranchComponent::destroyHeadSpawn()
{
    if (m_branch != nullptr)
    {
        Actor* head = m_branch->getHead().getActor();
        if (head != nullptr && !head->hasStatus(Pickable::Status_DestructionRequested))
            head->requestDestruction();
        m_branch->clearHead();
    }
    m_pendingHead = ActorRef();
}

void QD2_HeadBranchComponent::update(f32)
{
    if (m_branch == nullptr)
        return;
    if (m_pendingHead.getValue() != 0)
    {
        Actor* pending = m_pendingHead.getActor();
        if (pending != nullptr && pending->hasStatus(Pickable::Status_Loading))
            return;
        m_pendingHead = ActorRef();
        // Registers the head in the tree's scene (or drops a spawn whose
        // actor is gone).
        Actor* actor = m_branch->getActor();
        m_spawner.update(actor != nullptr ? actor->getScene() : nullptr);
        if (pending != nullptr && !pending->hasStatus(Pickable::Status_DestructionRequested))
            m_branch->onHeadLoaded(pending);
    }
    placeHead();
}

void QD2_HeadBranchComponent::placeHead()
{
    Actor* head = m_branch->getHead().getActor();
    const BezierCurve4<Vec3d>& curve = m_branch->getCurve();
    if (head == nullptr || curve.getNumEdges() == 0)
        return;
    const QD2_HeadBranchComponent_Template* tpl = getHeadTemplate();
    const f32 total = curve.getTotalLength();
    f32 d = m_branch->getGrownLength() + (tpl != nullptr ? tpl->m_headOffset : 0.0f);
    if (!(d > 0.0f))
        d = 0.0f;
    if (d > total)
        d = total;
    Vec3d p;
    Vec2d dir;
    if (!m_branch->getPosDirExtruded(d, 0.0f, p, dir))
        return;
    head->set2DPos(Vec2d(p.x, p.y));
    head->setAngle(std::atan2(dir.y, dir.x) - MTH_PIBY2);
}
} // namespace ZOR
