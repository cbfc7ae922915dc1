#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Angle.h"
#include "core/math/Color.h"
#include "core/math/Vec3d.h"
#include "gameplay/AI/EventSender.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIUtils.h"

#include <cfloat>

// UI items: elements that can be selected, pressed (validate, back, action),
// locked and slid. Every state change goes through a virtual hook that
// answers whether the bit changed, so subclasses react only to changes.
// UIItemBasic is the general button: it shows each state with the
// components of its actor (animations, colours and alphas, a scale pulse
// while selected, a shake when activated, its render box's material angle,
// shadow and highlight, its text box's style, effect and icon) and plays the
// menu sounds; a validate press fires its two event senders.

namespace ZOR
{
class AnimLightComponent;
class AnimMeshVertexComponent;
class GraphicComponent;
class RenderBoxComponent;
class UITextBox;

class UIItem : public UIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UIItem, UIComponent, 0x45CBEF2Cu)
    ZOR_DECLARE_SERIALIZE()

public:
    // Any of these refuses a validate press.
    static constexpr u32 ValidateRefusalMask =
        LockMask | UIState_ValidatePressed | UIState_NotSelectable | UIState_OwnValidate;

    UIItem() { m_stateFlags |= UIState_Item; }
    ~UIItem() override = default;

    void Update(f32 dt) override;
    void onHiddingBegin() override;

    // ---- virtual operations added here, in slot order; the state hooks
    // answer whether they changed the state
    virtual bool onValidate(bool pressed, i32 controller);
    virtual bool onBack(bool pressed, i32 controller);
    virtual bool onAction(bool pressed, i32 controller);
    virtual bool onSelected(bool selected);
    virtual bool onLocked(bool locked);
    virtual bool onDown(bool down);
    virtual bool onActivating(bool activating, i32 controller);
    // Whether the activation goes on (it lasts one update here).
    virtual bool onIsActivating(f32 dt);
    virtual bool isSlidable() { return false; }
    virtual void onSlide(const StringID& input) { (void)input; }
    virtual void onSlideBegin(const Vec2d& pos) { (void)pos; }
    virtual void onSliding(const Vec2d& pos) { (void)pos; }
    virtual void onSlideEnd(const Vec2d& pos) { (void)pos; }

    // Sets or clears the lock reasons; a change of the locked state reaches
    // every child item as a parent lock.
    void setIsLocked(bool locked, UIState reason = UIState_LockedByGame) override;

    static UIItem* getUIItem(const ObjectRef& ref);
};

class UIItem_Template : public UIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIItem_Template, UIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(UIItem)

public:
    UIItem_Template() = default;
    ~UIItem_Template() override = default;
};

class UIItemBasic_Template;

class UIItemBasic : public UIItem
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIItemBasic, UIItem)
    ZOR_DECLARE_SERIALIZE()

public:
    UIItemBasic() = default;
    ~UIItemBasic() override = default;

    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override { (void)hotReload; }
    bool onValidate(bool pressed, i32 controller) override;
    bool onSelected(bool selected) override;
    bool onLocked(bool locked) override;
    bool onDown(bool down) override;
    bool onActivating(bool activating, i32 controller) override;
    bool onIsActivating(f32 dt) override;

    // ---- virtual operations added here, in slot order
    virtual StringID getAnimSelected() const;
    virtual StringID getAnimUnselected() const;
    virtual StringID getAnimLocked() const;
    virtual void stopBlink() { m_scalePulse.reset(); }
    virtual Color getSelectColor() const;
    virtual Color getUnselectColor() const;
    virtual Color getLockColor() const;

    // Plays the animation unless the id is invalid.
    void setAnim(const StringID& anim);
    void setUseLockedItemTextAlpha(bool use) { m_useLockedItemTextAlpha = use; }
    // The path the item stands for (a map item's map).
    const Path& getLinkedPath() const { return m_linkedPath; }
    void setLinkedPath(const Path& path) { m_linkedPath = path; }
    const PulseGenerator& getScalePulse() const { return m_scalePulse; }
    const ShakeGenerator& getActivateShake() const { return m_activateShake; }
    const PulseGenerator& getHighlightPulse() const { return m_highlightPulse; }
    EventSender& getValidateSender() { return m_validateSender; }
    EventSender& getValidateSender2() { return m_validateSender2; }
    // The colour and alpha of the item's last look (the alpha reaches the
    // graphics only while no show or hide transition runs).
    const Color& getShownColor() const { return m_shownColor; }
    f32 getShownAlpha() const { return m_shownAlpha; }

protected:
    const UIItemBasic_Template* getBasicTemplate() const;
    void playMenuSound(const StringID& sound) const;

    AnimLightComponent* m_animComponent = nullptr;
    AnimMeshVertexComponent* m_amvComponent = nullptr;
    RenderBoxComponent* m_renderBox = nullptr;
    UITextBox* m_textBox = nullptr;
    PulseGenerator m_scalePulse;
    PulseGenerator m_highlightPulse;
    ShakeGenerator m_activateShake;
    Vec3d m_restShadowOffset = Vec3d(0.0f, 0.0f, 0.0f);
    bool m_amvRefreshPending = false;
    EventSender m_validateSender;
    EventSender m_validateSender2;
    bool m_useLockedItemTextAlpha = true;
    Path m_linkedPath;
    u32 m_downTextStyle = 1;
    vector<StringID> m_selectedAmvAnims;
    Color m_shownColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_shownAlpha = 1.0f;
};

class UIItemBasic_Template : public UIItem_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIItemBasic_Template, UIItem_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(UIItemBasic)

public:
    UIItemBasic_Template() = default;
    ~UIItemBasic_Template() override = default;

    f32 m_pulseSelectedLevel = 1.0f;
    f32 m_pulsePeak = 1.2f;
    f32 m_pulsePeriod = 0.6f;
    f32 m_pulseLevelSpeed = FLT_MAX;
    f32 m_highlightSelectedLevel = 0.0f;
    f32 m_highlightPeak = 0.3f;
    f32 m_highlightPeriod = 0.6f;
    f32 m_highlightLevelSpeed = FLT_MAX;
    f32 m_shakeScale = 1.1f;
    f32 m_shakeDuration = 0.15f;
    u32 m_shakeCount = 4;
    StringID m_animUnselected;
    StringID m_animSelected;
    StringID m_animLocked;
    bool m_animateScale = true;
    StringID m_textEffectUnselected;
    StringID m_textEffectSelected;
    Color m_selectColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_unselectColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_lockColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_lockedTextAlpha = 0.4f;
    f32 m_lockedAlpha = 0.4f;
    f32 m_renderBoxColorBlend = 0.0f;
    f32 m_unselectedScale = 1.0f;
    Angle m_materialAngleSelected;
    Angle m_materialAngleUnselected;
    StringID m_actorIconSelected;
    StringID m_actorIconUnselected;
    bool m_invertDownShadow = false;
    StringID m_validateSound = StringID(0x47042ED9u);
    StringID m_selectSound = StringID(0x47042ED9u);
    StringID m_lockedValidateSound = StringID(0xBE81C44Du);
};
} // namespace ZOR
