#pragma once

#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// The speech balloon of a speaking actor: turns its speaker's line
// messages into text-box calls. A new line prepares the box (style, size,
// width, the whole text, hidden); each further message measures the laid-out
// text once, fits the box to it, shows it and reveals as many characters as
// the speaker has revealed. Screen-space balloons use a UITextBox (sizes in
// units of 64 pixels), world-space ones a TextBoxComponent.

namespace ZOR
{
class EventInstructionDialog;
class RenderBoxComponent;
class TextAnimScaleComponent;
class TextBoxComponent;
class UITextBox;

class BalloonComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BalloonComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Screen-space sizes are given in units of this many pixels.
    static constexpr f32 PixelsPerUnit = 64.0f;

    BalloonComponent() = default;
    ~BalloonComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override {}
    void onEvent(Event* event) override;
    void Update(f32 dt) override;
    void validate(bool& ok) override { ok = true; }

    // Shows or hides the box; a hard switch (or a balloon without its box)
    // also switches the balloon actor's updates.
    void setEnable(bool display, bool hard);

    bool isDisplaying() const { return m_displaying; }
    bool isMeasurePending() const { return m_measurePending; }
    const Vec2d& getTextAreaSize() const { return m_textAreaSize; }
    RenderBoxComponent* getRenderBox() const { return m_renderBox; }

private:
    template <typename Box>
    void processLine(Box& box, EventInstructionDialog& line, bool screenSpace);

    TextBoxComponent* m_textBox = nullptr;
    UITextBox* m_uiTextBox = nullptr;
    RenderBoxComponent* m_renderBox = nullptr;
    TextAnimScaleComponent* m_textScaler = nullptr;
    bool m_displaying = false;
    bool m_measurePending = false;
    Vec2d m_textAreaSize = Vec2d(0.0f, 0.0f);
};

class BalloonComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BalloonComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(BalloonComponent)

public:
    BalloonComponent_Template() = default;
    ~BalloonComponent_Template() override = default;

    // World-space balloons: the half size of the rectangle around the
    // actor's position that its bounding box must contain.
    Vec2d m_boundsHalfExtents = Vec2d(0.0f, 0.0f);
    bool m_is3D = false;
};
} // namespace ZOR
