#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Text, number, compression and digest helpers shared by the SDK's services.
// Every result documented as "new" is allocated with msdk_Alloc and belongs
// to the caller.

enum msdk_ZipFormat : int32_t
{
    MSDK_ZIP_GZIP = 0,
    MSDK_ZIP_ZLIB = 1,
};

enum msdk_HashFormat : int32_t
{
    MSDK_HASH_CRC32 = 0,
    MSDK_HASH_ADLER32 = 1,
};

// The most msdk_Unzip inflates; a longer stream gives null.
constexpr unsigned int MSDK_UNZIP_MAX_OUTPUT = 8u * 1024u * 1024u;

// Writes the value in the radix (2 to 35) into the buffer; another radix
// writes the empty text.
void msdk_itoa(int value, char* buffer, int radix);
void msdk_ulltoa(unsigned long long value, char* buffer, int radix);
int msdk_atoi(const char* text);
// Decimal digits after blanks and one sign (a minus does not negate); the
// largest value on overflow.
unsigned long long msdk_atoull(const char* text);
// New NUL-terminated inflated text, or null for data not in the format or
// inflating to more than MSDK_UNZIP_MAX_OUTPUT bytes.
char* msdk_Unzip(const unsigned char* data, unsigned int length, msdk_ZipFormat format);
// CRC-32 (format 0) or Adler-32 (format 1); 0 for another format.
uint32_t msdk_Hash(const unsigned char* data, unsigned int length, msdk_HashFormat format);
// New text with every single and double quote doubled; null for null.
char* msdk_EscapeString(const char* text);
// New block of length + 1 bytes: data[i] XOR key[i mod strlen(key)], then a
// zero byte. Null for a null or empty key.
char* Xor(const char* data, unsigned int length, const char* key);
// New copy of the text; null for null.
char* allocAndCopyStr(const char* text);
// Whether a preference or parameter name suggests a secret (a token, a key,
// a password, a signature, a session, credentials, an application id):
// its value is never logged.
bool msdk_IsSecretName(const char* name);
// The value as it may be logged: "***" for a secret name's value.
const char* msdk_LoggableValue(const char* name, const char* value);
// Appends the bytes as a JSON string literal: quotes, backslashes and
// control characters escaped (\n, \r and \t by name, the others as \u00xx).
void msdk_AppendJsonString(std::string& out, const char* text, size_t length);
// New Base64 text (RFC 4648, padded).
char* b64_encode(const char* data, unsigned int length);

namespace MobileSDKAPI
{
// New text: the MD5 digest of the text as 32 lowercase hexadecimal digits;
// null for null.
char* msdk_md5(const char* text);
} // namespace MobileSDKAPI
