#pragma once

#include <map>
#include <string>
#include <vector>

// The analytics-and-advertising client of the device, on a Linux host: it
// records what it was asked (session start, user id, events with their
// parameters, ends of timed events) so that tests and the host can read it
// back. Calls may come from any thread.

namespace ZOR
{
namespace AnalyticsClient
{
struct Call
{
    enum Kind
    {
        StartSession,   // name = the application key
        SetUserId,      // name = the user id
        CrashReporting, // timed = enabled
        DebugLog,       // timed = enabled
        LogEvent,
        EndTimedEvent,
    };
    Kind kind = LogEvent;
    std::string name;
    std::map<std::string, std::string> parameters;
    bool hasParameters = false; // false for an event logged by name only
    bool timed = false;
};

void setCrashReportingEnabled(bool enabled);
void setDebugLogEnabled(bool enabled);
void setUserId(const char* userId);
void startSession(const char* applicationKey);
// An event by name only.
void logEvent(const char* name);
void logEvent(const char* name, const std::map<std::string, std::string>& parameters, bool timed);
void endTimedEvent(const char* name, const std::map<std::string, std::string>* parameters);

// What was asked, oldest first (a copy).
std::vector<Call> recorded();
// Forgets the record (tests).
void reset();
} // namespace AnalyticsClient
} // namespace ZOR
