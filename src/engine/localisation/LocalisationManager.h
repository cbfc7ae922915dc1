#pragma once

#include "core/types.h"

// Localised text: the current language and, later, the text tables loaded for
// it. Start-up chooses the language; the text tables come with the
// localisation files.

namespace ZOR
{
// The engine's languages (declared with the system adapter, which converts
// language names; 18 is "no language").
enum ZOR_LANGUAGE : i32;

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
    bool isInitialized() const { return m_initialized; }

private:
    ZOR_LANGUAGE m_currentLanguage = static_cast<ZOR_LANGUAGE>(NO_LANGUAGE);
    bool m_initialized = false;
};
} // namespace ZOR
