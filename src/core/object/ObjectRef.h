#pragma once

#include "core/types.h"

// Handles to engine objects. Code keeps an ObjectRef instead of a pointer: a
// handle resolves to its object while the object lives and to null once it is
// destroyed, because every id-server slot carries a generation that changes
// when the slot is reused.
//
// Handle bits: 0-3 engine thread index of the slot table, 4-23 slot index,
// 24-31 generation of the slot when the handle was made. Handle 0 names no
// object. Handles compare by value alone.

namespace ZOR
{
class BaseObject;
class Actor;

class ObjectRef
{
public:
    static constexpr u32 ThreadBits = 0xFu;
    static constexpr u32 SlotShift = 4;
    static constexpr u32 SlotMask = 0xFFFFFu;
    static constexpr u32 GenerationShift = 24;

    // The handle that names no object (all zero).
    static const ObjectRef InvalidRef;

    constexpr ObjectRef() = default;
    constexpr ObjectRef(BaseObject* object, u32 handle) : m_object(object), m_handle(handle) {}
    explicit constexpr ObjectRef(u32 handle) : m_handle(handle) {}

    constexpr u32 getValue() const { return m_handle; }
    // A handle read from data: the cached address is dropped.
    constexpr void setValue(u32 handle)
    {
        m_handle = handle;
        m_object = nullptr;
    }
    constexpr bool isValid() const { return m_handle != 0; }
    constexpr void invalidate()
    {
        m_handle = 0;
        m_object = nullptr;
    }

    constexpr u32 getThreadIndex() const { return m_handle & ThreadBits; }
    constexpr u32 getSlot() const { return (m_handle >> SlotShift) & SlotMask; }
    constexpr u32 getGeneration() const { return m_handle >> GenerationShift; }

    // The object the handle names, or null when it is 0, stale or names no
    // slot of the id server. Takes no lock.
    BaseObject* getObject() const;

    constexpr bool operator==(const ObjectRef& other) const { return m_handle == other.m_handle; }
    constexpr bool operator!=(const ObjectRef& other) const { return m_handle != other.m_handle; }
    constexpr bool operator<(const ObjectRef& other) const { return m_handle < other.m_handle; }

    BaseObject* m_object = nullptr; // the address given at registration; never used to resolve
    u32 m_handle = 0;
};

// The same handle, for actors.
class ActorRef : public ObjectRef
{
public:
    // Class id of "Actor" (the name hash of the class name).
    static constexpr u32 ActorClassCRC = 0x97CA628Bu;

    constexpr ActorRef() = default;
    constexpr ActorRef(const ObjectRef& ref) : ObjectRef(ref) {}
    constexpr ActorRef(BaseObject* object, u32 handle) : ObjectRef(object, handle) {}
    explicit constexpr ActorRef(u32 handle) : ObjectRef(handle) {}

    // The actor the handle names, or null when the handle is stale or names
    // an object that is not an actor. (A template only so that the actor's
    // classes need not be known where this header is included.)
    template <typename A = Actor, typename B = BaseObject>
    A* getActor() const
    {
        B* object = getObject();
        if (!object || !object->IsClassCRC(ActorClassCRC))
            return nullptr;
        return static_cast<A*>(object);
    }
};
} // namespace ZOR
