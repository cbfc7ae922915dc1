#include "gameplay/AI/FluidSimulation/QD2_FluidSimulationComponent.h"

#include "core/math/DataBounds.h"
#include "core/math/Matrix44.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionSteps.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/DRCInteractManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/hooks/FluidCharacterHooks.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{

namespace
{
constexpr i32 FluidComponentVertexFormat = 0xC8002;
constexpr u32 FluidComponentVertexStride = 28;
constexpr dbEnumType FluidComponentBufferKind = static_cast<dbEnumType>(6);

void fluidComponentEmitterFrom(const Pickable& emitter, QD2_FluidSimulation& simulation)
{
    simulation.m_spawnPos = emitter.get2DPos();
    const f32 angle = emitter.getAngle();
    simulation.m_spawnDir = Vec2d(-std::sin(angle), std::cos(angle));
}
} // namespace

QD2_FluidSimulationComponent::~QD2_FluidSimulationComponent()
{
    // The character holds a pointer to the embedded simulation: a fluid that
    // goes (or frees its pool) leaves its list rather than leave it dangling
    // until the character's next checkpoint load.
    unlistFromCharacter();
    // Buffers still held (no destruction was started) go at once.
    m_particleMesh.removeVertexBuffer(0xFFFFFFFFu);
}

const QD2_FluidSimulationComponent_Template* QD2_FluidSimulationComponent::getFluidTemplate() const
{
    return getTemplateAs<QD2_FluidSimulationComponent_Template>();
}

void QD2_FluidSimulationComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    serializer->SerializeEnum("reservedMode", m_reservedMode);
    serializer->Serialize("particleCapacity", m_particleCapacity);
    if (serializer->OpenGroup("simulation"))
    {
        m_simulation.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("shaderColor0", m_shaderColor0);
    serializer->Serialize("shaderColor1", m_shaderColor1);
    serializer->Serialize("shaderFloat0", m_shaderFloat0);
    serializer->Serialize("shaderFloat1", m_shaderFloat1);
    serializer->Serialize("shaderColor2", m_shaderColor2);
    serializer->Serialize("shaderFloat2", m_shaderFloat2);
    serializer->Serialize("shaderFloat3", m_shaderFloat3);
    serializer->Serialize("shaderFlag1", m_shaderFlag1);
    serializer->Serialize("shaderColor3", m_shaderColor3);
    serializer->Serialize("particleBlendSource", m_particleBlendSource);
    serializer->Serialize("shaderFlag0", m_shaderFlag0);
    serializer->Serialize("shaderColor4", m_shaderColor4);
    serializer->Serialize("particleShaderFloat0", m_particleShaderFloat0);
    serializer->Serialize("quadScaleA", m_quadScaleA);
    serializer->Serialize("quadScaleB", m_quadScaleB);
}

void QD2_FluidSimulationComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    m_particleCapacity = boundDataCount(m_particleCapacity, QD2_SoftCollisionCellGrid::MaxParticles,
                                        m_actor->getUserFriendly().cStr(), "particleCapacity");
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    const QD2_FluidSimulationComponent_Template* tpl = getFluidTemplate();
    m_simulation.initSimulation(m_actor, tpl != nullptr ? tpl->m_cellSize : 1.0f);
    m_simulation.m_fxController = m_actor->GetComponent<FXControllerComponent>();
    m_simulation.m_soundComponent = m_actor->GetComponent<SoundComponent>();
    if (tpl != nullptr)
    {
        m_simulation.m_specificFxName = tpl->m_specificFxName;
        m_simulation.initSound(tpl->m_flowSoundFx, tpl->m_emitSoundFx, tpl->m_catchFx, tpl->m_releaseFx,
                               tpl->m_soundSpeedMax);
    }
    if (m_particleCapacity != 0)
        createFluidMesh();
    GrowAABB();
    m_actor->registerEvent(EventCarryFluidRelease::GetClassCRCStatic(), this);
}

void QD2_FluidSimulationComponent::createFluidMesh()
{
    m_particleMesh.removeVertexBuffer(1);
    m_particleMesh.createVertexBuffer(4 * m_particleCapacity, FluidComponentVertexFormat, FluidComponentVertexStride,
                                      VB_LOCK_DYNAMIC_PAIR, FluidComponentBufferKind);
    if (m_particleMesh.m_elements.empty())
    {
        GFX_MATERIAL material;
        if (const QD2_FluidSimulationComponent_Template* tpl = getFluidTemplate())
            material = tpl->m_material;
        material.getMatParams().m_floats[0] = m_particleShaderFloat0;
        material.getMatParams().m_ints[0] = m_shaderFlag0 ? 1 : 0;
        m_particleMesh.addElementAndMaterial(material);
    }
    GFXAdapter* adapter = GFXAdapter::getptr();
    ZOR_MeshElement& element = m_particleMesh.m_elements[0];
    element.m_indexBuffer = adapter != nullptr ? adapter->needSpriteIndexBuffer(m_particleCapacity) : nullptr;
    element.m_count = 4;
    m_particleMesh.m_2DTransform = Matrix44::Identity();
    m_particleMesh.getCommonParam().m_colorFactor = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void QD2_FluidSimulationComponent::onFinalizeLoad()
{
    if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
    {
        Singletons::m_this->m_eventManager->registerEvent(EventDigging::GetClassCRCStatic(), this);
        m_registeredForDigging = true;
    }
    const GameManager* game = GameManager::s_instance;
    if (game != nullptr && game->isTouchScreenGame())
        m_actor->registerEvent(EventDRCInteract::GetClassCRCStatic(), this);
}

void QD2_FluidSimulationComponent::onSceneActive()
{
    const QD2_FluidSimulationComponent_Template* tpl = getFluidTemplate();
    if (tpl == nullptr)
        return;
    // A second activation starts the pool over (initData releases the
    // first pool and its cell links).
    m_simulation.initFluidSimulationData(m_particleCapacity, tpl->m_gravityStrength, tpl->m_density,
                                         tpl->m_minRadiusFactor, tpl->m_maxRadiusFactor, tpl->m_fluidDataFlag);
    if (m_linkComponent == nullptr || m_linkComponent->getChildren().empty())
        return;
    Pickable* child = m_linkComponent->getChildObject(m_linkComponent->getChildren()[0].m_path);
    if (child == nullptr || !child->IsClassCRC(Actor::GetClassCRCStatic()))
        return;
    fluidComponentEmitterFrom(*child, m_simulation);
    m_simulation.m_soundPos = child->get2DPos();
    m_spawnActor = ActorRef(child->getRef());
}

void QD2_FluidSimulationComponent::registerObject()
{
    const GameManager* game = GameManager::s_instance;
    if (m_registeredForTouch || game == nullptr || !game->isTouchScreenGame())
        return;
    m_registeredForTouch = true;
    if (DRCInteractManager::ms_instance != nullptr)
        DRCInteractManager::ms_instance->registerActor(m_actor, 0);
}

void QD2_FluidSimulationComponent::onBecomeActive()
{
    registerObject();
    const GameManager* game = GameManager::s_instance;
    if (game == nullptr)
        return;
    // The fluid reaches the main character's fluid list through the game.
    const auto listFluid = ZOR_HOOK(fluidCharacterHooks(), listFluid);
    if (listFluid == nullptr)
        return;
    Actor* character = game->getMainActivePlayer().getActor();
    if (character == nullptr)
        return;
    // The character's list skips a fluid it holds already, and takes it back
    // after a checkpoint load has emptied the list. Every character that
    // took it is remembered, so that all of them let go when the fluid goes.
    if (!listFluid(character, &m_simulation))
        return;
    const ActorRef ref(character->getRef());
    if (std::find(m_listedCharacters.begin(), m_listedCharacters.end(), ref) == m_listedCharacters.end())
        m_listedCharacters.push_back(ref);
}

void QD2_FluidSimulationComponent::unlistFromCharacter()
{
    const auto unlistFluid = ZOR_HOOK(fluidCharacterHooks(), unlistFluid);
    for (const ActorRef& ref : m_listedCharacters)
    {
        Actor* listed = ref.getActor();
        if (listed != nullptr && unlistFluid != nullptr)
            unlistFluid(listed, &m_simulation);
    }
    m_listedCharacters.clear();
}

void QD2_FluidSimulationComponent::onBecomeInactive()
{
    if (!m_registeredForTouch)
        return;
    if (DRCInteractManager::ms_instance != nullptr)
        DRCInteractManager::ms_instance->unregisterActor(m_actor);
    m_registeredForTouch = false;
}

void QD2_FluidSimulationComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventDRCInteract::GetClassCRCStatic()))
        m_simulation.computeDRCData(static_cast<EventDRCInteract*>(event));
    else if (event->IsClassCRC(EventCarryFluidRelease::GetClassCRCStatic()))
        m_simulation.forceReleaseDRCInteraction();
    else if (event->IsClassCRC(EventDigging::GetClassCRCStatic()))
        m_simulation.processDigging(static_cast<const EventDigging*>(event));
}

void QD2_FluidSimulationComponent::GrowAABB()
{
    QD2_SoftCollisionSteps::growHostBox(m_actor, m_simulation);
}

void QD2_FluidSimulationComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    GrowAABB();
    m_simulation.m_gridOrigin = m_actor->get2DPos();
    const View* view = View::m_mainView;
    if (view == nullptr || view->getCamera() == nullptr || !m_actor->isVisible(view->getCamera()))
        return;
    m_simulation.getActorsInSimulation(m_actor);
    m_simulation.m_particleBlend = m_particleBlendSource;
    if (Actor* emitter = m_spawnActor.getActor())
        fluidComponentEmitterFrom(*emitter, m_simulation);
    m_simulation.update(dt);
}

void QD2_FluidSimulationComponent::getRenderQuadInfo(Vec3d& centre, Vec2d& sizeA, Vec2d& sizeB) const
{
    const QD2_FluidSimulationComponent_Template* tpl = getFluidTemplate();
    const f32 margin = m_simulation.m_atlasScale * (tpl != nullptr ? tpl->m_maxRadiusFactor : 1.0f) * 4.0f;
    const Vec2d lo = m_simulation.m_particleMin - Vec2d(margin, margin);
    const Vec2d hi = m_simulation.m_particleMax + Vec2d(margin, margin);
    centre = Vec3d((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, m_actor->getDepth());
    const Vec2d size = hi - lo;
    sizeA = Vec2d(m_quadScaleA.x * size.x, m_quadScaleA.y * size.y);
    sizeB = Vec2d(m_quadScaleB.x * size.x, m_quadScaleB.y * size.y);
}

void QD2_FluidSimulationComponent::batchPrimitives(const vector<View*>& views)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (m_simulation.getParticleCount() == 0 || m_particleMesh.m_elements.empty() || adapter == nullptr)
        return;
    const f32 depth = m_actor->getDepth();
    m_simulation.updateFluidParticlesMesh(m_particleMesh, depth);
    m_particleMesh.setCommonParam(getGFXPrimitiveParam());
    m_particleMesh.adjustZPassFilterFlag(getGFXPrimitiveParam().m_occludeInfo);
    m_particleMesh.setPassFilterFlag(m_particleMesh.getPassFilterFlag() & ~GFXPrimitive::PassFlag_ZPrepass);
    const u32 materialIndex = m_particleMesh.m_elements[0].m_materialIndex;
    if (materialIndex < m_particleMesh.m_materials.size())
    {
        GFX_MATERIAL material = m_particleMesh.m_materials[materialIndex];
        material.getMatParams().m_floats[1] = m_simulation.m_particleRadius * m_simulation.m_atlasScale;
        material.getMatParams().m_floats[2] = m_simulation.m_particleBlend;
        material.getMatParams().m_floats[3] = static_cast<f32>(m_simulation.getParticleCount());
        m_particleMesh.m_materials[materialIndex] = material;
        m_particleMesh.addPassFilterFlag(material, GFX_OCCLUDE_INFO_NOT_OCCLUDER);
        // The particles draw in the regular passes, where no material float
        // reaches a vertex register (only the fluid pass, which this
        // adapter never draws, hands them over): the quad program takes the
        // half-size from the mesh's extra registers, or draws nothing.
        const f32 registers[4][4] = {{material.getMatParams().m_floats[1], 0.0f, 0.0f, 0.0f},
                                     {0.0f, 0.0f, 0.0f, 0.0f},
                                     {0.0f, 0.0f, 0.0f, 0.0f},
                                     {0.0f, 0.0f, 0.0f, 0.0f}};
        m_particleMesh.setExtraRegisters(registers);
    }
    // The vertices are world x, y: the transform only places them at the
    // actor's depth. Left at the identity, the particles of an actor away
    // from depth 0 would draw at depth 0, off their actor under a perspective
    // camera.
    m_particleMesh.m_2DTransform = Matrix44::Identity();
    m_particleMesh.m_2DTransform.setTranslation(Vec3d(0.0f, 0.0f, depth));
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &m_particleMesh, depth, m_actor->getRef());

    // The composite quad reads the fluid pass's render buffers: an adapter
    // that draws no fluid pass would show it as a plain rectangle.
    const QD2_FluidSimulationComponent_Template* tpl = getFluidTemplate();
    if (tpl == nullptr || !adapter->m_useFluidBuffers || !adapter->m_usePostEffectBuffers)
        return;
    // The composite material is the template's live one, shared by every
    // fluid of the template: the last fluid to build its lists sets it.
    GFX_MATERIAL& composite = const_cast<QD2_FluidSimulationComponent_Template*>(tpl)->m_compositeMaterial;
    composite.setBlendMode(2);
    composite.setMaterialType(GFX_MATERIAL::MatType_Fluid);
    GFX_MaterialParamsValues& params = composite.getMatParams();
    params.m_floats[0] = m_shaderFloat0;
    params.m_floats[1] = m_shaderFloat1;
    params.m_floats[2] = m_shaderFloat2;
    params.m_floats[3] = m_shaderFloat3;
    params.m_ints[0] = m_shaderFlag0 ? 1 : 0;
    params.m_ints[1] = m_shaderFlag1 ? 1 : 0;
    const Color* colours[5] = {&m_shaderColor0, &m_shaderColor1, &m_shaderColor2, &m_shaderColor3, &m_shaderColor4};
    for (u32 i = 0; i < 5; ++i)
    {
        params.m_vectors[i].m_x = colours[i]->m_r;
        params.m_vectors[i].m_y = colours[i]->m_g;
        params.m_vectors[i].m_z = colours[i]->m_b;
        params.m_vectors[i].m_w = colours[i]->m_a;
    }
    m_compositeQuad.m_material = &composite;
    m_compositeQuad.setPassFilterFlag(0);
    m_compositeQuad.addPassFilterFlag(composite, GFX_OCCLUDE_INFO_NOT_OCCLUDER);
    m_compositeQuad.setPassFilterFlag(m_compositeQuad.getPassFilterFlag() & ~GFXPrimitive::PassFlag_ZPrepass);
    Vec3d centre;
    Vec2d sizeA;
    Vec2d sizeB;
    getRenderQuadInfo(centre, sizeA, sizeB);
    m_compositeQuad.m_pos = centre;
    m_compositeQuad.m_size = sizeA;
    m_compositeQuad.m_outerSize = sizeB;
    m_compositeQuad.m_color = 0xFFFFFFFFu;
    m_compositeQuad.m_outerColor = 0x00FFFFFFu;
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &m_compositeQuad, depth, m_actor->getRef());
}

void QD2_FluidSimulationComponent::onStartDestroy(bool hotReload)
{
    GraphicComponent::onStartDestroy(hotReload);
    if (m_registeredForDigging && Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->unregisterEvent(EventDigging::GetClassCRCStatic(), this);
    m_registeredForDigging = false;
    m_particleMesh.removeVertexBuffer(1);
    unlistFromCharacter();
}

void QD2_FluidSimulationComponent::onActorClearComponents()
{
    GraphicComponent::onActorClearComponents();
    unlistFromCharacter();
    m_simulation.clearData();
}

void QD2_FluidSimulationComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_SoftCollisionComponent_Template");
    QD2_SoftCollisionComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_SoftCollisionComponent_Template");
    serializer->Serialize("specificFxName", m_specificFxName);
    serializer->Serialize("emitSoundFx", m_emitSoundFx);
    serializer->Serialize("flowSoundFx", m_flowSoundFx);
    serializer->Serialize("catchFx", m_catchFx);
    serializer->Serialize("releaseFx", m_releaseFx);
    serializer->Serialize("soundSpeedMax", m_soundSpeedMax);
    serializer->Serialize("minRadiusFactor", m_minRadiusFactor);
    serializer->Serialize("maxRadiusFactor", m_maxRadiusFactor);
    serializer->Serialize("fluidDataFlag", m_fluidDataFlag);
    serializer->Serialize("fluidReservedFlag1", m_fluidReservedFlag1);
    serializer->Serialize("fluidReservedFlag2", m_fluidReservedFlag2);
    if (serializer->OpenGroup("compositeMaterial"))
    {
        m_compositeMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void QD2_FluidSimulationComponent_Template::onTemplateLoaded(bool keep)
{
    QD2_SoftCollisionComponent_Template::onTemplateLoaded(keep);
    loadTemplateMaterial(m_compositeMaterial, m_compositeLoaded);
}

void QD2_FluidSimulationComponent_Template::onTemplateDelete(bool keep)
{
    unloadTemplateMaterial(m_compositeMaterial, m_compositeLoaded);
    QD2_SoftCollisionComponent_Template::onTemplateDelete(keep);
}
} // namespace ZOR
