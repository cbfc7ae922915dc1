#pragma once

// Shared pieces of the reward tests: a reward adapter that records its
// calls, a system adapter whose clock the test sets, and the game-manager
// hooks answering from a test-owned state.

#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/IEventListener.h"
#include "engine/hooks/RewardGameHooks.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/reward/RewardGame.h"
#include "engine/singleton/Singletons.h"
#include "engine/stats/GameStatsManager.h"

#include "EngineHooksScope.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace ZOR
{
namespace RewardTest
{
// The jump counter of the stats tables the tests fill.
inline const StringID kJumps("STAT_JUMPS");

// Locked until unlocked; unlock can be made to fail.
class RecordingRewardAdapter : public RewardAdapter
{
public:
    bool unlock(StringID id) override
    {
        ++unlockCalls[id.getId()];
        if (failUnlock)
            return false;
        unlocked[id.getId()] = true;
        return true;
    }
    bool isLocked(StringID id) const override
    {
        auto it = unlocked.find(id.getId());
        return it == unlocked.end() || !it->second;
    }
    bool needsSaveSystemToWork() const override { return needsSave; }
    void setFacebookId(u32 platformId, const String8& text) override { facebook[platformId] = text.cStr(); }
    void setGameCenterId(u32 platformId, const String8& text) override { gameCenter[platformId] = text.cStr(); }

    std::map<u32, bool> unlocked;
    std::map<u32, u32> unlockCalls;
    std::map<u32, std::string> facebook;
    std::map<u32, std::string> gameCenter;
    bool failUnlock = false;
    bool needsSave = true;
};

class ClockSystemAdapter : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    f64 getTime() override { return now; }
    f64 now = 100.0;
};

class ReadySavegame : public Adapter_Savegame
{
public:
    ReadySavegame() { setInitialized(true); }
};

struct GameState
{
    u32 mainIndex = 0;
    u32 controller = 0;
    bool gameStateLoaded = true;
    u32 saves = 0;
    u32 maxPlayers = 0;
};

inline GameState& gameState()
{
    static GameState state;
    return state;
}

inline void installGameHooks()
{
    gameState() = GameState();
    TRCGameManagerHooks players;
    players.getMainIndexPlayer = []() { return gameState().mainIndex; };
    players.getMainIndexPlayerControllerId = []() { return gameState().controller; };
    setTRCGameManagerHooks(players);
    RewardGameHooks hooks;
    hooks.isGameStateLoaded = []() { return gameState().gameStateLoaded; };
    hooks.saveGameState = [](u32, u32) { ++gameState().saves; };
    hooks.getMaxPlayerCount = []() { return gameState().maxPlayers; };
    setRewardGameHooks(hooks);
}

class AchievementListener : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventAchievementUnlocked::GetClassCRCStatic()))
            ids.push_back(static_cast<EventAchievementUnlocked*>(event)->getAchievementId());
    }
    std::vector<u32> ids;
};

// Statistics with a system clock and game hooks, for the trigger and
// statistics tests.
class StatsFixture : public ::testing::Test
{
protected:
    StatsFixture()
    {
        String8::createThreadsData();
        installGameHooks();
        m_stats.init();
    }
    ~StatsFixture() override { String8::deleteThreadsData(); }

    // Declared first: the game's table is put back after the statistics go.
    ZOR::Test::EngineHooksScope m_engineHooks;

    ClockSystemAdapter m_clock;
    GameStatsManager m_stats;
};
} // namespace RewardTest
} // namespace ZOR
