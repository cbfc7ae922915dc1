#pragma once

#include "LKF/NPC/Npc.h"

// The character the dog disturbs. Its done flag says the character is done
// with the dog: the dog stops disturbing it.

namespace ZOR
{
class Wendle : public Npc
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Wendle, Npc)

public:
    bool isDone() const { return m_done; }
    void setDone(bool done) { m_done = done; }

private:
    bool m_done = false;
};
} // namespace ZOR
