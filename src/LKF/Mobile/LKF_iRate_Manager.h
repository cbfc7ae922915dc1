#pragma once

// The rating question's manager (whether the player likes the game).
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
};
} // namespace ZOR
