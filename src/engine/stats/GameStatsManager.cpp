#include "engine/stats/GameStatsManager.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/reward/RewardGame.h"
#include "engine/reward/RewardManager.h"

namespace ZOR
{
void GameStatsManager::SaveSession::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("actionTotals", m_actionTotals, flags);
    serializer->Serialize("timerTotals", m_timerTotals, flags);
    serializer->Serialize("rewardLockState", m_rewardLockState, flags);
    serializer->Serialize("rewardSpareState", m_rewardSpareState, flags);
    serializer->Serialize("rewardActionState", m_rewardActionState, flags);
}

GameStatsManager::GameStatsManager()
{
    _instance = this;
}

GameStatsManager::~GameStatsManager() = default;

void GameStatsManager::init()
{
    if (m_initialized)
        return;
    const u32 configured = RewardGame::getMaxPlayerCount();
    m_playerCount = configured != 0 ? configured : DefaultPlayerCount;
    if (!m_currentSession.players.resize(m_playerCount) || !m_allTimeSession.players.resize(m_playerCount))
    {
        ZOR_LOG_ERROR("[GameStatsManager] no memory for %u players", m_playerCount);
        m_currentSession.players.clear();
        m_allTimeSession.players.clear();
        m_playerCount = 0;
        return;
    }
    m_initialized = true;
}

void GameStatsManager::AddAction(const StringID& id)
{
    GameSession* sessions[2] = {&m_currentSession, &m_allTimeSession};
    for (GameSession* session : sessions)
    {
        for (u32 p = 0; p < session->players.size(); ++p)
            session->players[p].actions[id] = Action();
    }
}

void GameStatsManager::ActionAddValue(const StringID& id, u32 player, f32 amount)
{
    if (m_playerCount != 0)
    {
        const u32 index = clampPlayer(player);
        PlayerStats& current = m_currentSession.players[index];
        if (current.present)
        {
            if (Action* action = current.actions.getValue(id))
            {
                action->value += amount;
                action->updated = true;
            }
        }
        if (Action* action = m_allTimeSession.players[index].actions.getValue(id))
        {
            action->value += amount;
            action->updated = true;
        }
    }
    m_changedThisFrame = true;
}

const GameStatsManager::PlayerStats* GameStatsManager::playerOf(const GameSession* session, u32 player) const
{
    if (!session || session->players.size() == 0)
        return nullptr;
    const u32 index = clampPlayer(player);
    return index < session->players.size() ? &session->players[index] : nullptr;
}

f32 GameStatsManager::GetTotalOf(const StringID& id, u32 player, bool allTime) const
{
    const PlayerStats* stats = playerOf(allTime ? &m_allTimeSession : &m_currentSession, player);
    const Action* action = stats ? stats->actions.getValue(id) : nullptr;
    return action ? action->value : -1.0f;
}

bool GameStatsManager::IsActionMapValueUpdated(const GameSession* session, const StringID& id, u32 player) const
{
    const PlayerStats* stats = playerOf(session, player);
    const Action* action = stats ? stats->actions.getValue(id) : nullptr;
    return action && action->updated;
}

bool GameStatsManager::IsTimerUpdated(const GameSession* session, const StringID& id, u32 player) const
{
    const PlayerStats* stats = playerOf(session, player);
    const Timer* timer = stats ? stats->timers.getValue(id) : nullptr;
    return timer && timer->updated;
}

f64 GameStatsManager::GetTimeElapsedTimer(const GameSession* session, const StringID& id, u32 player) const
{
    const PlayerStats* stats = playerOf(session, player);
    const Timer* timer = stats ? stats->timers.getValue(id) : nullptr;
    if (!timer || timer->running || timer->active)
        return 0.0;
    return timer->elapsed;
}

void GameStatsManager::AddPlayer(u32 player)
{
    if (m_playerCount == 0)
        return;
    PlayerStats& stats = m_currentSession.players[clampPlayer(player)];
    if (stats.present)
        return;
    stats.present = true;
    stats.joinTime = static_cast<f32>(RewardGame::getSystemTime());
}

void GameStatsManager::RemovePlayer(u32 player)
{
    if (m_playerCount == 0)
        return;
    PlayerStats& stats = m_currentSession.players[clampPlayer(player)];
    if (!stats.present)
        return;
    stats.present = false;
    stats.leaveTime = static_cast<f32>(RewardGame::getSystemTime());
}

void GameStatsManager::Session_Pause()
{
    if (!m_currentSession.running || m_currentSession.paused)
        return;
    m_currentSession.playTime += RewardGame::getSystemTime() - m_currentSession.startTime;
    m_currentSession.paused = true;
    pauseAllTimers();
}

void GameStatsManager::Session_Resume()
{
    if (!m_currentSession.running || !m_currentSession.paused)
        return;
    m_currentSession.startTime = RewardGame::getSystemTime();
    m_currentSession.paused = false;
    resumeAllTimers();
}

void GameStatsManager::pauseAllTimers()
{
    for (u32 p = 0; p < m_currentSession.players.size(); ++p)
    {
        PlayerStats& stats = m_currentSession.players[p];
        if (!stats.present)
            continue;
        for (TimerMap::iterator it = stats.timers.begin(); it != stats.timers.end(); ++it)
            TimerPause(it->second, p, it->first, false);
    }
}

void GameStatsManager::resumeAllTimers()
{
    const f32 now = static_cast<f32>(RewardGame::getSystemTime());
    for (u32 p = 0; p < m_currentSession.players.size(); ++p)
    {
        PlayerStats& stats = m_currentSession.players[p];
        if (!stats.present)
            continue;
        for (TimerMap::iterator it = stats.timers.begin(); it != stats.timers.end(); ++it)
        {
            Timer& timer = it->second;
            if (timer.active && !timer.running)
            {
                timer.startTime = now;
                timer.running = true;
                m_changedThisFrame = true;
            }
        }
    }
}

void GameStatsManager::TimerPause(Timer& timer, u32 player, const StringID& id, bool merge)
{
    if (!timer.active || !timer.running)
        return;
    timer.elapsed += static_cast<f32>(RewardGame::getSystemTime()) - timer.startTime;
    timer.running = false;
    timer.updated = true;
    m_changedThisFrame = true;
    if (!merge || m_playerCount == 0)
        return;
    if (Timer* total = m_allTimeSession.players[clampPlayer(player)].timers.getValue(id))
    {
        total->elapsed += timer.elapsed;
        total->updated = true;
        timer.elapsed = 0.0f;
    }
}

void GameStatsManager::AddEvent(const StringID& id, const Event& event)
{
    if (!m_currentSession.globalEvents[id].push_back(event))
        ZOR_LOG_ERROR("[GameStatsManager] no memory to record event 0x%08X", id.getId());
}

void GameStatsManager::GlobalEvent(const StringID& id, f32 number)
{
    Event event;
    event.number = number;
    AddEvent(id, event);
    ZOR_LOG_INFO("GlobalEvent(%s, %f)", id.getDebugString(), static_cast<f64>(number));
    m_changedThisFrame = true;
}

void GameStatsManager::GlobalEvent(const StringID& id, StringID text)
{
    Event event;
    event.text = text;
    AddEvent(id, event);
    m_changedThisFrame = true;
}

const GameStatsManager::EventList* GameStatsManager::eventsOf(const StringID& id) const
{
    const EventList* events = m_currentSession.globalEvents.getValue(id);
    return events && events->size() != 0 ? events : nullptr;
}

bool GameStatsManager::GetGlobalEventFloatValue(const StringID& id, f32& out) const
{
    const EventList* events = eventsOf(id);
    if (!events)
        return false;
    out = (*events)[events->size() - 1].number;
    return true;
}

bool GameStatsManager::GlobalEventHasFloatValue(const StringID& id, f32 number) const
{
    const EventList* events = eventsOf(id);
    for (u32 i = 0; events && i < events->size(); ++i)
    {
        if ((*events)[i] == number)
            return true;
    }
    return false;
}

bool GameStatsManager::GlobalEventHasStringValue(const StringID& id, const StringID& text) const
{
    const EventList* events = eventsOf(id);
    for (u32 i = 0; events && i < events->size(); ++i)
    {
        if ((*events)[i] == text)
            return true;
    }
    return false;
}

void GameStatsManager::postUpdate()
{
    m_changedThisFrame = false;
    m_currentSession.globalEvents.clear();
    for (u32 p = 0; p < m_allTimeSession.players.size(); ++p)
    {
        PlayerStats& stats = m_allTimeSession.players[p];
        for (ActionMap::iterator it = stats.actions.begin(); it != stats.actions.end(); ++it)
            it->second.updated = false;
        for (TimerMap::iterator it = stats.timers.begin(); it != stats.timers.end(); ++it)
            it->second.updated = false;
    }
}

void GameStatsManager::resetSession(GameSession& session)
{
    for (u32 p = 0; p < session.players.size(); ++p)
    {
        PlayerStats& stats = session.players[p];
        for (ActionMap::iterator it = stats.actions.begin(); it != stats.actions.end(); ++it)
            it->second = Action();
        for (TimerMap::iterator it = stats.timers.begin(); it != stats.timers.end(); ++it)
            it->second = Timer();
    }
}

void GameStatsManager::Reset()
{
    resetSession(m_currentSession);
    resetSession(m_allTimeSession);
    if (RewardManager* rewards = RewardManager::getptr())
        rewards->resetRewardState();
}

bool GameStatsManager::backupSaveSession(SaveSession* save, u32 player)
{
    if (!save || player >= m_allTimeSession.players.size())
        return false;
    const PlayerStats& stats = m_allTimeSession.players[player];
    save->m_actionTotals.clear();
    save->m_timerTotals.clear();
    bool ok = save->m_actionTotals.reserve(stats.actions.size()) && save->m_timerTotals.reserve(stats.timers.size());
    for (ActionMap::const_iterator it = stats.actions.begin(); ok && it != stats.actions.end(); ++it)
        ok = save->m_actionTotals.push_back(it->second.value);
    for (TimerMap::const_iterator it = stats.timers.begin(); ok && it != stats.timers.end(); ++it)
        ok = save->m_timerTotals.push_back(it->second.elapsed);
    if (!ok)
    {
        ZOR_LOG_ERROR("[GameStatsManager] no memory to back up the statistics");
        return false;
    }
    if (const RewardManager* rewards = RewardManager::getptr())
    {
        save->m_rewardLockState = rewards->getLockState();
        save->m_rewardSpareState = rewards->getSpareState();
        save->m_rewardActionState = rewards->getActionState();
    }
    return true;
}

bool GameStatsManager::setSaveSessionFromSave(SaveSession* save, u32 player)
{
    if (!save || player >= m_allTimeSession.players.size())
        return false;
    PlayerStats& stats = m_allTimeSession.players[player];
    if (save->m_actionTotals.size() != stats.actions.size() || save->m_timerTotals.size() != stats.timers.size())
    {
        ZOR_LOG_WARNING("[GameStatsManager] save refused: %u action and %u timer totals for %u actions and %u timers",
                        save->m_actionTotals.size(), save->m_timerTotals.size(), stats.actions.size(),
                        stats.timers.size());
        return false;
    }
    Reset();
    u32 index = 0;
    for (ActionMap::iterator it = stats.actions.begin(); it != stats.actions.end(); ++it, ++index)
    {
        it->second.value = save->m_actionTotals[index];
        it->second.updated = false;
    }
    index = 0;
    for (TimerMap::iterator it = stats.timers.begin(); it != stats.timers.end(); ++it, ++index)
    {
        it->second.elapsed = save->m_timerTotals[index];
        it->second.updated = false;
    }
    if (RewardManager* rewards = RewardManager::getptr())
        rewards->setRewardState(save->m_rewardLockState, save->m_rewardActionState, save->m_rewardSpareState);
    return true;
}
} // namespace ZOR
