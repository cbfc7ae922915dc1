#pragma once

#include "gameplay/AI/Actions/AIAction.h"

// The classic AI idle: plays the idle animation for a duration drawn
// between a minimum and a maximum (no duration: until the behaviour leaves
// it), optionally starting to count on a bar of the metronome.

namespace ZOR
{
class AIIdleAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIIdleAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void onActivate() override;
    void update(f32 dt) override;

    f32 getDuration() const { return m_duration; }

private:
    f32 m_duration = 0.0f;
    f32 m_elapsed = 0.0f;
    bool m_waitingForBeat = true;
};

class AIIdleAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIIdleAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIIdleAction)

public:
    // Idle.
    static constexpr u32 DefaultAnimation = 0x6158A88Au;

    AIIdleAction_Template() { m_animation = StringID(DefaultAnimation); }

    f32 m_minDuration = 0.0f;
    f32 m_maxDuration = 0.0f;
    bool m_syncOnMetronome = false;
    f32 m_metronomeBarScale = 1.0f;
    f32 m_metronomeBeatOffset = 0.0f;
};
} // namespace ZOR
