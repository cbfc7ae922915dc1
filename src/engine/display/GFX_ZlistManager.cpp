#include "engine/display/GFX_ZlistManager.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/memory/Memory.h"
#include "engine/display/AFXPostProcess.h"
#include "engine/display/Primitives/GFXPrimitive.h"
#include "engine/display/RenderParam.h"
#include "engine/display/View.h"

namespace ZOR
{
namespace
{
bool addressLess(const ZList_Node<GFXPrimitive>& a, const ZList_Node<GFXPrimitive>& b)
{
    return std::less<const GFXPrimitive*>()(a.m_element, b.m_element);
}

u32 viewMaskOf(const GFXPrimitive* element)
{
    return element->getCommonParam().m_viewMask;
}
u32 viewMaskOf(const AFXPostProcess* element)
{
    return element->m_mask;
}
u32 viewMaskOf(const GFX_RenderParam* element)
{
    return element->m_viewMask;
}
} // namespace

bool ZListNodeDepthAndAddressLess::operator()(const ZList_Node<GFXPrimitive>& a,
                                              const ZList_Node<GFXPrimitive>& b) const
{
    // NaN is the only value that differs from itself.
    const bool aNaN = a.m_depth != a.m_depth;
    const bool bNaN = b.m_depth != b.m_depth;
    if (!(aNaN | bNaN) && a.m_depth != b.m_depth)
        return a.m_depth < b.m_depth;
    if (aNaN != bNaN)
        return bNaN;
    return addressLess(a, b);
}

namespace
{
// Below this many entries the comparison sort is as fast as the radix passes.
constexpr u32 RadixSortMinCount = 256;

// The depth as an unsigned key in the comparator's order: -0 and 0 are one
// key, every NaN the largest key (their order then comes from the address).
u32 depthKey(f32 depth)
{
    if (depth != depth)
        return 0xFFFFFFFFu;
    if (depth == 0.0f)
        depth = 0.0f;
    u32 bits = 0;
    std::memcpy(&bits, &depth, sizeof(bits));
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}
} // namespace

template <>
void GFX_Zlist<GFXPrimitive>::sort()
{
    const u32 count = m_entries.size();
    if (count < 2)
        return;
    if (count < RadixSortMinCount || (m_sortScratch.size() < count && !m_sortScratch.resize(count)))
    {
        std::sort(m_entries.begin(), m_entries.end(), ZListNodeDepthAndAddressLess());
        return;
    }
    // Least significant byte first; each pass is stable, and a byte that is
    // the same for every entry is skipped.
    Node* from = m_entries.data();
    Node* to = m_sortScratch.data();
    for (u32 shift = 0; shift < 32; shift += 8)
    {
        u32 histogram[256] = {};
        for (u32 i = 0; i < count; ++i)
            ++histogram[(depthKey(from[i].m_depth) >> shift) & 0xFFu];
        if (histogram[(depthKey(from[0].m_depth) >> shift) & 0xFFu] == count)
            continue;
        u32 offset = 0;
        for (u32& bucket : histogram)
        {
            const u32 size = bucket;
            bucket = offset;
            offset += size;
        }
        for (u32 i = 0; i < count; ++i)
            to[histogram[(depthKey(from[i].m_depth) >> shift) & 0xFFu]++] = from[i];
        std::swap(from, to);
    }
    if (from != m_entries.data())
        std::memcpy(m_entries.data(), from, count * sizeof(Node));
    // Equal depths (one key) by address.
    Node* nodes = m_entries.data();
    for (u32 start = 0; start < count;)
    {
        const u32 key = depthKey(nodes[start].m_depth);
        u32 end = start + 1;
        while (end < count && depthKey(nodes[end].m_depth) == key)
            ++end;
        if (end - start > 1)
            std::sort(nodes + start, nodes + end, addressLess);
        start = end;
    }
}

void ZListViewNode::reset()
{
    m_mainList.reset();
    m_3DList.reset();
    m_spareList.reset();
    m_afterFxList.reset();
    for (GFX_Zlist<GFXPrimitive>& bucket : m_2DLists)
        bucket.reset();
    m_screenshotList.reset();
    m_lightList.reset();
    m_renderParamList.reset();
    m_prerenderList.reset();
    m_fluidModifierList.reset();
    m_maskList.reset();
}

void ZListViewNode::freeStorage()
{
    m_mainList.freeStorage();
    m_3DList.freeStorage();
    m_spareList.freeStorage();
    m_afterFxList.freeStorage();
    for (GFX_Zlist<GFXPrimitive>& bucket : m_2DLists)
        bucket.freeStorage();
    m_screenshotList.freeStorage();
    m_lightList.freeStorage();
    m_renderParamList.freeStorage();
    m_prerenderList.freeStorage();
    m_fluidModifierList.freeStorage();
    m_maskList.freeStorage();
}

u32 GFX_ZlistManager::get2DBucket(f32 depth)
{
    // Clamp before converting: a float outside the integer range (or NaN)
    // must never reach the conversion. NaN fails the first test and gives 0.
    if (!(depth > 0.0f))
        return 0;
    if (depth >= static_cast<f32>(ZListViewNode::Bucket2DCount - 1))
        return ZListViewNode::Bucket2DCount - 1;
    return static_cast<u32>(depth);
}

ZListViewNode* GFX_ZlistManager::getNode(const View& view) const
{
    return getNode(view.getZListViewID());
}

ZListViewNode* GFX_ZlistManager::acceptingNode(const View& view, u32 elementViewMask) const
{
    if ((elementViewMask & view.getExclusionMask()) != 0)
        return nullptr;
    const u32 required = view.getRequiredMask();
    if ((elementViewMask & required) != required)
        return nullptr;
    return getNode(view);
}

void GFX_ZlistManager::addMainList(ZListViewNode& node, GFXPrimitive* primitive, f32 depth)
{
    const u32 flags = primitive->getPassFilterFlag();
    const u32 sceneFlags = GFXPrimitive::PassFlag_ZPrepass | GFXPrimitive::PassFlag_Regular;
    const GFXPrimitiveParam::MaskUsage usage = primitive->getCommonParam().m_maskUsage;

    bool toMask = false;
    bool toMain = false;
    if (usage != GFXPrimitiveParam::MaskUsage_None)
    {
        toMask = true;
        toMain = usage != GFXPrimitiveParam::MaskUsage_MaskOnly && (flags & sceneFlags) != 0;
    }
    else if ((flags & GFXPrimitive::PassFlag_Mask) != 0)
    {
        toMask = true;
        toMain = (flags & sceneFlags) != 0;
    }
    else
    {
        toMain = true;
    }

    if (toMask && node.m_maskList.push(primitive, depth))
        node.m_maskList.addPassFlags(flags);
    if (toMain && node.m_mainList.push(primitive, depth))
        node.m_mainList.addPassFlags(flags);
}

template <ZLIST_TYPE Type>
void GFX_ZlistManager::AddPrimitiveInZList(const View& view, typename ZListElement<Type>::type* element, f32 depth,
                                           const ObjectRef& owner)
{
    (void)owner;
    if (!element)
        return;
    ZListViewNode* node = acceptingNode(view, viewMaskOf(element));
    if (!node)
        return;

    if constexpr (Type == GFX_ZLIST_MAIN)
    {
        addMainList(*node, element, depth);
    }
    else if constexpr (Type == GFX_ZLIST_3D || Type == GFX_ZLIST_SCREENSHOT)
    {
        GFX_Zlist<GFXPrimitive>& list = Type == GFX_ZLIST_3D ? node->m_3DList : node->m_screenshotList;
        if (list.push(element, depth))
            list.addPassFlags(element->getPassFilterFlag());
    }
    else if constexpr (Type == GFX_ZLIST_2D)
    {
        GFX_Zlist<GFXPrimitive>& bucket = node->m_2DLists[get2DBucket(depth)];
        if (bucket.push(element, 0.0f))
            bucket.addPassFlags(element->getPassFilterFlag());
    }
    else if constexpr (Type == GFX_ZLIST_AFTERFX)
    {
        node->m_afterFxList.push(element, depth);
    }
    else
    {
        node->m_renderParamList.push(element, depth);
    }
}

template <ZLIST_TYPE Type>
void GFX_ZlistManager::AddPrimitiveInZList(const vector<View*>& views, typename ZListElement<Type>::type* element,
                                           f32 depth, const ObjectRef& owner)
{
    for (const View* view : views)
    {
        if (view)
            AddPrimitiveInZList<Type>(*view, element, depth, owner);
    }
}

#define ZOR_ZLIST_INSTANTIATE(TYPE)                                                                                    \
    template void GFX_ZlistManager::AddPrimitiveInZList<TYPE>(const View&, ZListElement<TYPE>::type*, f32,             \
                                                              const ObjectRef&);                                       \
    template void GFX_ZlistManager::AddPrimitiveInZList<TYPE>(const vector<View*>&, ZListElement<TYPE>::type*, f32,    \
                                                              const ObjectRef&);
ZOR_ZLIST_INSTANTIATE(GFX_ZLIST_MAIN)
ZOR_ZLIST_INSTANTIATE(GFX_ZLIST_3D)
ZOR_ZLIST_INSTANTIATE(GFX_ZLIST_AFTERFX)
ZOR_ZLIST_INSTANTIATE(GFX_ZLIST_2D)
ZOR_ZLIST_INSTANTIATE(GFX_ZLIST_SCREENSHOT)
ZOR_ZLIST_INSTANTIATE(GFX_ZLIST_RENDER_PARAM)
#undef ZOR_ZLIST_INSTANTIATE

u32 GFX_ZlistManager::createZListView()
{
    ZListViewNode* node = new (MemoryId::mId_GfxAdapter) ZListViewNode();
    if (!node)
        return InvalidIndex;
    for (u32 i = 0; i < m_nodes.size(); ++i)
    {
        if (!m_nodes[i])
        {
            m_nodes[i] = node;
            return i;
        }
    }
    if (!m_nodes.push_back(node))
    {
        delete node;
        return InvalidIndex;
    }
    return m_nodes.size() - 1;
}

u32 GFX_ZlistManager::getUnusedZListView()
{
    for (u32 i = 0; i < m_nodes.size(); ++i)
    {
        if (m_nodes[i] && !m_nodes[i]->m_used)
        {
            m_nodes[i]->m_used = 1;
            return i;
        }
    }
    const u32 index = createZListView();
    if (index != InvalidIndex)
        m_nodes[index]->m_used = 1;
    return index;
}

void GFX_ZlistManager::reset(u32 index)
{
    if (ZListViewNode* node = getNode(index))
    {
        node->reset();
        node->m_used = 0;
    }
}

void GFX_ZlistManager::resetAll()
{
    for (ZListViewNode* node : m_nodes)
    {
        if (node)
        {
            node->reset();
            node->m_used = 0;
        }
    }
}

void GFX_ZlistManager::destroyAll()
{
    for (ZListViewNode* node : m_nodes)
    {
        if (node)
        {
            node->freeStorage();
            delete node;
        }
    }
    m_nodes = vector<ZListViewNode*>();
}
} // namespace ZOR
