#pragma once

#include "core/container/vector.h"
#include "engine/actors/ActorComponent.h"
#include "engine/display/FontTextArea.h"
#include "engine/localisation/SmartLocId.h"

// Rolls the credits: entries (a text and a style code) become text lines that
// appear at the actor, scroll upwards at a constant speed and are destroyed
// once they have left a band of fixed height above the actor. Lines are made
// only when there is room below the last one. When every entry has been shown
// and the last line has gone, the roll stops and EventCreditsDone is
// broadcast once.

namespace ZOR
{
class CreditsComponent_Template;

struct CreditsDatum
{
    ZOR_DECLARE_SERIALIZE_STRUCT(CreditsDatum)

public:
    SmartLocId m_text;
    // Style (code mod 100) mod style count; 100 or more continues the
    // previous line.
    u32 m_style = 0;
    // Runtime: how often the entry was laid out.
    u32 m_shownCount = 0;
};

class CreditsComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CreditsComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 ContinueLineCode = 100;

    struct CreditsLine
    {
        vector<FontTextArea*> m_areas;
    };

    CreditsComponent();
    ~CreditsComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;

    // Freezes the lines where they are.
    virtual void stop();
    // Destroys every line and runs the credits again from the first entry.
    virtual void reset();
    virtual void updateLayout(f32 dt);
    virtual bool CheckCreditsEnd();

    const FontTextArea::Style* getStyle(u32 code) const;
    void updateAABB();

    bool isStopped() const { return m_elapsed < 0.0f; }
    const vector<CreditsLine>& getLines() const { return m_lines; }
    const vector<CreditsDatum>& getEntries() const { return m_entries; }
    vector<CreditsDatum>& getEntries() { return m_entries; }

    // Serialized.
    f32 m_lineMaxWidth = 5.0f;
    f32 m_visibleHeight = 5.0f;
    f32 m_scrollSpeed = 1.0f;
    f32 m_fontScale = 1.0f;
    f32 m_lineSpacing = 0.0f;

protected:
    const CreditsComponent_Template* getCreditsTemplate() const;
    static void destroyLine(CreditsLine& line);
    // Destroys the lines whose every area lies wholly above top.
    void dropLinesAbove(f32 top);
    // The first entry not laid out yet (the entry count when all were).
    u32 firstUnshownEntry() const;
    // Appends the entry's text, after a space, to the last line's last area.
    void continueLastLine(const CreditsDatum& entry);
    // A new full-width area of the actor for the entry in the style at the
    // given size, bottom-aligned and with its size from its text; the caller
    // places it.
    FontTextArea* newLineArea(const CreditsDatum& entry, const FontTextArea::Style& style, f32 size) const;

    vector<CreditsDatum> m_entries;
    vector<CreditsLine> m_lines;
    f32 m_elapsed = 0.0f;
};

class CreditsComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CreditsComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(CreditsComponent)

public:
    CreditsComponent_Template();
    ~CreditsComponent_Template() override = default;

    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    vector<FontTextArea::Style> m_styles;
    vector<CreditsDatum> m_entries;
};
} // namespace ZOR
