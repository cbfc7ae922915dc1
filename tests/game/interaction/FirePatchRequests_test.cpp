// What both fire patches do with a request read from an event: a light or
// put-out request is left pending, a reset stops only a fire that is neither
// out nor going out, and a snuff is handed to the fire itself.

#include "LKF/GPE/FirePatchParts.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
using namespace FirePatchParts;

TEST(FirePatchRequests, EachRequestLeavesItsPendingStartOrStop)
{
    struct Case
    {
        Request request;
        bool outOrGoingOut;
        bool pending;
        bool start;
        bool snuffed;
    };
    // The pending flags start as (false, true) so that a request that leaves
    // them alone shows.
    const Case cases[] = {
        {Request_None, false, false, true, false},  {Request_Light, true, true, true, false},
        {Request_Light, false, true, true, false},  {Request_PutOut, false, true, false, false},
        {Request_PutOut, true, true, false, false}, {Request_Reset, false, true, false, false},
        {Request_Reset, true, false, true, false},  {Request_Snuff, false, false, true, true},
        {Request_Snuff, true, false, true, true},
    };
    for (const Case& c : cases)
    {
        bool pending = false;
        bool start = true;
        bool snuffed = false;
        takeRequest(c.request, c.outOrGoingOut, pending, start, [&] { snuffed = true; });
        SCOPED_TRACE(testing::Message() << "request " << c.request << ", out or going out " << c.outOrGoingOut);
        EXPECT_EQ(pending, c.pending);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(snuffed, c.snuffed);
    }
}
} // namespace
} // namespace ZOR
