#include "gameplay/Job/JobAsyncCheckPointSave.h"

#include "engine/picking/Pickable.h"
#include "gameplay/AI/FluidSimulation/QD2_SoftCollisionSimulationFluid.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionSimulation.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
void JobAsyncCheckPointSave::setup(GameManager* manager, PickableList* pickables, u32 begin, u32 end, bool isLast)
{
    m_manager = manager;
    m_pickables = pickables;
    m_begin = begin;
    m_end = end;
    m_isLast = isLast;
}

void JobAsyncCheckPointSave::execute(bool)
{
    if (m_pickables != nullptr)
    {
        const u32 end = m_end < m_pickables->size() ? m_end : m_pickables->size();
        for (u32 i = m_begin; i < end; ++i)
        {
            if (Pickable* pickable = (*m_pickables)[i])
                pickable->saveCheckpointData();
        }
    }
    if (m_isLast && m_manager != nullptr)
        m_manager->setCheckpointOperationDone();
}

void JobSoftCollisionForce::execute(bool)
{
    if (m_simulation != nullptr)
        m_simulation->executeForce(m_context);
}

void JobFluidForce::execute(bool)
{
    if (m_simulation != nullptr)
        m_simulation->executeForce(m_context);
}
} // namespace ZOR
