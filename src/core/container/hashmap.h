#pragma once

#include "core/container/ContainerInterface.h"
#include "core/string/StringID.h"

// Hash table with chained buckets (37 buckets). A new entry becomes the head
// of its bucket's chain. Nodes and the bucket array use the tree/hash memory
// category; the bucket array is allocated at the first insertion.

namespace ZOR
{
// Bucket hash of a key: the key as an unsigned number.
template <typename K>
struct DefaultHashFunctor
{
    u32 operator()(const K& key) const { return static_cast<u32>(key); }
};

template <>
struct DefaultHashFunctor<StringID>
{
    u32 operator()(const StringID& key) const { return key.getId(); }
};

template <typename K, typename V, typename Equal = IsEqualFunctor<K>, typename Interface = ContainerInterface,
          typename Hasher = DefaultHashFunctor<K>, typename Tag = TagMarker<false>>
class hashmap
{
public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS Category = MemoryId::mId_RBTree;
    static constexpr u32 DefaultBucketCount = 37;

    struct Node
    {
        Node(const K& key, const V& value, Node* next) : m_key(key), m_value(value), m_next(next) {}

        K m_key;
        V m_value;
        Node* m_next;
    };

    hashmap() = default;

    hashmap(const hashmap& other) { copyFrom(other); }

    hashmap& operator=(const hashmap& other)
    {
        if (this != &other)
        {
            clear();
            copyFrom(other);
        }
        return *this;
    }

    ~hashmap() { clear(); }

    u32 size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    u32 getBucketCount() const { return m_bucketCount; }
    u32 bucketOf(const K& key) const { return Hasher()(key) % m_bucketCount; }
    // Head of a bucket's chain (null when empty or before the first insertion).
    const Node* getBucketHead(u32 bucket) const { return m_buckets ? m_buckets[bucket] : nullptr; }

    // Stores a copy of value under key (replacing the old value of an
    // existing key); returns the stored value, or null when memory runs out
    // (nothing changed).
    V* insert(const K& key, const V& value)
    {
        if (!m_buckets)
        {
            const u64 bytes = static_cast<u64>(m_bucketCount) * sizeof(Node*);
            m_buckets = static_cast<Node**>(Memory::mallocCategory(bytes, Category));
            if (!m_buckets)
            {
                Private::reportAllocationFailure("hashmap buckets", m_bucketCount, bytes);
                return nullptr;
            }
            for (u32 i = 0; i < m_bucketCount; ++i)
                m_buckets[i] = nullptr;
        }
        const u32 bucket = bucketOf(key);
        for (Node* node = m_buckets[bucket]; node; node = node->m_next)
        {
            if (Equal()(node->m_key, key))
            {
                if (&node->m_value != &value)
                {
                    const V copy(value);
                    Interface::Destroy(&node->m_value);
                    Interface::Construct(&node->m_value, copy);
                }
                return &node->m_value;
            }
        }
        void* memory = Memory::mallocCategory(sizeof(Node), Category);
        if (!memory)
        {
            Private::reportAllocationFailure("hashmap", 1, sizeof(Node));
            return nullptr;
        }
        Node* node = ::new (memory) Node(key, value, m_buckets[bucket]);
        m_buckets[bucket] = node;
        ++m_count;
        return &node->m_value;
    }

    // The value of key, or null.
    V* find(const K& key) { return const_cast<V*>(static_cast<const hashmap*>(this)->find(key)); }
    const V* find(const K& key) const
    {
        if (!m_buckets)
            return nullptr;
        for (const Node* node = m_buckets[bucketOf(key)]; node; node = node->m_next)
            if (Equal()(node->m_key, key))
                return &node->m_value;
        return nullptr;
    }

    // The value of key, or the given default when absent.
    V get(const K& key, const V& fallback) const
    {
        const V* value = find(key);
        return value ? *value : fallback;
    }

    // Removes the entry of key; true when it was present.
    bool erase(const K& key)
    {
        if (!m_buckets)
            return false;
        Node** link = &m_buckets[bucketOf(key)];
        while (*link)
        {
            Node* node = *link;
            if (Equal()(node->m_key, key))
            {
                *link = node->m_next;
                node->~Node();
                Memory::free(node);
                --m_count;
                return true;
            }
            link = &node->m_next;
        }
        return false;
    }

    // Calls f(key, value) for every entry, bucket by bucket, each chain from
    // its head.
    template <typename F>
    void forEach(F&& f)
    {
        if (!m_buckets)
            return;
        for (u32 b = 0; b < m_bucketCount; ++b)
            for (Node* node = m_buckets[b]; node; node = node->m_next)
                f(static_cast<const K&>(node->m_key), node->m_value);
    }

    // Frees every node and the bucket array.
    void clear()
    {
        if (m_buckets)
        {
            for (u32 b = 0; b < m_bucketCount; ++b)
            {
                Node* node = m_buckets[b];
                while (node)
                {
                    Node* next = node->m_next;
                    node->~Node();
                    Memory::free(node);
                    node = next;
                }
            }
            Memory::free(m_buckets);
            m_buckets = nullptr;
        }
        m_count = 0;
    }

private:
    // Rebuilds the other's chains in the same order (a failed allocation
    // leaves the entries copied so far). Insertion puts a node at the head of
    // its chain, so each chain is copied from its tail.
    void copyFrom(const hashmap& other)
    {
        m_bucketCount = other.m_bucketCount;
        if (!other.m_buckets)
            return;
        for (u32 b = 0; b < other.m_bucketCount; ++b)
        {
            u32 length = 0;
            for (const Node* n = other.m_buckets[b]; n; n = n->m_next)
                ++length;
            for (; length > 0; --length)
            {
                const Node* n = other.m_buckets[b];
                for (u32 i = 1; i < length; ++i)
                    n = n->m_next;
                if (!insert(n->m_key, n->m_value))
                    return;
            }
        }
    }

    u32 m_count = 0;
    u32 m_bucketCount = DefaultBucketCount;
    Node** m_buckets = nullptr;
};
} // namespace ZOR
