// The waypoints by depth band.
#include "gameplay/WaypointsManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;

namespace
{
std::vector<u32> objects(const list<WaypointsManager::WaypointData>* waypoints)
{
    std::vector<u32> out;
    if (waypoints != nullptr)
    {
        for (const WaypointsManager::WaypointData& data : *waypoints)
            out.push_back(data.object.getValue());
    }
    return out;
}

TEST(WaypointsManager, BandsAreWholeDepthsAndRemovalTakesOneFromEachBand)
{
    WaypointsManager waypoints;
    EXPECT_EQ(waypoints.getWaypoints(DepthRange(2.0f)), nullptr);
    const ObjectRef a(1), b(2);
    waypoints.addWaypoint(a, StringID(0x10u), DepthRange(2.4f));
    waypoints.addWaypoint(b, StringID(0x11u), DepthRange(1.6f));
    waypoints.addWaypoint(a, StringID(0x12u), DepthRange(2.49f));
    waypoints.addWaypoint(a, StringID(0x13u), DepthRange(2.5f));
    EXPECT_EQ(waypoints.getBandCount(), 2u);
    EXPECT_EQ(objects(waypoints.getWaypoints(DepthRange(2.0f))), (std::vector<u32>{1, 2, 1}));
    EXPECT_EQ(objects(waypoints.getWaypoints(DepthRange(3.0f))), (std::vector<u32>{1}));

    // The first node of the object in every band.
    waypoints.removeWaypoint(a);
    const auto* band2 = waypoints.getWaypoints(DepthRange(2.0f));
    EXPECT_EQ(objects(band2), (std::vector<u32>{2, 1}));
    EXPECT_EQ(band2->begin()->waypointId, StringID(0x11u));
    const auto* band3 = waypoints.getWaypoints(DepthRange(3.0f));
    ASSERT_NE(band3, nullptr) << "an emptied band stays";
    EXPECT_TRUE(band3->empty());
    waypoints.removeWaypoint(ObjectRef(7)); // nothing registered: nothing done
    EXPECT_EQ(waypoints.getWaypointCount(), 2u);
}
} // namespace
