#pragma once

#include "gameplay/GameInterface.h"

// The game's interface object: after the engine's start-up it creates the
// game's managers in a fixed order, calls them around every world update,
// destroys them in a fixed order at shutdown, and registers the game's
// classes in the named factories (its player identity before the engine's
// classes, everything else after them). Main thread only.

namespace ZOR
{
class ClassStaging;
class ObjectFactory;

class LKF_GameInterface : public GameInterface
{
public:
    // Start-up and shutdown report each step they take, by name, to the
    // observer (diagnostics and tests); none by default.
    using StepObserver = void (*)(const char* step, void* user);
    static void setStepObserver(StepObserver observer, void* user);

    // The base's factories, then "GenericDetectConditioners".
    LKF_GameInterface();
    ~LKF_GameInterface() override;

    // The player identity, the engine's classes, then the game's.
    void initFactories() override;
    // The engine's start-up (which fills the factories), then the game's
    // managers. False, naming the manager in the log, when one could not be
    // made.
    [[nodiscard]] bool init() override;
    // The engine's managers, then the game's, each instance pointer cleared.
    // The camera-controller managers stay: the engine owns them.
    void end() override;
    // Sign feedback, then interactions.
    void preWorldUpdate(f32 dt) override;
    // The base's work, then the game's statistics.
    void postWorldUpdate(f32 dt) override;
    // The base's, then the sign feedback's.
    void unloadGameResources() override;
    // The game has no online part to create. Virtual, so that the framework,
    // which knows the game only through its interface, can call it.
    void createOnline() override {}

    // Fill steps of initFactories: the classes of each list that exist, in
    // list order.
    void fillActorComponentFactory();
    void fillTemplateComponentsFactory();
    void fillEventFactory();
    void fillTemplateDataBaseFactory();
    // "bezierBranchFactory" and "bezierBranchTemplateFactory": the
    // sub-components of bezier branches and their templates.
    void fillBezierBranchComponentFactory();
    // "gameScreen": the four game screens, by the class ids the game manager
    // creates them with.
    void fillGameScreensFactory();

    ObjectFactory* getGenericDetectConditionersFactory() const { return m_genericDetectConditioners; }

private:
    // Appends the staged classes of the game's list of the fill function
    // for that factory, in list order.
    static void commit(const ClassStaging& staged, ObjectFactory* factory, const char* fillFunction);

    ObjectFactory* m_genericDetectConditioners = nullptr;
};
} // namespace ZOR
