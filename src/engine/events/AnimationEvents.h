#pragma once

#include "core/string/StringID.h"
#include "engine/events/Event.h"
#include "engine/events/EventField.h"

// Events that change what an actor shows: which animation plays, which bank,
// patch or substitution template the animation uses, the drawing mask mode,
// reflections, shadows and after-effect alpha, and the user-interface
// messages about masking, viewports and box resizing.
//
// Fields marked runtime are not serialized: senders fill them in code; a
// clone or an event read from cooked data has the constructor default.

namespace ZOR
{
class ActorComponent;

// Plays an animation on the receiver (light-animated component's setAnim).
class EventPlayAnim : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventPlayAnim, Event, 0x546A94AFu)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getAnim() const { return m_anim; }
    void setAnim(const StringID& anim) { m_anim = anim; }

protected:
    StringID m_anim;
    ZOR_EVENT_FIELD(u32, BlendFrames, blendFrames, 0xFFFFFFFFu)
    ZOR_EVENT_FIELD(bool, Restart, restart, true)
    ZOR_EVENT_FIELD(u32, Priority, priority, 0)
};

// Tells the actor that an animation it was playing has been left.
class EventAnimChanged : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventAnimChanged, Event, 0x091EBDD8u)

public:
    const StringID& getAnim() const { return m_anim; }
    void setAnim(const StringID& anim) { m_anim = anim; }

protected:
    StringID m_anim; // runtime
};

// Tells the actor that its skeletal animation built a frame synchronously;
// carries the update step.
class EventAnimUpdated : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventAnimUpdated, Event, 0x85E40D29u)
    ZOR_EVENT_FIELD(f32, Dt, dt, 0.0f) // runtime
};

// Tells the actor that its 3D animation is being modified from outside.
class EventAnimMod : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventAnimMod, Event, 0x79BC6D2Fu)
};

// Sets the mask mode of the receiver's animated mesh.
class EventChangeGfxMaskInfo : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventChangeGfxMaskInfo, Event, 0xDF01BF87u)
    ZOR_DECLARE_SERIALIZE()

public:
    enum GfxMaskInfo : i32
    {
        GfxMaskInfo_0 = 0,
        GfxMaskInfo_1 = 1,
        GfxMaskInfo_2 = 2,
    };
    ZOR_EVENT_FIELD(GfxMaskInfo, GfxMaskInfo, gfxMaskInfo, GfxMaskInfo_0)
};

// Turns the receiver's reflections on or off.
class EventActivateReflections : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventActivateReflections, Event, 0x95F380DDu)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Active, active, true)
};

// Switches the texture bank of the receiver's animation (an invalid id is
// ignored by the receiver).
class EventChangeBankId : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventChangeBankId, Event, 0x6FE7696Cu)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getBankId() const { return m_bankId; }
    void setBankId(const StringID& bankId) { m_bankId = bankId; }

protected:
    StringID m_bankId;
};

// Replaces one patch of the receiver's animation by another, after clearing
// every patch change when clearAll is set. Cooked data holds clearAll first.
class EventChangePatch : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventChangePatch, Event, 0x853EE19Du)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getPatchId() const { return m_patchId; }
    void setPatchId(const StringID& patchId) { m_patchId = patchId; }
    const StringID& getNewPatchId() const { return m_newPatchId; }
    void setNewPatchId(const StringID& newPatchId) { m_newPatchId = newPatchId; }

protected:
    StringID m_patchId;
    StringID m_newPatchId;
    ZOR_EVENT_FIELD(bool, ClearAll, clearAll, false)
};

// Selects the substitution template of the receiver's animations (none, -1,
// when enable is false).
class EventChangeSubstitutionTemplateAnim : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventChangeSubstitutionTemplateAnim, Event, 0x547A1E5Bu)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Enable, enable, false)
    ZOR_EVENT_FIELD(u32, TemplateIndex, templateIndex, 0xFFFFFFFFu)
};

// Restarts the receiver's after-effect alpha fade.
class EventResetAfterFxAlpha : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventResetAfterFxAlpha, Event, 0x72A2AA9Du)
};

// Turns the receiver's shadow on or off.
class EventEnableShadow : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventEnableShadow, Event, 0xF1CB5691u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Enable, enable, false)
};

// Sets the view mask of the receiver's graphic components: the views their
// primitives are queued for (see the z-list manager's view masks).
// Senders always give the mask; an event built without one carries 0.
class EventViewportVisibility : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventViewportVisibility, Event, 0x6CBBD40Fu)
    ZOR_DECLARE_SERIALIZE()

public:
    EventViewportVisibility() = default;
    explicit EventViewportVisibility(u32 viewMask) : m_viewMask(viewMask) {}
    ZOR_EVENT_FIELD(u32, ViewMask, viewMask, 0u)
};

// A viewport of the user interface was switched on or off; viewport is the
// component that did it (not owned, not serialized).
class EventViewport : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventViewport, Event, 0x8386BA64u)
    ZOR_DECLARE_SERIALIZE()

public:
    ActorComponent* getViewport() const { return m_viewport; }
    void setViewport(ActorComponent* viewport) { m_viewport = viewport; }
    ZOR_EVENT_FIELD(bool, Active, active, false)
    ActorComponent* m_viewport = nullptr; // runtime
};

// Whether the menus currently mask the scene (only code creates it).
class EventUiMask : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventUiMask, Event, 0x6CA3E2DAu)
    ZOR_EVENT_FIELD(bool, Masked, masked, false) // runtime
};

// Asks whether the background box of a text may be resized; a receiver that
// forbids it clears allowed.
class EventQueryBackgroundBoxResizeAllowed : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventQueryBackgroundBoxResizeAllowed, Event, 0x10EF4980u)
    ZOR_EVENT_FIELD(bool, Allowed, allowed, true) // runtime
};
} // namespace ZOR
