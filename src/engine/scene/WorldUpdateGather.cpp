// The world update's gathering: which placed objects are in range of which
// view this frame. Always-active objects are gathered wherever they are, 3D
// objects through the spatial tree and each active view's loading frustum
// (update range inside its update frustum, visible inside its view frustum),
// 2D objects for every view that accepts them (drawn where they overlap the
// screen). Single-piece sub-scenes are gathered as one with their actor.

#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/display/Camera.h"
#include "engine/display/FrustumDesc.h"
#include "engine/display/View.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/N3dTree.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/scene/WorldUpdateJobs.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/singleton/Singletons.h"

#include <cstddef>

namespace ZOR
{
namespace
{
// Every process step cuts a view's candidates into this many parts.
constexpr u32 ProcessJobCount = 3;

u32 thisFrame()
{
    return Singletons::get().m_frameNumber;
}

u32 layerOf(const WorldUpdateElement* element)
{
    const u32 layer = element->getUpdateLayer();
    return layer < WorldUpdateLayer_Count ? layer : WorldUpdateLayer_Count - 1;
}

u32 viewMaskOf(const View* view)
{
    return static_cast<u32>(view->getMaskId());
}

bool isInside(const FrustumDesc& frustum, const AABB3d& box)
{
    return frustum.isBoxInside(box.m_min, box.m_max);
}

// The scheduler runs a pushed job at once on the calling thread; without a
// scheduler the job runs here the same way.
void runPushedJob(Job* job)
{
    if (Scheduler* scheduler = Scheduler::getSingleton())
        scheduler->pushJob(job);
    else
        job->execute(true);
}

} // namespace

// ---- jobs

JobFetchWorldUpdateElt::JobFetchWorldUpdateElt() : Job(true) {}

void JobFetchWorldUpdateElt::setup(WorldUpdate* worldUpdate, View* view, WorldUpdate::ElementList* candidates)
{
    m_worldUpdate = worldUpdate;
    m_view = view;
    m_candidates = candidates;
}

void JobFetchWorldUpdateElt::execute(bool)
{
    if (m_worldUpdate && m_view && m_candidates)
        m_worldUpdate->gatherInRangeElements3d_fetchWorldUpdateEltList(m_view, *m_candidates);
}

JobProcessWorldUpdateElt::JobProcessWorldUpdateElt() : Job(true) {}

void JobProcessWorldUpdateElt::setup(WorldUpdate* worldUpdate, View* view, WorldUpdateElement* const* first,
                                     WorldUpdateElement* const* end, WorldUpdate::UpdateLayerElementList* layerLists)
{
    m_worldUpdate = worldUpdate;
    m_view = view;
    m_first = first;
    m_end = end;
    m_layerLists = layerLists;
}

void JobProcessWorldUpdateElt::execute(bool)
{
    if (m_worldUpdate && m_view && m_layerLists)
        m_worldUpdate->gatherInRangeElements3d_processWorldUpdateEltList(m_view, m_first, m_end, m_layerLists);
}

// ---- always-active objects

void WorldUpdate::gatherInRangeAlwaysActiveElements()
{
    const u32 frame = thisFrame();
    const vector<View*>& views = View::m_views;
    for (WorldUpdateElement* element : m_alwaysActiveList)
    {
        element->setTargetRangeState(RangeState_Update);
        element->m_visibleViews.clear();
        element->m_gatherFrame = frame;
        for (View* view : views)
        {
            const Camera* camera = view->getCamera();
            if (!view->isActive() || !camera || !element->meetsViewMask(viewMaskOf(view)))
                continue;
            if (isInside(camera->getViewFrustum(), element->m_aabb))
                element->m_visibleViews.push_back(view);
        }
        m_layers[layerOf(element)].addToInRange(element);
    }
}

// ---- 3D objects

void WorldUpdate::gatherInRangeElements3d_Multithread()
{
    const vector<View*>& views = View::m_views;
    if (m_viewCandidates.size() < views.size() && !m_viewCandidates.resize(views.size()))
    {
        ZOR_LOG_ERROR("WorldUpdate: no memory for the candidate lists of %u views", views.size());
        return;
    }

    // The jobs are kept from frame to frame; the first 'jobCount' serve this frame.
    u32 jobCount = 0;
    for (u32 index = 0; index < views.size(); ++index)
    {
        View* view = views[index];
        if (!view->isActive())
            continue;
        view->setAllVisibleReady(true);
        if (jobCount == m_fetchJobs.size())
        {
            JobFetchWorldUpdateElt* job = new (MemoryId::mId_Scheduler) JobFetchWorldUpdateElt();
            if (!job || !m_fetchJobs.push_back(job))
            {
                delete job;
                ZOR_LOG_ERROR("WorldUpdate: no memory for a fetch job, view \"%s\" gathers nothing",
                              view->getName().cStr());
                continue;
            }
        }
        m_fetchJobs[jobCount++]->setup(this, view, &m_viewCandidates[index]);
    }
    if (jobCount == 0)
        return;

    for (u32 i = 1; i < jobCount; ++i)
        runPushedJob(m_fetchJobs[i]);
    m_fetchJobs[0]->execute(true);

    for (u32 i = 0; i < jobCount; ++i)
        gatherInRangeElements3d_processWorldUpdateEltList_Multithread(m_fetchJobs[i]->getView(),
                                                                      *m_fetchJobs[i]->getCandidates());
}

void WorldUpdate::gatherInRangeElements3d_fetchWorldUpdateEltList(View* view, ElementList& candidates)
{
    candidates.clear();
    const Camera* camera = view->getCamera();
    m_tree->fetchObjectsFromFrustum(camera ? camera->getLoadingFrustum() : view->getTargetFrustum(), candidates);
}

void WorldUpdate::gatherInRangeElements3d_processWorldUpdateEltList_Multithread(View* view, ElementList& candidates)
{
    if (candidates.empty())
        return;
    for (u32 set = 0; set < ProcessJobCount; ++set)
    {
        for (u32 layer = 0; layer < WorldUpdateLayer_Count; ++layer)
            m_jobLayerLists[set][layer].clearInRange();
    }
    while (m_processJobs.size() < ProcessJobCount)
    {
        JobProcessWorldUpdateElt* job = new (MemoryId::mId_Scheduler) JobProcessWorldUpdateElt();
        if (!job || !m_processJobs.push_back(job))
        {
            delete job;
            ZOR_LOG_ERROR("WorldUpdate: no memory for the process jobs, view \"%s\" gathers nothing",
                          view->getName().cStr());
            return;
        }
    }

    const u32 count = candidates.size();
    const u32 part = count / ProcessJobCount;
    WorldUpdateElement* const* data = candidates.data();
    m_processJobs[0]->setup(this, view, data, data + part, m_jobLayerLists[0]);
    m_processJobs[1]->setup(this, view, data + part, data + 2 * part, m_jobLayerLists[1]);
    m_processJobs[2]->setup(this, view, data + 2 * part, data + count, m_jobLayerLists[2]);
    runPushedJob(m_processJobs[0]);
    runPushedJob(m_processJobs[1]);
    m_processJobs[2]->execute(true);

    for (u32 set = 0; set < ProcessJobCount; ++set)
    {
        for (u32 layer = 0; layer < WorldUpdateLayer_Count; ++layer)
            m_layers[layer].addToInRange(m_jobLayerLists[set][layer]);
    }
}

void WorldUpdate::gatherInRangeElements3d_processWorldUpdateEltList(View* view, WorldUpdateElement* const* first,
                                                                    WorldUpdateElement* const* end,
                                                                    UpdateLayerElementList* layerLists)
{
    const u32 frame = thisFrame();
    const Camera* camera = view->getCamera();
    const u32 viewMask = viewMaskOf(view);
    for (WorldUpdateElement* const* it = first; it != end; ++it)
    {
        // The tree hands the elements out in space order, not memory order:
        // the next ones are asked for early.
        if (end - it > static_cast<std::ptrdiff_t>(CandidateLookAhead))
            prefetchElement(it[CandidateLookAhead]);
        if (end - it > static_cast<std::ptrdiff_t>(CandidateLookAhead / 2))
        {
            const WorldUpdateElement* soon = it[CandidateLookAhead / 2];
            __builtin_prefetch(soon->m_pickable);
            __builtin_prefetch(soon->m_visibleViews.data(), 1);
        }
        WorldUpdateElement* element = *it;
        if (!camera)
        {
            // A view without camera only loads what its target frustum holds.
            if (element->m_gatherFrame != frame)
            {
                element->setTargetRangeState(RangeState_Resource);
                element->m_visibleViews.clear();
                element->m_gatherFrame = frame;
                layerLists[layerOf(element)].addToInRange(element);
            }
            continue;
        }
        if (!element->meetsViewMask(viewMask))
            continue;
        if (element->m_gatherFrame == frame)
        {
            if (element->getTargetRangeState() != RangeState_Update)
            {
                if (!isInside(camera->getUpdateFrustum(), element->m_aabb))
                    continue;
                element->setTargetRangeState(RangeState_Update);
            }
        }
        else
        {
            element->m_visibleViews.clear();
            element->m_gatherFrame = frame;
            layerLists[layerOf(element)].addToInRange(element);
            if (!isInside(camera->getUpdateFrustum(), element->m_aabb))
            {
                element->setTargetRangeState(RangeState_Resource);
                continue;
            }
            element->setTargetRangeState(RangeState_Update);
        }
        if (isInside(camera->getViewFrustum(), element->m_aabb))
        {
            element->m_visibleViews.push_back(view);
            if (view->isAllVisibleReady() && element->m_pickable && !element->m_pickable->isPhysicalReady())
                view->setAllVisibleReady(false);
        }
    }
}

// ---- 2D objects

void WorldUpdate::gatherInRangeElements2d()
{
    const u32 frame = thisFrame();
    const vector<View*>& views = View::m_views;
    AABB screen;
    if (const GFXAdapter* adapter = GFXAdapter::getptr())
        screen = adapter->getScreenAABB();
    for (WorldUpdateElement* element = m_2DListHead; element; element = element->m_listNext)
    {
        const AABB3d& box = element->m_aabb;
        const bool onScreen = box.m_min.x <= screen.m_max.x && box.m_min.y <= screen.m_max.y &&
                              screen.m_min.x <= box.m_max.x && screen.m_min.y <= box.m_max.y;
        for (View* view : views)
        {
            if (!view->isActive() || !view->getCamera() || !element->meetsViewMask(viewMaskOf(view)))
                continue;
            if (element->m_gatherFrame != frame)
            {
                element->setTargetRangeState(RangeState_Update);
                element->m_visibleViews.clear();
                element->m_gatherFrame = frame;
                m_layers[layerOf(element)].addToInRange(element);
            }
            if (onScreen)
                element->m_visibleViews.push_back(view);
        }
    }
}

// ---- single-piece sub-scenes

void WorldUpdate::processSinglePieceInRange(WorldUpdateElement* element)
{
    SubSceneActor* owner = asSubSceneActor(element ? element->m_pickable : nullptr);
    if (!owner)
        return;
    const u32 frame = thisFrame();
    const bool running = owner->isRunning();
    bool allReady = true;

    m_singlePieceActors.push_back(owner);
    for (u32 i = 0; i < m_singlePieceActors.size(); ++i)
    {
        SubSceneActor* actor = m_singlePieceActors[i];
        Scene* subScene = actor->getSubScene();
        if (!subScene)
            continue;
        const WorldUpdateElement* actorElement = actor->getWorldUpdateElement();
        for (Pickable* member : subScene->getPickableList())
        {
            if (!member || member->hasStatus(Pickable::Status_DestructionRequested))
                continue;
            WorldUpdateElement* memberElement = member->getWorldUpdateElement();
            if (!memberElement)
                continue;
            memberElement->m_visibleViews.clear();
            if (actorElement)
            {
                for (View* view : actorElement->m_visibleViews)
                {
                    const Camera* camera = view->getCamera();
                    if (camera && memberElement->meetsViewMask(viewMaskOf(view)) &&
                        isInside(camera->getViewFrustum(), memberElement->m_aabb))
                        memberElement->m_visibleViews.push_back(view);
                }
            }
            if (!allReady || member->isPhysicalReady())
            {
                // stays as it is
            }
            else if (memberElement->getRangeState() == RangeState_Out && memberElement->m_gatherFrame == 0 &&
                     memberElement->m_processedFrame == 0 && running && element->getRangeState() == RangeState_Update &&
                     element->getTargetRangeState() == RangeState_Update)
            {
                // First time in range: start loading it now.
                memberElement->setRangeState(RangeState_Resource);
                memberElement->setTargetRangeState(RangeState_Resource);
                processElementEnterResourceRange(member);
                member->updatePhysicalReady();
                allReady = member->isPhysicalReady();
            }
            else
            {
                allReady = false;
            }
            if (!memberElement->isAlwaysActive())
                m_singlePieceMembers.push_back(member);
        }
        // Nested sub-scenes join the walk; one already walked is not walked
        // again, so a sub-scene that contains itself cannot loop.
        for (SubSceneActor* nested : subScene->getSubSceneActors())
        {
            if (!nested)
                continue;
            bool known = false;
            for (const SubSceneActor* walked : m_singlePieceActors)
                known = known || walked == nested;
            if (!known)
                m_singlePieceActors.push_back(nested);
        }
    }

    for (Pickable* member : m_singlePieceMembers)
    {
        WorldUpdateElement* memberElement = member->getWorldUpdateElement();
        const bool follow = allReady && member->isRunning() && running;
        memberElement->setTargetRangeState(follow ? element->getTargetRangeState() : RangeState_Resource);
        memberElement->m_processedFrame = frame;
        // The member may still sit in the list of a layer it has since left.
        removeFromVisibleList(memberElement);
        m_layers[layerOf(memberElement)].addToVisible(memberElement);
    }
    m_singlePieceActors.clear();
    m_singlePieceMembers.clear();
}

// ---- readiness

bool WorldUpdate::isFrustrumPhysicallyReady(const FrustumDesc& frustum, u32 viewMask)
{
    // Always-active objects count wherever they are.
    if (!m_queryList.assign(m_alwaysActiveList))
    {
        ZOR_LOG_ERROR("WorldUpdate: no memory for the readiness query");
        return false;
    }
    for (const WorldUpdateElement* element : m_queryList)
    {
        if (element->meetsViewMask(viewMask) && element->m_pickable && !element->m_pickable->isPhysicalReady())
            return false;
    }

    m_queryList.clear();
    m_tree->fetchObjectsFromFrustum(frustum, m_queryList);
    // Each element is held once (single-piece content is not in the tree);
    // a longer walk means sub-scenes that contain one another.
    const u32 limit = getPoolCount() * ElementPoolSize;
    for (u32 i = 0; i < m_queryList.size(); ++i)
    {
        const WorldUpdateElement* element = m_queryList[i];
        if (!element->meetsViewMask(viewMask) || !element->m_pickable)
            continue;
        Pickable* pickable = element->m_pickable;
        if (!pickable->isPhysicalReady())
            return false;
        const SubSceneActor* actor = asSubSceneActor(pickable);
        if (!actor || !actor->getSinglePiece() || !actor->getSubScene())
            continue;
        for (Pickable* member : actor->getSubScene()->getPickableList())
        {
            WorldUpdateElement* memberElement = member ? member->getWorldUpdateElement() : nullptr;
            if (!memberElement)
                continue;
            if (m_queryList.size() >= limit)
            {
                ZOR_LOG_ERROR("WorldUpdate: single-piece sub-scenes contain one another; readiness query stopped");
                return false;
            }
            m_queryList.push_back(memberElement);
        }
    }
    return true;
}

void WorldUpdate::releaseGatherJobs()
{
    for (JobFetchWorldUpdateElt* job : m_fetchJobs)
        delete job;
    m_fetchJobs.clear();
    for (JobProcessWorldUpdateElt* job : m_processJobs)
        delete job;
    m_processJobs.clear();
}
} // namespace ZOR
