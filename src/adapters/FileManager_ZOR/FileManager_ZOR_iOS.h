#pragma once

// The iOS file manager lives in its own folder.
#include "adapters/FileManager_ZOR_iOS/FileManager_ZOR_iOS.h"
