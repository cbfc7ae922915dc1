#pragma once

// An event default-initialised, as a sender's local object is, in memory
// full of a poison byte, so that a field its default constructor leaves unset
// shows up as garbage instead of happening to be zero. (Creation through
// "new C()" would value-initialise, zeroing such a field first.)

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
        m_object = ::new (static_cast<void*>(m_memory)) C;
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
