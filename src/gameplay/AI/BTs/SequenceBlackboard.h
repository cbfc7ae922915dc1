#pragma once

#include "engine/sequenceplayer/seq_utilities/SequenceFactSource.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/AI/BTs/Blackboard.h"

// The behaviour tree of a sequence player, made without template for the
// player's actor: its blackboard holds the facts the gotos test (objects of
// the game write them; the player reads them through the fact interface),
// and the behaviour-tree events run their nodes on it.

namespace ZOR
{
class SequenceBlackboard : public SequenceFactSource
{
public:
    // The creator installed on the sequence players.
    static SequenceFactSource* create();

    bool getFactKind(const StringID& name, u32& kind) const override;
    bool getFact(const StringID& name, bool& value) const override { return facts().getFact(name, value); }
    bool getFact(const StringID& name, i32& value) const override { return facts().getFact(name, value); }
    bool getFact(const StringID& name, u32& value) const override { return facts().getFact(name, value); }
    bool getFact(const StringID& name, f32& value) const override { return facts().getFact(name, value); }
    bool getFact(const StringID& name, StringID& value) const override { return facts().getFact(name, value); }
    bool getFact(const StringID& name, Vec2d& value) const override { return facts().getFact(name, value); }
    bool getFact(const StringID& name, Vec3d& value) const override { return facts().getFact(name, value); }

    // A node of a behaviour-tree node template (createBTNode, then
    // createFromTemplate without tree template); null for anything else.
    IRTTIObject* createNode(const IRTTIObject* nodeTemplate) override;
    void setTreeActor(Actor* actor) override { m_tree.setActor(actor); }
    void initNode(IRTTIObject* node, const IRTTIObject* nodeTemplate) override;
    void activateNode(IRTTIObject* node) override;
    void updateNode(IRTTIObject* node, f32 dt) override;
    void deactivateNode(IRTTIObject* node) override;

    Blackboard& getBlackboard() { return m_tree.getBlackboard(); }
    BehaviorTree& getTree() { return m_tree; }

private:
    const Blackboard& facts() const { return m_tree.getBlackboard(); }

    BehaviorTree m_tree;
};
} // namespace ZOR
