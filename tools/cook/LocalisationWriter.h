#pragma once

#include "core/types.h"

#include <initializer_list>
#include <string>
#include <vector>

struct cJSON;

// Cooking the localisation file from a readable description (JSON):
//
//   {
//     "texts": { "0": { "100": "Hello", "101": "" }, "1": { "100": "Bonjour" } },
//     "audioEntries": { "100": { "pathIndex": 0, "baseName": "line_100", "extraValue": 0 } },
//     "audioPaths": [ "sound/voice/english/intro_01.wem" ],
//     "regionMasks": [ 4294967295, 6 ]
//   }
//
// Keys of "texts" are language values (0 to 18), keys of a language and of
// "audioEntries" are text ids (0 to 4294967295). "regionMasks" gives the
// masks of languages 0, 1, ... (at most 19); the others get 0xFF, as the
// reader gives languages a file lists no mask for. Every section may be
// absent. The output is the file form the localisation manager reads
// (LocalisationManager.h), with all 19 masks.

namespace ZOR
{
namespace Cook
{
// Cooks the description text; false with error naming the first problem (a
// JSON syntax error, a key that is not a number in range, an ill-typed
// value, an unknown section). where names the description in messages.
[[nodiscard]] bool cookLocalisation(const std::string& text, const std::string& where, std::vector<u8>& bytes,
                                    std::string& error);

// The same from a parsed description; the keys of otherKeys are left to the
// caller (a level description's "path").
[[nodiscard]] bool cookLocalisation(const cJSON* root, const std::string& where,
                                    std::initializer_list<const char*> otherKeys, std::vector<u8>& bytes,
                                    std::string& error);

// Reads descriptionFile, cooks it and writes the bytes to outFile.
[[nodiscard]] bool writeLocalisation(const std::string& descriptionFile, const std::string& outFile,
                                     std::string& error);
} // namespace Cook
} // namespace ZOR
