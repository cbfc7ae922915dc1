#include "engine/animation/AnimPatchBankResource.h"

#include "engine/animation/AnimArchive.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimPatchBank.h"

namespace ZOR
{
AnimPatchBankResource::~AnimPatchBankResource()
{
    // Frees the data still held, as the track resource does: a resource
    // destroyed without a flush would otherwise leak it.
    flushPhysicalData();
}

bool AnimPatchBankResource::tryLoadFile()
{
    if (!AnimArchive::hasExtension(getPath().getExtension(), "pbk"))
        return false;
    AnimManager* manager = AnimManager::getptr();
    return manager != nullptr && manager->loadAnimPatchBank(this, getPath(), true);
}

void AnimPatchBankResource::flushPhysicalData()
{
    delete m_patchBank;
    m_patchBank = nullptr;
}

void AnimPatchBankResource::setPatchBank(AnimPatchBank* bank)
{
    if (bank != m_patchBank)
        delete m_patchBank;
    m_patchBank = bank;
}
} // namespace ZOR
