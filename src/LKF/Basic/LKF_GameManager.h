#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "gameplay/Managers/GameManager.h"

// The game's own game manager. So far it answers what the camera asks of it
// (whether a page sequence plays and which players take part in it) and
// what the game's events ask (the veteran option).

namespace ZOR
{
class LKF_GameManager : public GameManager
{
public:
    // Replaces GameManager::s_instance by a new game manager, memory
    // category 18 (null when it cannot be made).
    static void create();

    LKF_GameManager();
    ~LKF_GameManager() override;

    // The game manager when it is the game's own, else null.
    static LKF_GameManager* getInstance() { return s_lkfInstance; }

    // Whether the veteran option is set in the persistent game data; false
    // while there is no game data.
    static bool GetOptionVeteran();

    bool isPlayingPageSequence() const { return m_playingPageSequence; }
    bool isPlayerInSequence(ObjectRef player) const;
    // Starts (with its players) or ends the page sequence state.
    void setPageSequence(bool playing, const vector<ObjectRef, MemoryId::mId_Vector>& players);

private:
    bool m_playingPageSequence = false;
    vector<ObjectRef, MemoryId::mId_Vector> m_sequencePlayers;
    static LKF_GameManager* s_lkfInstance;
};
} // namespace ZOR
