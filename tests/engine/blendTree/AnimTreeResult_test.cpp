#include "engine/blendTree/AnimTree/AnimTreeResult.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
AnimMarkerEvent* eventAt(uintptr_t address)
{
    return reinterpret_cast<AnimMarkerEvent*>(address);
}

AnimTreeResult childWith(f32 weight, f32 cursor, bool finished)
{
    AnimTreeResult child;
    AnimTreeResultLeaf leaf;
    leaf.m_weight = weight;
    leaf.m_events.push_back(eventAt(0x100));
    child.m_resultLeaves.push_back(leaf);
    child.m_cursor = cursor;
    child.m_isFinished = finished;
    child.m_isLooped = finished;
    return child;
}

TEST(AnimTreeResult, MergesScaleWeightsAndKeepOnlyTheMainEventsAndDominantPatches)
{
    struct Case
    {
        bool isMain, isDominant;
        bool useEvents, usePatches;
        u32 events;
        bool takesFields;
    };
    const Case cases[] = {
        {true, true, true, true, 1, true},
        {false, true, false, true, 0, false},
        {true, false, true, false, 1, true},
        {false, false, false, false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "main " << c.isMain << ", dominant " << c.isDominant);
        AnimTreeResult parent;
        parent.m_cursor = 0.9f;
        parent.m_isFinished = true;
        AnimTreeResult child = childWith(0.5f, 0.25f, false);
        parent.updateBlend(&child, c.isMain, c.isDominant, 0.5f);
        ASSERT_EQ(parent.m_resultLeaves.size(), 1u);
        const AnimTreeResultLeaf& leaf = parent.m_resultLeaves[0];
        EXPECT_FLOAT_EQ(leaf.m_weight, 0.25f);
        EXPECT_EQ(leaf.m_useEvents, c.useEvents);
        EXPECT_EQ(leaf.m_usePatches, c.usePatches);
        EXPECT_EQ(leaf.m_events.size(), c.events);
        EXPECT_EQ(parent.m_cursor, c.takesFields ? 0.25f : 0.9f);
        EXPECT_EQ(parent.m_isFinished, !c.takesFields);
    }
}

TEST(AnimTreeResult, LayersAddLeavesUnchangedAndClearResets)
{
    AnimTreeResult result = childWith(1.0f, 0.5f, true);
    AnimTreeResult layer = childWith(0.75f, 0.1f, false);
    layer.m_resultLeaves[0].m_usePatches = false;
    result.addLayer(&layer);
    ASSERT_EQ(result.m_resultLeaves.size(), 2u);
    EXPECT_FLOAT_EQ(result.m_resultLeaves[1].m_weight, 0.75f);
    EXPECT_FALSE(result.m_resultLeaves[1].m_usePatches);
    EXPECT_EQ(result.m_resultLeaves[1].m_events.size(), 1u);
    EXPECT_EQ(result.m_cursor, 0.5f);
    EXPECT_TRUE(result.m_isFinished);

    // A cleared result merged as main resets the parent's finished flag.
    AnimTreeResult parent;
    parent.m_isFinished = true;
    result.clear();
    EXPECT_TRUE(result.m_resultLeaves.empty());
    EXPECT_FALSE(result.m_isLooped);
    EXPECT_EQ(result.m_cursor, 0.0f);
    parent.updateBlend(&result, true, true, 1.0f);
    EXPECT_FALSE(parent.m_isFinished);
    parent.clearMemory();
    EXPECT_EQ(parent.m_resultLeaves.capacity(), 0u);
}
} // namespace
} // namespace ZOR
