#pragma once

#include "core/types.h"

// Language and platform tables of the sound adapter, and its folders.

namespace ZOR
{
enum ZOR_LANGUAGE : i32;

namespace Wwise
{
namespace Helper
{
// The sound engine's 38 language names, 0 "Arabic" to 37 "Vietnamese".
enum Language : u32
{
    Language_EnglishUS = 11,
    Language_Count = 38,
};
enum Platform : u32
{
    Platform_iOS = 2,
    Platform_Count = 3,
};
// "InvalidLanguage" above 37.
const char* getWwiseLanguageName(u32 language);
// Index of a sound-engine language name, Language_Count when unknown.
u32 getLanguageFromWwiseLanguageName(const char* name);
// "InvalidPlatform" out of range.
const char* getWwisePlatformName(u32 platform);
// Game language to sound language: six voiced languages, English (US) else.
Language staticCast(ZOR_LANGUAGE language);
// Sound language to game language, unknown for the unvoiced ones.
ZOR_LANGUAGE staticCast(Language language);
const char* getMXLDataRoot();
const char* getMXLDownloadedDataRoot();
const char* getTempDir();
} // namespace Helper
} // namespace Wwise
} // namespace ZOR
