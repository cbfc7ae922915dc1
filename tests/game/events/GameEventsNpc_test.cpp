// Events of the dog, the non-player characters, the reactive characters,
// torch lights and flares: identity, golden payloads written from the class
// descriptions, round trips, creation from data, the two payloads whose
// later fields depend on a flag, and the game's generic signal.
#include "GameEventTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/IEventListener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kNpcEvents = {
    GAME_EVENT(
        LKF_EventTeleportDog, [](PayloadWriter& w) { w.b(false); },
        FILL(LKF_EventTeleportDog, x.setDogActive(true); x.setPosition(Vec3d(1.0f, 2.0f, 3.0f))), Event),
    // EventGeneric's id and flag, then the number.
    GAME_EVENT(
        LKF_EventGeneric, [](PayloadWriter& w) { w.u(kInvalid).b(false).f(0.0f); },
        FILL(LKF_EventGeneric, x.setId(StringID(0x5A5Au)); x.setValue(true); x.setFloatValue(0.001f)), EventGeneric,
        Event),
    GAME_EVENT(
        LKF_EventDisableNPCCollision, [](PayloadWriter& w) { w.b(false); },
        FILL(LKF_EventDisableNPCCollision, x.setDisable(true)), Event),
    // roam off: the tag stays out.
    GAME_EVENT(
        LKF_EventNPCRoaming, [](PayloadWriter& w) { w.b(false).b(true); },
        FILL(LKF_EventNPCRoaming, x.setRoam(true); x.setForce(false); x.setRoamingTag(StringID(0x77u))), Event),
    GAME_EVENT(
        LKF_EventNPCEnable, [](PayloadWriter& w) { w.b(false); }, FILL(LKF_EventNPCEnable, x.setEnable(true)), Event),
    GAME_EVENT(
        LKF_EventAreaOfEffect, [](PayloadWriter& w) { w.f(1.0f).i(0).v2(0.0f, 0.0f).v2(0.0f, 0.0f); },
        FILL(LKF_EventAreaOfEffect, x.setRadius(4.0f); x.setKind(static_cast<LKF_EventAreaOfEffect::Kind>(1));
             x.setCenter(Vec2d(1.0f, -1.0f)); x.setExtraVector(Vec2d(0.5f, 0.25f))),
        Event),
    GAME_EVENT(
        LKF_EventChangeCharacterFaction, [](PayloadWriter& w) { w.i(0); },
        FILL(LKF_EventChangeCharacterFaction, x.setFaction(LKF_EventChangeCharacterFaction::Faction3)), Event),
    GAME_EVENT(
        LKF_DogCanFollowEvent, [](PayloadWriter& w) { w.b(true); }, FILL(LKF_DogCanFollowEvent, x.setCanFollow(false)),
        Event),
    GAME_EVENT(
        LKF_EventFear, [](PayloadWriter& w) { w.i(0); }, FILL(LKF_EventFear, x.setLevel(-3)), Event),
    GAME_EVENT(
        LKF_EventOccludeFarTorchLight, [](PayloadWriter& w) { w.b(false); },
        FILL(LKF_EventOccludeFarTorchLight, x.setOcclude(true)), Event),
    GAME_EVENT(
        LKF_EventInvertFarTorchLight, [](PayloadWriter& w) { w.b(false); },
        FILL(LKF_EventInvertFarTorchLight, x.setInvert(true)), Event),
    GAME_EVENT(
        LKF_EventActivateTorchLight, [](PayloadWriter& w) { w.b(false); },
        FILL(LKF_EventActivateTorchLight, x.setLightOn(true)), Event),
    GAME_EVENT(LKF_EventFlareGenerator_RequestSpawn, &noPayload, nullptr, Event),
    GAME_EVENT(
        LKF_EventFlareGeneratorActivator, [](PayloadWriter& w) { w.b(false); },
        FILL(LKF_EventFlareGeneratorActivator, x.setActive(true)), Event),
    GAME_EVENT(
        LKF_EventFlare_AfxPostEffet, [](PayloadWriter& w) { w.b(false).f(0.0f).b(false); },
        FILL(LKF_EventFlare_AfxPostEffet, x.setPostEffect(true); x.setIntensity(0.75f); x.setLightOut(true)), Event),
    GAME_EVENT(LKF_EventFlare_PlayerIsDetected, &noPayload, nullptr, Event),
    GAME_EVENT(
        LKF_EventFlare_EffectLightStatus, [](PayloadWriter& w) { w.b(false).f(0.0f); },
        FILL(LKF_EventFlare_EffectLightStatus, x.setInLight(true); x.setDetectionDelay(1.5f)), Event),
    GAME_EVENT(
        LKF_EventActorRea_HitPlay, [](PayloadWriter& w) { w.b(false); },
        FILL(LKF_EventActorRea_HitPlay, x.setAlternateHit(true)), Event),
    // wait on, no animation, timed by a negative duration: four values.
    GAME_EVENT(
        LKF_EventActorRea_Wait, [](PayloadWriter& w) { w.b(true).u(kInvalid).b(false).f(-1.0f); },
        FILL(LKF_EventActorRea_Wait, x.setAnimation(StringID(0x33u)); x.setDuration(2.0f)), Event),
    GAME_EVENT(
        LKF_EventActorRea_ChangeSpeedDirection, [](PayloadWriter& w) { w.u(kInvalid).f(-1.0f); },
        FILL(LKF_EventActorRea_ChangeSpeedDirection, x.setBranchTag(StringID(0x44u)); x.setSpeed(3.0f)), Event),
    GAME_EVENT(LKF_EventActorRea_Spawn, &noPayload, nullptr, Event),
};

Bytes withSender(const Bytes& payload)
{
    Bytes bytes = defaultSenderBytes();
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

} // namespace

GAME_EVENT_CATALOGUE_TESTS(NpcEvents, kNpcEvents)

TEST(NpcEvents, RoamingTagTravelsOnlyWhenRoaming)
{
    const StringID tag(0x0BADF00Du);
    struct Case
    {
        const char* name;
        bool roam;
        Bytes payload; // data-archive form, after the sender
    };
    const Case cases[] = {
        {"stop", false, PayloadWriter().b(false).b(false).out.bytes},
        {"roam", true, PayloadWriter().b(true).b(false).u(tag.getId()).out.bytes},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LKF_EventNPCRoaming event;
        event.setRoam(c.roam);
        event.setForce(false);
        event.setRoamingTag(tag);
        EXPECT_EQ(writeBinary(event, 0x80), withSender(c.payload));

        LKF_EventNPCRoaming read;
        ASSERT_TRUE(readBinary(withSender(c.payload), read, 0x40));
        EXPECT_EQ(read.getRoam(), c.roam);
        EXPECT_FALSE(read.getForce());
        EXPECT_EQ(read.getRoamingTag().getId(), c.roam ? tag.getId() : kInvalid);
    }

    // The reader goes by the flag just read, not by the one the event held.
    LKF_EventNPCRoaming wasRoaming;
    wasRoaming.setRoam(true);
    ASSERT_TRUE(readBinary(cases[0].payload, wasRoaming, 0x4));
    EXPECT_FALSE(wasRoaming.getRoam());
    LKF_EventNPCRoaming wasStopped;
    ASSERT_TRUE(readBinary(cases[1].payload, wasStopped, 0x4));
    EXPECT_EQ(wasStopped.getRoamingTag().getId(), tag.getId());
}

TEST(NpcEvents, WaitCarriesOneThreeOrFourValues)
{
    const StringID anim(0x00C0FFEEu);
    struct Case
    {
        const char* name;
        bool wait;
        bool untilEnd;
        Bytes payload; // checkpoint form
    };
    const Case cases[] = {
        {"end the wait", false, false, PayloadWriter().b(false).out.bytes},
        {"until the animation ends", true, true, PayloadWriter().b(true).u(anim.getId()).b(true).out.bytes},
        {"for a time", true, false, PayloadWriter().b(true).u(anim.getId()).b(false).f(2.5f).out.bytes},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LKF_EventActorRea_Wait event;
        event.setWait(c.wait);
        event.setAnimation(anim);
        event.setUntilAnimationEnd(c.untilEnd);
        event.setDuration(2.5f);
        EXPECT_EQ(writeBinary(event, 0x8), c.payload);

        // Read over an event holding the opposite flags: each test uses the
        // value just read.
        LKF_EventActorRea_Wait read;
        read.setWait(!c.wait);
        read.setUntilAnimationEnd(!c.untilEnd);
        ASSERT_TRUE(readBinary(c.payload, read, 0x4));
        EXPECT_EQ(read.getWait(), c.wait);
        if (c.wait)
        {
            EXPECT_EQ(read.getAnimation().getId(), anim.getId());
            EXPECT_EQ(read.getUntilAnimationEnd(), c.untilEnd);
            EXPECT_EQ(read.getDuration(), c.untilEnd ? -1.0f : 2.5f);
        }
        else
        {
            EXPECT_EQ(read.getAnimation().getId(), kInvalid);
        }
    }
}

TEST(NpcEvents, TeleportDogFromDataPutsTheDogAtTheOrigin)
{
    // Built in place over leftover bytes, as a load-in-place block would: the
    // position, which no payload carries, is the origin.
    alignas(LKF_EventTeleportDog) unsigned char memory[sizeof(LKF_EventTeleportDog)];
    std::memset(memory, 0x7F, sizeof(memory));
    LKF_EventTeleportDog* placed =
        LKF_EventTeleportDog::CreatePlacementNewObjectStatic(reinterpret_cast<char*>(memory));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getPosition().x, 0.0f);
    EXPECT_EQ(placed->getPosition().y, 0.0f);
    EXPECT_EQ(placed->getPosition().z, 0.0f);
    placed->~LKF_EventTeleportDog();

    // A copy of a code-built event (a delayed delivery) drops the position.
    TestEventFactory factory;
    factory.add<LKF_EventTeleportDog>();
    LKF_EventTeleportDog sent;
    sent.setDogActive(true);
    sent.setPosition(Vec3d(4.0f, 5.0f, 6.0f));
    std::unique_ptr<Event> clone(cloneEvent(&sent));
    ASSERT_NE(clone, nullptr);
    const auto& copy = static_cast<const LKF_EventTeleportDog&>(*clone);
    EXPECT_TRUE(copy.getDogActive());
    EXPECT_EQ(copy.getPosition().x, 0.0f);
    EXPECT_EQ(copy.getPosition().y, 0.0f);
    EXPECT_EQ(copy.getPosition().z, 0.0f);
}

TEST(NpcEvents, GenericSignalReachesListenersOfEventGenericWithItsActivator)
{
    LKF_EventGeneric signal;
    signal.setId(StringID("Shadow"));
    signal.setValue(true);
    signal.setActivator(ObjectRef(0x0102u));
    EXPECT_EQ(signal.getActivator().getValue(), 0x0102u);

    TestEventFactory factory;
    Actor actor;
    CountingListener generic;
    actor.registerEvent(EventGeneric::GetClassCRCStatic(), &generic);
    actor.onEvent(&signal);
    EXPECT_EQ(generic.calls, 1);

    // The whole EventGeneric part travels in data, then the number.
    EXPECT_EQ(writeBinary(signal, 0x80),
              withSender(PayloadWriter().u(StringID("Shadow").getId()).b(true).f(0.0f).out.bytes));
}
