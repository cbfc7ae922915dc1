#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"

// Two parallel arrays of 64-bit keys and values, searched linearly: value i
// belongs to key i. Meant for small sets. Read from an archive, the two lists
// may differ in length: a key whose position has no value is not found.

namespace ZOR
{
template <typename V>
class KeyArray
{
public:
    using KeyList = SafeArray<u64, 8, MemoryId::mId_SafeArray>;
    using ValueList = BaseSacVector<V, MemoryId::mId_Vector>;

    static constexpr u32 InvalidIndex = 0xFFFFFFFFu;

    u32 size() const { return m_keys.size(); }
    bool empty() const { return m_keys.size() == 0; }

    u32 find(u64 key) const
    {
        for (u32 i = 0; i < m_keys.size(); ++i)
            if (m_keys[i] == key)
                return i;
        return InvalidIndex;
    }

    // The value of key, or null (also when the key's position has no value).
    V* get(u64 key)
    {
        const u32 i = find(key);
        return i < m_values.size() ? &m_values[i] : nullptr;
    }
    const V* get(u64 key) const
    {
        const u32 i = find(key);
        return i < m_values.size() ? &m_values[i] : nullptr;
    }

    u64 getKeyAt(u32 i) const { return m_keys[i]; }
    V& getAt(u32 i) { return m_values[i]; }
    const V& getAt(u32 i) const { return m_values[i]; }

    // An existing key's value is assigned from value; an absent key is
    // appended with a copy of value. Returns the stored value, or null when
    // the arrays cannot grow (nothing changed).
    V* set(u64 key, const V& value)
    {
        const u32 i = find(key);
        if (i != InvalidIndex)
        {
            // A key read without its value gets one (the gap default-filled).
            if (i >= m_values.size() && !m_values.resize(i + 1))
                return nullptr;
            m_values[i] = value;
            return &m_values[i];
        }
        if (!m_values.push_back(value))
            return nullptr;
        if (!m_keys.push_back(key))
        {
            m_values.pop_back();
            return nullptr;
        }
        return &m_values.back();
    }

    // Removes key keeping the order of the others.
    void erase(u64 key)
    {
        const u32 i = find(key);
        if (i == InvalidIndex)
            return;
        m_keys.removeAt(i);
        m_values.erase(m_values.begin() + i, 1);
    }

    // Entry i takes the last entry; order is not kept.
    void eraseAtNoOrder(u32 i)
    {
        const u32 count = m_keys.size();
        if (i >= count)
            return;
        if (count != m_values.size())
        {
            // Lists of different lengths (as read): keep the order instead.
            m_keys.removeAt(i);
            m_values.erase(m_values.begin() + i, 1);
            return;
        }
        if (i != count - 1)
        {
            m_keys[i] = m_keys[count - 1];
            m_values[i] = m_values[count - 1];
        }
        m_keys.pop_back();
        m_values.pop_back();
    }

    // Room for n entries (at least the current count).
    bool reserve(u32 n)
    {
        if (n < m_keys.size())
            n = m_keys.size();
        bool ok = true;
        if (m_keys.capacity() < n)
            ok = m_keys.setCapacity(n);
        return m_values.Grow(n, m_values.size(), false) && ok;
    }

    // Both arrays end empty without storage.
    void free()
    {
        m_keys.setCapacity(0);
        m_values = ValueList();
    }

    void clear()
    {
        m_keys.clear();
        m_values.clear();
    }

    // Archive form: the keys as a u32 count and that many u64, then the
    // values as a u32 count and that many values. Each count is checked
    // against the bytes left before anything is allocated; false when the
    // archive failed.
    template <typename Archive>
    [[nodiscard]] bool serialize(Archive& archive)
    {
        return m_keys.serialize(archive) && m_values.serialize(archive);
    }

    const KeyList& getKeys() const { return m_keys; }
    const ValueList& getValues() const { return m_values; }

private:
    KeyList m_keys;
    ValueList m_values;
};
} // namespace ZOR
