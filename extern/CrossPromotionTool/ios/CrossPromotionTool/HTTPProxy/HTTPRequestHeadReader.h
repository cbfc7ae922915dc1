#pragma once

#include "ProxyHttpRequest.h"
#include "core/types.h"

#include <string>

// Collects a request head from a connection's bytes as they come and checks
// it before anything of it is used: "METHOD target HTTP/1.x", header lines,
// an empty line, every line ended by CR LF. Refused, with the status to
// answer:
// - 400: a NUL, a bare CR or a bare LF anywhere in the head; a request line
//   that is not three parts; a method that is no upper-case word; a target
//   that is neither a path nor an http(s) address, or holds a control
//   character; a version other than HTTP/1.0 and HTTP/1.1; a header line
//   without a name or colon, folded onto the line before, or with a control
//   character in its value; a Content-Length that is not decimal digits, or
//   two that disagree;
// - 405: a method the news pages do not use (they use GET, HEAD and POST);
// - 431: a head longer than kMaxHeadBytes, or more than kMaxHeaderFields
//   header lines;
// - 501: a Transfer-Encoding (request bodies come with a Content-Length).

namespace ZOR
{
// A request as it came in: method, absolute URL, header fields, the length
// its Content-Length declares (0 without one) and the bytes that came after
// the head (which may hold more than the declared body).
struct HTTPRequestHead
{
    std::string method;
    std::string url;
    HTTPHeaderList headerFields;
    u64 contentLength = 0;
    std::string body;
};

class HTTPRequestHeadReader
{
public:
    enum class Result
    {
        NeedMore,
        Complete,
        Refused,
    };

    static constexpr size_t kMaxHeadBytes = 64 * 1024;
    static constexpr size_t kMaxHeaderFields = 100;

    // Whether the proxy answers the method (GET, HEAD, POST).
    static bool isAcceptedMethod(const std::string& method);

    // Takes the next bytes. Once Complete or Refused, further bytes are
    // ignored.
    Result feed(const char* bytes, size_t length);
    Result getResult() const { return m_result; }
    // The status a refused head is answered with, and why (for the log).
    i32 getRefusalStatus() const { return m_status; }
    const char* getRefusalReason() const { return m_reason; }
    // The request of a complete head (URLs of a path target are made
    // absolute with the proxy's own address).
    HTTPRequestHead& getRequest() { return m_request; }

private:
    Result refuse(i32 status, const char* reason);
    [[nodiscard]] Result parse(size_t headLength);

    std::string m_bytes;
    size_t m_scanned = 0;
    Result m_result = Result::NeedMore;
    i32 m_status = 0;
    const char* m_reason = "";
    HTTPRequestHead m_request;
};
} // namespace ZOR
