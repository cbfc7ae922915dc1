#include "LKF/Clue/LKF_ClueManager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
LKF_ClueManager* LKF_ClueManager::s_instance = nullptr;

void LKF_ClueManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_ClueManager();
}

LKF_ClueManager::~LKF_ClueManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}
} // namespace ZOR
