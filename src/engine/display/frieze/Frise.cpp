#include "engine/display/frieze/Frise.h"

#include "core/archive/ArchiveMemory.h"
#include "core/math/Angle.h"
#include "core/math/Matrix44.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/display/frieze/3d/Frieze3DRuntimeData.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/EventShow.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/FriseHooks.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 CookedTolerance = 1e-5f;
constexpr f32 TwoPi = 6.2831855f;

ActorsManager::FriseDataContainer* recordOf(Frise* frise)
{
    ActorsManager* manager = Singletons::m_this != nullptr ? Singletons::get().m_actorsManager : nullptr;
    return manager != nullptr ? manager->getSerializeDataFrise(frise) : nullptr;
}

bool differs(f32 a, f32 b)
{
    return std::fabs(a - b) > CookedTolerance;
}
} // namespace

// ---------------------------------------------------------------- hooks

u32 Frise::getGameMaterialCollisionFilter(const GameMaterial_Template* material)
{
    if (material == nullptr)
        return 0;
    const auto collisionFilter = ZOR_HOOK(friseHooks(), gameMaterialCollisionFilter);
    return collisionFilter != nullptr ? collisionFilter(material) : 0;
}

void Frise::addGameMaterialResources(const FriseConfig& config)
{
    const auto materialResources = ZOR_HOOK(friseHooks(), gameMaterialResources);
    if (materialResources == nullptr)
        return;
    const auto add = [this, materialResources](const GameMaterial_Template* material)
    {
        ResourceContainer* resources = material != nullptr ? materialResources(material) : nullptr;
        // A material used twice (a texture taking the configuration's) is
        // a child once.
        if (resources != nullptr && !getResourceContainer().hasChild(resources))
            getResourceContainer().addChild(resources);
    };
    add(config.getGameMaterialTemplate());
    add(config.getGameMaterialStartExtremityTemplate());
    add(config.getGameMaterialStopExtremityTemplate());
    for (const FluidFriseLayer& layer : config.m_fluid.m_layers)
    {
        add(layer.getGameMaterialTemplate());
        add(layer.getGameMaterialBackTemplate());
    }
    for (const FriseTextureConfig& texture : config.m_textures)
        add(texture.getGameMaterialTemplate());
}

// ---------------------------------------------------------------- construction

Frise::Frise()
{
    setObjectKind(FriseObjectKind);
    m_friseFlags = FriseFlag_RecomputePending;
    m_visualPolyline.setOwnerFrieze(this);
    m_templatePath = Path();
}

Frise::~Frise()
{
    clearComputedData();
}

// ---------------------------------------------------------------- scene form

void Frise::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("Pickable");
    Pickable::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("Pickable");

    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
    {
        serializer->Serialize("fadeTo", m_fadeTo);
        serializer->Serialize("collisionDisabled", m_collisionDisabled);
    }
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Binary))
        serializeCooked(serializer, flags);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
    {
        serializer->Serialize("POINTS", m_pointList.m_points, flags);
        bool looping = m_pointList.m_loop;
        serializer->Serialize("LOOP", looping);
        m_pointList.m_loop = looping;
    }
    if (serializer->meetsConditionFlags(flags, 0xF0) && (flags & (0x800u | 0x1000u)) == 0 &&
        serializer->OpenGroup("PointsList"))
    {
        m_pointList.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
    {
        serializer->Serialize("ConfigName", m_templatePath);
        serializer->Serialize("PipeEndMode", m_pipeEndMode);
        serializer->Serialize("ExtremityStartHalf", m_extremityStartHalf);
        serializer->Serialize("ExtremityStopHalf", m_extremityStopHalf);
        serializer->Serialize("FillOffset", m_fillOffset);
        serializer->Serialize("isCooked", m_isCooked);
        if (serializer->OpenGroup("cookedTransform"))
        {
            m_cookedTransform.Serialize(serializer, flags);
            serializer->CloseGroup();
        }
        serializer->Serialize("cookedDepth", m_cookedDepth);
    }
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
        {
            serializer->Serialize("ColorFactor", m_primitiveParam.m_colorFactor);
            serializer->Serialize("ColorFog", m_primitiveParam.m_colorFog);
            serializer->Serialize("useStaticFog", m_primitiveParam.m_useStaticFog);
            serializer->Serialize("RenderInReflections", m_primitiveParam.m_useGlobalOverrides);
        }
        if (serializer->OpenGroup("PrimitiveParameters"))
        {
            m_primitiveParam.Serialize(serializer, flags);
            serializer->CloseGroup();
        }
        serializer->Serialize("depthOffset", m_depthOffset);
        serializer->Serialize("uvXStart", m_uvXStart);
        serializer->Serialize("uvYStart", m_uvYStart);
        serializer->Serialize("uvXFlip", m_uvXFlip);
        serializer->Serialize("uvYFlip", m_uvYFlip);
        serializer->Serialize("uvYSize", m_uvYSize);
        serializer->Serialize("fillUvOffset", m_fillUvOffset);
        serializer->Serialize("animGlobalSync", m_animGlobalSync);
        serializer->Serialize("atlasIndex", m_atlasIndex);
        serializer->Serialize("atlasSubIndex", m_atlasSubIndex);
        serializer->Serialize("heightScale", m_heightScale);
        serializer->Serialize("isMoving", m_isMoving);
        serializer->Serialize("primitiveParamIsDefault", m_primitiveParamIsDefault);
        i32 zoneLock = m_zoneLock;
        serializer->SerializeEnumBegin("zoneLock", zoneLock);
        serializer->SerializeEnumVar(ZoneLock_ByDirection, "ByDirection");
        serializer->SerializeEnumVar(ZoneLock_Zone0, "Zone0");
        serializer->SerializeEnumVar(ZoneLock_Zone1, "Zone1");
        serializer->SerializeEnumVar(ZoneLock_Zone2, "Zone2");
        serializer->SerializeEnumVar(ZoneLock_Zone3, "Zone3");
        serializer->SerializeEnumVar(ZoneLock_ByContinuity, "ByContinuity");
        serializer->SerializeEnumEnd();
        m_zoneLock = (zoneLock >= ZoneLock_Zone0 && zoneLock <= ZoneLock_ByContinuity) ? ZoneLock(zoneLock)
                                                                                       : ZoneLock_ByDirection;
        serializer->Serialize("materialOverridePath", m_materialOverridePath);
    }
    serializer->Serialize("seed", m_seed);
    serializer->SerializeContainerDesc("meshChoices", 0, nullptr, "int", false);
    serializer->Serialize("meshChoices", m_meshChoices, flags);
    serializer->Serialize("animSpeedFactor", m_animSpeedFactor);
    serializer->Serialize("animShaderParam", m_animShaderParam);
}

void Frise::serializeCooked(CSerializerObject* serializer, u32 flags)
{
    serializer->SerializeObject("collisionData", m_collisionData, flags);
    serializer->SerializeObject("meshStaticData", m_meshStaticData, flags);
    serializer->SerializeObject("meshAnimData", m_meshAnimData, flags);
    serializer->SerializeObject("meshOverlayData", m_meshOverlayData, flags);
    m_visualPolyline.Serialize(serializer, flags);
    m_visualPoints.Serialize(serializer, flags);
    serializer->SerializeObject("meshBuildData", m_meshBuildData, flags);
    serializer->SerializeObject("meshFluidData", m_meshFluidData, flags);
    serializer->Serialize("zMin", m_zMin);
    serializer->Serialize("zMax", m_zMax);
    if (serializer->isReading())
    {
        m_visualPolyline.setOwnerFrieze(this);
        if (m_collisionData != nullptr)
        {
            for (u32 i = 0; i < m_collisionData->m_polylines.size(); ++i)
                m_collisionData->m_polylines[i]->setOwnerFrieze(this);
        }
        if (m_meshFluidData != nullptr)
            m_meshFluidData->m_fluid.setFrieze(this);
    }
}

void Frise::checkCookedData()
{
    if (m_meshFluidData != nullptr)
    {
        vector<u32, MemoryId::mId_Vector> counts;
        if (m_collisionData != nullptr)
        {
            for (const PolyLine* polyline : m_collisionData->m_polylines)
                counts.push_back(polyline != nullptr ? polyline->getPosCount() : 0u);
        }
        m_meshFluidData->m_fluid.checkPolylines(m_visualPoints.getPosCount(), counts.data(), counts.size());
    }
    if (m_meshBuildData == nullptr)
        return;
    const FriseConfig* config = getConfig();
    m_meshBuildData->validateIndexLists(config != nullptr ? config->m_textures.size() : 0);
}

// ---------------------------------------------------------------- template

const TemplatePickable* Frise::requestTemplateType(const Path& path) const
{
    Singletons* registry = Singletons::m_this;
    TemplateDatabase* database = registry != nullptr ? registry->m_templateDatabase : nullptr;
    if (database == nullptr || path.isEmpty())
        return nullptr;
    return database->requestTemplate<FriseConfig>(path, getRef());
}

void Frise::requestTemplateType()
{
    m_template = requestTemplateType(m_templatePath);
}

const FriseConfig* Frise::getConfig() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(FriseConfig::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const FriseConfig*>(m_template);
}

// ---------------------------------------------------------------- life cycle

void Frise::requestDestruction()
{
    if (hasStatus(Status_DestructionRequested))
        return;
    Pickable::requestDestruction();
    setRecomputePending(false);
}

void Frise::onLoaded(HotReloadType kind)
{
    Pickable::onLoaded(kind);
    m_collisionDisabled = false;
    m_fadeProgress = 1.0f;
    resetGFXPrimitiveParamRunTime();
    acquireMaterialOverride();
    setUpdateGroup(0);
    if (kind != HotReloadType_World)
    {
        if (m_isCooked)
        {
            checkCookedData();
            executeRecomputeDataCooked();
            checkUpdateTransformForDataCooked();
        }
        else
        {
            setRecomputePending(true);
            executeRecomputeData(false);
        }
    }
    // Water layers start unscaled, kept water included.
    if (m_meshFluidData != nullptr)
        m_meshFluidData->m_fluid.resetAllLayerSettings();
    if (WorldUpdateElement* element = getWorldUpdateElement())
    {
        element->setFlag(WorldUpdateElement::Flag_UpdateOnRequest, false);
        if (m_meshFluidData == nullptr && m_meshOverlayData == nullptr && m_meshAnimData == nullptr)
        {
            element->setFlag(WorldUpdateElement::Flag_UpdateOnRequest, true);
            element->setFlag(WorldUpdateElement::Flag_UpdateRequested, true);
        }
    }
    if (const FriseConfig* config = getConfig())
    {
        if (config->m_buildMethod == FriseConfig::BuildMethod_Frieze3D)
        {
            const Path* meshes[] = {&config->m_frieze3d.m_meshMiddle, &config->m_frieze3d.m_meshStart,
                                    &config->m_frieze3d.m_meshStop};
            for (const Path* mesh : meshes)
            {
                if (!mesh->isEmpty())
                    addResource(Resource::ResourceType_Mesh3D, *mesh);
            }
        }
        // The meshes of the mesh elements along the edges; the frieze is
        // built again once they are loaded.
        for (const Mesh3dData& entry : config->m_mesh3d.m_meshes)
        {
            for (const Mesh3dDataElement& element : entry.m_elements)
            {
                if (!element.m_pathA.isEmpty())
                    addResource(Resource::ResourceType_Mesh3D, element.m_pathA);
            }
        }
    }
}

void Frise::onFinalizeLoad(bool hotReload)
{
    Pickable::onFinalizeLoad(hotReload);
    if (!m_primitiveParamIsDefault)
        m_primitiveParamIsDefault = m_primitiveParam == GFXPrimitiveParam::ms_default;
    if (const FriseConfig* config = getConfig())
    {
        addGameMaterialResources(*config);
        if (m_meshFluidData != nullptr)
            m_meshFluidData->m_fluid.spawnFxActor(config->m_fluid.m_fxActorPath);
    }
    m_movingFrame = Singletons::m_this != nullptr ? Singletons::get().m_frameNumber : 0;
}

void Frise::onResourceLoaded()
{
    Pickable::onResourceLoaded();
    const FriseConfig* config = getConfig();
    if (!m_isCooked && config != nullptr && config->m_mesh3d.m_meshes.size() != 0)
    {
        setRecomputePending(true);
        executeRecomputeData(false);
    }
    // The pieces of a 3D frieze need its mesh resources, loaded only now.
    if (m_frieze3DRuntimeData != nullptr)
    {
        generateFrieze3DRuntime();
        const Transform2d transform = getCurrentTransform();
        updateMeshMatrixAndAabb(transform);
        updateAABB(transform);
    }
}

void Frise::onResourceUnloaded()
{
    Pickable::onResourceUnloaded();
    if (m_frieze3DRuntimeData != nullptr)
        m_frieze3DRuntimeData->reset();
}

void Frise::onBecomeActive()
{
    Pickable::onBecomeActive();
    if (!m_collisionDisabled)
        registerPhysic();
    const FriseConfig* config = getConfig();
    if (config != nullptr && config->hasRegion())
        registerRegion(config);
    if (WorldManager* worldManager = WorldManager::getptr())
        worldManager->unregisterChildDependencies(this);
}

void Frise::onBecomeInactive()
{
    Pickable::onBecomeInactive();
    unregisterPhysic();
    unregisterRegion();
}

void Frise::enable()
{
    m_enabled = true;
    if (!hasStatus(Status_Active))
        return;
    if (!m_collisionDisabled)
        registerPhysic();
    const FriseConfig* config = getConfig();
    if (config != nullptr && config->hasRegion())
        registerRegion(config);
}

void Frise::disable()
{
    m_enabled = false;
    unregisterPhysic();
    unregisterRegion();
}

void Frise::onStartDestroy(bool hotReload)
{
    if (m_collisionData != nullptr)
    {
        for (u32 i = 0; i < m_collisionData->m_polylines.size(); ++i)
            m_collisionData->m_polylines[i]->onStartDestroy();
    }
    Pickable::onStartDestroy(hotReload);
}

void Frise::onDestroy(bool hotReload)
{
    clearComputedData();
    releaseMaterialOverride();
    Pickable::onDestroy(hotReload);
}

// ---------------------------------------------------------------- checkpoints

void Frise::saveCheckpointData()
{
    ActorsManager::FriseDataContainer* record = recordOf(this);
    if (record == nullptr)
        return;
    if (record->m_checkpointData == nullptr)
        record->m_checkpointData = new ArchiveMemory();
    record->m_checkpointData->clear();
    CSerializerObjectBinary serializer(record->m_checkpointData, false);
    Serialize(&serializer, ESerialize_Checkpoint_Save);
}

void Frise::preLoadChekpointData()
{
    resetTransformationToInitial();
    resetGFXPrimitiveParamRunTime();
    m_collisionDisabled = false;
    initPause();
}

void Frise::postLoadCheckpointData()
{
    ActorsManager::FriseDataContainer* record = recordOf(this);
    if (record == nullptr || record->m_checkpointData == nullptr || record->m_checkpointData->getLength() == 0)
        return;
    record->m_checkpointData->rewindForReading();
    CSerializerObjectBinary serializer(record->m_checkpointData, false);
    Serialize(&serializer, ESerialize_Checkpoint_Load);
    // The saved colour is the one the frieze showed once its fades ended: it
    // shows it at once, and a fade still running from before the restore
    // ends without its end action, so that it cannot disable or destroy the
    // restored frieze.
    m_primitiveParamRunTime.m_colorFactor = m_fadeTo;
    m_fadeFrom = m_fadeTo;
    m_fadeProgress = 1.0f;
}

// ---------------------------------------------------------------- transform

Transform2d Frise::getCurrentTransform() const
{
    Transform2d transform;
    const f32 angle = getAngle();
    transform.setFrom(get2DPos(), Vec2d(std::cos(angle), std::sin(angle)), getScale(), isFlipped());
    return transform;
}

Vec2d Frise::getTransformScale(const Transform2d& transform)
{
    const Vec2d& xAxis = transform.m_rot.m_xAxis;
    const Vec2d& yAxis = transform.m_rot.m_yAxis;
    const f32 xLength = xAxis.norm();
    const f32 yLength = yAxis.norm();
    if (xLength < CookedTolerance || yLength < CookedTolerance)
        return Vec2d(0.0f, 0.0f);
    const Vec2d v = xAxis + yAxis;
    return Vec2d(xAxis.dot(v) / xLength, yAxis.dot(v) / yLength);
}

f32 Frise::getTransformRotation(const Transform2d& transform)
{
    return std::atan2(-transform.m_rot.m_yAxis.x, transform.m_rot.m_yAxis.y);
}

void Frise::checkUpdateTransformForDataCooked()
{
    if (differs(getDepth(), m_cookedDepth))
    {
        onDepthChanged(getDepth());
        processUpdateTransform();
        return;
    }
    const Transform2d current = getCurrentTransform();
    bool changed =
        differs(current.m_pos.x, m_cookedTransform.m_pos.x) || differs(current.m_pos.y, m_cookedTransform.m_pos.y);
    if (!changed)
    {
        const Vec2d a = getTransformScale(current);
        const Vec2d b = getTransformScale(m_cookedTransform);
        changed = differs(a.x, b.x) || differs(a.y, b.y);
    }
    if (!changed)
    {
        const f32 delta = getShortestAngleDelta(getTransformRotation(current), getTransformRotation(m_cookedTransform));
        changed = std::fabs(delta) > CookedTolerance;
    }
    if (changed)
        processUpdateTransform();
}

void Frise::processUpdateTransform()
{
    requestUpdate();
    syncMovingCollisions();
    updateTransformationFromLocalToWorld();
    updateConnections();
    updateMovingCollisions();
}

void Frise::updateTransformationFromLocalToWorld()
{
    const Transform2d transform = getCurrentTransform();
    updateMeshMatrixAndAabb(transform);
    updatePolylineCollision(transform);
    updateVisualPolyline(transform);
    updateFluidData(transform);
    updateAABB(transform);
}

void Frise::processUpdateTranslate(const Vec3d& oldPos)
{
    requestUpdate();
    syncMovingCollisions();
    updateTranslated(oldPos);
    updateConnections();
    updateMovingCollisions();
}

void Frise::updateTranslated(const Vec3d& oldPos)
{
    const Vec2d delta = get2DPos() - oldPos.truncateTo2D();
    updateMeshMatrixAndAabb(delta);
    updatePolylineCollision(delta);
    if (m_visualPoints.getPosCount() != 0)
        m_visualPolyline.translate(delta);
    updateFluidData(delta);
    m_primitiveParamRunTime.m_fogVolume = getAABB();
}

void Frise::onPosChanged(const Vec3d& oldPos)
{
    processUpdateTranslate(oldPos);
}

void Frise::onAngleChanged(f32)
{
    processUpdateTransform();
}

void Frise::onAnglePosChanged(f32, const Vec3d&)
{
    processUpdateTransform();
}

void Frise::onScaleChanged(const Vec2d&)
{
    processUpdateTransform();
}

void Frise::onFlipChanged()
{
    const FriseConfig* config = getConfig();
    if (config == nullptr || config->m_flipByTransform)
    {
        processUpdateTransform();
        return;
    }
    setRecomputePending(true);
    executeRecomputeData(false);
}

void Frise::setLocalToWorldMatrix(Matrix44* matrix) const
{
    if (matrix == nullptr)
        return;
    matrix->setRotationZ(getAngle());
    const Vec3d pos = getPos();
    matrix->setRow(3, pos.x, pos.y, pos.z, 1.0f);
    const Vec2d scale = getScale();
    const f32 rowScale[3] = {isFlipped() ? -scale.x : scale.x, scale.y, (scale.x + scale.y) * 0.5f};
    for (u32 row = 0; row < 3; ++row)
    {
        for (u32 column = 0; column < 4; ++column)
            matrix->m[row][column] *= rowScale[row];
    }
}

void Frise::transformLocalAabbToWorld(const AABB& local, AABB& world, const Transform2d& transform)
{
    const Vec2d corners[4] = {transform.transformPos(Vec2d(local.m_min.x, local.m_min.y)),
                              transform.transformPos(Vec2d(local.m_min.x, local.m_max.y)),
                              transform.transformPos(Vec2d(local.m_max.x, local.m_max.y)),
                              transform.transformPos(Vec2d(local.m_max.x, local.m_min.y))};
    world = AABB(corners[0]);
    for (u32 i = 1; i < 4; ++i)
        world.grow(corners[i]);
}

// ---------------------------------------------------------------- update

void Frise::requestUpdate()
{
    if (WorldUpdateElement* element = getWorldUpdateElement())
        element->setFlag(WorldUpdateElement::Flag_UpdateRequested, true);
}

void Frise::update(f32 dt)
{
    const FriseConfig* config = getConfig();
    if (config == nullptr)
        return;
    m_elapsedTime += dt;
    if (isRecomputePending())
        executeRecomputeData(false);
    processUpdateColor(dt);
    syncMovingCollisions();
    processUpdateFluid(config, dt);
    if (m_meshAnimData != nullptr || m_meshOverlayData != nullptr)
    {
        f32 phase = m_animPhase + config->m_vtxAnim.m_globalRotSpeed;
        if (phase < 0.0f)
            phase = std::fmod(phase, TwoPi) + TwoPi;
        else if (phase >= TwoPi)
            phase = std::fmod(phase, TwoPi);
        m_animPhase = phase;
        if (m_meshAnimData != nullptr)
            setMeshAnimConstants(config->m_vtxAnim);
        else
            setMeshOverlayDataMatrix(config->m_vtxAnim);
    }
    if (m_meshFluidData != nullptr)
        m_meshFluidData->m_fluid.bindFxActor();
}

// ---------------------------------------------------------------- events

void Frise::addEventListener(const ActorRef& actor)
{
    for (u32 i = 0; i < m_eventListeners.size(); ++i)
    {
        if (m_eventListeners[i] == actor)
            return;
    }
    m_eventListeners.push_back(actor);
}

void Frise::removeEventListener(const ActorRef& actor)
{
    for (u32 i = 0; i < m_eventListeners.size(); ++i)
    {
        if (m_eventListeners[i] == actor)
        {
            // The last entry takes the freed place: the listeners that remove
            // themselves expect the forwarding order to change that way.
            m_eventListeners[i] = m_eventListeners[m_eventListeners.size() - 1];
            m_eventListeners.pop_back();
            return;
        }
    }
}

void Frise::onEvent(Event* event)
{
    Pickable::onEvent(event);
    if (event == nullptr)
        return;
    for (u32 i = 0; i < m_eventListeners.size(); ++i)
    {
        if (Actor* actor = m_eventListeners[i].getActor())
            actor->onEvent(event);
    }

    if (event->IsClassCRC(EventDisableCollision::GetClassCRCStatic()))
    {
        requestUpdate();
        if (static_cast<const EventDisableCollision*>(event)->getDisable())
        {
            m_collisionDisabled = true;
            unregisterPhysic();
        }
        else
        {
            m_collisionDisabled = false;
            if (hasStatus(Status_Active))
                registerPhysic();
        }
        return;
    }
    if (event->IsClassCRC(EventPause::GetClassCRCStatic()))
    {
        requestUpdate();
        if (static_cast<const EventPause*>(event)->getPause())
            disable();
        else
            enable();
    }
    else if (event->IsClassCRC(EventViewportVisibility::GetClassCRCStatic()))
    {
        m_primitiveParamRunTime.m_viewMask = static_cast<const EventViewportVisibility*>(event)->getViewMask();
    }
    else if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
    {
        if (getWorldUpdateElement() == nullptr)
            return;
        requestUpdate();
        startFade(*static_cast<const EventShow*>(event));
    }
    else if (event->IsClassCRC(EventTeleport::GetClassCRCStatic()))
    {
        const EventTeleport* teleport = static_cast<const EventTeleport*>(event);
        if (teleport->getApply())
        {
            setPos(teleport->getPosition());
            setAngle(teleport->getAngle());
        }
        if (m_isMoving && teleport->getReset())
            initializeMovingPolylinesAfterRecomputeData();
    }
    onFluidEvent(event);
}

void Frise::onFluidEvent(Event* event)
{
    const FriseConfig* config = getConfig();
    if (config == nullptr || !config->isWaterMethod() || m_meshFluidData == nullptr)
        return;
    DataFluid& fluid = m_meshFluidData->m_fluid;
    const auto fluidEvent = ZOR_HOOK(friseHooks(), fluidEvent);
    if (fluidEvent != nullptr && fluidEvent(event, fluid))
        return;
    if (event->IsClassCRC(EventOnLinkedToWaveGenerator::GetClassCRCStatic()))
    {
        const EventOnLinkedToWaveGenerator* link = static_cast<const EventOnLinkedToWaveGenerator*>(event);
        if (link->getLinked())
            fluid.addStringWaveGenerator(link->getWaveGenerator());
        else
            fluid.removeStringWaveGenerator(link->getWaveGenerator());
    }
}
} // namespace ZOR
