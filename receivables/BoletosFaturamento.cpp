#include "receivables/BoletosFaturamento.h"

#include "billing/BoletosRomaneio.h"
#include "receivables/U_EdocImpressaoBoleto.h"

namespace receber {

namespace {

// The engine in billing mode on the invoices of keys 7 and 9, released afterwards; it is
// the global boleto window while it runs.
void geraBoletosFaturamento(ui::Component*, double empresa, bool somenteLinhaDigitavel) {
    ui::Released<TF_eDocImpressaoBoleto> motor(new TF_eDocImpressaoBoleto(nullptr));
    struct Global {
        TF_eDocImpressaoBoleto* anterior = F_eDocImpressaoBoleto;
        ~Global() { F_eDocImpressaoBoleto = anterior; }
    } global;
    F_eDocImpressaoBoleto = motor.get();
    motor->Faturamento = 1;
    motor->Empresa = empresa;
    motor->GerenciarGeracaoBoleto(opVisualizar, false, somenteLinhaDigitavel);
}

} // namespace

void instalaBoletosFaturamento() { billing::setGeracaoBoletos(&geraBoletosFaturamento); }

} // namespace receber
