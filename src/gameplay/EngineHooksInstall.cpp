#include "gameplay/EngineHooksInstall.h"

#include "engine/hooks/RewardGameHooks.h"
#include "engine/hooks/SequenceEventHooks.h"
#include "engine/hooks/SequencePlayerHooks.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "gameplay/Managers/CinematicSequenceHooks.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR::gameplay
{
void installEngineHooks()
{
    // Sequence, cinematic, TRC, reward and factory hooks.
    setSequencePlayerHooks(makeSequencePlayerHooks());
    setSequenceEventHooks(makeSequenceEventHooks());
    setTRCGameManagerHooks(GameManager::makeSystemMessageHooks());
    setRewardGameHooks(GameManager::makeRewardHooks());
}

void removeEngineHooks()
{
    // Sequence, cinematic, TRC, reward and factory hooks.
    setSequencePlayerHooks({});
    setSequenceEventHooks({});
    setTRCGameManagerHooks({});
    setRewardGameHooks({});
}
} // namespace ZOR::gameplay
