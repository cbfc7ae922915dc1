#pragma once

#include "core/container/vector.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "engine/display/FontTextArea.h"
#include "engine/localisation/SmartLocId.h"
#include "gameplay/Components/UI/TextAreaActorHost.h"
#include "gameplay/Components/UI/UIComponent.h"

// The comic text box of the game: a styled caption or speech text printed in
// a box attached to its actor. It keeps its text area placed, scaled and
// turned with the actor every frame, picks one of its template's styles, can
// fit the text into its box (by scaling the whole text or by shrinking the
// font size), fades on EventShow and takes new text from EventSetText,
// setText and setLoc. The engine's colour-and-alpha function tints it
// through setColor.

namespace ZOR
{
class LKF_ComicsTextBoxComponent_Template;

class LKF_ComicsTextBoxComponent : public UIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ComicsTextBoxComponent, UIComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum FitMode : u32
    {
        Fit_None = 0,
        Fit_Scale = 1,
        Fit_ShrinkFont = 2,
    };
    static constexpr u32 FitSteps = 8;
    static constexpr u32 NoStyle = 0xFFFFFFFFu;

    LKF_ComicsTextBoxComponent();
    ~LKF_ComicsTextBoxComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }

    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onScaleChanged(const Vec2d& oldScale, const Vec2d& newScale) override;
    void onEvent(Event* event) override;
    void onResourceLoaded() override;
    void setText(const String8& text) override;
    void setLoc(const LocalisationId& locId) override;

    // 0xFFFFFFFF: the instance's style index. An index past the template's
    // styles leaves the area's style as it is but is still recorded.
    void setStyle(u32 index);
    void setColor(Color color);
    // The engine's alpha of the actor (setColorAndAlpha): the text's alpha
    // at once.
    void setAlpha(f32 alpha);
    void updateText(f32 dt);
    void updateAlpha(f32 dt);

    const LKF_ComicsTextBoxComponent_Template* getComicsTemplate() const;
    FontTextArea& getTextArea() { return m_textArea; }
    const FontTextArea& getTextArea() const { return m_textArea; }
    u32 getCurrentStyle() const { return m_currentStyle; }
    f32 getAlpha() const { return m_alpha; }
    f32 getBaseFontSize() const { return m_baseFontSize; }
    bool isFitDirty() const { return m_fitDirty; }
    // The scale the text was last given (with the fit factor of mode 1).
    const Vec2d& getTextScale() const { return m_textScale; }

    u32 m_styleIndex = 0;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    Vec2d m_scale = Vec2d(1.0f, 1.0f);
    Vec2d m_area = Vec2d(-1.0f, -1.0f);
    f32 m_maxWidth = -1.0f;
    SmartLocId m_text;
    u32 m_fitMode = Fit_None;
    f32 m_scrollSpeed = 0.0f;
    f32 m_scrollPause = 0.0f;
    Color m_color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    i32 m_hAlignment = FONT_ALIGN_NONE;
    i32 m_vAlignment = FONT_ALIGN_NONE;
    f32 m_instanceDepthOffset = 0.0f;

    Vec2d m_offsetFactor = Vec2d(1.0f, 1.0f);
    Vec2d m_extraOffset = Vec2d(0.0f, 0.0f);
    f32 m_angleOffset = 0.0f;

private:
    Vec2d localScale() const;
    // The fit factor of mode 1 for the area's current local box.
    f32 scaleFitFactor() const;
    // Fit mode 1: the text's scale times the fit factor, laid out again.
    void applyScaleFit();
    void fitFontSize();

    FontTextArea m_textArea;
    TextAreaActorHost m_actorHost;
    u32 m_currentStyle = NoStyle;
    f32 m_alpha = 1.0f;
    f32 m_alphaTarget = 1.0f;
    f32 m_alphaStart = 1.0f;
    f32 m_fadeTimer = 0.0f;
    f32 m_fadeDuration = 0.0f;
    bool m_fitDirty = false;
    f32 m_baseFontSize = 0.0f;
    Vec2d m_textScale = Vec2d(1.0f, 1.0f);
};

class LKF_ComicsTextBoxComponent_Template : public UIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ComicsTextBoxComponent_Template, UIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ComicsTextBoxComponent)

public:
    LKF_ComicsTextBoxComponent_Template();

    // The styles' fonts are requested with the template and released with it.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    vector<FontTextArea::Style> m_styles;
    f32 m_depthOffset = 0.0f;
};

// Installs the game's engine hooks: the comic text box's colour and alpha
// receiver and the generic detector's refresh for handed-over detections
// (start-up, tests).
void installLKFComponentHooks();
} // namespace ZOR
