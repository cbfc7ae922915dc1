#include "core/log/Log.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Animation3DPlayer.h"
#include "engine/animation3D/Animation3DSet.h"

#include <cmath>

// Blend-list building, storing and merging of the 3D animation player.

namespace ZOR
{
namespace
{
ZOR_EdgeAnimBlendBranch makeBranch(u16 operation, u16 childA, u16 childB, f32 factor)
{
    ZOR_EdgeAnimBlendBranch branch;
    branch.m_operation = operation;
    branch.m_childA = childA;
    branch.m_childB = childB;
    branch.m_factor = factor;
    return branch;
}

u16 leafRef(u32 index)
{
    return static_cast<u16>(Animation3DPlayer::LeafRef + index);
}

u16 branchRef(u32 index)
{
    return static_cast<u16>(Animation3DPlayer::BranchRef + index);
}
} // namespace

void Animation3DPlayer::buildEdgeTreeClean()
{
    m_branches.clear();
    m_leaves.clear();
}

void Animation3DPlayer::buildEdgeTreeReserve(u32 n)
{
    const u32 capacity = n > 8 ? n : 8;
    m_branches.reserve(capacity);
    m_leaves.reserve(capacity);
}

bool Animation3DPlayer::appendLeaf(const u8* data, u16 dataCount, f32 time)
{
    if (m_leaves.size() >= MaxListEntries)
        return false;
    ZOR_EdgeAnimBlendLeaf leaf;
    leaf.m_animData = data;
    leaf.m_dataCount = dataCount;
    leaf.m_time = time;
    return m_leaves.push_back(leaf);
}

f32 Animation3DPlayer::buildEdgeTreeLeaf(const Animation3DTreeResultLeaf& r)
{
    const Animation3D* animation = r.m_animInfo ? r.m_animInfo->getAnimation3D() : nullptr;
    if (!animation || !appendLeaf(animation->getBlock(), animation->getDataCount(), r.m_time))
        return NoLeafWeight;
    return r.m_weight;
}

void Animation3DPlayer::buildEdgeTree(Animation3DTreeResult* result)
{
    buildEdgeTreeClean();
    if (!result)
        return;
    const auto& source = result->m_resultLeaves;
    const u32 n = source.size();
    if (n == 0)
        return;
    if (n > MaxListEntries)
    {
        ZOR_LOG_ERROR("Animation3DPlayer: %u blend leaves, at most %u fit a blend list", n, MaxListEntries);
        return;
    }
    buildEdgeTreeReserve(n);
    if (n == 1)
    {
        if (source[0].m_nodeFlag)
            m_looped = true;
        buildEdgeTreeLeaf(source[0]);
        return;
    }

    // A leaf is added only when its clip exists; the list is dropped as soon
    // as one leaf cannot be added.
    const f32 w0 = buildEdgeTreeLeaf(source[0]);
    const f32 w1 = m_leaves.size() == 1 ? buildEdgeTreeLeaf(source[1]) : NoLeafWeight;
    if (m_leaves.size() != 2)
    {
        buildEdgeTreeClean();
        return;
    }
    f32 sum = w0 + w1;
    ZOR_EdgeAnimBlendBranch pending = std::fabs(sum - 1.0f) < 0.00001f ? makeBranch(0, leafRef(0), leafRef(1), w1 / sum)
                                                                       : makeBranch(1, leafRef(0), leafRef(1), w1);
    for (u32 i = 2; i < n; ++i)
    {
        if (!m_branches.push_back(pending))
        {
            buildEdgeTreeClean();
            return;
        }
        const f32 wi = buildEdgeTreeLeaf(source[i]);
        if (m_leaves.size() != i + 1)
        {
            buildEdgeTreeClean();
            return;
        }
        sum += wi;
        // Weights summing to 0 so far blend nothing in rather than divide by 0.
        pending = makeBranch(0, branchRef(i - 2), leafRef(i), sum != 0.0f ? wi / sum : 0.0f);
    }
    if (!m_branches.push_back(pending))
        buildEdgeTreeClean();
}

void Animation3DPlayer::buildEdgeTree(Animation3D* animation, f32 time)
{
    buildEdgeTreeClean();
    buildEdgeTreeReserve(1);
    if (animation)
        appendLeaf(animation->getBlock(), animation->getDataCount(), time);
}

void Animation3DPlayer::storeEdgeClean()
{
    m_storedBranches.clear();
    m_storedLeaves.clear();
    m_fadeWeight = -1.0f;
}

void Animation3DPlayer::storeEdgeTree()
{
    if (!m_storedBranches.assign(m_branches) || !m_storedLeaves.assign(m_leaves))
    {
        ZOR_LOG_ERROR("Animation3DPlayer: cannot store the blend list");
        m_storedBranches.clear();
        m_storedLeaves.clear();
    }
}

void Animation3DPlayer::mergeStoredEdgeTree()
{
    if (m_storedLeaves.empty())
        return;
    const u32 a = m_leaves.size();
    const u32 b = m_branches.size();
    const u32 storedLeafCount = m_storedLeaves.size();
    const u32 storedBranchCount = m_storedBranches.size();
    if (a + storedLeafCount > MaxListEntries || b + storedBranchCount + 1 > MaxListEntries)
    {
        ZOR_LOG_ERROR("Animation3DPlayer: the merged blend list would exceed %u entries", MaxListEntries);
        return;
    }
    if (!m_leaves.reserve(a + storedLeafCount) || !m_branches.reserve(b + storedBranchCount + 1))
    {
        ZOR_LOG_ERROR("Animation3DPlayer: cannot grow the blend list for the merge");
        return;
    }
    for (const ZOR_EdgeAnimBlendLeaf& leaf : m_storedLeaves)
        m_leaves.push_back(leaf);
    auto moveRef = [a, b](u16 child) -> u16
    {
        if (child & LeafRef)
            return static_cast<u16>(child + a);
        if (child & BranchRef)
            return static_cast<u16>(child + b);
        return child;
    };
    for (ZOR_EdgeAnimBlendBranch branch : m_storedBranches)
    {
        branch.m_childA = moveRef(branch.m_childA);
        branch.m_childB = moveRef(branch.m_childB);
        m_branches.push_back(branch);
    }
    const u16 currentRoot = b > 0 ? branchRef(b - 1) : leafRef(0);
    const u16 storedRoot = storedBranchCount > 0 ? branchRef(b + storedBranchCount - 1) : leafRef(a);
    m_branches.push_back(makeBranch(0, currentRoot, storedRoot, m_fadeWeight));
}
} // namespace ZOR
