// The game's level-logic components: the puzzle brick, the value sorter,
// the watcher and the event relay, told by the events their linked children
// hear.

#include "ItemWorld.h"

#include "LKF/Activators/RelayEventComponent.h"
#include "LKF/Activators/ValueSorter.h"
#include "LKF/Activators/WatchAndDetect.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/GPE/GenericDetectorComponent.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/SpawnFxRand.h"
#include "LKF/Puzzle/PuzzleBrick.h"
#include "LKF/Puzzle/PuzzleShape.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectPath.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysShapes.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventSender.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/LinkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
EventGeneric* generic(const char* id)
{
    auto* event = new EventGeneric();
    event->setId(StringID(id));
    return event;
}

class LevelLogicTest : public ItemWorldTest::ItemWorld
{
protected:
    void SetUp() override
    {
        ItemWorld::SetUp();
        LinkManager::s_instance = &m_links;
    }
    void TearDown() override
    {
        LinkManager::s_instance = nullptr;
        ItemWorld::TearDown();
    }

    // A named actor in the scene.
    Actor* placeNamed(const char* name, f32 x = 0.0f)
    {
        Actor* actor = addActor(x, 0.0f);
        actor->setUserFriendly(String8(name));
        m_scene.registerPickable(actor);
        m_linked.push_back(actor);
        return actor;
    }
    // The ids of the generic events a recorder heard, as text.
    static std::vector<std::string> heard(const Recorder& recorder, std::initializer_list<const char*> names)
    {
        std::vector<std::string> out;
        for (const StringID& id : recorder.ids)
        {
            std::string text = "?";
            for (const char* name : names)
                if (StringID(name) == id)
                    text = name;
            out.push_back(text);
        }
        return out;
    }
    // A sender of a generic event to the linked children only.
    static EventSender* childSender(const char* id)
    {
        auto* sender = new EventSender();
        sender->setEvent(generic(id));
        sender->m_once = false;
        sender->m_toOwner = false;
        return sender;
    }

    LinkManager m_links;
};

// ---- puzzle brick

class PuzzleBrickTest : public LevelLogicTest
{
protected:
    // A brick whose pieces link to it with these "SEQUENCE" values (0: no
    // tag) and "INVERT" flags; its linked child "door" hears generic events.
    LKF_PuzzleBrick* makeBrick(u32 mode, std::initializer_list<std::pair<i32, bool>> pieces)
    {
        Actor* brickActor = placeNamed("brick");
        m_door = addLinkedChild(brickActor, "door", m_doorEvents, {EventGeneric::GetClassCRCStatic()});
        m_brick = add<LKF_PuzzleBrick>(brickActor);
        m_brick->m_mode = mode;
        m_brick->m_onSolvedEvents.push_back(generic("SOLVED"));
        m_brick->m_onUnsolvedEvents.push_back(generic("UNSOLVED"));
        for (const char* id : {"GOOD0", "GOOD1", "GOOD2"})
            m_brick->m_goodStepSenders.push_back(childSender(id));
        for (const char* id : {"WRONG0", "WRONG1"})
            m_brick->m_wrongStepSenders.push_back(childSender(id));
        m_brick->m_onSolvedSenders.push_back(childSender("SOLVED_SENDER"));
        m_brick->m_onUnsolvedSenders.push_back(childSender("UNSOLVED_SENDER"));
        u32 n = 0;
        for (const auto& [sequence, invert] : pieces)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "piece%u", n++);
            Actor* piece = placeNamed(name);
            piece->registerEvent(LKF_EventReset::GetClassCRCStatic(), &m_resets);
            auto* links = add<LinkComponent>(piece);
            LinkComponent::ChildEntry& entry = links->addChild(ObjectPath(String8("brick")));
            if (sequence != 0)
            {
                LinkComponent::TagValue tag;
                tag.m_tag = StringID("SEQUENCE");
                tag.m_value = String8(std::to_string(sequence).c_str());
                entry.addTag(tag);
            }
            if (invert)
            {
                LinkComponent::TagValue tag;
                tag.m_tag = StringID("INVERT");
                entry.addTag(tag);
            }
            m_links.addLink(piece->getRef(), brickActor->getRef());
            m_pieces.push_back(piece);
        }
        m_brick->onFinalizeLoad();
        m_brick->onBecomeActive();
        return m_brick;
    }
    void report(u32 piece, bool active)
    {
        LKF_PuzzleBrickEvent event;
        event.setSender(m_pieces[piece]->getRef());
        event.setActive(active);
        m_brick->getActor()->onEvent(&event);
    }
    std::vector<std::string> doorHeard()
    {
        auto out = heard(m_doorEvents, {"SOLVED", "UNSOLVED", "GOOD0", "GOOD1", "GOOD2", "WRONG0", "WRONG1",
                                        "SOLVED_SENDER", "UNSOLVED_SENDER"});
        m_doorEvents.clear();
        return out;
    }
    using Heard = std::vector<std::string>;

    LKF_PuzzleBrick* m_brick = nullptr;
    Actor* m_door = nullptr;
    Recorder m_doorEvents;
    Recorder m_resets;
    std::vector<Actor*> m_pieces;
};

TEST_F(PuzzleBrickTest, AllPiecesWithAnInvertedOne)
{
    makeBrick(LKF_PuzzleBrick::AllPieces, {{0, false}, {0, true}, {0, false}});
    ASSERT_EQ(m_brick->getPieces().size(), 3u);
    EXPECT_TRUE(m_brick->getPieces()[1].invert);
    report(0, true);
    EXPECT_EQ(doorHeard(), (Heard{"GOOD1"})) << "two right (the inverted one counts): element progress - 1";
    report(0, true);
    EXPECT_TRUE(doorHeard().empty()) << "the same state twice causes nothing";
    report(2, true);
    EXPECT_EQ(doorHeard(), (Heard{"SOLVED", "SOLVED_SENDER"}));
    EXPECT_TRUE(m_brick->isSolved());
    report(1, true);
    EXPECT_EQ(doorHeard(), (Heard{"UNSOLVED", "UNSOLVED_SENDER"}));
    report(0, false);
    EXPECT_EQ(doorHeard(), (Heard{"WRONG0"})) << "a wrong change while unsolved";

    // A sender that is not a piece is ignored.
    LKF_PuzzleBrickEvent stranger;
    stranger.setSender(m_door->getRef());
    stranger.setActive(true);
    m_brick->getActor()->onEvent(&stranger);
    EXPECT_TRUE(doorHeard().empty());
}

TEST_F(PuzzleBrickTest, SequenceStepsSolveAndABreakResetsEveryPiece)
{
    // Pieces linked out of order: the keys give the order.
    makeBrick(LKF_PuzzleBrick::Sequence, {{2, false}, {3, false}, {1, false}});
    ASSERT_EQ(m_brick->getPieces().size(), 3u);
    EXPECT_EQ(m_brick->getPieces()[0].actor, ActorRef(m_pieces[2]->getRef()));
    report(2, true);
    report(0, true);
    EXPECT_EQ(doorHeard(), (Heard{"GOOD0", "GOOD1"}));
    report(1, true);
    EXPECT_EQ(doorHeard(), (Heard{"SOLVED", "SOLVED_SENDER"}));
    EXPECT_TRUE(m_resets.classes.empty());

    // Out of order: every piece is told to reset and forgets its state.
    m_brick->onBecomeActive();
    report(0, true);
    EXPECT_EQ(doorHeard(), (Heard{"UNSOLVED", "UNSOLVED_SENDER"})) << "solved survives; the break unsolves it";
    EXPECT_EQ(m_resets.classes.size(), 3u);
    for (const auto& piece : m_brick->getPieces())
        EXPECT_FALSE(piece.active);
    report(2, true);
    report(1, true);
    EXPECT_EQ(doorHeard(), (Heard{"GOOD0", "WRONG0"}));
}

TEST_F(PuzzleBrickTest, ANegativeSequenceValueOrdersAsUnsigned)
{
    // -1 is the key 0xFFFFFFFF: after 1 and 2.
    makeBrick(LKF_PuzzleBrick::Sequence, {{-1, false}, {2, false}, {1, false}});
    ASSERT_EQ(m_brick->getPieces().size(), 3u);
    EXPECT_EQ(m_brick->getPieces()[0].actor, ActorRef(m_pieces[2]->getRef()));
    EXPECT_EQ(m_brick->getPieces()[1].actor, ActorRef(m_pieces[1]->getRef()));
    EXPECT_EQ(m_brick->getPieces()[2].actor, ActorRef(m_pieces[0]->getRef()));
}

TEST_F(PuzzleBrickTest, ADelayedResetHappensInAnUpdate)
{
    makeBrick(LKF_PuzzleBrick::Sequence, {{1, false}, {2, false}});
    m_brick->m_resetDelay = 1.5f;
    report(1, true);
    EXPECT_EQ(doorHeard(), (Heard{"WRONG0"}));
    EXPECT_TRUE(m_resets.classes.empty());
    m_brick->Update(1.0f);
    EXPECT_TRUE(m_resets.classes.empty());
    m_brick->Update(0.5f);
    EXPECT_EQ(m_resets.classes.size(), 2u);
    EXPECT_FALSE(m_brick->getPieces()[1].active);
}

TEST_F(PuzzleBrickTest, NoSolutionAndEmptyGoodSenders)
{
    makeBrick(LKF_PuzzleBrick::NoSolution, {{0, false}, {0, false}});
    report(0, true);
    report(1, true);
    report(0, false);
    EXPECT_EQ(doorHeard(), (Heard{"GOOD0", "GOOD0", "WRONG0"})) << "progress 0: element 0";
    for (EventSender* sender : m_brick->m_goodStepSenders)
        delete sender;
    m_brick->m_goodStepSenders.clear();
    report(0, true);
    EXPECT_EQ(doorHeard(), (Heard{"WRONG0"})) << "good steps fall back on the wrong senders";
}

// ---- value sorter

class ValueSorterTest : public LevelLogicTest
{
protected:
    static LKF_ValueSorter::EventsListWithLinkTag* list(const char* id)
    {
        auto* out = new LKF_ValueSorter::EventsListWithLinkTag();
        out->m_events.push_back(generic(id));
        return out;
    }
    static LKF_ValueSorter::Range* range(f32 low, f32 high, const char* enter, const char* exit)
    {
        auto* out = new LKF_ValueSorter::Range();
        out->m_low = low;
        out->m_high = high;
        out->m_enterLists.push_back(list(enter));
        out->m_exitLists.push_back(list(exit));
        return out;
    }
    LKF_ValueSorter* makeSorter(f32 minValue, f32 maxValue)
    {
        Actor* actor = placeNamed("sorter");
        addLinkedChild(actor, "lamp", m_lamp, {EventGeneric::GetClassCRCStatic()});
        m_sorter = add<LKF_ValueSorter>(actor);
        m_sorter->m_minValue = minValue;
        m_sorter->m_maxValue = maxValue;
        m_sorter->m_ranges.push_back(range(0.0f, 5.0f, "ENTER_LOW", "EXIT_LOW"));
        m_sorter->m_ranges.push_back(range(5.0f, 10.0f, "ENTER_HIGH", "EXIT_HIGH"));
        m_sorter->m_onSomeRangeLists.push_back(list("SOME"));
        m_sorter->m_onNoRangeLists.push_back(list("NONE"));
        m_sorter->onFinalizeLoad();
        return m_sorter;
    }
    std::vector<std::string> input(f32 value)
    {
        EventSetFloatInput event;
        event.setValue(value);
        m_sorter->getActor()->onEvent(&event);
        auto out = heard(m_lamp, {"ENTER_LOW", "EXIT_LOW", "ENTER_HIGH", "EXIT_HIGH", "SOME", "NONE"});
        m_lamp.clear();
        return out;
    }
    using Heard = std::vector<std::string>;

    LKF_ValueSorter* m_sorter = nullptr;
    Recorder m_lamp;
};

TEST_F(ValueSorterTest, RangesAreEnteredAndLeftByTheMappedValue)
{
    makeSorter(0.0f, 10.0f);
    EXPECT_EQ(input(0.5f), (Heard{"ENTER_LOW", "ENTER_HIGH", "SOME"})) << "a bound is inside: both ranges";
    EXPECT_TRUE(input(0.5f).empty()) << "the same input twice";
    EXPECT_EQ(input(0.7f), (Heard{"EXIT_LOW"})) << "still in a range: no global list";
    EXPECT_EQ(input(3.0f), (Heard{})) << "clamped to 1: value 10, still in the high range";
    EXPECT_EQ(input(0.2f), (Heard{"ENTER_LOW", "EXIT_HIGH"}));
}

TEST_F(ValueSorterTest, AReversedRangeAndValuesOutsideEveryRange)
{
    makeSorter(12.0f, 2.0f);
    EXPECT_EQ(input(0.0f), (Heard{})) << "input 0 gives minValue 12: no range";
    EXPECT_EQ(input(0.3f), (Heard{"ENTER_HIGH", "SOME"})) << "value 9";
    EXPECT_EQ(input(-1.0f), (Heard{"EXIT_HIGH", "NONE"})) << "clamped to 0: value 12";
    EXPECT_EQ(input(1.0f), (Heard{"ENTER_LOW", "SOME"})) << "value 2";
}

// ---- watcher

class WatcherTest : public LevelLogicTest
{
protected:
    LKF_WatchAndDetect* makeWatcher(f32 off, f32 detect, f32 warning, f32 action)
    {
        Actor* actor = placeNamed("watcher");
        addLinkedChild(actor, "alarm", m_alarm, {EventGeneric::GetClassCRCStatic(), EventTrigger::GetClassCRCStatic()});
        m_watcher = add<LKF_WatchAndDetect>(actor);
        m_watcher->m_offDuration = off;
        m_watcher->m_detectDuration = detect;
        m_watcher->m_warningDuration = warning;
        m_watcher->m_actionDuration = action;
        m_watcher->m_actionStartEvent = generic("ACTION_START");
        m_watcher->m_actionEndEvent = generic("ACTION_END");
        m_watcher->m_offStartEvent = generic("OFF_START");
        m_watcher->m_offEndEvent = generic("OFF_END");
        const auto configure = [](EventSender* sender, const char* id)
        {
            sender->setEvent(generic(id));
            sender->m_once = false;
            sender->m_toOwner = false;
        };
        configure(m_watcher->m_detectStartSender, "DETECT_SENDER");
        configure(m_watcher->m_warningStartSender, "WARNING_SENDER");
        configure(m_watcher->m_actionStartSender, "ACTION_SENDER");
        configure(m_watcher->m_actionEndSender, "ACTION_END_SENDER");
        configure(m_watcher->m_warningCancelSender, "CANCEL_SENDER");
        m_watcher->onFinalizeLoad();
        return m_watcher;
    }
    void detect(bool on)
    {
        EventTrigger trigger;
        trigger.setActivated(on);
        m_watcher->getActor()->onEvent(&trigger);
    }
    std::vector<std::string> alarmHeard()
    {
        auto out = heard(m_alarm, {"ACTION_START", "ACTION_END", "OFF_START", "OFF_END", "DETECT_SENDER",
                                   "WARNING_SENDER", "ACTION_SENDER", "ACTION_END_SENDER", "CANCEL_SENDER"});
        m_alarm.clear();
        return out;
    }
    using Heard = std::vector<std::string>;
    using State = LKF_WatchAndDetect::State;

    LKF_WatchAndDetect* m_watcher = nullptr;
    Recorder m_alarm;
};

TEST_F(WatcherTest, RestsWatchesWarnsAndActs)
{
    makeWatcher(2.0f, 3.0f, 1.0f, 2.0f);
    EXPECT_EQ(alarmHeard(), (Heard{"OFF_START"}));
    m_watcher->Update(1.0f);
    EXPECT_EQ(m_watcher->getState(), State::Off);
    m_watcher->Update(1.0f);
    EXPECT_EQ(m_watcher->getState(), State::Detect);
    EXPECT_EQ(alarmHeard(), (Heard{"DETECT_SENDER", "OFF_END"}));
    m_watcher->Update(3.0f);
    EXPECT_EQ(m_watcher->getState(), State::Off) << "watched its time: rests again";
    EXPECT_EQ(alarmHeard(), (Heard{"OFF_START"}));
    m_watcher->Update(2.0f);
    alarmHeard();

    detect(true);
    m_watcher->Update(0.1f);
    EXPECT_EQ(m_watcher->getState(), State::Warning);
    EXPECT_EQ(alarmHeard(), (Heard{"WARNING_SENDER"}));
    m_watcher->Update(0.6f);
    m_watcher->Update(0.6f);
    EXPECT_EQ(m_watcher->getState(), State::Action) << "detected through the warning";
    EXPECT_EQ(alarmHeard(), (Heard{"ACTION_SENDER", "ACTION_START"}));
    detect(false);
    m_watcher->Update(2.0f);
    EXPECT_EQ(m_watcher->getState(), State::Detect);
    EXPECT_EQ(alarmHeard(), (Heard{"ACTION_END", "ACTION_END_SENDER"})) << "back to watching without its sender";

    // The player escapes during the warning (the sign over the watcher is
    // broadcast when the warning starts).
    struct SignLog : IEventListener
    {
        void onEvent(Event* event) override
        {
            const auto* sign = static_cast<const LKF_EventPlaySignFeedback*>(event);
            anims.push_back(sign->getAnim());
            durations.push_back(sign->getDuration());
            kinds.push_back(sign->getSignIndex());
        }
        std::vector<StringID> anims;
        std::vector<f32> durations;
        std::vector<u32> kinds;
    } signs;
    struct OwnEvents
    {
        OwnEvents() : previous(Singletons::get().m_eventManager) { Singletons::get().m_eventManager = &manager; }
        ~OwnEvents() { Singletons::get().m_eventManager = previous; }
        EventManager manager;
        EventManager* previous;
    } own;
    EventManager* events = &own.manager;
    events->registerEvent(LKF_EventPlaySignFeedback::GetClassCRCStatic(), &signs);
    m_watcher->getActor()->setIsFlipped(true);
    detect(true);
    m_watcher->Update(0.1f);
    alarmHeard();
    detect(false);
    m_watcher->Update(0.1f);
    EXPECT_EQ(m_watcher->getState(), State::Detect);
    EXPECT_EQ(alarmHeard(), (Heard{"DETECT_SENDER", "CANCEL_SENDER"}));
    events->unregisterEvent(LKF_EventPlaySignFeedback::GetClassCRCStatic(), &signs);
    ASSERT_EQ(signs.anims.size(), 1u);
    EXPECT_EQ(signs.anims[0], StringID(LKF_WatchAndDetect::FlippedSignId));
    EXPECT_FLOAT_EQ(signs.durations[0], 0.6f);
    EXPECT_EQ(signs.kinds[0], 3u);
}

TEST_F(WatcherTest, ZeroDurationsDisablingAndCheckpoints)
{
    makeWatcher(0.0f, 0.0f, 1.0f, 1.0f);
    m_watcher->Update(0.1f);
    EXPECT_EQ(m_watcher->getState(), State::Detect) << "offDuration 0: the first update ends the rest";
    detect(true);
    m_watcher->Update(0.1f);
    EXPECT_EQ(m_watcher->getState(), State::Warning) << "detectDuration 0 acts, but a detection warns instead";
    detect(false);
    m_watcher->Update(0.1f);
    m_watcher->Update(0.1f);
    EXPECT_EQ(m_watcher->getState(), State::Action);
    m_watcher->Update(1.0f);
    m_watcher->Update(0.1f);
    EXPECT_NE(m_watcher->getState(), State::Off) << "never rests again";

    makeWatcher(5.0f, 5.0f, 1.0f, 1.0f);
    LKF_EventEnable disable;
    disable.setEnable(false);
    m_watcher->getActor()->onEvent(&disable);
    m_watcher->Update(10.0f);
    EXPECT_EQ(m_watcher->getState(), State::Off) << "frozen";
    LKF_EventEnable enable;
    enable.setEnable(true);
    m_watcher->getActor()->onEvent(&enable);
    m_watcher->Update(0.01f);
    EXPECT_EQ(m_watcher->getState(), State::Detect) << "the rest ends at once";

    m_watcher->m_startEnabled = false;
    m_watcher->onCheckpointLoaded();
    EXPECT_EQ(m_watcher->getState(), State::Off);
    EXPECT_FALSE(m_watcher->isEnabled());
    EventActivate activate;
    m_watcher->getActor()->onEvent(&activate);
    m_watcher->Update(0.01f);
    EXPECT_EQ(m_watcher->getState(), State::Detect);
}

// ---- event relay

class RelayTest : public LevelLogicTest
{
protected:
    LKF_RelayEventComponent::RelayData* addRelay(const char* pattern, const char* relayed)
    {
        auto* relay = new LKF_RelayEventComponent::RelayData();
        if (pattern != nullptr)
            relay->m_triggerEvent = generic(pattern);
        relay->m_relayedEvents.push_back(generic(relayed));
        m_relay->m_relays.push_back(relay);
        return relay;
    }
    void makeRelay()
    {
        Actor* actor = placeNamed("relay");
        addLinkedChild(actor, "door", m_door, {EventGeneric::GetClassCRCStatic()});
        m_relay = add<LKF_RelayEventComponent>(actor);
    }
    void load() { m_relay->onActorLoaded(Pickable::HotReloadType_None); }
    void send(const char* id)
    {
        EventGeneric event;
        event.setId(StringID(id));
        m_relay->getActor()->onEvent(&event);
    }
    size_t doorHeard()
    {
        const size_t count = m_door.ids.size();
        m_door.clear();
        return count;
    }

    LKF_RelayEventComponent* m_relay = nullptr;
    Recorder m_door;
};

TEST_F(RelayTest, CountsMatchesAndFiresOnce)
{
    makeRelay();
    addRelay(nullptr, "NEVER");
    auto* counted = addRelay("PULL", "OPEN");
    counted->m_matchesNeeded = 3;
    auto* once = addRelay("KICK", "OPEN");
    once->m_once = true;
    load();
    send("PULL");
    send("OTHER");
    send("PULL");
    EXPECT_EQ(doorHeard(), 0u);
    send("PULL");
    EXPECT_EQ(doorHeard(), 1u) << "the third match; a relay without a pattern is skipped";
    send("PULL");
    send("PULL");
    EXPECT_EQ(doorHeard(), 0u) << "counting again from 0";
    send("KICK");
    send("KICK");
    EXPECT_EQ(doorHeard(), 1u) << "once";

    m_relay->getActor()->setEnabled(false);
    send("PULL");
    EXPECT_EQ(doorHeard(), 0u);
}

TEST_F(RelayTest, DelaysRestartOrRunOn)
{
    for (bool restart : {true, false})
    {
        SCOPED_TRACE(restart);
        makeRelay();
        auto* relay = addRelay("PULL", "OPEN");
        relay->m_delay = 2.0f;
        relay->m_restartDelay = restart;
        load();
        send("PULL");
        m_relay->Update(1.0f);
        send("PULL");
        m_relay->Update(1.5f);
        EXPECT_EQ(doorHeard(), restart ? 0u : 1u);
        m_relay->Update(1.0f);
        EXPECT_EQ(doorHeard(), restart ? 1u : 0u);
    }
}

TEST_F(RelayTest, ARelayReachingItsOwnActorDoesNotFireAgain)
{
    makeRelay();
    auto* relay = addRelay("PULL", "PULL");
    relay->m_sendToOwner = true;
    relay->m_senderIsOwner = true;
    load();
    send("PULL");
    ASSERT_EQ(m_door.senders.size(), 1u);
    EXPECT_EQ(m_door.senders[0], m_relay->getActor()->getRef()) << "the relay's actor sends";
}

// ---- data: what is written reads back the same; a cut stream fails

std::vector<u8> writeData(ActorComponent& component)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    component.Serialize(&serializer, ESerialize_Data_Save);
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}

bool readData(const std::vector<u8>& bytes, ActorComponent& component)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    component.Serialize(&serializer, ESerialize_Data_Load);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}

template <typename C>
void expectRoundTrip(C& filled)
{
    const std::vector<u8> bytes = writeData(filled);
    C copy;
    ASSERT_TRUE(readData(bytes, copy));
    EXPECT_EQ(writeData(copy), bytes);
    for (size_t cut : {size_t(4), bytes.size() / 2, bytes.size() - 1})
    {
        C truncated;
        EXPECT_FALSE(readData(std::vector<u8>(bytes.begin(), bytes.begin() + cut), truncated)) << cut;
    }
}

TEST_F(LevelLogicTest, TheLevelLogicDataReadsBackAndRefusesCutStreams)
{
    LKF_ValueSorter sorter;
    sorter.m_maxValue = 4.0f;
    auto* range = new LKF_ValueSorter::Range();
    range->m_high = 2.0f;
    range->m_enterLists.push_back(new LKF_ValueSorter::EventsListWithLinkTag());
    range->m_enterLists[0]->m_events.push_back(generic("ON"));
    range->m_enterLists[0]->m_linkTag = StringID("Lamp");
    sorter.m_ranges.push_back(range);
    expectRoundTrip(sorter);

    LKF_RelayEventComponent relay;
    relay.m_relays.push_back(new LKF_RelayEventComponent::RelayData());
    relay.m_relays[0]->m_triggerEvent = generic("PULL");
    relay.m_relays[0]->m_relayedEvents.push_back(generic("OPEN"));
    relay.m_relays[0]->m_matchesNeeded = 2;
    expectRoundTrip(relay);

    LKF_PuzzleBrick brick;
    brick.m_mode = LKF_PuzzleBrick::Sequence;
    brick.m_onSolvedEvents.push_back(generic("SOLVED"));
    brick.m_goodStepSenders.push_back(childSender("GOOD"));
    brick.m_resetDelay = 1.5f;
    expectRoundTrip(brick);

    LKF_WatchAndDetect watcher;
    watcher.m_animWarning = StringID("Warn");
    watcher.m_actionStartEvent = generic("ACT");
    watcher.m_warningStartSender->setEvent(generic("SIGN"));
    expectRoundTrip(watcher);

    // A huge list count is refused before anything is made.
    LKF_ValueSorter empty;
    const std::vector<u8> emptyBytes = writeData(empty);
    std::vector<u8> forged = emptyBytes;
    const size_t countAt = emptyBytes.size() - 12; // ranges, then the two global lists
    forged[countAt] = 0x7F;
    LKF_ValueSorter victim;
    EXPECT_FALSE(readData(forged, victim));
    EXPECT_TRUE(victim.m_ranges.empty());
}

// ---- random effect spawner

class SpawnFxRandTest : public LevelLogicTest
{
protected:
    // A spawner with a 4 x 2 box at (10, 5, 1), turned by angle.
    LKF_SpawnFxRand* makeSpawner(f32 angle, u32 shooters)
    {
        Actor* actor = placeNamed("battlefield", 10.0f);
        actor->setPos(Vec3d(10.0f, 5.0f, 1.0f));
        actor->setAngle(angle);
        for (u32 i = 0; i < shooters; ++i)
        {
            char name[24]; // "shooter" and any u32
            std::snprintf(name, sizeof(name), "shooter%u", i);
            m_shooters.push_back(addLinkedChild(actor, name, m_ignored, {}, StringID("Shooter")));
        }
        auto* box = new PhysShapeBox();
        box->setExtent(Vec2d(2.0f, 1.0f));
        delete m_template.m_factoryShape;
        m_template.m_factoryShape = box;
        m_spawner = add<LKF_SpawnFxRand>(actor, &m_template);
        m_spawner->m_minInterval = 1.0f;
        m_spawner->m_maxInterval = 3.0f;
        m_spawner->onActorLoaded(Pickable::HotReloadType_None);
        m_spawner->onFinalizeLoad();
        m_spawner->Update(0.0f);
        return m_spawner;
    }

    LKF_SpawnFxRand_Template m_template;
    LKF_SpawnFxRand* m_spawner = nullptr;
    std::vector<Actor*> m_shooters;
    Recorder m_ignored;
};

TEST_F(SpawnFxRandTest, TargetsSpreadOverTheTurnedBoxAndIntervalsAreDrawn)
{
    for (f32 angle : {0.0f, 1.5707964f})
    {
        SCOPED_TRACE(angle);
        makeSpawner(angle, 0);
        ASSERT_NE(m_spawner->getCurrentShape(), nullptr);
        Seeder::getSharedSeeder().setSeed(77);
        Seeder expected(77);
        m_spawner->onBecomeActive();
        const f32 x = -2.0f + 4.0f * expected.getFloat();
        const f32 y = -1.0f + 2.0f * expected.getFloat();
        const Vec3d target = m_spawner->getLastTarget();
        EXPECT_NEAR(target.x, 10.0f + x * std::cos(angle) - y * std::sin(angle), 1e-4f);
        EXPECT_NEAR(target.y, 5.0f + x * std::sin(angle) + y * std::cos(angle), 1e-4f);
        EXPECT_FLOAT_EQ(target.z, 1.0f);
        EXPECT_FLOAT_EQ(m_spawner->getTimer(), 1.0f + 2.0f * expected.getFloat());
        EXPECT_EQ(m_spawner->getLastShooterIndex(), -1);
    }

    // Equal bounds give a fixed rate; both 0 an event every update.
    m_spawner->m_minInterval = m_spawner->m_maxInterval = 0.5f;
    m_spawner->playFx();
    EXPECT_FLOAT_EQ(m_spawner->getTimer(), 0.5f);
    Seeder::getSharedSeeder().setSeed(5);
    m_spawner->Update(0.25f);
    EXPECT_EQ(Seeder::getSharedSeeder().getState(), 5u) << "no event yet";
    m_spawner->Update(0.25f);
    EXPECT_FLOAT_EQ(m_spawner->getTimer(), 0.5f);
    m_spawner->m_minInterval = m_spawner->m_maxInterval = 0.0f;
    m_spawner->playFx();
    EXPECT_FLOAT_EQ(m_spawner->getTimer(), 0.0f);
    m_spawner->Update(0.0f);
    m_spawner->Update(0.0f);
    m_spawner->Update(0.0f);
    Seeder draws(5);
    for (u32 i = 0; i < 5 * 3; ++i)
        draws.getU32();
    EXPECT_EQ(Seeder::getSharedSeeder().getState(), draws.getState()) << "three draws per event, one per update";
}

TEST_F(SpawnFxRandTest, ShootersAreChosenUniformlyAndAGoneOneGivesAnEffect)
{
    makeSpawner(0.0f, 3);
    Seeder::getSharedSeeder().setSeed(2024);
    std::srand(31);
    std::vector<i32> indices;
    for (u32 i = 0; i < 30; ++i)
        indices.push_back(static_cast<i32>(static_cast<u32>(std::rand()) % 3u));
    std::srand(31);
    m_spawner->onBecomeActive();
    ASSERT_EQ(m_spawner->getShooters().size(), 3u);
    std::set<i32> chosen;
    Seeder expected(2024);
    for (u32 i = 0; i < 30; ++i)
    {
        if (i > 0)
            m_spawner->playFx();
        // The shooter comes from the C library's rand; the seeder gives the
        // point and the interval only.
        expected.getFloat();
        expected.getFloat();
        EXPECT_FLOAT_EQ(m_spawner->getTimer(), 1.0f + 2.0f * expected.getFloat()) << i;
        EXPECT_EQ(m_spawner->getLastShooterIndex(), indices[i]) << i;
        chosen.insert(m_spawner->getLastShooterIndex());
    }
    EXPECT_EQ(chosen.size(), 3u);
    EXPECT_TRUE(m_spawner->getPendingShots().empty()) << "no shot path: effects only";

    // A shooter that no longer exists: an effect instead, nothing pending.
    m_spawner->m_shotPath = Path("shots/bullet.act");
    for (Actor* shooter : m_shooters)
    {
        m_scene.unregisterPickable(shooter, false);
        m_linked.erase(std::find(m_linked.begin(), m_linked.end(), shooter));
    }
    m_scene.processUnregisterPending(false);
    for (Actor* shooter : m_shooters)
        destroyActor(shooter);
    m_spawner->playFx();
    EXPECT_TRUE(m_spawner->getPendingShots().empty());
}

// ---- puzzle shape spawner

class PuzzleShapeTest : public LevelLogicTest
{
protected:
    LKF_PuzzleShape* makeSpawner(u32 maxSets)
    {
        Actor* actor = placeNamed("spawner", 4.0f);
        addLinkedChild(actor, "crate", m_ignored, {}, StringID("SPAWN"));
        addLinkedChild(actor, "lamp", m_ignored, {});
        m_shape = add<LKF_PuzzleShape>(actor);
        m_shape->m_maxSets = maxSets;
        m_shape->onFinalizeLoad();
        return m_shape;
    }
    void trigger(bool on)
    {
        EventTrigger event;
        event.setActivated(on);
        m_shape->getActor()->onEvent(&event);
    }
    LKF_PuzzleShape* m_shape = nullptr;
    Recorder m_ignored;
};

TEST_F(PuzzleShapeTest, TriggersCopyTheLinkedActorsAndTheOldestSetGoes)
{
    makeSpawner(1);
    ASSERT_EQ(m_shape->getSpawnEntries().size(), 1u) << "only the link tagged SPAWN";
    trigger(false);
    EXPECT_TRUE(m_shape->getSets().empty()) << "a deactivating trigger does nothing";
    trigger(true);
    ASSERT_EQ(m_shape->getSets().size(), 1u);
    ASSERT_EQ(m_shape->getSets()[0].m_items.size(), 1u);
    Actor* first = AIUtils::getActor(m_shape->getSets()[0].m_items[0].m_actor);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPos().x, 4.0f) << "at the spawner";
    EXPECT_NE(first->getUserFriendly(), String8("crate")) << "a name of its own";

    trigger(true);
    ASSERT_EQ(m_shape->getSets().size(), 2u);
    m_shape->Update(0.1f);
    ASSERT_EQ(m_shape->getSets().size(), 1u);
    EXPECT_TRUE(first->hasStatus(Pickable::Status_DestructionRequested)) << "the oldest set goes";

    m_shape->getActor()->setEnabled(false);
    trigger(true);
    EXPECT_EQ(m_shape->getSets().size(), 1u) << "a disabled spawner spawns nothing";
}

TEST_F(PuzzleShapeTest, TheFirstUsableItemAnchorsItsSet)
{
    // The copies are made by the components factory.
    ObjectFactory components("puzzleShapeComponents");
    components.RegisterObject<LKF_InteractiveGenComponent>(LKF_InteractiveGenComponent::GetClassCRCStatic());
    ObjectFactory* previousComponents = getComponentFactory();
    ObjectFactory* previousTemplates = getComponentTemplateFactory();
    setComponentFactories(&components, previousTemplates);
    struct Restore
    {
        ObjectFactory* components;
        ObjectFactory* templates;
        ~Restore() { setComponentFactories(components, templates); }
    } restore{previousComponents, previousTemplates};

    Actor* actor = placeNamed("spawner", 4.0f);
    Actor* lamp = addLinkedChild(actor, "lamp", m_ignored, {}, StringID("SPAWN"));
    Actor* crate = addLinkedChild(actor, "crate", m_ignored, {}, StringID("SPAWN"));
    add<LKF_InteractiveGenComponent>(crate);
    lamp->setPos(Vec3d(0.0f, 0.0f, 2.0f));
    m_shape = add<LKF_PuzzleShape>(actor);
    m_shape->m_waistCarryAngle = 45.0f;
    m_shape->onFinalizeLoad();
    trigger(true);
    const auto& set = m_shape->getSets()[0];
    ASSERT_EQ(set.m_items.size(), 2u);
    Actor* lampCopy = AIUtils::getActor(set.m_items[0].m_actor);
    Actor* crateCopy = AIUtils::getActor(set.m_items[1].m_actor);
    ASSERT_NE(lampCopy, nullptr);
    ASSERT_NE(crateCopy, nullptr);
    ASSERT_NE(crateCopy->GetComponent<LKF_InteractiveGenComponent>(), nullptr);
    m_shape->Update(0.1f);
    EXPECT_EQ(m_shape->getSets()[0].m_anchor, set.m_items[1].m_actor) << "the usable item, not the first item";
    EXPECT_FALSE(m_shape->getSets()[0].m_items[0].m_bound) << "met before the anchor: bound by the next update";
    m_shape->Update(0.1f);
    EXPECT_TRUE(m_shape->getSets()[0].m_items[0].m_bound);
    EXPECT_EQ(lampCopy->getBoundParent(), crateCopy);
    EXPECT_NEAR(crateCopy->GetComponent<LKF_InteractiveGenComponent>()->getWaistCarryAdjustAngle(false),
                45.0f * 3.14159265f / 180.0f, 1e-4f);
}

// A usable item spawned from a template path takes the spawner's item type,
// and a generic detector watching the spawner with "Detect" watches it too.
TEST_F(PuzzleShapeTest, ASpawnedItemTakesTheItemTypeAndTheSpawnersDetectors)
{
    makeSpawner(1);
    m_shape->m_itemType = 17;
    Actor* post = placeNamed("post", -3.0f);
    auto* detector = add<GenericDetectorComponent>(post);
    LinkComponent* postLinks = add<LinkComponent>(post);
    LinkComponent::TagValue detect;
    detect.m_tag = StringID("Detect");
    postLinks->addChild(ObjectPath(String8("spawner"))).addTag(detect);
    m_links.addLink(post->getRef(), m_shape->getActor()->getRef());
    Actor* other = placeNamed("otherPost", -6.0f);
    add<LinkComponent>(other)->addChild(ObjectPath(String8("spawner")));
    add<GenericDetectorComponent>(other);
    m_links.addLink(other->getRef(), m_shape->getActor()->getRef());
    detector->initializeChildrenToDetect();
    ASSERT_EQ(detector->getChildrenToDetect().size(), 1u);

    Actor* piece = placeNamed("piece", 4.0f);
    auto* usable = add<LKF_InteractiveGenComponent>(piece);
    LKF_PuzzleShape::actorSpawner_SpawneeReadyCB(m_shape, piece);
    EXPECT_EQ(usable->getItemType(), 17u);
    ASSERT_EQ(detector->getChildrenToDetect().size(), 2u);
    EXPECT_EQ(detector->getChildrenToDetect()[1], ActorRef(piece->getRef()));
    EXPECT_TRUE(other->GetComponent<GenericDetectorComponent>()->getChildrenToDetect().empty())
        << "a parent without a Detect link is left alone";

    // An actor without a usable-item component is not touched.
    Actor* plain = placeNamed("plain", 4.0f);
    LKF_PuzzleShape::actorSpawner_SpawneeReadyCB(m_shape, plain);
    EXPECT_EQ(detector->getChildrenToDetect().size(), 2u);
}
} // namespace
