#include "CSSParser.h"

#include "ContentParser.h"
#include "ProxyHttpRequest.h"

#include <iconv.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace ZOR::CSSParser
{
namespace
{
size_t cssParserFindNoCase(const std::string& text, const char* needle, size_t from)
{
    const size_t n = std::char_traits<char>::length(needle);
    for (size_t i = from; i + n <= text.size(); ++i)
    {
        size_t k = 0;
        while (k < n && std::tolower(static_cast<unsigned char>(text[i + k])) == needle[k])
            ++k;
        if (k == n)
            return i;
    }
    return std::string::npos;
}

std::string cssParserTrim(const std::string& text, const char* set)
{
    const size_t begin = text.find_first_not_of(set);
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(set);
    return text.substr(begin, end - begin + 1);
}

// The iconv name of the encoding a style sheet file is read in. An answer
// that names no character set is taken byte for byte: every byte is text.
const char* cssParserEncodingName(StringEncoding encoding)
{
    switch (encoding)
    {
    case StringEncoding::ASCII:
        return "ASCII";
    case StringEncoding::JapaneseEUC:
        return "EUC-JP";
    case StringEncoding::UTF8:
        return "UTF-8";
    case StringEncoding::ISOLatin1:
        return "ISO-8859-1";
    case StringEncoding::ShiftJIS:
        return "SHIFT_JIS";
    case StringEncoding::ISOLatin2:
        return "ISO-8859-2";
    case StringEncoding::WindowsCP1252:
        return "CP1252";
    case StringEncoding::ISO2022JP:
        return "ISO-2022-JP";
    case StringEncoding::UTF16BigEndian:
        return "UTF-16BE";
    case StringEncoding::UTF16LittleEndian:
        return "UTF-16LE";
    case StringEncoding::UTF32BigEndian:
        return "UTF-32BE";
    case StringEncoding::UTF32LittleEndian:
        return "UTF-32LE";
    default:
        return "";
    }
}

bool cssParserConvert(const std::string& in, const char* to, const char* from, std::string& out)
{
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    out.assign(in.size() * 4 + 16, '\0');
    char* source = const_cast<char*>(in.data());
    size_t sourceLeft = in.size();
    char* target = out.data();
    size_t targetLeft = out.size();
    size_t result = iconv(converter, &source, &sourceLeft, &target, &targetLeft);
    // A stateful encoding ends back in its initial shift state.
    if (result != static_cast<size_t>(-1))
        result = iconv(converter, nullptr, nullptr, &target, &targetLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1) || sourceLeft != 0)
        return false;
    out.resize(out.size() - targetLeft);
    return true;
}
} // namespace

std::string replaceURLsInCSSString(const std::string& text, const std::string& baseURL)
{
    return replaceURLsInCSSString(text, [&baseURL](const std::string& reference)
                                  { return ContentParser::localURLForURL(reference, baseURL, false); });
}

std::string replaceURLsInCSSString(const std::string& text,
                                   const std::function<std::string(const std::string& reference)>& replace)
{
    struct Token
    {
        size_t begin;
        size_t length;
        std::string url;
    };
    std::vector<Token> tokens;
    size_t at = 0;
    for (;;)
    {
        const size_t open = cssParserFindNoCase(text, "url(", at);
        if (open == std::string::npos)
            break;
        const size_t begin = open + 4;
        const size_t close = text.find(')', begin);
        if (close == std::string::npos)
            break;
        std::string url = cssParserTrim(text.substr(begin, close - begin), " \t\r\n");
        url = cssParserTrim(url, "\"'");
        url = cssParserTrim(url, " \t\r\n");
        tokens.push_back({begin, close - begin, url});
        at = close + 1;
    }
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    for (const Token& token : tokens)
    {
        out.append(text, copied, token.begin - copied);
        out += replace(token.url);
        copied = token.begin + token.length;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

bool parseDataForRequest(ProxyHttpRequest& request, std::string& error)
{
    if (!request.downloadPath.empty())
    {
        std::string bytes;
        {
            std::ifstream in(request.downloadPath, std::ios::binary);
            if (!in)
            {
                error = "Failed to write response CSS";
                return false;
            }
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // The sheet is read as text in the answer's encoding: bytes that are
        // not text in it fail the sheet.
        const char* encoding = cssParserEncodingName(request.responseEncoding);
        std::string rewritten;
        if (*encoding)
        {
            std::string text;
            if (!cssParserConvert(bytes, "UTF-8", encoding, text) ||
                !cssParserConvert(replaceURLsInCSSString(text, request.url), encoding, "UTF-8", rewritten))
            {
                error = "Failed to write response CSS";
                return false;
            }
        }
        else
            rewritten = replaceURLsInCSSString(bytes, request.url);
        std::ofstream out(request.downloadPath, std::ios::binary | std::ios::trunc);
        out.write(rewritten.data(), static_cast<std::streamsize>(rewritten.size()));
        if (!out)
        {
            error = "Failed to write response CSS";
            return false;
        }
    }
    else
        request.rawData = replaceURLsInCSSString(request.rawData, request.url);
    return ContentParser::parseDataForRequest(request, error);
}
} // namespace ZOR::CSSParser
