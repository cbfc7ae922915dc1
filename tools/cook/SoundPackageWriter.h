#pragma once

#include "core/types.h"

#include <string>
#include <vector>

// Writes sound file packages (".pck"): the "AKPK" header with its language
// map and its bank, streamed-file and external-file tables (little-endian,
// tables sorted by id then language, language names lower-cased and sorted),
// followed by the files, each starting on a block boundary.

namespace ZOR
{
namespace Cook
{
struct SoundPackageFile
{
    u64 id = 0;       // 32 bits for banks and streamed files
    u32 language = 0; // 0: not language-specific
    std::vector<u8> data;
};

struct SoundPackageLanguage
{
    std::string name;
    u32 id = 0;
};

struct SoundPackage
{
    u32 blockSize = 16;
    std::vector<SoundPackageLanguage> languages;
    std::vector<SoundPackageFile> banks;
    std::vector<SoundPackageFile> streams;
    std::vector<SoundPackageFile> externals;
};

// The package's bytes; empty with error set when the block size is 0, an
// id of a 32-bit table does not fit in 32 bits or two entries share an id
// and language.
std::vector<u8> writeSoundPackage(const SoundPackage& package, std::string& error);
[[nodiscard]] bool writeSoundPackageFile(const SoundPackage& package, const std::string& path, std::string& error);
} // namespace Cook
} // namespace ZOR
