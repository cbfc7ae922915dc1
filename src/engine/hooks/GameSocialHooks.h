#pragma once

#include "core/hooks/HookTable.h"

// What the platform adapters ask of the game's social and local-notification
// managers, which sit above them: the reward adapter runs the social
// managers' per-frame updates, the system adapter the local-notification
// manager's background and foreground steps. The game installs them at
// start-up; each reaches its manager while it exists and does nothing
// without one. Everything runs on the main thread.

namespace ZOR
{
struct GameSocialHooks
{
    static constexpr const char* kName = "GameSocialHooks";

    // The social managers' per-frame updates.
    void (*updateFacebook)() = nullptr;
    void (*updateGameCenter)() = nullptr;
    void (*updateTwitter)() = nullptr;
    // Schedules the local notifications when the application goes to the
    // background, and cancels every scheduled one when it comes back.
    void (*addHistoricalFacts)() = nullptr;
    void (*cancelAllLocalNotifications)() = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("updateFacebook", updateFacebook != nullptr);
        visit("updateGameCenter", updateGameCenter != nullptr);
        visit("updateTwitter", updateTwitter != nullptr);
        visit("addHistoricalFacts", addHistoricalFacts != nullptr);
        visit("cancelAllLocalNotifications", cancelAllLocalNotifications != nullptr);
    }
};

inline void setGameSocialHooks(const GameSocialHooks& hooks)
{
    hooks::HookStorage<GameSocialHooks>::set(hooks);
}
inline const GameSocialHooks& gameSocialHooks()
{
    return hooks::HookStorage<GameSocialHooks>::get();
}
} // namespace ZOR
