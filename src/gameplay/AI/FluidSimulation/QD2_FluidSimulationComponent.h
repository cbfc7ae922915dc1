#pragma once

#include "core/math/Color.h"
#include "core/object/ObjectRef.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/QuadFrameBlendPrim.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "gameplay/AI/FluidSimulation/QD2_FluidSimulation.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionComponent.h"

// Puts a fluid into a level: embeds one QD2_FluidSimulation, places its
// grid at the actor (the grid follows the actor), takes the emitter from the
// first linked actor, forwards digging, touch and release events, lists the
// fluid with the main character (who asks it for the water surface) and
// draws it as a mesh of one quad per particle plus a composite quad over
// the particles' box in the renderer's fluid material.

namespace ZOR
{
class LinkComponent;
class QD2_FluidSimulationComponent_Template;

class QD2_FluidSimulationComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_FluidSimulationComponent, GraphicComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_FluidSimulationComponent() = default;
    ~QD2_FluidSimulationComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override;
    void onSceneActive() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onStartDestroy(bool hotReload) override;
    void onActorClearComponents() override;
    void onEvent(Event* event) override;

    void GrowAABB();
    void registerObject();
    void createFluidMesh();
    // Centre (at the actor's depth) and the two frame sizes of the
    // composite quad.
    void getRenderQuadInfo(Vec3d& centre, Vec2d& sizeA, Vec2d& sizeB) const;

    const QD2_FluidSimulationComponent_Template* getFluidTemplate() const;
    QD2_FluidSimulation& getSimulation() { return m_simulation; }
    const ZOR_Mesh& getParticleMesh() const { return m_particleMesh; }
    const QuadFrameBlendPrim& getCompositeQuad() const { return m_compositeQuad; }
    bool isRegisteredForTouch() const { return m_registeredForTouch; }

    i32 m_reservedMode = 0;
    u32 m_particleCapacity = 0;
    Color m_shaderColor0 = Color(0.0f, 0.0f, 1.0f, 1.0f);
    Color m_shaderColor1 = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_shaderFloat0 = 0.95f;
    f32 m_shaderFloat1 = 0.4f;
    Color m_shaderColor2 = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_shaderFloat2 = 0.1f;
    f32 m_shaderFloat3 = 50.0f;
    bool m_shaderFlag1 = false;
    Color m_shaderColor3 = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_particleBlendSource = 0.5f;
    bool m_shaderFlag0 = false;
    Color m_shaderColor4 = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_particleShaderFloat0 = 8.0f;
    Vec2d m_quadScaleA = Vec2d(1.0f, 1.0f);
    Vec2d m_quadScaleB = Vec2d(1.0f, 1.0f);

private:
    // Takes the fluid out of the lists of the characters it was put in.
    void unlistFromCharacter();

    QD2_FluidSimulation m_simulation;
    LinkComponent* m_linkComponent = nullptr;
    ZOR_Mesh m_particleMesh;
    QuadFrameBlendPrim m_compositeQuad;
    bool m_registeredForTouch = false;
    bool m_registeredForDigging = false;
    ActorRef m_spawnActor;
    // The characters whose fluid lists took this fluid.
    vector<ActorRef> m_listedCharacters;
};

class QD2_FluidSimulationComponent_Template : public QD2_SoftCollisionComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_FluidSimulationComponent_Template, QD2_SoftCollisionComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_FluidSimulationComponent)

public:
    QD2_FluidSimulationComponent_Template() = default;
    ~QD2_FluidSimulationComponent_Template() override = default;

    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    StringID m_specificFxName;
    StringID m_emitSoundFx;
    StringID m_flowSoundFx;
    StringID m_catchFx;
    StringID m_releaseFx;
    f32 m_soundSpeedMax = 5.0f;
    f32 m_minRadiusFactor = 1.0f;
    f32 m_maxRadiusFactor = 1.0f;
    bool m_fluidDataFlag = false;
    bool m_fluidReservedFlag1 = false;
    bool m_fluidReservedFlag2 = false;
    GFXMaterialSerializable m_compositeMaterial;

private:
    bool m_compositeLoaded = false;
};
} // namespace ZOR
