#include "LKF/Wiki/LKF_WikiManager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
LKF_WikiManager* LKF_WikiManager::s_instance = nullptr;

void LKF_WikiManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_WikiManager();
}

LKF_WikiManager::~LKF_WikiManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}
} // namespace ZOR
