#pragma once

#include "LKF/Basic/GameSequences/LKF_GameSequenceWithFade.h"
#include "core/object/ObjectRef.h"

// The restore after the player's death: once the death sequence is over,
// fade out, reload the current checkpoint, prefetch around it, put the
// players back and fade in at once. It runs on while the game is paused.

namespace ZOR
{
class LKF_GameSequence_RestoreDeath : public LKF_GameSequenceWithFade
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GameSequence_RestoreDeath, LKF_GameSequenceWithFade)

public:
    enum State : u32
    {
        State_WaitDeathSequence = 0,
        State_WaitFadeOut = 1,
        State_WaitPrefetch = 3,
    };

    // "Death": the fade of a restore with a player who died.
    static constexpr u32 DeathFadeId = 0x7FB201E3u;

    LKF_GameSequence_RestoreDeath();
    // Gives the resource manager its default state back.
    ~LKF_GameSequence_RestoreDeath() override;

    // The fade is "Death" with a player, else "Default"; the resources
    // unloaded meanwhile take the restore's delay (resource state 1).
    void start() override;
    void stop() override;
    void update(f32 dt) override;
    // Every player takes part in the restore.
    bool isPlayerInSequence(ObjectRef player) const override
    {
        (void)player;
        return true;
    }
    bool isSensitiveToPause() const override { return false; }

    void setPlayer(ObjectRef player) { m_player = player; }
    ObjectRef getPlayer() const { return m_player; }

protected:
    ObjectRef m_player;
};
} // namespace ZOR
