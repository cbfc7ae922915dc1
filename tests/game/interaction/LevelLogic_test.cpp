// The game's level-logic components: the puzzle brick, the value sorter,
// the watcher and the event relay, told by the events their linked children
// hear.

#include "ItemWorld.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Puzzle/PuzzleBrick.h"
#include "core/object/ObjectPath.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/EventSender.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/LinkManager.h"

#include <gtest/gtest.h>

#include <cstdio>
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
    LKF_PuzzleBrick* makeBrick(u32 mode, std::initializer_list<std::pair<u32, bool>> pieces)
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
} // namespace
