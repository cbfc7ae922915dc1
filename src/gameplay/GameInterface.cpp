#include "gameplay/GameInterface.h"
#include "gameplay/Components/Dialog/DialogInstructions.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/blendTree/BlendTreeFactories.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/EventFactory.h"
#include "engine/hooks/ActorComponentHooks.h"
#include "engine/hooks/DlcHooks.h"
#include "engine/hooks/RegistryHooks.h"
#include "engine/physics/PhysShapes.h"
#include "engine/reward/RewardManager.h"
#include "engine/reward/RewardTrigger.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneConfigs.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/singleton/Singletons.h"
#include "engine/taskmanager/TaskManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/Actions/AIAction.h"
#include "gameplay/AI/BTs/BTNode.h"
#include "gameplay/AI/BTs/SequenceBlackboard.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/CheatManager.h"
#include "gameplay/Components/ActorPlug/ActorPlugBaseController.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/StateMachine/StateMachineTemplates.h"
#include "gameplay/Components/Tweening/TweenFactories.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/DRCInteractManager.h"
#include "gameplay/EngineHooksInstall.h"
#include "gameplay/GameInterface_Registration.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/AIManager.h"
#include "gameplay/Managers/CinematicManager.h"
#include "gameplay/Managers/CinematicSequenceHooks.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/LinkManager.h"
#include "gameplay/Managers/PadRumbleManager.h"
#include "gameplay/Managers/Player.h"
#include "gameplay/Managers/PlayerIDInfo.h"
#include "gameplay/Managers/VirtualLinksManager.h"
#include "gameplay/PersistentGameData.h"
#include "gameplay/RegionsManager.h"
#include "gameplay/SceneConfigManager.h"
#include "gameplay/StimsManager.h"
#include "gameplay/WaypointsManager.h"

#include <algorithm>
#include <cstring>

namespace ZOR
{
namespace
{
constexpr const char* k_factoryNames[GameInterface::FactoryCount] = {
    "ActorComponents",
    "AIBehaviors",
    "AIStates",
    "AIActions",
    "SeqEvent",
    "Event",
    "AnimTreeNode",
    "AnimTreeNodeInstance",
    "gameScreen",
    "persistentGameData",
    "components",
    "btNodes",
    "btNodesInstance",
    "classTemplate",
    "shapes",
    "physDynModifier",
    "physForceModifierTemplate",
    "sceneConfigs",
    "Animation3DTreeNode",
    "Animation3DTreeNodeInstance",
    "tweenInstruction",
    "tweenInstructionTemplate",
    "stateMachineTemplate",
    "actorPlugController",
    "actorPlugControllerTemplate",
    "dialog",
    "gameModeParameters",
    "playerIdInfo",
    "rewardTriggers",
    "challengeFactory",
    "touchSpringFactory",
    "bezierBranchFactory",
    "bezierBranchTemplateFactory",
    "snakeRendererFactory",
    "snakeBodyPartFactory",
    "triggerSelectionFactory",
    "triggerTestFactory",
};

bool isGameLoadingScreenActive()
{
    return GameManager::s_instance != nullptr && GameManager::s_instance->isLoadingScreenActive();
}
} // namespace

GameInterface::GameInterface()
{
    for (u32 i = 0; i < FactoryCount; ++i)
        m_factories[i] = new (MemoryId::mId_Factory) ObjectFactory(k_factoryNames[i]);
}

GameInterface::~GameInterface()
{
    // Destroyed without end() (a fast exit, whose registry the caller then
    // releases): the gameplay managers go with it, so that a later start in
    // the same process does not find the last run's, bound to its input.
    if (m_initialized)
        GameInterface::end();
    if (getEventFactory() == getEventsFactory())
        setEventFactory(nullptr);
    if (getComponentFactory() == getComponentsFactory())
        setComponentFactories(nullptr, nullptr);
    if (getBlendTreeFactories().m_animTreeNode == getAnimTreeNodeFactory())
        setBlendTreeFactories(BlendTreeFactories());
    if (getRewardTriggerFactory() == getFactory(Factory_RewardTriggers))
        setRewardTriggerFactory(nullptr);
    if (getSceneConfigsFactory() == getFactory(Factory_SceneConfigs))
        setSceneConfigFactories(nullptr, nullptr);
    if (getPlayerIDInfoFactory() == getFactory(Factory_PlayerIdInfo))
        setPlayerIDInfoFactory(nullptr);
    if (getPersistentGameDataFactory() == getFactory(Factory_PersistentGameData))
        setPersistentGameDataFactory(nullptr);
    if (getPhysShapeFactory() == getFactory(Factory_Shapes))
        setPhysShapeFactory(nullptr);
    if (getTweenInstructionFactory() == getFactory(Factory_TweenInstruction))
        setTweenInstructionFactories(nullptr, nullptr);
    if (getStateMachineTemplateFactory() == getFactory(Factory_StateMachineTemplate))
        setStateMachineTemplateFactory(nullptr);
    if (getDialogInstructionFactory() == getFactory(Factory_Dialog))
        setDialogInstructionFactory(nullptr);
    if (getActorPlugControllerFactory() == getFactory(Factory_ActorPlugController))
        setActorPlugControllerFactories(nullptr, nullptr);
    if (getSequenceEventFactory() == getFactory(Factory_SeqEvent))
        setSequenceEventFactory(nullptr);
    if (getBTNodeTemplateFactory() == getFactory(Factory_BtNodes))
        setBTNodeFactories(nullptr, nullptr);
    if (getAIBehaviorTemplateFactory() == getFactory(Factory_AIBehaviors))
        setAIBehaviorTemplateFactory(nullptr);
    if (getAIActionTemplateFactory() == getFactory(Factory_AIActions))
        setAIActionTemplateFactory(nullptr);
    for (u32 i = FactoryCount; i-- > 0;)
    {
        delete m_factories[i];
        m_factories[i] = nullptr;
    }
}

const char* GameInterface::getFactoryName(u32 factory)
{
    return factory < FactoryCount ? k_factoryNames[factory] : nullptr;
}

ObjectFactory* GameInterface::findFactory(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (u32 i = 0; i < FactoryCount; ++i)
    {
        if (std::strcmp(k_factoryNames[i], name) == 0)
            return m_factories[i];
    }
    return nullptr;
}

void GameInterface::initFactories()
{
    if (m_factoriesFilled)
        return;
    m_factoriesFilled = true;
    fillEngineComponents();
    fillGameplayComponents();
    fillEngineTemplateComponents();
    fillGameplayTemplateComponents();
    fillAIComponents();
    fillSequenceComponents();
    fillEventComponents();
    fillAnimTreeComponents();
    fillBtComponents();
    fillClassComponents();
    fillGameScreens();
    fillPhysicsShapes();
    fillPhysDynModifiers();
    fillPhysForceModifiers();
    fillAnimation3DTreeComponents();
    fillTweenInstructions();
    fillStateMachines();
    fillActorPlugs();
    fillDialogFactory();
    fillPersistentGameData();
    fillGameModeParameters();
    fillRewardTriggersFactory();
    fillTriggerTestFactory();
    // The player description, then the default classes, last.
    ClassStaging playerIdInfos;
    playerIdInfos.add<PlayerIDInfo>();
    playerIdInfos.commitTo(getFactory(Factory_PlayerIdInfo), "initFactories");
    fillFactoryForCSharpClasses();

    // The engine creates from these: events (and the class tests of per-actor
    // registrations), actor components and their templates, blend-tree nodes
    // per result type, reward triggers, cooked physics shapes.
    setEventFactory(getEventsFactory());
    setComponentFactories(getComponentsFactory(), getComponentTemplatesFactory());
    BlendTreeFactories blendTreeFactories;
    blendTreeFactories.m_animTreeNode = getAnimTreeNodeFactory();
    blendTreeFactories.m_animTreeNodeInstance = getAnimTreeNodeInstanceFactory();
    blendTreeFactories.m_animation3DTreeNode = getAnimation3DTreeNodeFactory();
    blendTreeFactories.m_animation3DTreeNodeInstance = getAnimation3DTreeNodeInstanceFactory();
    setBlendTreeFactories(blendTreeFactories);
    setRewardTriggerFactory(getFactory(Factory_RewardTriggers));
    setSceneConfigFactories(getFactory(Factory_SceneConfigs), getFactory(Factory_GameModeParameters));
    setPersistentGameDataFactory(getFactory(Factory_PersistentGameData));
    setPhysShapeFactory(getFactory(Factory_Shapes));
    setTweenInstructionFactories(getFactory(Factory_TweenInstructionTemplate), getFactory(Factory_TweenInstruction));
    setPlayerIDInfoFactory(getFactory(Factory_PlayerIdInfo));
}

namespace
{
// A manager that start-up needs could not be made: start-up fails with its
// name in the log.
bool reportMissingManager(const void* instance, const char* name)
{
    if (instance != nullptr)
        return true;
    ZOR_LOG_ERROR("gameplay: the %s could not be created; start-up stops", name);
    return false;
}
} // namespace

bool GameInterface::init()
{
    // 1-3. The gameplay managers the engine side needs.
    if (VirtualLinksManager::getInstance() == nullptr)
        new (MemoryId::mId_System) VirtualLinksManager();
    if (!reportMissingManager(VirtualLinksManager::getInstance(), "virtual-links manager"))
        return false;
    LinkManager::create();
    if (!reportMissingManager(LinkManager::s_instance, "link manager"))
        return false;
    CinematicManager::create();
    if (!reportMissingManager(CinematicManager::s_instance, "cinematic manager"))
        return false;
    PadRumbleManager::create();
    if (!reportMissingManager(PadRumbleManager::s_instance, "pad-rumble manager"))
        return false;
    EventDelayHandler::create();
    if (!reportMissingManager(EventDelayHandler::s_instance, "delayed-event manager"))
        return false;
    // 3. The touch-interaction registry.
    if (DRCInteractManager::ms_instance == nullptr)
        DRCInteractManager::ms_instance = new (MemoryId::mId_System) DRCInteractManager();
    if (!reportMissingManager(DRCInteractManager::ms_instance, "touch-interaction manager"))
        return false;
    if (InputAdapter* input = InputAdapter::getptr())
        DRCInteractManager::ms_instance->listenTo(&input->getTouchSurfacesManager());
    // 4. Every class, before any cooked data is read.
    initFactories();
    // 5. The rumble manager.
    PadRumbleManager::s_instance->init();
    // 6. The engine's camera controller manager (a game may replace it with
    // its own, by the same id).
    if (!reportMissingManager(CameraControllerManager::create<CameraControllerManager>(1), "camera-controller manager"))
        return false;
    // 7. The cheat manager belongs to the game: made here when the registry
    // has none yet.
    if (Singletons::m_this != nullptr && Singletons::m_this->m_cheatManager == nullptr)
    {
        Singletons::m_this->m_cheatManager = new (MemoryId::mId_System) CheatManager();
        if (!reportMissingManager(Singletons::m_this->m_cheatManager, "cheat manager"))
            return false;
    }
    // 8. The default scene configurations, read through the filled factories.
    if (SceneConfigManager::_instance != nullptr)
        SceneConfigManager::_instance->loadDefault();
    // 9. The task manager.
    TaskManager::createInstance();
    if (!reportMissingManager(TaskManager::m_instance, "task manager"))
        return false;
    // A worker that cannot start is logged by the task manager, which keeps
    // its tasks waiting instead of failing the game's start.
    static_cast<void>(TaskManager::m_instance->init());
    // 10. The rewards load their list once the factories are filled.
    if (RewardManager* rewards = RewardManager::getptr())
        rewards->init();
    m_initialized = true;
    return true;
}

void GameInterface::end()
{
    delete PadRumbleManager::s_instance;
    PadRumbleManager::s_instance = nullptr;
    delete CinematicManager::s_instance;
    CinematicManager::s_instance = nullptr;
    LinkManager::destroy();
    EventDelayHandler::destroy();
    if (DRCInteractManager::ms_instance != nullptr && InputAdapter::getptr() != nullptr)
        DRCInteractManager::ms_instance->listenTo(nullptr);
    delete DRCInteractManager::ms_instance;
    DRCInteractManager::ms_instance = nullptr;
    // Its destructor unregisters it.
    delete VirtualLinksManager::getInstance();
    TaskManager::releaseInstance();
    m_initialized = false;
}

void GameInterface::preWorldUpdate(f32)
{
    // The touches held still this frame reach the touchable actors: the
    // touch-interaction registry is what feeds them, so this pre-update is
    // not empty and the game's own pre-update calls it first.
    if (DRCInteractManager::ms_instance != nullptr)
        DRCInteractManager::ms_instance->update();
}

void GameInterface::postWorldUpdate(f32 dt)
{
    // The rewards read this frame's statistics before they are cleared.
    if (RewardManager* rewards = RewardManager::getptr())
        rewards->update(dt);
    // A save in progress shows the game manager's save notification.
    const Adapter_Savegame* savegame = Singletons::m_this != nullptr ? Singletons::m_this->m_savegameAdapter : nullptr;
    if (savegame != nullptr && savegame->isSaving() && GameManager::s_instance != nullptr)
        GameManager::s_instance->displaySaveNotification(true, false);
    const bool paused = GameManager::s_instance != nullptr && GameManager::s_instance->isPaused();
    if (!paused && EventDelayHandler::s_instance != nullptr)
        EventDelayHandler::s_instance->update(dt);
    if (TaskManager::m_instance != nullptr)
        TaskManager::m_instance->update();
}

void GameInterface::onActivatePlayer(u32, Actor*) {}

void GameInterface::updateViewsBehavior(f32 dt)
{
    for (View* view : View::m_views)
    {
        if (view != nullptr && view->isActive() && view->getCamera() != nullptr)
            view->getCamera()->update(dt);
    }
}

void GameInterface::reloadGameMaterial(const Path&) const {}

void GameInterface::onDeviceIsPortrait()
{
    handleUIComponentOrientation();
}

void GameInterface::onDeviceIsLandscape()
{
    handleUIComponentOrientation();
}

void GameInterface::handleUIComponentOrientation()
{
    WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr)
        return;
    for (u32 w = 0; w < worlds->getWorldCount(); ++w)
    {
        World* world = worlds->getWorldAt(w);
        if (world == nullptr)
            continue;
        for (Scene* scene : world->getScenes())
        {
            if (scene == nullptr)
                continue;
            for (Pickable* object : scene->getPickableList())
            {
                if (object == nullptr || !object->IsClassCRC(Actor::GetClassCRCStatic()))
                    continue;
                for (ActorComponent* component : static_cast<Actor*>(object)->getComponents())
                {
                    if (component != nullptr && component->IsClassCRC(UIComponent::GetClassCRCStatic()))
                        static_cast<UIComponent*>(component)->updateUIPositionForDeviceAspectRatio();
                }
            }
        }
    }
}

void GameInterface::unloadGameResources()
{
    if (Singletons::m_this != nullptr && Singletons::get().m_menuManager != nullptr)
        Singletons::get().m_menuManager->unloadMenus();
    if (GameManager::s_instance != nullptr)
        GameManager::s_instance->unloadGameResources();
}

namespace gameplay
{
namespace
{
GameInterfaceCreator s_creator = nullptr;

// The interface the program runs when no game registered its own: like a
// game's, it keeps the AI manager from the end of the engine's start-up to
// the start of its shutdown.
class LibraryGameInterface final : public GameInterface
{
public:
    // Destroyed without end() (a fast exit): the AI manager goes with it, as
    // the managers of the base do.
    ~LibraryGameInterface() override
    {
        if (isInitialized())
            AIManager::destroy();
    }
    [[nodiscard]] bool init() override
    {
        if (!GameInterface::init())
            return false;
        AIManager::create();
        if (AIManager::s_instance == nullptr)
        {
            ZOR_LOG_ERROR("gameplay: the AI manager could not be created; start-up stops");
            return false;
        }
        return true;
    }
    void end() override
    {
        AIManager::destroy();
        GameInterface::end();
    }
};

GameInterface* createLibraryGameInterface()
{
    return new (MemoryId::mId_Blackboard) LibraryGameInterface();
}

// The registry's way to make and delete a gameplay manager (and to delete
// the game interface and the cheat manager it holds).
template <typename T>
T* createManager()
{
    return new (MemoryId::mId_System) T();
}

template <typename T>
void destroyManager(T* manager)
{
    delete manager;
}

// The cinematic manager's active channels, recomputed; none without it.
void activeCinematicChannels(vector<StringID, MemoryId::mId_Vector>& ids)
{
    ids.clear();
    if (CinematicManager* cinematics = CinematicManager::s_instance)
    {
        cinematics->computeActiveChannels();
        ids = cinematics->getActiveChannels();
    }
}
} // namespace

SequencePlayerHooks makeSequencePlayerHooks()
{
    SequencePlayerHooks sequenceHooks;
    // Sequence players play the events of the cinematic channels active now,
    // and report, fade, follow the game's speed and leave through the game
    // manager.
    sequenceHooks.activeChannels = &activeCinematicChannels;
    sequenceHooks.reportCinePlaying = [](Actor* actor, bool playing)
    {
        if (GameManager* game = GameManager::s_instance)
            game->ReportCinePlaying(actor != nullptr ? ActorRef(actor->getRef()) : ActorRef(), playing);
    };
    sequenceHooks.startFade = [](const StringID& fadeId, bool fadeIn)
    {
        if (GameManager* game = GameManager::s_instance)
        {
            if (fadeIn)
                game->startFadeIn(fadeId, false);
            else
                game->startFadeOut(fadeId, false);
        }
    };
    sequenceHooks.goToTheMainMenu = []()
    {
        if (GameManager* game = GameManager::s_instance)
            game->goToTheMainMenu();
    };
    // ... and take the main player, the skip interface, the named fades and
    // the playable characters from the game manager and the cinematic
    // manager.
    sequenceHooks.mainPlayerActor = []() -> Actor* {
        return GameManager::s_instance != nullptr ? GameManager::s_instance->getMainActivePlayer().getActor() : nullptr;
    };
    sequenceHooks.skipSetAvailable = [](bool available)
    {
        if (GameManager* game = GameManager::s_instance)
            game->SkipCine_SetAvailable(available);
    };
    sequenceHooks.skipSetReady = [](bool ready)
    {
        if (GameManager* game = GameManager::s_instance)
            game->SkipCine_SetReady(ready);
    };
    sequenceHooks.skipIsOrdered = []()
    { return GameManager::s_instance != nullptr && GameManager::s_instance->SkipCine_IsOrdered(); };
    sequenceHooks.fadeDuration = [](const StringID& fadeId, f32& seconds)
    {
        GameManager* game = GameManager::s_instance;
        if (game == nullptr || !game->isFadeValid(fadeId))
            return false;
        seconds = game->getFadeDuration(fadeId);
        return true;
    };
    sequenceHooks.startFadeInstant = [](const StringID& fadeId, bool fadeIn, bool instant)
    {
        if (GameManager* game = GameManager::s_instance)
        {
            if (fadeIn)
                game->startFadeIn(fadeId, instant);
            else
                game->startFadeOut(fadeId, instant);
        }
    };
    sequenceHooks.disablePlayers = []()
    {
        if (CinematicManager* cinematics = CinematicManager::s_instance)
            cinematics->disableSequencePlayers();
    };
    sequenceHooks.enablePlayers = [](bool revive, bool reactivate, bool activation, bool cameraRelease)
    {
        if (CinematicManager* cinematics = CinematicManager::s_instance)
            cinematics->enableSequencePlayers(revive, reactivate, activation, cameraRelease);
    };
    // The playable characters (every slot, both modes) are never repaired
    // after a sequence jump.
    sequenceHooks.playableActorNames = [](vector<StringID, MemoryId::mId_Vector>& names) -> u32
    {
        names.clear();
        const GameManager* game = GameManager::s_instance;
        if (game == nullptr)
            return 0;
        const u32 slots = std::max(game->getPlayerSlotCount(), game->getPlayerActorCount());
        for (u32 j = 0; j < slots; ++j)
        {
            const Player* player = j < game->getPlayerSlotCount() ? game->getPlayer(j) : nullptr;
            if (player == nullptr)
                continue;
            for (u32 mode = 0; mode < 2; ++mode)
            {
                const Actor* actor =
                    player->getActorForMode(mode, game->getCurrentGameScreenClassId(), true).getActor();
                if (actor != nullptr)
                    names.push_back(actor->getUserFriendlyID());
            }
        }
        return slots;
    };
    sequenceHooks.controlCamera = [](u32 managerId)
    {
        if (CinematicManager* cinematics = CinematicManager::s_instance)
            cinematics->controlCamera(managerId);
    };
    sequenceHooks.releaseCamera = [](u32 managerId, bool cut)
    {
        if (CinematicManager* cinematics = CinematicManager::s_instance)
            cinematics->releaseCamera(managerId, cut);
    };
    // Gotos test the facts of each player's own blackboard.
    sequenceHooks.createFactSource = &SequenceBlackboard::create;
    fillCinematicSequenceHooks(sequenceHooks);
    return sequenceHooks;
}

RegistryHooks makeRegistryHooks()
{
    RegistryHooks hooks;
    hooks.createStimsManager = &createManager<StimsManager>;
    hooks.destroyStimsManager = &destroyManager<StimsManager>;
    hooks.createWaypointsManager = &createManager<WaypointsManager>;
    hooks.destroyWaypointsManager = &destroyManager<WaypointsManager>;
    hooks.createRegionsManager = &createManager<RegionsManager>;
    hooks.destroyRegionsManager = &destroyManager<RegionsManager>;
    hooks.createSceneConfigManager = &createManager<SceneConfigManager>;
    hooks.destroySceneConfigManager = &destroyManager<SceneConfigManager>;
    hooks.destroyGameInterface = &destroyManager<GameInterface>;
    hooks.destroyCheatManager = &destroyManager<CheatManager>;
    return hooks;
}

DlcHooks makeDlcHooks()
{
    // Mounted downloaded content merges its scene configurations here.
    DlcHooks hooks;
    hooks.loadSceneConfig = [](const Path& path, bool merge)
    {
        // Content without scene configurations is valid; a damaged container
        // is reported by the load and leaves the configurations unchanged.
        if (SceneConfigManager* configs = SceneConfigManager::_instance)
            static_cast<void>(configs->load(path, merge));
    };
    return hooks;
}

ActorComponentHooks makeActorComponentHooks()
{
    ActorComponentHooks hooks;
    // The after-effect component fades the actors it links to.
    hooks.setAlpha = &AIUtils::setAlpha;
    hooks.setRadialAlpha = &AIUtils::setRadialAlpha;
    // The movie player starts no movie while the game manager shows its
    // loading screen.
    hooks.isLoadingScreenActive = &isGameLoadingScreenActive;
    // The effect banks preload the effect controller's feedback effects.
    hooks.fxControllerFeedbackNames = &collectFxControllerFeedbackNames;
    return hooks;
}

void setGameInterfaceCreator(GameInterfaceCreator creator)
{
    s_creator = creator;
}

GameInterfaceCreator getGameInterfaceCreator()
{
    return s_creator;
}

GameInterface* createGameInterface()
{
    // The engine's tables onto this layer (the registry deletes the interface
    // and the cheat manager through them), also when the program did not
    // install them before start-up.
    installEngineHooks();

    GameInterface* gameInterface = s_creator != nullptr ? s_creator() : createLibraryGameInterface();
    if (gameInterface == nullptr)
    {
        ZOR_LOG_ERROR("gameplay: the game interface could not be created");
        return nullptr;
    }
    // The text boxes' colour receivers (a list the game adds to as well).
    installTextBoxColorReceivers();
    if (Singletons::m_this != nullptr)
        Singletons::m_this->setGameInterface(gameInterface);
    return gameInterface;
}
} // namespace gameplay
} // namespace ZOR
