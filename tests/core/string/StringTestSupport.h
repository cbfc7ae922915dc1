#pragma once

#include "core/log/Log.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR::test
{
// The test thread plays the main thread: engine index 0, pools created, as
// the application framework's constructor does.
class StringPools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
    }
    void TearDown() override
    {
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }
};

// Collects the log lines written while it lives.
class LogCapture
{
public:
    LogCapture() { Log::setSink(&LogCapture::sink, this); }
    ~LogCapture() { Log::setSink(nullptr, nullptr); }

    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const char* text) const
    {
        for (const std::string& line : m_lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static void sink(LogLevel level, const char* line, void* user)
    {
        if (level == LogLevel::Error)
            static_cast<LogCapture*>(user)->m_lines.emplace_back(line);
    }
    std::vector<std::string> m_lines;
};
} // namespace ZOR::test
