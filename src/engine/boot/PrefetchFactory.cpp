#include "engine/boot/PrefetchFactory.h"

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/String8.h"

namespace ZOR
{
namespace
{
struct Callback
{
    String8 extension;
    PrefetchFactory::PrefetchFunction function = nullptr;
};

vector<Callback, MemoryId::mId_Vector>& callbacks()
{
    static vector<Callback, MemoryId::mId_Vector> s_callbacks;
    return s_callbacks;
}

i32 findCallback(const String8& extension)
{
    const vector<Callback, MemoryId::mId_Vector>& table = callbacks();
    for (u32 i = 0; i < table.size(); ++i)
    {
        if (table[i].extension == extension)
            return static_cast<i32>(i);
    }
    return -1;
}
} // namespace

bool PrefetchFactory::registerCallback(const String8& extension, PrefetchFunction function)
{
    if (findCallback(extension) >= 0)
        return false;
    Callback entry;
    entry.extension = extension;
    entry.function = function;
    return callbacks().push_back(entry);
}

PrefetchFactory::PrefetchFunction PrefetchFactory::getCallback(const String8& extension)
{
    const i32 index = findCallback(extension);
    return index >= 0 ? callbacks()[static_cast<u32>(index)].function : nullptr;
}

u32 PrefetchFactory::getCallbackCount()
{
    return callbacks().size();
}

bool PrefetchFactory::prefetch(const Path& path, Params& params)
{
    const PrefetchFunction function = getCallback(path.getExtension());
    return function && function(path, params);
}

void PrefetchFactory::clear()
{
    callbacks().clear();
}
} // namespace ZOR
