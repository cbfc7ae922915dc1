#pragma once

#include "core/container/vector.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/LocalisationId.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/actors/ColorAlphaReceivers.h"
#include "engine/display/FontTextArea.h"
#include "gameplay/Components/UI/TextAreaActorHost.h"
#include "gameplay/Components/UI/UIComponent.h"

#include <functional>

// The user-interface text boxes. UITextBox shows one styled text on a UI
// actor through its own text area: it picks the style, places and scales the
// area after the actor every frame, fits the text to its box (scaled down,
// or with the font shrunk until the lines fit the height), fades its alpha on
// EventShow, shows an actor icon at the first character and starts
// whole-text font effects. Its text area embeds actors through its own
// in-game host. TextBoxComponent carries what the engine sets on it when it
// tints or fades an actor (setColorAndAlpha).
// TextBoxComponent is the world-space sibling of UITextBox.

namespace ZOR
{
class UITextBox_Template;

enum TEXT_AREA_ANCHOR : i32
{
    AREA_ANCHOR_NONE = -1,
    AREA_ANCHOR_TOP_LEFT = 0,
    AREA_ANCHOR_MIDDLE_CENTER = 1,
    AREA_ANCHOR_MIDDLE_LEFT = 2,
    AREA_ANCHOR_MIDDLE_RIGHT = 3,
    AREA_ANCHOR_TOP_CENTER = 4,
    AREA_ANCHOR_TOP_RIGHT = 5,
    AREA_ANCHOR_BOTTOM_CENTER = 6,
    AREA_ANCHOR_BOTTOM_LEFT = 7,
    AREA_ANCHOR_BOTTOM_RIGHT = 8,
};

// The EventShow fade of the text boxes: from the alpha at the event to its
// target over the event's time (at once for a time of 0 or less).
struct TextFade
{
    f32 m_alpha = 1.0f;
    f32 m_start = 1.0f;
    f32 m_target = 1.0f;
    f32 m_left = 0.0f;
    f32 m_duration = 0.0f;

    void start(f32 target, f32 duration);
    // Starts the fade an EventShow asks for; false for any other event.
    bool startOnShow(Event* event);
    // Advances a running fade; true when the alpha changed.
    bool step(f32 dt);
    // Sets the alpha at once, ending any fade.
    void set(f32 alpha);
};

// Loads or releases the resources of every style of a component template:
// each style's font, whose page textures load with the actor template's
// resources (none without an actor template).
void setStylesLoaded(vector<FontTextArea::Style>& styles, bool loaded, const ActorComponent_Template& owner);

// The scale-to-fit factor (at most 1) of a text area against a box; a
// negative side is not fitted.
f32 scaleToFitFactor(const FontTextArea& area, const Vec2d& box);

// Moves a running fade on by dt: the alpha goes from start to target as the
// time left runs down over the duration, and is the target once none is
// left. False, and nothing changes, when no fade runs (no time left or no
// duration).
bool stepFade(f32& alpha, f32 start, f32 target, f32& left, f32 duration, f32 dt);

// The shrinking fit of a text area to a box's height: when asked (refit) and
// the box has both sides and the area has no work pending, the font shrinks
// from the reference size (taken from the area when 0) until the lines fit,
// over the given halving steps; the ask is then spent.
void shrinkFontToBox(FontTextArea& area, bool& refit, f32& referenceSize, const Vec2d& box, u32 steps);

// The text of a localisation id in the current language ("<INVALID>" without
// a localisation manager).
String8 textBoxLocalisedText(const LocalisationId& id);

// Visits a text box's UIComponent group, then, when the flags meet the
// editable condition, the box's own fields.
void serializeTextBoxFields(UIComponent& box, CSerializerObject* serializer, u32 flags,
                            const std::function<void()>& fields);
// The leading fields of a world text box: style index, offset, scale, area
// and most width.
void serializeTextBoxPlacement(CSerializerObject* serializer, u32& styleIndex, Vec2d& offset, Vec2d& scale, Vec2d& area,
                               f32& maxWidth);

// Readies a world text area on its loaded actor: world space, at the actor's
// position plus the offset turned by the actor (keeping the area's depth),
// with the box (unbounded when the text is scaled to fit), the most width and
// the automatic scrolling.
void loadWorldTextArea(FontTextArea& area, const Actor& actor, const Vec2d& offset, const Vec2d& box, bool scaleToFit,
                       f32 maxWidth, f32 scrollSpeed, f32 scrollPause);
// Has the listener hear the events a text box takes on its actor: viewport
// visibility, EventShow and EventSetText.
void registerTextBoxEvents(Actor& actor, IEventListener* listener);
// Puts a text area on its actor for the frame: at the actor's position plus
// the offset (scaled, shifted, then turned by the actor) with the depth
// raised by depthOffset, with the scale and angle given; the area hands the
// actor's view mask on to the actors its text embeds.
void placeTextAreaOnActor(FontTextArea& area, const Actor& actor, const Vec2d& offset, const Vec2d& offsetScale,
                          const Vec2d& offsetShift, f32 depthOffset, const Vec2d& scale, f32 angle);
// The events every text box takes alike: the viewport visibility sets the
// area's view mask and EventSetText the text it resolves to (for the actor).
// True when the event was one of them.
bool takeTextAreaEvent(FontTextArea& area, Event* event, const Actor* actor);

// Registers the engine's colour and alpha receiver of a text component
// class: the engine's tint reaches its setColor and setAlpha.
template <typename TextComponent>
void addTextColorReceiver()
{
    ColorAlphaReceiver receiver;
    receiver.classId = TextComponent::GetClassCRCStatic();
    receiver.setAlpha = [](ActorComponent* component, f32 alpha)
    { static_cast<TextComponent*>(component)->setAlpha(alpha); };
    receiver.setColor = [](ActorComponent* component, const Color& color)
    { static_cast<TextComponent*>(component)->setColor(color); };
    addColorAlphaReceiver(receiver);
}

class TextBoxComponent_Template;

class UITextBox : public UIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UITextBox, UIComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum FitMode : u32
    {
        Fit_None = 0,
        // The text is scaled down to fit the box (and never wraps).
        Fit_Scale = 1,
        // The font shrinks until the lines fit the box's height.
        Fit_ShrinkFont = 2,
    };
    // Halvings of the font size range searched by the shrinking fit.
    static constexpr u32 FitSteps = 8;
    static constexpr u32 NoStyle = 0xFFFFFFFFu;
    // UI units per animation unit, for text placed or sized after an
    // animation on a 2D actor.
    static constexpr f32 AnimToUIUnits = 64.0f;

    // An actor shown at the first character of the text.
    struct ActorIcon
    {
        StringID m_name;
        ActorRef m_actor;
        f32 m_size = 0.0f;
        u32 m_useCount = 0;
        Vec2d m_offset = Vec2d(0.0f, 0.0f);
    };

    UITextBox();
    ~UITextBox() override;

    bool needsDraw2D() const override { return true; }
    void Update(f32 dt) override;
    void batchPrimitives2D(const vector<View*>& views) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    void setText(const String8& text) override;
    void setLoc(const LocalisationId& locId) override;

    // ---- public operations (main thread)
    // Applies template style index (-1: the instance's style index); the
    // index is recorded even when out of range.
    void setStyle(u32 index);
    void setBox(const Vec2d& size, i32 anchor);
    void setFont(const Color& color, f32 size, i32 hAlignment, i32 vAlignment);
    void setColor(const Color& color);
    // External alpha; the area shows it times the fade alpha.
    void setAlpha(f32 alpha);
    f32 getAlpha() const { return m_externalAlpha; }
    void setEffect(const StringID& preset, bool finishCurrent);
    void setSize(f32 size);
    f32 getSize() const { return m_textArea.getSize(); }
    void setIsVisible(bool visible);
    void setActorScaleFactor(f32 factor);
    const String8& getText() const { return m_textArea.getText(); }
    String8 getInitText() const;
    void setActorIcon(const StringID& name) { m_wantedIcon = name; }
    void useActorIcon(const StringID& name, bool use);

    // A colour counts as set when a channel x 256 (truncated, clamped to
    // 0..255) is not 0.
    static bool isColorSet(const Color& color);

    // ---- state (callers and tests)
    FontTextArea& getTextArea() { return m_textArea; }
    const FontTextArea& getTextArea() const { return m_textArea; }
    TextAreaActorHost& getActorHost() { return m_actorHost; }
    const UITextBox_Template* getTextBoxTemplate() const;
    u32 getCurrentStyle() const { return m_currentStyle; }
    f32 getFadeAlpha() const { return m_fade.m_alpha; }
    f32 getReferenceFontSize() const { return m_referenceFontSize; }
    bool needsRefit() const { return m_refit; }
    const vector<ActorIcon>& getActorIcons() const { return m_actorIcons; }
    StringID getShownIcon() const { return m_shownIcon; }

    // Serialized.
    u32 m_styleIndex = 0;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    f32 m_depthOffset = 0.0f;
    Vec2d m_scale = Vec2d(1.0f, 1.0f);
    Vec2d m_area = Vec2d(-1.0f, -1.0f);
    f32 m_maxWidth = -1.0f;
    String8 m_text = String8("Text");
    LocalisationId m_locId;
    Color m_colorOverride = Color(0.0f, 0.0f, 0.0f, 0.0f);
    u32 m_fitMode = Fit_None;
    f32 m_scrollSpeed = 0.0f;
    f32 m_scrollPause = 0.0f;
    bool m_scrollLoop = false;
    u32 m_scrollLoopGap = 1;
    i32 m_hAlignOverride = FONT_ALIGN_NONE;
    i32 m_vAlignOverride = FONT_ALIGN_NONE;
    i32 m_anchorOverride = AREA_ANCHOR_NONE;

    // Written by the bone-following text component.
    Vec2d m_animScale = Vec2d(1.0f, 1.0f);
    Vec2d m_animOffset = Vec2d(0.0f, 0.0f);

private:
    void applyAreaAlpha();
    void place(const Vec2d& scaleFactor);
    void fitScale(f32 dt);
    void fitFontSize();
    void updateIcons();
    void releaseIcon(u32 index);
    Actor* iconActor(const StringID& name) const;

    FontTextArea m_textArea;
    TextAreaActorHost m_actorHost;
    u32 m_currentStyle = NoStyle;
    f32 m_externalAlpha = 1.0f;
    TextFade m_fade;
    f32 m_referenceFontSize = 0.0f;
    bool m_refit = true;
    vector<ActorIcon> m_actorIcons;
    StringID m_shownIcon;
    StringID m_wantedIcon;
};

class UITextBox_Template : public UIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UITextBox_Template, UIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(UITextBox)

public:
    UITextBox_Template();
    ~UITextBox_Template() override = default;

    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    vector<FontTextArea::Style> m_styles;
    vector<Path> m_preSpawnedActors;
    f32 m_depth = 0.0f;
};

// One styled text attached to an actor in the world (the regular draw pass,
// y upwards). It shares the UI text box's style record, instance overrides
// and scale-to-fit rule; it fades directly on EventShow and can be driven by
// an animation bone through m_animScale, m_animAngle and m_animOffset. The
// actors its text embeds are spawned for its actor through its own host.
class TextBoxComponent : public UIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TextBoxComponent, UIComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoStyle = 0xFFFFFFFFu;

    TextBoxComponent();
    ~TextBoxComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onScaleChanged(const Vec2d& oldScale, const Vec2d& newScale) override;
    void onEvent(Event* event) override;
    void onResourceLoaded() override;
    void setText(const String8& text) override;
    void setLoc(const LocalisationId& locId) override;

    // ---- public operations (main thread)
    // Applies template style index (-1: the instance's style index) with the
    // colour and alignment overrides; the index is recorded even when out of
    // range.
    void setStyle(u32 index);
    void setSize(f32 size);
    // Sets the colour even over a set colour override.
    void setColor(const Color& color) { m_textArea.setColor(color); }
    void setActorScaleFactor(f32 factor) { m_textArea.m_actorScale = factor; }
    void setIsVisible(bool visible) { m_textArea.setIsVisible(visible); }
    // Alpha set from outside (tint receivers, bone-following text): it
    // cancels a running fade.
    void setAlpha(f32 alpha);

    // ---- state (callers and tests)
    const String8& getText() const { return m_textArea.getText(); }
    f32 getSize() const { return m_textArea.getSize(); }
    FontTextArea& getTextArea() { return m_textArea; }
    const FontTextArea& getTextArea() const { return m_textArea; }
    TextAreaActorHost& getActorHost() { return m_actorHost; }
    const TextBoxComponent_Template* getTextBoxTemplate() const;
    u32 getCurrentStyle() const { return m_currentStyle; }
    f32 getFadeAlpha() const { return m_fade.m_alpha; }

    // Serialized.
    u32 m_styleIndex = 0;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    Vec2d m_scale = Vec2d(1.0f, 1.0f);
    Vec2d m_area = Vec2d(-1.0f, -1.0f);
    f32 m_maxWidth = -1.0f;
    String8 m_text = String8("Text");
    LocalisationId m_locId;
    bool m_scaleToFit = false;
    f32 m_scrollSpeed = 0.0f;
    f32 m_scrollPause = 0.0f;
    Color m_colorOverride = Color(0.0f, 0.0f, 0.0f, 0.0f);
    i32 m_hAlignOverride = FONT_ALIGN_NONE;
    i32 m_vAlignOverride = FONT_ALIGN_NONE;
    // Added to the template depth; a text area embedding this actor writes
    // its own depth here.
    f32 m_drawDepthOffset = 0.0f;

    // Written by the bone-following text component.
    Vec2d m_animScale = Vec2d(1.0f, 1.0f);
    f32 m_animAngle = 0.0f;
    Vec2d m_animOffset = Vec2d(0.0f, 0.0f);

private:
    void place(f32 fitFactor);
    f32 fitFactor() const;
    void textStep(f32 dt);

    FontTextArea m_textArea;
    TextAreaActorHost m_actorHost;
    u32 m_currentStyle = NoStyle;
    TextFade m_fade;
};

class TextBoxComponent_Template : public UIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TextBoxComponent_Template, UIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TextBoxComponent)

public:
    TextBoxComponent_Template();
    ~TextBoxComponent_Template() override = default;

    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    vector<FontTextArea::Style> m_styles;
    f32 m_depth = 0.0f;
};

// Installs the colour and alpha receivers of both text boxes (start-up,
// tests).
void installTextBoxColorReceivers();
} // namespace ZOR
