#include "platform/system/PlatformLog.h"

#include <cstdio>
#include <mutex>

namespace ZOR
{
namespace
{
std::mutex s_platformLogMutex;
bool s_platformLogCapturing = false;
std::string s_platformLogCaptured;
} // namespace

namespace PlatformLog
{
void write(const char* line)
{
    if (line == nullptr)
        return;
    std::lock_guard<std::mutex> lock(s_platformLogMutex);
    if (s_platformLogCapturing)
    {
        s_platformLogCaptured += line;
        return;
    }
    std::fputs(line, stderr);
}

void startCapture()
{
    std::lock_guard<std::mutex> lock(s_platformLogMutex);
    s_platformLogCapturing = true;
    s_platformLogCaptured.clear();
}

void stopCapture()
{
    std::lock_guard<std::mutex> lock(s_platformLogMutex);
    s_platformLogCapturing = false;
}

std::string captured()
{
    std::lock_guard<std::mutex> lock(s_platformLogMutex);
    return s_platformLogCaptured;
}

void clearCaptured()
{
    std::lock_guard<std::mutex> lock(s_platformLogMutex);
    s_platformLogCaptured.clear();
}
} // namespace PlatformLog
} // namespace ZOR
