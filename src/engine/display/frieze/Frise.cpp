#include "engine/display/frieze/Frise.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/ActorsManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
ActorsManager::FriseDataContainer* recordOf(Frise* frise)
{
    ActorsManager* manager = Singletons::m_this != nullptr ? Singletons::get().m_actorsManager : nullptr;
    return manager != nullptr ? manager->getSerializeDataFrise(frise) : nullptr;
}
} // namespace

void Frise::saveCheckpointData()
{
    ActorsManager::FriseDataContainer* record = recordOf(this);
    if (record == nullptr || record->m_checkpointData == nullptr)
        return;
    record->m_checkpointData->clear();
    CSerializerObjectBinary serializer(record->m_checkpointData, false);
    Serialize(&serializer, ESerialize_Checkpoint_Save);
}

void Frise::postLoadCheckpointData()
{
    ActorsManager::FriseDataContainer* record = recordOf(this);
    if (record == nullptr || record->m_checkpointData == nullptr || record->m_checkpointData->getLength() == 0)
        return;
    record->m_checkpointData->rewindForReading();
    CSerializerObjectBinary serializer(record->m_checkpointData, false);
    Serialize(&serializer, ESerialize_Checkpoint_Load);
}
} // namespace ZOR
