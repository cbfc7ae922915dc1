#include "core/string/String8.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/boot/BootLoader.h"
#include "engine/boot/PrefetchFactory.h"
#include "engine/events/Event.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"
#include "engine/file/BundleManager.h"
#include "engine/file/DlcManager.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/sound/MetronomeManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;

namespace
{
class StringsFixture : public ::testing::Test
{
protected:
    void SetUp() override { String8::createThreadsData(); }
    void TearDown() override { String8::deleteThreadsData(); }
};

// ---- Boot loader.

std::vector<u32> g_steps;
u32 g_blockedStep = 0xFFFFFFFFu;

bool fiveSteps(u32 step)
{
    g_steps.push_back(step);
    if (step == g_blockedStep)
        return false;
    return step < 5;
}

TEST(BootLoader, RunsEveryStepThatSucceedsInOneUpdate)
{
    g_steps.clear();
    BootLoader::init(nullptr);
    BootLoader::update(); // no step function: nothing
    EXPECT_TRUE(g_steps.empty());

    BootLoader::init(&fiveSteps);
    EXPECT_EQ(BootLoader::getCurrentStep(), 0u);
    BootLoader::update();
    EXPECT_EQ(g_steps, (std::vector<u32>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(BootLoader::getCurrentStep(), 5u);
    g_steps.clear();
    BootLoader::update();
    EXPECT_EQ(g_steps, (std::vector<u32>{5}));

    // A step that fails is retried alone each frame; once it succeeds the
    // following steps run in the same frame.
    g_steps.clear();
    g_blockedStep = 2;
    BootLoader::init(&fiveSteps);
    BootLoader::update();
    BootLoader::update();
    EXPECT_EQ(g_steps, (std::vector<u32>{0, 1, 2, 2}));
    g_blockedStep = 0xFFFFFFFFu;
    g_steps.clear();
    BootLoader::update();
    EXPECT_EQ(g_steps, (std::vector<u32>{2, 3, 4, 5}));
    BootLoader::init(nullptr);
}

// ---- Prefetch table and the template prefetch.

bool prefetchTrue(const Path&, PrefetchFactory::Params&)
{
    return true;
}
bool prefetchFalse(const Path&, PrefetchFactory::Params&)
{
    return false;
}

TEST_F(StringsFixture, PrefetchTableKeepsTheFirstFunctionOfAnExtension)
{
    PrefetchFactory::clear();
    EXPECT_TRUE(PrefetchFactory::registerCallback(String8("png"), &prefetchTrue));
    EXPECT_FALSE(PrefetchFactory::registerCallback(String8("png"), &prefetchFalse));
    EXPECT_TRUE(PrefetchFactory::registerCallback(String8("tga"), &prefetchFalse));
    EXPECT_EQ(PrefetchFactory::getCallbackCount(), 2u);
    EXPECT_EQ(PrefetchFactory::getCallback(String8("png")), &prefetchTrue);
    EXPECT_EQ(PrefetchFactory::getCallback(String8("tga")), &prefetchFalse);
    EXPECT_EQ(PrefetchFactory::getCallback(String8("isc")), nullptr);
    PrefetchFactory::clear();
    EXPECT_EQ(PrefetchFactory::getCallbackCount(), 0u);
}

TEST_F(StringsFixture, PrefetchActRecordsTheTemplateAndReportsNoTemplate)
{
    TemplateClientHandler handler;
    PrefetchFactory::Params params;
    params.m_templateClientHandler = &handler;
    // No template database is set up, and none could load a template yet.
    EXPECT_FALSE(PrefetchAct(Path("world/actor.tpl"), params));
    ASSERT_EQ(handler.getUsedTemplateCount(), 1u);
    EXPECT_TRUE(handler.getUsedTemplate(0) == Path("world/actor.tpl"));
    handler.freeUsedTemplates();
    EXPECT_EQ(handler.getUsedTemplateCount(), 0u);

    PrefetchFactory::Params noHandler;
    EXPECT_FALSE(PrefetchAct(Path("world/actor.tpl"), noHandler));
}

// ---- Events.

class EventChild : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventChild, Event)
};
class EventOther : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventOther, Event)
};

std::vector<int> g_received;

struct Listener : IEventListener
{
    explicit Listener(int id) : id(id) {}
    void onEvent(Event*) override
    {
        g_received.push_back(id);
        if (manager && unregisterClass)
            manager->unregisterEvent(unregisterClass, unregisterWhom);
    }
    int id;
    EventManager* manager = nullptr;
    u32 unregisterClass = 0;
    IEventListener* unregisterWhom = nullptr;
};

TEST(EventIdentity, EventClassIds)
{
    EXPECT_EQ(Event::GetClassCRCStatic(), 0x2E0A36E9u);
    EventChild child;
    EXPECT_TRUE(child.IsClassCRC(Event::GetClassCRCStatic()));
    EXPECT_TRUE(child.IsClassCRC(EventChild::GetClassCRCStatic()));
    EXPECT_FALSE(child.IsClassCRC(EventOther::GetClassCRCStatic()));
    EXPECT_FALSE(child.isNetworkedEventClass());
    EXPECT_EQ(child.getActivator(), ObjectRef::InvalidRef);
    EXPECT_EQ(child.getSender(), ObjectRef::InvalidRef);
}

TEST(EventManager, BroadcastReachesListenersOfTheClassAndItsBasesInRegistrationOrder)
{
    EventManager manager;
    Listener a(1), b(2), c(3);
    manager.registerEvent(EventChild::GetClassCRCStatic(), &a);
    manager.registerEvent(Event::GetClassCRCStatic(), &b);
    manager.registerEvent(EventChild::GetClassCRCStatic(), &c);
    manager.registerEvent(EventChild::GetClassCRCStatic(), &a); // held once
    manager.registerEvent(EventOther::GetClassCRCStatic(), &a);
    manager.registerEvent(EventOther::GetClassCRCStatic(), nullptr);
    ASSERT_EQ(manager.getRegisteredEventCount(), 3u);

    g_received.clear();
    EventChild child;
    manager.broadcastEvent(&child);
    // The entry registered first (the child class) comes first, then the base.
    EXPECT_EQ(g_received, (std::vector<int>{1, 3, 2}));

    g_received.clear();
    EventOther other; // null listeners are skipped
    manager.broadcastEvent(&other);
    EXPECT_EQ(g_received, (std::vector<int>{2, 1}));

    // Unregistering keeps the order of the others and the entry itself.
    manager.unregisterEvent(EventChild::GetClassCRCStatic(), &a);
    manager.unregisterEvent(EventChild::GetClassCRCStatic(), &c);
    manager.unregisterEvent(0x12345678u, &c); // unknown: nothing
    EXPECT_EQ(manager.getRegisteredEventCount(), 3u);
    EXPECT_EQ(manager.getRegisteredEvent(0).listeners.size(), 0u);
    g_received.clear();
    manager.broadcastEvent(&child);
    EXPECT_EQ(g_received, (std::vector<int>{2}));
}

TEST(EventManager, ListenersRemovedDuringABroadcastAreNotCalled)
{
    EventManager manager;
    Listener a(1), b(2), c(3);
    // a removes c when called; then b removes itself.
    a.manager = &manager;
    a.unregisterClass = EventChild::GetClassCRCStatic();
    a.unregisterWhom = &c;
    b.manager = &manager;
    b.unregisterClass = EventChild::GetClassCRCStatic();
    b.unregisterWhom = &b;
    manager.registerEvent(EventChild::GetClassCRCStatic(), &a);
    manager.registerEvent(EventChild::GetClassCRCStatic(), &b);
    manager.registerEvent(EventChild::GetClassCRCStatic(), &c);

    g_received.clear();
    EventChild child;
    manager.broadcastEvent(&child);
    EXPECT_EQ(g_received, (std::vector<int>{1, 2}));
    a.manager = nullptr;
    g_received.clear();
    manager.broadcastEvent(&child);
    EXPECT_EQ(g_received, (std::vector<int>{1}));
}

// ---- Metronome.

TEST(MetronomeManager, AdvancesFromTheFrameTime)
{
    MetronomeManager manager;
    const Metronome& m = manager.getMetronome(MetronomeType_Default);
    EXPECT_EQ(m.m_barDuration, 2.0f); // (120, 4, 4)
    EXPECT_EQ(m.m_beatDuration, 0.5f);
    EXPECT_TRUE(manager.isPaused(MetronomeType_Default));
    manager.updateFromDT(1.0f, MetronomeType_Default); // stopped: nothing
    EXPECT_EQ(m.m_totalTime, 0.0f);

    manager.start(MetronomeType_Default);
    manager.updateFromDT(2.5f, MetronomeType_Default);
    EXPECT_EQ(m.m_barCount, 1u);
    EXPECT_EQ(m.m_barInPart, 1u);
    EXPECT_FLOAT_EQ(m.m_timeInBar, 0.5f);
    EXPECT_FLOAT_EQ(m.m_barProgress, 0.25f);

    // However many bars pass, one is counted.
    MetronomeManager second;
    second.start(MetronomeType_Default);
    second.updateFromDT(5.0f, MetronomeType_Default);
    EXPECT_EQ(second.getMetronome(MetronomeType_Default).m_barCount, 1u);
    EXPECT_FLOAT_EQ(second.getMetronome(MetronomeType_Default).m_timeInBar, 1.0f);

    // The fifth bar of a four-bar part is bar 0 of the next part.
    for (int i = 0; i < 3; ++i)
        manager.updateFromDT(2.0f, MetronomeType_Default);
    EXPECT_EQ(m.m_barCount, 4u);
    EXPECT_EQ(m.m_barInPart, 0u);

    // Paused metronomes keep their counters; the others are independent.
    manager.pause(MetronomeType_Default);
    manager.updateFromDT(2.0f, MetronomeType_Default);
    EXPECT_EQ(m.m_barCount, 4u);
    manager.resume(MetronomeType_Default);
    EXPECT_FALSE(manager.isPaused(MetronomeType_Default));
    EXPECT_TRUE(manager.isPaused(MetronomeType_1));
    EXPECT_TRUE(manager.isPaused(MetronomeType_Count));
    manager.updateFromDT(1.0f, MetronomeType_Count); // out of range: nothing

    // No bar length (0 beats or a zero tempo): times advance, no bar counts.
    manager.setTimeSignature(0, 4, 4, MetronomeType_2);
    manager.start(MetronomeType_2);
    manager.updateFromDT(3.0f, MetronomeType_2);
    EXPECT_EQ(manager.getMetronome(MetronomeType_2).m_barCount, 0u);
    EXPECT_EQ(manager.getMetronome(MetronomeType_2).m_totalTime, 3.0f);
    manager.reset(MetronomeType_2);
    EXPECT_TRUE(manager.isPaused(MetronomeType_2));
    EXPECT_EQ(manager.getMetronome(MetronomeType_2).m_totalTime, 0.0f);
}

// ---- Aliases, bundles, downloadable content, network services.

TEST_F(StringsFixture, AliasLookupIsCaseInsensitiveAndUnknownNamesGiveTheEmptyPath)
{
    AliasManager manager;
    EXPECT_EQ(TemplateSingleton<AliasManager>::getptr(), &manager);
    aliasSlot slot;
    slot.m_path = Path("config/gameconfig.isg");
    // Names are kept as given (the file holds them in lower case); lookups
    // lower-case the name asked for.
    manager.getContainer().setSlot(String8("gameconfig"), slot);
    EXPECT_TRUE(manager.getContainer().getPath(String8("GameConfig")) == Path("config/gameconfig.isg"));
    EXPECT_TRUE(manager.getContainer().getPath(String8("gameconfig")) == Path("config/gameconfig.isg"));
    EXPECT_TRUE(manager.getContainer().getPath(String8("rewardlist")).isEmpty());

    manager.loadDefault();
    EXPECT_TRUE(manager.getAliasFile() == Path("enginedata/common.alias8"));
    EXPECT_TRUE(manager.getContainer().getPath(String8("gameconfig")).isEmpty());
}

TEST_F(StringsFixture, BundleRegistrations)
{
    BundleManager bundles;
    EXPECT_FALSE(bundles.unregisterBundle(Path("fullLogic")));
    // No bundle file exists on disk for these names: nothing is registered.
    EXPECT_FALSE(bundles.registerBundle(Path("patch"), BundleType_Default, 4, nullptr, HddCachingPriority_None));
    EXPECT_FALSE(bundles.registerBundle(Path("bundle"), BundleType_Default, 1, "tag", HddCachingPriority_Normal));
    EXPECT_EQ(bundles.getBundleCount(), 0u);
    EXPECT_FALSE(bundles.isRegistered(Path("bundle")));
    EXPECT_EQ(bundles.fileOpen(Path("a.txt"), 0), nullptr);
}

} // namespace
