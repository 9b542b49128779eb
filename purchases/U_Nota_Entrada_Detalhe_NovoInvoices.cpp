// Closing the purchase-invoice window with the sales-order invoices' expenses apart from the
// invoice's total.
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"

using data::Value;

// The sum comes from the grid's footer rather than from a query, so it depends on the VALOR column
// keeping its footer total.
Value TF_Nota_Entrada_Detalhe_Novo::valor_total_invoice() const {
    ui::GridView* v = grd_Invoice->view();
    return v->footerValue(v->columnByFieldName("VALOR"));
}

// A mismatch is only a question, and Yes lets the closing go on. A hidden tab skips the
// comparison. Two nulls are equal, one null is a mismatch, and amounts compare in cents.
bool TF_Nota_Entrada_Detalhe_Novo::ConfirmaTotalInvoices() {
    if (!TabSheetInvoices->tabVisible()) return true;
    Value soma = valor_total_invoice(), total = campo("VALOR_TOTAL");
    bool igual = soma.isNull() || total.isNull()
                     ? soma.isNull() && total.isNull()
                     : rtl::roundTo(data::valueAsFloat(soma), -2) == rtl::roundTo(data::valueAsFloat(total), -2);
    return igual || ui::messageDlg("A soma das despesas por Invoices deverá ser igual ao Valor total da Nota! Deseja "
                                   "continuar?",
                                   ui::MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes;
}
