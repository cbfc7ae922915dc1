#pragma once

#include "core/container/ContainerInterface.h"
#include "core/error/Assert.h"

// Array of fixed capacity N stored inside the object, followed by its count.
// All N elements are constructed with the object and destroyed with it; the
// elements hold plain data and move by byte copy.

namespace ZOR
{
template <typename T, u32 N>
class FixedArray
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    static constexpr u32 InvalidIndex = 0xFFFFFFFFu;

    FixedArray() = default;

    FixedArray(const FixedArray& other) { *this = other; }

    FixedArray& operator=(const FixedArray& other)
    {
        if (this == &other)
            return *this;
        m_count = other.m_count;
        for (u32 i = 0; i < m_count; ++i)
            m_elements[i] = other.m_elements[i];
        return *this;
    }

    u32 size() const { return m_count; }
    static constexpr u32 capacity() { return N; }
    bool empty() const { return m_count == 0; }
    bool full() const { return m_count >= N; }
    T* data() { return m_elements; }
    const T* data() const { return m_elements; }

    // Callers index within the storage and take back() of a non-empty array.
    T& operator[](u32 i)
    {
        ZOR_ASSERT(i < N);
        return m_elements[i];
    }
    const T& operator[](u32 i) const
    {
        ZOR_ASSERT(i < N);
        return m_elements[i];
    }
    T& back()
    {
        ZOR_ASSERT(m_count > 0);
        return m_elements[m_count - 1];
    }
    const T& back() const
    {
        ZOR_ASSERT(m_count > 0);
        return m_elements[m_count - 1];
    }

    iterator begin() { return m_elements; }
    iterator end() { return m_elements + m_count; }
    const_iterator begin() const { return m_elements; }
    const_iterator end() const { return m_elements + m_count; }

    // Stores x at the count. A full array refuses the element (false) rather
    // than writing past its storage.
    bool push_back(const T& x)
    {
        if (m_count >= N)
            return false;
        m_elements[m_count++] = x;
        return true;
    }

    // Inserts x before index; the tail moves up by a byte move. False when
    // the array is full or the index is past the end.
    bool insert(const T& x, u32 index)
    {
        if (m_count >= N || index > m_count)
            return false;
        const T copy = x;
        if (index < m_count)
            __builtin_memmove(static_cast<void*>(m_elements + index + 1), static_cast<const void*>(m_elements + index),
                              (m_count - index) * sizeof(T));
        __builtin_memcpy(static_cast<void*>(m_elements + index), static_cast<const void*>(&copy), sizeof(T));
        ++m_count;
        return true;
    }

    bool pop_back()
    {
        if (m_count == 0)
            return false;
        --m_count;
        return true;
    }

    // Removes element i; the later elements move down (order kept).
    void removeAt(u32 i)
    {
        if (i >= m_count)
            return;
        if (i + 1 < m_count)
            __builtin_memmove(static_cast<void*>(m_elements + i), static_cast<const void*>(m_elements + i + 1),
                              (m_count - i - 1) * sizeof(T));
        --m_count;
    }

    void clear() { m_count = 0; }

    // Sets the count (at most N); the elements keep their values.
    void resize(u32 n) { m_count = n > N ? N : n; }

    u32 find(const T& x) const
    {
        for (u32 i = 0; i < m_count; ++i)
            if (m_elements[i] == x)
                return i;
        return InvalidIndex;
    }

private:
    T m_elements[N] = {};
    u32 m_count = 0;
};

// Index of the first element equal to key among count u32 values, -1 when
// there is none. The fourth argument is not used.
inline int ____find32(u32 key, const u32* array, u32 count, int* unused)
{
    (void)unused;
    if (!array)
        return -1;
    for (u32 i = 0; i < count; ++i)
        if (array[i] == key)
            return static_cast<int>(i);
    return -1;
}
} // namespace ZOR
