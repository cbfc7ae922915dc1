#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchBaseRendererComponent.h"

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierTreeRendererComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Tools/BezierCurveRenderer.h"

namespace ZOR
{
void QD2_BezierBranchBaseRendererComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent_Template");
    QD2_BezierBranchComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent_Template");
}

void QD2_BezierBranchBaseRendererComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent");
    QD2_BezierBranchComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent");
    serializer->Serialize("flipV", m_flipV);
}

const QD2_BezierTreeRendererComponent_Template* QD2_BezierBranchBaseRendererComponent::getTreeRendererTemplate() const
{
    return m_treeRenderer != nullptr ? m_treeRenderer->getTreeRendererTemplate() : nullptr;
}

bool QD2_BezierBranchBaseRendererComponent::isActorFlipped() const
{
    return m_branch != nullptr && m_branch->getActor() != nullptr && m_branch->getActor()->isFlipped();
}

void QD2_BezierBranchBaseRendererComponent::onLoaded()
{
    m_updateMode = UpdateMode_Now;
    Actor* actor = m_branch != nullptr ? m_branch->getActor() : nullptr;
    m_treeRenderer = actor != nullptr ? actor->GetComponent<QD2_BezierTreeRendererComponent>() : nullptr;
    initUvCurve();
}

void QD2_BezierBranchBaseRendererComponent::update(f32)
{
    updateUvCurve();
}

void QD2_BezierBranchBaseRendererComponent::initUvCurve()
{
    const QD2_BezierTreeRendererComponent_Template* tpl = getTreeRendererTemplate();
    if (tpl == nullptr || !tpl->m_adaptiveUv || m_branch == nullptr)
        return;
    const u32 edges = m_branch->getRestCurve().getNumEdges();
    if (!m_restUvCurve.m_edges.resize(edges) || !m_uvCurve.m_edges.resize(edges))
    {
        m_restUvCurve.m_edges.clear();
        m_uvCurve.m_edges.clear();
        return;
    }
    const u32 samples = m_branch->getTemplate() != nullptr ? m_branch->getTemplate()->m_sampleCount : 1;
    buildUvCurve(m_branch->getRestCurve(), m_restUvCurve, samples);
    buildUvCurve(m_branch->getCurve(), m_uvCurve, samples);
}

void QD2_BezierBranchBaseRendererComponent::updateUvCurve()
{
    const QD2_BezierTreeRendererComponent_Template* tpl = getTreeRendererTemplate();
    if (tpl == nullptr || !tpl->m_adaptiveUv || m_branch == nullptr ||
        !m_branch->hasFlag(QD2_BezierBranch::Flag_CurveChanged))
        return;
    const u32 samples = m_branch->getTemplate() != nullptr ? m_branch->getTemplate()->m_sampleCount : 1;
    buildUvCurve(m_branch->getCurve(), m_uvCurve, samples);
    m_uvCurveStale = true;
}

void QD2_BezierBranchBaseRendererComponent::refreshUvCurve()
{
    if (!m_uvCurveStale || m_branch == nullptr)
        return;
    m_uvCurveStale = false;
    const u32 samples = m_branch->getTemplate() != nullptr ? m_branch->getTemplate()->m_sampleCount : 1;
    buildUvCurve(m_branch->getCurve(), m_uvCurve, samples);
}

void QD2_BezierBranchBaseRendererComponent::buildUvCurve(const BezierCurve4<Vec3d>& curve, BezierCurve4<f32>& uvCurve,
                                                         u32 sampleCount) const
{
    if (m_branch == nullptr)
        return;
    const vector<QD2_BezierNode>& nodes = m_branch->getNodes();
    u32 edges = curve.getNumEdges() < uvCurve.getNumEdges() ? curve.getNumEdges() : uvCurve.getNumEdges();
    edges = edges + 1 < nodes.size() ? edges : (nodes.size() > 0 ? nodes.size() - 1 : 0);
    f32 sum = 0.0f;
    for (u32 i = 0; i < edges; ++i)
    {
        const BezierEdge4<Vec3d>& edge = curve.getEdgeAt(i);
        const f32 wA = nodes[i].m_scale > MinUvScale ? nodes[i].m_scale : MinUvScale;
        const f32 wB = nodes[i + 1].m_scale > MinUvScale ? nodes[i + 1].m_scale : MinUvScale;
        const f32 delta = 2.0f * edge.m_length / (wA + wB);
        const f32 leg1 = (edge.m_p1 - edge.m_p0).norm() * (wA + 0.75f * (wB - wA));
        const f32 leg2 = (edge.m_p2 - edge.m_p1).norm() * (wA + wB) * 0.5f;
        const f32 leg3 = (edge.m_p3 - edge.m_p2).norm() * (wA + 0.25f * (wB - wA));
        // A degenerate edge (all four points together) has no legs to share
        // its (zero) advance between.
        const f32 legs = leg1 + leg2 + leg3;
        const f32 k = legs > 0.0f ? delta / legs : 0.0f;
        BezierEdge4<f32>& uv = uvCurve.m_edges[i];
        uv.m_p0 = sum;
        uv.m_p1 = sum + leg1 * k;
        uv.m_p2 = sum + delta - leg3 * k;
        uv.m_p3 = sum + delta;
        sum += delta;
    }
    uvCurve.buildEdges(sampleCount > 0 ? sampleCount : 1);
}

f32 QD2_BezierBranchBaseRendererComponent::getTileLength() const
{
    const QD2_BezierTreeRendererComponent_Template* tpl = getTreeRendererTemplate();
    if (tpl == nullptr)
        return 1.0f;
    const f32 tile = m_treeRenderer->getCurveRenderer().getTileLength();
    if (!tpl->m_scaleTileWithLength || m_branch == nullptr)
        return tile;
    // A branch of no rest length has nothing to stretch from.
    const f32 rest = m_branch->getRestCurve().getTotalLength();
    return rest > 0.0f ? tile * m_branch->getCurve().getTotalLength() / rest : tile;
}

f32 QD2_BezierBranchBaseRendererComponent::getTileLengthAdaptive() const
{
    const QD2_BezierTreeRendererComponent_Template* tpl = getTreeRendererTemplate();
    if (tpl == nullptr)
        return 1.0f;
    const f32 tile = m_treeRenderer->getCurveRenderer().getTileLength();
    if (!tpl->m_scaleTileWithLength)
        return tile;
    const f32 rest = m_restUvCurve.getTotalLength();
    return rest > 0.0f ? tile * m_uvCurve.getTotalLength() / rest : tile;
}

void QD2_BezierBranchBaseRendererComponent::drawCurve(f32 start, f32 end, const Vec2d& uvStart, const Vec2d& uvEnd)
{
    if (m_treeRenderer == nullptr || m_branch == nullptr)
        return;
    const QD2_BezierBranch& branch = *m_branch;
    const auto width = [&branch](f32 w, f32 d) -> f32 { return w * branch.getScale(d); };
    m_treeRenderer->getCurveRenderer().addCurve(branch.getCurve(), nullptr, start, end, uvStart, uvEnd,
                                                isActorFlipped() != m_flipV, width);
}

void QD2_BezierBranchBaseRendererComponent::drawCurveAdaptive(const BezierCurve4<f32>& uvCurve, f32 start, f32 end,
                                                              f32 uvOffset, f32 uvScale, f32 vStart, f32 vEnd)
{
    if (m_treeRenderer == nullptr || m_branch == nullptr)
        return;
    const QD2_BezierBranch& branch = *m_branch;
    const auto width = [&branch](f32 w, f32 d) -> f32 { return w * branch.getScale(d); };
    const f32 grown = branch.getGrownLength();
    const f32 extent = isActorFlipped() == m_flipV ? vEnd - vStart : vStart - vEnd;
    m_treeRenderer->getCurveRenderer().addCurveAdaptive(branch.getCurve(), uvCurve, start, end,
                                                        branch.getCurve().getTotalLength() - grown, uvOffset, uvScale,
                                                        (vStart + vEnd) * 0.5f, extent, grown, width);
}
} // namespace ZOR
