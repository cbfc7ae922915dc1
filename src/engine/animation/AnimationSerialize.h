#pragma once

#include "core/types.h"

// Base of every cooked 2D animation object (skeleton, track, patch bank,
// anim-mesh-vertex, polyline bank). Each is one big-endian archive without
// magic whose first field is its format version (read, not compared), read
// whole into memory and deserialized into the object.

namespace ZOR
{
class ArchiveMemory;
class Path;
class Platform;

class AnimationSerialize
{
public:
    virtual ~AnimationSerialize() = default;

    // Reads or writes the whole object; compressed selects the compressed
    // form of the parts that have one. A read that runs past the archive's
    // bytes or finds inconsistent counts leaves the archive failed.
    virtual void serialize(ArchiveMemory& archive, bool compressed) = 0;
    // Called once after serialize when loading, while the archive's linker
    // still exists; false when a link the object needs did not resolve.
    virtual bool link() { return true; }
    // Releases the object's content.
    virtual void clear() = 0;
    virtual bool needRecook() { return false; }
    // Called after a successful load with the path as the caller gave it.
    virtual void postProcess(const Path& path, const Platform& platform, bool flag);

    // Reads the file at path (a cooked file name) whole and deserializes the
    // object from it. False for a missing, unreadable, empty, short or
    // inconsistent file; the object is then cleared.
    [[nodiscard]] bool openBinary(const Path& path, bool skipExistenceCheck, bool compressed);
    // Turns path into the cooked file name for platform, opens it plain and
    // on success calls postProcess with the path as given.
    [[nodiscard]] bool loadFile(const Path& path, const Platform& platform, bool flag);
    // The reading half of openBinary on an archive in reading mode: gives it
    // a linker, then serialize and link. False when the archive failed or a
    // link did not resolve; the object is then cleared. No postProcess.
    [[nodiscard]] bool readFromArchive(ArchiveMemory& archive, bool compressed);
};
} // namespace ZOR
