#include "engine/display/ZOR_shader.h"

#include "core/archive/ByteOrder.h"
#include "core/file/File.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/file/FileManager.h"

#include <cstring>

namespace ZOR
{
namespace
{
// Reads the group file front to back; every read is checked against the end.
class FxbReader
{
public:
    FxbReader(const u8* data, u64 size) : m_data(data), m_size(size) {}

    u64 left() const { return m_size - m_pos; }
    bool u32le(u32& out)
    {
        if (left() < 4)
            return false;
        out = ByteOrder::loadLE<u32>(m_data + m_pos);
        m_pos += 4;
        return true;
    }
    bool u64le(u64& out)
    {
        if (left() < 8)
            return false;
        out = ByteOrder::loadLE<u64>(m_data + m_pos);
        m_pos += 8;
        return true;
    }
    const u8* take(u64 n)
    {
        if (left() < n)
            return nullptr;
        const u8* p = m_data + m_pos;
        m_pos += n;
        return p;
    }
    u64 position() const { return m_pos; }

private:
    const u8* m_data;
    u64 m_size;
    u64 m_pos = 0;
};

constexpr u64 RecordHeaderSize = 24; // key, alias, size
constexpr u64 NameHeaderSize = 8;    // unread word, length

// Reads one table of program records. Later records of a key replace
// earlier ones; a replaced program is handed back to the adapter.
// Programs the adapter could not make: how many, and the key of the first.
struct FailedPrograms
{
    u32 count = 0;
    u64 firstKey = 0;
};

[[nodiscard]] bool readRecords(FxbReader& in, ZOR_shader::Table& table, bool pixel, const String8& name,
                               FailedPrograms& failed)
{
    const char* kind = pixel ? "pixel" : "vertex";
    u32 count = 0;
    if (!in.u32le(count) || count > in.left() / RecordHeaderSize)
    {
        ZOR_LOG_ERROR("Shader group %s: %s program count %u exceeds the file", name.cStr(), kind, count);
        return false;
    }
    GFXAdapter* adapter = GFXAdapter::getptr();
    for (u32 i = 0; i < count; ++i)
    {
        u64 key = 0, alias = 0, size = 0;
        if (!in.u64le(key) || !in.u64le(alias) || !in.u64le(size))
        {
            ZOR_LOG_ERROR("Shader group %s: %s record %u is cut short", name.cStr(), kind, i);
            return false;
        }
        ZOR_shader::Record record;
        if (alias == ZOR_shader::NoAlias || size != 0)
        {
            const u8* bytes = in.take(size);
            if (!bytes)
            {
                ZOR_LOG_ERROR("Shader group %s: %s program %u of %llu bytes exceeds the file", name.cStr(), kind, i,
                              static_cast<unsigned long long>(size));
                return false;
            }
            if (adapter)
            {
                record.m_handle = pixel ? adapter->loadBinPShader(bytes, size) : adapter->loadBinVShader(bytes, size);
                if (!record.m_handle && failed.count++ == 0)
                    failed.firstKey = key;
            }
        }
        else
            record.m_alias = alias;

        if (const ZOR_shader::Record* old = table.find(key))
            if (old->m_handle && adapter)
                adapter->releaseBinShader(old->m_handle, pixel);
        if (!table.insert(key, record))
        {
            if (record.m_handle && adapter)
                adapter->releaseBinShader(record.m_handle, pixel);
            ZOR_LOG_ERROR("Shader group %s: out of memory for %s record %u", name.cStr(), kind, i);
            return false;
        }
    }
    return true;
}

[[nodiscard]] bool readNames(FxbReader& in, ZOR_shader::NameList& names, u32 limit, const char* kind,
                             const String8& group)
{
    u32 count = 0;
    if (!in.u32le(count) || count > in.left() / NameHeaderSize || count > limit)
    {
        ZOR_LOG_ERROR("Shader group %s: %s name count %u is not allowed or exceeds the file", group.cStr(), kind,
                      count);
        return false;
    }
    for (u32 i = 0; i < count; ++i)
    {
        u32 unused = 0, length = 0;
        const u8* text = nullptr;
        if (!in.u32le(unused) || !in.u32le(length) || !(text = in.take(length)))
        {
            ZOR_LOG_ERROR("Shader group %s: %s name %u exceeds the file", group.cStr(), kind, i);
            return false;
        }
        String8* name = new (MemoryId::mId_String8) String8(reinterpret_cast<const char*>(text), length);
        if (!name || !names.push_back(name))
        {
            delete name;
            ZOR_LOG_ERROR("Shader group %s: out of memory for %s name %u", group.cStr(), kind, i);
            return false;
        }
    }
    return true;
}

// An alias chain must end, in a program or in a missing key. Each record is
// visited once: 1 marks the chain being walked, 2 a record known to end.
bool aliasesEnd(ZOR_shader::Table& table)
{
    hashmap<u64, u8> state;
    SafeArray<u64> chain;
    bool ok = true;
    table.forEach(
        [&](const u64& start, ZOR_shader::Record& first)
        {
            if (!ok || first.m_alias == ZOR_shader::NoAlias)
                return;
            chain.clear();
            u64 key = start;
            const ZOR_shader::Record* record = &first;
            while (record && record->m_alias != ZOR_shader::NoAlias)
            {
                const u8 seen = state.get(key, 0);
                if (seen == 2)
                    break;
                if (seen == 1)
                {
                    ok = false;
                    return;
                }
                state.insert(key, 1);
                chain.push_back(key);
                key = record->m_alias;
                record = table.find(key);
            }
            for (u32 i = 0; i < chain.size(); ++i)
                state.insert(chain[i], 2);
        });
    return ok;
}
} // namespace

ZOR_shader::ZOR_shader(const String8& name) : m_name(name) {}

ZOR_shader::~ZOR_shader()
{
    release();
}

bool ZOR_shader::generateShaders(const Path& source)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    const String8 folder = adapter ? adapter->getShaderCompiledPath() : String8();
    const Path file(folder + m_name + ".fxb");
    if (adapter && !source.isEmpty() && adapter->supportShaderCompilation() && checkShaderDates(source) == 2 &&
        adapter->supportExternalShaderCompilation())
    {
        adapter->invokeExternalShaderCompiler(String8(), source);
        checkShaderDates(source);
    }
    return loadFxb(file) && m_problem.isEmpty();
}

u32 ZOR_shader::checkShaderDates(const Path& source) const
{
    FileManager* files = FileManager::getptr();
    if (!files)
        return 1;
    GFXAdapter* adapter = GFXAdapter::getptr();
    const String8 folder = adapter ? adapter->getShaderCompiledPath() : String8();
    const u64 tSrc = files->getLastTimeWriteAccess(source);
    const u64 tBin = files->getLastTimeWriteAccess(Path(folder + m_name + ".fxb"));
    if (tBin == 0)
        return 1;
    return tBin < tSrc ? 2 : 0;
}

bool ZOR_shader::loadFxb(const Path& path)
{
    path.toString8(m_file);
    const auto fail = [this](const char* why)
    {
        m_problem.setTextFormat("shader group %s (%s): %s", m_name.cStr(), m_file.cStr(), why);
        ZOR_LOG_ERROR("%s", m_problem.cStr());
        return false;
    };
    FileManager* files = FileManager::getptr();
    if (!files || !files->fileExists(path))
        return fail("no group file");
    File* file = files->openFile(path, FileManager::OpenMode_Read);
    if (!file)
        return fail("the group file cannot be opened");
    const u64 length = file->getLength();
    if (length == 0 || length > 0xFFFFFFFFull)
    {
        files->closeFile(file);
        String8 why;
        why.setTextFormat("group file of %llu bytes", static_cast<unsigned long long>(length));
        return fail(why.cStr());
    }
    u8* buffer = static_cast<u8*>(Memory::mallocCategory(length, MemoryId::mId_File));
    u32 got = 0;
    const bool read = buffer && file->read(buffer, static_cast<u32>(length), &got) && got == length;
    files->closeFile(file);
    const bool ok = read && loadFxbFromMemory(buffer, length);
    Memory::free(buffer);
    if (!read)
        return fail("the group file cannot be read");
    if (!ok && m_problem.isEmpty())
        return fail("the group file is malformed (see the lines above)");
    return ok;
}

bool ZOR_shader::loadFxbFromMemory(const u8* data, u64 size)
{
    // Reloading starts from nothing, so no earlier program or name survives.
    release();
    m_problem.clear();
    FxbReader in(data, size);
    FailedPrograms failedVertex;
    FailedPrograms failedPixel;
    bool ok = readRecords(in, m_vertexTable, false, m_name, failedVertex) &&
              readRecords(in, m_pixelTable, true, m_name, failedPixel) &&
              readNames(in, m_vertexEntries, MaxEntries, "vertex entry", m_name) &&
              readNames(in, m_pixelEntries, MaxEntries, "pixel entry", m_name) &&
              readNames(in, m_defines, MaxDefines, "define", m_name);
    if (ok && !(aliasesEnd(m_vertexTable) && aliasesEnd(m_pixelTable)))
    {
        ZOR_LOG_ERROR("Shader group %s: an alias chain loops", m_name.cStr());
        ok = false;
    }
    if (!ok)
    {
        release();
        return false;
    }
    // Programs that did not compile are named by their entry and defines.
    const u32 failed = failedVertex.count + failedPixel.count;
    if (failed != 0)
    {
        const bool pixel = failedVertex.count == 0;
        const u64 key = pixel ? failedPixel.firstKey : failedVertex.firstKey;
        const NameList& entries = pixel ? m_pixelEntries : m_vertexEntries;
        const u32 entry = static_cast<u32>(key >> EntryShift);
        const char* entryName = entry < entries.size() ? entries[entry]->cStr() : "?";
        m_problem.setTextFormat("shader group %s (%s): %s entry %s (defines 0x%llx) does not compile%s", m_name.cStr(),
                                m_file.isEmpty() ? "in memory" : m_file.cStr(), pixel ? "pixel" : "vertex", entryName,
                                static_cast<unsigned long long>(key & ~(~0ull << EntryShift)),
                                failed > 1 ? " (nor do other programs of the group)" : "");
        ZOR_LOG_ERROR("%s", m_problem.cStr());
    }
    return true;
}

u8 ZOR_shader::getEntryID(const char* name, bool pixel) const
{
    const NameList& names = pixel ? m_pixelEntries : m_vertexEntries;
    for (u32 i = 0; i < names.size() && i < MaxEntries; ++i)
        if (*names[i] == name)
            return static_cast<u8>(i);
    return InvalidEntry;
}

u64 ZOR_shader::getDefineID(const char* name) const
{
    for (u32 i = 0; i < m_defines.size(); ++i)
        if (*m_defines[i] == name)
            return 1ull << (i % 64);
    return InvalidDefine;
}

void* ZOR_shader::getShaderBinaryNoCache(u64 key, const Table& table)
{
    // A chain of n records takes at most n hops; loops are refused when the
    // file is read, and the bound keeps a lookup finite regardless.
    for (u32 hops = 0; hops <= table.size(); ++hops)
    {
        const Record* record = table.find(key);
        if (!record)
            return nullptr;
        if (record->m_alias == NoAlias)
            return record->m_handle;
        key = record->m_alias;
    }
    return nullptr;
}

void* ZOR_shader::lookup(u64 key, const Table& table, u64& lastKey, void*& lastHandle) const
{
    if (key == lastKey)
        return lastHandle;
    lastHandle = getShaderBinaryNoCache(key, table);
    lastKey = key;
    return lastHandle;
}

void* ZOR_shader::getVertexShaderBinary(u8 entry, u64 defines)
{
    return lookup(makeKey(entry, defines), m_vertexTable, m_lastVertexKey, m_lastVertexHandle);
}

void* ZOR_shader::getPixelShaderBinary(u8 entry, u64 defines)
{
    return lookup(makeKey(entry, defines), m_pixelTable, m_lastPixelKey, m_lastPixelHandle);
}

void ZOR_shader::removeAllowedDefine(const char* name)
{
    // A define the group lacks has every bit set, so removing it empties the
    // allowed set: every variant key then falls back to no define at all.
    m_allowedDefines &= ~getDefineID(name);
}

void ZOR_shader::clearNames()
{
    NameList* lists[] = {&m_vertexEntries, &m_pixelEntries, &m_defines};
    for (NameList* list : lists)
    {
        for (u32 i = 0; i < list->size(); ++i)
            delete (*list)[i];
        list->clear();
    }
}

void ZOR_shader::release()
{
    clearNames();
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->releaseShader(this);
    m_vertexTable.clear();
    m_pixelTable.clear();
    m_lastVertexKey = ~0ull;
    m_lastVertexHandle = nullptr;
    m_lastPixelKey = ~0ull;
    m_lastPixelHandle = nullptr;
}
} // namespace ZOR
