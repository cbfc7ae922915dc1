#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierTreeRendererComponent.h"

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchBaseRendererComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierTreeComponent.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/scheduler/Scheduler.h"

namespace ZOR
{
// ---- template

void QD2_BezierTreeRendererComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    if (serializer->OpenGroup("curveRenderer"))
    {
        m_curveRenderer.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("tileIndex", m_tileIndex);
    serializer->Serialize("tileSteps", m_tileSteps);
    serializer->Serialize("startTileEndIndex", m_startTileEndIndex);
    serializer->Serialize("startTileEndLength", m_startTileEndLength);
    serializer->Serialize("tileEndIndex", m_tileEndIndex);
    serializer->Serialize("tileEndLength", m_tileEndLength);
    serializer->Serialize("atlasFrameStep", m_atlasFrameStep);
    serializer->Serialize("scaleTileWithLength", m_scaleTileWithLength);
    serializer->Serialize("uvFromTip", m_uvFromTip);
    serializer->Serialize("adaptiveUv", m_adaptiveUv);
    serializer->Serialize("uvScrollSpeed", m_uvScrollSpeed);
    serializer->Serialize("zOffset", m_zOffset);
}

void QD2_BezierTreeRendererComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    bool curveOk = true;
    if (!m_curveRendererLoaded)
    {
        curveOk = m_curveRenderer.onTemplateLoaded(getTemplateResources());
        m_curveRendererLoaded = true;
        if (!curveOk)
            ZOR_LOG_ERROR("[QD2_BezierTreeRendererComponent_Template] subdivision mode %u unknown",
                          static_cast<u32>(m_curveRenderer.m_divMode));
    }
    // Tile steps not above 0 would make the middle tile count infinite.
    if (m_tileSteps > 0.0f)
        m_tileStepsInv = 1.0f / m_tileSteps;
    else
    {
        ZOR_LOG_WARNING("[QD2_BezierTreeRendererComponent_Template] tile steps %f taken as 1",
                        static_cast<double>(m_tileSteps));
        m_tileSteps = 1.0f;
        m_tileStepsInv = 1.0f;
    }
    m_loaded = curveOk;
}

void QD2_BezierTreeRendererComponent_Template::onTemplateDelete(bool keep)
{
    if (m_curveRendererLoaded)
    {
        m_curveRenderer.onTemplateDelete(getTemplateResources());
        m_curveRendererLoaded = false;
    }
    m_loaded = false;
    GraphicComponent_Template::onTemplateDelete(keep);
}

// ---- component

void QD2_BezierTreeRendererComponent::JobDrawBranch::execute(bool)
{
    if (m_owner != nullptr)
        m_owner->fillContainer();
}

void QD2_BezierTreeRendererComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
}

const QD2_BezierTreeRendererComponent_Template* QD2_BezierTreeRendererComponent::getTreeRendererTemplate() const
{
    return getTemplateAs<QD2_BezierTreeRendererComponent_Template>();
}

void QD2_BezierTreeRendererComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    m_rootBranch = nullptr;
    m_rootRenderer = nullptr;
    if (m_actor != nullptr)
    {
        if (QD2_BezierTreeComponent* tree = m_actor->GetComponent<QD2_BezierTreeComponent>())
        {
            m_rootBranch = &tree->getRoot();
            m_rootRenderer = m_rootBranch->getComponent<QD2_BezierBranchBaseRendererComponent>();
        }
        else
            ZOR_LOG_WARNING("[QD2_BezierTreeRendererComponent] actor \"%s\" has no bezier tree: nothing drawn",
                            m_actor->getUserFriendly().cStr());
    }
    if (const QD2_BezierTreeRendererComponent_Template* tpl = getTreeRendererTemplate())
        m_curveRenderer.onLoaded(tpl->m_curveRenderer);
    m_drawJob.setOwnedByHolder(true);
    m_drawJob.m_owner = this;
}

const UVAtlas* QD2_BezierTreeRendererComponent::getAtlas() const
{
    const QD2_BezierTreeRendererComponent_Template* tpl = getTreeRendererTemplate();
    if (tpl == nullptr)
        return nullptr;
    const Texture* texture = tpl->m_curveRenderer.m_material.getTexture(TEXSET_ID_DIFFUSE);
    return texture != nullptr ? texture->getUVAtlas() : nullptr;
}

void QD2_BezierTreeRendererComponent::setRectangle(const UVAtlas& atlas, u32 index, vector<Vec2d>& out)
{
    out.clear();
    const vector<Vec2d>& uvs = atlas.getUVDataAt(static_cast<i32>(index)).getUVs();
    if (uvs.size() < 2)
        return;
    out.push_back(uvs[0]);
    out.push_back(uvs[1]);
}

void QD2_BezierTreeRendererComponent::onResourceLoaded()
{
    m_curveRenderer.getPatches().onResourceLoaded();
    m_dirty = true;
    const QD2_BezierTreeRendererComponent_Template* tpl = getTreeRendererTemplate();
    const UVAtlas* atlas = getAtlas();
    if (tpl == nullptr || atlas == nullptr)
        return;
    const u32 n = atlas->getEntryCount();
    if (tpl->m_tileIndex < n)
    {
        setRectangle(*atlas, tpl->m_tileIndex, m_tileUv);
        if (tpl->m_tileEndIndex < n && tpl->m_tileEndLength > 0.0f)
        {
            m_drawMode = DrawMode_TileEnd;
            setRectangle(*atlas, tpl->m_tileEndIndex, m_tileEndUv);
            if (tpl->m_startTileEndIndex < n && tpl->m_startTileEndLength > 0.0f)
            {
                m_drawMode = DrawMode_StartTileEnd;
                setRectangle(*atlas, tpl->m_startTileEndIndex, m_startTileEndUv);
            }
        }
    }
    else
    {
        // The animation carries on from its frame across a reload; the
        // rectangle is set at once so the tree has a V range before the
        // next update.
        m_drawMode = DrawMode_AnimatedTile;
        const u32 frame =
            m_atlasFrame >= 0.0f && m_atlasFrame < static_cast<f32>(n) ? static_cast<u32>(m_atlasFrame) : 0;
        setRectangle(*atlas, frame, m_tileUv);
    }
}

void QD2_BezierTreeRendererComponent::onUnloadResources()
{
    m_curveRenderer.getPatches().onUnloadResources();
}

void QD2_BezierTreeRendererComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    const QD2_BezierTreeRendererComponent_Template* tpl = getTreeRendererTemplate();
    if (tpl == nullptr)
        return;
    if (tpl->m_uvScrollSpeed != 0.0f)
    {
        m_uvScroll += tpl->m_uvScrollSpeed * dt;
        m_dirty = true;
    }
    if (m_drawMode == DrawMode_AnimatedTile)
    {
        const UVAtlas* atlas = getAtlas();
        const u32 n = atlas != nullptr ? atlas->getEntryCount() : 0;
        if (n > 0)
        {
            m_atlasFrame += tpl->m_atlasFrameStep;
            if (!(m_atlasFrame < static_cast<f32>(n)) || m_atlasFrame < 0.0f)
                m_atlasFrame = 0.0f;
            setRectangle(*atlas, static_cast<u32>(m_atlasFrame), m_tileUv);
            m_dirty = true;
        }
    }
    // The primitive's box (the fog manager's volume) is the actor's.
    if (m_actor != nullptr)
        m_primitiveParam.m_fogVolume = m_actor->getAABB();
}

void QD2_BezierTreeRendererComponent::batchPrimitives(const vector<View*>& views)
{
    // A renderer loaded before the tree finds the root's renderer once the
    // tree has built its branches.
    if (m_rootRenderer == nullptr && m_rootBranch != nullptr && m_rootBranch->isLoaded())
        m_rootRenderer = m_rootBranch->getComponent<QD2_BezierBranchBaseRendererComponent>();
    if (m_actor == nullptr || m_rootBranch == nullptr || m_rootRenderer == nullptr)
        return;
    const u16 changed = QD2_BezierBranch::Flag_CurveDirty | QD2_BezierBranch::Flag_CursorDirty;
    if (m_dirty || (m_rootBranch->getFlags() & changed) != 0)
    {
        m_dirty = false;
        m_rootBranch->resetDirtyFlags();
        if (Scheduler* scheduler = Scheduler::getSingleton())
            scheduler->pushJob(&m_drawJob);
        else
            m_drawJob.execute(true);
    }
    m_curveRenderer.getPatches().m_depthOffset = getDepthOffset();
    m_curveRenderer.draw(views, m_actor->getRef());
}

void QD2_BezierTreeRendererComponent::fillContainer()
{
    const QD2_BezierTreeRendererComponent_Template* tpl = getTreeRendererTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    BezierPatchContainer& patches = m_curveRenderer.getPatches();
    patches.setCommonParam(m_primitiveParam);
    patches.adjustZPassFilterFlag(m_primitiveParam.m_occludeInfo);
    patches.m_depth = m_actor->getDepth() + tpl->m_zOffset;
    m_curveRenderer.prepareDraw();
    ++m_rebuildCount;
    if (m_rootRenderer != nullptr)
        m_rootRenderer->draw(patches.m_material);
}
} // namespace ZOR
