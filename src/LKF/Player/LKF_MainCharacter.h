#pragma once

#include "LKF/Basic/LKF_InputListener.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/zinput/TouchData.h"

// The abstract base of every playable character component. One object is a
// touch listener (the touch-surface manager hands it each frame's touches
// while it is active), a pad-action listener and an actor component. The
// base owns the touch registration, the hidden flag other gameplay code
// reads and the actor's effect controller found at activation; all
// behaviour lives in the derived characters.

namespace ZOR
{
class FXControllerComponent;

class LKF_MainCharacter : public ITouchListener, public LKF_InputListener, public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_MainCharacter, ActorComponent)

public:
    LKF_MainCharacter();
    ~LKF_MainCharacter() override;
    LKF_MainCharacter(const LKF_MainCharacter&) = delete;
    LKF_MainCharacter& operator=(const LKF_MainCharacter&) = delete;

    // Touch input of one frame; derived classes call it first.
    void Receive(const TouchDataList& touches) override;
    // Pad actions: the derived character interprets them.
    void Receive(u32 playerIndex, f32 value, const StringID& action) override = 0;

    void setHidden(bool hidden) { m_hidden = hidden; }
    bool getHidden() const { return m_hidden; }

    // Registers the touch listener (gameplay environment, priority 0) and
    // finds the actor's effect controller (null without one).
    void onBecomeActive() override;
    // Removes the touch listener when attached to an actor.
    void onBecomeInactive() override;
    void Update(f32 dt) override;

    FXControllerComponent* getFXController() const { return m_fxController; }

protected:
    bool m_hidden = false;
    FXControllerComponent* m_fxController = nullptr;
    StringID m_walkAnim;
    StringID m_idleAnim;
    // The interactive the character is using or walking to.
    ActorRef m_interactionActor;
};
} // namespace ZOR
