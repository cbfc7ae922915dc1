#include "core/object/BaseObject.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectRef.h"
#include "core/thread/Thread.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;

namespace
{
// Stand-ins with the class ids of an actor and of another engine object.
class Actor : public BaseObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Actor, BaseObject)
};

class PolyLine : public BaseObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PolyLine, BaseObject)
};

static_assert(Actor::GetClassCRCStatic() == ActorRef::ActorClassCRC);

class EngineObjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_server = std::make_unique<IdServer>();
    }
    void TearDown() override
    {
        m_server.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }
    std::unique_ptr<IdServer> m_server;
};

TEST_F(EngineObjects, ReferencesResolveWhileTheObjectLives)
{
    auto actor = std::make_unique<Actor>();
    const ObjectRef ref = actor->getRef();
    ASSERT_TRUE(ref.isValid());
    EXPECT_EQ(ref.getObject(), actor.get());
    actor.reset();
    EXPECT_EQ(ref.getObject(), nullptr);
}

TEST_F(EngineObjects, ActorRefResolvesOnlyActors)
{
    auto actor = std::make_unique<Actor>();
    auto line = std::make_unique<PolyLine>();
    const ActorRef toActor(actor->getRef());
    const ActorRef toLine(line->getRef());
    EXPECT_EQ(toActor.getActor<Actor>(), actor.get());
    EXPECT_EQ(toLine.getActor<Actor>(), nullptr);
    EXPECT_EQ(ActorRef().getActor<Actor>(), nullptr);

    actor.reset();
    EXPECT_EQ(toActor.getActor<Actor>(), nullptr);
}
} // namespace
