#pragma once
// Writes of the integrations that stand on their own: inside an open transaction the
// statement joins it; otherwise it runs in one of its own that is committed at once.
#include "platform/data/Query.h"

namespace integrations {

void ExecutaGravando(data::Query& q);

} // namespace integrations
