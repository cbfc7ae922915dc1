#pragma once

#include <string>
#include <vector>

// The system's proxy settings on this host, set by the host or a test, and
// the evaluation of a proxy auto-configuration script, which runs on the main
// run loop (a hand-over of ShellRunLoop) and answers through a callback
// there. The script is not fetched: its answer is scripted.

namespace ZOR
{
namespace ProxySettings
{
struct Settings
{
    // False: the system has no proxy settings at all.
    bool present = false;
    bool autoConfig = false;
    std::string autoConfigUrl;
    bool httpEnabled = false;
    std::string httpHost;
    int httpPort = 0;
};

struct Proxy
{
    enum Type
    {
        None,
        Http,
        Https,
        Socks,
        Other,
    };
    Type type = None;
    std::string host;
    int port = 0;
};

struct AutoConfigAnswer
{
    bool error = false;
    // False: the evaluation gave no list at all.
    bool hasList = true;
    std::vector<Proxy> proxies;
};

void set(const Settings& settings);
Settings get();
// What the next evaluations answer.
void setAutoConfigAnswer(const AutoConfigAnswer& answer);

using AutoConfigCallback = void (*)(void* context, const AutoConfigAnswer& answer);
// Queues the evaluation of the script for the target URL on the main run
// loop; returns its id (never 0). The callback runs there unless cancelled
// before.
unsigned startAutoConfig(const char* scriptUrl, const char* targetUrl, AutoConfigCallback callback, void* context);
void cancelAutoConfig(unsigned id);
// Evaluations started (tests).
unsigned autoConfigCount();
// No settings, no scripted answer, no evaluation pending.
void reset();
} // namespace ProxySettings
} // namespace ZOR
