#include "printing/invoices/NotaFaturada.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

namespace printing {

bool DialogoImpressora::Execute()
{
    if (onExecute) return onExecute();
    ui::PrintDialogRequest req;
    return ui::driver().printDialog(req);
}

namespace {

// The order's titles of this invoice (or of no invoice) take the number followed by
// their old suffix from the first "-" on (nothing when there is none).
const char* const RENUMERA_TITULOS =
    "  UPDATE KALDO_FIN.TITULO_RECEBER"
    "     SET NUMERO_TITULO = TO_CHAR(:nota) || DECODE(INSTR(NUMERO_TITULO, '-'), 0, NULL,"
    "                         SUBSTR(NUMERO_TITULO, INSTR(NUMERO_TITULO, '-')))"
    "   WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER"
    "                                         FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R"
    "                                        WHERE R.SEQUENCIAL_PEDIDO = :sequencial_pedido"
    "                                          AND (R.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida"
    "                                               OR R.SEQUENCIAL_NOTA_SAIDA IS NULL)";

} // namespace

NotaFaturada::NotaFaturada()
{
    Q_Atualiza_NotaC.sql = {
        "BEGIN",
        "  UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I', SERIE = :serie, ESPECIE = :especie, NOTA_SAIDA = :nota",
        "   WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida;",
        "  UPDATE KALDO_VEN.PEDIDO SET DATA_IMPRESSAO_NOTA = SYSDATE WHERE SEQUENCIAL_PEDIDO = :sequencial_pedido;",
        std::string(RENUMERA_TITULOS) + ");",
        "  UPDATE KALDO_VEN.CONTA_CORRENTE_ENTIDADE SET DOCUMENTO = TO_CHAR(:nota)",
        "   WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida AND NVL(DOCUMENTO, ' ') <> TO_CHAR(:nota);",
        "END;",
    };
    Q_Atualiza_Nota.sql = {
        "BEGIN",
        "  UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I', SERIE = '1', NOTA_SAIDA = :nota",
        "   WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida;",
        "  UPDATE KALDO_VEN.PEDIDO SET DATA_IMPRESSAO_NOTA = SYSDATE WHERE SEQUENCIAL_PEDIDO = :sequencial_pedido;",
        std::string(RENUMERA_TITULOS) + " AND R.TITULO_ADIANTAMENTO = 0);",
        "END;",
    };
    Q_Atualiza_Titulo.sql = {
        "BEGIN",
        std::string(RENUMERA_TITULOS) + ");",
        "END;",
    };
    Q_Fatura.sql = {
        "SELECT T.NUMERO_TITULO numero_titulo,",
        "       DECODE(E.IMPRESSAO_VENCIMENTO_FAT, 'O', NVL(T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO),",
        "              T.DATA_VENCIMENTO) data_vencimento,",
        "       T.VALOR valor",
        "  FROM KALDO_MAT.NOTA_SAIDA N",
        "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
        "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA",
        " WHERE N.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida",
        "   AND (R.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA OR R.SEQUENCIAL_NOTA_SAIDA IS NULL)",
        " ORDER BY T.NUMERO_TITULO",
    };
    Q_Parametros.sql = {"SELECT * FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa"};
}

std::string NotaFaturada::RetRec(const std::string& Rec, int quant)
{
    return rtl::padLeft(Rec, quant);
}

std::string NotaFaturada::RetZero(const std::string& Rec, int quant)
{
    return rtl::length(Rec) >= quant ? Rec : std::string(size_t(quant - rtl::length(Rec)), '0') + Rec;
}

std::string NotaFaturada::RetSpace(const std::string& Rec, int quant)
{
    return rtl::copy(rtl::padRight(Rec, quant), 1, quant);
}

void NotaFaturada::pula_linha()
{
    if (!F) return;
    for (int i = 0; i < num; ++i) F->writeLine();
}

NotaFaturada& janelaDe(void* enderecoVariavel)
{
    auto* variavel = static_cast<NotaFaturada**>(enderecoVariavel);
    if (!variavel || !*variavel) throw rtl::Exception("Janela de notas faturadas não criada.");
    return **variavel;
}

} // namespace printing
