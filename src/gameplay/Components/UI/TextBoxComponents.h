#pragma once

#include "core/math/Color.h"
#include "engine/actors/ActorComponent.h"

// The user-interface text boxes: a UI text box and the text-box component.
// Here they carry what the engine sets on them when it tints or fades an
// actor (setColorAndAlpha): their colour and their alpha. Text layout and
// drawing belong to the text subsystem.

namespace ZOR
{
class UITextBox : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UITextBox, ActorComponent)

public:
    UITextBox() = default;
    ~UITextBox() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return true; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void setAlpha(f32 alpha) { m_alpha = alpha; }
    f32 getAlpha() const { return m_alpha; }
    void setColor(Color color) { m_color = color; }
    const Color& getColor() const { return m_color; }

private:
    f32 m_alpha = 1.0f;
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
};

class UITextBox_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UITextBox_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(UITextBox)
};

class TextBoxComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TextBoxComponent, ActorComponent)

public:
    TextBoxComponent() = default;
    ~TextBoxComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void setColor(Color color) { m_color = color; }
    const Color& getColor() const { return m_color; }
    // Alpha of the whole text (written directly by the engine).
    f32 m_alpha = 1.0f;

private:
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
};

class TextBoxComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TextBoxComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TextBoxComponent)
};

// Installs the colour and alpha receivers of both text boxes (start-up,
// tests).
void installTextBoxColorReceivers();
} // namespace ZOR
