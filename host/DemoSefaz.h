#pragma once
// The tax authority of the demo: when the company names no address for its services
// (KALDO_NFE.PARAMETROS.MDE_URL) or one on this machine's loopback, a stand-in answers there
// while the host runs, as the authority does (another host's on this machine while that one
// runs; see EnderecoDemo); the company's parameters are pointed at it only when they name no
// such address yet, or one of no use on this machine.
#include <memory>

#include "host/EnderecoDemo.h"
#include "platform/data/Connection.h"
#include "purchases/testing/SefazStandin.h"

namespace host {

// Null when the company already names a service.
std::unique_ptr<purchases::testing::SefazStandin> iniciaSefazDemo(data::Connection& c, EnderecosDemo& enderecos);

} // namespace host
