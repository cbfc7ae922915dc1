#pragma once

#include "LKF/Player/Dog/DOG_State.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"

// The dog's states that act on or with another actor: special actions by
// kind, confronting a guard, digging, grabbing, playing with the master,
// pulling, working a lever and filling a receptacle. Several of them answer
// the controller's completion question: while their activity still holds,
// checkStateChange returns true once they have finished, and the activity
// step (which runs before the state machine) leaves the activity.

namespace ZOR
{
// Kinds of the special actions of DOG_State_DoAction (m_doActionKind).
enum DOG_DoAction : i32
{
    DOG_DoAction_Dig = 0,
    DOG_DoAction_Bark = 1,
    DOG_DoAction_Disturb = 2,
    DOG_DoAction_GoSit = 3,
    DOG_DoAction_Hit = 4,
    DOG_DoAction_Refuse = 5,
    DOG_DoAction_Alert = 6,
    DOG_DoAction_BackAndBark = 7,
    DOG_DoAction_OnTheBack = 8,
    DOG_DoAction_SitCaress = 9,
    DOG_DoAction_WantToPlay = 10,
    DOG_DoAction_BarkUp = 11,
    DOG_DoAction_ICannot = 12,
    DOG_DoAction_BarkUpDown = 13,
    DOG_DoAction_Scent = 14,
    DOG_DoAction_Stay = 15,
    DOG_DoAction_LDAnim = 16,
};

// A special action by kind. The targeted kinds (GoSit, BarkUp, Scent, Stay,
// LDAnim) first walk to the level-design target; Disturb goes to the
// disturbed character's far side; the others act in place. A change of the
// level-design order kind under the state restarts it at phase 0.
class DOG_State_DoAction : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(DOG_State_DoAction, DOG_State)

public:
    void onEnter() override;
    void onExit() override;
    // The base switch once the activity has changed; otherwise true (done)
    // for ICannot and BarkUpDown past phase 0.
    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;

    // Whether the kind first walks to the level-design target.
    static bool isTargetedKind(i32 kind);
    // The kind a level-design order kind asks for (other order kinds keep
    // the current one).
    static i32 kindForOrder(i32 orderKind, i32 currentKind);

    u32 m_entryActivity = 0;
    i32 m_entryKind = 0;
    ActorRef m_entryTarget;
    // The target chosen at the last phase entry (none when there was none).
    ActorRef m_targetActor;
    i32 m_phaseOrderKind = 0;

private:
    void enterTargeted();
    void updateTargeted();
    void enterDisturb();
    void updateDisturb();
    void enterInPlace();
    void updateInPlace();
    // Starts the do-action action and puts it back to its phase 0.
    void startDoAction();
    // Aims at 1.5 from the disturbed character, away from the master.
    void aimAtDisturbPoint(const Pickable& character);
};

// Barks at the guard found by the danger test; after 1 s the state reports
// finished (it restarts when asked in that phase).
class DOG_State_Confront : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(DOG_State_Confront, DOG_State)

public:
    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;
};

// Digs at the dig spot: walks to its dig point, digs at once on the first
// arrival (sniffs first on later ones), and, for an ordered dig, takes the
// spot's reward.
class DOG_State_Scent : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(DOG_State_Scent, DOG_State)

public:
    void onEnter() override;
    void onExit() override;
    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;

    bool m_firstArrival = false;
};

// Walks to the grab target and takes it in the mouth.
class DOG_State_Grab : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(DOG_State_Grab, DOG_State)

public:
    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;
};

// Plays with the master: stays near it, brings the carried item back, asks
// to play while the master shows an item, and goes back to roaming after a
// long wait.
class DOG_State_Playing : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(DOG_State_Playing, DOG_State)

public:
    void onExit() override;
    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;

    bool m_wasCrawling = false;

private:
    // x of the point at that distance from the master on the dog's side.
    f32 besideMasterX(f32 distance) const;
    bool facesMaster() const;
};

// Pulls the draggable object from its stand point until it can move no
// further; reports finished in phase 2.
class DOG_State_Pull : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(DOG_State_Pull, DOG_State)

public:
    void onEnter() override;
    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;
};

// Pushes a lever (or another activatable interactive) from its stand point.
class DOG_State_Activate : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(DOG_State_Activate, DOG_State)

public:
    void onEnter() override;
    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;

    Vec2d m_standPoint = Vec2d(0.0f, 0.0f);
};

// Puts the item in the mouth into the receptacle and takes back what was in
// it.
class DOG_State_Exchange : public DOG_State
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(DOG_State_Exchange, DOG_State)

public:
    void onEnter() override;
    bool checkStateChange(f32 dt) override;
    void updateState(f32 dt) override;
    void onPhaseEnterState() override;

    Vec2d m_standPoint = Vec2d(0.0f, 0.0f);
};
} // namespace ZOR
