#include "shaderpack/ShaderPacker.h"

#include "cook/FxbWriter.h"
#include "engine/display/ShaderIds.h"

#include <GLES2/gl2.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace ZOR::ShaderPack
{
namespace
{
// The defines the engine's narrowing removes per core group, with the
// lighting-buffer switch off as the GL adapter fixes it. Every one of them
// must be in the group's define list: removing an absent name empties the
// allowed mask.
struct Removed
{
    const char* group;
    std::vector<const char*> defines;
};
const Removed removedDefines[] = {
    {"renderPCT.fx",
     {"FOGBOX1", "FOGBOX2", "LIGHT", "USE_BACKLIGHT", "LIGHT3D", "REFLECTION", "NORMAL_MAP", "VERTEX_NORMAL"}},
    {"AfterFx.fx",
     {"TONEMAP", "REFRACTION", "TILE", "MOSAIC", "NEGATIF", "EYEFISH", "MIRROR", "OLD_TV", "EDGEDETECTION", "NOISE"}},
};

const CoreShaderGroupNames* findCoreGroup(const std::string& name)
{
    for (const CoreShaderGroupNames& group : CoreShaderGroups)
        if (name == group.m_group)
            return &group;
    return nullptr;
}

std::vector<std::string> names(const char* const* list)
{
    std::vector<std::string> out;
    for (u32 i = 0; list[i] != nullptr; ++i)
        out.push_back(list[i]);
    return out;
}

int indexOf(const std::vector<std::string>& list, const std::string& name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name)
            return static_cast<int>(i);
    return -1;
}

bool isIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

[[nodiscard]] bool readText(const std::string& file, std::string& text)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return false;
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    text = buffer.str();
    return static_cast<bool>(stream) || stream.eof();
}

// Builds every variant of one entry into 'records'. A text already stored
// for the same stage (by this entry or an earlier one; firstKeyOfText maps
// each stored text to its key) becomes an alias of it.
bool packEntry(const EntrySpec& entry, u8 entryIndex, const PackedGroup& group, std::vector<PackedRecord>& records,
               std::map<std::string, u64>& firstKeyOfText, std::string& error)
{
    if (!hasVersion100(entry.source))
    {
        error = entry.sourceFile + ": the first line must be \"#version 100\"";
        return false;
    }
    if (entry.source.find('\0') != std::string::npos)
    {
        error = entry.sourceFile + ": the source holds a NUL byte";
        return false;
    }
    // Only allowed defines reach a key: the others are masked away before
    // the engine looks a variant up.
    std::vector<u32> bits;
    for (const std::string& define : entry.defines)
    {
        const int bit = indexOf(group.defines, define);
        if (bit < 0)
        {
            error = entry.name + ": the define " + define + " is not one of the group's";
            return false;
        }
        if ((group.allowedDefines >> bit) & 1)
        {
            bool seen = false;
            for (u32 b : bits)
                seen = seen || b == u32(bit);
            if (!seen)
                bits.push_back(u32(bit));
        }
    }
    if (bits.size() > MaxEntryDefines)
    {
        error = entry.name + ": more than " + std::to_string(MaxEntryDefines) + " allowed defines";
        return false;
    }
    const size_t firstLineEnd = entry.source.find('\n');
    const std::string head = entry.source.substr(0, firstLineEnd) + "\n";
    const std::string body = firstLineEnd == std::string::npos ? std::string() : entry.source.substr(firstLineEnd + 1);

    const u64 count = 1ull << bits.size();
    for (u64 subset = 0; subset < count; ++subset)
    {
        u64 defines = 0;
        std::string text = head;
        // Defines in bit order, so one selection always gives one text.
        for (u32 bit = 0; bit < group.defines.size(); ++bit)
        {
            for (size_t i = 0; i < bits.size(); ++i)
            {
                if (bits[i] != bit || ((subset >> i) & 1) == 0)
                    continue;
                defines |= 1ull << bit;
                if (mentionsIdentifier(body, group.defines[bit]))
                    text += "#define " + group.defines[bit] + " 1\n";
            }
        }
        text += body;
        text.push_back('\0');
        PackedRecord record;
        record.key = Cook::FxbGroup::key(entryIndex, defines);
        auto found = firstKeyOfText.find(text);
        if (found != firstKeyOfText.end())
        {
            record.alias = found->second;
        }
        else
        {
            firstKeyOfText.emplace(text, record.key);
            record.text = std::move(text);
        }
        records.push_back(std::move(record));
    }
    return true;
}
} // namespace

bool hasVersion100(const std::string& source)
{
    std::string line = source.substr(0, source.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line == "#version 100";
}

bool mentionsIdentifier(const std::string& text, const std::string& word)
{
    if (word.empty())
        return false;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    {
        const bool startOk = at == 0 || !isIdentifierChar(text[at - 1]);
        const size_t end = at + word.size();
        const bool endOk = end == text.size() || !isIdentifierChar(text[end]);
        if (startOk && endOk)
            return true;
    }
    return false;
}

std::string packedFileName(const std::string& groupName)
{
    std::string lower = groupName;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower + ".fxb";
}

bool parseManifest(const std::string& text, GroupSpec& group, std::string& error)
{
    group = GroupSpec();
    std::istringstream lines(text);
    std::string line;
    for (u32 number = 1; std::getline(lines, line); ++number)
    {
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword))
            continue;
        const std::string where = "group.txt line " + std::to_string(number) + ": ";
        if (keyword == "group")
        {
            if (!group.name.empty() || !(words >> group.name))
            {
                error = where + "one group name expected, once";
                return false;
            }
            continue;
        }
        if (keyword != "vertex" && keyword != "pixel")
        {
            error = where + "unknown keyword " + keyword;
            return false;
        }
        EntrySpec entry;
        entry.pixel = keyword == "pixel";
        if (!(words >> entry.name >> entry.sourceFile))
        {
            error = where + "an entry needs a name and a source file";
            return false;
        }
        for (std::string define; words >> define;)
            entry.defines.push_back(define);
        group.entries.push_back(std::move(entry));
    }
    if (group.name.empty())
    {
        error = "group.txt: no group line";
        return false;
    }
    return true;
}

bool loadGroup(const std::string& folder, GroupSpec& group, std::string& error)
{
    std::string manifest;
    if (!readText(folder + "/group.txt", manifest))
    {
        error = "cannot read " + folder + "/group.txt";
        return false;
    }
    if (!parseManifest(manifest, group, error))
    {
        error = folder + "/" + error;
        return false;
    }
    for (EntrySpec& entry : group.entries)
    {
        if (!readText(folder + "/" + entry.sourceFile, entry.source))
        {
            error = "cannot read " + folder + "/" + entry.sourceFile;
            return false;
        }
    }
    return true;
}

bool packGroup(const GroupSpec& spec, PackedGroup& out, std::string& error)
{
    out = PackedGroup();
    out.name = spec.name;
    const CoreShaderGroupNames* core = findCoreGroup(spec.name);
    if (!core)
    {
        error = spec.name + ": not a shader group the engine loads";
        return false;
    }
    out.vertexEntries = names(core->m_vertexEntries);
    out.pixelEntries = names(core->m_pixelEntries);
    out.defines = names(core->m_defines);
    if (out.defines.size() > MaxDefines)
    {
        error = spec.name + ": more than " + std::to_string(MaxDefines) + " defines";
        return false;
    }
    out.allowedDefines = out.defines.size() == 64 ? ~0ull : (1ull << out.defines.size()) - 1;
    for (const Removed& removed : removedDefines)
    {
        if (spec.name != removed.group)
            continue;
        for (const char* define : removed.defines)
        {
            const int bit = indexOf(out.defines, define);
            if (bit < 0)
            {
                error = spec.name + ": the narrowed define " + define + " is not listed";
                return false;
            }
            out.removedDefines.push_back(define);
            out.allowedDefines &= ~(1ull << bit);
        }
    }

    std::vector<bool> vertexSeen(out.vertexEntries.size()), pixelSeen(out.pixelEntries.size());
    std::map<std::string, u64> vertexTexts, pixelTexts;
    for (const EntrySpec& entry : spec.entries)
    {
        const std::vector<std::string>& list = entry.pixel ? out.pixelEntries : out.vertexEntries;
        std::vector<bool>& seen = entry.pixel ? pixelSeen : vertexSeen;
        const int index = indexOf(list, entry.name);
        if (index < 0)
        {
            error = spec.name + ": " + entry.name + " is not a " + (entry.pixel ? "pixel" : "vertex") + " entry";
            return false;
        }
        if (seen[size_t(index)])
        {
            error = spec.name + ": " + entry.name + " is given twice";
            return false;
        }
        seen[size_t(index)] = true;
        if (!packEntry(entry, u8(index), out, entry.pixel ? out.pixel : out.vertex,
                       entry.pixel ? pixelTexts : vertexTexts, error))
        {
            error = spec.name + ": " + error;
            return false;
        }
    }
    return true;
}

namespace
{
// The compiler's first message line, its "0:<line>(<column>)" place made a
// place in the source file: the variant's text has defineLines more lines
// than the source, right after the first.
std::string sourceMessage(const std::string& log, const std::string& file, u32 defineLines)
{
    std::string first = log.substr(0, log.find('\n'));
    while (!first.empty() && (first.back() == '\r' || first.back() == ' '))
        first.pop_back();
    unsigned line = 0, column = 0;
    int used = 0;
    if (std::sscanf(first.c_str(), "0:%u(%u): %n", &line, &column, &used) == 2 && used > 0)
    {
        const u32 sourceLine = line > defineLines + 1 ? line - defineLines : line;
        return file + ":" + std::to_string(sourceLine) + ":" + std::to_string(column) + ": " + first.substr(used);
    }
    return file + ": " + (first.empty() ? std::string("does not compile") : first);
}

bool compileRecords(const GroupSpec& spec, const PackedGroup& group, bool pixel, u32& compiled, std::string& error)
{
    const std::vector<std::string>& entries = pixel ? group.pixelEntries : group.vertexEntries;
    for (const PackedRecord& record : pixel ? group.pixel : group.vertex)
    {
        if (record.alias != ~0ull)
            continue;
        const u32 entryIndex = u32(record.key >> 56);
        const EntrySpec* entry = nullptr;
        for (const EntrySpec& candidate : spec.entries)
        {
            if (candidate.pixel == pixel && indexOf(entries, candidate.name) == int(entryIndex))
                entry = &candidate;
        }
        std::string defines;
        u32 defineLines = 0;
        for (u32 bit = 0; bit < group.defines.size(); ++bit)
        {
            if (((record.key >> bit) & 1) == 0)
                continue;
            defines += (defines.empty() ? "" : " ") + group.defines[bit];
            if (entry && mentionsIdentifier(entry->source, group.defines[bit]))
                ++defineLines;
        }
        const GLuint shader = glCreateShader(pixel ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
        if (shader == 0)
        {
            error = spec.name + ": the GL context refuses to make a shader";
            return false;
        }
        const char* text = record.text.c_str(); // up to the stored terminator
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok)
        {
            GLint length = 0;
            glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
            std::string log(size_t(length > 0 ? length : 1), '\0');
            glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
            log.resize(std::strlen(log.c_str()));
            glDeleteShader(shader);
            const std::string file = entry                         ? entry->sourceFile
                                     : entryIndex < entries.size() ? entries[entryIndex]
                                                                   : std::string("an unknown entry");
            error = spec.name + ": " + sourceMessage(log, file, defineLines) +
                    (defines.empty() ? std::string() : " (with " + defines + ")");
            return false;
        }
        glDeleteShader(shader);
        ++compiled;
    }
    return true;
}
} // namespace

bool compileGroup(const GroupSpec& spec, const PackedGroup& group, u32& compiled, std::string& error)
{
    compiled = 0;
    return compileRecords(spec, group, false, compiled, error) && compileRecords(spec, group, true, compiled, error);
}

std::string writePacked(const PackedGroup& group)
{
    Cook::FxbGroup fxb;
    for (const PackedRecord& r : group.vertex)
        fxb.vertex.push_back({r.key, r.alias, r.text});
    for (const PackedRecord& r : group.pixel)
        fxb.pixel.push_back({r.key, r.alias, r.text});
    fxb.vertexEntries = group.vertexEntries;
    fxb.pixelEntries = group.pixelEntries;
    fxb.defines = group.defines;
    return Cook::writeFxb(fxb);
}
} // namespace ZOR::ShaderPack
