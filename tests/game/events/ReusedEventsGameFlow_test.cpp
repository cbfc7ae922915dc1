// Reused events of portals, page sequences, camera limits and the game flow.
#include "GameEventTestSupport.h"
#include "PoisonedPlacement.h"

#include "QD2/gameplay_1/Camera/QD2_EventQueryCameraLimiter.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_GameFlow.h"
#include "core/string/StringID.h"
#include "engine/actors/Actor.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kGameFlowEvents = {
    GAME_EVENT_AS_PLAIN_EVENT(QD2_MusicScoreOpenEvent),
    GAME_EVENT_AS_PLAIN_EVENT(QD2_MusicScoreCloseEvent),
    GAME_EVENT(QD2_EventPlayTeleportEndFX, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventPlayAppearFX, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventPlayTransformFX, &noPayload, nullptr, Event),
    // mapPath: no directory, no name, the invalid id, flags 0.
    GAME_EVENT(
        QD2_EventLoadMap, [](PayloadWriter& w) { w.u(0).u(0).u(0xFFFFFFFFu).u(0); },
        [](Event& e) { static_cast<QD2_EventLoadMap&>(e).setMapPath(Path("world/maps/harbour.map")); }, Event),
    GAME_EVENT(QD2_EventQueryTeleportTrailData, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryIsStargateValid, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryDoorData, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryDoorState, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventExitRitualStart, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryScoreRecapRewardInfo, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventScoreRecapRewardInfo, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQuickLaunchUsed, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventCompetitionsInfo, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventLevelMenu, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryTeleport, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventInvasionConfig, &noPayload, nullptr, Event),
    GAME_EVENT_CODE_ONLY(QD2_FadeInStartedEvent, &noPayload, nullptr, Event),
    // Its record is far larger than an Event: held in data as a plain Event
    // all the same, and built whole in a load-in-place block.
    GAME_EVENT_AS_PLAIN_EVENT(QD2_EventQueryCameraLimiter),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(ReusedEventsGameFlow, kGameFlowEvents)

// A map path travels whole: directory, file name, id and flags.
TEST(ReusedEventsGameFlow, LoadMapCarriesItsPath)
{
    QD2_EventLoadMap load;
    load.setMapPath(Path("world/maps/harbour.map"));
    PayloadWriter expected;
    expected.u(ObjectRef::InvalidRef.getValue())
        .text("world/maps/")
        .text("harbour.map")
        .u(StringID("world/maps/harbour.map").getId())
        .u(0);
    EXPECT_EQ(writeBinary(load, 0x80), expected.out.bytes);
    QD2_EventLoadMap copy;
    ASSERT_TRUE(readBinary(expected.out.bytes, copy, 0x40));
    EXPECT_EQ(copy.getMapPath(), Path("world/maps/harbour.map"));
}

// Unanswered, the portal queries come back with their defaults: no door data,
// a door that lets travellers through, a teleport that is allowed, a valid
// stargate and camera limits at the record's defaults. The queries are built
// in poisoned memory, as a load-in-place reader builds them, so a field the
// constructor left unset would show.
TEST(ReusedEventsGameFlow, UnansweredQueriesKeepTheirDefaults)
{
    Actor actor;
    PoisonedPlacement<QD2_EventQueryDoorData> doorQuery;
    PoisonedPlacement<QD2_EventQueryDoorState> stateQuery;
    PoisonedPlacement<QD2_EventQueryTeleport> teleportQuery;
    PoisonedPlacement<QD2_EventQueryIsStargateValid> stargateQuery;
    PoisonedPlacement<QD2_EventQueryCameraLimiter> limitsQuery;
    QD2_EventQueryDoorData& door = *doorQuery;
    QD2_EventQueryDoorState& state = *stateQuery;
    QD2_EventQueryTeleport& teleport = *teleportQuery;
    QD2_EventQueryIsStargateValid& stargate = *stargateQuery;
    QD2_EventQueryCameraLimiter& limits = *limitsQuery;
    for (Event* query : std::initializer_list<Event*>{&door, &state, &teleport, &stargate, &limits})
        actor.onEvent(query);

    for (bool flag : {door.m_hasDoorPosition, door.m_hasExitPositions, door.m_useDepth, door.m_flipped, door.m_hasFlip,
                      door.m_cameraTransition})
        EXPECT_FALSE(flag);
    for (const Vec3d* position : {&door.m_doorPosition, &door.m_exitPosition, &door.m_walkOutPosition})
        EXPECT_EQ(*position, Vec3d(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(door.m_depth, 0.0f);
    EXPECT_TRUE(state.getDoorFlag());
    EXPECT_TRUE(state.getCanProceed());
    EXPECT_TRUE(teleport.getAllowed());
    EXPECT_TRUE(stargate.getValid());
    EXPECT_EQ(stargate.getActivator().getValue(), ObjectRef::InvalidRef.getValue());
    EXPECT_FALSE(limits.m_answered);
    EXPECT_EQ(limits.m_data.m_thirdValue, 2.0f);
    EXPECT_TRUE(limits.m_data.m_limitOptionA);
    EXPECT_TRUE(limits.m_data.m_finalOption);
    EXPECT_FALSE(limits.m_data.m_limitsEnabled);
    EXPECT_FALSE(limits.m_data.m_secondMarginsEnabled);
    EXPECT_EQ(limits.m_data.m_limitMargins, Margin());
    EXPECT_EQ(limits.m_data.m_secondMargins, Margin());
    EXPECT_EQ(limits.m_data.m_zoneDepth, 0.0f);
    for (int side = 0; side < 4; ++side)
        EXPECT_FALSE(limits.m_data.m_limitSides[side] || limits.m_data.m_zoneConstraintSides[side]) << side;
}

// The stargate query keeps the activator a trigger hands over; the activator
// is not part of the payload.
TEST(ReusedEventsGameFlow, StargateQueryKeepsItsActivator)
{
    QD2_EventQueryIsStargateValid query;
    EXPECT_EQ(query.getActivator().getValue(), ObjectRef::InvalidRef.getValue());
    query.setActivator(ObjectRef(0x00C0FFEEu));
    EXPECT_EQ(query.getActivator().getValue(), 0x00C0FFEEu);
    EXPECT_EQ(writeBinary(query, 0x80), defaultSenderBytes());
}
