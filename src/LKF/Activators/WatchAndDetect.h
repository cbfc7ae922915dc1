#pragma once

#include "core/file/Path.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// A watching object of the level (guard post, searchlight, sentry) driven
// through four animated phases: resting, watching, warning and acting. It
// rests and watches on timers; an activating EventTrigger (the player is
// detected) while it watches makes it warn, and a detection held through the
// warning makes it act. Phase changes send events to the linked children and
// fire event senders.

namespace ZOR
{
class AnimLightComponent;
class Event;
class EventSender;
class LinkComponent;

class LKF_WatchAndDetect : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_WatchAndDetect, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        Off = 0,
        Detect = 1,
        Action = 2,
        Warning = 3,
    };
    // The warning signs over a flipped and an unflipped watcher.
    static constexpr u32 FlippedSignId = 0x9ACBB628u;
    static constexpr u32 SignId = 0xB6F55148u;

    LKF_WatchAndDetect();
    ~LKF_WatchAndDetect() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onCheckpointLoaded() override;
    void onEvent(Event* event) override;
    void onBecomeActive() override {}
    void onBecomeInactive() override {}
    void onStartDestroy(bool) override {}

    State getState() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    bool isDetected() const { return m_detected; }
    f32 getTimer() const { return m_timer; }

    f32 m_offDuration = 5.0f;
    f32 m_detectDuration = 5.0f;
    f32 m_warningDuration = 1.0f;
    f32 m_actionDuration = 5.0f;
    bool m_startEnabled = true;
    StringID m_animOff;
    StringID m_animDetect;
    StringID m_animAction;
    StringID m_animWarning;
    Event* m_actionStartEvent = nullptr;          // owned
    Event* m_actionEndEvent = nullptr;            // owned
    Event* m_offStartEvent = nullptr;             // owned
    Event* m_offEndEvent = nullptr;               // owned
    EventSender* m_detectStartSender = nullptr;   // owned
    EventSender* m_warningStartSender = nullptr;  // owned
    EventSender* m_actionStartSender = nullptr;   // owned
    EventSender* m_actionEndSender = nullptr;     // owned
    EventSender* m_warningCancelSender = nullptr; // owned

private:
    void startOff();
    void stopOff();
    void startDetect();
    void startWarning();
    void startAction();
    void stopAction();
    void updateOff();
    void updateDetect();
    void updateWarning(f32 dt);
    void updateAction();
    void playAnim(const StringID& anim);
    void sendToChildren(Event* event);
    bool inTransition() const;

    bool m_enabled = true;
    bool m_detected = false;
    State m_state = Off;
    f32 m_timer = 0.0f;
    f32 m_warningTimer = 0.0f;
    AnimLightComponent* m_animComponent = nullptr;
    LinkComponent* m_linkComponent = nullptr;
};

class LKF_WatchAndDetect_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_WatchAndDetect_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_WatchAndDetect)

public:
    // Carried for the data format only.
    Path m_unusedPath;
};
} // namespace ZOR
