#pragma once

#include "engine/actors/ActorComponent.h"

// Base of the behaviour-tree AI component: finds and keeps the actor's
// phantom detector, phantom and animation components at load, so that the AI
// uses them without looking them up each frame. Updated every frame, draws
// nothing; its serialized form is its base group alone. Subclasses call its
// onActorLoaded, validate and SerializeImpl first in their own.

namespace ZOR
{
class AnimLightComponent;
class PhantomComponent;
class PhantomDetectorComponent;

class EntityComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EntityComponent, ActorComponent, 0xB114A2F7u)
    ZOR_DECLARE_SERIALIZE()

public:
    EntityComponent() = default;
    ~EntityComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Fetches the phantom detector, the phantom and the animation component,
    // in that order (each null when the actor has none).
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Always valid.
    void validate(bool& ok) override { ok = true; }

    PhantomDetectorComponent* getPhantomDetector() const { return m_phantomDetector; }
    PhantomComponent* getPhantomComponent() const { return m_phantomComponent; }
    AnimLightComponent* getAnimLightComponent() const { return m_animLightComponent; }

protected:
    PhantomDetectorComponent* m_phantomDetector = nullptr;
    PhantomComponent* m_phantomComponent = nullptr;
    AnimLightComponent* m_animLightComponent = nullptr;
};

class EntityComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EntityComponent_Template, ActorComponent_Template, 0xB760D976u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(EntityComponent)

public:
    EntityComponent_Template() = default;
    ~EntityComponent_Template() override = default;
};
} // namespace ZOR
