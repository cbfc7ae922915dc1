// The gameplay event and stim catalogue: each class is made by the event
// factory when cooked data may name it, and carries its payload through the
// binary serializer in the cooked layout, byte for byte, both ways.
#include "BigEndianBytes.h"

#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventShow.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
using EventBytes = std::vector<u8>;

using ByteWriter = BigEndianWriter;

EventBytes writeEvent(Event& event, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    event.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    return EventBytes(archive.getData(), archive.getData() + archive.getLength());
}

bool readEvent(const EventBytes& bytes, Event& event, u32 flags)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    event.Serialize(&serializer, flags);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}

constexpr u32 kSender = 0x5E0u;
const ObjectRef kRef(0x0A0B0C0Du);
const StringID kId(0x11111111u);

// The data version and the sender: what every payload starts with in a
// cooked data pass.
ByteWriter head()
{
    return ByteWriter().u(1).u(kSender);
}

struct PayloadCase
{
    const char* name;
    u32 classId;
    std::function<Event*()> create;
    bool registered;
    // Moves the fields away from their defaults (serialized or not).
    std::function<void(Event&)> fill;
    // The expected bytes of the filled event in a data pass.
    EventBytes expected;
    // In a checkpoint pass; empty: the data pass's bytes without the sender.
    EventBytes checkpoint;
};

template <typename T>
PayloadCase payload(const char* name, bool registered, std::function<void(T&)> fill, const ByteWriter& expected,
                    const ByteWriter& checkpoint = ByteWriter())
{
    return {name,
            T::GetClassCRCStatic(),
            []() -> Event* { return new T(); },
            registered,
            [fill](Event& e)
            {
                if (fill)
                    fill(static_cast<T&>(e));
            },
            expected.bytes,
            checkpoint.bytes};
}

// A class whose payload is the base part alone, whatever its fields hold.
template <typename T>
PayloadCase baseOnly(const char* name, bool registered = true)
{
    return payload<T>(name, registered, nullptr, head());
}

std::vector<PayloadCase> catalogue()
{
    return {
        payload<GamePlayFXEvent>(
            "GamePlayFXEvent", true, [](GamePlayFXEvent& e) { e.setFxId(kId); }, head()),
        payload<EventHanging>(
            "EventHanging", true, [](EventHanging& e) { e.setIsHanging(true); }, head()),
        payload<EventHangUpdate>(
            "EventHangUpdate", true, [](EventHangUpdate& e) { e.setWeight(2.0f); }, head()),
        // isSticked, speed, polyline; the edge, distance, weight and position
        // stay out.
        payload<EventStickOnPolyline>(
            "EventStickOnPolyline", true,
            [](EventStickOnPolyline& e)
            {
                e.setIsSticked(true);
                e.setSpeed(Vec2d(1.5f, -2.0f));
                e.setPolyline(kRef);
                e.setEdgeIndex(3);
                e.setWeight(4.0f);
            },
            head().u(1).v2(1.5f, -2.0f).u(0x0A0B0C0Du)),
        payload<EventStickOnPolylineChangeEdge>(
            "EventStickOnPolylineChangeEdge", true, [](EventStickOnPolylineChangeEdge& e) { e.setEdgeIndex(1); },
            head()),
        payload<EventStickOnPolylineUpdate>(
            "EventStickOnPolylineUpdate", true, [](EventStickOnPolylineUpdate& e) { e.setPolyline(kRef); }, head()),
        payload<EventBlockedByPolyline>(
            "EventBlockedByPolyline", true, [](EventBlockedByPolyline& e) { e.setPos(Vec2d(1.0f, 1.0f)); }, head()),
        payload<EventPolylineBlockingContact>("EventPolylineBlockingContact", true, nullptr, head()),
        payload<EventRopeSwingImpulse>(
            "EventRopeSwingImpulse", true, [](EventRopeSwingImpulse& e) { e.setMass(3.0f); }, head()),
        payload<EventDetach>("EventDetach", true, nullptr, head()),
        payload<EventQueryCanStickOrCollide>(
            "EventQueryCanStickOrCollide", true, [](EventQueryCanStickOrCollide& e) { e.setCanStick(false); }, head()),
        payload<EventSwiming>(
            "EventSwiming", false, [](EventSwiming& e) { e.setEntering(true); }, head()),
        payload<EventSwimingPlouf>("EventSwimingPlouf", false, nullptr, head()),
        payload<EventCollide>(
            "EventCollide", true, [](EventCollide& e) { e.setValue(9); }, head()),
        payload<EventPhysicsUpdated>("EventPhysicsUpdated", true, nullptr, head()),
        // Mode as a 32-bit enum, direction, position, flag, scale.
        payload<EventCrushed>(
            "EventCrushed", true,
            [](EventCrushed& e)
            {
                e.setCrushMode(2);
                e.setCrushDir(Vec2d(0.0f, -1.0f));
                e.setCrushPos(Vec3d(1.0f, 2.0f, 3.0f));
                e.setCrushFlag(false);
                e.setCrushScale(0.5f);
            },
            head().u(2).v2(0.0f, -1.0f).v3(1.0f, 2.0f, 3.0f).u(0).f(0.5f)),
        // The stim's sweep: position, previous position, angle, depth.
        payload<EventStim>(
            "EventStim", true,
            [](EventStim& e)
            {
                e.setPos(Vec2d(1.0f, 2.0f));
                e.setPrevPos(Vec2d(3.0f, 4.0f));
                e.setAngle(0.25f);
                e.setDepth(-1.0f);
                e.setStopPropagation(true);
            },
            head().v2(1.0f, 2.0f).v2(3.0f, 4.0f).f(0.25f).f(-1.0f)),
        // The stim's payload inside its group, then level, direction,
        // faction, hit position; the two hit values stay out.
        payload<HitStim>(
            "HitStim", true,
            [](HitStim& e)
            {
                e.setPos(Vec2d(1.0f, 0.0f));
                e.setDepth(2.0f);
                e.setHitLevel(3);
                e.setDirection(Vec2d(-1.0f, 0.0f));
                e.setFaction(7);
                e.setHitPos(Vec3d(5.0f, 6.0f, 7.0f));
                e.setHitValueA(9.0f);
            },
            head().v2(1.0f, 0.0f).v2(0.0f, 0.0f).f(0.0f).f(2.0f).u(3).v2(-1.0f, 0.0f).u(7).v3(5.0f, 6.0f, 7.0f)),
        payload<DRCStim>(
            "DRCStim", true,
            [](DRCStim& e)
            {
                e.setTouchLevel(2);
                e.setDirection(Vec2d(0.0f, 1.0f));
                e.setTouchPos(Vec3d(1.0f, 1.0f, 1.0f));
            },
            head().v2(0, 0).v2(0, 0).f(0).f(0).u(2).v2(0.0f, 1.0f).u(0xFFFFFFFFu).v3(1.0f, 1.0f, 1.0f)),
        payload<WindStim>(
            "WindStim", true,
            [](WindStim& e)
            {
                e.setWindDir(Vec2d(1.0f, 0.0f));
                e.setAngle(1.0f);
            },
            head().v2(0, 0).v2(0, 0).f(1.0f).f(0)),
        payload<SolidStim>(
            "SolidStim", true, [](SolidStim& e) { e.setMoveDir(Vec2d(0.0f, 1.0f)); },
            head().v2(0, 0).v2(0, 0).f(0).f(0)),
        payload<EventStimNotify>(
            "EventStimNotify", true, [](EventStimNotify& e) { e.setContactValue(0.5f); }, head()),
        baseOnly<EventInteractionQuery>("EventInteractionQuery"),
        payload<EventTrail>(
            "EventTrail", true, [](EventTrail& e) { e.setTrailIndex(2); }, head()),
        // The engine holds these two classes (its graphic components listen
        // for them), so this library's registration does not make them.
        // Alpha, fade time, the colour switch, the relative switch, the colour
        // (archived b, g, r, a), the hide-at-end and destroy-at-end flags; the
        // alpha switch stays out.
        payload<EventShow>(
            "EventShow", false,
            [](EventShow& e)
            {
                e.setAlpha(0.5f);
                e.setFadeDuration(0.25f);
                e.setApplyAlpha(false);
                e.setAlphaRelative(false);
                e.setColor(Color(0.75f, 0.5f, 1.0f, 0.125f));
                e.setDisplayFlagB(true);
            },
            head().f(0.5f).f(0.25f).u(0).u(0).f(1.0f).f(0.5f).f(0.75f).f(0.125f).u(1).u(0)),
        payload<EventViewportVisibility>(
            "EventViewportVisibility", false, [](EventViewportVisibility& e) { e.setViewMask(0x12u); },
            head().u(0x12u)),
        baseOnly<EventQueryIsDead>("EventQueryIsDead"),
        baseOnly<EventQueryIsCaught>("EventQueryIsCaught"),
        baseOnly<EventSuspendTweening>("EventSuspendTweening"),
        baseOnly<EventHitSuccessful>("EventHitSuccessful"),
        baseOnly<EventHitReceived>("EventHitReceived"),
        payload<EventNoHit>(
            "EventNoHit", true, [](EventNoHit& e) { e.setNoHit(true); }, head().u(1)),
        baseOnly<EventForceOnActor>("EventForceOnActor"),
        baseOnly<EventForceTransfer>("EventForceTransfer"),
        baseOnly<EventStartDialog>("EventStartDialog"),
        // The text as a structure (literal, localisation id, literal switch),
        // mood, size, offset, the minimum line time and the scale; the new
        // line switch, the maximum width and the answer stay out.
        payload<EventInstructionDialog>(
            "EventInstructionDialog", true,
            [](EventInstructionDialog& e)
            {
                SmartLocId text;
                text.m_literalText = "hey";
                text.m_useLiteral = true;
                e.setText(text);
                e.setMood(2);
                e.setTextSize(12.0f);
                e.setOffset(Vec2d(1.0f, -1.0f));
                e.setIsNewLine(true);
                e.setMaxWidth(3.0f);
                e.setMinLineTime(0.5f);
                e.setScale(2.0f);
            },
            head().text("hey").u(0xFFFFFFFFu).u(1).u(2).f(12.0f).v2(1.0f, -1.0f).f(0.5f).f(2.0f)),
        baseOnly<EventInstructionDialogIsFinish>("EventInstructionDialogIsFinish"),
        baseOnly<EventBreakDialog>("EventBreakDialog"),
        baseOnly<EventQueryReadyForDialog>("EventQueryReadyForDialog"),
        baseOnly<EventAccelDialog>("EventAccelDialog"),
        baseOnly<EventEndDialog>("EventEndDialog"),
        baseOnly<EventDRCTapped>("EventDRCTapped"),
        baseOnly<EventDRCSwiped>("EventDRCSwiped"),
        baseOnly<EventDRCSwipeEnd>("EventDRCSwipeEnd"),
        baseOnly<EventDRCHold>("EventDRCHold"),
        baseOnly<EventDRCReleased>("EventDRCReleased"),
        baseOnly<EventQueryAnchorTransform>("EventQueryAnchorTransform"),
        baseOnly<EventDRCInteract>("EventDRCInteract"),
        baseOnly<EventRequestDRCInteract>("EventRequestDRCInteract"),
        baseOnly<EventPlayerActivationChanged>("EventPlayerActivationChanged"),
        baseOnly<EventPlayerIndexChange>("EventPlayerIndexChange"),
        baseOnly<EventPlayerControllerIdChange>("EventPlayerControllerIdChange"),
        // The trigger's group (sender, activated, activator), then the mode;
        // the previous mode stays out.
        payload<EventPlayerModeChanged>(
            "EventPlayerModeChanged", true,
            [](EventPlayerModeChanged& e)
            {
                e.setActivated(true);
                e.setActivator(kRef);
                e.setGameMode(4);
                e.setPreviousGameMode(2);
            },
            head().u(1).u(0x0A0B0C0Du).u(4)),
        baseOnly<EventCheckpointReached>("EventCheckpointReached"),
        baseOnly<EventRevertToLastCheckpoint>("EventRevertToLastCheckpoint"),
        baseOnly<EventMapRestart>("EventMapRestart", false),
        baseOnly<EventResetAllState>("EventResetAllState"),
        // Four switches; the separate count stays out.
        payload<EventLockPlayers>(
            "EventLockPlayers", true,
            [](EventLockPlayers& e)
            {
                e.setLock(false);
                e.setDeactivateActors(true);
                e.setCountSeparately(true);
            },
            head().u(0).u(1).u(1).u(0)),
        payload<EventHidePlayers>(
            "EventHidePlayers", true, [](EventHidePlayers& e) { e.setHideOption(false); }, head().u(1).u(0)),
        baseOnly<EventSetTarget>("EventSetTarget"),
        baseOnly<EventSetTargetPos>("EventSetTargetPos"),
        baseOnly<EventDead>("EventDead"),
        baseOnly<EventBouncedOnPolyline>("EventBouncedOnPolyline"),
        baseOnly<EventQueryBlocksHits>("EventQueryBlocksHits"),
        baseOnly<EventQueryResetHitDelay>("EventQueryResetHitDelay"),
        payload<EventChangeBehaviourQuery>(
            "EventChangeBehaviourQuery", true,
            [](EventChangeBehaviourQuery& e)
            {
                e.setBehaviorName(kId);
                e.setForceRestart(true);
            },
            head().u(0x11111111u)),
        baseOnly<EventChangeExternBhvValidationQuery>("EventChangeExternBhvValidationQuery"),
        baseOnly<EventSetupBezier>("EventSetupBezier"),
        baseOnly<EventVirtualLinkBroadcast>("EventVirtualLinkBroadcast"),
        baseOnly<EventDisableDRCInteraction>("EventDisableDRCInteraction"),
        baseOnly<EventQueryCanZoomOnTarget>("EventQueryCanZoomOnTarget"),
        baseOnly<EventForceStickOnEdge>("EventForceStickOnEdge"),
        baseOnly<EventQueryWaterInfluence>("EventQueryWaterInfluence"),
        payload<EventTimedSpawnerDataSet>(
            "EventTimedSpawnerDataSet", true,
            [](EventTimedSpawnerDataSet& e)
            {
                e.setInitialDelay(0.5f);
                e.setBurstCount(3);
            },
            head().f(0.5f).f(1.0f).u(0xFFFFFFFFu).u(3).f(0.0f)),
        // Pattern, cycle count, start and group delays, the activator switch, then
        // the activator because the switch is set.
        payload<EventSpawn>(
            "EventSpawn", true,
            [](EventSpawn& e)
            {
                e.setPattern(EventSpawn::Pattern_BackAndForth);
                e.setCycleCount(-1);
                e.setStartDelay(2.0f);
                e.setHasActivator(true);
                e.setActivator(kRef);
            },
            head().u(1).u(0xFFFFFFFFu).f(2.0f).f(0.5f).u(1).u(0x0A0B0C0Du)),
        // Without the switch no activator is written, whatever it holds.
        payload<EventSpawn>(
            "EventSpawn", true, [](EventSpawn& e) { e.setActivator(kRef); }, head().u(0).u(1).f(0.0f).f(0.5f).u(0)),
        // The command, then the pause time in data passes only, and only for
        // the pause command.
        payload<EventSpawnCommand>(
            "EventSpawnCommand", true,
            [](EventSpawnCommand& e)
            {
                e.setCommand(EventSpawnCommand::Command_Pause);
                e.setPauseTime(1.5f);
            },
            head().u(2).f(1.5f), ByteWriter().u(1).u(2)),
        payload<EventSpawnCommand>(
            "EventSpawnCommand", true,
            [](EventSpawnCommand& e)
            {
                e.setCommand(EventSpawnCommand::Command_Resume);
                e.setPauseTime(1.5f);
            },
            head().u(3)),
        baseOnly<EventQueryIsSprinting>("EventQueryIsSprinting"),
        baseOnly<EventSetOriginalSender>("EventSetOriginalSender"),
        baseOnly<EventGetPolylineConstrainedPosition>("EventGetPolylineConstrainedPosition"),
        // The path as a counted text, the player index and mode, the switch.
        payload<EventSequenceSetPlayerPos>(
            "EventSequenceSetPlayerPos", true,
            [](EventSequenceSetPlayerPos& e)
            {
                e.setTargetPath("a|b");
                e.setPlayerIndex(1);
                e.setSubtractAnimOffset(true);
            },
            head().text("a|b").u(1).u(0xFFFFFFFFu).u(1)),
        baseOnly<EventGetActorPlugInterface>("EventGetActorPlugInterface"),
        baseOnly<EventQueryGetBounceMultiplier>("EventQueryGetBounceMultiplier"),
        baseOnly<EventTapInteraction>("EventTapInteraction"),
        baseOnly<EventQueryPlayerInGameInfo>("EventQueryPlayerInGameInfo"),
        baseOnly<EventTutoSuccess>("EventTutoSuccess"),
        baseOnly<EventPlayFX>("EventPlayFX"),
        baseOnly<EventQueryIsPlayingFX>("EventQueryIsPlayingFX"),
        baseOnly<EventRegisterInCameraID>("EventRegisterInCameraID"),
        baseOnly<EventLockCameraRegister>("EventLockCameraRegister"),
        baseOnly<EventCheckpointTriggerSequence>("EventCheckpointTriggerSequence"),
        baseOnly<EventActivate>("EventActivate"),
        payload<EventQueryDRCInteractPosition>(
            "EventQueryDRCInteractPosition", true,
            [](EventQueryDRCInteractPosition& e) { e.setPosition(Vec2d(4.0f, 5.0f)); }, head().v2(4.0f, 5.0f)),
        baseOnly<EventAddSoftCollForce>("EventAddSoftCollForce"),
        baseOnly<EventCarryFluidRelease>("EventCarryFluidRelease"),
        baseOnly<EventDigging>("EventDigging"),
        baseOnly<EventDiggingGeneration>("EventDiggingGeneration"),
        baseOnly<EventDestroyRequest>("EventDestroyRequest"),
        baseOnly<EventConvertRoot>("EventConvertRoot"),
        payload<EventLAN_GPE>(
            "EventLAN_GPE", true, [](EventLAN_GPE& e) { e.setElementId(kId); }, head().u(0x11111111u)),
        payload<EventBreakableBreak>(
            "EventBreakableBreak", true,
            [](EventBreakableBreak& e)
            {
                e.setDoBreak(false);
                e.setImmediate(true);
            },
            head().u(0).u(1)),
        baseOnly<EventBreakableQuery>("EventBreakableQuery"),
        baseOnly<EventAddForceBone>("EventAddForceBone"),
        baseOnly<EventReleaseRope>("EventReleaseRope"),
        baseOnly<EventQueryRopeCut>("EventQueryRopeCut"),
        baseOnly<EventBindRope>("EventBindRope"),
        baseOnly<EventCutRope>("EventCutRope"),
        baseOnly<EventChangeClimbingPolyine>("EventChangeClimbingPolyine"),
        // The text as a structure: literal, id, switch.
        payload<EventSetText>(
            "EventSetText", true,
            [](EventSetText& e)
            {
                SmartLocId text;
                text.m_locId = LocalisationId(42);
                e.setText(text);
            },
            head().u(0).u(42).u(0)),
        baseOnly<EventCustomStateSetup>("EventCustomStateSetup"),
        baseOnly<EventCustomStateCheck>("EventCustomStateCheck"),
        payload<UIElementDisplay>(
            "UIElementDisplay", true, [](UIElementDisplay& e) { e.setDisplay(true); }, head().u(0xFFFFFFFFu).u(1)),
        baseOnly<GridFluidDensityResult>("GridFluidDensityResult"),
        baseOnly<GridFluidDensityRequest>("GridFluidDensityRequest"),
        payload<InputFrameData>(
            "InputFrameData", true,
            [](InputFrameData& e)
            {
                e.setFrameIndex(12);
                e.setInputValue(Vec2d(0.0f, 1.0f));
            },
            head().u(12).v2(0.0f, 1.0f)),
    };
}

ObjectFactory& stagedFactory()
{
    static ObjectFactory* factory = []()
    {
        auto* made = new ObjectFactory("gameplay events");
        registerGameplayEventClasses(*made);
        return made;
    }();
    return *factory;
}
} // namespace

TEST(GameplayEvents, EveryClassWritesAndReadsItsCookedLayout)
{
    for (const PayloadCase& c : catalogue())
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.classId, StringID::StrToCRC(c.name));
        std::unique_ptr<Event> source(c.create());
        EXPECT_STREQ(source->GetObjectClassName(), c.name);
        EXPECT_TRUE(source->IsClassCRC(Event::GetClassCRCStatic()));
        source->setSender(ObjectRef(kSender));
        c.fill(*source);
        EXPECT_EQ(writeEvent(*source, ESerialize_Data_Save), c.expected);

        // Read back through the factory where data may name the class; the
        // copy writes the same bytes.
        std::unique_ptr<Event> copy(c.registered ? stagedFactory().CreateObject<Event>(c.classId) : c.create());
        ASSERT_NE(copy, nullptr) << "not made by the event factory";
        EXPECT_EQ(copy->GetObjectClassCRC(), c.classId);
        ASSERT_TRUE(readEvent(c.expected, *copy, ESerialize_Data_Load));
        EXPECT_EQ(copy->getSender().getValue(), kSender);
        EXPECT_EQ(writeEvent(*copy, ESerialize_Data_Save), c.expected);

        // A checkpoint pass carries no sender: the payload alone.
        EventBytes noSender = c.checkpoint;
        if (noSender.empty())
        {
            noSender = c.expected;
            noSender.erase(noSender.begin() + 4, noSender.begin() + 8);
        }
        EXPECT_EQ(writeEvent(*source, ESerialize_Checkpoint_Save), noSender);
    }
    for (const char* unregistered : {"EventSwiming", "EventSwimingPlouf", "EventMapRestart"})
        EXPECT_EQ(stagedFactory().getClassInfo(StringID::StrToCRC(unregistered)), nullptr) << unregistered;
}

TEST(GameplayEvents, QueriesAndStimsStartAtTheirNoAnswerDefaults)
{
    EventQueryCanStickOrCollide query;
    EXPECT_TRUE(query.getCanStick());
    EXPECT_TRUE(query.getCanCollide());

    EventStickOnPolyline stick;
    EXPECT_EQ(stick.getEdgeIndex(), 0xFFFFFFFFu);
    EXPECT_FALSE(stick.getPolyline().isValid());

    GamePlayFXEvent fx;
    EXPECT_EQ(fx.getAngle(), FLT_MAX);
    EXPECT_EQ(fx.getPos().z, FLT_MAX);

    EventStimNotify notify;
    EXPECT_EQ(notify.getContactEdgeIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(notify.getContactValue(), -1.0f);

    // A hit's reset clears the payload of its last use except the two hit
    // values; the faction goes back to the sender's own.
    HitStim hit;
    EXPECT_TRUE(hit.IsClassCRC(EventStim::GetClassCRCStatic()));
    EXPECT_EQ(hit.getFaction(), HitStim::OwnFaction);
    EXPECT_EQ(hit.getActionFromHit(), 0xFFFFFFFFu);
    hit.setHitLevel(2);
    hit.setFaction(3);
    hit.setDirection(Vec2d(1.0f, 0.0f));
    hit.setHitPos(Vec3d(1.0f, 1.0f, 1.0f));
    hit.setHitSource(kRef);
    hit.setHitValueA(5.0f);
    hit.setStopPropagation(true);
    hit.getContacts().push_back(SCollidableContact());
    EventStim& asStim = hit;
    asStim.reset();
    EXPECT_EQ(hit.getHitLevel(), 0u);
    EXPECT_EQ(hit.getFaction(), HitStim::OwnFaction);
    EXPECT_EQ(hit.getDirection().x, 0.0f);
    EXPECT_EQ(hit.getHitPos().x, 0.0f);
    EXPECT_FALSE(hit.getHitSource().isValid());
    EXPECT_FALSE(hit.getStopPropagation());
    EXPECT_EQ(hit.getContacts().size(), 0u);
    EXPECT_EQ(hit.getHitValueA(), 5.0f);

    // The defaults that are neither zero nor "nothing": what a sender reads
    // back when no receiver answers, and what a request means when cooked
    // data leaves a field out.
    const auto bits = [](f32 value)
    {
        u32 out;
        std::memcpy(&out, &value, sizeof(out));
        return out;
    };
    EXPECT_TRUE(EventChangeExternBhvValidationQuery().getValid());
    EXPECT_TRUE(EventQueryCanZoomOnTarget().getCanZoom());
    EXPECT_TRUE(EventDisableDRCInteraction().getDisable());
    EXPECT_EQ(EventQueryGetBounceMultiplier().getMultiplier(), 1.0f);
    EXPECT_EQ(bits(EventGetPolylineConstrainedPosition().getEdgeRatio()), 0xFFFFFFFFu);
    EXPECT_EQ(bits(EventChangeClimbingPolyine().getEdgeRatio()), 0xFFFFFFFFu);
    EXPECT_EQ(EventChangeClimbingPolyine().getEdgeIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(EventBouncedOnPolyline().getEdgeIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(EventDiggingGeneration().getRegenLimit(), 3.4028235e38f);
    EXPECT_EQ(GridFluidDensityResult().getDensity(), 3.4028235e38f);
    EXPECT_EQ(EventSequenceSetPlayerPos().getPlayerMode(), 0xFFFFFFFFu);
    EXPECT_EQ(EventCustomStateCheck().getStateIndex(), 0xFFFFFFFFu);
    EXPECT_TRUE(EventBreakableBreak().getDoBreak());
    const EventPlayFX play;
    EXPECT_TRUE(play.getPlay());
    EXPECT_EQ(play.getFxHandle(), 0xFFFFFFFFu);
    const EventTimedSpawnerDataSet timetable;
    EXPECT_EQ(timetable.getSpawnPeriod(), 1.0f);
    EXPECT_EQ(timetable.getSpawnsPerBurst(), -1);
    EXPECT_EQ(timetable.getBurstCount(), -1);
    EventSpawn spawn;
    EXPECT_EQ(spawn.getCycleCount(), 1);
    EXPECT_EQ(spawn.getGroupDelay(), 0.5f);
    // The activator is set apart from the switch that says it travels.
    spawn.setActivator(kRef);
    EXPECT_FALSE(spawn.getHasActivator());
    EXPECT_EQ(spawn.getActivator().getValue(), kRef.getValue());
    EventActivate activate;
    activate.setActivator(kRef);
    EXPECT_FALSE(activate.getActivator().isValid()) << "no activator travels with an activation";
}

// An event built without arguments (as the event factory builds one for a
// trigger's list) starts at the defaults of its table.
TEST(GameplayEvents, EventsBuiltWithoutArgumentsStartAtTheirTableDefaults)
{
    EventViewportVisibility visibility;
    EXPECT_EQ(visibility.getViewMask(), 0u);

    // A dialogue's text pace: 0.1 s between two characters, 2 s on the
    // complete text, not hurried.
    std::unique_ptr<Event> pace(stagedFactory().CreateObject<Event>(EventAccelDialog::GetClassCRCStatic()));
    ASSERT_NE(pace, nullptr);
    const auto& accel = static_cast<const EventAccelDialog&>(*pace);
    EXPECT_FALSE(accel.getHurry());
    EXPECT_EQ(accel.getLetterDelay(), 0.1f);
    EXPECT_EQ(accel.getHoldTime(), 2.0f);
}

// The map path reads back as written, through an event the factory made.
TEST(GameplayEvents, LoadMapCarriesItsPath)
{
    EventLoadMap request;
    request.setMap(Path("world/levels/cave.isc"));
    const EventBytes bytes = writeEvent(request, ESerialize_Data_Save);
    std::unique_ptr<Event> copy(stagedFactory().CreateObject<Event>(EventLoadMap::GetClassCRCStatic()));
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(readEvent(bytes, *copy, ESerialize_Data_Load));
    EXPECT_EQ(static_cast<EventLoadMap&>(*copy).getMap(), request.getMap());
    EXPECT_EQ(writeEvent(*copy, ESerialize_Data_Save), bytes);
}

// A trigger's list entry owns an event by class: the class id and the
// event's payload, then the delay and the self switch. 0xFFFFFFFF reads as
// no event and destroys the one held; another class replaces it.
TEST(GameplayEvents, EventDataEntryOwnsItsEventByClass)
{
    ObjectFactory* previous = getEventFactory();
    setEventFactory(&stagedFactory());
    {
        sEventData entry;
        auto* hit = new EventNoHit();
        hit->setNoHit(true);
        entry.setEvent(hit);
        entry.setDelay(0.25f);
        entry.setSendToSelf(true);
        ArchiveMemory archive;
        CSerializerObjectBinary writer(&archive, false);
        entry.Serialize(&writer, ESerialize_Data_Save);
        const EventBytes written(archive.getData(), archive.getData() + archive.getLength());
        const EventBytes expected = ByteWriter().u(1).u(EventNoHit::GetClassCRCStatic()).u(0).u(1).f(0.25f).u(1).bytes;
        EXPECT_EQ(written, expected);

        // Read into an entry holding an event of another class: replaced.
        sEventData other;
        other.setEvent(new EventHidePlayers());
        ArchiveMemory in(expected.data(), static_cast<i32>(expected.size()));
        CSerializerObjectBinary reader(&in, false);
        other.Serialize(&reader, ESerialize_Data_Load);
        ASSERT_FALSE(reader.hasFailed());
        ASSERT_NE(other.getEvent(), nullptr);
        ASSERT_EQ(other.getEvent()->GetObjectClassCRC(), EventNoHit::GetClassCRCStatic());
        EXPECT_TRUE(static_cast<EventNoHit*>(other.getEvent())->getNoHit());
        EXPECT_EQ(other.getDelay(), 0.25f);
        EXPECT_TRUE(other.getSendToSelf());

        // No event: the held one is destroyed (the sanitizer sees a leak
        // otherwise) and the entry holds none.
        const EventBytes none = ByteWriter().u(1).u(0xFFFFFFFFu).f(0.0f).u(0).bytes;
        ArchiveMemory noneIn(none.data(), static_cast<i32>(none.size()));
        CSerializerObjectBinary noneReader(&noneIn, false);
        other.Serialize(&noneReader, ESerialize_Data_Load);
        EXPECT_FALSE(noneReader.hasFailed());
        EXPECT_EQ(other.getEvent(), nullptr);
    }
    setEventFactory(previous);
}

TEST(GameplayEvents, CustomStateSetupFindsTheFirstEntryOfAnId)
{
    EventCustomStateSetup setup;
    EXPECT_EQ(setup.getEventIndex(0), 0xFFFFFFFFu);
    setup.getComponents().push_back({"door", {}, 7});
    setup.getComponents().push_back({"lever", {}, 3});
    setup.getComponents().push_back({"again", {}, 3});
    EXPECT_EQ(setup.getEventIndex(3), 1u);
    EXPECT_EQ(setup.getEventIndex(7), 0u);
    EXPECT_EQ(setup.getEventIndex(9), 0xFFFFFFFFu);
}
