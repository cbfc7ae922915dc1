#pragma once

#include "engine/resources/Resource.h"

namespace ZOR
{
class AnimPatchBank;

// A 2D patch bank ("pbk"), loaded through AnimManager::loadAnimPatchBank.
class AnimPatchBankResource : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(AnimPatchBankResource, Resource)

public:
    explicit AnimPatchBankResource(const Path& path) : Resource(path) {}
    ~AnimPatchBankResource() override;

    ResourceType getType() const override { return ResourceType_AnimPatchBank; }
    // Loads the bank when the path's extension is exactly "pbk".
    [[nodiscard]] bool tryLoadFile() override;
    // Deletes the bank.
    void flushPhysicalData() override;

    // Null until loaded.
    AnimPatchBank* getPatchBank() const { return m_patchBank; }
    // Takes ownership (a bank held before is deleted).
    void setPatchBank(AnimPatchBank* bank);

private:
    AnimPatchBank* m_patchBank = nullptr;
};
} // namespace ZOR
