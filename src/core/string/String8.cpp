#include "core/string/String8.h"

#include "core/archive/ArchiveMemory.h"
#include "core/container/SafeArray.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/thread/Mutex.h"
#include "core/thread/Thread.h"

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

namespace ZOR
{
using SlotIndexList = SafeArray<u32, 8, MemoryId::mId_SafeArray>;

struct String8::Thread_DataReserve
{
    u32 m_threadIndex = 0;
    u32 m_slotCount = 0;
    char* m_slots = nullptr;
    SlotIndexList m_reserve;   // released by other threads, waiting for the next frame start
    SlotIndexList m_freeSlots; // free slots, used as a stack
    Mutex m_mutex;             // guards m_reserve

    void setFreeNextFrame(u32 slot)
    {
        ScopeLock<Mutex> lock(m_mutex);
        m_reserve.push_back(slot);
    }
};

namespace
{
constexpr u32 PoolRowCount = ThreadSettings::ThreadCount;

// The pools of every engine thread. The record pointer is the "pools exist"
// flag; it is published last on creation and cleared first on destruction.
struct StringStaticThreadData
{
    std::atomic<String8::Thread_DataReserve*> m_records{nullptr};
    char* m_block = nullptr;
    u32 m_blockSize = 0;
    u16 m_epoch = 0; // counts the creations of the pools
};

StringStaticThreadData gs_stringStaticThreadData;

// Engine index of the calling thread, or PoolRowCount when it has none.
inline u32 currentPoolIndex()
{
    const u32 index = static_cast<u32>(ThreadInfo::getThreadEngineIndex());
    return index < PoolRowCount ? index : PoolRowCount;
}

inline bool isBlank(char c)
{
    const u8 byte = static_cast<u8>(c);
    return byte < 0x80 && std::isspace(byte);
}

// Heap buffer of length characters and a terminator (null on failure).
char* allocateText(u32 length)
{
    char* buffer = new char[static_cast<std::size_t>(length) + 1];
    if (buffer)
        buffer[0] = 0;
    return buffer;
}
} // namespace

static_assert(sizeof(String8) == 32, "strings are 32 bytes in memory and in load-in-place blocks");

const String8 String8::emptyString;

// ---------------------------------------------------------------------------
// Construction

String8::String8(const char* text)
{
    if (text)
        setBytes(text, static_cast<u32>(std::strlen(text)));
}

String8::String8(const char* text, u32 length)
{
    setText(text, length);
}

String8::String8(const String8& other)
{
    if (other.m_length != 0)
        setBytes(other.m_buffer, other.m_length);
}

String8::~String8()
{
    if (!m_isLoadInPlace)
        freeMemoryFromString(m_buffer);
}

String8& String8::operator=(const String8& other)
{
    if (this == &other)
        return *this;
    if (other.m_length == 0)
        clear();
    else
        setBytes(other.m_buffer, other.m_length);
    return *this;
}

String8& String8::operator=(const char* text)
{
    if (!text || !text[0])
        clear();
    else
        setBytes(text, static_cast<u32>(std::strlen(text)));
    return *this;
}

// ---------------------------------------------------------------------------
// Pools

void String8::createThreadsData()
{
    if (gs_stringStaticThreadData.m_records.load(std::memory_order_acquire))
        return;

    void* recordMemory = Memory::mallocCategory(sizeof(Thread_DataReserve) * PoolRowCount, MemoryId::mId_String8);
    if (!recordMemory)
    {
        ZOR_LOG_ERROR("String8: cannot allocate the string pool records");
        return;
    }
    std::memset(recordMemory, 0, sizeof(Thread_DataReserve) * PoolRowCount);
    Thread_DataReserve* records = static_cast<Thread_DataReserve*>(recordMemory);
    for (u32 i = 0; i < PoolRowCount; ++i)
        new (&records[i]) Thread_DataReserve();

    u32 totalSlots = 0;
    for (u32 i = 0; i < PoolRowCount; ++i)
        totalSlots += ThreadSettings::m_settings[i].getString8SlotCount();

    char* block = nullptr;
    if (totalSlots != 0)
    {
        block =
            static_cast<char*>(Memory::mallocCategory(static_cast<u64>(totalSlots) * SlotSize, MemoryId::mId_String8));
        if (!block)
        {
            ZOR_LOG_ERROR("String8: cannot allocate the string pool block (%u slots)", totalSlots);
            for (u32 i = 0; i < PoolRowCount; ++i)
                records[i].~Thread_DataReserve();
            Memory::free(recordMemory);
            return;
        }
        std::memset(block, 0, static_cast<std::size_t>(totalSlots) * SlotSize);
    }

    u32 firstSlot = 0;
    for (u32 i = 0; i < PoolRowCount; ++i)
    {
        Thread_DataReserve& record = records[i];
        const u32 count = ThreadSettings::m_settings[i].getString8SlotCount();
        record.m_threadIndex = i;
        record.m_slotCount = count;
        record.m_slots = block ? block + static_cast<std::size_t>(firstSlot) * SlotSize : nullptr;
        record.m_freeSlots.setCapacity(count);
        for (u32 slot = 0; slot < count; ++slot)
            record.m_freeSlots.push_back(slot);
        firstSlot += count;
    }

    gs_stringStaticThreadData.m_block = block;
    gs_stringStaticThreadData.m_blockSize = totalSlots * SlotSize;
    gs_stringStaticThreadData.m_epoch = static_cast<u16>(gs_stringStaticThreadData.m_epoch + 1);
    gs_stringStaticThreadData.m_records.store(records, std::memory_order_release);
}

void String8::updateThreadsData()
{
    Thread_DataReserve* records = gs_stringStaticThreadData.m_records.load(std::memory_order_acquire);
    const u32 index = currentPoolIndex();
    if (!records || index >= PoolRowCount)
        return;
    Thread_DataReserve& record = records[index];
    ScopeLock<Mutex> lock(record.m_mutex);
    for (u32 i = 0; i < record.m_reserve.size(); ++i)
        record.m_freeSlots.push_back(record.m_reserve[i]);
    record.m_reserve.resize(0);
}

void String8::deleteThreadsData()
{
    Thread_DataReserve* records = gs_stringStaticThreadData.m_records.exchange(nullptr, std::memory_order_acq_rel);
    if (!records)
        return;
    for (u32 i = 0; i < PoolRowCount; ++i)
        records[i].~Thread_DataReserve();
    Memory::free(records);
    Memory::free(gs_stringStaticThreadData.m_block);
    gs_stringStaticThreadData.m_block = nullptr;
    gs_stringStaticThreadData.m_blockSize = 0;
}

bool String8::threadsDataExist()
{
    return gs_stringStaticThreadData.m_records.load(std::memory_order_acquire) != nullptr;
}

u32 String8::getFreeSlotCount(u32 engineIndex)
{
    Thread_DataReserve* records = gs_stringStaticThreadData.m_records.load(std::memory_order_acquire);
    if (!records || engineIndex >= PoolRowCount)
        return 0;
    return records[engineIndex].m_freeSlots.size();
}

u32 String8::getReservedSlotCount(u32 engineIndex)
{
    Thread_DataReserve* records = gs_stringStaticThreadData.m_records.load(std::memory_order_acquire);
    if (!records || engineIndex >= PoolRowCount)
        return 0;
    ScopeLock<Mutex> lock(records[engineIndex].m_mutex);
    return records[engineIndex].m_reserve.size();
}

// ---------------------------------------------------------------------------
// Memory primitives

bool String8::findFreeSlot()
{
    // Only strings living in the calling thread's current stack frames take
    // slots: the string must lie within 4095 bytes of this function's frame.
    const uPtr here = reinterpret_cast<uPtr>(__builtin_frame_address(0));
    const uPtr self = reinterpret_cast<uPtr>(this);
    const uPtr distance = self > here ? self - here : here - self;
    if (distance > 4095)
        return false;

    Thread_DataReserve* records = gs_stringStaticThreadData.m_records.load(std::memory_order_acquire);
    if (!records)
        return false;
    const u32 threadIndex = currentPoolIndex();
    if (threadIndex >= PoolRowCount)
        return false;
    Thread_DataReserve& record = records[threadIndex];
    const u32 freeCount = record.m_freeSlots.size();
    if (freeCount == 0)
        return false;
    const u32 slot = record.m_freeSlots[freeCount - 1];
    record.m_freeSlots.resize(freeCount - 1);
    if (slot >= record.m_slotCount)
        return false;

    m_buffer = record.m_slots + static_cast<std::size_t>(slot) * SlotSize;
    m_buffer[0] = 0;
    m_capacity = SlotCapacity;
    m_length = 0;
    m_slotInfo = (threadIndex << 24) | slot;
    m_isLoadInPlace = false;
    m_poolEpoch = gs_stringStaticThreadData.m_epoch;
    return true;
}

bool String8::findMemoryForString(u32 length, bool discard)
{
    if (!holdsSlot())
    {
        const bool tookSlot = length <= SlotCapacity && !m_buffer && findFreeSlot();
        if (!tookSlot && !(m_buffer && m_capacity >= length) && !(length == 0 && !m_buffer))
        {
            // A new heap buffer of exactly the requested length. Without
            // discard the old buffer stays alive: the caller copies the old
            // text out of it and releases it afterwards.
            char* fresh = allocateText(length);
            if (!fresh)
            {
                ZOR_LOG_ERROR("String8: cannot allocate %u characters", length);
                if (discard)
                {
                    if (m_buffer && !m_isLoadInPlace)
                        delete[] m_buffer;
                    m_buffer = nullptr;
                    m_capacity = 0;
                    m_length = 0;
                    m_isLoadInPlace = false;
                    m_slotInfo |= NoSlot;
                }
                return false;
            }
            if (m_buffer && discard && !m_isLoadInPlace)
                delete[] m_buffer;
            m_slotInfo |= NoSlot;
            m_capacity = length;
            m_buffer = fresh;
            m_length = 0;
            m_isLoadInPlace = false;
        }
    }
    else if (length > SlotCapacity)
    {
        // The text outgrows its slot: move to the heap. With discard the slot
        // goes back at once; without, the caller still copies the old text
        // out of it and returns it afterwards (tagSlotAsFree), so that its
        // owner cannot reuse it in the meantime.
        char* fresh = allocateText(length);
        if (!fresh)
        {
            ZOR_LOG_ERROR("String8: cannot allocate %u characters", length);
            return false;
        }
        const u32 oldSlot = m_slotInfo & NoSlot;
        m_slotInfo |= NoSlot;
        m_capacity = length;
        m_buffer = fresh;
        m_length = 0;
        if (discard)
            tagSlotAsFree(oldSlot, true);
    }

    if (discard)
    {
        if (m_buffer)
            m_buffer[0] = 0;
        m_length = 0;
    }
    return true;
}

void String8::tagSlotAsFree(u32 slot, bool clearText)
{
    Thread_DataReserve* records = gs_stringStaticThreadData.m_records.load(std::memory_order_acquire);
    const u32 owner = m_slotInfo >> 24;
    if (!records || owner >= PoolRowCount || m_poolEpoch != gs_stringStaticThreadData.m_epoch)
        return;
    Thread_DataReserve& record = records[owner];
    if (slot >= record.m_slotCount)
        return;
    if (clearText)
        record.m_slots[static_cast<std::size_t>(slot) * SlotSize] = 0;
    if (owner == currentPoolIndex())
        record.m_freeSlots.push_back(slot);
    else
        record.setFreeNextFrame(slot);
}

void String8::freeMemoryFromString(char* buffer)
{
    if (!buffer)
        return;
    if (!holdsSlot())
    {
        delete[] buffer;
        return;
    }
    Thread_DataReserve* records = gs_stringStaticThreadData.m_records.load(std::memory_order_acquire);
    if (!records)
        return;
    const u32 owner = m_slotInfo >> 24;
    const u32 slot = m_slotInfo & NoSlot;
    m_capacity = 0;
    m_buffer = nullptr;
    m_length = 0;
    // A slot of pools that were destroyed and created again is not returned
    // to the new pools.
    if (owner >= PoolRowCount || slot >= records[owner].m_slotCount ||
        m_poolEpoch != gs_stringStaticThreadData.m_epoch ||
        buffer != records[owner].m_slots + static_cast<std::size_t>(slot) * SlotSize)
        return;
    tagSlotAsFree(slot, false);
}

// ---------------------------------------------------------------------------
// Text operations

void String8::clear()
{
    if (m_buffer)
        m_buffer[0] = 0;
    m_length = 0;
}

void String8::setBytes(const char* text, u32 length)
{
    if (length == 0 || !text)
    {
        clear();
        return;
    }
    // A source inside the own text (a tail or a prefix of it) is moved in
    // place: making room first would clear or release it.
    const uPtr source = reinterpret_cast<uPtr>(text);
    const uPtr own = reinterpret_cast<uPtr>(m_buffer);
    if (m_buffer && source >= own && source <= own + m_length)
    {
        const u32 offset = static_cast<u32>(source - own);
        if (length > m_length - offset)
            length = m_length - offset;
        std::memmove(m_buffer, text, length);
        m_buffer[length] = 0;
        m_length = length;
        return;
    }
    if (!findMemoryForString(length, true))
        return;
    std::memcpy(m_buffer, text, length);
    m_buffer[length] = 0;
    m_length = length;
}

void String8::appendBytes(const char* text, u32 length)
{
    const u32 oldLength = m_length;
    if (length > 0xFFFFFFFEu - oldLength)
    {
        ZOR_LOG_ERROR("String8: text too long to append %u characters to %u", length, oldLength);
        return;
    }
    char* oldBuffer = m_buffer;
    const bool heldSlot = holdsSlot();
    const u32 oldSlot = m_slotInfo & NoSlot;
    const bool wasLoadInPlace = m_isLoadInPlace;
    if (!findMemoryForString(oldLength + length, false))
        return;
    if (m_buffer != oldBuffer && oldLength != 0)
        std::memcpy(m_buffer, oldBuffer, oldLength);
    std::memmove(m_buffer + oldLength, text, length);
    m_buffer[oldLength + length] = 0;
    m_length = oldLength + length;
    if (m_buffer != oldBuffer && oldBuffer)
    {
        // The old storage is released only now that nothing reads it.
        if (heldSlot)
            tagSlotAsFree(oldSlot, false);
        else if (!wasLoadInPlace)
            delete[] oldBuffer;
    }
}

void String8::setText(const char* text, u32 length)
{
    setBytes(text, length);
}

void String8::setText(const char* text)
{
    setBytes(text, text ? static_cast<u32>(std::strlen(text)) : 0);
}

void String8::addText(const char* text)
{
    addText(text, text ? static_cast<u32>(std::strlen(text)) : 0);
}

void String8::addText(const char* text, u32 length)
{
    // A string without buffer takes exactly the given bytes, as one with a
    // buffer does: reading on to the terminator would take more than asked
    // (a piece cut from a longer text gets the rest of it) and read past a
    // text that is not terminated within its length; 0 bytes add nothing.
    if (!text || length == 0)
    {
        if (!m_buffer)
            m_length = 0;
        return;
    }
    if (!m_buffer)
    {
        setBytes(text, length);
        return;
    }
    appendBytes(text, length);
}

String8& String8::operator+=(const String8& other)
{
    addText(other.cStr(), other.m_length);
    return *this;
}

String8& String8::operator+=(const char* text)
{
    addText(text);
    return *this;
}

String8& String8::operator+=(char c)
{
    if (!m_buffer)
    {
        if (c == 0)
            m_length = 0;
        else
            setBytes(&c, 1);
        return *this;
    }
    appendBytes(&c, 1);
    return *this;
}

String8 String8::operator+(const String8& other) const
{
    String8 result;
    result.addText(cStr(), m_length);
    result.addText(other.cStr(), other.m_length);
    return result;
}

String8 String8::operator+(const char* text) const
{
    String8 result;
    result.addText(cStr(), m_length);
    result.addText(text);
    return result;
}

void String8::setTextFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    setTextFormatVarg(format, args);
    va_end(args);
}

void String8::setTextFormatVarg(const char* format, va_list args)
{
    if (!format)
    {
        clear();
        return;
    }
    // A string without text that can take a slot is formatted straight into
    // it (its arguments cannot point into a buffer it does not have yet).
    if (!m_buffer && findFreeSlot())
    {
        va_list attempt;
        va_copy(attempt, args);
        const int written = std::vsnprintf(m_buffer, SlotSize, format, attempt);
        va_end(attempt);
        if (written >= 0 && written < static_cast<int>(SlotSize))
        {
            m_length = static_cast<u32>(std::strlen(m_buffer));
            if (m_length != 0)
                return;
        }
        // Longer than a slot (or empty, which needs no buffer): give the slot
        // back and format as usual.
        freeMemoryFromString(m_buffer);
        m_slotInfo |= NoSlot;
        m_buffer = nullptr;
        m_capacity = 0;
        m_length = 0;
    }
    formatThroughLocalBuffer(format, args);
}

void String8::formatThroughLocalBuffer(const char* format, va_list args)
{
    // The result is cut to FormatBufferSize - 1 characters by vsnprintf.
    char buffer[FormatBufferSize];
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    if (written < 0)
        buffer[0] = 0;
    setBytes(buffer, static_cast<u32>(std::strlen(buffer)));
}

void String8::i32toa(i32 value)
{
    setTextFormat("%d", value);
}

void String8::ui32toa(u32 value)
{
    setTextFormat("%u", value);
}

void String8::f32toa(f32 value)
{
    setTextFormat("%f", static_cast<f64>(value));
}

// ---------------------------------------------------------------------------
// Conversions

i64 String8::atoi64(bool* ok) const
{
    if (ok)
        *ok = false;
    if (!m_buffer || m_buffer[0] == 0)
        return 0;
    const bool negative = m_buffer[0] == '-';
    u32 i = negative ? 1 : 0;
    i64 value = 0;
    for (; i < m_length; ++i)
    {
        const char c = m_buffer[i];
        if (c < '0' || c > '9')
            return negative ? -value : value;
        const i64 digit = c - '0';
        if (value > (INT64_MAX - digit) / 10)
            return negative ? -value : value;
        value = value * 10 + digit;
    }
    if (ok)
        *ok = true;
    return negative ? -value : value;
}

i32 String8::atoi32(bool* ok) const
{
    bool converted = false;
    const i64 value = atoi64(&converted);
    if (ok)
        *ok = converted && value >= INT32_MIN && value <= INT32_MAX;
    return static_cast<i32>(static_cast<u32>(static_cast<u64>(value)));
}

u64 String8::atoui64(bool* ok) const
{
    if (ok)
        *ok = false;
    if (!m_buffer || m_buffer[0] == 0)
        return 0;
    if (m_length == 0)
    {
        if (ok)
            *ok = true;
        return 0;
    }
    if (m_buffer[0] < '0' || m_buffer[0] > '9')
        return 0;
    u64 value = 0;
    for (u32 i = 0; i < m_length; ++i)
    {
        const char c = m_buffer[i];
        if (c < '0' || c > '9')
            return value;
        const u64 digit = static_cast<u64>(c - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return value;
        value = value * 10 + digit;
    }
    if (ok)
        *ok = true;
    return value;
}

u32 String8::atoui32(bool* ok) const
{
    bool converted = false;
    const u64 value = atoui64(&converted);
    if (ok)
        *ok = converted && value <= UINT32_MAX;
    return static_cast<u32>(value);
}

f32 String8::atof32() const
{
    return static_cast<f32>(std::atof(cStr()));
}

// ---------------------------------------------------------------------------
// Comparison

bool String8::equals(const String8& other, bool ignoreCase) const
{
    if (!m_buffer || m_length != other.m_length)
        return false;
    if (ignoreCase)
        return strcasecmp(m_buffer, other.cStr()) == 0;
    if (m_buffer[0] == 0)
        return !other.m_buffer || other.m_buffer[0] == 0;
    return std::memcmp(m_buffer, other.cStr(), m_length) == 0;
}

bool String8::operator==(const char* text) const
{
    if (!text)
        return false;
    if (m_buffer && m_length != 0)
        return std::strcmp(m_buffer, text) == 0;
    return text[0] == 0;
}

bool String8::operator==(const String8& other) const
{
    return m_length == other.m_length && std::memcmp(cStr(), other.cStr(), m_length) == 0;
}

bool String8::operator<(const String8& other) const
{
    const char* a = cStr();
    const char* b = other.cStr();
    while (*a != 0 && *a == *b)
    {
        ++a;
        ++b;
    }
    return static_cast<signed char>(*a) < static_cast<signed char>(*b);
}

// ---------------------------------------------------------------------------
// Editing

void String8::toLower()
{
    if (!m_buffer)
        return;
    for (u32 i = 0; i < m_length; ++i)
        if (m_buffer[i] >= 'A' && m_buffer[i] <= 'Z')
            m_buffer[i] = static_cast<char>(m_buffer[i] + ('a' - 'A'));
}

void String8::trimStart()
{
    if (!m_buffer || m_length == 0)
        return;
    u32 skip = 0;
    while (skip < m_length && isBlank(m_buffer[skip]))
        ++skip;
    if (skip == 0)
        return;
    std::memmove(m_buffer, m_buffer + skip, m_length - skip);
    m_length -= skip;
    m_buffer[m_length] = 0;
}

void String8::trimEnd()
{
    if (!m_buffer || m_length == 0)
        return;
    u32 length = m_length;
    while (length > 0 && isBlank(m_buffer[length - 1]))
        --length;
    m_length = length;
    m_buffer[length] = 0;
}

void String8::truncate(u32 length)
{
    if (length < m_length)
    {
        m_buffer[length] = 0;
        m_length = length;
    }
}

bool String8::isAscii(const char* text)
{
    if (!text)
        return true;
    for (; *text; ++text)
        if (static_cast<u8>(*text) & 0x80)
            return false;
    return true;
}

String8 String8::substr(u32 pos, u32 count) const
{
    String8 result;
    if (pos < m_length)
    {
        const u32 available = m_length - pos;
        result.setBytes(m_buffer + pos, count < available ? count : available);
    }
    return result;
}

i32 String8::find(char c, u32 from) const
{
    if (!m_buffer || from >= m_length)
        return -1;
    for (u32 i = from; m_buffer[i] != 0; ++i)
        if (m_buffer[i] == c)
            return static_cast<i32>(i);
    return -1;
}

const char* String8::strstr(const char* needle, bool fromEnd, i32* outIndex, i32 startPos) const
{
    if (outIndex)
        *outIndex = -1;
    if (!needle || !m_buffer)
        return nullptr;
    const std::size_t n = std::strlen(needle);
    if (m_length < n)
        return nullptr;

    if (fromEnd)
    {
        for (std::size_t pos = m_length - n + 1; pos-- > 0;)
        {
            if (std::memcmp(m_buffer + pos, needle, n) == 0)
            {
                if (outIndex)
                    *outIndex = static_cast<i32>(pos);
                return m_buffer + pos;
            }
        }
        return nullptr;
    }

    if (startPos < 0 || static_cast<u32>(startPos) >= m_length || m_buffer[startPos] == 0)
        return nullptr;
    for (std::size_t k = 0;; ++k)
    {
        const std::size_t pos = static_cast<std::size_t>(startPos) + k;
        if (pos + n > m_length || m_buffer[pos] == 0)
            return nullptr;
        if (std::memcmp(m_buffer + pos, needle, n) == 0)
        {
            if (outIndex)
                *outIndex = static_cast<i32>(k);
            return m_buffer + pos;
        }
    }
}

void String8::replace(char from, char to)
{
    if (!m_buffer)
        return;
    for (u32 i = 0; i < m_length && m_buffer[i] != 0; ++i)
        if (m_buffer[i] == from)
            m_buffer[i] = to;
}

namespace
{
// First occurrence of needle (n > 0 bytes) in text[from, length), or -1.
i64 findBytes(const char* text, u32 length, u32 from, const char* needle, u32 n)
{
    if (n > length)
        return -1;
    for (u32 pos = from; pos + n <= length; ++pos)
        if (text[pos] == needle[0] && std::memcmp(text + pos, needle, n) == 0)
            return pos;
    return -1;
}
} // namespace

void String8::replace(const char* from, const char* to)
{
    if (!m_buffer || !from || from[0] == 0)
        return;
    const u32 lf = static_cast<u32>(std::strlen(from));
    const u32 lt = to ? static_cast<u32>(std::strlen(to)) : 0;
    i64 match = findBytes(m_buffer, m_length, 0, from, lf);
    if (match < 0)
        return;

    // The result is built in a temporary array sized for the text, enlarged
    // by lt - lf at each match when the replacement is longer.
    SafeArray<char, 512, MemoryId::mId_SafeArray> result;
    u64 resultSize = static_cast<u64>(m_length) + 1;
    if (!result.resize(static_cast<u32>(resultSize)))
        return;
    u32 readPos = 0;
    u32 writePos = 0;
    while (match >= 0)
    {
        if (lt > lf)
        {
            resultSize += lt - lf;
            if (resultSize >= 0xFFFFFFFFu || !result.resize(static_cast<u32>(resultSize)))
            {
                ZOR_LOG_ERROR("String8: cannot grow the text to replace in");
                return;
            }
        }
        const u32 matchPos = static_cast<u32>(match);
        std::memcpy(result.data() + writePos, m_buffer + readPos, matchPos - readPos);
        writePos += matchPos - readPos;
        if (lt != 0)
            std::memcpy(result.data() + writePos, to, lt);
        writePos += lt;
        readPos = matchPos + lf;
        match = readPos < m_length ? findBytes(m_buffer, m_length, readPos, from, lf) : -1;
    }
    const u32 rest = m_length - readPos;
    std::memcpy(result.data() + writePos, m_buffer + readPos, rest);
    writePos += rest;
    result.data()[writePos] = 0;
    setBytes(result.data(), static_cast<u32>(std::strlen(result.data())));
}

// ---------------------------------------------------------------------------
// Load in place and archive form

void String8::setLoadInPlace(char* data, u32 length)
{
    if (!m_isLoadInPlace && m_buffer)
        freeMemoryFromString(m_buffer);
    m_slotInfo |= NoSlot;
    m_buffer = data;
    m_capacity = data ? length : 0;
    m_length = data ? length : 0;
    m_isLoadInPlace = true;
}

bool String8::serialize(ArchiveMemory& archive)
{
    if (!archive.isReading())
    {
        u32 length = m_length;
        archive.serialize(length);
        if (length != 0)
            archive.serializeBlock8(reinterpret_cast<u8*>(const_cast<char*>(cStr())), static_cast<i32>(length));
        return !archive.hasFailed();
    }

    u32 length = 0;
    archive.serialize(length);
    if (archive.hasFailed())
    {
        clear();
        return false;
    }
    if (length > static_cast<u32>(archive.getBytesLeft()))
    {
        ZOR_LOG_ERROR("String8: archive announces %u characters but holds only %d more bytes", length,
                      archive.getBytesLeft());
        archive.setFailed("String8 length past the end of the data");
        clear();
        return false;
    }
    if (!findMemoryForString(length, true))
    {
        archive.setFailed("String8 text cannot be allocated");
        clear();
        return false;
    }
    if (length != 0)
        archive.serializeBlock8(reinterpret_cast<u8*>(m_buffer), static_cast<i32>(length));
    if (m_buffer)
        m_buffer[length] = 0;
    m_length = length;
    return true;
}
} // namespace ZOR
