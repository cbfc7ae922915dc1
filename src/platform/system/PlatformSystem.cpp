#include "platform/system/PlatformSystem.h"

#include "core/log/Log.h"

#include <atomic>
#include <mutex>

namespace ZOR
{
namespace
{
constexpr u32 kMaxScriptedAnswers = 64;

struct MessageBoxState
{
    std::mutex lock;
    i32 answers[kMaxScriptedAnswers] = {};
    u32 first = 0;
    u32 count = 0;
    u32 shown = 0;
};

MessageBoxState& boxState()
{
    static MessageBoxState state;
    return state;
}

std::atomic<bool> g_trackerSetUp{false};
std::atomic<bool> g_trackerHasIdentifier{false};
std::atomic<bool> g_trackerTrackingEnabled{false};

const char* loggedText(const char* text)
{
    return text ? text : "";
}
} // namespace

i32 PlatformMessageBox::show(const char* title, const char* text, u32 style, i32 defaultAnswer)
{
    MessageBoxState& state = boxState();
    std::lock_guard<std::mutex> guard(state.lock);
    ++state.shown;
    i32 answer = defaultAnswer;
    const bool scripted = state.count > 0;
    if (scripted)
    {
        answer = state.answers[state.first];
        state.first = (state.first + 1) % kMaxScriptedAnswers;
        --state.count;
    }
    ZOR_LOG_INFO("[platform] message box \"%s\": %s (style %u) -> %d%s", loggedText(title), loggedText(text), style,
                 answer, scripted ? " (scripted)" : " (default)");
    return answer;
}

void PlatformMessageBox::pushScriptedAnswer(i32 answer)
{
    MessageBoxState& state = boxState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.count == kMaxScriptedAnswers)
    {
        ZOR_LOG_WARNING("[platform] %u message box answers already wait: answer %d dropped", kMaxScriptedAnswers,
                        answer);
        return;
    }
    state.answers[(state.first + state.count) % kMaxScriptedAnswers] = answer;
    ++state.count;
}

void PlatformMessageBox::clearScriptedAnswers()
{
    MessageBoxState& state = boxState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.first = 0;
    state.count = 0;
}

u32 PlatformMessageBox::getScriptedAnswerCount()
{
    MessageBoxState& state = boxState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.count;
}

u32 PlatformMessageBox::getShownCount()
{
    MessageBoxState& state = boxState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.shown;
}

bool InstallTracker::setUp(const char* advertiserId, const char* conversionKey)
{
    if (!advertiserId || !*advertiserId || !conversionKey || !*conversionKey)
    {
        g_trackerSetUp = false;
        ZOR_LOG_INFO("[platform] install tracker not configured: tracking off");
        return false;
    }
    g_trackerSetUp = true;
    ZOR_LOG_INFO("[platform] install tracker set up");
    return true;
}

bool InstallTracker::isSetUp()
{
    return g_trackerSetUp;
}

void InstallTracker::setAdvertisingIdentifier(const char* identifier, bool trackingEnabled)
{
    g_trackerHasIdentifier = identifier != nullptr && *identifier != '\0';
    g_trackerTrackingEnabled = trackingEnabled;
}

bool InstallTracker::hasAdvertisingIdentifier()
{
    return g_trackerHasIdentifier;
}

bool InstallTracker::isAdvertisingTrackingEnabled()
{
    return g_trackerTrackingEnabled;
}

void InstallTracker::trackLaunch()
{
    if (g_trackerSetUp)
        ZOR_LOG_INFO("[platform] install tracker: launch reported");
}

void InstallTracker::reset()
{
    g_trackerSetUp = false;
    g_trackerHasIdentifier = false;
    g_trackerTrackingEnabled = false;
}

const char* AdvertisingIdentifier::identifier()
{
    return "00000000-0000-0000-0000-000000000000";
}

bool AdvertisingIdentifier::isTrackingEnabled()
{
    return false;
}

bool ComposeSheet::isAvailable()
{
    return false;
}

void ComposeSheet::present(const char* text, const char* url, const char* image, Completion completion, void* user)
{
    ZOR_LOG_INFO("[platform] compose sheet: text \"%s\", url \"%s\", image \"%s\": no account, cancelled",
                 loggedText(text), loggedText(url), loggedText(image));
    if (completion)
        completion(Cancelled, user);
}
} // namespace ZOR
