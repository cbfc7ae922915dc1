#pragma once

#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKThread.h"
#include "common/SDKTypes.h"

#include <new>

// A fixed pool of request slots: every asynchronous SDK service keeps the
// state and result of its requests in one. A request id is the slot's index
// (signed 8-bit), −1 for none. Every access takes the pool's recursive lock:
// a worker stores or fills a result under it (SetRequestResult,
// UpdateRequestResult) before it sets MSDK_ENDED, and a caller that reads the
// state as MSDK_ENDED then reads the whole result.

namespace MobileSDKAPI
{
template <typename T, msdk_RequestType type>
class RequestPool
{
public:
    struct Slot
    {
        T result;
        msdk_Status state;
        msdk_RequestType requestType;
    };

    explicit RequestPool(unsigned int count) : m_capacity(static_cast<unsigned char>(count))
    {
        m_slots = static_cast<Slot*>(msdk_Alloc(sizeof(Slot) * (m_capacity == 0 ? 1 : m_capacity)));
        for (unsigned int i = 0; m_slots && i < m_capacity; ++i)
            new (&m_slots[i]) Slot{T(), MSDK_NOT_ALLOCATED, MSDK_REQUEST_FREE};
        if (m_slots == nullptr)
            m_capacity = 0;
    }

    ~RequestPool()
    {
        for (unsigned int i = 0; i < m_capacity; ++i)
            m_slots[i].~Slot();
        msdk_Free(m_slots);
    }

    RequestPool(const RequestPool&) = delete;
    RequestPool& operator=(const RequestPool&) = delete;

    signed char AddRequest()
    {
        Common_Log(MSDK_LOG_TRACE, "[RequestPool] adding request, entering critical section");
        CriticalSectionLock lock(m_lock);
        Common_Log(MSDK_LOG_TRACE, "[RequestPool] adding request, critical section entered");
        // Ids are signed 8-bit: slots past 127 are never handed out.
        for (unsigned int i = 0; i < m_capacity && i < 128; ++i)
        {
            if (m_slots[i].state == MSDK_NOT_ALLOCATED)
            {
                m_slots[i].state = MSDK_IN_PROGRESS;
                m_slots[i].requestType = type;
                Common_Log(MSDK_LOG_TRACE, "[RequestPool] request added");
                return static_cast<signed char>(i);
            }
        }
        Common_Log(MSDK_LOG_TRACE, "[RequestPool] request not added, no free slot");
        return -1;
    }

    void SetRequestState(const signed char& id, const msdk_Status& state)
    {
        CriticalSectionLock lock(m_lock);
        if (inRange(id))
            m_slots[id].state = state;
    }

    void SetRequestResult(signed char id, const T& result)
    {
        CriticalSectionLock lock(m_lock);
        if (inRange(id))
            m_slots[id].result = result;
    }

    // Runs update on the slot's result under the pool's lock (a worker
    // filling a result in place); nothing for an id outside the pool.
    template <typename Update>
    void UpdateRequestResult(signed char id, Update&& update)
    {
        CriticalSectionLock lock(m_lock);
        if (inRange(id))
            update(m_slots[id].result);
    }

    msdk_Status GetRequestState(const signed char& id)
    {
        if (!inRange(id))
        {
            Common_Log(MSDK_LOG_ERROR, "RequestPool::GetRequestState invalid request Id = %d", id);
            return MSDK_ID_OUT_OF_RANGE;
        }
        CriticalSectionLock lock(m_lock);
        if (m_slots[id].requestType != type)
            Common_Log(MSDK_LOG_ERROR, "RequestPool::GetRequestState Type mismatch: %d != %d",
                       static_cast<int>(m_slots[id].requestType), static_cast<int>(type));
        return m_slots[id].state;
    }

    // A copy of the slot's result. An id outside the pool gives an empty
    // result (a value-initialised T) after an error line.
    T GetRequestResult(signed char id)
    {
        if (!inRange(id))
        {
            Common_Log(MSDK_LOG_ERROR, "RequestPool::GetRequestResult invalid request Id = %d", id);
            return T();
        }
        CriticalSectionLock lock(m_lock);
        if (m_slots[id].requestType != type)
            Common_Log(MSDK_LOG_ERROR, "RequestPool::GetRequestResult Type mismatch: %d != %d",
                       static_cast<int>(m_slots[id].requestType), static_cast<int>(type));
        return m_slots[id].result;
    }

    bool IsRequestIDValid(signed char id)
    {
        if (!inRange(id))
            return false;
        CriticalSectionLock lock(m_lock);
        return m_slots[id].state != MSDK_NOT_ALLOCATED && m_slots[id].requestType != MSDK_REQUEST_FREE;
    }

    void ReleaseRequest(const signed char& id)
    {
        CriticalSectionLock lock(m_lock);
        if (inRange(id))
        {
            m_slots[id].state = MSDK_NOT_ALLOCATED;
            m_slots[id].requestType = MSDK_REQUEST_FREE;
        }
    }

    unsigned char Capacity() const { return m_capacity; }

private:
    bool inRange(int id) const { return id >= 0 && id < static_cast<int>(m_capacity); }

    unsigned char m_capacity;
    Slot* m_slots;
    CriticalSectionStruct m_lock;
};
} // namespace MobileSDKAPI
