#pragma once

#include "core/types.h"

// The rating question's manager (whether the player likes the game): it
// counts the time played since the game started, which decides when the
// question may come.
// One instance, made by create (memory category 10) in s_instance; the
// game interface deletes it at shutdown.

namespace ZOR
{
class LKF_iRate_Manager
{
public:
    static LKF_iRate_Manager* s_instance;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void create();

    LKF_iRate_Manager() = default;
    // Forgets s_instance when it is this manager.
    virtual ~LKF_iRate_Manager();
    LKF_iRate_Manager(const LKF_iRate_Manager&) = delete;
    LKF_iRate_Manager& operator=(const LKF_iRate_Manager&) = delete;

    // Starts counting from 0.
    void init() { m_playTime = 0.0; }
    void Update(f32 dt) { m_playTime += static_cast<f64>(dt); }
    // Seconds played since init.
    f64 getPlayTime() const { return m_playTime; }

private:
    f64 m_playTime = 0.0;
};
} // namespace ZOR
