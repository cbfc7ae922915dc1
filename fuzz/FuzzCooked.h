#pragma once

// Reading and writing a cooked object the way the loaders do (binary
// serializer, data load), for the targets that check a round trip.

#include "FuzzSupport.h"

#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/types.h"

#include <cstddef>

namespace ZOR::Fuzz
{
// Reads 'object' from the bytes; false when the serializer failed.
template <class T>
bool readCooked(const u8* data, size_t size, T& object)
{
    ArchiveMemory archive(data, static_cast<i32>(size));
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    object.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed();
}

// Writes 'object' into 'out'.
template <class T>
void writeCooked(T& object, ArchiveMemory& out)
{
    CSerializerObjectBinary writer;
    writer.Init(&out, false);
    object.Serialize(&writer, ESerialize_Data_Load);
}

// Writes 'object' and reads the bytes into 'again', which must succeed.
template <class T>
void rereadCooked(T& object, T& again)
{
    ArchiveMemory archive;
    writeCooked(object, archive);
    check(readCooked(archive.getData(), static_cast<size_t>(archive.getLength()), again));
}

// Written, read into 'again' (a new object of the same class) and written
// once more: both writes are the same bytes.
template <class T>
void checkCookedRoundTripInto(T& object, T& again)
{
    ArchiveMemory first;
    writeCooked(object, first);
    check(readCooked(first.getData(), static_cast<size_t>(first.getLength()), again));
    ArchiveMemory second;
    writeCooked(again, second);
    checkSameBytes(first, second);
}

template <class T>
void checkCookedRoundTrip(T& object)
{
    T again;
    checkCookedRoundTripInto(object, again);
}

// Reads 'object' from the bytes and, when the read is complete, checks its
// round trip (checkCookedRoundTrip). Returns whether the read was complete.
template <class T>
bool readCookedRoundTrip(const u8* data, size_t size, T& object)
{
    if (!readCooked(data, size, object))
        return false;
    checkCookedRoundTrip(object);
    return true;
}
// A polymorphic member read from (reading archive) or written to the archive
// through the factory of its classes; false when the serializer failed.
template <class T>
bool serializePolymorphic(ArchiveMemory& archive, const char* name, T*& object, ObjectFactory& factory)
{
    CSerializerObjectBinary serializer;
    serializer.Init(&archive, false);
    serializer.SerializeObject(name, object, &factory,
                               archive.isReading() ? ESerialize_Data_Load : ESerialize_Data_Save);
    return !serializer.hasFailed();
}

// Written, read again (same class) and written once more: the same bytes.
template <class T>
void checkPolymorphicRoundTrip(const char* name, T* object, ObjectFactory& factory)
{
    ArchiveMemory first;
    check(serializePolymorphic(first, name, object, factory));
    ArchiveMemory reading(first.getData(), first.getLength());
    T* again = nullptr;
    check(serializePolymorphic(reading, name, again, factory));
    check(again != nullptr && again->GetObjectClassCRC() == object->GetObjectClassCRC());
    ArchiveMemory second;
    check(serializePolymorphic(second, name, again, factory));
    checkSameBytes(first, second);
    delete again;
}
} // namespace ZOR::Fuzz
