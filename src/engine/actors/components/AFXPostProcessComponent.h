#pragma once

#include "core/file/Path.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/blendTree/InputCriterias.h"
#include "engine/display/AFXPostProcess.h"
#include "engine/resources/ResourceID.h"

// Brings full-screen post effects into a level: the component carries the
// thirteen effect blocks authored on it and, while at least one is switched
// on and its fade input is above zero, queues them every frame as one
// post-process record into the post-effect list of the views; the views merge
// the records queued by weight and the adapter draws the result. The fade
// comes from two named float inputs (EventSetFloatInput), the blur size and
// the glow intensity from two fixed input ids.

namespace ZOR
{
class AFXPostProcessComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AFXPostProcessComponent, ActorComponent, 0x2B349E69u)
    ZOR_DECLARE_SERIALIZE()

public:
    // Input ids that drive one field of a block whatever the template binds.
    static constexpr u32 GlowIntensityInputId = 0xA4661605u;
    static constexpr u32 BlurSizeInputId = 0xFF638EE7u;

    AFXPostProcessComponent() = default;
    ~AFXPostProcessComponent() override = default;

    bool needsUpdate() const override { return true; }
    // In the 3D or the 2D lists, as the actor is.
    bool needsDraw() const override;
    bool needsDraw2D() const override;
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // Grows the actor box; takes the inputs the template binds and the
    // old-TV texture; listens for EventSetFloatInput.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onEvent(Event* event) override;
    // The activity test, then the record when active.
    void Update(f32 dt) override;
    // Both queue the record (when active) into the views' post-effect lists.
    void batchPrimitives(const vector<View*>& views) override;
    void batchPrimitives2D(const vector<View*>& views) override;

    // active = some block is switched on and the fade input is above 0 (a
    // fade input of another type than float counts as 0).
    void checkAndUpdateActived();
    // The record from the blocks, the fade and the view mask; grows the box.
    void updatePrimitive();
    // A box of the actor's scale centred on the actor, grown into its box.
    void updateAABB();

    bool isActive() const { return m_active; }
    // Switched off, the effect is never active whatever its inputs.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    const AFXPostProcess& getPostProcess() const { return m_postProcess; }
    u32 getViewMask() const { return m_viewMask; }
    void setViewMask(u32 mask) { m_viewMask = mask; }
    f32 getFadeInputValue() const { return m_fadeInputValue; }
    f32 getFadeScaleInputValue() const { return m_fadeScaleInputValue; }

    // The authored blocks (cooked instance data, in this order).
    AFX_BlurParam m_blur;
    AFX_GlowParam m_glow;
    AFX_ColorSettingParam m_colorSetting;
    AFX_RefractionParam m_refraction;
    AFX_TileParam m_tile;
    AFX_MosaicParam m_mosaic;
    AFX_NegatifParam m_negatif;
    AFX_KaleiParam m_kalei;
    AFX_EyeFishParam m_eyeFish;
    AFX_MirrorParam m_mirror;
    AFX_OldTVParam m_oldTV;
    AFX_NoiseParam m_noise;
    AFX_RadialParam m_radial;

protected:
    bool anyBlockOn() const;
    void queue(const vector<View*>& views);

    // The record the views hold pointers to while the frame is drawn.
    AFXPostProcess m_postProcess;
    bool m_active = false;
    bool m_enabled = true;
    u32 m_viewMask = AFXPostProcess::DefaultViewMask;
    u32 m_fadeInputType = InputType_Float;
    StringID m_fadeInputId;
    f32 m_fadeInputValue = 0.0f;
    u32 m_fadeScaleInputType = InputType_Float;
    StringID m_fadeScaleInputId;
    f32 m_fadeScaleInputValue = 1.0f;
};

class AFXPostProcessComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AFXPostProcessComponent_Template, ActorComponent_Template, 0xDBC40194u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AFXPostProcessComponent)

public:
    AFXPostProcessComponent_Template() = default;
    ~AFXPostProcessComponent_Template() override = default;

    // The old-TV texture goes into the actor template's resources.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    const ResourceID& getOldTVTextureResource() const { return m_oldTVTextureResource; }

    InputDesc m_fadeInput;
    InputDesc m_fadeScaleInput;
    Path m_oldTVTexture;

private:
    ResourceID m_oldTVTextureResource;
};
} // namespace ZOR
