#pragma once

#include "core/container/vector.h"
#include "engine/scheduler/Scheduler.h"

// The jobs of the game flow: the checkpoint-save job, which saves the
// checkpoint data of a range of collected objects, and the two simulation
// force jobs. The scheduler runs a pushed job at once on the calling thread.

namespace ZOR
{
class GameManager;
class Pickable;
class QD2_SoftCollisionSimulation;
class QD2_SoftCollisionSimulationFluid;

// One half of a simulation's force pass: the particle slots [m_start,
// m_end) and the force buffer (0 or 1) the half writes.
struct contextSoftCollisionExecuteForce
{
    u32 m_start = 0;
    u32 m_end = 0;
    u32 m_bufferIndex = 0;
};

struct contextFluidExecuteForce
{
    u32 m_start = 0;
    u32 m_end = 0;
    u32 m_bufferIndex = 0;
};

class JobAsyncCheckPointSave : public Job
{
public:
    static constexpr u32 Tag = 0x43505356u; // "CPSV"
    using PickableList = vector<Pickable*, MemoryId::mId_Vector>;

    // Embedded in the game manager: the scheduler never deletes it.
    JobAsyncCheckPointSave() : Job(true) {}

    u32 getTag() const override { return Tag; }
    // Saves the checkpoint data of every object of [begin, end), in order;
    // the last job then tells the manager the operation is done.
    void execute(bool) override;

    void setup(GameManager* manager, PickableList* pickables, u32 begin, u32 end, bool isLast);
    u32 getBegin() const { return m_begin; }
    u32 getEnd() const { return m_end; }
    bool isLast() const { return m_isLast; }

private:
    GameManager* m_manager = nullptr;
    PickableList* m_pickables = nullptr;
    u32 m_begin = 0;
    u32 m_end = 0;
    bool m_isLast = false;
};

class JobSoftCollisionForce : public Job
{
public:
    static constexpr u32 Tag = 0x53434652u; // "SCFR"

    // Embedded in its simulation.
    JobSoftCollisionForce() : Job(true) {}

    u32 getTag() const override { return Tag; }
    void execute(bool) override;

    void setup(QD2_SoftCollisionSimulation* simulation, const contextSoftCollisionExecuteForce& context)
    {
        m_simulation = simulation;
        m_context = context;
    }

private:
    QD2_SoftCollisionSimulation* m_simulation = nullptr;
    contextSoftCollisionExecuteForce m_context;
};

class JobFluidForce : public Job
{
public:
    static constexpr u32 Tag = 0x464C4652u; // "FLFR"

    // Embedded in its simulation.
    JobFluidForce() : Job(true) {}

    u32 getTag() const override { return Tag; }
    void execute(bool) override;

    void setup(QD2_SoftCollisionSimulationFluid* simulation, const contextFluidExecuteForce& context)
    {
        m_simulation = simulation;
        m_context = context;
    }

private:
    QD2_SoftCollisionSimulationFluid* m_simulation = nullptr;
    contextFluidExecuteForce m_context;
};
} // namespace ZOR
