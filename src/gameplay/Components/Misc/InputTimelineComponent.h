#pragma once

#include "core/container/vector.h"
#include "engine/actors/ActorComponent.h"
#include "engine/zinput/ZInputManager.h"

// The listening end of a per-frame input recording: it listens to gameplay
// input unless the players are locked with their inputs, and keeps a
// timeline of input frames, bounded by the template's frame count. Nothing
// in the game produces such frames, so the timeline stays empty.

namespace ZOR
{
class InputFrameData;

class InputTimelineComponent : public ActorComponent, public IInputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(InputTimelineComponent, ActorComponent, 0xED8C3223u)

public:
    InputTimelineComponent() = default;
    ~InputTimelineComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    // Single actions are not recorded.
    void Receive(u32 player, f32 value, const StringID& action) override;
    // Only the recorded controller's frames count; with no frame to follow
    // nothing is recorded.
    bool ReceiveAll(u32 player, vector<ZAction, MemoryId::mId_Vector>& actions, StringID& exclusiveMap) override;

    bool isLocked() const { return m_locked; }
    u32 getFrameCount() const { return m_timeline.size(); }

private:
    void listen(bool on);
    void listenToLocks(bool on);
    void clearTimeline();

    u32 m_controllerId = 0xFFFFFFFFu;
    vector<InputFrameData*, MemoryId::mId_Vector> m_timeline; // owned, by frame number
    u32 m_currentFrame = 0;
    bool m_locked = false;
    bool m_listensToLocks = false;
};

class InputTimelineComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(InputTimelineComponent_Template, ActorComponent_Template, 0x124B4F4Fu)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(InputTimelineComponent)

public:
    u32 getMaxFrames() const { return m_maxFrames; }
    u32 getFrameParameter() const { return m_frameParameter; }

private:
    u32 m_maxFrames = 40;
    u32 m_frameParameter = 2;
};
} // namespace ZOR
