#include "cook/BundleWriter.h"

#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <zlib.h>

namespace ZOR
{
namespace Cook
{
bool deflateBytes(const u8* data, u32 size, std::vector<u8>& out)
{
    uLongf length = compressBound(size);
    out.resize(length);
    if (compress2(out.data(), &length, data, size, Z_BEST_COMPRESSION) != Z_OK)
        return false;
    out.resize(length);
    return true;
}

bool writeBytes(const std::string& fileName, const std::vector<u8>& bytes)
{
    FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

bool readBytes(const std::string& fileName, std::vector<u8>& bytes)
{
    FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    u8 chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) != 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    const bool ok = std::ferror(file) == 0;
    const int readErrno = errno;
    std::fclose(file);
    errno = readErrno;
    return ok;
}

namespace
{
// ".<name><suffix>" in the folder of the target.
std::string hiddenBeside(const std::filesystem::path& target, const char* suffix)
{
    std::string name(1, '.');
    name += target.filename().string();
    name += suffix;
    return (target.parent_path() / name).string();
}
} // namespace

bool OutputFiles::makeFolder(const std::string& folder, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::path path = fs::path(folder).lexically_normal();
    // The levels that do not exist yet, outermost first.
    std::vector<std::string> missing;
    for (fs::path level = path; !level.empty() && !fs::exists(level, code); level = level.parent_path())
    {
        missing.insert(missing.begin(), level.string());
        if (level == level.parent_path())
            break;
    }
    fs::create_directories(path, code);
    if (code)
    {
        error = "cannot make the output folder " + folder + ": " + code.message();
        return false;
    }
    if (!fs::is_directory(path, code))
    {
        error = "the output folder " + folder + " is not a folder";
        return false;
    }
    m_madeFolders.insert(m_madeFolders.end(), missing.begin(), missing.end());
    return true;
}

bool OutputFiles::write(const std::string& fileName, const std::vector<u8>& bytes, std::string& error)
{
    namespace fs = std::filesystem;
    Staged* staged = nullptr;
    for (Staged& file : m_files)
        staged = file.target == fileName ? &file : staged;
    if (!staged)
    {
        const fs::path target(fileName);
        Staged file;
        file.target = fileName;
        file.temporary = hiddenBeside(target, ".part");
        m_files.push_back(file);
        staged = &m_files.back();
    }
    m_committed = false;
    staged->size = bytes.size();
    if (!writeBytes(staged->temporary, bytes))
    {
        error = "cannot write " + fileName;
        return false;
    }
    return true;
}

std::string OutputFiles::current(const std::string& fileName) const
{
    if (!m_committed)
    {
        for (const Staged& file : m_files)
        {
            if (file.target == fileName)
                return file.temporary;
        }
    }
    return fileName;
}

bool OutputFiles::commit(std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code code;
    // Each file that is there already is first moved aside (".<name>.old"),
    // then the new one is moved in. A step that fails undoes the ones before,
    // last first: every file is left as it was, or none is.
    struct Done
    {
        const Staged* file;
        std::string aside; // the earlier file's place meanwhile; empty when it had none
    };
    std::vector<Done> done;
    const auto undo = [&]()
    {
        std::error_code ignored;
        for (auto it = done.rbegin(); it != done.rend(); ++it)
        {
            fs::rename(it->file->target, it->file->temporary, ignored);
            if (!it->aside.empty())
                fs::rename(it->aside, it->file->target, ignored);
        }
    };
    for (const Staged& file : m_files)
    {
        Done step{&file, std::string()};
        const fs::file_status status = fs::symlink_status(file.target, code);
        if (fs::exists(status))
        {
            // A folder in a file's place is not taken away.
            if (fs::is_directory(status))
            {
                error = "cannot replace " + file.target + ": it is a folder";
                undo();
                return false;
            }
            const fs::path target(file.target);
            step.aside = hiddenBeside(target, ".old");
            fs::rename(file.target, step.aside, code);
            if (code)
            {
                error = "cannot replace " + file.target + ": " + code.message();
                undo();
                return false;
            }
        }
        fs::rename(file.temporary, file.target, code);
        if (code)
        {
            error = "cannot replace " + file.target + ": " + code.message();
            if (!step.aside.empty())
            {
                std::error_code ignored;
                fs::rename(step.aside, file.target, ignored);
            }
            undo();
            return false;
        }
        done.push_back(step);
    }
    // Every file is in place: the earlier ones go.
    for (const Done& step : done)
    {
        if (!step.aside.empty())
            fs::remove(step.aside, code);
    }
    m_committed = true;
    m_madeFolders.clear();
    return true;
}

void OutputFiles::discard()
{
    std::error_code code;
    if (!m_committed)
    {
        for (const Staged& file : m_files)
            std::filesystem::remove(file.temporary, code);
        m_files.clear();
    }
    // Only empty folders go: remove refuses the others.
    for (auto it = m_madeFolders.rbegin(); it != m_madeFolders.rend(); ++it)
        std::filesystem::remove(*it, code);
    m_madeFolders.clear();
}

u64 OutputFiles::byteCount() const
{
    u64 total = 0;
    for (const Staged& file : m_files)
        total += file.size;
    return total;
}

void BundleWriter::addFile(const Path& path, const u8* data, u32 size, u64 lastWriteTime)
{
    Entry entry;
    entry.content.assign(data, data + size);
    entry.lastWriteTime = lastWriteTime;
    const u32 id = path.getStringID().getId();
    std::unordered_map<u32, size_t>::const_iterator found = m_indexById.find(id);
    if (found != m_indexById.end())
    {
        if (m_paths[found->second] == path)
        {
            m_files[found->second] = entry;
            return;
        }
        m_idCollision = true;
    }
    else
    {
        m_indexById.emplace(id, m_paths.size());
    }
    m_paths.push_back(path);
    m_files.push_back(entry);
}

bool BundleWriter::write(ArchiveMemory& out)
{
    if (m_idCollision)
        return false;
    // The files go in the order of their paths' texts, so that one set of
    // files gives the same bytes in every run and build (the runtime's own
    // path order follows where directory entries were allocated).
    std::vector<size_t> order(m_files.size());
    std::vector<std::string> texts(m_files.size());
    for (size_t i = 0; i < m_files.size(); ++i)
    {
        order[i] = i;
        String8 text;
        m_paths[i].toString8(text);
        texts[i] = text.cStr();
    }
    std::sort(order.begin(), order.end(), [&texts](size_t a, size_t b) { return texts[a] < texts[b]; });

    // The table's size does not depend on the offsets' values (u64 each):
    // the records are laid out with their offsets before the table is written.
    std::vector<FileHeaderRuntime> records(m_files.size());
    std::vector<std::vector<u8>> stored(m_files.size());
    u64 offset = 0;
    for (size_t index : order)
    {
        const Entry& entry = m_files[index];
        FileHeaderRuntime& record = records[index];
        record.size = static_cast<u32>(entry.content.size());
        record.lastWriteTime = entry.lastWriteTime;
        std::vector<u8> packed;
        if (m_compress && !entry.content.empty())
        {
            if (!deflateBytes(entry.content.data(), record.size, packed))
                return false;
        }
        if (m_compress && !packed.empty() && packed.size() < entry.content.size())
        {
            record.compressedSize = static_cast<u32>(packed.size());
            stored[index] = packed;
        }
        else
        {
            stored[index] = entry.content;
        }
        record.offsets.push_back(offset);
        offset += stored[index].size();
    }

    // The file table: count, then each file's record and path.
    ArchiveMemory tableBytes;
    u32 count = static_cast<u32>(order.size());
    tableBytes.serialize(count);
    for (size_t index : order)
    {
        Path path = m_paths[index];
        if (!records[index].serialize(tableBytes) || !path.serialize(tableBytes))
            return false;
    }
    const u64 baseOffset = BundleBootHeader::Size + static_cast<u64>(tableBytes.getLength());
    if (!tableBytes.isValid() || baseOffset + offset > 0x7FFFFFFFu)
        return false;

    BundleBootHeader boot = m_boot;
    boot.magic = BundleBootHeader::Magic;
    boot.baseOffset = static_cast<u32>(baseOffset);

    out.clear();
    if (!out.reserve(static_cast<i32>(baseOffset + offset)))
        return false;
    if (!boot.serialize(out))
        return false;
    out.serializeInternalWrite(tableBytes.getData(), tableBytes.getLength());
    for (size_t index : order)
    {
        if (!stored[index].empty())
            out.serializeInternalWrite(stored[index].data(), static_cast<i32>(stored[index].size()));
    }
    return out.isValid();
}

bool BundleWriter::write(std::vector<u8>& out)
{
    ArchiveMemory archive;
    if (!write(archive))
        return false;
    out.assign(archive.getData(), archive.getData() + archive.getLength());
    return true;
}

bool BundleWriter::writeToFile(const std::string& fileName)
{
    std::vector<u8> bytes;
    return write(bytes) && writeBytes(fileName, bytes);
}

u8 GlobalFatWriter::addBundle(const std::string& name)
{
    for (size_t i = 0; i < m_names.size(); ++i)
    {
        if (m_names[i] == name)
            return static_cast<u8>(i);
    }
    if (m_names.size() >= 255)
        return 255;
    m_names.push_back(name);
    return static_cast<u8>(m_names.size() - 1);
}

void GlobalFatWriter::addFile(const Path& path, u8 bundleId)
{
    addFile(path.getStringID().getId(), bundleId);
}

void GlobalFatWriter::addFile(u32 pathId, u8 bundleId)
{
    for (auto& file : m_files)
    {
        if (file.first != pathId)
            continue;
        for (u8 id : file.second)
        {
            if (id == bundleId)
                return;
        }
        file.second.push_back(bundleId);
        return;
    }
    m_files.push_back({pathId, {bundleId}});
}

namespace
{
void putU32(std::vector<u8>& out, u32 value)
{
    out.push_back(static_cast<u8>(value >> 24));
    out.push_back(static_cast<u8>(value >> 16));
    out.push_back(static_cast<u8>(value >> 8));
    out.push_back(static_cast<u8>(value));
}
} // namespace

void GlobalFatWriter::write(std::vector<u8>& out) const
{
    out.clear();
    putU32(out, static_cast<u32>(m_names.size()));
    for (size_t i = 0; i < m_names.size(); ++i)
    {
        out.push_back(static_cast<u8>(i));
        putU32(out, static_cast<u32>(m_names[i].size()));
        out.insert(out.end(), m_names[i].begin(), m_names[i].end());
    }
    putU32(out, static_cast<u32>(m_files.size()));
    for (const auto& file : m_files)
    {
        putU32(out, file.first);
        putU32(out, static_cast<u32>(file.second.size()));
        out.insert(out.end(), file.second.begin(), file.second.end());
    }
}

bool GlobalFatWriter::writeToFile(const std::string& fileName) const
{
    std::vector<u8> bytes;
    write(bytes);
    return writeBytes(fileName, bytes);
}
} // namespace Cook
} // namespace ZOR
