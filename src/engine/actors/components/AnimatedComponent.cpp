#include "engine/actors/components/AnimatedComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/IUpdateAnimInputCriteria.h"
#include "engine/animation/SubAnimFrameInfo.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/blendTree/AnimTree/AnimTreeLoadResource.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/TriggerEvents.h"

#include <cstring>

namespace ZOR
{
namespace
{
const StringID& invalidName()
{
    static const StringID s_invalid;
    return s_invalid;
}

StringID nodeName(const BlendTreeNode<AnimTreeResult>* node)
{
    if (node == nullptr || node->getTemplate() == nullptr)
        return StringID();
    return node->getTemplate()->m_nodeName;
}

u32 bitsOf(f32 value)
{
    u32 bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}
} // namespace

// ---------------------------------------------------------------- component

AnimatedComponent::~AnimatedComponent()
{
    BlendTreeInstanceImage<AnimTree>::destroyInstance(m_tree);
    m_tree = nullptr;
}

const AnimatedComponent_Template* AnimatedComponent::getAnimatedTemplate() const
{
    return getTemplateAs<AnimatedComponent_Template>();
}

void AnimatedComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    AnimLightComponent::onActorLoaded(kind);
    const AnimatedComponent_Template* tpl = getAnimatedTemplate();
    m_inputs.clear();
    if (tpl != nullptr)
    {
        for (const InputDesc& desc : tpl->m_inputDescs)
            m_inputs.push_back(Input(desc));
        BlendTreeInstanceImage<AnimTree>::destroyInstance(m_tree);
        m_tree = tpl->createTreeInstance();
        if (m_tree != nullptr)
        {
            BlendTreeInitData<AnimTreeResult> data;
            data.m_inputs = &m_inputs;
            data.m_loadedInPlace = true;
            m_tree->init(&data, &tpl->m_treeTemplate);
        }
    }
    if (m_actor != nullptr)
    {
        m_actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), this);
        m_actor->registerEvent(EventSetUintInput::GetClassCRCStatic(), this);
    }
}

void AnimatedComponent::onResourceLoaded()
{
    AnimLightComponent::onResourceLoaded();
    if (m_tree != nullptr)
    {
        AnimTreeLoadResource load;
        load.m_subAnimSet = &m_subAnimSet;
        m_tree->onLoadResource(&load);
    }
}

void AnimatedComponent::onActorClearComponents()
{
    // The tree's leaves point into the set the base clears.
    BlendTreeInstanceImage<AnimTree>::destroyInstance(m_tree);
    m_tree = nullptr;
    AnimLightComponent::onActorClearComponents();
}

void AnimatedComponent::onEvent(Event* event)
{
    AnimLightComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventSetFloatInput::GetClassCRCStatic()))
    {
        const EventSetFloatInput* set = static_cast<const EventSetFloatInput*>(event);
        setInputBits(findInputIndex(set->getInputId()), bitsOf(set->getValue()));
    }
    else if (event->IsClassCRC(EventSetUintInput::GetClassCRCStatic()))
    {
        const EventSetUintInput* set = static_cast<const EventSetUintInput*>(event);
        setInputBits(findInputIndex(set->getInputId()), set->getValue());
    }
}

// ---------------------------------------------------------------- inputs

u32 AnimatedComponent::findInputIndex(const StringID& name) const
{
    for (u32 i = 0; i < m_inputs.size(); ++i)
        if (m_inputs[i].getId() == name)
            return i;
    return NoInput;
}

void AnimatedComponent::setInputBits(u32 index, u32 bits)
{
    // Gameplay keeps NoInput for a name the tree does not declare.
    if (index >= m_inputs.size())
        return;
    m_inputs[index].setValue(bits);
}

void AnimatedComponent::setInput(const StringID& name, f32 value)
{
    setInputBits(findInputIndex(name), bitsOf(value));
}

void AnimatedComponent::setInput(const StringID& name, u32 value)
{
    setInputBits(findInputIndex(name), value);
}

void AnimatedComponent::setInputFromIndex(u32 index, f32 value)
{
    setInputBits(index, bitsOf(value));
}

void AnimatedComponent::setInputFromIndex(u32 index, u32 value)
{
    setInputBits(index, value);
}

// ---------------------------------------------------------------- requests

bool AnimatedComponent::setAnim(const StringID& name, u32 blendFrames, bool restart, u32 priority)
{
    if (m_directPlay != 0)
        return AnimLightComponent::setAnim(name, blendFrames, restart, priority);
    m_lastAnimSet = name;
    m_animToSet = name;
    m_restartNode = restart;
    return true;
}

void AnimatedComponent::setFirstAnim()
{
    StringID name = m_animToSet;
    const AnimatedComponent_Template* tpl = getAnimatedTemplate();
    if (!name.isValid())
        name = m_defaultAnim;
    if (!name.isValid() && tpl != nullptr)
        name = tpl->m_defaultAnim;
    if (!name.isValid() && m_tree != nullptr && !m_tree->m_nodes.empty())
        name = nodeName(m_tree->m_nodes[0]);
    if (!name.isValid() && (m_tree == nullptr || m_tree->m_nodes.empty()) && tpl != nullptr &&
        !tpl->m_treeTemplate.m_nodeTemplates.empty() && tpl->m_treeTemplate.m_nodeTemplates[0] != nullptr)
        name = tpl->m_treeTemplate.m_nodeTemplates[0]->m_nodeName;
    if (name.isValid())
        setAnim(name, 0xFFFFFFFFu, false, 0);
}

void AnimatedComponent::processAnim()
{
    if (m_directPlay != 0)
    {
        AnimLightComponent::processAnim();
        return;
    }
    if (!m_animToSet.isValid())
        return;
    if (m_tree != nullptr)
    {
        m_tree->m_requestedNode = m_animToSet;
        if (m_tree->m_activeNode != nullptr && (m_restartNode || nodeName(m_tree->m_activeNode) != m_animToSet))
            m_tree->m_restartActiveNode = true;
    }
    m_animToSet.invalidate();
    setFlag(Flag_AnimChanged, true);
}

void AnimatedComponent::resetTree()
{
    if (m_tree != nullptr)
        m_tree->m_restartActiveNode = true;
}

// ---------------------------------------------------------------- frame

bool AnimatedComponent::updateData(f32 dt)
{
    if (dt != 0.0f && m_inputUpdater != nullptr)
        m_inputUpdater->updateAnimInput();
    return AnimLightComponent::updateData(dt);
}

void AnimatedComponent::getResultSubAnimNames(const AnimTreeResult& result, NameList& names)
{
    for (const AnimTreeResultLeaf& leaf : result.m_resultLeaves)
    {
        const SubAnim* subAnim = leaf.m_frameInfo != nullptr ? leaf.m_frameInfo->getSubAnim() : nullptr;
        const SubAnim_Template* t = subAnim != nullptr ? subAnim->getTemplate() : nullptr;
        names.push_back(t != nullptr ? t->m_name : StringID());
    }
}

void AnimatedComponent::sendAnimChanged(const StringID& name)
{
    if (m_actor == nullptr)
        return;
    EventAnimChanged changed;
    changed.setAnim(name);
    m_actor->onEvent(&changed);
}

void AnimatedComponent::updateAnimTime(f32 dt)
{
    if (m_directPlay != 0 || m_tree == nullptr)
    {
        AnimLightComponent::updateAnimTime(dt);
        return;
    }
    m_prevSubAnimNames.clear();
    getResultSubAnimNames(m_tree->m_result, m_prevSubAnimNames);

    if (dt != 0.0f || m_frameInfos.empty())
    {
        m_tree->update(dt, m_inputs);
        // The blend decision belongs to the update that made it: on a paused
        // frame it is not applied again, which would restart the running
        // blend from its first pose on every such frame.
        if (m_tree->m_blendFrames != AnimTree::NoBlendDecision)
        {
            setCurrentBlendFrames(m_tree->m_blendFrames);
            if ((m_tree->m_transitionFlags & 1u) != 0)
                transfertTimeCursor(0);
        }
    }

    m_curSubAnimNames.clear();
    getResultSubAnimNames(m_tree->m_result, m_curSubAnimNames);
    for (u32 i = 0; i < m_prevSubAnimNames.size(); ++i)
    {
        bool stays = false;
        for (u32 j = 0; j < m_curSubAnimNames.size() && !stays; ++j)
            stays = m_curSubAnimNames[j] == m_prevSubAnimNames[i];
        if (!stays)
            sendAnimChanged(m_prevSubAnimNames[i]);
    }

    m_frameEvents.clear();
    resetSubAnimsToPlay();
    for (const AnimTreeResultLeaf& leaf : m_tree->m_result.m_resultLeaves)
    {
        if (leaf.m_frameInfo == nullptr)
            continue;
        addSubAnimToPlay(*leaf.m_frameInfo, leaf.m_weight, leaf.m_usePatches);
        if (leaf.m_useEvents)
            for (u32 e = 0; e < leaf.m_events.size(); ++e)
                m_frameEvents.push_back(leaf.m_events[e]);
    }
    commitSubAnimsToPlay();
}

void AnimatedComponent::transfertTimeCursor(u32 leafIndex)
{
    if (m_tree == nullptr || leafIndex >= m_tree->m_result.m_resultLeaves.size())
        return;
    SubAnimFrameInfo* cursor = m_tree->m_result.m_resultLeaves[leafIndex].m_frameInfo;
    const SubAnim* subAnim = cursor != nullptr ? cursor->getSubAnim() : nullptr;
    const SubAnim_Template* t = subAnim != nullptr ? subAnim->getTemplate() : nullptr;
    if (t == nullptr)
        return;
    cursor->m_curTime = cursor->getStart() + (t->m_stopTime - t->m_startTime) * m_tree->m_savedCursor;
}

void AnimatedComponent::resetCurTime(bool sendEvents)
{
    if (m_tree == nullptr)
        return;
    for (AnimTreeResultLeaf& leaf : m_tree->m_result.m_resultLeaves)
    {
        if (leaf.m_frameInfo == nullptr)
            continue;
        leaf.m_frameInfo->resetCurTime(0.0f);
        const SubAnim* subAnim = leaf.m_frameInfo->getSubAnim();
        if (sendEvents && subAnim != nullptr && subAnim->getTemplate() != nullptr)
            sendAnimChanged(subAnim->getTemplate()->m_name);
    }
}

// ---------------------------------------------------------------- queries

bool AnimatedComponent::isInTransition() const
{
    return m_tree != nullptr && m_tree->m_currentTransition != nullptr;
}

bool AnimatedComponent::isMainNodeFinished() const
{
    if (m_animToSet.isValid() || isInTransition())
        return false;
    if (m_tree != nullptr && !m_tree->m_nodes.empty())
        return m_tree->m_result.m_isFinished;
    return isSubAnimFinished();
}

bool AnimatedComponent::getIsLooped() const
{
    if (m_tree != nullptr && !m_tree->m_nodes.empty())
        return m_tree->m_result.m_isLooped;
    return AnimLightComponent::getIsLooped();
}

u32 AnimatedComponent::getNumAnims() const
{
    return m_tree != nullptr ? m_tree->m_nodes.size() : 0;
}

StringID AnimatedComponent::getAnimsName(u32 index) const
{
    if (m_tree == nullptr || index >= m_tree->m_nodes.size())
        return invalidName();
    return nodeName(m_tree->m_nodes[index]);
}

u32 AnimatedComponent::getNumAnimsPlaying() const
{
    return m_tree != nullptr ? m_tree->m_result.m_playingNodes.size() : 0;
}

StringID AnimatedComponent::getAnimsPlayingName(u32 index) const
{
    if (m_tree == nullptr || index >= m_tree->m_result.m_playingNodes.size())
        return invalidName();
    return nodeName(m_tree->m_result.m_playingNodes[index]);
}

bool AnimatedComponent::isNodeValid(const StringID& name) const
{
    return name.isValid() && m_tree != nullptr && m_tree->getNode(name) != nullptr;
}

f32 AnimatedComponent::getAnimDuration(const StringID& name) const
{
    const SubAnim* subAnim = m_subAnimSet.getSubAnim(name);
    const SubAnim_Template* t = subAnim != nullptr ? subAnim->getTemplate() : nullptr;
    return t != nullptr ? t->m_stopTime - t->m_startTime : 0.0f;
}

// ---------------------------------------------------------------- template

AnimatedComponent_Template::AnimatedComponent_Template()
{
    m_useBase = true;
}

AnimatedComponent_Template::~AnimatedComponent_Template()
{
    delete m_treeImage;
    m_treeImage = nullptr;
}

void AnimatedComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AnimLightComponent_Template");
    AnimLightComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AnimLightComponent_Template");
    if (serializer->meetsConditionFlags(flags, 0xC0))
    {
        serializer->Serialize("inputs", m_inputDescs, flags);
        if (serializer->OpenGroup("tree"))
        {
            m_treeTemplate.Serialize(serializer, flags);
            serializer->CloseGroup();
        }
    }
    serializer->endMeetsConditionFlags();
}

void AnimatedComponent_Template::onTemplateLoaded(bool keep)
{
    AnimLightComponent_Template::onTemplateLoaded(keep);
    m_treeLinked = m_treeTemplate.onTemplateLoaded(Path());
    delete m_treeImage;
    m_treeImage = new BlendTreeInstanceImage<AnimTree>();
    m_treeImage->build(m_treeTemplate);
}

void AnimatedComponent_Template::onTemplateDelete(bool keep)
{
    AnimLightComponent_Template::onTemplateDelete(keep);
    m_treeTemplate.onTemplateDelete();
    delete m_treeImage;
    m_treeImage = nullptr;
}

AnimTree* AnimatedComponent_Template::createTreeInstance() const
{
    return m_treeImage != nullptr ? m_treeImage->createInstance() : nullptr;
}

u32 AnimatedComponent_Template::findInputIndex(const StringID& name) const
{
    for (u32 i = 0; i < m_inputDescs.size(); ++i)
        if (m_inputDescs[i].m_name == name)
            return i;
    return AnimatedComponent::NoInput;
}
} // namespace ZOR
