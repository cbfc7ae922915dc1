// The game's interface object from creation to deletion: the fixed orders of
// start-up, the per-frame calls, unloading and shutdown (as a trace of the
// steps it reports), the managers that exist in between, and start-up
// failing when a manager cannot be made.

#include "LogLineCapture.h"

#include "GameplayHooksScope.h"
#include "LKF/Basic/LKF_CameraControllerManager.h"
#include "LKF/Basic/LKF_EngineHooks.h"
#include "LKF/Basic/LKF_GameInterface.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameStatsManager.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_NIMBREL_Manager.h"
#include "LKF/Basic/LKF_Tracking.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/Mobile/LKF_PushLocalNotification_Manager.h"
#include "LKF/Mobile/LKF_iRate_Manager.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialGCManager.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "LKF/NPC/LKF_NPC_Manager.h"
#include "LKF/SignFeedback/SignFeedbackManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "LKF/gameplayEntryPoint.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionManager.h"
#include "QD2/gameplay_5/Misc/QD2_GameMaterialManager.h"

#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/EventManager.h"
#include "engine/hooks/GameSocialHooks.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/CheatManager.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/Managers/AIManager.h"
#include "gameplay/Managers/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Trace = std::vector<std::string>;

void recordStep(const char* step, void* trace)
{
    static_cast<Trace*>(trace)->push_back(step);
}

class GameInterfaceLifecycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The game's tables, which the program installs before the engine
        // starts.
        LKF_installEngineHooks();
        Singletons::m_this->m_eventManager = &m_events;
        gameplay::installLKFGameInterface();
        LKF_GameInterface::setStepObserver(&recordStep, &m_trace);
        m_game = static_cast<LKF_GameInterface*>(gameplay::createGameInterface());
        ASSERT_NE(m_game, nullptr);
    }
    void TearDown() override
    {
        LKF_GameInterface::setStepObserver(nullptr, nullptr);
        gameplay::setGameInterfaceCreator(nullptr);
        if (m_game != nullptr)
            m_game->end();
        CameraControllerManager::destroy();
        delete Singletons::m_this->m_cheatManager;
        Singletons::m_this->m_cheatManager = nullptr;
        delete Singletons::m_this->m_gameInterface;
        Singletons::m_this->setGameInterface(nullptr);
        Singletons::m_this->m_eventManager = nullptr;
    }

    // The steps recorded since the last call.
    Trace take()
    {
        Trace steps;
        steps.swap(m_trace);
        return steps;
    }

    ZOR::Test::GameplayHooksScope m_hooks;
    EventManager m_events;
    Trace m_trace;
    LKF_GameInterface* m_game = nullptr;
};

// Every instance pointer that end clears.
struct InstancePointer
{
    const char* name;
    const void* (*get)();
};
const InstancePointer k_instances[] = {
    {"sign feedback", [] { return (const void*)SignFeedbackManager::s_instance; }},
    {"game manager", [] { return (const void*)GameManager::s_instance; }},
    {"characters", [] { return (const void*)LKF_NPC_Manager::s_instance; }},
    {"game data", [] { return (const void*)GameDataManager::s_instance; }},
    {"statistics", [] { return (const void*)LKF_GameStatsManager::m_singleton; }},
    {"statistics singleton", [] { return (const void*)GameStatsManager::getptr(); }},
    {"tracker", [] { return (const void*)LKF_Tracking::getptr(); }},
    {"game materials", [] { return (const void*)GameMaterialManager::s_instance; }},
    {"AI", [] { return (const void*)AIManager::s_instance; }},
    {"interactions", [] { return (const void*)InteractionManager::s_instance; }},
    {"clues", [] { return (const void*)LKF_ClueManager::s_instance; }},
    {"diaries", [] { return (const void*)LKF_CharDiaManager::s_instance; }},
    {"encyclopaedia", [] { return (const void*)LKF_WikiManager::s_instance; }},
    {"online account", [] { return (const void*)LKF_NIMBREL_Manager::s_instance; }},
    {"dig regions", [] { return (const void*)QD2_DigRegionManager::getptr(); }},
    {"rating", [] { return (const void*)LKF_iRate_Manager::s_instance; }},
    {"social network", [] { return (const void*)LKF_SocialFBManager::s_instance; }},
    {"game centre", [] { return (const void*)LKF_SocialGCManager::s_instance; }},
    {"short messages", [] { return (const void*)LKF_SocialTWManager::s_instance; }},
    {"local notifications", [] { return (const void*)LKF_PushLocalNotification_Manager::s_instance; }},
};

TEST_F(GameInterfaceLifecycle, StartUpFrameUnloadAndEndRunInTheirFixedOrders)
{
    ASSERT_TRUE(m_game->init());
    const Trace expectedInit = {
        "GameInterface::init",
        // Inside the engine's start-up: the factories, the game's player
        // identity ahead of the engine's classes.
        "register LKF_PlayerIDInfo",
        "GameInterface::initFactories",
        "fillActorComponentFactory",
        "fillTemplateComponentsFactory",
        "fillEventFactory",
        "fillGameScreensFactory",
        "LKF_GameManager::create",
        "GameManager::loadTemplate",
        "LKF_ClueManager::create",
        "LKF_WikiManager::create",
        "LKF_CharDiaManager::create",
        "LKF_NIMBREL_Manager::create",
        "LKF_GameDataManager::create",
        "LKF_GameStatsManager::create",
        "LKF_iRate_Manager::create",
        "LKF_SocialFBManager::create",
        "LKF_SocialGCManager::create",
        "LKF_SocialTWManager::create",
        "LKF_PushLocalNotification_Manager::create",
        "new LKF_Tracking",
        "new QD2_DigRegionManager",
        "LKF_GameStatsManager::init",
        "LKF_GameDataManager::init",
        "LKF_GameManager::init",
        "LKF_SocialFBManager::init",
        "LKF_SocialGCManager::init",
        "SignFeedbackManager::create",
        "LKF_NPC_Manager::createSingleton",
        "AIManager::create",
        "CameraControllerManager::create<LKF_CameraControllerManager>",
        "QD2_GameMaterialManager::create",
        "InteractionManager::createSingleton",
        "LKF_Tracking::init",
        "SignFeedbackManager::init",
    };
    EXPECT_EQ(take(), expectedInit);

    // Every manager exists and has started.
    for (const InstancePointer& instance : k_instances)
        EXPECT_NE(instance.get(), nullptr) << instance.name;
    EXPECT_EQ(GameStatsManager::getptr(), LKF_GameStatsManager::m_singleton);
    EXPECT_TRUE(LKF_GameStatsManager::m_singleton->isInitialized());
    EXPECT_TRUE(GameManager::s_instance->isInitDone());
    EXPECT_TRUE(LKF_SocialFBManager::s_instance->isInitialized());
    EXPECT_TRUE(LKF_SocialGCManager::s_instance->isInitialized());
    EXPECT_TRUE(LKF_Tracking::getptr()->isListening());
    EXPECT_TRUE(SignFeedbackManager::s_instance->isListening());
    EXPECT_EQ(InteractionManager::m_mainCharacter, nullptr);
    EXPECT_FALSE(InteractionManager::m_listenerAdded);
    // The game's camera-controller manager replaced the engine's under id 1.
    ASSERT_EQ(CameraControllerManager::getManagerCount(), 1u);
    CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1);
    ASSERT_NE(cameras, nullptr);
    EXPECT_NE(dynamic_cast<LKF_CameraControllerManager*>(cameras), nullptr);
    // The game's material manager answers for materials.
    EXPECT_NE(dynamic_cast<QD2_GameMaterialManager*>(GameMaterialManager::s_instance), nullptr);
    // The game's player identity before the engine's.
    const ObjectFactory* playerIds = m_game->getFactory(GameInterface::Factory_PlayerIdInfo);
    ASSERT_GE(playerIds->getClassCount(), 2u);
    EXPECT_STREQ(playerIds->getClassList()[0].m_className, "LKF_PlayerIDInfo");
    EXPECT_STREQ(playerIds->getClassList()[playerIds->getClassCount() - 1].m_className, "PlayerIDInfo");
    ASSERT_NE(m_game->getGenericDetectConditionersFactory(), nullptr);
    EXPECT_STREQ(m_game->getGenericDetectConditionersFactory()->getName().cStr(), "GenericDetectConditioners");

    m_game->preWorldUpdate(0.25f);
    m_game->postWorldUpdate(0.25f);
    m_game->unloadGameResources();
    const Trace expectedFrame = {
        "GameInterface::preWorldUpdate",
        "SignFeedbackManager::update",
        "InteractionManager::update",
        "GameInterface::postWorldUpdate",
        "LKF_GameStatsManager::update",
        "GameInterface::unloadGameResources",
        "SignFeedbackManager::unloadGameResources",
    };
    EXPECT_EQ(take(), expectedFrame);
    EXPECT_TRUE(SignFeedbackManager::s_instance->getItems().empty());

    m_game->end();
    const Trace expectedEnd = {
        "GameInterface::end",
        "SignFeedbackManager::destroy",
        "delete game manager",
        "LKF_NPC_Manager::destroy",
        "delete game-data manager",
        "delete statistics manager",
        "delete tracker",
        "GameMaterialManager::destroy",
        "AIManager::destroy",
        "InteractionManager::destroy",
        "delete clue, diary and encyclopaedia managers",
        "LKF_NIMBREL_Manager::destroy",
        "delete dig-region manager",
        "delete rating and social managers",
        "delete local-notification manager",
    };
    EXPECT_EQ(take(), expectedEnd);
    for (const InstancePointer& instance : k_instances)
        EXPECT_EQ(instance.get(), nullptr) << instance.name;
    // The local-notification manager was destroyed through its destructor:
    // the system adapter's steps reach no manager any more.
    EXPECT_EQ(LKF_PushLocalNotification_Manager::s_instance, nullptr);
    ASSERT_NE(gameSocialHooks().addHistoricalFacts, nullptr);
    gameSocialHooks().addHistoricalFacts();
    gameSocialHooks().cancelAllLocalNotifications();
    // Nobody listens any more.
    LKF_EventPlayerDeath death;
    m_events.broadcastEvent(&death);
    // The engine owns the camera-controller managers: they stay.
    EXPECT_EQ(CameraControllerManager::getManagerCount(), 1u);
    m_game = nullptr;
}

TEST_F(GameInterfaceLifecycle, ManagersListenToTheirEventsFromInitToEnd)
{
    ASSERT_TRUE(m_game->init());
    LKF_Tracking* tracking = LKF_Tracking::getptr();
    LKF_EventStartSequence start;
    LKF_EventPlayerDeath death;
    LKF_EventPauseSequence pause;
    m_events.broadcastEvent(&start);
    m_events.broadcastEvent(&death);
    m_events.broadcastEvent(&death);
    EXPECT_TRUE(tracking->isClockRunning());
    EXPECT_EQ(tracking->getDeathCount(), 2u);
    m_events.broadcastEvent(&pause);
    EXPECT_FALSE(tracking->isClockRunning());

    LKF_EventPlaySignFeedback sign;
    sign.setSender(ObjectRef(7));
    sign.setSignIndex(3);
    m_events.broadcastEvent(&sign);
    // Without the aliased template there are no sign kinds: the request is
    // heard and ignored.
    EXPECT_TRUE(SignFeedbackManager::s_instance->isListening());
    EXPECT_TRUE(SignFeedbackManager::s_instance->getItems().empty());
    m_game->unloadGameResources();
    EXPECT_EQ(SignFeedbackManager::s_instance->getSpawnerCount(), 0u);
}

// Fails the first allocation of one size in one category.
u64 g_failSize = 0;
MemoryId::ZOR_ALLOCATOR_IDS g_failCategory = MemoryId::mId_System;
// Allocations of that size and category let through before the failing one
// (an earlier object of the same size).
u32 g_failSkip = 0;

void* failOneAllocation(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
{
    if (size == g_failSize && category == g_failCategory && g_failSkip > 0)
        --g_failSkip;
    else if (size == g_failSize && category == g_failCategory)
    {
        g_failSize = 0;
        return nullptr;
    }
    return Memory::defaultMallocCategory(size, category);
}

TEST_F(GameInterfaceLifecycle, StartUpStopsNamingAManagerThatCannotBeMade)
{
    struct Case
    {
        u64 size;
        MemoryId::ZOR_ALLOCATOR_IDS category;
        const char* name;
    };
    const Case cases[] = {
        {sizeof(LKF_GameManager), MemoryId::mId_Blackboard, "game manager"},
        {sizeof(LKF_GameStatsManager), MemoryId::mId_Blackboard, "statistics manager"},
        {sizeof(QD2_DigRegionManager), MemoryId::mId_Blackboard, "dig-region manager"},
        {sizeof(InteractionManager), MemoryId::mId_System, "interaction manager"},
        {sizeof(LKF_CameraControllerManager), MemoryId::mId_Blackboard, "camera-controller manager"},
    };
    bool first = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!first)
        {
            m_game = static_cast<LKF_GameInterface*>(gameplay::createGameInterface());
            ASSERT_NE(m_game, nullptr);
        }
        first = false;
        std::vector<std::string> lines; // the error lines of the start-up
        bool started = false;
        {
            ZOR::Test::LogLineCapture log(lines);
            g_failSize = c.size;
            g_failCategory = c.category;
            // The cheat, encyclopaedia and social managers, made earlier in the
            // same category, may share the interaction manager's size.
            g_failSkip = 0;
            if (c.size == sizeof(InteractionManager))
                for (u64 earlier : {sizeof(CheatManager), sizeof(LKF_WikiManager), sizeof(LKF_SocialFBManager),
                                    sizeof(LKF_SocialTWManager)})
                    g_failSkip += earlier == sizeof(InteractionManager) ? 1u : 0u;
            Memory::m_mallocCategoryFunction = &failOneAllocation;
            started = m_game->init();
            Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
        }
        EXPECT_FALSE(started);
        bool named = false;
        for (const std::string& line : lines)
            named = named || line.find(c.name) != std::string::npos;
        EXPECT_TRUE(named);
        // Shutdown takes down whatever start-up made.
        m_game->end();
        for (const InstancePointer& instance : k_instances)
            EXPECT_EQ(instance.get(), nullptr) << instance.name;
        CameraControllerManager::destroy();
        delete Singletons::m_this->m_cheatManager;
        Singletons::m_this->m_cheatManager = nullptr;
        delete m_game;
        Singletons::m_this->setGameInterface(nullptr);
        m_game = nullptr;
    }
}

// The game's creation stores its manager; constructing one stores nothing.
TEST(LKF_GameManager, CreationStoresTheManagerTheConstructorDoesNot)
{
    ASSERT_EQ(GameManager::s_instance, nullptr);
    String8::createThreadsData();
    {
        LKF_GameManager constructed;
        EXPECT_EQ(GameManager::s_instance, nullptr);
    }
    LKF_GameManager::create();
    ASSERT_NE(GameManager::s_instance, nullptr);
    EXPECT_EQ(GameManager::s_instance, LKF_GameManager::getInstance());
    delete GameManager::s_instance;
    EXPECT_EQ(GameManager::s_instance, nullptr);
    EXPECT_EQ(LKF_GameManager::getInstance(), nullptr);
    String8::deleteThreadsData();
}

TEST(GameMaterialManager, TheGameManagerIsDestroyedThroughTheBase)
{
    struct Watched : QD2_GameMaterialManager
    {
        explicit Watched(bool& destroyed) : m_destroyed(destroyed) {}
        ~Watched() override { m_destroyed = true; }
        bool& m_destroyed;
    };
    bool destroyed = false;
    GameMaterialManager::s_instance = new Watched(destroyed);
    GameMaterialManager::destroy();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(GameMaterialManager::s_instance, nullptr);
}
} // namespace
} // namespace ZOR
