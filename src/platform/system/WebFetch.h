#pragma once

#include "core/types.h"

#include <string>

// Small blocking reads of web documents (a social page's public record, for
// example) for the main thread, over the platform's transfer transport: HTTPS
// only, peers and host names verified, a short time limit for the whole read
// and a size limit for the answer. Parts of URLs that come from outside data
// are percent-encoded with escapeComponent before they are put in a URL.

namespace ZOR
{
class String8;
class TransferTransport;

namespace WebFetch
{
// Default limits of a read.
constexpr u32 DefaultTimeoutSeconds = 5;
constexpr u32 DefaultMaxBytes = 64 * 1024;

// Every byte except the unreserved ones (letters, digits, '-', '.', '_', '~')
// becomes %XX. False (out emptied) when the text cannot be encoded.
bool escapeComponent(const char* text, String8& out);

// Reads the document at an https URL into 'body'. False, with a log line,
// for another scheme, a failed or refused connection, an answer longer than
// maxBytes or a read that takes more than timeoutSeconds.
[[nodiscard]] bool fetch(const char* url, std::string& body, u32 timeoutSeconds = DefaultTimeoutSeconds,
                         u32 maxBytes = DefaultMaxBytes);

// The transport reads go through (tests install a scripted one); null: each
// read makes a private network transport of its own.
void setTransport(TransferTransport* transport);
} // namespace WebFetch
} // namespace ZOR
