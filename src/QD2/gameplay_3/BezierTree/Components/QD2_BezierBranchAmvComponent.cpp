#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchAmvComponent.h"

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchPolylineComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshVertexResource.h"
#include "engine/resources/ResourceContainer.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"

namespace ZOR
{
namespace QD2BranchAmvDetail
{
// A tangent at most this long has no direction.
using QD2BezierLengths::SmallLength;
} // namespace QD2BranchAmvDetail

using namespace QD2BranchAmvDetail;

// ---- template

QD2_BezierBranchAmvComponent_Template::~QD2_BezierBranchAmvComponent_Template()
{
    GameMaterialManager::releaseGameMaterialFrom(m_gameMaterialTemplate);
    GameMaterialManager::releaseGameMaterialFrom(m_mirroredGameMaterialTemplate);
}

void QD2_BezierBranchAmvComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent_Template");
    QD2_BezierBranchComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent_Template");
    serializer->Serialize("amvFile", m_amvFile);
    if (serializer->OpenGroup("material"))
    {
        m_material.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("gameMaterial", m_gameMaterial);
    serializer->Serialize("mirroredGameMaterial", m_mirroredGameMaterial);
    serializer->Serialize("minSpacing", m_minSpacing);
    serializer->Serialize("maxSpacing", m_maxSpacing);
    serializer->Serialize("zOffset", m_zOffset);
    serializer->Serialize("minScale", m_minScale);
    serializer->Serialize("maxScale", m_maxScale);
    serializer->Serialize("firstAnim", m_firstAnim);
    serializer->Serialize("lastAnim", m_lastAnim);
    serializer->Serialize("widthStartLength", m_widthStartLength);
    serializer->Serialize("widthEndLength", m_widthEndLength);
    serializer->Serialize("startWidthMin", m_startWidthMin);
    serializer->Serialize("startWidthMax", m_startWidthMax);
    serializer->Serialize("midWidthMin", m_midWidthMin);
    serializer->Serialize("midWidthMax", m_midWidthMax);
    serializer->Serialize("endWidthMin", m_endWidthMin);
    serializer->Serialize("endWidthMax", m_endWidthMax);
    serializer->Serialize("startMargin", m_startMargin);
    serializer->Serialize("endMargin", m_endMargin);
}

QD2_BezierBranchComponent* QD2_BezierBranchAmvComponent_Template::createInstance() const
{
    return new QD2_BezierBranchAmvComponent();
}

u32 QD2_BezierBranchAmvComponent_Template::getInstanceClassCRC() const
{
    return QD2_BezierBranchAmvComponent::GetClassCRCStatic();
}

bool QD2_BezierBranchAmvComponent_Template::onTemplateLoaded(bool)
{
    ResourceContainer* resources = getTemplateResources();
    if (resources != nullptr && !m_amvFile.isEmpty() && !m_amvResource.isValid())
        m_amvResource = resources->addResourceFromFile(Resource::ResourceType_AnimMeshVertex, m_amvFile);
    if (!m_materialLoaded)
    {
        m_material.onLoaded(resources);
        m_materialLoaded = true;
    }
    AnimManager* manager = AnimManager::getptr();
    if (manager != nullptr && m_amvId == InvalidAmvId)
        m_amvId = manager->getAnimMeshVertexIdFromMaterial(m_material);
    bool ok = true;
    if (!m_gameMaterial.isEmpty() && m_gameMaterialTemplate == nullptr)
        ok = GameMaterialManager::requestGameMaterialInto(m_gameMaterial, m_gameMaterialTemplate,
                                                          "QD2_BezierBranchAmvComponent_Template") &&
             ok;
    if (!m_mirroredGameMaterial.isEmpty() && m_mirroredGameMaterialTemplate == nullptr)
        ok = GameMaterialManager::requestGameMaterialInto(m_mirroredGameMaterial, m_mirroredGameMaterialTemplate,
                                                          "QD2_BezierBranchAmvComponent_Template") &&
             ok;
    return ok;
}

void QD2_BezierBranchAmvComponent_Template::onTemplateDelete(bool)
{
    ResourceContainer* resources = getTemplateResources();
    if (m_materialLoaded)
    {
        m_material.onUnLoaded(resources);
        m_materialLoaded = false;
    }
    GameMaterialManager::releaseGameMaterialFrom(m_gameMaterialTemplate);
    GameMaterialManager::releaseGameMaterialFrom(m_mirroredGameMaterialTemplate);
    if (m_amvId != InvalidAmvId)
    {
        if (AnimManager* manager = AnimManager::getptr())
            manager->releaseAnimMeshVertexId(m_amvId);
    }
    m_amvId = InvalidAmvId;
    // The file stays in the container it was added to: it goes with the
    // actor template's resources.
}

const AnimMeshVertex* QD2_BezierBranchAmvComponent_Template::getAnimMeshVertex() const
{
    const Resource* resource = m_amvResource.getResource();
    if (resource == nullptr || resource->getType() != Resource::ResourceType_AnimMeshVertex)
        return nullptr;
    return static_cast<const AnimMeshVertexResource*>(resource)->getMeshVertex();
}

void QD2_BezierBranchAmvComponent_Template::interpolateWidth(f32 x, f32 length, f32& widthMin, f32& widthMax) const
{
    const f32 ls = m_widthStartLength;
    const f32 le = m_widthEndLength;
    if (x < ls)
    {
        const f32 r = ls > 0.0f ? x / ls : 0.0f;
        widthMin = m_startWidthMin + r * (m_midWidthMin - m_startWidthMin);
        widthMax = m_startWidthMax + r * (m_midWidthMax - m_startWidthMax);
    }
    else if (x <= length - le)
    {
        widthMin = m_midWidthMin;
        widthMax = m_midWidthMax;
    }
    else if (le > 0.0f)
    {
        const f32 r = 1.0f - (length - x) / le;
        widthMin = m_midWidthMin + r * (m_endWidthMin - m_midWidthMin);
        widthMax = m_midWidthMax + r * (m_endWidthMax - m_midWidthMax);
    }
    else
    {
        widthMin = m_endWidthMin;
        widthMax = m_endWidthMax;
    }
}

// ---- component

void QD2_BezierBranchAmvComponent::Zone::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("start", m_start);
    serializer->Serialize("end", m_end);
}

QD2_BezierBranchAmvComponent::QD2_BezierBranchAmvComponent() : m_rng(Seeder::getSharedSeeder().getU32())
{
    m_updateMode = UpdateMode_Job;
}

void QD2_BezierBranchAmvComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent");
    QD2_BezierBranchComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent");
    serializer->Serialize("flipped", m_flipped);
    serializer->Serialize("zones", m_zones, flags);
}

const QD2_BezierBranchAmvComponent_Template* QD2_BezierBranchAmvComponent::getAmvTemplate() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(QD2_BezierBranchAmvComponent_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const QD2_BezierBranchAmvComponent_Template*>(m_template);
}

bool QD2_BezierBranchAmvComponent::isMirrored() const
{
    const Actor* actor = m_branch != nullptr ? m_branch->getActor() : nullptr;
    const bool actorFlipped = actor != nullptr && actor->isFlipped();
    return actorFlipped != m_flipped;
}

u32 QD2_BezierBranchAmvComponent::frameCount(const AnimMeshVertex* data, u32 anim)
{
    if (data == nullptr || anim >= data->m_animFrames.size())
        return 0;
    return data->m_animFrames[anim].size();
}

void QD2_BezierBranchAmvComponent::onLoaded()
{
    m_polyline = m_branch != nullptr ? m_branch->getComponent<QD2_BezierBranchPolylineComponent>() : nullptr;
    initAnimDatas();
}

void QD2_BezierBranchAmvComponent::onFinalizeLoad()
{
    const QD2_BezierBranchAmvComponent_Template* tpl = getAmvTemplate();
    Actor* actor = m_branch != nullptr ? m_branch->getActor() : nullptr;
    if (tpl == nullptr || actor == nullptr)
        return;
    for (const GameMaterial_Template* material :
         {tpl->getGameMaterialTemplate(), tpl->getMirroredGameMaterialTemplate()})
    {
        if (material == nullptr)
            continue;
        if (const ResourceContainer* container = material->getResourceContainer())
            actor->getResourceContainer().addChild(container);
    }
}

void QD2_BezierBranchAmvComponent::onResourceReady()
{
    initAnims();
}

void QD2_BezierBranchAmvComponent::initAnimDatas()
{
    m_anims.clear();
    const QD2_BezierBranchAmvComponent_Template* tpl = getAmvTemplate();
    if (tpl == nullptr || m_branch == nullptr || m_zones.empty())
        return;
    const f32 rest = m_branch->getRestCurve().getTotalLength();
    if (!(rest > 0.0f))
    {
        ZOR_LOG_WARNING("[QD2_BezierBranchAmvComponent] branch without length: no instance placed");
        return;
    }
    const f32 a = tpl->m_minSpacing / rest;
    const f32 b = tpl->m_maxSpacing / rest;
    const f32 span = rest - tpl->m_startMargin - tpl->m_endMargin;
    // Spacings of which no draw can give a positive step would place
    // instances for ever; one that only some draws leave short of moving on
    // walks on (the instance bound ends a walk that never arrives).
    const bool advances = a > 0.0f || b > 0.0f;
    bool stalled = false;
    for (const Zone& zone : m_zones)
    {
        f32 p = zone.m_start / rest;
        p = p > 0.0f ? p : 0.0f;
        f32 end = zone.m_end / rest;
        end = end < 1.0f ? end : 1.0f;
        for (;;)
        {
            if (m_anims.size() >= MaxInstances)
            {
                ZOR_LOG_WARNING("[QD2_BezierBranchAmvComponent] more than %u instances: the rest are left out",
                                MaxInstances);
                return;
            }
            AnimData data;
            data.m_pos = p;
            f32 w1 = 0.0f;
            f32 w2 = 0.0f;
            tpl->interpolateWidth(p * rest - tpl->m_startMargin, span, w1, w2);
            const f32 f1 = Seeder::unitFloatFromState(m_rng.getU32());
            const f32 f2 = Seeder::unitFloatFromState(m_rng.getU32());
            const f32 f3 = Seeder::unitFloatFromState(m_rng.getU32());
            data.m_sideOffset = (w1 + (w2 - w1) * f1) * 0.5f;
            data.m_scale = tpl->m_minScale + (tpl->m_maxScale - tpl->m_minScale) * f2;
            m_anims.push_back(data);
            if (!advances)
            {
                stalled = true;
                break;
            }
            p += a + (b - a) * f3;
            if (p >= end)
                break;
        }
    }
    if (stalled)
        ZOR_LOG_WARNING("[QD2_BezierBranchAmvComponent] spacing %f..%f does not advance: one instance per zone",
                        static_cast<double>(tpl->m_minSpacing), static_cast<double>(tpl->m_maxSpacing));
}

void QD2_BezierBranchAmvComponent::initAnims()
{
    const QD2_BezierBranchAmvComponent_Template* tpl = getAmvTemplate();
    m_instances.resize(m_anims.size());
    if (tpl == nullptr)
        return;
    const AnimMeshVertex* data = tpl->getAnimMeshVertex();
    const u32 animCount = data != nullptr ? data->getAnimCount() : 0;
    bool outside = false;
    for (SingleAnimDataRuntime& instance : m_instances)
    {
        u32 anim = tpl->m_firstAnim;
        if (tpl->m_lastAnim != tpl->m_firstAnim)
        {
            u32 n = tpl->m_lastAnim - tpl->m_firstAnim;
            if (tpl->m_lastAnim != 0xFFFFFFFFu)
                n += 1;
            const u32 x = m_rng.getU32();
            anim = tpl->m_firstAnim + (n != 0 ? x % n : x);
        }
        // An animation the file does not have has no frames (its count is
        // never read past the file's table).
        if (data != nullptr && anim >= animCount)
            outside = true;
        instance.setAnim(anim);
        const u32 frames = frameCount(data, anim);
        const u32 x = m_rng.getU32();
        instance.m_frame = frames != 0 ? x % frames : x;
    }
    if (outside)
        ZOR_LOG_WARNING("[QD2_BezierBranchAmvComponent] animations %u..%u pass the file's %u: those have no frames",
                        tpl->m_firstAnim, tpl->m_lastAnim, animCount);
}

void QD2_BezierBranchAmvComponent::update(f32)
{
    if (m_instances.empty() || m_branch == nullptr)
        return;
    const QD2_BezierBranchAmvComponent_Template* tpl = getAmvTemplate();
    if (tpl == nullptr)
        return;
    const AnimMeshVertex* data = tpl->getAnimMeshVertex();
    const f32 sign = isMirrored() ? -1.0f : 1.0f;
    const Actor* actor = m_branch->getActor();
    const bool actorFlipped = actor != nullptr && actor->isFlipped();
    const f32 length = m_branch->getCurve().getTotalLength();
    const u32 count = m_instances.size() < m_anims.size() ? m_instances.size() : m_anims.size();
    for (u32 i = 0; i < count; ++i)
    {
        SingleAnimDataRuntime& instance = m_instances[i];
        const AnimData& anim = m_anims[i];
        const u32 frames = frameCount(data, instance.m_anim);
        instance.m_frame = frames != 0 ? (instance.m_frame + 1) % frames : instance.m_frame + 1;
        const f32 d = anim.m_pos * length;
        Vec3d p;
        Vec2d dir;
        m_branch->getPosDirExtruded(d, 0.0f, p, dir);
        Vec2d t(dir.x * sign, dir.y * sign);
        if (!(t.norm() > SmallLength))
            t = Vec2d::Zero();
        const f32 s = m_branch->getScale(d);
        const Vec3d pos(p.x - t.y * s * anim.m_sideOffset, p.y + t.x * s * anim.m_sideOffset, p.z + tpl->m_zOffset);
        instance.m_transform.setFrom(pos, t, Vec2d(s * anim.m_scale, s * anim.m_scale), actorFlipped);
    }
}

void QD2_BezierBranchAmvComponent::postJobUpdate(f32)
{
    updatePolylineMaterial();
}

void QD2_BezierBranchAmvComponent::updatePolylineMaterial()
{
    const QD2_BezierBranchAmvComponent_Template* tpl = getAmvTemplate();
    if (m_polyline == nullptr || tpl == nullptr)
        return;
    const bool mirrored = isMirrored();
    const Path* path = nullptr;
    if (mirrored && tpl->getMirroredGameMaterialTemplate() != nullptr)
        path = &tpl->m_mirroredGameMaterial;
    else if (tpl->getGameMaterialTemplate() != nullptr)
        path = &tpl->m_gameMaterial;
    if (path == nullptr)
        return;
    m_polyline->resetGameMaterial();
    for (const Zone& zone : m_zones)
        m_polyline->setGameMaterial(path->getStringID(), zone.m_start, zone.m_end, false, mirrored);
}
} // namespace ZOR
