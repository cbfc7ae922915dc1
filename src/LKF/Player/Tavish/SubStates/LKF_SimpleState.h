#pragma once

// A small state object the player controller hands one activity to (ladder,
// mine, push-pull, dig, go-depth). The controller owns it and calls its three
// operations; the base versions do nothing.

namespace ZOR
{
class LKF_Tavish;

class LKF_SimpleState
{
public:
    explicit LKF_SimpleState(LKF_Tavish* owner) : m_owner(owner) {}
    // Virtual, though the controller deletes each sub-state through its own
    // class: no sub-state is ever half destroyed through this base.
    virtual ~LKF_SimpleState() = default;
    LKF_SimpleState(const LKF_SimpleState&) = delete;
    LKF_SimpleState& operator=(const LKF_SimpleState&) = delete;

    virtual void onEnter() {}
    virtual void onUpdate(float) {}
    virtual void onExit() {}

    LKF_Tavish* getOwner() const { return m_owner; }

protected:
    LKF_Tavish* const m_owner;
};
} // namespace ZOR
