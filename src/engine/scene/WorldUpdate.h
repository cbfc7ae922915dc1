#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/types.h"
#include "engine/scene/WorldUpdateElement.h"

// The world update: once per frame it finds the placed objects in range of
// the views (resource range: resources loaded; update range: updated), sorts
// them into five update layers of two groups each, updates them layer by
// layer and group by group, and at draw time asks the visible ones for their
// primitives. Layers exist for pausing (an inactive layer gets a zero step),
// groups for order (group 0 before group 1 within a layer). The world
// manager owns the one instance and forwards element requests, registrations
// and dependency changes to it.
//
// The gathering (which elements are in range of which view this frame) is
// in WorldUpdateGather.cpp; the layers, the frame step, registration,
// dependencies, binds, relocation and drawing are in WorldUpdate.cpp.

namespace ZOR
{
class FrustumDesc;
class JobFetchWorldUpdateElt;
class JobProcessWorldUpdateElt;
class Mutex;
class N3dTree;
class Pickable;
class SubSceneActor;
class View;

class WorldUpdate : public TemplateSingleton<WorldUpdate>
{
public:
    using ElementList = vector<WorldUpdateElement*, MemoryId::mId_Vector>;

    enum UpdateGroup : u32
    {
        UpdateGroup_0 = 0,
        UpdateGroup_1 = 1,
        UpdateGroup_Count = 2,
        // Group of a free element.
        UpdateGroup_None = 2,
    };

    // Elements allocated at once (one block per pool).
    static constexpr u32 ElementPoolSize = 512;

    struct ElementPool
    {
        WorldUpdateElement* m_elements = nullptr;
        WorldUpdateElement* m_freeHead = nullptr;
        WorldUpdateElement* m_freeTail = nullptr;
        u32 m_index = 0;
    };

    // One update layer: the elements gathered for it this frame and the
    // persistent visible lists of its two groups.
    class UpdateLayerElementList
    {
    public:
        bool isActive() const { return m_active; }
        void setActive(bool active) { m_active = active; }
        void addToInRange(WorldUpdateElement* element) { m_inRange.push_back(element); }
        // Appends the other list's in-range elements, in order.
        void addToInRange(const UpdateLayerElementList& other);
        void clearInRange() { m_inRange.clear(); }
        const ElementList& getInRange() const { return m_inRange; }
        // Links the element into its group's visible list: right after a
        // bind parent processed in the same frame and group (not at all when
        // that parent lies in another layer), else at the tail; then its
        // bind children of the same frame, group and layer follow it.
        void addToVisible(WorldUpdateElement* element);
        // Unlinks the element (nothing when it is in no list).
        void removeFromVisible(WorldUpdateElement* element);
        WorldUpdateElement* getVisibleHead(u32 group) const { return m_visibleHead[group]; }
        WorldUpdateElement* getVisibleTail(u32 group) const { return m_visibleTail[group]; }

    private:
        void linkAfter(WorldUpdateElement* element, WorldUpdateElement* after, u32 group);

        ElementList m_inRange;
        WorldUpdateElement* m_visibleHead[UpdateGroup_Count] = {nullptr, nullptr};
        WorldUpdateElement* m_visibleTail[UpdateGroup_Count] = {nullptr, nullptr};
        bool m_active = true;
    };

    // Becomes the instance; makes the spatial tree, the first pool and the
    // pool lock; every layer active.
    WorldUpdate();
    ~WorldUpdate();
    WorldUpdate(const WorldUpdate&) = delete;
    WorldUpdate& operator=(const WorldUpdate&) = delete;

    // ---- element life
    // Gives the pickable a free element, filled from the pickable (group 1,
    // layer 0, every view, allowed to update when its world allows it).
    void requestElement(Pickable* pickable);
    // Takes a free element under the pool lock; a new pool when all are in
    // use. Null only when a new pool cannot be allocated.
    WorldUpdateElement* getFreeElement();
    // Drops the element's dependencies and returns it to the tail of its
    // pool's free list; the pickable has no element afterwards.
    void releaseElement(Pickable* pickable);
    // Places the element in the 2D list, the always-active list or the
    // spatial tree (a single-piece member only in the always-active list,
    // when always active: its sub-scene actor drives it).
    void registerElement(Pickable* pickable, bool singlePieceMember);
    // At once outside update; queued until endFrame during update.
    void unregisterElement(Pickable* pickable);
    void internalUnregisterElement(WorldUpdateElement* element, Pickable* pickable);
    bool isUnregisterQueued(const Pickable* pickable) const;
    void endFrame();
    void processUnregisterQueue();

    // ---- dependencies and binds
    void registerDependencyList(Pickable* pickable);
    void unregisterDependencyList(Pickable* pickable);
    void unregisterChildrenDependencies(Pickable* pickable);
    void addChildDependency(Pickable* parent, Pickable* child);
    void removeChildDependency(Pickable* parent, Pickable* child);
    // The child follows the parent (unbound from a previous parent first);
    // nothing for the same element, a parent below the child, elements of
    // different layers or a child already bound to that parent.
    void bindElement(WorldUpdateElement* parent, WorldUpdateElement* child) const;
    void unbindElement(WorldUpdateElement* parent, WorldUpdateElement* child) const;
    void unbindElementFromParent(WorldUpdateElement* element) const;
    void unbindElementFromChildren(WorldUpdateElement* element) const;

    // ---- flags and layers
    bool isAlwaysActive(const Pickable* pickable) const;
    // Moves a registered element between the always-active list and the
    // spatial tree; an unregistered one is placed at its registration.
    void setAlwaysActive(Pickable* pickable, bool alwaysActive);
    u32 getAlwaysActiveCount() const { return m_alwaysActiveList.size(); }
    // Whether every object of the mask inside the frustum, and every
    // always-active object of the mask, is physically ready.
    bool isFrustrumPhysicallyReady(const FrustumDesc& frustum, u32 viewMask);
    void activateAllLayers(bool active);
    // Layers 0 to 'layer', both included.
    void activateLayersUpTo(u32 layer, bool active);
    UpdateLayerElementList& getLayer(u32 layer) { return m_layers[layer]; }
    const UpdateLayerElementList& getLayer(u32 layer) const { return m_layers[layer]; }
    // The view list (View::m_views).
    const vector<View*>& getViews() const;

    // ---- frame
    void update(f32 dt);
    void draw();
    bool isUpdating() const { return m_updating; }
    // Keeps the element's box and its place in the spatial tree in step
    // with its pickable; grows the box of the sub-scene actor that owns it.
    void checkRelocate(Pickable* pickable);
    // Number of checkRelocate calls, for the callers' own checks.
    u32 getRelocateCount() const { return m_relocateCount; }

    const vector<Pickable*>& getDrawList3D() const { return m_drawList3D; }
    const vector<Pickable*>& getDrawList2D() const { return m_drawList2D; }
    // Read under the pool lock: the scene-loading thread may add a pool.
    u32 getPoolCount() const;
    N3dTree& getTree() { return *m_tree; }
    WorldUpdateElement* get2DListHead() const { return m_2DListHead; }

    // ---- in-range processing (after the gathering)
    void processInRangeElements();
    bool mustBeUpdated(WorldUpdateElement* element);
    void updateGroup(u32 layer, u32 group, f32 dt);
    bool processElementEnterResourceRange(Pickable* pickable);
    void processElementUpdate(f32 dt, Pickable* pickable, WorldUpdateElement* element);

    // ---- gathering (WorldUpdateGather.cpp)
    void gatherInRangeAlwaysActiveElements();
    void gatherInRangeElements3d_Multithread();
    void gatherInRangeElements2d();
    // Gathers a single-piece sub-scene actor's content as one with it.
    void processSinglePieceInRange(WorldUpdateElement* element);
    void gatherInRangeElements3d_fetchWorldUpdateEltList(View* view, ElementList& candidates);
    void gatherInRangeElements3d_processWorldUpdateEltList_Multithread(View* view, ElementList& candidates);
    void gatherInRangeElements3d_processWorldUpdateEltList(View* view, WorldUpdateElement* const* first,
                                                           WorldUpdateElement* const* end,
                                                           UpdateLayerElementList* layerLists);
    // Frees the gathering's jobs (called by the destructor).
    void releaseGatherJobs();

private:
    void clearInRangeLists();
    bool createPool();
    void removeFromVisibleList(WorldUpdateElement* element);

    vector<JobFetchWorldUpdateElt*> m_fetchJobs;
    vector<JobProcessWorldUpdateElt*> m_processJobs;
    WorldUpdateElement* m_2DListHead = nullptr;
    WorldUpdateElement* m_2DListTail = nullptr;
    UpdateLayerElementList m_jobLayerLists[3][WorldUpdateLayer_Count];
    UpdateLayerElementList m_layers[WorldUpdateLayer_Count];
    bool m_updating = false;
    ElementList m_alwaysActiveList;
    vector<Pickable*> m_drawList3D;
    vector<Pickable*> m_drawList2D;
    vector<ElementList> m_viewCandidates;
    ElementList m_queryList;
    vector<Pickable*> m_unregisterQueue;
    vector<ElementPool> m_pools;
    N3dTree* m_tree = nullptr;
    vector<SubSceneActor*> m_singlePieceActors;
    vector<Pickable*> m_singlePieceMembers;
    Mutex* m_poolLock = nullptr;
    u32 m_relocateCount = 0;
    // Next element of the group walk of updateGroup: an element unlinked
    // during an update (its pickable deleted at once) moves it along.
    WorldUpdateElement* m_walkNext = nullptr;
};
} // namespace ZOR
