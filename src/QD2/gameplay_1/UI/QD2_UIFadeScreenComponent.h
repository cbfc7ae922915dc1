#pragma once

#include "core/container/vector.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "engine/actors/components/IUpdateAnimInputCriteria.h"
#include "gameplay/Components/UI/UIComponent.h"

// Covers and uncovers the whole screen with one of the named fades of its
// template. It never decides when to fade: the game's manager, which keeps
// one fade actor per fade name, starts the covering phase (startFade), the
// uncovering phase (stopFade) and polls the queries. Time runs linearly:
// each phase lasts the fade's duration. The actor's animation draws the fade
// art from two inputs the component writes ("AnimPos", the progress, and
// "fadeOut", 1 while covering); its effect controller, when it has one,
// plays the fade's start and stop effects. The art spans 1.1 times the
// screen width.

namespace ZOR
{
// One named fade of the template.
struct UIFadeEntry
{
    ZOR_DECLARE_SERIALIZE_STRUCT(UIFadeEntry)

public:
    StringID m_fadeName;
    f32 m_duration = 0.0f;
    Color m_color{0.0f, 0.0f, 0.0f, 0.0f};
    StringID m_anim;
    StringID m_startFx;
    StringID m_stopFx;
};

class QD2_UIFadeScreenComponent_Template;
class AnimatedComponent;
class FXControllerComponent;

class QD2_UIFadeScreenComponent : public UIComponent, public IUpdateAnimInputCriteria
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_UIFadeScreenComponent, UIComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoFade = 0xFFFFFFFFu;
    static constexpr u32 NoIndex = 0xFFFFFFFFu;
    // The art's size over the screen width.
    static constexpr f32 ScreenCover = 1.1f;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    void Update(f32 dt) override;
    // Registers every fade name with the game's manager (the first actor
    // registered under a name keeps it).
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Hides the art, takes the animation's inputs and writes them each
    // animation update.
    void onFinalizeLoad() override;
    // "AnimPos" and "fadeOut" while a fade runs.
    void updateAnimInput() override;
    // Gives the names back (only those this actor holds).
    void onActorClearComponents() override;

    // Starts covering with the first fade of that name; nothing while a
    // covering phase runs or holds, nor on an actor without an
    // AnimatedComponent. Immediate: already covered.
    void startFade(const StringID& name, bool immediate);
    // Starts uncovering the current fade (immediate: ends it at once);
    // nothing without a current fade.
    void stopFade(bool immediate);
    // Ends the current fade at once.
    void clearFade();

    // True without a current fade, while uncovering, or once covered.
    bool isFadeOutFinished() const;
    // True without a current fade or once the phase is over.
    bool isFadeInFinished() const;
    // Elapsed part of the phase, 0 to 1; 1 without a fade or duration.
    f32 getFadeProgress() const;
    // Duration of the first fade of that name, 0 when none.
    f32 getFadeDuration(const StringID& name) const;
    // False for every name on an actor without an AnimatedComponent.
    bool isFadeValid(const StringID& name) const;
    // Set from startFade until stopFade or clearFade.
    bool isFading() const { return m_fadingOut; }
    u32 getCurrentFade() const { return m_currentFade; }
    f32 getElapsed() const { return m_elapsed; }
    u32 getFxHandle() const { return m_fxHandle; }

private:
    const QD2_UIFadeScreenComponent_Template* getTemplate() const;
    // The fade in progress, or null.
    const UIFadeEntry* currentEntry() const;
    // Index of the first fade of that name, or NoFade.
    u32 findFade(const StringID& name) const;

    // The art is drawn (and its animation updated) only during a fade.
    void setArtDrawn(bool drawn) const;
    // Stops the effect played last (by its handle), then plays the named one.
    void playFx(const StringID& name);
    void stopFx();

    AnimatedComponent* m_animComponent = nullptr;
    FXControllerComponent* m_fxController = nullptr;
    f32 m_elapsed = 0.0f;
    u32 m_currentFade = NoFade;
    bool m_fadingOut = false;
    u32 m_animPosInput = NoIndex;
    u32 m_fadeOutInput = NoIndex;
    u32 m_fxHandle = NoIndex;
};

class QD2_UIFadeScreenComponent_Template : public UIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_UIFadeScreenComponent_Template, UIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_UIFadeScreenComponent)

public:
    vector<UIFadeEntry> m_fades;
    Vec2d m_referenceSize{1.0f, 1.0f};
};
} // namespace ZOR
