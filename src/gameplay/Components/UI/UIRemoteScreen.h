#pragma once

// Whether the user interface runs on a remote screen (the menu manager's
// setting); false before the menu manager exists.

namespace ZOR
{
bool isRemoteUI();
} // namespace ZOR
