#pragma once

#include "core/object/IRTTIObject.h"
#include "core/object/ObjectRef.h"

// The base of every message objects exchange. A sender builds the event
// (usually on its stack), fills it and hands it to one receiver or to every
// listener (EventManager::broadcastEvent); receivers recognise it by its class
// id. The cooked payload and the event catalogue come with the event model.

namespace ZOR
{
class Event : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Event, IRTTIObject)

public:
    Event() = default;
    ~Event() override = default;

    // The object that caused the event; the base stores none.
    virtual ObjectRef getActivator() const { return ObjectRef::InvalidRef; }
    virtual void setActivator(ObjectRef) {}
    // Whether the event is re-sent while a checkpoint is restored.
    virtual bool getFromRetriggerOnCheckpoint() const { return false; }
    virtual void setFromRetriggerOnCheckpoint(bool) {}
    // Whether the class is forwarded through the global event forwarder.
    virtual bool isNetworkedEventClass() const { return false; }

    // An event member has no object name in descriptions.
    static const char* getObjName() { return nullptr; }

    ObjectRef getSender() const { return m_sender; }
    void setSender(ObjectRef sender) { m_sender = sender; }

protected:
    ObjectRef m_sender = ObjectRef::InvalidRef;
};
} // namespace ZOR
