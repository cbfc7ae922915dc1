#include "engine/animation3D/Animation3DPlayer.h"

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Animation3DSet.h"
#include "engine/animation3D/Skeleton3D.h"
#include "engine/blendTree/Animation3DTree/Animation3DTree.h"

namespace ZOR
{
bool Animation3DPlayer::s_edgeInitialized = false;

void Animation3DPlayer::edgeInit()
{
    s_edgeInitialized = true;
}

void Animation3DPlayer::edgeDestroy()
{
    s_edgeInitialized = false;
}

Animation3DPlayer::Animation3DPlayer() = default;
Animation3DPlayer::~Animation3DPlayer() = default;

void Animation3DPlayer::setSkeleton(Skeleton3D* skeleton)
{
    m_skeleton = skeleton;
    if (!skeleton)
    {
        m_localMatrices.clear();
        return;
    }
    const i32 maxBones = skeleton->getMaxBones();
    if (!m_localMatrices.resize(static_cast<u32>(maxBones), Matrix44::Zero()))
        ZOR_LOG_ERROR("Animation3DPlayer: cannot size %d local matrices", maxBones);
    m_time = 0.0f;
}

void Animation3DPlayer::setAnimation(Animation3D* animation, f32 startFraction, const Vec3d* position)
{
    if (animation == m_animation)
        return;
    m_animation = animation;
    if (position)
        m_initialPosition = *position;
    m_time = 0.0f;
    m_propertyValues.clear();
    buildEdgeTreeClean();
    storeEdgeClean();
    if (!animation)
        return;
    if (startFraction != 0.0f && animation->m_frequency != 0)
        m_time = static_cast<f32>(animation->m_endFrame - animation->m_startFrame) * startFraction /
                 static_cast<f32>(animation->m_frequency);
    const i32 maxBones = animation->getMaxBones();
    if (maxBones > static_cast<i32>(m_localMatrices.size()) &&
        !m_localMatrices.resize(static_cast<u32>(maxBones), Matrix44::Zero()))
        ZOR_LOG_ERROR("Animation3DPlayer: cannot size %d local matrices", maxBones);
    // Each property starts on its first key's value.
    const u32 propertyCount = animation->m_userProperties.size();
    if (!m_propertyValues.resize(propertyCount, Animation3DTreeResultLeaf::UserPropertyKey()))
    {
        ZOR_LOG_ERROR("Animation3DPlayer: cannot size %u property values", propertyCount);
        m_propertyValues.clear();
        return;
    }
    for (u32 i = 0; i < propertyCount; ++i)
    {
        const Animation3D::UserProperty& property = animation->m_userProperties[i];
        m_propertyValues[i].m_keyIndex = 0;
        m_propertyValues[i].m_value = property.m_keys.empty() ? 0u : property.m_keys[0].m_value;
    }
}

void Animation3DPlayer::setAction(StringID node)
{
    if (m_tree && m_inputs && m_tree->isNodePresent(node))
    {
        m_action = node;
        m_tree->m_requestedNode = node;
        const StringID active = m_tree->getActiveNodeName();
        if (active.isValid() && active != node)
            m_tree->m_restartActiveNode = true;
        m_animation = nullptr;
        return;
    }
    if (m_tree && m_inputs)
    {
        m_tree->m_restartActiveNode = true;
        m_tree->m_skipTransitionsOnce = true;
    }
    m_action.invalidate();
    buildEdgeTreeClean();
    storeEdgeClean();
}

bool Animation3DPlayer::readyToPlay() const
{
    return m_skeleton && (m_action.isValid() || m_animation);
}

void Animation3DPlayer::updateTimer(f32 dt)
{
    m_looped = false;
    if (!m_animation)
    {
        m_time += dt;
        return;
    }
    // A clip without a frame rate has no frames: its clock runs at frame 0.
    const i32 frequency = m_animation->m_frequency;
    if (frequency <= 0)
    {
        m_time += dt;
        m_frame = 0;
        m_frameTime = 0.0f;
        return;
    }
    const f32 rate = static_cast<f32>(frequency);
    if (m_frameDriven)
    {
        m_time = static_cast<f32>(m_frame) / rate;
    }
    else
    {
        m_time += dt;
        // Frames beyond the 32-bit range are held near its ends.
        m_frame = Math::checkedFloatToFrame(m_time * rate);
        const i32 endFrame = m_animation->m_endFrame;
        if (m_frame > endFrame)
        {
            m_frame -= endFrame;
            m_time -= static_cast<f32>(endFrame) / rate;
            m_looped = true;
            m_rootMatrixAtLoop = m_lastRootMatrix;
        }
    }
    m_frameTime = static_cast<f32>(m_frame) / rate;
}

void Animation3DPlayer::updateTree(f32 dt)
{
    if (!m_tree)
    {
        buildEdgeTreeClean();
        return;
    }
    m_previousResult = m_tree->m_result;
    m_tree->updateTree(dt + m_timeCarry, m_inputs);
    m_timeCarry = 0.0f;

    const u32 blendFrames = m_tree->m_blendFrames;
    if (blendFrames == Animation3DTree::NoBlendDecision)
    {
        if (m_fadeWeight > 0.0f)
        {
            m_fadeWeight -= m_fadeRate * dt;
            // A weight that lands exactly on 0 ends the fade too: left at 0 it
            // would never be stepped again and the transition never released.
            if (m_fadeWeight <= 0.0f)
            {
                m_fadeWeight = -1.0f;
                m_tree->m_endTransitionRequested = true;
            }
        }
    }
    else if (blendFrames == 0)
    {
        m_fadeWeight = -1.0f;
    }
    else
    {
        // The fade lasts blendFrames frames at 60 per second, from the pose
        // of the list built last.
        m_fadeWeight = 1.0f;
        m_fadeRate = 60.0f / static_cast<f32>(blendFrames);
        storeEdgeTree();
    }
    updateProperties(&m_tree->m_result);
    buildEdgeTree(&m_tree->m_result);
    if (m_fadeWeight > 0.0f)
        mergeStoredEdgeTree();
}

bool Animation3DPlayer::updateProperties(Animation3DTreeResult*)
{
    if (!m_animation || m_propertyValues.size() != m_animation->m_userProperties.size())
        return false;
    for (u32 i = 0; i < m_propertyValues.size(); ++i)
        m_animation->sampleUserPropertySigned(i, m_propertyValues[i], m_frame);
    return true;
}

void Animation3DPlayer::sendProperties(Actor* actor)
{
    if (!m_tree)
        return;
    const auto& leaves = m_tree->m_result.m_resultLeaves;
    for (const Animation3DTreeResultLeaf& leaf : leaves)
    {
        const Animation3D* animation = leaf.m_animInfo ? leaf.m_animInfo->getAnimation3D() : nullptr;
        if (animation)
            animation->generateEventFromUserProperties(actor, &leaf.m_userProperties, leaf.m_previousUserProperties,
                                                       m_sendOffEvents);
    }
    if (!m_sendOffEvents)
        return;
    // A leaf of the previous result whose node no longer plays (no current
    // leaf shares its previous-sampling list) reports its properties off.
    for (const Animation3DTreeResultLeaf& old : m_previousResult.m_resultLeaves)
    {
        const Animation3D* animation = old.m_animInfo ? old.m_animInfo->getAnimation3D() : nullptr;
        if (!animation)
            continue;
        bool stillPlaying = false;
        for (const Animation3DTreeResultLeaf& leaf : leaves)
            stillPlaying = stillPlaying || leaf.m_previousUserProperties == old.m_previousUserProperties;
        if (!stillPlaying)
            animation->generateEventFromUserProperties(actor, nullptr, &old.m_userProperties, true);
    }
}

bool Animation3DPlayer::updateEdge(f32 dt, MatrixList&)
{
    if (!m_skeleton || !m_skeleton->getBlock())
        return false;
    updateTimer(dt);
    if (!m_action.isValid())
    {
        if (!m_animation || !m_animation->getBlock())
            return false;
        updateProperties(nullptr);
        buildTree(m_animation, m_frameTime);
    }
    else
    {
        m_rootMatrixAtLoop = m_lastRootMatrix;
        updateTree(dt);
    }
    if (m_leaves.empty())
        return false;
    // No evaluator reads the blend list: the pose is the bind pose.
    if (!m_skeleton->InitLocal(m_localMatrices))
        return false;
    m_poseComputed = 1;
    if (!m_localMatrices.empty())
        m_lastRootMatrix = m_localMatrices[0];
    return true;
}

void Animation3DPlayer::copyLocalMatrices(MatrixList& out) const
{
    out = m_localMatrices;
}

void Animation3DPlayer::pasteLocalMatrices(const MatrixList& in)
{
    m_localMatrices = in;
}

void Animation3DPlayer::computeGlobal(MatrixList& out)
{
    if (m_skeleton && m_skeleton->ComputeGlobal(m_localMatrices, out))
        m_poseComputed = 1;
}
} // namespace ZOR
