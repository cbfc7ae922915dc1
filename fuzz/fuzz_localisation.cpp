// Reads arbitrary bytes as a localisation file. A file that reads is written
// back and read again to the same content; one that does not read leaves no
// texts, no audio and the masks of an unloaded file. Lookups never fail.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/localisation/LocalisationManager.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    static const bool ready = (String8::createThreadsData(), true);
    (void)ready;

    ArchiveMemory archive(data, static_cast<i32>(size));
    archive.setReading(true);
    Localisation_Template table;
    if (!table.serialize(archive, true))
    {
        check(table.texts.size() == 0 && table.audioEntries.size() == 0 && table.audioPaths.size() == 0);
        for (u32 mask : table.regionMasks)
            check(mask == Localisation_Template::MaskBeforeLoad);
        return 0;
    }
    check(archive.getPosition() <= archive.getLength());

    ZOR_LANGUAGE languages[Localisation_Template::LanguageCount];
    u32 count = 0;
    table.getSupportedLanguages(languages, count);
    check(count <= Localisation_Template::LanguageCount);
    for (auto it = table.texts.begin(); it != table.texts.end(); ++it)
    {
        check((*it).first < Localisation_Template::LanguageCount);
        for (auto text = (*it).second.begin(); text != (*it).second.end(); ++text)
            check(!table.getText(LocalisationId((*text).first), static_cast<ZOR_LANGUAGE>((*it).first)).isEmpty());
    }
    for (auto it = table.audioEntries.begin(); it != table.audioEntries.end(); ++it)
        (void)table.getAudioPath(LocalisationId((*it).first));

    ArchiveMemory written;
    check(table.serialize(written, true));
    written.rewindForReading();
    Localisation_Template copy;
    check(copy.serialize(written, true));
    check(written.getBytesLeft() == 0);
    check(copy.texts.size() == table.texts.size());
    check(copy.audioEntries.size() == table.audioEntries.size());
    check(copy.audioPaths.size() == table.audioPaths.size());
    for (u32 i = 0; i < Localisation_Template::LanguageCount; ++i)
        check(copy.regionMasks[i] == table.regionMasks[i]);
    return 0;
}
