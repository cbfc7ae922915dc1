#pragma once

#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// The keys of a switch over an event's local frames: each key sets the
// switch from its frame on. Users keep the keys in increasing frame order
// and read the value of the last key at or before a frame.

namespace ZOR
{
class BoolEventList
{
public:
    struct BoolEvent
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(BoolEvent)

        u32 m_id = 0; // not stored: numbered on reading and when added
        bool m_value = false;
        i32 m_frame = 0;
    };

    ZOR_DECLARE_SERIALIZE_STRUCT(BoolEventList)

    // Appends a key (the list is not sorted).
    void addKey(int frame, bool value, bool unused = false);
    void clear();
    u32 size() const { return m_keys.size(); }
    const BoolEvent& getAt(u32 index) const { return m_keys[index]; }
    // Keys at or after pos move by length.
    void insertTimeAtPos(int pos, int length);
    // Keys in [pos, pos + length) go; keys after move back by length.
    void removeTimeAtPos(int pos, int length);
    // The value of the last key at or before frame, walking in list order
    // and stopping at the first later key; false when no key applies.
    bool getValueAt(int frame, bool& value) const;

    vector<BoolEvent, MemoryId::mId_Vector> m_keys;
    u32 m_nextId = 0;
};
} // namespace ZOR
