#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/LocalisationId.h"
#include "core/string/String8.h"
#include "core/types.h"

// Localised text. The localisation file holds every text of the game per
// language, the spoken line of some texts (an audio path per text id) and
// the system regions in which each language is offered. The manager loads it
// once at start-up, chooses the language the game runs in and keeps that
// language's texts; a lookup never fails: an id without text answers a
// marker text naming it ("<INVALID>", "<MISSING:%d>", "<EMPTY:%d>").
//
// File form (big-endian, no tags, sections in this order):
//   texts:        u32 language count; per language: u32 language, u32 text
//                 count, then per text: u32 id, text (u32 length + bytes)
//   audio:        u32 entry count; per entry: u32 id, u32 path index, base
//                 name (u32 length + bytes), u32 extra value
//   audio paths:  u32 path count; that many paths (Path archive form)
//   region masks: u32 count N; N u32 masks when N is at most 19
// Languages N to 18 get the mask 0xFF; a count of 20 or more reads no mask
// and gives every language 0xFF.

namespace ZOR
{
class ArchiveMemory;
class BaseObject;
enum ZOR_LANGUAGE : i32;

struct LocText
{
    String8 text;
};

struct LocAudio
{
    u32 pathIndex = 0;  // index into audioPaths
    String8 baseName;   // replaces the file name of that path
    u32 extraValue = 0; // carried, never read
};

class Localisation_Template
{
public:
    static constexpr u32 LanguageCount = 19; // languages 0 .. 18
    static constexpr u32 MaskBeforeLoad = 0xFFFFFFFFu;
    static constexpr u32 MaskNotInFile = 0x000000FFu;

    using TextTable = map<u32, LocText>;

    Localisation_Template();

    // The text of id in language. "<INVALID>" for the invalid id (found is
    // then left as it is); "<MISSING:%d>" when the language or the id is
    // absent; "<EMPTY:%d>" for an empty text, unless the engine configuration
    // asks for the English text instead (englishFallback). The id is printed
    // as a signed decimal. context is not used.
    String8 getText(LocalisationId id, ZOR_LANGUAGE language, bool* found = nullptr,
                    const BaseObject* context = nullptr) const;
    // The path of the text's spoken line: its audio path with the entry's
    // file name; the empty path when the id has no entry or its path index is
    // out of range.
    Path getAudioPath(LocalisationId id) const;
    // The languages of the file offered in the system's region, ascending;
    // out holds LanguageCount entries.
    void getSupportedLanguages(ZOR_LANGUAGE* out, u32& count) const;
    // Empties the text table of every language but the one kept (the keys
    // stay).
    void clearMapExceptLanguage(ZOR_LANGUAGE keep);

    // Reading replaces the whole content. Counts and lengths are checked
    // against the bytes left; a damaged archive leaves the content as before
    // any loading (no texts, no audio, every mask 0xFFFFFFFF), logs and
    // answers false. Languages of 19 or more are outside the data: their
    // texts are read, dropped and logged. countedMasks selects the file form
    // of the region masks (a count, then the masks); without it the 19 masks
    // follow with no count.
    [[nodiscard]] bool serialize(ArchiveMemory& archive, bool countedMasks = true);

    // Back to the state before any loading.
    void clear();

    map<u32, TextTable> texts;
    map<u32, LocAudio> audioEntries;
    vector<Path> audioPaths;
    u32 regionMasks[LanguageCount];

private:
    [[nodiscard]] bool read(ArchiveMemory& archive, bool countedMasks);
    void write(ArchiveMemory& archive, bool countedMasks);
};

class LocalisationManager
{
public:
    static constexpr i32 NO_LANGUAGE = 18;
    // The alias of the localisation file.
    static constexpr const char* Alias = "localisation";

    LocalisationManager();

    // load(language); with keepOnlyCurrent, drops the texts of every other
    // language.
    void init(ZOR_LANGUAGE language, bool keepOnlyCurrent);
    // Loads the file named by the alias and chooses the language: the
    // requested one when the file offers it, else English, or the lowest
    // offered language when English is not offered; a request of 18 asks the
    // system adapter. Does nothing once the file path is set.
    void load(ZOR_LANGUAGE requested);
    // Reads and decodes a localisation file (under its cooked name when there
    // is a file server, as the game's data is read) into the data; false (and
    // no texts) when it cannot be opened, is empty or is damaged.
    [[nodiscard]] bool loadFromFile(const Path& path);

    // "en-US", "fr-FR" ... by language; "en-US" above 17.
    static const char* getLocaleCode(ZOR_LANGUAGE language);

    ZOR_LANGUAGE getTextLanguage() const { return m_textLanguage; }
    ZOR_LANGUAGE getSubtitleLanguage() const { return m_subtitleLanguage; }
    ZOR_LANGUAGE getVideoLanguage() const { return m_videoLanguage; }
    ZOR_LANGUAGE getCurrentLanguage() const { return m_textLanguage; }
    const Path& getLocalisationPath() const { return m_localisationPath; }

    // Sets the three languages without loading (hosts and tests that run
    // without a localisation file).
    void setLanguages(ZOR_LANGUAGE language);
    // The text of id in the text language (Localisation_Template::getText).
    String8 getText(const LocalisationId& id) const;
    void clearTexts() { localisation.texts.clear(); }
    bool isInitialized() const { return m_initialized; }

    // All data of the file; lookups go through its getText with the text
    // language.
    Localisation_Template localisation;

private:
    ZOR_LANGUAGE m_textLanguage;
    ZOR_LANGUAGE m_subtitleLanguage;
    ZOR_LANGUAGE m_videoLanguage;
    Path m_localisationPath;
    bool m_initialized = false;
};
} // namespace ZOR
