// The desktop keyboard walks the player on the game's first map, through the
// path the window and the host's script take: a script's "key" commands
// drive the keyboard's game controller (ShellKeyPad), which connects to the
// platform's controller framework; the iOS input adapter's proxy polls it as
// the system adapter does every frame, the input manager's pad device reads
// the d-pad and matches it against the action map the data names under
// "zinput", and the player receives the directional and stop actions. A
// touch that begins afterwards gives the game back to touch play: the
// keyboard disconnects after the next frame. (That a tap still walks him
// with the action map loaded is the host's run script's check.)

#include "PlaythroughFixture.h"

#include "adapters/InputAdapter_iOS/InputAdapter_iOS.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "engine/physics/PhysWorld.h"
#include "engine/zinput/ZInputManager.h"
#include "platform/shell/ShellKeyPad.h"
#include "platform/shell/ShellScript.h"
#include "platform/system/GameControllers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;
using namespace ZOR::PlaythroughTest;

namespace
{
class KeyWalkPlaythrough : public Playthrough
{
protected:
    KeyWalkPlaythrough()
    {
        PlatformControllers::reset();
        ShellKeyPad::reset();
        m_physics = std::make_unique<PhysWorld>();
        Singletons::m_this->m_inputAdapter = &m_input;
        m_input.initialize();
        Singletons::m_this->m_inputManager = &m_actions;
        m_actions.init();
    }
    ~KeyWalkPlaythrough() override
    {
        // The players' world goes while the physics world its bodies live in
        // still exists (the base would unload it after this fixture's world).
        menu.manager->unloadGameResources();
        ShellKeyPad::reset();
        Singletons::m_this->m_inputManager = nullptr;
        Singletons::m_this->m_inputAdapter = nullptr;
        PlatformControllers::reset();
    }

    // One frame as the application runs it: the system adapter's poll of
    // the game controllers, the touch surfaces, the input manager, the game
    // and the world, then the present.
    void inputFrame()
    {
        m_input.updateAllInputState();
        m_input.getTouchSurfacesManager().update();
        m_actions.update();
        frame();
        ShellKeyPad::framePresented();
    }

    // Runs script text as the shell's run loop does ("frames N" runs N
    // frames).
    void play(const char* text)
    {
        ShellScript script;
        ASSERT_TRUE(script.parse(text)) << text;
        for (u32 i = 0; i < script.count(); ++i)
        {
            const ShellScriptCommand& command = script.command(i);
            switch (command.kind)
            {
            case ShellScriptCommand::Kind::Frames:
                for (u64 f = 0; f < command.count; ++f)
                    inputFrame();
                break;
            case ShellScriptCommand::Kind::Key:
                ShellKeyPad::key(command.key, command.value != 0);
                break;
            case ShellScriptCommand::Kind::Touch:
                if (command.phase == ShellTouchPhase::Began)
                {
                    ShellKeyPad::touchBegan();
                    MXL_IOSEngine::touchesBegan(command.touches, command.touchCount, nullptr);
                }
                else if (command.phase == ShellTouchPhase::Ended)
                {
                    MXL_IOSEngine::touchesEnded(command.touches, command.touchCount, nullptr);
                }
                break;
            default:
                FAIL() << "no such command here, line " << command.line;
            }
        }
    }

    f32 playerX() { return character()->getPos().x; }

    // The physics world: its gravity presses the player on the ground, whose
    // friction stops him once he no longer walks.
    std::unique_ptr<PhysWorld> m_physics;
    InputAdapter_iOS m_input;
    ZInputManager m_actions;
};

// Distances in units of the map, over a second and a half of holding a key.
constexpr f32 kKeyWalkMin = 1.5f;
// What a stopped player may still slide.
constexpr f32 kKeyStopSlack = 0.05f;

TEST_F(KeyWalkPlaythrough, HeldKeysWalkThePlayerReleasedKeysStopHimAndATouchGivesTouchPlayBack)
{
    ASSERT_TRUE(playToFirstCheckpoint());
    ASSERT_GT(m_actions.getMapCount(), 0u) << "the data names no action map under \"zinput\"";
    play("frames 5\n");
    EXPECT_FALSE(m_input.isGamePadConnected());

    // Held, the right arrow walks him right; released, it stops him.
    const f32 before = playerX();
    play("key down right\nframes 45\n");
    EXPECT_TRUE(m_input.isGamePadConnected());
    EXPECT_GT(playerX() - before, kKeyWalkMin);
    play("key up right\nframes 20\n");
    const f32 stopped = playerX();
    play("frames 15\n");
    EXPECT_NEAR(playerX(), stopped, kKeyStopSlack);

    // The mouse: the touch gives the game back to touch play once the frame
    // after it has polled the keys' release.
    play("touch began 300 200\n");
    EXPECT_TRUE(m_input.isGamePadConnected());
    play("frames 1\ntouch ended 300 200\nframes 1\n");
    EXPECT_FALSE(ShellKeyPad::isConnected());
    EXPECT_FALSE(m_input.isGamePadConnected());
}
} // namespace
