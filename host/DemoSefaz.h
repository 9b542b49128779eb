#pragma once
// The tax authority of the demo: when the company names no address for its services
// (KALDO_NFE.PARAMETROS.MDE_URL), a stand-in on a free loopback port answers while the host
// runs, as the authority does, and the company's parameters point at it (an address on the
// loopback left by an earlier run is taken over).
#include <memory>

#include "platform/data/Connection.h"
#include "purchases/testing/SefazStandin.h"

namespace host {

// Null when the company already names a service.
std::unique_ptr<purchases::testing::SefazStandin> iniciaSefazDemo(data::Connection& c);

} // namespace host
