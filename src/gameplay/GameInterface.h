#pragma once

#include "core/types.h"

// The game's interface object: the named object factories that cooked data
// creates its polymorphic objects from, the gameplay managers the engine side
// of the game needs, and the hooks the frame calls around the world update.
// The engine's gameplay library gives the base; the game derives its own and
// registers a creator for it before start-up, so the framework reaches the
// game only through createGameInterface.

namespace ZOR
{
class Actor;
struct ActorComponentHooks;
struct DlcHooks;
struct RegistryHooks;
class ObjectFactory;
class Path;

class GameInterface
{
public:
    // The named factories, in construction order.
    enum Factory : u32
    {
        Factory_ActorComponents,
        Factory_AIBehaviors,
        Factory_AIStates,
        Factory_AIActions,
        Factory_SeqEvent,
        Factory_Event,
        Factory_AnimTreeNode,
        Factory_AnimTreeNodeInstance,
        Factory_GameScreen,
        Factory_PersistentGameData,
        Factory_Components,
        Factory_BtNodes,
        Factory_BtNodesInstance,
        Factory_ClassTemplate,
        Factory_Shapes,
        Factory_PhysDynModifier,
        Factory_PhysForceModifierTemplate,
        Factory_SceneConfigs,
        Factory_Animation3DTreeNode,
        Factory_Animation3DTreeNodeInstance,
        Factory_TweenInstruction,
        Factory_TweenInstructionTemplate,
        Factory_StateMachineTemplate,
        Factory_ActorPlugController,
        Factory_ActorPlugControllerTemplate,
        Factory_Dialog,
        Factory_GameModeParameters,
        Factory_PlayerIdInfo,
        Factory_RewardTriggers,
        Factory_ChallengeFactory,
        Factory_TouchSpringFactory,
        Factory_BezierBranchFactory,
        Factory_BezierBranchTemplateFactory,
        Factory_SnakeRendererFactory,
        Factory_SnakeBodyPartFactory,
        Factory_TriggerSelectionFactory,
        Factory_TriggerTestFactory,
        FactoryCount
    };

    // Constructs the named factories (empty).
    GameInterface();
    // Destroys the factories in reverse order.
    virtual ~GameInterface();

    GameInterface(const GameInterface&) = delete;
    GameInterface& operator=(const GameInterface&) = delete;

    // Fills every factory (init's fourth step; later calls do nothing) and
    // hands the engine the factories it creates from.
    virtual void initFactories();
    // Creates the gameplay managers, fills the factories, loads the default
    // configurations; once, at start-up after graphics are open. False (with
    // the manager's name in the log) when a manager could not be created:
    // start-up fails, rather than going on with a null manager that the next
    // steps (the rumble and task managers are initialised right after they
    // are made) and every frame would use.
    [[nodiscard]] virtual bool init();
    // Destroys the managers init created (not the cheat manager nor the
    // camera controller managers).
    virtual void end();
    virtual void preWorldUpdate(f32 dt);
    virtual void postWorldUpdate(f32 dt);
    virtual void onActivatePlayer(u32 playerIndex, Actor* actor);
    virtual void updateViewsBehavior(f32 dt);
    // Both re-place the UI components for the turned screen.
    virtual void onDeviceIsPortrait();
    virtual void onDeviceIsLandscape();
    virtual void reloadGameMaterial(const Path& path) const;
    // Unloads the menus of the registry's menu manager.
    virtual void unloadGameResources();
    // The default classes data can name: the last fill step.
    virtual void fillFactoryForCSharpClasses();
    // Creates the game's online part (right after the interface is created).
    virtual void createOnline() {}

    // Every UI component of every actor of every world's scenes recomputes
    // its position for the screen's aspect ratio.
    void handleUIComponentOrientation();

    // The fill steps of initFactories, in its order.
    void fillEngineComponents();
    void fillGameplayComponents();
    void fillEngineTemplateComponents();
    void fillGameplayTemplateComponents();
    void fillAIComponents();
    void fillSequenceComponents();
    void fillEventComponents();
    void fillAnimTreeComponents();
    void fillBtComponents();
    void fillClassComponents();
    void fillGameScreens();
    void fillPhysicsShapes();
    void fillPhysDynModifiers();
    void fillPhysForceModifiers();
    void fillAnimation3DTreeComponents();
    void fillTweenInstructions();
    void fillStateMachines();
    void fillActorPlugs();
    void fillDialogFactory();
    void fillPersistentGameData();
    void fillGameModeParameters();
    void fillRewardTriggersFactory();
    void fillTriggerTestFactory();

    static const char* getFactoryName(u32 factory);
    ObjectFactory* getFactory(u32 factory) const { return factory < FactoryCount ? m_factories[factory] : nullptr; }
    // The factory of that name, or null.
    ObjectFactory* findFactory(const char* name) const;

    ObjectFactory* getComponentsFactory() const { return m_factories[Factory_ActorComponents]; }
    ObjectFactory* getComponentTemplatesFactory() const { return m_factories[Factory_Components]; }
    ObjectFactory* getEventsFactory() const { return m_factories[Factory_Event]; }
    // The blend-tree node registries: 2D node templates and runtime nodes,
    // 3D node templates and runtime nodes.
    ObjectFactory* getAnimTreeNodeFactory() const { return m_factories[Factory_AnimTreeNode]; }
    ObjectFactory* getAnimTreeNodeInstanceFactory() const { return m_factories[Factory_AnimTreeNodeInstance]; }
    ObjectFactory* getAnimation3DTreeNodeFactory() const { return m_factories[Factory_Animation3DTreeNode]; }
    ObjectFactory* getAnimation3DTreeNodeInstanceFactory() const
    {
        return m_factories[Factory_Animation3DTreeNodeInstance];
    }

    bool areFactoriesFilled() const { return m_factoriesFilled; }
    bool isInitialized() const { return m_initialized; }

    // Seconds a sequence blends in when its template asks for a negative time.
    f32 getDefaultSequenceTime() const { return m_defaultSequenceTime; }
    void setDefaultSequenceTime(f32 seconds) { m_defaultSequenceTime = seconds; }

protected:
    ObjectFactory* m_factories[FactoryCount] = {};
    f32 m_defaultSequenceTime = 2.0f;
    bool m_factoriesFilled = false;
    bool m_initialized = false;
};

namespace gameplay
{
// Makes the game's interface object. Registered by the program (the host)
// before start-up; without one the gameplay library's own interface is used.
using GameInterfaceCreator = GameInterface* (*)();
void setGameInterfaceCreator(GameInterfaceCreator creator);
GameInterfaceCreator getGameInterfaceCreator();

// The engine's tables that this file fills (installed by
// installEngineHooks): the registry's creation and deletion of the gameplay
// managers it holds (stims, waypoints, regions, scene configurations), of the
// game interface and of the cheat manager; the downloaded content's scene
// configurations; the engine components' calls into the AI utilities, the
// game manager and the effect controller.
RegistryHooks makeRegistryHooks();
DlcHooks makeDlcHooks();
ActorComponentHooks makeActorComponentHooks();

// Creates the game interface (through the registered creator) with its empty
// factories, installs the engine's hooks onto this layer and stores the
// interface in the registry (Singletons::setGameInterface). The factories are
// filled by the interface's init. Null when it cannot be created.
GameInterface* createGameInterface();
} // namespace gameplay
} // namespace ZOR
