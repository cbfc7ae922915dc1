#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"

// The controller of a level puzzle made of pieces: the actors that link to
// the brick's actor (its parents in the link graph). Each piece reports its
// activated state with LKF_PuzzleBrickEvent; the brick decides by its mode
// whether the puzzle is solved (every piece right, any piece right, or every
// piece right in order), tells its linked children when that changes, fires
// a step sender while the player progresses or errs, and in the ordered mode
// resets every piece when they are used out of order.

namespace ZOR
{
class Event;
class EventSender;
class LinkComponent;

class LKF_PuzzleBrick : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_PuzzleBrick, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Mode : u32
    {
        NoSolution = 0,
        AllPieces = 1,
        AnyPiece = 2,
        Sequence = 3,
    };

    // One piece: its actor, its last reported state and whether it is right
    // when not activated.
    class PuzzleBrickItem
    {
    public:
        virtual ~PuzzleBrickItem() = default;
        bool isRight() const { return active != invert; }

        ActorRef actor;
        bool active = false;
        bool invert = false;
    };

    LKF_PuzzleBrick() = default;
    ~LKF_PuzzleBrick() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    // Rebuilds the pieces, every one inactive.
    void onBecomeActive() override;
    void onBecomeInactive() override {}
    void onEvent(Event* event) override;

    // Sends LKF_EventReset to every piece (the first one left alone with
    // keepFirst) and clears their states.
    void ResetSequence(bool keepFirst);

    const vector<PuzzleBrickItem>& getPieces() const { return m_pieces; }
    bool isSolved() const { return m_solved; }
    f32 getResetTimer() const { return m_resetTimer; }

    u32 m_mode = NoSolution;
    vector<Event*> m_onSolvedEvents;          // owned
    vector<Event*> m_onUnsolvedEvents;        // owned
    vector<EventSender*> m_goodStepSenders;   // owned
    vector<EventSender*> m_wrongStepSenders;  // owned
    vector<EventSender*> m_onSolvedSenders;   // owned
    vector<EventSender*> m_onUnsolvedSenders; // owned
    f32 m_resetDelay = 0.0f;
    bool m_alwaysActive = true;
    bool m_alwaysListen = true;
    bool m_sendEveryUpdate = false;

private:
    void buildPieces();
    void onPieceEvent(const ObjectRef& sender, bool activated);
    void sendToChildren(const vector<Event*>& events);

    bool m_solved = false;
    vector<PuzzleBrickItem> m_pieces;
    LinkComponent* m_linkComponent = nullptr;
    f32 m_resetTimer = 0.0f;
};

class LKF_PuzzleBrick_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_PuzzleBrick_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_PuzzleBrick)
};
} // namespace ZOR
