#pragma once

// The playthrough's fixture: the game's own screens driven frame by frame
// through the game manager's screen list, from the boot to the gameplay
// screen at the map's first checkpoint. The map file does not exist here: the
// world manager gives it an empty root scene, into which the fixture places
// the map's checkpoints ("start", then "bridge", which saves the game when
// reached) while it loads, and the fixture registers the played character
// (no character list is configured). The dog's template file is missing too:
// the world manager spawns a plain actor for it.

#include "../checkpoints/CheckpointActors.h"
#include "../gamemanager/GameManagerTestSupport.h"
#include "../mainmenu/MainMenuTestSupport.h"

#include "LKF/Basic/GameScreens/LKF_GSBoot.h"
#include "LKF/Basic/GameScreens/LKF_GSGameplay.h"
#include "LKF/Basic/GameScreens/LKF_GSLoading.h"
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
#include <string>
#include <tuple>
#include <vector>

// A step of the script that must hold for the rest to make sense.
#define PLAY_ASSERT(condition)                                                                                         \
    do                                                                                                                 \
    {                                                                                                                  \
        const bool held = (condition);                                                                                 \
        EXPECT_TRUE(held) << #condition;                                                                               \
        if (!held)                                                                                                     \
            return false;                                                                                              \
    } while (false)

namespace ZOR::PlaythroughTest
{
using CheckpointTest::DogPlacingPlayer;
using CheckpointTest::NamedCheckpoint;
using MainMenuTest::Menu;
using MainMenuTest::NewGameMap;
using MM = LKF_GS_MainMenu_Mobile;

inline constexpr f32 kPlaythroughFrame = 1.0f / 30.0f;
inline constexpr const char* MainMenuMap = "world/menu/mainmenu_mobile.isc";

inline SaveTest::Bytes readFile(const std::string& path)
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

// Boot, main menu, new game, loading, and the gameplay screen active at the
// map's first checkpoint; false (with the failures reported) when a step
// does not come.
inline bool Playthrough::playToFirstCheckpoint()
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
} // namespace ZOR::PlaythroughTest
