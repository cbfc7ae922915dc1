#pragma once

// An event built by its placement creation in memory full of a poison byte,
// so that a runtime field its constructor leaves unset shows up as garbage
// instead of happening to be zero.

#include <cstring>
#include <new>

namespace GameEventTests
{
template <typename C>
class PoisonedPlacement
{
public:
    PoisonedPlacement()
    {
        std::memset(m_memory, 0xA5, sizeof(m_memory));
        m_object = C::CreatePlacementNewObjectStatic(m_memory);
    }
    ~PoisonedPlacement()
    {
        if (m_object)
            m_object->~C();
    }
    PoisonedPlacement(const PoisonedPlacement&) = delete;
    PoisonedPlacement& operator=(const PoisonedPlacement&) = delete;

    C& operator*() { return *m_object; }
    C* operator->() { return m_object; }

private:
    alignas(C) char m_memory[sizeof(C)];
    C* m_object = nullptr;
};
} // namespace GameEventTests
