#include "LogLineCapture.h"

#include "EngineObjects.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectPath.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
constexpr f32 Pi = 3.14159265358979f;
using Bytes = std::vector<u8>;

// A placed object that is not an actor and notes what reaches it.
class RecordingPickable : public Pickable
{
public:
    void onEvent(Event* event) override
    {
        Pickable::onEvent(event);
        classes.push_back(event->GetObjectClassCRC());
        if (event->IsClassCRC(EventTeleport::GetClassCRCStatic()))
        {
            const EventTeleport* teleport = static_cast<const EventTeleport*>(event);
            teleportPos = teleport->getPosition();
            teleportAngle = teleport->getAngle();
        }
    }
    std::vector<u32> classes;
    Vec3d teleportPos;
    f32 teleportAngle = 0.0f;
};

// Counts its deletions; when destroyed, asks for another object's destruction.
class CountedPickable : public Actor
{
public:
    ~CountedPickable() override { ++deleted; }
    void onDestroy(bool hotReload) override
    {
        Actor::onDestroy(hotReload);
        if (alsoDestroy != nullptr)
            alsoDestroy->requestDestruction();
    }
    Pickable* alsoDestroy = nullptr;
    static inline int deleted = 0;
};

// The running platform for scene loading.
class TestSystemAdapter : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
};

class RecordingActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        Actor::onEvent(event);
        classes.push_back(event->GetObjectClassCRC());
    }
    std::vector<u32> classes;
};

void expectNear(const Vec3d& a, const Vec3d& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

Bytes write(Pickable& p, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    p.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    return Bytes(archive.getData(), archive.getData() + archive.getLength());
}

bool read(const Bytes& bytes, Pickable& p, u32 flags)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    p.Serialize(&serializer, flags);
    return !serializer.hasFailed();
}

template <typename T>
T* placeIn(Scene& scene, const char* name, const Vec3d& pos)
{
    T* object = new T();
    object->setUserFriendly(name);
    object->setLocalInitialPos(pos);
    object->quickSetTransformationToInitial();
    scene.registerPickable(object);
    return object;
}
} // namespace

class SubSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_engine = std::make_unique<EngineObjects>();
        m_errorLog.emplace(m_errors);
        m_world.addScene(&m_top);
        m_engine->worldManager->addWorld(&m_world);
        m_top.setPath(Path("world/level.isc"));
    }
    void TearDown() override
    {
        m_top.destroy();
        m_errorLog.reset();
        m_engine.reset();
    }

    // A sub-scene actor at pos in the top scene, holding a new empty scene.
    SubSceneActor* makeHolder(Scene& parent, const char* name, const Vec3d& pos)
    {
        SubSceneActor* holder = placeIn<SubSceneActor>(parent, name, pos);
        holder->setLoadedSubScene(new Scene);
        return holder;
    }

    std::unique_ptr<EngineObjects> m_engine;
    std::vector<std::string> m_errors;
    std::optional<ZOR::Test::LogLineCapture> m_errorLog;
    World m_world;
    Scene m_top;
};

TEST_F(SubSceneTest, ClassIdentity)
{
    SubSceneActor holder;
    EXPECT_EQ(SubSceneActor::GetClassCRCStatic(), 0x4FA40F09u);
    EXPECT_TRUE(holder.IsClassCRC(Actor::GetClassCRCStatic()));
    EXPECT_TRUE(holder.IsClassCRC(Pickable::GetClassCRCStatic()));
    EXPECT_TRUE(holder.IsClassCRC(0xBFC64EFBu));
    EXPECT_EQ(holder.getObjectKind(), Actor::ActorObjectKind);
    EXPECT_EQ(holder.getViewType(), 2u);
    EXPECT_FALSE(holder.isZForced());
    holder.setZLock(true);
    EXPECT_TRUE(holder.isZForced());
}

TEST_F(SubSceneTest, ContentFollowsMovesTurnsAndDepth)
{
    SubSceneActor* holder = makeHolder(m_top, "holder", Vec3d(2.0f, 0.0f, 0.0f));
    Scene* sub = holder->getSubScene();
    Actor* actor = placeIn<Actor>(*sub, "a", Vec3d(3.0f, 0.0f, 0.0f));
    Frise* frise = placeIn<Frise>(*sub, "f", Vec3d(3.0f, 0.0f, 0.0f));

    // Turning by pi/2 about (2, 0): (3, 0) goes to (2, 1), angles grow.
    holder->setAngle(Pi / 2.0f);
    for (Pickable* p : {static_cast<Pickable*>(actor), static_cast<Pickable*>(frise)})
    {
        expectNear(p->getPos(), Vec3d(2.0f, 1.0f, 0.0f));
        EXPECT_NEAR(p->getAngle(), Pi / 2.0f, 1e-5f);
    }
    // Moving by (5, 0, 0) moves everything by (5, 0, 0); depth follows.
    holder->setPos(Vec3d(7.0f, 0.0f, 0.0f));
    expectNear(actor->getPos(), Vec3d(7.0f, 1.0f, 0.0f));
    holder->setDepth(2.0f);
    expectNear(frise->getPos(), Vec3d(7.0f, 1.0f, 2.0f));
    // Angle and position at once: turned back about the old position, then
    // moved.
    holder->setAngleAndPos(0.0f, Vec3d(8.0f, 0.0f, 2.0f));
    expectNear(actor->getPos(), Vec3d(9.0f, 0.0f, 2.0f));
    EXPECT_NEAR(actor->getAngle(), 0.0f, 1e-5f);
    // The content keeps its place relative to the holder.
    expectNear(frise->getLocalPos(), Vec3d(1.0f, 0.0f, 0.0f));
}

TEST_F(SubSceneTest, ScaleAndFlipCarryTheContent)
{
    SubSceneActor* holder = makeHolder(m_top, "holder", Vec3d(0.0f, 0.0f, 0.0f));
    Scene* sub = holder->getSubScene();
    Actor* parent = placeIn<Actor>(*sub, "parent", Vec3d(3.0f, 1.0f, 0.0f));
    Frise* frise = placeIn<Frise>(*sub, "f", Vec3d(1.0f, 2.0f, 0.0f));
    frise->setAngle(0.25f);
    Actor* bound = placeIn<Actor>(*sub, "bound", Vec3d(4.0f, 1.0f, 0.0f));
    bound->createParentBind(true, parent, Bind::Type_Root, 0, false, true, false, false);
    ASSERT_NE(bound->getParentBind(), nullptr);

    holder->setScale(Vec2d(2.0f, 2.0f));
    expectNear(parent->getPos(), Vec3d(6.0f, 2.0f, 0.0f));
    EXPECT_EQ(parent->getScale(), Vec2d(2.0f, 2.0f));
    EXPECT_EQ(frise->getScale(), Vec2d(2.0f, 2.0f));
    // The actor bound with scale inheritance is left to its bind.
    EXPECT_EQ(bound->getScale(), Vec2d(1.0f, 1.0f));

    // From a zero scale the factor is tiny instead of a division by zero.
    SubSceneActor* flat = makeHolder(m_top, "flat", Vec3d(0.0f, 0.0f, 0.0f));
    flat->setScale(Vec2d(0.0f, 1.0f));
    Frise* inFlat = placeIn<Frise>(*flat->getSubScene(), "g", Vec3d(0.0f, 0.0f, 0.0f));
    flat->setScale(Vec2d(1.0f, 1.0f));
    EXPECT_NEAR(inFlat->getScale().x, 0.00001f, 1e-9f);
    EXPECT_TRUE(std::isfinite(inFlat->getPos().x));

    // Flipping twice restores local positions, angles and flips.
    const Vec3d local = frise->getLocalPos();
    const f32 localAngle = frise->getLocalAngle();
    holder->setIsFlipped(true);
    EXPECT_TRUE(frise->isFlipped());
    EXPECT_NEAR(frise->getPos().x, -frise->getLocalPos().x * 2.0f, 1e-4f);
    holder->setIsFlipped(false);
    expectNear(frise->getLocalPos(), local);
    EXPECT_NEAR(frise->getLocalAngle(), localAngle, 1e-5f);
    EXPECT_FALSE(frise->isFlipped());
}

TEST_F(SubSceneTest, EventsReachTheContentAndTeleportPlacesIt)
{
    SubSceneActor* holder = makeHolder(m_top, "holder", Vec3d(10.0f, 0.0f, 1.0f));
    holder->setScale(Vec2d(2.0f, 2.0f));
    holder->setIsFlipped(true);
    Scene* sub = holder->getSubScene();
    RecordingPickable* plain = new RecordingPickable();
    plain->setLocalInitialPos(Vec3d(1.0f, 2.0f, 0.5f));
    plain->setLocalInitialRot(0.25f);
    sub->registerPickable(plain);
    RecordingActor* actor = new RecordingActor();
    actor->setLocalInitialPos(Vec3d(1.0f, 0.0f, 0.0f));
    actor->setLocalInitialRot(0.5f);
    sub->registerPickable(actor);
    SubSceneActor* nested = makeHolder(*sub, "nested", Vec3d(0.0f, 0.0f, 0.0f));
    RecordingPickable* deep = new RecordingPickable();
    nested->getSubScene()->registerPickable(deep);

    EventGeneric generic;
    holder->onEvent(&generic);
    const std::vector<u32> once{EventGeneric::GetClassCRCStatic()};
    EXPECT_EQ(plain->classes, once);
    EXPECT_EQ(actor->classes, once);
    EXPECT_EQ(deep->classes, once);

    // Teleport: the holder moves, then each object gets its own initial
    // place under it (flipped: x negated, scaled by 2, added to the holder's
    // position, depth added).
    EventTeleport teleport;
    teleport.setPosition(Vec3d(20.0f, 30.0f, 5.0f));
    holder->onEvent(&teleport);
    expectNear(holder->getPos(), Vec3d(20.0f, 30.0f, 5.0f));
    expectNear(plain->teleportPos, Vec3d(18.0f, 34.0f, 5.5f));
    EXPECT_NEAR(plain->teleportAngle, -0.25f, 1e-6f);
    expectNear(actor->getPos(), Vec3d(18.0f, 30.0f, 5.0f));
    EXPECT_NEAR(actor->getAngle(), -0.5f, 1e-6f);
    // The sender's event is left as it was.
    EXPECT_EQ(teleport.getPosition(), Vec3d(20.0f, 30.0f, 5.0f));

    // A holder whose destruction is pending still passes events on.
    holder->requestDestruction();
    holder->onEvent(&generic);
    EXPECT_EQ(plain->classes.back(), EventGeneric::GetClassCRCStatic());
    EXPECT_EQ(plain->classes.size(), 3u);
    m_top.processUnregisterPending(false);
    // Plain pickables are not among the objects a scene owns.
    delete plain;
    delete deep;
}

TEST_F(SubSceneTest, ViewMasksAndSinglePiece)
{
    const i32 expected[] = {3, 5, -1, 2, 4, 1, -1};
    for (u32 type = 0; type < 7; ++type)
        EXPECT_EQ(SubSceneActor::viewMaskOfViewType(type), expected[type]) << type;

    SubSceneActor* holder = makeHolder(m_top, "holder", Vec3d());
    RecordingPickable p;
    p.onCreate();
    WorldUpdateElement* entry = p.getWorldUpdateElement();
    ASSERT_NE(entry, nullptr);
    holder->setViewMaskForPickable(&p, false); // type 2: none
    EXPECT_EQ(entry->m_viewMask, WorldUpdateElement::AllViews);
    holder->setViewType(0);
    holder->setViewMaskForPickable(&p, false);
    EXPECT_EQ(entry->m_viewMask, 3u);
    holder->setViewType(1);
    holder->setViewMaskForPickable(&p, false); // kept unless forced
    EXPECT_EQ(entry->m_viewMask, 3u);
    holder->setViewMaskForPickable(&p, true);
    EXPECT_EQ(entry->m_viewMask, 5u);
    // Sub-scene actors get no mask.
    SubSceneActor other;
    other.onCreate();
    holder->setViewMaskForPickable(&other, true);
    EXPECT_EQ(other.getWorldUpdateElement()->m_viewMask, WorldUpdateElement::AllViews);
    other.onDestroy(false);
    p.onDestroy(false);

    // Single piece through the hierarchy: two levels under a single-piece one.
    holder->setSinglePiece(true);
    SubSceneActor* middle = makeHolder(*holder->getSubScene(), "middle", Vec3d());
    SubSceneActor* bottom = makeHolder(*middle->getSubScene(), "bottom", Vec3d());
    EXPECT_TRUE(bottom->isSinglePieceByHierarchy());
    EXPECT_TRUE(middle->isSinglePieceByHierarchy());
    EXPECT_FALSE(holder->isSinglePieceByHierarchy()); // its own flag does not count
    SubSceneActor loose;
    EXPECT_FALSE(loose.isSinglePieceByHierarchy());
}

TEST_F(SubSceneTest, LifeCycleDrivesTheSubScene)
{
    TestSystemAdapter system;
    system.setPlatformMask(Pickable::PlatformMask_IOS);
    SubSceneActor* holder = placeIn<SubSceneActor>(m_top, "holder", Vec3d(1.0f, 0.0f, 0.0f));
    m_top.onLoaded();
    m_top.onFinalizeLoad();
    m_top.onSceneActive();
    ASSERT_TRUE(holder->hasStatus(Pickable::Status_SceneActive));

    // A scene handed to a loaded, finalized, active holder catches up.
    Scene* sub = new Scene;
    sub->setPath(Path("world/room.isc"));
    Actor* a = placeIn<Actor>(*sub, "a", Vec3d(2.0f, 0.0f, 0.0f));
    Frise* f = placeIn<Frise>(*sub, "f", Vec3d(0.0f, 5.0f, 0.0f));
    Actor* elsewhere = placeIn<Actor>(*sub, "pc", Vec3d());
    elsewhere->setPlatformMask(Pickable::PlatformMask_PC);
    SubSceneActor* nested = placeIn<SubSceneActor>(*sub, "nested", Vec3d());
    holder->setLoadedSubScene(sub);
    EXPECT_EQ(holder->getSubScenePath(), Path("world/room.isc"));
    EXPECT_EQ(sub->getSubSceneActorHolder(), holder);
    EXPECT_EQ(sub->getWorld(), &m_world);
    EXPECT_EQ(m_world.getSceneCount(), 2u);
    EXPECT_TRUE(sub->isLoaded() && sub->isFinalized() && sub->isActive());
    for (Pickable* p : {static_cast<Pickable*>(a), static_cast<Pickable*>(f)})
        EXPECT_TRUE(p->hasStatus(Pickable::Status_Loaded | Pickable::Status_Finalized | Pickable::Status_SceneActive));
    // Objects of another platform are skipped; actors other than sub-scene
    // actors and the friezes are recorded with the actors manager.
    EXPECT_TRUE(elsewhere->isSkipped());
    EXPECT_FALSE(elsewhere->hasStatus(Pickable::Status_Loaded));
    EXPECT_TRUE(m_engine->actors->isActorRegistered(a));
    EXPECT_FALSE(m_engine->actors->isActorRegistered(nested));
    EXPECT_TRUE(m_engine->actors->isFriseRegistered(f));
    // The holder's box holds the content.
    holder->rebuildAABB();
    EXPECT_EQ(holder->getSubSceneAABB().m_max.y, 5.0f);
    EXPECT_EQ(holder->getAABB3d().m_max.x, 3.0f); // a at (2, 0) under the holder at (1, 0)

    holder->onSceneInactive();
    EXPECT_FALSE(sub->isActive());
    EXPECT_FALSE(a->hasStatus(Pickable::Status_SceneActive));
    holder->onSceneActive();
    a->onBecomeActive();

    // An active scene handed to an inactive holder goes inactive with its content.
    SubSceneActor* idle = placeIn<SubSceneActor>(m_top, "idle", Vec3d());
    Scene* busy = new Scene;
    Actor* b = placeIn<Actor>(*busy, "b", Vec3d());
    busy->onLoaded();
    busy->onSceneActive();
    b->onBecomeActive();
    idle->onSceneInactive();
    idle->setLoadedSubScene(busy);
    EXPECT_FALSE(busy->isActive());
    EXPECT_FALSE(b->hasStatus(Pickable::Status_Active | Pickable::Status_SceneActive));

    // Destruction: the sub scene goes with the holder and leaves its world.
    holder->onSceneInactive();
    holder->onStartDestroy(false);
    EXPECT_FALSE(a->hasStatus(Pickable::Status_Finalized));
    holder->onDestroy(false);
    EXPECT_EQ(holder->getSubScene(), nullptr);
    EXPECT_EQ(m_world.getSceneCount(), 2u);                 // top and busy
    EXPECT_EQ(m_engine->actors->getActorRecordCount(), 1u); // b only
    EXPECT_EQ(m_engine->actors->getFriseRecordCount(), 0u);
}

TEST_F(SubSceneTest, SinglePieceUpdateGrowsTheBoxEachFrame)
{
    SubSceneActor* holder = makeHolder(m_top, "holder", Vec3d());
    Frise* f = placeIn<Frise>(*holder->getSubScene(), "f", Vec3d(4.0f, 0.0f, 0.0f));
    f->setAABB(AABB(Vec2d(4.0f, 0.0f)));
    holder->update(0.1f);
    EXPECT_EQ(holder->getAABB3d().m_max.x, 0.0f); // not single piece: box from the last rebuild
    holder->setSinglePiece(true);
    holder->update(0.1f);
    EXPECT_EQ(holder->getAABB3d().m_max.x, 4.0f);
    EXPECT_EQ(holder->getSubSceneAABB().m_max.x, 4.0f);
}

TEST_F(SubSceneTest, SpawnedActorsAndReinitData)
{
    SubSceneActor* holder = makeHolder(m_top, "holder", Vec3d());
    Actor* level = placeIn<Actor>(*holder->getSubScene(), "level", Vec3d());
    Actor* spawned = placeIn<Actor>(*holder->getSubScene(), "spawned", Vec3d());
    spawned->setStatusBits(Pickable::Status_LevelData, false);
    SubSceneActor* nested = makeHolder(*holder->getSubScene(), "nested", Vec3d());
    Actor* deepSpawned = placeIn<Actor>(*nested->getSubScene(), "deep", Vec3d());
    deepSpawned->setStatusBits(Pickable::Status_LevelData, false);
    Actor* deepLevel = placeIn<Actor>(*nested->getSubScene(), "deepLevel", Vec3d());

    // Reinit data: every level object down the hierarchy is recorded anew.
    m_engine->actors->registerSerializeDataActor(level);
    m_engine->actors->registerSerializeDataActor(deepLevel);
    level->setLocalInitialPos(Vec3d(0.0f, 0.0f, 7.0f));
    deepLevel->setLocalInitialPos(Vec3d(0.0f, 0.0f, 8.0f));
    holder->replaceReinitDataByCurrent();
    for (auto [actor, z] : {std::pair<Actor*, f32>{level, 7.0f}, {deepLevel, 8.0f}})
    {
        ArchiveMemory* reinit = m_engine->actors->getSerializeDataActor(actor)->m_reinitData;
        ASSERT_NE(reinit, nullptr);
        reinit->rewindForReading();
        CSerializerObjectBinary serializer(reinit, false);
        Actor copy;
        copy.Serialize(&serializer, ESerialize_Data_Load);
        EXPECT_FALSE(serializer.hasFailed());
        EXPECT_EQ(copy.getLocalInitialZ(), z);
    }

    // The spawned actors leave at once (their deletion goes through the world
    // manager).
    holder->deleteSpawnedActors();
    EXPECT_EQ(holder->getSubScene()->getPickableCount(), 2u); // level, nested
    EXPECT_EQ(nested->getSubScene()->getPickableCount(), 1u);
    EXPECT_EQ(nested->getSubScene()->getPendingUnregisterCount(), 0u);
    EXPECT_EQ(holder->getSubScene()->getPendingUnregisterCount(), 0u);
}

TEST_F(SubSceneTest, CookedLayoutRoundTripsWithAnEmbeddedScene)
{
    SubSceneActor source;
    source.setUserFriendly("room");
    source.setSubScenePath(Path("world/room.isc"));
    source.setEmbedScene(true);
    source.setSinglePiece(true);
    source.setViewType(4);
    Scene* embedded = new Scene;
    source.setLoadedSubScene(embedded);
    // Only actors with a template path are written.
    placeIn<Actor>(*embedded, "door", Vec3d(1.0f, 2.0f, 0.0f))->setTemplatePath(Path("world/door.tpl"));
    placeIn<Actor>(*embedded, "spawned", Vec3d());
    SubSceneActor* inner = placeIn<SubSceneActor>(*embedded, "inner", Vec3d());
    inner->setTemplatePath(Path("world/inner.tpl"));
    inner->setEmbedScene(true);
    inner->setLoadedSubScene(new Scene);
    placeIn<Actor>(*inner->getSubScene(), "brick", Vec3d())->setTemplatePath(Path("world/brick.tpl"));

    const Bytes bytes = write(source, ESerialize_Data_Save);
    SubSceneActor copy;
    ASSERT_TRUE(read(bytes, copy, ESerialize_Data_Load));
    EXPECT_TRUE(copy.getEmbedScene());
    EXPECT_TRUE(copy.getSinglePiece());
    EXPECT_EQ(copy.getViewType(), 4u);
    Scene* loaded = copy.getSubScene();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getSubSceneActorHolder(), &copy);
    // Read scenes register nothing before they are loaded.
    EXPECT_EQ(loaded->getPickableCount(), 0u);
    ASSERT_EQ(loaded->getActors().size(), 2u);
    EXPECT_STREQ(loaded->getActors()[0]->getUserFriendly().cStr(), "door");
    EXPECT_EQ(loaded->getActors()[0]->getLocalInitialPos(), Vec2d(1.0f, 2.0f));
    ASSERT_TRUE(loaded->getActors()[1]->IsClassCRC(SubSceneActor::GetClassCRCStatic()));
    const Scene* readInner = static_cast<SubSceneActor*>(loaded->getActors()[1])->getSubScene();
    ASSERT_NE(readInner, nullptr);
    EXPECT_EQ(readInner->getActors().size(), 1u);
    // Written again, the copy gives the same bytes.
    EXPECT_EQ(write(copy, ESerialize_Data_Save), bytes);

    // Loading the copy in a scene installs and loads the embedded scene.
    SubSceneActor* placed = new SubSceneActor();
    ASSERT_TRUE(read(bytes, *placed, ESerialize_Data_Load));
    m_top.registerPickable(placed);
    m_top.onLoaded();
    ASSERT_NE(placed->getSubScene(), nullptr);
    EXPECT_TRUE(placed->getSubScene()->isLoaded());
    EXPECT_TRUE(placed->getSubScene()->getPickableAt(0)->hasStatus(Pickable::Status_Loaded));

    // Cut anywhere, the stream fails cleanly.
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t(40)})
    {
        SubSceneActor damaged;
        EXPECT_FALSE(read(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)), damaged, ESerialize_Data_Load))
            << cut;
    }
    EXPECT_FALSE(m_errors.empty());
}

TEST_F(SubSceneTest, OwnFieldsAreWrittenInEveryPassByPosition)
{
    // Not embedded: the stream ends with the path, four bools (4 bytes each)
    // and the view type; checkpoints carry the same fields.
    SubSceneActor holder;
    holder.setSinglePiece(true);
    holder.setViewType(3);
    const u8 tail[] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3};
    for (u32 flags : {u32(ESerialize_Data_Save), u32(ESerialize_Checkpoint_Save)})
    {
        const Bytes bytes = write(holder, flags);
        ASSERT_GE(bytes.size(), sizeof(tail));
        EXPECT_EQ(Bytes(bytes.end() - sizeof(tail), bytes.end()), Bytes(tail, tail + sizeof(tail))) << flags;
    }
    SubSceneActor back;
    back.setViewType(0);
    back.setZLock(true);
    ASSERT_TRUE(read(write(holder, ESerialize_Checkpoint_Save), back, ESerialize_Checkpoint_Load));
    EXPECT_EQ(back.getViewType(), 3u);
    EXPECT_FALSE(back.isZForced());
    EXPECT_TRUE(back.getSinglePiece());
}

TEST_F(SubSceneTest, ObjectPathsThroughSubScenes)
{
    SubSceneActor* left = makeHolder(m_top, "Left", Vec3d());
    SubSceneActor* right = makeHolder(m_top, "Right", Vec3d());
    SubSceneActor* inner = makeHolder(*right->getSubScene(), "Inner", Vec3d());
    Actor* from = placeIn<Actor>(*left->getSubScene(), "lever", Vec3d());
    Actor* to = placeIn<Actor>(*inner->getSubScene(), "door", Vec3d());
    Actor* top = placeIn<Actor>(m_top, "lamp", Vec3d());

    ObjectPath path;
    SceneObjectPathUtils::getRelativePathFromObject(from, to, path);
    String8 text;
    path.toString(text);
    EXPECT_STREQ(text.cStr(), "..|Right|Inner|door");
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromRelativePath(from, path), to);
    SceneObjectPathUtils::getRelativePathFromObject(to, top, path);
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromRelativePath(to, path), top);

    // Names compare in any case; a step without target gives null.
    ObjectPath typed(String8("..|right|INNER|door"));
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromRelativePath(from, typed), to);
    ObjectPath missing(String8("..|Nowhere|door"));
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromRelativePath(from, missing), nullptr);

    // Absolute paths resolve through the world manager's worlds and cache the
    // object; the cache is used while the object lives.
    SceneObjectPathUtils::getAbsolutePathFromObject(to, path);
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromRelativePath(from, path), nullptr);
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromAbsolutePath(path), to);
    EXPECT_EQ(path.getCachedRef(), to->getRef());
    to->setUserFriendly("renamed");
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromAbsolutePath(path), to);
    ObjectPath uncached;
    SceneObjectPathUtils::getAbsolutePathFromObject(top, uncached);
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromAbsolutePath(uncached), top);

    // Objects of different top scenes have no relative path.
    Scene other;
    Actor stranger;
    stranger.setScene(&other);
    SceneObjectPathUtils::getRelativePathFromObject(from, &stranger, path);
    EXPECT_FALSE(path.isValid());
}

TEST_F(SubSceneTest, DestroyDeletesWhatAskedForDestructionMeanwhile)
{
    // Queued by another object's destruction while the scene destroys its content.
    CountedPickable::deleted = 0;
    auto scene = std::make_unique<Scene>();
    CountedPickable* a = placeIn<CountedPickable>(*scene, "a", Vec3d());
    CountedPickable* b = placeIn<CountedPickable>(*scene, "b", Vec3d());
    a->alsoDestroy = b; // a goes first; b is already on its way out
    scene->onLoaded();
    scene->destroy();
    EXPECT_EQ(CountedPickable::deleted, 2);
    EXPECT_EQ(scene->getPendingUnregisterCount(), 0u);
}

TEST_F(SubSceneTest, WorldThatDiesFirstLeavesNoPointerBehind)
{
    // The world deletes its root scene; a further scene outlives it.
    Scene scene;
    {
        World world;
        world.addScene(new Scene);
        world.addScene(&scene);
        m_engine->worldManager->addWorld(&world);
        ASSERT_EQ(m_engine->worldManager->getWorldCount(), 2u);
    }
    EXPECT_EQ(scene.getWorld(), nullptr);
    EXPECT_EQ(m_engine->worldManager->getWorldCount(), 1u); // the fixture's own world
}
