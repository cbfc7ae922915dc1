#pragma once

#include "engine/sequenceplayer/seq_utilities/SequenceFactSource.h"
#include "gameplay/AI/BTs/Blackboard.h"

// The blackboard of a sequence player: the facts its gotos test. Objects of
// the game write facts into it; the player reads them through the fact
// interface.

namespace ZOR
{
class SequenceBlackboard : public SequenceFactSource
{
public:
    // The creator installed on the sequence players.
    static SequenceFactSource* create();

    bool getFactKind(const StringID& name, u32& kind) const override;
    bool getFact(const StringID& name, bool& value) const override { return m_blackboard.getFact(name, value); }
    bool getFact(const StringID& name, i32& value) const override { return m_blackboard.getFact(name, value); }
    bool getFact(const StringID& name, u32& value) const override { return m_blackboard.getFact(name, value); }
    bool getFact(const StringID& name, f32& value) const override { return m_blackboard.getFact(name, value); }
    bool getFact(const StringID& name, StringID& value) const override { return m_blackboard.getFact(name, value); }
    bool getFact(const StringID& name, Vec2d& value) const override { return m_blackboard.getFact(name, value); }
    bool getFact(const StringID& name, Vec3d& value) const override { return m_blackboard.getFact(name, value); }

    Blackboard& getBlackboard() { return m_blackboard; }

private:
    Blackboard m_blackboard;
};
} // namespace ZOR
