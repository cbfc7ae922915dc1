#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "core/container/vector.h"
#include "core/math/Angle.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"

// Makes a bezier branch bend under load: the actors standing on its
// collision polyline (those hanging from it have no stuck edge to bend
// from and add nothing), the actors standing on children of the tree's
// actor bound to the branch's bones, and short-lived impacts when an actor
// lands are summed every frame into a target bend angle per node; each node's
// angle follows its target with a first-order lag.
//
// How the bend reaches the curve: the angles change during the branch's
// sub-component pass, after the branch has placed its nodes. At load the
// component marks the branch's nodes as animated, so that every update
// places them again along the chain; a bend written in one update thus
// shapes the curve from the next update on (one update behind the loads).
//
// The lever of a load on node i is its share of the branch beyond that node;
// where the branch beyond the node has no length the lever is 0 (only the
// minimum angle applies) instead of a division by zero.

namespace ZOR
{
class EventStickOnPolyline;
class QD2_BezierBranchBoneComponent;
class QD2_BezierBranchPolylineComponent;

class QD2_BezierBranchWeightComponent_Template : public QD2_BezierBranchComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchWeightComponent_Template, QD2_BezierBranchComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_BezierBranchComponent* createInstance() const override;
    u32 getInstanceClassCRC() const override;

    Angle m_minAngle = Angle(0.0f);
    Angle m_maxAngle = Angle(0.17453292f);
    f32 m_bendSpeed = 5.0f;
    f32 m_weightScale = 1.0f;
    f32 m_minWeight = 0.0f;
    f32 m_maxWeight = 0.5f;
    f32 m_forceScale = 1.0f;
    f32 m_forceDuration = 0.25f;
    f32 m_minForce = 0.0f;
    f32 m_maxForce = 5.0f;
    bool m_singleForce = false;
};

class QD2_BezierBranchWeightComponent : public QD2_BezierBranchComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchWeightComponent, QD2_BezierBranchComponent)

public:
    // An impact in progress.
    struct LocalForce
    {
        ActorRef m_initiator;
        u32 m_edgeIndex = 0;
        Vec2d m_pos = Vec2d::Zero();
        f32 m_time = 0.0f;
        f32 m_intensity = 0.0f;
    };

    // A child of the tree's actor bound to one of the branch's bones, and
    // the actors standing on it.
    struct BoneBind
    {
        u32 m_boneIndex = 0;
        ActorRef m_child;
        vector<ActorRef> m_stickers;
    };

    QD2_BezierBranchWeightComponent() = default;
    ~QD2_BezierBranchWeightComponent() override = default;

    // Finds the polyline, sizes the targets, listens to the actor's stick
    // events and has the branch place its nodes in every update.
    void onLoaded() override;
    void onDestroy() override;
    // Finds the children bound to the branch's bones (once).
    void onSceneActive() override;
    void onEvent(Event* event) override;
    void update(f32 dt) override;

    // An impact of that speed at pos over the branch curve edge.
    void generateLocalForce(const ActorRef& initiator, u32 edgeIndex, const Vec2d& pos, const Vec2d& speed);
    // Removes the first impact of that initiator.
    void removeLocalForceWithInitiator(const ActorRef& initiator);
    // Adds to the targets the bend towards a load at pos over edge e with
    // intensity k.
    void computeAngles(u32 edgeIndex, const Vec2d& pos, f32 intensity);

    // (v clamped to [low, high] - low) / (high - low); for an empty range 1
    // when v reaches low, else 0.
    static f32 ratio(f32 v, f32 low, f32 high);
    // max - min brought once into [-pi, pi].
    static f32 wrappedSpan(f32 minAngle, f32 maxAngle);

    const vector<f32>& getTargetAngles() const { return m_targetAngles; }
    const vector<LocalForce>& getLocalForces() const { return m_localForces; }
    QD2_BezierBranchPolylineComponent* getPolylineComponent() const { return m_polylineComponent; }
    const vector<BoneBind>& getBoneBinds() const { return m_boneBinds; }

private:
    const QD2_BezierBranchWeightComponent_Template* getWeightTemplate() const;
    void processPolylineUsers();
    void processBoneUsers();
    void processLocalForces(f32 dt);
    void processStickEvent(const EventStickOnPolyline& event);
    // A sticker arriving on or leaving a child bound to a bone.
    void processBoundChildStick(const EventStickOnPolyline& event);
    // The curve edge under the bone's distance (limited to the curve), and
    // the bone's place.
    u32 getBoneEdge(u32 boneIndex) const;
    Vec2d getBonePos(u32 boneIndex) const;

    QD2_BezierBranchPolylineComponent* m_polylineComponent = nullptr;
    QD2_BezierBranchBoneComponent* m_boneComponent = nullptr;
    vector<f32> m_targetAngles;
    vector<BoneBind> m_boneBinds;
    vector<LocalForce> m_localForces;
    bool m_listening = false;
};
} // namespace ZOR
