#include "common/SDKUtils.h"

#include "common/SDKLog.h"
#include "common/SDKMemory.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
const char s_sdkUtilsDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

void sdkUtilsReverse(char* text, size_t length)
{
    for (size_t i = 0; i < length / 2; ++i)
    {
        const char c = text[i];
        text[i] = text[length - 1 - i];
        text[length - 1 - i] = c;
    }
}
} // namespace

void msdk_itoa(int value, char* buffer, int radix)
{
    if (buffer == nullptr)
        return;
    if (radix < 2 || radix > 35)
    {
        buffer[0] = 0;
        return;
    }
    // The magnitude in unsigned arithmetic, so that the smallest int works too.
    unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    size_t length = 0;
    do
    {
        buffer[length++] = s_sdkUtilsDigits[magnitude % static_cast<unsigned int>(radix)];
        magnitude /= static_cast<unsigned int>(radix);
    } while (magnitude != 0);
    if (value < 0)
        buffer[length++] = '-';
    buffer[length] = 0;
    sdkUtilsReverse(buffer, length);
}

void msdk_ulltoa(unsigned long long value, char* buffer, int radix)
{
    if (buffer == nullptr)
        return;
    if (radix < 2 || radix > 35)
    {
        buffer[0] = 0;
        return;
    }
    size_t length = 0;
    do
    {
        buffer[length++] = s_sdkUtilsDigits[value % static_cast<unsigned long long>(radix)];
        value /= static_cast<unsigned long long>(radix);
    } while (value != 0);
    buffer[length] = 0;
    sdkUtilsReverse(buffer, length);
}

int msdk_atoi(const char* text)
{
    return text ? std::atoi(text) : 0;
}

unsigned long long msdk_atoull(const char* text)
{
    if (text == nullptr)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '+' || *text == '-')
        ++text;
    unsigned long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
    {
        const unsigned digit = static_cast<unsigned>(*text - '0');
        if (value > (~0ULL - digit) / 10)
            return ~0ULL;
        value = value * 10 + digit;
    }
    return value;
}

char* msdk_Unzip(const unsigned char* data, unsigned int length, msdk_ZipFormat format)
{
    if (data == nullptr)
        return nullptr;
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (inflateInit2(&stream, format == MSDK_ZIP_GZIP ? 31 : 15) != Z_OK)
        return nullptr;
    stream.next_in = const_cast<unsigned char*>(data);
    stream.avail_in = length;
    const unsigned int chunk = 16384;
    unsigned char* out = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    int result = Z_OK;
    bool failed = false;
    do
    {
        if (size + chunk > MSDK_UNZIP_MAX_OUTPUT + chunk)
        {
            Common_Log(MSDK_LOG_ERROR, "[Unzip] inflated data is larger than %u bytes", MSDK_UNZIP_MAX_OUTPUT);
            failed = true;
            break;
        }
        if (size + chunk > capacity)
        {
            // Grown by doubling, so that a large answer is not copied once per chunk.
            const size_t wanted = capacity * 2 > size + chunk ? capacity * 2 : size + chunk;
            unsigned char* grown = static_cast<unsigned char*>(msdk_Realloc(out, wanted));
            if (grown == nullptr)
            {
                failed = true;
                break;
            }
            out = grown;
            capacity = wanted;
        }
        stream.next_out = out + size;
        stream.avail_out = chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR ||
            (result == Z_BUF_ERROR && stream.avail_out != 0))
        {
            failed = true;
            break;
        }
        size += chunk - stream.avail_out;
    } while (result != Z_STREAM_END && stream.avail_out == 0);
    inflateEnd(&stream);
    // A stream cut short (no end marker) is no answer either.
    if (!failed && result != Z_STREAM_END)
        failed = true;
    if (!failed && size > MSDK_UNZIP_MAX_OUTPUT)
    {
        Common_Log(MSDK_LOG_ERROR, "[Unzip] inflated data is larger than %u bytes", MSDK_UNZIP_MAX_OUTPUT);
        failed = true;
    }
    if (failed)
    {
        msdk_Free(out);
        return nullptr;
    }
    char* text = static_cast<char*>(msdk_Realloc(out, size + 1));
    if (text == nullptr)
    {
        msdk_Free(out);
        return nullptr;
    }
    text[size] = 0;
    return text;
}

uint32_t msdk_Hash(const unsigned char* data, unsigned int length, msdk_HashFormat format)
{
    if (data == nullptr && length != 0)
        return 0;
    if (format == MSDK_HASH_CRC32)
        return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, length));
    if (format == MSDK_HASH_ADLER32)
        return static_cast<uint32_t>(adler32(adler32(0L, Z_NULL, 0), data, length));
    return 0;
}

char* msdk_EscapeString(const char* text)
{
    if (text == nullptr)
        return nullptr;
    size_t quotes = 0;
    for (const char* c = text; *c; ++c)
        quotes += (*c == '\'' || *c == '"') ? 1 : 0;
    const size_t length = std::strlen(text);
    char* out = static_cast<char*>(msdk_Alloc(length + quotes + 1));
    if (out == nullptr)
        return nullptr;
    size_t o = 0;
    for (const char* c = text; *c; ++c)
    {
        out[o++] = *c;
        if (*c == '\'' || *c == '"')
            out[o++] = *c;
    }
    out[o] = 0;
    return out;
}

char* Xor(const char* data, unsigned int length, const char* key)
{
    if (key == nullptr || key[0] == 0 || (data == nullptr && length != 0))
        return nullptr;
    const size_t keyLength = std::strlen(key);
    char* out = static_cast<char*>(msdk_Alloc(static_cast<size_t>(length) + 1));
    if (out == nullptr)
        return nullptr;
    for (unsigned int i = 0; i < length; ++i)
        out[i] = static_cast<char>(data[i] ^ key[i % keyLength]);
    out[length] = 0;
    return out;
}

char* allocAndCopyStr(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* out = static_cast<char*>(msdk_Alloc(length + 1));
    if (out != nullptr)
        std::memcpy(out, text, length + 1);
    return out;
}

bool msdk_IsSecretName(const char* name)
{
    if (name == nullptr)
        return false;
    std::string lower;
    for (const char* c = name; *c; ++c)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    static const char* const s_secrets[] = {"token",   "key",  "secret",     "pass",   "sig",
                                            "session", "auth", "credential", "app id", "appid"};
    for (const char* secret : s_secrets)
    {
        if (lower.find(secret) != std::string::npos)
            return true;
    }
    return false;
}

const char* msdk_LoggableValue(const char* name, const char* value)
{
    if (msdk_IsSecretName(name))
        return "***";
    return value ? value : "(null)";
}

char* b64_encode(const char* data, unsigned int length)
{
    if (data == nullptr && length != 0)
        return nullptr;
    const size_t size = 4 * ((static_cast<size_t>(length) + 2) / 3) + 1;
    char* out = static_cast<char*>(msdk_Alloc(size));
    if (out == nullptr)
        return nullptr;
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out), reinterpret_cast<const unsigned char*>(data),
                    static_cast<int>(length));
    return out;
}

void msdk_AppendJsonString(std::string& out, const char* text, size_t length)
{
    out += '"';
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        switch (byte)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20)
            {
                char escape[8];
                std::snprintf(escape, sizeof(escape), "\\u%04x", byte);
                out += escape;
            }
            else
                out += static_cast<char>(byte);
        }
    }
    out += '"';
}

namespace MobileSDKAPI
{
char* msdk_md5(const char* text)
{
    if (text == nullptr)
        return nullptr;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(text, std::strlen(text), digest, &digestLength, EVP_md5(), nullptr) != 1 || digestLength != 16)
        return nullptr;
    char* out = static_cast<char*>(msdk_Alloc(33));
    if (out == nullptr)
        return nullptr;
    for (unsigned int i = 0; i < 16; ++i)
        std::snprintf(out + 2 * i, 3, "%02x", digest[i]);
    return out;
}
} // namespace MobileSDKAPI
