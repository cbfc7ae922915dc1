#pragma once

#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// The keys of a switch that changes over an event's local time: each key
// sets the switch to its value from its frame on. The list keeps its keys in
// the order they were read or added (its users expect increasing frames);
// every key gets a number unique within the list when read or added.
//
// The value at a frame (applied by the users): walk the keys in order, stop
// at the first key whose frame is past the frame asked, and take the value
// of the last key passed; without one the user's default applies.

namespace ZOR
{
class BoolEventList
{
    ZOR_DECLARE_SERIALIZE_STRUCT(BoolEventList)

public:
    struct BoolEvent
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(BoolEvent)

    public:
        u32 m_id = 0; // not serialized
        bool m_value = false;
        i32 m_frame = 0;
    };

    // Appends a key with the next number (keys are not sorted).
    void addKey(int frame, bool value, bool unused = false);
    void clear();
    u32 size() const { return m_keys.size(); }
    // The key at index; the caller keeps index below size().
    const BoolEvent& getAt(unsigned index) const { return m_keys[index]; }
    // Keys at pos or later move later by length.
    void insertTimeAtPos(int pos, int length);
    // Keys in [pos, pos + length) go; later keys move back by length.
    void removeTimeAtPos(int pos, int length);

    // The value of the last key at or before frame, walking in list order
    // and stopping at the first later key; false when no key applies.
    bool getValueAt(int frame, bool& value) const;

    u32 getNextId() const { return m_nextId; }

private:
    vector<BoolEvent, MemoryId::mId_Vector> m_keys;
    u32 m_nextId = 0;
};
} // namespace ZOR
