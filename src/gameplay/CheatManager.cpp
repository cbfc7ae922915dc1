#include "gameplay/CheatManager.h"

namespace ZOR
{
void CheatManager::init(const CommandArgs&)
{
    m_initialized = true;
}

void CheatManager::update(f32)
{
    ++m_updateCount;
}
} // namespace ZOR
