#pragma once

#include "core/types.h"

namespace ZOR
{
// Maps a time fraction to a path fraction with constant acceleration, a
// cruise at constant speed and constant deceleration.
struct TimeSmoother
{
    f32 m_accelTime = 0.0f;
    f32 m_decelTime = 0.0f;
    f32 m_startSpeed = 0.0f;
    f32 m_endSpeed = 0.0f;
    f32 m_totalTime = 0.0f;
    f32 m_length = 0.0f;
    f32 m_cruiseSpeed = 0.0f;
    f32 m_accelDistance = 0.0f;
    f32 m_cruiseDistance = 0.0f;
    f32 m_acceleration = 0.0f;
    f32 m_deceleration = 0.0f;

    // Durations that do not fit into totalTime disable the profile (time
    // stays linear).
    void init(f32 totalTime, f32 length);
    f32 getSmoothedT(f32 u) const;
};
} // namespace ZOR
