#pragma once

// The clue screen's manager: the timed clues of the current clue area.
// One instance, made by create (memory category 10) in s_instance; the
// game interface deletes it at shutdown.

namespace ZOR
{
class LKF_ClueManager
{
public:
    static LKF_ClueManager* s_instance;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void create();

    LKF_ClueManager() = default;
    // Forgets s_instance when it is this manager.
    virtual ~LKF_ClueManager();
    LKF_ClueManager(const LKF_ClueManager&) = delete;
    LKF_ClueManager& operator=(const LKF_ClueManager&) = delete;

    // Whether the clue screen may open from the pause menu.
    bool canBeOpenInPause() const { return m_canBeOpenInPause; }
    void setCanBeOpenInPause(bool can) { m_canBeOpenInPause = can; }
    // The clue screen is open; it may open during play.
    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }
    bool canBeOpenInGame() const { return m_canBeOpenInGame; }
    void setCanBeOpenInGame(bool can) { m_canBeOpenInGame = can; }

private:
    bool m_canBeOpenInPause = false;
    bool m_open = false;
    bool m_canBeOpenInGame = false;
};
} // namespace ZOR
