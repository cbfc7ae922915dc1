#pragma once

#include "core/container/map.h"
#include "core/string/String8.h"
#include "core/types.h"

// Localised text: the current language and the texts of the current language
// by localisation id. Start-up chooses the language; the texts are given to
// the manager line by line (setText) by whoever reads the text tables.

namespace ZOR
{
// The engine's languages (declared with the system adapter, which converts
// language names; 18 is "no language").
enum ZOR_LANGUAGE : i32;
struct LocalisationId;

class LocalisationManager
{
public:
    static constexpr i32 NO_LANGUAGE = 18;

    LocalisationManager() = default;

    // Sets the current language (18 leaves no language set; values outside
    // 0 .. 18 are refused and leave it unchanged). 'loadTexts' asks
    // for the language's texts, which load with the localisation files.
    void init(ZOR_LANGUAGE language, bool loadTexts);

    ZOR_LANGUAGE getCurrentLanguage() const { return m_currentLanguage; }
    // The text of the id in the current language; empty when it has none.
    String8 getText(const LocalisationId& id) const;
    // Sets (or replaces) the text of an id in the current language.
    void setText(const LocalisationId& id, const String8& text);
    void clearTexts() { m_texts.clear(); }
    bool isInitialized() const { return m_initialized; }

private:
    ZOR_LANGUAGE m_currentLanguage = static_cast<ZOR_LANGUAGE>(NO_LANGUAGE);
    bool m_initialized = false;
    map<u32, String8> m_texts;
};
} // namespace ZOR
