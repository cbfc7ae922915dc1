#pragma once

#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// A physics shape that level design edits per placed object (a box, a
// polygon or a circle), owned by the component that embeds it. Cooked only
// in the object's own placed or cooked data, as a polymorphic shape of the
// "shapes" factory.

namespace ZOR
{
class Actor;
class ActorComponent;
class PhysShape;

class EditableShape
{
    ZOR_DECLARE_SERIALIZE_STRUCT(EditableShape)

public:
    EditableShape() = default;
    ~EditableShape();
    EditableShape(const EditableShape&) = delete;
    EditableShape& operator=(const EditableShape&) = delete;

    // Binds the shape to the actor. A box, polygon or circle given is copied
    // into a new shape of its class (the previous one is deleted); a shape
    // of another class changes nothing. Without a shape and without one yet,
    // a box of extent (1, 1).
    void initialize(Actor* actor, const PhysShape* shape);
    // Takes the owner's actor when none is set.
    void onBecomeActive(ActorComponent* owner);
    void onBecomeInactive(ActorComponent*) {}

    PhysShape* getShape() const { return m_shape; }
    Actor* getActor() const { return m_actor; }

private:
    PhysShape* m_shape = nullptr; // owned
    Actor* m_actor = nullptr;
};
} // namespace ZOR
