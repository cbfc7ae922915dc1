#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
LKF_CharDiaManager* LKF_CharDiaManager::s_instance = nullptr;

void LKF_CharDiaManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_CharDiaManager();
}

LKF_CharDiaManager::~LKF_CharDiaManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}
} // namespace ZOR
