// A headless playthrough of the game's own data (PlaythroughFixture.h): boot,
// main menu (title page touched, "Play" chosen, the new game written to slot
// 0), loading screen, gameplay screen at the first map's first checkpoint
// with the character of the configuration and the dog spawned from its
// alias; then a restore after death, the pause menu and the mission map, a
// save point reached by standing on it, and the program's shutdown.

#include "PlaythroughFixture.h"

#include "QD2/gameplay_1/UI/QD2_UIFadeScreenComponent.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/scene/World.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace ZOR::PlaythroughTest;

TEST_F(Playthrough, BootMainMenuNewGameAndTheFirstCheckpoint)
{
    ASSERT_TRUE(playToFirstCheckpoint());
    // The gameplay screen spawned the configuration's camera actor into a
    // scene of its own.
    const LKF_GameScreen* gameplay = live(LKF_GameManager::GS_GameplayClassId);
    const Actor* camera = ActorRef(gameplay->getCameraActor()).getActor();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getTemplatePath(), Path("world/game/actors/camera.tpl"));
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
    // The fade art's animation: without it the actor has no valid fade.
    AnimatedComponent_Template fadeArtTemplate;
    Actor fadeActor;
    auto* fadeArt = new AnimatedComponent();
    fadeArt->setActor(&fadeActor);
    fadeArt->setTemplate(&fadeArtTemplate);
    fadeActor.addComponent(fadeArt);
    fadeArt->onActorLoaded(Pickable::HotReloadType_None);
    auto* fade = new QD2_UIFadeScreenComponent();
    fade->setActor(&fadeActor);
    fade->setTemplate(&fades);
    fadeActor.addComponent(fade);
    fade->onActorLoaded(Pickable::HotReloadType_None);

    Actor* player = character();
    player->setPos(Vec3d(50.0f, 3.0f, 0.0f));
    game().triggerRestoreDeath(player->getRef());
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
    EXPECT_EQ(game().getCurrentCheckpoint(), mapActor("start"));
    EXPECT_EQ(character(), player);
    EXPECT_FLOAT_EQ(player->getPos().x, StartX);
    EXPECT_FLOAT_EQ(player->getPos().y, StartY);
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
    // The data's episode of the first map names no mission map menu yet.
    EpisodeConfig* episode = nullptr;
    for (EpisodeConfig& config : menu.config.m_episodeConfigs)
    {
        if (config.m_episode == EpisodeID_1)
            episode = &config;
    }
    ASSERT_NE(episode, nullptr);
    episode->m_menuId = mapMenu;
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
    Actor* bridge = mapActor("bridge");
    ASSERT_NE(bridge, nullptr);
    const CheckpointComponent* savePoint = bridge->GetComponent<CheckpointComponent>();
    ASSERT_NE(savePoint, nullptr);
    EXPECT_TRUE(savePoint->getSaveGameOnReach());

    // The character stands on the bridge: the world update's detector sees
    // him there and its trigger tells the checkpoint it is reached.
    standOnBridge();
    ASSERT_TRUE(runUntil([&] { return game().getCurrentCheckpoint() == bridge; }, 3));
    EXPECT_EQ(game().getNextCheckpointOperation(), u32(GameManager::CheckpointOperation_Save));
    frame(); // the checkpoint save: the manager's archive, the scene queued
    EXPECT_NE(game().getCheckpointArchive(), nullptr);
    EXPECT_EQ(readSlot(), newGame);           // nothing written yet
    game().triggerCheckPointSceneOperation(); // the frame's display
    game().waitCheckpointSceneOperation();
    frame(); // the scene's data is done: the persistent save
    EXPECT_NE(readSlot(), newGame);
    EXPECT_TRUE(savePoint->getGameSaved());

    // The next start reads the save back.
    game().clearGameState();
    menu.saves.startSavegameEnumerationUpdate(0);
    ASSERT_EQ(menu.saves.startLoad(0, 0, String8("Larkfall_0")), Adapter_Savegame::Result_Done);
    ASSERT_TRUE(game().loadGameState());
    const LKF_PersistentGameData_Level* level = menu.world.universe().getGameLevel(StringID(FirstMapTag));
    ASSERT_NE(level, nullptr);
    EXPECT_STREQ(level->m_lastCheckpointText.cStr(), BridgeCheckpointText);
    EXPECT_EQ(menu.world.universe().m_mapToContinue, Path(FirstMap));

    // Continuing the map (as the mission map's chosen map does): a new
    // gameplay screen for a fresh copy of the map starts at the save point.
    game().setKeepCheckpointData(true);
    const LKF_GameScreen* first = live(LKF_GameManager::GS_GameplayClassId);
    const ActorRef firstCharacter = character()->getRef();
    const ActorRef firstBridge = bridge->getRef();
    ASSERT_TRUE(game().loadMap(Path(FirstMap)));
    auto* next = static_cast<LKF_GS_Gameplay*>(nullptr);
    ASSERT_TRUE(runUntil(
        [&]
        {
            for (LKF_GameScreen* screen : game().getGameScreens())
            {
                if (screen != first && screen->GetObjectClassCRC() == LKF_GameManager::GS_GameplayClassId &&
                    screen->isActive())
                    next = static_cast<LKF_GS_Gameplay*>(screen);
            }
            return next != nullptr;
        },
        300));
    EXPECT_EQ(firstCharacter.getActor(), nullptr); // gone with the first screen
    ASSERT_NE(next->getWorld(), nullptr);
    EXPECT_EQ(next->getWorld()->getPath(), Path(FirstMap));
    EXPECT_EQ(firstBridge.getActor(), nullptr); // the map is a fresh copy
    ASSERT_NE(mapActor("bridge"), nullptr);
    EXPECT_EQ(game().getCurrentCheckpoint(), mapActor("bridge"));
    ASSERT_NE(character(), nullptr);
    EXPECT_FLOAT_EQ(character()->getPos().x, BridgeX);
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
