#pragma once

#include "core/object/IRTTIObject.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"

// Root of placed and world objects (pickables, scenes, worlds, polylines).
// Each one is registered in the id server while it lives, so that others
// refer to it by ObjectRef instead of by pointer.

namespace ZOR
{
class BaseObject : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BaseObject, IRTTIObject)

public:
    // Object kind of a plain BaseObject; subclasses set their own.
    static constexpr u32 DefaultObjectKind = 11;

    // Registers the object in the id server on the calling thread's slot
    // table (when an id server exists) and keeps the reference.
    BaseObject();
    // Takes a new reference of its own; the kind is copied.
    BaseObject(const BaseObject& other);
    // Keeps its own reference; the kind is copied.
    BaseObject& operator=(const BaseObject& other);
    // Unregisters the reference when it is not 0.
    ~BaseObject() override;

    const ObjectRef& getRef() const { return m_ref; }
    u32 getObjectKind() const { return m_objectKind; }
    void setObjectKind(u32 kind) { m_objectKind = kind; }

protected:
    // Drops the reference without telling the id server (an object that must
    // not unregister, or one whose id server is already gone).
    void forgetRef() { m_ref = ObjectRef(); }

private:
    void registerInIdServer();

    ObjectRef m_ref;
    u32 m_objectKind = DefaultObjectKind;
};
} // namespace ZOR
