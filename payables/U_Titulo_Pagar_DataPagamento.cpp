/*
 * Asks for a payment date and prints payment receipts for the chosen payable titles in one of six
 * layouts. The constructor writes the SQL of the queries, wraps two of them as report pipelines
 * and builds the six reports once. Printing starts at ImprimeRecibos: PreparaRecibos picks the
 * layout from the configuration, asks for the date when the layout goes by date, and opens the
 * queries. While the report runs, the band callbacks fill in the items of the row being printed.
 * The queries take their titles from the rows of KALDO.CLAUSULA_IN with CHAVE 0, so those rows
 * must be there before printing starts.
 */
#include "payables/U_Titulo_Pagar_DataPagamento.h"

#include <cmath>

#include "framework/bases/U_Preview.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Extenso.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;

namespace {

// "12 de Junho de 2024" of a date expression.
std::string porExtenso(const std::string& d) {
    // The expression is pasted in three times, so a bind inside it, such as :data, also occurs
    // three times in the statement. Month 12 has no pair of its own: it is the default branch of
    // the DECODE. 'DD' keeps the leading zero, so 5 June 2024 reads "05 de Junho de 2024".
    return "TO_CHAR(" + d + ", 'DD') || ' de ' || DECODE(TO_CHAR(" + d +
           ", 'MM'), '01', 'Janeiro', '02', 'Fevereiro', '03', 'Março', '04', 'Abril', '05', 'Maio', '06', 'Junho', "
           "'07', 'Julho', '08', 'Agosto', '09', 'Setembro', '10', 'Outubro', '11', 'Novembro', 'Dezembro') || ' de ' || "
           "TO_CHAR(" +
           d + ", 'YYYY')";
}

// The titles of the receipt of one party.
const char* kTitulosDaParte = "T.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM KALDO.CLAUSULA_IN C WHERE C.CHAVE = 0)"
                              " AND NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :codigo_fornecedor";

// The settlement types that pay.
const char* kTipoPaga = "TB.PAGAR = 1 AND TB.TIPO IN ('B', 'C', 'D')";

// The party of a title: its client when it has one, else its supplier.
std::string parte(const char* coluna) {
    // Works only in a statement that joins the client as C, the supplier as F and the title as T.
    // The test is on the code in the title, not on the joined row, so a client with an empty
    // column yields NULL and does not fall back to the supplier.
    return std::string("CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN C.") + coluna + " ELSE F." + coluna + " END";
}

// City and postal code, which the company queries return under the alias "Endereço"; the street
// and number come under "Filial". PreencheRecibo reads them by these aliases, so renaming one here
// means renaming it there.
const char* kCidadeCep = "CIDADE || '-' || CEP";

// The part after the semicolon formats negative amounts, which can occur because reversals enter
// the total with a minus sign.
std::string moeda(double v) { return rtl::formatFloat("#,0.00;-#,0.00", v); }

std::string extenso(double v) { return "(" + rtl::extenso(v) + ")"; }

} // namespace

// The order matters: the queries come first, then the pipelines built on them, then the reports,
// whose construction takes the pipeline pointers.
TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(ui::Component* owner) : TFilter(owner) {
    setName("F_Titulo_Pagar_DataPagamento");
    setCaption("Informe a data");
    Label1 = create<ui::Label>("Label1", this, "Data Pagamento");
    data_pagamento = create<ui::DateEdit>("data_pagamento", this);
    // OK goes through B_OKClick, which may refuse and leave the dialog open, while Cancel closes
    // it at once without checking the date.
    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { setModalResult(ui::Result_Cancel); };

    // One row for the company heading the receipt. The phone comes out as FAX, and both the raw
    // and the formatted tax number and state registration are returned, because layout F prints
    // the formatted ones and the other layouts the raw ones.
    Q_Empresa_Report = create<data::Query>("Q_Empresa_Report", "Data_Base");
    Q_Empresa_Report->sql = {
        "/*PRG #4043*/ SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, UF, ENDERECO || ' ' || NUMERO \"Filial\",",
        std::string("       ") + kCidadeCep + " \"Endereço\", CIDADE, CIDADE || ' - ' || UF CIDADE_UF, FONE FAX, CGC,",
        "       DECODE(TIPO_PESSOA, 'J', KALDO.FORMATA_CNPJ(CGC), KALDO.FORMATA_CPF(CGC)) CGC_FORMATADO,",
        "       INSCRICAO INSCRICAO_ESTADUAL, KALDO.FORMATA_RG_INSCRICAO(INSCRICAO, TIPO_PESSOA, UF) INSCRICAO_ESTADUAL_FORMATADO",
        "  FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    Q_Firma = create<data::Query>("Q_Firma", "Data_Base");
    Q_Firma->sql = {"/*PRG #4043*/ SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, UF, ENDERECO || ' ' || NUMERO \"Filial\",",
                    std::string("       ") + kCidadeCep + " \"Endereço\", CIDADE, CIDADE || ' - ' || UF CIDADE_UF, FONE FAX, CGC,",
                    "       INSCRICAO INSCRICAO_ESTADUAL",
                    "  FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};

    // Days from the original due date to today: positive when late, negative when early. For a
    // title due on the 10th, the 8th gives -2, and with a DESCONTO_DIARIO of 1.50 the
    // early-payment discount is -(-2) * 1.50 = 3.00.
    const std::string dias = "TRUNC(SYSDATE) - TRUNC(T.DATA_VENCIMENTO_ORIGINAL)";
    const std::string liquido = "KALDO_FIN.VALOR_LIQUIDO_PAGAR(T.SEQUENCIAL_TITULO_PAGAR)";
    // The driving query of layouts B to F, where one row makes one receipt. The inner SELECT works
    // out the amounts title by title; the outer one adds them up by party, company name and
    // settlement state, so a party with both open and settled titles gets two rows.
    Q_Recibo = create<data::Query>("Q_Recibo", "Data_Base");
    // Layouts C and D keep only titles with a PAGAMENTO_TITULO row on :data, and a null :data
    // matches none. The NVL to 'X' is needed because NULL NOT IN (...) is not true, so an empty
    // setting would wrongly bring in the date test. Bank, branch and account are filled for
    // suppliers only, since DECODE treats NULL as equal to NULL. The ORDER BY keeps the rows of a
    // party together, which layout D relies on to print a party once.
    Q_Recibo->sql = {
        "/*PRG #4043*/ SELECT X.CODIGO_FORNECEDOR, X.TIPO_PESSOA, X.RAZAO_SOCIAL_FORNECEDOR, X.ENDERECO_FORNECEDOR, X.UF,",
        "       X.CIDADE_FORNECEDOR, X.CNPJ, X.FONE, X.CODIGO_BANCO, X.AGENCIA, X.CONTA, X.RAZAO_SOCIAL_EMPRESA,",
        "       X.CIDADE_EMPRESA, X.BAIXA_LIQUIDADA,",
        "       " + porExtenso("NVL(:data, SYSDATE)") + " ATUAL_EMISSAO,",
        "       SUM(X.VALOR_LIQUIDO) VALOR_LIQUIDO, SUM(X.MULTA + X.MORA_DIARIA + X.VALOR_JUROS) ACRESCIMOS,",
        "       SUM(X.DESCONTO + X.ABATIMENTO + X.DESCONTO_DIARIO) DESCONTOS,",
        "       KALDO_FIN.PKG_TITULO_PAGAR.CONCATENA_NUMERO_TITULO(X.CODIGO_FORNECEDOR, :data) NUMERO_TITULO,",
        "       TRIM(KALDO_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_EMISSAO(X.CODIGO_FORNECEDOR, :data)) EMISSAO,",
        "       KALDO_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_VENCIMENTO(X.CODIGO_FORNECEDOR, :data) VENCIMENTO,",
        "       TRIM(KALDO_FIN.PKG_TITULO_PAGAR.CONCATENA_OBS_TITULO_RECIBO(X.CODIGO_FORNECEDOR, :data)) OBSERVACAO,",
        "       SUM(X.VALOR) VALOR_TOTAL, SUM(SUM(X.VALOR)) OVER (PARTITION BY X.CODIGO_FORNECEDOR) VALOR_TITULO,",
        "       DECODE(X.TIPO_PESSOA, 'J', KALDO.FORMATA_CNPJ(X.CNPJ), KALDO.FORMATA_CPF(X.CNPJ)) CGC,",
        "       0 SEQUENCIAL_TITULO_PAGAR, :LISTA_VALOR_LIQUIDADO LISTA_VALOR_LIQUIDADO",
        "  FROM (",
        "SELECT T.SEQUENCIAL_TITULO_PAGAR, NVL(T.VALOR, 0) VALOR,",
        "       CASE WHEN TRUNC(SYSDATE) > TRUNC(T.DATA_VENCIMENTO_ORIGINAL) THEN NVL(T.MULTA, 0) ELSE 0 END MULTA,",
        "       CASE WHEN " + dias + " > 0 THEN " + dias + " * NVL(T.MORA_DIARIA, 0) ELSE 0 END MORA_DIARIA,",
        "       NVL(T.VALOR_JUROS, 0) VALOR_JUROS,",
        "       CASE WHEN T.VALOR = " + liquido + " THEN 0",
        "            ELSE (TRUNC(NVL(T.DATA_BAIXA, SYSDATE)) - TRUNC(T.DATA_VENCIMENTO)) * NVL(T.DESCONTO, 0) END DESCONTO,",
        "       NVL(T.ABATIMENTO, 0) ABATIMENTO,",
        "       CASE WHEN " + dias + " < 0 THEN -(" + dias + ") * NVL(T.DESCONTO_DIARIO, 0) ELSE 0 END DESCONTO_DIARIO,",
        "       " + liquido + " VALOR_LIQUIDO,",
        "       " + parte("TIPO_PESSOA") + " TIPO_PESSOA, NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) CODIGO_FORNECEDOR,",
        "       " + parte("RAZAO_SOCIAL") + " RAZAO_SOCIAL_FORNECEDOR,",
        "       " + parte("ENDERECO") + " || ' ' || " + parte("NUMERO") + " ENDERECO_FORNECEDOR,",
        "       " + parte("UF") + " UF, " + parte("CIDADE") + " CIDADE_FORNECEDOR, " + parte("CGC") + " CNPJ,",
        "       " + parte("FONE") + " FONE,",
        "       DECODE(T.CODIGO_CLIENTE, NULL, F.CODIGO_BANCO) CODIGO_BANCO,",
        "       DECODE(T.CODIGO_CLIENTE, NULL, F.CODIGO_AGENCIA || '-' || F.DIGITO_AGENCIA) AGENCIA,",
        "       DECODE(T.CODIGO_CLIENTE, NULL, F.CONTA_CORRENTE_FORNECEDOR || '-' || F.DIGITO_CONTA_CORRENTE) CONTA,",
        "       EMP.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, EMP.CIDADE CIDADE_EMPRESA,",
        "       DECODE(T.DATA_BAIXA, NULL, 0, 1) BAIXA_LIQUIDADA",
        "  FROM KALDO_FIN.TITULO_PAGAR T",
        "  JOIN KALDO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE",
        " WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT CL.NUMERO FROM KALDO.CLAUSULA_IN CL WHERE CL.CHAVE = 0)",
        "   AND T.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM KALDO.EMPRESAS_PERMITIDAS EP)",
        "   AND (NVL((SELECT MAX(K.IMPRIME_RECIBO_PAGAR) FROM KALDO.CONFIG_KALDO K), 'X') NOT IN ('LAYOUT_C', 'LAYOUT_D')",
        "        OR EXISTS (SELECT 1 FROM KALDO_FIN.PAGAMENTO_TITULO P",
        "                    WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND TRUNC(P.DATA) = TRUNC(:data)))",
        ") X",
        " GROUP BY X.CODIGO_FORNECEDOR, X.TIPO_PESSOA, X.RAZAO_SOCIAL_FORNECEDOR, X.ENDERECO_FORNECEDOR, X.UF,",
        "          X.CIDADE_FORNECEDOR, X.CNPJ, X.FONE, X.CODIGO_BANCO, X.AGENCIA, X.CONTA, X.RAZAO_SOCIAL_EMPRESA,",
        "          X.CIDADE_EMPRESA, X.BAIXA_LIQUIDADA",
        " ORDER BY X.RAZAO_SOCIAL_FORNECEDOR, X.CODIGO_FORNECEDOR, X.BAIXA_LIQUIDADA"};

    // the net value paid to a party, and its lines: settlements, invoice payments, both
    // movements of a reversal and the abatement occurrences
    auto fontes = [](bool linhas) {
        // Builds the SELECT part of one branch of the union. Both forms return two columns with
        // the date last, so the branches stay compatible whichever form is asked for.
        auto linha = [&](const std::string& tipo, const std::string& documento, const std::string& dataCol,
                         const std::string& v) {
            // In the text form RPAD both fills and cuts, to 30 and 35 characters, so the columns
            // line up. The NVL to a blank matters there: RPAD of NULL is NULL and would pull the
            // rest of the line to the left. The amount mask has room for eight whole digits.
            if (!linhas) return "SELECT " + v + " V, " + dataCol + " D";
            return "SELECT 'Tipo: ' || RPAD(NVL(" + tipo + ", ' '), 30) || 'Documento: ' || RPAD(NVL(" + documento +
                   ", ' '), 35) || 'Data: ' || TO_CHAR(" + dataCol + ", 'DD/MM/RRRR') || '  Valor : ' || TO_CHAR(" + v +
                   ", 'FM99G999G990D00') LINHA, " + dataCol + " D";
        };
        // The pieces go in as SELECT, then FROM and WHERE, with UNION ALL between branches; they
        // are joined in this order, so a new branch needs all three. None of the branches filters
        // on the payment date or on kTipoPaga.
        std::vector<std::string> s;
        s.push_back(linha("TB.DESCRICAO", "'(' || MB.ESPECIE || ') ' || MB.DOCUMENTO", "P.DATA", "P.VALOR_LIQUIDO"));
        s.push_back("  FROM KALDO_FIN.PAGAMENTO_TITULO P JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = "
                    "P.SEQUENCIAL_TITULO_PAGAR LEFT JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA"
                    " LEFT JOIN KALDO_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = "
                    "P.SEQUENCIAL_MOVIMENTO_BANCARIO WHERE " +
                    std::string(kTitulosDaParte));
        s.push_back("UNION ALL");
        s.push_back(linha("TB.DESCRICAO", "'(' || E.CODIGO_ESPECIE || ') ' || T.NUMERO_TITULO", "F.DATA", "F.VALOR_LIQUIDO"));
        s.push_back("  FROM KALDO_FIN.PAGAMENTO_FATURA F JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = "
                    "F.SEQUENCIAL_TITULO_PAGAR LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = "
                    "T.SEQUENCIAL_ESPECIE_TITULO LEFT JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA"
                    " WHERE " +
                    std::string(kTitulosDaParte));
        // Each reversed title gives two rows, one plus and one minus: a reversal of 100.00 adds
        // +100.00 and -100.00, so it shows in the lines but leaves the total as it was. The bank
        // movement is joined with LEFT JOIN, so a pair without one still balances and takes its
        // date from the reversal itself.
        for (auto [movimento, sinal] : {std::pair{"ID_MOVIMENTO_ESTORNADO", ""}, std::pair{"ID_MOVIMENTO_GERADO", "-"}}) {
            s.push_back("UNION ALL");
            s.push_back(linha("TB.DESCRICAO", "'(' || MB.ESPECIE || ') ' || MB.DOCUMENTO", "NVL(MB.DATA, EP.DATA)",
                              std::string(sinal) + "EPT.VALOR_LIQUIDO"));
            s.push_back("  FROM KALDO_FIN.ESTORNO_PAGAMENTO_TITULO EPT JOIN KALDO_FIN.ESTORNO_PAGAMENTO EP ON "
                        "EP.ID_ESTORNO_PAGAMENTO = EPT.ID_ESTORNO_PAGAMENTO JOIN KALDO_FIN.TITULO_PAGAR T ON "
                        "T.SEQUENCIAL_TITULO_PAGAR = EPT.SEQUENCIAL_TITULO_PAGAR LEFT JOIN KALDO_FIN.TIPO_BAIXA TB ON "
                        "TB.CODIGO_TIPO_BAIXA = EPT.CODIGO_TIPO_BAIXA LEFT JOIN KALDO_FIN.MOVIMENTO_BANCARIO MB ON "
                        "MB.SEQUENCIAL_MOVIMENTO_BANCARIO = EP." +
                        std::string(movimento) + " WHERE " + kTitulosDaParte);
        }
        s.push_back("UNION ALL");
        // The amount of an occurrence is stored as text in COMPLEMENTO. TO_NUMBER raises an error
        // on text that is not a number, so the conditions on O that select these rows belong
        // together with this conversion.
        s.push_back(linha("O.DESCRICAO", "'(OCOR.)'", "H.DATA", "TO_NUMBER(H.COMPLEMENTO)"));
        s.push_back("  FROM KALDO_FIN.HISTORICO_OCORRENCIA H JOIN KALDO_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = "
                    "H.ID_OCORRENCIA_PAGAR JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = "
                    "H.SEQUENCIAL_TITULO_PAGAR WHERE O.COMPLEMENTO = 1 AND O.TIPO_COMPLEMENTO = 'N' AND "
                    "O.ATUALIZA_TITULO = 1 AND O.CAMPO_MODIFICACAO = 'A' AND " +
                    std::string(kTitulosDaParte));
        return s;
    };
    // The total paid for the chosen titles of one party, whatever the date and type of the
    // settlement. An aggregate without GROUP BY returns one row even when nothing matches, and NVL
    // turns its NULL into 0, so VALOR_PAGO can be read without testing for an empty result.
    Q_Pagamento = create<data::Query>("Q_Pagamento", "Data_Base");
    std::vector<std::string> pagamento{"/*PRG #4043*/ SELECT NVL(SUM(X.V), 0) VALOR_PAGO,",
                                       "       :lista_valor_liquidado LISTA_VALOR_LIQUIDADO FROM ("};
    for (auto& l : fontes(false)) pagamento.push_back(l);
    pagamento.push_back(") X");
    Q_Pagamento->sql = pagamento;
    // The same branches as text lines, so the list and the total cannot drift apart. Column D is
    // carried through the union just to sort the lines by date.
    Q_FormaPagamento = create<data::Query>("Q_FormaPagamento", "Data_Base");
    std::vector<std::string> forma{"/*PRG #4043*/ SELECT X.LINHA, :lista_valor_liquidado LISTA_VALOR_LIQUIDADO FROM ("};
    for (auto& l : fontes(true)) forma.push_back(l);
    forma.push_back(") X ORDER BY X.D");
    Q_FormaPagamento->sql = forma;

    // The paying settlements of one party on one day, for layouts C and D. Unlike Q_Pagamento it
    // filters by date and by kTipoPaga, so its total can be smaller than VALOR_PAGO for the same
    // party.
    Q_HistoricoPagamento = create<data::Query>("Q_HistoricoPagamento", "Data_Base");
    // Counts the paying settlements of a title over all dates, not just the day printed; the
    // receipt needs this to tell a final instalment from a single full payment. Both subqueries
    // must name the settlement type TB, because kTipoPaga refers to that alias, and the inner TB
    // hides the outer one.
    const std::string qtd =
        "(SELECT COUNT(*) FROM KALDO_FIN.PAGAMENTO_TITULO P3 JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = "
        "P3.CODIGO_TIPO_BAIXA WHERE P3.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND " +
        std::string(kTipoPaga) +
        ") + (SELECT COUNT(*) FROM KALDO_FIN.PAGAMENTO_FATURA F3 JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = "
        "F3.CODIGO_TIPO_BAIXA WHERE F3.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND " +
        kTipoPaga + ")";
    // Shared by both halves of the union, so the same party and the same chosen titles apply to
    // direct payments and to invoice payments.
    const std::string parteData = "NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :CODIGO_FORNECEDOR AND T.SEQUENCIAL_TITULO_PAGAR"
                                  " IN (SELECT CL.NUMERO FROM KALDO.CLAUSULA_IN CL WHERE CL.CHAVE = 0)";
    // SUM(...) OVER () repeats the day's total on each row, so the reader can take it from the
    // first one. In the first half the value is added to the description only if the title has
    // more than one PAGAMENTO_TITULO row; otherwise the CASE is NULL and adds nothing. In the
    // second half the currency sign is the national one unless the title uses MOEDA_ESTRANGEIRA1,
    // and ROWNUM = 1 keeps that subquery to a single value.
    Q_HistoricoPagamento->sql = {
        "/*PRG #4044*/ SELECT X.DATA_PAGAMENTO, X.DATA_BAIXA, SUM(X.VALOR_LIQUIDO) OVER () TOTAL_VALOR_LIQUIDO,",
        "       X.QTD_BAIXAS, X.DESCRICAO, X.SEQUENCIAL_TITULO_PAGAR, 'Título No. ' || X.NUMERO || ': ' NUMERO_TITULO,",
        "       X.OBSERVACAO",
        "  FROM (",
        "SELECT P.DATA DATA_PAGAMENTO, T.DATA_BAIXA, P.VALOR_LIQUIDO, " + qtd + " QTD_BAIXAS,",
        "       TB.DESCRICAO || DECODE(P.CODIGO_TIPO_BAIXA, 29, ' do Banco ' || CB.CODIGO_BANCO || ' - ' || B.NOME,",
        "         ' Nº ' || MB.DOCUMENTO || ' do Banco ' || CB.CODIGO_BANCO || ' - ' || B.NOME) ||",
        "       CASE WHEN (SELECT COUNT(*) FROM KALDO_FIN.PAGAMENTO_TITULO P2",
        "                   WHERE P2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) > 1",
        "            THEN ' no valor de ' || I.CIFRA || ' ' || TO_CHAR(P.VALOR_LIQUIDO, 'FM99G999G990D00') END DESCRICAO,",
        "       T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO NUMERO, P.OBSERVACAO",
        "  FROM KALDO_FIN.PAGAMENTO_TITULO P",
        "  JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR",
        "  JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA",
        "  LEFT JOIN KALDO_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = P.SEQUENCIAL_MOVIMENTO_BANCARIO",
        "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE CB ON CB.SEQUENCIAL_CONTA_CORRENTE = MB.SEQUENCIAL_CONTA_CORRENTE",
        "  LEFT JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = CB.CODIGO_BANCO",
        "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = P.MOEDA_PAGAMENTO",
        " WHERE " + parteData + " AND TRUNC(P.DATA) = TRUNC(:Data) AND " + kTipoPaga,
        "UNION ALL",
        "SELECT F.DATA, T.DATA_BAIXA, F.VALOR_LIQUIDO, " + qtd + ",",
        // an invoice's payment has no bank movement: no document, bank code or name
        "       TB.DESCRICAO || DECODE(F.CODIGO_TIPO_BAIXA, 29, ' do Banco  - ', ' Nº  do Banco  - ') ||",
        "       ' no valor de ' || (SELECT I.CIFRA FROM KALDO_FIN.INDICE I, KALDO.CONFIG_KALDO K WHERE I.CODIGO_INDICE =",
        "         DECODE(T.CODIGO_INDICE, K.MOEDA_ESTRANGEIRA1, K.MOEDA_ESTRANGEIRA1, K.MOEDA_NACIONAL) AND ROWNUM = 1)",
        "       || ' ' || TO_CHAR(F.VALOR_LIQUIDO, 'FM99G999G990D00'),",
        "       T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, F.OBSERVACAO",
        "  FROM KALDO_FIN.PAGAMENTO_FATURA F",
        "  JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR",
        "  JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA",
        " WHERE " + parteData + " AND TRUNC(F.DATA) = TRUNC(:Data) AND " + kTipoPaga,
        ") X ORDER BY X.DATA_PAGAMENTO, X.SEQUENCIAL_TITULO_PAGAR"};

    // The driving query of layout A: one row per title, with no grouping by party and no date
    // parameter. It reads the view V_TITULO_PAGAR, which supplies the day count DIAS ready made.
    Q_Recibo_layoutA = create<data::Query>("Q_Recibo_layoutA", "Data_Base");
    // True when the net value equals the nominal one; fine and discount are then shown as 0
    // without looking at the dates.
    const std::string lt = "V.VALOR = KALDO_FIN.VALOR_LIQUIDO_PAGAR(V.SEQUENCIAL_TITULO_PAGAR)";
    // Days from the due date to the settlement, or to today while the title is open: due on the
    // 10th and settled on the 13th gives 3, settled on the 8th gives -2. The outer parentheses
    // make the multiplication that follows apply to the whole difference.
    const std::string atraso = "(TRUNC(NVL(V.DATA_BAIXA, SYSDATE)) - TRUNC(V.DATA_VENCIMENTO))";
    // The outer SELECT exists so that the sums can use the inner columns by name. Sorting by
    // NUMERO_TITULO goes with the report group on that column, which needs equal numbers side by
    // side; SEQUENCIAL_TITULO_PAGAR then gives titles with the same number a fixed order.
    Q_Recibo_layoutA->sql = {
        "/*PRG #4043*/ SELECT X.*, X.MULTA + X.MORA_DIARIA + X.VALOR_JUROS ACRESCIMOS,",
        "       X.DESCONTO + X.ABATIMENTO + X.DESCONTO_DIARIO DESCONTOS, :lista_valor_liquidado LISTA_VALOR_LIQUIDADO",
        "  FROM (",
        "SELECT V.SEQUENCIAL_TITULO_PAGAR, NVL(V.VALOR, 0) VALOR, V.NUMERO_TITULO,",
        "       CASE WHEN V.DIAS > 0 THEN V.DIAS * NVL(V.MORA_DIARIA, 0) ELSE 0 END MORA_DIARIA, NVL(V.VALOR_JUROS, 0) VALOR_JUROS,",
        "       CASE WHEN " + lt + " THEN 0 ELSE " + atraso + " * NVL(V.MULTA, 0) END MULTA,",
        "       CASE WHEN " + lt + " THEN 0 ELSE " + atraso + " * NVL(V.DESCONTO, 0) END DESCONTO,",
        "       NVL(V.ABATIMENTO, 0) ABATIMENTO,",
        "       CASE WHEN V.DIAS < 0 THEN -V.DIAS * NVL(V.DESCONTO_DIARIO, 0) ELSE 0 END DESCONTO_DIARIO,",
        "       V.DIAS, V.DATA_VENCIMENTO, KALDO_FIN.VALOR_LIQUIDO_PAGAR(V.SEQUENCIAL_TITULO_PAGAR) VALOR_LIQUIDO,",
        "       CASE WHEN V.CODIGO_CLIENTE IS NOT NULL THEN C.RAZAO_SOCIAL ELSE F.RAZAO_SOCIAL END RAZAO_SOCIAL,",
        "       CASE WHEN V.CODIGO_CLIENTE IS NOT NULL THEN C.ENDERECO || ' ' || C.NUMERO ELSE F.ENDERECO || ' ' || F.NUMERO END ENDERECO,",
        "       CASE WHEN V.CODIGO_CLIENTE IS NOT NULL THEN C.UF ELSE F.UF END UF,",
        "       CASE WHEN V.CODIGO_CLIENTE IS NOT NULL THEN C.CIDADE ELSE F.CIDADE END CIDADE,",
        "       CASE WHEN V.CODIGO_CLIENTE IS NOT NULL THEN C.CGC ELSE F.CGC END CNPJ,",
        "       CASE WHEN V.CODIGO_CLIENTE IS NOT NULL THEN C.FONE ELSE F.FONE END FONE,",
        "       DECODE(V.CODIGO_CLIENTE, NULL, F.CODIGO_BANCO) CODIGO_BANCO,",
        "       DECODE(V.CODIGO_CLIENTE, NULL, F.CODIGO_AGENCIA || '-' || F.DIGITO_AGENCIA) AGENCIA,",
        "       DECODE(V.CODIGO_CLIENTE, NULL, F.CONTA_CORRENTE_FORNECEDOR || '-' || F.DIGITO_CONTA_CORRENTE) CONTA,",
        "       EMP.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, EMP.CIDADE CIDADE_EMPRESA,",
        "       UPPER(EMP.CIDADE) || ', ' || " + porExtenso("V.DATA_VENCIMENTO") + " DATA_VENCIMENTO_DESC,",
        "       'Recebemos de ' || UPPER(EMP.RAZAO_SOCIAL) RECEBEMOS_DE,",
        "       DECODE(CASE WHEN V.CODIGO_CLIENTE IS NOT NULL THEN C.TIPO_PESSOA ELSE F.TIPO_PESSOA END, 'J',",
        "              KALDO.FORMATA_CNPJ(CASE WHEN V.CODIGO_CLIENTE IS NOT NULL THEN C.CGC ELSE F.CGC END),",
        "              KALDO.FORMATA_CPF(CASE WHEN V.CODIGO_CLIENTE IS NOT NULL THEN C.CGC ELSE F.CGC END)) CGC",
        "  FROM KALDO_FIN.V_TITULO_PAGAR V",
        "  JOIN KALDO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = V.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = V.CODIGO_FORNECEDOR",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = V.CODIGO_CLIENTE",
        " WHERE V.SEQUENCIAL_TITULO_PAGAR IN (SELECT CL.NUMERO FROM KALDO.CLAUSULA_IN CL WHERE CL.CHAVE = 0)",
        ") X ORDER BY X.NUMERO_TITULO, X.SEQUENCIAL_TITULO_PAGAR"};

    // The form owns the pipelines and the reports hold plain pointers to them, so they must exist
    // before the layouts are built and must not be replaced afterwards.
    plRecibo = std::make_unique<report::DatasetPipeline>(*Q_Recibo);
    plReciboA = std::make_unique<report::DatasetPipeline>(*Q_Recibo_layoutA);
    ppReport1 = create<report::Report>("ppReport1");
    ppReport2 = create<report::Report>("ppReport2");
    ppReport3 = create<report::Report>("ppReport3");
    ppReport4 = create<report::Report>("ppReport4");
    ppReport5 = create<report::Report>("ppReport5");
    ppRLayout_F = create<report::Report>("ppRLayout_F");
    // The report numbers do not follow the letters: ppReport4 is layout A and ppReport5 is layout
    // E. PreparaRecibos repeats this pairing when it chooses the report, so the two must change
    // together.
    CriaRecibo(*ppReport1, 'B');
    CriaRecibo(*ppReport2, 'C');
    CriaRecibo(*ppReport3, 'D');
    CriaRecibo(*ppReport5, 'E');
    CriaRecibo(*ppRLayout_F, 'F');
    CriaReciboA(*ppReport4);
}

// Refuses only a missing date. A date outside the accepted range still closes the dialog with OK,
// and DataConsulta then turns it into null.
void TF_Titulo_Pagar_DataPagamento::B_OKClick() {
    if (!data_pagamento->date()) {
        ui::messageDlg("Informe uma data válida !", ui::MsgType::Error, ui::Buttons_OK);
        if (data_pagamento->canFocus()) data_pagamento->setFocus();
        return;
    }
    setModalResult(ui::Result_OK);
}

// The date to bind in the queries, without its time of day, or null when there is none or it is
// out of range. Null has a meaning in the SQL: the receipt is dated today through NVL(:data,
// SYSDATE), and comparisons with the payment date match nothing.
data::Value TF_Titulo_Pagar_DataPagamento::DataConsulta() const {
    if (!data_pagamento->date()) return {};
    double d = std::floor(data_pagamento->date()->value);
    // Accepts 1 January 1970 up to 3650 days after today, both ends included, which stops a
    // mistyped year from reaching the database.
    if (d < rtl::DateTime::encode(1970, 1, 1).value || d > std::floor(rtl::date().value) + 3650) return {};
    return Value(rtl::DateTime(d));
}

// Points the total and the lines at one party; both are reopened together so that they describe
// the same one. A null party equals no title, so the total becomes 0 and the lines are empty,
// which PreparaRecibos relies on.
void TF_Titulo_Pagar_DataPagamento::AbrePagamento(const Value& parte) {
    for (data::Query* q : {Q_Pagamento, Q_FormaPagamento}) {
        q->close();
        q->paramByName("codigo_fornecedor").setValue(parte);
        // Not a filter: the text just comes back as the column LISTA_VALOR_LIQUIDADO.
        q->paramByName("lista_valor_liquidado").setString(v_lista_valor_liquidado);
        q->open();
    }
}

// ---- layouts B to F: one receipt per party and settlement state (D: per party)

void TF_Titulo_Pagar_DataPagamento::CriaRecibo(report::Report& r, char layout) {
    // Builds the one band shared by layouts B to F, with the differences decided by the letter.
    // Labels created with empty text are placeholders that PreencheRecibo finds by name and fills
    // for each receipt, so a renamed item must be renamed there too.
    r.title = "Recibo";
    r.page = report::PageSetup::a4();
    r.page.marginLeft = r.page.marginRight = r.page.marginTop = r.page.marginBottom = 6.35;
    r.pipeline = plRecibo.get();
    report::Band& b = r.addBand(report::BandKind::Detail, "ppDetailBand1", 140);
    // Two copies of each receipt, marked 1ª and 2ª Via. Layout D must stay at one: its test for an
    // already printed party would hide a second copy.
    b.printCount = layout == 'D' ? 1 : 2;
    // The vertical position of the next item. The two helpers below capture it by reference, so
    // items added between two changes of y share a line.
    double y = 0;
    auto rotulo = [&](const std::string& nome, double x, double w, const std::string& texto, bool negrito = false) {
        report::Item& it = b.label(nome, x, y, w, 5, texto);
        it.font.size = 9;
        it.font.bold = negrito;
        return &it;
    };
    // Unlike rotulo, this ties the item to a column of Q_Recibo, so it needs no filling in
    // PreencheRecibo.
    auto campo = [&](const std::string& nome, double x, double w, const std::string& c) {
        report::Item& it = b.dataText(nome, x, y, w, 5, c);
        it.font.size = 9;
        return &it;
    };
    rotulo("ppVia", 170, 27, "1ª Via", true);
    // The image is left empty here and loaded at the first receipt, so creating the form does not
    // have to fetch the logo.
    report::Item logo;
    logo.kind = report::ItemKind::Image;
    logo.name = "ppImage1";
    logo.width = 28;
    logo.height = 14;
    b.add(logo);
    rotulo("ppTitulo", 60, 40, "  Recibo", true)->font.size = 14;
    y = 6;
    bool f = layout == 'F';
    rotulo("ppLabelFone", 30, 18, "Fone/Fax");
    rotulo("ppFone", 48, 40, "");
    rotulo("ppLabelValorRecebido", 150, 40, "Valor Recebido", true);
    y = 11;
    rotulo("ppLabelEmpresa", 30, 18, "Empresa");
    rotulo("ppEmpresa", 48, 100, "");
    rotulo("ppLabelRS", 150, 8, "R$", true);
    rotulo("ppValorRecebido", 158, 39, "", true)->align = report::Align::Right;
    y = 16;
    rotulo("ppLabelFilial", 30, 18, f ? "Endereço" : "Filial");
    rotulo("ppFilial", 48, 100, "");
    y = 21;
    rotulo("ppCidadeCep", 48, 100, "");
    y = 26;
    rotulo("ppLabelInscricao", 30, f ? 30 : 18, f ? "Inscrição Estadual" : "Inscr. Est.");
    rotulo("ppInscricao", f ? 60 : 48, 40, "");
    rotulo("ppLabelCnpj", 105, 10, "CNPJ");
    rotulo("ppCnpj", 115, 40, "");
    y = 36;
    rotulo("ppDeclaro", 0, 110,
           f ? "DECLARO, para os devidos fins de direito, ter recebido da empresa "
             : "DECLARO, para os devidos fins de direito, ter recebido da firma");
    rotulo("ppFirma", 110, 87, "");
    y = 41;
    rotulo("ppLabelImportancia", 0, 45, "a importância líquida de R$");
    rotulo("ppValorLiquido", 45, 30, "");
    y = 46;
    report::Item& palavras = b.label("ppExtenso", 0, y, 197, 5, "");
    palavras.kind = report::ItemKind::Memo;
    palavras.font.size = 9;
    y = 56;
    rotulo("ppReferente", 0, 197, "referente ao pagamento do(s):");
    y = 61;
    rotulo("ppLabelTitulos", 0, 30, "Título(s):");
    campo("ppTitulos", 30, 167, "NUMERO_TITULO");
    y = 66;
    rotulo("ppLabelEmissoes", 0, 30, f ? "Data de Emissão:" : "Emissão(ões):");
    campo("ppEmissoes", 30, 167, "EMISSAO");
    y = 71;
    // Only layout E has the line of due dates, and only then does y move from 71 to 76; in the
    // others the next block starts at 71.
    if (layout == 'E') {
        rotulo("ppLabelVencimentos", 0, 30, "Vencimento(s):");
        campo("ppVencimentos", 30, 167, "VENCIMENTO");
        y = 76;
    }
    // Layout C leaves a height of 20 for the payment lines and another 20 for the observations,
    // because PreencheRecibo gives it at most four of each. Layout D lists all the payments and
    // has no observations block.
    if (layout == 'C' || layout == 'D') {
        rotulo("ppLabelFormas", 0, 80, "Através das formas de pagamento:");
        y += 5;
        report::Item& formas = b.label("ppFormas", 5, y, 192, 5, "");
        formas.kind = report::ItemKind::Memo;
        formas.font.size = 8;
        y += layout == 'C' ? 20 : 5;
        if (layout == 'C') {
            rotulo("ppLabelObservacoes", 0, 40, "Observações:");
            y += 5;
            report::Item& obs = b.label("ppObservacoes", 5, y, 192, 5, "");
            obs.kind = report::ItemKind::Memo;
            obs.font.size = 8;
            y += 20;
        }
    }
    // Layout F takes the observations straight from the column of Q_Recibo. It reuses the name
    // ppFormas for the payment lines, but PreencheRecibo fills them from Q_FormaPagamento, not
    // from the day's history.
    if (f) {
        rotulo("ppLabelObservacao", 0, 30, "Observação:");
        report::Item& obs = b.dataText("ppObservacao", 30, y, 167, 5, "OBSERVACAO");
        obs.kind = report::ItemKind::Memo;
        obs.font.size = 8;
        y += 10;
        rotulo("ppLabelFormas", 0, 80, "Através das formas de Pagamento:");
        y += 5;
        report::Item& formas = b.label("ppFormas", 5, y, 192, 5, "");
        formas.kind = report::ItemKind::Memo;
        formas.font.size = 7;
        y += 15;
    }
    y += 3;
    // The full quittance is the standing text; PreencheRecibo rewrites it in layout F according to
    // whether the titles are settled.
    report::Item& verdade = b.label(
        "ppVerdade", 0, y, 197, 5,
        "Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, nada mais tendo a receber. ");
    verdade.kind = report::ItemKind::Memo;
    verdade.font.size = 9;
    y += 12;
    rotulo("ppCidadeData", 0, 120, "");
    y += 10;
    rotulo("ppLabelAssinatura", 110, 50, "Assinatura");
    y += 6;
    rotulo("ppLabelNome", 0, 20, "Nome");
    campo("ppNome", 20, 177, "RAZAO_SOCIAL_FORNECEDOR");
    y += 5;
    rotulo("ppLabelEndereco", 0, 20, "Endereço");
    campo("ppEndereco", 20, 177, "ENDERECO_FORNECEDOR");
    y += 5;
    rotulo("ppLabelCidade", 0, 20, "Cidade");
    campo("ppCidade", 20, 100, "CIDADE_FORNECEDOR");
    y += 5;
    rotulo("ppLabelCpfCnpj", 0, 20, "CPF/CNPJ:");
    campo("ppCgc", 20, 60, "CGC");
    // The layout letter is captured by value because the parameter is gone when the band prints;
    // the report is captured by reference and must outlive the callback.
    b.beforePrint = [this, &r, layout](report::Band& band, int copia) { PreencheRecibo(r, band, copia, layout); };
    // Forgets the last party at every start. Without this, running layout D again for a single
    // party would find it already printed and give an empty report.
    r.beforeStart = [this](report::Report&) { ultimaParte_ = Value(); };
}

// Runs before each copy of each row, with Q_Recibo standing on that row. The first copy opens the
// queries of the party and the second reuses their results, so both copies show the same figures.
void TF_Titulo_Pagar_DataPagamento::PreencheRecibo(report::Report& r, report::Band& b, int copia, char layout) {
    auto item = [&](const char* nome) -> report::Item& { return b.item(nome); };
    data::Query& rec = *Q_Recibo;
    Value parte = rec.fieldByName("CODIGO_FORNECEDOR").value();
    if (layout == 'D') {
        // one receipt per party: the rows of its other settlement states print nothing
        b.visible = ultimaParte_.isNull() || ultimaParte_ != parte;
        // Remembered even when the row is hidden, so a third row of the same party is hidden too.
        // This works because Q_Recibo returns the rows of a party one after another.
        ultimaParte_ = parte;
        if (!b.visible) return;
    }
    item("ppVia").text = copia == 0 ? "1ª Via" : "2ª Via";
    // The slot is the report's place in the constructor, counted from 0, so ppReport5 (layout E)
    // has slot 4. Slot 3 belongs to layout A, which does not pass through here.
    int indice = layout == 'B' ? 0 : layout == 'C' ? 1 : layout == 'D' ? 2 : layout == 'E' ? 4 : 5;
    if (!logotipos_[indice]) {
        // Set before the attempt, so a logo that fails to load is not tried again at each receipt.
        // The exception is swallowed because a receipt without a logo is still wanted.
        logotipos_[indice] = true;
        try {
            if (auto logo = U_KALDO::LogotipoEmpresa())
                for (report::Band* x : {&b}) x->item("ppImage1").image = *logo;
        } catch (const std::exception&) {
        }
    }
    // The heading prints blank, without an error, when the company query is closed or found no
    // company.
    data::Query& e = *Q_Empresa_Report;
    auto emp = [&](const char* c) { return e.active() && !e.isEmpty() ? e.fieldByName(c).asString() : std::string(); };
    bool f = layout == 'F';
    item("ppFone").text = emp("FAX");
    item("ppEmpresa").text = emp("RAZAO_SOCIAL");
    item("ppFilial").text = emp("Filial");
    item("ppCidadeCep").text = emp("Endereço");
    item("ppInscricao").text = f ? emp("INSCRICAO_ESTADUAL_FORMATADO") : emp("INSCRICAO_ESTADUAL");
    item("ppCnpj").text = f ? emp("CGC_FORMATADO") : emp("CGC");
    item("ppFirma").text = emp("RAZAO_SOCIAL");
    // ATUAL_EMISSAO already comes written out from the database, so the line reads like "Curitiba,
    // 12 de Junho de 2024".
    item("ppCidadeData").text = (f ? emp("CIDADE_UF") : emp("CIDADE")) + ", " + rec.fieldByName("ATUAL_EMISSAO").asString();
    double valor;
    // Layouts C and D certify what was paid on the chosen day; the others certify the whole amount
    // paid for the party's titles.
    if (layout == 'C' || layout == 'D') {
        if (copia == 0) {
            // Cleared first, so a party with no payment that day prints 0.00 and not the amount of
            // the party before it. The second copy skips this block and uses the value kept from
            // the first.
            v_valor_titulo = 0;
            Q_HistoricoPagamento->close();
            Q_HistoricoPagamento->paramByName("CODIGO_FORNECEDOR").setValue(parte);
            Q_HistoricoPagamento->paramByName("Data").setValue(DataConsulta());
            Q_HistoricoPagamento->open();
        }
        data::Query& h = *Q_HistoricoPagamento;
        std::string referente, formas, observacoes;
        if (!h.isEmpty()) {
            h.first();
            // The first row, the earliest by payment date, decides the wording for the whole
            // receipt. An open title has a null DATA_BAIXA, which differs from the payment date
            // and so counts as partial.
            bool parcial = h.fieldByName("DATA_BAIXA").value() != h.fieldByName("DATA_PAGAMENTO").value();
            long long baixas = h.fieldByName("QTD_BAIXAS").asInteger();
            // With a payment on the 12th and DATA_BAIXA also on the 12th, one settlement reads
            // "total" and three read "final"; if the title is still open, both cases read
            // "parcial".
            if (baixas > 1)
                referente = parcial ? "referente ao pagamento parcial do(s):" : "referente ao pagamento final do(s):";
            else
                referente = parcial ? "referente ao pagamento parcial do(s):" : "referente ao pagamento total do(s):";
            // Covers all the day's payments, including those past the fourth that layout C does
            // not list.
            v_valor_titulo = h.fieldByName("TOTAL_VALOR_LIQUIDO").asFloat();
            int n = 0, nObs = 0;
            Value ultimoTitulo;
            // n counts rows and nObs counts only rows with an observation, so the observation of a
            // sixth payment can still print in layout C although its payment line does not.
            // Starting from first() also rewinds the query for the second copy.
            for (h.first(); !h.eof(); h.next(), ++n) {
                if (layout == 'D' || n < 4) formas += (formas.empty() ? "" : "\n") + h.fieldByName("DESCRICAO").asString();
                if (layout == 'C' && nObs < 4 && !h.fieldByName("OBSERVACAO").asString().empty()) {
                    Value titulo = h.fieldByName("SEQUENCIAL_TITULO_PAGAR").value();
                    // The title number heads only the first of consecutive observations of the
                    // same title. For title 123 with two notes the lines are "Título No. 123: a"
                    // and then " b".
                    std::string cab = titulo == ultimoTitulo ? " " : h.fieldByName("NUMERO_TITULO").asString();
                    observacoes += (observacoes.empty() ? "" : "\n") + cab + h.fieldByName("OBSERVACAO").asString();
                    ultimoTitulo = titulo;
                    ++nObs;
                }
            }
        }
        item("ppReferente").text = referente;
        item("ppFormas").text = formas;
        // Looked up with find because layout D has no such item.
        if (report::Item* o = b.find("ppObservacoes")) o->text = observacoes;
        valor = v_valor_titulo;
        item("ppValorRecebido").text = rtl::formatFloat("#,##0.00", valor);
        item("ppValorLiquido").text = rtl::formatFloat("#,##0.00", valor);
        item("ppExtenso").text = extenso(valor);
    } else {
        if (copia == 0) AbrePagamento(parte);
        valor = Q_Pagamento->fieldByName("VALOR_PAGO").asFloat();
        item("ppValorRecebido").text = moeda(valor);
        item("ppValorLiquido").text = moeda(valor);
        // the words say the amount received, as the figures do
        item("ppExtenso").text = extenso(valor);
        if (f) {
            std::string linhas;
            // The rewind is needed for the second copy, since the first one leaves the query at
            // its end.
            for (Q_FormaPagamento->first(); !Q_FormaPagamento->eof(); Q_FormaPagamento->next())
                linhas += (linhas.empty() ? "" : "\n") + Q_FormaPagamento->fieldByName("LINHA").asString();
            item("ppFormas").text = linhas;
            // Each row of Q_Recibo is wholly settled or wholly open, because BAIXA_LIQUIDADA is
            // part of its grouping; a receipt for open titles must not declare that nothing more
            // is owed.
            item("ppVerdade").text =
                rec.fieldByName("BAIXA_LIQUIDADA").asString() != "0"
                    ? "Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, nada mais tendo a "
                      "receber. "
                    : "Por ser verdade, firmo o presente recibo. ";
        }
    }
    (void)r;
}

// ---- layout A: one receipt per title

void TF_Titulo_Pagar_DataPagamento::CriaReciboA(report::Report& r) {
    r.title = "Recibo";
    r.page = report::PageSetup::a4();
    r.page.marginLeft = r.page.marginRight = r.page.marginTop = r.page.marginBottom = 6.35;
    // Layout A runs on its own query, one row per title, and its items are mostly tied to columns;
    // only the amount in words needs a callback.
    r.pipeline = plReciboA.get();
    report::Group& g = r.addGroup("NUMERO_TITULO", 0, 0);
    (void)g;
    report::Band& b = r.addBand(report::BandKind::Detail, "ppDetailBand1", 130);
    double y = 0;
    auto rotulo = [&](const std::string& nome, double x, double w, const std::string& t) -> report::Item& {
        report::Item& it = b.label(nome, x, y, w, 5, t);
        it.font.size = 10;
        return it;
    };
    auto campo = [&](const std::string& nome, double x, double w, const std::string& c,
                     const std::string& formato = {}) -> report::Item& {
        report::Item& it = b.dataText(nome, x, y, w, 5, c, formato);
        it.font.size = 10;
        return it;
    };
    report::Item& t = rotulo("ppTitulo", 60, 80, "R E C I B O");
    t.font.size = 16;
    t.font.bold = true;
    t.align = report::Align::Center;
    struct Linha {
        const char *rotulo, *campo;
    };
    // The column name also forms the names of the three items on its line, so each entry must be
    // unique. The lines fall at y 12, 18, 24 and 30, and the next block starts from 36.
    static const Linha valores[] = {{"VALOR .....................", "VALOR"},
                                    {"ACRÉSCIMOS..........", "ACRESCIMOS"},
                                    {"DESCONTOS...........", "DESCONTOS"},
                                    {"LÍQUIDO...................", "VALOR_LIQUIDO"}};
    y = 12;
    for (const Linha& l : valores) {
        rotulo(std::string("ppLabel") + l.campo, 110, 45, l.rotulo);
        rotulo(std::string("ppRS") + l.campo, 155, 8, "R$");
        campo(std::string("ppValor") + l.campo, 163, 34, l.campo, "#,0.00;-#,0.00").align = report::Align::Right;
        y += 6;
    }
    y += 4;
    campo("ppRecebemos", 0, 197, "RECEBEMOS_DE");
    y += 7;
    rotulo("ppLabelImportancia", 0, 35, "A Importância de :");
    report::Item& palavras = b.label("ppExtenso", 35, y, 162, 5, "");
    palavras.kind = report::ItemKind::Memo;
    y += 12;
    rotulo("ppLabelReferente", 0, 25, "Referente a:");
    campo("ppReferente", 25, 172, "NUMERO_TITULO");
    y += 10;
    campo("ppDataVencimento", 0, 197, "DATA_VENCIMENTO_DESC");
    y += 10;
    // These three values are blank when the title belongs to a client, because the query returns
    // bank data for suppliers only.
    for (auto [r1, c1] : {std::pair{"BANCO", "CODIGO_BANCO"}, {"AGENCIA", "AGENCIA"}, {"C/ CORRENTE", "CONTA"}}) {
        rotulo(std::string("ppLabel") + r1, 0, 30, r1);
        campo(std::string("pp") + c1, 30, 60, c1);
        y += 5;
    }
    y += 10;
    campo("ppRazaoSocial", 0, 197, "RAZAO_SOCIAL");
    y += 5;
    campo("ppEnderecoA", 0, 197, "ENDERECO");
    y += 5;
    campo("ppCidadeA", 0, 100, "CIDADE");
    campo("ppUf", 100, 15, "UF");
    y += 5;
    rotulo("ppLabelCgc", 0, 20, "CNPJ/CPF:");
    campo("ppCgcA", 20, 60, "CGC");
    rotulo("ppLabelFone", 100, 15, "FONE:");
    campo("ppFoneA", 115, 50, "FONE");
    // The query has no column for the amount in words, so it is made here from the title the band
    // is about to print.
    b.beforePrint = [this](report::Band& band, int) {
        band.item("ppExtenso").text = extenso(Q_Recibo_layoutA->fieldByName("VALOR").asFloat());
    };
}

// ---- printing

report::Report* TF_Titulo_Pagar_DataPagamento::PreparaRecibos(TF_Titulo_Pagar& lista) {
    // Returns the report with its queries open and placed, or nullptr when the user cancels or
    // there is nothing to print. The list must stand on a title: its company heads layouts B to F,
    // and its number appears in the message when no payment is found.
    Value empresa = lista.Q_TituloPagar->fieldByName("CODIGO_EMPRESA").value();
    for (data::Query* q : {Q_Empresa_Report, Q_Firma}) {
        q->close();
        q->paramByName("CODIGO_EMPRESA").setValue(empresa);
        q->open();
    }
    std::string layout = data::valueAsString(U_KALDO::ConfigValue("IMPRIME_RECIBO_PAGAR"));
    // Layout A is the default, so an empty or unknown setting still prints.
    report::Report* relatorio = ppReport4;
    if (layout == "LAYOUT_B") relatorio = ppReport1;
    else if (layout == "LAYOUT_C") relatorio = ppReport2;
    else if (layout == "LAYOUT_D") relatorio = ppReport3;
    else if (layout == "LAYOUT_E") relatorio = ppReport5;
    else if (layout == "LAYOUT_F") relatorio = ppRLayout_F;
    if (relatorio == ppReport2 || relatorio == ppReport3) {
        // The latest paying settlement of the title the list stands on, direct or through an
        // invoice. The conditions on TB repeat kTipoPaga and must stay equal to it, or the
        // suggested day could be one for which Q_HistoricoPagamento finds nothing. MAX returns one
        // null row when there is no settlement, hence the null test below.
        Value ultimo = U_KALDO::detail::valor(
            {"/*PRG #4043*/ SELECT MAX(X.DATA) FROM (",
             "SELECT P.DATA FROM KALDO_FIN.PAGAMENTO_TITULO P JOIN KALDO_FIN.TIPO_BAIXA TB",
             "    ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA",
             " WHERE P.SEQUENCIAL_TITULO_PAGAR = :S AND TB.PAGAR = 1 AND TB.TIPO IN ('B', 'C', 'D')",
             "UNION ALL",
             "SELECT F.DATA FROM KALDO_FIN.PAGAMENTO_FATURA F JOIN KALDO_FIN.TIPO_BAIXA TB",
             "    ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA",
             " WHERE F.SEQUENCIAL_TITULO_PAGAR = :S AND TB.PAGAR = 1 AND TB.TIPO IN ('B', 'C', 'D')) X"},
            {{"S", lista.Q_TituloPagar->fieldByName("SEQUENCIAL_TITULO_PAGAR").value()}});
        if (ultimo.isNull()) {
            ui::messageDlg("Não existe Pagamento nesta data!", ui::MsgType::Warning, ui::Buttons_OK);
            return nullptr;
        }
        // Only a suggestion: the user may choose another day, and the queries then take the day
        // left in the dialog.
        data_pagamento->setDate(data::valueAsDateTime(ultimo).dateOnly());
        if (showModal() != ui::Result_OK) return nullptr;
    }
    // Layout A returns before the payment check, so it also prints titles with nothing paid yet.
    if (relatorio == ppReport4) {
        Q_Recibo_layoutA->close();
        Q_Recibo_layoutA->paramByName("lista_valor_liquidado").setString(v_lista_valor_liquidado);
        Q_Recibo_layoutA->open();
        return relatorio;
    }
    Q_Recibo->close();
    // Must follow the dialog, which is where layouts C and D get the date. Layouts B, E and F do
    // not show it and use whatever date the control already holds.
    Q_Recibo->paramByName("data").setValue(DataConsulta());
    Q_Recibo->paramByName("LISTA_VALOR_LIQUIDADO").setString(v_lista_valor_liquidado);
    Q_Recibo->open();
    Q_Recibo->first();
    // Tests the first party in receipt order. When no title qualifies, the null party makes the
    // total 0, so an empty Q_Recibo ends in the same message as an unpaid title.
    AbrePagamento(Q_Recibo->isEmpty() ? Value() : Q_Recibo->fieldByName("CODIGO_FORNECEDOR").value());
    if (Q_Pagamento->fieldByName("VALOR_PAGO").asFloat() <= 0) {
        ui::messageDlg("Não existe pagamento para o título " + lista.Q_TituloPagar->fieldByName("NUMERO_TITULO").asString() +
                           "!",
                       ui::MsgType::Warning, ui::Buttons_OK);
        return nullptr;
    }
    return relatorio;
}

void TF_Titulo_Pagar_DataPagamento::ImprimeRecibos(TF_Titulo_Pagar& lista) {
    report::Report* r = PreparaRecibos(lista);
    // PreparaRecibos has already told the user why, or the user cancelled, so nothing more is said
    // here.
    if (!r) return;
    ui::Released<TF_Preview> p(new TF_Preview(&lista));
    // The band callbacks read the queries while the report runs, so these must stay open, and
    // Q_Recibo must not be moved by other code, until Execute is done.
    p->Execute(*r);
}
