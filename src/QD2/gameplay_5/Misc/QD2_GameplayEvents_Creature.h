#pragma once

#include "QD2/gameplay_5/Misc/QD2_EventBaseSerialize.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/events/Event.h"
#include "engine/events/EventField.h"

// Reused events of level objects and creatures: ropes, cages and stacks, leaf
// screws, a magic curve, prisoners, a dragon, a sling shot, the character
// Pimble, hits, attacks and simulations. Level data names them; the only
// sender in code is the bullet platform (QD2_EventReleasePrisoner) and
// nothing in the program handles them.

namespace ZOR
{
class QD2_EventBindRope : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventBindRope, Event)
};

class QD2_EventSetHideCage : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSetHideCage, Event)
};

// Whether the receiver can be stacked.
class QD2_EventQueryCanStack : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryCanStack, Event)
    ZOR_EVENT_FIELD(bool, CanStack, canStack, false) // answer
};

// Whether the character Pimble can interact with the receiver.
class QD2_EventQueryPimbleCanInteract : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryPimbleCanInteract, Event)
    ZOR_EVENT_FIELD(bool, CanInteract, canInteract, false) // answer
};

class QD2_EventStack : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventStack, Event)
};

class QD2_EventSpawnFromLeafScrew : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSpawnFromLeafScrew, Event)
};

class QD2_EventLeafScrewRewardIsGiven : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventLeafScrewRewardIsGiven, Event)
};

class QD2_EventMagicCurveSetState : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventMagicCurveSetState, Event)
};

// Tells a prisoner actor that it is released, and by whom. The bullet
// platform sends it to its prisoner when it takes a damaging hit, with the
// hitter as releaser.
class QD2_EventReleasePrisoner : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventReleasePrisoner, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(ObjectRef, Releaser, releaser, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(bool, ReleaseFlag, releaseFlag, false)
};

class QD2_EventTicklePrisoner : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventTicklePrisoner, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Tickle, tickle, false)
};

class QD2_EventSnap : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSnap, Event)
};

class QD2_EventSwitchDragonState : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSwitchDragonState, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, State, state, 1)
};

class QD2_EventDragonDeathZoneActivation : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventDragonDeathZoneActivation, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Active, active, false)
};

class QD2_EventDragonSwitchAnimation : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventDragonSwitchAnimation, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getAnimation() const { return m_animation; }
    void setAnimation(const StringID& animation) { m_animation = animation; }

protected:
    StringID m_animation; // invalid: none
};

class QD2_EventSlingShot : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSlingShot, Event)
};

class QD2_EventSlingShotInit : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSlingShotInit, Event)
};

class QD2_EventSlingShotUnlockPimble : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSlingShotUnlockPimble, Event)
};

class QD2_EventQuerySimulationInfo : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQuerySimulationInfo, Event)
};

// Whether the receiver can take a hit.
class QD2_EventQueryCanReceiveHit : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryCanReceiveHit, Event)
    ZOR_EVENT_FIELD(bool, CanReceiveHit, canReceiveHit, true) // answer
};

class QD2_EventRequestInteractivity : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventRequestInteractivity, Event)
};

class QD2_EventInteraction : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventInteraction, Event)
};

class QD2_EventSlingShotCaught : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSlingShotCaught, Event)
};

class QD2_EventSlingShotRelease : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSlingShotRelease, Event)
};

// Whether the receiver's animation has finished.
class QD2_EventQueryIsAnimFinished : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryIsAnimFinished, Event)
    ZOR_EVENT_FIELD(bool, Finished, finished, false) // answer
};

// Whether the receiver may be attacked. Held in data exactly as a plain Event.
class QD2_EventQueryCanBeAttacked : public Event
{
    ZOR_DECLARE_EVENT_WITH_BASE_SERIALIZE(QD2_EventQueryCanBeAttacked)
    ZOR_EVENT_FIELD(bool, CanBeAttacked, canBeAttacked, true) // answer
};

// Tells an attacker whether its attack is granted. Held in data exactly as a
// plain Event.
class QD2_EventAttackGranted : public Event
{
    ZOR_DECLARE_EVENT_WITH_BASE_SERIALIZE(QD2_EventAttackGranted)
};

class QD2_EventSetSpikyFlower : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSetSpikyFlower, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, State, state, 0)
};
} // namespace ZOR
