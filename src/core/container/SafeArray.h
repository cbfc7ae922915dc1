#pragma once

#include "core/container/ContainerInterface.h"
#include "core/error/Assert.h"

// Small array of plain data with room for one element inside the object.
// Growth by push_back or insert doubles the capacity with a floor of N;
// setCapacity is exact. The memory category lives in the top bits of the
// capacity word. Elements are moved by byte copy and never destroyed.
//
// Every operation that needs memory reports a failed allocation by its
// result (false or null) and leaves the array as it was.

namespace ZOR
{
template <typename T, u32 N = 8, MemoryId::ZOR_ALLOCATOR_IDS Category = MemoryId::mId_SafeArray, bool Flag1 = true,
          bool Flag2 = true>
class SafeArray
{
    static_assert(static_cast<u32>(Category) < 64, "the category must fit in six bits");
    static_assert(N >= 1, "growth needs a floor of at least one element");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    static constexpr u32 CapacityMask = 0x01FFFFFFu;
    static constexpr u32 NotOwnedFlag = 0x02000000u;
    static constexpr u32 CategoryShift = 26;
    static constexpr u32 MaxCapacity = CapacityMask;
    static constexpr u32 InvalidIndex = 0xFFFFFFFFu;

    SafeArray() = default;

    SafeArray(const SafeArray& other) : m_capacityAndFlags(other.m_capacityAndFlags & ~(CapacityMask | NotOwnedFlag))
    {
        if (other.m_size != 0 && setCapacity(other.m_size))
        {
            __builtin_memcpy(static_cast<void*>(m_data), static_cast<const void*>(other.m_data),
                             other.m_size * sizeof(T));
            m_size = other.m_size;
        }
    }

    SafeArray(SafeArray&& other) noexcept
        : m_capacityAndFlags(other.m_capacityAndFlags & ~(CapacityMask | NotOwnedFlag))
    {
        takeFrom(other);
    }

    ~SafeArray() { setCapacity(0); }

    SafeArray& operator=(const SafeArray& other)
    {
        assign(other);
        return *this;
    }

    SafeArray& operator=(SafeArray&& other) noexcept
    {
        if (this != &other)
        {
            setCapacity(0);
            m_capacityAndFlags = other.m_capacityAndFlags & ~(CapacityMask | NotOwnedFlag);
            takeFrom(other);
        }
        return *this;
    }

    // Copy assignment; takes the other's category. False (and nothing
    // changed) when storage cannot be allocated.
    bool assign(const SafeArray& other)
    {
        if (this == &other)
            return true;
        if (capacity() != other.m_size && !setCapacity(other.m_size))
            return false;
        resize(other.m_size);
        if (other.m_size != 0)
            __builtin_memcpy(static_cast<void*>(m_data), static_cast<const void*>(other.m_data),
                             other.m_size * sizeof(T));
        m_capacityAndFlags = (m_capacityAndFlags & (CapacityMask | NotOwnedFlag)) |
                             (other.m_capacityAndFlags & ~(CapacityMask | NotOwnedFlag));
        return true;
    }

    u32 size() const { return m_size; }
    u32 capacity() const { return m_capacityAndFlags & CapacityMask; }
    bool empty() const { return m_size == 0; }
    u32 getCategory() const { return m_capacityAndFlags >> CategoryShift; }
    // True when the storage is the inline element or there is none.
    bool isStorageNotOwned() const { return (m_capacityAndFlags & NotOwnedFlag) != 0; }
    u32 getCapacityAndFlags() const { return m_capacityAndFlags; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }

    // Callers index within the size and take back() of a non-empty array.
    T& operator[](u32 i)
    {
        ZOR_ASSERT(i < m_size);
        return m_data[i];
    }
    const T& operator[](u32 i) const
    {
        ZOR_ASSERT(i < m_size);
        return m_data[i];
    }
    T& back()
    {
        ZOR_ASSERT(m_size > 0);
        return m_data[m_size - 1];
    }
    const T& back() const
    {
        ZOR_ASSERT(m_size > 0);
        return m_data[m_size - 1];
    }

    iterator begin() { return m_data; }
    iterator end() { return m_data + m_size; }
    const_iterator begin() const { return m_data; }
    const_iterator end() const { return m_data + m_size; }

    // Sets the capacity exactly: 0 means no storage, 1 the inline element,
    // more a heap block of the array's category. A capacity below the size
    // lowers the size. False (nothing changed) when the capacity exceeds the
    // 25 bits it is stored in or the block cannot be allocated.
    bool setCapacity(u32 cap)
    {
        const u32 current = capacity();
        if (cap == current)
            return true;
        if (cap > MaxCapacity)
        {
            Private::reportAllocationFailure("SafeArray", cap, static_cast<u64>(cap) * sizeof(T));
            return false;
        }
        T* storage = nullptr;
        u32 notOwned = 0;
        if (cap > 1)
        {
            const u64 bytes = static_cast<u64>(cap) * sizeof(T);
            storage = static_cast<T*>(Memory::mallocCategory(bytes, categoryOf(m_capacityAndFlags)));
            if (!storage)
            {
                Private::reportAllocationFailure("SafeArray", cap, bytes);
                return false;
            }
        }
        else
        {
            storage = cap == 1 ? inlineElement() : nullptr;
            notOwned = NotOwnedFlag;
        }
        if (cap < m_size)
            m_size = cap;
        T* old = m_data;
        if (old && storage && old != storage && m_size != 0)
            __builtin_memmove(static_cast<void*>(storage), static_cast<const void*>(old), m_size * sizeof(T));
        if (old && !(m_capacityAndFlags & NotOwnedFlag))
            Memory::free(old);
        m_data = storage;
        m_capacityAndFlags = (m_capacityAndFlags & ~(CapacityMask | NotOwnedFlag)) | cap | notOwned;
        return true;
    }

    // Makes room for n elements (exact).
    bool reserve(u32 n) { return n <= capacity() || setCapacity(n); }

    // Grows to the larger of twice the capacity and N.
    bool IncreaseCapacity()
    {
        u64 grown = 2 * static_cast<u64>(capacity());
        if (grown < N)
            grown = N;
        if (grown > MaxCapacity)
            grown = MaxCapacity;
        if (grown <= capacity())
        {
            Private::reportAllocationFailure("SafeArray", grown + 1, (grown + 1) * sizeof(T));
            return false;
        }
        return setCapacity(static_cast<u32>(grown));
    }

    bool push_back(const T& x)
    {
        if (m_size == capacity())
        {
            const T copy = x; // x may lie in the storage about to move
            if (!IncreaseCapacity())
                return false;
            __builtin_memcpy(static_cast<void*>(m_data + m_size), static_cast<const void*>(&copy), sizeof(T));
        }
        else
        {
            __builtin_memmove(static_cast<void*>(m_data + m_size), static_cast<const void*>(&x), sizeof(T));
        }
        ++m_size;
        return true;
    }

    // Inserts x before index (index = size appends). False for an index past
    // the end or when the storage cannot grow.
    bool insert(const T& x, u32 index)
    {
        if (index > m_size)
            return false;
        const T copy = x;
        if (m_size == capacity() && !IncreaseCapacity())
            return false;
        if (index < m_size)
            __builtin_memmove(static_cast<void*>(m_data + index + 1), static_cast<const void*>(m_data + index),
                              (m_size - index) * sizeof(T));
        __builtin_memcpy(static_cast<void*>(m_data + index), static_cast<const void*>(&copy), sizeof(T));
        ++m_size;
        return true;
    }

    // Growing sets the capacity exactly when it is too small; new elements
    // are default-constructed (plain types stay raw). Shrinking only lowers
    // the size.
    bool resize(u32 n)
    {
        if (n > m_size)
        {
            if (capacity() < n && !setCapacity(n))
                return false;
            for (u32 i = m_size; i < n; ++i)
                ::new (static_cast<void*>(m_data + i)) T;
        }
        m_size = n;
        return true;
    }

    // Adds n elements and returns the first of them (null when the storage
    // cannot grow). Grows to 2 x size + n when the capacity is too small.
    T* incrSize(u32 n)
    {
        const u64 wanted = static_cast<u64>(m_size) + n;
        if (wanted > MaxCapacity)
        {
            Private::reportAllocationFailure("SafeArray", wanted, wanted * sizeof(T));
            return nullptr;
        }
        if (wanted > capacity())
        {
            u64 grown = 2 * static_cast<u64>(m_size) + n;
            if (grown > MaxCapacity)
                grown = MaxCapacity;
            if (capacity() < grown && !setCapacity(static_cast<u32>(grown)))
                return nullptr;
        }
        const u32 first = m_size;
        if (!resize(static_cast<u32>(wanted)))
            return nullptr;
        return m_data + first;
    }

    // Zero-fills elements size .. n - 1 and sets the size to n. The caller
    // has reserved the room; a size beyond the capacity is refused.
    bool PrivateIncreaseSize(u32 n)
    {
        if (n > capacity())
            return false;
        if (n > m_size)
            __builtin_memset(static_cast<void*>(m_data + m_size), 0, (n - m_size) * sizeof(T));
        m_size = n;
        return true;
    }

    void clear() { m_size = 0; }

    bool pop_back()
    {
        if (m_size == 0)
            return false;
        --m_size;
        return true;
    }

    // Removes element i; the later elements move down (order kept).
    void removeAt(u32 i)
    {
        if (i >= m_size)
            return;
        if (i + 1 < m_size)
            __builtin_memmove(static_cast<void*>(m_data + i), static_cast<const void*>(m_data + i + 1),
                              (m_size - i - 1) * sizeof(T));
        --m_size;
    }

    // Element i takes the last element; order is not kept.
    void removeAtUnordered(u32 i)
    {
        if (i >= m_size)
            return;
        if (i != m_size - 1)
            __builtin_memcpy(static_cast<void*>(m_data + i), static_cast<const void*>(m_data + m_size - 1), sizeof(T));
        --m_size;
    }

    u32 find(const T& x) const
    {
        for (u32 i = 0; i < m_size; ++i)
            if (m_data[i] == x)
                return i;
        return InvalidIndex;
    }

    bool operator==(const SafeArray& other) const
    {
        if (m_size != other.m_size)
            return false;
        return m_size == 0 || __builtin_memcmp(m_data, other.m_data, m_size * sizeof(T)) == 0;
    }
    bool operator!=(const SafeArray& other) const { return !(*this == other); }

    // Archive form: u32 count, then every element. Reading checks the count
    // against the bytes left; a count that cannot fit, or storage that cannot
    // be allocated, leaves the array empty and returns false.
    template <typename Archive>
    [[nodiscard]] bool serialize(Archive& archive)
    {
        if (archive.isReading())
        {
            resize(0);
            u32 count = 0;
            if (!Private::readArchiveCount<T>(archive, count, "SafeArray"))
                return false;
            if (!resize(count))
            {
                archive.setFailed("SafeArray storage could not be allocated");
                return false;
            }
        }
        else
        {
            u32 count = m_size;
            archive.serialize(count);
        }
        for (u32 i = 0; i < m_size; ++i)
            Private::serializeElement(archive, m_data[i]);
        return !archive.hasFailed();
    }

private:
    static MemoryId::ZOR_ALLOCATOR_IDS categoryOf(u32 word)
    {
        return static_cast<MemoryId::ZOR_ALLOCATOR_IDS>(word >> CategoryShift);
    }

    T* inlineElement() { return reinterpret_cast<T*>(m_inline); }

    // Takes the other's storage (the inline element by copy); the other ends
    // empty with no storage. The category bits are set by the caller.
    void takeFrom(SafeArray& other)
    {
        const u32 cap = other.capacity();
        if (other.m_data == other.inlineElement())
        {
            m_data = inlineElement();
            __builtin_memcpy(m_inline, other.m_inline, sizeof(T));
        }
        else
        {
            m_data = other.m_data;
        }
        m_size = other.m_size;
        m_capacityAndFlags |= cap | (other.m_capacityAndFlags & NotOwnedFlag);
        other.m_data = nullptr;
        other.m_size = 0;
        other.m_capacityAndFlags = (other.m_capacityAndFlags & ~(CapacityMask | NotOwnedFlag)) | NotOwnedFlag;
    }

    T* m_data = nullptr;
    u32 m_size = 0;
    u32 m_capacityAndFlags = static_cast<u32>(Category) << CategoryShift;
    alignas(T) unsigned char m_inline[sizeof(T)];
};
} // namespace ZOR
