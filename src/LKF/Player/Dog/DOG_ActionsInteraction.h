#pragma once

#include "LKF/Player/Dog/DOG_Action.h"
#include "core/math/Vec3d.h"

// The dog's actions that act on other actors: the special actions by kind,
// taking an item in the mouth, pulling, working a lever, filling a
// receptacle and riding a carrier.

namespace ZOR
{
class Actor;
class Event;

class DOG_Action_Grab : public DOG_Action
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOG_Action_Grab, DOG_Action)

public:
    StringID getAnimAction() override;
    // A container as grab target hands out a new item, which becomes the
    // target (hidden until the bite).
    void onEnter() override;
    void update(f32 dt) override;
    // The bite marker takes the target into the mouth.
    void onEvent(Event* event) override;
    // True once the current animation has finished (no obstacle probe).
    bool checkStateChange(f32 dt) override;

    // A container item was spawned on entry and is to be hidden on the next
    // update.
    bool m_hideSpawned = true;

private:
    void takeItem();
};

class DOG_Action_DoAction : public DOG_Action
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOG_Action_DoAction, DOG_Action)

public:
    // The animation of the controller's do-action kind.
    StringID getAnimAction() override;
    void onPhaseEnter() override;
    void update(f32 dt) override;
    // The obstacle probe, then: finished animation, or phase 2.
    bool checkStateChange(f32 dt) override;

    // The animation of a do-action kind for the dog as it is (crawling,
    // master hidden, unreachable order point); kind Stay keeps previous.
    // label receives the readable name of the choice.
    static StringID animOfKind(const DOGController& dog, i32 kind, const StringID& previous, const char*& label);

private:
    void updatePhase0(i32 kind);
    void updatePhase1(i32 kind);
};

class DOG_Action_Slave : public DOG_Action
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOG_Action_Slave, DOG_Action)

public:
    // Into a basket (item type 22) the basket plays its entry as well.
    StringID getAnimAction() override;
    void onEnter() override;
    void onExit() override;
    void onPhaseEnter() override;
    void update(f32 dt) override;
    // The depth marker of the jump out gives the dog its depth back.
    void onEvent(Event* event) override;
    bool checkStateChange(f32) override { return false; }
    // The ride ends only once the dog is out.
    bool canInterruptAction() override { return m_done; }

    // Where the dog sits on the carrier this frame, and its angle there.
    void getRidingPoint(const Actor& carrier, Vec2d& point, f32& angle) const;

    Vec2d m_entrySide = Vec2d(0.0f, 0.0f);
    Vec3d m_exitPos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_anchor = Vec2d(0.0f, 0.0f);
    Vec2d m_prevAnchor = Vec2d(0.0f, 0.0f);
    bool m_done = false;
    Vec3d m_savedShadowOffset = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_depthBeforeRide = 0.0f;

private:
    bool isBasket() const;
    void enterExitPhase(Actor& basket);

    // The ride took a basket's depth (to give back on exit).
    bool m_basketRide = false;
};

class DOG_Action_Pull : public DOG_Action
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOG_Action_Pull, DOG_Action)

public:
    StringID getAnimAction() override;
    void onExit() override;
    // Drags the draggable grab target along once the pull plays.
    void update(f32 dt) override;
};

class DOG_Action_Activate : public DOG_Action
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOG_Action_Activate, DOG_Action)

public:
    // The interactive's own dog animation, else the lever push.
    StringID getAnimAction() override;
    void onEnter() override;
    void onExit() override;
    void update(f32 dt) override;
    // The push marker hits the interactive.
    void onEvent(Event* event) override;
    bool checkStateChange(f32 dt) override;
};

class DOG_Action_Exchange : public DOG_Action
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOG_Action_Exchange, DOG_Action)

public:
    StringID getAnimAction() override;
    void onEnter() override;
    void onExit() override;
    void update(f32 dt) override;
    bool checkStateChange(f32 dt) override;
};
} // namespace ZOR
