#pragma once

// A file manager serving whole files from memory, keyed by path text: each
// open hands out a private copy, except for files shared by reference
// (putShared), which are read in place. Can answer as a remote file manager.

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

    // Serves `bytes` in place, without a copy per open: they must outlive
    // this manager unchanged (the files opened here cannot be written). A
    // file put under the same path wins.
    void putShared(const Path& path, const std::string& bytes) { m_shared[memoryFilePathText(path)] = &bytes; }

    bool fileExists(const Path& path) override
    {
        const std::string key = memoryFilePathText(path);
        return m_files.count(key) != 0 || m_shared.count(key) != 0;
    }
    File* openFile(const Path& path, u32) override
    {
        const std::string key = memoryFilePathText(path);
        auto it = m_files.find(key);
        if (it == m_files.end())
        {
            auto shared = m_shared.find(key);
            if (shared == m_shared.end())
                return nullptr;
            return new FileMemoryShared(const_cast<char*>(shared->second->data()), shared->second->size(), false);
        }
        void* data = Memory::malloc(it->second.size() + 1);
        std::memcpy(data, it->second.data(), it->second.size());
        return new FileMemoryShared(data, it->second.size(), true);
    }
    void closeFile(File* file) override { delete file; }
    bool isRemote() override { return m_remote; }

    std::map<std::string, std::string> m_files;
    std::map<std::string, const std::string*> m_shared;
    bool m_remote = false;
};
} // namespace ZOR
