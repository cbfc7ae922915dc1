#pragma once

#include "core/file/Path.h"
#include "core/math/PerlinNoise.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"

// Makes its actor disturb a water surface. While the actor's probe point is
// in a "SWIM" region the water's frieze counts it as a perturber (an
// EventSwiming on entry and one on exit), the actor wobbles around its
// initial position along two Perlin noises, and an optional effect actor
// rides the water surface where the actor meets it. An actor with link
// parents waits paused until a trigger starts it.

namespace ZOR
{
class Event;
class PolyLine;

class QD2_WaterPerturbationComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_WaterPerturbationComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoEdge = 0xFFFFFFFFu;

    QD2_WaterPerturbationComponent();
    ~QD2_WaterPerturbationComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onEvent(Event* event) override;

    // The water test of one update: finds the water polyline at the probe
    // and tells the friezes about an entry or an exit.
    void updateWaterData();

    const ObjectRef& getWaterPolyline() const { return m_waterPolyline; }
    bool isInWater() const { return m_waterPolyline.isValid(); }
    u32 getEdgeIndex() const { return m_edgeIndex; }
    f32 getEdgeRatio() const { return m_edgeRatio; }
    f32 getTime() const { return m_time; }
    const Vec2d& getProbe() const { return m_probe; }
    const ActorRef& getFxActor() const { return m_fxActor; }
    const PerlinNoise& getNoiseX() const { return m_noiseX; }
    const PerlinNoise& getNoiseY() const { return m_noiseY; }

private:
    const class QD2_WaterPerturbationComponent_Template* tpl() const;
    void sendSwiming(const ObjectRef& polyline, bool entering, bool noSplash);
    void updatePos(f32 dt);
    void updateFx();
    void destroyFx();
    void setPaused(bool paused);

    ActorRef m_fxActor;
    bool m_fxBound = false;
    PerlinNoise m_noiseX;
    PerlinNoise m_noiseY;
    ObjectRef m_waterPolyline;
    u32 m_edgeIndex = NoEdge;
    f32 m_edgeRatio = 0.0f;
    f32 m_time = 0.0f;
    bool m_linkChecked = false;
    Vec2d m_probe = Vec2d(0.0f, 0.0f);
};

class QD2_WaterPerturbationComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_WaterPerturbationComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_WaterPerturbationComponent)

public:
    Path m_fxActorPath;
    f32 m_amplitudeX = 2.0f;
    f32 m_noiseXFrequency = 1.0f;
    f32 m_noiseXPersistence = 0.4f;
    u32 m_noiseXOctaves = 4;
    f32 m_amplitudeY = 1.0f;
    f32 m_noiseYFrequency = 1.0f;
    f32 m_noiseYPersistence = 0.4f;
    u32 m_noiseYOctaves = 4;
    f32 m_timeSpeed = 6.0f;
    f32 m_influenceWidth = 1.0f;
    f32 m_speedFactor = 1.0f;
    f32 m_stringFactor = 1.0f;
    bool m_queryInfluencePosition = false;
};
} // namespace ZOR
