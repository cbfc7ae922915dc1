#include "engine/scene/N3dTree.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/display/FrustumDesc.h"
#include "engine/scene/WorldUpdateElement.h"

#include <cmath>

namespace ZOR
{
namespace
{
f32 axisOf(const Vec3d& v, u32 axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

void setAxis(Vec3d& v, u32 axis, f32 value)
{
    if (axis == 0)
        v.x = value;
    else if (axis == 1)
        v.y = value;
    else
        v.z = value;
}

// A box is usable when no coordinate is a NaN and no minimum exceeds its maximum.
bool isValidBox(const AABB3d& box)
{
    for (u32 axis = 0; axis < 3; ++axis)
    {
        const f32 lo = axisOf(box.m_min, axis);
        const f32 hi = axisOf(box.m_max, axis);
        if (std::isnan(lo) || std::isnan(hi) || lo > hi)
            return false;
    }
    return true;
}
} // namespace

N3dTree::N3dTree(const AABB3d& bounds, const AABB3d& splitBox, const u32 splitCounts[3], N3dTree* parent, u32 index,
                 i32 maxDepth)
{
    initialize(bounds, splitBox, splitCounts, parent, index, maxDepth);
}

N3dTree::~N3dTree()
{
    for (u32 axis = 0; axis < 3; ++axis)
    {
        Memory::free(m_ownedSplitArrays[axis]);
        m_ownedSplitArrays[axis] = nullptr;
    }
    if (m_children)
    {
        for (u32 cell = 0; cell < m_cellCount; ++cell)
            delete m_children[cell]; // the child clears its own slot first
        if (m_children != m_inlineChildren)
            Memory::free(m_children);
        m_children = nullptr;
    }
    if (m_parent && m_parent->m_children && m_indexInParent < m_parent->m_cellCount &&
        m_parent->m_children[m_indexInParent] == this)
        m_parent->m_children[m_indexInParent] = nullptr;
}

void N3dTree::initialize(const AABB3d& bounds, const AABB3d& splitBox, const u32 splitCounts[3], N3dTree* parent,
                         u32 index, i32 maxDepth)
{
    m_parent = parent;
    m_indexInParent = index;
    const Vec3d splitSize = splitBox.m_max - splitBox.m_min;
    m_leaf = maxDepth <= 0 || (splitSize.x < 1.0f && splitSize.y < 1.0f && splitSize.z < 1.0f);
    m_root = parent ? parent->m_root : this;
    m_maxDepth = maxDepth;
    m_splitBox = splitBox;
    m_bounds = bounds;
    setSplitPointCount(splitCounts, true);
    m_cellCount = (m_splitCounts[0] + 1) * (m_splitCounts[1] + 1) * (m_splitCounts[2] + 1);
    m_children = nullptr;
    computeSplitPoints();
}

void N3dTree::setSplitPointCount(const u32 counts[3], bool initial)
{
    (void)initial; // arrays start null, so a previous one is always safe to free
    bool octant = true;
    for (u32 axis = 0; axis < 3; ++axis)
    {
        u32 count = counts[axis] < MaxSplitCount ? counts[axis] : MaxSplitCount;
        Memory::free(m_ownedSplitArrays[axis]);
        m_ownedSplitArrays[axis] = nullptr;
        if (count == 1)
        {
            m_splitPoints[axis] = &m_inlineSplitValues[axis];
        }
        else
        {
            if (count != 0)
            {
                m_ownedSplitArrays[axis] =
                    static_cast<f32*>(Memory::mallocCategory(count * sizeof(f32), MemoryId::mId_Scene));
                if (!m_ownedSplitArrays[axis])
                {
                    ZOR_LOG_ERROR("N3dTree: no memory for %u split coordinates, axis %u left undivided", count, axis);
                    count = 0;
                }
            }
            m_splitPoints[axis] = m_ownedSplitArrays[axis];
            octant = false;
        }
        m_splitCounts[axis] = count;
    }
    m_octantSplit = octant;
}

void N3dTree::computeSplitPoints()
{
    for (u32 axis = 0; axis < 3; ++axis)
    {
        const u32 count = m_splitCounts[axis];
        const f32 lo = axisOf(m_splitBox.m_min, axis);
        const f32 step = (axisOf(m_splitBox.m_max, axis) - lo) / static_cast<f32>(count + 1);
        f32 value = lo;
        for (u32 k = 0; k < count; ++k)
        {
            value += step;
            m_splitPoints[axis][k] = value;
        }
    }
}

void N3dTree::getBoundingAreaFromIndex(const AABB3d& box, AABB3d& out, u32 cell) const
{
    u32 rest = cell;
    for (u32 axis = 0; axis < 3; ++axis)
    {
        const u32 count = m_splitCounts[axis];
        const u32 slot = rest % (count + 1);
        rest /= count + 1;
        const f32 lo = slot == 0 ? axisOf(box.m_min, axis) : m_splitPoints[axis][slot - 1];
        const f32 hi = slot == count ? axisOf(box.m_max, axis) : m_splitPoints[axis][slot];
        setAxis(out.m_min, axis, lo);
        setAxis(out.m_max, axis, hi);
    }
}

bool N3dTree::crossesSplitPlanes(const AABB3d& box, u32& cell) const
{
    if (m_octantSplit)
    {
        u32 lowBits = 0;
        u32 highBits = 0;
        for (u32 axis = 0; axis < 3; ++axis)
        {
            const f32 split = m_inlineSplitValues[axis];
            if (axisOf(box.m_min, axis) >= split)
                lowBits |= 1u << axis;
            if (axisOf(box.m_max, axis) >= split)
                highBits |= 1u << axis;
        }
        cell = lowBits;
        return lowBits != highBits;
    }
    u32 slots[3];
    for (u32 axis = 0; axis < 3; ++axis)
    {
        const u32 count = m_splitCounts[axis];
        const f32 lo = axisOf(box.m_min, axis);
        u32 slot = 0;
        while (slot < count && m_splitPoints[axis][slot] <= lo)
            ++slot;
        if (slot != count && !(axisOf(box.m_max, axis) < m_splitPoints[axis][slot]))
            return true;
        slots[axis] = slot;
    }
    cell = slots[0] + (slots[1] + slots[2] * (m_splitCounts[1] + 1)) * (m_splitCounts[0] + 1);
    return false;
}

void N3dTree::appendItem(ItemList& list, N3dTreeElement* item, const AABB3d& box)
{
    if (list.size() == list.capacity() && !list.setCapacity(list.capacity() + ListGrowth))
    {
        ZOR_LOG_ERROR("N3dTree: no memory for another item, the item is left out of the tree");
        item->m_treeNode = nullptr;
        return;
    }
    N3dTree_StoredItem stored;
    stored.m_box = box;
    stored.m_key = item->m_treeKey;
    stored.m_element = item;
    list.push_back(stored);
    item->m_treeNode = this;
}

u32 N3dTree::findItem(const ItemList& list, const void* key)
{
    for (u32 i = 0; i < list.size(); ++i)
    {
        if (list[i].m_key == key)
            return i;
    }
    return ItemList::InvalidIndex;
}

void N3dTree::removeAt(ItemList& list, u32 index)
{
    const u32 last = list.size() - 1;
    if (index != last)
        list[index] = list[last];
    list.resize(last);
}

void N3dTree::createChildNodeContainerIfNone()
{
    if (m_children)
        return;
    if (m_octantSplit)
    {
        for (N3dTree*& child : m_inlineChildren)
            child = nullptr;
        m_children = m_inlineChildren;
        return;
    }
    m_children = static_cast<N3dTree**>(Memory::mallocCategory(m_cellCount * sizeof(N3dTree*), MemoryId::mId_Scene));
    if (!m_children)
    {
        ZOR_LOG_ERROR("N3dTree: no memory for %u child slots", m_cellCount);
        return;
    }
    for (u32 cell = 0; cell < m_cellCount; ++cell)
        m_children[cell] = nullptr;
}

N3dTree* N3dTree::createChildNodeIfNotallocated(u32 cell)
{
    if (!m_children || cell >= m_cellCount)
        return nullptr;
    if (m_children[cell])
        return m_children[cell];
    AABB3d childBounds;
    AABB3d childSplitBox;
    getBoundingAreaFromIndex(m_bounds, childBounds, cell);
    getBoundingAreaFromIndex(m_splitBox, childSplitBox, cell);
    static constexpr u32 OctantCounts[3] = {1, 1, 1};
    N3dTree* child =
        new (MemoryId::mId_Scene) N3dTree(childBounds, childSplitBox, OctantCounts, this, cell, m_maxDepth - 1);
    if (!child)
        ZOR_LOG_ERROR("N3dTree: no memory for a child node");
    m_children[cell] = child;
    return child;
}

void N3dTree::redispatchItemsToChildren()
{
    if (m_leaf)
        return;
    createChildNodeContainerIfNone();
    // Items whose child cannot be made stay in the bucket, compacted in order.
    u32 kept = 0;
    for (u32 i = 0; i < m_bucketItems.size(); ++i)
    {
        const N3dTree_StoredItem item = m_bucketItems[i];
        u32 cell = 0;
        N3dTree* child = nullptr;
        if (!crossesSplitPlanes(item.m_box, cell))
            child = createChildNodeIfNotallocated(cell);
        if (child)
        {
            child->addItem(item.m_element, item.m_box);
        }
        else
        {
            m_bucketItems[kept++] = item;
        }
    }
    m_bucketItems.resize(kept);
}

void N3dTree::addItem(N3dTreeElement* item, const AABB3d& box)
{
    N3dTree* node = this;
    for (;;)
    {
        if (node->m_leaf)
        {
            node->appendItem(node->m_bucketItems, item, box);
            return;
        }
        u32 cell = 0;
        if (node->crossesSplitPlanes(box, cell))
        {
            node->appendItem(node->m_straddlingItems, item, box);
            return;
        }
        N3dTree* child = node->getChild(cell);
        if (!child)
        {
            if (node->m_parent && node->m_bucketItems.size() < BucketLimit)
            {
                node->appendItem(node->m_bucketItems, item, box);
                return;
            }
            node->createChildNodeContainerIfNone();
            child = node->createChildNodeIfNotallocated(cell);
            if (!child)
            {
                // Out of memory: the item stays findable in this node.
                node->appendItem(node->m_bucketItems, item, box);
                return;
            }
        }
        node->redispatchItemsToChildren();
        node = child;
    }
}

bool N3dTree::removeItem(N3dTreeElement* item)
{
    if (!item)
        return false;
    N3dTree* node = item->m_treeNode;
    if (!node)
        return false;
    u32 index = findItem(node->m_straddlingItems, item->m_treeKey);
    if (index != ItemList::InvalidIndex)
    {
        removeAt(node->m_straddlingItems, index);
        item->m_treeNode = nullptr;
        return true;
    }
    index = findItem(node->m_bucketItems, item->m_treeKey);
    if (index != ItemList::InvalidIndex)
    {
        removeAt(node->m_bucketItems, index);
        item->m_treeNode = nullptr;
        return true;
    }
    return false;
}

bool N3dTree::relocateItem(N3dTreeElement* item, const AABB3d& box)
{
    if (!item)
        return false;
    N3dTree* node = item->m_treeNode;
    if (!node)
        return false;
    if (!isValidBox(box) || !node->m_bounds.contains(box))
    {
        if (!removeItem(item))
            return false;
        node->m_root->addItem(item, box);
        return true;
    }
    u32 cell = 0;
    u32 index = findItem(node->m_straddlingItems, item->m_treeKey);
    if (index != ItemList::InvalidIndex)
    {
        if (node->crossesSplitPlanes(box, cell))
        {
            node->m_straddlingItems[index].m_box = box;
        }
        else
        {
            removeAt(node->m_straddlingItems, index);
            node->addItem(item, box);
        }
        return true;
    }
    index = findItem(node->m_bucketItems, item->m_treeKey);
    if (index != ItemList::InvalidIndex)
    {
        if (!node->crossesSplitPlanes(box, cell))
        {
            node->m_bucketItems[index].m_box = box;
        }
        else
        {
            removeAt(node->m_bucketItems, index);
            node->addItem(item, box);
        }
        return true;
    }
    return false;
}

void N3dTree::fetchObjectsFromFrustum(const FrustumDesc& frustum,
                                      vector<WorldUpdateElement*, MemoryId::mId_Vector>& out) const
{
    fetch(frustum, out);
}

void N3dTree::fetch(const FrustumDesc& frustum, vector<WorldUpdateElement*, MemoryId::mId_Vector>& out) const
{
    for (const N3dTree_StoredItem& item : m_straddlingItems)
    {
        if (frustum.isBoxInside(item.m_box.m_min, item.m_box.m_max))
            out.push_back(static_cast<WorldUpdateElement*>(item.m_element));
    }
    for (const N3dTree_StoredItem& item : m_bucketItems)
    {
        if (frustum.isBoxInside(item.m_box.m_min, item.m_box.m_max))
            out.push_back(static_cast<WorldUpdateElement*>(item.m_element));
    }
    if (!m_children)
        return;
    for (u32 cell = 0; cell < m_cellCount; ++cell)
    {
        const N3dTree* child = m_children[cell];
        if (!child)
            continue;
        AABB3d cellBox;
        getBoundingAreaFromIndex(m_bounds, cellBox, cell);
        if (frustum.isBoxInside(cellBox.m_min, cellBox.m_max))
            child->fetch(frustum, out);
    }
}
} // namespace ZOR
