#pragma once

#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"

// Lists the linked actors whose link carries the "Death" tag that answer an
// EventQueryIsDead as dead: every one of them in link order, or, when all
// must be dead, all of them only once every watched actor is dead.

namespace ZOR
{
class LinkComponent;

class DeathDetectorComponent : public DetectorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DeathDetectorComponent, DetectorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // The link tag of the watched actors ("Death").
    static constexpr u32 DeathTagId = 0x7FB201E3u;

    DeathDetectorComponent() = default;
    ~DeathDetectorComponent() override = default;

    void Update(f32 dt) override;
    // The base registration, then the link component.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;

protected:
    LinkComponent* m_linkComponent = nullptr;
    ActorList m_deadActors;
};

class DeathDetectorComponent_Template : public DetectorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DeathDetectorComponent_Template, DetectorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(DeathDetectorComponent)

public:
    bool m_allMustBeDead = false;
};

// Whether the actor answers an EventQueryIsDead from the asking actor with
// its dead flag set.
bool isActorDead(Actor* actor, const Actor* asking);
} // namespace ZOR
