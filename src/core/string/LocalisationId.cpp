#include "core/string/LocalisationId.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
const LocalisationId LocalisationId::Invalid;

void LocalisationId::Serialize(CSerializerObject* serializer, const char* name)
{
    serializer->Serialize(name, *this);
}
} // namespace ZOR
