#pragma once

#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/events/Event.h"

// What the game's own event classes share.
//
// Every class declares its identity with ZOR_DECLARE_OBJECT_CHILD_RTTI
// (classes that data may hold, registered in the "Event" factory) or
// ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY (classes only code creates), and
// its payload with ZOR_DECLARE_SERIALIZE: SerializeImpl visits the base's
// fields (for Event, the sender under 0xC0 only), then its own in declaration
// order, without names. Fields that are not serialized are runtime fields:
// senders set them, receivers of queries fill them, and an event read from
// data or cloned has them at their constructor defaults.
//
// Payload conventions: a bool takes 4 bytes; an enum is an i32; id fields
// default to the invalid id and index fields that can name nothing to
// 0xFFFFFFFF.

namespace ZOR
{
class CSerializerObject;

// A payload bool that decides whether the fields after it are visited: visits
// the value and returns it, so the caller's test always uses the value just
// read (false when the read failed) or the one written. A describing pass
// visits every field, whatever the value.
[[nodiscard]] bool serializeConditionSwitch(CSerializerObject* serializer, bool& value);

// The C++ base of the game's events that keep an activator of their own (the
// target of an order, the hitter, the object that made a noise): a runtime
// reference, null by default, that getActivator returns and setActivator
// stores. It has no class identity: the classes deriving from it name Event
// as their identity base.
class EventWithOwnActivator : public Event
{
public:
    ObjectRef getActivator() const override { return m_activator; }
    void setActivator(ObjectRef activator) override { m_activator = activator; }

protected:
    ObjectRef m_activator = ObjectRef::InvalidRef; // runtime
};
} // namespace ZOR
