#pragma once

#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Makes the actor's text follow one bone of its 2D animation: every frame in
// which the bone data was valid the frame before, the bone's position (and
// optionally its scale, angle and alpha) goes to the animation offset, scale,
// angle and alpha of the actor's world text box, or else of its UI text box
// (64 UI units per animation unit, y downwards).

namespace ZOR
{
class AnimLightComponent;
class TextBoxComponent;
class UITextBox;

class TextBoxAttachedToBoneComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TextBoxAttachedToBoneComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr i32 NoBone = -1;

    TextBoxAttachedToBoneComponent() = default;
    ~TextBoxAttachedToBoneComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onResourceReady() override;
    void validate(bool& ok) override { ok = true; }

    i32 getBoneIndex() const { return m_bone; }

private:
    AnimLightComponent* m_anim = nullptr;
    TextBoxComponent* m_worldText = nullptr;
    UITextBox* m_uiText = nullptr;
    i32 m_bone = NoBone;
    bool m_valid = false;
};

class TextBoxAttachedToBoneComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TextBoxAttachedToBoneComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TextBoxAttachedToBoneComponent)

public:
    StringID m_boneName;
    bool m_useBoneScale = false;
    bool m_useBoneAngle = false;
    bool m_useBoneAlpha = false;
};
} // namespace ZOR
