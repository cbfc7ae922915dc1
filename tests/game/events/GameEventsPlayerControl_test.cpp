// Control of the player character: special states, the checkpoint flags,
// locking, an animation played while locked, game over, dropping items,
// viewports and game pads.
#include "GameEventTestSupport.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kPlayerControlEvents = {
    GAME_EVENT(
        LKF_EventLaunchExotic, [](PayloadWriter& w) { w.i(0); },
        [](Event& e) { static_cast<LKF_EventLaunchExotic&>(e).setExoticKind(LKF_EventLaunchExotic::stop); }, Event),
    GAME_EVENT(LKF_ActivateDigColision, &noPayload, nullptr, Event),
    // Nine bools, the float, four bools, the Vec2d and two bools: 17 values.
    GAME_EVENT(
        LKF_EventMPCFlag,
        [](PayloadWriter& w)
        {
            for (int i = 0; i < 9; ++i)
                w.b(false);
            w.f(0.0f);
            for (int i = 0; i < 4; ++i)
                w.b(false);
            w.v2(0.0f, 0.0f).b(false).b(false);
        },
        [](Event& e)
        {
            auto& x = static_cast<LKF_EventMPCFlag&>(e);
            x.noWalk = x.noWallBump = x.slowWalk = x.noDogCall = x.sneakMode = true;
            x.tired = x.dogTired = x.characterAnimSet = x.startInVehicle = true;
            x.altWalkSpeed = 2.0f;
            x.altIdle = x.sad = x.altAnimSet = x.noPadMoveLeft = true;
            x.defaultAim = Vec2d(0.5f, -0.25f);
            x.keepThrowRadius = x.removeHelmet = true;
        },
        Event),
    // lock, hide, facing (keep), allowMenusWhileLocked.
    GAME_EVENT(
        LKF_EventLockPlayers, [](PayloadWriter& w) { w.b(false).b(false).i(2).b(false); },
        [](Event& e)
        {
            auto& x = static_cast<LKF_EventLockPlayers&>(e);
            x.setLock(true);
            x.setHide(true);
            x.setFacing(LKF_EventLockPlayers::faceLeft);
            x.setAllowMenusWhileLocked(true);
        },
        Event),
    GAME_EVENT(
        LKF_EventLockAndPlayAnimPlayer, [](PayloadWriter& w) { w.u(0xFFFFFFFFu); },
        [](Event& e) { static_cast<LKF_EventLockAndPlayAnimPlayer&>(e).setAnimToPlay(StringID("HEAL")); }, Event),
    GAME_EVENT(
        LKF_EventGameOver, [](PayloadWriter& w) { w.i(0); },
        [](Event& e) { static_cast<LKF_EventGameOver&>(e).setDeathKind(LKF_EventGameOver::deathDetected); }, Event),
    GAME_EVENT(LKF_EventDestroyBindedActorOnPlayer, &noPayload, nullptr, Event),
    // dropInPlace, deactivateItem, destroyItem.
    GAME_EVENT(
        LKF_EventDropItem, [](PayloadWriter& w) { w.b(true).b(false).b(false); },
        [](Event& e)
        {
            auto& x = static_cast<LKF_EventDropItem&>(e);
            x.setDropInPlace(false);
            x.setDeactivateItem(true);
            x.setDestroyItem(true);
        },
        Event),
    GAME_EVENT(
        LKF_EventActivateViewport, [](PayloadWriter& w) { w.b(true); },
        [](Event& e) { static_cast<LKF_EventActivateViewport&>(e).setActive(false); }, Event),
    GAME_EVENT(
        LKF_EventActivateGamePad, [](PayloadWriter& w) { w.b(true); },
        [](Event& e) { static_cast<LKF_EventActivateGamePad&>(e).setConnected(false); }, Event),
};

// An animation component that notes every time a serializer goes through
// it for an animation id.
class AnimNamesProbe : public AnimLightComponent
{
public:
    void SerializeAnim(CSerializerObject* serializer, const char* label, StringID& id, u32 flags) override
    {
        ++calls;
        AnimLightComponent::SerializeAnim(serializer, label, id, flags);
    }
    int calls = 0;
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(GameEventsPlayerControl, kPlayerControlEvents)

TEST(GameEventsPlayerControl, CheckpointFlagsHaveNoObjectName)
{
    EXPECT_EQ(LKF_EventMPCFlag::getObjName(), nullptr);
}

// Events held in data are read on the loading thread while the main thread
// may change the game manager's player: the binary and load-in-place
// serializers take the plain id path whether or not a player with an
// animation component exists, and write the same bytes.
TEST(GameEventsPlayerControl, AnimationToPlayNeverReachesThePlayerInBinaryForms)
{
    LKF_EventLockAndPlayAnimPlayer event;
    event.setAnimToPlay(StringID("HEAL"));
    const Bytes alone = writeBinary(event, 0x80);
    const Bytes aloneInPlace = writeInPlace(event, 0x80);

    String8::createThreadsData();
    ThreadInfo::registerThreadEngineIndex(0);
    {
        IdServer ids;
        LKF_GameManager manager;
        GameManager::s_instance = &manager;
        Actor player;
        auto* probe = new AnimNamesProbe();
        probe->setActor(&player);
        player.addComponent(probe);
        manager.setMainActivePlayer(player.getRef());
        ASSERT_EQ(manager.getMainActivePlayer().getActor(), &player);

        EXPECT_EQ(writeBinary(event, 0x80), alone);
        EXPECT_EQ(writeInPlace(event, 0x80), aloneInPlace);
        LKF_EventLockAndPlayAnimPlayer read;
        ASSERT_TRUE(readBinary(alone, read, 0x40));
        EXPECT_EQ(read.getAnimToPlay(), StringID("HEAL"));
        TestEventFactory factory;
        factory.add<LKF_EventLockAndPlayAnimPlayer>();
        u8* block = nullptr;
        Event* placed =
            readInPlace(writeInPlaceStream(event, 0x80),
                        *factory.get().getClassInfo(LKF_EventLockAndPlayAnimPlayer::GetClassCRCStatic()), 0x40, block);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(static_cast<LKF_EventLockAndPlayAnimPlayer*>(placed)->getAnimToPlay(), StringID("HEAL"));
        destroyInPlace(placed, block);
        EXPECT_EQ(probe->calls, 0);
    }
    ThreadInfo::unregisterThreadEngineIndex();
    String8::deleteThreadsData();
}
