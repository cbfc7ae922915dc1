#include "LKF/Basic/LKF_NIMBREL_Manager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
LKF_NIMBREL_Manager* LKF_NIMBREL_Manager::s_instance = nullptr;

void LKF_NIMBREL_Manager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_NIMBREL_Manager();
}

void LKF_NIMBREL_Manager::destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

LKF_NIMBREL_Manager::~LKF_NIMBREL_Manager()
{
    if (s_instance == this)
        s_instance = nullptr;
}
} // namespace ZOR
