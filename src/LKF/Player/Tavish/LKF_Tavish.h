#pragma once

#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"

// The component that makes an actor a playable character. What the game
// manager asks of it: the item a new character takes in hand after a
// character switch.

namespace ZOR
{
class LKF_Tavish : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Tavish, ActorComponent)

public:
    LKF_Tavish() = default;
    ~LKF_Tavish() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // The item becomes the carried item (status 1) when it is set, replacing
    // the one in hand; the in-hand flag becomes inHand.
    void forceItemRef(const ActorRef& item, bool inHand);

    const ActorRef& getCarriedItem() const { return m_carriedItem; }
    u32 getCarriedItemStatus() const { return m_carriedItemStatus; }
    bool isItemInHand() const { return m_itemInHand; }

private:
    ActorRef m_carriedItem;
    u32 m_carriedItemStatus = 0;
    bool m_itemInHand = false;
};
} // namespace ZOR
