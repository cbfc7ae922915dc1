#include "gameplay/GameInterface.h"

#include "engine/sound/SoundConfig.h"
#include "gameplay/Components/Sound/SoundFactoriesRegistration.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AfterFxComponent.h"
#include "engine/actors/components/EngineComponents.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/actors/components/MoviePlayerComponent.h"
#include "engine/blendTree/AnimTree/AnimTree.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeRegistration.h"
#include "engine/blendTree/BlendTreeFactories.h"
#include "engine/blendTree/BlendTreeNodeRegistration.h"
#include "engine/display/material/GFXMaterialShaderManager.h"
#include "engine/events/EventFactory.h"
#include "engine/file/DlcManager.h"
#include "engine/reward/RewardManager.h"
#include "engine/sound/SoundConfig.h"
#include "engine/singleton/Singletons.h"
#include "engine/stats/GameStatsManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/CheatManager.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Sound/SoundFactoriesRegistration.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/RegionsManager.h"
#include "gameplay/SceneConfigManager.h"
#include "gameplay/StimsManager.h"
#include "gameplay/WaypointsManager.h"
#include "gameplay/WorldGameplayHooksInstall.h"

namespace ZOR
{
namespace
{
bool isGameLoadingScreenActive()
{
    return GameManager::s_instance != nullptr && GameManager::s_instance->isLoadingScreenActive();
}
} // namespace

GameInterface::GameInterface() = default;

GameInterface::~GameInterface()
{
    if (getEventFactory() == m_eventsFactory)
        setEventFactory(nullptr);
    if (getComponentFactory() == m_componentsFactory)
        setComponentFactories(nullptr, nullptr);
    if (getBlendTreeFactories().m_animTreeNode == m_animTreeNodeFactory)
        setBlendTreeFactories(BlendTreeFactories());
    delete m_animTreeNodeFactory;
    delete m_animTreeNodeInstanceFactory;
    delete m_animation3DTreeNodeFactory;
    delete m_animation3DTreeNodeInstanceFactory;
    delete m_componentsFactory;
    delete m_componentTemplatesFactory;
    delete m_eventsFactory;
}

void GameInterface::initFactories()
{
    if (m_eventsFactory != nullptr)
        return;
    // The families that cooked data creates classes from. Classes register
    // here as their subsystems join the library.
    m_componentsFactory = new (MemoryId::mId_Factory) ObjectFactory("ActorComponent");
    m_componentTemplatesFactory = new (MemoryId::mId_Factory) ObjectFactory("ActorComponent_Template");
    m_eventsFactory = new (MemoryId::mId_Factory) ObjectFactory("Event");
    // The engine creates events from data and tests per-actor registrations
    // through the current event factory.
    if (m_eventsFactory != nullptr)
        setEventFactory(m_eventsFactory);
    // Actors read their components through these; actor templates are
    // resolved by class id (template prefetch, the template database).
    setComponentFactories(m_componentsFactory, m_componentTemplatesFactory);
    registerActorTemplateClass();
    // Blend-tree nodes, per result type: the templates read with the tree
    // templates and the runtime nodes of the trees' instance images.
    m_animTreeNodeFactory = new (MemoryId::mId_Factory) ObjectFactory("AnimTreeNode");
    m_animTreeNodeInstanceFactory = new (MemoryId::mId_Factory) ObjectFactory("AnimTreeNodeInstance");
    m_animation3DTreeNodeFactory = new (MemoryId::mId_Factory) ObjectFactory("Animation3DTreeNode");
    m_animation3DTreeNodeInstanceFactory = new (MemoryId::mId_Factory) ObjectFactory("Animation3DTreeNodeInstance");
    BlendTreeFactories blendTreeFactories;
    blendTreeFactories.m_animTreeNode = m_animTreeNodeFactory;
    blendTreeFactories.m_animTreeNodeInstance = m_animTreeNodeInstanceFactory;
    blendTreeFactories.m_animation3DTreeNode = m_animation3DTreeNodeFactory;
    blendTreeFactories.m_animation3DTreeNodeInstance = m_animation3DTreeNodeInstanceFactory;
    setBlendTreeFactories(blendTreeFactories);
    if (m_animTreeNodeFactory != nullptr && m_animTreeNodeInstanceFactory != nullptr)
        registerAnimTreeNodes(*m_animTreeNodeFactory, *m_animTreeNodeInstanceFactory);
    if (m_animation3DTreeNodeFactory != nullptr && m_animation3DTreeNodeInstanceFactory != nullptr)
        registerAnimation3DTreeNodes(*m_animation3DTreeNodeFactory, *m_animation3DTreeNodeInstanceFactory);
    // Material shader templates and frieze configurations, loaded by class id
    // (the preload thread asks for "msh" and "fcg" files by class).
    registerDisplayTemplateClasses();
    // Game materials live in this layer: the engine's preload thread reaches
    // them through its hooks.
    GameMaterialManager::installPreloadHooks();
    if (m_componentsFactory != nullptr && m_componentTemplatesFactory != nullptr)
    {
        registerEngineComponentClasses(*m_componentsFactory, *m_componentTemplatesFactory);
        // The audio components (the engine's sound, menu-sound and music
        // components with this layer's environment and multi-position ones)
        // and their templates, in the audio registration order.
        AudioSerializedData::registerComponents(*m_componentsFactory);
        AudioSerializedData::registerTemplateComponents(*m_componentTemplatesFactory);
    }
    // The sound configuration, read by class id through the template
    // database.
    registerSoundConfigTemplateClass();
    // The keep-alive component (engine) takes dying actors out of the
    // always-active set through the AI utilities of this layer.
    KeepAliveComponent::setAlwaysActiveFunction(&AIUtils::setAlwaysActive);
    // The after-effect component (engine) fades the actors it links to
    // through the AI utilities of this layer.
    AfterFxComponent::setAlphaFunctions(&AIUtils::setAlpha, &AIUtils::setRadialAlpha);
    // Graphic components (engine) lay ground shadows along polyline edges
    // found through the AI utilities and skip game materials without shadow.
    AIUtils::installEngineHooks();
    // The movie player component (engine) starts no movie while the game
    // manager of this layer shows its loading screen.
    MoviePlayerComponent::setLoadingScreenQuery(&isGameLoadingScreenActive);
    // The link component and the text boxes, with the engine's hooks onto
    // them (the engine cannot include this layer).
    registerLinkAndTextBoxComponents(m_componentsFactory, m_componentTemplatesFactory);
    fillEventComponents();
}

void GameInterface::fillEventComponents()
{
    if (m_eventsFactory != nullptr)
    {
        registerEngineEventClasses(*m_eventsFactory);
        // Gameplay events the engine's components listen for (show, physics
        // query): an actor takes listeners only for registered classes.
        registerEngineHeldGameplayEventClasses(*m_eventsFactory);
        AudioSerializedData::registerEvents(*m_eventsFactory);
    }
}

void GameInterface::init()
{
    // The cheat manager belongs to the game: made here when the registry has
    // none yet.
    if (Singletons::m_this != nullptr && Singletons::m_this->m_cheatManager == nullptr)
        Singletons::m_this->m_cheatManager = new (MemoryId::mId_System) CheatManager();
    // The rewards load their list once the class factories are filled.
    if (RewardManager* rewards = RewardManager::getptr())
        rewards->init();
    m_initialized = true;
}

void GameInterface::end()
{
    m_initialized = false;
}

void GameInterface::preWorldUpdate(f32)
{
    ++m_preWorldUpdateCount;
}

void GameInterface::postWorldUpdate(f32 dt)
{
    ++m_postWorldUpdateCount;
    // The rewards read this frame's statistics before they are cleared.
    if (RewardManager* rewards = RewardManager::getptr())
        rewards->update(dt);
    if (GameStatsManager* stats = GameStatsManager::getptr())
        stats->postUpdate();
}

void GameInterface::updateViewsBehavior(f32)
{
    ++m_viewsBehaviorUpdateCount;
}

namespace gameplay
{
namespace
{
GameInterfaceCreator s_creator = nullptr;

GameInterface* createLibraryGameInterface()
{
    return new (MemoryId::mId_System) GameInterface();
}

void deleteGameInterface(GameInterface* gameInterface)
{
    delete gameInterface;
}

void deleteCheatManager(CheatManager* cheatManager)
{
    delete cheatManager;
}
} // namespace

void registerRegistryHooks()
{
    Singletons::UpperLayerHooks hooks = Singletons::getUpperLayerHooks();
    hooks.stimsManager = Singletons::ObjectHooks<StimsManager>::make();
    hooks.waypointsManager = Singletons::ObjectHooks<WaypointsManager>::make();
    hooks.regionsManager = Singletons::ObjectHooks<RegionsManager>::make();
    hooks.sceneConfigManager = Singletons::ObjectHooks<SceneConfigManager>::make();
    hooks.destroyGameInterface = &deleteGameInterface;
    hooks.destroyCheatManager = &deleteCheatManager;
    Singletons::setUpperLayerHooks(hooks);
    // Mounted downloaded content merges its scene configurations here.
    DlcManager::s_sceneConfigLoader = [](const Path& path, bool merge)
    {
        if (SceneConfigManager* configs = SceneConfigManager::_instance)
            configs->load(path, merge);
    };
    installWorldGameplayHooks();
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
    // The registry deletes the interface and the cheat manager through these
    // hooks, also when the program did not install them before start-up.
    registerRegistryHooks();

    GameInterface* gameInterface = s_creator != nullptr ? s_creator() : createLibraryGameInterface();
    if (gameInterface == nullptr)
    {
        ZOR_LOG_ERROR("gameplay: the game interface could not be created");
        return nullptr;
    }
    gameInterface->initFactories();
    if (Singletons::m_this != nullptr)
        Singletons::m_this->setGameInterface(gameInterface);
    return gameInterface;
}
} // namespace gameplay
} // namespace ZOR
