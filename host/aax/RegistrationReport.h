#pragma once
// What a module described at registration, as text: the effects with their components,
// properties and callbacks, the package's names, maker and version, and the host's reports.
#include <ostream>

#include "RecordingHost.h"

namespace aaxhost
{
void PrintRegistration(std::ostream& out, const RecordingHost& host);
}
