#pragma once

namespace ZOR
{
class ObjectFactory;

// Registers the link component and the text boxes (with their templates) in
// the component factories, when given, and installs the engine's hooks onto
// them, and the effect banks' hook onto the effect controller.
void registerLinkAndTextBoxComponents(ObjectFactory* components, ObjectFactory* componentTemplates);
} // namespace ZOR
