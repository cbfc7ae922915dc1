#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Vec3d.h"
#include "engine/actors/ActorComponent.h"
#include "engine/blendTree/InputCriterias.h"
#include "engine/display/Primitives/AFTERFX.h"
#include "engine/resources/ResourceID.h"

// Keeps an after-effect record up to date from its template (effect kind,
// blend mode, depth range, a colour blended between two template colours by
// an input, parameter arrays partly fed by inputs). No renderer of this
// platform draws the record; what shows is a timed alpha fade the component
// applies to the actors its actor links to, uniformly or spreading out from
// its actor, started and stopped by EventTrigger and restarted by
// EventResetAfterFxAlpha.

namespace ZOR
{
class Pickable;
class Vec2d;

class AfterFxComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AfterFxComponent, ActorComponent, 0x721E1295u)
    ZOR_DECLARE_SERIALIZE()

public:
    // The input that receives the seconds since the fade started.
    static constexpr u32 ElapsedInputId = 0x1CA61CECu;
    // The colour is the first colour while the blend factor is at most the
    // low mark, the second one from the high mark on.
    static constexpr f32 ColorSnapLow = 0.02f;
    static constexpr f32 ColorSnapHigh = 0.98f;

    AfterFxComponent() = default;
    ~AfterFxComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // The record from the template, the inputs the template declares (all
    // 0), the link component; listens for EventTrigger, the two input events
    // and EventResetAfterFxAlpha.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onEvent(Event* event) override;
    // While updating: colour, parameters, the fade; the box in every case.
    void Update(f32 dt) override;
    // Colour mode, colour and depths of the record; nothing is queued.
    void batchPrimitives(const vector<View*>& views) override;

    // Applies the fade at the current elapsed time to the linked actors,
    // unless the frame ending at elapsed + dt ends after the end time.
    void updateAlpha(f32 dt);
    // The template's local box, scaled and placed on the actor, grown to
    // hold the actor's position, grown into the actor's box.
    void updateAABB();

    const AFTERFX& getAfterFx() const { return m_afterFx; }
    const Color& getColor() const { return m_color; }
    // Colour written by a controller (it stays until the next update's
    // colour input, if the template has one, changes it).
    void setColor(const Color& color) { m_color = color; }
    // Active: the after-effect updates and draws.
    bool isActive() const { return m_updating; }
    void setActive(bool active) { m_updating = active; }
    u32 getColorMode() const { return m_colorMode; }
    const InputList& getInputs() const { return m_inputs; }
    f32 getElapsed() const { return m_elapsed; }
    bool isFading() const { return m_fading; }
    bool isUpdating() const { return m_updating; }

protected:
    const class AfterFxComponent_Template* getAfterFxTemplate() const;
    // The first input of that name takes the 32 bits; false when none has it.
    template <typename T>
    bool setInput(StringID id, T value);

    AFTERFX m_afterFx;
    Color m_color = Color(0.0f, 0.0f, 0.0f, 1.0f);
    u32 m_colorMode = 0;
    InputList m_inputs;
    f32 m_elapsed = 0.0f;
    bool m_fading = false;
    bool m_updating = true;
    // The actor's link component (gameplay layer, reached through its hooks).
    ActorComponent* m_link = nullptr;
};

class AfterFxComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AfterFxComponent_Template, ActorComponent_Template, 0x98781A09u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AfterFxComponent)

public:
    // How the linked actors are faded.
    enum AlphaMode : u32
    {
        AlphaMode_None = 0,
        AlphaMode_Linear = 1,
        AlphaMode_Radial = 2,
    };

    AfterFxComponent_Template();
    ~AfterFxComponent_Template() override = default;

    // The texture goes into the actor template's resources.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    const ResourceID& getTextureResource() const { return m_textureResource; }

    u32 m_effectType = 0;
    u32 m_blendMode = 2;
    f32 m_depthNear = -1000.0f;
    f32 m_depthFar = 1000.0f;
    u32 m_colorMode = 0;
    Color m_color = Color(0.0f, 0.0f, 0.0f, 1.0f);
    vector<f32> m_floatParams;
    vector<i32> m_intParams;
    vector<Vec3d> m_vectorParams;
    vector<Color> m_colorParams;
    vector<InputDesc> m_inputList;
    vector<ProceduralInputData> m_floatParamInputs;
    Color m_colorFrom = Color(0.0f, 0.0f, 0.0f, 1.0f);
    Color m_colorTo = Color(0.0f, 0.0f, 0.0f, 1.0f);
    ProceduralInputData m_colorInput;
    Path m_texture;
    u32 m_alphaMode = AlphaMode_None;
    f32 m_radialSpread = 1.0f;
    f32 m_alphaDuration = 1.0f;
    bool m_fadeIn = false;
    f32 m_alphaEndTime = 5.0f;
    AABB m_localBox = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    bool m_stopAtEnd = false;

private:
    ResourceID m_textureResource;
};
} // namespace ZOR
