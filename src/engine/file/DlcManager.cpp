#include "engine/file/DlcManager.h"

namespace ZOR
{
void DlcManager::setGameInfo(const char* version, const char* build)
{
    m_gameVersion = version ? version : "";
    m_gameBuild = build ? build : "";
}

void DlcManager::abandonWorkerThread()
{
    if (!m_workerThread)
        return;
    // The thread is left to end with the process: it is neither joined nor
    // deleted. Its wake-up event comes with the episode downloads.
    m_stopRequested = true;
    m_workerThread = nullptr;
}
} // namespace ZOR
