#pragma once

#include <string>

// How a file path reads in a log line. The save folder ends in '/' and its
// files are named folder + "/" + name, which the file system takes as one
// separator; a report should read the path as the system resolves it.

namespace ZOR
{
namespace PathText
{
// The path with every run of '/' made one ("Documents//X.sav" reads
// "Documents/X.sav"); null reads as "".
std::string forLog(const char* path);
} // namespace PathText
} // namespace ZOR
