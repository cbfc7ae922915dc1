#pragma once

#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The interaction record of one usable item: where it is (position and
// offset), how far a touch reaches it (touch radius or detect shape), its
// priority and user mask, and what the dog left on it (order-button actor
// and button id). The item's component owns the record and registers it
// with the InteractionManager; the manager never owns records.

namespace ZOR
{
class LKF_InteractiveGenComponent;
class PhysShapePolygon;

class InGameInteraction
{
public:
    // Option bits of the mask.
    static constexpr u32 Mask_Dog = 0x01u;
    static constexpr u32 Mask_Player = 0x02u;
    static constexpr u32 Mask_DogButton = 0x20u;

    InGameInteraction() = default;

    // Position plus offset when the record has a position, else (0, 0, 0).
    Vec3d getPositionAndOffset() const;

    // False, or true on a record that is not valid yet: valid takes the value
    // and both time accumulators restart at 0; true on a valid record keeps
    // them.
    void setValid(bool valid);
    bool isValid() const { return m_valid; }

    void setPosition(const Vec3d& position)
    {
        m_position = position;
        m_hasPosition = true;
    }

    Vec3d m_position = Vec3d(0.0f, 0.0f, 0.0f);
    bool m_hasPosition = false;
    f32 m_offsetX = 0.0f;
    f32 m_offsetY = 0.0f;
    f32 m_touchRadius = 0.0f;
    bool m_valid = false;
    f32 m_timeValid = 0.0f;
    f32 m_timeInvalid = 0.0f;
    // Touches are ignored while the player is farther than this (-1: none).
    f32 m_playerDistanceLimit = -1.0f;
    bool m_touched = false;
    bool m_touchBegan = false;
    i32 m_priority = 0;
    u32 m_mask = 0;
    // The item's option bits as the player last wrote them (its throw
    // marks the carried and fetchable bits here too).
    u32 m_options = 0;
    // The owner actor (the registry key) and the dog's order-button actor.
    ActorRef m_actor;
    ActorRef m_buttonActor;
    LKF_InteractiveGenComponent* m_owner = nullptr;
    // The template's detect shape (not owned, may be null).
    const PhysShapePolygon* m_detectShape = nullptr;
    bool m_highlightActor = false;
    // The dog's order-button id linked to the item (invalid: none).
    StringID m_buttonId;

    // A touch callback: a function given the record and a user pointer;
    // empty when it has no function.
    struct Callback
    {
        void (*function)(InGameInteraction&, void*) = nullptr;
        void* user = nullptr;
        bool isEmpty() const { return function == nullptr; }
        void operator()(InGameInteraction& interaction) const
        {
            if (function != nullptr)
                function(interaction, user);
        }
    };
    Callback m_onTouchBegan;
    Callback m_onTouched;

    // Clears the highlight colours left on the owner actor (only for records
    // that highlight their actor).
    void resetFX();
};
} // namespace ZOR
