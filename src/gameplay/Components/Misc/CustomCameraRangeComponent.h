#pragma once

#include "engine/actors/ActorComponent.h"

// While its scene is active, sets how far around the visible area the
// cameras of every view update and load the world (their update and loading
// margins), and puts the former margins back when the scene goes inactive.
// One component is in force at a time: the first whose scene becomes active;
// others change nothing until it has given the margins back. A component in
// force that is destroyed gives them back too.

namespace ZOR
{
class CustomCameraRangeComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CustomCameraRangeComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr f32 DefaultUpdateRange = 18.0f;
    static constexpr f32 DefaultLoadingRange = 40.0f;

    CustomCameraRangeComponent() = default;
    ~CustomCameraRangeComponent() override;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onSceneActive() override;
    void onSceneInactive() override;

    static const CustomCameraRangeComponent* getActiveComponent() { return s_activeComponent; }

    f32 m_updateRange = DefaultUpdateRange;
    f32 m_loadingRange = DefaultLoadingRange;

private:
    void restoreRanges();

    f32 m_savedUpdateRange = DefaultUpdateRange;
    f32 m_savedLoadingRange = DefaultLoadingRange;

    static CustomCameraRangeComponent* s_activeComponent;
};

class CustomCameraRangeComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CustomCameraRangeComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(CustomCameraRangeComponent)
};
} // namespace ZOR
