#pragma once

#include "engine/animation3D/Animation3DPlayerNode.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeResult.h"
#include "engine/blendTree/BlendTreeNode.h"

// The leaf of a 3D animation tree that plays one entry of the owner's 3D
// animation set: its player node keeps the time, every update advances it,
// and the leaf writes one entry (clip, time, weight, wrapped flag, the user
// properties of the current frame) into the result. A cursor input places
// the time directly; one named "frameStartOffset" instead sets where the
// entry starts on activation, the cursor then moving one length per length
// in seconds whatever the play rate. A play-rate input sets the speed.
//
// All 3D play-anim leaves share one scratch result entry: 3D trees are
// updated from one thread at a time.

namespace ZOR
{
class Animation3DTreeNodePlayAnim_Template : public BlendTreeNodeTemplate<Animation3DTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Animation3DTreeNodePlayAnim_Template, BlendTreeNodeTemplate<Animation3DTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<Animation3DTreeResult>* createNode() const override;

    // Cooked, in order (after the node name).
    StringID m_animName = StringID(StringID::InvalidId);
    ProceduralInputData m_cursorInput;
    ProceduralInputData m_playRateInput;
    f32 m_weight = 1.0f;
};

class Animation3DTreeNodePlayAnim : public BlendTreeNode<Animation3DTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Animation3DTreeNodePlayAnim, BlendTreeNode<Animation3DTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    ~Animation3DTreeNodePlayAnim() override;

    // Takes the load data's 3D animation set and selects the named entry
    // (none for an invalid name; an unknown name leaves the entry as it
    // was); a cursor input makes the time follow the cursor.
    void onLoadResource(BlendTreeLoadResourceBase* data) override;
    // Releases the player node's property lists.
    void free() override;
    void updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result) override;
    void onBecomeActive(const InputList& inputs) override;
    // True when the entry is named and the set is there.
    bool validate() const override;
    virtual void setCursorPos(f32 dt, const InputList& inputs);
    virtual void setPlayRate(f32 dt, const InputList& inputs);

    const Animation3DTreeNodePlayAnim_Template* getPlayAnimTemplate() const
    {
        return static_cast<const Animation3DTreeNodePlayAnim_Template*>(m_nodeTemplate);
    }

    Animation3DPlayerNode m_playerNode;

private:
    bool isFrameStartOffset() const;
};
} // namespace ZOR
