#pragma once

#include "core/container/vector.h"
#include "core/types.h"

// The per-view lists of what a frame draws. Producers queue pointers to their
// primitives (and post effects and render parameters) for each view they
// appear in; the graphics adapter sorts and walks the lists when it draws the
// view, and the lists are emptied at the end of the frame. The lists never own
// what they hold: producers keep it alive until the frame is drawn.
//
// Each active view takes one node at the start of the frame and gives it back
// at the end; nodes and list storage are reused from frame to frame, so after
// the first frames queueing allocates nothing.

namespace ZOR
{
class View;
class ObjectRef;
class GFXPrimitive;
class AFXPostProcess;
class GFX_RenderParam;
class GFX_Light3D;
class GFX_GridFluidModifierList;

enum ZLIST_TYPE : u32
{
    GFX_ZLIST_MAIN = 0,
    GFX_ZLIST_3D = 1,
    GFX_ZLIST_AFTERFX = 3,
    GFX_ZLIST_2D = 4,
    GFX_ZLIST_SCREENSHOT = 5,
    GFX_ZLIST_RENDER_PARAM = 7,
};

// One queued element and its sort key (0 in the 2D buckets).
template <typename T>
struct ZList_Node
{
    T* m_element;
    f32 m_depth;
};

// Orders by depth, then by element address: the order is total, so a frame's
// sort has one result whatever the order the producers queued in. NaN depths
// come after every number (and among themselves by address), which keeps the
// ordering strict and the sort valid.
struct ZListNodeDepthAndAddressLess
{
    bool operator()(const ZList_Node<GFXPrimitive>& a, const ZList_Node<GFXPrimitive>& b) const;
};

template <typename T>
class GFX_Zlist
{
public:
    using Node = ZList_Node<T>;

    // Appends one entry; false only when the storage cannot grow.
    bool push(T* element, f32 depth) { return m_entries.push_back(Node{element, depth}); }
    void addPassFlags(u32 flags) { m_passFlags |= flags; }

    // Count and accumulated pass flags to 0; the storage stays allocated.
    void reset()
    {
        m_entries.clear();
        m_passFlags = 0;
    }
    // Gives the storage back.
    void freeStorage()
    {
        m_entries = vector<Node>();
        m_sortScratch = vector<Node>();
        m_passFlags = 0;
    }

    // Sort by depth, equal depths by element address (a total order, so the
    // result does not depend on the method). Short lists are sorted in place;
    // longer ones by a radix sort on the depth through a scratch array kept
    // with the list, then each run of equal depths by address. Lists of
    // primitives only.
    void sort();

    u32 getCount() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    u32 getCapacity() const { return m_entries.capacity(); }
    // OR of the pass-filter flags of every primitive added since the last reset.
    u32 getPassFlags() const { return m_passFlags; }
    const Node& operator[](u32 i) const { return m_entries[i]; }
    const Node* begin() const { return m_entries.begin(); }
    const Node* end() const { return m_entries.end(); }

private:
    vector<Node> m_entries;
    // The radix sort's second array, kept from frame to frame like m_entries.
    vector<Node> m_sortScratch;
    u32 m_passFlags = 0;
};

template <>
void GFX_Zlist<GFXPrimitive>::sort();

// Every list of one view for one frame.
class ZListViewNode
{
public:
    static constexpr u32 Bucket2DCount = 32;

    // Empties every list (storage kept); the used flag is left to the manager.
    void reset();
    void freeStorage();

    u8 m_used = 0;
    GFX_Zlist<GFXPrimitive> m_mainList;
    GFX_Zlist<GFXPrimitive> m_3DList;
    // Nothing queues into this one; emptied and freed with the others.
    GFX_Zlist<GFXPrimitive> m_spareList;
    GFX_Zlist<AFXPostProcess> m_afterFxList;
    GFX_Zlist<GFXPrimitive> m_2DLists[Bucket2DCount];
    GFX_Zlist<GFXPrimitive> m_screenshotList;
    GFX_Zlist<GFX_Light3D> m_lightList;
    GFX_Zlist<GFX_RenderParam> m_renderParamList;
    // Entries get `prerendering` before the view is drawn.
    GFX_Zlist<GFXPrimitive> m_prerenderList;
    GFX_Zlist<GFX_GridFluidModifierList> m_fluidModifierList;
    GFX_Zlist<GFXPrimitive> m_maskList;
};

// The element type each list kind queues.
template <ZLIST_TYPE Type>
struct ZListElement
{
    using type = GFXPrimitive;
};
template <>
struct ZListElement<GFX_ZLIST_AFTERFX>
{
    using type = AFXPostProcess;
};
template <>
struct ZListElement<GFX_ZLIST_RENDER_PARAM>
{
    using type = GFX_RenderParam;
};

class GFX_ZlistManager
{
public:
    static constexpr u32 InvalidIndex = 0xFFFFFFFFu;

    GFX_ZlistManager() = default;
    ~GFX_ZlistManager() { destroyAll(); }

    GFX_ZlistManager(const GFX_ZlistManager&) = delete;
    GFX_ZlistManager& operator=(const GFX_ZlistManager&) = delete;

    // Queues one element for one view. Dropped when the element's view mask
    // meets the view's exclusion mask, lacks a bit of its required mask, or
    // when the view holds no node this frame. The owner is not stored.
    template <ZLIST_TYPE Type>
    void AddPrimitiveInZList(const View& view, typename ZListElement<Type>::type* element, f32 depth,
                             const ObjectRef& owner);
    // The same for each view, in the vector's order.
    template <ZLIST_TYPE Type>
    void AddPrimitiveInZList(const vector<View*>& views, typename ZListElement<Type>::type* element, f32 depth,
                             const ObjectRef& owner);

    // A new empty, unused node in the first empty slot (or appended); its
    // index, InvalidIndex when it cannot be allocated.
    u32 createZListView();
    // Index of the first unused node, marked used; a new node when all are in
    // use. InvalidIndex only when a new node cannot be allocated.
    u32 getUnusedZListView();
    // Empties one node and marks it unused (InvalidIndex or an index out of
    // range is ignored).
    void reset(u32 index);
    // Empties every node and clears every used flag.
    void resetAll();
    // Frees every list and node; the node count becomes 0.
    void destroyAll();

    u32 getNodeCount() const { return m_nodes.size(); }
    bool isUsed(u32 index) const { return index < m_nodes.size() && m_nodes[index] && m_nodes[index]->m_used; }
    // The node at an index; null for InvalidIndex or out of range.
    ZListViewNode* getNode(u32 index) const { return index < m_nodes.size() ? m_nodes[index] : nullptr; }
    // The node the view holds this frame, null when it holds none.
    ZListViewNode* getNode(const View& view) const;

    // Bucket of a 2D priority: truncated toward zero after clamping to 0..31;
    // NaN goes to bucket 0.
    static u32 get2DBucket(f32 depth);

private:
    // The node of a view that accepts an element with this view mask.
    ZListViewNode* acceptingNode(const View& view, u32 elementViewMask) const;
    void addMainList(ZListViewNode& node, GFXPrimitive* primitive, f32 depth);

    vector<ZListViewNode*> m_nodes;
};

extern template void GFX_ZlistManager::AddPrimitiveInZList<GFX_ZLIST_MAIN>(const View&, GFXPrimitive*, f32,
                                                                           const ObjectRef&);
extern template void GFX_ZlistManager::AddPrimitiveInZList<GFX_ZLIST_3D>(const View&, GFXPrimitive*, f32,
                                                                         const ObjectRef&);
extern template void GFX_ZlistManager::AddPrimitiveInZList<GFX_ZLIST_AFTERFX>(const View&, AFXPostProcess*, f32,
                                                                              const ObjectRef&);
extern template void GFX_ZlistManager::AddPrimitiveInZList<GFX_ZLIST_2D>(const View&, GFXPrimitive*, f32,
                                                                         const ObjectRef&);
extern template void GFX_ZlistManager::AddPrimitiveInZList<GFX_ZLIST_SCREENSHOT>(const View&, GFXPrimitive*, f32,
                                                                                 const ObjectRef&);
extern template void GFX_ZlistManager::AddPrimitiveInZList<GFX_ZLIST_RENDER_PARAM>(const View&, GFX_RenderParam*, f32,
                                                                                   const ObjectRef&);
extern template void GFX_ZlistManager::AddPrimitiveInZList<GFX_ZLIST_MAIN>(const vector<View*>&, GFXPrimitive*, f32,
                                                                           const ObjectRef&);
extern template void GFX_ZlistManager::AddPrimitiveInZList<GFX_ZLIST_3D>(const vector<View*>&, GFXPrimitive*, f32,
                                                                         const ObjectRef&);
extern template void GFX_ZlistManager::AddPrimitiveInZList<GFX_ZLIST_AFTERFX>(const vector<View*>&, AFXPostProcess*,
                                                                              f32, const ObjectRef&);
extern template void GFX_ZlistManager::AddPrimitiveInZList<GFX_ZLIST_2D>(const vector<View*>&, GFXPrimitive*, f32,
                                                                         const ObjectRef&);
extern template void GFX_ZlistManager::AddPrimitiveInZList<GFX_ZLIST_SCREENSHOT>(const vector<View*>&, GFXPrimitive*,
                                                                                 f32, const ObjectRef&);
extern template void GFX_ZlistManager::AddPrimitiveInZList<GFX_ZLIST_RENDER_PARAM>(const vector<View*>&,
                                                                                   GFX_RenderParam*, f32,
                                                                                   const ObjectRef&);
} // namespace ZOR
