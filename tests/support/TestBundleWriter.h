#pragma once

// A small bundle and file-table writer for the file tests, written from the
// byte layout alone and independently of the project's cooking tool, so that
// a mistake made alike in that writer and the readers shows up here.
//
// Bundle: 14 big-endian u32 words (magic 0x50EC12BA, word 3 the data
// offset), a u32 file count, per file (u32 offset count, u32 size, u32 stored
// compressed size or 0, u64 time, the u64 offsets, then the path as u32
// directory length, directory, u32 name length, name, u32 id, u32 flags),
// then the data area.

#include "core/file/Path.h"
#include "engine/file/BundleManager.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace TestBundle
{
struct Entry
{
    std::string path;    // "dir/name.ext"
    std::string content; // the file's content
    bool compress = false;
    uint64_t time = 0;
    // When not 0, the size stored in the record instead of the content's.
    uint32_t claimedSize = 0;
    // Replaces the stored bytes when not empty (a corrupt stream, for example).
    std::string storedOverride;

    Entry(std::string path_, std::string content_, bool compress_ = false, uint64_t time_ = 0,
          uint32_t claimedSize_ = 0, std::string storedOverride_ = {})
        : path(std::move(path_)), content(std::move(content_)), compress(compress_), time(time_),
          claimedSize(claimedSize_), storedOverride(std::move(storedOverride_))
    {
    }
};

inline void putU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

inline void putU64(std::vector<uint8_t>& out, uint64_t value)
{
    putU32(out, static_cast<uint32_t>(value >> 32));
    putU32(out, static_cast<uint32_t>(value));
}

inline void putBytes(std::vector<uint8_t>& out, const std::string& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

inline uint32_t pathId(const std::string& path)
{
    return ZOR::Path(path.c_str()).getStringID().getId();
}

inline void putPath(std::vector<uint8_t>& out, const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    putU32(out, static_cast<uint32_t>(directory.size()));
    putBytes(out, directory);
    putU32(out, static_cast<uint32_t>(name.size()));
    putBytes(out, name);
    putU32(out, pathId(path));
    putU32(out, 0);
}

inline std::string deflate(const std::string& content)
{
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(content.data()),
              static_cast<uLong>(content.size()), 9);
    out.resize(size);
    return out;
}

// The whole bundle file.
inline std::vector<uint8_t> build(const std::vector<Entry>& entries, uint32_t buildNumber = 0)
{
    std::vector<std::string> stored;
    std::vector<uint8_t> table;
    putU32(table, static_cast<uint32_t>(entries.size()));
    uint64_t offset = 0;
    for (const Entry& entry : entries)
    {
        std::string bytes = entry.compress ? deflate(entry.content) : entry.content;
        if (!entry.storedOverride.empty())
            bytes = entry.storedOverride;
        putU32(table, 1);
        putU32(table, entry.claimedSize != 0 ? entry.claimedSize : static_cast<uint32_t>(entry.content.size()));
        putU32(table, entry.compress ? static_cast<uint32_t>(bytes.size()) : 0);
        putU64(table, entry.time);
        putU64(table, offset);
        putPath(table, entry.path);
        offset += bytes.size();
        stored.push_back(bytes);
    }
    std::vector<uint8_t> out;
    const uint32_t baseOffset = 56 + static_cast<uint32_t>(table.size());
    const uint32_t words[14] = {0x50EC12BAu, 0, 0, baseOffset, 0, 0, 0, 0, 0, buildNumber, 0, 0, 0, 0};
    for (uint32_t word : words)
        putU32(out, word);
    out.insert(out.end(), table.begin(), table.end());
    for (const std::string& bytes : stored)
        putBytes(out, bytes);
    return out;
}

struct FatFile
{
    std::string path;
    std::vector<uint8_t> bundleIds;
};

// The whole global file table.
inline std::vector<uint8_t> buildFat(const std::vector<std::pair<uint8_t, std::string>>& bundles,
                                     const std::vector<FatFile>& files)
{
    std::vector<uint8_t> out;
    putU32(out, static_cast<uint32_t>(bundles.size()));
    for (const auto& bundle : bundles)
    {
        out.push_back(bundle.first);
        putU32(out, static_cast<uint32_t>(bundle.second.size()));
        putBytes(out, bundle.second);
    }
    putU32(out, static_cast<uint32_t>(files.size()));
    for (const FatFile& file : files)
    {
        putU32(out, pathId(file.path));
        putU32(out, static_cast<uint32_t>(file.bundleIds.size()));
        out.insert(out.end(), file.bundleIds.begin(), file.bundleIds.end());
    }
    return out;
}

// Where the bundle registered under name lies in folder: the folder followed
// by the platform's bundle file name.
inline std::string bundleFileIn(const std::string& folder, const char* name)
{
    ZOR::Path bundleFile(name);
    ZOR::BundleManager::FmtBundleFilename(bundleFile);
    char text[ZOR::Path::TextBufferSize];
    bundleFile.toBuffer(text);
    return folder + text;
}

inline bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

inline bool writeFile(const std::string& path, const std::string& text)
{
    return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}
} // namespace TestBundle
