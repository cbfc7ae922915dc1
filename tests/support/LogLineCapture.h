#pragma once

// The log lines written while a capture lives, with the errors and warnings
// among them counted; the log goes back to its default sink when it goes.

#include "core/log/Log.h"

#include <string>

namespace ZOR::Test
{
struct LogLineCapture
{
    int errors = 0;
    int warnings = 0;
    std::string lines;

    LogLineCapture() { Log::setSink(&LogLineCapture::sink, this); }
    ~LogLineCapture() { Log::setSink(nullptr, nullptr); }
    LogLineCapture(const LogLineCapture&) = delete;
    LogLineCapture& operator=(const LogLineCapture&) = delete;

    static void sink(LogLevel level, const char* line, void* user)
    {
        LogLineCapture* self = static_cast<LogLineCapture*>(user);
        self->errors += level == LogLevel::Error;
        self->warnings += level == LogLevel::Warning;
        self->lines += line;
        self->lines += '\n';
    }
};
} // namespace ZOR::Test
