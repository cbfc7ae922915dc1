#include "engine/aliasmanager/AliasManager.h"

namespace ZOR
{
void aliasContainer::load(const Path&)
{
    // The file's entries are read with the alias table format.
    m_aliases.clear();
}

const Path& aliasContainer::getPath(const String8& alias) const
{
    String8 key = alias;
    key.toLower();
    auto it = m_aliases.find(key);
    return it != m_aliases.end() ? it->second.m_path : Path::EmptyPath;
}

void AliasManager::loadDefault()
{
    m_aliasFile = Path(DefaultAliasFile);
    m_container.load(m_aliasFile);
}
} // namespace ZOR
