#pragma once

// The in-game encyclopaedia's manager.
// One instance, made by create (memory category 10) in s_instance; the
// game interface deletes it at shutdown.

namespace ZOR
{
class LKF_WikiManager
{
public:
    static LKF_WikiManager* s_instance;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void create();

    LKF_WikiManager() = default;
    // Forgets s_instance when it is this manager.
    virtual ~LKF_WikiManager();
    LKF_WikiManager(const LKF_WikiManager&) = delete;
    LKF_WikiManager& operator=(const LKF_WikiManager&) = delete;

    // The encyclopaedia is open.
    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }

private:
    bool m_open = false;
};
} // namespace ZOR
