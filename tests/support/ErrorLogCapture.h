#pragma once

#include <string>
#include <vector>

#include "core/log/Log.h"

namespace ZOR::Test
{
// Adds the error lines logged while it lives to a list; the log goes back to
// its default sink when it goes.
class ErrorLogCapture
{
public:
    explicit ErrorLogCapture(std::vector<std::string>& errors) : m_errors(errors)
    {
        Log::setSink(&ErrorLogCapture::sink, this);
    }
    ~ErrorLogCapture() { Log::setSink(nullptr, nullptr); }
    ErrorLogCapture(const ErrorLogCapture&) = delete;
    ErrorLogCapture& operator=(const ErrorLogCapture&) = delete;

private:
    static void sink(LogLevel level, const char* line, void* user)
    {
        if (level == LogLevel::Error)
            static_cast<ErrorLogCapture*>(user)->m_errors.push_back(line);
    }

    std::vector<std::string>& m_errors;
};
} // namespace ZOR::Test
