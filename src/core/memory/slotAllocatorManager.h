#pragma once

// Slot allocators would serve small fixed-size blocks from pools. This system
// keeps the default heap hooks, so no manager is ever created; shutdown still
// asks for its destruction, which then finds nothing to do.

namespace ZOR
{
class slotAllocatorManager
{
public:
    // The installed manager, or null (always null with the default hooks).
    static slotAllocatorManager* getInstance() { return s_instance; }

    // Deletes the installed manager, if any.
    static void destroy();

private:
    static slotAllocatorManager* s_instance;
};
} // namespace ZOR
