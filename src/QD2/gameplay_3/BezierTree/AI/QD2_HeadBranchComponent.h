#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "gameplay/AI/ActorSpawner.h"

// Gives a bezier branch a head: an actor spawned from the template's actor
// file that rides at the branch's grown tip (plus an offset along the
// branch) and turns with the branch there, its up axis along the branch
// towards the tip. The branch keeps the head as its head reference and tells
// its other sub-components once it is in the scene. Becoming inactive or
// being destroyed destroys the head; becoming active again spawns a new one.
//
// The head waiting to finish loading is kept by reference, so that a head
// destroyed by others meanwhile is simply dropped.

namespace ZOR
{
class QD2_HeadBranchComponent_Template : public QD2_BezierBranchComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_HeadBranchComponent_Template, QD2_BezierBranchComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_BezierBranchComponent* createInstance() const override;
    u32 getInstanceClassCRC() const override;

    // Empty: the branch has no head.
    Path m_headActor;
    // Added to the grown length; negative puts the head behind the tip.
    f32 m_headOffset = 0.0f;
};

class QD2_HeadBranchComponent : public QD2_BezierBranchComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_HeadBranchComponent, QD2_BezierBranchComponent)

public:
    QD2_HeadBranchComponent() = default;
    ~QD2_HeadBranchComponent() override = default;

    // One head is prepared in the spawn pool while the level loads.
    void onFinalizeLoad() override;
    void onStartDestroy() override;
    // Spawns the head.
    void onBecomeActive() override;
    void onBecomeInactive() override;
    // Hands a loaded head to the branch, then places the head.
    void update(f32 dt) override;
    // Destroys the branch's head (unless already going) and forgets it.
    void destroyHeadSpawn();

    // The test's and the host's spawn pools.
    ActorSpawner& getSpawner() { return m_spawner; }
    const ActorRef& getPendingHead() const { return m_pendingHead; }

private:
    const QD2_HeadBranchComponent_Template* getHeadTemplate() const;
    void placeHead();

    ActorSpawner m_spawner;
    ActorRef m_pendingHead;
};
} // namespace ZOR
