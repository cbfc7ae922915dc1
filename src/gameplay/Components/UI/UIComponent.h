#pragma once

#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/UI/UIMenu.h"
#include "engine/actors/ActorComponent.h"
#include "engine/actors/BindHandler.h"

// The base of the user-interface components: an actor carrying one is a UI
// element, and its bound child actors are the element's UI children. The
// component runs the display state (hidden, showing, displayed, hiding) from
// a display request, a mask and the parent's state, with optional show and
// hide transitions that reach the graphics through EventShow; it toggles the
// actor's enabled flag so that the world activates and deactivates it; it
// finds children by friendly id, by screen position and by pad direction;
// and it places the actor in the 1280 x 720 reference space.
//
// The state word and the transition flags live in the engine-side
// UIItemInterface, which the menu manager drives.

namespace ZOR
{
class Actor;
class LocalisationId;
class String8;

class UIComponent : public ActorComponent, public virtual UIItemInterface
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UIComponent, ActorComponent, 0x850E4705u)
    ZOR_DECLARE_SERIALIZE()

public:
    UIComponent() = default;
    ~UIComponent() override = default;

    // ---- ActorComponent
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool is2D() const override;
    bool needsDraw2DNoScreenRatio() const override;
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;

    // ---- virtual operations added here, in slot order
    void setIsDisplay(bool display) override;
    void setIsMasked(bool masked) override;
    // Hit test: the deepest child under pos among those passing the state
    // filter (all required bits, no forbidden bit).
    UIComponent* getChildComponentFromPosition(const Vec2d& pos, u32 required, u32 forbidden) const override;
    // Directional pick among the stacked menus' children from current (null:
    // from this element) toward dir: explicit neighbours first, then the
    // nearest (or farthest) element inside the cone dot(u, dir) > minDot.
    virtual UIComponent* getChildComponentToDirection(UIComponent* current, Vec2d dir, bool nearest, u32 required,
                                                      u32 forbidden, f32 minDot, f32* inOutDistance) const;
    // Forward to the actor's UI text box; nothing without one.
    virtual void setText(const String8& text);
    virtual void setLoc(const LocalisationId& locId);
    // Hit test of this element alone.
    virtual bool contains(const Vec2d& pos) const;
    // Whether showing goes on.
    virtual bool onIsShowing(f32 dt);
    virtual void onShowingEnd();
    // Per-frame hook while displayed.
    virtual void onUpdate(f32 dt) { (void)dt; }
    virtual void onHiddingBegin();
    // Whether hiding goes on.
    virtual bool onIsHidding(f32 dt);

    // ---- UIItemInterface
    StringID getFriendlyID() const override;
    // The actor is active and not hiding.
    bool getIsDisplay() const override;
    bool getIsMasked() const override { return hasState(UIState_Masked); }
    i32 getAbsoluteDepth() const override;
    void setAbsoluteDepth(i32 depth) override;
    i32 getAbsoluteDepthMax() const override;
    Vec2d getAbsolutePosition() const override;
    i32 getUIDisplayMask() const override;
    void setUIDisplayMask(i32 mask, bool recursive) override;
    UIComponent* getChildComponent(const StringID& id, bool recursive) const override;
    void setUseTransition(bool use, bool recursive) override;
    Actor* getActor() const override { return m_actor; }

    // ---- display state
    bool getIsInTransition() const { return hasState(UIState_Showing | UIState_Hiding); }
    bool isMainUIComponent() const { return m_isMainUIComponent; }
    bool isDisplayRequested() const override { return m_isDisplayRequested; }
    bool isTransitionReady() const;
    void resetInitState(bool recursive);
    void checkComponentState(bool force);
    void checkDisplayState(f32 dt);
    void updateState(bool display, f32 dt);
    // One step of the show or hide transition; whether it still runs.
    bool updateTransition(f32 dt);
    f32 getTransitionAlpha() const { return m_alpha; }

    // ---- children and parent
    Actor* getChildActor(const StringID& id, bool recursive) const;
    UIComponent* getStackedChildComponent(const StringID& id, bool recursive) const;
    ObjectRef getChildObject(const StringID& id) const;
    const BindHandler::ChildList* getChildObjectsList() const;
    ObjectRef getParentObject() const;
    UIComponent* getParentComponent() const;
    static UIComponent* getUIComponent(const ObjectRef& ref);
    static UIComponent* getUIComponent(const Actor* actor);
    // The first direct child with that friendly id whose actor has a
    // component of class T.
    template <typename T>
    T* getChildComponent(const StringID& id) const;
    // Explicit neighbour chain from 'from' toward dir (null when none).
    UIComponent* getChildComponentByDirection(UIComponent* from, const Vec2d& dir) const;
    StringID getNeighbour(const Vec2d& dir) const;
    void setNeighbours(const StringID& left, const StringID& right, const StringID& up, const StringID& down);

    // ---- placement
    void setAbsolutePosition(const Vec2d& pos, bool alsoInitial);
    // Moves a 2D actor placed with the screen ratio vertically for the current
    // screen: y is scaled by screen height / (screen width x 9 / 16) over the
    // factor last applied (a 16:9 screen gives 1).
    virtual void updateUIPositionForDeviceAspectRatio();
    f32 getAspectRatioFactor() const { return m_aspectRatioFactor; }
    void setBaseScale(const Vec2d& scale);
    Vec2d getBaseScale() const;
    const Vec2d& getReferenceResolution() const { return m_referenceResolution; }
    void setReferenceResolution(const Vec2d& resolution) { m_referenceResolution = resolution; }

    // ---- stored for the pad cursor of the mobile menus
    const Vec2d& getPadCursorOffset16_9() const { return m_padCursorOffset16_9; }
    const Vec2d& getPadCursorOffset() const { return m_padCursorOffset; }
    f32 getPadCursorAngle() const { return m_padCursorAngle; }

    void setDisplayAtStart(bool display) { m_displayAtStart = display; }
    // Sets or clears state bits; whether the word changed.
    bool setStateBits(u32 bits, bool on)
    {
        const u32 before = m_stateFlags;
        m_stateFlags = on ? (m_stateFlags | bits) : (m_stateFlags & ~bits);
        return m_stateFlags != before;
    }

protected:
    // Whether the element passes a state filter.
    bool passesFilter(u32 required, u32 forbidden) const
    {
        return (m_stateFlags & required) == required && (m_stateFlags & forbidden) == 0;
    }
    void setDisplayState(u32 state) { m_stateFlags = (m_stateFlags & ~DisplayStateMask) | state; }
    // The actor's enabled flag (the world activates an enabled actor).
    void setActorEnabled(bool enabled);
    bool isActorActive() const;
    bool hasUIParent() const { return getParentComponent() != nullptr; }
    // The template's show and hide durations.
    f32 getShowDuration() const;
    f32 getHideDuration() const;
    template <typename F>
    void forEachChild(F&& f) const;
    ActorComponent* findChildComponentOfClass(const StringID& id, u32 classId) const;

    f32 m_aspectRatioFactor = 1.0f;
    bool m_isMainUIComponent = true;
    bool m_isDisplayRequested = true;
    bool m_displayAtStart = true;
    Vec2d m_referenceResolution = Vec2d(1280.0f, 720.0f);
    Vec2d m_screenSize = Vec2d(1280.0f, 720.0f);
    bool m_showAgain = false;
    i32 m_editableViewId = 3;
    bool m_transitionReady = false;
    f32 m_transitionTime = 0.0f;
    f32 m_alpha = 1.0f;
    Vec2d m_springVelocity = Vec2d(0.0f, 0.0f);
    Vec2d m_springValue = Vec2d(1.0f, 1.0f);
    StringID m_neighbourLeft;
    StringID m_neighbourRight;
    StringID m_neighbourUp;
    StringID m_neighbourDown;
    Vec2d m_padCursorOffset16_9 = Vec2d(0.0f, 0.0f);
    Vec2d m_padCursorOffset = Vec2d(0.0f, 0.0f);
    f32 m_padCursorAngle = 0.0f;
    Vec2d m_baseScale = Vec2d(1.0f, 1.0f);
};

class UIComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(UIComponent)

public:
    UIComponent_Template() = default;
    ~UIComponent_Template() override = default;

    bool getIs2D() const { return m_is2D; }
    bool getIs2DNoScreenRatio() const { return m_is2DNoScreenRatio; }
    f32 getShowDuration() const { return m_showDuration; }
    f32 getHideDuration() const { return m_hideDuration; }
    void setDurations(f32 show, f32 hide)
    {
        m_showDuration = show;
        m_hideDuration = hide;
    }

protected:
    bool m_is2D = true;
    bool m_is2DNoScreenRatio = false;
    f32 m_showDuration = 0.0f;
    f32 m_hideDuration = 0.0f;
};

template <typename F>
void UIComponent::forEachChild(F&& f) const
{
    const BindHandler::ChildList* children = getChildObjectsList();
    if (children == nullptr)
        return;
    for (u32 i = 0; i < children->size(); ++i)
    {
        if (UIComponent* child = getUIComponent((*children)[i]))
        {
            if (!f(*child))
                return;
        }
    }
}

template <typename T>
T* UIComponent::getChildComponent(const StringID& id) const
{
    return static_cast<T*>(findChildComponentOfClass(id, T::GetClassCRCStatic()));
}
} // namespace ZOR
