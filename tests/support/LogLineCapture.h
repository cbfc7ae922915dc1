#pragma once

// The log capture of the tests: the lines written while it lives, with the
// errors and warnings among them counted; the log goes back to its default
// sink when it goes. It keeps every line (as one text to search, and line by
// line from a least level), or the counts alone, and can also add the error
// lines to a list of the caller's. It depends on the core log alone, so a
// test of any layer may use it.
//
// The fields are plain to read once nothing logs any more. A capture that
// other threads may still write to is read through the member functions,
// which take the capture's lock.

#include "core/log/Log.h"
#include "core/types.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ZOR::Test
{
struct LogLineCapture
{
    int errors = 0;
    int warnings = 0;
    // Every line, each followed by '\n': to look for a text.
    std::string lines;

    // What a capture keeps: every line (the default), or the counts alone for
    // a test that watches the allocations made meanwhile, which keeping the
    // text would add to.
    enum class Keep
    {
        Lines,
        CountsOnly,
    };

    explicit LogLineCapture(Keep keep = Keep::Lines) : m_keepLines(keep == Keep::Lines)
    {
        Log::setSink(&LogLineCapture::sink, this);
    }
    // Also adds each error line to a list of the caller's, which a fixture
    // keeps past the capture.
    explicit LogLineCapture(std::vector<std::string>& errorList) : m_errorList(&errorList)
    {
        Log::setSink(&LogLineCapture::sink, this);
    }
    ~LogLineCapture() { Log::setSink(nullptr, nullptr); }
    LogLineCapture(const LogLineCapture&) = delete;
    LogLineCapture& operator=(const LogLineCapture&) = delete;

    // The lines at the level or above, each as written.
    std::vector<std::string> lineList(LogLevel least = LogLevel::Info) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<std::string> kept;
        for (const auto& [level, text] : m_entries)
            if (level >= least)
                kept.push_back(text);
        return kept;
    }

    // How many lines at the level or above hold the text.
    u32 count(const std::string& part, LogLevel least = LogLevel::Info) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        u32 n = 0;
        for (const auto& [level, text] : m_entries)
            n += level >= least && text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    bool contains(const std::string& part, LogLevel least = LogLevel::Info) const { return count(part, least) > 0; }

    // The last line at the level or above; empty when there is none.
    std::string last(LogLevel least = LogLevel::Info) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry)
            if (entry->first >= least)
                return entry->second;
        return std::string();
    }

    // Forgets what was captured (not the caller's error list).
    void clear()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        errors = 0;
        warnings = 0;
        lines.clear();
        m_entries.clear();
    }

private:
    static void sink(LogLevel level, const char* line, void* user)
    {
        LogLineCapture* self = static_cast<LogLineCapture*>(user);
        std::lock_guard<std::mutex> hold(self->m_lock);
        self->errors += level == LogLevel::Error;
        self->warnings += level == LogLevel::Warning;
        if (!self->m_keepLines)
            return;
        self->lines += line;
        self->lines += '\n';
        self->m_entries.emplace_back(level, line);
        if (self->m_errorList != nullptr && level == LogLevel::Error)
            self->m_errorList->push_back(line);
    }

    mutable std::mutex m_lock;
    bool m_keepLines = true;
    std::vector<std::pair<LogLevel, std::string>> m_entries;
    std::vector<std::string>* m_errorList = nullptr;
};
} // namespace ZOR::Test
