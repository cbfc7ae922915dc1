#pragma once

#include "engine/actors/ActorComponent.h"

// Gives an actor a managed death. On EventDie the component waits while any
// component of the actor still wants to live (keepAlive), optionally fades the
// actor's graphic out, and then destroys the actor or, when the event asked to
// block new activity, only takes it out of play (it stays in its scene, not
// running and not always active). Spawners and sequence tracks send EventDie
// instead of destroying an actor that carries this component.

namespace ZOR
{
class GraphicComponent;
class Pickable;

class KeepAliveComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(KeepAliveComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // The death sequence (runs only while dying).
    void Update(f32 dt) override;
    // Back to alive; finds the graphic component; listens for EventDie.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // With the template's dieOnBecomeActive, the actor starts dying.
    void onBecomeActive() override;
    void onEvent(Event* event) override;

    bool isDying() const { return m_dying; }
    bool isDieHandled() const { return m_dieHandled; }
    bool isFading() const { return m_fading; }
    f32 getFadeTimeLeft() const { return m_fadeTimeLeft; }

protected:
    bool m_dying = false;
    bool m_dieHandled = false;
    bool m_blockNew = false;
    GraphicComponent* m_graphicComponent = nullptr; // same actor, not owned
    bool m_fading = false;
    f32 m_fadeTimeLeft = 0.0f;
    f32 m_fadeStartAlpha = 0.0f;

private:
    void sendDie(bool blockNew);
    // Whether some component of the actor answers keepAlive().
    bool isHeldAlive() const;
    void endOfLife();
};

class KeepAliveComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(KeepAliveComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(KeepAliveComponent)

public:
    bool m_dieOnBecomeActive = false;
    bool m_fadeOut = false;
    f32 m_fadeDuration = 1.0f;
};
} // namespace ZOR
