#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchRendererComponent.h"

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierTreeRendererComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "core/serializer/CSerializerObject.h"
#include "gameplay/Tools/BezierCurveRenderer.h"

#include <cmath>

namespace ZOR
{
void QD2_BezierBranchRendererComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchBaseRendererComponent_Template");
    QD2_BezierBranchBaseRendererComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchBaseRendererComponent_Template");
}

QD2_BezierBranchComponent* QD2_BezierBranchRendererComponent_Template::createInstance() const
{
    return new QD2_BezierBranchRendererComponent();
}

u32 QD2_BezierBranchRendererComponent_Template::getInstanceClassCRC() const
{
    return QD2_BezierBranchRendererComponent::GetClassCRCStatic();
}

void QD2_BezierBranchRendererComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchBaseRendererComponent");
    QD2_BezierBranchBaseRendererComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchBaseRendererComponent");
}

void QD2_BezierBranchRendererComponent::onLoaded()
{
    QD2_BezierBranchBaseRendererComponent::onLoaded();
    m_subRenderers.clear();
    if (m_branch != nullptr)
        m_branch->getSubComponents<QD2_BezierBranchRendererComponent>(m_subRenderers);
}

void QD2_BezierBranchRendererComponent::draw(const GFX_MATERIAL*)
{
    // Without the tile's rectangle (a material without an atlas) there is
    // no V range to draw with.
    if (m_treeRenderer == nullptr || m_treeRenderer->getTileUv().size() < 2)
        return;
    switch (m_treeRenderer->getDrawMode())
    {
    case QD2_BezierTreeRendererComponent::DrawMode_Tile:
    case QD2_BezierTreeRendererComponent::DrawMode_AnimatedTile:
        draw_tile();
        break;
    case QD2_BezierTreeRendererComponent::DrawMode_TileEnd:
        draw_tileEnd();
        break;
    case QD2_BezierTreeRendererComponent::DrawMode_StartTileEnd:
        draw_startTileEnd();
        break;
    default:
        break;
    }
}

template <typename F>
bool QD2_BezierBranchRendererComponent::drawSubBranches(F next)
{
    if (m_branch == nullptr || m_treeRenderer == nullptr || !(m_branch->getGrownLength() >= MinGrownLength))
        return false;
    refreshUvCurve();
    const vector<QD2_BezierSubBranch*>& subs = m_branch->getSubBranches();
    for (u32 i = 0; i < subs.size() && i < m_subRenderers.size(); ++i)
    {
        if (subs[i] != nullptr && subs[i]->m_enabled && m_subRenderers[i] != nullptr)
            next(*m_subRenderers[i]);
    }
    return true;
}

void QD2_BezierBranchRendererComponent::draw_tile()
{
    if (!drawSubBranches([](QD2_BezierBranchRendererComponent& sub) { sub.draw_tile(); }))
        return;
    if (m_treeRenderer->getTreeRendererTemplate()->m_adaptiveUv)
        draw_tile_adaptive();
    else
        draw_tile_fixed();
}

void QD2_BezierBranchRendererComponent::draw_tileEnd()
{
    if (!drawSubBranches([](QD2_BezierBranchRendererComponent& sub) { sub.draw_tileEnd(); }))
        return;
    if (m_treeRenderer->getTreeRendererTemplate()->m_adaptiveUv)
        draw_tileEnd_adaptive();
    else
        draw_tileEnd_fixed();
}

f32 QD2_BezierBranchRendererComponent::uvAt(f32 x) const
{
    const BezierCurve4<Vec3d>& curve = m_branch->getCurve();
    u32 edge = 0;
    u32 sample = 0;
    f32 t = 0.0f;
    if (!curve.getEdgeAndTAtDistance(edge, sample, x, t) || edge >= m_uvCurve.getNumEdges())
        return 0.0f;
    return m_uvCurve.getEdgeAt(edge).getPos(t);
}

void QD2_BezierBranchRendererComponent::draw_tile_fixed()
{
    const QD2_BezierTreeRendererComponent_Template& tpl = *m_treeRenderer->getTreeRendererTemplate();
    const vector<Vec2d>& tile = m_treeRenderer->getTileUv();
    const f32 g = m_branch->getGrownLength();
    const f32 tileLength = getTileLength();
    const f32 n = tileLength > 0.0f ? g / tileLength : 0.0f;
    const f32 scroll = m_treeRenderer->getUvScroll();
    const f32 uBase = (tpl.m_uvFromTip ? -n : 0.0f) - scroll;
    const f32 uTip = (tpl.m_uvFromTip ? 0.0f : n) - scroll;
    drawCurve(0.0f, g, Vec2d(uBase, tile[0].y), Vec2d(uTip, tile[1].y));
}

void QD2_BezierBranchRendererComponent::draw_tile_adaptive()
{
    const QD2_BezierTreeRendererComponent_Template& tpl = *m_treeRenderer->getTreeRendererTemplate();
    const vector<Vec2d>& tile = m_treeRenderer->getTileUv();
    const f32 g = m_branch->getGrownLength();
    const f32 hidden = m_branch->getCurve().getTotalLength() - g;
    const f32 c = tpl.m_uvFromTip ? uvAt(hidden) - m_uvCurve.getTotalLength() : 0.0f;
    const f32 tileLength = getTileLengthAdaptive();
    drawCurveAdaptive(m_uvCurve, 0.0f, g, c - m_treeRenderer->getUvScroll(),
                      tileLength > 0.0f ? 1.0f / tileLength : 0.0f, tile[0].y, tile[1].y);
}

void QD2_BezierBranchRendererComponent::draw_tileEnd_fixed()
{
    const QD2_BezierTreeRendererComponent_Template& tpl = *m_treeRenderer->getTreeRendererTemplate();
    const vector<Vec2d>& tile = m_treeRenderer->getTileUv();
    const f32 g = m_branch->getGrownLength();
    const f32 e = tpl.m_tileEndLength;
    if (g > e)
    {
        const f32 tileLength = getTileLength();
        const f32 n = tileLength > 0.0f ? (g - e) / tileLength : 0.0f;
        drawCurve(0.0f, g - e, Vec2d(-n, tile[0].y), Vec2d(0.0f, tile[1].y));
    }
    drawTipEnd();
}

void QD2_BezierBranchRendererComponent::drawTipEnd()
{
    const vector<Vec2d>& end = m_treeRenderer->getTileEndUv();
    const f32 g = m_branch->getGrownLength();
    const f32 e = m_treeRenderer->getTreeRendererTemplate()->m_tileEndLength;
    if (end.size() < 2 || !(e > 0.0f))
        return;
    // A tip shorter than the tile end shows the end of its image.
    f32 uA = end[0].x;
    if (g < e)
        uA += (end[1].x - end[0].x) * (e - g) / e;
    drawCurve(g > e ? g - e : 0.0f, g, Vec2d(uA, end[0].y), Vec2d(end[1].x, end[1].y));
}

void QD2_BezierBranchRendererComponent::draw_tileEnd_adaptive()
{
    const QD2_BezierTreeRendererComponent_Template& tpl = *m_treeRenderer->getTreeRendererTemplate();
    const vector<Vec2d>& tile = m_treeRenderer->getTileUv();
    const vector<Vec2d>& end = m_treeRenderer->getTileEndUv();
    const f32 e = tpl.m_tileEndLength;
    if (end.size() < 2 || !(e > 0.0f))
        return;
    const BezierCurve4<Vec3d>& curve = m_branch->getCurve();
    const f32 g = m_branch->getGrownLength();
    const f32 lu = m_uvCurve.getTotalLength();
    const f32 hidden = curve.getTotalLength() - g;
    const f32 endScale = (end[1].x - end[0].x) / e;
    if (lu > e)
    {
        const f32 b = lu - e;
        u32 edge = 0;
        u32 sample = 0;
        f32 t = 0.0f;
        if (m_uvCurve.getEdgeAndTAtDistance(edge, sample, b, t) && edge < curve.getNumEdges())
        {
            const f32 at = curve.getEdgeAt(edge).getDistanceAtT(t);
            if (at > hidden)
            {
                const f32 f = at - hidden;
                const f32 tileLength = getTileLengthAdaptive();
                drawCurveAdaptive(m_uvCurve, 0.0f, f, uvAt(hidden) - b, tileLength > 0.0f ? 1.0f / tileLength : 0.0f,
                                  tile[0].y, tile[1].y);
                drawCurveAdaptive(m_uvCurve, f, g, -e, endScale, end[0].y, end[1].y);
                return;
            }
        }
    }
    drawCurveAdaptive(m_uvCurve, 0.0f, g, uvAt(hidden) - lu, endScale, end[0].y, end[1].y);
}

void QD2_BezierBranchRendererComponent::draw_startTileEnd()
{
    if (!drawSubBranches([](QD2_BezierBranchRendererComponent& sub) { sub.draw_startTileEnd(); }))
        return;
    const QD2_BezierTreeRendererComponent_Template& tpl = *m_treeRenderer->getTreeRendererTemplate();
    const vector<Vec2d>& tile = m_treeRenderer->getTileUv();
    const vector<Vec2d>& start = m_treeRenderer->getStartTileEndUv();
    const f32 g = m_branch->getGrownLength();
    const f32 s = tpl.m_startTileEndLength;
    const f32 e = tpl.m_tileEndLength;
    if (g > s + e)
    {
        // A whole number of 1 / tileSteps tiles fixed by the rest length, so
        // the tiles meet both ends without a cut.
        const f32 tileLength = m_treeRenderer->getCurveRenderer().getTileLength();
        const f32 restLength = m_branch->getRestCurve().getTotalLength();
        const f32 steps =
            tileLength > 0.0f ? std::floor((restLength - s - e) / tileLength * tpl.m_tileSteps + 0.5f) : 1.0f;
        const f32 k = steps >= 1.0f ? steps : 1.0f;
        drawCurve(s, g - e, Vec2d(-k * tpl.getTileStepsInv(), tile[0].y), Vec2d(0.0f, tile[1].y));
    }
    if (g > e && start.size() >= 2 && s > 0.0f)
    {
        f32 uA = start[0].x;
        f32 to = s;
        if (g < s + e)
        {
            to = g - e;
            uA += (start[1].x - start[0].x) * (1.0f - (g - e) / s);
        }
        drawCurve(0.0f, to, Vec2d(uA, start[0].y), Vec2d(start[1].x, start[1].y));
    }
    drawTipEnd();
}
} // namespace ZOR
