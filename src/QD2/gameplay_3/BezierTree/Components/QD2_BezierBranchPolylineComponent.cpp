#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchPolylineComponent.h"

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/resources/ResourceContainer.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"

#include <cmath>

namespace ZOR
{
namespace QD2BranchPolylineDetail
{
// A last node scale below this makes a sharp tip; so does an end width below
// SharpEndWidth with an end taper.
constexpr f32 SharpTipScale = 0.2f;
constexpr f32 SharpEndWidth = 0.1f;
} // namespace QD2BranchPolylineDetail

// ---- template

QD2_BezierBranchPolylineComponent_Template::~QD2_BezierBranchPolylineComponent_Template()
{
    if (m_gameMaterialTemplate != nullptr)
        GameMaterialManager::releaseGameMaterial(m_gameMaterialTemplate);
}

void QD2_BezierBranchPolylineComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent_Template");
    QD2_BezierBranchComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent_Template");
    serializer->Serialize("gameMaterial", m_gameMaterial);
    serializer->Serialize("startTaperLength", m_startTaperLength);
    serializer->Serialize("endTaperLength", m_endTaperLength);
    serializer->Serialize("startWidth", m_startWidth);
    serializer->Serialize("width", m_width);
    serializer->Serialize("endWidth", m_endWidth);
    serializer->Serialize("startOffset", m_startOffset);
    serializer->Serialize("endOffset", m_endOffset);
    serializer->Serialize("segmentLength", m_segmentLength);
    serializer->Serialize("withPhantom", m_withPhantom);
    serializer->Serialize("updateInJob", m_updateInJob);
}

QD2_BezierBranchComponent* QD2_BezierBranchPolylineComponent_Template::createInstance() const
{
    return new QD2_BezierBranchPolylineComponent();
}

u32 QD2_BezierBranchPolylineComponent_Template::getInstanceClassCRC() const
{
    return QD2_BezierBranchPolylineComponent::GetClassCRCStatic();
}

bool QD2_BezierBranchPolylineComponent_Template::onTemplateLoaded(bool)
{
    if (m_segmentLength > 0.0f)
        m_invSegmentLength = 1.0f / m_segmentLength;
    else
    {
        ZOR_LOG_WARNING("[QD2_BezierBranchPolylineComponent_Template] segment length %f taken as 1",
                        static_cast<double>(m_segmentLength));
        m_invSegmentLength = 1.0f;
    }
    if (m_gameMaterial.isEmpty() || m_gameMaterialTemplate != nullptr)
        return true;
    m_gameMaterialTemplate = GameMaterialManager::requestGameMaterial(m_gameMaterial);
    return m_gameMaterialTemplate != nullptr;
}

void QD2_BezierBranchPolylineComponent_Template::onTemplateDelete(bool)
{
    if (m_gameMaterialTemplate != nullptr)
        GameMaterialManager::releaseGameMaterial(m_gameMaterialTemplate);
    m_gameMaterialTemplate = nullptr;
}

// ---- component

void QD2_BezierBranchPolylineComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent");
    QD2_BezierBranchComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent");
    serializer->Serialize("mode", m_mode);
}

const QD2_BezierBranchPolylineComponent_Template* QD2_BezierBranchPolylineComponent::getPolylineTemplate() const
{
    if (m_template == nullptr ||
        !m_template->IsClassCRC(QD2_BezierBranchPolylineComponent_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const QD2_BezierBranchPolylineComponent_Template*>(m_template);
}

void QD2_BezierBranchPolylineComponent::onLoaded()
{
    const QD2_BezierBranchPolylineComponent_Template* tpl = getPolylineTemplate();
    if (m_mode == Polyline_None || m_mode > Polyline_DoubleSided || tpl == nullptr || m_branch == nullptr)
    {
        if (m_mode > Polyline_DoubleSided)
            ZOR_LOG_WARNING("[QD2_BezierBranchPolylineComponent] unknown mode %u: no collision", m_mode);
        m_updateMode = UpdateMode_Now;
        m_hasPolyline = false;
        return;
    }
    m_updateMode = tpl->m_updateInJob ? UpdateMode_JobWhenAllowed : UpdateMode_Now;
    Actor* actor = m_branch->getActor();
    if (actor != nullptr)
        actor->setUpdateGroup(0);
    m_polyline.init(actor, this, tpl->m_withPhantom);

    // Segment count, clamped.
    const f32 span = (m_branch->getRestCurve().getTotalLength() - tpl->m_startOffset - tpl->m_endOffset) *
                     tpl->getInvSegmentLength();
    if (!(span >= 1.0f))
        m_segmentCount = 1;
    else
        m_segmentCount = Math::checkedFloatToInt<u32>(
            boundDataSteps(span, MaxSegments, actor != nullptr ? actor->getUserFriendly().cStr() : GetObjectClassName(),
                           "segmentLength segments"));
    const u32 n = m_segmentCount;

    u32 count = n + 1;
    if (m_mode == Polyline_Left)
        m_buildType = tpl->m_width == 0.0f ? 1 : 2;
    else if (m_mode == Polyline_Right)
        m_buildType = tpl->m_width == 0.0f ? 3 : 4;
    else if (tpl->m_width == 0.0f)
    {
        m_buildType = 5;
        count = 2 * n + 1;
    }
    else
    {
        const auto& nodes = m_branch->getNodes();
        const bool sharp =
            (!nodes.empty() && nodes[nodes.size() - 1].m_scale < QD2BranchPolylineDetail::SharpTipScale) ||
            (tpl->m_endTaperLength > 0.0f && tpl->m_endWidth < QD2BranchPolylineDetail::SharpEndWidth);
        m_buildType = sharp ? 7 : 6;
        count = sharp ? 2 * n + 2 : 2 * n + 3;
    }
    m_points.clear();
    if (!m_points.resize(count))
    {
        ZOR_LOG_ERROR("[QD2_BezierBranchPolylineComponent] no memory for %u points: no collision", count);
        m_updateMode = UpdateMode_Now;
        return;
    }
    for (u32 i = 0; i < count; ++i)
        m_points[i] = Vec2d::Zero();
    PolyLine& line = m_polyline.getPolyline();
    line.clear();
    for (u32 i = 0; i < count; ++i)
        line.addPoint(Vec2d::Zero());
    line.setRecomputePending();
    m_polyline.setGameMaterial(tpl->m_gameMaterial.getStringID());
    m_hasPolyline = true;
    m_forceUpdate = true;
}

void QD2_BezierBranchPolylineComponent::onFinalizeLoad()
{
    const QD2_BezierBranchPolylineComponent_Template* tpl = getPolylineTemplate();
    if (tpl == nullptr || tpl->getGameMaterialTemplate() == nullptr || m_branch == nullptr ||
        m_branch->getActor() == nullptr)
        return;
    if (const ResourceContainer* container = tpl->getGameMaterialTemplate()->getResourceContainer())
        m_branch->getActor()->getResourceContainer().addChild(container);
}

void QD2_BezierBranchPolylineComponent::onBecomeActive()
{
    if (m_hasPolyline)
        m_forceUpdate = true;
}

void QD2_BezierBranchPolylineComponent::onBecomeInactive()
{
    if (m_hasPolyline)
        m_polyline.deactivate();
}

void QD2_BezierBranchPolylineComponent::onEvent(Event* event)
{
    if (m_hasPolyline)
        m_polyline.onEvent(event);
}

bool QD2_BezierBranchPolylineComponent::canUpdateInJob() const
{
    if (!m_hasPolyline || m_branch == nullptr)
        return false;
    const bool work = m_forceUpdate || m_branch->hasFlag(QD2_BezierBranch::Flag_CurveChanged) ||
                      m_branch->hasFlag(QD2_BezierBranch::Flag_CursorChanged);
    return work && m_polyline.getUsers().empty();
}

void QD2_BezierBranchPolylineComponent::update(f32)
{
    if (!m_hasPolyline || m_branch == nullptr)
        return;
    if (m_forceUpdate || m_branch->hasFlag(QD2_BezierBranch::Flag_CurveChanged))
        m_pointsChanged = true;
    else
    {
        m_pointsChanged = m_branch->hasFlag(QD2_BezierBranch::Flag_CursorChanged);
        if (!m_pointsChanged)
        {
            m_forceUpdate = false;
            return;
        }
    }
    m_forceUpdate = false;
    computePoints();
    if (m_updateMode == UpdateMode_Now)
        setPoints();
}

void QD2_BezierBranchPolylineComponent::postJobUpdate(f32)
{
    if (m_hasPolyline && m_pointsChanged)
        setPoints();
}

f32 QD2_BezierBranchPolylineComponent::getCollisionLength() const
{
    const QD2_BezierBranchPolylineComponent_Template* tpl = getPolylineTemplate();
    if (tpl == nullptr || m_branch == nullptr)
        return 0.0f;
    return m_branch->getGrownLength() - tpl->m_startOffset - tpl->m_endOffset;
}

f32 QD2_BezierBranchPolylineComponent::interpolateWidth(f32 x, f32 l) const
{
    const QD2_BezierBranchPolylineComponent_Template* tpl = getPolylineTemplate();
    if (tpl == nullptr)
        return 0.0f;
    if (x < tpl->m_startTaperLength)
    {
        if (!(tpl->m_startTaperLength > 0.0f))
            return tpl->m_startWidth;
        return tpl->m_startWidth + x / tpl->m_startTaperLength * (tpl->m_width - tpl->m_startWidth);
    }
    if (x <= l - tpl->m_endTaperLength)
        return tpl->m_width;
    if (!(tpl->m_endTaperLength > 0.0f))
        return tpl->m_endWidth;
    return tpl->m_width + (1.0f - (l - x) / tpl->m_endTaperLength) * (tpl->m_endWidth - tpl->m_width);
}

void QD2_BezierBranchPolylineComponent::getPosAndNormalExtruded(u32& edgeIndex, u32& sampleIndex, f32 d, f32 l,
                                                                Vec2d& centre, Vec2d& normal) const
{
    const QD2_BezierBranchPolylineComponent_Template* tpl = getPolylineTemplate();
    const BezierCurve4<Vec3d>& curve = m_branch->getCurve();
    centre = m_branch->getPosExtrapolated(edgeIndex, sampleIndex, d);
    normal = Vec2d::Zero();
    if (curve.getNumEdges() == 0 || tpl == nullptr)
        return;
    // The direction where the point was taken: at the clamped distance.
    const f32 total = curve.getTotalLength();
    u32 e = 0;
    u32 s = 0;
    f32 t = 0.0f;
    if (d < 0.0f)
        curve.getEdgeAndTAtDistance(e, s, 0.0f, t);
    else if (d > total)
        curve.getEdgeAndTAtDistance(e, s, total, t);
    else
    {
        e = edgeIndex;
        s = sampleIndex;
        curve.getEdgeAndTAtDistance(e, s, d, t);
    }
    const Vec3d tangent = curve.getEdgeAt(e).getTangent(t);
    const f32 length = tangent.norm();
    const Vec2d u = length > 0.0f ? Vec2d(tangent.x, tangent.y) * (1.0f / length) : Vec2d::Zero();
    const f32 w = interpolateWidth(d - tpl->m_startOffset, l);
    normal = Vec2d(-u.y, u.x) * (w * m_branch->getScale(d) * 0.5f);
}

void QD2_BezierBranchPolylineComponent::computePoints()
{
    const QD2_BezierBranchPolylineComponent_Template* tpl = getPolylineTemplate();
    if (!m_hasPolyline || tpl == nullptr || m_branch == nullptr || m_segmentCount == 0)
        return;
    const u32 n = m_segmentCount;
    const f32 l = getCollisionLength();
    if (!(l >= static_cast<f32>(n) * MinSegmentLength))
    {
        m_valid = false;
        return;
    }
    m_valid = true;
    const f32 step = l / static_cast<f32>(n);
    u32 edgeIndex = 0;
    u32 sampleIndex = 0;
    const u32 last = m_points.size() - 1;
    for (u32 i = 0; i <= n; ++i)
    {
        const f32 d = i == 0 ? tpl->m_startOffset
                             : (i == n ? m_branch->getGrownLength() - tpl->m_endOffset
                                       : tpl->m_startOffset + static_cast<f32>(i) * step);
        switch (m_buildType)
        {
        case 1:
            m_points[i] = m_branch->getPosExtrapolated(edgeIndex, sampleIndex, d);
            break;
        case 3:
            m_points[n - i] = m_branch->getPosExtrapolated(edgeIndex, sampleIndex, d);
            break;
        case 5:
        {
            const Vec2d p = m_branch->getPosExtrapolated(edgeIndex, sampleIndex, d);
            m_points[i] = p;
            m_points[2 * n - i] = p;
            break;
        }
        default:
        {
            Vec2d c;
            Vec2d nrm;
            getPosAndNormalExtruded(edgeIndex, sampleIndex, d, l, c, nrm);
            if (m_buildType == 2)
                m_points[i] = c + nrm;
            else if (m_buildType == 4)
                m_points[n - i] = c - nrm;
            else if (m_buildType == 6)
            {
                if (i == 0)
                {
                    m_points[0] = c + nrm;
                    m_points[2 * n + 1] = c - nrm;
                    m_points[2 * n + 2] = c + nrm;
                }
                else if (i == n)
                {
                    m_points[n] = c + nrm;
                    m_points[n + 1] = c - nrm;
                }
                else
                {
                    m_points[i] = c + nrm;
                    m_points[2 * n + 1 - i] = c - nrm;
                }
            }
            else if (m_buildType == 7)
            {
                if (i == 0)
                {
                    m_points[0] = c + nrm;
                    m_points[2 * n] = c - nrm;
                    m_points[2 * n + 1] = c + nrm;
                }
                else if (i == n)
                    m_points[n] = c;
                else
                {
                    m_points[i] = c + nrm;
                    m_points[2 * n - i] = c - nrm;
                }
            }
            break;
        }
        }
    }
    (void)last;
}

void QD2_BezierBranchPolylineComponent::setPoints()
{
    if (!m_hasPolyline)
        return;
    if (!m_valid)
    {
        m_polyline.deactivate();
        return;
    }
    m_polyline.activate();
    PolyLine& line = m_polyline.getPolyline();
    const u32 count = m_points.size() < line.getPosCount() ? m_points.size() : line.getPosCount();
    for (u32 i = 0; i < count; ++i)
        line.setPosAt(m_points[i], i);
    line.setRecomputePending();
    m_polyline.update();
}

void QD2_BezierBranchPolylineComponent::setGameMaterial(const StringID& id)
{
    if (m_hasPolyline)
        m_polyline.setGameMaterial(id);
}

void QD2_BezierBranchPolylineComponent::resetGameMaterial()
{
    const QD2_BezierBranchPolylineComponent_Template* tpl = getPolylineTemplate();
    if (m_hasPolyline && tpl != nullptr)
        m_polyline.setGameMaterial(tpl->m_gameMaterial.getStringID());
}

void QD2_BezierBranchPolylineComponent::setGameMaterial(const StringID& id, f32 from, f32 to, bool bothSides,
                                                        bool backSide)
{
    if (!m_hasPolyline || m_segmentCount == 0)
        return;
    if (m_mode == Polyline_DoubleSided && (bothSides || backSide))
    {
        if (bothSides)
            setGameMaterialForward(id, from, to);
        setGameMaterialBackward(id, from, to);
        return;
    }
    setGameMaterialForward(id, from, to);
}

void QD2_BezierBranchPolylineComponent::setGameMaterialForward(const StringID& id, f32 from, f32 to)
{
    const QD2_BezierBranchPolylineComponent_Template* tpl = getPolylineTemplate();
    PolyPointList& points = m_polyline.getPolyline().getPointList();
    const u32 n = m_segmentCount;
    const f32 step = getCollisionLength() / static_cast<f32>(n);
    f32 start = tpl != nullptr ? tpl->m_startOffset : 0.0f;
    for (u32 i = 0; i < n && i < points.getPosCount(); ++i)
    {
        const f32 end = start + step;
        if (start < to && end > from)
            points.setGameMaterialAt(id, i);
        start = end;
    }
    if (m_buildType == 6 && n < points.getPosCount() && n > 0)
        points.setGameMaterialAt(points.m_points[n - 1].m_gameMaterial, n);
}

void QD2_BezierBranchPolylineComponent::setGameMaterialBackward(const StringID& id, f32 from, f32 to)
{
    PolyPointList& points = m_polyline.getPolyline().getPointList();
    const u32 n = m_segmentCount;
    const f32 l = getCollisionLength();
    const f32 step = l / static_cast<f32>(n);
    const u32 count = points.getPosCount();
    f32 h = l;
    for (u32 j = m_buildType == 6 ? n + 1 : n; j + 1 < count; ++j)
    {
        if (h > from && h - step < to)
            points.setGameMaterialAt(id, j);
        h -= step;
    }
    if (m_buildType == 6 && n + 1 < count)
        points.setGameMaterialAt(points.m_points[n + 1].m_gameMaterial, n);
}

u32 QD2_BezierBranchPolylineComponent::computePolylineEdgeToBranchNode(u32 edge) const
{
    if (m_branch == nullptr || m_segmentCount == 0)
        return 0;
    f32 f = static_cast<f32>(edge) / static_cast<f32>(m_segmentCount);
    if (f > 1.0f)
        f = 2.0f - f;
    const BezierCurve4<Vec3d>& curve = m_branch->getCurve();
    u32 edgeIndex = 0;
    u32 sampleIndex = 0;
    if (!curve.getEdgeIndexAtDistance(edgeIndex, sampleIndex, f * curve.getTotalLength()))
        return 0;
    return edgeIndex;
}
} // namespace ZOR
