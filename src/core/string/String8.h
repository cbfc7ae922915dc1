#pragma once

#include "core/types.h"

#include <cstdarg>

// String8: the engine's 8-bit text.
//
// Where the characters live:
// - a short string that is a local variable of the calling code takes a
//   256-byte slot (255 characters and a terminator) from the calling thread's
//   pool, so the many temporary strings of a frame cost no heap allocation;
// - every other string owns a heap buffer of exactly the length it needs;
// - a string read in place from cooked data points into the loaded block and
//   never releases it.
// A slot released by a thread other than its owner waits in the owner's
// reserve list until the owner's next frame start (updateThreadsData), so the
// pools need no lock on the hot path.

namespace ZOR
{
class ArchiveMemory;

class String8
{
public:
    // Per-thread pool record (one per row of the thread settings table).
    struct Thread_DataReserve;

    static constexpr u32 SlotSize = 256;              // bytes of one pool slot
    static constexpr u32 SlotCapacity = SlotSize - 1; // characters a slot holds
    static constexpr u32 NoSlot = 0xFFFFFF;           // low 24 bits of m_slotInfo without slot
    static constexpr u32 FormatBufferSize = 2047;     // local buffer of setTextFormat

    // The text read for a string without buffer.
    static constexpr const char* internalEmptyString = "";
    // A string in the default state, alive for the whole program.
    static const String8 emptyString;

    String8() = default;
    String8(const char* text);
    String8(const char* text, u32 length);
    String8(const String8& other);
    ~String8();

    String8& operator=(const String8& other);
    String8& operator=(const char* text);

    // Pool management.
    static void createThreadsData();
    static void updateThreadsData();
    static void deleteThreadsData();
    static bool threadsDataExist();
    // Free slots of an engine thread, and slots waiting in its reserve list
    // (0 when the pools do not exist or the index is out of range).
    static u32 getFreeSlotCount(u32 engineIndex);
    static u32 getReservedSlotCount(u32 engineIndex);

    // Memory primitives.
    bool findFreeSlot();
    // Makes room for length characters. Returns false only when a heap
    // buffer could not be allocated (the string then holds no buffer).
    bool findMemoryForString(u32 length, bool discard);
    void tagSlotAsFree(u32 slot, bool clearText);
    void freeMemoryFromString(char* buffer);

    // Read access.
    u32 getLen() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    const char* cStr() const { return m_buffer ? m_buffer : internalEmptyString; }
    u32 getCapacity() const { return m_capacity; }
    u32 getSlotInfo() const { return m_slotInfo; }
    bool holdsSlot() const { return (m_slotInfo & NoSlot) != NoSlot; }
    bool hasBuffer() const { return m_buffer != nullptr; }
    bool isLoadInPlace() const { return m_isLoadInPlace; }
    char operator[](u32 index) const { return cStr()[index]; }

    // Text operations.
    void setText(const char* text, u32 length);
    void setText(const char* text);
    void clear();
    void addText(const char* text);
    void addText(const char* text, u32 length);
    String8& operator+=(const String8& other);
    String8& operator+=(const char* text);
    String8& operator+=(char c);
    String8 operator+(const String8& other) const;
    String8 operator+(const char* text) const;

    // Results longer than FormatBufferSize - 1 characters are cut to that
    // length (at a byte boundary).
    void setTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void setTextFormatVarg(const char* format, va_list args);

    void i32toa(i32 value);
    void ui32toa(u32 value);
    void f32toa(f32 value);

    i64 atoi64(bool* ok = nullptr) const;
    i32 atoi32(bool* ok = nullptr) const;
    u64 atoui64(bool* ok = nullptr) const;
    u32 atoui32(bool* ok = nullptr) const;
    f32 atof32() const;

    bool equals(const String8& other, bool ignoreCase) const;
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    // Same texts (a string without buffer reads as ""), unlike equals, which
    // treats a string without buffer as different from everything.
    bool operator==(const String8& other) const;
    bool operator!=(const String8& other) const { return !(*this == other); }
    bool operator<(const String8& other) const;

    void toLower();
    void trimStart();
    void trimEnd();
    void truncate(u32 length);
    static bool isAscii(const char* text);

    String8 substr(u32 pos, u32 count) const;
    i32 find(char c, u32 from = 0) const;
    const char* strstr(const char* needle, bool fromEnd = false, i32* outIndex = nullptr, i32 startPos = 0) const;
    void replace(char from, char to);
    void replace(const char* from, const char* to);

    // Points the string at n characters (followed by a terminator) inside a
    // load-in-place block; the string never releases them.
    void setLoadInPlace(char* data, u32 length);

    // Archive form: u32 length (big-endian), then the bytes. Reading returns
    // false (and leaves the string empty) when the archive does not hold the
    // announced bytes or memory for them cannot be had.
    [[nodiscard]] bool serialize(ArchiveMemory& archive);

private:
    void appendBytes(const char* text, u32 length);
    void setBytes(const char* text, u32 length);
    __attribute__((noinline)) void formatThroughLocalBuffer(const char* format, va_list args);

    u32 m_capacity = 0;
    u32 m_length = 0;
    u32 m_slotInfo = NoSlot;
    char* m_buffer = nullptr;
    bool m_isLoadInPlace = false;
    // Which creation of the pools the held slot came from, so that a string
    // that outlives the pools never returns its slot to pools made later.
    u16 m_poolEpoch = 0;
};
} // namespace ZOR
