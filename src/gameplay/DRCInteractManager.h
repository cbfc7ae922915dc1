#pragma once

#include "core/container/SafeArray.h"
#include "core/types.h"
#include "engine/zinput/TouchData.h"

// The actors taking part in the touch-screen interaction, ordered by
// priority: touch input components, touch detectors, ropes, breakable
// stacks, simulations and diggable regions register their actor when they
// become active and remove it when they become inactive. The game interface
// creates the one instance in its init and destroys it in its end.
//
// It also feeds them, since no other code turns the platform's touches into
// interactions for the registered actors: as a listener of the gameplay
// touch environment it turns every touch record of a frame into one
// EventDRCInteract of the record's state (an ended touch is followed by an
// end interaction, state 0), and once per frame (update) sends a held
// interaction (HeldState) for every touch still down that had no record that
// frame. Each interaction is offered to the registered actors in priority
// order until one of them writes a non-zero result; end interactions reach
// every actor, so that none keeps a touch. While the gameplay touches are
// paused (the game's pause) or inactive (a modal menu), nothing is sent, and
// the touches still down end.

namespace ZOR
{
class Actor;
class TouchSurfacesManager;

class DRCInteractManager : public ITouchListener
{
public:
    struct InteractActor
    {
        Actor* actor = nullptr; // not owned
        u32 priority = 0;
    };
    using ActorList = SafeArray<InteractActor, 8, MemoryId::mId_SafeArray>;

    // The touch state of the interaction sent for a touch held still.
    static constexpr u32 HeldState = 4;

    // Set between the game interface's init and end.
    static DRCInteractManager* ms_instance;

    DRCInteractManager() = default;
    // The owner stops the listening first (listenTo(nullptr)) while the
    // touch surfaces still exist.
    ~DRCInteractManager() override = default;
    DRCInteractManager(const DRCInteractManager&) = delete;
    DRCInteractManager& operator=(const DRCInteractManager&) = delete;

    // Inserts the actor before the first entry of a greater priority, so
    // entries of equal priority keep their registration order. An actor
    // registered twice has two entries.
    void registerActor(Actor* actor, u32 priority);
    // Removes the actor's first entry; nothing when it is not registered.
    void unregisterActor(Actor* actor);

    const ActorList& getActors() const { return m_actors; }

    // Listens to the gameplay environment of the touch surfaces (null: to
    // none).
    void listenTo(TouchSurfacesManager* touches);
    void Receive(const TouchDataList& touches) override;
    // Once per frame, after the frame's touches were received.
    void update();
    // Offers one interaction of the touch with that state; the result
    // written by the actor that took it, 0 when none did.
    u32 sendInteraction(const TouchData& touch, u32 state);

    // Touches down, as of their last record.
    u32 getDownTouchCount() const { return m_down.size(); }

private:
    struct DownTouch
    {
        TouchData touch;
        bool recorded = false; // a record came this frame
    };

    i32 findDown(const TouchData& touch) const;
    void endDownTouches();

    ActorList m_actors;
    SafeArray<DownTouch, 4, MemoryId::mId_SafeArray> m_down;
    TouchSurfacesManager* m_touches = nullptr;
};
} // namespace ZOR
