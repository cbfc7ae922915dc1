#include "HTTPRequestHeadReader.h"

#include "ContentParser.h"

#include <cstring>

namespace ZOR
{
namespace
{
bool headReaderIsTokenChar(char c)
{
    static const char* const symbols = "!#$%&'*+-.^_`|~";
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c != 0 && std::strchr(symbols, c) != nullptr);
}

bool headReaderIsControl(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

bool headReaderIEquals(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string headReaderTrim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}
} // namespace

bool HTTPRequestHeadReader::isAcceptedMethod(const std::string& method)
{
    return method == "GET" || method == "HEAD" || method == "POST";
}

HTTPRequestHeadReader::Result HTTPRequestHeadReader::refuse(i32 status, const char* reason)
{
    m_status = status;
    m_reason = reason;
    m_result = Result::Refused;
    m_bytes.clear();
    m_request = HTTPRequestHead();
    return m_result;
}

HTTPRequestHeadReader::Result HTTPRequestHeadReader::feed(const char* bytes, size_t length)
{
    if (m_result != Result::NeedMore)
        return m_result;
    m_bytes.append(bytes, length);
    // Only the new bytes are looked at: a client sending one byte at a time
    // costs no more than one sending the head at once.
    for (; m_scanned < m_bytes.size(); ++m_scanned)
    {
        const char c = m_bytes[m_scanned];
        const char before = m_scanned > 0 ? m_bytes[m_scanned - 1] : '\0';
        if (c == '\0')
            return refuse(400, "a NUL in the head");
        if (before == '\r' && c != '\n')
            return refuse(400, "a bare CR in the head");
        if (c != '\n')
            continue;
        if (before != '\r')
            return refuse(400, "a bare LF in the head");
        if (m_scanned >= 3 && m_bytes.compare(m_scanned - 3, 4, "\r\n\r\n") == 0)
        {
            const size_t headLength = m_scanned + 1;
            if (headLength > kMaxHeadBytes)
                return refuse(431, "the head is too large");
            return parse(headLength);
        }
    }
    if (m_bytes.size() > kMaxHeadBytes)
        return refuse(431, "the head is too large");
    return m_result;
}

HTTPRequestHeadReader::Result HTTPRequestHeadReader::parse(size_t headLength)
{
    HTTPRequestHead request;
    // The request line.
    const size_t lineEnd = m_bytes.find("\r\n");
    const std::string line = m_bytes.substr(0, lineEnd);
    const size_t first = line.find(' ');
    const size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    if (first == std::string::npos || first == 0 || second == std::string::npos ||
        line.find(' ', second + 1) != std::string::npos)
        return refuse(400, "the request line is not three parts");
    request.method = line.substr(0, first);
    for (char c : request.method)
        if (c < 'A' || c > 'Z')
            return refuse(400, "the method is not an upper-case word");
    const std::string target = line.substr(first + 1, second - first - 1);
    const std::string version = line.substr(second + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return refuse(400, "not an HTTP/1 request");
    if (target.empty())
        return refuse(400, "no target");
    for (char c : target)
        if (headReaderIsControl(c))
            return refuse(400, "a control character in the target");
    if (target[0] == '/')
        request.url = "http://127.0.0.1:" + std::to_string(kHTTPServerPort.load()) + target;
    else if (target.compare(0, 7, "http://") == 0 || target.compare(0, 8, "https://") == 0)
        request.url = target;
    else
        return refuse(400, "the target is neither a path nor an address");

    // The header lines, up to the empty line that ends the head.
    bool haveLength = false;
    size_t at = lineEnd + 2;
    while (at + 2 < headLength)
    {
        const size_t end = m_bytes.find("\r\n", at);
        const std::string field = m_bytes.substr(at, end - at);
        at = end + 2;
        if (request.headerFields.size() >= kMaxHeaderFields)
            return refuse(431, "too many header lines");
        const size_t colon = field.find(':');
        if (colon == std::string::npos || colon == 0)
            return refuse(400, "a header line without a name");
        for (size_t k = 0; k < colon; ++k)
            if (!headReaderIsTokenChar(field[k]))
                return refuse(400, "a header name that is no token (or a folded line)");
        const std::string name = field.substr(0, colon);
        const std::string value = headReaderTrim(field.substr(colon + 1));
        for (char c : value)
            if (headReaderIsControl(c) && c != '\t')
                return refuse(400, "a control character in a header value");
        if (headReaderIEquals(name, "Content-Length"))
        {
            // Decimal digits only: a length read as "0x" hexadecimal or
            // leading-zero octal would frame the body differently from the
            // origin and any other hop, which lets a request be smuggled.
            if (value.empty() || value.size() > 19)
                return refuse(400, "a Content-Length that is not decimal digits");
            u64 length = 0;
            for (char c : value)
            {
                if (c < '0' || c > '9')
                    return refuse(400, "a Content-Length that is not decimal digits");
                length = length * 10 + static_cast<u64>(c - '0');
            }
            if (haveLength && length != request.contentLength)
                return refuse(400, "two Content-Lengths that disagree");
            haveLength = true;
            request.contentLength = length;
        }
        else if (headReaderIEquals(name, "Transfer-Encoding"))
            return refuse(501, "a Transfer-Encoding in the request");
        request.headerFields.emplace_back(name, value);
    }
    if (!isAcceptedMethod(request.method))
        return refuse(405, "a method the proxy does not answer");
    request.body = m_bytes.substr(headLength);
    m_request = std::move(request);
    m_bytes.clear();
    m_result = Result::Complete;
    return m_result;
}
} // namespace ZOR
