// Touches from the host to the player: a host touch script drives the
// shell's touch entry points, the iOS input adapter's touch screen and the
// touch-surface manager, which hands each frame's list to the character
// registered at activation.

#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "adapters/InputAdapter_iOS/InputAdapter_iOS.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/singleton/Singletons.h"
#include "platform/system/GameControllers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;
using namespace ZOR::TavishState;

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

TEST(TavishInputHost, ScriptedTouchesReachTheCharacterThroughTheTouchSurfaces)
{
    String8::createThreadsData();
    ThreadInfo::registerThreadEngineIndex(0);
    PlatformControllers::reset();
    {
        IdServer ids;
        HostClock clock;
        InputAdapter_iOS input;
        Singletons::m_this->m_inputAdapter = &input;
        input.initialize();

        LKF_Tavish_Template tpl;
        Actor player;
        auto* tavish = new LKF_Tavish();
        tavish->setActor(&player);
        tavish->setTemplate(&tpl);
        player.addComponent(tavish);
        // Far to the right of every touch, facing right: every tap is behind.
        player.setPos(Vec3d(100000.0f, 0.0f, 0.0f));
        for (u32 state : {STATE_IDLE, STATE_UTURN})
            tavish->m_stateMachine.addState(state, StringID(), nullptr);
        tavish->m_stateMachine.changeState(STATE_IDLE);
        tavish->onBecomeActive();

        ShellScript script;
        ASSERT_TRUE(script.parse("touch began 100 200\n"
                                 "touch moved 100 200 300 200\n"
                                 "touch ended 300 200\n"
                                 "touch began 40 50\n"
                                 "touch ended 40 50\n"));
        // The script's touches, one frame each, with the hold time the
        // character's update would count.
        const f32 holds[] = {0.0f, 0.2f, 0.2f, 0.0f, 0.05f};
        bool swiped = false;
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
            clock.now += 1.0 / 30.0;
            input.updateAllInputState();
            ++Singletons::m_this->m_frameNumber;
            input.getTouchSurfacesManager().update();
            if (i == 2)
            {
                swiped = tavish->m_swipeFlag;
                EXPECT_EQ(tavish->m_wantedDirection, TavishDirection::Right);
                EXPECT_EQ(tavish->getCurrentStateId(), STATE_IDLE) << "a swipe is no tap";
            }
        }
        EXPECT_TRUE(swiped);
        EXPECT_TRUE(tavish->m_tapFlag);
        EXPECT_EQ(tavish->getCurrentStateId(), STATE_UTURN);

        tavish->onBecomeInactive();
        EXPECT_EQ(input.getTouchSurfacesManager().getListenerCount(TouchSurfacesManager::Environment_Gameplay), 0u);
        Singletons::m_this->m_inputAdapter = nullptr;
    }
    PlatformControllers::reset();
    ThreadInfo::unregisterThreadEngineIndex();
    String8::deleteThreadsData();
}
} // namespace
