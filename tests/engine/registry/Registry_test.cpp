#include "AlignedBlockWatch.h"
#include "LogLineCapture.h"

#include "NullAudioMiddleware.h"
#include "core/file/FileServer.h"
#include "core/memory/Memory.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/ThreadManager.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/display/View.h"
#include "engine/file/DlcManager.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"

#include <gtest/gtest.h>

#include "EngineHooksScope.h"
#include "engine/hooks/RegistryPlatformHooks.h"
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
struct FakeThreadManager : ThreadManager
{
    FakeThreadManager() { _instance = this; }
    void dumpThreadsActivity() override {}
    void unregisterThread(Thread*) override {}
    Thread* createThread(Thread::ThreadFunction, void*, const ThreadSettings&) override { return nullptr; }
    void CheckActiveThreads() override {}
};

ThreadManager* createFakeThreadManager()
{
    return Singletons::newAdapter<FakeThreadManager>();
}

// What the fake adapters saw, in order.
std::vector<std::string> g_calls;

struct FakeGFXAdapter : GFXAdapter
{
    bool init() override { return true; }
    const char* getRenderName() override { return "fake"; }
    void setVertexShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void setPixelShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void drawViewFrame(ZOR::View&) override {}
    void destroyResources() override { g_calls.push_back("gfx.destroyResources"); }
    void destroy() override { g_calls.push_back("gfx.destroy"); }
};

struct FakeAudio : NullAudioMiddleware
{
    void destroy() override { g_calls.push_back("audio.destroy"); }
    void fastDestroy() override { g_calls.push_back("audio.fastDestroy"); }
    bool isRunning() const override { return true; }
};

struct FakeNetworkServices : NetworkServices
{
    void terminate() override
    {
        g_calls.push_back("network.terminate");
        NetworkServices::terminate();
    }
};

struct FakeSystemAdapter : SystemAdapter
{
    String8 userName() const override { return String8("user"); }
    String8 dateTime() const override { return String8("now"); }
    f64 getElapsedTime() override { return elapsed; }
    f64 elapsed = 0.0;
};

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        RegistryPlatformHooks hooks;
        hooks.createThreadManager = &createFakeThreadManager;
        setRegistryPlatformHooks(hooks);
        String8::createThreadsData();
        m_log.emplace();
    }
    void TearDown() override
    {
        m_log.reset();
        Singletons::get().destroy();
        Scheduler::destroySingleton();
    }

    ZOR::Test::EngineHooksScope m_engineHooks;
    std::optional<ZOR::Test::LogLineCapture> m_log;

    // The registry's lines, each from after its "Singletons: ".
    std::vector<std::string> registryLines() const
    {
        static const char marker[] = "Singletons: ";
        std::vector<std::string> out;
        for (const std::string& line : m_log->lineList())
        {
            const size_t at = line.find(marker);
            if (at != std::string::npos)
                out.push_back(line.substr(at + sizeof(marker) - 1));
        }
        return out;
    }

    std::vector<std::string> prefixed(const char* prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& line : registryLines())
        {
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line.substr(std::strlen(prefix)));
        }
        return out;
    }
};

TEST_F(RegistryTest, InitCreatesTheManagersInTheirOrder)
{
    Singletons& registry = Singletons::get();
    ASSERT_FALSE(registry.isInitialized());
    Singletons::init();
    EXPECT_TRUE(registry.isInitialized());

    const std::vector<std::string> expected = {
        "Scheduler",      "ThreadManager",       "IdServer",         "EventManager",  "PhysWorld",
        "View main",      "BaseObjectFactory",   "XMLConfig",        "FileServer",    "DlcManagerMobile",
        "AnimManager",    "ActorsManager",       "TemplateDatabase", "BundleManager", "UIMenuManager",
        "UITextManager",  "ContextIconsManager", "WorldManager",     "RewardManager", "AliasManager",
        "UVAtlasManager", "LocalisationManager", "ZInputManager",    "MetaPreres",
    };
    EXPECT_EQ(prefixed("created "), expected);

    // The platform's thread manager came from the registered hook.
    ASSERT_NE(registry.m_threadManager, nullptr);
    EXPECT_EQ(TemplateSingleton<ThreadManager>::getptr(), registry.m_threadManager);
    // The main view has a camera and is the main and the current view.
    ASSERT_NE(View::m_mainView, nullptr);
    EXPECT_EQ(View::m_currentView, View::m_mainView);
    EXPECT_NE(View::m_mainView->getCamera(), nullptr);
    EXPECT_EQ(View::m_mainView->getMaskId(), 2);
    // Singleton instances and fresh states.
    EXPECT_EQ(TemplateSingleton<IdServer>::getptr(), registry.m_idServer);
    EXPECT_EQ(TemplateSingleton<FileServer>::getptr(), registry.m_fileServer);
    EXPECT_EQ(TemplateSingleton<AliasManager>::getptr(), registry.m_aliasManager);
    EXPECT_TRUE(registry.m_aliasManager->getAliasFile().isEmpty());
    EXPECT_EQ(registry.m_aliasManager->getContainer().size(), 0u);
    // Slots of the gameplay layer stay null without its hooks; the cheat
    // manager is set to null; adapters and framework managers are not made here.
    EXPECT_EQ(registry.m_stimsManager, nullptr);
    EXPECT_EQ(registry.m_sceneConfigManager, nullptr);
    EXPECT_EQ(registry.m_cheatManager, nullptr);
    EXPECT_EQ(registry.m_gfxAdapter, nullptr);
    EXPECT_EQ(registry.m_metronomeManager, nullptr);
    EXPECT_EQ(registry.m_resourceManager, nullptr);

    // A second init changes nothing.
    IdServer* idServer = registry.m_idServer;
    m_log->clear();
    Singletons::init();
    EXPECT_EQ(registry.m_idServer, idServer);
    EXPECT_TRUE(registryLines().empty());
}

TEST_F(RegistryTest, DestroyDeletesEverythingInItsOrderAndOnlyOnce)
{
    Singletons& registry = Singletons::get();
    ZOR::Test::AlignedBlockWatch blocks;
    Singletons::init();
    // What the init factory, the framework and the game add.
    registry.m_gfxAdapter = Singletons::newAdapter<FakeGFXAdapter>();
    registry.m_audioAdapter = Singletons::newAdapter<FakeAudio>();
    registry.m_networkServices = Singletons::newAdapter<FakeNetworkServices>();
    registry.m_networkServices->initialize(1, 4, false, 4, online::ConfigurationType_Default, false);
    registry.m_metronomeManager = new (MemoryId::mId_System) MetronomeManager();
    registry.m_resourceManager = new (MemoryId::mId_System) ResourceManager();
    registry.m_systemAdapter = Singletons::newAdapter<FakeSystemAdapter>();
    // The adapters' blocks, which must go back through the aligned release.
    const void* adapters[] = {
        dynamic_cast<const void*>(registry.m_threadManager), dynamic_cast<const void*>(registry.m_gfxAdapter),
        dynamic_cast<const void*>(registry.m_audioAdapter),  dynamic_cast<const void*>(registry.m_networkServices),
        dynamic_cast<const void*>(registry.m_systemAdapter),
    };
    // An object of the game without a deletion hook is left to the game.
    int gameInterfaceStandIn = 0;
    registry.m_gameInterface = reinterpret_cast<GameInterface*>(&gameInterfaceStandIn);
    m_log->clear();

    registry.preDestroy();
    EXPECT_TRUE(registry.isInitialized());
    registry.destroy();
    EXPECT_FALSE(registry.isInitialized());

    const std::vector<std::string> expected = {
        "WorldManager",
        "BaseObjectFactory",
        "MetronomeManager",
        "ActorsManager",
        "RewardManager",
        "NetworkServices",
        "AnimManager",
        "UIMenuManager",
        "UITextManager",
        "ContextIconsManager",
        "PhysWorld",
        "CameraControllerManagers",
        "EventManager",
        "Views",
        "ParticleGeneratorPool",
        "GFXAdapterResources",
        "ResourceManager",
        "Adapter_AudioMiddleware",
        "GFXAdapter",
        "DlcManager",
        "IdServer",
        "BundleManager",
        "SystemAdapter",
        "ThreadManager",
        "AliasManager",
        "UVAtlasManager",
        "LocalisationManager",
        "ZInputManager",
        "TemplateDatabase",
        "FileServer",
        "XMLConfig",
        "MetaPreres",
        "String8ThreadsData",
    };
    EXPECT_EQ(prefixed("destroyed "), expected);
    const std::vector<std::string> calls = {"network.terminate", "gfx.destroyResources", "audio.destroy",
                                            "gfx.destroy"};
    EXPECT_EQ(g_calls, calls);
    for (const void* adapter : adapters)
    {
        const ZOR::Test::AlignedBlockWatch::Block* block = ZOR::Test::AlignedBlockWatch::find(adapter);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->state, ZOR::Test::AlignedBlockWatch::State::AlignedRelease);
    }

    // Every slot is null and every instance forgotten.
    EXPECT_EQ(registry.m_worldManager, nullptr);
    EXPECT_EQ(registry.m_gameInterface, nullptr);
    EXPECT_EQ(registry.m_metaPreres, nullptr);
    EXPECT_EQ(View::m_mainView, nullptr);
    EXPECT_EQ(TemplateSingleton<ThreadManager>::getptr(), nullptr);
    EXPECT_EQ(TemplateSingleton<SystemAdapter>::getptr(), nullptr);
    EXPECT_FALSE(String8::threadsDataExist());
    // The scheduler is the framework's to destroy afterwards.
    EXPECT_NE(Scheduler::getSingleton(), nullptr);

    // A second destroy does nothing.
    m_log->clear();
    g_calls.clear();
    registry.destroy();
    EXPECT_TRUE(registryLines().empty());
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(RegistryTest, FastDestroyReleasesOnlyWhatMustGoAndDestroyThenDoesNothing)
{
    Singletons& registry = Singletons::get();
    Singletons::init();
    registry.m_audioAdapter = Singletons::newAdapter<FakeAudio>();
    registry.m_networkServices = Singletons::newAdapter<FakeNetworkServices>();
    registry.m_networkServices->initialize(1, 4, false, 4, online::ConfigurationType_Default, false);
    WorldManager* worldManager = registry.m_worldManager;
    m_log->clear();

    registry.fastDestroy();
    EXPECT_FALSE(registry.isInitialized());
    const std::vector<std::string> calls = {"audio.fastDestroy", "network.terminate"};
    EXPECT_EQ(g_calls, calls);
    EXPECT_TRUE(prefixed("destroyed ").empty());
    EXPECT_EQ(registry.m_worldManager, worldManager);

    registry.destroy();
    registry.fastDestroy();
    EXPECT_EQ(g_calls, calls);
    EXPECT_TRUE(prefixed("destroyed ").empty());

    // Initialising again keeps the objects the fast destroy kept (nothing is
    // made twice), so the normal destroy can release them.
    m_log->clear();
    Singletons::init();
    EXPECT_EQ(registry.m_worldManager, worldManager);
    EXPECT_TRUE(prefixed("created ").empty());
}

TEST(RegistryValues, ProgramStartValues)
{
    constexpr Singletons fresh;
    EXPECT_FALSE(fresh.m_initialized);
    EXPECT_EQ(fresh.m_totalLogicTime, 0.0f);
    EXPECT_EQ(fresh.m_appLoopFPS, 60.0f);
    EXPECT_EQ(fresh.m_logicFPS, 60.0f);
    EXPECT_EQ(fresh.m_appLoopDT, 1.0f / 60.0f);
    EXPECT_EQ(fresh.m_logicDT, 1.0f / 60.0f);
    EXPECT_EQ(fresh.m_fixedDT, 0.0f);
    EXPECT_TRUE(fresh.m_useFixedDT);
    EXPECT_EQ(fresh.m_referenceFrameTime, 0.0f);
    EXPECT_EQ(fresh.m_frameNumber, 0u);
    EXPECT_EQ(fresh.m_secondFrameCounter, 0);
    EXPECT_EQ(fresh.m_startCounter, 0);
    EXPECT_EQ(fresh.m_frameTimeStamp.date, 0u);
    static_assert(sizeof(fresh.m_frameTimeStamp) == 16, "the frame time stamp is the 16-byte Time");
    static_assert(sizeof(fresh.m_startCounter) == 8 && static_cast<decltype(fresh.m_startCounter)>(-1) < 0,
                  "the start counter is signed 64-bit");
}

TEST(RegistryValues, FrameCountersAndRates)
{
    Singletons registry;
    registry.advanceFrameCounters();
    registry.advanceFrameCounters();
    EXPECT_EQ(registry.m_frameNumber, 2u);
    EXPECT_EQ(registry.m_secondFrameCounter, 2);
    // The second counter holds still at -1; the frame number goes on.
    registry.m_secondFrameCounter = -1;
    registry.advanceFrameCounters();
    EXPECT_EQ(registry.m_secondFrameCounter, -1);
    EXPECT_EQ(registry.m_frameNumber, 3u);
    // The frame number wraps as a u32.
    registry.m_frameNumber = 0xFFFFFFFFu;
    registry.advanceFrameCounters();
    EXPECT_EQ(registry.m_frameNumber, 0u);

    registry.setAppLoopFPS(30.0f);
    EXPECT_EQ(registry.m_appLoopFPS, 30.0f);
    EXPECT_EQ(registry.m_appLoopDT, 1.0f / 30.0f);
    registry.setLogicFPS(50.0f);
    EXPECT_EQ(registry.m_logicFPS, 50.0f);
    EXPECT_EQ(registry.m_logicDT, 1.0f / 50.0f);
    EXPECT_EQ(registry.m_fixedDT, 1.0f / 50.0f);
    registry.setUseFixDt(false);
    EXPECT_FALSE(registry.m_useFixedDT);
}

TEST(RegistryValues, ComputeLogicDT)
{
    Singletons registry;
    // The fixed step is 0 until setLogicFPS.
    registry.computeLogicDT();
    EXPECT_EQ(registry.m_logicDT, 0.0f);

    // Fixed step off without a system adapter: the fixed step.
    registry.setLogicFPS(60.0f);
    registry.setUseFixDt(false);
    registry.m_logicDT = 5.0f;
    registry.computeLogicDT();
    EXPECT_EQ(registry.m_logicDT, 1.0f / 60.0f);

    String8::createThreadsData();
    {
        FakeSystemAdapter system;
        registry.m_systemAdapter = &system;
        registry.m_referenceFrameTime = 1.0f / 30.0f;
        struct Case
        {
            f64 elapsed;
            f32 expected;
        };
        const Case cases[] = {
            {0.2, 1.0f / 30.0f}, // above 4 reference frames: the reference frame time
            {0.1, 0.1f},         // below: the measured time
            {4.0 / 30.0, static_cast<f32>(4.0 / 30.0)},
        };
        for (const Case& c : cases)
        {
            system.elapsed = c.elapsed;
            registry.computeLogicDT();
            EXPECT_FLOAT_EQ(registry.m_logicDT, c.expected) << c.elapsed;
        }
        // The fixed step on ignores the measured time.
        registry.setUseFixDt(true);
        registry.computeLogicDT();
        EXPECT_EQ(registry.m_logicDT, 1.0f / 60.0f);
        registry.m_systemAdapter = nullptr;
    }
    String8::deleteThreadsData();
}
} // namespace
