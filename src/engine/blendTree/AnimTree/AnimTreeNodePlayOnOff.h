#pragma once

#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnim.h"

// Switches between an "on" and an "off" sub-tree by one list of criteria,
// through a switch-on or switch-off animation. When the criteria flip back
// while a switching animation plays, that animation plays backwards from
// where it is instead of starting the other one.

namespace ZOR
{
enum PlayOnOffState : u32
{
    PlayOnOffState_On = 0,
    PlayOnOffState_Off = 1,
    PlayOnOffState_TurningOn = 2,
    PlayOnOffState_TurningOff = 3,
};

class AnimTreeNodePlayOnOff_Template : public BlendTreeNodeTemplate<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodePlayOnOff_Template, BlendTreeNodeTemplate<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    AnimTreeNodePlayOnOff_Template() = default;
    AnimTreeNodePlayOnOff_Template(const AnimTreeNodePlayOnOff_Template&) = delete;
    AnimTreeNodePlayOnOff_Template& operator=(const AnimTreeNodePlayOnOff_Template&) = delete;
    ~AnimTreeNodePlayOnOff_Template() override;

    BlendTreeNode<AnimTreeResult>* createNode() const override;
    void onTemplateDelete() override;

    BlendTreeNodeTemplate<AnimTreeResult>* m_onNode = nullptr;
    BlendTreeNodeTemplate<AnimTreeResult>* m_offNode = nullptr;
    AnimTreeNodePlayAnim_Template m_switchOnAnim;
    AnimTreeNodePlayAnim_Template m_switchOffAnim;
    CriteriaDescList m_criteria;
};

class AnimTreeNodePlayOnOff : public BlendTreeNode<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodePlayOnOff, BlendTreeNode<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    AnimTreeNodePlayOnOff() = default;
    AnimTreeNodePlayOnOff(const AnimTreeNodePlayOnOff&) = delete;
    AnimTreeNodePlayOnOff& operator=(const AnimTreeNodePlayOnOff&) = delete;
    ~AnimTreeNodePlayOnOff() override;

    void createFromTemplate(const Template* nodeTemplate) override;
    void init(BlendTreeInitDataBase* initData, const Template* nodeTemplate) override;
    void free() override;
    void onLoadResource(BlendTreeLoadResourceBase* data) override;
    void getPlayingNodes(const InputList& inputs, NodeList& playingNodes) override;
    void updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result) override;
    void onBecomeActive(const InputList& inputs) override;

    // Moves between the states for the criteria of this update.
    void setActiveAnim(const InputList& inputs);
    // Evaluates what the state plays into result.
    void updateLocalResult(f32 dt, const InputList& inputs, AnimTreeResult& result);

    BlendTreeNode<AnimTreeResult>* m_onNode = nullptr;
    BlendTreeNode<AnimTreeResult>* m_offNode = nullptr;
    AnimTreeNodePlayAnim m_switchOnAnim;
    AnimTreeNodePlayAnim m_switchOffAnim;
    CriteriaList m_criteria;
    AnimTreeResult m_childResult;
    PlayOnOffState m_state = PlayOnOffState_Off;
    bool m_loadedInPlace = false;

private:
    const AnimTreeNodePlayOnOff_Template* getOnOffTemplate() const
    {
        return static_cast<const AnimTreeNodePlayOnOff_Template*>(m_nodeTemplate);
    }
    static void activate(BlendTreeNode<AnimTreeResult>* node, const InputList& inputs)
    {
        if (node != nullptr)
            node->onBecomeActive(inputs);
    }
};
} // namespace ZOR
