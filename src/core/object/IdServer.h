#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectRef.h"
#include "core/thread/Mutex.h"
#include "core/types.h"

// The id server hands out ObjectRef handles to engine objects. Each engine
// thread registers into slot tables of its own (no global lock); a released
// slot returns to its thread's free list at that thread's next frame start,
// and its generation changes on reuse so that old handles resolve to null.

namespace ZOR
{
class IdServer : public TemplateSingleton<IdServer>
{
public:
    static constexpr u32 ThreadCount = 16;      // thread tables addressed by the 4-bit field
    static constexpr u32 TableThreadCount = 11; // engine indexes 0 to 10 own slot tables
    static constexpr u32 MaxSlots = 0x100000;   // 20-bit slot field

    struct ThreadDataStruct
    {
        u32 m_generation = 0; // low 8 bits used
        BaseObject* m_object = nullptr;
    };

    using IndexList = SafeArray<u32, 8, MemoryId::mId_SafeArray>;
    using SlotTable = SafeArray<ThreadDataStruct, 8, MemoryId::mId_SafeArray>;

    struct ThreadStruct
    {
        vector<u32, MemoryId::mId_Vector> m_freeIndexes;
        SlotTable m_slots;
        IndexList m_indexesToFree;
        Mutex m_mutex;

        void processIndexesToFree();
    };

    IdServer();
    virtual ~IdServer();

    IdServer(const IdServer&) = delete;
    IdServer& operator=(const IdServer&) = delete;

    // A new handle for an object created by the calling thread. Handle 0 when
    // the thread has no slot table (no engine index, or one without id slots)
    // or its table is full.
    ObjectRef registerObject(BaseObject* object);
    // Frees the slot of a live handle; 0, stale or out-of-range handles are ignored.
    void unregisterObject(ObjectRef ref);
    // Frame start of the calling thread: released slots become free again.
    void updateThreadsData();

    // Appends the live objects of refs to out, in order.
    void getObjectListNoNull(const vector<ObjectRef, MemoryId::mId_Vector>& refs,
                             vector<BaseObject*, MemoryId::mId_Vector>& out) const;

    // The object of a handle, null when stale or out of range. No lock.
    BaseObject* getObject(u32 handle) const;

    // Table inspection.
    u32 getSlotCount(u32 thread) const;
    u32 getFreeIndexCount(u32 thread) const;
    u32 getIndexesToFreeCount(u32 thread) const;

private:
    ThreadStruct m_threads[ThreadCount];
};
} // namespace ZOR
