#pragma once

#include "core/types.h"

#include <string>

// The application home on this host: a folder given at process start under
// which the device folders are made, as the system makes them for an
// installed application: Documents, Library, Library/Application Support,
// Library/Caches and tmp.

namespace ZOR
{
namespace HomeFolders
{
// Creates the home and its four folders where missing. False (with a log
// line) when the home is null or empty, or a folder cannot be made.
bool create(const char* home);
// Sets the home without making folders (create sets it too).
void setHome(const char* home);
// The home without trailing '/' ("" when none was given).
std::string getHome();
// The device folders of the home ("" when no home was given).
std::string documentsFolder();
std::string applicationSupportFolder();
std::string cachesFolder();
} // namespace HomeFolders
} // namespace ZOR
