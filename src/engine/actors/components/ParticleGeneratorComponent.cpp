#include "engine/actors/components/ParticleGeneratorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/ParticleComponentShared.h"
#include "engine/display/FxDescriptor.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
void ParticleGeneratorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
}

const ParticleGeneratorComponent_Template* ParticleGeneratorComponent::getParticleTemplate() const
{
    return getTemplateAs<ParticleGeneratorComponent_Template>();
}

void ParticleGeneratorComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    const ParticleGeneratorComponent_Template* tpl = getParticleTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    m_generator.init(&tpl->m_particleTemplate);
    m_generator.setMaterial(tpl->m_material);
    ParticleGeneratorInstanceParameters& params = m_generator.getParameters();
    // An interval of 0 sets no bound on the rate.
    m_baseRate = 1.0f / params.m_emitInterval;
    const f32 angle = m_actor->getAngle();
    params.setVelocity(Vec3d(std::cos(angle), std::sin(angle), 0.0f));
    m_generator.setMaxParticles(params.m_maxParticles);
    m_noEmission = !tpl->m_startActive;

    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventDie::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSequenceActorActivate::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSetUintInput::GetClassCRCStatic(), this);

    m_inputs.clear();
    for (const InputDesc& desc : tpl->m_inputDescs)
    {
        Input input;
        input.setType(desc.getType());
        input.setId(desc.getId());
        input.setValue(0u);
        m_inputs.push_back(input);
    }
    updateAABB();
}

void ParticleGeneratorComponent::onBecomeActive()
{
    if (m_actor != nullptr)
        m_generator.getParameters().m_fixedZ = m_actor->getDepth();
}

void ParticleGeneratorComponent::Update(f32 dt)
{
    const ParticleGeneratorComponent_Template* tpl = getParticleTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    m_generator.setFlip(m_actor->isFlipped());
    ParticleGeneratorInstanceParameters& params = m_generator.getParameters();
    // An interval of 0 is a rate of 0, not an endless one: a rate input that
    // adds to the rate can bring the generator back from it.
    const f32 rate = params.m_emitInterval != 0.0f ? 1.0f / params.m_emitInterval : 0.0f;
    f32 r = rate;
    if (!tpl->m_rateInput.isValid())
    {
        // Never faster than at load.
        const f32 slowest = std::min(m_baseRate, rate);
        params.m_emitInterval = slowest != 0.0f ? 1.0f / slowest : 0.0f;
    }
    else
    {
        r = tpl->m_rateInput.getValue(rate, dt, m_inputs);
        params.m_emitInterval = r != 0.0f ? 1.0f / r : 0.0f;
    }
    // Limits go through float: negative or NaN mean none, too large no cap.
    if (tpl->m_maxEmittedInput.isValid())
        params.m_maxEmitted =
            countFromFloat(tpl->m_maxEmittedInput.getValue(static_cast<f32>(params.m_maxEmitted), dt, m_inputs));
    if (tpl->m_liveLimitInput.isValid())
        m_generator.m_liveLimit =
            countFromFloat(tpl->m_liveLimitInput.getValue(static_cast<f32>(m_generator.m_liveLimit), dt, m_inputs));
    if (r > 0.0f)
    {
        const f32 angle = m_actor->getAngle();
        params.m_position = m_actor->getPos();
        params.m_initialAngle = angle;
        params.setVelocity(Vec3d(std::cos(angle), std::sin(angle), 0.0f));
        m_generator.update(dt, m_noEmission);
    }
    updateAABB();
}

void ParticleGeneratorComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    growActorAABBByGenerator(*m_actor, m_generator, m_actor->get2DPos());
}

void ParticleGeneratorComponent::batchPrimitives(const vector<View*>& views)
{
    if (!(m_generator.getParameters().m_emitInterval > 0.0f))
        return;
    m_generator.m_alpha = getAlpha();
    m_generator.m_primitiveParam = m_primitiveParam;
    m_generator.render(this, views);
}

bool ParticleGeneratorComponent::keepAlive()
{
    if (m_generator.getAliveCount() > 0)
        return true;
    if (!m_generator.isEmitting())
        return false;
    return m_generator.getEmittedCount() < m_generator.getParameters().m_maxEmitted;
}

template <typename T>
void ParticleGeneratorComponent::setInput(StringID id, T value)
{
    setInputInList(m_inputs, id, value);
}

void ParticleGeneratorComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        m_noEmission = !static_cast<const EventTrigger*>(event)->getActivated();
    else if (event->IsClassCRC(EventDie::GetClassCRCStatic()))
        m_noEmission = true;
    else if (event->IsClassCRC(EventSequenceActorActivate::GetClassCRCStatic()))
        m_generator.reInit();
    else
        applySetInputEvent(m_inputs, event);
}

void ParticleGeneratorComponent::onResourceLoaded()
{
    m_generator.computeAMVInfos();
}

void ParticleGeneratorComponent::onUnloadResources()
{
    m_generator.releaseAMVInfos();
}

void ParticleGeneratorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    m_particleTemplate.Serialize(serializer, flags);
    serializer->Serialize("reservedScaleX", m_reservedScaleX);
    serializer->Serialize("reservedScaleY", m_reservedScaleY);
    m_material.serializeWithLegacyTexture(serializer, flags);
    serializer->Serialize("startActive", m_startActive);
    serializer->Serialize("inputs", m_inputDescs, flags);
    m_rateInput.Serialize(serializer, flags);
    m_maxEmittedInput.Serialize(serializer, flags);
    m_liveLimitInput.Serialize(serializer, flags);
}

void ParticleGeneratorComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    loadTemplateMaterial(m_material, m_materialLoaded);
    m_particleTemplate.onLoaded(getTemplateResources());
}

void ParticleGeneratorComponent_Template::onTemplateDelete(bool keep)
{
    unloadTemplateMaterial(m_material, m_materialLoaded);
    GraphicComponent_Template::onTemplateDelete(keep);
}
} // namespace ZOR
