#include "gameplay/AI/BTs/SequenceBlackboard.h"

#include "engine/actors/Actor.h"
#include "gameplay/AI/BTs/BTActionSetFact.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZOR
{
// A sequence player's blackboard answers the goto's questions with the
// facts' kind tags and typed reads; a 3D vector carries the vector tag.
TEST(SequenceBlackboard, ReadsFactsWithTheirKindTags)
{
    std::unique_ptr<SequenceFactSource> source(SequenceBlackboard::create());
    Blackboard& facts = static_cast<SequenceBlackboard*>(source.get())->getBlackboard();
    facts.setInternalFact(StringID("open"), true);
    facts.setInternalFact(StringID("count"), i32(-3));
    facts.setInternalFact(StringID("speed"), 2.5f);
    facts.setInternalFact(StringID("pos"), Vec3d(1.0f, 2.0f, 3.0f));

    u32 kind = 0;
    EXPECT_FALSE(source->getFactKind(StringID("none"), kind));
    ASSERT_TRUE(source->getFactKind(StringID("open"), kind));
    EXPECT_EQ(kind, u32(SequenceFactSource::Kind_Bool));
    ASSERT_TRUE(source->getFactKind(StringID("pos"), kind));
    EXPECT_EQ(kind, u32(SequenceFactSource::Kind_Vector));

    bool open = false;
    EXPECT_TRUE(source->getFact(StringID("open"), open));
    EXPECT_TRUE(open);
    i32 count = 0;
    EXPECT_TRUE(source->getFact(StringID("count"), count));
    EXPECT_EQ(count, -3);
    f32 speed = 0.0f;
    EXPECT_FALSE(source->getFact(StringID("count"), speed)) << "another kind";
    Vec2d flat(0.0f, 0.0f);
    EXPECT_TRUE(source->getFact(StringID("pos"), flat));
    EXPECT_EQ(flat.y, 2.0f);
}

// The player's tree runs the nodes of its behaviour-tree events: a node made
// from its template writes into the blackboard the gotos read, on the actor
// the tree was given. Anything that is not a node template makes no node.
TEST(SequenceBlackboard, RunsBehaviorTreeNodesOnItsTree)
{
    std::unique_ptr<SequenceFactSource> source(SequenceBlackboard::create());
    BTActionSetFact_Template setFact;
    setFact.m_fact = StringID("door");
    setFact.m_value = String8("12");
    setFact.m_type = BTFactType_Int;
    EXPECT_EQ(source->createNode(nullptr), nullptr);
    std::unique_ptr<IRTTIObject> node(source->createNode(&setFact));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->IsClassCRC(BTActionSetFact::GetClassCRCStatic()));

    Actor actor;
    EXPECT_EQ(source->createNode(&actor), nullptr) << "not a node template";
    source->setTreeActor(&actor);
    EXPECT_EQ(static_cast<SequenceBlackboard*>(source.get())->getTree().getActor(), &actor);
    source->initNode(node.get(), &setFact);
    i32 door = 0;
    EXPECT_FALSE(source->getFact(StringID("door"), door));
    source->activateNode(node.get());
    source->updateNode(node.get(), 0.0f);
    source->deactivateNode(node.get());
    ASSERT_TRUE(source->getFact(StringID("door"), door));
    EXPECT_EQ(door, 12);
}
} // namespace ZOR
