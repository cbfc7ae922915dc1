#pragma once

#include "core/container/vector.h"
#include "core/types.h"

// The glue of the online account service: the ids of the account's pending
// requests. One instance, made by create (memory category 10) in s_instance;
// destroy deletes it at shutdown.

namespace ZOR
{
class LKF_NIMBREL_Manager
{
public:
    static LKF_NIMBREL_Manager* s_instance;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void create();
    // Deletes the instance through its destructor, which releases its lists,
    // and clears s_instance.
    static void destroy();

    LKF_NIMBREL_Manager() = default;
    ~LKF_NIMBREL_Manager();
    LKF_NIMBREL_Manager(const LKF_NIMBREL_Manager&) = delete;
    LKF_NIMBREL_Manager& operator=(const LKF_NIMBREL_Manager&) = delete;

    vector<u32, MemoryId::mId_Vector>& getRequestIds() { return m_requestIds; }

private:
    vector<u32, MemoryId::mId_Vector> m_requestIds;
};
} // namespace ZOR
