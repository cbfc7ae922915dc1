// A headless playthrough of the game's screens, driven frame by frame
// through the game manager's screen list with the game's own screens: boot,
// main menu (title page touched, "Play" chosen, the new game written to slot
// 0), loading screen, gameplay screen at the map's first checkpoint with the
// dog spawned from its alias. The map file does not exist here: the world
// manager gives it an empty root scene, into which the test places the map's
// checkpoints while it loads, and the test registers the played character
// (no character list is configured). The dog's template file is missing too:
// the world manager spawns a plain actor for it.

#include "../checkpoints/CheckpointActors.h"
#include "../gamemanager/GameManagerTestSupport.h"
#include "../mainmenu/MainMenuTestSupport.h"

#include "LKF/Basic/GameScreens/LKF_GSBoot.h"
#include "LKF/Basic/GameScreens/LKF_GSGameplay.h"
#include "LKF/Basic/GameScreens/LKF_GSLoading.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "QD2/gameplay_1/UI/QD2_UIFadeScreenComponent.h"
#include "engine/actors/Actor.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/singleton/XMLConfig.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/GameInterface.h"
#include "gameplay/Managers/Player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <tuple>
#include <vector>

using namespace ZOR;
using namespace ZOR::CheckpointTest;
using namespace ZOR::MainMenuTest;
using MM = LKF_GS_MainMenu_Mobile;

// A step of the script that must hold for the rest to make sense.
#define PLAY_ASSERT(condition)                                                                                         \
    do                                                                                                                 \
    {                                                                                                                  \
        const bool held = (condition);                                                                                 \
        EXPECT_TRUE(held) << #condition;                                                                               \
        if (!held)                                                                                                     \
            return false;                                                                                              \
    } while (false)

namespace
{
constexpr f32 kPlaythroughFrame = 1.0f / 30.0f;
constexpr const char* MainMenuMap = "world/menu/mainmenu_mobile.isc";

SaveTest::Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return SaveTest::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Playthrough : public ::testing::Test
{
protected:
    Playthrough()
    {
        factory().RegisterObject<LKF_GS_Init>(LKF_GameManager::GS_InitClassId);
        factory().RegisterObject<LKF_GS_MainMenu_Mobile>(LKF_GameManager::GS_MainMenuClassId);
        factory().RegisterObject<LKF_GS_Loading>(LKF_GameManager::GS_LoadingClassId);
        factory().RegisterObject<LKF_GS_Gameplay>(LKF_GameManager::GS_GameplayClassId);
        Singletons::m_this->setGameInterface(&m_screens);
        m_engineConfig.logosEnabled = false;
        Singletons::m_this->m_config = &m_engineConfig;
        menu.config.m_mainMenuMapPath = Path(MainMenuMap);
        menu.config.m_cameraActorPath = Path("world/default/actors/camera.tpl");
        menu.config.m_maps.push_back(GameManagerTest::makeMap("map_new", NewGameMap, 1, EpisodeID_1, 1));
        menu.config.fillLevelsInfo();
        menu.config.maxLocalPlayers = 1;
        menu.config.maxPlayers = 1;
        LKF_GS_MainMenu_Mobile::setFirstActivation(true);
        // The default data set's alias of the dog's plain actor template.
        aliasSlot dog;
        dog.m_path = Path("world/default/actors/dog.tpl");
        m_aliases.getContainer().setSlot(String8(LKF_GameManager::DogActorAlias), dog);
    }
    ~Playthrough() override
    {
        if (Player* player = menu.manager->getPlayer(0))
        {
            while (!player->getRegisteredActors().empty())
                player->unregisterActor(player->getRegisteredActors()[0].actor);
        }
        delete m_characterRef.getActor();
        menu.manager->unloadGameResources(); // the players' world
        menu.manager->destroyInternal();
        // The screens give their worlds back.
        menu.world.manager.reset();
        menu.manager = nullptr;
        menu.engine.worldManager->destroy();
        Singletons::m_this->m_config = nullptr;
        Singletons::m_this->setGameInterface(nullptr);
    }
    ObjectFactory& factory() { return *m_screens.getFactory(GameInterface::Factory_GameScreen); }
    LKF_GameManager& game() { return *menu.manager; }

    // One frame: the world manager's finished loads, then the game.
    void frame()
    {
        menu.engine.worldManager->flushPendingLoad();
        game().update(kPlaythroughFrame);
        // The world update marks an object physically ready once its
        // resources are in; nothing streams here, so the frame marks the dog
        // once its spawn has loaded.
        Actor* dog = game().getDog();
        if (dog != nullptr && !dog->hasStatus(Pickable::Status_Loading))
            dog->setStatusBits(Pickable::Status_PhysicalReady, true);
    }
    // Frames until the condition holds (at most that many).
    template <typename Condition>
    bool runUntil(Condition condition, u32 frames = 60)
    {
        for (u32 i = 0; i < frames; ++i)
        {
            if (condition())
                return true;
            frame();
        }
        return condition();
    }
    // The live screen of that class, or null.
    LKF_GameScreen* live(u32 classId) const
    {
        for (LKF_GameScreen* screen : menu.manager->getGameScreens())
        {
            if (screen != nullptr && screen->GetObjectClassCRC() == classId && !screen->isToDelete())
                return screen;
        }
        return nullptr;
    }
    u32 currentScreenId() const
    {
        const GameScreen* screen = menu.manager->getCurrentGameScreen();
        return screen != nullptr ? screen->GetObjectClassCRC() : 0u;
    }

    // The map's checkpoints, placed in its root scene as its file would
    // (the scene owns them).
    void placeCheckpoints(World& map)
    {
        Scene* root = map.getRootScene();
        m_checkpoints.clear();
        for (const auto& [index, x, name] : {std::tuple<u32, f32, const char*>{0, 10.0f, "start"},
                                             std::tuple<u32, f32, const char*>{1, 80.0f, "bridge"}})
        {
            auto* checkpoint = new (MemoryId::mId_System) NamedCheckpoint(index, x, name);
            checkpoint->setStatusBits(Pickable::Status_LevelData, true);
            root->registerPickable(checkpoint);
            game().registerCheckpoint(map.getRef(), checkpoint->getRef());
            m_checkpoints.push_back(checkpoint);
        }
        m_checkpoints[1]->component->setSaveGameOnReach(true);
    }
    // The played character, as the character list would spawn it.
    void joinPlayer()
    {
        m_character = new (MemoryId::mId_System) DogPlacingPlayer();
        m_characterRef = m_character->getRef();
        Player* player = game().getPlayer(0);
        const StringID screenId(LKF_GameManager::GS_GameplayClassId);
        player->registerActor(m_character->getRef(), 0, screenId, false, true, false, 0xFFFFFFFFu);
        game().activatePlayer(0);
        player->changeGameMode(0, screenId);
        game().setMainActivePlayer(m_character->getRef());
    }

    bool playToFirstCheckpoint();

    Menu menu;
    GameInterface m_screens;
    XMLConfig m_engineConfig;
    AliasManager m_aliases;
    DogPlacingPlayer* m_character = nullptr; // the world manager deletes it with the players' actors
    ActorRef m_characterRef;
    std::vector<NamedCheckpoint*> m_checkpoints;
};
} // namespace

// Boot, main menu, new game, loading, and the gameplay screen active at the
// map's first checkpoint; false (with the failures reported) when a step
// does not come.
bool Playthrough::playToFirstCheckpoint()
{
    game().init();
    frame();
    EXPECT_EQ(live(LKF_GameManager::GS_InitClassId) != nullptr, true);

    // Boot to the title page of the main menu.
    PLAY_ASSERT(runUntil(
        [&] {
            return live(LKF_GameManager::GS_MainMenuClassId) != nullptr &&
                   live(LKF_GameManager::GS_InitClassId) == nullptr;
        }));
    auto* mainMenu = static_cast<MM*>(live(LKF_GameManager::GS_MainMenuClassId));
    PLAY_ASSERT(runUntil([&] { return mainMenu->getState() == MM::State_PressAnyButton; }, 400));
    EXPECT_EQ(currentScreenId(), LKF_GameManager::GS_MainMenuClassId);

    // A touch: the headphones notice of the first start, then, without a
    // save, the main page; "Play" writes the new game.
    mainMenu->Receive(0, 1.0f, StringID(MM::MenuValidAction));
    PLAY_ASSERT(runUntil([&] { return mainMenu->getState() == MM::State_MainPage; }, 600));
    EXPECT_FALSE(menu.slotHasContent());
    UIMenuInterface* page = menu.menus.getUIMenu(StringID(MM::LKF_Mobile_GameManager_MainPage_ID));
    page->validate(page->addItem(StringID(MM::PlayItemId)));
    frame();
    EXPECT_TRUE(menu.slotHasContent());
    // The warning shown at the first start holds the new game until closed.
    PLAY_ASSERT(runUntil([&] { return menu.messages.existsMessage(MM::Message_WarningBoot) != nullptr; }, 5));
    menu.answer(MM::Message_WarningBoot, MM::ValidatingAnswer);

    // The loading screen takes over and prepares the gameplay screen, whose
    // map gets its checkpoints while it loads.
    PLAY_ASSERT(runUntil([&] { return live(LKF_GameManager::GS_LoadingClassId) != nullptr; }));
    auto* gameplay = static_cast<LKF_GS_Gameplay*>(nullptr);
    PLAY_ASSERT(runUntil(
        [&]
        {
            gameplay = static_cast<LKF_GS_Gameplay*>(live(LKF_GameManager::GS_GameplayClassId));
            return gameplay != nullptr && gameplay->getWorld() != nullptr && gameplay->getWorld()->getRootScene();
        }));
    placeCheckpoints(*gameplay->getWorld());
    joinPlayer();
    PLAY_ASSERT(runUntil([&] { return currentScreenId() == LKF_GameManager::GS_GameplayClassId; }, 200));
    EXPECT_TRUE(gameplay->isActive());
    EXPECT_EQ(live(LKF_GameManager::GS_MainMenuClassId), nullptr);
    EXPECT_EQ(game().getCurrentCheckpoint(), m_checkpoints[0]);
    EXPECT_FLOAT_EQ(m_character->getPos().x, 10.0f);
    // The dog was spawned from its alias and is ready; the player was told
    // where to put it.
    PLAY_ASSERT(game().getDog() != nullptr);
    EXPECT_TRUE(game().checkDoggy());
    PLAY_ASSERT(!m_character->dogPlaces.empty());
    EXPECT_FLOAT_EQ(m_character->dogPlaces.back(), 11.5f);
    return true;
}

TEST_F(Playthrough, BootMainMenuNewGameAndTheFirstCheckpoint)
{
    ASSERT_TRUE(playToFirstCheckpoint());
    // The gameplay screen spawned the configuration's camera actor into a
    // scene of its own.
    const LKF_GameScreen* gameplay = live(LKF_GameManager::GS_GameplayClassId);
    const Actor* camera = ActorRef(gameplay->getCameraActor()).getActor();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->getScene(), nullptr);
    EXPECT_TRUE(gameplay->areCamerasReady());
}

// Death: the restore sequence brings the player back to the current
// checkpoint.
TEST_F(Playthrough, ARestoreAfterDeathReturnsToTheCurrentCheckpoint)
{
    ASSERT_TRUE(playToFirstCheckpoint());
    // The death fade's actor, which the frame advances.
    const StringID deathFade(LKF_GameSequence_RestoreDeath::DeathFadeId);
    QD2_UIFadeScreenComponent_Template fades;
    UIFadeEntry entry;
    entry.m_fadeName = deathFade;
    entry.m_duration = 0.5f;
    fades.m_fades.push_back(entry);
    Actor fadeActor;
    auto* fade = new QD2_UIFadeScreenComponent();
    fade->setActor(&fadeActor);
    fade->setTemplate(&fades);
    fadeActor.addComponent(fade);
    fade->onActorLoaded(Pickable::HotReloadType_None);

    m_character->setPos(Vec3d(50.0f, 3.0f, 0.0f));
    game().triggerRestoreDeath(m_character->getRef());
    EXPECT_TRUE(game().isSequencePlaying(&game().getRestoreDeathSequence()));
    bool covered = false;
    ASSERT_TRUE(runUntil(
        [&]
        {
            fade->Update(kPlaythroughFrame);
            covered = covered || game().isFadeOutFinished(deathFade);
            return !game().isSequencePlaying(&game().getRestoreDeathSequence());
        },
        300));
    EXPECT_TRUE(covered);
    EXPECT_EQ(game().getCurrentCheckpoint(), m_checkpoints[0]);
    EXPECT_FLOAT_EQ(m_character->getPos().x, 10.0f);
    EXPECT_FLOAT_EQ(m_character->getPos().y, 0.0f);
    EXPECT_TRUE(game().getGameScreens().size() == 1u && game().getGameScreens()[0]->isActive());
    // The restore ended by uncovering the screen.
    EXPECT_FALSE(game().isFadeInFinished(deathFade));
    fade->Update(1.0f);
    EXPECT_TRUE(game().isFadeInFinished(deathFade));
    fade->onActorClearComponents();
}

// The pause menu opens on a pause and closes with its resume item; the
// mission map opens and its back item closes it.
TEST_F(Playthrough, ThePauseMenuAndTheMissionMapOpenAndClose)
{
    const StringID mapMenu("ui_map_episode_1");
    auto addMenu = [&](const StringID& id, std::initializer_list<StringID> items)
    {
        UIMenuInterface* created = menu.menus.addUIMenu(id);
        created->setCanValidate(true);
        for (const StringID& item : items)
            created->addItem(item);
        return created;
    };
    UIMenuInterface* pause = addMenu(StringID(LKF_GameManager::PauseMenuId),
                                     {StringID(LKF_GameManager::ResumeItemId), StringID("ui_pause_back")});
    addMenu(mapMenu, {StringID("ui_pause_back")});
    UIMenuInterface* side = addMenu(StringID(LKF_GameManager::MapSideMenuId), {StringID("ui_pause_back")});
    EpisodeConfig episode;
    episode.m_episode = EpisodeID_1;
    episode.m_menuId = mapMenu;
    menu.config.m_episodeConfigs.push_back(episode);
    ASSERT_TRUE(playToFirstCheckpoint());

    ASSERT_TRUE(game().canPause());
    ASSERT_TRUE(game().pause(GamePauseLevel_SystemMessage, true, 0xFFFFFFFFu));
    EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_PauseOpen);
    EXPECT_TRUE(pause->getIsDisplay());
    ASSERT_TRUE(pause->validate(pause->getItem(StringID(LKF_GameManager::ResumeItemId))));
    ASSERT_TRUE(runUntil([&] { return game().getMenuState() == LKF_GameManager::MenuState_Closed; }, 10));
    EXPECT_FALSE(game().isPaused());
    EXPECT_FALSE(pause->getIsDisplay());

    game().UI_StartSelectionMap();
    EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_MapOpen);
    EXPECT_TRUE(side->getIsDisplay());
    ASSERT_TRUE(side->validate(side->getItem(StringID("ui_pause_back"))));
    ASSERT_TRUE(runUntil([&] { return game().getMenuState() == LKF_GameManager::MenuState_Closed; }, 10));
    EXPECT_FALSE(side->getIsDisplay());
    EXPECT_TRUE(live(LKF_GameManager::GS_GameplayClassId)->isActive());
}

// A save point rewrites the save with the checkpoint in the level's record;
// the game state read back from the file continues the map there.
TEST_F(Playthrough, ASavePointRewritesTheSaveAndAContinuedMapStartsThere)
{
    ASSERT_TRUE(playToFirstCheckpoint());
    const std::string slot = menu.world.slotFile(0);
    const auto readSlot = [&] { return readFile(slot); };
    const SaveTest::Bytes newGame = readSlot();

    // The checkpoint's trigger reports it reached.
    game().onReachedCheckpoint(m_checkpoints[1]->getRef(), m_character->getRef(), true);
    EXPECT_EQ(game().getNextCheckpointOperation(), u32(GameManager::CheckpointOperation_Save));
    frame(); // the checkpoint save: the manager's archive, the scene queued
    EXPECT_NE(game().getCheckpointArchive(), nullptr);
    EXPECT_EQ(readSlot(), newGame);           // nothing written yet
    game().triggerCheckPointSceneOperation(); // the frame's display
    game().waitCheckpointSceneOperation();
    frame(); // the scene's data is done: the persistent save
    EXPECT_NE(readSlot(), newGame);
    EXPECT_TRUE(m_checkpoints[1]->component->getGameSaved());

    // The next start reads the save back.
    game().clearGameState();
    menu.saves.startSavegameEnumerationUpdate(0);
    ASSERT_EQ(menu.saves.startLoad(0, 0, String8("Larkfall_0")), Adapter_Savegame::Result_Done);
    ASSERT_TRUE(game().loadGameState());
    const LKF_PersistentGameData_Level* level = menu.world.universe().getGameLevel(StringID("map_new"));
    ASSERT_NE(level, nullptr);
    EXPECT_STREQ(level->m_lastCheckpointText.cStr(), "world/map_new.isc|bridge");
    EXPECT_EQ(menu.world.universe().m_mapToContinue, Path(NewGameMap));

    // Continuing the map (as the mission map's chosen map does): a new
    // gameplay screen for a fresh copy of the map starts at the save point.
    game().setKeepCheckpointData(true);
    const LKF_GameScreen* first = live(LKF_GameManager::GS_GameplayClassId);
    ASSERT_TRUE(game().loadMap(Path(NewGameMap)));
    auto* next = static_cast<LKF_GS_Gameplay*>(nullptr);
    ASSERT_TRUE(runUntil(
        [&]
        {
            for (LKF_GameScreen* screen : game().getGameScreens())
            {
                if (screen != first && screen->GetObjectClassCRC() == LKF_GameManager::GS_GameplayClassId &&
                    screen->getWorld() != nullptr && screen->getWorld()->getRootScene() != nullptr)
                    next = static_cast<LKF_GS_Gameplay*>(screen);
            }
            return next != nullptr;
        },
        200));
    EXPECT_EQ(m_characterRef.getActor(), nullptr); // gone with the first screen
    placeCheckpoints(*next->getWorld());
    joinPlayer();
    ASSERT_TRUE(runUntil([&] { return next->isActive(); }, 200));
    EXPECT_EQ(game().getCurrentCheckpoint(), m_checkpoints[1]);
    EXPECT_FLOAT_EQ(m_character->getPos().x, 80.0f);
}

// The program's shutdown deletes every world before the game manager deletes
// its screens: the gameplay screen then leaves its base world alone (it is
// gone) instead of reaching into freed memory.
TEST_F(Playthrough, TheScreensGoAfterTheWorldsWereShutDown)
{
    ASSERT_TRUE(playToFirstCheckpoint());
    auto* gameplay = static_cast<LKF_GS_Gameplay*>(live(LKF_GameManager::GS_GameplayClassId));
    ASSERT_NE(gameplay, nullptr);
    ASSERT_NE(gameplay->getBaseWorld(), nullptr);
    menu.engine.worldManager->prepareShutDown();
    EXPECT_EQ(menu.engine.worldManager->getWorldCount(), 0u);
    menu.manager->deleteAllScreens();
    EXPECT_TRUE(game().getGameScreens().empty());
}
