// Reads arbitrary bytes as what the caching proxy takes from outside: a
// client's request head and body (whole, and again cut in pieces at places
// taken from the bytes) and the lines of an origin's answer head. A complete
// request head holds an accepted method, an http address, and header fields
// free of line ends and NULs, whatever way its bytes arrived; a body never
// takes more than its declared length; an answer line read as a field has a
// token for a name and a value without control characters other than tabs,
// and a status line a status from 100 to 599.
#include "FuzzSupport.h"
#include "HTTPRequestHeadReader.h"
#include "ProxyHttpRequest.h"
#include "ProxyRequestResponseHandler.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

using namespace ZOR;
using Fuzz::check;

namespace
{
bool fuzzProxyHasLineBreakOrNul(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

void fuzzProxyCheckRequest(const HTTPRequestHead& request)
{
    check(HTTPRequestHeadReader::isAcceptedMethod(request.method));
    check(request.url.compare(0, 7, "http://") == 0 || request.url.compare(0, 8, "https://") == 0);
    check(!fuzzProxyHasLineBreakOrNul(request.url) && request.url.find(' ') == std::string::npos);
    for (const auto& field : request.headerFields)
    {
        check(!field.first.empty() && field.first.find_first_of(" \t:") == std::string::npos);
        check(!fuzzProxyHasLineBreakOrNul(field.first) && !fuzzProxyHasLineBreakOrNul(field.second));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::quietLog();
    const char* bytes = reinterpret_cast<const char*>(data);

    // The head in one piece, then in pieces whose lengths come from the
    // bytes themselves: both reads end alike.
    HTTPRequestHeadReader whole;
    const HTTPRequestHeadReader::Result result = whole.feed(bytes, size);
    HTTPRequestHeadReader pieces;
    size_t at = 0;
    for (size_t step = 0; at < size; ++step)
    {
        const size_t length = std::min<size_t>(size - at, 1 + static_cast<unsigned char>(bytes[step % size]) % 7);
        pieces.feed(bytes + at, length);
        at += length;
    }
    check(pieces.getResult() == result);
    if (result == HTTPRequestHeadReader::Result::Refused)
    {
        const i32 status = whole.getRefusalStatus();
        check(status == 400 || status == 405 || status == 431 || status == 501);
    }
    if (result == HTTPRequestHeadReader::Result::Complete)
    {
        HTTPRequestHead& request = whole.getRequest();
        fuzzProxyCheckRequest(request);
        check(request.method == pieces.getRequest().method && request.url == pieces.getRequest().url);
        check(request.headerFields == pieces.getRequest().headerFields);
        // The body: exactly the declared bytes, taken in two pieces.
        std::string body;
        const u64 declared = std::min<u64>(request.contentLength, ProxyRequestResponseHandler::kMaxRequestBodyBytes);
        const size_t half = request.body.size() / 2;
        size_t beyond = ProxyRequestResponseHandler::takeBodyBytes(body, declared, request.body.data(), half);
        beyond += ProxyRequestResponseHandler::takeBodyBytes(body, declared, request.body.data() + half,
                                                             request.body.size() - half);
        check(body.size() == std::min<u64>(declared, request.body.size()));
        check(body.size() + beyond == request.body.size());
        check(request.body.compare(0, body.size(), body) == 0);
    }

    // The answer head, line by line as the client library hands it over.
    size_t begin = 0;
    while (begin < size)
    {
        const char* end = static_cast<const char*>(std::memchr(bytes + begin, '\n', size - begin));
        const size_t length = end ? static_cast<size_t>(end - (bytes + begin)) + 1 : size - begin;
        i32 status = 0;
        std::string name;
        std::string value;
        switch (ProxyHttpRequest::readHeadLine(bytes + begin, length, status, name, value))
        {
        case ProxyHttpRequest::HeadLine::Status:
            check(status >= 100 && status <= 599);
            break;
        case ProxyHttpRequest::HeadLine::Field:
            check(!name.empty() && name.find_first_of(" \t:") == std::string::npos);
            for (char c : name + value)
                check(c == '\t' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f));
            break;
        case ProxyHttpRequest::HeadLine::End:
        case ProxyHttpRequest::HeadLine::Malformed:
            break;
        }
        begin += length;
    }
    return 0;
}
