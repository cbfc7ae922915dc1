#pragma once

#include "core/container/SafeArray.h"
#include "core/types.h"

// The registry of the non-player characters present: each character
// registers while it is active. One instance, made by createSingleton (memory
// category 10) in s_instance; destroy deletes it at shutdown.

namespace ZOR
{
class Npc;

class LKF_NPC_Manager
{
public:
    static LKF_NPC_Manager* s_instance;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void createSingleton();
    // Deletes the instance through its destructor and clears s_instance.
    static void destroy();

    LKF_NPC_Manager() = default;
    ~LKF_NPC_Manager();
    LKF_NPC_Manager(const LKF_NPC_Manager&) = delete;
    LKF_NPC_Manager& operator=(const LKF_NPC_Manager&) = delete;

    // Adds the character once; false when it cannot be added.
    bool registerNPC(Npc* npc);
    // The last character takes the place of the one removed.
    void unregisterNPC(Npc* npc);
    u32 getNPCCount() const { return m_npcs.size(); }
    Npc* getNPC(u32 index) const { return index < m_npcs.size() ? m_npcs[index] : nullptr; }

private:
    SafeArray<Npc*> m_npcs;
};
} // namespace ZOR
