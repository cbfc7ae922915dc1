#pragma once

#include "core/types.h"

namespace ZOR
{
// A loadable resource of the resource manager. Here it carries its kind; the
// resources themselves and their loaders come with the resource subsystem.
class Resource
{
public:
    // Kinds of resources (values as cooked data and callers use them).
    enum ResourceType : u32
    {
        ResourceType_Texture = 0,
        ResourceType_Video = 11,         // whole movie file read into memory
        ResourceType_VideoStreamed = 12, // streamed movie
        ResourceType_Count = 13,
    };
};
} // namespace ZOR
