#include "cook/SoundPackageWriter.h"

#include <algorithm>
#include <cstdio>

namespace ZOR
{
namespace Cook
{
namespace
{
void put32(std::vector<u8>& out, u32 value)
{
    for (u32 i = 0; i < 4; ++i)
        out.push_back(u8(value >> (8 * i)));
}

void set32(std::vector<u8>& out, size_t at, u32 value)
{
    for (u32 i = 0; i < 4; ++i)
        out[at + i] = u8(value >> (8 * i));
}

struct Placed
{
    const SoundPackageFile* file = nullptr;
    u32 startBlock = 0;
};

std::vector<const SoundPackageFile*> sorted(const std::vector<SoundPackageFile>& files)
{
    std::vector<const SoundPackageFile*> order;
    for (const SoundPackageFile& file : files)
        order.push_back(&file);
    std::sort(order.begin(), order.end(),
              [](const SoundPackageFile* a, const SoundPackageFile* b)
              { return a->id != b->id ? a->id < b->id : a->language < b->language; });
    return order;
}

bool checkTable(const std::vector<const SoundPackageFile*>& files, bool wide, const char* what, std::string& error)
{
    for (size_t i = 0; i < files.size(); ++i)
    {
        if (!wide && files[i]->id > 0xFFFFFFFFull)
        {
            error = std::string(what) + " table: id does not fit in 32 bits";
            return false;
        }
        if (i && files[i]->id == files[i - 1]->id && files[i]->language == files[i - 1]->language)
        {
            error = std::string(what) + " table: two files share an id and language";
            return false;
        }
    }
    return true;
}
} // namespace

std::vector<u8> writeSoundPackage(const SoundPackage& package, std::string& error)
{
    std::vector<u8> out;
    if (package.blockSize == 0)
    {
        error = "block size 0";
        return out;
    }
    const auto banks = sorted(package.banks);
    const auto streams = sorted(package.streams);
    const auto externals = sorted(package.externals);
    if (!checkTable(banks, false, "bank", error) || !checkTable(streams, false, "stream", error) ||
        !checkTable(externals, true, "external", error))
        return out;

    // Language map: count, pairs, names (lower case, sorted), padded to 4.
    std::vector<SoundPackageLanguage> languages = package.languages;
    for (SoundPackageLanguage& language : languages)
        std::transform(language.name.begin(), language.name.end(), language.name.begin(),
                       [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    std::sort(languages.begin(), languages.end(),
              [](const SoundPackageLanguage& a, const SoundPackageLanguage& b) { return a.name < b.name; });
    std::vector<u8> map;
    if (!languages.empty())
    {
        put32(map, u32(languages.size()));
        u32 offset = u32(4 + languages.size() * 8);
        for (const SoundPackageLanguage& language : languages)
        {
            put32(map, offset);
            put32(map, language.id);
            offset += u32(language.name.size() + 1);
        }
        for (const SoundPackageLanguage& language : languages)
        {
            map.insert(map.end(), language.name.begin(), language.name.end());
            map.push_back(0);
        }
        while (map.size() % 4)
            map.push_back(0);
    }
    auto tableSize = [](size_t count, u32 entry) { return count ? u32(4 + count * entry) : 0u; };
    const u32 bankSize = tableSize(banks.size(), 20);
    const u32 streamSize = tableSize(streams.size(), 20);
    const u32 externalSize = tableSize(externals.size(), 24);
    const u32 headerBlock = 28 + u32(map.size()) + bankSize + streamSize + externalSize;

    // File data after the header, each file on a block boundary, in table
    // order (banks, streams, externals).
    std::vector<Placed> placed;
    u64 cursor = (u64(headerBlock) + package.blockSize - 1) / package.blockSize * package.blockSize;
    for (const auto* table : {&banks, &streams, &externals})
    {
        for (const SoundPackageFile* file : *table)
        {
            placed.push_back(Placed{file, u32(cursor / package.blockSize)});
            cursor += (file->data.size() + package.blockSize - 1) / package.blockSize * package.blockSize;
        }
    }

    put32(out, 0x4B504B41);
    put32(out, headerBlock - 8);
    put32(out, 1);
    put32(out, u32(map.size()));
    put32(out, bankSize);
    put32(out, streamSize);
    put32(out, externalSize);
    out.insert(out.end(), map.begin(), map.end());
    size_t index = 0;
    for (const auto* table : {&banks, &streams, &externals})
    {
        const bool wide = table == &externals;
        if (table->empty())
            continue;
        put32(out, u32(table->size()));
        for (size_t i = 0; i < table->size(); ++i, ++index)
        {
            const Placed& entry = placed[index];
            put32(out, u32(entry.file->id));
            if (wide)
                put32(out, u32(entry.file->id >> 32));
            put32(out, package.blockSize);
            put32(out, u32(entry.file->data.size()));
            put32(out, entry.startBlock);
            put32(out, entry.file->language);
        }
    }
    for (const Placed& entry : placed)
    {
        out.resize(size_t(u64(entry.startBlock) * package.blockSize), 0);
        out.insert(out.end(), entry.file->data.begin(), entry.file->data.end());
    }
    set32(out, 4, headerBlock - 8);
    return out;
}

bool writeSoundPackageFile(const SoundPackage& package, const std::string& path, std::string& error)
{
    const std::vector<u8> bytes = writeSoundPackage(package, error);
    if (bytes.empty())
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        error = "cannot write " + path;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
} // namespace Cook
} // namespace ZOR
