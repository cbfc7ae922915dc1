#pragma once

#include "engine/actors/ActorComponent.h"

// A marker level designers put on an actor whose text is still to be
// written: at load it shows the localisation text of the invalid id
// ("<INVALID>") in the actor's text box, so the missing text stands out on
// screen. The class is complete; "TODO" is its registered name, which cooked
// data uses to name it.

namespace ZOR
{
class TextBoxComponent;

class TODOComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(TODOComponent, ActorComponent, 0x1010A8F1u)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void onActorLoaded(Pickable::HotReloadType hotReload) override;

    TextBoxComponent* getTextBox() const { return m_textBox; }

private:
    TextBoxComponent* m_textBox = nullptr;
};

class TODOComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(TODOComponent_Template, ActorComponent_Template, 0x3C0BDF51u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TODOComponent)
};
} // namespace ZOR
