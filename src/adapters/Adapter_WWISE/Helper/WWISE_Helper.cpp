#include "adapters/Adapter_WWISE/Helper/WWISE_Helper.h"

#include "core/string/StringID.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "platform/shell/ShellProcess.h"

namespace ZOR
{
namespace Wwise
{
namespace
{
const char* const kLanguages[Helper::Language_Count] = {"Arabic",
                                                        "Bulgarian",
                                                        "Chinese(HK)",
                                                        "Chinese(PRC)",
                                                        "Chinese(Taiwan)",
                                                        "Czech",
                                                        "Danish",
                                                        "Dutch",
                                                        "English(Australia)",
                                                        "English(India)",
                                                        "English(UK)",
                                                        "English(US)",
                                                        "Finnish",
                                                        "French(Canada)",
                                                        "French(France)",
                                                        "German",
                                                        "Greek",
                                                        "Hebrew",
                                                        "Hungarian",
                                                        "Indonesian",
                                                        "Italian",
                                                        "Japanese",
                                                        "Korean",
                                                        "Latin",
                                                        "Norwegian",
                                                        "Polish",
                                                        "Portuguese(Brazil)",
                                                        "Portuguese(Portugal)",
                                                        "Romanian",
                                                        "Russian",
                                                        "Slovenian",
                                                        "Spanish(Mexico)",
                                                        "Spanish(Spain)",
                                                        "Spanish(US)",
                                                        "Swedish",
                                                        "Turkish",
                                                        "Ukrainian",
                                                        "Vietnamese"};

const char* const kPlatforms[Helper::Platform_Count] = {"Windows", "Mac", "iOS"};
} // namespace

const char* Helper::getWwiseLanguageName(u32 language)
{
    return language < Language_Count ? kLanguages[language] : "InvalidLanguage";
}

u32 Helper::getLanguageFromWwiseLanguageName(const char* name)
{
    const StringID id(name ? name : "");
    for (u32 i = 0; i < Language_Count; ++i)
    {
        if (StringID(kLanguages[i]) == id)
            return i;
    }
    return Language_Count;
}

const char* Helper::getWwisePlatformName(u32 platform)
{
    return platform < Platform_Count ? kPlatforms[platform] : "InvalidPlatform";
}

Helper::Language Helper::staticCast(ZOR_LANGUAGE language)
{
    switch (language)
    {
    case ZOR_LANGUAGE_FRENCH:
        return Language(14);
    case ZOR_LANGUAGE_GERMAN:
        return Language(15);
    case ZOR_LANGUAGE_SPANISH:
        return Language(32);
    case ZOR_LANGUAGE_ITALIAN:
        return Language(20);
    case ZOR_LANGUAGE_RUSSIAN:
        return Language(29);
    default:
        return Language_EnglishUS;
    }
}

ZOR_LANGUAGE Helper::staticCast(Language language)
{
    switch (u32(language))
    {
    case 2:
    case 3:
    case 4:
        return ZOR_LANGUAGE_TRADITIONALCHINESE;
    case 6:
        return ZOR_LANGUAGE_DANISH;
    case 7:
        return ZOR_LANGUAGE_DUTCH;
    case 8:
    case 9:
    case 10:
    case 11:
        return ZOR_LANGUAGE_ENGLISH;
    case 12:
        return ZOR_LANGUAGE_FINISH;
    case 13:
    case 14:
        return ZOR_LANGUAGE_FRENCH;
    case 15:
        return ZOR_LANGUAGE_GERMAN;
    case 20:
        return ZOR_LANGUAGE_ITALIAN;
    case 21:
        return ZOR_LANGUAGE_JAPANESE;
    case 22:
        return ZOR_LANGUAGE_KOREAN;
    case 24:
        return ZOR_LANGUAGE_NORWEGIAN;
    case 25:
        return ZOR_LANGUAGE_POLISH;
    case 26:
    case 27:
        return ZOR_LANGUAGE_PORTUGUESE;
    case 29:
        return ZOR_LANGUAGE_RUSSIAN;
    case 31:
    case 32:
    case 33:
        return ZOR_LANGUAGE_SPANISH;
    case 34:
        return ZOR_LANGUAGE_SWEDISH;
    default:
        return ZOR_LANGUAGE_UNKNOWN;
    }
}

const char* Helper::getMXLDataRoot()
{
    return WWISE_dataRoot;
}

const char* Helper::getMXLDownloadedDataRoot()
{
    // The system adapter of this host keeps no folder of downloaded data.
    return "";
}

const char* Helper::getTempDir()
{
    return WWISE_documentRoot;
}
} // namespace Wwise
} // namespace ZOR
