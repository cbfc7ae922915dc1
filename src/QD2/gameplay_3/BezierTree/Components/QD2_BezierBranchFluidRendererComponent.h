#pragma once

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchBaseRendererComponent.h"

// Draws a branch as a stream flowing along it: opened, a front runs from the
// base to the tip; closed, the stream's end leaves the base and runs out at
// the tip. The texture travels with the moving end (with the front while the
// end is still at the base). EventGeneric "open" and "close" (and their
// at-once forms) drive it, an EventTrigger toggles it. It draws its own
// branch only, with the tree renderer's tile rectangle, and nothing while
// that rectangle is missing (a material without an atlas). A stream that
// moved marks the branch's curve as changed so that the tree renderer
// rebuilds its patches.

namespace ZOR
{
class QD2_BezierBranchFluidRendererComponent_Template : public QD2_BezierBranchBaseRendererComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchFluidRendererComponent_Template,
                                  QD2_BezierBranchBaseRendererComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_BezierBranchFluidRendererComponent_Template() = default;
    ~QD2_BezierBranchFluidRendererComponent_Template() override = default;

    QD2_BezierBranchComponent* createInstance() const override;
    u32 getInstanceClassCRC() const override;
};

class QD2_BezierBranchFluidRendererComponent : public QD2_BezierBranchBaseRendererComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchFluidRendererComponent, QD2_BezierBranchBaseRendererComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum FlowState : i32
    {
        Flow_Open = 0,
        Flow_Closed = 1,
    };
    // Ids of EventGeneric besides "open" and "close": open and full at once,
    // closed and empty at once.
    static constexpr u32 OpenFullId = 0x18751BE5u;
    static constexpr u32 CloseEmptyId = 0xC5443438u;
    // Shorter streams draw nothing.
    static constexpr f32 MinStreamLength = 0.00001f;

    QD2_BezierBranchFluidRendererComponent() = default;
    ~QD2_BezierBranchFluidRendererComponent() override = default;

    // The base's load, the actor's EventGeneric and EventTrigger, the flow
    // rate, and the stream full and open (startOpen) or empty and closed.
    void onLoaded() override;
    // Leaves the actor's listeners.
    void onDestroy() override;
    void onEvent(Event* event) override;
    void update(f32 dt) override;
    void draw(const GFX_MATERIAL* material) override;

    void open();
    void close();

    bool getStartOpen() const { return m_startOpen; }
    void setStartOpen(bool open) { m_startOpen = open; }
    f32 getFlowSpeed() const { return m_flowSpeed; }
    void setFlowSpeed(f32 speed) { m_flowSpeed = speed; }
    i32 getFlowState() const { return m_flowState; }
    f32 getFlowRate() const { return m_flowRate; }
    f32 getTail() const { return m_tail; }
    f32 getHead() const { return m_head; }
    f32 getDrainUvOffset() const { return m_drainUvOffset; }

private:
    void setState(i32 state, f32 head, f32 drainUvOffset);

    bool m_startOpen = true;
    f32 m_flowSpeed = 10.0f;
    i32 m_flowState = Flow_Open;
    f32 m_flowRate = 1.0f;
    f32 m_tail = 0.0f;
    f32 m_head = 1.0f;
    f32 m_drainUvOffset = 0.0f;
    bool m_listening = false;
};
} // namespace ZOR
