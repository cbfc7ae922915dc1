#include "engine/actors/GhostManager.h"

namespace ZOR
{
GhostManager* GhostManager::m_instance = nullptr;
} // namespace ZOR
