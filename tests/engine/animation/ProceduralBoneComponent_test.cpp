#include "engine/actors/Actor.h"
#include "engine/animation/ProceduralBoneComponent.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZOR
{
namespace
{
Transform3d frameAt(f32 x, f32 y, f32 z, f32 angle)
{
    Transform3d t;
    t.setFrom(Vec3d(x, y, z), Vec2d(std::cos(angle), std::sin(angle)), Vec2d(1.0f, 1.0f), false);
    return t;
}

struct ActorWithBones
{
    ActorWithBones()
    {
        bones = new ProceduralBoneComponent();
        bones->setActor(&actor);
        actor.addComponent(bones);
    }
    Actor actor;
    ProceduralBoneComponent* bones = nullptr; // owned by the actor
};
} // namespace

TEST(ProceduralBoneComponent, LookupTakesTheFirstRegisteredAndSeesProducerChanges)
{
    ActorWithBones owner;
    ProceduralBone first(StringID("hand"), frameAt(1.0f, 2.0f, 3.0f, 0.0f));
    ProceduralBone second(StringID("hand"), frameAt(9.0f, 9.0f, 9.0f, 0.0f));
    ProceduralBone other(StringID("foot"), frameAt(4.0f, 5.0f, 6.0f, 0.5f));
    owner.bones->registerBone(&first);
    owner.bones->registerBone(&second);
    owner.bones->registerBone(&other);
    owner.bones->registerBone(&first); // already there: stays first, once
    EXPECT_EQ(owner.bones->getBoneCount(), 3u);

    EXPECT_EQ(ProceduralBone::getBone(&owner.actor, StringID("hand")), &first);
    EXPECT_EQ(ProceduralBone::getBone(&owner.actor, StringID("foot")), &other);
    EXPECT_EQ(ProceduralBone::getBone(&owner.actor, StringID("tail")), nullptr);
    EXPECT_NEAR(other.getAngle(), 0.5f, 1e-6f);

    // The directory holds pointers: a change by the producer is seen at once.
    first.setTransform(frameAt(7.0f, 8.0f, 1.0f, 0.0f));
    EXPECT_EQ(ProceduralBone::getBone(&owner.actor, StringID("hand"))->getPos().x, 7.0f);

    // Without the first, the second of the name answers.
    owner.bones->unregisterBone(&first);
    EXPECT_EQ(ProceduralBone::getBone(&owner.actor, StringID("hand")), &second);
    EXPECT_EQ(first.getDirectory(), nullptr);

    Actor bare;
    EXPECT_EQ(ProceduralBone::getBone(&bare, StringID("hand")), nullptr);
    EXPECT_EQ(ProceduralBone::getBone(nullptr, StringID("hand")), nullptr);
}

TEST(ProceduralBoneComponent, DestroyedProducersLeaveNoDanglingEntry)
{
    // A producer destroyed before the directory leaves it.
    ActorWithBones owner;
    ProceduralBone kept(StringID("kept"), frameAt(1.0f, 0.0f, 0.0f, 0.0f));
    owner.bones->registerBone(&kept);
    {
        auto gone = std::make_unique<ProceduralBone>(StringID("gone"), frameAt(2.0f, 0.0f, 0.0f, 0.0f));
        owner.bones->registerBone(gone.get());
        EXPECT_EQ(owner.bones->getBoneCount(), 2u);
    }
    EXPECT_EQ(owner.bones->getBoneCount(), 1u);
    EXPECT_EQ(ProceduralBone::getBone(&owner.actor, StringID("gone")), nullptr);
    EXPECT_EQ(ProceduralBone::getBone(&owner.actor, StringID("kept")), &kept);

    // A directory destroyed first lets go of the records it still lists,
    // so their later destruction touches nothing freed.
    auto record = std::make_unique<ProceduralBone>(StringID("late"), frameAt(0.0f, 0.0f, 0.0f, 0.0f));
    {
        ProceduralBoneComponent directory;
        directory.registerBone(record.get());
        EXPECT_EQ(record->getDirectory(), &directory);
    }
    EXPECT_EQ(record->getDirectory(), nullptr);
    record.reset();

    // A record moved to another directory leaves the first one.
    ProceduralBoneComponent a;
    ProceduralBoneComponent b;
    ProceduralBone moved(StringID("moved"), frameAt(0.0f, 0.0f, 0.0f, 0.0f));
    a.registerBone(&moved);
    b.registerBone(&moved);
    EXPECT_EQ(a.getBoneCount(), 0u);
    EXPECT_EQ(b.getBone(StringID("moved")), &moved);
}
} // namespace ZOR
