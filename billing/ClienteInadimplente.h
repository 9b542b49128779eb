#pragma once
// The overdue-client check before an order joins a load list, shared by the billing
// window's assembly and the order list that the load-list windows ask.
#include <string>

#include "platform/rtl/DateTime.h"

namespace billing {

// Whether the client's order may join a load list of the company. Only when the company's
// VALIDA_CLIENTE_DEV_ROMANEIO is 1 are the client's overdue titles and returned cheques
// looked at; with some, the user is asked and a supervisor with the permission confirms in
// the login dialog. `usuario` and `data` receive who allowed it and when (the current user
// and the server's time when nothing was overdue). An error inside the login dialog aborts.
bool validaClienteInadimplente(double codigoEmpresa, double codigoCliente, std::string& usuario, rtl::DateTime& data);

} // namespace billing
