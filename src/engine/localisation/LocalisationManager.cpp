#include "engine/localisation/LocalisationManager.h"

#include "core/archive/ArchiveCount.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/File.h"
#include "core/file/FileServer.h"
#include "core/file/hwFile.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/file/FileManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"

namespace ZOR
{

namespace
{
// Smallest sizes of the file's records, to check counts against what is left.
constexpr u32 MinLanguageBytes = 8; // language, text count
constexpr u32 MinTextBytes = 8;     // id, text length
constexpr u32 MinAudioBytes = 16;   // id, path index, name length, extra value
constexpr u32 MinPathBytes = 16;    // directory length, name length, id, flags
constexpr u32 MaskBytes = 4;

bool englishFallbackEnabled()
{
    const Singletons* registry = Singletons::m_this;
    return registry && registry->m_config && registry->m_config->englishFallback;
}

const char* const s_localeCodes[ZOR_LANGUAGE_UNKNOWN] = {
    "en-US",  "fr-FR", "ja-JP", "de-DE", "es-ES", "it-IT", "ko-KR", "zh-CHT", "pt-PT",
    "zh-CHS", "pl-PL", "ru-RU", "nl-NL", "da-DK", "nb-NO", "sv-SE", "fi-FI",  "pt-BR",
};
} // namespace

// --- Localisation_Template ------------------------------------------------------

Localisation_Template::Localisation_Template()
{
    for (u32& mask : regionMasks)
        mask = MaskBeforeLoad;
}

void Localisation_Template::clear()
{
    texts.clear();
    audioEntries.clear();
    audioPaths.clear();
    for (u32& mask : regionMasks)
        mask = MaskBeforeLoad;
}

String8 Localisation_Template::getText(LocalisationId id, ZOR_LANGUAGE language, bool* found,
                                       const BaseObject* context) const
{
    (void)context;
    if (!id.isValid())
        return String8("<INVALID>");

    const TextTable* table = texts.getValue(static_cast<u32>(language));
    const LocText* text = table ? table->getValue(id.m_id) : nullptr;
    String8 answer;
    if (!text)
    {
        if (found)
            *found = false;
        answer.setTextFormat("<MISSING:%d>", static_cast<i32>(id.m_id));
        return answer;
    }
    if (!text->text.isEmpty())
    {
        if (found)
            *found = true;
        return text->text;
    }
    if (found)
        *found = false;
    if (language != ZOR_LANGUAGE_ENGLISH && englishFallbackEnabled())
        return getText(id, ZOR_LANGUAGE_ENGLISH);
    answer.setTextFormat("<EMPTY:%d>", static_cast<i32>(id.m_id));
    return answer;
}

Path Localisation_Template::getAudioPath(LocalisationId id) const
{
    const LocAudio* entry = audioEntries.getValue(id.m_id);
    if (!entry || entry->pathIndex >= audioPaths.size())
        return Path();
    return audioPaths[entry->pathIndex].copyAndChangeBasename(entry->baseName);
}

void Localisation_Template::getSupportedLanguages(ZOR_LANGUAGE* out, u32& count) const
{
    count = 0;
    const SystemAdapter* system = SystemAdapter::getptr();
    const i32 region = system ? system->getSystemRegion() : 0;
    const u32 selector = region == 0 ? 0xFFFFFFFFu : (region > 0 && region < 32 ? 1u << region : 0u);
    for (auto it = texts.begin(); it != texts.end() && count < LanguageCount; ++it)
    {
        const u32 language = (*it).first;
        if (language < LanguageCount && (regionMasks[language] & selector) != 0)
            out[count++] = static_cast<ZOR_LANGUAGE>(language);
    }
}

void Localisation_Template::clearMapExceptLanguage(ZOR_LANGUAGE keep)
{
    for (auto it = texts.begin(); it != texts.end(); ++it)
    {
        if ((*it).first != static_cast<u32>(keep))
            (*it).second.clear();
    }
}

bool Localisation_Template::serialize(ArchiveMemory& archive, bool countedMasks)
{
    if (!archive.isReading())
    {
        write(archive, countedMasks);
        return !archive.hasFailed();
    }
    if (read(archive, countedMasks))
        return true;
    ZOR_LOG_ERROR("localisation: damaged data (stopped at byte %d of %d): no texts kept", archive.getPosition(),
                  archive.getLength());
    archive.setFailed("localisation data damaged");
    clear();
    return false;
}

void Localisation_Template::write(ArchiveMemory& archive, bool countedMasks)
{
    u32 languageCount = texts.size();
    archive.serialize(languageCount);
    for (auto it = texts.begin(); it != texts.end(); ++it)
    {
        u32 language = (*it).first;
        u32 textCount = (*it).second.size();
        archive.serialize(language);
        archive.serialize(textCount);
        for (auto text = (*it).second.begin(); text != (*it).second.end(); ++text)
        {
            u32 id = (*text).first;
            archive.serialize(id);
            if (!(*text).second.text.serialize(archive))
                return;
        }
    }

    u32 audioCount = audioEntries.size();
    archive.serialize(audioCount);
    for (auto it = audioEntries.begin(); it != audioEntries.end(); ++it)
    {
        u32 id = (*it).first;
        LocAudio& entry = (*it).second;
        archive.serialize(id);
        archive.serialize(entry.pathIndex);
        if (!entry.baseName.serialize(archive))
            return;
        archive.serialize(entry.extraValue);
    }

    u32 pathCount = audioPaths.size();
    archive.serialize(pathCount);
    for (u32 i = 0; i < pathCount; ++i)
        if (!audioPaths[i].serialize(archive))
            return;

    if (countedMasks)
    {
        u32 maskCount = LanguageCount;
        archive.serialize(maskCount);
    }
    for (u32& mask : regionMasks)
        archive.serialize(mask);
}

bool Localisation_Template::read(ArchiveMemory& archive, bool countedMasks)
{
    texts.clear();
    const u32 languageCount = readRecordCount(archive, MinLanguageBytes, "localisation", "languages");
    if (archive.hasFailed())
        return false;
    TextTable dropped;
    for (u32 l = 0; l < languageCount; ++l)
    {
        u32 language = 0;
        archive.serialize(language);
        const u32 textCount = readRecordCount(archive, MinTextBytes, "localisation", "texts");
        if (archive.hasFailed())
            return false;
        // The region masks have one entry per language 0 .. 18: a language
        // beyond them cannot be offered, so its texts are read and dropped.
        const bool kept = language < LanguageCount;
        if (!kept)
            ZOR_LOG_WARNING("localisation: language %u is outside 0..%u: its %u texts are skipped", language,
                            LanguageCount - 1, textCount);
        TextTable& table = kept ? texts[language] : dropped;
        // A language given twice keeps the table read last.
        table.clear();
        for (u32 t = 0; t < textCount; ++t)
        {
            u32 id = 0;
            archive.serialize(id);
            LocText text;
            if (archive.hasFailed() || !text.text.serialize(archive))
                return false;
            if (kept)
                table[id] = text;
        }
    }

    audioEntries.clear();
    const u32 audioCount = readRecordCount(archive, MinAudioBytes, "localisation", "audio entries");
    if (archive.hasFailed())
        return false;
    for (u32 i = 0; i < audioCount; ++i)
    {
        u32 id = 0;
        LocAudio entry;
        archive.serialize(id);
        archive.serialize(entry.pathIndex);
        if (archive.hasFailed() || !entry.baseName.serialize(archive))
            return false;
        archive.serialize(entry.extraValue);
        audioEntries[id] = entry;
    }

    audioPaths.clear();
    const u32 pathCount = readRecordCount(archive, MinPathBytes, "localisation", "audio paths");
    if (archive.hasFailed())
        return false;
    if (!audioPaths.resize(pathCount))
    {
        archive.setFailed("localisation: %u audio paths cannot be allocated", pathCount);
        return false;
    }
    for (u32 i = 0; i < pathCount; ++i)
    {
        if (!audioPaths[i].serialize(archive))
            return false;
    }

    u32 maskCount = LanguageCount;
    if (countedMasks)
    {
        archive.serialize(maskCount);
        if (archive.hasFailed())
            return false;
    }
    for (u32& mask : regionMasks)
        mask = MaskNotInFile;
    if (maskCount <= LanguageCount)
    {
        checkRecordCount(archive, maskCount, MaskBytes, "localisation", "region masks");
        if (archive.hasFailed())
            return false;
        for (u32 i = 0; i < maskCount; ++i)
            archive.serialize(regionMasks[i]);
    }
    return !archive.hasFailed();
}

// --- LocalisationManager ----------------------------------------------------------

LocalisationManager::LocalisationManager()
    : m_textLanguage(ZOR_LANGUAGE_UNKNOWN), m_subtitleLanguage(ZOR_LANGUAGE_UNKNOWN),
      m_videoLanguage(ZOR_LANGUAGE_UNKNOWN)
{
}

void LocalisationManager::init(ZOR_LANGUAGE language, bool keepOnlyCurrent)
{
    m_initialized = true;
    load(language);
    if (keepOnlyCurrent)
        localisation.clearMapExceptLanguage(m_textLanguage);
}

void LocalisationManager::load(ZOR_LANGUAGE requested)
{
    if (!m_localisationPath.isEmpty())
        return;
    if (const AliasManager* aliases = AliasManager::getptr())
        m_localisationPath = aliases->getContainer().getPath(String8(Alias));

    localisation.clear();
    // A file that cannot be taken leaves no texts.
    if (!m_localisationPath.isEmpty())
        static_cast<void>(loadFromFile(m_localisationPath));

    ZOR_LANGUAGE supported[Localisation_Template::LanguageCount];
    u32 count = 0;
    localisation.getSupportedLanguages(supported, count);

    ZOR_LANGUAGE fallback = ZOR_LANGUAGE_ENGLISH;
    if (count != 0 && SystemAdapter::filterSupportedLanguages(ZOR_LANGUAGE_ENGLISH, supported, count,
                                                              ZOR_LANGUAGE_UNKNOWN) == ZOR_LANGUAGE_UNKNOWN)
        fallback = supported[0];

    ZOR_LANGUAGE chosen;
    if (requested == ZOR_LANGUAGE_UNKNOWN)
    {
        const SystemAdapter* system = SystemAdapter::getptr();
        chosen = system ? system->getSystemLanguage(supported, count, fallback) : fallback;
    }
    else
        chosen = SystemAdapter::filterSupportedLanguages(requested, supported, count, fallback);
    setLanguages(chosen);
}

bool LocalisationManager::loadFromFile(const Path& path)
{
    // Read, like every file of the game's data, under its cooked name.
    File* file = openFileForReading(FileServer::getPathNameByContext(path));
    // A file that cannot be opened leaves the texts missing: their markers
    // show it on screen.
    if (!file)
        return false;
    const u64 length = file->getLength();
    if (length == 0)
    {
        closeFileForReading(file);
        return false;
    }
    u8* buffer = nullptr;
    bool ok = length <= 0x7FFFFFFFu;
    if (ok)
    {
        buffer = static_cast<u8*>(Memory::mallocCategory(length, MemoryId::mId_FileBuffer));
        ok = buffer && file->read(buffer, static_cast<u32>(length));
    }
    closeFileForReading(file);
    // Nor does one that cannot be read whole: the markers show that too.
    if (!ok)
    {
        Memory::free(buffer);
        localisation.clear();
        return false;
    }
    ArchiveMemory archive(buffer, static_cast<i32>(length));
    Memory::free(buffer);
    archive.setReading(true);
    return localisation.serialize(archive, true);
}

const char* LocalisationManager::getLocaleCode(ZOR_LANGUAGE language)
{
    const u32 index = static_cast<u32>(language);
    return index < static_cast<u32>(ZOR_LANGUAGE_UNKNOWN) ? s_localeCodes[index] : s_localeCodes[0];
}

void LocalisationManager::setLanguages(ZOR_LANGUAGE language)
{
    m_textLanguage = language;
    m_subtitleLanguage = language;
    m_videoLanguage = language;
}

String8 LocalisationManager::getText(const LocalisationId& id) const
{
    return localisation.getText(id, m_textLanguage);
}
} // namespace ZOR
