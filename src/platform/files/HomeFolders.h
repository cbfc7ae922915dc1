#pragma once

#include "core/types.h"

// The application home on this host: a folder given at process start under
// which the device folders are made, as the system makes them for an
// installed application: Documents, Library, Library/Application Support and
// tmp.

namespace ZOR
{
namespace HomeFolders
{
// Creates the home and its four folders where missing. False (with a log
// line) when the home is null or empty, or a folder cannot be made.
bool create(const char* home);
} // namespace HomeFolders
} // namespace ZOR
