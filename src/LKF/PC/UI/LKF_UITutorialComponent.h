#pragma once

#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "gameplay/Components/UI/UIComponent.h"

// A tutorial panel of the menus: its text and box turn fully transparent
// when it becomes active, so that the panel starts hidden and whoever shows
// it fades it in.

namespace ZOR
{
class LKF_UITutorialComponent : public UIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_UITutorialComponent, UIComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    LKF_UITutorialComponent() = default;
    ~LKF_UITutorialComponent() override = default;

    void onBecomeActive() override;

    // Kept in the data, not acted on.
    StringID m_reserved;
};

class LKF_UITutorialComponent_Template : public UIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_UITutorialComponent_Template, UIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_UITutorialComponent)

public:
    // Kept in the data, not acted on.
    Vec2d m_reserved = Vec2d(0.0f, 0.0f);
};
} // namespace ZOR
