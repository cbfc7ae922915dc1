#pragma once

#include "core/container/vector.h"
#include "core/types.h"

namespace ZOR
{
// A run of a skinned mesh element's indices drawn with its own bones: the
// vertices it uses hold blend indices into m_bones, whose entries name the
// matrices given to the adapter (setShaderBonesMatrices).
struct ZOR_MeshBonePalette
{
    u32 m_startIndex = 0; // from the element's first index
    u32 m_count = 0;
    vector<u32, MemoryId::mId_GfxAdapter> m_bones;
};
} // namespace ZOR
