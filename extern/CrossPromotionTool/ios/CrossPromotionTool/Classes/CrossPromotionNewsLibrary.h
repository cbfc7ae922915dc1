#pragma once

// Installs the news library as the cross-promotion adapter's creator. Called
// by the application at launch, before the adapters start.

namespace ZOR::CrossPromotionNewsLibrary
{
void install();
// Puts the shared components back as the process began with them: nothing
// set up, started or fetched, no observer, reachability not set up. For
// programs that launch the library more than once (the tests).
void resetComponents();
} // namespace ZOR::CrossPromotionNewsLibrary
