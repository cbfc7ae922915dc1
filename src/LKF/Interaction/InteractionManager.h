#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/zinput/TouchData.h"

// The registry of the usable items in play: per item actor, its interaction
// record (owned by the item's component). It answers which free item a point
// selects for a user, which item a dog order button points at, and which
// record belongs to an actor. One instance, made by createSingleton (memory
// category 10) in s_instance; destroy deletes it at shutdown.

namespace ZOR
{
class Actor;
class InGameInteraction;

class InteractionManager : public ITouchListener
{
public:
    // Ordered by the reference's handle: searches walk it in that order.
    using InteractionMap = map<ActorRef, InGameInteraction*>;

    // Depth distance beyond which an item is never selected.
    static constexpr f32 MaxDepthDistance = 2.5f;

    static InteractionManager* s_instance;
    // The main character the interactions are offered to, and whether the
    // manager listens to it; both reset by createSingleton.
    static Actor* m_mainCharacter;
    static bool m_listenerAdded;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void createSingleton();
    // Deletes the instance through its destructor and clears s_instance.
    static void destroy();

    InteractionManager() = default;
    // Empties the map (the records belong to their components) and leaves
    // the touch surfaces.
    ~InteractionManager() override;
    InteractionManager(const InteractionManager&) = delete;
    InteractionManager& operator=(const InteractionManager&) = delete;

    // Once per frame, before the world update: listens to the touches of the
    // gameplay surfaces from the first call on, takes the main active player
    // as main character when it carries the player controller (else none,
    // and nothing more), forgets the records of actors that no longer exist
    // and runs the valid/invalid time of the others.
    void update(f32 dt);

    // Inserts the record under its actor (replacing a record already there).
    void registerInteraction(InGameInteraction* interaction);
    // Removes the record's entry when it is registered.
    void unregisterInteraction(InGameInteraction* interaction);
    // The record registered for a live actor, or null.
    InGameInteraction* GetInteractionFromRef(const ActorRef& ref) const;
    u32 getInteractionCount() const { return m_interactions.size(); }
    // The table itself, in handle order; walkers that may change it copy
    // what they need first.
    // The actors of the registered interactions, in handle order, into out
    // (emptied first). Walks that may change the table walk this copy; the
    // buffer's storage is reused, so a warm buffer does not allocate.
    void copyInteractionRefs(vector<ActorRef>& out) const;

    // The free item whose touch zone holds the point, for a user of that mask
    // (1 dog, 2 player): candidates exist, are not self, are enabled and
    // free, share a mask bit, lie within 2.5 depth units of self, and hold
    // the point in their detect shape (or within their touch radius). The
    // highest priority wins, then the smaller distance, then the smaller
    // handle. Invalid when none, and without a user or a main character.
    ActorRef getClosestFreeOverlapInteractive(const Vec3d& position, u32 mask, Actor* self) const;
    // The first live item linked to that dog-button id (mask bit 0x20).
    ActorRef getButtonInteractive(const StringID& action) const;
    // Marks the item as the selected one (see InteractionIsSelected).
    void ActivateSelectedInteraction(const ActorRef& ref);
    // Whether a selection is pending; its point is written out and the
    // pending flag cleared.
    bool InteractionIsSelected(Vec2d& point);

    // The touches of a frame: the records under the first touch are marked
    // touched (and their callbacks run) while it begins or moves, and
    // unmarked when it ends; records too far from the player are not.
    void Receive(const TouchDataList& touches) override;

private:
    // A world point brought to the main character's depth plane through the
    // main view (unchanged without a main view or main character).
    static Vec2d toCharacterPlane(const Vec3d& point);

    InteractionMap m_interactions;
    // The selection for the touch HUD: pending flag and point.
    bool m_selectionPending = false;
    Vec2d m_selectedPoint = Vec2d(0.0f, 0.0f);
};

// The gameplay action and value of a keyboard key for the game manager, the
// weapons and the scope: this platform's keys already send the gameplay
// actions, so both pass unchanged.
void TranslateKeyboardGameplayActions(f32 value, const StringID& action, f32& outValue, StringID& outAction);
} // namespace ZOR
