#include "engine/localisation/LocalisationManager.h"

#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/localisation/SmartLocId.h"

namespace ZOR
{
void LocalisationManager::init(ZOR_LANGUAGE language, bool)
{
    m_initialized = true;
    if (static_cast<u32>(language) > static_cast<u32>(ZOR_LANGUAGE_UNKNOWN))
    {
        ZOR_LOG_ERROR("localisation: unknown language %d refused", static_cast<i32>(language));
        return;
    }
    m_currentLanguage = language;
}

String8 LocalisationManager::getText(const LocalisationId& id) const
{
    const String8* text = m_texts.getValue(id.m_id);
    return text ? *text : String8();
}

void LocalisationManager::setText(const LocalisationId& id, const String8& text)
{
    m_texts[id.m_id] = text;
}
} // namespace ZOR
