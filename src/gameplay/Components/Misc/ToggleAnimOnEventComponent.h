#pragma once

#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Switches the owner's animation between an "on" and an "off" animation: any
// trigger flips the state, the generic messages "open" and "close" set it
// (restarting the animation time). Requests go through the animation
// component at priority 0, so a higher-priority animation it plays is not
// cut short.

namespace ZOR
{
class AnimLightComponent;

class ToggleAnimOnEventComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ToggleAnimOnEventComponent, ActorComponent, 0x40B26DFBu)
    ZOR_DECLARE_SERIALIZE()

public:
    // The ids of the generic messages "close" and "open".
    static constexpr u32 CloseId = 0xE77B05F5u;
    static constexpr u32 OpenId = 0x306CBB93u;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    bool isOn() const { return m_isOn; }
    void setStartOn(bool on) { m_startOn = on; }

private:
    void request(bool on);

    bool m_startOn = true;
    bool m_isOn = true;
    AnimLightComponent* m_animComponent = nullptr;
};

class ToggleAnimOnEventComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ToggleAnimOnEventComponent_Template, ActorComponent_Template, 0x639A643Eu)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ToggleAnimOnEventComponent)

public:
    const StringID& getOnAnim() const { return m_onAnim; }
    const StringID& getOffAnim() const { return m_offAnim; }
    void setAnims(const StringID& onAnim, const StringID& offAnim)
    {
        m_onAnim = onAnim;
        m_offAnim = offAnim;
    }

private:
    StringID m_onAnim;
    StringID m_offAnim;
};
} // namespace ZOR
