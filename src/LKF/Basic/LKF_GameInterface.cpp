#include "LKF/Basic/LKF_GameInterface.h"

#include "LKF/Basic/LKF_CameraControllerManager.h"
#include "LKF/Basic/LKF_EngineHooks.h"
#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameStatsManager.h"
#include "LKF/Basic/LKF_NIMBREL_Manager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Basic/LKF_PlayerIDInfo.h"
#include "LKF/Basic/LKF_Tracking.h"
#include "LKF/Basic/SceneConfig/LKF_SceneConfig_Base.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/GPE/GenericDetectorComponent.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/Mobile/LKF_PushLocalNotification_Manager.h"
#include "LKF/Mobile/LKF_iRate_Manager.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialGCManager.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "LKF/NPC/LKF_NPC_Manager.h"
#include "LKF/SignFeedback/SignFeedbackManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "QD2/gameplay_4/Chest/QD2_AIChest2Behavior.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionManager.h"
#include "QD2/gameplay_5/Misc/QD2_GameMaterialManager.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "gameplay/GameInterface_Registration.h"
#include "gameplay/Managers/AIManager.h"

namespace ZOR
{
namespace
{
LKF_GameInterface::StepObserver s_stepObserver = nullptr;
void* s_stepObserverUser = nullptr;

void step(const char* name)
{
    if (s_stepObserver != nullptr)
        s_stepObserver(name, s_stepObserverUser);
}

// A manager the game needs from start-up to shutdown could not be made:
// start-up fails with its name in the log, rather than going on to use a
// null manager in the next steps and in every frame.
bool made(const void* instance, const char* name)
{
    if (instance != nullptr)
        return true;
    ZOR_LOG_ERROR("LKF_GameInterface: the %s could not be created; start-up stops", name);
    return false;
}

template <typename T>
void deleteAndClear(T*& instance)
{
    delete instance;
    instance = nullptr;
}
} // namespace

void LKF_GameInterface::setStepObserver(StepObserver observer, void* user)
{
    s_stepObserver = observer;
    s_stepObserverUser = user;
}

LKF_GameInterface::LKF_GameInterface()
    : m_genericDetectConditioners(new (MemoryId::mId_Factory) ObjectFactory("GenericDetectConditioners"))
{
    GenericDetectorComponent::setConditionerFactory(m_genericDetectConditioners);
}

LKF_GameInterface::~LKF_GameInterface()
{
    if (GenericDetectorComponent::getConditionerFactory() == m_genericDetectConditioners)
        GenericDetectorComponent::setConditionerFactory(nullptr);
    delete m_genericDetectConditioners;
    m_genericDetectConditioners = nullptr;
}

void LKF_GameInterface::initFactories()
{
    if (areFactoriesFilled())
        return;
    // 1. The game's player identity comes first in its factory.
    step("register LKF_PlayerIDInfo");
    ClassStaging playerIdInfos;
    playerIdInfos.add<LKF_PlayerIDInfo>();
    commit(playerIdInfos, getFactory(Factory_PlayerIdInfo), "initFactories");
    // 2. The engine's and the gameplay library's classes.
    step("GameInterface::initFactories");
    GameInterface::initFactories();
    // 3-5. The game's components, templates and events.
    step("fillActorComponentFactory");
    fillActorComponentFactory();
    step("fillTemplateComponentsFactory");
    fillTemplateComponentsFactory();
    step("fillEventFactory");
    fillEventFactory();
    // The game's AI behaviours, after the gameplay library's.
    ClassStaging aiBehaviors;
    aiBehaviors.add<QD2_AIChest2Behavior_Template>();
    commit(aiBehaviors, getFactory(Factory_AIBehaviors), "initFactories");
    // The bezier branch components and their templates (no step of their own).
    fillBezierBranchComponentFactory();
    // The game's templates, with the events (no step of their own).
    fillTemplateDataBaseFactory();
    step("fillGameScreensFactory");
    fillGameScreensFactory();
    // The game's scene configuration.
    ClassStaging sceneConfigs;
    sceneConfigs.add<LKF_SceneConfig_Base>();
    commit(sceneConfigs, getFactory(Factory_SceneConfigs), "initFactories");
    // The game's persistent universe and level record, after the engine's.
    ClassStaging persistentData;
    persistentData.add<LKF_PersistentGameData_Universe>();
    persistentData.add<LKF_PersistentGameData_Level>();
    commit(persistentData, getFactory(Factory_PersistentGameData), "initFactories");
    // The generic detector's conditioners.
    ClassStaging conditioners;
    conditioners.add<GenericDetectorConditioner_CheckSpeedAbove>();
    commit(conditioners, m_genericDetectConditioners, "initFactories");
}

bool LKF_GameInterface::init()
{
    // 1. The engine's managers and every class.
    step("GameInterface::init");
    if (!GameInterface::init())
        return false;

    // 2. The game manager and its configuration.
    step("LKF_GameManager::create");
    LKF_GameManager::create();
    if (!made(GameManager::s_instance, "game manager"))
        return false;
    step("GameManager::loadTemplate");
    GameManager::s_instance->loadTemplate();

    // 3. The managers of the screens, data, statistics and services.
    struct Creation
    {
        const char* step;
        void (*create)();
        const void* (*instance)();
        const char* name;
    };
    static const Creation k_services[] = {
        {"LKF_ClueManager::create", &LKF_ClueManager::create, [] { return (const void*)LKF_ClueManager::s_instance; },
         "clue manager"},
        {"LKF_WikiManager::create", &LKF_WikiManager::create, [] { return (const void*)LKF_WikiManager::s_instance; },
         "encyclopaedia manager"},
        {"LKF_CharDiaManager::create", &LKF_CharDiaManager::create,
         [] { return (const void*)LKF_CharDiaManager::s_instance; }, "diary manager"},
        {"LKF_NIMBREL_Manager::create", &LKF_NIMBREL_Manager::create,
         [] { return (const void*)LKF_NIMBREL_Manager::s_instance; }, "online-account manager"},
        {"LKF_GameDataManager::create", &LKF_GameDataManager::create,
         [] { return (const void*)GameDataManager::s_instance; }, "game-data manager"},
        {"LKF_GameStatsManager::create", &LKF_GameStatsManager::create,
         [] { return (const void*)LKF_GameStatsManager::m_singleton; }, "statistics manager"},
        {"LKF_iRate_Manager::create", &LKF_iRate_Manager::create,
         [] { return (const void*)LKF_iRate_Manager::s_instance; }, "rating manager"},
        {"LKF_SocialFBManager::create", &LKF_SocialFBManager::create,
         [] { return (const void*)LKF_SocialFBManager::s_instance; }, "social-network manager"},
        {"LKF_SocialGCManager::create", &LKF_SocialGCManager::create,
         [] { return (const void*)LKF_SocialGCManager::s_instance; }, "game-centre manager"},
        {"LKF_SocialTWManager::create", &LKF_SocialTWManager::create,
         [] { return (const void*)LKF_SocialTWManager::s_instance; }, "short-message manager"},
        {"LKF_PushLocalNotification_Manager::create", &LKF_PushLocalNotification_Manager::create,
         [] { return (const void*)LKF_PushLocalNotification_Manager::s_instance; }, "local-notification manager"},
    };
    for (const Creation& creation : k_services)
    {
        step(creation.step);
        creation.create();
        if (!made(creation.instance(), creation.name))
            return false;
    }

    // 4-5. The tracker and the dig regions' manager make themselves the
    // singletons.
    step("new LKF_Tracking");
    new (MemoryId::mId_System) LKF_Tracking();
    if (!made(LKF_Tracking::getptr(), "tracker"))
        return false;
    step("new QD2_DigRegionManager");
    new (MemoryId::mId_Blackboard) QD2_DigRegionManager();
    if (!made(QD2_DigRegionManager::getptr(), "dig-region manager"))
        return false;

    // 6-7. Start-up of the statistics, the game data, the game manager and
    // the social services.
    step("LKF_GameStatsManager::init");
    LKF_GameStatsManager::m_singleton->init();
    step("LKF_GameDataManager::init");
    GameDataManager::s_instance->init();
    step("LKF_GameManager::init");
    GameManager::s_instance->init();
    step("LKF_SocialFBManager::init");
    LKF_SocialFBManager::s_instance->init();
    step("LKF_SocialGCManager::init");
    LKF_SocialGCManager::s_instance->init();

    // 8. The managers of signs, characters, AI, cameras, materials and
    // interactions.
    step("SignFeedbackManager::create");
    SignFeedbackManager::create();
    if (!made(SignFeedbackManager::s_instance, "sign-feedback manager"))
        return false;
    step("LKF_NPC_Manager::createSingleton");
    LKF_NPC_Manager::createSingleton();
    if (!made(LKF_NPC_Manager::s_instance, "character manager"))
        return false;
    step("AIManager::create");
    AIManager::create();
    if (!made(AIManager::s_instance, "AI manager"))
        return false;
    // Replaces the engine's camera-controller manager of id 1.
    step("CameraControllerManager::create<LKF_CameraControllerManager>");
    if (!made(CameraControllerManager::create<LKF_CameraControllerManager>(1), "camera-controller manager"))
        return false;
    step("QD2_GameMaterialManager::create");
    QD2_GameMaterialManager::create();
    if (!made(GameMaterialManager::s_instance, "game-material manager"))
        return false;
    step("InteractionManager::createSingleton");
    InteractionManager::createSingleton();
    if (!made(InteractionManager::s_instance, "interaction manager"))
        return false;

    // 9. The tracker and the signs start listening.
    step("LKF_Tracking::init");
    LKF_Tracking::getptr()->init();
    step("SignFeedbackManager::init");
    SignFeedbackManager::s_instance->init();
    return true;
}

void LKF_GameInterface::end()
{
    step("GameInterface::end");
    GameInterface::end();
    step("SignFeedbackManager::destroy");
    SignFeedbackManager::destroy();
    step("delete game manager");
    if (GameManager::s_instance != nullptr)
        GameManager::s_instance->destroyInternal();
    deleteAndClear(GameManager::s_instance);
    step("LKF_NPC_Manager::destroy");
    LKF_NPC_Manager::destroy();
    step("delete game-data manager");
    if (GameDataManager::s_instance != nullptr)
        GameDataManager::s_instance->destroyInternal();
    deleteAndClear(GameDataManager::s_instance);
    // The tracker and the dig regions forget their singletons in their own
    // destructors.
    step("delete statistics manager");
    deleteAndClear(LKF_GameStatsManager::m_singleton);
    step("delete tracker");
    if (LKF_Tracking* tracking = LKF_Tracking::getptr())
    {
        tracking->Exit();
        delete tracking;
    }
    step("GameMaterialManager::destroy");
    GameMaterialManager::destroy();
    step("AIManager::destroy");
    AIManager::destroy();
    step("InteractionManager::destroy");
    InteractionManager::destroy();
    step("delete clue, diary and encyclopaedia managers");
    deleteAndClear(LKF_ClueManager::s_instance);
    deleteAndClear(LKF_CharDiaManager::s_instance);
    deleteAndClear(LKF_WikiManager::s_instance);
    step("LKF_NIMBREL_Manager::destroy");
    LKF_NIMBREL_Manager::destroy();
    step("delete dig-region manager");
    delete QD2_DigRegionManager::getptr();
    step("delete rating and social managers");
    deleteAndClear(LKF_iRate_Manager::s_instance);
    deleteAndClear(LKF_SocialFBManager::s_instance);
    deleteAndClear(LKF_SocialGCManager::s_instance);
    deleteAndClear(LKF_SocialTWManager::s_instance);
    step("delete local-notification manager");
    // Its destructor only forgets the instance, which is cleared here as
    // well, so deleting it is the same as releasing its memory.
    deleteAndClear(LKF_PushLocalNotification_Manager::s_instance);
}

void LKF_GameInterface::preWorldUpdate(f32 dt)
{
    // The base's pre-update is not empty here: it feeds the touches held
    // still this frame to the touchable actors, which would stop without it.
    step("GameInterface::preWorldUpdate");
    GameInterface::preWorldUpdate(dt);
    step("SignFeedbackManager::update");
    if (SignFeedbackManager::s_instance != nullptr)
        SignFeedbackManager::s_instance->update(dt);
    step("InteractionManager::update");
    if (InteractionManager::s_instance != nullptr)
        InteractionManager::s_instance->update(dt);
}

void LKF_GameInterface::postWorldUpdate(f32 dt)
{
    step("GameInterface::postWorldUpdate");
    GameInterface::postWorldUpdate(dt);
    step("LKF_GameStatsManager::update");
    if (LKF_GameStatsManager* stats = LKF_GameStatsManager::m_singleton)
        stats->update();
}

void LKF_GameInterface::unloadGameResources()
{
    step("GameInterface::unloadGameResources");
    GameInterface::unloadGameResources();
    step("SignFeedbackManager::unloadGameResources");
    if (SignFeedbackManager::s_instance != nullptr)
        SignFeedbackManager::s_instance->unloadGameResources();
}
} // namespace ZOR
