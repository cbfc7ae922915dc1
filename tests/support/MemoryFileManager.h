#pragma once

// A file manager serving whole files from memory, keyed by path text: each
// open hands out a private copy. Can answer as a remote file manager.

#include "core/file/FileMemoryShared.h"
#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "engine/file/FileManager.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ZOR
{
inline std::string memoryFilePathText(const Path& path)
{
    char buffer[Path::TextBufferSize];
    path.toBuffer(buffer);
    return buffer;
}

class InMemoryFileManager : public FileManager
{
public:
    void put(const Path& path, const std::string& bytes) { m_files[memoryFilePathText(path)] = bytes; }
    void put(const Path& path, const std::vector<u8>& bytes)
    {
        m_files[memoryFilePathText(path)] = std::string(bytes.begin(), bytes.end());
    }

    bool fileExists(const Path& path) override { return m_files.count(memoryFilePathText(path)) != 0; }
    File* openFile(const Path& path, u32) override
    {
        auto it = m_files.find(memoryFilePathText(path));
        if (it == m_files.end())
            return nullptr;
        void* data = Memory::malloc(it->second.size() + 1);
        std::memcpy(data, it->second.data(), it->second.size());
        return new FileMemoryShared(data, it->second.size(), true);
    }
    void closeFile(File* file) override { delete file; }
    bool isRemote() override { return m_remote; }

    std::map<std::string, std::string> m_files;
    bool m_remote = false;
};
} // namespace ZOR
