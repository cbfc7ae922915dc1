#pragma once

#include "core/container/vector.h"
#include "core/math/Vec3d.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/Components/ActorPlug/ActorPlugInterface.h"
#include "gameplay/Components/StateMachine/BasicStateMachine.h"
#include "gameplay/Components/StateMachine/StateMachineTemplates.h"

// The socket of an actor plug. It answers the plug protocol through its
// interface, accepting the plug ids its configurations name; when a plug is
// in, it binds the plug actor as its child, moves it over the configured
// time onto its position (or one of its bones) and sets its facing, and
// makes current the controller chosen for the plug's id in that slot.
// Unplugging reverses this and falls back to the default controller.

namespace ZOR
{
class ActorPlugBaseController;
class ActorPlugBaseController_Template;
class AnimLightComponent;

class ActorPlugComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ActorPlugComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // What a slot runs and how its plug moves into place.
    struct SlotControllerData
    {
        ActorPlugBaseController* m_previousController = nullptr;
        ActorPlugBaseController* m_currentController = nullptr;
        bool m_snapping = false;
        f32 m_snapTime = 0.0f;
        u32 m_boneIndex = 0xFFFFFFFFu;
        Vec3d m_snapStart;
    };

    ActorPlugComponent();
    ~ActorPlugComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onSceneInactive() override {}
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onEvent(Event* event) override;
    virtual void onAnimPlayed(const StringID& anim, bool played)
    {
        (void)anim;
        (void)played;
    }

    // The first controller whose template has the controller id; nothing
    // when none has.
    void activateController(const StringID& controllerId, u32 slot);
    void activateController(ActorPlugBaseController* controller, u32 slot);
    void stopCurrentController(u32 slot);
    // The first slot the controller is current in; 0xFFFFFFFF when none.
    u32 getControllerSlotId(const ActorPlugBaseController* controller) const;
    // The controller id of the first controller for the plug id in the slot.
    StringID getControllerIdFromPlugId(const StringID& plugId, u32 slot) const;
    // Ends every relation.
    void unplug();

    void startSnap(u32 slot);
    void stopSnap(u32 slot);
    void updateSnap(u32 slot, f32 dt);

    static bool plugInterface_PlugStateCB(ActorPlugInterface::PlugStateCBType reason, IRTTIObject* component,
                                          const StringID& plugId, u32 slot);

    ActorPlugInterface& getInterface() { return m_interface; }
    const ActorPlugInterface& getInterface() const { return m_interface; }
    WithAnimStateMachine& getStateMachine() { return m_stateMachine; }
    ActorPlugBaseController* getCurrentController() const { return m_currentController; }
    const vector<ActorPlugBaseController*>& getControllers() const { return m_controllers; }
    const vector<SlotControllerData*>& getSlots() const { return m_slots; }
    // Slot data at the index; null beyond the list.
    SlotControllerData* getSlot(u32 slot) const { return slot < m_slots.size() ? m_slots[slot] : nullptr; }

private:
    bool canPlugCB(const StringID& plugId, u32 slot) const;
    bool readyToPlugCB(u32 slot) const;
    void plugDoneCB(const StringID& plugId, u32 slot);
    void plugStopCB(u32 slot);
    void deleteControllers();

    WithAnimStateMachine m_stateMachine;
    ActorPlugBaseController* m_currentController = nullptr;
    AnimLightComponent* m_animComponent = nullptr;
    ActorPlugInterface m_interface;
    vector<ActorPlugBaseController*> m_controllers;
    vector<SlotControllerData*> m_slots;
    bool m_destroying = false;
};

class ActorPlugComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ActorPlugComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ActorPlugComponent)

public:
    ActorPlugComponent_Template() = default;
    ~ActorPlugComponent_Template() override;

    // Owned.
    vector<ActorPlugBaseController_Template*> m_controllerTemplates;
    // Controller made current in slot 0 on activation and when the last
    // plug leaves.
    StringID m_defaultController;
    WithAnimStateMachine_Template m_stateMachine;
    ActorPlugInterface_Parameters m_plugParameters;
};
} // namespace ZOR
