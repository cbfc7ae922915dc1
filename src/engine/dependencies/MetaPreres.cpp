#include "engine/dependencies/MetaPreres.h"

namespace ZOR
{
bool MetaPreres::loadFromFile(const Path& path)
{
    clear();
    m_file = path;
    return false;
}

void MetaPreres::clear()
{
    m_maps.clear();
    m_dependencies.clear();
}
} // namespace ZOR
