#pragma once

// Installs the news library as the cross-promotion adapter's creator. Called
// by the application at launch, before the adapters start.

namespace ZOR::CrossPromotionNewsLibrary
{
void install();
} // namespace ZOR::CrossPromotionNewsLibrary
