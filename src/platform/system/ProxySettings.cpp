#include "platform/system/ProxySettings.h"

#include "platform/shell/ShellRunLoop.h"

#include <mutex>
#include <set>

namespace ZOR
{
namespace
{
struct ProxySettingsEvaluation
{
    unsigned id;
    ProxySettings::AutoConfigCallback callback;
    void* context;
};

std::mutex s_proxySettingsMutex;
ProxySettings::Settings s_proxySettings;
ProxySettings::AutoConfigAnswer s_proxySettingsAnswer;
std::set<unsigned> s_proxySettingsPending;
unsigned s_proxySettingsNextId = 1;
unsigned s_proxySettingsStarted = 0;

void proxySettingsEvaluate(void* param)
{
    ProxySettingsEvaluation* evaluation = static_cast<ProxySettingsEvaluation*>(param);
    ProxySettings::AutoConfigAnswer answer;
    bool live;
    {
        std::lock_guard<std::mutex> lock(s_proxySettingsMutex);
        live = s_proxySettingsPending.erase(evaluation->id) != 0;
        answer = s_proxySettingsAnswer;
    }
    if (live)
        evaluation->callback(evaluation->context, answer);
    delete evaluation;
}
} // namespace

namespace ProxySettings
{
void set(const Settings& settings)
{
    std::lock_guard<std::mutex> lock(s_proxySettingsMutex);
    s_proxySettings = settings;
}

Settings get()
{
    std::lock_guard<std::mutex> lock(s_proxySettingsMutex);
    return s_proxySettings;
}

void setAutoConfigAnswer(const AutoConfigAnswer& answer)
{
    std::lock_guard<std::mutex> lock(s_proxySettingsMutex);
    s_proxySettingsAnswer = answer;
}

unsigned startAutoConfig(const char*, const char*, AutoConfigCallback callback, void* context)
{
    if (callback == nullptr)
        return 0;
    unsigned id;
    {
        std::lock_guard<std::mutex> lock(s_proxySettingsMutex);
        id = s_proxySettingsNextId++;
        if (s_proxySettingsNextId == 0)
            s_proxySettingsNextId = 1;
        s_proxySettingsPending.insert(id);
        ++s_proxySettingsStarted;
    }
    ShellRunLoop::main().handOver(&proxySettingsEvaluate, new ProxySettingsEvaluation{id, callback, context});
    return id;
}

void cancelAutoConfig(unsigned id)
{
    std::lock_guard<std::mutex> lock(s_proxySettingsMutex);
    s_proxySettingsPending.erase(id);
}

unsigned autoConfigCount()
{
    std::lock_guard<std::mutex> lock(s_proxySettingsMutex);
    return s_proxySettingsStarted;
}

void reset()
{
    std::lock_guard<std::mutex> lock(s_proxySettingsMutex);
    s_proxySettings = Settings();
    s_proxySettingsAnswer = AutoConfigAnswer();
    s_proxySettingsPending.clear();
    s_proxySettingsStarted = 0;
}
} // namespace ProxySettings
} // namespace ZOR
