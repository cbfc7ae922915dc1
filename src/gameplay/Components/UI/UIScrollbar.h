#pragma once

#include "gameplay/Components/UI/UIComponent.h"

// Scrolls the text of a sibling text box (found by friendly id among its
// menu's children) by the vertical part of the menu's analog direction.

namespace ZOR
{
class UIScrollbar : public UIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UIScrollbar, UIComponent, 0x6B682541u)
    ZOR_DECLARE_SERIALIZE()

public:
    UIScrollbar() = default;
    ~UIScrollbar() override = default;

    void Update(f32 dt) override;

    void setTextBoxId(const StringID& id) { m_textBoxId = id; }
    void setScrollSpeed(f32 speed) { m_scrollSpeed = speed; }

private:
    f32 m_scrollSpeed = 100.0f;
    StringID m_textBoxId;
};

class UIScrollbar_Template : public UIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIScrollbar_Template, UIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(UIScrollbar)

public:
    // A look of the bar; it carries no field.
    struct Style
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(Style)
    };

    UIScrollbar_Template() { m_styles.push_back(Style()); }
    ~UIScrollbar_Template() override = default;

    vector<Style> m_styles;
};
} // namespace ZOR
