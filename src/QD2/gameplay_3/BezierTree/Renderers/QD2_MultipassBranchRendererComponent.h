#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "QD2/gameplay_3/BezierTree/Renderers/QD2_BezierBranchRendererPass.h"
#include "core/container/vector.h"

// Keeps a branch's render passes and advances their segments every update
// with time and with the branch's growth speed (the distance its tip moved
// per second; 0 for a step of 0). It draws nothing itself; the convertible
// branch finds passes by name.

namespace ZOR
{
class QD2_MultipassBranchRendererComponent_Template : public QD2_BezierBranchComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_MultipassBranchRendererComponent_Template, QD2_BezierBranchComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_MultipassBranchRendererComponent_Template() = default;
    ~QD2_MultipassBranchRendererComponent_Template() override = default;

    QD2_BezierBranchComponent* createInstance() const override;
    u32 getInstanceClassCRC() const override;
};

class QD2_MultipassBranchRendererComponent : public QD2_BezierBranchComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_MultipassBranchRendererComponent, QD2_BezierBranchComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_MultipassBranchRendererComponent() = default;
    ~QD2_MultipassBranchRendererComponent() override = default;

    void update(f32 dt) override;

    // The first pass of that name, or null.
    QD2_BezierBranchRendererPass* getPass(const StringID& name);
    // |cursor change| x rest length / dt; 0 for a step of 0.
    f32 getGrowthSpeed(f32 dt) const;

    vector<QD2_BezierBranchRendererPass>& getPasses() { return m_passes; }
    bool getPassFlag() const { return m_passFlag; }

private:
    bool m_passFlag = false;
    vector<QD2_BezierBranchRendererPass> m_passes;
};
} // namespace ZOR
