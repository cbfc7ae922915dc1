#pragma once

#include "core/container/ContainerInterface.h"
#include "core/error/Assert.h"

// Growable array. Storage comes from the vector's memory category; single
// insertions grow the capacity by half, resize grows it exactly, and clear or
// shrinking keep the storage. A vector can be pointed at storage inside a
// load-in-place block, which it then never frees or reallocates.
//
// Every operation that needs memory reports a failed allocation by its
// result (false or null) and leaves the vector as it was.

namespace ZOR
{
template <typename T, MemoryId::ZOR_ALLOCATOR_IDS Category = MemoryId::mId_Vector,
          typename Interface = ContainerInterface, typename Tag = TagMarker<false>, bool Flag = false>
class BaseSacVector
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using size_type = u32;

    static constexpr u32 InvalidIndex = 0xFFFFFFFFu;
    // Counts and capacities stay below 2^32.
    static constexpr u64 MaxCount = 0xFFFFFFFFu;

    BaseSacVector() = default;

    BaseSacVector(const BaseSacVector& other) { assign(other); }

    BaseSacVector(BaseSacVector&& other) noexcept
        : m_capacity(other.m_capacity), m_size(other.m_size), m_data(other.m_data),
          m_isLoadInPlace(other.m_isLoadInPlace)
    {
        other.m_capacity = 0;
        other.m_size = 0;
        other.m_data = nullptr;
        other.m_isLoadInPlace = false;
    }

    ~BaseSacVector()
    {
        if (m_isLoadInPlace)
            return;
        destroyRange(0, m_size);
        Memory::free(m_data);
        m_capacity = 0;
        m_size = 0;
        m_data = nullptr;
    }

    BaseSacVector& operator=(const BaseSacVector& other)
    {
        assign(other);
        return *this;
    }

    BaseSacVector& operator=(BaseSacVector&& other) noexcept
    {
        if (this == &other)
            return *this;
        releaseStorage();
        m_capacity = other.m_capacity;
        m_size = other.m_size;
        m_data = other.m_data;
        m_isLoadInPlace = other.m_isLoadInPlace;
        other.m_capacity = 0;
        other.m_size = 0;
        other.m_data = nullptr;
        other.m_isLoadInPlace = false;
        return *this;
    }

    // Copy assignment. When the other's elements exceed the capacity, storage
    // of the other's capacity is allocated first; on failure nothing changes
    // and false is returned.
    bool assign(const BaseSacVector& other)
    {
        if (this == &other)
            return true;
        if (other.m_size > m_capacity)
        {
            const u64 capacity = other.m_capacity;
            T* data = allocate(capacity);
            if (!data)
                return false;
            for (u64 i = 0; i < other.m_size; ++i)
                Interface::Construct(data + i, other.m_data[i]);
            releaseStorage();
            m_data = data;
            m_capacity = capacity;
        }
        else
        {
            destroyRange(0, m_size);
            for (u64 i = 0; i < other.m_size; ++i)
                Interface::Construct(m_data + i, other.m_data[i]);
        }
        m_size = other.m_size;
        return true;
    }

    // On a new vector: exactly n elements, constructed (plain types stay raw).
    bool Init(u32 n)
    {
        releaseStorage();
        if (n == 0)
            return true;
        T* data = allocate(n);
        if (!data)
            return false;
        for (u64 i = 0; i < n; ++i)
            ::new (static_cast<void*>(data + i)) T;
        m_data = data;
        m_capacity = n;
        m_size = n;
        return true;
    }

    u32 size() const { return static_cast<u32>(m_size); }
    u32 capacity() const { return static_cast<u32>(m_capacity); }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    bool isLoadInPlace() const { return m_isLoadInPlace; }
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS getCategory() { return Category; }

    // Callers index within the size and take front() or back() of a
    // non-empty vector.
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
    T& front()
    {
        ZOR_ASSERT(m_size > 0);
        return m_data[0];
    }
    const T& front() const
    {
        ZOR_ASSERT(m_size > 0);
        return m_data[0];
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

    // Makes room for n elements without changing the size (exact growth).
    bool reserve(u32 n)
    {
        if (n <= m_capacity)
            return true;
        return Grow(n, m_size, true);
    }

    bool push_back(const T& x)
    {
        if (m_size >= m_capacity)
        {
            if (Private::addressWithin(&x, m_data, m_data + m_size))
            {
                const T copy(x);
                return push_back(copy);
            }
            if (!Grow(m_size + 1, m_size, false))
                return false;
        }
        Interface::Construct(m_data + m_size, x);
        ++m_size;
        return true;
    }

    // Default-constructs (or constructs from args) one element at the end;
    // null when the storage cannot grow.
    template <typename... Args>
    T* emplace_back(Args&&... args)
    {
        if (m_size >= m_capacity && !Grow(m_size + 1, m_size, false))
            return nullptr;
        T* p = ::new (static_cast<void*>(m_data + m_size)) T(static_cast<Args&&>(args)...);
        ++m_size;
        return p;
    }

    bool pop_back()
    {
        if (m_size == 0)
            return false;
        --m_size;
        Interface::Destroy(m_data + m_size);
        return true;
    }

    // New elements are default-constructed (plain types zero-filled); growth
    // is exact; shrinking keeps the storage.
    bool resize(u32 n)
    {
        if (n == 0)
        {
            clear();
            return true;
        }
        if (n == m_size)
            return true;
        if (n > m_size)
        {
            if (!Grow(n, m_size, true))
                return false;
            Private::VectorConstruct<T, Interface>::DoIt(m_data, m_size, n);
        }
        else
        {
            Shrink(n, n);
        }
        m_size = n;
        return true;
    }

    bool resize(u32 n, const T& value)
    {
        if (n > m_size)
        {
            if (Private::addressWithin(&value, m_data, m_data + m_size))
            {
                const T copy(value);
                return resize(n, copy);
            }
            if (!Grow(n, m_size, true))
                return false;
            for (u64 i = m_size; i < n; ++i)
                Interface::Construct(m_data + i, value);
        }
        else if (n < m_size)
        {
            Shrink(n, n);
        }
        m_size = n;
        return true;
    }

    void clear()
    {
        destroyRange(0, m_size);
        m_size = 0;
    }

    // Inserts n copies of value before position. Returns the last inserted
    // element, the end for n = 0, or null when the storage cannot grow.
    iterator insert(iterator position, u32 n, const T& value)
    {
        if (n == 0)
            return end();
        const u64 index = indexOf(position);
        if (Private::addressWithin(&value, m_data, m_data + m_size))
        {
            const T copy(value);
            return insert(m_data + index, n, copy);
        }
        if (!Grow(m_size + n, index, false))
            return nullptr;
        for (u64 i = 0; i < n; ++i)
            Interface::Construct(m_data + index + i, value);
        m_size += n;
        return m_data + index + n - 1;
    }

    iterator insert(iterator position, const T& value) { return insert(position, 1, value); }

    // Inserts the elements first .. last - 1 (which must not lie in this
    // vector) before position. Returns the last inserted element, the end
    // for an empty or reversed range, or null when the storage cannot grow.
    iterator insert(iterator position, const T* first, const T* last)
    {
        if (!first || !last || last <= first)
            return end();
        const u64 n = static_cast<u64>(last - first);
        const u64 index = indexOf(position);
        if (!Grow(m_size + n, index, false))
            return nullptr;
        for (u64 i = 0; i < n; ++i)
            Interface::Construct(m_data + index + i, first[i]);
        m_size += n;
        return m_data + index + n - 1;
    }

    // Removes n elements at position; the later elements move down by
    // assignment and the vacated elements at the end are destroyed. A count
    // beyond the end is cut to the elements that exist.
    iterator erase(iterator position, u32 n = 1)
    {
        const u64 index = indexOf(position);
        if (n == 0 || index >= m_size)
            return position;
        if (n > m_size - index)
            n = static_cast<u32>(m_size - index);
        for (u64 i = index + n; i < m_size; ++i)
            m_data[i - n] = m_data[i];
        destroyRange(m_size - n, m_size);
        m_size -= n;
        return m_data + index;
    }

    iterator erase(iterator first, iterator last)
    {
        if (last <= first)
            return first;
        return erase(first, static_cast<u32>(last - first));
    }

    // The last element is assigned over element i; order is not kept.
    void removeAtUnordered(u32 i)
    {
        if (m_size == 0 || i >= m_size)
            return;
        if (i != m_size - 1)
            m_data[i] = m_data[m_size - 1];
        --m_size;
        Interface::Destroy(m_data + m_size);
    }

    void unordered_erase(iterator position) { removeAtUnordered(static_cast<u32>(indexOf(position))); }

    u32 find(const T& x) const
    {
        for (u64 i = 0; i < m_size; ++i)
            if (m_data[i] == x)
                return static_cast<u32>(i);
        return InvalidIndex;
    }

    bool operator==(const BaseSacVector& other) const
    {
        if (m_size != other.m_size)
            return false;
        for (u64 i = 0; i < m_size; ++i)
            if (!(m_data[i] == other.m_data[i]))
                return false;
        return true;
    }
    bool operator!=(const BaseSacVector& other) const { return !(*this == other); }

    // Points the vector at n elements of a load-in-place block and
    // default-constructs them there (plain types zero-filled). Own storage is
    // released first. The vector never frees or reallocates the block; should
    // it have to grow later, it moves to storage of its own.
    void setLoadInPlace(void* block, u32 n)
    {
        if (!m_isLoadInPlace)
        {
            clear();
            Memory::free(m_data);
        }
        m_data = static_cast<T*>(block);
        if (!m_data)
            n = 0;
        Private::VectorConstruct<T, Interface>::DoIt(m_data, 0, n);
        m_capacity = n;
        m_size = n;
        m_isLoadInPlace = true;
    }

    // Archive form: u32 count, then every element. Reading checks the count
    // against the bytes left before sizing the vector; a count that cannot
    // fit, or storage that cannot be allocated, leaves the vector empty and
    // returns false.
    template <typename Archive>
    [[nodiscard]] bool serialize(Archive& archive)
    {
        if (archive.isReading())
        {
            clear();
            u32 count = 0;
            if (!Private::readArchiveCount<T>(archive, count, "vector"))
                return false;
            if (!resize(count))
            {
                archive.setFailed("vector storage could not be allocated");
                return false;
            }
        }
        else
        {
            u32 count = static_cast<u32>(m_size);
            archive.serialize(count);
        }
        for (u64 i = 0; i < m_size; ++i)
            Private::serializeElement(archive, m_data[i]);
        return !archive.hasFailed();
    }

    // Opens room for newCount elements with a gap of newCount - size elements
    // at position. Single insertions grow by half the capacity, exact growth
    // takes newCount. The size is the caller's to set. On a failed
    // allocation the vector is unchanged and false is returned.
    bool Grow(u64 newCount, u64 position, bool exact)
    {
        if (newCount < m_size || newCount > MaxCount)
        {
            if (newCount > MaxCount)
                Private::reportAllocationFailure("vector", newCount, newCount * sizeof(T));
            return false;
        }
        if (position > m_size)
            position = m_size;
        T* newData = m_data;
        u64 newCapacity = m_capacity;
        bool fromLoadInPlace = false;
        if (m_capacity < newCount)
        {
            newCapacity = exact ? newCount : m_capacity + m_capacity / 2;
            if (newCapacity < newCount)
                newCapacity = newCount;
            if (newCapacity > MaxCount)
                newCapacity = MaxCount;
            newData = allocate(newCapacity);
            if (!newData)
                return false;
            fromLoadInPlace = m_isLoadInPlace;
        }
        else if (position == m_size)
        {
            return true;
        }
        if (m_data && newData)
        {
            if (newData != m_data)
                for (u64 i = 0; i < position; ++i)
                    relocate(newData + i, m_data + i, fromLoadInPlace);
            const u64 gap = newCount - m_size;
            for (u64 i = m_size; i > position; --i)
                relocate(newData + i - 1 + gap, m_data + i - 1, fromLoadInPlace && newData != m_data);
            if (newData != m_data && !m_isLoadInPlace)
                Memory::free(m_data);
        }
        m_data = newData;
        m_capacity = newCapacity;
        if (fromLoadInPlace)
            m_isLoadInPlace = false;
        return true;
    }

    // Removes size - newCount elements at position and moves the later
    // elements down to it. The size is the caller's to set.
    void Shrink(u64 newCount, u64 position)
    {
        if (newCount >= m_size || position > newCount)
            return;
        const u64 removed = m_size - newCount;
        destroyRange(position, position + removed);
        for (u64 i = position + removed; i < m_size; ++i)
            relocate(m_data + i - removed, m_data + i, false);
    }

private:
    static T* allocate(u64 n)
    {
        const u64 bytes = n * sizeof(T);
        T* p = static_cast<T*>(Memory::mallocCategory(bytes, Category));
        if (!p)
            Private::reportAllocationFailure("vector", n, bytes);
        return p;
    }

    u64 indexOf(const_iterator position) const
    {
        if (!position || position < m_data)
            return 0;
        const u64 index = static_cast<u64>(position - m_data);
        return index > m_size ? m_size : index;
    }

    // Copy-constructs at dst and destroys the source, unless the source
    // belongs to a load-in-place block (whose owner releases it).
    static void relocate(T* dst, T* src, bool keepSource)
    {
        Interface::Construct(dst, *src);
        if (!keepSource)
            Interface::Destroy(src);
    }

    void destroyRange(u64 from, u64 to)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (u64 i = from; i < to; ++i)
                Interface::Destroy(m_data + i);
    }

    // Destroys the elements and releases owned storage; the vector ends empty
    // and owns nothing.
    void releaseStorage()
    {
        if (!m_isLoadInPlace)
        {
            destroyRange(0, m_size);
            Memory::free(m_data);
        }
        m_capacity = 0;
        m_size = 0;
        m_data = nullptr;
        m_isLoadInPlace = false;
    }

    u64 m_capacity = 0;
    u64 m_size = 0;
    T* m_data = nullptr;
    bool m_isLoadInPlace = false;
};

template <typename T, MemoryId::ZOR_ALLOCATOR_IDS Category = MemoryId::mId_Vector,
          typename Interface = ContainerInterface, typename Tag = TagMarker<false>, bool Flag = false>
class vector : public BaseSacVector<T, Category, Interface, Tag, Flag>
{
public:
    using BaseSacVector<T, Category, Interface, Tag, Flag>::BaseSacVector;
};
} // namespace ZOR
