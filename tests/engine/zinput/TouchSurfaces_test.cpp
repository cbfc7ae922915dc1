#include "PlainGFXAdapter.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/display/View.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchData.h"
#include "engine/zinput/TouchSurface.h"
#include "engine/zinput/TouchSurfacesManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Env = TouchSurfacesManager::Environment;

// Appends "name:id/state ..." for each batch it receives.
class NamedListener : public ITouchListener
{
public:
    NamedListener(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    void Receive(const TouchDataList& touches) override
    {
        std::string line = m_name + ":";
        for (u32 i = 0; i < touches.size(); ++i)
            line += " " + std::to_string(touches[i].touchId) + "/" + std::to_string(touches[i].state);
        m_log.push_back(line);
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class TouchSurfaces : public ::testing::Test
{
protected:
    TouchSurfaces() : m_surface(100, 100)
    {
        m_surface.setControllerId(0);
        m_manager.registerTouchSurface(&m_surface);
        m_manager.registerTouchSurface(&m_surface); // kept once
    }

    void push(u32 id, u32 state)
    {
        TouchData touch;
        touch.touchId = id;
        touch.state = state;
        m_surface.pushCookedTouchCoordinates(touch);
    }
    void frame()
    {
        ++Singletons::m_this->m_frameNumber;
        m_manager.update();
    }

    std::vector<std::string> m_log;
    TouchSurface m_surface;
    TouchSurfacesManager m_manager;
};
} // namespace

TEST_F(TouchSurfaces, ListenersRunByPriorityAndSkipDisabledOnes)
{
    ASSERT_EQ(m_manager.getSurfaceCount(), 1u);
    NamedListener rope(m_log, "rope"), first(m_log, "first"), second(m_log, "second"), ui(m_log, "ui");
    m_manager.addListener(&rope, ObjectRef(), 3, TouchSurfacesManager::Environment_Gameplay);
    m_manager.addListener(&first, ObjectRef(), 0, TouchSurfacesManager::Environment_Gameplay);
    m_manager.addListener(&second, ObjectRef(), 0, TouchSurfacesManager::Environment_Gameplay);
    m_manager.addListener(&ui, ObjectRef(), 0, TouchSurfacesManager::Environment_Interface);
    m_manager.addListener(&ui, ObjectRef(), 0, static_cast<Env>(2)); // ignored
    second.enabled = false;

    frame();
    EXPECT_TRUE(m_log.empty()); // nothing new: no batch
    push(7, TouchData::State_Began);
    frame();
    EXPECT_EQ(m_log, (std::vector<std::string>{"ui: 7/1", "first: 7/1", "rope: 7/1"}));
    EXPECT_EQ(m_manager.getListenerCount(TouchSurfacesManager::Environment_Gameplay), 3u);
    m_manager.removeListener(&first, TouchSurfacesManager::Environment_Gameplay);
    m_manager.removeListener(&first, TouchSurfacesManager::Environment_Gameplay); // not there: nothing
    EXPECT_EQ(m_manager.getListenerEntry(TouchSurfacesManager::Environment_Gameplay, 0).listener, &second);
}

TEST_F(TouchSurfaces, PausedAndDeactivatedEnvironments)
{
    NamedListener game(m_log, "game"), ui(m_log, "ui");
    m_manager.addListener(&game, ObjectRef(), 0, TouchSurfacesManager::Environment_Gameplay);
    m_manager.addListener(&ui, ObjectRef(), 0, TouchSurfacesManager::Environment_Interface);

    // A touch begun and ended while gameplay is paused reaches the interface only.
    m_manager.pauseEnvironment(true, TouchSurfacesManager::Environment_Gameplay);
    push(1, TouchData::State_Began);
    push(1, TouchData::State_Ended);
    frame();
    m_manager.pauseEnvironment(false, TouchSurfacesManager::Environment_Gameplay);
    frame();
    EXPECT_EQ(m_log, (std::vector<std::string>{"ui: 1/1 1/3"}));
    m_log.clear();

    // Deactivating during a drag ends the dragged touch once for gameplay;
    // reactivating starts it again.
    push(2, TouchData::State_Moved);
    m_manager.setEnvironmentActive(false, TouchSurfacesManager::Environment_Gameplay);
    frame();
    push(2, TouchData::State_Moved);
    frame();
    push(2, TouchData::State_Moved);
    m_manager.setEnvironmentActive(true, TouchSurfacesManager::Environment_Gameplay);
    frame();
    const std::vector<std::string> expected = {"ui: 2/2", "game: 2/3", "ui: 2/2", "ui: 2/2", "game: 2/1"};
    EXPECT_EQ(m_log, expected);
}

TEST_F(TouchSurfaces, CookedSurfaceHoldsTheEventsOfTheCurrentFrameOnly)
{
    ++Singletons::m_this->m_frameNumber;
    push(1, TouchData::State_Began);
    push(1, TouchData::State_Moved);
    EXPECT_EQ(m_surface.getTouchCount(), 2u);
    EXPECT_TRUE(m_surface.isCookedMode());
    ++Singletons::m_this->m_frameNumber;
    push(1, TouchData::State_Ended);
    ASSERT_EQ(m_surface.getTouchCount(), 1u);
    EXPECT_EQ(m_surface.getTouch(0).state, static_cast<u32>(TouchData::State_Ended));
}

TEST_F(TouchSurfaces, RawPathEndsATouchAfterFiveUpSamples)
{
    NamedListener game(m_log, "game");
    m_manager.addListener(&game, ObjectRef(), 0, TouchSurfacesManager::Environment_Gameplay);
    auto sample = [&](bool down)
    {
        ++Singletons::m_this->m_frameNumber;
        m_surface.setTouchCoordinates(4, Vec2d(10, 10), down);
        m_manager.dispatchEventsToListeners();
    };
    sample(true);
    for (int i = 0; i < 4; ++i)
        sample(false);
    sample(true); // four up samples then down: still the same touch
    for (int i = 0; i < 5; ++i)
        sample(false);
    EXPECT_EQ(m_log, (std::vector<std::string>{"game: 4/1", "game: 4/2", "game: 4/3"}));

    // A touch that stops sending samples ends at the next update.
    m_log.clear();
    sample(true);
    m_manager.update();
    m_manager.update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"game: 4/1", "game: 4/3"}));
}

// The base surface scales raw points by the main view's viewport over the
// touch resolution: a view over the left half of a 1280 x 720 screen is
// 640 x 720 pixels.
TEST_F(TouchSurfaces, CookedRecordsAreScaledToTheMainViewsViewport)
{
    ZOR::Test::PlainGFXAdapter gfx;
    gfx.setResolution(1280, 720, true);
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    ASSERT_NE(view, nullptr);
    view->setViewportDefinition(0.0f, 0.0f, 0.5f, 1.0f, 0.0f, 1.0f);
    ASSERT_EQ(view->getViewportWidth(), 640u);

    TouchData touch;
    touch.rawPos = Vec2d(50.0f, 25.0f);
    touch.rawPrevPos = Vec2d(10.0f, 10.0f);
    m_surface.pushCookedTouchCoordinates(touch);
    const TouchData& pushed = m_surface.getTouch(0);
    EXPECT_EQ(pushed.screenPos, Vec2d(320.0f, 180.0f));
    EXPECT_EQ(pushed.screenPrevPos, Vec2d(64.0f, 72.0f));
    EXPECT_EQ(pushed.screenDelta, Vec2d(256.0f, 108.0f));
    EXPECT_EQ(pushed.resolution, Vec2d(100.0f, 100.0f));
    View::deleteAll();
}
