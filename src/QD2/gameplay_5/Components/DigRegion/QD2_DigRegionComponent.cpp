#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionManager.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/DRCInteractManager.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace DigRegionDetail
{
template <typename T>
void serializeDigGroup(CSerializerObject* serializer, const char* name, T& record, u32 flags)
{
    if (serializer->OpenGroup(name))
    {
        record.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

// Truncation toward zero of a grid coordinate, kept inside the i32 range.
i32 truncCoord(f32 v)
{
    return Math::checkedFloatToInt<i32>(std::clamp(v, -1073741824.0f, 1073741824.0f), -1073741824);
}

bool hasTexture(const GFXMaterialSerializable& material)
{
    const GFXMaterialTexturePathSet& set = material.getTexturePathSet();
    for (const Path& path : set.m_paths)
        if (!path.isEmpty())
            return true;
    return false;
}
} // namespace DigRegionDetail

using DigRegionDetail::truncCoord;

// ---- records

void QD2_DigParamUV::init(const Vec2d& actorPos)
{
    if (relativeToActor)
    {
        uOrigin = actorPos.x - offset.x;
        vOrigin = offset.y - actorPos.y;
    }
    else
    {
        uOrigin = -offset.x;
        vOrigin = offset.y;
    }
    invScaleX = scale.x != 0.0f ? 1.0f / scale.x : 0.0f;
    invScaleY = scale.y != 0.0f ? 1.0f / scale.y : 0.0f;
}

void QD2_DigParamUV::Serialize(CSerializerObject* serializer, u32)
{
    serializer->Serialize("relativeToActor", relativeToActor);
    serializer->Serialize("offset", offset);
    serializer->Serialize("scale", scale);
}

void QD2_DigBorder::Serialize(CSerializerObject* serializer, u32)
{
    serializer->Serialize("tileAspect", tileAspect);
    serializer->Serialize("width", width);
    serializer->Serialize("innerRatio", innerRatio);
    serializer->Serialize("mainTilesPerRepeat", mainTilesPerRepeat);
    serializer->Serialize("cornerTilesPerRepeat", cornerTilesPerRepeat);
}

// ---- template

QD2_DigRegionComponent_Template::~QD2_DigRegionComponent_Template()
{
    GameMaterialManager::releaseGameMaterialFrom(m_gameMaterialTemplate);
}

void QD2_DigRegionComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    using DigRegionDetail::serializeDigGroup;
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializeDigGroup(serializer, "holeMaterial", m_holeMaterial, flags);
    serializeDigGroup(serializer, "solidMaterial", m_solidMaterial, flags);
    serializeDigGroup(serializer, "borderMaterial", m_borderMaterial, flags);
    serializer->Serialize("gameMaterial", m_gameMaterial);
    serializer->Serialize("digSoundFx", m_digSoundFx);
    serializer->Serialize("fillSoundFx", m_fillSoundFx);
    serializer->Serialize("fillEndFx", m_fillEndFx);
    serializer->Serialize("reservedFx", m_reservedFx);
    serializer->Serialize("digSoundDuration", m_digSoundDuration);
    serializer->Serialize("alertSoundFx", m_alertSoundFx);
    serializer->Serialize("alertSoundDuration", m_alertSoundDuration);
    serializer->Serialize("emptiedParticlesFx", m_emptiedParticlesFx);
    serializer->Serialize("filledParticlesFx", m_filledParticlesFx);
    serializeDigGroup(serializer, "border", m_border, flags);
    serializer->Serialize("drawLevelsOutward", m_drawLevelsOutward);
    serializer->Serialize("extremityMode", m_extremityMode);
    serializer->Serialize("initialCapOffset", m_initialCapOffset);
    serializer->Serialize("cutCapOffset", m_cutCapOffset);
    serializer->Serialize("mergeRunLength", m_mergeRunLength);
    serializer->Serialize("reservedVector", m_reservedVector);
    serializer->Serialize("reservedScaleA", m_reservedScaleA);
    serializer->Serialize("reservedScaleB", m_reservedScaleB);
    serializer->Serialize("reservedCount", m_reservedCount);
}

void QD2_DigRegionComponent_Template::onTemplateLoaded(bool hotReload)
{
    ActorComponent_Template::onTemplateLoaded(hotReload);
    // A game material that cannot be obtained is logged by its request; the
    // region goes on without one.
    static_cast<void>(loadResources());
}

bool QD2_DigRegionComponent_Template::loadResources()
{
    ResourceContainer* resources = m_actorTemplate != nullptr ? m_actorTemplate->getResourceContainer() : nullptr;
    if (!m_materialsLoaded)
    {
        for (GFXMaterialSerializable* material : {&m_holeMaterial, &m_solidMaterial, &m_borderMaterial})
            if (DigRegionDetail::hasTexture(*material))
                material->onLoaded(resources);
        m_materialsLoaded = true;
    }
    const bool ok =
        GameMaterialManager::requestGameMaterialInto(m_gameMaterial, m_gameMaterialTemplate, "QD2_DigRegionComponent");
    initTemplateParams();
    return ok;
}

void QD2_DigRegionComponent_Template::onTemplateDelete(bool hotReload)
{
    if (m_materialsLoaded)
    {
        ResourceContainer* resources = m_actorTemplate != nullptr ? m_actorTemplate->getResourceContainer() : nullptr;
        for (GFXMaterialSerializable* material : {&m_holeMaterial, &m_solidMaterial, &m_borderMaterial})
            if (DigRegionDetail::hasTexture(*material))
                material->onUnLoaded(resources);
        m_materialsLoaded = false;
    }
    GameMaterialManager::releaseGameMaterialFrom(m_gameMaterialTemplate);
    ActorComponent_Template::onTemplateDelete(hotReload);
}

void QD2_DigRegionComponent_Template::initTemplateParams()
{
    initBorder(m_border);
    if (m_extremityMode)
    {
        m_initialCapLength = m_initialCapOffset * m_border.cornerTileLength;
        m_cutCapLength = m_cutCapOffset * m_border.cornerTileLength;
    }
}

void QD2_DigRegionComponent_Template::initBorder(Border& border) const
{
    border.tileAspect = std::max(border.tileAspect, 1.0f);
    border.innerRatio = std::min(std::max(border.innerRatio, 0.0f), 1.0f);
    const f32 w = border.width;
    border.widthSq = w * w;
    border.outerOffset = w * (1.0f - border.innerRatio);
    border.repeatLength = 2.0f * w * border.tileAspect;
    border.invRepeatLength = 1.0f / border.repeatLength;
    border.mainTileU = 1.0f / border.mainTilesPerRepeat;
    border.mainV0 = 0.5f;
    border.mainV1 = 0.0f;
    border.minStartTileU = border.mainTileU * (m_extremityMode ? 0.5f : 0.65f);
    border.cornerTileU = 1.0f / border.cornerTilesPerRepeat;
    border.cornerTileLength = border.repeatLength * border.cornerTileU;
    border.minCornerTileU = border.cornerTileU * 0.6f;
    border.cornerV0 = 1.0f;
    border.cornerV1 = 0.5f;
}

// ---- component

QD2_DigRegionComponent::QD2_DigRegionComponent()
{
    // An effect starts a few generators.
    m_generatorScratch.reserve(8);
}

QD2_DigRegionComponent::~QD2_DigRegionComponent()
{
    unregisterObject();
    deleteCollisionList();
    clearComputedMesh();
}

void QD2_DigRegionComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
    {
        using DigRegionDetail::serializeDigGroup;
        serializer->Serialize("cols", m_cols);
        serializer->Serialize("rows", m_rows);
        serializer->Serialize("reachCells", m_reachCells);
        serializer->Serialize("lightDir", m_lightDir);
        serializer->Serialize("mergeRunLength", m_mergeRunLength);
        serializer->Serialize("bevelLength", m_bevelLength);
        serializer->Serialize("smoothTolerance", m_smoothTolerance);
        serializer->Serialize("minIsletSize", m_minIsletSize);
        serializer->Serialize("buildCollision", m_buildCollision);
        serializer->Serialize("lightAngle", m_lightAngle);
        serializer->Serialize("width", m_width);
        serializer->Serialize("height", m_height);
        serializer->Serialize("cellSize", m_cellSize);
        serializer->Serialize("insetRatio", m_insetRatio);
        serializer->Serialize("particleSpacing", m_particleSpacing);
        serializer->Serialize("particlesPerFrame", m_particlesPerFrame);
        serializer->Serialize("regenSpeed", m_regenSpeed);
        serializer->Serialize("regenBaseDelay", m_regenBaseDelay);
        serializer->Serialize("regenFalloffDelay", m_regenFalloffDelay);
        serializer->Serialize("regenRampLength", m_regenRampLength);
        serializer->Serialize("reservedRegen", m_reservedRegen);
        serializeDigGroup(serializer, "solidUV", m_solidUV, flags);
        serializeDigGroup(serializer, "holeUV", m_holeUV, flags);
        serializer->Serialize("reachLength", m_reachLength);
        serializer->Serialize("inverted", m_inverted);
        serializeDigGroup(serializer, "primitiveParam", m_primitiveParam, flags);
        serializer->Serialize("listenTouchInteract", m_listenTouchInteract);
    }
    serializer->Serialize("playerDigEnabled", m_playerDigEnabled);
}

const QD2_DigRegionComponent_Template* QD2_DigRegionComponent::getTemplate() const
{
    return getTemplateAs<QD2_DigRegionComponent_Template>();
}

bool QD2_DigRegionComponent::isExtremityMode() const
{
    const QD2_DigRegionComponent_Template* tpl = getTemplate();
    return tpl != nullptr && tpl->m_extremityMode;
}

void QD2_DigRegionComponent::onActorLoaded(Pickable::HotReloadType)
{
    m_fxController = m_actor != nullptr ? m_actor->GetComponent<FXControllerComponent>() : nullptr;
    if (m_actor != nullptr)
        m_actor->setUpdateGroup(0);
    initMeshList();
    initParams();
    updateTransform();
    initGridFromDigFriezes();
    if (m_actor != nullptr)
    {
        m_actor->registerEvent(EventStickOnPolyline::GetClassCRCStatic(), this);
        if (m_listenTouchInteract)
            m_actor->registerEvent(EventDRCInteract::GetClassCRCStatic(), this);
        m_actor->registerEvent(EventDiggingGeneration::GetClassCRCStatic(), this);
    }
}

void QD2_DigRegionComponent::onBecomeActive()
{
    registerObject();
    registerPhysic();
}

void QD2_DigRegionComponent::onBecomeInactive()
{
    unregisterObject();
    unregisterPhysic();
    stopSounds();
    clearParticlePools();
}

void QD2_DigRegionComponent::onPosChanged(const Vec3d& oldPos, const Vec3d& newPos)
{
    ActorComponent::onPosChanged(oldPos, newPos);
    updateTransform();
    recomputeData(getBorder());
    if (isExtremityMode())
    {
        // The ends as they now lie are the ones the strip was built with.
        setExtremityPosInit();
        recomputeData(getBorder());
    }
}

void QD2_DigRegionComponent::updateTransform()
{
    updateXf();
    initUvParams();
    transformMesh();
    updateAABB();
}

void QD2_DigRegionComponent::registerObject()
{
    if ((m_dirtyFlags & Dirty_Registered) != 0)
        return;
    m_dirtyFlags |= Dirty_Registered;
    if (DRCInteractManager::ms_instance != nullptr && m_actor != nullptr)
        DRCInteractManager::ms_instance->registerActor(m_actor, 0);
    if (QD2_DigRegionManager* manager = QD2_DigRegionManager::getptr())
        manager->registerDigRegion(this);
}

void QD2_DigRegionComponent::unregisterObject()
{
    if ((m_dirtyFlags & Dirty_Registered) == 0)
        return;
    clearDirtyFlags(Dirty_Registered);
    if (DRCInteractManager::ms_instance != nullptr && m_actor != nullptr)
        DRCInteractManager::ms_instance->unregisterActor(m_actor);
    if (QD2_DigRegionManager* manager = QD2_DigRegionManager::getptr())
        manager->unregisterDigRegion(this);
}

Vec2d QD2_DigRegionComponent::actorScale() const
{
    return m_actor != nullptr ? m_actor->getScale() : Vec2d(1.0f, 1.0f);
}

// ---- grid

void QD2_DigRegionComponent::initParams()
{
    m_minIsletSize = std::max(m_minIsletSize, 0.0f);
    if (!(m_width >= 1.0f))
        m_width = 1.0f;
    if (!(m_height >= 1.0f))
        m_height = 1.0f;
    if (!(m_cellSize >= 0.1f))
        m_cellSize = 0.1f;
    m_cellSize = std::min(m_cellSize, 1.0f);
    const f32 g = 0.001f / m_cellSize;
    m_insetRatio = std::min(std::max(m_insetRatio, g), 0.5f - g);

    // The quotients are floats (20 / 0.1 gives 20 columns, where a double
    // quotient gives 19.9999997); the counts are sized in 64 bits, so a huge
    // width or height is refused, not wrapped.
    const f64 colsF = static_cast<f64>(m_width / m_cellSize);
    const f64 rowsF = static_cast<f64>(m_height / m_cellSize);
    const f64 cap = static_cast<f64>(k_maxCellCount);
    const u64 cols = colsF <= 3.0 ? 3u : Math::checkedFloatToInt<u64>(std::min(colsF, cap + 1.0));
    const u64 rows = rowsF <= 3.0 ? 3u : Math::checkedFloatToInt<u64>(std::min(rowsF, cap + 1.0));
    const u64 cells = cols * rows;
    if (!checkDataCount(cells, static_cast<u32>(k_maxCellCount),
                        m_actor != nullptr ? m_actor->getUserFriendly().cStr() : GetObjectClassName(),
                        "width x height cells"))
    {
        // The region has no cells.
        m_cols = 0;
        m_rows = 0;
    }
    else
    {
        m_cols = static_cast<u32>(cols);
        m_rows = static_cast<u32>(rows);
    }

    m_reachLength = std::max(m_reachLength, m_cellSize);
    const Vec2d scale = actorScale();
    const f32 s = (scale.x + scale.y) * 0.5f;
    const f32 reach = s != 0.0f ? m_reachLength / m_cellSize / s : 0.0f;
    m_reachCells = truncCoord(reach);

    resetGrid();
    const Vec2d pos = m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
    m_solidUV.init(pos);
    m_holeUV.init(pos);
    m_lightDir = Vec2d(std::cos(m_lightAngle.ToRadians()), std::sin(m_lightAngle.ToRadians()));
    initMergeCount();
    applyGFXPrimitiveParam();

    m_particleSpacing = std::max(m_particleSpacing, m_cellSize);
    const f32 spacing = m_particleSpacing / m_cellSize;
    // std::max and std::min let a NaN spacing (from data) through: it is one
    // cell.
    m_particleSpacingCells = spacing <= 1.0f ? 1u : Math::checkedFloatToInt<u32>(std::min(spacing, 1073741824.0f), 1u);
    m_emitPeriod = m_particlesPerFrame < 1 ? 100000.0f : (1.0f / 60.0f) / static_cast<f32>(m_particlesPerFrame);
}

void QD2_DigRegionComponent::updateXf()
{
    Vec2d pos(0.0f, 0.0f);
    Vec2d scale(1.0f, 1.0f);
    f32 angle = 0.0f;
    bool flip = false;
    if (m_actor != nullptr)
    {
        pos = m_actor->get2DPos();
        scale = m_actor->getScale();
        angle = m_actor->getAngle();
        flip = m_actor->isFlipped();
    }
    const Vec2d dir(std::cos(angle), std::sin(angle));
    m_localToWorld.setFrom(pos, dir, scale, flip);
    m_gridToWorld.setFrom(pos, dir, scale * m_cellSize, flip);
}

void QD2_DigRegionComponent::resetGrid()
{
    const u32 count = m_cols * m_rows; // bounded by initParams
    // Resized, not rebuilt: a reset refills the earth but leaves the
    // protection bits (and the dig angle) of the cells it keeps alone.
    if (!m_grid.resize(count, BoxDatas()) || !m_lastParticleRow.resize(m_cols, 0))
    {
        ZOR_LOG_ERROR("QD2_DigRegionComponent: no memory for a %u x %u grid", m_cols, m_rows);
        m_grid.clear();
        m_lastParticleRow.clear();
        m_cols = 0;
        m_rows = 0;
    }
    m_cellCount = m_cols * m_rows;
    initBoxRegeneration();
    for (BoxDatas& cell : m_grid)
        cell.flags = static_cast<u8>((cell.flags & ~(BoxDatas::Locked | BoxDatas::Changed)) | BoxDatas::Solid);
    if (m_cellCount == 0)
        return;
    for (u32 c = 0; c < m_cols; ++c)
    {
        m_grid[cellIndex(c, 0)].flags &= static_cast<u8>(~BoxDatas::Solid);
        m_grid[cellIndex(c, m_rows - 1)].flags &= static_cast<u8>(~BoxDatas::Solid);
    }
    for (u32 r = 0; r < m_rows; ++r)
    {
        m_grid[cellIndex(0, r)].flags &= static_cast<u8>(~BoxDatas::Solid);
        m_grid[cellIndex(m_cols - 1, r)].flags &= static_cast<u8>(~BoxDatas::Solid);
    }
}

const QD2_DigBoxDatas* QD2_DigRegionComponent::getCell(u32 col, u32 row) const
{
    return col < m_cols && row < m_rows ? &m_grid[cellIndex(col, row)] : nullptr;
}

QD2_DigBoxDatas* QD2_DigRegionComponent::getCell(u32 col, u32 row)
{
    return col < m_cols && row < m_rows ? &m_grid[cellIndex(col, row)] : nullptr;
}

bool QD2_DigRegionComponent::isCellSolid(u32 col, u32 row) const
{
    const BoxDatas* cell = getCell(col, row);
    return cell != nullptr && cell->isSolid();
}

void QD2_DigRegionComponent::setCellSolid(u32 col, u32 row, bool solid)
{
    if (BoxDatas* cell = getCell(col, row))
        cell->flags = static_cast<u8>(solid ? (cell->flags | BoxDatas::Solid) : (cell->flags & ~BoxDatas::Solid));
}

Vec2d QD2_DigRegionComponent::inverseTransformPos(const Transform2d& xf, const Vec2d& world)
{
    const Vec2d d = world - xf.m_pos;
    const Vec2d& a = xf.m_rot.m_xAxis;
    const Vec2d& b = xf.m_rot.m_yAxis;
    const f32 la = a.sqrnorm();
    const f32 lb = b.sqrnorm();
    if (la < 1e-5f || lb < 1e-5f)
        return Vec2d(0.0f, 0.0f);
    return Vec2d(d.dot(a) / la, d.dot(b) / lb);
}

bool QD2_DigRegionComponent::getGridCoordFromGlobalPos(const Vec2d& world, Vec2d& gridOut) const
{
    gridOut = inverseTransformPos(m_gridToWorld, world);
    return !(gridOut.x < 0.0f || gridOut.x >= static_cast<f32>(m_cols) || gridOut.y < 0.0f ||
             gridOut.y >= static_cast<f32>(m_rows)) &&
           std::isfinite(gridOut.x) && std::isfinite(gridOut.y);
}

bool QD2_DigRegionComponent::getRowColFromGridCoord(const Vec2d& grid, i32& col, i32& row, u32 mode) const
{
    col = truncCoord(grid.x);
    row = truncCoord(grid.y);
    if (mode == Clamp_Corners && m_cols > 0 && m_rows > 0)
    {
        col = std::min(std::max(col, 0), static_cast<i32>(m_cols) - 1);
        row = std::min(std::max(row, 0), static_cast<i32>(m_rows) - 1);
    }
    return static_cast<u32>(col) < m_cols && static_cast<u32>(row) < m_rows;
}

f32 QD2_DigRegionComponent::getGridQuadEmptinessRatio(const Vec2d& gridA, const Vec2d& gridB, u32 mode) const
{
    if (m_cellCount == 0)
        return -1.0f;
    i32 c0 = 0;
    i32 r0 = 0;
    i32 c1 = 0;
    i32 r1 = 0;
    i64 area = 0;
    if (mode == Clamp_Corners || mode == Clamp_Rect)
    {
        const u32 cornerMode = mode == Clamp_Corners ? Clamp_Corners : Clamp_None;
        getRowColFromGridCoord(gridA, c0, r0, cornerMode);
        getRowColFromGridCoord(gridB, c1, r1, cornerMode);
        if (c0 > c1)
            std::swap(c0, c1);
        if (r0 > r1)
            std::swap(r0, r1);
        area = (static_cast<i64>(r1) - r0 + 1) * (static_cast<i64>(c1) - c0 + 1);
        if (mode == Clamp_Rect)
        {
            const i32 lastCol = static_cast<i32>(m_cols) - 1;
            const i32 lastRow = static_cast<i32>(m_rows) - 1;
            c0 = std::min(std::max(c0, 0), lastCol);
            c1 = std::min(std::max(c1, 0), lastCol);
            r0 = std::min(std::max(r0, 0), lastRow);
            r1 = std::min(std::max(r1, 0), lastRow);
        }
    }
    else
    {
        if (!getRowColFromGridCoord(gridA, c0, r0, Clamp_None) || !getRowColFromGridCoord(gridB, c1, r1, Clamp_None))
            return -1.0f;
        if (c0 > c1)
            std::swap(c0, c1);
        if (r0 > r1)
            std::swap(r0, r1);
    }
    const i64 inside = (static_cast<i64>(c1) - c0 + 1) * (static_cast<i64>(r1) - r0 + 1);
    i64 empty = mode == Clamp_None ? 0 : area - inside;
    for (i32 r = r0; r <= r1; ++r)
    {
        for (i32 c = c0; c <= c1; ++c)
        {
            const i64 index = static_cast<i64>(c) + static_cast<i64>(r) * m_cols;
            if (index < 0 || index >= static_cast<i64>(m_cellCount))
                continue;
            if (!m_grid[static_cast<u32>(index)].isSolid())
                ++empty;
        }
    }
    const i64 total = mode == Clamp_None ? inside : area;
    return static_cast<f32>(static_cast<f64>(empty) / static_cast<f64>(total));
}

void QD2_DigRegionComponent::getGridAABB(AABB& out, bool worldSpace) const
{
    const f32 w = static_cast<f32>(m_cols);
    const f32 h = static_cast<f32>(m_rows);
    if (!worldSpace)
    {
        out = AABB(Vec2d(0.0f, 0.0f), Vec2d(w * m_cellSize, h * m_cellSize));
        return;
    }
    const Vec2d pos = m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
    AABB box(pos + m_gridToWorld.transformVector(Vec2d(0.0f, 0.0f)));
    box.grow(pos + m_gridToWorld.transformVector(Vec2d(w, 0.0f)));
    box.grow(pos + m_gridToWorld.transformVector(Vec2d(0.0f, h)));
    box.grow(pos + m_gridToWorld.transformVector(Vec2d(w, h)));
    out = box;
}

u32 QD2_DigRegionComponent::transformLengthFromWorldToGridUnity(f32 length) const
{
    const Vec2d& a = m_gridToWorld.m_rot.m_xAxis;
    const Vec2d& b = m_gridToWorld.m_rot.m_yAxis;
    const f32 la = a.sqrnorm();
    const f32 lb = b.sqrnorm();
    if (la < 1e-5f || lb < 1e-5f)
        return 0;
    const Vec2d v(length, 0.0f);
    const f32 cells = Vec2d(v.dot(a) / la, v.dot(b) / lb).norm();
    if (!(cells < 1073741824.0f))
        return cells >= 1073741824.0f ? 1073741824u : 0u;
    return static_cast<u32>(cells);
}

void QD2_DigRegionComponent::updateAABB()
{
    AABB box;
    getGridAABB(box, true);
    const QD2_DigRegionComponent_Template* tpl = getTemplate();
    const Vec2d scale = actorScale();
    const f32 grow = (tpl != nullptr ? tpl->m_border.width : 0.0f) * std::max(scale.x, scale.y);
    m_bounds = AABB(box.getMin() - Vec2d(grow, grow), box.getMax() + Vec2d(grow, grow));
    if (m_actor != nullptr)
        m_actor->setAABB(m_bounds);
}

// ---- regeneration

void QD2_DigRegionComponent::initBoxRegeneration()
{
    m_naturalSolid = m_inverted ? 0 : 1;
    if (m_regenSpeed > 0.0f)
    {
        m_regenDelayPerCell = m_cellSize / m_regenSpeed;
        m_regenBaseDelay = std::max(m_regenBaseDelay, 0.0f);
        m_regenRampLength = std::max(m_regenRampLength, 0.0f);
        m_regenRampCells = std::floor(std::min(m_regenRampLength / m_cellSize, 1073741824.0f));
        m_regenRampStep = m_regenRampCells > 0.0f ? 1.0f / m_regenRampCells : 0.0f;
        m_regenStates.clear();
        if (!m_regenStates.resize(m_cellCount, RegenState()))
        {
            ZOR_LOG_ERROR("QD2_DigRegionComponent: no memory for the regrowth of %u cells; regrowth is off",
                          m_cellCount);
            m_regenStates.clear();
            m_regenSpeed = 0.0f;
        }
        return;
    }
    m_regenSpeed = 0.0f;
    m_regenStates.clear();
}

void QD2_DigRegionComponent::initBoxRegenerationState()
{
    if (!isRegenerationOn() || m_regenStates.size() != m_cellCount || m_cols < 3 || m_rows < 3)
        return;
    for (u32 r = 1; r + 1 < m_rows; ++r)
    {
        for (u32 c = 1; c + 1 < m_cols; ++c)
        {
            const u32 index = cellIndex(c, r);
            m_regenStates[index].state = (m_grid[index].isSolid() ? 1 : 0) == m_naturalSolid ? 1 : 0;
        }
    }
}

void QD2_DigRegionComponent::resetBoxRegeneration(u32 cell, bool newSolid, f32 delay)
{
    if (!isRegenerationOn() || cell >= m_regenStates.size() || newSolid != m_inverted)
        return;
    RegenState& state = m_regenStates[cell];
    if (state.state == 0)
        return;
    state.state = 2;
    state.timer = std::max(state.timer, delay);
}
} // namespace ZOR
