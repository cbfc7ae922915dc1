#include "cook/FxbWriter.h"

namespace ZOR::Cook
{
namespace
{
void putLE(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

void putRecords(std::string& out, const std::vector<FxbRecord>& records)
{
    putLE(out, records.size(), 4);
    for (const FxbRecord& r : records)
    {
        putLE(out, r.key, 8);
        putLE(out, r.alias, 8);
        putLE(out, r.program.size(), 8);
        out += r.program;
    }
}

void putNames(std::string& out, const std::vector<std::string>& names)
{
    putLE(out, names.size(), 4);
    for (const std::string& n : names)
    {
        putLE(out, 0, 4);
        putLE(out, n.size(), 4);
        out += n;
    }
}
} // namespace

std::string writeFxb(const FxbGroup& group)
{
    std::string out;
    putRecords(out, group.vertex);
    putRecords(out, group.pixel);
    putNames(out, group.vertexEntries);
    putNames(out, group.pixelEntries);
    putNames(out, group.defines);
    return out;
}
} // namespace ZOR::Cook
