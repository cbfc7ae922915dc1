#include "LogLineCapture.h"

#include "PlainGFXAdapter.h"
#include "SkeletalRig.h"
#include "core/archive/ArchiveMemory.h"
#include "core/math/Transform3d.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/actors/BindHandler.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/ProceduralBoneComponent.h"
#include "engine/display/View.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventShow.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
constexpr f32 HalfPi = 1.5707964f;
// Notes the EventShow alphas its actor receives.
class AlphaListener : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AlphaListener, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
        {
            const EventShow* show = static_cast<EventShow*>(event);
            alphas.push_back(show->getAlpha());
            // Everything but the alpha keeps the event's defaults.
            defaults.push_back(!show->getSender().isValid() && show->getFadeDuration() == 0.0f &&
                               show->getColor() == Color(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }
    std::vector<f32> alphas;
    std::vector<bool> defaults;
};

// Draws in 2D: makes its actor a 2D object.
class Flat2DComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Flat2DComponent, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return true; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
};

void expectNear(const Vec3d& got, const Vec3d& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

Bind* makeBind(const char* parentName, Bind::Type type, const Vec3d& offset, f32 angle)
{
    Bind* bind = new Bind();
    bind->m_parentPath.setId(String8(parentName));
    bind->m_type = type;
    bind->m_initialLocalPos = offset;
    bind->m_localPos = offset;
    bind->m_initialLocalAngle = angle;
    bind->m_localAngle = angle;
    return bind;
}

std::string write(Actor& actor, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    actor.Serialize(&writer, flags);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

bool read(Actor& actor, const std::string& bytes, u32 flags)
{
    ArchiveMemory archive;
    archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    archive.rewindForReading();
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    actor.Serialize(&reader, flags);
    return !reader.hasFailed();
}
} // namespace

// An actor whose load step of binds a test can run.
struct LoadingActor : Actor
{
    using Actor::onLoadProcessBind;
};

class BindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        ThreadInfo::registerThreadEngineIndex(0);
        m_idServer = std::make_unique<IdServer>();
        m_events.RegisterObject<EventShow>(EventShow::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        m_log.emplace();
        m_scene = std::make_unique<Scene>();
    }
    void TearDown() override
    {
        for (Actor* actor : m_actors)
            m_scene->unregisterPickable(actor, false);
        m_scene->processUnregisterPending(false);
        for (Actor* actor : m_actors)
            delete actor;
        m_scene.reset();
        m_log.reset();
        setEventFactory(m_previousEvents);
        m_idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
        String8::deleteThreadsData();
    }

    // An actor of the scene with that name, at the place given.
    Actor* spawn(const char* name, const Vec3d& pos = Vec3d::Zero(), f32 angle = 0.0f,
                 const Vec2d& scale = Vec2d(1.0f, 1.0f))
    {
        Actor* actor = new Actor();
        actor->setUserFriendly(String8(name));
        m_scene->registerPickable(actor);
        actor->setPos(pos);
        actor->setAngle(angle);
        actor->setScale(scale);
        m_actors.push_back(actor);
        return actor;
    }
    // The actor leaves the scene and is deleted now.
    void destroy(Actor* actor)
    {
        m_scene->unregisterPickable(actor, false);
        m_scene->processUnregisterPending(false);
        release(actor);
        delete actor;
    }
    // The actor leaves the fixture's care (the scene deletes it).
    void release(Actor* actor)
    {
        for (size_t i = 0; i < m_actors.size(); ++i)
        {
            if (m_actors[i] == actor)
                m_actors.erase(m_actors.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    std::unique_ptr<IdServer> m_idServer;
    ObjectFactory m_events{"bindTestEvents"};
    ObjectFactory* m_previousEvents = nullptr;
    std::optional<ZOR::Test::LogLineCapture> m_log;
    std::unique_ptr<Scene> m_scene;
    std::vector<Actor*> m_actors;
};

TEST_F(BindTest, RootChildFollowsParentWithScaleAngleAndFlip)
{
    struct Case
    {
        bool parentFlipped;
        bool inheritFlip;
        Vec3d expected;
    };
    const Case cases[] = {
        {false, false, Vec3d(10.0f, 2.0f, 0.0f)},
        {true, true, Vec3d(10.0f, -2.0f, 0.0f)},
        // Without flip inheritance a flipped parent does not mirror the offset.
        {true, false, Vec3d(10.0f, 2.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        Actor* parent = spawn("parent", Vec3d(0.0f, 0.0f, 0.0f));
        Actor* child = spawn("child", Vec3d(50.0f, 50.0f, 0.0f));
        Bind* bind = makeBind("parent", Bind::Type_Root, Vec3d(1.0f, 0.0f, 0.0f), 0.25f);
        bind->m_inheritFlip = c.inheritFlip;
        child->setParentBind(bind, true);
        ASSERT_EQ(child->getBoundParent(), parent);
        ASSERT_EQ(parent->getBindHandler().getChildren().size(), 1u);

        // The parent moves; its end-of-update moves the child.
        parent->setPos(Vec3d(10.0f, 0.0f, 0.0f));
        parent->setAngle(HalfPi);
        parent->setScale(Vec2d(2.0f, 2.0f));
        parent->setIsFlipped(c.parentFlipped);
        parent->update(0.016f);
        expectNear(child->getPos(), c.expected);
        EXPECT_NEAR(child->getAngle(), HalfPi + 0.25f, 1e-5f);
        EXPECT_EQ(child->isFlipped(), c.inheritFlip && c.parentFlipped);

        // Back from world to local: the offset in force.
        Vec3d local;
        f32 localAngle = 0.0f;
        ASSERT_TRUE(parent->getBindHandler().computeLocalCoordinates(bind, child->getPos(), child->getAngle(), local,
                                                                     localAngle));
        expectNear(local, Vec3d(1.0f, 0.0f, 0.0f));
        EXPECT_NEAR(localAngle, 0.25f, 1e-5f);

        // The parent's 3D box grew to hold the child.
        EXPECT_TRUE(parent->getAABB3d().contains(child->getPos()));

        destroy(child);
        destroy(parent);
    }
}

TEST_F(BindTest, CreateParentBindKeepsThePlaceAndFailsWithoutAFrame)
{
    test::SkeletalRig rig({"root", "foot"});
    test::RigTrackDesc idle;
    idle.name = "idle";
    idle.bones = {{{0, 0, 0, 0}}, {{0, 1, 0, 0}}};
    rig.addTrack(idle);
    Actor* parent = spawn("parent", Vec3d(4.0f, 0.0f, 1.0f), HalfPi);
    Actor* child = spawn("child", Vec3d(4.0f, 3.0f, 2.0f), 0.5f);

    // Bone binds without a loaded skeleton, or to a bone it lacks, change nothing.
    AnimLightComponent* anim = new AnimLightComponent();
    anim->setActor(parent);
    parent->addComponent(anim);
    child->createParentBind(true, parent, Bind::Type_AnimBone, StringID("hand").getId(), false, false, true, false);
    EXPECT_EQ(child->getParentBind(), nullptr);
    rig.attach(*anim);
    ASSERT_TRUE(anim->isSkeletonReady());
    child->createParentBind(true, parent, Bind::Type_AnimBone, StringID("hand").getId(), false, false, true, false);
    EXPECT_EQ(child->getParentBind(), nullptr);
    EXPECT_TRUE(parent->getBindHandler().getChildren().empty());
    expectNear(child->getPos(), Vec3d(4.0f, 3.0f, 2.0f));

    // A root bind keeps the child where it is, then carries it.
    child->createParentBind(true, parent, Bind::Type_Root, Bind::InvalidBoneId, false, false, true, false);
    Bind* bind = child->getParentBind();
    ASSERT_NE(bind, nullptr);
    EXPECT_TRUE(bind->isRuntime());
    EXPECT_FALSE(bind->m_inheritAlpha);
    expectNear(bind->m_localPos, Vec3d(3.0f, 0.0f, 1.0f));
    EXPECT_NEAR(bind->m_localAngle, 0.5f - HalfPi, 1e-5f);
    expectNear(child->getPos(), Vec3d(4.0f, 3.0f, 2.0f));
    expectNear(child->getBoundLocalInitialPos(), Vec3d(3.0f, 0.0f, 1.0f));

    parent->setPos(Vec3d(0.0f, 0.0f, 0.0f));
    parent->setAngle(0.0f);
    parent->update(0.0f);
    expectNear(child->getPos(), Vec3d(3.0f, 0.0f, 1.0f));
    EXPECT_NEAR(child->getAngle(), 0.5f - HalfPi, 1e-5f);

    // Only run-time children go with clearChildBinds(true).
    parent->clearChildBinds(true);
    EXPECT_TRUE(parent->getBindHandler().getChildren().empty());
    EXPECT_EQ(child->getBoundParent(), nullptr);
}

TEST_F(BindTest, BoneAndProceduralBoneFrames)
{
    // The hand, sampled from a track: 2 along x from the root, turned a
    // quarter, alpha 51/255.
    test::SkeletalRig rig({"root", "hand"});
    test::RigTrackDesc idle;
    idle.name = "idle";
    idle.bones = {{{0, 0, 0, 0}}, {{0, 2, 0, test::QuarterTurn}}};
    idle.lastFrame = 0;
    idle.flags = AnimTrack::Flag_DefaultFacingRight;
    idle.alphas = {0, 51};
    rig.addTrack(idle);
    Actor* parent = spawn("parent", Vec3d(10.0f, 0.0f, 3.0f));
    AnimLightComponent* anim = new AnimLightComponent();
    anim->setActor(parent);
    parent->addComponent(anim);
    rig.attach(*anim);
    const f32 handAlpha = 51.0f / 255.0f;
    ProceduralBoneComponent* bones = new ProceduralBoneComponent();
    bones->setActor(parent);
    parent->addComponent(bones);
    Transform3d frame;
    frame.setFrom(Vec3d(5.0f, 5.0f, 1.0f), Vec2d(0.0f, 1.0f), Vec2d(2.0f, 2.0f), false);
    ProceduralBone tip(StringID("tip"), frame);
    bones->registerBone(&tip);
    Transform3d flat;
    flat.m_rot.m_xAxis = Vec2d(0.0f, 0.0f);
    flat.m_rot.m_yAxis = Vec2d(0.0f, 1.0f);
    ProceduralBone flatBone(StringID("flat"), flat);
    bones->registerBone(&flatBone);

    // Bone of the animation: offset (1, 0) along a bone turned a quarter.
    Actor* boneChild = spawn("boneChild");
    Bind* boneBind = makeBind("parent", Bind::Type_AnimBone, Vec3d(1.0f, 0.0f, 0.0f), 0.0f);
    boneBind->m_boneId = StringID("hand").getId();
    boneBind->m_inheritAlpha = true;
    AlphaListener* listener = new AlphaListener();
    listener->setActor(boneChild);
    boneChild->addComponent(listener);
    boneChild->registerEvent(EventShow::GetClassCRCStatic(), listener);
    boneChild->setParentBind(boneBind, true);
    expectNear(boneChild->getPos(), Vec3d(12.0f, 1.0f, 3.0f));
    EXPECT_NE(anim->getAnimFlags() & AnimLightComponent::AnimFlag_BoneFollowed, 0u);
    ASSERT_FALSE(listener->alphas.empty());
    EXPECT_NEAR(listener->alphas.back(), handAlpha, 1e-5f); // the bone's alpha

    // Procedural bone: position by the matrix, angle by the unit axes.
    Actor* tipChild = spawn("tipChild");
    Bind* tipBind = makeBind("parent", Bind::Type_ProceduralBone, Vec3d(1.0f, 0.0f, 2.0f), 0.0f);
    tipBind->m_boneId = StringID("tip").getId();
    tipChild->setParentBind(tipBind, true);
    expectNear(tipChild->getPos(), Vec3d(5.0f, 7.0f, 3.0f));
    EXPECT_NEAR(tipChild->getAngle(), HalfPi, 1e-5f);
    Vec3d framePos;
    f32 frameAngle = 0.0f;
    ASSERT_TRUE(parent->getBindHandler().getTransform(tipBind, framePos, frameAngle));
    EXPECT_NEAR(frameAngle, HalfPi, 1e-5f);

    // A zero X axis: local offset (0, 0) and angle 0.
    Bind flatBind;
    flatBind.m_type = Bind::Type_ProceduralBone;
    flatBind.m_boneId = StringID("flat").getId();
    Vec3d local(9.0f, 9.0f, 9.0f);
    f32 localAngle = 9.0f;
    ASSERT_TRUE(
        parent->getBindHandler().computeLocalCoordinates(&flatBind, Vec3d(3.0f, 4.0f, 5.0f), 1.0f, local, localAngle));
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(local.y, 0.0f);
    EXPECT_EQ(local.z, 5.0f);
    EXPECT_EQ(localAngle, 0.0f);

    // Missing bones: no frame.
    Bind missing;
    missing.m_type = Bind::Type_ProceduralBone;
    missing.m_boneId = StringID("nothing").getId();
    EXPECT_FALSE(parent->getBindHandler().computeWorldCoordinates(&missing, Vec3d::Zero(), 0.0f, local, localAngle));
    missing.m_type = static_cast<Bind::Type>(7);
    EXPECT_FALSE(parent->getBindHandler().getTransform(&missing, framePos, frameAngle));
}

TEST_F(BindTest, RootAlphaComesFromTheGraphicComponentElseOne)
{
    Actor* parent = spawn("parent");
    Actor* child = spawn("child");
    AlphaListener* listener = new AlphaListener();
    listener->setActor(child);
    child->addComponent(listener);
    child->registerEvent(EventShow::GetClassCRCStatic(), listener);
    Bind* bind = makeBind("parent", Bind::Type_Root, Vec3d::Zero(), 0.0f);
    bind->m_inheritAlpha = true;
    child->setParentBind(bind, true);
    ASSERT_EQ(listener->alphas.size(), 1u);
    EXPECT_FLOAT_EQ(listener->alphas[0], 1.0f);

    GraphicComponent* graphic = new GraphicComponent();
    graphic->setActor(parent);
    graphic->setAlpha(0.4f);
    parent->addComponent(graphic);
    parent->update(0.0f);
    ASSERT_EQ(listener->alphas.size(), 2u);
    EXPECT_FLOAT_EQ(listener->alphas[1], 0.4f);
    EXPECT_EQ(listener->defaults, (std::vector<bool>{true, true}));
}

TEST_F(BindTest, DetachingAndDestructionRequests)
{
    Actor* parent = spawn("parent");
    Actor* doomed = spawn("doomed");
    Actor* kept = spawn("kept");
    Actor* stranger = spawn("stranger");
    Bind* doomedBind = makeBind("parent", Bind::Type_Root, Vec3d::Zero(), 0.0f);
    doomedBind->m_destroyWithParent = true;
    doomed->setParentBind(doomedBind, true);
    kept->setParentBind(makeBind("parent", Bind::Type_Root, Vec3d::Zero(), 0.0f), true);
    ASSERT_EQ(parent->getBindHandler().getChildren().size(), 2u);

    // A child that is not in the list changes nothing.
    parent->getBindHandler().removeChild(stranger);
    EXPECT_EQ(parent->getBindHandler().getChildren().size(), 2u);

    parent->requestDestruction();
    EXPECT_TRUE(doomed->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_FALSE(kept->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_TRUE(parent->getBindHandler().getChildren().empty());
    EXPECT_EQ(kept->getBoundParent(), nullptr);
    ASSERT_NE(kept->getParentBind(), nullptr);
    EXPECT_FALSE(kept->getParentBind()->m_parent.isValid());

    // The scene deletes the two it was asked to.
    release(parent);
    release(doomed);
    m_scene->processUnregisterPending(false);
}

TEST_F(BindTest, AttachingAgainListsOnceAndTheHeldBindStays)
{
    Actor* parent = spawn("parent", Vec3d(10.0f, 0.0f, 0.0f));
    Actor* child = spawn("child");
    Bind* bind = makeBind("parent", Bind::Type_Root, Vec3d(1.0f, 0.0f, 0.0f), 0.0f);
    child->setParentBind(bind, true);
    ASSERT_EQ(parent->getBindHandler().getChildren().size(), 1u);

    // Attached a second time, the child is still one entry: one removal
    // detaches it.
    parent->getBindHandler().addChild(child, false);
    EXPECT_EQ(parent->getBindHandler().getChildren().size(), 1u);
    parent->getBindHandler().removeChild(child);
    EXPECT_TRUE(parent->getBindHandler().getChildren().empty());

    // Handing back the bind the actor holds keeps that bind in force.
    child->setParentBind(bind, true);
    ASSERT_EQ(child->getParentBind(), bind);
    EXPECT_EQ(child->getParentBindInitial(), bind);
    EXPECT_EQ(child->getBoundParent(), parent);
    EXPECT_EQ(parent->getBindHandler().getChildren().size(), 1u);
    parent->setPos(Vec3d(20.0f, 0.0f, 0.0f));
    parent->update(0.0f);
    expectNear(child->getPos(), Vec3d(21.0f, 0.0f, 0.0f));

    // Loading an actor that holds a run-time bind: the stored bind becomes
    // the one in force and the run-time one is deleted (the leak check sees
    // it otherwise).
    LoadingActor* other = new LoadingActor();
    other->setUserFriendly(String8("other"));
    m_scene->registerPickable(other);
    m_actors.push_back(other);
    other->createParentBind(true, parent, Bind::Type_Root, Bind::InvalidBoneId, false, false, false, false);
    ASSERT_NE(other->getParentBind(), nullptr);
    ASSERT_TRUE(read(*other, write(*child, ESerialize_Data_Save), ESerialize_Data_Load));
    other->onLoadProcessBind();
    ASSERT_NE(other->getParentBindInitial(), nullptr);
    EXPECT_EQ(other->getParentBind(), other->getParentBindInitial());
    EXPECT_EQ(parent->getBindHandler().getChildren().size(), 2u);
}

TEST_F(BindTest, StaleChildrenAreSkippedAndBindLoopsDropped)
{
    Actor* parent = spawn("parent");
    Actor* child = spawn("child");
    child->setParentBind(makeBind("parent", Bind::Type_Root, Vec3d(1.0f, 0.0f, 0.0f), 0.0f), true);
    // Destroyed without detaching: the parent's walks skip it.
    // Forget the parent so that the child's own unbind leaves the entry.
    child->getParentBind()->m_parent.invalidate();
    destroy(child);
    ASSERT_EQ(parent->getBindHandler().getChildren().size(), 1u);
    parent->update(0.0f);
    parent->getBindHandler().growAABB();
    parent->onSceneActive();
    parent->clearChildBinds(false);
    EXPECT_TRUE(parent->getBindHandler().getChildren().empty());

    // A bind to itself is dropped at scene activation.
    Actor* self = spawn("self");
    self->setParentBind(makeBind("self", Bind::Type_Root, Vec3d::Zero(), 0.0f), true);
    ASSERT_EQ(self->getBindHandler().getChildren().size(), 1u);
    self->onSceneActive();
    EXPECT_TRUE(self->getBindHandler().getChildren().empty());
    EXPECT_EQ(self->getParentBind(), nullptr);
    EXPECT_EQ(self->getParentBindInitial(), nullptr);
}

TEST_F(BindTest, TwoDimensionalChildIsNotMovedByA3DParent)
{
    Actor* parent = spawn("parent", Vec3d(10.0f, 0.0f, 0.0f));
    Actor* child = spawn("child", Vec3d(1.0f, 1.0f, 0.0f));
    child->setIs2D(true);
    const Vec3d before = child->getPos();
    child->setParentBind(makeBind("parent", Bind::Type_Root, Vec3d(5.0f, 0.0f, 0.0f), 0.0f), true);
    parent->update(0.0f);
    expectNear(child->getPos(), before);
}

// 2D actors keep their initial scale in the 1280-wide reference: a bound
// one reset to it on a 640-wide screen gets the scale it had back, not
// twice it.
TEST_F(BindTest, ABound2DChildResetToItsInitialPlaceKeepsItsScaleOnAnyScreen)
{
    ZOR::Test::PlainGFXAdapter gfx;
    gfx.setResolution(640, 360, true);
    View* main = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    ASSERT_NE(main, nullptr);
    main->computeViewport();
    Actor* parent = spawn("parent", Vec3d(10.0f, 20.0f, 0.0f));
    parent->setIs2D(true);
    Actor* child = spawn("child", Vec3d(100.0f, 50.0f, 0.0f));
    child->setIs2D(true);
    child->setPos(Vec3d(100.0f, 50.0f, 0.0f));
    child->setScale(Vec2d(0.25f, 0.5f));
    child->createParentBind(false, parent, Bind::Type_Root, 0, true, false, false, false);
    child->setScale(Vec2d(1.0f, 1.0f));
    child->setPos(Vec3d(0.0f, 0.0f, 0.0f));
    child->resetTransformationToInitial();
    EXPECT_EQ(child->getScale(), Vec2d(0.25f, 0.5f));
    expectNear(child->getPos(), Vec3d(100.0f, 50.0f, 0.0f));
    View::deleteAll();
}

TEST_F(BindTest, InitialBindIsStoredAndRunTimeBindIsNot)
{
    Actor* parent = spawn("parent");
    Actor* child = spawn("child");
    Bind* bind = makeBind("parent", Bind::Type_Root, Vec3d(1.0f, 2.0f, 3.0f), 0.5f);
    bind->m_inheritScale = true;
    bind->m_destroyWithParent = true;
    bind->m_localPos = Vec3d(7.0f, 7.0f, 7.0f);
    child->setParentBind(bind, true);

    const std::string bytes = write(*child, ESerialize_Data_Save);
    Actor copy;
    ASSERT_TRUE(read(copy, bytes, ESerialize_Data_Load));
    const Bind* stored = copy.getParentBindInitial();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_parentPath.getId(), String8("parent"));
    expectNear(stored->m_initialLocalPos, Vec3d(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(stored->m_initialLocalAngle, 0.5f);
    EXPECT_TRUE(stored->m_inheritScale);
    EXPECT_TRUE(stored->m_destroyWithParent);
    EXPECT_FALSE(stored->m_inheritFlip);
    // The offset in force after a read is the initial one.
    expectNear(stored->m_localPos, Vec3d(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(stored->m_localAngle, 0.5f);
    // Reading a stream without a bind deletes the one held.
    Actor unbound;
    ASSERT_TRUE(read(copy, write(unbound, ESerialize_Data_Save), ESerialize_Data_Load));
    EXPECT_EQ(copy.getParentBindInitial(), nullptr);

    // A run-time bind replaces the initial one and never reaches an archive.
    child->createParentBind(true, parent, Bind::Type_Root, Bind::InvalidBoneId, false, false, false, false);
    ASSERT_NE(child->getParentBind(), nullptr);
    EXPECT_EQ(child->getParentBindInitial(), nullptr);
    const std::string runtimeBytes = write(*child, ESerialize_Data_Save);
    EXPECT_EQ(child->getParentBind(), nullptr);
    EXPECT_TRUE(parent->getBindHandler().getChildren().empty());
    Actor fromRuntime;
    ASSERT_TRUE(read(fromRuntime, runtimeBytes, ESerialize_Data_Load));
    EXPECT_EQ(fromRuntime.getParentBindInitial(), nullptr);
}

TEST_F(BindTest, StoredTypeOutsideTheThreeKindsReadsAndGivesNoFrame)
{
    Actor child;
    Bind* bind = makeBind("parent", Bind::Type_Root, Vec3d::Zero(), 0.0f);
    bind->m_type = static_cast<Bind::Type>(9);
    child.setParentBind(bind, true);
    const std::string bytes = write(child, ESerialize_Data_Save);
    Actor copy;
    ASSERT_TRUE(read(copy, bytes, ESerialize_Data_Load));
    const Bind* stored = copy.getParentBindInitial();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(static_cast<u32>(stored->getType()), 9u);

    // No reference frame is available for such a bind: every computation
    // reports false and the child is not moved.
    Actor* parent = spawn("parent", Vec3d(10.0f, 0.0f, 0.0f));
    Vec3d pos;
    f32 angle = 0.0f;
    EXPECT_FALSE(parent->getBindHandler().getTransform(stored, pos, angle));
    EXPECT_FALSE(parent->getBindHandler().computeWorldCoordinates(stored, Vec3d(1.0f, 0.0f, 0.0f), 0.0f, pos, angle));
    EXPECT_FALSE(parent->getBindHandler().computeLocalCoordinates(stored, Vec3d(1.0f, 0.0f, 0.0f), 0.0f, pos, angle));
    EXPECT_FALSE(
        parent->getBindHandler().computeWorldInitialCoordinates(stored, Vec3d(1.0f, 0.0f, 0.0f), 0.0f, pos, angle));
}

TEST_F(BindTest, LoadAttachesToTheParentAndReplacesChildren)
{
    Actor* parent = spawn("parent", Vec3d(10.0f, 0.0f, 0.0f), HalfPi, Vec2d(2.0f, 2.0f));
    Actor* child = spawn("child");
    Bind* bind = makeBind("parent", Bind::Type_Root, Vec3d(1.0f, 0.0f, 0.0f), 0.0f);
    const std::string bytes = [&]
    {
        Actor source;
        source.setParentBind(bind, true);
        return write(source, ESerialize_Data_Save);
    }();
    ASSERT_TRUE(read(*child, bytes, ESerialize_Data_Load));
    child->onLoaded(Pickable::HotReloadType_None);
    ASSERT_EQ(child->getBoundParent(), parent);
    expectNear(child->getPos(), Vec3d(10.0f, 2.0f, 0.0f));
    // The initial transform of a bound actor comes from its parent.
    Vec3d pos;
    f32 angle = 0.0f;
    bool flip = false;
    Vec2d scale;
    child->computeInitialWorldTransformFromSerializedData(pos, angle, flip, scale);
    expectNear(pos, Vec3d(10.0f, 2.0f, 0.0f));
    expectNear(child->getBoundWorldInitialPos(true), Vec3d(10.0f, 2.0f, 0.0f));
    child->getParentWorldTransform(pos, angle, flip, scale);
    expectNear(pos, Vec3d(10.0f, 0.0f, 0.0f));
    EXPECT_NEAR(angle, HalfPi, 1e-5f);

    // Destruction clears the parent's list unless it is a hot reload.
    parent->onStartDestroy(true);
    EXPECT_EQ(parent->getBindHandler().getChildren().size(), 1u);
    parent->onStartDestroy(false);
    EXPECT_TRUE(parent->getBindHandler().getChildren().empty());
    EXPECT_EQ(child->getBoundParent(), nullptr);
}

TEST_F(BindTest, BindLoopBetweenTwoActorsEndsTheWalks)
{
    // a follows b; b then loads a bind to a: the load's recursive placement
    // and the initial frames must stop instead of running round the loop.
    Actor* a = spawn("a", Vec3d(1.0f, 0.0f, 0.0f));
    Actor* b = spawn("b", Vec3d(0.0f, 0.0f, 0.0f));
    a->setParentBind(makeBind("b", Bind::Type_Root, Vec3d(1.0f, 0.0f, 0.0f), 0.0f), true);
    ASSERT_EQ(a->getBoundParent(), b);
    const std::string bytes = [&]
    {
        Actor source;
        source.setParentBind(makeBind("a", Bind::Type_Root, Vec3d(2.0f, 0.0f, 0.0f), 0.0f), true);
        return write(source, ESerialize_Data_Save);
    }();
    ASSERT_TRUE(read(*b, bytes, ESerialize_Data_Load));
    b->onLoaded(Pickable::HotReloadType_None);
    EXPECT_EQ(b->getBoundParent(), a);
    a->update(0.0f);
    b->update(0.0f);
    a->updateWorldCoordinatesForBoundChildren(true);
    EXPECT_TRUE(std::isfinite(a->getPos().x));
    EXPECT_TRUE(std::isfinite(b->getPos().x));

    // Recording reinit data and destroying with the parent go round once.
    a->replaceReinitDataByCurrent();
    a->getParentBind()->m_destroyWithParent = true;
    b->getParentBind()->m_destroyWithParent = true;
    a->requestDestruction();
    EXPECT_TRUE(a->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_TRUE(b->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_TRUE(a->getBindHandler().getChildren().empty());
    EXPECT_TRUE(b->getBindHandler().getChildren().empty());
    release(a);
    release(b);
    m_scene->processUnregisterPending(false);
}
