#pragma once

#include "core/types.h"

// The game's interface object: the class registries (the named object
// factories that cooked data creates classes from) and the hooks the frame
// calls around the world update. The engine's gameplay library gives the base;
// the game derives its own and registers a creator for it before start-up, so
// the framework reaches the game only through createGameInterface.

namespace ZOR
{
class ObjectFactory;

class GameInterface
{
public:
    GameInterface();
    virtual ~GameInterface();

    GameInterface(const GameInterface&) = delete;
    GameInterface& operator=(const GameInterface&) = delete;

    // Constructs the named factories and registers the classes of the engine
    // and the gameplay library in them (once; later calls do nothing).
    virtual void initFactories();
    // Registers the engine's event classes in the event factory.
    virtual void fillEventComponents();
    // Creates the game's online part (right after the interface is created).
    virtual void createOnline() {}

    // Creates the cheat manager into the registry when it has none.
    virtual void init();
    virtual void end();
    virtual void preWorldUpdate(f32 dt);
    virtual void postWorldUpdate(f32 dt);
    virtual void updateViewsBehavior(f32 dt);
    virtual void onDeviceIsPortrait() {}
    virtual void onDeviceIsLandscape() {}
    virtual void unloadGameResources() {}

    ObjectFactory* getComponentsFactory() const { return m_componentsFactory; }
    ObjectFactory* getComponentTemplatesFactory() const { return m_componentTemplatesFactory; }
    ObjectFactory* getEventsFactory() const { return m_eventsFactory; }
    // The blend-tree node registries: 2D node templates and runtime nodes,
    // 3D node templates and runtime nodes.
    ObjectFactory* getAnimTreeNodeFactory() const { return m_animTreeNodeFactory; }
    ObjectFactory* getAnimTreeNodeInstanceFactory() const { return m_animTreeNodeInstanceFactory; }
    ObjectFactory* getAnimation3DTreeNodeFactory() const { return m_animation3DTreeNodeFactory; }
    ObjectFactory* getAnimation3DTreeNodeInstanceFactory() const { return m_animation3DTreeNodeInstanceFactory; }

    bool isInitialized() const { return m_initialized; }
    u32 getPreWorldUpdateCount() const { return m_preWorldUpdateCount; }
    u32 getPostWorldUpdateCount() const { return m_postWorldUpdateCount; }
    u32 getViewsBehaviorUpdateCount() const { return m_viewsBehaviorUpdateCount; }

protected:
    ObjectFactory* m_componentsFactory = nullptr;
    ObjectFactory* m_componentTemplatesFactory = nullptr;
    ObjectFactory* m_eventsFactory = nullptr;
    ObjectFactory* m_animTreeNodeFactory = nullptr;
    ObjectFactory* m_animTreeNodeInstanceFactory = nullptr;
    ObjectFactory* m_animation3DTreeNodeFactory = nullptr;
    ObjectFactory* m_animation3DTreeNodeInstanceFactory = nullptr;
    u32 m_preWorldUpdateCount = 0;
    u32 m_postWorldUpdateCount = 0;
    u32 m_viewsBehaviorUpdateCount = 0;
    bool m_initialized = false;
};

namespace gameplay
{
// Makes the game's interface object. Registered by the program (the host)
// before start-up; without one the gameplay library's own interface is used.
using GameInterfaceCreator = GameInterface* (*)();
void setGameInterfaceCreator(GameInterfaceCreator creator);
GameInterfaceCreator getGameInterfaceCreator();

// Gives the registry the hooks that create and delete the gameplay managers
// it holds (stims, waypoints, regions, scene configurations) and delete the
// game interface and the cheat manager; installs the world manager's
// game-flow hooks. Called before Singletons::init.
void registerRegistryHooks();

// Creates the game interface (through the registered creator), initialises
// its factories and stores it in the registry (Singletons::setGameInterface).
// Null when it cannot be created.
GameInterface* createGameInterface();
} // namespace gameplay
} // namespace ZOR
