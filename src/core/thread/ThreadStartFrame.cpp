#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"

namespace ZOR
{
// Kept apart from the rest of the thread code so that only the engine loops
// that call it link the id server and the string pools.
void ThreadSettings::threadStartFrame()
{
    // Object-id slots first, then string slots: both were released by other
    // threads since this thread's previous frame start.
    if (IdServer* idServer = TemplateSingleton<IdServer>::_instance)
        idServer->updateThreadsData();
    String8::updateThreadsData();
}
} // namespace ZOR
