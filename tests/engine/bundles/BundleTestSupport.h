#pragma once

#include "core/file/DeviceFolders.h"
#include "core/file/File.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/file/BundleManager.h"

#include "cook/BundleWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace BundleTest
{
using namespace ZOR;

// A file over bytes in memory that counts its reads and can be told to fail
// them (root cannot make a real file unreadable).
class CountingFile : public File
{
public:
    explicit CountingFile(std::vector<u8> bytes) : m_bytes(std::move(bytes)) {}

    bool read(void* dst, u32 n, u32* got) override
    {
        ++m_reads;
        if (got)
            *got = 0;
        if (m_failReads)
            return false;
        const u64 left = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
        const u32 count = n < left ? n : static_cast<u32>(left);
        if (count)
            std::memcpy(dst, m_bytes.data() + m_position, count);
        m_position += count;
        if (got)
            *got = count;
        return count > 0;
    }
    bool read(void* dst, u32 n) override
    {
        u32 got = 0;
        return read(dst, n, &got) && got == n;
    }
    bool close() override { return true; }
    u64 getLength() override { return m_bytes.size(); }
    u64 seek(i64 offset, u16 origin) override
    {
        ++m_seeks;
        if (origin == 0)
            m_position = static_cast<u64>(offset);
        else if (origin == 1)
            m_position += offset;
        else
            m_position = m_bytes.size() + offset;
        return m_position;
    }

    std::vector<u8> m_bytes;
    u64 m_position = 0;
    u32 m_reads = 0;
    u32 m_seeks = 0;
    bool m_failReads = false;
};

inline std::vector<u8> bytesOf(const std::string& text)
{
    return std::vector<u8>(text.begin(), text.end());
}

// Content that compresses well, and content that does not.
inline std::vector<u8> repetitive(u32 size)
{
    std::vector<u8> bytes(size);
    for (u32 i = 0; i < size; ++i)
        bytes[i] = static_cast<u8>("abcdefgh"[i % 8]);
    return bytes;
}

inline std::vector<u8> noisy(u32 size, u32 seed)
{
    std::vector<u8> bytes(size);
    u32 state = seed * 2654435761u + 1;
    for (u32 i = 0; i < size; ++i)
    {
        state = state * 1664525u + 1013904223u;
        bytes[i] = static_cast<u8>(state >> 24);
    }
    return bytes;
}

inline void addFile(Cook::BundleWriter& writer, const char* path, const std::vector<u8>& bytes, u64 time = 0)
{
    writer.addFile(Path(path), bytes.data(), static_cast<u32>(bytes.size()), time);
}

// A temporary Documents folder where bundles are written and found.
class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/zor_bundles_XXXXXX";
        m_folder = mkdtemp(pattern);
        m_folder += "/";
        DeviceFolders::setFolders(m_folder.c_str(), m_folder.c_str());
    }
    ~TempFolder()
    {
        DeviceFolders::clearFolders();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes the bundle of that registration name.
    void writeBundle(const char* name, Cook::BundleWriter& writer) const
    {
        Path file(name);
        BundleManager::FmtBundleFilename(file);
        String8 text;
        file.toString8(text);
        ASSERT_TRUE(writer.writeToFile(m_folder + text.cStr()));
    }
    const std::string& path() const { return m_folder; }

private:
    std::string m_folder;
};
} // namespace BundleTest
