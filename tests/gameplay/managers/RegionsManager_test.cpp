// The regions by depth band: whole-depth bands, appends and swap-with-last
// removals, and the region lookup that walks a band in that order.

#include "gameplay/RegionsManager.h"

#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
std::vector<u32> objects(const RegionsManager::RegionArray* regions)
{
    std::vector<u32> out;
    if (regions != nullptr)
    {
        for (const RegionsManager::RegionData& region : *regions)
            out.push_back(region.object.getValue());
    }
    return out;
}

TEST(RegionsManager, DepthsFallIntoWholeBands)
{
    struct Case
    {
        f32 depth;
        f32 band;
    };
    const Case cases[] = {{2.4f, 2.0f}, {1.6f, 2.0f}, {2.49f, 2.0f}, {2.5f, 3.0f}, {-0.5f, 0.0f}, {-0.51f, -1.0f}};
    RegionsManager regions;
    u32 object = 1;
    for (const Case& c : cases)
    {
        regions.addRegion(ObjectRef(object), StringID(0x10u), DepthRange(c.depth));
        const RegionsManager::RegionArray* band = regions.getRegions(DepthRange(c.band));
        ASSERT_NE(band, nullptr) << c.depth;
        EXPECT_EQ(band->back().object.getValue(), object) << c.depth;
        ++object;
    }
    EXPECT_EQ(regions.getBandCount(), 4u);
    EXPECT_EQ(objects(regions.getRegions(DepthRange(2.0f))), (std::vector<u32>{1, 2, 3}));
    EXPECT_EQ(regions.getRegions(DepthRange(5.0f)), nullptr) << "a band never used";
}

TEST(RegionsManager, RemovalTakesTheFirstRegistrationAndMovesTheBandsLastIntoIt)
{
    RegionsManager regions;
    const DepthRange near(0.0f), far(4.0f);
    // The same object may be registered more than once, here in two bands.
    regions.addRegion(ObjectRef(7), StringID(0xA0u), far);
    for (u32 id : {1u, 7u, 2u, 3u})
        regions.addRegion(ObjectRef(id), StringID(0xB0u + id), near);
    regions.addRegion(ObjectRef(7), StringID(0xA1u), near);
    EXPECT_EQ(objects(regions.getRegions(near)), (std::vector<u32>{1, 7, 2, 3, 7}));

    // Bands are searched in order of first use: far goes first.
    regions.removeRegion(ObjectRef(7));
    EXPECT_EQ(objects(regions.getRegions(near)), (std::vector<u32>{1, 7, 2, 3, 7}));
    const RegionsManager::RegionArray* emptied = regions.getRegions(far);
    ASSERT_NE(emptied, nullptr) << "an emptied band stays";
    EXPECT_TRUE(emptied->empty());

    // In near, the first 7 goes and the last region (the other 7) takes its
    // place with its own kind.
    regions.removeRegion(ObjectRef(7));
    EXPECT_EQ(objects(regions.getRegions(near)), (std::vector<u32>{1, 7, 2, 3}));
    EXPECT_EQ((*regions.getRegions(near))[1].regionId, StringID(0xA1u));
    regions.removeRegion(ObjectRef(1));
    EXPECT_EQ(objects(regions.getRegions(near)), (std::vector<u32>{3, 7, 2}));
    regions.removeRegion(ObjectRef(9)); // never registered: nothing done
    EXPECT_EQ(regions.getRegionCount(), 3u);

    // The flat listing follows every change.
    ASSERT_EQ(regions.getRegions().size(), 3u);
    EXPECT_EQ(regions.getRegions()[0].m_polyline, ObjectRef(3));
    ASSERT_NE(regions.findRegion(ObjectRef(7)), nullptr);
    EXPECT_EQ(regions.findRegion(ObjectRef(7))->m_depth, near);
    regions.removeRegion(ObjectRef(7));
    EXPECT_EQ(regions.findRegion(ObjectRef(7)), nullptr);
    EXPECT_EQ(regions.getRegions().size(), 2u);
}

// The lookup of the region polyline of a kind holding a point walks the
// band in its order: after a removal, the band's former last region is met
// first.
class RegionLookupTest : public ::testing::Test
{
protected:
    RegionLookupTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_previous = Singletons::m_this->m_regionsManager;
        Singletons::m_this->m_regionsManager = &m_regions;
    }
    ~RegionLookupTest() override
    {
        Singletons::m_this->m_regionsManager = m_previous;
        m_polylines.clear();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    // A square loop from (0, 0) to (size, size).
    PolyLine* square(f32 size)
    {
        m_polylines.push_back(std::make_unique<PolyLine>());
        PolyLine* line = m_polylines.back().get();
        for (const Vec2d& p : {Vec2d(0, 0), Vec2d(size, 0), Vec2d(size, size), Vec2d(0, size)})
            line->addPoint(p);
        line->setLoop(true);
        line->executeRecomputeData();
        return line;
    }

    RegionsManager m_regions;
    RegionsManager* m_previous = nullptr;
    std::unique_ptr<IdServer> m_ids;
    std::vector<std::unique_ptr<PolyLine>> m_polylines;
};

TEST_F(RegionLookupTest, TheBandsOrderDecidesWhichRegionIsFound)
{
    const StringID water("water"), mud("mud");
    PolyLine* pool = square(10.0f);
    PolyLine* puddle = square(5.0f);
    PolyLine* lake = square(20.0f);
    PolyLine* sea = square(40.0f);
    m_regions.addRegion(pool->getRef(), water, DepthRange(1.2f));
    m_regions.addRegion(puddle->getRef(), mud, DepthRange(0.8f));
    m_regions.addRegion(lake->getRef(), water, DepthRange(1.0f));
    m_regions.addRegion(sea->getRef(), water, DepthRange(1.4f));
    const Vec2d point(3.0f, 3.0f);
    EXPECT_EQ(AIUtils::getPolylineRegion(DepthRange(1.0f), water, point), pool);
    EXPECT_EQ(AIUtils::getPolylineRegion(DepthRange(1.0f), mud, point), puddle);
    EXPECT_EQ(AIUtils::getPolylineRegion(DepthRange(2.0f), water, point), nullptr) << "no such band";

    m_regions.removeRegion(pool->getRef());
    EXPECT_EQ(AIUtils::getPolylineRegion(DepthRange(1.0f), water, point), sea);
    AIUtils::PolylineRegions found;
    AIUtils::getPolylineRegions(DepthRange(1.0f), point, found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].m_polyline, sea);
    EXPECT_EQ(found[1].m_regionId, mud);
    EXPECT_EQ(found[2].m_polyline, lake);
}
} // namespace
