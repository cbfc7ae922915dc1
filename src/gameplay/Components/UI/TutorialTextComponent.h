#pragma once

#include "engine/actors/ActorComponent.h"
#include "engine/localisation/LocalisationId.h"

// The tutorial's text box: shows one localised text for a pad type. Hidden,
// it holds no text id and shows nothing.

namespace ZOR
{
class TutorialTextComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TutorialTextComponent, ActorComponent)

public:
    TutorialTextComponent() = default;
    ~TutorialTextComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void show(LocalisationId textId, i32 padType);
    // Back to the hidden state.
    void hide();
    bool isShown() const { return m_shown; }
    LocalisationId getTextId() const { return m_textId; }
    i32 getPadType() const { return m_padType; }

private:
    LocalisationId m_textId;
    i32 m_padType = 0;
    bool m_shown = false;
};
} // namespace ZOR
