#pragma once

#include "engine/scene/WorldUpdate.h"
#include "engine/scheduler/Scheduler.h"

// The jobs of the world update's 3D gathering. A fetch job fills one view's
// candidate list from the spatial tree; a process job sorts one part of a
// candidate list into its own set of layer lists, merged afterwards in job
// order. Both live in the world update's job vectors and are reused each
// frame, so the scheduler never deletes them.

namespace ZOR
{
class View;

class JobFetchWorldUpdateElt : public Job
{
public:
    static constexpr u32 ms_jobGroupTag = 0;

    JobFetchWorldUpdateElt();
    u32 getTag() const override { return ms_jobGroupTag; }
    void execute(bool immediate) override;
    void setup(WorldUpdate* worldUpdate, View* view, WorldUpdate::ElementList* candidates);
    View* getView() const { return m_view; }
    WorldUpdate::ElementList* getCandidates() const { return m_candidates; }

private:
    WorldUpdate* m_worldUpdate = nullptr;
    View* m_view = nullptr;
    WorldUpdate::ElementList* m_candidates = nullptr;
};

class JobProcessWorldUpdateElt : public Job
{
public:
    static constexpr u32 ms_jobGroupTag = 0;

    JobProcessWorldUpdateElt();
    u32 getTag() const override { return ms_jobGroupTag; }
    void execute(bool immediate) override;
    void setup(WorldUpdate* worldUpdate, View* view, WorldUpdateElement* const* first, WorldUpdateElement* const* end,
               WorldUpdate::UpdateLayerElementList* layerLists);

private:
    WorldUpdate* m_worldUpdate = nullptr;
    View* m_view = nullptr;
    WorldUpdateElement* const* m_first = nullptr;
    WorldUpdateElement* const* m_end = nullptr;
    WorldUpdate::UpdateLayerElementList* m_layerLists = nullptr;
};
} // namespace ZOR
