#pragma once

#include "core/math/Vec2d.h"
#include "core/string/LocalisationId.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// The on-screen tutorial hint: the actor's UI text box shows one localised
// text for a pad type while its animation plays. A new text or a hide
// request waits for the end of the animation's current node (or the first
// frame after activation). Showing opens the game's tutorial state, and
// with nothing left displayed the actor disables itself and closes that
// state. The actor stays at a fixed fraction of the screen with a scale that
// follows the resolution, and the tutorial menu's pad icon of the shown pad
// type sits on the first point of the animation's icon polyline.

namespace ZOR
{
class AnimatedComponent;
class UITextBox;

class TutorialTextComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TutorialTextComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr i32 NoPad = -1;
    // Pad types of the three icons of the tutorial menu, in icon order.
    static constexpr i32 FirstIconPad = 4;

    TutorialTextComponent() = default;
    ~TutorialTextComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onActorClearComponents() override;
    void validate(bool& ok) override { ok = true; }

    // Asks for the text of 'textId' with the icon of 'padType' unless both
    // are already shown; withdraws a hide request in every case.
    void show(LocalisationId textId, i32 padType);
    // Asks to hide at the next animation end and withdraws a pending text.
    void hide();

    bool isDisplayed() const { return m_displayed; }
    bool isTextPending() const { return m_textPending; }
    bool isHideRequested() const { return m_hideRequested; }
    LocalisationId getTextId() const { return m_shownId; }
    i32 getPadType() const { return m_shownPad; }
    LocalisationId getPendingTextId() const { return m_pendingId; }
    // Where the pad icon goes; (0, 0) when the animation has no icon point.
    const Vec2d& getIconPos() const { return m_iconPos; }

    // Serialized: the actor's position as fractions of the screen size.
    Vec2d m_screenPos = Vec2d(0.5f, 0.5f);

private:
    void applyRequests();
    void placeActor();
    void updateIconPos();
    void updatePadIcons();
    void closeTutorial();

    UITextBox* m_textBox = nullptr;
    AnimatedComponent* m_anim = nullptr;
    Vec2d m_iconPos = Vec2d(0.0f, 0.0f);
    LocalisationId m_pendingId;
    i32 m_pendingPad = NoPad;
    LocalisationId m_shownId;
    i32 m_shownPad = NoPad;
    bool m_textPending = false;
    bool m_hideRequested = false;
    bool m_displayed = false;
    bool m_firstFrame = true;
};

class TutorialTextComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TutorialTextComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TutorialTextComponent)

public:
    TutorialTextComponent_Template() = default;
    ~TutorialTextComponent_Template() override = default;

    // The actor's scale on a 1280 x 720 screen.
    Vec2d m_referenceScale = Vec2d(300.0f, 300.0f);
    // The animation polyline whose first point places the pad icon.
    StringID m_iconPolyline = StringID("NewFeature_Pos");
};
} // namespace ZOR
