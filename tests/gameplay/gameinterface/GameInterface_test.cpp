// The game-interface creator hook: the framework reaches the game only through
// it; the created interface gets its factories and lands in the registry.

#include "LogLineCapture.h"

#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/BTs/BTDecider.h"
#include "gameplay/AI/BTs/BTDelay.h"
#include "gameplay/AI/BTs/BTSequence.h"
#include "gameplay/AI/BTs/BTTimer.h"
#include "gameplay/CheatManager.h"
#include "gameplay/GameInterface.h"
#include "gameplay/Managers/AIManager.h"
#include "gameplay/Managers/GameManager.h"

#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/components/AfterFxComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/blendTree/AnimTree/AnimTreeResult.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeNodePlayAnim.h"
#include "engine/blendTree/BlendTreeFactories.h"
#include "engine/blendTree/BlendTreeNodeRegistration.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/ActorComponentHooks.h"
#include "engine/hooks/LinkComponentHooks.h"
#include "engine/singleton/Singletons.h"
#include "engine/taskmanager/TaskManager.h"
#include "gameplay/DRCInteractManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
class GameInterfaceForTest : public GameInterface
{
public:
    void createOnline() override { ++m_onlineCreated; }
    int m_onlineCreated = 0;
};

int g_created = 0;

GameInterface* createTestInterface()
{
    ++g_created;
    return new GameInterfaceForTest();
}

class GameInterfaceTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        gameplay::setGameInterfaceCreator(nullptr);
        if (Singletons::m_this->m_gameInterface != nullptr && Singletons::m_this->m_gameInterface->isInitialized())
            Singletons::m_this->m_gameInterface->end();
        delete Singletons::m_this->m_cheatManager;
        Singletons::m_this->m_cheatManager = nullptr;
        delete Singletons::m_this->m_gameInterface;
        Singletons::m_this->setGameInterface(nullptr);
    }
};

TEST_F(GameInterfaceTest, RegisteredCreatorMakesTheInterfaceStoredInTheRegistry)
{
    g_created = 0; // a repeated run counts from none
    gameplay::setGameInterfaceCreator(&createTestInterface);
    GameInterface* created = gameplay::createGameInterface();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(g_created, 1);
    EXPECT_EQ(Singletons::m_this->m_gameInterface, created);
    EXPECT_TRUE(created->init());
    EXPECT_EQ(AIManager::s_instance, nullptr) << "a registered game makes its own AI manager";
    ASSERT_NE(created->getEventsFactory(), nullptr);
    ASSERT_NE(created->getComponentsFactory(), nullptr);
    ObjectFactory* events = created->getEventsFactory();
    created->initFactories(); // once only
    EXPECT_EQ(created->getEventsFactory(), events);
    // The engine's events and the gameplay events its components listen for
    // (an actor refuses listeners for classes the factory does not know).
    for (u32 classId : {EventTrigger::GetClassCRCStatic(), EventShow::GetClassCRCStatic(),
                        EventQueryPhysicsData::GetClassCRCStatic()})
        EXPECT_NE(events->getClassInfo(classId), nullptr) << std::hex << classId;
    // The audio classes: events, the sound components and their templates.
    EXPECT_NE(events->getClassInfo(classIdOf("EventPlayWwiseEvent")), nullptr);
    EXPECT_NE(created->getComponentsFactory()->getClassInfo(classIdOf("SoundComponent")), nullptr);
    EXPECT_NE(created->getComponentsFactory()->getClassInfo(classIdOf("WwiseEnvironmentComponent")), nullptr);
    EXPECT_NE(created->getComponentTemplatesFactory()->getClassInfo(classIdOf("MusicComponent_Template")), nullptr);
    // The engine's hooks onto this layer: the link component's children and
    // the alpha setters the after-effect component fades linked actors with.
    EXPECT_NE(linkComponentHooks().getChildCount, nullptr);
    EXPECT_NE(linkComponentHooks().getChildPath, nullptr);
    EXPECT_EQ(actorComponentHooks().setAlpha, &AIUtils::setAlpha);
    EXPECT_EQ(actorComponentHooks().setRadialAlpha, &AIUtils::setRadialAlpha);

    created->createOnline();
    EXPECT_EQ(static_cast<GameInterfaceForTest*>(created)->m_onlineCreated, 1);
}

TEST_F(GameInterfaceTest, BlendTreeNodeRegistriesAreHandedToTheEngine)
{
    GameInterface* created = gameplay::createGameInterface();
    ASSERT_NE(created, nullptr);
    created->initFactories();
    const BlendTreeFactories& factories = getBlendTreeFactories();
    struct Case
    {
        ObjectFactory* engine;
        ObjectFactory* own;
        const char* name;
    };
    const Case cases[] = {
        {factories.m_animTreeNode, created->getAnimTreeNodeFactory(), "AnimTreeNode"},
        {factories.m_animTreeNodeInstance, created->getAnimTreeNodeInstanceFactory(), "AnimTreeNodeInstance"},
        {factories.m_animation3DTreeNode, created->getAnimation3DTreeNodeFactory(), "Animation3DTreeNode"},
        {factories.m_animation3DTreeNodeInstance, created->getAnimation3DTreeNodeInstanceFactory(),
         "Animation3DTreeNodeInstance"},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(c.own, nullptr) << c.name;
        EXPECT_EQ(c.engine, c.own) << c.name;
        EXPECT_STREQ(c.own->getName().cStr(), c.name);
    }
    // The generic branch kinds of 2D trees, templates and runtime nodes.
    struct Kind
    {
        u32 templateId;
        u32 nodeId;
    };
    const Kind kinds[] = {
        {BlendTreeNodeAddBranch_Template<AnimTreeResult>::GetClassCRCStatic(),
         BlendTreeNodeAddBranch<AnimTreeResult>::GetClassCRCStatic()},
        {BlendTreeNodeBlendBranches_Template<AnimTreeResult>::GetClassCRCStatic(),
         BlendTreeNodeBlendBranches<AnimTreeResult>::GetClassCRCStatic()},
        {BlendTreeNodeChooseBranch_Template<AnimTreeResult>::GetClassCRCStatic(),
         BlendTreeNodeChooseBranch<AnimTreeResult>::GetClassCRCStatic()},
        {BlendTreeNodeBranchTransition_Template<AnimTreeResult>::GetClassCRCStatic(),
         BlendTreeNodeBranchTransition<AnimTreeResult>::GetClassCRCStatic()},
    };
    for (const Kind& kind : kinds)
    {
        BlendTreeNodeTemplate<AnimTreeResult>* nodeTemplate =
            factories.m_animTreeNode->CreateObject<BlendTreeNodeTemplate<AnimTreeResult>>(kind.templateId);
        ASSERT_NE(nodeTemplate, nullptr) << std::hex << kind.templateId;
        BlendTreeNode<AnimTreeResult>* node = nodeTemplate->createNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetObjectClassCRC(), kind.nodeId);
        EXPECT_NE(factories.m_animTreeNodeInstance->getClassInfo(kind.nodeId), nullptr);
        delete node;
        delete nodeTemplate;
    }

    // The 3D registries hold the generic kinds over the 3D result and the
    // 3D leaves.
    const u32 kinds3D[][2] = {
        {BlendTreeNodeChooseBranch_Template<Animation3DTreeResult>::GetClassCRCStatic(),
         BlendTreeNodeChooseBranch<Animation3DTreeResult>::GetClassCRCStatic()},
        {Animation3DTreeNodePlayAnim_Template::GetClassCRCStatic(), Animation3DTreeNodePlayAnim::GetClassCRCStatic()},
    };
    for (const auto& kind : kinds3D)
    {
        EXPECT_NE(factories.m_animation3DTreeNode->getClassInfo(kind[0]), nullptr) << std::hex << kind[0];
        EXPECT_NE(factories.m_animation3DTreeNodeInstance->getClassInfo(kind[1]), nullptr) << std::hex << kind[1];
    }
    EXPECT_EQ(factories.m_animTreeNode->getClassInfo(Animation3DTreeNodePlayAnim_Template::GetClassCRCStatic()),
              nullptr);

    // The engine forgets them with the interface.
    delete created;
    Singletons::m_this->setGameInterface(nullptr);
    EXPECT_EQ(getBlendTreeFactories().m_animTreeNode, nullptr);
    EXPECT_EQ(getBlendTreeFactories().m_animation3DTreeNodeInstance, nullptr);
}

// The behaviour-tree node registries: templates and runtime nodes in list
// order, handed to the trees, forgotten with the interface.
TEST_F(GameInterfaceTest, BehaviourTreeNodeRegistriesAreHandedToTheTrees)
{
    GameInterface* created = gameplay::createGameInterface();
    ASSERT_NE(created, nullptr);
    created->initFactories();
    ObjectFactory* templates = created->getFactory(GameInterface::Factory_BtNodes);
    ObjectFactory* nodes = created->getFactory(GameInterface::Factory_BtNodesInstance);
    ASSERT_NE(templates, nullptr);
    EXPECT_EQ(getBTNodeTemplateFactory(), templates);
    EXPECT_EQ(getBTNodeInstanceFactory(), nodes);
    const u32 pairs[][2] = {
        {BTDecider_Template::GetClassCRCStatic(), BTDecider::GetClassCRCStatic()},
        {BTSequence_Template::GetClassCRCStatic(), BTSequence::GetClassCRCStatic()},
        {BTTimer_Template::GetClassCRCStatic(), BTTimer::GetClassCRCStatic()},
        {BTDelay_Template::GetClassCRCStatic(), BTDelay::GetClassCRCStatic()},
    };
    u32 previousPosition = 0;
    for (const auto& pair : pairs)
    {
        BTNode_Template* nodeTemplate = templates->CreateObject<BTNode_Template>(pair[0]);
        ASSERT_NE(nodeTemplate, nullptr) << std::hex << pair[0];
        BTNode* node = nodeTemplate->createBTNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetObjectClassCRC(), pair[1]);
        EXPECT_EQ(nodeTemplate->getBTNodeClassName(), pair[1]);
        const ObjectFactory::ClassInfo* info = nodes->getClassInfo(pair[1]);
        ASSERT_NE(info, nullptr);
        EXPECT_NE(info->m_placementCreateFunction, nullptr);
        // Registered in the order of the list.
        const u32 position = static_cast<u32>(info - nodes->getClassList().begin());
        EXPECT_GE(position, previousPosition);
        previousPosition = position;
        delete node;
        delete nodeTemplate;
    }
    EXPECT_EQ(templates->getClassInfo(BTAction_Template::GetClassCRCStatic()), nullptr);
    delete created;
    Singletons::m_this->setGameInterface(nullptr);
    EXPECT_EQ(getBTNodeTemplateFactory(), nullptr);
    EXPECT_EQ(getBTNodeInstanceFactory(), nullptr);
}

// The library's own interface stands for the game's: its start-up also
// makes the AI manager, after the engine's steps, and its end destroys it.
TEST_F(GameInterfaceTest, WithoutCreatorTheLibraryInterfaceIsUsedAndInitMakesTheCheatAndAIManagers)
{
    GameInterface* created = gameplay::createGameInterface();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Singletons::m_this->m_cheatManager, nullptr);
    EXPECT_EQ(AIManager::s_instance, nullptr);
    EXPECT_TRUE(created->init());
    ASSERT_NE(Singletons::m_this->m_cheatManager, nullptr);
    CheatManager* cheats = Singletons::m_this->m_cheatManager;
    EXPECT_EQ(cheats->getTimeScale(), 1.0f);
    EXPECT_FALSE(cheats->isPaused());
    EXPECT_FALSE(cheats->isSingleStep());
    ASSERT_NE(AIManager::s_instance, nullptr);
    EXPECT_EQ(AIManager::s_instance->getLayerCount(), 0u);
    created->end();
    EXPECT_EQ(AIManager::s_instance, nullptr);
    delete created;
    Singletons::m_this->setGameInterface(nullptr);

    // A cheat manager installed earlier stays.
    created = gameplay::createGameInterface();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->init());
    EXPECT_EQ(Singletons::m_this->m_cheatManager, cheats);
}

// Destroyed without end() (a fast exit, whose registry the caller then
// releases), the library's interface takes its AI manager along: a later
// start-up in the same process makes a new one.
TEST_F(GameInterfaceTest, TheLibraryInterfaceDestroyedWithoutEndTakesItsAIManagerAlong)
{
    GameInterface* created = gameplay::createGameInterface();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->init());
    ASSERT_NE(AIManager::s_instance, nullptr);
    delete created;
    Singletons::m_this->setGameInterface(nullptr);
    EXPECT_EQ(AIManager::s_instance, nullptr);
}

TEST_F(GameInterfaceTest, UnloadingTheGameResourcesUnloadsTheMenus)
{
    GameInterface* created = gameplay::createGameInterface();
    ASSERT_NE(created, nullptr);
    UIMenuManager menus;
    UIMenuManager* previous = Singletons::m_this->m_menuManager;
    Singletons::m_this->m_menuManager = &menus;
    menus.loadMenus();
    ASSERT_TRUE(menus.areMenusLoaded());
    created->unloadGameResources();
    EXPECT_FALSE(menus.areMenusLoaded());
    Singletons::m_this->m_menuManager = previous;
    delete created;
    Singletons::m_this->setGameInterface(nullptr);
}

// Start-up stops at the first manager that cannot be made, naming it, and
// leaves the interface uninitialised; end still releases what was made.
u64 g_failSize = 0;
MemoryId::ZOR_ALLOCATOR_IDS g_failCategory = MemoryId::mId_Default;

void* failOneManagerAllocation(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
{
    if (size == g_failSize && category == g_failCategory)
        return nullptr;
    return Memory::defaultMallocCategory(size, category);
}

TEST_F(GameInterfaceTest, InitFailsNamingTheManagerThatCouldNotBeCreated)
{
    struct Case
    {
        u64 size;
        MemoryId::ZOR_ALLOCATOR_IDS category;
        const char* name;
    };
    const Case cases[] = {
        {sizeof(DRCInteractManager), MemoryId::mId_System, "touch-interaction manager"},
        {sizeof(CameraControllerManager), MemoryId::mId_Blackboard, "camera-controller manager"},
        {sizeof(CheatManager), MemoryId::mId_System, "cheat manager"},
        {sizeof(TaskManager), MemoryId::mId_System, "task manager"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameInterface* created = gameplay::createGameInterface();
        ASSERT_NE(created, nullptr);
        std::vector<std::string> lines;
        bool started = false;
        {
            ZOR::Test::LogLineCapture log;
            g_failSize = c.size;
            g_failCategory = c.category;
            Memory::m_mallocCategoryFunction = &failOneManagerAllocation;
            started = created->init();
            Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
            lines = log.lineList();
        }

        EXPECT_FALSE(started);
        EXPECT_FALSE(created->isInitialized());
        bool named = false;
        for (const std::string& line : lines)
            named = named || line.find(c.name) != std::string::npos;
        EXPECT_TRUE(named);
        created->end();
        EXPECT_EQ(TaskManager::m_instance, nullptr);
        EXPECT_EQ(DRCInteractManager::ms_instance, nullptr);
        delete Singletons::m_this->m_cheatManager;
        Singletons::m_this->m_cheatManager = nullptr;
        delete created;
        Singletons::m_this->setGameInterface(nullptr);
    }
}

// The game stores its manager in the instance, not the constructor; the
// destructor forgets it only while it is the one stored.
TEST(GameManager, TheGameStoresTheInstanceAndTheDestructorForgetsIt)
{
    EXPECT_EQ(GameManager::s_instance, nullptr);
    {
        GameManager manager;
        EXPECT_EQ(GameManager::s_instance, nullptr);
        EXPECT_EQ(manager.getSpeedFactor(), 1.0f);
        EXPECT_EQ(manager.getMainIndexPlayer(), 0xFFFFFFFFu);
        GameManager::s_instance = &manager;
        {
            GameManager other;
            EXPECT_EQ(GameManager::s_instance, &manager);
        }
        EXPECT_EQ(GameManager::s_instance, &manager);
    }
    EXPECT_EQ(GameManager::s_instance, nullptr);
}
} // namespace
} // namespace ZOR
