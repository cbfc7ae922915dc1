#pragma once

#include "engine/display/AtlasDynamicObject.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionSimulation.h"

// Hosts one soft-collision simulation on a level actor: sets it up from the
// template and the instance, feeds it the frame step and the actor's touch
// events, keeps the actor's box around the simulation rectangle and draws
// the particles as quads of one dynamic atlas. Its template is also the
// base of the fluid component's template.

namespace ZOR
{
class LinkComponent;
class QD2_SoftCollisionComponent_Template;

class QD2_SoftCollisionComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_SoftCollisionComponent, GraphicComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_SoftCollisionComponent() = default;
    ~QD2_SoftCollisionComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void onSceneActive() override;
    void onSceneInactive() override {}
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onActorClearComponents() override;
    void onEvent(Event* event) override;
    void onResourceLoaded() override {}

    // The actor's box: its position grown by the simulation rectangle.
    void GrowAABB();

    const QD2_SoftCollisionComponent_Template* getSoftTemplate() const;
    QD2_SoftCollisionSimulation& getSimulation() { return m_simulation; }
    bool isRegisteredForTouch() const { return m_registeredForTouch; }
    AtlasDynamicObject& getAtlas() { return m_atlas; }

    u32 m_particleCapacity = 100;

private:
    QD2_SoftCollisionSimulation m_simulation;
    AtlasDynamicObject m_atlas;
    LinkComponent* m_linkComponent = nullptr;
    bool m_registeredForTouch = false;
};

class QD2_SoftCollisionComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_SoftCollisionComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_SoftCollisionComponent)

public:
    QD2_SoftCollisionComponent_Template() = default;
    ~QD2_SoftCollisionComponent_Template() override = default;

    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    f32 m_cellSize = 1.0f;
    f32 m_gravityStrength = 9.81f;
    f32 m_density = 1.0f;
    f32 m_radiusFactor = 0.5f;
    bool m_reservedFlag1 = false;
    bool m_reservedFlag2 = false;
    bool m_reservedFlag3 = false;
    bool m_dataFlag = false;
    GFXMaterialSerializable m_material;

private:
    bool m_materialLoaded = false;
};
} // namespace ZOR
