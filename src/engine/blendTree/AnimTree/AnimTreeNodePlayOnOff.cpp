#include "engine/blendTree/AnimTree/AnimTreeNodePlayOnOff.h"

namespace ZOR
{
AnimTreeNodePlayOnOff_Template::~AnimTreeNodePlayOnOff_Template()
{
    delete m_onNode;
    delete m_offNode;
}

BlendTreeNode<AnimTreeResult>* AnimTreeNodePlayOnOff_Template::createNode() const
{
    return AnimTreeNodePlayOnOff::CreateNewObjectStatic();
}

void AnimTreeNodePlayOnOff_Template::onTemplateDelete()
{
    BlendTreeNodeTemplate<AnimTreeResult>::onTemplateDelete();
    if (m_onNode != nullptr)
        m_onNode->onTemplateDelete();
    if (m_offNode != nullptr)
        m_offNode->onTemplateDelete();
}

void AnimTreeNodePlayOnOff_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeTemplate");
    BlendTreeNodeTemplate<AnimTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeTemplate");
    serializer->SerializeObject("onNode", m_onNode, nullptr, flags);
    serializer->SerializeObject("offNode", m_offNode, nullptr, flags);
    if (serializer->OpenGroup("switchOnAnim"))
    {
        m_switchOnAnim.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("switchOffAnim"))
    {
        m_switchOffAnim.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("criteria", m_criteria, flags);
}

AnimTreeNodePlayOnOff::~AnimTreeNodePlayOnOff()
{
    if (m_loadedInPlace)
        return;
    delete m_onNode;
    delete m_offNode;
}

void AnimTreeNodePlayOnOff::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNode");
    serializer->CloseGroupSuper("BlendTreeNode");
    serializer->SerializeObject("onNode", m_onNode, nullptr, flags);
    serializer->SerializeObject("offNode", m_offNode, nullptr, flags);
    if (serializer->OpenGroup("switchOffAnim"))
    {
        m_switchOffAnim.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("switchOnAnim"))
    {
        m_switchOnAnim.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("criteria", m_criteria, flags);
}

void AnimTreeNodePlayOnOff::createFromTemplate(const Template* nodeTemplate)
{
    BlendTreeNode<AnimTreeResult>::createFromTemplate(nodeTemplate);
    const AnimTreeNodePlayOnOff_Template* t = getOnOffTemplate();
    if (t == nullptr)
        return;
    auto make = [](const BlendTreeNodeTemplate<AnimTreeResult>* childTemplate)
    {
        BlendTreeNode<AnimTreeResult>* child = childTemplate != nullptr ? childTemplate->createNode() : nullptr;
        if (child != nullptr)
            child->createFromTemplate(childTemplate);
        return child;
    };
    m_onNode = make(t->m_onNode);
    m_offNode = make(t->m_offNode);
    m_switchOffAnim.createFromTemplate(&t->m_switchOffAnim);
    m_switchOnAnim.createFromTemplate(&t->m_switchOnAnim);
    m_criteria.resize(t->m_criteria.size());
}

void AnimTreeNodePlayOnOff::init(BlendTreeInitDataBase* initData, const Template* nodeTemplate)
{
    BlendTreeNode<AnimTreeResult>::init(initData, nodeTemplate);
    m_loadedInPlace = static_cast<BlendTreeInitData<AnimTreeResult>*>(initData)->m_loadedInPlace;
    const AnimTreeNodePlayOnOff_Template* t = getOnOffTemplate();
    if (t == nullptr)
        return;
    if (initData->m_inputs != nullptr)
        for (u32 i = 0; i < m_criteria.size() && i < t->m_criteria.size(); ++i)
            m_criteria[i].init(t->m_criteria[i], *initData->m_inputs);
    if (m_onNode != nullptr && t->m_onNode != nullptr)
        m_onNode->init(initData, t->m_onNode);
    if (m_offNode != nullptr && t->m_offNode != nullptr)
        m_offNode->init(initData, t->m_offNode);
    m_switchOffAnim.init(initData, &t->m_switchOffAnim);
    m_switchOnAnim.init(initData, &t->m_switchOnAnim);
}

void AnimTreeNodePlayOnOff::free()
{
    m_childResult.clearMemory();
    if (m_onNode != nullptr)
        m_onNode->free();
    if (m_offNode != nullptr)
        m_offNode->free();
}

void AnimTreeNodePlayOnOff::onLoadResource(BlendTreeLoadResourceBase* data)
{
    if (m_onNode != nullptr)
        m_onNode->onLoadResource(data);
    if (m_offNode != nullptr)
        m_offNode->onLoadResource(data);
    m_switchOffAnim.onLoadResource(data);
    m_switchOnAnim.onLoadResource(data);
}

void AnimTreeNodePlayOnOff::onBecomeActive(const InputList& inputs)
{
    const bool on = Criteria::matchCriteria(m_criteria, inputs);
    m_state = on ? PlayOnOffState_On : PlayOnOffState_Off;
    activate(on ? m_onNode : m_offNode, inputs);
}

void AnimTreeNodePlayOnOff::setActiveAnim(const InputList& inputs)
{
    const bool on = Criteria::matchCriteria(m_criteria, inputs);
    switch (m_state)
    {
    case PlayOnOffState_Off:
        if (on)
        {
            m_switchOnAnim.setReverse(false);
            m_switchOnAnim.onBecomeActive(inputs);
            m_state = PlayOnOffState_TurningOn;
        }
        break;
    case PlayOnOffState_On:
        if (!on)
        {
            m_switchOffAnim.setReverse(false);
            m_switchOffAnim.onBecomeActive(inputs);
            m_state = PlayOnOffState_TurningOff;
        }
        break;
    case PlayOnOffState_TurningOn:
        // Forwards towards On, backwards towards Off.
        m_switchOnAnim.setReverse(!on);
        break;
    case PlayOnOffState_TurningOff:
        // Forwards towards Off, backwards towards On.
        m_switchOffAnim.setReverse(on);
        break;
    }
}

void AnimTreeNodePlayOnOff::updateLocalResult(f32 dt, const InputList& inputs, AnimTreeResult& result)
{
    switch (m_state)
    {
    case PlayOnOffState_On:
        if (m_onNode != nullptr)
            m_onNode->updateResult(dt, inputs, &result);
        break;
    case PlayOnOffState_Off:
        if (m_offNode != nullptr)
            m_offNode->updateResult(dt, inputs, &result);
        break;
    case PlayOnOffState_TurningOn:
        m_switchOnAnim.updateResult(dt, inputs, &result);
        if (result.m_isFinished)
        {
            const bool back = m_switchOnAnim.getIsReversed();
            m_state = back ? PlayOnOffState_Off : PlayOnOffState_On;
            activate(back ? m_offNode : m_onNode, inputs);
        }
        break;
    case PlayOnOffState_TurningOff:
        m_switchOffAnim.updateResult(dt, inputs, &result);
        if (result.m_isFinished)
        {
            const bool back = m_switchOffAnim.getIsReversed();
            m_state = back ? PlayOnOffState_On : PlayOnOffState_Off;
            activate(back ? m_onNode : m_offNode, inputs);
        }
        break;
    }
}

void AnimTreeNodePlayOnOff::updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result)
{
    static_cast<AnimTreeResult*>(result)->m_playingNodes.push_back(this);
    setActiveAnim(inputs);
    m_childResult.clear();
    updateLocalResult(dt, inputs, m_childResult);
    static_cast<AnimTreeResult*>(result)->updateBlend(&m_childResult, true, true, 1.0f);
}

void AnimTreeNodePlayOnOff::getPlayingNodes(const InputList& inputs, NodeList& playingNodes)
{
    const bool on = Criteria::matchCriteria(m_criteria, inputs);
    BlendTreeNode<AnimTreeResult>* part = nullptr;
    if (m_state == (on ? PlayOnOffState_On : PlayOnOffState_Off))
        part = on ? m_onNode : m_offNode;
    else if (on)
        part = m_state == PlayOnOffState_TurningOff ? &m_switchOffAnim : &m_switchOnAnim;
    else
        part = m_state == PlayOnOffState_TurningOn ? &m_switchOnAnim : &m_switchOffAnim;
    if (part != nullptr)
        part->getPlayingNodes(inputs, playingNodes);
    playingNodes.push_back(this);
}
} // namespace ZOR
