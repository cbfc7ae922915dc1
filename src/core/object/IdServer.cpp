#include "core/object/IdServer.h"

#include "core/error/Assert.h"
#include "core/log/Log.h"
#include "core/thread/Thread.h"

namespace ZOR
{
namespace
{
constexpr u32 GenerationMask = 0xFFu;
// Set in m_generation while the slot is handed out; the generation itself is
// the low 8 bits. Lets a release of a stale or already released handle be
// told apart from a release of the live one: releasing it would clear the
// pointer of the slot's next object, or queue the slot twice and hand it to
// two objects.
constexpr u32 TakenFlag = 0x100u;

inline u32 makeHandle(u32 thread, u32 slot, u32 generation)
{
    return thread | (slot << ObjectRef::SlotShift) | (generation << ObjectRef::GenerationShift);
}
} // namespace

const ObjectRef ObjectRef::InvalidRef;

BaseObject* ObjectRef::getObject() const
{
    const IdServer* server = IdServer::getptr();
    return server ? server->getObject(m_handle) : nullptr;
}

void IdServer::ThreadStruct::processIndexesToFree()
{
    ScopeLock<Mutex> lock(m_mutex);
    const u32 count = m_indexesToFree.size();
    if (count == 0)
        return;
    if (!m_freeIndexes.reserve(m_freeIndexes.size() + count))
    {
        ZOR_LOG_ERROR("IdServer: cannot grow a free list to %u indexes", m_freeIndexes.size() + count);
        return;
    }
    for (u32 i = 0; i < count; ++i)
        m_freeIndexes.push_back(m_indexesToFree[i]);
    m_indexesToFree.clear();
}

IdServer::IdServer()
{
    for (u32 t = 0; t < TableThreadCount; ++t)
    {
        ThreadStruct& thread = m_threads[t];
        u32 count = ThreadSettings::m_settings[t].getIdSlotCount();
        if (count > MaxSlots)
            count = MaxSlots;
        if (count == 0)
            continue;
        if (!thread.m_freeIndexes.reserve(count) || !thread.m_slots.resize(count))
        {
            ZOR_LOG_ERROR("IdServer: cannot allocate %u object slots for thread %u", count, t);
            thread.m_freeIndexes.clear();
            thread.m_slots.resize(0);
            continue;
        }
        // Slot 0 of thread 0 is never handed out, so handle 0 names no object.
        for (u32 i = (t == 0 ? 1u : 0u); i < count; ++i)
            thread.m_freeIndexes.push_back(i);
    }
    _instance = this;
}

IdServer::~IdServer() = default;

ObjectRef IdServer::registerObject(BaseObject* object)
{
    const u32 t = ThreadInfo::getThreadEngineIndex();
    if (t >= ThreadCount)
    {
        ZOR_LOG_ERROR("IdServer: object registered on a thread without object slots (engine index %d)",
                      static_cast<i32>(t));
        return ObjectRef();
    }
    ThreadStruct& thread = m_threads[t];

    if (thread.m_freeIndexes.empty())
    {
        thread.processIndexesToFree();
        if (thread.m_freeIndexes.empty())
        {
            // Grow by half, never past the 20-bit slot field.
            ScopeLock<Mutex> lock(thread.m_mutex);
            const u32 size = thread.m_slots.size();
            u32 grown = size + size / 2;
            if (grown > MaxSlots)
                grown = MaxSlots;
            if (grown > size && thread.m_freeIndexes.reserve(grown - size) && thread.m_slots.resize(grown))
            {
                for (u32 i = size; i < grown; ++i)
                    thread.m_freeIndexes.push_back(i);
            }
        }
        if (thread.m_freeIndexes.empty())
        {
            ZOR_LOG_ERROR("IdServer: no free object slot on thread %u (table of %u slots)", t, thread.m_slots.size());
            return ObjectRef();
        }
    }

    const u32 slot = thread.m_freeIndexes.back();
    thread.m_freeIndexes.pop_back();

    ScopeLock<Mutex> lock(thread.m_mutex);
    // The free list holds only slots of the table that no object holds.
    ZOR_ASSERT_MSG(slot < thread.m_slots.size(), "a free object slot outside its thread's table");
    ThreadDataStruct& data = thread.m_slots[slot];
    ZOR_ASSERT_MSG(!(data.m_generation & TakenFlag) && data.m_object == nullptr, "a free object slot is in use");
    data.m_object = object;
    const u32 generation = (data.m_generation + 1) & GenerationMask;
    data.m_generation = generation | TakenFlag;
    return ObjectRef(object, makeHandle(t, slot, generation));
}

void IdServer::unregisterObject(ObjectRef ref)
{
    const u32 handle = ref.m_handle;
    if (handle == 0)
        return;
    ThreadStruct& thread = m_threads[ref.getThreadIndex()];
    const u32 slot = ref.getSlot();

    ScopeLock<Mutex> lock(thread.m_mutex);
    if (slot >= thread.m_slots.size())
    {
        ZOR_LOG_ERROR("IdServer: release of handle 0x%08X outside the slot table", handle);
        return;
    }
    ThreadDataStruct& data = thread.m_slots[slot];
    if (!(data.m_generation & TakenFlag) || (data.m_generation & GenerationMask) != ref.getGeneration())
    {
        ZOR_LOG_ERROR("IdServer: release of stale handle 0x%08X ignored", handle);
        return;
    }
    data.m_object = nullptr;
    data.m_generation &= GenerationMask;
    thread.m_indexesToFree.push_back(slot);
}

void IdServer::updateThreadsData()
{
    const u32 t = ThreadInfo::getThreadEngineIndex();
    if (t >= ThreadCount || m_threads[t].m_slots.size() == 0)
        return;
    m_threads[t].processIndexesToFree();
}

BaseObject* IdServer::getObject(u32 handle) const
{
    if (handle == 0)
        return nullptr;
    const ThreadStruct& thread = m_threads[handle & ObjectRef::ThreadBits];
    const u32 slot = (handle >> ObjectRef::SlotShift) & ObjectRef::SlotMask;
    if (slot >= thread.m_slots.size())
        return nullptr;
    const ThreadDataStruct& data = thread.m_slots[slot];
    if ((data.m_generation & GenerationMask) != (handle >> ObjectRef::GenerationShift))
        return nullptr;
    return data.m_object;
}

void IdServer::getObjectListNoNull(const vector<ObjectRef, MemoryId::mId_Vector>& refs,
                                   vector<BaseObject*, MemoryId::mId_Vector>& out) const
{
    if (out.capacity() < out.size() + refs.size())
        out.reserve(out.size() + refs.size());
    for (u32 i = 0; i < refs.size(); ++i)
    {
        BaseObject* object = getObject(refs[i].m_handle);
        if (object)
            out.push_back(object);
    }
}

u32 IdServer::getSlotCount(u32 thread) const
{
    return thread < ThreadCount ? m_threads[thread].m_slots.size() : 0;
}

u32 IdServer::getFreeIndexCount(u32 thread) const
{
    return thread < ThreadCount ? m_threads[thread].m_freeIndexes.size() : 0;
}

u32 IdServer::getIndexesToFreeCount(u32 thread) const
{
    return thread < ThreadCount ? m_threads[thread].m_indexesToFree.size() : 0;
}
} // namespace ZOR
