#pragma once

#include "engine/scheduler/Scheduler.h"

// The base of the jobs that rebuild what a component draws; they share one
// group tag.

namespace ZOR
{
class JobDrawGeneric : public Job
{
public:
    static constexpr u32 ms_jobGroupTag = 0x44524157u;

    JobDrawGeneric() = default;
    explicit JobDrawGeneric(bool ownedByHolder) : Job(ownedByHolder) {}
    u32 getTag() const override { return ms_jobGroupTag; }
};
} // namespace ZOR
