#include "platform/gamecenter/GameCenter.h"

#include "core/log/Log.h"

#include <deque>
#include <mutex>
#include <string>

namespace ZOR
{
namespace GameCenter
{
namespace
{
struct State
{
    std::mutex mutex;
    bool authenticated = true;
    // A deque keeps the texts in place while later reports are added.
    std::deque<std::string> reported;
    u32 achievementsShown = 0;
};

State& state()
{
    static State s;
    return s;
}
} // namespace

bool isAuthenticated()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.authenticated;
}

void setAuthenticated(bool authenticated)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.authenticated = authenticated;
}

bool reportAchievement(const char* identifier, f64 percentComplete)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!identifier || identifier[0] == 0)
    {
        ZOR_LOG_WARNING("[GameCenter] achievement without identifier ignored");
        return false;
    }
    if (!s.authenticated)
    {
        ZOR_LOG_WARNING("[GameCenter] achievement %s not reported: no signed-in player", identifier);
        return false;
    }
    s.reported.emplace_back(identifier);
    ZOR_LOG_INFO("[GameCenter] achievement %s reported at %.1f%%", identifier, percentComplete);
    return true;
}

u32 getReportedCount()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return static_cast<u32>(s.reported.size());
}

const char* getReportedIdentifier(u32 index)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return index < s.reported.size() ? s.reported[index].c_str() : nullptr;
}

bool showAchievements()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.authenticated)
    {
        ZOR_LOG_WARNING("[GameCenter] achievements screen not shown: no signed-in player");
        return false;
    }
    ++s.achievementsShown;
    ZOR_LOG_INFO("[GameCenter] achievements screen shown");
    return true;
}

u32 getAchievementsShownCount()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.achievementsShown;
}

void reset()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.reported.clear();
    s.achievementsShown = 0;
    s.authenticated = true;
}
} // namespace GameCenter
} // namespace ZOR
