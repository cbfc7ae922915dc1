#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectPath.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/actors/components/IUpdateAnimInputCriteria.h"

// The background fitted to the texts an actor carries (its own text boxes
// and those of listed actors): their measured box plus margins, at least a
// minimum size, goes to the actor's render box or, without one, to its
// animation (scale, or two blend inputs); listed decorations are pushed out
// with the edges. After load and after each activation the
// background and the texts stay hidden until a frame in which every text is
// laid out; while it is not ready, the show transition of the actor's UI
// component does not advance.

namespace ZOR
{
class Actor;
class AnimLightComponent;
class AnimatedComponent;
class RenderBoxComponent;
class TextAnimScaleComponent_Template;

class TextAnimScaleComponent : public ActorComponent, public IUpdateAnimInputCriteria
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TextAnimScaleComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    TextAnimScaleComponent() = default;
    ~TextAnimScaleComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override { (void)hotReload; }
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void validate(bool& ok) override { ok = true; }

    bool isReady() const { return m_ready; }
    // On a change, shows or hides the actor's animation, render box,
    // animated-mesh decorations and texts with it.
    void setIsReady(bool ready);
    u32 getTextActorCount() const { return m_textActors.size(); }
    void updateAnimInput() override;

    // The union of the enabled text actors' boxes, actor-local and divided
    // by the actor's scale (the zero box when there is none).
    AABB measure() const;
    // True when a text area of a text actor was placed at or after the last
    // fit request.
    bool wasPlacedSinceTheLastFitRequest() const;
    // Fits the background to text box text; m_wantedBox is the previous one.
    void applyFit(const AABB& text);
    const Vec2d& getCurrentSize() const { return m_currentSize; }
    const Vec2d& getCenter() const { return m_center; }
    f32 getInputValueX() const { return m_inputValueX; }
    f32 getInputValueY() const { return m_inputValueY; }

    // Serialized.
    bool m_resizeEnabled = true;
    f32 m_marginTop = 0.0f;
    f32 m_marginLeft = 0.0f;
    f32 m_marginRight = 0.0f;
    f32 m_marginBottom = 0.0f;
    u32 m_axes = 3;
    bool m_reservedFlag = false;
    vector<ObjectPath> m_textActorPaths;
    bool m_reservedFlag2 = false;
    vector<ObjectPath> m_boxEdgeActorPaths;
    vector<ObjectPath> m_textEdgeActorPaths;
    Vec2d m_minSize = Vec2d(0.0f, 0.0f);
    AABB m_wantedBox{Vec2d(3.4028235e38f, 3.4028235e38f), Vec2d(-3.4028235e38f, -3.4028235e38f)};

private:
    // Whether some text actor's text still has layout work pending.
    bool isLayoutPending() const;
    const TextAnimScaleComponent_Template* getFitTemplate() const;
    // Animation units to UI units on a 2D actor.
    f32 unitScale() const;
    void moveEdgeActors(const vector<ActorRef>& actors, const Vec2d& delta, const Vec2d& halfGrowth,
                        const Vec2d& previousCenter) const;

    AnimLightComponent* m_animComponent = nullptr;
    AnimatedComponent* m_animated = nullptr;
    RenderBoxComponent* m_renderBox = nullptr;
    vector<ActorRef> m_textActors;
    vector<ActorRef> m_boxEdgeActors;
    vector<ActorRef> m_textEdgeActors;
    Vec2d m_currentSize = Vec2d(1.0f, 1.0f);
    Vec2d m_center = Vec2d(0.0f, 0.0f);
    f32 m_inputValueX = 0.0f;
    f32 m_inputValueY = 0.0f;
    bool m_fitNeeded = false;
    // The placement-clock tick of the last fit request (0: none yet).
    u64 m_fitRequestTime = 0;
    bool m_ready = true;
};

class TextAnimScaleComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TextAnimScaleComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TextAnimScaleComponent)

public:
    TextAnimScaleComponent_Template() = default;
    ~TextAnimScaleComponent_Template() override = default;

    void onTemplateLoaded(bool keep) override;

    Vec2d m_referenceSize = Vec2d(0.0f, 0.0f);
    Vec2d m_reservedSize = Vec2d(0.0f, 0.0f);
    Vec2d m_baseMargin = Vec2d(0.0f, 0.0f);
    StringID m_inputX;
    StringID m_inputY;
    // Half the reference size (not serialized).
    Vec2d m_pivot = Vec2d(0.0f, 0.0f);
};
} // namespace ZOR
