#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/math/AABB3d.h"
#include "core/types.h"

// The world update's spatial index: a loose, lazily built tree of boxes.
// Each node divides its split box by split planes (one per axis gives the
// usual eight octants); children exist only where items went, an item that
// crosses a split plane stays in the node, and a node below the root keeps up
// to 20 fitting items in a bucket before it makes children. The outer cells
// reach to the node's bounds, so a small split box (the expected extent of a
// level) is refined while the tree still covers a huge space.

namespace ZOR
{
class FrustumDesc;
class N3dTree;
class WorldUpdateElement;

// Base of everything the tree holds.
class N3dTreeElement
{
public:
    // Key stored with the item (the world update stores the element itself).
    void* m_treeKey = nullptr;
    // Node that holds the item, null when it is not in the tree.
    N3dTree* m_treeNode = nullptr;

    N3dTree* getTreeNode() const { return m_treeNode; }
};

class N3dTree
{
public:
    static constexpr u32 MaxSplitCount = 10;
    // A node below the root keeps this many fitting items before it splits.
    static constexpr u32 BucketLimit = 20;
    // Item lists grow by this many entries at a time.
    static constexpr u32 ListGrowth = 20;

    struct N3dTree_StoredItem
    {
        AABB3d m_box;
        void* m_key = nullptr;
        N3dTreeElement* m_element = nullptr;
    };
    using ItemList = SafeArray<N3dTree_StoredItem, ListGrowth>;

    N3dTree() = default;
    N3dTree(const AABB3d& bounds, const AABB3d& splitBox, const u32 splitCounts[3], N3dTree* parent, u32 index,
            i32 maxDepth);
    ~N3dTree();
    N3dTree(const N3dTree&) = delete;
    N3dTree& operator=(const N3dTree&) = delete;

    // Sets every field as the constructor does (on a node without children).
    void initialize(const AABB3d& bounds, const AABB3d& splitBox, const u32 splitCounts[3], N3dTree* parent, u32 index,
                    i32 maxDepth);
    // Per axis: count clamped to MaxSplitCount; 1 uses the inline value, any
    // other count an owned array (a previous one is freed unless initial).
    void setSplitPointCount(const u32 counts[3], bool initial);

    void addItem(N3dTreeElement* item, const AABB3d& box);
    // False (and nothing changed) when the item's node does not list it.
    bool removeItem(N3dTreeElement* item);
    // Moves an item to a new box; false when its node does not list it.
    bool relocateItem(N3dTreeElement* item, const AABB3d& box);
    // Appends every held element whose box is inside the frustum, depth
    // first, a node's own items before its children's. The caller empties
    // the output first.
    void fetchObjectsFromFrustum(const FrustumDesc& frustum,
                                 vector<WorldUpdateElement*, MemoryId::mId_Vector>& out) const;

    // Box of cell 'cell' within 'box' (the node's bounds or its split box).
    void getBoundingAreaFromIndex(const AABB3d& box, AABB3d& out, u32 cell) const;
    void createChildNodeContainerIfNone();
    // Null when the child cannot be allocated.
    N3dTree* createChildNodeIfNotallocated(u32 cell);
    void redispatchItemsToChildren();

    // True when the box crosses one of the node's split planes; otherwise
    // 'cell' receives the cell that holds it.
    bool crossesSplitPlanes(const AABB3d& box, u32& cell) const;

    bool isLeaf() const { return m_leaf; }
    bool isOctantSplit() const { return m_octantSplit; }
    N3dTree* getParent() const { return m_parent; }
    N3dTree* getRoot() const { return m_root; }
    u32 getIndexInParent() const { return m_indexInParent; }
    u32 getCellCount() const { return m_cellCount; }
    i32 getMaxDepth() const { return m_maxDepth; }
    u32 getSplitCount(u32 axis) const { return m_splitCounts[axis]; }
    // Split coordinate k (0 based) on an axis.
    f32 getSplitPoint(u32 axis, u32 k) const { return m_splitPoints[axis][k]; }
    const AABB3d& getBounds() const { return m_bounds; }
    const AABB3d& getSplitBox() const { return m_splitBox; }
    // Null when the cell has no child (or the node no children array).
    N3dTree* getChild(u32 cell) const { return m_children ? m_children[cell] : nullptr; }
    const ItemList& getStraddlingItems() const { return m_straddlingItems; }
    const ItemList& getBucketItems() const { return m_bucketItems; }

private:
    void computeSplitPoints();
    void appendItem(ItemList& list, N3dTreeElement* item, const AABB3d& box);
    static u32 findItem(const ItemList& list, const void* key);
    static void removeAt(ItemList& list, u32 index);
    void fetch(const FrustumDesc& frustum, vector<WorldUpdateElement*, MemoryId::mId_Vector>& out) const;

    bool m_octantSplit = true;
    f32* m_splitPoints[3] = {&m_inlineSplitValues[0], &m_inlineSplitValues[1], &m_inlineSplitValues[2]};
    f32 m_inlineSplitValues[3] = {0.0f, 0.0f, 0.0f};
    f32* m_ownedSplitArrays[3] = {nullptr, nullptr, nullptr};
    N3dTree* m_parent = nullptr;
    u32 m_indexInParent = 0;
    u32 m_splitCounts[3] = {1, 1, 1};
    N3dTree* m_inlineChildren[8] = {};
    bool m_leaf = true;
    N3dTree** m_children = nullptr;
    ItemList m_straddlingItems;
    ItemList m_bucketItems;
    N3dTree* m_root = this;
    u32 m_cellCount = 8;
    i32 m_maxDepth = 0;
    AABB3d m_bounds;
    AABB3d m_splitBox;
};
} // namespace ZOR
