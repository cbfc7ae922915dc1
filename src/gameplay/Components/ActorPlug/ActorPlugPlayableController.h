#pragma once

#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/Components/ActorPlug/ActorPlugBaseController.h"
#include "gameplay/Managers/PlayerInGameInfo.h"

// The plug controller that hands the socket actor to the player whose actor
// plugged in: while it is active that player's input and the camera follow
// the socket actor, which stands in for the player's own actor; the
// template's unplug action lets the player leave.

namespace ZOR
{
class ActorPlugPlayableController;

// What the player keeps while the socket actor stands in for its actor.
class ActorPlugPlayableControllerInGameInfo : public PlayerInGameInfo
{
public:
    static constexpr u32 ClassId = 0x68E2C8C1u;

    explicit ActorPlugPlayableControllerInGameInfo(const ActorPlugPlayableController* controller)
        : m_controller(controller)
    {
    }

    bool isDetectable(const ObjectRef& byActor) const override;
    PhysPhantom* getPhantom() const override;
    bool isDead() const override;

private:
    const ActorPlugPlayableController* m_controller = nullptr;
};

class ActorPlugPlayableController : public ActorPlugBaseController, public IInputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ActorPlugPlayableController, ActorPlugBaseController)
    ZOR_DECLARE_SERIALIZE()

public:
    ActorPlugPlayableController() = default;
    ~ActorPlugPlayableController() override;

    void onActorLoaded() override;
    void onControllerActivate() override;
    void onControllerInactivate() override;
    bool isAlwaysActive() const override { return true; }

    virtual void createPlayerInGameInfo();
    void Receive(u32 controllerId, f32 value, const StringID& action) override;
    virtual bool isDetectable(const ObjectRef& byActor) const
    {
        (void)byActor;
        return true;
    }
    virtual PhysPhantom* getPhantom() const;
    virtual bool isDead() const { return false; }

    u32 getPlayerIndex() const { return m_playerIndex; }
    u32 getControllerId() const { return m_controllerId; }
    ActorRef getOriginalActor() const { return m_originalActor; }
    const Vec2d& getMoveInput() const { return m_moveInput; }
    const ActorPlugPlayableControllerInGameInfo* getInGameInfo() const { return m_inGameInfo; }

private:
    u32 m_playerIndex = 0;
    u32 m_controllerId = 0;
    ActorRef m_originalActor;
    Vec2d m_moveInput;
    ActorPlugPlayableControllerInGameInfo* m_inGameInfo = nullptr;
    bool m_listening = false;
};

class ActorPlugPlayableController_Template : public ActorPlugBaseController_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ActorPlugPlayableController_Template, ActorPlugBaseController_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    ActorPlugBaseController* createActorPlugController() const override;

    // The input action that ends the plug.
    StringID m_unplugAction;
};
} // namespace ZOR
