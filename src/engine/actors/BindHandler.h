#pragma once

#include "core/container/vector.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"

// The list of the actors bound to one actor (the owner) and the coordinate
// rules between the owner's frame (its root, a bone of its skeletal
// animation or one of its procedural bones) and the children's offsets.
// Children are held by object reference and resolved at every walk, so a
// child destroyed without detaching is skipped, never dereferenced.

namespace ZOR
{
class Actor;
class Bind;
class Transform3d;

class BindHandler
{
public:
    using ChildList = vector<ObjectRef, MemoryId::mId_Vector>;

    void setOwner(Actor* owner) { m_owner = owner; }
    Actor* getOwner() const { return m_owner; }
    const ChildList& getChildren() const { return m_children; }

    // Attaches the child (its bind in force names the owner), binds its update
    // entry under the owner's, then moves and places it.
    void addChild(Actor* child, bool updateChildren);
    // Detaches the child: its entry goes (the last one takes its place), its
    // bind loses the parent reference, its update entry is unbound.
    void removeChild(Actor* child);
    // Detaches every live child and empties the list.
    void clear();
    // Children whose bind asks for it are asked to destroy themselves.
    void requestChildrenDestruction();
    // Moves every live child and grows the owner's 3D box by theirs.
    void update();
    // Grows the owner's 3D box by the live children's boxes.
    void growAABB();
    void onSceneActive();
    void onSceneInactive();
    void replaceReinitDataByCurrent();

    // Moves the child from its bind (and, recursively, its own children).
    void updateWorldCoordinates(Actor* child, Bind* bind, bool recursive);
    // Places the child's world initial transform from the owner's initial frame.
    void computeInitialTransform(Actor* child);

    // Coordinate rules of a bind whose parent is the owner. Each returns
    // false (outputs untouched) when the frame is not available.
    bool computeWorldCoordinates(const Bind* bind, const Vec3d& localPos, f32 localAngle, Vec3d& worldPos,
                                 f32& worldAngle) const;
    bool computeLocalCoordinates(const Bind* bind, const Vec3d& worldPos, f32 worldAngle, Vec3d& localPos,
                                 f32& localAngle) const;
    bool computeWorldInitialCoordinates(const Bind* bind, const Vec3d& localPos, f32 localAngle, Vec3d& worldPos,
                                        f32& worldAngle) const;
    bool computeLocalInitialCoordinates(const Bind* bind, const Vec3d& worldPos, f32 worldAngle, Vec3d& localPos,
                                        f32& localAngle) const;
    // Position and angle of the frame in force.
    bool getTransform(const Bind* bind, Vec3d& pos, f32& angle) const;
    // The owner's initial frame as a matrix and translation.
    bool getInitialTransform(const Bind* bind, Transform3d& out) const;

private:
    Actor* m_owner = nullptr;
    ChildList m_children;
};
} // namespace ZOR
