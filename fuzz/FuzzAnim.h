#pragma once

// Shared steps of the animation archive fuzz targets: reading an object from
// the input bytes and writing it back with stream-ordered link keys; the
// round trip of the 3D archives.

#include "FuzzSupport.h"

#include "core/archive/ArchiveLinker.h"
#include "core/archive/ArchiveMemory.h"
#include "engine/animation/AnimationSerialize.h"

#include <cstddef>
#include <cstdint>

namespace ZOR::Fuzz
{
inline bool readAnim(AnimationSerialize& object, const uint8_t* data, size_t size)
{
    ArchiveMemory archive(data, static_cast<i32>(size));
    return object.readFromArchive(archive, false);
}

// Writes object and reads the bytes into copy; true when both succeed.
inline bool rewriteAnim(AnimationSerialize& object, AnimationSerialize& copy)
{
    ArchiveMemory out;
    out.createLinker();
    out.getLinker()->useIndexKeys();
    object.serialize(out, false);
    if (out.hasFailed())
        return false;
    ArchiveMemory in(out.getData(), out.getLength());
    return copy.readFromArchive(in, false);
}

// For the objects read by readFromBytes (3D skeletons and animations):
// written, read again and written once more, the two writes being the same
// bytes.
template <class T>
void checkBytesRoundTrip(T& object)
{
    ArchiveMemory first;
    object.serialize(first, false);
    check(!first.hasFailed());
    T copy;
    check(copy.readFromBytes(first.getData(), static_cast<u32>(first.getLength())));
    ArchiveMemory second;
    copy.serialize(second, false);
    check(!second.hasFailed());
    checkSameBytes(first, second);
}
} // namespace ZOR::Fuzz
