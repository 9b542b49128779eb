// Reimbursement of the supplier advances tied to the purchase invoice: what they leave to
// compensate once the invoice has used them becomes the invoice's VALOR_RESSARCIMENTO.
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/ui/Driver.h"
#include "purchases/FechamentoNotaEntrada.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Ordem_Novo.h"

using data::Value;

namespace {

// The supplier group of the payables T by :fornecedor (the invoice's CNPJ).
std::string grupoFornecedor() {
    std::string s = purchases::kGrupoFornecedor;
    const std::string de = "O.CODIGO_FORNECEDOR";
    // The shared condition is written for a table called O, while the query below calls it T. The
    // loop ends because the replacement doesn't contain the text searched for.
    for (size_t p; (p = s.find(de)) != std::string::npos;) s.replace(p, de.size(), "T.CODIGO_FORNECEDOR");
    return s;
}

// Reads a null amount as zero, so that the sums and comparisons need no null test.
double numero(const data::Dataset& d, const char* campo) {
    const data::Field& f = d.fieldByName(campo);
    return f.isNull() ? 0.0 : f.asFloat();
}

} // namespace

// Adds up what the advances leave over, lets ValorRessarcimento settle the amount and writes it to
// the header. With mode "N" the query is skipped and the balance keeps its defaults, but the
// amount is still settled and written.
void TF_Nota_Entrada_Detalhe_Novo::CalculaRessarcimento() {
    data::Query& n = nota();
    purchases::SaldoAdiantamentos saldo;
    if (V_Ressarcimento_Automatico != "N") {
        // Qr_Ressarcimento: advance and contract titles of the supplier group tied to the invoice,
        // of the company, its branches and the companies it is a branch of.
        const std::string usado = "NVL((SELECT SUM(VN.VALOR_PAGO) FROM KALDO_MAT.VENCIMENTOS_NOTA VN"
                                  " WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0)";
        // An advance of 1000 with 600 used and 100 of reimbursement still open has a VALOR_SALDO
        // of 400 and a SALDO_COMPENSAR of 300. The use is summed over every invoice, not just this
        // one. Titles with nothing left are filtered out before the window sum: balances of 300,
        // -50 and 200 give a total of 500. A title without an advance record still counts, its
        // missing amounts being zero.
        auto Qr_Ressarcimento = U_KALDO::detail::abre(
            {"/*PRG# 1754*/ SELECT Y.*, SUM(Y.SALDO_COMPENSAR) OVER () TOTAL_SALDO_COMPENSAR FROM (",
             "SELECT X.SEQUENCIAL_TITULO_PAGAR, X.DATA_VENCIMENTO, X.VALOR, X.VALOR_SALDO, X.RESSARCIMENTO_ABERTO,",
             "       X.VALOR - X.RESSARCIMENTO_ABERTO SALDO_ADIANTAMENTO,",
             "       X.VALOR_SALDO - X.RESSARCIMENTO_ABERTO SALDO_COMPENSAR",
             "  FROM (SELECT T.SEQUENCIAL_TITULO_PAGAR, T.VALOR, T.DATA_VENCIMENTO,",
             "               T.VALOR - (" + usado + " + NVL(KALDO_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO(",
             "                 T.SEQUENCIAL_TITULO_PAGAR), 0) + NVL(KALDO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(",
             "                 A.ID_ADIANTAMENTO_FORNECEDOR), 0)) VALOR_SALDO,",
             "               NVL((SELECT SUM(KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(R.SEQUENCIAL_TITULO_RECEBER, NULL))",
             "                      FROM KALDO_FIN.ADIANTAMENTO_RESARCIMENTO R",
             "                     WHERE R.ID_ADIANTAMENTO_FORNECEDOR = A.ID_ADIANTAMENTO_FORNECEDOR), 0) RESSARCIMENTO_ABERTO",
             "          FROM KALDO_FIN.TITULO_PAGAR T",
             "          LEFT JOIN KALDO_FIN.ADIANTAMENTO_FORNECEDOR A ON A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR",
             "         WHERE T.ORIGEM IN ('A', 'T')",
             grupoFornecedor(),
             "           AND T.CODIGO_EMPRESA IN (SELECT :CODIGO_EMPRESA FROM DUAL",
             "               UNION SELECT FI.CODIGO_EMPRESA_FILIAL FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA = :CODIGO_EMPRESA",
             "               UNION SELECT FI.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)",
             "           AND (T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
             "                OR EXISTS (SELECT 1 FROM KALDO_MAT.VENCIMENTOS_NOTA VN",
             "                            WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR",
             "                              AND VN.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA))) X",
             ") Y WHERE Y.SALDO_COMPENSAR > 0",
             " ORDER BY Y.DATA_VENCIMENTO, Y.SEQUENCIAL_TITULO_PAGAR"},
            {{"fornecedor", Value(texto("CGC_FORNECEDOR"))},
             {"CODIGO_EMPRESA", campo("CODIGO_EMPRESA")},
             {"SEQUENCIAL_NOTA_ENTRADA", chaveNota()}});
        if (!Qr_Ressarcimento->isEmpty()) {
            saldo.temTitulos = true;
            // The total is the same on each row, so the first one is enough. SALDO_ADIANTAMENTO,
            // in contrast, is that of the first row alone, the title due earliest.
            saldo.saldoCompensar = numero(*Qr_Ressarcimento, "TOTAL_SALDO_COMPENSAR");
            saldo.saldoAdiantamento = numero(*Qr_Ressarcimento, "SALDO_ADIANTAMENTO");
        }
    }
    // The question to the user is handed over as a callback, which keeps the dialog out of the
    // calculation; any answer but Yes counts as no.
    double valor = purchases::ValorRessarcimento(
        V_Ressarcimento_Automatico, saldo, numero(n, "VALOR_RESSARCIMENTO"), numero(n, "VALOR_TOTAL"),
        [](const std::string& pergunta) {
            return ui::messageDlg(pergunta, ui::MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes;
        });
    // The header is put in edit only once the amount is known, so an error in the query or the
    // calculation leaves it untouched.
    editaNota();
    n.fieldByName("VALOR_RESSARCIMENTO").setFloat(valor);
}
