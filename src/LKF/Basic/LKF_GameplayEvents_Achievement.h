#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "engine/events/TriggerEvents.h"

// Story moments and feats from which achievements are counted. The game's
// rewards handlers turn each into one global statistics event. Level data
// sends the first six and the game-and-watch death, which the "Event"
// factory registers; code alone sends the others.

namespace ZOR
{
// A platoon was saved.
class LKF_EventPlatoonSaved : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventPlatoonSaved, Event)
    ZOR_DECLARE_SERIALIZE()
};

// A tractor was destroyed.
class LKF_EventTractorDestroyed : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventTractorDestroyed, Event)
    ZOR_DECLARE_SERIALIZE()
};

// The story moment of the glimmer of hope was reached.
class LKF_EventGlimmerOfHope : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventGlimmerOfHope, Event)
    ZOR_DECLARE_SERIALIZE()
};

// The king-of-the-hill feat was achieved.
class LKF_EventKingOfTheHill : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventKingOfTheHill, Event)
    ZOR_DECLARE_SERIALIZE()
};

// The Ypres song moment was reached.
class LKF_EventYpresSong : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventYpresSong, Event)
    ZOR_DECLARE_SERIALIZE()
};

// The laundry bags feat was achieved.
class LKF_EventLaundryBags : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventLaundryBags, Event)
    ZOR_DECLARE_SERIALIZE()
};

// The player lost the last life of the game-and-watch sequence. It keeps the
// activator of EventGeneric (copied from the fatal hit), but it is an Event
// to class tests, so listeners of EventGeneric never receive it, and its
// payload is the Event part alone: no EventGeneric field travels.
class LKF_EventGameAndWatchIsDead : public EventGeneric
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventGameAndWatchIsDead, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    LKF_EventGameAndWatchIsDead() { m_id = StringID(""); }
};

// The healing mini-game on Keld was passed; missedCount heal spots are not
// yet recorded as passed.
class LKF_EventKeldHealed : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventKeldHealed, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 getMissedCount() const { return m_missedCount; }
    void setMissedCount(u32 count) { m_missedCount = count; }
    bool getHealed() const { return m_healed; }
    void setHealed(bool healed) { m_healed = healed; }

protected:
    u32 m_missedCount = 0xFFFFFFFFu;
    bool m_healed = false;
};

// The taxi mission of the game-and-watch sequence was completed after
// hitCount hits.
class LKF_EventTaxiMissionDone : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventTaxiMissionDone, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 getHitCount() const { return m_hitCount; }
    void setHitCount(u32 count) { m_hitCount = count; }

protected:
    u32 m_hitCount = 0xFFFFFFFFu;
};

// A soldier was struck from behind.
class LKF_EventGermanStealthKill : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventGermanStealthKill, Event)
    ZOR_DECLARE_SERIALIZE()
};

// An order was given to the dog (petting false) or the dog was petted or
// called back to the player (petting true).
class LKF_EventPetOrder : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventPetOrder, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getPetting() const { return m_petting; }
    void setPetting(bool petting) { m_petting = petting; }

protected:
    bool m_petting = false;
};
} // namespace ZOR
