// A headless game-flow script: the game manager's configuration is cooked
// from its readable description and found through the alias "gameconfig";
// players connect on two pads and change modes; checkpoints register,
// teleport the players and save through the save jobs, whose done hook fires
// on the next update; a map-load request arrives as an event.

#include "TestData.h"
#include "cook/LevelCooker.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/Actor.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/events/EventManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/Player.h"
#include "gameplay/Managers/PlayerIDInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ZOR;

namespace
{
std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TwoPads : public InputAdapter
{
public:
    TwoPads() : InputAdapter(false)
    {
        m_pads[0].padCount = 1;
        m_pads[1].padCount = 1;
        addController(&m_pads[0]);
        addController(&m_pads[1]);
    }
    Controller m_pads[2];
};

// The game's side of the script: two game modes whose controllers take
// every request, and a count of finished checkpoint saves.
class ScriptGameManager : public GameManager
{
public:
    ScriptGameManager() { s_instance = this; }
    u32 getGameModeControllerCount() const override { return 2; }
    bool requestPlayerModeChange(u32, Player*) override { return true; }
    void onCheckpointSceneOperationDone() override { ++m_savesDone; }
    u32 m_savesDone = 0;
};

// A player's actor: notes the mode changes it hears and its saves.
class PlayerActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventPlayerModeChanged::GetClassCRCStatic()))
            m_modes.push_back(static_cast<EventPlayerModeChanged*>(event)->getGameMode());
        Actor::onEvent(event);
    }
    void saveCheckpointData() override { ++m_saves; }
    std::vector<u32> m_modes;
    u32 m_saves = 0;
};

class LevelActor : public Actor
{
public:
    void saveCheckpointData() override { ++m_saves; }
    u32 m_saves = 0;
};

class CheckpointActor : public Actor
{
public:
    CheckpointActor(u32 index, const Vec3d& position)
    {
        m_component = new (MemoryId::mId_Component) CheckpointComponent();
        m_component->setActor(this);
        m_component->setIndex(index);
        addComponent(m_component);
        setPos(position);
    }
    CheckpointComponent* m_component;
};
} // namespace

class GameFlow : public ::testing::Test
{
protected:
    GameFlow() : m_root(std::filesystem::temp_directory_path() / ("zor_gameflow_" + std::to_string(::getpid())))
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "documents");
        DeviceFolders::setFolders((m_root / "documents/").c_str(), (m_root / "support/").c_str());
        m_server = new FileServer();
        m_server->rebuildCookDepot(Platform(Platform::IOS));
        m_database.addLoadFlags(TemplateDatabase::LoadFlag_Binary | TemplateDatabase::LoadFlag_LoadInPlace);
        Singletons::m_this->m_templateDatabase = &m_database;
        Singletons::m_this->m_eventManager = &m_events;
        Scheduler::initSingleton();
    }
    ~GameFlow() override
    {
        // The game's factories the cook handed the engine go with the case.
        Cook::releaseGameFactories();
        Scheduler::destroySingleton();
        Singletons::m_this->m_eventManager = nullptr;
        Singletons::m_this->m_templateDatabase = nullptr;
        delete m_server;
        DeviceFolders::clearFolders();
        std::filesystem::remove_all(m_root);
        m_idServer.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    // Cooks the description, writes each file under its cooked name and
    // points the alias at the configuration.
    void cookConfiguration(const std::string& description)
    {
        Cook::LevelDescription level;
        std::string error;
        ASSERT_TRUE(Cook::cookLevelDescription(description, "gameconfig.json", level, error)) << error;
        for (const Cook::CookedFile& file : level.files)
        {
            char cooked[Path::TextBufferSize];
            m_server->getCookedName(Path(file.path.c_str())).toBuffer(cooked);
            const std::filesystem::path target = m_root / "documents" / cooked;
            std::filesystem::create_directories(target.parent_path());
            std::ofstream out(target, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.bytes.data()),
                      static_cast<std::streamsize>(file.bytes.size()));
        }
        aliasSlot slot;
        slot.m_path = Path("config/gameconfig.tpl");
        m_aliases.getContainer().setSlot(String8(GameManagerConfig_Template::Alias), slot);
    }

    std::filesystem::path m_root;
    std::unique_ptr<IdServer> m_idServer;
    FileServer* m_server = nullptr;
    TemplateDatabase m_database;
    AliasManager m_aliases;
    EventManager m_events;
};

TEST_F(GameFlow, PlayersModesCheckpointsAndSaves)
{
    cookConfiguration(readText(ZOR::Test::testDataFolder() + "/gameflow/gameconfig.json"));
    ASSERT_FALSE(HasFatalFailure());
    TwoPads pads;
    ScriptGameManager manager;

    // ---- configuration and start-up
    manager.loadTemplate();
    const GameManagerConfig_Template* config = manager.getConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->pathList.size(), 2u);
    EXPECT_EQ(config->configPath1, Path("config/one.tpl"));
    EXPECT_EQ(config->defaultSequenceBlendTime, 0.5f);
    EXPECT_EQ(config->configValue50, 7u);
    ASSERT_EQ(manager.getNameCount(), 2u);
    EXPECT_STREQ(manager.getName(1).cStr(), "friend");
    ASSERT_EQ(manager.getPlayerIDInfoCount(), 3u);
    const PlayerIDInfo* hero = manager.getPlayerIDInfo(0);
    const PlayerIDInfo::GameScreenInfo& gameplay = hero->getGameScreenInfo(StringID("GS_Gameplay"));
    ASSERT_EQ(gameplay.actorInfos.size(), 1u);
    EXPECT_EQ(gameplay.actorInfos[0].path, Path("actors/hero.act"));
    EXPECT_TRUE(gameplay.actorInfos[0].isMainActor);
    EXPECT_EQ(gameplay.actorInfos[0].gameModes.size(), 2u);
    EXPECT_EQ(gameplay.actorInfos[0].gameModeIndex, 0xFFFFFFFFu);
    EXPECT_EQ(&hero->getGameScreenInfo(StringID("GS_Menu")), &hero->defaultGameScreenInfo);

    manager.init();
    ASSERT_EQ(manager.getPlayerSlotCount(), 4u);
    EXPECT_EQ(manager.getFreeControllerIds().size(), 2u);
    EXPECT_EQ(manager.getPlayer(1)->getIdName(), StringID("friend"));
    EXPECT_EQ(manager.getDRCPlayer(), manager.getPlayer(2));

    // ---- players connect on the two pads and take their actors
    const StringID screen("GS_Gameplay");
    manager.setCurrentGameScreenClassId(screen);
    PlayerActor heroActor, friendActor;
    World level;
    Scene scene;
    level.addScene(&scene);
    LevelActor lever;
    lever.setStatusBits(Pickable::Status_LevelData, true);
    CheckpointActor start(0, Vec3d(1.0f, 0.0f, 0.0f)), middle(1, Vec3d(50.0f, 2.0f, 0.0f));
    for (Pickable* placed : std::initializer_list<Pickable*>{&lever, &start, &middle})
        scene.registerPickable(placed);

    for (u32 i = 0; i < 2; ++i)
    {
        PlayerActor& actor = i == 0 ? heroActor : friendActor;
        Player* player = manager.getPlayer(i);
        player->registerActor(actor.getRef(), 0, screen, false, true, false, 0xFFFFFFFFu);
        player->registerActor(actor.getRef(), 1, screen, false, true, false, 0xFFFFFFFFu);
        EXPECT_EQ(manager.changePlayerConnection(true, i, manager.getNextAvailablePlayerConnectedController(), false),
                  static_cast<i32>(i));
    }
    EXPECT_EQ(manager.getNumActivePlayers(), 2u);
    EXPECT_TRUE(manager.getFreeControllerIds().empty());
    manager.initPlayersActors(screen, 0);
    EXPECT_EQ(manager.getActivePlayer(0), &heroActor);
    EXPECT_EQ(heroActor.m_modes, std::vector<u32>{0});

    // The hero's actor asks for mode 1: only the hero changes.
    EventPlayerModeChanged request;
    request.setActivator(heroActor.getRef());
    request.setGameMode(1);
    manager.onEvent(&request);
    EXPECT_EQ(manager.getPlayer(0)->getGameMode(), 1u);
    EXPECT_EQ(manager.getPlayer(1)->getGameMode(), 0u);
    EXPECT_EQ(heroActor.m_modes, (std::vector<u32>{0, 1}));
    EXPECT_EQ(friendActor.m_modes, std::vector<u32>{0});
    EXPECT_EQ(manager.getPlayerFromActiveActor(heroActor.getRef()), manager.getPlayer(0));

    // ---- checkpoints register, teleport and save
    start.m_component->registerCheckpoint();
    middle.m_component->registerCheckpoint();
    middle.m_component->registerCheckpoint();
    EXPECT_EQ(manager.getCheckpoints().size(), 2u);
    manager.teleportToFirstCheckpoint(level.getRef(), true);
    EXPECT_EQ(manager.getCurrentCheckpoint(), &start);
    EXPECT_EQ(heroActor.get2DPos(), Vec2d(1.0f, 0.0f));
    EXPECT_EQ(friendActor.get2DPos(), Vec2d(1.0f, 0.0f)); // no spawn links: on the checkpoint
    manager.requestTeleportToNextCheckpoint(true);
    EXPECT_EQ(manager.getCurrentCheckpoint(), &middle);
    EXPECT_EQ(heroActor.get2DPos(), Vec2d(50.0f, 2.0f));

    // The queued save runs at the next update; then a frame saves the scene.
    manager.update(1.0f / 30.0f);
    EXPECT_NE(manager.getCheckpointArchive(), nullptr);
    manager.checkpointSaveSceneActorsData(&scene);
    EXPECT_EQ(heroActor.m_saves, 1u);          // the players' actors, at once
    manager.triggerCheckPointSceneOperation(); // the display
    manager.waitCheckpointSceneOperation();    // the end of the frame
    EXPECT_EQ(lever.m_saves, 1u);
    EXPECT_EQ(heroActor.m_saves, 2u);
    EXPECT_EQ(friendActor.m_saves, 2u);
    EXPECT_EQ(manager.m_savesDone, 0u);
    manager.update(1.0f / 30.0f);
    EXPECT_EQ(manager.m_savesDone, 1u);
    manager.triggerCheckPointSceneOperation(); // nothing pending any more
    manager.update(1.0f / 30.0f);
    EXPECT_EQ(manager.m_savesDone, 1u);
    EXPECT_EQ(lever.m_saves, 1u);

    // ---- a map-load request from level data
    EventLoadMap load;
    load.setMap(Path("maps/b.isc"));
    m_events.broadcastEvent(&load);
    EXPECT_TRUE(manager.isMapLoadRequested());
    EXPECT_EQ(manager.getMapToLoad(), Path("maps/b.isc"));

    // ---- players leave; shutdown
    manager.disconnectPlayer(1);
    EXPECT_EQ(manager.getFreeControllerIds().size(), 1u);
    EXPECT_EQ(manager.getNumActivePlayers(), 1u);
    start.m_component->unregisterCheckpoint();
    middle.m_component->unregisterCheckpoint();
    EXPECT_TRUE(manager.getCheckpoints().empty());
    for (u32 i = 0; i < 2; ++i)
        manager.getPlayer(i)->unregisterActor(i == 0 ? heroActor.getRef() : friendActor.getRef());
    manager.destroyInternal();
    EXPECT_EQ(manager.getConfig(), nullptr);
    for (Pickable* placed : std::initializer_list<Pickable*>{&lever, &start, &middle})
        scene.unregisterPickable(placed, false);
    scene.processUnregisterPending(false);
}

// A configuration written byte by byte (fuzz/corpus/gameconfig, by
// tests/data/gameflow/make_gameconfig_seeds.py) reads as written, and a
// manager takes its slots and touch-screen player from it.
TEST_F(GameFlow, HandWrittenConfigurationReads)
{
    const std::string bytes = readText(ZOR::Test::testDataFolder() + "/../../fuzz/corpus/gameconfig/hand_written.tpl");
    ASSERT_FALSE(bytes.empty());
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    std::unique_ptr<GameManagerConfig_Template> config(static_cast<GameManagerConfig_Template*>(
        TemplateDatabase::readTemplate(archive, Path("config/gameconfig.tpl"),
                                       TemplateDatabase::classInfoOf<GameManagerConfig_Template>(), nullptr)));
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->defaultSequenceBlendTime, 1.5f);
    EXPECT_EQ(config->maxLocalPlayers, 2u);
    EXPECT_EQ(config->maxPlayers, 3u);
    EXPECT_STREQ(config->touchScreenPlayerIDName.cStr(), "TOUCH");
    ASSERT_EQ(config->playerIDInfos.size(), 2u);
    EXPECT_STREQ(config->playerIDInfos[1]->channelName.cStr(), "touch");
    EXPECT_TRUE(config->configPath3.isEmpty());

    class Given : public GameManager
    {
    public:
        explicit Given(const GameManagerConfig_Template* config) : m_given(config) { s_instance = this; }
        const GameManagerConfig_Template* loadConfig(const Path&) override { return m_given; }
        const GameManagerConfig_Template* m_given;
    } manager(config.get());
    manager.loadTemplate();
    manager.init();
    EXPECT_EQ(manager.getPlayerSlotCount(), 3u);
    EXPECT_EQ(manager.getDRCPlayer(), manager.getPlayer(1));
    manager.destroyInternal();
}
