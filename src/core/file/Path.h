#pragma once

#include "core/string/StringID.h"
#include "core/types.h"

// Path: the name of a file of the game data.
//
// Thousands of paths live at once, most of them in a few directories, so a
// path keeps only its file name inline and points at its directory text,
// which is interned once in the global PathDictionary and shared by reference
// count. Texts are normalised when set (lower case, '/' separators, no
// repeated separators, ".." resolved), so two spellings of one file give the
// same path and the same id.

namespace ZOR
{
class ArchiveMemory;
class String8;
class PathDictionary;

class Path
{
public:
    // Interned directory text and the number of paths pointing at it.
    struct MapEntry;

    static constexpr u32 MaxTextLength = 255;    // characters kept of a text given to set
    static constexpr u32 MaxBasenameLength = 64; // characters of the file name
    static constexpr u32 BasenameSize = MaxBasenameLength + 1;
    static constexpr u32 DirectoryBufferSize = 256;
    static constexpr u32 TextBufferSize = 264; // size of a buffer given to toBuffer

    // Flag bits set by set(); the others belong to the caller (fromString8).
    static constexpr u32 Flag_TextCut = 0x4;     // the text had more than 255 characters and was cut
    static constexpr u32 Flag_NameAtLimit = 0x8; // the name reached 64 characters (cut or exact)
    static constexpr u32 Flag_NotAscii = 0x10;   // the text holds a byte with the top bit set
    static constexpr u32 Flag_HasSpace = 0x20;   // the text holds a space
    static constexpr u32 Flag_Cleared = 0x40;    // cleared by set

    static const Path EmptyPath;

    Path();
    Path(const char* text);
    Path(const String8& text, u32 flags = 0);
    Path(const Path& other);
    ~Path();
    Path& operator=(const Path& other);

    // Normalises the first length characters of text and stores them. The
    // cached id is left as it is: callers start from a new or released path.
    void set(const char* text, u32 length);
    // Releases the directory, empties the name, takes flags, then sets the
    // text when it is not empty.
    void fromString8(const String8& text, u32 flags = 0);
    // Drops the directory reference and the cached id (name and flags stay).
    void releaseEntry();

    // Id of the full text, computed on first use and cached.
    StringID getStringID() const;

    // Writes directory text, name and a terminator (out holds at least
    // TextBufferSize bytes).
    void toBuffer(char* out) const;
    void toString8(String8& out) const;

    bool isEmpty() const { return m_directory == nullptr && m_basename[0] == 0; }
    const char* getBasename() const { return m_basename; }
    // Directory text ending with '/', "" without directory.
    const char* getDirectoryText() const;
    u32 getDirectoryLength() const;
    const MapEntry* getDirectoryEntry() const { return m_directory; }
    u32 getFlags() const { return m_flags; }

    // Copy with an empty name.
    Path getDirectory() const;
    // The whole path becomes a directory (full text + "/").
    void setDirectory();
    String8 getBasenameWithoutExtension() const;
    String8 getExtension() const;
    // Number of '/' in the directory text.
    u32 getDepth() const;
    // The full text starts with dir's full text (an empty dir holds every path).
    bool isInsideDirectory(const Path& dir) const;

    void changeBasename(const String8& name);
    void changeExtension(const String8& extension);
    void append(const String8& text);
    void appendPath(const Path& other);
    Path copyAndChangeBasename(const String8& name) const;
    Path copyAndChangeExtension(const String8& extension) const;
    Path copyAndAppend(const String8& text) const;
    Path copyAndAppendPath(const Path& other) const;

    // Archive form (big-endian): u32 directory length, directory bytes, u32
    // name length, name bytes, u32 id, u32 flags. Reading returns false and
    // leaves an empty path when the data is truncated or a length is over
    // its limit (255 for the directory, 64 for the name).
    [[nodiscard]] bool serialize(ArchiveMemory& archive);

    // Same key as map keys: same directory entry and equal names.
    bool operator==(const Path& other) const;
    bool operator!=(const Path& other) const { return !(*this == other); }
    // Map key order: directory entry address first, then the names.
    bool isLessThan(const Path& other) const;
    bool operator<(const Path& other) const { return isLessThan(other); }

    // Splits text into directory (ending with '/', dirOut holds 256 bytes)
    // and name (nameOut holds nameSize bytes), normalising on the way.
    // nameAtLimit is set when the name reached nameSize - 1 characters.
    static void splitPathAndNormalize(const char* text, char* dirOut, char* nameOut, u32 nameSize, bool& nameAtLimit);

private:
    friend class PathDictionary;

    char m_basename[BasenameSize];
    MapEntry* m_directory;
    mutable StringID m_stringID;
    u32 m_flags;
};

// Global dictionary of directory texts: 256 buckets of maps from hash to
// entry, guarded by one mutex that also guards every reference count.
// Entries are created on first use and live for the whole run.
class PathDictionary
{
public:
    static constexpr u32 BucketCount = 256;

    // The single dictionary (created at program start, destroyed at exit).
    static PathDictionary& get();

    // Entry of a directory text with its count + 1; null for an empty text.
    Path::MapEntry* fetchStringEntry(const char* text);
    // Entry of a text whose hash is hash, created when absent. Entries are
    // found by hash, then by text: texts sharing a hash get entries of their
    // own. The caller holds the mutex.
    Path::MapEntry* getMapEntry_Unsafe(const char* text, u32 hash);

    void addReference(Path::MapEntry* entry);
    void releaseReference(Path::MapEntry* entry);
    u32 getRefCount(const Path::MapEntry* entry);
    // Number of entries (all buckets, collision chains included).
    u32 getEntryCount();

    // Hash of a directory text. Tests replace it to force collisions; null
    // restores the name hash.
    using HashFunction = u32 (*)(const char* text);
    static void setHashFunction(HashFunction function);

    PathDictionary(const PathDictionary&) = delete;
    PathDictionary& operator=(const PathDictionary&) = delete;

private:
    struct Buckets;

    PathDictionary();
    ~PathDictionary();

    Buckets* m_buckets;
};
} // namespace ZOR
