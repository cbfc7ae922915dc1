#include "LogLineCapture.h"

#include "EngineObjects.h"
#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/archive/ByteOrder.h"
#include "core/memory/Memory.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectPath.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/MetaFrieze.h"
#include "engine/factory/BaseObjectFactory.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Bytes = std::vector<u8>;

std::string str(const ObjectPath& path)
{
    std::string out;
    path.toString(out);
    return out;
}

class TestSystemAdapter : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
};

// Counts its deletions.
class CountedActor : public Actor
{
public:
    explicit CountedActor(u32* deleted = nullptr) : m_deleted(deleted) {}
    ~CountedActor() override
    {
        if (m_deleted != nullptr)
            ++*m_deleted;
    }
    u32* m_deleted;
};

Bytes readFixture(const char* name)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/scenes/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool readScene(Scene& scene, const Bytes& bytes)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    return scene.readSceneFile(archive);
}

Bytes writeScene(Scene& scene, u32 flags = Scene::WriteFlags)
{
    ArchiveMemory archive;
    EXPECT_TRUE(scene.writeSceneFile(archive, flags));
    return Bytes(archive.getData(), archive.getData() + archive.getLength());
}

// Index of the first differing byte (the shorter length when one is a
// prefix of the other), or -1 when equal.
long firstDifference(const Bytes& a, const Bytes& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        if (a[i] != b[i])
            return static_cast<long>(i);
    }
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

Actor* makeActor(const char* name, const char* templatePath = "world/actors/thing.tpl")
{
    Actor* actor = new Actor();
    actor->setUserFriendly(name);
    if (templatePath != nullptr)
        actor->setTemplatePath(Path(templatePath));
    return actor;
}

class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_engine = std::make_unique<EngineObjects>();
        m_errorLog.emplace(m_errors);
    }
    void TearDown() override
    {
        m_errorLog.reset();
        m_engine.reset();
    }

    std::unique_ptr<EngineObjects> m_engine;
    std::vector<std::string> m_errors;
    std::optional<ZOR::Test::LogLineCapture> m_errorLog;
};

// ---------------------------------------------------------------- scene file

TEST_F(SceneTest, IndependentFixtureReadsAndWritesBackByteForByte)
{
    const Bytes input = readFixture("fixture.isc");
    ASSERT_FALSE(input.empty());
    Scene scene;
    ASSERT_TRUE(readScene(scene, input));
    EXPECT_EQ(scene.getSavedValue(), 0xC0FFEEu);
    ASSERT_EQ(scene.getDependencyPaths().size(), 1u);
    EXPECT_EQ(scene.getDependencyPaths()[0], Path("world/shared.isc"));
    ASSERT_EQ(scene.getActors().size(), 3u);
    const Actor* door = scene.getActors()[0];
    const Actor* lamp = scene.getActors()[1];
    EXPECT_STREQ(door->getUserFriendly().cStr(), "door");
    EXPECT_EQ(door->getInstanceNumber(), 3u);
    EXPECT_EQ(door->getTemplatePath(), Path("world/actors/door.tpl"));
    EXPECT_EQ(lamp->getPlatformMask(), 2);
    EXPECT_EQ(lamp->getLocalInitialScale().x, -2.0f); // kept as cooked until load
    // The frieze with its template path, points and tail.
    ASSERT_EQ(scene.getFrises().size(), 1u);
    const Frise* ground = scene.getFrises()[0];
    EXPECT_STREQ(ground->getUserFriendly().cStr(), "ground");
    EXPECT_EQ(ground->getTemplatePath(), Path("world/friezes/ground.fcg"));
    ASSERT_EQ(ground->getPointList().getPosCount(), 3u);
    EXPECT_EQ(ground->getPointList().getPosAt(2), Vec2d(8.0f, 1.0f));
    EXPECT_EQ(ground->getSeed(), 0x51u);
    ASSERT_EQ(ground->m_meshChoices.size(), 2u);
    EXPECT_EQ(ground->m_meshChoices[1], -1);
    EXPECT_FALSE(ground->isCooked());
    EXPECT_EQ(ground->getCollisionData(), nullptr);
    EXPECT_TRUE(scene.getConfigs().getConfigs().empty());
    // Nothing registered before the load.
    EXPECT_EQ(scene.getPickableCount(), 0u);

    EXPECT_EQ(firstDifference(writeScene(scene), input), -1);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(SceneTest, WrittenSceneReadsBackWithAllSections)
{
    Scene scene;
    scene.setSavedValue(42);
    scene.getDependencyPaths().push_back(Path("world/a.isc"));
    scene.addActor(makeActor("hero"));
    SubSceneActor* holder = new SubSceneActor();
    holder->setUserFriendly("room");
    holder->setTemplatePath(Path("world/actors/room.tpl"));
    scene.addActor(holder);
    Frise* frise = new Frise();
    frise->setTemplatePath(Path("world/friezes/ground.fcg"));
    scene.addFrise(frise);
    scene.addMetaFrieze(new MetaFrieze());
    FriezeConnectionResult connection;
    connection.m_position = Vec2d(1.0f, 2.0f);
    connection.m_friezeA.setId("a");
    connection.m_indexA = 4;
    scene.getFriezeConnections().push_back(connection);
    SceneConfig* config = new DefaultSceneConfig();
    config->getGameModeParameters().push_back(new DefaultCSharpClass_GameModeParameters());
    scene.getConfigs().getConfigs().push_back(config);

    const Bytes first = writeScene(scene);
    // The configurations close the file: header word, count, then per
    // configuration its class id, its parameter count and each parameter's
    // class id (the default classes have no fields).
    const u32 configTail[] = {0u, 1u, classIdOf("DefaultSceneConfig"), 1u,
                              classIdOf("DefaultCSharpClass_GameModeParameters")};
    ASSERT_GT(first.size(), sizeof(configTail));
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(ByteOrder::loadBE<u32>(&first[first.size() - sizeof(configTail) + 4 * i]), configTail[i]) << i;
    Scene copy;
    ASSERT_TRUE(readScene(copy, first));
    ASSERT_EQ(copy.getConfigs().getConfigs().size(), 1u);
    EXPECT_TRUE(copy.getConfigs().getConfigs()[0]->IsClassCRC(DefaultSceneConfig::GetClassCRCStatic()));
    ASSERT_EQ(copy.getConfigs().getConfigs()[0]->getGameModeParameters().size(), 1u);
    EXPECT_EQ(copy.getConfigs().getConfigs()[0]->getGameModeParameters()[0]->gameMode, 0xFFFFFFFFu);
    ASSERT_EQ(copy.getActors().size(), 2u);
    EXPECT_TRUE(copy.getActors()[1]->IsClassCRC(SubSceneActor::GetClassCRCStatic()));
    EXPECT_EQ(copy.getFrises().size(), 1u);
    EXPECT_EQ(copy.getMetaFriezes().size(), 1u);
    ASSERT_EQ(copy.getFriezeConnections().size(), 1u);
    EXPECT_EQ(copy.getFriezeConnections()[0].m_indexA, 4u);
    EXPECT_EQ(copy.getFriezeConnections()[0].m_indexB, 0xFFFFFFFFu);
    EXPECT_STREQ(copy.getFriezeConnections()[0].m_friezeA.getId().cStr(), "a");
    EXPECT_EQ(copy.getSavedValue(), 42u);
    EXPECT_EQ(copy.getDependencyPaths().size(), 1u);
}

// A damaged file stops the read, is logged and leaves the scene empty, even
// when the scene held objects before.
TEST_F(SceneTest, FailedReadsLeaveTheSceneEmpty)
{
    const Bytes good = readFixture("fixture.isc");
    ASSERT_GT(good.size(), 100u);
    // Offset of the first actor's class id: version, saved value, one
    // dependency path (count + "world/" + "shared.isc" + id + flags),
    // frieze count and the one frieze (650 bytes), meta-frieze count, actor
    // count.
    const size_t firstClassId = 4 + 4 + 4 + (4 + 6 + 4 + 10 + 4 + 4) + 4 + 650 + 4 + 4;
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    Bytes unknownClass = good;
    unknownClass[firstClassId] ^= 0x5A;
    cases.push_back({"unknown class id", unknownClass});
    Bytes secondUnknown = good;
    // The second actor's class id: the first actor takes 117 bytes (class
    // id, pickable fields with the name "door", template path, bind flag,
    // component count).
    const size_t secondClassId = firstClassId + 117;
    ASSERT_EQ(ByteOrder::loadBE<u32>(&good[secondClassId]), 0x97CA628Bu);
    secondUnknown[secondClassId] = 0x11;
    cases.push_back({"unknown class id after a good actor", secondUnknown});
    cases.push_back({"truncated in the actors", Bytes(good.begin(), good.begin() + good.size() / 2)});
    cases.push_back({"truncated in the configurations", Bytes(good.begin(), good.end() - 2)});
    Bytes hugeCount = good;
    hugeCount[firstClassId - 4] = 0x7F;
    cases.push_back({"actor count beyond the data", hugeCount});
    cases.push_back({"empty", Bytes()});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_errors.clear();
        Scene scene;
        scene.addActor(makeActor("before"));
        scene.getDependencyPaths().push_back(Path("x/y.isc"));
        EXPECT_FALSE(readScene(scene, c.bytes));
        EXPECT_TRUE(scene.getActors().empty());
        EXPECT_TRUE(scene.getFrises().empty());
        EXPECT_TRUE(scene.getDependencyPaths().empty());
        EXPECT_EQ(scene.getSavedValue(), 0u);
        EXPECT_FALSE(m_errors.empty());
    }
}

// Scenes embedded in sub-scene actors read back at any sane depth; data
// nesting them deeper than the reader allows fails the whole read, once
// logged, instead of exhausting the loading thread's stack.
TEST_F(SceneTest, EmbeddedScenesNestOnlySoDeep)
{
    const struct
    {
        u32 levels;
        bool reads;
    } cases[] = {{4, true}, {40, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.levels);
        Scene top;
        Scene* scene = &top;
        for (u32 i = 0; i < c.levels; ++i)
        {
            SubSceneActor* holder = new SubSceneActor();
            holder->setUserFriendly("room");
            holder->setTemplatePath(Path("world/actors/room.tpl"));
            holder->setEmbedScene(true);
            holder->setLoadedSubScene(new Scene);
            scene->addActor(holder);
            scene = holder->getSubScene();
        }
        scene->addActor(makeActor("cup"));
        const Bytes bytes = writeScene(top);

        m_errors.clear();
        Scene copy;
        EXPECT_EQ(readScene(copy, bytes), c.reads);
        if (!c.reads)
        {
            EXPECT_TRUE(copy.getActors().empty());
            EXPECT_EQ(std::count_if(m_errors.begin(), m_errors.end(),
                                    [](const std::string& line)
                                    { return line.find("left empty") != std::string::npos; }),
                      1);
            continue;
        }
        EXPECT_TRUE(m_errors.empty());
        const Scene* reached = &copy;
        for (u32 i = 0; i < c.levels && reached != nullptr; ++i)
        {
            ASSERT_EQ(reached->getActors().size(), 1u);
            const Actor* holder = reached->getActors()[0];
            ASSERT_TRUE(holder->IsClassCRC(SubSceneActor::GetClassCRCStatic()));
            reached = static_cast<const SubSceneActor*>(holder)->getSubScene();
        }
        ASSERT_NE(reached, nullptr);
        ASSERT_EQ(reached->getActors().size(), 1u);
        EXPECT_STREQ(reached->getActors()[0]->getUserFriendly().cStr(), "cup");
    }
}

TEST_F(SceneTest, WritingLeavesOutRunTimeObjectsAndPutsThemBackLast)
{
    Scene scene;
    scene.registerPickable(makeActor("placed"));
    Actor* spawned = makeActor("spawned");
    spawned->setStatusBits(Pickable::Status_LevelData, false);
    scene.registerPickable(spawned);
    scene.registerPickable(makeActor("noTemplate", nullptr));
    Actor* last = makeActor("last");
    last->setLocalInitialScale(Vec2d(-3.0f, -1.0f));
    scene.registerPickable(last);

    Scene copy;
    ASSERT_TRUE(readScene(copy, writeScene(scene)));
    ASSERT_EQ(copy.getActors().size(), 2u);
    EXPECT_STREQ(copy.getActors()[0]->getUserFriendly().cStr(), "placed");
    EXPECT_STREQ(copy.getActors()[1]->getUserFriendly().cStr(), "last");
    EXPECT_EQ(copy.getActors()[1]->getLocalInitialScale(), Vec2d(3.0f, 1.0f));

    ASSERT_EQ(scene.getActors().size(), 4u);
    EXPECT_EQ(scene.getActors()[1], last);
    EXPECT_EQ(scene.getActors()[2], spawned);
    EXPECT_STREQ(scene.getActors()[3]->getUserFriendly().cStr(), "noTemplate");
}

// ---------------------------------------------------------------- life cycle

TEST_F(SceneTest, LoadKeepsThisPlatformsObjectsAndPositivesScales)
{
    TestSystemAdapter system;
    system.setPlatformMask(1);
    Scene scene;
    ASSERT_TRUE(readScene(scene, readFixture("fixture.isc")));
    Actor* lamp = scene.getActors()[1];
    scene.onLoaded();
    ASSERT_TRUE(scene.isLoaded());
    // The lamp (mask 2) is owned but neither registered nor loaded; the
    // frieze and the two other actors are.
    EXPECT_EQ(scene.getPickableCount(), 3u);
    EXPECT_TRUE(lamp->isSkipped());
    EXPECT_FALSE(lamp->hasStatus(Pickable::Status_Loaded));
    EXPECT_EQ(scene.getActors().size(), 3u);
    const Pickable* door = scene.getActors()[0];
    EXPECT_TRUE(door->hasStatus(Pickable::Status_Loaded));
    EXPECT_TRUE(scene.getFrises()[0]->hasStatus(Pickable::Status_Loaded));
    EXPECT_EQ(door->getScene(), &scene);
    // Every actor of the scene has its snapshot, the skipped lamp too.
    EXPECT_TRUE(m_engine->actors->isActorRegistered(scene.getActors()[0]));
    EXPECT_TRUE(m_engine->actors->isActorRegistered(lamp));
    // The same scene on the lamp's platform: a cooked scale of (-2, 3) loads
    // as (2, 3).
    system.setPlatformMask(2);
    Scene other;
    ASSERT_TRUE(readScene(other, readFixture("fixture.isc")));
    other.onLoaded();
    EXPECT_EQ(other.getPickableCount(), 3u);
    EXPECT_EQ(other.getActors()[1]->getLocalInitialScale(), Vec2d(2.0f, 3.0f));
    scene.destroy();
    other.destroy();
}

// The meta-friezes that pass the platform filter are registered at load
// with the friezes and actors, and loaded with them; the others are skipped.
TEST_F(SceneTest, LoadRegistersTheMetaFriezesOfThisPlatform)
{
    TestSystemAdapter system;
    system.setPlatformMask(1);
    Scene scene;
    MetaFrieze* here = new MetaFrieze();
    here->setPlatformMask(1);
    MetaFrieze* elsewhere = new MetaFrieze();
    elsewhere->setPlatformMask(2);
    scene.addMetaFrieze(here);
    scene.addMetaFrieze(elsewhere);
    scene.onLoaded();
    EXPECT_EQ(scene.getPickableCount(), 1u);
    EXPECT_EQ(here->getScene(), &scene);
    EXPECT_TRUE(here->hasStatus(Pickable::Status_Loaded));
    EXPECT_TRUE(elsewhere->isSkipped());
    EXPECT_FALSE(elsewhere->hasStatus(Pickable::Status_Loaded));
    scene.destroy();
}

TEST_F(SceneTest, UnregisteringIsDeferredAndDeletesOnce)
{
    Scene scene;
    u32 deleted = 0;
    CountedActor* a = new CountedActor(&deleted);
    CountedActor* b = new CountedActor(&deleted);
    scene.registerPickable(a);
    scene.registerPickable(b);
    scene.unregisterPickable(a, false);
    scene.unregisterPickable(a, true);
    EXPECT_EQ(scene.getPendingUnregisterCount(), 1u);
    EXPECT_TRUE(a->hasStatus(Pickable::Status_BeingRemoved));
    EXPECT_EQ(scene.getPickableCount(), 2u); // still there until processed
    scene.processUnregisterPending(false);
    EXPECT_EQ(deleted, 1u);
    ASSERT_EQ(scene.getActors().size(), 1u);
    EXPECT_EQ(scene.getActors()[0], b);
    EXPECT_EQ(scene.getPickableCount(), 1u);

    // Removed without deletion: it leaves the scene and is ours again.
    scene.unregisterPickable(b, false);
    scene.flushPending(false, false);
    EXPECT_EQ(b->getScene(), nullptr);
    EXPECT_TRUE(scene.getActors().empty());
    EXPECT_FALSE(b->hasStatus(Pickable::Status_BeingRemoved));
    delete b;
    EXPECT_EQ(deleted, 2u);
}

TEST_F(SceneTest, RegisteringIntoAFinalizedSceneOfAnActiveWorldCatchesUp)
{
    World world;
    Scene* scene = new Scene;
    world.addScene(scene);
    scene->onLoaded();
    scene->onFinalizeLoad();
    world.setActive(true);
    ASSERT_TRUE(scene->isActive());
    Actor* late = makeActor("late", nullptr);
    late->onCreate();
    scene->registerPickable(late);
    EXPECT_TRUE(late->hasStatus(Pickable::Status_Loaded | Pickable::Status_Finalized | Pickable::Status_SceneActive));
    EXPECT_EQ(late->getScene(), scene);
    world.setActive(false);
    EXPECT_FALSE(late->hasStatus(Pickable::Status_SceneActive));
}

// What the scene queries gather from a tree of scenes: all registered
// objects or only scene content, objects on their way out left out or not,
// and for a checkpoint every scene of the world except those held by a
// sub-scene actor on its way out.
TEST_F(SceneTest, ContainedObjectsAndCheckpointObjectsThroughSubScenes)
{
    using Names = std::vector<std::string>;
    const auto names = [](const auto& list)
    {
        Names out;
        for (const Pickable* p : list)
            out.push_back(p->getUserFriendly().cStr());
        return out;
    };
    // Registered in scene, scene content or not, on its way out or not.
    const auto place = [](Scene& scene, Pickable* p, const char* name, bool content, bool leaving)
    {
        p->setUserFriendly(name);
        scene.registerPickable(p);
        p->setStatusBits(Pickable::Status_LevelData, content);
        p->setStatusBits(Pickable::Status_DestructionRequested, leaving);
    };
    const auto holder = [&place](Scene& scene, const char* name, f32 z, bool leaving)
    {
        SubSceneActor* actor = new SubSceneActor();
        actor->setLocalInitialPos(Vec3d(0.0f, 0.0f, z));
        actor->quickSetTransformationToInitial();
        place(scene, actor, name, true, leaving);
        actor->setLoadedSubScene(new Scene);
        return actor->getSubScene();
    };
    World world;
    Scene* top = new Scene;
    world.addScene(top);
    place(*top, new Actor(), "door", true, false);
    place(*top, new Actor(), "ghost", false, false);
    place(*top, new Actor(), "gone", true, true);
    place(*top, new Frise(), "wall", true, false);
    Scene* room = holder(*top, "room", 4.0f, false);
    Scene* ruin = holder(*top, "ruin", 0.0f, true);
    place(*room, new Actor(), "chair", true, false);
    place(*room, new Actor(), "mouse", false, false);
    place(*ruin, new Actor(), "brick", true, false);

    Scene::PickableList all;
    top->getContainedPickables(all, false);
    EXPECT_EQ(names(all), (Names{"door", "ghost", "gone", "wall", "room", "ruin", "chair", "mouse", "brick"}));
    Scene::PickableList content;
    top->getContainedPickables(content, true);
    EXPECT_EQ(names(content), (Names{"door", "gone", "wall", "room", "ruin", "chair", "brick"}));
    for (const bool contentOnly : {false, true})
    {
        SCOPED_TRACE(contentOnly);
        Scene::ActorList actors;
        Scene::FriseList friezes;
        top->getContainedPickables(actors, friezes, contentOnly);
        EXPECT_EQ(names(actors),
                  contentOnly ? (Names{"door", "room", "chair"}) : (Names{"door", "ghost", "room", "chair", "mouse"}));
        EXPECT_EQ(names(friezes), (Names{"wall"}));
    }
    Scene::PickableList checkpoint;
    room->collectPickablesSaveCheckpoint(checkpoint);
    EXPECT_EQ(names(checkpoint), (Names{"door", "wall", "room", "chair"}));
    EXPECT_EQ(top->getReferenceDepth(), 0.0f);
    EXPECT_EQ(room->getReferenceDepth(), 4.0f);
    top->destroy();
    delete top;
}

TEST_F(SceneTest, DeletingTheSceneDeletesWhatItOwns)
{
    u32 deleted = 0;
    {
        Scene scene;
        scene.addActor(new CountedActor(&deleted));
        scene.registerPickable(new CountedActor(&deleted));
        CountedActor* pending = new CountedActor(&deleted);
        scene.registerPickable(pending);
        scene.unregisterPickable(pending, true);
    }
    EXPECT_EQ(deleted, 3u);
}

// ---------------------------------------------------------------- names

TEST_F(SceneTest, NamesAndLookups)
{
    Scene scene;
    Actor* door = makeActor("Door");
    door->setInstanceNumber(12);
    scene.addActor(door);
    // Before anything is registered the serialized lists are searched.
    EXPECT_EQ(scene.getPickableFromUserFriendly("dOOR"), door);
    scene.registerPickable(makeActor("door@1"));
    EXPECT_EQ(scene.getPickableFromUserFriendly("DOOR@1"), scene.getActors()[1]);
    EXPECT_EQ(scene.getPickableFromUserFriendly("door@2"), nullptr);
    // Only registered pickables once there are some: door was never
    // registered.
    EXPECT_EQ(scene.getPickableFromUserFriendly("door"), nullptr);

    String8 name;
    Pickable::computeUniqueName(name, &scene, "door@9", nullptr);
    EXPECT_STREQ(name.cStr(), "door");
    scene.registerPickable(makeActor("door"));
    Pickable::computeUniqueName(name, &scene, "door", nullptr);
    EXPECT_STREQ(name.cStr(), "door@2");
    // A renamed pickable is found under its new name.
    Actor* renamed = scene.getActors()[2];
    renamed->generateUniqueName(&scene, "door", nullptr);
    EXPECT_STREQ(renamed->getUserFriendly().cStr(), "door@2");
    EXPECT_EQ(scene.getPickableFromUserFriendly("door@2"), renamed);
    EXPECT_EQ(door->getInstanceNumber(), 12u);
}

// The unique-name search follows what is registered: a number freed by a
// removal or by a rename is given again, names are taken whatever their
// case, a name read from cooked fields into a registered actor is taken and
// the one it replaced is free, a reserved name is skipped only while it is
// reserved, and a long base keeps its whole text before the number.
TEST_F(SceneTest, UniqueNamesFollowRemovalsRenamesAndReadNames)
{
    Scene scene;
    const auto next = [&scene](const std::string& base)
    {
        String8 out;
        Pickable::computeUniqueName(out, &scene, String8(base.c_str()), nullptr);
        return std::string(out.cStr());
    };
    const auto add = [&scene](const std::string& base)
    {
        Actor* actor = makeActor("");
        actor->generateUniqueName(&scene, String8(base.c_str()), nullptr);
        scene.registerPickable(actor);
        return actor;
    };
    add("door");
    Actor* first = add("door");
    Actor* second = add("door@4");
    EXPECT_STREQ(first->getUserFriendly().cStr(), "door@1");
    EXPECT_STREQ(second->getUserFriendly().cStr(), "door@2");

    scene.unregisterPickable(first, true);
    scene.processUnregisterPending(false);
    EXPECT_EQ(next("door"), "door@1");
    second->setUserFriendly("lamp");
    EXPECT_STREQ(add("door")->getUserFriendly().cStr(), "door@1");
    EXPECT_EQ(next("door"), "door@2");
    EXPECT_EQ(next("lamp"), "lamp@1");

    scene.registerPickable(makeActor("DOOR@2"));
    EXPECT_EQ(next("Door@9"), "Door@3") << "the base's own case is kept";

    Actor cooked;
    cooked.setUserFriendly("door@3");
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        cooked.Serialize(&writer, ESerialize_Data_Save);
        ASSERT_FALSE(writer.hasFailed());
    }
    const Bytes bytes(archive.getData(), archive.getData() + archive.getLength());
    ArchiveMemory input(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader(&input, false);
    second->Serialize(&reader, ESerialize_Data_Load);
    ASSERT_FALSE(reader.hasFailed());
    ASSERT_STREQ(second->getUserFriendly().cStr(), "door@3");
    EXPECT_EQ(next("door"), "door@4");
    EXPECT_EQ(next("lamp"), "lamp");
    // A reserved name is passed over without counting as taken afterwards.
    vector<String8> reserved;
    reserved.push_back(String8("door@4"));
    String8 out;
    Pickable::computeUniqueName(out, &scene, "door", &reserved);
    EXPECT_STREQ(out.cStr(), "door@5");
    EXPECT_EQ(next("door"), "door@4");

    const std::string longBase(3000, 'w');
    EXPECT_EQ(add(longBase)->getUserFriendly().cStr(), longBase);
    EXPECT_EQ(next(longBase), longBase + "@1");
}

// ---------------------------------------------------------------- factory

namespace
{
// The category of the first categorised allocation made while it is set:
// the new object's own block comes before anything its constructor asks for.
i32 g_firstCategory = -1;
void* recordCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
{
    if (g_firstCategory < 0)
        g_firstCategory = static_cast<i32>(category);
    return Memory::defaultMallocCategory(size, category);
}
void* recordAlignedCategory(u64 size, u64 alignment, MemoryId::ZOR_ALLOCATOR_IDS category, u32 extra)
{
    if (g_firstCategory < 0)
        g_firstCategory = static_cast<i32>(category);
    return Memory::defaultAlignedMallocCategory(size, alignment, category, extra);
}
} // namespace

TEST_F(SceneTest, BaseObjectFactoryClasses)
{
    BaseObjectFactory factory;
    const ObjectFactory& classes = factory.getFactory();
    EXPECT_STREQ(classes.getName().cStr(), "BaseObject");
    struct Row
    {
        u32 id;
        const char* name;
        std::vector<u32> accepted;
        i32 category; // memory category of a new object
    };
    const u32 scene = 0x0C75B172u, actor = 0x97CA628Bu, subScene = 0x4FA40F09u, frise = 0x99BA2AA8u,
              polyLine = 0x732A7AA3u, meta = 0xA2E15233u, pickable = 0x2371CC09u, base = 0xBFC64EFBu;
    const Row rows[] = {
        {scene, "Scene", {scene, base}, 6},
        {actor, "Actor", {actor, pickable, base}, 53},
        {subScene, "SubSceneActor", {subScene, actor, pickable, base}, 53},
        {frise, "Frise", {frise, pickable, base}, 29},
        {polyLine, "PolyLine", {polyLine, base}, 54},
        {meta, "MetaFrieze", {meta, pickable, base}, 65},
    };
    const u32 all[] = {scene, actor, subScene, frise, polyLine, meta, pickable, base, 0x12345678u};
    ASSERT_EQ(classes.getClassCount(), 6u);
    for (u32 r = 0; r < 6; ++r)
    {
        const Row& row = rows[r];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(classes.getClassList()[r].m_classCRC, row.id);
        const ObjectFactory::ClassInfo* info = classes.getClassInfo(row.id);
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->m_className, row.name);
        EXPECT_EQ(info->m_alignment, 8u);
        for (u32 id : all)
        {
            const bool expected = std::find(row.accepted.begin(), row.accepted.end(), id) != row.accepted.end();
            EXPECT_EQ(info->m_isClassCRC(id), expected) << std::hex << id;
        }
        g_firstCategory = -1;
        Memory::m_mallocCategoryFunction = &recordCategory;
        Memory::m_alignedMallocCategoryFunction = &recordAlignedCategory;
        IRTTIObject* object = info->m_createFunction();
        Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
        Memory::m_alignedMallocCategoryFunction = &Memory::defaultAlignedMallocCategory;
        EXPECT_EQ(g_firstCategory, row.category);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetObjectClassCRC(), row.id);
        delete object;
    }
    EXPECT_EQ(classes.getClassInfo(0x12345678u), nullptr);
}

// ---------------------------------------------------------------- paths

class ScenePathTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_root = new Scene;
        m_root->setPath(Path("World/Level.isc"));
        m_world.addScene(m_root);
        m_engine->worldManager->addWorld(&m_world);
        m_hero = makeActor("hero", nullptr);
        m_root->registerPickable(m_hero);
        m_room = new SubSceneActor();
        m_room->setUserFriendly("room");
        m_root->registerPickable(m_room);
        m_room->setLoadedSubScene(new Scene);
        m_lamp = makeActor("lamp", nullptr);
        m_room->getSubScene()->registerPickable(m_lamp);
        m_cupboard = new SubSceneActor();
        m_cupboard->setUserFriendly("Cupboard");
        m_room->getSubScene()->registerPickable(m_cupboard);
        m_cupboard->setLoadedSubScene(new Scene);
        m_cup = makeActor("cup", nullptr);
        m_cupboard->getSubScene()->registerPickable(m_cup);
    }
    void TearDown() override
    {
        m_engine->worldManager->removeWorld(&m_world);
        m_root->destroy();
        delete m_root;
        SceneTest::TearDown();
    }

    World m_world;
    Scene* m_root = nullptr;
    Actor* m_hero = nullptr;
    SubSceneActor* m_room = nullptr;
    Actor* m_lamp = nullptr;
    SubSceneActor* m_cupboard = nullptr;
    Actor* m_cup = nullptr;
};

TEST_F(ScenePathTest, AbsoluteAndRelativePaths)
{
    ObjectPath absolute;
    SceneObjectPathUtils::getAbsolutePathFromObject(m_cup, absolute);
    EXPECT_EQ(str(absolute), "world/level.isc|room|Cupboard|cup");
    EXPECT_TRUE(absolute.isAbsolute());
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromAbsolutePath(absolute), m_cup);

    struct Case
    {
        const char* what;
        const Pickable* from;
        const Pickable* to;
        const char* expected;
    };
    const Case cases[] = {
        {"sub-scene to root", m_lamp, m_hero, "..|hero"},
        {"same scene", m_hero, m_room, "room"},
        {"root down two levels", m_hero, m_cup, "room|Cupboard|cup"},
        {"across sub-scenes", m_cup, m_lamp, "..|lamp"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjectPath relative;
        ASSERT_TRUE(SceneObjectPathUtils::getRelativePathFromObject(c.from, c.to, relative));
        EXPECT_FALSE(relative.isAbsolute());
        EXPECT_EQ(str(relative), c.expected);
        relative.setCachedRef(ObjectRef());
        EXPECT_EQ(SceneObjectPathUtils::getObjectFromRelativePath(c.from, relative), c.to);
        EXPECT_EQ(SceneObjectPathUtils::getObjectFromAbsolutePath(relative), nullptr);
    }

    // A pickable of another world has no relative path.
    World other;
    Scene* otherScene = new Scene;
    other.addScene(otherScene);
    Actor* stranger = makeActor("stranger", nullptr);
    otherScene->registerPickable(stranger);
    ObjectPath none;
    EXPECT_FALSE(SceneObjectPathUtils::getRelativePathFromObject(m_hero, stranger, none));
    otherScene->destroy();
    delete otherScene;
}

TEST_F(ScenePathTest, ResolvingByNamesIgnoresCaseAndStaleCaches)
{
    ObjectPath path;
    path.addLevel("WORLD/level.ISC", false);
    path.addLevel("ROOM", false);
    path.addLevel("cupboard", false);
    path.setId("CUP");
    path.setAbsolute(true);
    EXPECT_EQ(SceneObjectPathUtils::getSceneFromAbsolutePath(path), m_cupboard->getSubScene());
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromAbsolutePath(path), m_cup);
    EXPECT_EQ(path.getCachedRef(), m_cup->getRef());

    // The cached object is deleted and another of the same name takes its
    // place: the path finds the new one by names.
    Scene* cupboard = m_cupboard->getSubScene();
    cupboard->unregisterPickable(m_cup, true);
    cupboard->processUnregisterPending(false);
    Actor* replacement = makeActor("cup", nullptr);
    cupboard->registerPickable(replacement);
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromAbsolutePath(path), replacement);

    // Unwalkable levels give nothing and leave the cache alone. The attic
    // is owned by the root scene but left out of it (another platform's):
    // no path leads through it.
    SubSceneActor* attic = new SubSceneActor();
    attic->setUserFriendly("attic");
    attic->setLoadedSubScene(new Scene);
    attic->getSubScene()->addActor(makeActor("cup", nullptr));
    m_root->addActor(attic);
    Scene::skipActor(attic);
    ObjectPath broken = path;
    broken.setCachedRef(ObjectRef());
    ObjectPath missing;
    missing.addLevel("world/level.isc", false);
    missing.addLevel("attic", false);
    missing.setId("cup");
    missing.setAbsolute(true);
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromAbsolutePath(missing), nullptr);
    EXPECT_FALSE(missing.getCachedRef().isValid());
    ObjectPath wrongRoot = missing;
    wrongRoot.clear();
    wrongRoot.addLevel("world/other.isc", false);
    wrongRoot.setId("hero");
    wrongRoot.setAbsolute(true);
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromAbsolutePath(wrongRoot), nullptr);
    ObjectPath up;
    up.addLevel(String8(), true);
    up.setId("hero");
    EXPECT_EQ(SceneObjectPathUtils::getObjectFromRelativePath(m_hero, up), nullptr); // root has no parent
}

TEST_F(ScenePathTest, RelativePathBetweenAbsolutePaths)
{
    ObjectPath from, to, relative;
    SceneObjectPathUtils::getAbsolutePathFromObject(m_cup, from);
    SceneObjectPathUtils::getAbsolutePathFromObject(m_hero, to);
    ASSERT_TRUE(SceneObjectPathUtils::resolveRelativePath(from, to, relative));
    EXPECT_EQ(str(relative), "..|..|hero");
    EXPECT_EQ(relative.getCachedRef(), m_hero->getRef());

    ObjectPath foreign;
    foreign.addLevel("world/else.isc", false);
    foreign.setId("x");
    foreign.setAbsolute(true);
    EXPECT_FALSE(SceneObjectPathUtils::resolveRelativePath(from, foreign, relative));
    EXPECT_FALSE(SceneObjectPathUtils::resolveRelativePath(relative, to, relative));
}

TEST(DepthRangeTest, RoundsToWholeDepths)
{
    const struct
    {
        f32 z;
        f32 expected;
    } cases[] = {{2.5f, 3.0f}, {-2.5f, -2.0f}, {0.49f, 0.0f}, {-0.51f, -1.0f}, {7.0f, 7.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(DepthRange(c.z).getValue(), c.expected) << c.z;
    EXPECT_EQ(DepthRange().getValue(), 3.4028235e38f);
    EXPECT_FALSE(DepthRange().isValid());
}
} // namespace
