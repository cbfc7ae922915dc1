#include "common/SDKLog.h"

#include "platform/system/PlatformLog.h"

#include <cstdio>
#include <string>

int32_t minLogLvl = MSDK_LOG_ERROR;

msdk_LogFunction Common_Log = &DefaultLog;
msdk_LogTagFunction Common_LogT = &DefaultLogTag;
msdk_SetMinimalLogLvlFunction Common_SetMinimalLogLvl = &DefaultSetMinimalLogLvl;

namespace
{
const char* const s_sdkLogDefaultTag = "MSDK";

// The caller's text, formatted into a string of its own size.
std::string sdkLogFormat(const char* format, va_list arguments)
{
    if (format == nullptr)
        return std::string();
    va_list copy;
    va_copy(copy, arguments);
    char small[256];
    const int length = std::vsnprintf(small, sizeof(small), format, copy);
    va_end(copy);
    if (length <= 0)
        return std::string();
    if (static_cast<size_t>(length) < sizeof(small))
        return std::string(small, static_cast<size_t>(length));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    va_copy(copy, arguments);
    std::vsnprintf(text.data(), text.size(), format, copy);
    va_end(copy);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Hands the whole line to the device log in one call.
void sdkLogWrite(const std::string& prefix, const char* format, va_list arguments)
{
    const std::string line = prefix + sdkLogFormat(format, arguments) + '\n';
    ZOR::PlatformLog::write(line.c_str());
}
} // namespace

void DefaultLog_v(int32_t level, const char* format, va_list arguments)
{
    if (level < __atomic_load_n(&minLogLvl, __ATOMIC_RELAXED))
        return;
    sdkLogWrite(std::string("[") + s_sdkLogDefaultTag + "] ", format, arguments);
}

void DefaultLog(int32_t level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    DefaultLog_v(level, format, arguments);
    va_end(arguments);
}

void DefaultLogTag_v(const char* tag, int32_t level, const char* format, va_list arguments)
{
    if (level < __atomic_load_n(&minLogLvl, __ATOMIC_RELAXED))
        return;
    sdkLogWrite(std::string("[") + s_sdkLogDefaultTag + " " + (tag ? tag : "") + "] ", format, arguments);
}

void DefaultLogTag(const char* tag, int32_t level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    DefaultLogTag_v(tag, level, format, arguments);
    va_end(arguments);
}

void Common_LogDataFault(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    if (Common_Log == &DefaultLog)
        sdkLogWrite(std::string("[") + s_sdkLogDefaultTag + "] ", format, arguments);
    else // a log of the host's own decides for itself what it shows
        Common_Log(MSDK_LOG_ERROR, "%s", sdkLogFormat(format, arguments).c_str());
    va_end(arguments);
}

void DefaultSetMinimalLogLvl(int32_t level)
{
    __atomic_store_n(&minLogLvl, level, __ATOMIC_RELAXED);
}
