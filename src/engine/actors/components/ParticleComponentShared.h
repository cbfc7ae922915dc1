#pragma once

#include "core/math/AABB.h"
#include "engine/actors/Actor.h"
#include "engine/blendTree/InputCriterias.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/events/TriggerEvents.h"

#include <algorithm>

// What the components driving particle generators do alike: their named
// inputs and the growth of their actor's box.

namespace ZOR
{
// Sets the first input of the list with this id; nothing when none has it.
template <typename T>
void setInputInList(InputList& inputs, StringID id, T value)
{
    for (Input& input : inputs)
    {
        if (input.getId() == id)
        {
            input.setValue(value);
            return;
        }
    }
}

// Applies an EventSetFloatInput or EventSetUintInput to the list; false for
// any other event.
inline bool applySetInputEvent(InputList& inputs, const Event* event)
{
    if (event->IsClassCRC(EventSetFloatInput::GetClassCRCStatic()))
    {
        const EventSetFloatInput* input = static_cast<const EventSetFloatInput*>(event);
        setInputInList(inputs, input->getInputId(), input->getValue());
        return true;
    }
    if (event->IsClassCRC(EventSetUintInput::GetClassCRCStatic()))
    {
        const EventSetUintInput* input = static_cast<const EventSetUintInput*>(event);
        setInputInList(inputs, input->getInputId(), input->getValue());
        return true;
    }
    return false;
}

// Grows the actor's box by the generator's: as published when the generator
// computes it from its particles, else scaled by the actor's scale (its
// corners reordered) and moved to `at`.
inline void growActorAABBByGenerator(Actor& actor, const ZOR_ParticleGenerator& generator, const Vec2d& at)
{
    const AABB& published = generator.getBoundingBox();
    if (generator.computesBoundsFromParticles())
    {
        actor.growAABB(published);
        return;
    }
    const Vec2d scale = actor.getScale();
    const Vec2d a(published.m_min.x * scale.x, published.m_min.y * scale.y);
    const Vec2d b(published.m_max.x * scale.x, published.m_max.y * scale.y);
    AABB box(Vec2d(std::min(a.x, b.x), std::min(a.y, b.y)), Vec2d(std::max(a.x, b.x), std::max(a.y, b.y)));
    box.Translate(at);
    actor.growAABB(box);
}
} // namespace ZOR
