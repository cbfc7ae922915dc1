#pragma once

#include "core/archive/ByteOrder.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// Growable byte buffer through which every binary form of the engine is read
// and written. Multi-byte values are always stored big-endian.
//
// Reading is bounds-checked: a read that would pass the end of the valid
// bytes marks the archive as failed, yields zeros and leaves the buffer
// untouched; every later read of that archive also yields zeros. Readers of
// counts and lengths compare them with getBytesLeft() before allocating.

namespace ZOR
{
class ArchiveLinker;

class ArchiveMemory
{
public:
    ArchiveMemory() = default;
    // A reading archive holding a copy of size bytes.
    ArchiveMemory(const u8* bytes, i32 size);
    ArchiveMemory(const ArchiveMemory& other);
    ~ArchiveMemory();

    // Copies the reading flag, position, length, capacity and the whole
    // buffer. The linker is not copied.
    ArchiveMemory& operator=(const ArchiveMemory& other);

    // Sets the capacity to size, keeping the valid bytes. Size 0 releases the
    // buffer. Returns false (and marks the archive failed) when the buffer
    // cannot be allocated or when size is below the length.
    bool reserve(i32 size);

    // Writes size bytes at the position, growing the buffer to twice the
    // needed length when it is too small.
    void serializeInternalWrite(const u8* bytes, i32 size);
    // Takes ownership of a block of size bytes from Memory::malloc or
    // Memory::mallocCategory (any category; it is released with Memory::free)
    // in place of the current buffer: length and capacity become size, the
    // position 0. A negative size, or a null block with a positive size,
    // fails the archive (the block, if any, is released).
    void adoptBuffer(u8* bytes, i32 size);

    // Reading: copies size bytes out of the archive; writing: appends them.
    void serializeBlock8(u8* bytes, i32 size);

    void serialize(u8& value) { serializeScalar(value); }
    void serialize(i8& value) { serializeScalar(value); }
    void serialize(char& value) { serializeScalar(value); }
    void serialize(u16& value) { serializeScalar(value); }
    void serialize(i16& value) { serializeScalar(value); }
    void serialize(u32& value) { serializeScalar(value); }
    void serialize(i32& value) { serializeScalar(value); }
    void serialize(u64& value) { serializeScalar(value); }
    void serialize(i64& value) { serializeScalar(value); }
    void serialize(f32& value) { serializeScalar(value); }
    void serialize(f64& value) { serializeScalar(value); }
    // One byte; reading gives true for any non-zero byte.
    void serialize(bool& value);

    // Stores this archive as a value inside outer: u32 length, then the bytes.
    // Reading replaces this archive's content by a buffer of exactly the
    // stored length (position 0, no linker).
    void serialize(ArchiveMemory& outer);

    // The archive as a member of a serialized object: the object steps, then
    // the serializer's archive form named "AMData" (u32 length, the bytes).
    ZOR_DECLARE_SERIALIZE_STRUCT(ArchiveMemory)

    // Pointer links between objects (see ArchiveLinker).
    void createLinker();
    ArchiveLinker* getLinker() const { return m_linker; }
    void registerLink(void* object);
    // Writing: the pointer's link key as u32. Reading: the key is read; with
    // resolveNow the pointer becomes the registered object (null when none),
    // otherwise it holds the key value for a later getLink.
    void serializeLinkRaw(void*& pointer, bool resolveNow);
    template <typename T>
    void serializeLink(T*& pointer, bool resolveNow)
    {
        void* raw = pointer;
        serializeLinkRaw(raw, resolveNow);
        pointer = static_cast<T*>(raw);
    }
    // The key a deferred serializeLink left in a pointer.
    template <typename T>
    static u32 getLinkKeyFromPointer(T* pointer)
    {
        return static_cast<u32>(reinterpret_cast<uPtr>(pointer));
    }

    bool isReading() const { return m_reading; }
    void setReading(bool reading) { m_reading = reading; }
    const u8* getData() const { return m_data; }
    u8* getData() { return m_data; }
    i32 getPosition() const { return m_position; }
    // Positions outside 0..length are clamped and mark the archive failed.
    void setPosition(i32 position);
    i32 getLength() const { return m_length; }
    i32 getSize() const { return m_length; }
    i32 getCapacity() const { return m_capacity; }
    // Bytes between the position and the end of the valid data.
    i32 getBytesLeft() const { return m_position < m_length ? m_length - m_position : 0; }

    // Position 0 and reading mode, to read back what was written.
    void rewindForReading();
    // Position and length 0, writing mode, failure cleared; the buffer is kept.
    void clear();

    // True once a read passed the end of the data, a nested archive or count
    // did not fit, or the buffer could not be allocated. Failed reads yield
    // zeros. The first failure of an archive is logged.
    bool hasFailed() const { return m_failed; }
    bool isValid() const { return !m_failed; }
    // Marks the archive failed and logs the reason (printf-style) when it is
    // the archive's first failure; readers call it when a count or length
    // they read cannot fit in what is left.
    void setFailed(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    template <typename T>
    void serializeScalar(T& value)
    {
        if (m_reading)
        {
            if (!m_failed && static_cast<u32>(sizeof(T)) <= static_cast<u32>(getBytesLeft()))
            {
                value = ByteOrder::loadBE<T>(m_data + m_position);
                m_position += static_cast<i32>(sizeof(T));
            }
            else
            {
                readOverrun(static_cast<i32>(sizeof(T)));
                value = T();
            }
        }
        else
        {
            u8 bytes[sizeof(T)];
            ByteOrder::storeBE<T>(bytes, value);
            serializeInternalWrite(bytes, static_cast<i32>(sizeof(T)));
        }
    }

    void readOverrun(i32 size);
    void releaseBuffer();

    u8* m_data = nullptr;
    bool m_reading = false;
    bool m_failed = false;
    ArchiveLinker* m_linker = nullptr;
    i32 m_position = 0;
    i32 m_length = 0;
    i32 m_capacity = 0;
};
} // namespace ZOR
