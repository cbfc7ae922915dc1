#pragma once

#include "core/container/FastArray.h"

// Open-addressing hash table of 32-bit keys and values with linear probing.
// One key value, given at creation, marks free slots and is never stored as
// a real key. Removal shifts the following run back, so lookups need no
// tombstones. The slot count is a power of two and the table doubles at the
// first insertion that finds more than three quarters of its slots used.

namespace ZOR
{
template <typename K, typename V, int Unused = 4>
class Hash
{
public:
    struct Element
    {
        V value;
        K key;
    };

    // Slot counts stay at most 2^MaxLog2Size.
    static constexpr u32 MaxLog2Size = 30;

    Hash() = default;
    Hash(const Hash& other) = default;
    Hash& operator=(const Hash& other) = default;

    ~Hash()
    {
        m_elements.reserve(0);
        m_mask = 0;
        m_count = 0;
        m_log2Size = 0;
    }

    // Thomas Wang's 32-bit integer hash (shift variant).
    static u32 hashKey(u32 k)
    {
        u32 h = ~k + (k << 15);
        h ^= h >> 12;
        h += h << 2;
        h ^= h >> 4;
        h *= 2057u;
        h ^= h >> 16;
        return h;
    }

    // An empty table of 2^max(log2Size, 3) slots whose free slots hold
    // emptyKey. False (table unchanged) when the slots cannot be allocated.
    bool create(u32 log2Size, const K& emptyKey)
    {
        if (log2Size < 3)
            log2Size = 3;
        if (log2Size > MaxLog2Size)
        {
            Private::reportAllocationFailure("Hash", 1ull << log2Size, (1ull << log2Size) * sizeof(Element));
            return false;
        }
        FastArray<Element> slots;
        const u32 slotCount = 1u << log2Size;
        if (!slots.resize(slotCount))
            return false;
        for (u32 i = 0; i < slotCount; ++i)
        {
            slots[i].key = emptyKey;
            slots[i].value = V();
        }
        m_elements = static_cast<FastArray<Element>&&>(slots);
        m_emptyKey = emptyKey;
        m_count = 0;
        m_log2Size = log2Size;
        m_mask = slotCount - 1;
        return true;
    }

    // Inserts key or replaces its value. True when the key is new; false when
    // an existing value was replaced, or when the key could not be stored
    // (table not created, the empty key itself, or a full table that could
    // not grow; these are logged).
    bool bAddValue(const K& key, const V& value)
    {
        if (m_elements.size() == 0 || key == m_emptyKey)
        {
            if (m_elements.size() == 0)
                Private::reportAllocationFailure("Hash (not created)", 1, sizeof(Element));
            return false;
        }
        if (4ull * m_count > 3ull * slotCount() && !resize() && m_count + 1 >= slotCount())
            return false;
        u32 slot = firstSlot(key);
        while (true)
        {
            Element& e = m_elements[slot];
            if (e.key == key)
            {
                e.value = value;
                return false;
            }
            if (e.key == m_emptyKey)
            {
                e.key = key;
                e.value = value;
                ++m_count;
                return true;
            }
            slot = (slot + 1) & m_mask;
        }
    }

    // Removes key; true when it was present.
    bool bRemoveValue(const K& key)
    {
        if (m_elements.size() == 0 || key == m_emptyKey)
            return false;
        u32 slot = firstSlot(key);
        for (u32 probes = 0; probes < slotCount(); ++probes)
        {
            const K& k = m_elements[slot].key;
            if (k == key)
            {
                RemoveWithoutCheck(slot);
                return true;
            }
            if (k == m_emptyKey)
                return false;
            slot = (slot + 1) & m_mask;
        }
        return false;
    }

    Element* pGetElement(const K& key)
    {
        return const_cast<Element*>(static_cast<const Hash*>(this)->pGetElement(key));
    }

    const Element* pGetElement(const K& key) const
    {
        if (m_elements.size() == 0 || key == m_emptyKey)
            return nullptr;
        u32 slot = firstSlot(key);
        for (u32 probes = 0; probes < slotCount(); ++probes)
        {
            const Element& e = m_elements[slot];
            if (e.key == key)
                return &e;
            if (e.key == m_emptyKey)
                return nullptr;
            slot = (slot + 1) & m_mask;
        }
        return nullptr;
    }

    // Doubles the table: every real key of the old slots, in slot order, is
    // inserted into a new table of twice the size. False (table unchanged)
    // when the new slots cannot be allocated.
    bool resize()
    {
        Hash grown;
        if (!grown.create(m_log2Size + 1, m_emptyKey))
            return false;
        for (u32 i = 0; i < m_elements.size(); ++i)
        {
            const Element& e = m_elements[i];
            if (e.key == m_emptyKey)
                continue;
            u32 slot = grown.firstSlot(e.key);
            while (grown.m_elements[slot].key != m_emptyKey)
                slot = (slot + 1) & grown.m_mask;
            grown.m_elements[slot].key = e.key;
            grown.m_elements[slot].value = e.value;
            ++grown.m_count;
        }
        m_elements = static_cast<FastArray<Element>&&>(grown.m_elements);
        m_count = grown.m_count;
        m_log2Size = grown.m_log2Size;
        m_mask = grown.m_mask;
        return true;
    }

    // Frees a slot known to hold a key, moving back the later keys of its run
    // whose first slot lies cyclically at or before the hole.
    void RemoveWithoutCheck(u32 hole)
    {
        m_elements[hole].key = m_emptyKey;
        u32 j = (hole + 1) & m_mask;
        while (m_elements[j].key != m_emptyKey)
        {
            const u32 f = firstSlot(m_elements[j].key);
            bool moves;
            if (f <= j)
                moves = f <= hole && hole < j;
            else
                moves = hole < j || hole >= f;
            if (j != f && moves)
            {
                m_elements[hole] = m_elements[j];
                m_elements[j].key = m_emptyKey;
                hole = j;
            }
            j = (j + 1) & m_mask;
        }
        --m_count;
    }

    u32 getCount() const { return m_count; }
    u32 slotCount() const { return m_elements.size(); }
    u32 getLog2Size() const { return m_log2Size; }
    u32 getMask() const { return m_mask; }
    const K& getEmptyKey() const { return m_emptyKey; }
    // Slot i (its key is the empty key when free).
    const Element& getSlot(u32 i) const { return m_elements[i]; }
    u32 firstSlot(const K& key) const { return hashKey(static_cast<u32>(key)) & m_mask; }

private:
    K m_emptyKey = K();
    FastArray<Element> m_elements;
    u32 m_count = 0;
    u32 m_log2Size = 0;
    u32 m_mask = 0;
};
} // namespace ZOR
