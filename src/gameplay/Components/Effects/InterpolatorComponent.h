#pragma once

#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Interpolators turn how far the tested position (the main player's, or the
// centre of the screen) is inside a zone into a value between 0 and 1, and
// publish it as a named float input (EventSetFloatInput) to their actor and
// to the actors its link component names. Animation trees, sounds and
// effects take the input of that name as a parameter.

namespace ZOR
{
class LinkComponent;
class InterpolatorComponent_Template;

class InterpolatorComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(InterpolatorComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    InterpolatorComponent() = default;
    ~InterpolatorComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Finds the actor's link component.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onStartDestroy(bool) override {}
    void onBecomeInactive() override {}

    // The tested position: the main player's (getPlayerPos) when the template
    // says so, else the world point at the centre of the main view.
    virtual Vec2d getInputPos() const;

protected:
    // The main active player's 2D position, or the actor's own without one.
    Vec2d getPlayerPos() const;
    // True while the tested position is the main player's and there is
    // none. Components whose position comes from elsewhere say false.
    virtual bool isMissingPlayer() const;
    // The value as the template's float input (sent even when the input name
    // is invalid), to the actor then to its linked children.
    void sendEventInput(f32 value);
    const InterpolatorComponent_Template* getInterpolatorTemplate() const;

    LinkComponent* m_linkComponent = nullptr;
};

class InterpolatorComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(InterpolatorComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    StringID m_inputName = StringID(StringID::InvalidId); // the float input published
    bool m_usePlayerPosition = true;
    bool m_spareFlag1 = false; // kept; nothing reads them
    bool m_spareFlag2 = false;
    i32 m_spareMode = 1;
};
} // namespace ZOR
