// Touches from the host to the player: a host touch script drives the
// shell's touch entry points, the iOS input adapter's touch screen and the
// touch-surface manager, which hands each frame's list to the character
// registered at activation.

#include "../../game/player/TavishFixture.h"

#include "adapters/InputAdapter_iOS/InputAdapter_iOS.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "platform/system/GameControllers.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace ZOR::TavishState;
using namespace ZOR::TavishTest;

namespace
{
class HostClock : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    f64 getTime() override { return now; }
    f64 now = 0.0;
};

class TavishInputHost : public TavishWorld
{
protected:
    TavishInputHost() { PlatformControllers::reset(); }
    ~TavishInputHost() override
    {
        Singletons::m_this->m_inputAdapter = nullptr;
        PlatformControllers::reset();
    }
    HostClock m_clock;
};

TEST_F(TavishInputHost, ScriptedTouchesReachTheCharacterThroughTheTouchSurfaces)
{
    InputAdapter_iOS input;
    Singletons::m_this->m_inputAdapter = &input;
    input.initialize();
    // Far to the right of every touch, facing right: every tap is behind.
    LKF_Tavish* tavish = makeCharacter(Vec3d(40000.0f, 0.0f, 0.0f));
    ASSERT_EQ(input.getTouchSurfacesManager().getListenerCount(TouchSurfacesManager::Environment_Gameplay), 1u);

    ShellScript script;
    ASSERT_TRUE(script.parse("touch began 100 200\n"
                             "touch moved 100 200 300 200\n"
                             "touch ended 300 200\n"
                             "touch began 40 50\n"
                             "touch ended 40 50\n"));
    // The script's touches, one frame each, with the hold time the
    // character's update would count.
    const f32 holds[] = {0.0f, 0.2f, 0.2f, 0.0f, 0.05f};
    for (u32 i = 0; i < script.count(); ++i)
    {
        const ShellScriptCommand& command = script.command(i);
        ASSERT_EQ(command.kind, ShellScriptCommand::Kind::Touch);
        if (command.phase == ShellTouchPhase::Began)
            MXL_IOSEngine::touchesBegan(command.touches, command.touchCount, nullptr);
        else if (command.phase == ShellTouchPhase::Moved)
            MXL_IOSEngine::touchesMoved(command.touches, command.touchCount, nullptr);
        else
            MXL_IOSEngine::touchesEnded(command.touches, command.touchCount, nullptr);
        if (tavish->m_touchHoldTime >= 0.0f)
            tavish->m_touchHoldTime = holds[i];
        m_clock.now += 1.0 / 30.0;
        input.updateAllInputState();
        ++Singletons::m_this->m_frameNumber;
        input.getTouchSurfacesManager().update();
        if (i == 2)
        {
            EXPECT_TRUE(tavish->m_swipeFlag);
            EXPECT_EQ(tavish->m_wantedDirection, TavishDirection::Right);
            EXPECT_EQ(tavish->getCurrentStateId(), STATE_IDLE) << "a swipe is no tap";
        }
    }
    EXPECT_TRUE(tavish->m_tapFlag);
    EXPECT_EQ(tavish->getCurrentStateId(), STATE_UTURN);

    tavish->onBecomeInactive();
    EXPECT_EQ(input.getTouchSurfacesManager().getListenerCount(TouchSurfacesManager::Environment_Gameplay), 0u);
}
} // namespace
