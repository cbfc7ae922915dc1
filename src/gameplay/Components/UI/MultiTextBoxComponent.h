#pragma once

#include "core/container/vector.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "engine/actors/ActorComponent.h"
#include "engine/display/FontTextArea.h"
#include "engine/localisation/SmartLocId.h"

// Several independent styled texts on one actor (a title and a body on one
// panel, say): each text has its own text, template style, offset, scale,
// box and overrides, and is drawn with the actor. On a 2D actor the texts
// lay out in screen space (y downwards) and draw in the 2D pass; otherwise
// they lay out in the world and draw in the world pass. The component's
// alpha (written by its owner, the notification banner for one) and the
// alpha of the last EventShow multiply on every text.

namespace ZOR
{
class MultiTextBoxComponent_Template;

class MultiTextBoxComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MultiTextBoxComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoStyle = 0xFFFFFFFFu;

    // The settings of one text and the text area that shows it (owned by
    // the component with the host of the actors the text embeds; null until
    // the component owns one for the text).
    struct TextBox
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(TextBox)

    public:
        TextBox();

        FontTextArea* m_textArea = nullptr;
        u32 m_currentStyle = NoStyle;

        // Serialized.
        SmartLocId m_smartText;
        Vec2d m_area = Vec2d(-1.0f, -1.0f);
        Vec3d m_offset = Vec3d(0.0f, 0.0f, 0.0f);
        Vec2d m_scale = Vec2d(1.0f, 1.0f);
        u32 m_styleIndex = 0;
        bool m_scaleToFit = false;
        f32 m_maxWidth = -1.0f;
        f32 m_scrollSpeed = 0.0f;
        f32 m_scrollPause = 0.0f;
        Color m_colorOverride = Color(0.0f, 0.0f, 0.0f, 0.0f);
        i32 m_hAlignOverride = FONT_ALIGN_NONE;
        i32 m_vAlignOverride = FONT_ALIGN_NONE;
        i32 m_anchorOverride = -1;
    };

    MultiTextBoxComponent();
    ~MultiTextBoxComponent() override;
    MultiTextBoxComponent(const MultiTextBoxComponent&) = delete;
    MultiTextBoxComponent& operator=(const MultiTextBoxComponent&) = delete;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override;
    bool needsDraw2D() const override;
    bool needsDraw2DNoScreenRatio() const override;
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void batchPrimitives2D(const vector<View*>& views) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override {}
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onScaleChanged(const Vec2d& oldScale, const Vec2d& newScale) override;
    void onEvent(Event* event) override;
    void onResourceLoaded() override;

    // ---- public operations (main thread); callers keep text indices below
    // getTextBoxCount().
    // Applies template style 'style' (NoStyle: the text's own style index)
    // with the text's overrides; the index is recorded even when out of
    // range, which applies nothing.
    void setStyle(u32 text, u32 style);
    void setIsVisible(u32 text, bool visible);
    u32 getTextBoxCount() const { return m_textBoxes.size(); }
    TextBox& getTextArea(u32 text) { return m_textBoxes[text]; }
    const TextBox& getTextArea(u32 text) const { return m_textBoxes[text]; }

    // The factor applied to every text on top of the shown alpha.
    void setAlpha(f32 alpha) { m_alpha = alpha; }
    f32 getAlpha() const { return m_alpha; }
    f32 getShownAlpha() const { return m_shownAlpha; }

    const MultiTextBoxComponent_Template* getMultiTextTemplate() const;

    // Serialized.
    vector<TextBox> m_textBoxes;

private:
    bool actorIs2D() const;
    // Places, updates and fits every text (and grows the actor's box).
    void updateTexts(f32 dt);
    void place(TextBox& box, f32 fitFactor) const;
    // Gives every text an area of its own (after the list was read).
    void ensureAreas();
    void releaseAreas();
    void draw(const vector<View*>& views);

    // A text's area and the host of the actors its text embeds.
    struct Area;
    vector<Area*> m_areas;
    f32 m_alpha = 1.0f;
    f32 m_shownAlpha = 1.0f;
};

class MultiTextBoxComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MultiTextBoxComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(MultiTextBoxComponent)

public:
    MultiTextBoxComponent_Template();
    ~MultiTextBoxComponent_Template() override = default;

    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    vector<FontTextArea::Style> m_styles;
};
} // namespace ZOR
