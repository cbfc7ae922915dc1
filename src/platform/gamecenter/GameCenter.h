#pragma once

#include "core/types.h"

// The game service of the device as the reward adapter sees it, on a Linux
// host: a local player who is signed in (tests may sign them out) and the
// achievements reported to the service, kept in order with a log line each.
// Calls may come from any thread.

namespace ZOR
{
namespace GameCenter
{
// Whether the local player is signed in to the service (true at start).
bool isAuthenticated();
void setAuthenticated(bool authenticated);
// Reports the achievement as completed to the given percentage. False, with
// nothing recorded, when the player is not signed in or the identifier is
// empty or null.
bool reportAchievement(const char* identifier, f64 percentComplete);
// The achievements reported since the last reset, oldest first.
u32 getReportedCount();
// The identifier of a report, or null past the end.
const char* getReportedIdentifier(u32 index);
// Shows the service's achievements screen to the signed-in player: false,
// nothing shown, when nobody is signed in.
bool showAchievements();
// How often the achievements screen was shown since the last reset.
u32 getAchievementsShownCount();
// Forgets the reports and the screens shown, and signs the player in again.
void reset();
} // namespace GameCenter
} // namespace ZOR
