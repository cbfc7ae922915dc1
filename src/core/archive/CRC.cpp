#include "core/archive/CRC.h"

namespace ZOR
{
namespace
{
constexpr u32 kPolynomial = 0x04C11DB7u;

struct CRCTable
{
    u32 entries[256];

    CRCTable()
    {
        for (u32 i = 0; i < 256; ++i)
        {
            u32 value = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 0x80000000u) ? (value << 1) ^ kPolynomial : (value << 1);
            entries[i] = value;
        }
    }
};
} // namespace

const u32* CRC::getTable()
{
    // A function-local static is built exactly once, even when several
    // threads ask for it first at the same time.
    static const CRCTable table;
    return table.entries;
}

u32 CRC::compute32(const u8* bytes, i32 length)
{
    if (length < 1 || !bytes)
        return 0;
    const u32* table = getTable();
    u32 crc = 0xFFFFFFFFu;
    for (i32 i = 0; i < length; ++i)
        crc = table[((crc >> 24) ^ bytes[i]) & 0xFFu] ^ (crc << 8);
    return ~crc;
}
} // namespace ZOR
