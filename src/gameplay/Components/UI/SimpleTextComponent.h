#pragma once

#include "core/math/Color.h"
#include "core/string/LocalisationId.h"
#include "core/string/String8.h"
#include "engine/actors/ActorComponent.h"

// Configures the actor's UI text box from a few values (text, box size, font
// size, colour, centring) each time the actor becomes active.

namespace ZOR
{
class UITextBox;

class SimpleTextComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SimpleTextComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    SimpleTextComponent() = default;
    ~SimpleTextComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onBecomeActive() override;

    bool isPending() const { return m_pending; }

    // Serialized.
    String8 m_text;
    LocalisationId m_locId;
    bool m_reservedFlag = true;
    f32 m_boxWidth = 200.0f;
    f32 m_boxHeight = 100.0f;
    f32 m_fontSize = 25.0f;
    Color m_color = Color(0.0f, 0.0f, 0.0f, 1.0f);
    Color m_reservedColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    bool m_centered = true;

private:
    UITextBox* m_textBox = nullptr;
    bool m_pending = true;
};

class SimpleTextComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SimpleTextComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(SimpleTextComponent)
};
} // namespace ZOR
