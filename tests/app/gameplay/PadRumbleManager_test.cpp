// Named rumbles reach the input adapter's pads.
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "gameplay/Managers/PadRumbleManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;

namespace
{
struct RumbleCall
{
    u32 pad;
    double duration;
    float left;
    float right;
};

// An adapter with two pads that records the rumble calls.
class RumblePads : public InputAdapter
{
public:
    RumblePads() : InputAdapter(false)
    {
        m_pads.padCount = 2;
        addController(&m_pads);
    }
    void startRumble(u32 pad, double duration, float left, float right) override
    {
        m_started.push_back({pad, duration, left, right});
    }
    void stopRumble(u32 pad) override { m_stopped.push_back(pad); }
    Controller m_pads;
    std::vector<RumbleCall> m_started;
    std::vector<u32> m_stopped;
};

TEST(PadRumbleManager, TheFirstRumbleOfANamePlaysOnAPadTheAdapterHas)
{
    PadRumbleManager manager;
    const StringID hit(0x41u);
    {
        // Nothing to play on without an adapter; stopping is skipped too.
        manager.startRumble(hit, 0);
        manager.stopRumble(0);
    }
    RumblePads pads;
    ASSERT_EQ(pads.getGamePadCount(), 2u);
    manager.startRumble(hit, 0); // empty table: nothing
    EXPECT_TRUE(pads.m_started.empty());

    vector<PadRumble> table;
    table.push_back({hit, 0.75f, 0.5f});
    table.push_back({hit, 0.25f, 2.0f});
    manager.setRumbles(table);
    manager.startRumble(hit, 1);
    manager.startRumble(hit, 2); // the pad count itself: no such pad
    manager.startRumble(StringID(0x42u), 0);
    ASSERT_EQ(pads.m_started.size(), 1u);
    EXPECT_EQ(pads.m_started[0].pad, 1u);
    EXPECT_EQ(pads.m_started[0].duration, 0.5);
    EXPECT_EQ(pads.m_started[0].left, 0.75f);
    EXPECT_EQ(pads.m_started[0].right, 0.75f);

    manager.stopRumble(0xFFFFFFFFu);
    EXPECT_EQ(pads.m_stopped, (std::vector<u32>{0xFFFFFFFFu}));
}
} // namespace
