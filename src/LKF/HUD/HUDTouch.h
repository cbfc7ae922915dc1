#pragma once

#include "core/types.h"
#include "engine/actors/ActorComponent.h"
#include "engine/zinput/TouchData.h"

// Touch feedback of the HUD: an effect where the finger presses and where a
// tap ends, another where a touch selected an interactive object. The HUD
// actor follows the main player; the effects are carried by actors linked to
// it. With a game pad connected the HUD removes itself.

namespace ZOR
{
class Actor;
class FXControllerComponent;
class LinkComponent;

class HUDTouch : public ActorComponent, public ITouchListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HUDTouch, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Link tags of the effect actors.
    static constexpr u32 TagTouchFx = 0x71D71107u;
    static constexpr u32 TagSelectFx = 0x0ADAB38Cu;
    static constexpr u32 TagExtraFx = 0x381199E1u;
    // Effect controls: press and tap, selection.
    static constexpr u32 FxTouch = 0xE1454E95u;
    static constexpr u32 FxSelect = 0x1AA3A44Fu;

    HUDTouch() = default;
    ~HUDTouch() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void Update(f32 dt) override;
    void Receive(const TouchDataList& touches) override;

    Actor* getTouchFxActor() const { return m_touchFxActor; }
    Actor* getSelectFxActor() const { return m_selectFxActor; }
    Actor* getExtraFxActor() const { return m_extraFxActor; }
    bool isPressed() const { return m_pressed; }
    f32 getPressDuration() const { return m_pressDuration; }

    // Kept in the data, not acted on.
    bool m_reserved = true;

private:
    void findEffectActors();
    void stopListening();

    LinkComponent* m_linkComponent = nullptr;
    Actor* m_touchFxActor = nullptr;
    FXControllerComponent* m_touchFx = nullptr;
    Actor* m_selectFxActor = nullptr;
    FXControllerComponent* m_selectFx = nullptr;
    Actor* m_extraFxActor = nullptr;
    FXControllerComponent* m_extraFx = nullptr;
    bool m_pressed = false;
    f32 m_pressDuration = 0.0f;
    bool m_listening = false;
};

class HUDTouch_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HUDTouch_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(HUDTouch)

public:
    // Kept in the data, not acted on.
    bool m_reserved = true;
};
} // namespace ZOR
