#include "platform/analytics/AnalyticsClient.h"

#include <mutex>

namespace ZOR
{
namespace
{
struct AnalyticsClientRecord
{
    std::mutex mutex;
    std::vector<AnalyticsClient::Call> calls;
};

AnalyticsClientRecord& analyticsClientRecord()
{
    static AnalyticsClientRecord record;
    return record;
}

void analyticsClientAdd(AnalyticsClient::Call&& call)
{
    AnalyticsClientRecord& record = analyticsClientRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.calls.push_back(std::move(call));
}

AnalyticsClient::Call analyticsClientCall(AnalyticsClient::Call::Kind kind, const char* name, bool flag)
{
    AnalyticsClient::Call call;
    call.kind = kind;
    call.name = name != nullptr ? name : "";
    call.timed = flag;
    return call;
}
} // namespace

void AnalyticsClient::setCrashReportingEnabled(bool enabled)
{
    analyticsClientAdd(analyticsClientCall(Call::CrashReporting, nullptr, enabled));
}

void AnalyticsClient::setDebugLogEnabled(bool enabled)
{
    analyticsClientAdd(analyticsClientCall(Call::DebugLog, nullptr, enabled));
}

void AnalyticsClient::setUserId(const char* userId)
{
    analyticsClientAdd(analyticsClientCall(Call::SetUserId, userId, false));
}

void AnalyticsClient::startSession(const char* applicationKey)
{
    analyticsClientAdd(analyticsClientCall(Call::StartSession, applicationKey, false));
}

void AnalyticsClient::logEvent(const char* name)
{
    analyticsClientAdd(analyticsClientCall(Call::LogEvent, name, false));
}

void AnalyticsClient::logEvent(const char* name, const std::map<std::string, std::string>& parameters, bool timed)
{
    Call call = analyticsClientCall(Call::LogEvent, name, timed);
    call.parameters = parameters;
    call.hasParameters = true;
    analyticsClientAdd(std::move(call));
}

void AnalyticsClient::endTimedEvent(const char* name, const std::map<std::string, std::string>* parameters)
{
    Call call = analyticsClientCall(Call::EndTimedEvent, name, false);
    if (parameters != nullptr)
    {
        call.parameters = *parameters;
        call.hasParameters = true;
    }
    analyticsClientAdd(std::move(call));
}

std::vector<AnalyticsClient::Call> AnalyticsClient::recorded()
{
    AnalyticsClientRecord& record = analyticsClientRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    return record.calls;
}

void AnalyticsClient::reset()
{
    AnalyticsClientRecord& record = analyticsClientRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.calls.clear();
}
} // namespace ZOR
