#pragma once

#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "gameplay/Components/Misc/ShapeComponent.h"

// Makes its actor touchable: registers the actor with the touch-interaction
// manager, tests each raw touch interaction (EventDRCInteract) against its
// shape, keeps a small gesture state and sends the gestures to its own
// actor (tap, hold, release, swipe, swipe end). A component of the actor
// that handles a gesture may write a response into it; the response of the
// last tap, hold, release or swipe sent goes back into the interaction.

namespace ZOR
{
class EventDisableDRCInteraction;
class EventDRCInteract;
class EventQueryDRCInteractPosition;

class TouchScreenInputComponent_Template : public ShapeComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TouchScreenInputComponent_Template, ShapeComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    ActorComponent* createComponent() const override;
    u32 getComponentClassCRC() const override;

    // Lower priorities are offered touches first.
    u32 m_interactPriority = 10;
    // Touches count whatever depth the player is at.
    bool m_anyDepth = false;
    // Bone whose position answers EventQueryDRCInteractPosition.
    StringID m_positionBone;
};

class TouchScreenInputComponent : public ShapeComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TouchScreenInputComponent, ShapeComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Flags : u8
    {
        Flag_Registered = 0x01,
        Flag_SwipeToReport = 0x02,
        Flag_Touching = 0x04,
        Flag_TapToReport = 0x08,
        Flag_ReleaseToReport = 0x10,
        Flag_BeganOnShape = 0x20,
        Flag_SwipeEndToReport = 0x40,
    };
    // The interaction count without movement after which a hold is sent.
    static constexpr i32 HoldInteractions = 15;

    TouchScreenInputComponent() = default;
    // Leaves the touch-interaction manager, here and when the actor clears
    // its components: the manager keeps plain actor pointers and would
    // otherwise offer touches to a destroyed actor.
    ~TouchScreenInputComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onBecomeActive() override;
    // Leaves the manager; a touch in progress ends with a swipe end.
    void onBecomeInactive() override;
    void onActorClearComponents() override;
    void onEvent(Event* event) override;

    void processInteract(EventDRCInteract* interact);
    // Sends the pending gestures; the response of the last tap, hold,
    // release or swipe sent, 0 when none.
    u32 sendInteract(ObjectRef sender);
    void processEventDisableDRCInteraction(EventDisableDRCInteraction* event);
    void processQueryDRCInteractionPosition(EventQueryDRCInteractPosition* query) const;
    void registerObject();
    void unregisterObject();

    u8 getFlags() const { return m_flags; }
    i32 getHoldCounter() const { return m_holdCounter; }
    const Vec3d& getTouchPos() const { return m_touchPos; }

private:
    const TouchScreenInputComponent_Template* getTemplate() const
    {
        return getTemplateAs<TouchScreenInputComponent_Template>();
    }
    // False when the first gameplay player stands on another depth.
    bool acceptsDepth() const;
    bool isTouchOnShape(const EventDRCInteract& interact) const;

    u8 m_flags = 0;
    Vec3d m_touchPos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_screenPos = Vec2d(0.0f, 0.0f);
    Vec2d m_swipeDir = Vec2d(0.0f, 0.0f);
    f32 m_swipeLength = 0.0f;
    i32 m_holdCounter = 0;
};
} // namespace ZOR
