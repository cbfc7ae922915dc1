#pragma once

#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Listens for one named float input on its actor (EventSetFloatInput) and
// turns its value into another effect. The one conversion sets the alpha of
// the actor and of every object its link component names, so that a
// published value fades them.

namespace ZOR
{
class LinkComponent;

class InputConverterComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(InputConverterComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Conversion : i32
    {
        ConvertToAlpha = 0,
    };

    InputConverterComponent() = default;
    ~InputConverterComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Listens for float inputs on the actor; finds its link component.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // A float input of the listened name is converted; others are ignored.
    void onEvent(Event* event) override;
    void convertFloatInput(f32 value);

    StringID m_inputName = StringID(StringID::InvalidId);
    Conversion m_conversion = ConvertToAlpha;

private:
    LinkComponent* m_linkComponent = nullptr;
};

class InputConverterComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(InputConverterComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(InputConverterComponent)
};
} // namespace ZOR
