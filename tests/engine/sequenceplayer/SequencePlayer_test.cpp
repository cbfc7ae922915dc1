#include "EngineHooksScope.h"
#include "LogLineCapture.h"
#include "TestData.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/View.h"
#include "engine/events/IEventListener.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/AnimationHooks.h"
#include "engine/hooks/SequenceEventHooks.h"
#include "engine/hooks/SequencePlayerHooks.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/sequenceplayer/seq_events/ExecuteLUA_evt.h"
#include "engine/sequenceplayer/seq_events/Label_evt.h"
#include "engine/sequenceplayer/seq_events/PlayAnim3D_evt.h"
#include "engine/sequenceplayer/seq_events/PlayAnim_evt.h"
#include "engine/sequenceplayer/seq_events/PlayBTNode_evt.h"
#include "engine/sequenceplayer/seq_events/PlayCheckInput_evt.h"
#include "engine/sequenceplayer/seq_events/PlayGameplay_evt.h"
#include "engine/sequenceplayer/seq_events/PlayGoto_evt.h"
#include "engine/sequenceplayer/seq_events/PlayInput_evt.h"
#include "engine/sequenceplayer/seq_events/PlayLoop_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySkip_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySound_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySpawn_evt.h"
#include "engine/sequenceplayer/seq_events/PlayStory_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTextBanner_evt.h"
#include "engine/sequenceplayer/seq_events/PlayText_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTimeFactor_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTrajectory_evt.h"
#include "engine/sequenceplayer/seq_events/PlayWait_evt.h"
#include "engine/sequenceplayer/seq_events/PlayWwise_evt.h"
#include "engine/sequenceplayer/seq_events/RedirectPatchBank_evt.h"

#include "../../support/AllocationCounter.h"
#include "EngineObjects.h"
#include "SequenceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace ZOR
{
namespace SequencePlayerTests
{
using namespace SequenceTest;

std::vector<std::string> g_log;

// A kind for the tests: its type id is data, so it stands for any kind (an
// animation or trajectory for the zones, a plain kind for the clock). At
// run time it logs its calls and, with a goto frame, asks for a jump on
// every frame it is forced, then leaves (as a goto does).
class SeqProbe_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SeqProbe_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return m_type; }

    i32 m_type = SequenceEventType_ExecuteLUA;
    String8 m_name;
    i32 m_goto = -1;
};

void SeqProbe_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    serializer->Serialize("type", m_type);
    serializer->Serialize("name", m_name);
    serializer->Serialize("goto", m_goto);
}

using SeqProbeLog = LoggingEvent<SequenceEvent, SeqProbe_evtTemplate, g_log>;
class SeqProbe_evt : public SeqProbeLog
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SeqProbe_evt, SequenceEvent)

public:
    using SeqProbeLog::SeqProbeLog;
    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
    {
        return new SeqProbe_evt(player, eventTemplate);
    }
    void onStopSequence() override { log("stop"); }
    void forceCurrentFrame(int frame) override
    {
        SeqProbeLog::forceCurrentFrame(frame);
        const i32 target = probe()->m_goto;
        if (target >= 0)
        {
            m_player->setPendingGoto(target);
            onBecomeInactive();
        }
    }
};

// The same log for a kind bound to an actor; its entering tells whether it
// found its actor, its leaving is not logged.
using SeqActorProbeLog = LoggingEvent<SequenceEventWithActor, SeqProbe_evtTemplate, g_log>;
class SeqActorProbe_evt : public SeqActorProbeLog
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SeqActorProbe_evt, SequenceEventWithActor)

public:
    using SeqActorProbeLog::SeqActorProbeLog;
    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
    {
        return new SeqActorProbe_evt(player, eventTemplate);
    }
    void onBecomeActive() override
    {
        SequenceEventWithActor::onBecomeActive();
        log(getBindedActor() != nullptr ? "+ bound" : "+");
    }
    void onBecomeInactive() override { SequenceEventWithActor::onBecomeInactive(); }
};

// Puts the probe in the table of kinds for the kinds it stands for at run
// time, and the test factory in place of the game's, for one test.
struct ProbeKinds
{
    ProbeKinds() { g_log.clear(); }
    ScopedEventCreate plain{SequenceEventType_ExecuteLUA, &SeqProbe_evt::create};
    ScopedEventCreate withActor{SequenceEventType_GameplayEvent, &SeqActorProbe_evt::create};
    ScopedSequenceKinds<Label_evtTemplate, SeqProbe_evtTemplate> kinds;
};

SeqProbe_evtTemplate* probe(const char* name, i32 start, i32 duration, u32 track = 1, i32 type = 6, i32 offset = 0)
{
    auto* event = placeEvent(new SeqProbe_evtTemplate(), start, duration, track);
    event->m_name = String8(name);
    event->m_startOffset = offset;
    event->m_type = type;
    return event;
}

Label_evtTemplate* label(const char* name, i32 frame, u32 track = 1)
{
    auto* event = new Label_evtTemplate();
    event->m_labelName = String8(name);
    event->m_startFrame = frame;
    event->m_trackIndex = track;
    return event;
}

std::vector<std::string> orderOf(const SequencePlayerComponent_Template& sequence)
{
    std::vector<std::string> names;
    for (const SequenceEvent_Template* event : sequence.getEvents())
    {
        if (event->IsClassCRC(Label_evtTemplate::GetClassCRCStatic()))
            names.push_back(static_cast<const Label_evtTemplate*>(event)->m_labelName.cStr());
        else
            names.push_back(static_cast<const SeqProbe_evtTemplate*>(event)->m_name.cStr());
    }
    return names;
}

// A behaviour-tree node template for the node kind.
class SequenceNode_Template : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SequenceNode_Template, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 m_value = 0;
};

void SequenceNode_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("value", m_value);
}

// The name of an event for the order checks: its kind's name, with the
// label's name for labels.
std::string kindName(const SequenceEvent_Template* event)
{
    std::string name = "?";
    for (const SqEvtMapping& row : SqEvtMapping::s_rows)
    {
        if (row.m_type == event->getType())
            name = row.m_name;
    }
    if (event->getType() == SequenceEventType_Label)
        name += ":" + std::string(static_cast<const Label_evtTemplate*>(event)->m_labelName.cStr());
    return name;
}

std::vector<std::string> kindOrder(const SequencePlayerComponent_Template& sequence)
{
    std::vector<std::string> names;
    for (const SequenceEvent_Template* event : sequence.getEvents())
        names.push_back(kindName(event));
    return names;
}

// One template holding every kind of the table of kinds, each with values of
// its own, is written in the order it was made (not sorted). Read back, its
// events are in start then track order, ties in their written order, and
// the actors' zones are built; written again it gives the same bytes as the
// template sorted before writing, and those read and written once more stay
// the same.
TEST(SequenceTemplate, EveryKindWrittenReadAndWrittenAgainIsByteIdenticalSortedAndZoned)
{
    const ZOR::Test::EngineHooksScope engineHooks;
    EngineObjects engine{false};
    SequenceEventScope eventScope;
    ScopedSequenceKinds<PlayAnim_evtTemplate, PlayTrajectory_evtTemplate, PlaySpawn_evtTemplate, PlayLoop_evtTemplate,
                        PlaySkip_evtTemplate, ExecuteLUA_evtTemplate, PlayGameplay_evtTemplate, PlayWait_evtTemplate,
                        PlaySound_evtTemplate, PlayText_evtTemplate, RedirectPatchBank_evtTemplate, Label_evtTemplate,
                        PlayTextBanner_evtTemplate, PlayAnim3D_evtTemplate, PlayInput_evtTemplate,
                        PlayTimeFactor_evtTemplate, PlayStory_evtTemplate, PlayBTNode_evtTemplate, PlayGoto_evtTemplate,
                        PlayCheckInput_evtTemplate, PlayWwise_evtTemplate>
        kinds;
    ObjectFactory nodes{"btNodes"};
    nodes.RegisterObject<SequenceNode_Template>(SequenceNode_Template::GetClassCRCStatic());
    static ObjectFactory* s_nodes = nullptr;
    s_nodes = &nodes;
    SequenceEventHooks hooks;
    hooks.btNodeTemplateFactory = []() { return s_nodes; };
    setSequenceEventHooks(hooks);

    SequencePlayerComponent_Template written;
    auto add = [&written](auto* event, i32 start, u32 track, i32 duration = 1, const char* actor = nullptr)
    {
        addEvent(written, event, start, duration, track);
        if constexpr (std::is_base_of_v<SequenceEventWithActor_Template, std::remove_pointer_t<decltype(event)>>)
        {
            if (actor != nullptr)
                event->m_actorId = StringID(actor);
        }
        return event;
    };
    auto label = [&add](const char* name, i32 frame, u32 track)
    { add(new Label_evtTemplate(), frame, track)->m_labelName = String8(name); };
    auto key = [](Spline& spline, f32 x, f32 y, f32 time)
    { spline.AddSplinePoint(Spline::SplinePoint(Vec3d(x, y, 0.0f), time), true); };

    // Made out of order; ties: (10, 3) the first animation before the label
    // "tieB", (30, 1) the 3D animation before the last animation.
    label("end", 60, 1);
    PlayGoto_evtTemplate* goTo = add(new PlayGoto_evtTemplate(), 50, 2, 2);
    goTo->m_targetLabel = String8("end");
    goTo->m_factName = StringID("door");
    goTo->m_factValue = String8("2.5 1");
    goTo->m_condition = PlayGoto_evtTemplate::Condition_Vec2d;
    PlayAnim_evtTemplate* wave1 = add(new PlayAnim_evtTemplate(), 10, 3, 10, "puppet"); // [10,20)
    wave1->m_animPath = Path("anim/wave.anm");
    wave1->m_nameIdA = StringID(3u);
    wave1->m_nameIdB = StringID(4u);
    wave1->m_animSource = PlayAnim_evtTemplate::AnimSource_Path;
    key(wave1->m_weightCurve, 0.5f, 0.0f, 2.0f);
    wave1->m_usePatchesKeys.addKey(4, false);
    PlayTrajectory_evtTemplate* walk = add(new PlayTrajectory_evtTemplate(), 20, 2, 10, "puppet"); // [20,30)
    walk->m_actorPath.setId(String8("puppet"));
    walk->m_channel = String8("solo");
    key(walk->m_trajectory.m_positionSpline, 0.0f, 0.0f, 0.0f);
    key(walk->m_trajectory.m_positionSpline, 20.0f, 4.0f, 10.0f);
    walk->m_flipKeys.addKey(5, true);
    walk->m_spareInt = 6;
    walk->m_blendOut = 1.0f; // as reading makes a zero blend-out: the blend-in
    add(new PlayAnim3D_evtTemplate(), 30, 1, 5, "puppet")->m_animPath = Path("anim/turn.a3d");
    add(new PlayAnim_evtTemplate(), 15, 1, 15, "puppet")->m_animPath = Path("anim/bow.anm"); // [15,30)
    PlayTrajectory_evtTemplate* camera = add(new PlayTrajectory_evtTemplate(), 0, 1, 40, "cam");
    camera->m_actorPath.setId(String8("camera"));
    camera->m_blendIn = 0.25f;
    camera->m_blendOut = 0.5f;
    camera->m_cameraMask = 1;
    key(camera->m_trajectory.m_positionSpline, -10.0f, 5.0f, 0.0f);
    add(new PlaySound_evtTemplate(), 5, 4, 1, "voice")->m_soundPath = Path("sounds/voice.wav");
    label("tieB", 10, 3);
    label("tieA", 10, 1);
    add(new PlayAnim_evtTemplate(), 30, 1, 5, "puppet")->m_animPath = Path("anim/nod.anm"); // [30,35)
    add(new PlayLoop_evtTemplate(), 40, 2, 4)->m_refreshOnLoop = false;
    add(new PlaySkip_evtTemplate(), 40, 1, 9)->m_mode = -1;
    PlayWait_evtTemplate* wait = add(new PlayWait_evtTemplate(), 45, 1, 1, "puppet");
    wait->m_waitValue = 9;
    wait->m_takeControl = false;
    PlayInput_evtTemplate* input = add(new PlayInput_evtTemplate(), 44, 3, 10, "puppet");
    input->m_inputName = String8("blend");
    key(input->m_curve, 3.0f, 0.0f, 2.0f);
    add(new ExecuteLUA_evtTemplate(), 2, 1);
    PlayGameplay_evtTemplate* gameplay = add(new PlayGameplay_evtTemplate(), 3, 2, 1, "puppet");
    gameplay->m_startEvent = new EventTrigger();
    gameplay->m_startText = String8("go");
    gameplay->m_once = false;
    PlayText_evtTemplate* text = add(new PlayText_evtTemplate(), 6, 1, 1, "voice");
    text->m_text = String8("Hi");
    text->m_charDelay = 0.25f;
    text->m_balloonOffset = Vec2d(1.0f, -1.0f);
    text->m_textId = LocalisationId(99);
    RedirectPatchBank_evtTemplate* banks = add(new RedirectPatchBank_evtTemplate(), 7, 1, 1, "voice");
    banks->m_bankChanges.m_list.resize(1);
    banks->m_bankChanges.m_list[0].m_name = StringID("skin");
    banks->m_bankChanges.m_list[0].m_bankPath = Path("banks/skin.tbk");
    PlayTextBanner_evtTemplate* banner = add(new PlayTextBanner_evtTemplate(), 8, 1);
    banner->m_lineIds[5] = 9;
    banner->m_pickMode = 3;
    PlayStory_evtTemplate* story = add(new PlayStory_evtTemplate(), 9, 1);
    story->m_storyPath = Path("story/act1.sty");
    story->m_storyParamA = 0.75f;
    PlayBTNode_evtTemplate* node = add(new PlayBTNode_evtTemplate(), 25, 1, 1, "puppet");
    node->m_nodeText = String8("wave");
    auto* nodeTemplate = new SequenceNode_Template();
    nodeTemplate->m_value = 7;
    node->m_node = nodeTemplate;
    PlayWwise_evtTemplate* music = add(new PlayWwise_evtTemplate(), 26, 1, 1, "voice");
    music->m_soundEventGuid = StringID("guid.music");
    music->m_syncPlayAt = 7;
    music->m_subtitleId = LocalisationId(1234);
    key(add(new PlayTimeFactor_evtTemplate(), 27, 1, 1, "puppet")->m_timeFactorCurve, 0.5f, 0.0f, 0.0f);
    PlayCheckInput_evtTemplate* check = add(new PlayCheckInput_evtTemplate(), 28, 1);
    check->m_labelName = String8("after");
    check->m_inputAction = StringID("jump");
    PlaySpawn_evtTemplate* spawn = add(new PlaySpawn_evtTemplate(), 1, 1, 1, "puppet");
    spawn->m_actorFile = Path("world/actor.act");
    spawn->m_spawnOffset = Vec2d(2.0f, -1.0f);
    written.m_tracks.resize(2);
    written.m_tracks[1].m_name = String8("voices");
    written.m_tracks[1].m_editValue = 7;
    written.m_instanceValues.push_back(42);
    written.m_actorIndexById[StringID("puppet")] = 0;
    written.m_autoStart = true;
    written.m_timeSeconds = 3.5f;

    // Every kind of the table is there.
    for (const SqEvtMapping& row : SqEvtMapping::s_rows)
    {
        const auto& events = written.getEvents();
        EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                                [&row](const SequenceEvent_Template* e) { return e->getType() == row.m_type; }))
            << row.m_name;
    }

    const std::string unsortedBytes = templateBytes(written);
    written.updateHierarchy();
    const std::vector<std::string> sorted = {
        "PlayTrajectory",    "PlaySpawn",      "ExecuteLUA", "GameplayEvent", "PlaySound",      "PlayText",
        "RedirectPatchBank", "PlayTextBanner", "PlayStory",  "Label:tieA",    "PlayAnim",       "Label:tieB",
        "PlayAnim",          "PlayTrajectory", "PlayBTNode", "PlayWwise",     "PlayTimeFactor", "PlayCheckInput",
        "PlayAnim3D",        "PlayAnim",       "PlaySkip",   "PlayLoop",      "PlayInput",      "PlayWait",
        "PlayGoto",          "Label:end"};
    EXPECT_EQ(kindOrder(written), sorted);
    const std::string first = templateBytes(written);
    EXPECT_FLOAT_EQ(written.m_aabb.m_min.x, -11.0f) << "the written box holds the keys grown by a tenth";
    EXPECT_FLOAT_EQ(written.m_aabb.m_max.x, 22.0f);
    EXPECT_FLOAT_EQ(written.m_aabb.m_max.y, 5.5f);

    // Read from the unsorted bytes: sorted, zoned, and written as the sorted
    // template was.
    SequencePlayerComponent_Template fromUnsorted;
    ASSERT_TRUE(readTemplate(unsortedBytes, fromUnsorted));
    EXPECT_EQ(kindOrder(fromUnsorted), sorted) << "start, then track; ties keep their written order";
    EXPECT_EQ(templateBytes(fromUnsorted), first);
    // One zone per actor id in first-appearance order, none for the camera;
    // the animations [10,20) and [15,30) merge into one interval taking the
    // second, [30,35) only touches it and stays apart; the 3D animation
    // makes no interval.
    const auto& zones = fromUnsorted.getZones();
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].m_actorId, StringID("puppet"));
    ASSERT_EQ(zones[0].m_animZones.size(), 2u);
    EXPECT_EQ(zones[0].m_animZones[0].m_begin, 10);
    EXPECT_EQ(zones[0].m_animZones[0].m_end, 30);
    EXPECT_EQ(zones[0].m_animZones[0].m_eventIndex, 12);
    EXPECT_EQ(zones[0].m_animZones[1].m_begin, 30);
    EXPECT_EQ(zones[0].m_animZones[1].m_eventIndex, 19);
    ASSERT_EQ(zones[0].m_trajectoryZones.size(), 1u);
    EXPECT_EQ(zones[0].m_trajectoryZones[0].m_begin, 20);
    EXPECT_EQ(zones[0].m_trajectoryZones[0].m_end, 30);
    EXPECT_EQ(zones[0].m_trajectoryZones[0].m_eventIndex, 13);
    EXPECT_EQ(zones[1].m_actorId, StringID("voice"));
    EXPECT_TRUE(zones[1].m_animZones.empty());
    EXPECT_TRUE(zones[1].m_trajectoryZones.empty());

    // From the sorted bytes: read and written again, the same bytes.
    SequencePlayerComponent_Template read;
    ASSERT_TRUE(readTemplate(first, read));
    EXPECT_EQ(templateBytes(read), first);
    ASSERT_EQ(kindOrder(read), sorted);

    // Values read back, and those derived on reading.
    const auto& events = read.getEvents();
    EXPECT_EQ(read.m_tracks[1].m_name, String8("voices"));
    EXPECT_EQ(read.m_tracks[1].m_editValue, 7u);
    EXPECT_FLOAT_EQ(read.m_timeSeconds, 3.5f);
    EXPECT_EQ(read.m_actorIndexById[StringID("puppet")], 0u);
    EXPECT_EQ(events[13]->getChannelId(), StringID("solo")) << "the channel id is derived on reading";
    const auto* readCamera = static_cast<const PlayTrajectory_evtTemplate*>(events[0]);
    EXPECT_TRUE(readCamera->m_isCamera);
    EXPECT_FLOAT_EQ(readCamera->m_blendOut, 0.5f);
    const auto* readWalk = static_cast<const PlayTrajectory_evtTemplate*>(events[13]);
    EXPECT_FALSE(readWalk->m_isCamera);
    EXPECT_EQ(readWalk->m_trajectory.m_positionSpline.GetNumPoints(), 2u);
    EXPECT_EQ(readWalk->m_flipKeys.size(), 1u);
    const auto* readWave = static_cast<const PlayAnim_evtTemplate*>(events[10]);
    EXPECT_EQ(readWave->m_animId, StringID("wave_3_4"));
    EXPECT_EQ(readWave->m_usePatchesKeys.size(), 1u);
    EXPECT_EQ(static_cast<const PlayAnim3D_evtTemplate*>(events[18])->m_animPath, Path("anim/turn.a3d"));
    const auto* readGoto = static_cast<const PlayGoto_evtTemplate*>(events[24]);
    EXPECT_EQ(readGoto->m_condition, PlayGoto_evtTemplate::Condition_Vec2d);
    EXPECT_EQ(readGoto->m_factValue, String8("2.5 1"));
    EXPECT_EQ(static_cast<const PlaySkip_evtTemplate*>(events[20])->m_mode, -1);
    EXPECT_FALSE(static_cast<const PlayLoop_evtTemplate*>(events[21])->m_refreshOnLoop);
    EXPECT_EQ(static_cast<const PlayWait_evtTemplate*>(events[23])->m_waitValue, 9u);
    const auto* readInput = static_cast<const PlayInput_evtTemplate*>(events[22]);
    ASSERT_EQ(readInput->m_curve.GetNumPoints(), 1u);
    EXPECT_FLOAT_EQ(readInput->m_curve.GetPointAt(0).m_time, 2.0f);
    const auto* readGameplay = static_cast<const PlayGameplay_evtTemplate*>(events[3]);
    ASSERT_NE(readGameplay->m_startEvent, nullptr);
    EXPECT_TRUE(readGameplay->m_startEvent->IsClassCRC(EventTrigger::GetClassCRCStatic()));
    const auto* readMusic = static_cast<const PlayWwise_evtTemplate*>(events[15]);
    EXPECT_EQ(readMusic->m_subtitleId.m_id, 1234u);
    EXPECT_EQ(readMusic->m_syncPlayAt, 7);
    const auto* readBanner = static_cast<const PlayTextBanner_evtTemplate*>(events[7]);
    EXPECT_EQ(readBanner->m_lineIds[5], 9u);
    EXPECT_EQ(readBanner->m_pickMode, 3u);
    const auto* readBanks = static_cast<const RedirectPatchBank_evtTemplate*>(events[6]);
    ASSERT_EQ(readBanks->m_bankChanges.m_list.size(), 1u);
    EXPECT_EQ(readBanks->m_bankChanges.m_list[0].m_name, StringID("skin"));
    const auto* readNode = static_cast<const PlayBTNode_evtTemplate*>(events[14]);
    ASSERT_NE(readNode->m_node, nullptr);
    EXPECT_EQ(static_cast<const SequenceNode_Template*>(readNode->m_node)->m_value, 7u);
    EXPECT_EQ(static_cast<const PlayCheckInput_evtTemplate*>(events[17])->m_inputAction, StringID("jump"));
    EXPECT_EQ(static_cast<const PlaySpawn_evtTemplate*>(events[1])->m_actorFile, Path("world/actor.act"));
}

// A template written by hand (make_fixture.py) reads field by field, and
// our writer gives its bytes back; cut short it fails to read.
TEST(SequenceTemplate, AHandWrittenTemplateReadsAndWritesBack)
{
    ProbeKinds kinds;
    std::ifstream file(ZOR::Test::testDataFolder() + "/../engine/sequenceplayer/sequence_template.bin",
                       std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string fixture((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    SequencePlayerComponent_Template read;
    ASSERT_TRUE(readTemplate(fixture, read));
    EXPECT_EQ(orderOf(read), (std::vector<std::string>{"go", "end"}));
    EXPECT_EQ(read.getEvents()[0]->m_startFrame, 3);
    EXPECT_EQ(read.getEvents()[0]->m_trackIndex, 2u);
    EXPECT_EQ(read.getEvents()[1]->m_startFrame, 40);
    EXPECT_FLOAT_EQ(read.m_timeSeconds, -1.0f);
    EXPECT_TRUE(read.m_autoStart);
    ASSERT_EQ(read.m_tracks.size(), 1u);
    EXPECT_EQ(read.m_tracks[0].m_name, String8("tr"));
    ASSERT_EQ(read.m_instanceValues.size(), 1u);
    EXPECT_EQ(read.m_instanceValues[0], 5u);
    EXPECT_EQ(read.m_actorIndexById[StringID("a")], 1u);
    EXPECT_EQ(templateBytes(read), fixture);

    SequencePlayerComponent_Template cut;
    EXPECT_FALSE(readTemplate(fixture.substr(0, fixture.size() - 3), cut));
}

// The embedded actor count is held against the bytes after it, a byte an
// actor at least: one actor more than the bytes left is refused by the count.
TEST(SequenceTemplate, AnActorCountOnePastTheBytesLeftIsRefused)
{
    SequencePlayerComponent_Template empty;
    const std::string written = templateBytes(empty);
    // The last words: the actor count, then the counts of the instance
    // values and of the actor index, 8 bytes.
    ASSERT_GE(written.size(), 12u);
    const size_t actorCount = written.size() - 12;
    ASSERT_EQ(written.substr(actorCount), std::string(12, '\0'));
    for (u8 count : {8, 9})
    {
        SCOPED_TRACE(static_cast<int>(count));
        std::string bytes = written;
        bytes[actorCount + 3] = static_cast<char>(count);
        ZOR::Test::LogLineCapture log;
        SequencePlayerComponent_Template read;
        const bool readBack = readTemplate(bytes, read);
        if (count == 9)
        {
            EXPECT_FALSE(readBack);
            EXPECT_NE(log.lines.find("sequence: 9 embedded actors cannot fit in the 8 bytes left"), std::string::npos)
                << log.lines;
        }
        else
        {
            // Whatever the actors make of the bytes, the count itself passes.
            EXPECT_EQ(log.lines.find("embedded actors"), std::string::npos) << log.lines;
        }
    }
}

// An event is in its window from start plus offset up to, not including,
// that plus its duration; frames near the 32-bit limits saturate.
TEST(SequenceEventWindow, HoldsFramesFromOffsetStartForItsDuration)
{
    constexpr i32 top = 2147483647;
    struct Case
    {
        i32 start, offset, duration, frame;
        bool holds;
    };
    const Case cases[] = {{100, 10, 5, 110, true},  {100, 10, 5, 114, true}, {100, 10, 5, 115, false},
                          {100, 10, 5, 109, false}, {100, 0, 0, 100, false}, {top - 1, 0, 10, top - 1, true},
                          {top, 5, 1, top, false}};
    for (const Case& c : cases)
    {
        Label_evtTemplate event;
        event.m_startFrame = c.start;
        event.m_startOffset = c.offset;
        event.m_duration = c.duration;
        EXPECT_EQ(event.holdsFrame(c.frame), c.holds) << c.start << "+" << c.offset << " for " << c.duration;
    }
}

// The interval list keeps its entries by start and merges overlaps only;
// the lookup answers the last completed interval before a frame.
TEST(SequenceTemplate, ZoneIntervalsMergeOverlapsAndAnswerCompletedOnes)
{
    struct Interval
    {
        i32 begin, end, index;
    };
    struct Case
    {
        std::vector<Interval> added;
        std::vector<Interval> expected;
    };
    const Case cases[] = {
        {{{10, 20, 0}, {15, 30, 1}}, {{10, 30, 1}}},
        {{{10, 20, 0}, {20, 30, 1}}, {{10, 20, 0}, {20, 30, 1}}},
        {{{10, 40, 0}, {15, 30, 1}}, {{10, 40, 0}}},
        {{{30, 40, 0}, {0, 5, 1}, {4, 31, 2}}, {{0, 40, 0}}},
    };
    for (const Case& c : cases)
    {
        ActorEventDefinitionZones::FrameList list;
        for (const Interval& i : c.added)
            ActorEventDefinitionZones::fillBeginEnd(i.begin, i.end, i.index, list);
        ASSERT_EQ(list.size(), c.expected.size());
        for (u32 i = 0; i < list.size(); ++i)
        {
            EXPECT_EQ(list[i].m_begin, c.expected[i].begin);
            EXPECT_EQ(list[i].m_end, c.expected[i].end);
            EXPECT_EQ(list[i].m_eventIndex, c.expected[i].index);
        }
    }

    SequenceEvent event;
    vector<SequenceEvent*, MemoryId::mId_Vector> events;
    events.push_back(&event);
    ActorEventDefinitionZones::FrameList list;
    ActorEventDefinitionZones::fillBeginEnd(10, 20, 0, list);
    i32 end = -1;
    i32 index = -1;
    EXPECT_FALSE(ActorEventDefinitionZones::getFrame(10, events, &end, &index, list)) << "nothing began before";
    EXPECT_FALSE(ActorEventDefinitionZones::getFrame(19, events, &end, &index, list)) << "still inside";
    EXPECT_TRUE(ActorEventDefinitionZones::getFrame(20, events, &end, &index, list));
    EXPECT_EQ(end, 20);
    EXPECT_EQ(index, 0);
    event.setEnabled(false);
    EXPECT_FALSE(ActorEventDefinitionZones::getFrame(25, events, &end, &index, list));
}

// Records the state broadcasts of the players.
struct StateListener : public IEventListener
{
    void onEvent(Event* event) override
    {
        g_log.push_back("state " + std::to_string(static_cast<const EventSequenceChangeState*>(event)->getState()));
    }
};

class SequencePlayerRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_eventScope.events.registerEvent(EventSequenceChangeState::GetClassCRCStatic(), &m_listener);
    }
    void TearDown() override
    {
        delete m_actor;
        m_actor = nullptr;
    }
    SequencePlayerComponent* load()
    {
        m_sequence.updateHierarchy();
        m_actor = new Actor();
        m_player = attachPlayer(m_actor, m_sequence);
        g_log.clear();
        return m_player;
    }
    void control(EventSequenceControl::Command command, const char* labelName = "", bool jump = false)
    {
        sendControl(m_actor, command, labelName, jump);
    }
    // Updates at 1/30 s, each update's log under its number.
    void run(u32 updates) { runUpdates(m_player, updates, &g_log); }

    ZOR::Test::EngineHooksScope m_engineHooks;
    EngineObjects m_engine{false};
    ProbeKinds m_kinds;
    SequenceEventScope m_eventScope;
    StateListener m_listener;
    SequencePlayerComponent_Template m_sequence;
    Actor* m_actor = nullptr;
    SequencePlayerComponent* m_player = nullptr;
};

// At 1/30 s each update walks two frames; frame 0 is skipped after a plain
// start. Leaving runs before entering on a frame, leaving in end order (end
// then track, descending), entering in template order; at the last frame
// every event gets its stop and the active ones leave.
TEST_F(SequencePlayerRun, AHeadlessRunGivesThePerFrameLog)
{
    m_sequence.m_events.push_back(probe("A", 2, 4, 1));       // [2,6)
    m_sequence.m_events.push_back(probe("B", 4, 4, 2));       // [4,8)
    m_sequence.m_events.push_back(probe("C", 3, 3, 3));       // [3,6): same end as A, higher track
    m_sequence.m_events.push_back(probe("D", 0, 1, 1, 6, 6)); // offset 6: [6,7), sorted on start 0
    load();
    EXPECT_EQ(m_player->getFirstFrame(), 2);
    EXPECT_EQ(m_player->getLastFrame(), 8);
    control(EventSequenceControl::Command_Play);
    EXPECT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Stopped)) << "the start waits for Update";
    run(5);
    const std::vector<std::string> log = {
        "update",  "state 1",  "2 A +",    "2 A f2",                                             // frames 1, 2
        "update",  "3 C +",    "3 A f3",   "3 C f3",   "4 B +",    "4 A f4", "4 C f4", "4 B f4", // frames 3, 4
        "update",  "5 A f5",   "5 C f5",   "5 B f5",   "6 C -",    "6 A -",  "6 D +",  "6 D f6", "6 B f6", // 5, 6
        "update",  "7 D -",    "7 B f7",                                                                   // frame 7
        "state 0", "8 D stop", "8 A stop", "8 C stop", "8 B stop", "8 B -", // frame 8: the end
        "update"};
    EXPECT_EQ(g_log, log);
    EXPECT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Stopped));
}

// The template's length in seconds comes from level data: NaN, infinities
// and lengths past the frame range read and play like an ordinary length
// (negative and NaN as 2 s, the others saturated to the frame range)
// instead of an undefined conversion.
TEST_F(SequencePlayerRun, HostileTemplateLengthsReadAndPlayLikeOrdinaryOnes)
{
    const f32 lengths[] = {2.0f,    std::numeric_limits<f32>::quiet_NaN(), 3.6e7f,
                           1.0e30f, std::numeric_limits<f32>::infinity(),  -std::numeric_limits<f32>::infinity(),
                           -1.0f};
    std::vector<std::string> ordinary;
    for (f32 seconds : lengths)
    {
        SCOPED_TRACE(seconds);
        SequencePlayerComponent_Template written;
        written.m_events.push_back(probe("A", 2, 4, 1));
        written.m_timeSeconds = seconds;
        SequencePlayerComponent_Template read;
        ASSERT_TRUE(readTemplate(templateBytes(written), read));
        read.updateHierarchy();
        Actor actor;
        SequencePlayerComponent* player = attachPlayer(&actor, read);
        g_log.clear();
        sendControl(&actor, EventSequenceControl::Command_Play, "", false);
        runUpdates(player, 5, &g_log);
        if (ordinary.empty())
            ordinary = g_log;
        EXPECT_EQ(g_log, ordinary);
    }
}

// A goto due inside the refresh of a jump is dropped without moving the
// frame; it fires at the next processed frame that still holds its window.
TEST_F(SequencePlayerRun, AGotoDueDuringAJumpWaitsForTheNextFrame)
{
    m_sequence.m_events.push_back(probe("G1", 6, 1));  // jumps to 10
    m_sequence.m_events.push_back(probe("G2", 10, 2)); // [10,12), jumps to 20
    m_sequence.m_events.push_back(probe("E", 20, 2));  // [20,22)
    m_sequence.m_events.push_back(probe("T", 0, 30));
    static_cast<SeqProbe_evtTemplate*>(m_sequence.m_events[0])->m_goto = 10;
    static_cast<SeqProbe_evtTemplate*>(m_sequence.m_events[1])->m_goto = 20;
    load();
    control(EventSequenceControl::Command_Play);
    run(3); // frames 1..6: G1 jumps at 6
    EXPECT_EQ(m_player->getCurrentFrame(), 10) << "G2 fired during the landing but the frame stays";
    g_log.clear();
    run(1); // frame 11: G2 fires again and jumps
    EXPECT_EQ(m_player->getCurrentFrame(), 20);
    const std::vector<std::string> log = {"update",  "11 G2 +", "11 T f11", "11 G2 f11",
                                          "11 G2 -", "20 E +",  "20 T f20", "20 E f20"};
    EXPECT_EQ(g_log, log);
}

// A play command with a label starts there once; a later start (the end of
// a wait) goes on from where the sequence stands. A label asked while
// playing jumps only with the jump flag; an unknown label keeps the frame.
TEST_F(SequencePlayerRun, AResumeFrameServesOneStart)
{
    m_sequence.m_events.push_back(probe("T", 0, 100));
    m_sequence.m_events.push_back(label("mid", 40));
    m_sequence.m_events.push_back(label("mid", 60));
    load();
    i32 frame = -1;
    EXPECT_TRUE(m_player->getLabelFrame(String8("mid"), frame));
    EXPECT_EQ(frame, 40) << "the first of the name";
    EXPECT_FALSE(m_player->getLabelFrame(String8("mi"), frame));

    control(EventSequenceControl::Command_Play, "mid");
    EXPECT_EQ(m_player->getResumeFrame(), 40);
    run(1);
    EXPECT_EQ(m_player->getCurrentFrame(), 42);
    EXPECT_EQ(m_player->getResumeFrame(), -1);
    control(EventSequenceControl::Command_ChangeState);
    run(2);
    EXPECT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Paused));
    EventEndWait endWait;
    m_actor->onEvent(&endWait);
    run(1);
    EXPECT_EQ(m_player->getCurrentFrame(), 44) << "no jump back to the label";

    struct Case
    {
        const char* label;
        bool jump;
        i32 resume;
    };
    const Case cases[] = {{"mid", false, -1}, {"mid", true, 40}, {"none", true, -1}};
    for (const Case& c : cases)
    {
        control(EventSequenceControl::Command_Play, c.label, c.jump);
        EXPECT_EQ(m_player->getResumeFrame(), c.resume) << c.label << " " << c.jump;
        EXPECT_TRUE(m_player->isStartRequested());
    }
    EXPECT_EQ(m_player->getAlwaysActiveCount(), 2) << "the playing sequence's mark and one request";
    run(1);
    EXPECT_EQ(m_player->getCurrentFrame(), 46) << "the last command had no known label";
    control(EventSequenceControl::Command_Stop);
    EXPECT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Stopped));
    EXPECT_EQ(m_player->getAlwaysActiveCount(), 0);

    // A stop right after a play (before the start ran) wins.
    control(EventSequenceControl::Command_Play);
    control(EventSequenceControl::Command_Stop);
    EXPECT_FALSE(m_player->isStartRequested());
    run(1);
    EXPECT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Stopped));
    EXPECT_EQ(m_player->getAlwaysActiveCount(), 0);
}
// Once loaded, playing and jumping allocate nothing, however many events
// enter the active table: 48 labels whose windows start a frame apart and
// all end at frame 120 fill it one more each frame.
TEST_F(SequencePlayerRun, PlayingAndJumpingAllocateNothingOnceLoaded)
{
    constexpr i32 Labels = 48;
    for (i32 i = 0; i < Labels; ++i)
        m_sequence.m_events.push_back(placeEvent(new Label_evtTemplate(), i, 120 - i, 1 + i % 4));
    load();
    control(EventSequenceControl::Command_Play);
    run(1); // the start and its state broadcast
    ASSERT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Playing));

    ZOR::Test::ScopedAllocationCount allocations;
    runUpdates(m_player, 30); // no log
    EXPECT_EQ(m_player->getCurrentFrame(), 62);
    EXPECT_EQ(m_player->getActiveEvents().size(), u32(Labels));
    for (const i32 frame : {3, 100, 47, 0, 119})
    {
        m_player->setCurrentFrame(frame, false, true, true, false);
        EXPECT_EQ(m_player->getActiveEvents().size(), u32(std::min(frame + 1, Labels))) << frame;
    }
    EXPECT_EQ(allocations.count(), 0u);
}
// The events other objects steer a player with: a speed of one half walks
// one frame per update at 1/30 s; switching a named track off takes its
// events out at once; a trigger switched off pauses and one switched on
// starts again; a disabled event leaves before another enters.
TEST_F(SequencePlayerRun, SpeedTracksAndTriggersSteerThePlayer)
{
    m_sequence.m_tracks.resize(3);
    m_sequence.m_tracks[2].m_name = String8("extra");
    m_sequence.m_events.push_back(probe("T", 0, 100, 1));
    m_sequence.m_events.push_back(probe("X", 0, 100, 2));
    load();
    control(EventSequenceControl::Command_Play);
    run(1);
    EventSequenceSpeedChange speed;
    speed.setSpeed(0.5f);
    m_actor->onEvent(&speed);
    run(2);
    EXPECT_EQ(m_player->getCurrentFrame(), 4) << "two frames, then one per update";

    EventSequenceEnableTrack track;
    track.setTrackName(String8("extra"));
    track.setEnable(false);
    m_actor->onEvent(&track);
    g_log.clear();
    run(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"update", "5 X -", "5 T f5"}));

    EventTrigger off;
    off.setActivated(false);
    m_actor->onEvent(&off);
    EXPECT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Paused));
    run(2);
    EXPECT_EQ(m_player->getCurrentFrame(), 5) << "paused";
    EventTrigger on;
    on.setActivated(true);
    m_actor->onEvent(&on);
    g_log.clear();
    run(1);
    EXPECT_EQ(m_player->getSpeed(), 0.5f) << "a start from pause keeps the speed";
    EXPECT_EQ(m_player->getCurrentFrame(), 6);
    EXPECT_EQ(g_log, (std::vector<std::string>{"update", "state 1", "6 T f6"}));
}
// Through the game's hooks a player reports its start and stop, follows the
// game's speed (twice as fast a game walks half as many sequence frames:
// the clock runs on real time) and asks for named fades; it renders through
// its own view while it plays when the template asks.
TEST_F(SequencePlayerRun, GameHooksReportFollowTheSpeedAndFade)
{
    SequencePlayerHooks hooks;
    hooks.reportCinePlaying = [](Actor*, bool playing) { g_log.push_back(playing ? "report on" : "report off"); };
    hooks.startFade = [](const StringID& id, bool fadeIn)
    { g_log.push_back(std::string(fadeIn ? "fade in " : "fade out ") + (id == StringID("black") ? "black" : "?")); };
    setSequencePlayerHooks(hooks);
    AnimationHooks speed;
    speed.speedFactor = []() -> f32 { return 2.0f; };
    setAnimationHooks(speed);
    m_sequence.m_reportCinePlaying = true;
    m_sequence.m_useOwnView = true;
    m_sequence.m_events.push_back(probe("T", 0, 3));
    load();
    control(EventSequenceControl::Command_Play);
    run(1);
    EXPECT_EQ(m_player->getCurrentFrame(), 1);
    ASSERT_NE(m_player->getView(), nullptr);
    EXPECT_EQ(m_player->getView()->getName(), String8("sequence"));
    EXPECT_TRUE(m_player->getView()->isActive());
    EventSequenceFade fade;
    fade.setFadeName(StringID("black"));
    fade.setFadeIn(true);
    m_actor->onEvent(&fade);
    run(2);
    setSequencePlayerHooks({});
    setAnimationHooks({});
    EXPECT_EQ(m_player->getView(), nullptr) << "the view goes with the stop";
    const std::vector<std::string> log = {"update",        "report on", "state 1", "1 T +",  "1 T f1",
                                          "fade in black", "update",    "2 T f2",  "update", "state 0",
                                          "report off",    "3 T stop",  "3 T -"};
    EXPECT_EQ(g_log, log);
}
// A playing sequence whose actor leaves the active world stops and, back
// in it, resumes where it left; an auto-start sequence asks for its start
// when loaded and again after a checkpoint, which forgets the resume frame.
TEST_F(SequencePlayerRun, ItResumesWhereItLeftAndAutoStartsAfterCheckpoints)
{
    m_sequence.m_autoStart = true;
    m_sequence.m_events.push_back(probe("T", 0, 100));
    load();
    EXPECT_TRUE(m_player->isStartRequested());
    run(3);
    EXPECT_EQ(m_player->getCurrentFrame(), 6);
    m_player->onBecomeInactive();
    EXPECT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Stopped));
    EXPECT_EQ(m_player->getResumeFrame(), 6);
    m_player->onBecomeActive();
    run(1);
    EXPECT_EQ(m_player->getCurrentFrame(), 8) << "resumed at 6, then two frames";

    m_player->onBecomeInactive();
    m_player->onCheckpointLoaded();
    EXPECT_EQ(m_player->getResumeFrame(), -1);
    EXPECT_TRUE(m_player->isStartRequested());
    run(1);
    EXPECT_EQ(m_player->getCurrentFrame(), 2) << "from the start";
    EXPECT_EQ(m_player->getAlwaysActiveCount(), 1) << "the playing sequence's mark only";
}
// An event bound to an actor ("myself" is the player's own) keeps being
// forced while its actor exists; one whose actor is not found is forced
// only on the frame it enters.
TEST_F(SequencePlayerRun, EventsWithoutTheirActorAreNotForcedAgain)
{
    SeqProbe_evtTemplate* own = probe("own", 0, 10, 1, SequenceEventType_GameplayEvent);
    own->m_actorId = StringID("myself");
    SeqProbe_evtTemplate* lost = probe("lost", 0, 10, 2, SequenceEventType_GameplayEvent);
    lost->m_actorId = StringID("ghost");
    lost->m_actorPath.setId(String8("ghost"));
    m_sequence.m_events.push_back(own);
    m_sequence.m_events.push_back(lost);
    load();
    control(EventSequenceControl::Command_Play);
    run(2);
    const std::vector<std::string> log = {"update",    "state 1",  "1 own + bound", "1 lost +", "1 own f1",
                                          "1 lost f1", "2 own f2", "update",        "3 own f3", "4 own f4"};
    EXPECT_EQ(g_log, log);
}
} // namespace SequencePlayerTests
} // namespace ZOR
