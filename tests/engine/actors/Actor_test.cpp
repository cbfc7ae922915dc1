#include "../../core/file/FileTestSupport.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/log/Log.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysShapes.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
std::vector<std::string>* g_journal = nullptr;

void note(const std::string& line)
{
    if (g_journal)
        g_journal->push_back(line);
}

// Run by every noting component from its update, with its actor.
std::function<void(Actor*)> g_duringUpdate;

// A component that notes every hook it receives, with one cooked field.
template <const char* Name>
class NotingComponent : public ActorComponent
{
public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType) override { note(std::string(Name) + ":loaded"); }
    void onResourceLoaded() override { note(std::string(Name) + ":resourceLoaded"); }
    void onResourceReady() override { note(std::string(Name) + ":resourceReady"); }
    void onFinalizeLoad() override { note(std::string(Name) + ":finalize"); }
    void onSceneActive() override { note(std::string(Name) + ":sceneActive"); }
    void Update(f32 dt) override
    {
        note(std::string(Name) + ":update " + std::to_string(static_cast<int>(dt * 1000.f + 0.5f)));
        if (g_duringUpdate)
            g_duringUpdate(GetActor());
    }
    void onSceneInactive() override { note(std::string(Name) + ":sceneInactive"); }
    void onStartDestroy(bool) override { note(std::string(Name) + ":startDestroy"); }
    void onActorClearComponents() override { note(std::string(Name) + ":clear"); }
    void onEvent(Event* event) override
    {
        note(std::string(Name) + ":event " + std::to_string(event->GetObjectClassCRC()));
    }
    u32 m_value = 0;
};

constexpr char NameA[] = "A";
constexpr char NameB[] = "B";
constexpr char NameC[] = "C";

#define TEST_COMPONENT(Letter, Name)                                                                                   \
    class Comp##Letter : public NotingComponent<Name>                                                                  \
    {                                                                                                                  \
        ZOR_DECLARE_OBJECT_CHILD_RTTI(Comp##Letter, ActorComponent)                                                    \
        ZOR_DECLARE_SERIALIZE()                                                                                        \
    };                                                                                                                 \
    void Comp##Letter::SerializeImpl(CSerializerObject* serializer, u32)                                               \
    {                                                                                                                  \
        serializer->Serialize("value", m_value);                                                                       \
    }                                                                                                                  \
    class Comp##Letter##_Template : public ActorComponent_Template                                                     \
    {                                                                                                                  \
        ZOR_DECLARE_OBJECT_CHILD_RTTI(Comp##Letter##_Template, ActorComponent_Template)                                \
        ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(Comp##Letter)                                                          \
    };

TEST_COMPONENT(A, NameA)
TEST_COMPONENT(B, NameB)
TEST_COMPONENT(C, NameC)

std::vector<std::string> names(const Actor& actor)
{
    std::vector<std::string> out;
    for (ActorComponent* component : actor.getComponents())
        out.push_back(component->GetObjectClassName());
    return out;
}

template <typename T>
std::string cook(T& object, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    StringID classId(T::GetClassCRCStatic());
    writer.SerializeFactoryClassNameStringID(classId);
    object.Serialize(&writer, flags);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

// Reads an actor instance (no class id: the scene names the class) written by cook.
bool readActor(Actor& actor, const std::string& bytes)
{
    ArchiveMemory archive;
    archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    archive.rewindForReading();
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    StringID classId;
    reader.SerializeFactoryClassNameStringID(classId);
    actor.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed();
}

class ActorTest : public ::testing::Test
{
protected:
    ActorTest()
        : m_root("actors"), m_components("actorTestComponents"), m_componentTemplates("actorTestComponentTemplates"),
          m_events("actorTestEvents")
    {
        String8::createThreadsData();
        std::filesystem::create_directories(m_root / "documents");
        DeviceFolders::setFolders((m_root / "documents/").c_str(), (m_root / "support/").c_str());
        m_server = new FileServer();
        m_server->rebuildCookDepot(Platform(Platform::IOS));
        m_components.RegisterObject<CompA>(CompA::GetClassCRCStatic());
        m_components.RegisterObject<CompB>(CompB::GetClassCRCStatic());
        m_components.RegisterObject<CompC>(CompC::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<CompA_Template>(CompA_Template::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<CompB_Template>(CompB_Template::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<CompC_Template>(CompC_Template::GetClassCRCStatic());
        setComponentFactories(&m_components, &m_componentTemplates);
        registerEngineEventClasses(m_events);
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        registerActorTemplateClass();
        m_database = new TemplateDatabase();
        m_database->addLoadFlags(TemplateDatabase::LoadFlag_Binary);
        m_previousDatabase = Singletons::m_this->m_templateDatabase;
        Singletons::m_this->m_templateDatabase = m_database;
        g_journal = &m_journal;
    }
    ~ActorTest() override
    {
        g_journal = nullptr;
        Singletons::m_this->m_templateDatabase = m_previousDatabase;
        delete m_database;
        setEventFactory(m_previousEvents);
        setComponentFactories(nullptr, nullptr);
        delete m_server;
        DeviceFolders::clearFolders();
        String8::deleteThreadsData();
    }

    void writeCooked(const char* source, const std::string& bytes)
    {
        char cooked[Path::TextBufferSize];
        m_server->getCookedName(Path(source)).toBuffer(cooked);
        writeFileText(m_root / (std::string("documents/") + cooked), bytes);
    }

    // Cooks a template listing A, B, C at the path.
    void cookTemplateABC(const char* path)
    {
        Actor_Template source;
        source.m_componentTemplates.push_back(new CompA_Template());
        source.m_componentTemplates.push_back(new CompB_Template());
        source.m_componentTemplates.push_back(new CompC_Template());
        writeCooked(path, cook(source, ESerialize_Data_Load));
    }

    TempFolder m_root;
    ObjectFactory m_components;
    ObjectFactory m_componentTemplates;
    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
    FileServer* m_server = nullptr;
    TemplateDatabase* m_database = nullptr;
    TemplateDatabase* m_previousDatabase = nullptr;
    std::vector<std::string> m_journal;
};

TEST_F(ActorTest, CookedTemplateLoadsAndPrefetchFindsTheActorTemplateClass)
{
    cookTemplateABC("world/hero.tpl");
    const Actor_Template* loaded = m_database->requestTemplate<Actor_Template>(Path("world/hero.tpl"), ObjectRef());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getComponentTemplates().size(), 3u);
    EXPECT_EQ(loaded->getComponentTemplates()[2]->getComponentClassCRC(), CompC::GetClassCRCStatic());
    EXPECT_EQ(loaded->getComponentTemplates()[0]->getActorTemplate(), loaded);

    PrefetchFactory::Params params;
    EXPECT_TRUE(PrefetchAct(Path("world/hero.tpl"), params));
    EXPECT_FALSE(PrefetchAct(Path("world/missing.tpl"), params));

    // Each path prefetched, found or not, becomes a used template of the
    // caller's handler, which releases it later.
    TemplateClientHandler handler;
    params.m_templateClientHandler = &handler;
    EXPECT_TRUE(PrefetchAct(Path("world/hero.tpl"), params));
    EXPECT_FALSE(PrefetchAct(Path("world/missing.tpl"), params));
    ASSERT_EQ(handler.getUsedTemplateCount(), 2u);
    EXPECT_TRUE(handler.getUsedTemplate(0) == Path("world/hero.tpl"));
    EXPECT_TRUE(handler.getUsedTemplate(1) == Path("world/missing.tpl"));
    handler.freeUsedTemplates();
    EXPECT_EQ(handler.getUsedTemplateCount(), 0u);

    // Without a template database nothing is found, and the path is still
    // recorded.
    Singletons::m_this->m_templateDatabase = nullptr;
    EXPECT_FALSE(PrefetchAct(Path("world/hero.tpl"), params));
    EXPECT_EQ(handler.getUsedTemplateCount(), 1u);
    handler.freeUsedTemplates();
    Singletons::m_this->m_templateDatabase = m_database;
}

TEST_F(ActorTest, InstanceComponentsFollowTemplateOrderAndHooksArriveInOrder)
{
    cookTemplateABC("world/hero.tpl");
    // The instance lists B (value 7), A (value 5), a second A and a stray
    // class unknown to the template is left out (C is missing).
    std::string bytes;
    {
        Actor source;
        source.setTemplatePath(Path("world/hero.tpl"));
        CompB* b = new CompB();
        b->m_value = 7;
        CompA* a = new CompA();
        a->m_value = 5;
        CompA* again = new CompA();
        again->m_value = 9;
        source.addComponent(b);
        source.addComponent(a);
        source.addComponent(again);
        bytes = cook(source, ESerialize_Data_Load);
    }
    Actor actor;
    ASSERT_TRUE(readActor(actor, bytes));
    ASSERT_EQ(actor.getComponents().size(), 3u);

    actor.onLoaded(Pickable::HotReloadType_None);
    EXPECT_EQ(names(actor), (std::vector<std::string>{"CompA", "CompB", "CompC"}));
    EXPECT_EQ(static_cast<CompA*>(actor.getComponents()[0])->m_value, 5u);
    EXPECT_EQ(static_cast<CompB*>(actor.getComponents()[1])->m_value, 7u);
    EXPECT_EQ(static_cast<CompC*>(actor.getComponents()[2])->m_value, 0u);
    EXPECT_EQ(actor.getComponents()[2]->GetActor(), &actor);
    EXPECT_EQ(actor.getComponents()[1]->getTemplate(), actor.getActorTemplate()->getComponentTemplates()[1]);
    EXPECT_EQ(actor.GetComponent<CompB>(), actor.getComponents()[1]);

    actor.onResourceLoaded();
    actor.onFinalizeLoad(false);
    actor.onSceneActive();
    EventTimeFactor slow;
    slow.setActorTimeFactor(0.5f);
    actor.onEvent(&slow);
    actor.update(1.0f / 30.0f);
    actor.onSceneInactive();
    actor.onStartDestroy(false);
    actor.onDestroy(false);
    EXPECT_TRUE(actor.getComponents().empty());

    const std::vector<std::string> expected = {
        "A:loaded",         "B:loaded",        "C:loaded",        "A:resourceLoaded", "B:resourceLoaded",
        "C:resourceLoaded", "A:resourceReady", "B:resourceReady", "C:resourceReady",  "A:finalize",
        "B:finalize",       "C:finalize",      "A:sceneActive",   "B:sceneActive",    "C:sceneActive",
        "A:update 17",      "B:update 17",     "C:update 17",     "A:sceneInactive",  "B:sceneInactive",
        "C:sceneInactive",  "A:startDestroy",  "B:startDestroy",  "C:startDestroy",   "A:clear",
        "B:clear",          "C:clear"};
    EXPECT_EQ(m_journal, expected);
}

// A component that asks for its own actor's deletion from the actor's update
// must not free the actor under that update: the world manager keeps it for
// its next frame start.
TEST_F(ActorTest, DeletionAskedDuringTheActorsOwnUpdateWaits)
{
    cookTemplateABC("world/hero.tpl");
    std::string bytes;
    {
        Actor source;
        source.setTemplatePath(Path("world/hero.tpl"));
        bytes = cook(source, ESerialize_Data_Load);
    }
    auto manager = std::make_unique<WorldManager>();
    Actor* actor = new Actor();
    ASSERT_TRUE(readActor(*actor, bytes));
    actor->onLoaded(Pickable::HotReloadType_None);
    actor->onResourceLoaded();
    actor->onFinalizeLoad(false);

    bool asked = false;
    g_duringUpdate = [&](Actor* owner)
    {
        if (!asked)
            manager->deletePickable(owner);
        asked = true;
        EXPECT_TRUE(owner->isRunningRelay());
    };
    actor->update(1.0f / 30.0f);
    g_duringUpdate = nullptr;
    EXPECT_FALSE(actor->isRunningRelay());
    EXPECT_EQ(manager->getPendingDeleteCount(), 1u);
    // The manager deletes it when it goes.
    manager.reset();
}

TEST_F(ActorTest, BadComponentCountFailsTheRead)
{
    cookTemplateABC("world/hero.tpl");
    Actor source;
    source.setTemplatePath(Path("world/hero.tpl"));
    source.addComponent(new CompA());
    std::string bytes = cook(source, ESerialize_Data_Load);
    // The component count is the u32 just before the single element's class
    // id; make it claim far more elements than the data holds.
    const u32 id = CompA::GetClassCRCStatic();
    const char idBytes[4] = {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
    const size_t at = bytes.rfind(std::string(idBytes, 4));
    ASSERT_NE(at, std::string::npos);
    bytes[at - 4] = char(0x7F);
    Actor actor;
    EXPECT_FALSE(readActor(actor, bytes));
}

TEST_F(ActorTest, StartDestroyWithoutFinalizeSkipsComponents)
{
    cookTemplateABC("world/hero.tpl");
    Actor actor;
    actor.setTemplatePath(Path("world/hero.tpl"));
    actor.onLoaded(Pickable::HotReloadType_None);
    m_journal.clear();
    actor.onStartDestroy(false);
    EXPECT_TRUE(m_journal.empty());
    actor.onDestroy(false);
}

// However the instance lists its components, each ends up with the template
// of its own class, which it reads through the checked accessor.
TEST_F(ActorTest, EachComponentReadsTheTemplateOfItsOwnClass)
{
    cookTemplateABC("world/hero.tpl");
    std::string bytes;
    {
        Actor source;
        source.setTemplatePath(Path("world/hero.tpl"));
        source.addComponent(new CompC());
        source.addComponent(new CompA());
        bytes = cook(source, ESerialize_Data_Load);
    }
    Actor actor;
    ASSERT_TRUE(readActor(actor, bytes));
    actor.onLoaded(Pickable::HotReloadType_None);
    ASSERT_EQ(names(actor), (std::vector<std::string>{"CompA", "CompB", "CompC"}));
    const Actor_Template::ComponentTemplateList& entries = actor.getActorTemplate()->getComponentTemplates();
    EXPECT_EQ(actor.getComponents()[0]->getTemplateAs<CompA_Template>(), entries[0]);
    EXPECT_EQ(actor.getComponents()[1]->getTemplateAs<CompB_Template>(), entries[1]);
    EXPECT_EQ(actor.getComponents()[2]->getTemplateAs<CompC_Template>(), entries[2]);
    // Read as its base class, a template is the same object.
    EXPECT_EQ(actor.getComponents()[2]->getTemplateAs<ActorComponent_Template>(), entries[2]);
    actor.onStartDestroy(false);
    actor.onDestroy(false);

    CompA alone;
    EXPECT_EQ(alone.getTemplateAs<CompA_Template>(), nullptr);
}

// A component template that cannot make its component (as when memory runs
// out).
class Barren_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Barren_Template, ActorComponent_Template)

public:
    ActorComponent* createComponent() const override { return nullptr; }
    u32 getComponentClassCRC() const override { return classIdOf("Barren"); }
};

// A template entry that makes no component leaves no component, and the
// components after it still get their own templates.
TEST_F(ActorTest, AMissingComponentLeavesTheOthersWithTheirOwnTemplates)
{
    m_componentTemplates.RegisterObject<Barren_Template>(Barren_Template::GetClassCRCStatic());
    {
        Actor_Template source;
        source.m_componentTemplates.push_back(new Barren_Template());
        source.m_componentTemplates.push_back(new CompB_Template());
        writeCooked("world/barren.tpl", cook(source, ESerialize_Data_Load));
    }
    Actor actor;
    actor.setTemplatePath(Path("world/barren.tpl"));
    actor.onLoaded(Pickable::HotReloadType_None);
    ASSERT_NE(actor.getActorTemplate(), nullptr);
    const Actor_Template::ComponentTemplateList& entries = actor.getActorTemplate()->getComponentTemplates();
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_EQ(names(actor), (std::vector<std::string>{"CompB"}));
    EXPECT_EQ(actor.getComponents()[0]->getTemplate(), entries[1]);
    EXPECT_EQ(actor.getComponents()[0]->getTemplateAs<CompB_Template>(), entries[1]);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"B:loaded"}));
    actor.onStartDestroy(false);
    actor.onDestroy(false);
}

#if defined(ZOR_ASSERTIONS) && ZOR_ASSERTIONS
// Only this program can pair a component with a template of another class,
// so reading it stops the program at the fault.
TEST_F(ActorTest, ReadingATemplateOfAnotherClassStopsTheProgram)
{
    CompB_Template other;
    CompA component;
    component.setTemplate(&other);
    EXPECT_DEATH((void)component.getTemplateAs<CompA_Template>(), "not of the class the component reads");
}
#endif

// A component's destructor may look for its siblings: those already deleted
// are no longer found, and the ones still alive are.
TEST_F(ActorTest, DestructorsFindOnlyTheSiblingsStillAlive)
{
    struct Looking : ActorComponent
    {
        ~Looking() override
        {
            note(std::string("A ") + (m_actor->GetComponent<CompA>() != nullptr ? "found" : "gone"));
            note(std::string("B ") + (m_actor->GetComponent<CompB>() != nullptr ? "found" : "gone"));
        }
        bool needsUpdate() const override { return false; }
        bool needsDraw() const override { return false; }
        bool needsDraw2D() const override { return false; }
        bool needsDraw2DNoScreenRatio() const override { return false; }
    };
    {
        Actor actor;
        actor.addComponent(new CompA);
        auto* looking = new Looking;
        looking->setActor(&actor);
        actor.addComponent(looking);
        actor.addComponent(new CompB);
        m_journal.clear();
    }
    EXPECT_EQ(m_journal, (std::vector<std::string>{"A gone", "B found"}));
}

// ---- registry and dispatch

class Listener : public IEventListener
{
public:
    explicit Listener(std::string name) : m_name(std::move(name)) {}
    void onEvent(Event*) override
    {
        note(m_name);
        if (m_onCall)
            m_onCall();
    }
    std::string m_name;
    std::function<void()> m_onCall;
};

TEST_F(ActorTest, BaseClassRegistrationReplacesSubclassOnes)
{
    Actor actor;
    Listener one("one");
    actor.registerEvent(EventTrigger::GetClassCRCStatic(), &one);
    actor.registerEvent(EventTrigger::GetClassCRCStatic(), &one);
    ASSERT_EQ(actor.getRegisteredEvents().size(), 1u);
    EXPECT_EQ(actor.getRegisteredEvents()[0].listeners.size(), 1u);
    actor.registerEvent(Event::GetClassCRCStatic(), &one);
    ASSERT_EQ(actor.getRegisteredEvents().size(), 1u);
    EXPECT_EQ(actor.getRegisteredEvents()[0].eventClass->m_classCRC, Event::GetClassCRCStatic());
    // A subclass of a class already listened to changes nothing.
    actor.registerEvent(EventTrigger::GetClassCRCStatic(), &one);
    EXPECT_EQ(actor.getRegisteredEvents().size(), 1u);
    EXPECT_TRUE(actor.isEventRegistered(EventTrigger::GetClassCRCStatic(), &one) == false);
    EXPECT_TRUE(actor.isEventRegistered(Event::GetClassCRCStatic(), &one));
    // Unknown class ids register nothing.
    actor.registerEvent(0x12345678u, &one);
    EXPECT_EQ(actor.getRegisteredEvents().size(), 1u);
}

TEST_F(ActorTest, DispatchOrderEngineEventsAndPositionQuery)
{
    Actor actor;
    Listener trigger("trigger"), any("any");
    actor.registerEvent(EventTrigger::GetClassCRCStatic(), &trigger);
    actor.registerEvent(Event::GetClassCRCStatic(), &any);
    EventTrigger event;
    actor.onEvent(&event);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"trigger", "any"}));

    struct Case
    {
        f32 in;
        f32 expected;
    };
    for (const Case& c : {Case{0.005f, 0.01f}, Case{0.0f, 0.01f}, Case{2.0f, 2.0f}})
    {
        EventTimeFactor factor;
        factor.setActorTimeFactor(c.in);
        actor.onEvent(&factor);
        EXPECT_FLOAT_EQ(actor.getTimeFactor(), c.expected) << c.in;
    }

    EventTeleport still;
    still.setApply(false);
    still.setPosition(Vec3d(5.f, 6.f, 0.f));
    actor.onEvent(&still);
    EXPECT_FLOAT_EQ(actor.getPos().x, 0.f);
    EventTeleport move;
    move.setPosition(Vec3d(5.f, 6.f, 0.f));
    actor.onEvent(&move);
    EXPECT_FLOAT_EQ(actor.getPos().x, 5.f);

    EventQueryPosition query;
    actor.onEvent(&query);
    EXPECT_TRUE(query.getAnswered());
    EXPECT_FLOAT_EQ(query.getPosition().y, 6.f);
    EventQueryPosition answered;
    answered.answer(Vec3d(1.f, 1.f, 1.f), 0.f, Vec2d(1.f, 1.f));
    actor.onEvent(&answered);
    EXPECT_FLOAT_EQ(answered.getPosition().x, 1.f);

    EventPause pause;
    actor.onEvent(&pause);
    EXPECT_FALSE(actor.isRunning());
}

TEST_F(ActorTest, ListenersMayUnregisterDuringDispatch)
{
    Actor actor;
    Listener a("a"), b("b"), c("c"), d("d");
    const u32 trigger = EventTrigger::GetClassCRCStatic();
    for (Listener* l : {&a, &b, &c, &d})
        actor.registerEvent(trigger, l);
    // a removes itself and c; d is then moved around. Nobody removed is called.
    a.m_onCall = [&]
    {
        actor.unregisterEvent(trigger, &a);
        actor.unregisterEvent(trigger, &c);
    };
    b.m_onCall = [&] { actor.unregisterEvent(trigger, &b); };
    d.m_onCall = [&] { actor.unregisterEvent(trigger, &d); }; // empties the registration
    EventTrigger event;
    actor.onEvent(&event);
    for (const std::string& name : m_journal)
        EXPECT_NE(name, "c");
    EXPECT_TRUE(actor.getRegisteredEvents().empty());
    m_journal.clear();
    actor.onEvent(&event);
    EXPECT_TRUE(m_journal.empty());
}
} // namespace

// ---- update, drawing, notifications

namespace
{
template <const char* Name, bool Updates>
class RelayComp : public ActorComponent
{
public:
    bool needsUpdate() const override { return Updates; }
    // Both draw answers true: the actor draws it through batchPrimitives only.
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return true; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32) override { note(tag() + "update"); }
    void onWorldUpdate() override { note(tag() + "world"); }
    void batchPrimitives(const vector<View*>&) override { note(tag() + "draw"); }
    void batchPrimitives2D(const vector<View*>&) override { note(tag() + "draw2D"); }
    void onPosChanged(const Vec3d& from, const Vec3d& to) override
    {
        note(tag() + "pos " + std::to_string(int(from.x)) + ">" + std::to_string(int(to.x)));
    }
    void onDepthChanged(f32 from, f32 to) override
    {
        note(tag() + "depth " + std::to_string(int(from)) + ">" + std::to_string(int(to)));
    }
    void onScaleChanged(const Vec2d&, const Vec2d& to) override { note(tag() + "scale " + std::to_string(int(to.x))); }
    void onFlipChanged() override { note(tag() + "flip"); }
    void onForceMove() override { note(tag() + "force"); }
    void onCheckpointLoaded() override { note(tag() + "checkpoint"); }
    static std::string tag() { return std::string(Name) + ":"; }
};

constexpr char NameR[] = "R";
constexpr char NameS[] = "S";

#define RELAY_COMPONENT(Class, Name, Updates)                                                                          \
    class Class : public RelayComp<Name, Updates>                                                                      \
    {                                                                                                                  \
        ZOR_DECLARE_OBJECT_CHILD_RTTI(Class, ActorComponent)                                                           \
    };                                                                                                                 \
    class Class##_Template : public ActorComponent_Template                                                            \
    {                                                                                                                  \
        ZOR_DECLARE_OBJECT_CHILD_RTTI(Class##_Template, ActorComponent_Template)                                       \
        ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(Class)                                                                 \
    };

// R updates, S does not.
RELAY_COMPONENT(RelayR, NameR, true)
RELAY_COMPONENT(RelayS, NameS, false)
} // namespace

TEST_F(ActorTest, UpdateDrawAndNotificationsReachTheComponentsThatAskedForThem)
{
    const std::vector<std::string> noTemplate = {"R:scale 2", "S:scale 2", "R:flip", "S:flip", "S:force", "R:world"};
    const std::vector<std::string> withTemplate = {"R:pos 0>3",   "S:pos 0>3", "R:pos 3>5", "S:pos 3>5", "R:depth 0>7",
                                                   "S:depth 0>7", "R:scale 2", "S:scale 2", "R:flip",    "S:flip",
                                                   "R:pos 5>4",   "S:pos 5>4", "S:force",   "R:world"};
    m_componentTemplates.RegisterObject<RelayR_Template>(RelayR_Template::GetClassCRCStatic());
    m_componentTemplates.RegisterObject<RelayS_Template>(RelayS_Template::GetClassCRCStatic());
    for (bool templated : {false, true})
    {
        Actor actor;
        auto* r = new RelayR;
        actor.addComponent(r);
        actor.addComponent(new RelayS);
        if (templated)
        {
            Actor_Template source;
            source.m_componentTemplates.push_back(new RelayR_Template());
            source.m_componentTemplates.push_back(new RelayS_Template());
            writeCooked("world/relay.tpl", cook(source, ESerialize_Data_Load));
            actor.setTemplatePath(Path("world/relay.tpl"));
        }
        actor.onLoaded(Pickable::HotReloadType_None);
        ASSERT_EQ(actor.getActorTemplate() != nullptr, templated);
        ASSERT_EQ(actor.getComponents().size(), 2u);
        EXPECT_EQ(actor.getDrawComponents().size(), 2u);
        EXPECT_TRUE(actor.getDraw2DComponents().empty());
        ASSERT_EQ(actor.getUpdateComponents().size(), 1u);
        EXPECT_EQ(actor.getUpdateComponents()[0], r);

        m_journal.clear();
        // Position and depth reach the components only with a template; an
        // angle change alone reaches nobody.
        actor.setPos(Vec3d(3.f, 0.f, 0.f));
        actor.setAngleAndPos(0.5f, Vec3d(5.f, 0.f, 0.f));
        actor.setAngle(1.f);
        actor.setDepth(7.f);
        actor.setScale(Vec2d(2.f, 2.f));
        actor.setIsFlipped(true);
        // The component that moved its actor is not told.
        actor.forceMoveSkipComponent(Vec3d(4.f, 0.f, 7.f), 0.f, r);
        EXPECT_FLOAT_EQ(actor.getPos().x, 4.f);
        // Update-disabled components miss Update but not onWorldUpdate;
        // components that do not update get neither.
        r->setUpdateDisabled(true);
        actor.update(0.1f);
        actor.onWorldUpdate();
        EXPECT_EQ(m_journal, templated ? withTemplate : noTemplate) << templated;

        m_journal.clear();
        r->setUpdateDisabled(false);
        actor.update(0.1f);
        actor.batchPrimitives(vector<View*>());
        actor.batchPrimitives2D(vector<View*>());
        r->onPersistentLoaded();
        EXPECT_EQ(m_journal, (std::vector<std::string>{"R:update", "R:draw", "S:draw", "R:checkpoint"}));
        actor.onDestroy(false);
    }
}

TEST_F(ActorTest, BaseIsOneRadiusBelowTheCentreAlongTheActorsDown)
{
    struct Case
    {
        Vec3d pos;
        f32 angle;
        f32 radius;
        Vec3d expected;
    };
    const Case cases[] = {
        {Vec3d(0.f, 0.f, 0.f), 0.f, 1.f, Vec3d(0.f, -1.f, 0.f)},
        {Vec3d(0.f, 0.f, 0.f), 1.5707964f, 1.f, Vec3d(1.f, 0.f, 0.f)},
        // sin 30 deg = 0.5, cos 30 deg = 0.8660254: (3 + 1, 4 - 1.7320508, 5).
        {Vec3d(3.f, 4.f, 5.f), 0.5235988f, 2.f, Vec3d(4.f, 2.2679492f, 5.f)},
        {Vec3d(3.f, 4.f, 5.f), 0.5235988f, 0.f, Vec3d(3.f, 4.f, 5.f)},
    };
    for (const Case& c : cases)
    {
        Actor actor;
        actor.setPos(c.pos);
        actor.setAngle(c.angle);
        actor.setRadius(c.radius);
        const Vec3d base = actor.getBase();
        EXPECT_NEAR(base.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(base.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(base.z, c.expected.z, 1e-5f);
    }
}

TEST_F(ActorTest, ThePhysicsShapeGoesWithTheActor)
{
    static int deleted = 0;
    struct CountedShape : PhysShapeCircle
    {
        ~CountedShape() override { ++deleted; }
    };
    struct ShapedActor : Actor
    {
        void give(PhysShape* shape) { m_physShape = shape; }
    };
    {
        ShapedActor actor;
        actor.give(new CountedShape);
        EXPECT_NE(actor.getPhysShape(), nullptr);
    }
    EXPECT_EQ(deleted, 1);
}
