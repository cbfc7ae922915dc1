#pragma once

#include <mutex>

// The id allocator of the social-network bindings: the lowest free id first.
// Ids are signed 8-bit, so only 0 to 127 are handed out; −1 means none.
class IdManager
{
public:
    static constexpr int MaxIds = 255;

    IdManager();
    signed char GetNextId();
    void FreeId(signed char id);

private:
    std::mutex m_mutex;
    bool m_free[MaxIds];
};
