#pragma once

#include "core/object/IRTTIObject.h"
#include "core/object/ObjectRef.h"

// The base of every message objects exchange. A sender builds the event
// (usually on its stack), fills it and hands it to one receiver (an actor's
// onEvent) or to every listener (EventManager::broadcastEvent); receivers
// recognise it by its class id (IsClassCRC, integer compares only), read what
// they need and, for a query, write their answer into it. Receivers never keep
// a pointer to a delivered event.
//
// Events are also data: templates and scenes hold prototype events created
// from their class id by the event factory, copied for each use by a binary
// clone (cloneEvent in EventFactory.h).
//
// Payload of every event class (SerializeImpl): the base part, the sender,
// present in loading (0x40) and archive-writing (0x80) passes only; then the
// class's own fields in declaration order, with no field names.

namespace ZOR
{
class Event : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(Event, IRTTIObject, 0x2E0A36E9u)
    ZOR_DECLARE_SERIALIZE()

public:
    Event() = default;
    ~Event() override = default;

    // The object that caused the event; the base stores none.
    virtual ObjectRef getActivator() const { return ObjectRef::InvalidRef; }
    virtual void setActivator(ObjectRef) {}
    // Whether the event is re-sent while a checkpoint is restored; the base
    // stores no flag.
    virtual bool getFromRetriggerOnCheckpoint() const { return false; }
    virtual void setFromRetriggerOnCheckpoint(bool) {}
    // Whether the class is forwarded through the global event forwarder.
    virtual bool isNetworkedEventClass() const { return false; }

    // An event member has no object name in descriptions.
    static const char* getObjName() { return nullptr; }

    const ObjectRef& getSender() const { return m_sender; }
    void setSender(ObjectRef sender) { m_sender = sender; }

protected:
    // A 32-bit enumeration field of a payload, with no field name; in
    // description mode the values 0 to valueCount - 1 are listed, unnamed.
    template <typename E>
    static void serializeEnum(CSerializerObject* serializer, E& value, i32 valueCount)
    {
        i32 raw = static_cast<i32>(value);
        serializeEnumValue(serializer, raw, valueCount);
        value = static_cast<E>(raw);
    }
    static void serializeEnumValue(CSerializerObject* serializer, i32& value, i32 valueCount);

    ObjectRef m_sender = ObjectRef::InvalidRef;
};
} // namespace ZOR
