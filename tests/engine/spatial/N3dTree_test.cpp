#include "FrustumSlab.h"

#include "engine/display/FrustumDesc.h"
#include "engine/scene/N3dTree.h"
#include "engine/scene/WorldUpdateElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace ZOR
{
namespace
{
constexpr u32 OctantCounts[3] = {1, 1, 1};

// The world update's root: huge bounds, the split box of a level, depth 8.
std::unique_ptr<N3dTree> makeWorldRoot()
{
    return std::make_unique<N3dTree>(
        AABB3d(Vec3d(-1000000.0f, -1000000.0f, -1000000.0f), Vec3d(1000000.0f, 1000000.0f, 1000000.0f)),
        AABB3d(Vec3d(-3500.0f, -2000.0f, -1000.0f), Vec3d(2500.0f, 1650.0f, 890.0f)), OctantCounts, nullptr, 0, 8);
}

AABB3d box(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1)
{
    return AABB3d(Vec3d(x0, y0, z0), Vec3d(x1, y1, z1));
}

using Test::slab;

// Elements the tree holds in tests; keyed by themselves as in the world update.
struct Items
{
    explicit Items(u32 count) : elements(count)
    {
        for (WorldUpdateElement& e : elements)
            e.m_treeKey = &e;
    }
    std::vector<WorldUpdateElement> elements;
};

bool listed(const N3dTree::ItemList& list, const N3dTreeElement* element)
{
    for (const N3dTree::N3dTree_StoredItem& item : list)
    {
        if (item.m_element == element)
            return true;
    }
    return false;
}

u32 depthOf(const N3dTree* node)
{
    u32 depth = 0;
    for (; node->getParent(); node = node->getParent())
        ++depth;
    return depth;
}

TEST(N3dTree, WorldRootSplitPlanesAndStraddlingItem)
{
    auto root = makeWorldRoot();
    EXPECT_TRUE(root->isOctantSplit());
    EXPECT_FALSE(root->isLeaf());
    EXPECT_EQ(root->getRoot(), root.get());
    EXPECT_EQ(root->getCellCount(), 8u);
    EXPECT_FLOAT_EQ(root->getSplitPoint(0, 0), -500.0f);
    EXPECT_FLOAT_EQ(root->getSplitPoint(1, 0), -175.0f);
    EXPECT_FLOAT_EQ(root->getSplitPoint(2, 0), -55.0f);

    Items items(2);
    root->addItem(&items.elements[0], box(-600, 0, 0, -400, 10, 10));
    EXPECT_EQ(items.elements[0].getTreeNode(), root.get());
    EXPECT_TRUE(listed(root->getStraddlingItems(), &items.elements[0]));

    // A fitting item goes to a child at once: the root never keeps a bucket.
    root->addItem(&items.elements[1], box(0, 0, 0, 10, 10, 10));
    EXPECT_TRUE(root->getBucketItems().empty());
    N3dTree* child = root->getChild(7);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(items.elements[1].getTreeNode(), child);
    EXPECT_EQ(child->getParent(), root.get());
    EXPECT_EQ(child->getRoot(), root.get());
    EXPECT_EQ(child->getIndexInParent(), 7u);
    EXPECT_EQ(child->getMaxDepth(), 7);
    // Cell 7 reaches from the split planes to the root's bounds; its split
    // box is the matching part of the root's split box.
    EXPECT_EQ(child->getBounds(), box(-500, -175, -55, 1000000, 1000000, 1000000));
    EXPECT_EQ(child->getSplitBox(), box(-500, -175, -55, 2500, 1650, 890));
}

// Cells of a node with several split planes per axis: a box fits when it
// stays between two neighbouring split coordinates on every axis; a maximum
// exactly on a split coordinate crosses it.
TEST(N3dTree, CellOfABoxTable)
{
    const u32 counts[3] = {2, 1, 3}; // x: 10, 20; y: 50; z: 25, 50, 75
    N3dTree node(box(-1000, -1000, -1000, 1000, 1000, 1000), box(0, 0, 0, 30, 100, 100), counts, nullptr, 0, 4);
    EXPECT_FALSE(node.isOctantSplit());
    EXPECT_EQ(node.getCellCount(), 3u * 2u * 4u);
    EXPECT_FLOAT_EQ(node.getSplitPoint(0, 1), 20.0f);
    EXPECT_FLOAT_EQ(node.getSplitPoint(2, 2), 75.0f);

    struct Case
    {
        AABB3d b;
        bool crosses;
        u32 cell;
    };
    const Case cases[] = {
        {box(-5, -5, -5, 5, 5, 5), false, 0},
        {box(12, 60, 80, 18, 70, 90), false, 1 + (1 + 3 * 2) * 3},
        {box(25, 0, 30, 900, 10, 40), false, 2 + (0 + 1 * 2) * 3},
        {box(5, 0, 0, 10, 1, 1), true, 0},     // maximum on x = 10
        {box(10, 0, 0, 12, 1, 1), false, 1},   // minimum on x = 10 is on the high side
        {box(0, 40, 0, 1, 60, 1), true, 0},    // crosses y = 50
        {box(0, 0, 74, 1, 1, 75.5f), true, 0}, // crosses z = 75
    };
    for (const Case& c : cases)
    {
        u32 cell = 99;
        EXPECT_EQ(node.crossesSplitPlanes(c.b, cell), c.crosses);
        if (!c.crosses)
        {
            EXPECT_EQ(cell, c.cell);
        }
    }

    // The cell boxes tile the bounds and the split box.
    AABB3d out;
    node.getBoundingAreaFromIndex(node.getBounds(), out, 1 + (1 + 3 * 2) * 3);
    EXPECT_EQ(out, box(10, 50, 75, 20, 1000, 1000));
    node.getBoundingAreaFromIndex(node.getSplitBox(), out, 0);
    EXPECT_EQ(out, box(0, 0, 0, 10, 50, 25));

    // An octant node: the maximum on the split plane crosses it.
    auto root = makeWorldRoot();
    u32 cell = 0;
    EXPECT_TRUE(root->crossesSplitPlanes(box(-600, 0, 0, -500, 1, 1), cell));
    EXPECT_FALSE(root->crossesSplitPlanes(box(-500, 0, 0, -400, 1, 1), cell));
    EXPECT_EQ(cell, 7u);
}

// A node below the root keeps 20 fitting items; the 21st for a cell without
// child makes it split: the child is made and the whole bucket moves down.
TEST(N3dTree, BucketSplitsOnTheTwentyFirstItem)
{
    auto root = makeWorldRoot();
    Items items(21);
    // Everything in the root's cell 7; within it, spread over two octants of
    // the child (its split planes are at 1000, 737.5, 417.5).
    for (u32 i = 0; i < 20; ++i)
    {
        const f32 x = i % 2 == 0 ? 0.0f : 1500.0f;
        root->addItem(&items.elements[i], box(x, 0, 0, x + 1, 1, 1));
    }
    N3dTree* child = root->getChild(7);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getBucketItems().size(), 20u);
    EXPECT_EQ(child->getChild(0), nullptr);
    EXPECT_EQ(child->getChild(1), nullptr);

    root->addItem(&items.elements[20], box(0, 0, 0, 1, 1, 1));
    EXPECT_TRUE(child->getBucketItems().empty());
    ASSERT_NE(child->getChild(0), nullptr);
    ASSERT_NE(child->getChild(1), nullptr);
    EXPECT_EQ(child->getChild(0)->getBucketItems().size(), 11u);
    EXPECT_EQ(child->getChild(1)->getBucketItems().size(), 10u);
    for (u32 i = 0; i < 21; ++i)
        EXPECT_EQ(items.elements[i].getTreeNode(), child->getChild(i % 2 == 0 ? 0 : 1)) << i;
}

TEST(N3dTree, LeafTakesEverythingAndDepthIsBounded)
{
    // Depth 0: a leaf from the start, for crossing and fitting items alike.
    N3dTree leaf(box(-100, -100, -100, 100, 100, 100), box(-10, -10, -10, 10, 10, 10), OctantCounts, nullptr, 0, 0);
    EXPECT_TRUE(leaf.isLeaf());
    Items few(50);
    for (u32 i = 0; i < 50; ++i)
    {
        const f32 x = static_cast<f32>(i) - 25.0f;
        leaf.addItem(&few.elements[i], box(x, x, x, x + 2, x + 2, x + 2));
    }
    EXPECT_EQ(leaf.getBucketItems().size(), 50u);
    EXPECT_TRUE(leaf.getStraddlingItems().empty());
    EXPECT_EQ(leaf.getChild(0), nullptr);

    // A split box smaller than 1 on every axis also makes a leaf.
    N3dTree tiny(box(-1, -1, -1, 1, 1, 1), box(0, 0, 0, 0.5f, 0.5f, 0.5f), OctantCounts, nullptr, 0, 8);
    EXPECT_TRUE(tiny.isLeaf());

    // Many items on one point refine down to the eighth level, whose nodes
    // are leaves holding all of them.
    auto root = makeWorldRoot();
    Items many(200);
    for (WorldUpdateElement& e : many.elements)
        root->addItem(&e, box(1, 1, 1, 1, 1, 1));
    const N3dTree* deepest = many.elements[0].getTreeNode();
    for (const WorldUpdateElement& e : many.elements)
        EXPECT_EQ(e.getTreeNode(), deepest);
    EXPECT_EQ(depthOf(deepest), 8u);
    EXPECT_TRUE(deepest->isLeaf());
    EXPECT_EQ(deepest->getMaxDepth(), 0);
    EXPECT_EQ(deepest->getBucketItems().size(), 200u);
}

TEST(N3dTree, RemoveAndRelocate)
{
    auto root = makeWorldRoot();
    Items items(3);
    WorldUpdateElement& straddler = items.elements[0];
    WorldUpdateElement& fitter = items.elements[1];
    root->addItem(&straddler, box(-600, 0, 0, -400, 10, 10));
    root->addItem(&fitter, box(0, 0, 0, 10, 10, 10));
    N3dTree* fitterNode = fitter.getTreeNode();
    ASSERT_NE(fitterNode, root.get());

    // Still crossing: only the stored box changes.
    EXPECT_TRUE(root->relocateItem(&straddler, box(-700, 0, 0, -300, 20, 20)));
    EXPECT_EQ(straddler.getTreeNode(), root.get());
    ASSERT_EQ(root->getStraddlingItems().size(), 1u);
    EXPECT_EQ(root->getStraddlingItems()[0].m_box, box(-700, 0, 0, -300, 20, 20));
    // Still fitting within its node's bounds: stays in the same bucket.
    EXPECT_TRUE(root->relocateItem(&fitter, box(100, 100, 100, 120, 120, 120)));
    EXPECT_EQ(fitter.getTreeNode(), fitterNode);
    EXPECT_EQ(fitterNode->getBucketItems()[0].m_box, box(100, 100, 100, 120, 120, 120));
    // Leaving its node's bounds: inserted again from the root.
    EXPECT_TRUE(root->relocateItem(&fitter, box(-2000, 0, 0, -1990, 10, 10)));
    EXPECT_NE(fitter.getTreeNode(), fitterNode);
    EXPECT_EQ(fitter.getTreeNode(), root->getChild(6));
    EXPECT_TRUE(fitterNode->getBucketItems().empty());
    // The straddling item that stops crossing moves down.
    EXPECT_TRUE(root->relocateItem(&straddler, box(-2000, 5, 5, -1995, 6, 6)));
    EXPECT_EQ(straddler.getTreeNode(), root->getChild(6));
    EXPECT_TRUE(root->getStraddlingItems().empty());
    // An invalid box goes back through the root and stays held.
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    EXPECT_TRUE(root->relocateItem(&fitter, box(nan, 0, 0, 1, 1, 1)));
    EXPECT_NE(fitter.getTreeNode(), nullptr);
    EXPECT_TRUE(root->relocateItem(&fitter, box(5, 5, 5, 4, 4, 4)));
    EXPECT_NE(fitter.getTreeNode(), nullptr);

    // Items never added, or already removed, are refused and change nothing.
    WorldUpdateElement& stranger = items.elements[2];
    EXPECT_FALSE(root->removeItem(&stranger));
    EXPECT_FALSE(root->relocateItem(&stranger, box(0, 0, 0, 1, 1, 1)));
    EXPECT_EQ(stranger.getTreeNode(), nullptr);
    EXPECT_TRUE(root->removeItem(&straddler));
    EXPECT_EQ(straddler.getTreeNode(), nullptr);
    EXPECT_FALSE(root->removeItem(&straddler));
    // A node that lists a different key for the item answers false.
    stranger.m_treeNode = root->getChild(6);
    EXPECT_FALSE(root->removeItem(&stranger));
}

TEST(N3dTree, FetchIsDepthFirstWithOwnItemsFirst)
{
    auto root = makeWorldRoot();
    Items items(4);
    root->addItem(&items.elements[0], box(10, 10, 0, 20, 20, 1));     // child 7
    root->addItem(&items.elements[1], box(-900, 10, 0, -800, 20, 1)); // child 6
    root->addItem(&items.elements[2], box(-600, 10, 0, -400, 20, 1)); // root, straddling
    root->addItem(&items.elements[3], box(5000, 10, 0, 5001, 20, 1)); // child 7, outside the frustum
    vector<WorldUpdateElement*, MemoryId::mId_Vector> out;
    root->fetchObjectsFromFrustum(slab(-1000, 1000, -100, 100), out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], &items.elements[2]);
    EXPECT_EQ(out[1], &items.elements[1]);
    EXPECT_EQ(out[2], &items.elements[0]);
}

// Random boxes, moves and removals: the tree answers every frustum exactly
// as testing each live box would, each element once.
TEST(N3dTree, RandomWorkloadMatchesBruteForce)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<f32> pos(-5000.0f, 5000.0f);
    std::uniform_real_distribution<f32> size(0.0f, 300.0f);
    auto randomBox = [&]()
    {
        const Vec3d p(pos(rng), pos(rng), pos(rng) * 0.3f);
        return AABB3d(p, p + Vec3d(size(rng), size(rng), size(rng)));
    };

    auto root = makeWorldRoot();
    Items items(600);
    std::vector<AABB3d> boxes(600);
    std::vector<bool> live(600, true);
    for (u32 i = 0; i < 600; ++i)
    {
        boxes[i] = randomBox();
        root->addItem(&items.elements[i], boxes[i]);
    }
    for (u32 round = 0; round < 2000; ++round)
    {
        const u32 i = rng() % 600;
        const u32 action = rng() % 10;
        if (!live[i])
        {
            boxes[i] = randomBox();
            root->addItem(&items.elements[i], boxes[i]);
            live[i] = true;
        }
        else if (action == 0)
        {
            ASSERT_TRUE(root->removeItem(&items.elements[i]));
            live[i] = false;
        }
        else
        {
            // Small nudges mostly stay in their node; large jumps do not.
            const f32 scale = action < 6 ? 0.01f : 1.0f;
            const Vec3d delta(pos(rng) * scale, pos(rng) * scale, pos(rng) * scale * 0.3f);
            boxes[i].Translate(delta);
            ASSERT_TRUE(root->relocateItem(&items.elements[i], boxes[i]));
        }
    }

    for (u32 query = 0; query < 40; ++query)
    {
        const f32 x = pos(rng);
        const f32 y = pos(rng);
        const f32 w = size(rng) * 10.0f;
        const FrustumDesc frustum = slab(x, x + w, y, y + w * 0.6f);
        vector<WorldUpdateElement*, MemoryId::mId_Vector> out;
        root->fetchObjectsFromFrustum(frustum, out);
        std::set<const WorldUpdateElement*> got(out.begin(), out.end());
        EXPECT_EQ(got.size(), out.size()) << "an element was fetched twice";
        std::set<const WorldUpdateElement*> expected;
        for (u32 i = 0; i < 600; ++i)
        {
            if (live[i] && frustum.isBoxInside(boxes[i].m_min, boxes[i].m_max))
                expected.insert(&items.elements[i]);
        }
        EXPECT_EQ(got, expected) << "query " << query;
    }
}

// Boxes beyond the root's bounds are still held and found.
TEST(N3dTree, BoxesOutsideTheRootBounds)
{
    auto root = makeWorldRoot();
    Items items(2);
    root->addItem(&items.elements[0], box(2000000, 0, 0, 2000001, 1, 1));
    root->addItem(&items.elements[1], box(-3000000, 0, 0, 3000000, 1, 1));
    EXPECT_NE(items.elements[0].getTreeNode(), nullptr);
    EXPECT_EQ(items.elements[1].getTreeNode(), root.get());
    vector<WorldUpdateElement*, MemoryId::mId_Vector> out;
    root->fetchObjectsFromFrustum(slab(-4000000, 4000000, -10, 10), out);
    EXPECT_EQ(out.size(), 2u);
    // Moving an item far outside its node's bounds reinserts it.
    EXPECT_TRUE(root->relocateItem(&items.elements[0], box(-2000001, 0, 0, -2000000, 1, 1)));
    EXPECT_EQ(items.elements[0].getTreeNode(), root->getChild(6));
}
} // namespace
} // namespace ZOR
