#pragma once

#include "adapters/FileManager_ZOR/FileManager_ZOR.h"

// The iOS file manager, created by the init factory. Downloaded contents come
// with the episode downloads: no game file has a downloaded copy yet.

namespace ZOR
{
class FileManager_ZOR_iOS : public FileManager_ZOR
{
public:
    FileManager_ZOR_iOS() = default;
    ~FileManager_ZOR_iOS() override = default;
};
} // namespace ZOR
