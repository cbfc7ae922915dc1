#pragma once

#include "core/container/vector.h"
#include "core/types.h"
#include "engine/blendTree/InputCriterias.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

// ParticleGeneratorComponent: one particle effect on an actor. The embedded
// generator follows the actor's position, angle and flip every frame; data
// inputs modulate its emission rate, its emission limit and its live cap;
// triggers switch emission on and off, a death stops it and a sequence
// activation removes every particle.

namespace ZOR
{
class ParticleGeneratorComponent_Template;

class ParticleGeneratorComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ParticleGeneratorComponent, GraphicComponent, 0x60A3B68Bu)
    ZOR_DECLARE_SERIALIZE()

public:
    ParticleGeneratorComponent() = default;
    ~ParticleGeneratorComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    // True while particles live, or while the generator may still emit some.
    bool keepAlive() override;
    void Update(f32 dt) override;
    // Queues the particles (only while the emission interval is positive).
    void batchPrimitives(const vector<View*>& views) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onBecomeActive() override;
    void onEvent(Event* event) override;
    void onUnloadResources() override;
    void onResourceLoaded() override;
    void validate(bool& ok) override { ok = true; }

    // Grows the actor's box by the generator's: as published when the
    // generator bounds its particles, else scaled and moved with the actor.
    void updateAABB();

    const ParticleGeneratorComponent_Template* getParticleTemplate() const;
    ZOR_ParticleGenerator& getGenerator() { return m_generator; }
    const ZOR_ParticleGenerator& getGenerator() const { return m_generator; }
    bool isEmissionOff() const { return m_noEmission; }
    f32 getBaseRate() const { return m_baseRate; }
    const InputList& getInputs() const { return m_inputs; }

private:
    template <typename T>
    void setInput(StringID id, T value);

    ZOR_ParticleGenerator m_generator;
    f32 m_baseRate = 0.0f;
    bool m_noEmission = false;
    InputList m_inputs;
};

class ParticleGeneratorComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ParticleGeneratorComponent_Template, GraphicComponent_Template, 0xEF03E2F5u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ParticleGeneratorComponent)

public:
    ParticleGeneratorComponent_Template() = default;
    ~ParticleGeneratorComponent_Template() override = default;

    // Loads the material and the effect's resources into the actor
    // template's container.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    ZOR_ParticleGenerator_Template m_particleTemplate;
    // Kept for the data; no effect on the component.
    f32 m_reservedScaleX = 1.0f;
    f32 m_reservedScaleY = 1.0f;
    GFXMaterialSerializable m_material;
    bool m_startActive = true;
    vector<InputDesc> m_inputDescs;
    ProceduralInputData m_rateInput;
    ProceduralInputData m_maxEmittedInput;
    ProceduralInputData m_liveLimitInput;

private:
    bool m_materialLoaded = false;
};
} // namespace ZOR
