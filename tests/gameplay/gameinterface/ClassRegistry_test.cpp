// The class registry: the game interface's named factories checked against
// the registration lists (census), start-up and shutdown of the game
// interface, and the creation rules of the factories.

#include "LogLineCapture.h"

#include "gameplay/AI/Behaviors/AIReceiveHitBehavior.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/CheatManager.h"
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"
#include "gameplay/Components/Misc/ShapeComponent.h"
#include "gameplay/Components/StateMachine/StateMachineTemplates.h"
#include "gameplay/DRCInteractManager.h"
#include "gameplay/GameInterface.h"
#include "gameplay/GameInterface_Manifest.h"
#include "gameplay/GameInterface_Registration.h"
#include "gameplay/Managers/CinematicManager.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/LinkManager.h"
#include "gameplay/Managers/PadRumbleManager.h"
#include "gameplay/Managers/VirtualLinksManager.h"
#include "gameplay/PersistentGameData.h"
#include "gameplay/SceneConfigManager.h"

#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/actors/ActorComponent.h"
#include "engine/actors/components/DummyComponent.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/physics/PhysShapes.h"
#include "engine/reward/RewardTrigger.h"
#include "engine/scene/SceneConfigs.h"
#include "engine/singleton/Singletons.h"
#include "engine/stats/GameStatsManager.h"
#include "engine/taskmanager/TaskManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ZOR
{
namespace
{
class ClassRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_interface = gameplay::createGameInterface();
        ASSERT_NE(m_interface, nullptr);
    }
    void TearDown() override
    {
        if (m_interface != nullptr && m_interface->isInitialized())
            m_interface->end();
        delete Singletons::m_this->m_cheatManager;
        Singletons::m_this->m_cheatManager = nullptr;
        delete Singletons::m_this->m_gameInterface;
        Singletons::m_this->setGameInterface(nullptr);
    }

    GameInterface* m_interface = nullptr;
};

std::vector<std::string> splitNames(const char* text)
{
    std::vector<std::string> names;
    std::string current;
    for (const char* c = text; *c != '\0'; ++c)
    {
        if (*c == ' ')
        {
            if (!current.empty())
                names.push_back(current);
            current.clear();
        }
        else
            current += *c;
    }
    if (!current.empty())
        names.push_back(current);
    return names;
}

// Every row of the lists that fill one factory, in step order.
std::vector<const RegistryClassRow*> rowsOfFactory(const char* factory)
{
    std::vector<const RegistryClassRow*> rows;
    u32 count = 0;
    const RegistryManifest* manifests = getRegistryManifests(count);
    for (u32 i = 0; i < count; ++i)
    {
        if (equalNames(manifests[i].m_factory, factory))
        {
            for (u32 r = 0; r < manifests[i].m_count; ++r)
                rows.push_back(&manifests[i].m_rows[r]);
        }
    }
    return rows;
}

// Every class name the lists mention, registered or as a base.
std::set<std::string> everyListedName()
{
    std::set<std::string> names;
    u32 count = 0;
    const RegistryManifest* manifests = getRegistryManifests(count);
    for (u32 i = 0; i < count; ++i)
    {
        for (u32 r = 0; r < manifests[i].m_count; ++r)
        {
            names.insert(manifests[i].m_rows[r].m_name);
            for (const std::string& base : splitNames(manifests[i].m_rows[r].m_chain))
                names.insert(base);
        }
    }
    return names;
}

TEST(ClassRegistryLists, StepsAreInOrderAndNoListRepeatsAnIdOrNamesAWrongId)
{
    u32 count = 0;
    const RegistryManifest* manifests = getRegistryManifests(count);
    ASSERT_GT(count, 0u);
    const GameInterface game;
    u32 rows = 0;
    for (u32 i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            EXPECT_GE(manifests[i].m_step, manifests[i - 1].m_step) << manifests[i].m_fillFunction;
        }
        EXPECT_NE(game.findFactory(manifests[i].m_factory), nullptr) << manifests[i].m_factory;
        rows += manifests[i].m_count;
        for (u32 r = 0; r < manifests[i].m_count; ++r)
        {
            const RegistryClassRow& row = manifests[i].m_rows[r];
            EXPECT_EQ(row.m_classId, StringID::StrToCRC(row.m_name)) << row.m_name;
            EXPECT_TRUE(row.m_alignment == 8 || row.m_alignment == 16) << row.m_name;
        }
    }
    // 45 + 141 + 35 + 152 engine and gameplay components and templates, 217
    // events and the smaller families.
    EXPECT_EQ(rows, 818u);
    for (u32 f = 0; f < GameInterface::FactoryCount; ++f)
    {
        std::set<u32> ids;
        for (const RegistryClassRow* row : rowsOfFactory(GameInterface::getFactoryName(f)))
            EXPECT_TRUE(ids.insert(row->m_classId).second)
                << GameInterface::getFactoryName(f) << ": " << row->m_name << " shares its id";
    }
}

// The census: every registered record against its list row, and every row
// registered.
TEST_F(ClassRegistryTest, CensusEveryRegisteredClassMatchesItsListRow)
{
    m_interface->initFactories();
    const std::set<std::string> listed = everyListedName();
    u32 present = 0;
    u32 expected = 0;
    for (u32 f = 0; f < GameInterface::FactoryCount; ++f)
    {
        const char* name = GameInterface::getFactoryName(f);
        const ObjectFactory* factory = m_interface->getFactory(f);
        ASSERT_NE(factory, nullptr) << name;
        EXPECT_STREQ(factory->getName().cStr(), name);
        const std::vector<const RegistryClassRow*> rows = rowsOfFactory(name);
        std::set<u32> ids;
        std::set<std::string> registered;
        size_t lastRow = 0;
        bool first = true;
        for (const ObjectFactory::ClassInfo& info : factory->getClassList())
        {
            const std::string className = info.m_className != nullptr ? info.m_className : "";
            SCOPED_TRACE(std::string(name) + ": " + className);
            EXPECT_TRUE(ids.insert(info.m_classCRC).second) << "duplicate class id";
            size_t at = 0;
            while (at < rows.size() && className != rows[at]->m_name)
                ++at;
            ASSERT_LT(at, rows.size()) << "registered but in no list of this factory";
            if (!first)
            {
                EXPECT_GT(at, lastRow) << "out of list order";
            }
            first = false;
            lastRow = at;
            registered.insert(className);
            const RegistryClassRow& row = *rows[at];
            EXPECT_EQ(info.m_classCRC, row.m_classId);
            EXPECT_EQ(info.m_alignment, row.m_alignment);
            // The class-id test: its own id and its chain, nothing else.
            std::set<std::string> accepted = {className};
            for (const std::string& base : splitNames(row.m_chain))
                accepted.insert(base);
            for (const std::string& other : listed)
                EXPECT_EQ(info.m_isClassCRC(StringID::StrToCRC(other.c_str())), accepted.count(other) == 1)
                    << "class-id test of " << other;
            // Creation by class id.
            IRTTIObject* object = factory->CreateObject<IRTTIObject>(info.m_classCRC);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->GetObjectClassCRC(), row.m_classId);
            delete object;
        }
        std::string missing;
        for (const RegistryClassRow* row : rows)
        {
            if (registered.count(row->m_name) == 0)
                missing += std::string(missing.empty() ? "" : ", ") + row->m_name;
        }
        std::printf("[census] %-28s %3zu / %3zu%s%s\n", name, registered.size(), rows.size(),
                    missing.empty() ? "" : "  missing: ", missing.c_str());
        EXPECT_EQ(missing, "") << "listed but not registered in " << name;
        present += static_cast<u32>(registered.size());
        expected += static_cast<u32>(rows.size());
    }
    std::printf("[census] total %u / %u\n", present, expected);

    // Classes their subsystems register that no list names: they stay out.
    ClassStaging components;
    ClassStaging componentTemplates;
    stageComponentClasses(components, componentTemplates);
    ClassStaging events;
    registerEngineEventClasses(events.factory());
    registerEngineHeldGameplayEventClasses(events.factory());
    std::set<std::string> rowNames;
    u32 manifestCount = 0;
    const RegistryManifest* manifests = getRegistryManifests(manifestCount);
    for (u32 i = 0; i < manifestCount; ++i)
    {
        for (u32 r = 0; r < manifests[i].m_count; ++r)
            rowNames.insert(manifests[i].m_rows[r].m_name);
    }
    std::string unlisted;
    for (const ClassStaging* staged : {&components, &componentTemplates, &events})
    {
        for (const ObjectFactory::ClassInfo& info : staged->factory().getClassList())
        {
            if (rowNames.count(info.m_className) == 0)
                unlisted += std::string(unlisted.empty() ? "" : ", ") + info.m_className;
        }
    }
    std::printf("[census] registered by their subsystems, in no list: %s\n", unlisted.c_str());
}

TEST_F(ClassRegistryTest, ConstructionMakesTheNamedFactoriesEmptyAndInitFillsThem)
{
    for (u32 f = 0; f < GameInterface::FactoryCount; ++f)
    {
        ASSERT_NE(m_interface->getFactory(f), nullptr);
        EXPECT_EQ(m_interface->getFactory(f)->getClassCount(), 0u) << GameInterface::getFactoryName(f);
    }
    EXPECT_EQ(m_interface->getDefaultSequenceTime(), 2.0f);
    EXPECT_EQ(m_interface->findFactory("ActorComponent"), nullptr);

    EXPECT_TRUE(m_interface->init());
    EXPECT_TRUE(m_interface->areFactoriesFilled());
    EXPECT_GT(m_interface->getComponentsFactory()->getClassCount(), 0u);
    EXPECT_GT(m_interface->getEventsFactory()->getClassCount(), 0u);
    // The engine creates from the interface's factories.
    EXPECT_EQ(getEventFactory(), m_interface->getEventsFactory());
    EXPECT_EQ(getComponentFactory(), m_interface->getComponentsFactory());
    EXPECT_EQ(getRewardFactory(), m_interface->findFactory("rewardTriggers"));
    EXPECT_EQ(getSceneConfigsFactory(), m_interface->findFactory("sceneConfigs"));
    EXPECT_EQ(getGameModeParametersFactory(), m_interface->findFactory("gameModeParameters"));
    EXPECT_EQ(getPersistentGameDataFactory(), m_interface->findFactory("persistentGameData"));
    EXPECT_EQ(getStateMachineTemplateFactory(), m_interface->findFactory("stateMachineTemplate"));
    // Families without classes, and those only the game fills.
    for (const char* empty :
         {"AIStates", "challengeFactory", "touchSpringFactory", "snakeRendererFactory", "snakeBodyPartFactory",
          "gameScreen", "bezierBranchFactory", "bezierBranchTemplateFactory"})
        EXPECT_EQ(m_interface->findFactory(empty)->getClassCount(), 0u) << empty;
    const u32 events = m_interface->getEventsFactory()->getClassCount();
    m_interface->initFactories(); // once only
    EXPECT_EQ(m_interface->getEventsFactory()->getClassCount(), events);
}

// init's steps in order: the managers exist before the factories are filled,
// the cheat manager only after; end releases what init made.
class StepRecordingInterface : public GameInterface
{
public:
    void initFactories() override
    {
        m_managersBeforeFill = VirtualLinksManager::getInstance() != nullptr && LinkManager::s_instance != nullptr &&
                               CinematicManager::s_instance != nullptr && PadRumbleManager::s_instance != nullptr &&
                               EventDelayHandler::s_instance != nullptr && DRCInteractManager::ms_instance != nullptr;
        m_configsLoadedBeforeFill = m_configs.isLoadingEnabled();
        m_rumbleInitialisedBeforeFill =
            PadRumbleManager::s_instance != nullptr && PadRumbleManager::s_instance->isInitialized();
        m_cheatsBeforeFill = Singletons::m_this->m_cheatManager != nullptr;
        m_taskManagerBeforeFill = TaskManager::m_instance != nullptr;
        GameInterface::initFactories();
    }
    bool m_managersBeforeFill = false;
    bool m_configsLoadedBeforeFill = true;
    // Made for the test; the registry's instance is put back afterwards.
    SceneConfigManager* m_previousConfigs = SceneConfigManager::_instance;
    SceneConfigManager m_configs;
    ~StepRecordingInterface() override { SceneConfigManager::_instance = m_previousConfigs; }
    bool m_rumbleInitialisedBeforeFill = true;
    bool m_cheatsBeforeFill = true;
    bool m_taskManagerBeforeFill = true;
};

GameInterface* createStepRecordingInterface()
{
    return new StepRecordingInterface();
}

// Records what the game interface asks of the game manager.
class RecordingGameManager : public GameManager
{
public:
    void displaySaveNotification(bool show, bool force) override { m_notifications.push_back({show, force}); }
    void unloadGameResources() override { ++m_unloads; }
    std::vector<std::pair<bool, bool>> m_notifications;
    int m_unloads = 0;
};

class SavingAdapter : public Adapter_Savegame
{
public:
    bool isSaving() const override { return m_saving; }
    bool m_saving = false;
};

class ClassRegistryStartUpTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        gameplay::setGameInterfaceCreator(nullptr);
        if (m_game != nullptr)
            m_game->end();
        delete Singletons::m_this->m_cheatManager;
        Singletons::m_this->m_cheatManager = nullptr;
        delete m_game;
        Singletons::m_this->setGameInterface(nullptr);
    }

    StepRecordingInterface* m_game = nullptr;
};

TEST_F(ClassRegistryStartUpTest, InitRunsItsStepsInOrderAndEndReleasesTheManagers)
{
    gameplay::setGameInterfaceCreator(&createStepRecordingInterface);
    m_game = static_cast<StepRecordingInterface*>(gameplay::createGameInterface());
    ASSERT_NE(m_game, nullptr);
    EXPECT_FALSE(m_game->areFactoriesFilled()) << "the factories are filled by init";
    // The order of the steps is what the case checks.
    static_cast<void>(m_game->init());
    EXPECT_TRUE(m_game->m_managersBeforeFill);
    EXPECT_FALSE(m_game->m_rumbleInitialisedBeforeFill);
    EXPECT_FALSE(m_game->m_cheatsBeforeFill);
    EXPECT_FALSE(m_game->m_taskManagerBeforeFill);
    EXPECT_FALSE(m_game->m_configsLoadedBeforeFill);
    EXPECT_TRUE(m_game->areFactoriesFilled());
    EXPECT_TRUE(m_game->m_configs.isLoadingEnabled()) << "the default configurations load after the fill";
    EXPECT_NE(DRCInteractManager::ms_instance, nullptr);
    ASSERT_NE(PadRumbleManager::s_instance, nullptr);
    EXPECT_TRUE(PadRumbleManager::s_instance->isInitialized());
    ASSERT_NE(Singletons::m_this->m_cheatManager, nullptr);
    EXPECT_NE(TaskManager::m_instance, nullptr);

    // The delayed events wait while the game is paused; the rest runs.
    m_game->postWorldUpdate(0.1f);
    ASSERT_NE(EventDelayHandler::s_instance, nullptr);
    EXPECT_EQ(EventDelayHandler::s_instance->getUpdateCount(), 1u);
    {
        GameManager manager;
        GameManager::s_instance = &manager;
        manager.pause(static_cast<GamePauseLevel>(1), false, 0);
        ASSERT_TRUE(manager.isPaused());
        m_game->postWorldUpdate(0.1f);
        EXPECT_EQ(EventDelayHandler::s_instance->getUpdateCount(), 1u);
        GameManager::s_instance = nullptr;
    }

    // A save in progress asks the game manager to show (not force) its save
    // notification, each frame it lasts; at shutdown the game manager
    // unloads its resources after the menus.
    {
        RecordingGameManager manager;
        GameManager::s_instance = &manager;
        SavingAdapter savegame;
        Adapter_Savegame* previous = Singletons::m_this->m_savegameAdapter;
        Singletons::m_this->m_savegameAdapter = &savegame;
        // The frame's statistics are the game's to clear, not the base's.
        GameStatsManager stats;
        stats.init();
        const StringID hit("hit");
        stats.GlobalEvent(hit, 3.0f);
        m_game->postWorldUpdate(0.1f);
        EXPECT_TRUE(stats.GlobalEventHasFloatValue(hit, 3.0f));
        EXPECT_TRUE(manager.m_notifications.empty());
        savegame.m_saving = true;
        m_game->postWorldUpdate(0.1f);
        m_game->postWorldUpdate(0.1f);
        const std::vector<std::pair<bool, bool>> shown = {{true, false}, {true, false}};
        EXPECT_EQ(manager.m_notifications, shown);
        Singletons::m_this->m_savegameAdapter = previous;
        m_game->unloadGameResources();
        EXPECT_EQ(manager.m_unloads, 1);
        GameManager::s_instance = nullptr;
    }

    CheatManager* cheats = Singletons::m_this->m_cheatManager;
    m_game->end();
    EXPECT_EQ(VirtualLinksManager::getInstance(), nullptr);
    EXPECT_EQ(LinkManager::s_instance, nullptr);
    EXPECT_EQ(CinematicManager::s_instance, nullptr);
    EXPECT_EQ(PadRumbleManager::s_instance, nullptr);
    EXPECT_EQ(EventDelayHandler::s_instance, nullptr);
    EXPECT_EQ(TaskManager::m_instance, nullptr);
    EXPECT_EQ(DRCInteractManager::ms_instance, nullptr);
    EXPECT_EQ(Singletons::m_this->m_cheatManager, cheats) << "the cheat manager outlives end";
    delete m_game;
    m_game = nullptr;
    Singletons::m_this->setGameInterface(nullptr);
    EXPECT_EQ(getEventFactory(), nullptr);
    EXPECT_EQ(getRewardTriggerFactory(), nullptr);
    // Without the interface, the engine's own factories answer again.
    for (ObjectFactory* own : {getSceneConfigsFactory(), getGameModeParametersFactory(), getPersistentGameDataFactory(),
                               getStateMachineTemplateFactory()})
    {
        ASSERT_NE(own, nullptr);
        EXPECT_GT(own->getClassCount(), 0u);
    }
}

// Classes of the configuration and data families, made by class id from the
// interface's factories; the metronome's template has no factory besides
// The bytes an object's fields serialize to as cooked data.
std::vector<u8> serializedFields(IRTTIObject& object, void (*serialize)(IRTTIObject&, CSerializerObject*))
{
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        serialize(object, &writer);
    }
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}

// Cooked data names the simple-animation renderer: the interface's component
// factories make it and its template, the template makes the renderer, and
// both carry exactly their base's fields (like the dummy component's).
TEST_F(ClassRegistryTest, TheSimpleAnimRendererComesFromTheComponentFactories)
{
    m_interface->initFactories();
    ActorComponent* component = m_interface->getComponentsFactory()->CreateObject<ActorComponent>(
        StringID::StrToCRC("RenderSimpleAnimComponent"));
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(component->IsClassCRC(RenderSimpleAnimComponent::GetClassCRCStatic()));
    ActorComponent_Template* tpl = m_interface->getComponentTemplatesFactory()->CreateObject<ActorComponent_Template>(
        StringID::StrToCRC("RenderSimpleAnimComponent_Template"));
    ASSERT_NE(tpl, nullptr);
    ActorComponent* made = tpl->createComponent();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsClassCRC(RenderSimpleAnimComponent::GetClassCRCStatic()));
    EXPECT_EQ(tpl->getComponentClassCRC(), RenderSimpleAnimComponent::GetClassCRCStatic());

    const auto asComponent = [](IRTTIObject& o, CSerializerObject* s)
    { static_cast<ActorComponent&>(o).Serialize(s, ESerialize_Data_Load); };
    const auto asTemplate = [](IRTTIObject& o, CSerializerObject* s)
    { static_cast<ActorComponent_Template&>(o).Serialize(s, ESerialize_Data_Load); };
    DummyComponent dummy;
    DummyComponent_Template dummyTemplate;
    EXPECT_EQ(serializedFields(*component, asComponent), serializedFields(dummy, asComponent));
    EXPECT_EQ(serializedFields(*tpl, asTemplate), serializedFields(dummyTemplate, asTemplate));
    delete made;
    delete tpl;
    delete component;
}

// "classTemplate", whose first record is the game manager's configuration.
TEST_F(ClassRegistryTest, ConfigurationAndDataClassesComeFromTheInterfaceFactories)
{
    m_interface->initFactories();
    const ObjectFactory* templates = m_interface->findFactory("classTemplate");
    ASSERT_NE(templates, nullptr);
    ASSERT_GT(templates->getClassCount(), 0u);
    EXPECT_STREQ(templates->getClassList()[0].m_className, "GameManagerConfig_Template");
    struct Case
    {
        const char* factory;
        const char* className;
    };
    const Case cases[] = {
        {"classTemplate", "GameManagerConfig_Template"},       {"classTemplate", "FeedbackFXManager_Template"},
        {"classTemplate", "MetronomeManager_Template"},        {"classTemplate", "PadRumbleManager_Template"},
        {"persistentGameData", "PersistentGameData_Universe"}, {"persistentGameData", "PersistentGameData_Level"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        const u32 classId = StringID::StrToCRC(c.className);
        IRTTIObject* object = m_interface->findFactory(c.factory)->CreateObject<IRTTIObject>(classId);
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->GetObjectClassName(), c.className);
        delete object;
    }
    // No factory of its own beside the interface's makes them.
    for (const char* className : {"MetronomeManager_Template", "GameManagerConfig_Template"})
    {
        std::vector<std::string> makers;
        for (const ObjectFactory* factory : ObjectFactory::s_factoryList)
        {
            if (factory->getClassInfo(StringID::StrToCRC(className)) != nullptr)
                makers.push_back(factory->getName().cStr());
        }
        EXPECT_EQ(makers, std::vector<std::string>{"classTemplate"}) << className;
    }
}

// The game registers its scene configuration and game-mode classes in the
// interface's factories after the engine's fill; the container reads them.
class GameSceneConfig : public SceneConfig
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GameSceneConfig, SceneConfig)
    ZOR_DECLARE_SERIALIZE()
};

void GameSceneConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("SceneConfig");
    SceneConfig::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("SceneConfig");
}

class GameModeParametersOfTheGame : public GameModeParameters
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GameModeParametersOfTheGame, GameModeParameters)
};

TEST_F(ClassRegistryTest, SceneConfigurationsReadTheGameClassesOfTheInterfaceFactories)
{
    m_interface->initFactories();
    m_interface->findFactory("sceneConfigs")->RegisterObject<GameSceneConfig>(GameSceneConfig::GetClassCRCStatic());
    m_interface->findFactory("gameModeParameters")
        ->RegisterObject<GameModeParametersOfTheGame>(GameModeParametersOfTheGame::GetClassCRCStatic());

    SceneConfigManager::SgsKey written;
    GameSceneConfig* config = new GameSceneConfig();
    config->getGameModeParameters().push_back(new GameModeParametersOfTheGame());
    written.getMap().Reference(StringID(0x42u)) = config;
    ArchiveMemory archive;
    ASSERT_TRUE(SceneConfigManager::serialize(archive, written));

    ArchiveMemory reading(archive.getData(), static_cast<i32>(archive.getLength()));
    SceneConfigManager::SgsKey read;
    ASSERT_TRUE(SceneConfigManager::serialize(reading, read));
    const SceneConfig* back = read.find(StringID(0x42u));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetObjectClassCRC(), GameSceneConfig::GetClassCRCStatic());
    ASSERT_EQ(back->getGameModeParameters().size(), 1u);
    EXPECT_EQ(back->getGameModeParameters()[0]->GetObjectClassCRC(), GameModeParametersOfTheGame::GetClassCRCStatic());
}

// Objects made through the factories allocate in the factory category.
ZOR::MemoryId::ZOR_ALLOCATOR_IDS g_lastCategory = MemoryId::mId_Default;
Memory::MallocCategoryFunction g_previousMalloc = nullptr;
void* recordCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
{
    g_lastCategory = category;
    return g_previousMalloc(size, category);
}

TEST_F(ClassRegistryTest, FactoryMadeObjectsAllocateInTheFactoryCategory)
{
    m_interface->initFactories();
    struct Case
    {
        const char* factory;
        const char* className;
    };
    const Case cases[] = {
        {"ActorComponents", "DummyComponent"},
        {"components", "DummyComponent_Template"},
        {"Event", "EventTrigger"},
        {"rewardTriggers", "RewardTrigger_Sum"},
    };
    g_previousMalloc = Memory::m_mallocCategoryFunction;
    Memory::m_mallocCategoryFunction = &recordCategory;
    for (const Case& c : cases)
    {
        g_lastCategory = MemoryId::mId_Default;
        IRTTIObject* object =
            m_interface->findFactory(c.factory)->CreateObject<IRTTIObject>(StringID::StrToCRC(c.className));
        EXPECT_NE(object, nullptr) << c.className;
        EXPECT_EQ(g_lastCategory, MemoryId::mId_Factory) << c.className;
        delete object;
    }
    // The default hit reaction's template makes its behaviour in category 26.
    TemplateAIBehavior* reaction =
        m_interface->findFactory("AIBehaviors")
            ->CreateObject<TemplateAIBehavior>(StringID::StrToCRC("DefaultCSharpClass_AIReceiveHitBehavior_Template"));
    ASSERT_NE(reaction, nullptr);
    g_lastCategory = MemoryId::mId_Default;
    AIBehavior* behavior = reaction->createAIBehavior();
    EXPECT_EQ(g_lastCategory, static_cast<MemoryId::ZOR_ALLOCATOR_IDS>(26));
    ASSERT_NE(behavior, nullptr);
    EXPECT_TRUE(behavior->IsClassCRC(StringID::StrToCRC("DefaultCSharpClass_AIReceiveHitBehavior")));
    EXPECT_FALSE(static_cast<AIReceiveHitBehavior*>(behavior)->canReceiveHit(nullptr));
    delete behavior;
    delete reaction;
    Memory::m_mallocCategoryFunction = g_previousMalloc;
}

// Registering an id twice: the later record is the one created, both stay.
class FirstEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(FirstEvent, Event, 0x1234ABCDu)
};
class SecondEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(SecondEvent, Event, 0x1234ABCDu)
};

TEST(ClassRegistryFactory, ARepeatedIdKeepsBothRecordsTheLaterOneWinsAndItIsLogged)
{
    ZOR::Test::LogLineCapture log;
    ObjectFactory factory("repeat test");
    factory.RegisterObject<FirstEvent>(0x1234ABCDu);
    EXPECT_TRUE(log.lines.empty());
    factory.RegisterObject<SecondEvent>(0x1234ABCDu);
    const std::vector<std::string> lines = log.lineList();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("FirstEvent"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("SecondEvent"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("repeat test"), std::string::npos) << lines[0];
    EXPECT_EQ(factory.getClassCount(), 2u);
    ASSERT_NE(factory.getClassInfo(0x1234ABCDu), nullptr);
    EXPECT_STREQ(factory.getClassInfo(0x1234ABCDu)->m_className, "SecondEvent");
    Event* made = factory.CreateObject<Event>(0x1234ABCDu);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetObjectClassName(), "SecondEvent");
    delete made;
    EXPECT_EQ(factory.CreateObject<Event>(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(factory.CreateObject<Event>(0x0BADC0DEu), nullptr);
}

// A class staged by its subsystem but named by no list, or held off as a
// stand-in, does not reach the factory; the list decides the order.
TEST(ClassRegistryFactory, StagingCommitsOnlyListedClassesInListOrder)
{
    GameInterface game;
    ClassStaging staged;
    registerEngineEventClasses(staged.factory());
    registerEngineHeldGameplayEventClasses(staged.factory());
    ObjectFactory* events = game.getEventsFactory();
    const u32 registered = staged.commitTo(events, "fillEventComponents");
    EXPECT_EQ(registered, events->getClassCount());
    EXPECT_LT(registered, staged.factory().getClassCount()) << "a staged class no list names is left out";
    EXPECT_EQ(events->getClassInfo(StringID::StrToCRC("EventPromotionPopUp")), nullptr);
    // The list's order, not the staging order: EventSequenceActorPrepare
    // follows EventLoadMap's place, the animation frame events come after the
    // stims.
    const ObjectFactory::ClassList& records = events->getClassList();
    ASSERT_GE(records.size(), 2u);
    EXPECT_STREQ(records[0].m_className, "Event");
    EXPECT_STREQ(records[1].m_className, "MultiEvent");
    EXPECT_STREQ(records[records.size() - 1].m_className, "EventSequenceChangeState");
    // A commit to a factory its fill function does not fill registers nothing.
    EXPECT_EQ(staged.commitTo(game.getComponentsFactory(), "fillEventComponents"), 0u);
    EXPECT_EQ(game.getComponentsFactory()->getClassCount(), 0u);
}

// The shape factory holds the four cooked shape classes in their order; the
// engine reads cooked shapes through it (a class the game adds there is
// read too) until the interface is gone.
class GameShape : public PhysShapeCircle
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GameShape, PhysShapeCircle)
};

TEST_F(ClassRegistryTest, CookedShapesAreReadThroughTheInterfaceShapeFactory)
{
    ObjectFactory* engineOwn = getPhysShapeFactory();
    m_interface->initFactories();
    ObjectFactory* shapes = m_interface->findFactory("shapes");
    ASSERT_EQ(getPhysShapeFactory(), shapes);
    std::vector<std::string> order;
    for (const ObjectFactory::ClassInfo& info : shapes->getClassList())
        order.push_back(info.m_className);
    EXPECT_EQ(order,
              (std::vector<std::string>{"PhysShapeCircle", "PhysShapePolygon", "PhysShapeBox", "PhysShapePolyline"}));

    shapes->RegisterObject<GameShape>(GameShape::GetClassCRCStatic());
    ShapeComponent_Template written;
    written.m_factoryShape = new GameShape();
    static_cast<GameShape*>(written.m_factoryShape)->setRadius(2.5f);
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        written.Serialize(&writer, ESerialize_Data_Save);
    }
    ArchiveMemory reading(archive.getData(), static_cast<i32>(archive.getLength()));
    CSerializerObjectBinary reader(&reading, false);
    ShapeComponent_Template read;
    read.Serialize(&reader, ESerialize_Data_Load);
    EXPECT_FALSE(reader.hasFailed());
    ASSERT_NE(read.m_factoryShape, nullptr);
    EXPECT_EQ(read.m_factoryShape->GetObjectClassCRC(), GameShape::GetClassCRCStatic());
    EXPECT_EQ(static_cast<const GameShape*>(read.m_factoryShape)->getRadius(), 2.5f);

    delete Singletons::m_this->m_gameInterface;
    Singletons::m_this->setGameInterface(nullptr);
    m_interface = nullptr;
    EXPECT_EQ(getPhysShapeFactory(), engineOwn);
}

TEST_F(ClassRegistryTest, CompleteComponentClassesAreInTheFactories)
{
    m_interface->initFactories();
    // Classes that read their whole cooked form are registered, the link
    // component among them.
    for (const char* name : {"LinkComponent", "SoundComponent", "UITextBox", "TextBoxComponent", "RenderBoxComponent"})
    {
        EXPECT_NE(m_interface->getComponentsFactory()->getClassInfo(StringID::StrToCRC(name)), nullptr) << name;
        const std::string templateName = std::string(name) + "_Template";
        EXPECT_NE(m_interface->getComponentTemplatesFactory()->getClassInfo(StringID::StrToCRC(templateName.c_str())),
                  nullptr)
            << templateName;
    }
}
} // namespace
// The text and interface configurations are read through the template
// database, which creates them by the class id stored in their files.
TEST_F(ClassRegistryTest, TextAndMenuConfigurationTemplatesAreCreatedByTheirClassId)
{
    m_interface->initFactories();
    const ObjectFactory* templates = m_interface->getFactory(GameInterface::Factory_ClassTemplate);
    ASSERT_NE(templates, nullptr);
    for (const char* name : {"UIMenuManager_Template", "UITextManager_Template", "ContextIconsManager_Template",
                             "FontTemplate", "FontEffectList_Template"})
    {
        SCOPED_TRACE(name);
        IRTTIObject* object = templates->CreateObject<IRTTIObject>(StringID::StrToCRC(name));
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->GetObjectClassName(), name);
        delete object;
    }
}

} // namespace ZOR
