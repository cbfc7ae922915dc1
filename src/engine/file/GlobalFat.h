#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The global file table ("secure_fat.gf"): for every file of the game, the
// bundles that hold it in order of preference, so that a file is found
// without opening every bundle.
//
// Layout (big-endian): u32 bundle count, per bundle one id byte and its name
// (u32 length, bytes); u32 file count, per file the u32 path id, a u32 id
// count and that many bundle id bytes. The runtime only reads it.

namespace ZOR
{
class ArchiveMemory;
class BundleFile;
class Path;

class GlobalFat
{
public:
    static constexpr u8 NoBundle = 255;

    using BundleNames = map<u8, String8>;
    using BundleIds = vector<u8, MemoryId::mId_Vector>;
    using FileBundles = map<StringID, BundleIds>;

    // Reads the file from disk (not through bundles) and adds it to the
    // table; false when it cannot be opened, read or is malformed.
    [[nodiscard]] bool load(const Path& path);
    // Reading only (a writing archive is left alone). Names are entered under
    // their stored id plus the number of names already present; a file's list
    // replaces any earlier one. False on malformed data; a malformed table
    // appended to a loaded one leaves it unchanged.
    [[nodiscard]] bool serialize(ArchiveMemory& archive);

    // Id whose name is the path's text, searching ids in ascending order; 255
    // when none.
    u8 getBundleId(const Path& path) const;
    // First id without a name from the name count on; 255 when none.
    u8 getUnusedBundleId() const;
    // Existing id of the name or a new one holding it; 255 when full.
    u8 registerBundle(const Path& path);
    // Adds every file of the open bundle under the name's id, in front of its
    // list; false without a shared header or when no id is left.
    bool appendBundle(const Path& name, BundleFile* bundle);
    // Name of the preferred bundle holding the file, or the empty path.
    Path findBundleContaining(const Path& path) const;

    const BundleNames& getBundleNames() const { return m_bundleNames; }
    const FileBundles& getFileBundles() const { return m_fileBundles; }

private:
    // Reads a table into this one (names after those present).
    [[nodiscard]] bool readTable(ArchiveMemory& archive);

    BundleNames m_bundleNames;
    FileBundles m_fileBundles;
};
} // namespace ZOR
