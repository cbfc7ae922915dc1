#pragma once

// A file manager over files held in memory, for the resource tests: it
// serves what the test stores by path, counts the opens in order and can be
// told to fail reads.

#include "core/file/File.h"
#include "core/file/FileMemoryShared.h"
#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/file/FileManager.h"
#include "engine/resources/Resource.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ZOR::ResourceTest
{
// A kind whose resource holds its file whole (a movie kept in memory; it
// also looks for the movie's optional ".srt" subtitles beside it).
inline constexpr Resource::ResourceType Raw = Resource::ResourceType_Video;

inline bool isSubtitleFile(const std::string& name)
{
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".srt") == 0;
}

inline std::string text(const Path& path)
{
    String8 out;
    path.toString8(out);
    return out.cStr();
}

class MemoryFileManager : public FileManager
{
public:
    void put(const Path& path, const std::string& bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files[text(path)] = bytes;
    }

    bool fileExists(const Path& path) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_files.count(text(path)) != 0;
    }

    File* openFile(const Path& path, u32) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::string name = text(path);
        m_opens.push_back(name);
        auto it = m_files.find(name);
        if (it == m_files.end())
            return nullptr;
        void* data = Memory::malloc(it->second.size() + 1);
        std::memcpy(data, it->second.data(), it->second.size());
        return new FileMemoryShared(data, it->second.size(), true);
    }

    void closeFile(File* file) override { delete file; }

    void takeExclusiveAccess() override { ++m_exclusiveTaken; }
    void releaseExclusiveAccess() override { ++m_exclusiveReleased; }

    std::vector<std::string> opens()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_opens;
    }
    // How many times the file was opened.
    size_t openCount(const char* name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t count = 0;
        for (const std::string& open : m_opens)
            count += open == name ? 1 : 0;
        return count;
    }

    int m_exclusiveTaken = 0;
    int m_exclusiveReleased = 0;

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
    std::vector<std::string> m_opens;
};
} // namespace ZOR::ResourceTest
