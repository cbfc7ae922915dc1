#pragma once

#include "gameplay/Components/UI/UIItem.h"

// A tab of a tab bar: a basic item answering its template's colours.

namespace ZOR
{
class UITabComponent : public UIItemBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UITabComponent, UIItemBasic, 0x3089406Fu)
    ZOR_DECLARE_SERIALIZE()

public:
    UITabComponent() = default;
    ~UITabComponent() override = default;

    Color getSelectColor() const override { return UIItemBasic::getSelectColor(); }
    Color getUnselectColor() const override { return UIItemBasic::getUnselectColor(); }
    Color getLockColor() const override { return UIItemBasic::getLockColor(); }
};

class UITabComponent_Template : public UIItemBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UITabComponent_Template, UIItemBasic_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(UITabComponent)

public:
    UITabComponent_Template() = default;
    ~UITabComponent_Template() override = default;
};
} // namespace ZOR
