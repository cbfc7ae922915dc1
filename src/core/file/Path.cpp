#include "core/file/Path.h"

#include "core/archive/ArchiveMemory.h"
#include "core/container/map.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "core/thread/FastMutex.h"
#include "core/thread/Mutex.h"

#include <atomic>
#include <cstring>
#include <new>

namespace ZOR
{
struct Path::MapEntry
{
    String8 m_string;
    u32 m_refCount = 0;
    // Next entry whose text has the same hash (a different text).
    MapEntry* m_nextSameHash = nullptr;
};

struct PathDictionary::Buckets
{
    map<u32, Path::MapEntry> m_maps[BucketCount];
    ZOR_THREAD_FASTMUTEX m_mutex; // never re-entered: nothing below it takes it again
};

namespace
{
u32 nameHash(const char* text)
{
    return StringID::StrToCRC(text);
}

std::atomic<PathDictionary::HashFunction> s_hashFunction{&nameHash};

// Set once the dictionary has been destroyed at exit: paths that outlive it
// (statics of other files destroyed later) then release nothing.
bool s_dictionaryDestroyed = false;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Bytes of the full text of a path written into a buffer of TextBufferSize
// bytes, terminator excluded. Longer texts are cut to fit.
constexpr u32 MaxFullTextLength = Path::TextBufferSize - 1;
} // namespace

// ---------------------------------------------------------------------------
// PathDictionary

PathDictionary& PathDictionary::get()
{
    // Built on first use (at the latest by the static initialiser below), so
    // that paths made by static initialisers of other files find it.
    static PathDictionary dictionary;
    return dictionary;
}

namespace
{
// Creates the dictionary at program start.
struct DictionaryStartup
{
    DictionaryStartup() { PathDictionary::get(); }
} s_dictionaryStartup;
} // namespace

PathDictionary::PathDictionary() : m_buckets(new (MemoryId::mId_System) Buckets()) {}

PathDictionary::~PathDictionary()
{
    if (m_buckets)
    {
        for (u32 i = 0; i < BucketCount; ++i)
        {
            for (auto it = m_buckets->m_maps[i].begin(); it != m_buckets->m_maps[i].end(); ++it)
            {
                Path::MapEntry* chained = it->second.m_nextSameHash;
                while (chained)
                {
                    Path::MapEntry* next = chained->m_nextSameHash;
                    delete chained;
                    chained = next;
                }
            }
        }
        delete m_buckets;
        m_buckets = nullptr;
    }
    s_dictionaryDestroyed = true;
}

void PathDictionary::setHashFunction(HashFunction function)
{
    s_hashFunction.store(function ? function : &nameHash);
}

Path::MapEntry* PathDictionary::getMapEntry_Unsafe(const char* text, u32 hash)
{
    if (!m_buckets)
        return nullptr;
    map<u32, Path::MapEntry>& bucket = m_buckets->m_maps[(hash + (hash >> 8)) & 0xFFu];
    auto it = bucket.find(hash);
    if (it == bucket.end())
    {
        Path::MapEntry& entry = bucket[hash];
        entry.m_string = text;
        return &entry;
    }
    // Texts are compared too: two directories whose hashes collide get an
    // entry each, chained behind the first one of that hash (sharing the
    // first one's entry would put the second path in the first directory).
    Path::MapEntry* entry = &it->second;
    for (;;)
    {
        if (std::strcmp(entry->m_string.cStr(), text) == 0)
            return entry;
        if (!entry->m_nextSameHash)
            break;
        entry = entry->m_nextSameHash;
    }
    Path::MapEntry* added = new (MemoryId::mId_System) Path::MapEntry();
    if (!added)
        return nullptr;
    added->m_string = text;
    entry->m_nextSameHash = added;
    return added;
}

Path::MapEntry* PathDictionary::fetchStringEntry(const char* text)
{
    if (!text || text[0] == 0 || s_dictionaryDestroyed || !m_buckets)
        return nullptr;
    const u32 hash = s_hashFunction.load()(text);
    ScopeLock<ZOR_THREAD_FASTMUTEX> lock(m_buckets->m_mutex);
    Path::MapEntry* entry = getMapEntry_Unsafe(text, hash);
    if (entry)
        ++entry->m_refCount;
    return entry;
}

void PathDictionary::addReference(Path::MapEntry* entry)
{
    if (!entry || s_dictionaryDestroyed || !m_buckets)
        return;
    ScopeLock<ZOR_THREAD_FASTMUTEX> lock(m_buckets->m_mutex);
    ++entry->m_refCount;
}

void PathDictionary::releaseReference(Path::MapEntry* entry)
{
    if (!entry || s_dictionaryDestroyed || !m_buckets)
        return;
    ScopeLock<ZOR_THREAD_FASTMUTEX> lock(m_buckets->m_mutex);
    if (entry->m_refCount > 0)
        --entry->m_refCount;
}

u32 PathDictionary::getRefCount(const Path::MapEntry* entry)
{
    if (!entry || !m_buckets)
        return 0;
    ScopeLock<ZOR_THREAD_FASTMUTEX> lock(m_buckets->m_mutex);
    return entry->m_refCount;
}

u32 PathDictionary::getEntryCount()
{
    if (!m_buckets)
        return 0;
    ScopeLock<ZOR_THREAD_FASTMUTEX> lock(m_buckets->m_mutex);
    u32 count = 0;
    for (u32 i = 0; i < BucketCount; ++i)
    {
        for (auto it = m_buckets->m_maps[i].begin(); it != m_buckets->m_maps[i].end(); ++it)
        {
            for (const Path::MapEntry* entry = &it->second; entry; entry = entry->m_nextSameHash)
                ++count;
        }
    }
    return count;
}

// ---------------------------------------------------------------------------
// Path

const Path Path::EmptyPath;

Path::Path() : m_directory(nullptr), m_stringID(), m_flags(0)
{
    m_basename[0] = 0;
}

Path::Path(const char* text) : Path()
{
    if (text && text[0] != 0)
        set(text, static_cast<u32>(std::strlen(text)));
}

Path::Path(const String8& text, u32 flags) : Path()
{
    fromString8(text, flags);
}

Path::Path(const Path& other) : m_directory(other.m_directory), m_stringID(other.m_stringID), m_flags(other.m_flags)
{
    std::memcpy(m_basename, other.m_basename, sizeof(m_basename));
    if (m_directory)
        PathDictionary::get().addReference(m_directory);
}

Path::~Path()
{
    releaseEntry();
}

Path& Path::operator=(const Path& other)
{
    if (this == &other)
        return *this;
    releaseEntry();
    std::memcpy(m_basename, other.m_basename, sizeof(m_basename));
    m_directory = other.m_directory;
    m_stringID = other.m_stringID;
    m_flags = other.m_flags;
    if (m_directory)
        PathDictionary::get().addReference(m_directory);
    return *this;
}

void Path::releaseEntry()
{
    if (m_directory)
        PathDictionary::get().releaseReference(m_directory);
    m_directory = nullptr;
    m_stringID.invalidate();
}

void Path::set(const char* text, u32 length)
{
    if (!text)
    {
        text = "";
        length = 0;
    }
    u32 flags = m_flags & ~(Flag_TextCut | Flag_NameAtLimit | Flag_NotAscii | Flag_HasSpace | Flag_Cleared);
    if (length > MaxTextLength)
        flags |= Flag_TextCut;
    if (std::strchr(text, ' '))
        flags |= Flag_HasSpace;
    if (!String8::isAscii(text))
        flags |= Flag_NotAscii;

    char buffer[DirectoryBufferSize];
    const u32 kept = length > MaxTextLength ? MaxTextLength : length;
    std::memcpy(buffer, text, kept);
    buffer[kept] = 0;

    char directory[DirectoryBufferSize];
    bool nameAtLimit = false;
    splitPathAndNormalize(buffer, directory, m_basename, BasenameSize, nameAtLimit);

    // A path that still held a directory lets go of it (callers normally
    // start from a new or released path).
    MapEntry* previous = m_directory;
    m_directory = PathDictionary::get().fetchStringEntry(directory);
    if (previous)
        PathDictionary::get().releaseReference(previous);

    if (nameAtLimit)
        flags |= Flag_NameAtLimit;
    m_flags = flags;
    // The text changed: an id cached before no longer names it.
    m_stringID.invalidate();
}

void Path::fromString8(const String8& text, u32 flags)
{
    releaseEntry();
    m_basename[0] = 0;
    m_flags = flags;
    if (text.getLen() != 0)
        set(text.cStr(), text.getLen());
}

void Path::splitPathAndNormalize(const char* text, char* dirOut, char* nameOut, u32 nameSize, bool& nameAtLimit)
{
    nameAtLimit = false;
    const bool keepDotDot = text[0] == '.' && text[1] == '.';

    // First pass: the normalised text into dirOut. The input holds at most
    // 255 characters and the output never grows beyond the input.
    u32 out = 0;
    bool dropNextSeparator = false;
    for (const char* p = text; *p != 0 && out < DirectoryBufferSize - 1; ++p)
    {
        char c = *p;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == '\\')
            c = '/';

        if (c == '/')
        {
            if (dropNextSeparator)
            {
                dropNextSeparator = false;
                continue;
            }
            if (out > 0 && dirOut[out - 1] == '/')
                continue;
            dirOut[out++] = '/';
            continue;
        }
        dropNextSeparator = false;

        if (c == '.' && !keepDotDot && out >= 2 && dirOut[out - 1] == '.' && dirOut[out - 2] == '/')
        {
            // "/.." as a whole component (followed by a separator or the end)
            // removes the component written before it.
            const char next = p[1];
            if (next == 0 || next == '/' || next == '\\')
            {
                // dirOut[out - 2] is the '/' before ".."; find the one that
                // precedes the component before it.
                i32 previousSeparator = static_cast<i32>(out) - 3;
                while (previousSeparator >= 0 && dirOut[previousSeparator] != '/')
                    --previousSeparator;
                if (previousSeparator >= 0)
                {
                    // Back to that separator, which stays; the separator that
                    // follows ".." collapses into it.
                    out = static_cast<u32>(previousSeparator) + 1;
                }
                else
                {
                    // ".." after the first component removes it and its separator.
                    out = 0;
                    dropNextSeparator = true;
                }
                continue;
            }
        }
        dirOut[out++] = c;
    }
    dirOut[out] = 0;

    // The name: the text after the last separator, at most nameSize - 1
    // characters. The limit is tested before the end, so a name of exactly
    // the limit is flagged too.
    i32 lastSeparator = static_cast<i32>(out) - 1;
    while (lastSeparator >= 0 && dirOut[lastSeparator] != '/')
        --lastSeparator;
    const char* name = dirOut + (lastSeparator + 1);
    u32 copied = 0;
    bool onlyBlanks = true;
    for (;;)
    {
        if (copied == nameSize - 1)
        {
            nameAtLimit = true;
            break;
        }
        if (name[copied] == 0)
            break;
        if (!isBlank(name[copied]))
            onlyBlanks = false;
        nameOut[copied] = name[copied];
        ++copied;
    }
    nameOut[onlyBlanks ? 0 : copied] = 0;

    // The directory: the output up to and including the last separator.
    dirOut[lastSeparator + 1] = 0;
}

const char* Path::getDirectoryText() const
{
    return m_directory ? m_directory->m_string.cStr() : "";
}

u32 Path::getDirectoryLength() const
{
    return m_directory ? m_directory->m_string.getLen() : 0;
}

StringID Path::getStringID() const
{
    if (!m_stringID.isValid() && (m_directory || m_basename[0] != 0 || m_flags != 0))
    {
        char buffer[TextBufferSize];
        toBuffer(buffer);
        m_stringID = StringID(buffer);
    }
    return m_stringID;
}

void Path::toBuffer(char* out) const
{
    u32 length = 0;
    if (m_directory)
    {
        length = m_directory->m_string.getLen();
        if (length > MaxFullTextLength)
            length = MaxFullTextLength;
        std::memcpy(out, m_directory->m_string.cStr(), length);
    }
    u32 nameLength = static_cast<u32>(std::strlen(m_basename));
    if (length + nameLength > MaxFullTextLength)
        nameLength = MaxFullTextLength - length;
    std::memcpy(out + length, m_basename, nameLength);
    out[length + nameLength] = 0;
}

void Path::toString8(String8& out) const
{
    char buffer[TextBufferSize];
    toBuffer(buffer);
    out.setText(buffer, static_cast<u32>(std::strlen(buffer)));
}

Path Path::getDirectory() const
{
    Path directory(*this);
    directory.m_basename[0] = 0;
    directory.m_stringID.invalidate();
    return directory;
}

void Path::setDirectory()
{
    String8 text;
    toString8(text);
    text += "/";
    fromString8(text, 0);
}

String8 Path::getBasenameWithoutExtension() const
{
    const char* dot = std::strrchr(m_basename, '.');
    if (!dot)
        return String8(m_basename);
    return String8(m_basename, static_cast<u32>(dot - m_basename));
}

String8 Path::getExtension() const
{
    const char* dot = std::strrchr(m_basename, '.');
    if (!dot)
        return String8();
    return String8(dot + 1);
}

u32 Path::getDepth() const
{
    u32 depth = 0;
    for (const char* p = getDirectoryText(); *p != 0; ++p)
    {
        if (*p == '/')
            ++depth;
    }
    return depth;
}

bool Path::isInsideDirectory(const Path& dir) const
{
    char own[TextBufferSize];
    char other[TextBufferSize];
    toBuffer(own);
    dir.toBuffer(other);
    const std::size_t dirLength = std::strlen(other);
    if (dirLength == 0)
        return true;
    if (std::strlen(own) < dirLength)
        return false;
    return std::memcmp(own, other, dirLength) == 0;
}

void Path::changeBasename(const String8& name)
{
    u32 length = name.getLen();
    if (length > MaxBasenameLength)
        length = MaxBasenameLength;
    const char* text = name.cStr();
    for (u32 i = 0; i < length; ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        m_basename[i] = c;
    }
    m_basename[length] = 0;
    m_stringID.invalidate();
}

void Path::changeExtension(const String8& extension)
{
    char ext[BasenameSize];
    const char* text = extension.cStr();
    if (*text == '.')
        ++text;
    u32 extLength = 0;
    for (; text[extLength] != 0 && extLength < MaxBasenameLength; ++extLength)
    {
        char c = text[extLength];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        ext[extLength] = c;
    }
    ext[extLength] = 0;

    if (char* dot = std::strrchr(m_basename, '.'))
        *dot = 0;
    const u32 nameLength = static_cast<u32>(std::strlen(m_basename));
    if (extLength != 0 && nameLength + 1 + extLength <= MaxBasenameLength)
    {
        m_basename[nameLength] = '.';
        std::memcpy(m_basename + nameLength + 1, ext, extLength + 1);
    }
    m_stringID.invalidate();
}

void Path::append(const String8& text)
{
    String8 full;
    toString8(full);
    full += text;
    fromString8(full, m_flags);
}

void Path::appendPath(const Path& other)
{
    String8 full;
    toString8(full);
    String8 otherText;
    other.toString8(otherText);
    full += otherText;
    fromString8(full, m_flags);
}

Path Path::copyAndChangeBasename(const String8& name) const
{
    Path copy(*this);
    copy.changeBasename(name);
    return copy;
}

Path Path::copyAndChangeExtension(const String8& extension) const
{
    Path copy(*this);
    copy.changeExtension(extension);
    return copy;
}

Path Path::copyAndAppend(const String8& text) const
{
    Path copy(*this);
    copy.append(text);
    return copy;
}

Path Path::copyAndAppendPath(const Path& other) const
{
    Path copy(*this);
    copy.appendPath(other);
    return copy;
}

bool Path::serialize(ArchiveMemory& archive)
{
    if (!archive.isReading())
    {
        u32 directoryLength = getDirectoryLength();
        archive.serialize(directoryLength);
        if (directoryLength != 0)
            archive.serializeBlock8(reinterpret_cast<u8*>(const_cast<char*>(getDirectoryText())),
                                    static_cast<i32>(directoryLength));
        u32 nameLength = static_cast<u32>(std::strlen(m_basename));
        archive.serialize(nameLength);
        if (nameLength != 0)
            archive.serializeBlock8(reinterpret_cast<u8*>(m_basename), static_cast<i32>(nameLength));
        u32 id = getStringID().getId();
        archive.serialize(id);
        u32 flags = m_flags;
        archive.serialize(flags);
        return archive.isValid();
    }

    releaseEntry();
    m_basename[0] = 0;
    m_flags = 0;

    // Lengths come from outside data: each is checked against its buffer and
    // against what the archive still holds before anything is copied.
    u32 directoryLength = 0;
    archive.serialize(directoryLength);
    if (directoryLength > MaxTextLength)
    {
        archive.setFailed("path: directory length %u over the limit of %u", directoryLength, MaxTextLength);
        return false;
    }
    char directory[DirectoryBufferSize];
    if (directoryLength != 0)
        archive.serializeBlock8(reinterpret_cast<u8*>(directory), static_cast<i32>(directoryLength));
    directory[directoryLength] = 0;

    u32 nameLength = 0;
    archive.serialize(nameLength);
    if (nameLength > MaxBasenameLength)
    {
        archive.setFailed("path: name length %u over the limit of %u", nameLength, MaxBasenameLength);
        return false;
    }
    char name[BasenameSize];
    if (nameLength != 0)
        archive.serializeBlock8(reinterpret_cast<u8*>(name), static_cast<i32>(nameLength));
    name[nameLength] = 0;

    u32 id = StringID::InvalidId;
    archive.serialize(id);
    u32 flags = 0;
    archive.serialize(flags);
    if (!archive.isValid())
    {
        ZOR_LOG_ERROR("path: archive ended inside a path");
        return false;
    }

    m_directory = PathDictionary::get().fetchStringEntry(directory);
    std::memcpy(m_basename, name, nameLength + 1);
    // The stored id is taken as it is.
    m_stringID = StringID(id);
    m_flags = flags;
    return true;
}

bool Path::operator==(const Path& other) const
{
    return m_directory == other.m_directory && std::strcmp(m_basename, other.m_basename) == 0;
}

bool Path::isLessThan(const Path& other) const
{
    const uPtr own = reinterpret_cast<uPtr>(m_directory);
    const uPtr theirs = reinterpret_cast<uPtr>(other.m_directory);
    if (own != theirs)
        return own < theirs;
    return std::strcmp(m_basename, other.m_basename) < 0;
}
} // namespace ZOR
