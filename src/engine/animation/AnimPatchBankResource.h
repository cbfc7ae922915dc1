#pragma once

#include "engine/resources/CookedFileResource.h"

namespace ZOR
{
using AnimPatchBankResourceBase = CookedFileResource<Resource::ResourceType_AnimPatchBank, MemoryId::mId_Animation>;

// A 2D patch bank: the cooked bank file held whole in memory.
class AnimPatchBankResource : public AnimPatchBankResourceBase
{
    ZOR_DECLARE_RESOURCE_RTTI(AnimPatchBankResource, AnimPatchBankResourceBase)

public:
    explicit AnimPatchBankResource(const Path& path) : AnimPatchBankResourceBase(path) {}
};
} // namespace ZOR
