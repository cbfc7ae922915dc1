#pragma once

#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The facts a sequence player's timeline reads (the conditions of gotos) and
// the behaviour-tree nodes its events run: the player's own tree with its
// blackboard, which lives in the gameplay layer, seen through this narrow
// interface. The gameplay layer installs the function that makes one for
// each player.

namespace ZOR
{
class Actor;
class IRTTIObject;

class SequenceFactSource
{
public:
    // Kind tags of facts.
    enum Kind : u32
    {
        Kind_None = 0,
        Kind_Bool = 1,
        Kind_Int = 2,
        Kind_UInt = 3,
        Kind_Float = 4,
        Kind_StringID = 5,
        Kind_Vector = 6,
    };

    virtual ~SequenceFactSource() = default;

    // The kind tag of the fact of that name; false when there is none.
    virtual bool getFactKind(const StringID& name, u32& kind) const = 0;
    // Each read succeeds only when the fact exists with the kind of the value.
    virtual bool getFact(const StringID& name, bool& value) const = 0;
    virtual bool getFact(const StringID& name, i32& value) const = 0;
    virtual bool getFact(const StringID& name, u32& value) const = 0;
    virtual bool getFact(const StringID& name, f32& value) const = 0;
    virtual bool getFact(const StringID& name, StringID& value) const = 0;
    virtual bool getFact(const StringID& name, Vec2d& value) const = 0;
    virtual bool getFact(const StringID& name, Vec3d& value) const = 0;

    // The tree's nodes. A node made from a node template (owned by the
    // caller; null when the template makes none); the tree's actor; a node's
    // initialisation on the tree, its activation (becoming active, then
    // activated), its update and its deactivation (deactivated, then
    // inactive). Without a tree they do nothing.
    virtual IRTTIObject* createNode(const IRTTIObject* nodeTemplate)
    {
        (void)nodeTemplate;
        return nullptr;
    }
    virtual void setTreeActor(Actor* actor) { (void)actor; }
    virtual void initNode(IRTTIObject* node, const IRTTIObject* nodeTemplate)
    {
        (void)node;
        (void)nodeTemplate;
    }
    virtual void activateNode(IRTTIObject* node) { (void)node; }
    virtual void updateNode(IRTTIObject* node, f32 dt)
    {
        (void)node;
        (void)dt;
    }
    virtual void deactivateNode(IRTTIObject* node) { (void)node; }
};

using SequenceFactSourceCreator = SequenceFactSource* (*)();
} // namespace ZOR
