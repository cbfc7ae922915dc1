#pragma once

#include "core/math/Color.h"
#include "gameplay/Components/UI/UIComponent.h"

// The comic-strip text box of the game: a text bubble shown over comic
// pages, a UI component. Here it carries what the engine sets on it when it
// tints or fades its actor (setColorAndAlpha): its colour and its alpha. It
// reads none of its cooked fields yet, so no factory holds it.

namespace ZOR
{
class LKF_ComicsTextBoxComponent : public UIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ComicsTextBoxComponent, UIComponent)

public:
    LKF_ComicsTextBoxComponent() = default;
    ~LKF_ComicsTextBoxComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }

    void setColor(Color color) { m_color = color; }
    const Color& getColor() const { return m_color; }
    // Alpha of the bubble and its text (written directly by the engine).
    f32 m_alpha = 1.0f;

private:
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
};

class LKF_ComicsTextBoxComponent_Template : public UIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ComicsTextBoxComponent_Template, UIComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ComicsTextBoxComponent)
};

// Installs the game's engine hooks: the comic text box's colour and alpha
// receiver and the generic detector's refresh for handed-over detections
// (start-up, tests).
void installLKFComponentHooks();
} // namespace ZOR
