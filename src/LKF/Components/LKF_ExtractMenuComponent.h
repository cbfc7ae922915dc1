#pragma once

#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// The sound events of an extract menu (the encyclopaedia, the characters'
// diaries, the clue screen): the screens ask for one by slot and the
// component broadcasts the event the data put there.

namespace ZOR
{
class Event;

class LKF_ExtractMenuComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ExtractMenuComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum eSoundPlay : u32
    {
        Sound_Open = 0,
        Sound_StartClose = 1,
        Sound_Closed = 2,
        Sound_Validate = 3,
        Sound_Move = 4,
        Sound_MoveNothing = 5,
        Sound_Reveal = 6,
        Sound_Count = 7,
    };

    LKF_ExtractMenuComponent() = default;
    // Deletes the events it owns.
    ~LKF_ExtractMenuComponent() override;
    LKF_ExtractMenuComponent(const LKF_ExtractMenuComponent&) = delete;
    LKF_ExtractMenuComponent& operator=(const LKF_ExtractMenuComponent&) = delete;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // Broadcasts the slot's event (kept, the same object each time); an
    // empty slot or a value past the last does nothing.
    void playSound(eSoundPlay slot) const;

    // A screen's cached sound player: kept while its menu actor lives,
    // otherwise taken again from menuActor (none when menuActor is null).
    static LKF_ExtractMenuComponent* refreshCache(Actor* menuActor, ActorRef& cachedActor,
                                                  LKF_ExtractMenuComponent*& cached);

    // Owned; null when the data set none.
    Event* m_sounds[Sound_Count] = {};
};

class LKF_ExtractMenuComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ExtractMenuComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ExtractMenuComponent)
};
} // namespace ZOR
