#include "gameplay/Managers/VirtualLinksManager.h"

namespace ZOR
{
VirtualLinksManager* VirtualLinksManager::s_instance = nullptr;

VirtualLinksManager::VirtualLinksManager()
{
    s_instance = this;
}

VirtualLinksManager::~VirtualLinksManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}
} // namespace ZOR
