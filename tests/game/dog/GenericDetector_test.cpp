// The game's zone detector: the player and the dog by type, the actors of
// its "Detect" links, hit senders kept for a while, depth ranges and
// conditioners.

#include "DogFixture.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/GenericDetectorComponent.h"
#include "LKF/Player/Dog/DOGController.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
class GenericDetectorTest : public DogTest::DogWorld
{
protected:
    // A detector with a square of that half size at pos (its actor at that
    // depth), loaded and finalized.
    GenericDetectorComponent* makeDetector(const Vec3d& pos, f32 halfSize, u32 type1, u32 type2,
                                           std::vector<ActorComponent*> extra = {}, PhysShape* shape = nullptr)
    {
        auto tpl = std::make_unique<GenericDetectorComponent_Template>();
        if (shape == nullptr)
        {
            auto* box = new PhysShapeBox();
            box->setExtent(Vec2d(halfSize, halfSize));
            shape = box;
        }
        tpl->m_shape = shape;
        auto* detector = new GenericDetectorComponent();
        detector->setTemplate(tpl.get());
        m_templates.push_back(std::move(tpl));
        detector->m_detectType1 = type1;
        detector->m_detectType2 = type2;
        extra.push_back(detector);
        placeActor(pos, extra);
        for (ActorComponent* component : extra)
            component->onActorLoaded(Pickable::HotReloadType_None);
        detector->onFinalizeLoad();
        return detector;
    }
    static std::vector<ObjectRef> inside(const GenericDetectorComponent* detector)
    {
        std::vector<ObjectRef> refs;
        for (const ActorRef& ref : detector->getActorsInside())
            refs.push_back(ref);
        return refs;
    }
};

using Detector = GenericDetectorComponent;

TEST_F(GenericDetectorTest, ThePlayerAndTheDogAreListedByType)
{
    makeMaster(Vec3d(1.0f, 0.0f, 0.0f));
    makeDog(Vec3d(-1.0f, 0.5f, 0.0f));
    const ObjectRef player = m_master->getRef();
    const ObjectRef dog = m_dogActor->getRef();
    const struct
    {
        u32 type1, type2;
        std::vector<ObjectRef> expected;
    } cases[] = {
        {Detector::Player, Detector::None, {player}},
        {Detector::None, Detector::Dog, {dog}},
        {Detector::PlayerOrDog, Detector::None, {player, dog}},
        {Detector::None, Detector::None, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type1 << "/" << c.type2);
        Detector* detector = makeDetector(Vec3d(0.0f, 0.0f, 0.0f), 2.0f, c.type1, c.type2);
        detector->Update(0.1f);
        EXPECT_EQ(inside(detector), c.expected);
        detector->Update(0.1f);
        EXPECT_EQ(inside(detector), c.expected) << "refilled, not grown";
    }

    // Positions are tested against the box, turned with the detector.
    Detector* turned = makeDetector(Vec3d(0.0f, 0.0f, 0.0f), 2.0f, Detector::PlayerOrDog, Detector::None);
    m_master->setPos(Vec3d(2.5f, 0.0f, 0.0f));
    turned->Update(0.1f);
    EXPECT_EQ(inside(turned), std::vector<ObjectRef>{dog}) << "the player is outside the square";
    turned->getActor()->setAngle(0.78539816f);
    turned->Update(0.1f);
    EXPECT_EQ(inside(turned), (std::vector<ObjectRef>{player, dog})) << "inside the turned square's corner";

    // Depth ranges must be equal: 1.49 and 1.51 are ranges 1 and 2.
    m_master->setPos(Vec3d(1.0f, 0.0f, 1.49f));
    m_dogActor->setPos(Vec3d(-1.0f, 0.5f, 1.49f));
    Detector* deeper = makeDetector(Vec3d(0.0f, 0.0f, 1.51f), 2.0f, Detector::PlayerOrDog, Detector::None);
    deeper->Update(0.1f);
    EXPECT_TRUE(inside(deeper).empty());
    // In the detector's range again.
    m_master->setPos(Vec3d(1.0f, 0.0f, 1.51f));
    deeper->Update(0.1f);
    EXPECT_EQ(inside(deeper), std::vector<ObjectRef>{player});
}

TEST_F(GenericDetectorTest, APlayerChangingDepthCountsOnlyWithDetectHidden)
{
    LKF_Tavish* tavish = makeMaster(Vec3d(1.0f, 0.0f, 0.0f));
    tavish->m_stateMachine.m_queuedStateId = Detector::GoDepthStateId;
    for (const bool detectHidden : {true, false})
    {
        SCOPED_TRACE(detectHidden);
        Detector* detector = makeDetector(Vec3d(0.0f, 0.0f, 0.0f), 2.0f, Detector::Player, Detector::None);
        detector->m_detectHidden = detectHidden;
        detector->Update(0.1f);
        EXPECT_EQ(inside(detector).size(), detectHidden ? 1u : 0u);
    }
}

// A shapeless actor is tested against the polygon as the engine places it,
// turned with the detector: a bar right of the detector turns above it.
TEST_F(GenericDetectorTest, AShapelessActorIsTestedAgainstThePolygonTurnedLikeTheEnginePlacesIt)
{
    makeMaster(Vec3d(0.0f, 0.0f, 0.0f));
    auto* bar = new PhysShapePolygon();
    const Vec2d corners[] = {Vec2d(0.5f, -0.25f), Vec2d(0.5f, 0.25f), Vec2d(1.5f, 0.25f), Vec2d(1.5f, -0.25f)};
    bar->setPoints(corners, 4);
    Detector* detector = makeDetector(Vec3d(0.0f, 0.0f, 0.0f), 1.0f, Detector::Player, Detector::None, {}, bar);
    const struct
    {
        f32 angle;
        Vec2d player;
        bool inside;
    } cases[] = {
        {0.0f, Vec2d(1.0f, 0.0f), true},         {0.0f, Vec2d(-1.0f, 0.0f), false},
        {1.5707964f, Vec2d(0.0f, 1.0f), true},   {1.5707964f, Vec2d(0.0f, -1.0f), false},
        {-1.5707964f, Vec2d(0.0f, -1.0f), true}, {3.1415927f, Vec2d(-1.0f, 0.0f), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.player.x << "," << c.player.y);
        detector->getActor()->setAngle(c.angle);
        m_master->setPos(Vec3d(c.player.x, c.player.y, 0.0f));
        detector->Update(0.1f);
        EXPECT_EQ(!inside(detector).empty(), c.inside);
    }
}

TEST_F(GenericDetectorTest, DetectLinksReplaceTheTypesAndClearHitSenders)
{
    makeMaster(Vec3d(1.0f, 0.0f, 0.0f));
    Actor* near = placeActor(Vec3d(-1.0f, 0.0f, 0.0f));
    near->setUserFriendly(String8("near"));
    Actor* far = placeActor(Vec3d(9.0f, 0.0f, 0.0f));
    far->setUserFriendly(String8("far"));
    Actor* plain = placeActor(Vec3d(0.5f, 0.0f, 0.0f));
    plain->setUserFriendly(String8("plain"));
    auto* links = new LinkComponent();
    LinkComponent::TagValue detect;
    detect.m_tag = StringID("Detect");
    links->addChild(ObjectPath(String8("plain")));
    links->addChild(ObjectPath(String8("far"))).addTag(detect);
    links->addChild(ObjectPath(String8("near"))).addTag(detect);
    Detector* detector = makeDetector(Vec3d(0.0f, 0.0f, 0.0f), 2.0f, Detector::HitFlag32, Detector::None, {links});
    ASSERT_EQ(detector->getChildrenToDetect().size(), 2u);

    LKF_EventHit hit;
    hit.setSender(plain->getRef());
    hit.setHitType(static_cast<HitType>(32));
    detector->onEvent(&hit);
    EXPECT_EQ(inside(detector), std::vector<ObjectRef>{plain->getRef()});
    detector->Update(0.1f);
    EXPECT_EQ(inside(detector), std::vector<ObjectRef>{near->getRef()})
        << "only the linked actor inside; the hit sender is cleared at once";
}

TEST_F(GenericDetectorTest, HitSendersStayForTheirMemoryTimeByTheFirstTypeOnly)
{
    Actor* shooter = placeActor(Vec3d(30.0f, 0.0f, 0.0f));
    const struct
    {
        u32 type1, type2;
        i32 hitType;
        bool listed;
        f32 memory;
    } cases[] = {
        {Detector::HitFlag32, Detector::None, 33, true, 0.5f}, {Detector::HitFlag32, Detector::None, 2, false, 0.0f},
        {Detector::HitNot32, Detector::None, 2, true, 0.3f},   {Detector::HitNot32, Detector::None, 32, false, 0.0f},
        {Detector::HitFlag2, Detector::None, 3, true, 0.5f},   {Detector::Player, Detector::HitFlag32, 32, false, 0.0f},
        {Detector::None, Detector::HitFlag2, 2, false, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type1 << "/" << c.type2 << " hit " << c.hitType);
        Detector* detector = makeDetector(Vec3d(0.0f, 0.0f, 0.0f), 1.0f, c.type1, c.type2);
        LKF_EventHit hit;
        hit.setSender(shooter->getRef());
        hit.setHitType(static_cast<HitType>(c.hitType));
        detector->onEvent(&hit);
        EXPECT_EQ(detector->getActorsInsideCount(), c.listed ? 1u : 0u);
        EXPECT_FLOAT_EQ(detector->getHitMemoryTime(), c.memory);
        if (!c.listed)
            continue;
        detector->Update(c.memory * 0.9f);
        EXPECT_EQ(detector->getActorsInsideCount(), 1u) << "kept while the memory runs";
        detector->Update(c.memory * 0.2f);
        EXPECT_EQ(detector->getActorsInsideCount(), 1u) << "kept by the update that runs the memory out";
        detector->Update(0.01f);
        EXPECT_EQ(detector->getActorsInsideCount(), 0u);
    }
}

TEST_F(GenericDetectorTest, TheSpeedConditionerKeepsOnlyMovingActors)
{
    makeMaster(Vec3d(1.0f, 0.0f, 0.0f));
    makeDog(Vec3d(-1.0f, 0.0f, 0.0f));
    Detector* detector = makeDetector(Vec3d(0.0f, 0.0f, 0.0f), 2.0f, Detector::PlayerOrDog, Detector::None);
    auto* conditioner = new GenericDetectorConditioner_CheckSpeedAbove();
    detector->m_conditioners.push_back(conditioner);
    PhysComponent* dogPhysics = m_dogActor->GetComponent<PhysComponent>();
    ASSERT_NE(dogPhysics, nullptr);
    PhysComponent* playerPhysics = m_master->GetComponent<PhysComponent>();
    if (playerPhysics != nullptr)
        playerPhysics->setSpeed(Vec2d(0.0f, 0.0f));
    dogPhysics->setSpeed(Vec2d(0.0f, 0.1f));
    detector->Update(0.0f);
    EXPECT_EQ(inside(detector), std::vector<ObjectRef>{m_dogActor->getRef()}) << "threshold 0: anything moving";
    conditioner->m_speedThreshold = 0.1f;
    detector->Update(0.0f);
    EXPECT_TRUE(inside(detector).empty()) << "strictly above the threshold";
}

// Conditioners are made by the game's conditioner factory; a class it does
// not hold is dropped on load.
TEST_F(GenericDetectorTest, ConditionersLoadFromTheirFactoryAndUnknownOnesAreDropped)
{
    ObjectFactory conditioners("GenericDetectConditioners");
    conditioners.RegisterObject<GenericDetectorConditioner_CheckSpeedAbove>(
        GenericDetectorConditioner_CheckSpeedAbove::GetClassCRCStatic());
    ObjectFactory* previous = Detector::getConditionerFactory();
    Detector::setConditionerFactory(&conditioners);

    Detector source;
    source.m_detectType1 = Detector::Vehicle;
    source.m_itemType = 12;
    auto* speed = new GenericDetectorConditioner_CheckSpeedAbove();
    speed->m_speedThreshold = 2.5f;
    source.m_conditioners.push_back(speed);
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        source.Serialize(&writer, ESerialize_Data_Save);
        ASSERT_FALSE(writer.hasFailed());
    }
    const std::vector<u8> bytes(archive.getData(), archive.getData() + archive.getLength());
    const auto read = [&bytes](Detector& into)
    {
        ArchiveMemory in(bytes.data(), static_cast<i32>(bytes.size()));
        CSerializerObjectBinary reader(&in, false);
        into.Serialize(&reader, ESerialize_Data_Load);
        return !reader.hasFailed();
    };
    Detector loaded;
    ASSERT_TRUE(read(loaded));
    EXPECT_EQ(loaded.m_detectType1, u32(Detector::Vehicle));
    EXPECT_EQ(loaded.m_itemType, 12);
    ASSERT_EQ(loaded.m_conditioners.size(), 1u);
    EXPECT_FLOAT_EQ(
        static_cast<GenericDetectorConditioner_CheckSpeedAbove*>(loaded.m_conditioners[0])->m_speedThreshold, 2.5f);

    ObjectFactory empty("GenericDetectConditioners");
    Detector::setConditionerFactory(&empty);
    Detector dropped;
    read(dropped);
    EXPECT_TRUE(dropped.m_conditioners.empty());
    Detector::setConditionerFactory(nullptr);
    Detector noFactory;
    read(noFactory);
    EXPECT_TRUE(noFactory.m_conditioners.empty());
    Detector::setConditionerFactory(previous);
}
} // namespace
