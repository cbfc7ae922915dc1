#pragma once

#include "core/container/ContainerInterface.h"

// Plain array that grows exactly to the size asked. Storage comes from
// Memory::malloc (no category); elements are moved by byte copy, so the
// array holds plain data.
//
// reserve and resize report a failed allocation by a false result and leave
// the array as it was.

namespace ZOR
{
template <typename T, typename SizeType = u32, int Unused = 0, bool Flag = true>
class FastArray
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    FastArray() = default;

    FastArray(const FastArray& other) { assign(other); }

    FastArray(FastArray&& other) noexcept : m_data(other.m_data), m_size(other.m_size), m_capacity(other.m_capacity)
    {
        other.m_data = nullptr;
        other.m_size = 0;
        other.m_capacity = 0;
    }

    ~FastArray() { reserve(0); }

    FastArray& operator=(const FastArray& other)
    {
        assign(other);
        return *this;
    }

    FastArray& operator=(FastArray&& other) noexcept
    {
        if (this != &other)
        {
            reserve(0);
            m_data = other.m_data;
            m_size = other.m_size;
            m_capacity = other.m_capacity;
            other.m_data = nullptr;
            other.m_size = 0;
            other.m_capacity = 0;
        }
        return *this;
    }

    bool assign(const FastArray& other)
    {
        if (this == &other)
            return true;
        if (m_capacity < other.m_size && !reserve(other.m_size))
            return false;
        if (other.m_size != 0)
            __builtin_memcpy(static_cast<void*>(m_data), static_cast<const void*>(other.m_data),
                             static_cast<u64>(other.m_size) * sizeof(T));
        m_size = other.m_size;
        return true;
    }

    SizeType size() const { return m_size; }
    SizeType capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }

    T& operator[](SizeType i) { return m_data[i]; }
    const T& operator[](SizeType i) const { return m_data[i]; }

    iterator begin() { return m_data; }
    iterator end() { return m_data + m_size; }
    const_iterator begin() const { return m_data; }
    const_iterator end() const { return m_data + m_size; }

    // Sets the capacity to exactly n (0 releases the storage); n below the
    // size lowers the size.
    bool reserve(SizeType n)
    {
        if (n == m_capacity)
            return true;
        T* storage = nullptr;
        if (n != 0)
        {
            const u64 bytes = static_cast<u64>(n) * sizeof(T);
            storage = static_cast<T*>(Memory::malloc(bytes));
            if (!storage)
            {
                Private::reportAllocationFailure("FastArray", n, bytes);
                return false;
            }
        }
        if (n < m_size)
            m_size = n;
        if (m_data && storage && m_size != 0)
            __builtin_memcpy(static_cast<void*>(storage), static_cast<const void*>(m_data),
                             static_cast<u64>(m_size) * sizeof(T));
        Memory::free(m_data);
        m_data = storage;
        m_capacity = n;
        return true;
    }

    // Growing reserves exactly n when the capacity is too small, then
    // default-constructs the new elements; shrinking lowers the size.
    bool resize(SizeType n)
    {
        if (n > m_size)
        {
            if (m_capacity < n && !reserve(n))
                return false;
            PrivateIncreaseSize(n);
        }
        else
        {
            m_size = n;
        }
        return true;
    }

    // Elements size .. n - 1 are default-constructed (plain types stay raw);
    // the capacity must already hold n.
    void PrivateIncreaseSize(SizeType n)
    {
        if (n > m_capacity)
            n = m_capacity;
        for (SizeType i = m_size; i < n; ++i)
            ::new (static_cast<void*>(m_data + i)) T;
        if (n > m_size)
            m_size = n;
    }

    void clear() { m_size = 0; }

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
            if (!Private::readArchiveCount<T>(archive, count, "FastArray"))
                return false;
            if (!resize(static_cast<SizeType>(count)))
            {
                archive.setFailed("FastArray storage could not be allocated");
                return false;
            }
        }
        else
        {
            u32 count = static_cast<u32>(m_size);
            archive.serialize(count);
        }
        for (SizeType i = 0; i < m_size; ++i)
            Private::serializeElement(archive, m_data[i]);
        return !archive.hasFailed();
    }

private:
    T* m_data = nullptr;
    SizeType m_size = 0;
    SizeType m_capacity = 0;
};
} // namespace ZOR
