#pragma once

#include "core/object/ObjectRef.h"
#include "gameplay/Components/UI/UIMenu.h"

// A display screen of game controller pictures: five child pictures found
// by fixed friendly ids, hidden when the menu becomes active and placed on
// the next update by the layout for the number of pictures taking part
// (positions and scales scaled by the menu actor's scale). It cannot be
// validated; backing out is the basic menu's.

namespace ZOR
{
class UIMenuControllers : public UIMenuBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UIMenuControllers, UIMenuBasic, 0xD6F80B76u)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 SlotCount = 5;
    static constexpr u32 SlotIds[SlotCount] = {0x95AA77F8u, 0x2475EFAEu, 0x56E67AE8u, 0xF41A33CAu, 0xFEB7FE38u};

    struct Controller
    {
        u32 m_present = 0;
        ObjectRef m_actor;
        bool m_pendingPlacement = false;
    };

    UIMenuControllers() = default;
    ~UIMenuControllers() override = default;

    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;

    const vector<Controller>& getControllers() const { return m_controllers; }
    u32 getAppliedLayout() const { return m_appliedLayout; }

private:
    void despawnControllerActors();
    void positionControllers();
    void placePending();
    // Every slot takes part: the layout for the slot count.
    void markAllPresent();

    vector<Controller> m_controllers;
    u32 m_layoutIndex = 0;
    u32 m_appliedLayout = 0;
    bool m_active = false;
    bool m_childrenResolved = false;
};

class UIMenuControllers_Template : public UIMenuBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIMenuControllers_Template, UIMenuBasic_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    struct ControllerLayout
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(ControllerLayout)
    public:
        u32 m_layoutKey = 0;
        vector<Vec2d> m_positions;
        vector<Vec2d> m_scales;
    };

    UIMenuControllers_Template() = default;
    ~UIMenuControllers_Template() override = default;
    ActorComponent* createComponent() const override { return UIMenuControllers::CreateNewObjectStatic(); }
    u32 getComponentClassCRC() const override { return UIMenuControllers::GetClassCRCStatic(); }

    vector<ControllerLayout> m_layouts;
    vector<Path> m_controllerPaths;
    vector<StringID> m_controllerIds;
};
} // namespace ZOR
