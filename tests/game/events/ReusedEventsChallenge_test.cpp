// Reused events of portals, camera subjects, player control and challenges.
#include "GameEventTestSupport.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Challenge.h"
#include "engine/actors/Actor.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
using OnePlayerMode = QD2_EventChangeOnePlayerGameMode;
using ForceAction = QD2_EventForcePlayerAction;

const std::vector<GameEventCase> kChallengeEvents = {
    GAME_EVENT(QD2_EventScoreRecapChangeStep, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventChangeOnePlayerGameMode, [](PayloadWriter& w) { w.i(-1); },
        [](Event& e) { static_cast<OnePlayerMode&>(e).setMode(OnePlayerMode::mode1); }, Event),
    GAME_EVENT(QD2_EventStartingPortalSequence, &noPayload, nullptr, Event),
    // enable, value1, value2, value3.
    GAME_EVENT(
        QD2_EventForceConstantSpeed, [](PayloadWriter& w) { w.b(false).f(0.0f).f(0.0f).f(0.0f); },
        [](Event& e)
        {
            auto& x = static_cast<QD2_EventForceConstantSpeed&>(e);
            x.setEnable(true);
            x.setValue1(1.5f);
            x.setValue2(-2.0f);
            x.setValue3(8.25f);
        },
        Event),
    GAME_EVENT(QD2_EventRegisterMusicReader, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryMusicReaderInfo, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventScoreRecapTrigger, [](PayloadWriter& w) { w.i(0); },
        [](Event& e) { static_cast<QD2_EventScoreRecapTrigger&>(e).setKind(QD2_EventScoreRecapTrigger::kind3); },
        Event),
    GAME_EVENT(QD2_EventUpdateRegisteredSubjectStatus, &noPayload, nullptr, Event),
    // action, option1, vector, option2, value, option3, number.
    GAME_EVENT(
        QD2_EventForcePlayerAction,
        [](PayloadWriter& w) { w.i(0).b(false).v2(0.0f, 0.0f).b(false).f(0.0f).b(false).u(0); },
        [](Event& e)
        {
            auto& x = static_cast<ForceAction&>(e);
            x.setAction(ForceAction::action4);
            x.setOption1(true);
            x.setVector(Vec2d(3.0f, -1.0f));
            x.setOption2(true);
            x.setValue(0.75f);
            x.setOption3(true);
            x.setNumber(9);
        },
        Event),
    GAME_EVENT(QD2_EventSetRespawnOnObject, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventStartCountdown, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryOpen, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventOpenDoor, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventTeleportPortalOpen, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventTriggerStartTimeAttack, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventTrainingBrickEnd, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventTrainingBrickStart, &noPayload, nullptr, Event),
    // enable, option1, option2.
    GAME_EVENT(
        QD2_EventTouchScreenMandatoryZone, [](PayloadWriter& w) { w.b(true).b(false).b(false); },
        [](Event& e)
        {
            auto& x = static_cast<QD2_EventTouchScreenMandatoryZone&>(e);
            x.setEnable(false);
            x.setOption1(true);
            x.setOption2(true);
        },
        Event),
    // wave, value1, value2, option.
    GAME_EVENT(
        QD2_EventSpawnWave, [](PayloadWriter& w) { w.u(0).f(0.0f).f(0.0f).b(false); },
        [](Event& e)
        {
            auto& x = static_cast<QD2_EventSpawnWave&>(e);
            x.setWave(4);
            x.setValue1(0.5f);
            x.setValue2(12.0f);
            x.setOption(true);
        },
        Event),
    GAME_EVENT(QD2_EventWaveGeneratorNotification, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventAutomaticPlayerMode, [](PayloadWriter& w) { w.b(false); },
        [](Event& e) { static_cast<QD2_EventAutomaticPlayerMode&>(e).setEnable(true); }, Event),
    GAME_EVENT(QD2_EventAutomaticPlayerIdChanged, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventAutomaticPlayerStartSequence, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventAutomaticPlayerWait, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventCameraRegistrerSubject, [](PayloadWriter& w) { w.b(false); },
        [](Event& e) { static_cast<QD2_EventCameraRegistrerSubject&>(e).setAllowRegistration(true); }, Event),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(ReusedEventsChallenge, kChallengeEvents)

// Every declared enum value survives a copy, the negative one included.
TEST(ReusedEventsChallenge, EnumValuesTravelAsSignedWords)
{
    const struct
    {
        OnePlayerMode::Mode mode;
        ZOR::i32 word;
    } cases[] = {{OnePlayerMode::modeNone, -1}, {OnePlayerMode::mode0, 0}, {OnePlayerMode::mode1, 1}};
    for (const auto& c : cases)
    {
        OnePlayerMode source;
        source.setMode(c.mode);
        PayloadWriter expected;
        expected.i(c.word);
        EXPECT_EQ(writeBinary(source, 0x8), expected.out.bytes) << c.word;
        OnePlayerMode copy;
        copy.setMode(OnePlayerMode::mode0 == c.mode ? OnePlayerMode::mode1 : OnePlayerMode::mode0);
        ASSERT_TRUE(readBinary(expected.out.bytes, copy, 0x4));
        EXPECT_EQ(copy.getMode(), c.mode);
    }
}

// The door and subject flags exist only while the event travels: a copy (a
// delayed delivery or an event read from data) carries the defaults, so a
// door request from data asks to close and a subject update sets false.
TEST(ReusedEventsChallenge, TravellingFlagsAreNotCopied)
{
    QD2_EventOpenDoor door;
    door.setOpen(true);
    door.setDoorFlag(true);
    QD2_EventOpenDoor doorCopy;
    ASSERT_TRUE(readBinary(writeBinary(door, 0x80), doorCopy, 0x40));
    EXPECT_FALSE(doorCopy.getOpen());
    EXPECT_FALSE(doorCopy.getDoorFlag());

    QD2_EventTeleportPortalOpen portal;
    portal.setOpen(false);
    QD2_EventTeleportPortalOpen portalCopy;
    ASSERT_TRUE(readBinary(writeBinary(portal, 0x80), portalCopy, 0x40));
    EXPECT_TRUE(portalCopy.getOpen());

    QD2_EventUpdateRegisteredSubjectStatus status;
    status.setSubjectStatus(true);
    QD2_EventUpdateRegisteredSubjectStatus statusCopy;
    ASSERT_TRUE(readBinary(writeBinary(status, 0x80), statusCopy, 0x40));
    EXPECT_FALSE(statusCopy.getSubjectStatus());

    QD2_EventQueryOpen query;
    Actor actor;
    actor.onEvent(&query);
    EXPECT_FALSE(query.getOpen());
}
