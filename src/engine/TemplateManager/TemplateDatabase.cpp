#include "engine/TemplateManager/TemplateDatabase.h"

#include "engine/singleton/Singletons.h"

namespace ZOR
{
const IRTTIObject* TemplateDatabase::requestTemplateOfClass(const Path&, ObjectRef, u32)
{
    return nullptr;
}

void TemplateDatabase::releaseTemplate(const Path&, ObjectRef) {}

bool TemplateDatabase::updateCleanUnusedTemplates()
{
    // No template is ever released while none is loaded.
    return false;
}

void TemplateDatabase::cleanUnusedTemplates()
{
    ++m_cleanCount;
}

void TemplateClientHandler::freeUsedTemplates()
{
    TemplateDatabase* database = Singletons::get().m_templateDatabase;
    if (database)
    {
        for (u32 i = 0; i < m_usedTemplates.size(); ++i)
            database->releaseTemplate(m_usedTemplates[i], ObjectRef::InvalidRef);
    }
    m_usedTemplates.clear();
}

bool PrefetchAct(const Path& path, PrefetchFactory::Params& params)
{
    if (params.m_templateClientHandler)
        params.m_templateClientHandler->addUsedTemplate(path);
    TemplateDatabase* database = Singletons::get().m_templateDatabase;
    if (!database)
        return false;
    return database->requestTemplateOfClass(path, ObjectRef::InvalidRef, classIdOf("Actor_Template")) != nullptr;
}
} // namespace ZOR
