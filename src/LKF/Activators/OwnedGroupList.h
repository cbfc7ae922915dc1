#pragma once

#include "core/container/vector.h"
#include "core/serializer/CSerializerObject.h"

#include <cstdio>

// An owned list of structures in data: its count under name, then each
// element in a "VAL" group. Reading deletes what the list held and refuses a
// count the data left cannot hold (every element takes at least
// minElementBytes).

namespace ZOR
{
template <typename T>
void deleteOwnedList(vector<T*>& list)
{
    for (T* element : list)
        delete element;
    list.clear();
}

template <typename T>
void serializeOwnedGroupList(CSerializerObject* serializer, const char* name, vector<T*>& list, u32 flags,
                             u32 minElementBytes = 4)
{
    u32 count = list.size();
    serializer->Serialize(name, count);
    if (serializer->isReading())
    {
        deleteOwnedList(list);
        if (serializer->hasFailed())
            return;
        if (minElementBytes > 0 && count > serializer->getBytesLeft() / minElementBytes)
        {
            char reason[96];
            std::snprintf(reason, sizeof(reason), "element count %u of \"%s\" cannot fit in the data left", count,
                          name != nullptr ? name : "");
            serializer->setFailed(reason);
            return;
        }
        for (u32 i = 0; i < count; ++i)
            list.push_back(new T());
    }
    for (T* element : list)
    {
        if (serializer->hasFailed())
            return;
        if (serializer->OpenGroup("VAL"))
        {
            element->Serialize(serializer, flags);
            serializer->CloseGroup();
        }
    }
}
} // namespace ZOR
