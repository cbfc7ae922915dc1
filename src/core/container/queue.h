#pragma once

#include "core/container/ContainerInterface.h"

// Ring-buffer queue of plain data. One position always stays free, so
// head = tail only when the queue is empty. Elements move by byte copy and
// are never destroyed. Buffers use the list/queue memory category.
//
// push reports a failed allocation by a false result and leaves the queue
// as it was.

namespace ZOR
{
template <typename T, typename Interface = ContainerInterface, typename Tag = TagMarker<false>, bool Flag = false>
class queue
{
public:
    using value_type = T;
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS Category = MemoryId::mId_List;

    queue() = default;

    queue(const queue& other) { assign(other); }

    ~queue()
    {
        Memory::free(m_data);
        m_data = nullptr;
        m_capacity = 0;
        m_head = 0;
        m_tail = 0;
    }

    queue& operator=(const queue& other)
    {
        assign(other);
        return *this;
    }

    // Copies the other's ring exactly (same head, tail and capacity). False
    // (nothing changed) when the storage cannot be allocated.
    bool assign(const queue& other)
    {
        if (this == &other)
            return true;
        T* storage = nullptr;
        if (other.m_capacity != 0)
        {
            storage = allocate(other.m_capacity);
            if (!storage)
                return false;
        }
        const u64 count = other.size();
        for (u64 i = 0; i < count; ++i)
        {
            const u64 position = (other.m_head + i) % other.m_capacity;
            __builtin_memcpy(static_cast<void*>(storage + position), static_cast<const void*>(other.m_data + position),
                             sizeof(T));
        }
        Memory::free(m_data);
        m_data = storage;
        m_capacity = other.m_capacity;
        m_head = other.m_head;
        m_tail = other.m_tail;
        return true;
    }

    u64 size() const { return m_tail >= m_head ? m_tail - m_head : m_tail + m_capacity - m_head; }
    bool empty() const { return m_head == m_tail; }
    u64 capacity() const { return m_capacity; }
    u64 getHead() const { return m_head; }
    u64 getTail() const { return m_tail; }

    // The element at logical index i (0 is the front).
    T& operator[](u64 i) { return m_data[(m_head + i) % m_capacity]; }
    const T& operator[](u64 i) const { return m_data[(m_head + i) % m_capacity]; }
    T& front() { return m_data[m_head]; }
    const T& front() const { return m_data[m_head]; }
    T& back() { return m_data[(m_tail + m_capacity - 1) % m_capacity]; }
    const T& back() const { return m_data[(m_tail + m_capacity - 1) % m_capacity]; }

    bool push(const T& x)
    {
        const T copy = x; // x may lie in the buffer about to move
        if (!Grow(size() + 1))
            return false;
        __builtin_memcpy(static_cast<void*>(m_data + m_tail), static_cast<const void*>(&copy), sizeof(T));
        m_tail = (m_tail + 1) % m_capacity;
        return true;
    }

    // Removes the front element; false when empty.
    bool pop()
    {
        if (empty())
            return false;
        m_head = (m_head + 1) % m_capacity;
        return true;
    }

    // Copies the front element out and removes it; false when empty.
    bool pop(T& out)
    {
        if (empty())
            return false;
        __builtin_memcpy(static_cast<void*>(&out), static_cast<const void*>(m_data + m_head), sizeof(T));
        m_head = (m_head + 1) % m_capacity;
        return true;
    }

    void clear()
    {
        m_head = 0;
        m_tail = 0;
    }

    // Makes room for n elements plus the free position: the new capacity is
    // (n + 1) + (n + 1) / 2 and every element keeps its logical place.
    bool Grow(u64 n)
    {
        if (m_capacity >= n + 1)
            return true;
        const u64 newCapacity = (n + 1) + (n + 1) / 2;
        T* storage = allocate(newCapacity);
        if (!storage)
            return false;
        const u64 count = size();
        for (u64 i = m_head; i < m_head + count; ++i)
            __builtin_memcpy(static_cast<void*>(storage + i % newCapacity),
                             static_cast<const void*>(m_data + i % m_capacity), sizeof(T));
        Memory::free(m_data);
        m_data = storage;
        m_capacity = newCapacity;
        m_tail = (m_head + count) % newCapacity;
        return true;
    }

private:
    static T* allocate(u64 n)
    {
        const u64 bytes = n * sizeof(T);
        T* p = static_cast<T*>(Memory::mallocCategory(bytes, Category));
        if (!p)
            Private::reportAllocationFailure("queue", n, bytes);
        return p;
    }

    u64 m_head = 0;
    u64 m_tail = 0;
    T* m_data = nullptr;
    u64 m_capacity = 0;
};
} // namespace ZOR
