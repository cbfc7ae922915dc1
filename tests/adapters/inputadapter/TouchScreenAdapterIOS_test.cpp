#include "adapters/InputAdapter_iOS/InputAdapter_iOS.h"
#include "adapters/InputAdapter_iOS/TouchScreenAdapter_iOS.h"
#include "core/string/String8.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchData.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "platform/system/GameControllers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// Each batch as "id:state@x,y" records (raw positions), one string per batch.
class BatchRecorder : public ITouchListener
{
public:
    void Receive(const TouchDataList& touches) override
    {
        std::string batch;
        for (u32 i = 0; i < touches.size(); ++i)
        {
            const TouchData& t = touches[i];
            if (!batch.empty())
                batch += " ";
            batch += std::to_string(t.touchId) + ":" + std::to_string(t.state) + "@" +
                     std::to_string(static_cast<int>(t.rawPos.x)) + "," + std::to_string(static_cast<int>(t.rawPos.y));
        }
        batches.push_back(batch);
    }
    std::vector<std::string> batches;
};

class TouchScreenIOS : public ::testing::Test
{
protected:
    TouchScreenIOS()
    {
        String8::createThreadsData();
        PlatformControllers::reset();
        m_adapter.initialize();
        m_screen = static_cast<TouchScreenAdapter_iOS*>(m_adapter.getTouchScreenAdapter());
        m_adapter.getTouchSurfacesManager().addListener(&m_recorder, ObjectRef(), 0,
                                                        TouchSurfacesManager::Environment_Interface);
    }
    ~TouchScreenIOS() override
    {
        m_adapter.getTouchSurfacesManager().removeListener(&m_recorder, TouchSurfacesManager::Environment_Interface);
        String8::deleteThreadsData();
    }

    // The shell's four events.
    void began(int x, int y) { m_screen->pushTouchCoordinates(0, Vec2d(x, y), Vec2d(x, y), true); }
    void moved(int px, int py, int x, int y) { m_screen->pushTouchCoordinates(0, Vec2d(px, py), Vec2d(x, y), true); }
    void ended(int x, int y) { m_screen->pushTouchCoordinates(0, Vec2d(x, y), Vec2d(x, y), false); }

    // One frame's touch step; the batch it delivered ("" for none).
    std::string frame()
    {
        ++Singletons::m_this->m_frameNumber;
        const size_t before = m_recorder.batches.size();
        m_adapter.getTouchSurfacesManager().update();
        return m_recorder.batches.size() > before ? m_recorder.batches.back() : std::string();
    }

    InputAdapter_iOS m_adapter;
    TouchScreenAdapter_iOS* m_screen = nullptr;
    BatchRecorder m_recorder;
};
} // namespace

TEST_F(TouchScreenIOS, TapBetweenFramesIsOneBatchOfBeganAndEnded)
{
    began(10, 20);
    ended(10, 20);
    EXPECT_EQ(frame(), "0:1@10,20 0:3@10,20");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(m_screen->getSlotCount(), 0u);
}

TEST_F(TouchScreenIOS, HeldFingerIsSilentAndMovesCollapseToTheFirst)
{
    began(100, 100);
    EXPECT_EQ(frame(), "0:1@100,100");
    EXPECT_EQ(frame(), "");
    moved(100, 100, 110, 100);
    moved(110, 100, 120, 100);
    moved(120, 100, 130, 100);
    EXPECT_EQ(frame(), "0:2@110,100");
    // A cancel reports the previous location as an end.
    m_screen->pushTouchCoordinates(0, Vec2d(120, 100), Vec2d(120, 100), false);
    EXPECT_EQ(frame(), "0:3@120,100");
}

TEST_F(TouchScreenIOS, TwoFingersKeepTheirIdsInAnyReportOrder)
{
    began(100, 100);
    began(200, 100);
    EXPECT_EQ(frame(), "0:1@100,100 1:1@200,100");
    // Reported in swapped order, each matched by its previous location.
    moved(200, 100, 205, 110);
    moved(100, 100, 95, 110);
    EXPECT_EQ(frame(), "0:2@95,110 1:2@205,110");

    // The first finger lifts: the second keeps its id and moves to slot 0.
    ended(95, 110);
    EXPECT_EQ(frame(), "0:3@95,110");
    ASSERT_EQ(m_screen->getSlotCount(), 1u);
    EXPECT_EQ(m_screen->getSlotTouchId(0), 1u);
    moved(205, 110, 210, 120);
    EXPECT_EQ(frame(), "1:2@210,120");
}

TEST_F(TouchScreenIOS, SecondFingerNearADownFingerIsTakenAsAMove)
{
    began(100, 100);
    EXPECT_EQ(frame(), "0:1@100,100");
    began(120, 100); // 20 points from the first: a move of it
    EXPECT_EQ(frame(), "0:2@120,100");
    began(160, 100); // 40 points: a new touch
    EXPECT_EQ(frame(), "1:1@160,100");
    // A release far from everything ends the most recent touch still down.
    ended(500, 500);
    EXPECT_EQ(frame(), "1:3@500,500");
}

TEST_F(TouchScreenIOS, ATouchNeedingASixtyFifthSlotIsIgnored)
{
    for (int i = 0; i < 64; ++i)
        began(1000 * i, 0);
    EXPECT_EQ(m_screen->getSlotCount(), 64u);
    began(0, 5000);
    ended(0, 9000); // no slot within reach: the newest down touch ends
    EXPECT_EQ(m_screen->getSlotCount(), 64u);
    frame();
    EXPECT_EQ(m_screen->getSlotCount(), 63u);
    const std::string last = m_recorder.batches.back();
    EXPECT_EQ(last.substr(last.size() - std::string("63:3@0,9000").size()), "63:3@0,9000");
    // With a slot free again, a new touch gets the next id.
    began(0, 5000);
    EXPECT_EQ(frame(), "64:1@0,5000");
}
