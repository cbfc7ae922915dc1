#include "LKF/Mobile/LKF_iRate_Manager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
LKF_iRate_Manager* LKF_iRate_Manager::s_instance = nullptr;

void LKF_iRate_Manager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_iRate_Manager();
}

LKF_iRate_Manager::~LKF_iRate_Manager()
{
    if (s_instance == this)
        s_instance = nullptr;
}
} // namespace ZOR
