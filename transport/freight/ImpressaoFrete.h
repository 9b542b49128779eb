#pragma once
// The freight-bill form on the dot-matrix page and the conference report of the cargo
// manifests of a bill.
namespace print { class MatrixPrinter; }
class TF_Fretes_CTRC;

namespace frete {

// One page of the list's current bill (the job is open).
void ImprimeFrete(print::MatrixPrinter& p, TF_Fretes_CTRC& lista);
// Opens the job, prints the manifests of the list's current bill, marks them printed and
// closes the job, also after an error.
void ImprimeConferencia(print::MatrixPrinter& p, TF_Fretes_CTRC& lista);

} // namespace frete
