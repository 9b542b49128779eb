// The tabs of a title that are only read: its settlements with the currency summary, the
// conversions it took part in, its gain or loss in another index and its cancelled
// settlements; and the tab change that loads them.
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include <algorithm>

#include "framework/bases/U_EntryGrid.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "receivables/U_Titulo_Receber_Novo.h"

using data::Value;

namespace {

// A database NULL counts as 0 here, so sums and comparisons need no null test of their own. The
// price is that NULL and a real 0 look alike; where the difference matters, as with the received
// currencies in ReabreHistorico, the value is tested with isNull() first.
double num(const Value& v) { return v.isNull() ? 0 : data::valueAsFloat(v); }
// NULL becomes an empty string, so a currency whose symbol lookup yields NULL leaves an empty pair
// of brackets in a caption.
std::string texto(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

// The currency an invoice settlement is shown in: the title's when it is foreign 2 or 1, else
// the national one.
#define MOEDA_FATURA                                                                              \
    "CASE WHEN T.CODIGO_INDICE = :MOEDA_ESTRANGEIRA2 THEN :MOEDA_ESTRANGEIRA2"                     \
    " WHEN T.CODIGO_INDICE = :MOEDA_ESTRANGEIRA1 THEN :MOEDA_ESTRANGEIRA1 ELSE :MOEDA_NACIONAL END"

// The same columns for every kind of settlement of the title.
const char* const kHistorico[] = {
    "/*PRG #4050*/ SELECT * FROM (",
    "SELECT R.DATA, M.DATA DATA_CREDITO, R.CODIGO_TIPO_BAIXA TIPO_BAIXA, TB.DESCRICAO DESCRICAO_BAIXA,",
    "       M.CODIGO_ESPECIE_MOVIMENTO ESPECIE, NVL(M.DOCUMENTO, '0') DOCUMENTO, NVL(M.DATA, R.DATA) DATA_LIQUIDACAO,",
    "       NVL(A.CODIGO_BANCO, 0) BANCO, NVL(A.CODIGO_AGENCIA, '0') AGENCIA, NVL(C.NUMERO_CONTA, '0') CONTA, 'Aprovação' SITUACAO,",
    "       KALDO_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(R.SEQUENCIAL_TITULO_RECEBER, TB.TIPO) ID_TRANSACAO_LIQUIDACAO,",
    "       I.CIFRA, R.VALOR_BRUTO VALOR, NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) ACRESCIMOS,",
    "       NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) DESCONTOS, R.VALOR_LIQUIDO, R.VALOR_COTACAO, R.USUARIO,",
    "       R.DATA_CRIACAO, NULL NUMERO_COMPROVANTE_RETENCAO, NULL DATA_PAGAMENTO, NULL NUMERO_FATURA, NULL OBSERVACAO",
    "  FROM KALDO_FIN.RECEBIMENTO_TITULO R",
    "  LEFT JOIN KALDO_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = R.SEQUENCIAL_MOVIMENTO_BANCARIO",
    "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE",
    "  LEFT JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
    "  LEFT JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA",
    "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = NVL(R.MOEDA_RECEBIMENTO, :MOEDA_NACIONAL)",
    " WHERE R.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
    "UNION ALL",
    // a receipt by pre-dated cheques: one row per cheque, with the transaction its settlement went through
    "SELECT RC.DATA, NULL, RC.CODIGO_TIPO_BAIXA, TB.DESCRICAO, 'PRE', CP.NUMERO_CHEQUE, NULL, CP.CODIGO_BANCO,",
    "       CP.CODIGO_AGENCIA, CP.NUMERO_CONTA, 'Aprovação',",
    "       (SELECT MAX(TT.CODIGO_TRANSACAO) FROM KALDO_FIN.TRANSACAO_BAIXAS_EFETUADAS BE",
    "          JOIN KALDO_FIN.TRANSACAO_TIPO_BAIXA TT ON TT.ID_TRANSACAO_TIPO_BAIXA = BE.ID_TRANSACAO_TIPO_BAIXA",
    "         WHERE BE.SEQUENCIAL_CHEQUE_PRE = CP.SEQUENCIAL_CHEQUE_PRE),",
    "       I.CIFRA, RC.VALOR_BRUTO,",
    "       NVL(RC.ACRESCIMO1, 0) + NVL(RC.ACRESCIMO2, 0), NVL(RC.DESCONTO1, 0) + NVL(RC.DESCONTO2, 0), RC.VALOR_LIQUIDO,",
    "       RC.VALOR_COTACAO, RC.USUARIO, RC.DATA_CRIACAO, NULL, NULL, NULL, NULL",
    "  FROM KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE RC",
    "  JOIN KALDO_FIN.LINK_RECEBIMENTO_CHEQUE L ON L.ID_RECEBIMENTO_TITULO_CHEQUE = RC.ID_RECEBIMENTO_TITULO_CHEQUE",
    "  JOIN KALDO_FIN.CHEQUE_PRE CP ON CP.SEQUENCIAL_CHEQUE_PRE = L.SEQUENCIAL_CHEQUE_PRE",
    "  LEFT JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = RC.CODIGO_TIPO_BAIXA",
    "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = NVL(RC.MOEDA_RECEBIMENTO, :MOEDA_NACIONAL)",
    " WHERE RC.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
    "UNION ALL",
    "SELECT F.DATA, NULL, F.CODIGO_TIPO_BAIXA, TB.DESCRICAO, 'FAT', T.NUMERO_TITULO, NULL, 0, NULL, '0', 'Aprovação',",
    "       KALDO_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(F.SEQUENCIAL_TITULO_RECEBER, TB.TIPO), I.CIFRA, F.VALOR_BRUTO,",
    "       NVL(F.ACRESCIMO1, 0) + NVL(F.ACRESCIMO2, 0), NVL(F.DESCONTO1, 0) + NVL(F.DESCONTO2, 0), F.VALOR_LIQUIDO,",
    "       F.VALOR_COTACAO, F.USUARIO, F.DATA_CRIACAO, F.NUMERO_COMPROVANTE_RETENCAO, F.DATA_PAGAMENTO, F.NUMERO_FATURA,",
    "       SUBSTR(F.OBSERVACAO, 1, 240)",
    "  FROM KALDO_FIN.RECEBIMENTO_FATURA F",
    "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_RECEBER",
    "  LEFT JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA",
    "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = " MOEDA_FATURA,
    " WHERE F.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
    "UNION ALL",
    // an invoice settlement still waiting for its approval
    "SELECT F.DATA, NULL, F.CODIGO_TIPO_BAIXA, TB.DESCRICAO, 'FAT', T.NUMERO_TITULO, NULL, 0, NULL, '0',",
    "       'Aguardando Aprovação', KALDO_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(F.SEQUENCIAL_TITULO_RECEBER, TB.TIPO),",
    "       I.CIFRA, F.VALOR_BRUTO, NVL(F.ACRESCIMO1, 0) + NVL(F.ACRESCIMO2, 0), NVL(F.DESCONTO1, 0) + NVL(F.DESCONTO2, 0),",
    "       F.VALOR_LIQUIDO, F.VALOR_COTACAO, F.USUARIO, F.DATA_CRIACAO, F.NUMERO_COMPROVANTE_RETENCAO, F.DATA_PAGAMENTO,",
    "       F.NUMERO_FATURA, SUBSTR(F.OBSERVACAO, 1, 240)",
    "  FROM KALDO_GER.RECEBIMENTO_FATURA_WF F",
    "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_RECEBER",
    "  LEFT JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA",
    "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = " MOEDA_FATURA,
    " WHERE F.SEQUENCIAL_TITULO_RECEBER = :CHAVE AND F.SITUACAO = 'P'",
    "UNION ALL",
    // a settlement kept on the title alone
    "SELECT T.DATA_BAIXA, NULL, T.CODIGO_TIPO_BAIXA, TB.DESCRICAO, 'BAI', T.NUMERO_TITULO, NULL, 0, NULL, '0', 'Aprovação',",
    "       KALDO_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(T.SEQUENCIAL_TITULO_RECEBER, TB.TIPO), I.CIFRA, T.VALOR, 0, 0,",
    "       T.VALOR_RECEBIDO, 0, T.USUARIO_BAIXA, T.DATA_CRIACAO, NULL, NULL, NULL, NULL",
    "  FROM KALDO_FIN.TITULO_RECEBER T",
    "  LEFT JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = T.CODIGO_TIPO_BAIXA",
    "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE",
    " WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE AND T.DATA_BAIXA IS NOT NULL",
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.RECEBIMENTO_TITULO X WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)",
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.RECEBIMENTO_FATURA X WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)",
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE X",
    "                    WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)",
    ") ORDER BY DATA, BANCO"};
#undef MOEDA_FATURA

// The net settled values of the title by currency: national (N), foreign 1 and 2 (E1, E2),
// the first two currencies of its receipts (I1, I2) and the title's own currency (D).
const char* const kResumo[] = {
    "/*PRG #4050*/ SELECT NVL(SUM(N), 0) VALOR_LIQUIDO_N, NVL(SUM(E1), 0) E1, NVL(SUM(E2), 0) E2,",
    "       NVL(SUM(I1), 0) I1, NVL(SUM(I2), 0) I2, NVL(SUM(D), 0) VALOR_LIQUIDO_DOLAR FROM (",
    // receipts; one without a currency was received in the national one
    "SELECT CASE WHEN NVL(R.MOEDA_RECEBIMENTO, :N) = :N THEN R.VALOR_LIQUIDO ELSE 0 END N,",
    "       CASE WHEN R.MOEDA_RECEBIMENTO = :E1 THEN R.VALOR_LIQUIDO ELSE 0 END E1,",
    "       CASE WHEN R.MOEDA_RECEBIMENTO = :E2 THEN R.VALOR_LIQUIDO ELSE 0 END E2,",
    "       CASE WHEN R.MOEDA_RECEBIMENTO = :I1 THEN R.VALOR_LIQUIDO ELSE 0 END I1,",
    "       CASE WHEN R.MOEDA_RECEBIMENTO = :I2 THEN R.VALOR_LIQUIDO ELSE 0 END I2,",
    "       CASE WHEN NVL(R.MOEDA_RECEBIMENTO, :N) = :N THEN R.VALOR_LIQUIDO ELSE 0 END D",
    "  FROM KALDO_FIN.RECEBIMENTO_TITULO R WHERE R.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
    "UNION ALL",
    // cheque receipts: foreign 1 and 2 apart, any other currency as the national one
    "SELECT CASE WHEN C.MOEDA_RECEBIMENTO = :E1 OR C.MOEDA_RECEBIMENTO = :E2 THEN 0 ELSE C.VALOR_LIQUIDO END,",
    "       CASE WHEN C.MOEDA_RECEBIMENTO = :E1 THEN C.VALOR_LIQUIDO ELSE 0 END,",
    "       CASE WHEN C.MOEDA_RECEBIMENTO = :E2 THEN C.VALOR_LIQUIDO ELSE 0 END, 0, 0,",
    "       CASE WHEN C.MOEDA_RECEBIMENTO = :E1 OR C.MOEDA_RECEBIMENTO = :E2 THEN 0 ELSE C.VALOR_LIQUIDO END",
    "  FROM KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE C WHERE C.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
    "UNION ALL",
    // invoice settlements, converted by their exchange-contract movements when they have any
    "SELECT CASE WHEN M.QUANTIDADE > 0 AND NVL(T.CODIGO_INDICE, :N) <> :N THEN M.CONVERTIDO",
    "            WHEN NVL(T.CODIGO_INDICE, -1) <> NVL(:E1, -2) AND NVL(T.CODIGO_INDICE, -1) <> NVL(:E2, -2)",
    "            THEN F.VALOR_LIQUIDO ELSE 0 END,",
    "       CASE WHEN T.CODIGO_INDICE = :E1 THEN F.VALOR_LIQUIDO ELSE 0 END,",
    "       CASE WHEN T.CODIGO_INDICE = :E2 THEN F.VALOR_LIQUIDO ELSE 0 END, 0, 0,",
    "       CASE WHEN NVL(T.CODIGO_INDICE, -1) = NVL(:E1, -2) OR NVL(T.CODIGO_INDICE, -1) = NVL(:E2, -2) THEN 0",
    "            WHEN NVL(T.CODIGO_INDICE, 1) = 1 THEN F.VALOR_LIQUIDO",
    "            WHEN M.QUANTIDADE > 0 THEN M.VALOR",
    "            WHEN NVL(F.VALOR_COTACAO, 0) <> 0 THEN F.VALOR_LIQUIDO / F.VALOR_COTACAO ELSE 0 END",
    "  FROM KALDO_FIN.RECEBIMENTO_FATURA F",
    "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_RECEBER",
    "  LEFT JOIN (SELECT ID_RECEBIMENTO_FATURA, COUNT(*) QUANTIDADE, SUM(ROUND(VALOR * TAXA_CONVERSAO, 2)) CONVERTIDO,",
    "                    SUM(VALOR) VALOR",
    "               FROM KALDO_FIN.MOVIMENTO_CONTRATO_CAMBIO",
    // only the movements of this title's settlements, through their index
    "              WHERE ID_RECEBIMENTO_FATURA IN (SELECT X.ID_RECEBIMENTO_FATURA FROM KALDO_FIN.RECEBIMENTO_FATURA X",
    "                                               WHERE X.SEQUENCIAL_TITULO_RECEBER = :CHAVE)",
    "              GROUP BY ID_RECEBIMENTO_FATURA) M",
    "    ON M.ID_RECEBIMENTO_FATURA = F.ID_RECEBIMENTO_FATURA",
    " WHERE F.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
    "UNION ALL",
    // a settlement kept on the title alone counts as received in the national currency
    "SELECT T.VALOR_RECEBIDO, 0, 0, 0, 0, T.VALOR_RECEBIDO FROM KALDO_FIN.TITULO_RECEBER T",
    " WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE AND T.DATA_BAIXA IS NOT NULL",
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.RECEBIMENTO_TITULO X WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)",
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.RECEBIMENTO_FATURA X WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)",
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE X",
    "                    WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER))"};

} // namespace

// Only builds queries, sheets and controls; no query is opened here. It has to run before
// ReabreHistorico and PageControl1Change, since both use the queries and controls made here and in
// the three CriaAba methods it calls without testing the pointers.
void TF_Titulo_Receber_Novo_Detalhe::CriaAbasHistorico() {
    // Without a list form there is no title row to bind to. The controls are created all the same,
    // only unbound, so lookups by component name still find them.
    data::DataSource* dsTitulo = lista_ ? lista_->DS_Titulo_Receber : nullptr;
    // Settlements and the currency summary
    TabSheetHistorico = create<ui::TabSheet>("TabSheetHistorico", PageControl1, "Histórico Recebimento");
    // The statement is added line by line from kHistorico. In a UNION ALL the column names come
    // from the first SELECT, so the aliases DATA_CREDITO, ESPECIE, ACRESCIMOS and so on must be
    // kept there, and each further branch must deliver its values in that same order.
    Q_Baixa = create<data::Query>("Q_Baixa", "Data_Base");
    for (const char* l : kHistorico) Q_Baixa->sql.add(l);
    // Parameters are set at each opening, not at creation, so a plain close and open is enough to
    // show the title that CHAVE holds at that moment.
    Q_Baixa->beforeOpen = [this](data::Dataset&) {
        Q_Baixa->paramByName("CHAVE").setFloat(CHAVE);
        // The bind names are the same as the configuration keys, so one string serves both;
        // renaming a parameter in kHistorico means giving it a name that ConfigValue also knows.
        for (const char* m : {"MOEDA_NACIONAL", "MOEDA_ESTRANGEIRA1", "MOEDA_ESTRANGEIRA2"})
            Q_Baixa->paramByName(m).setValue(U_KALDO::ConfigValue(m));
    };
    // ROWNUM = 1 limits this to one row. It may still return none, which the config helper in
    // ReabreHistorico turns into NULL values.
    Q_ConfigKaldo = create<data::Query>("Q_ConfigKaldo", "Data_Base");
    Q_ConfigKaldo->sql = {"/*PRG #4050*/ SELECT CONTA_MOEDA_INTERNACIONAL, MOEDA_NACIONAL, MOEDA_ESTRANGEIRA1,",
                          "       MOEDA_ESTRANGEIRA2 FROM KALDO.CONFIG_KALDO WHERE ROWNUM = 1"};
    // Unlike Q_Baixa, this query has no beforeOpen: I1 and I2 are known only after the title's
    // receipts have been walked. ReabreHistorico therefore sets all six parameters itself, and any
    // other place that opens the query would have to do the same.
    Q_Resumo = create<data::Query>("Q_Resumo", "Data_Base");
    // Example for an invoice settlement with N = 1, E1 = 2, E2 = 3 and a title in currency 7: net
    // 550 at a quotation of 5.5, without exchange-contract movements, adds 550 to N and 550 / 5.5
    // = 100 to D. With one movement of 100 at rate 5.5, N takes ROUND(100 * 5.5, 2) = 550 and D
    // takes the movement's 100.
    for (const char* l : kResumo) Q_Resumo->sql.add(l);
    DS_Baixa = create<data::DataSource>("DS_Baixa", Q_Baixa);
    pnlResumo = create<ui::Panel>("pnlResumo", TabSheetHistorico);
    pnlResumo->setAlign(ui::Align::Bottom);
    lblMoedaNacional = create<ui::Label>("lblMoedaNacional", pnlResumo, "Moeda Nacional");
    lblMoedaTitulo = create<ui::Label>("lblMoedaTitulo", pnlResumo, "");
    // Each row gives one label and two read-only edits: the first pair of names is the
    // national-currency column, the second pair the title-currency column. The last row holds the
    // quotation and the exchange value instead of amounts.
    for (auto [rotulo, nome, campo, nomeTitulo, campoTitulo] :
         std::initializer_list<std::tuple<const char*, const char*, const char*, const char*, const char*>>{
             {"Original", "edtOriginal", "VALOR_CONVERTIDO", "edtOriginalMoeda", "VALOR_TOTAL_CONVERTIDO"},
             {"Em Aberto", "edtEmAberto", "VALOR_ABERTO", "edtEmAbertoMoeda", "VALOR_ABERTO_DOLAR"},
             {"Atualizado", "edtAtualizado", "VALOR_ATUALIZADO", "edtAtualizadoMoeda", "VALOR_ATUALIZADO_DOLAR"},
             {"Cotação", "edtCotacao", "COTACAO_HOJE", "edtCambio", "VALOR_CAMBIO"}}) {
        // The label name is "lbl" put before the edit's name, so the quotation label is called
        // "lbledtCotacao". MostraMoedaTitulo looks it up by exactly that name.
        create<ui::Label>(std::string("lbl") + nome, pnlResumo, rotulo);
        // The component names in this table are also looked up as strings in MostraMoedaTitulo. A
        // name changed here alone would not fail there; the control would simply no longer be
        // hidden or shown with the others.
        for (auto [n, c] : {std::pair{nome, campo}, std::pair{nomeTitulo, campoTitulo}}) {
            auto* e = create<ui::DbEdit>(n, pnlResumo);
            e->setReadOnly(true);
            if (dsTitulo) {
                e->setDataSource(dsTitulo);
                e->setDataField(c);
            }
        }
    }
    lblLiquidado = create<ui::Label>("lblLiquidado", pnlResumo, "Liquidado");
    // The settled totals are plain edits, not data-bound ones, because ReabreHistorico works out
    // the values and writes them as formatted text.
    edtLiquidadoN = create<ui::Edit>("edtLiquidadoN", pnlResumo);
    edtLiquidadoDolar = create<ui::Edit>("edtLiquidadoDolar", pnlResumo);
    lblLiquidadoE1 = create<ui::Label>("lblLiquidadoE1", pnlResumo, "Liquidado");
    edtLiquidadoE1 = create<ui::Edit>("edtLiquidadoE1", pnlResumo);
    lblLiquidadoE2 = create<ui::Label>("lblLiquidadoE2", pnlResumo, "Liquidado");
    edtLiquidadoE2 = create<ui::Edit>("edtLiquidadoE2", pnlResumo);
    for (ui::Edit* e : {edtLiquidadoN, edtLiquidadoDolar, edtLiquidadoE1, edtLiquidadoE2}) e->setReadOnly(true);
    // These two lines start hidden; ReabreHistorico decides for each title whether they apply. The
    // list names ui::Control* explicitly because labels and edits are mixed in it and no common
    // type could be deduced.
    for (ui::Control* c : std::initializer_list<ui::Control*>{lblLiquidadoE1, edtLiquidadoE1, lblLiquidadoE2, edtLiquidadoE2})
        c->setVisible(false);
    DBGrid1 = create<ui::Grid>("DBGrid1", TabSheetHistorico);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_Baixa);
    DBGrid1->setReadOnly(true);
    // The field names must match the aliases of the first SELECT in kHistorico. The columns added
    // here are also the ones the format loop below looks up.
    for (auto [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"DATA", "Recebimento"}, {"DATA_CREDITO", "Crédito Conta"}, {"TIPO_BAIXA", "Tipo Baixa"},
             {"DESCRICAO_BAIXA", "Descrição"}, {"ESPECIE", "Espécie"}, {"DOCUMENTO", "Documento"}, {"BANCO", "Banco"},
             {"AGENCIA", "Agência"}, {"CONTA", "Conta"}, {"SITUACAO", "Situação"},
             {"ID_TRANSACAO_LIQUIDACAO", "Código Transação"}, {"CIFRA", "Moeda"}, {"VALOR", "Valor"},
             {"ACRESCIMOS", "Acréscimos"}, {"DESCONTOS", "Descontos"}, {"VALOR_LIQUIDO", "Valor Líquido"},
             {"VALOR_COTACAO", "Cotação"}, {"USUARIO", "Usuário"}, {"DATA_CRIACAO", "Data Criação"},
             {"NUMERO_COMPROVANTE_RETENCAO", "Comprov. Retenção"}, {"DATA_PAGAMENTO", "Data Pagto"},
             {"NUMERO_FATURA", "Fatura"}, {"OBSERVACAO", "Observação"}})
        DBGrid1->view()->addColumn(campo, titulo);
    // The result of columnByFieldName is used without a test, so each name in this list has to be
    // among the columns added just above.
    for (const char* c : {"VALOR", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO"})
        DBGrid1->view()->columnByFieldName(c)->displayFormat = "##,###,##0.00";
    DBGrid1->view()->onTitleClick = [this](ui::GridColumn* c) { OrdenaGridClausula(DBGrid1, c); };

    // ReabreHistorico opens Q_Bordero along with the settlements, so this tab has to be built even
    // for a title that was never negotiated; it then just stays hidden.
    CriaAbaNegociacao();

    // Conversions
    TabSheetConversao = create<ui::TabSheet>("TabSheetConversao", PageControl1, "Conversão");
    // A title can be the source or the destination of a conversion, and DISTINCT folds several
    // items of one conversion into one row. The ascending order matters: PageControl1Change takes
    // the last row as the conversion whose destination titles are shown. The key is set there too,
    // as the query has no beforeOpen.
    Q_Conversao = create<data::Query>("Q_Conversao", "Data_Base");
    Q_Conversao->sql = {"/*PRG #4050*/ SELECT DISTINCT SEQUENCIAL_CONVERSAO FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER",
                        " WHERE (SEQUENCIAL_TITULO_ORIGEM = :CHAVE OR SEQUENCIAL_TITULO_DESTINO = :CHAVE)",
                        "   AND SEQUENCIAL_CONVERSAO IS NOT NULL ORDER BY SEQUENCIAL_CONVERSAO"};
    // Shared by the source and destination queries so that both deliver the same fields. It relies
    // on the aliases T and E, which both statements must keep.
    const std::string colunas = "T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_RECEBER, T.CODIGO_INDICE, E.CODIGO_ESPECIE, "
                                "T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR";
    // The conversions come from the rows of CLAUSULA_IN under key 50, not from a parameter.
    // PageControl1Change fills them just before opening this query; opened at another moment, it
    // would list the sources of whatever conversions are stored under that key then.
    Q_Origem = create<data::Query>("Q_Origem", "Data_Base");
    Q_Origem->sql = {"/*PRG #4050*/ SELECT DISTINCT " + colunas + " FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER IC",
                     "  JOIN KALDO_FIN.V_TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = IC.SEQUENCIAL_TITULO_ORIGEM",
                     "  LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
                     " WHERE IC.SEQUENCIAL_CONVERSAO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 50)",
                     " ORDER BY T.SEQUENCIAL_TITULO_RECEBER"};
    // Takes a single conversion, while Q_Origem takes a whole list. CODIGO_EMPRESA_LOCAL is
    // selected in addition to the shared columns because only the destination grid shows it.
    Q_Destino = create<data::Query>("Q_Destino", "Data_Base");
    Q_Destino->sql = {"/*PRG #4050*/ SELECT DISTINCT T.CODIGO_EMPRESA_LOCAL, " + colunas +
                          " FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER IC",
                      "  JOIN KALDO_FIN.V_TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = IC.SEQUENCIAL_TITULO_DESTINO",
                      "  LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
                      " WHERE IC.SEQUENCIAL_CONVERSAO = :CONVERSAO ORDER BY T.SEQUENCIAL_TITULO_RECEBER"};
    // Builds one read-only grid on the conversion sheet, with a data source named after its query,
    // such as DS_Q_Origem. Every column list passed in must contain VALOR, since its format is set
    // without a test. The lambda captures by reference, so it may only be used while this method
    // runs.
    auto grade = [&](const char* nome, data::Query* q, ui::Align a,
                     std::initializer_list<std::pair<const char*, const char*>> cols) {
        auto* g = create<ui::Grid>(nome, TabSheetConversao);
        g->setAlign(a);
        g->setDataSource(create<data::DataSource>(std::string("DS_") + q->name, q));
        g->setReadOnly(true);
        for (auto [c, t] : cols) g->view()->addColumn(c, t);
        g->view()->columnByFieldName("VALOR")->displayFormat = ",0.00";
        return g;
    };
    grdOrigem = grade("grdOrigem", Q_Origem, ui::Align::Top,
                      {{"CODIGO_EMPRESA", "Empresa"}, {"SEQUENCIAL_TITULO_RECEBER", "Chave"}, {"CODIGO_INDICE", "Índice"},
                       {"CODIGO_ESPECIE", "Espécie"}, {"NUMERO_TITULO", "Número Título"},
                       {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR", "Valor"}});
    // The source grid is docked at the top and this one takes the space that is left.
    grdDestino = grade("grdDestino", Q_Destino, ui::Align::Client,
                       {{"CODIGO_EMPRESA_LOCAL", "Local"}, {"CODIGO_EMPRESA", "Empresa"},
                        {"SEQUENCIAL_TITULO_RECEBER", "Chave"}, {"CODIGO_INDICE", "Índice"}, {"CODIGO_ESPECIE", "Espécie"},
                        {"NUMERO_TITULO", "Número Título"}, {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR", "Valor"}});

    CriaAbaSerasa();

    // Gain or loss in another index
    TabSheetLucrosPerdas = create<ui::TabSheet>("TabSheetLucrosPerdas", PageControl1, "Lucros e Perdas");
    // The tab starts hidden, but its controls exist and are bound regardless, so showing it later
    // needs nothing more than making it visible.
    TabSheetLucrosPerdas->setTabVisible(false);
    create<ui::Label>("lblValorLucroPerda", TabSheetLucrosPerdas, "Valor");
    edtValorLucroPerda = create<ui::DbEdit>("edtValorLucroPerda", TabSheetLucrosPerdas);
    create<ui::Label>("lblIndiceLucroPerda", TabSheetLucrosPerdas, "Índice");
    DBLookupComboBox3 = create<ui::DbComboBox>("DBLookupComboBox3", TabSheetLucrosPerdas);
    create<ui::Label>("lblDataLucroPerda", TabSheetLucrosPerdas, "Data");
    dtLucroPerda = create<ui::DbDateEdit>("dtLucroPerda", TabSheetLucrosPerdas);
    if (dsTitulo) {
        // The three controls are of different classes; listing them as ui::DataAware* lets one
        // loop bind them all. Without a list form they stay unbound.
        for (auto [c, campo] : std::initializer_list<std::pair<ui::DataAware*, const char*>>{
                 {edtValorLucroPerda, "VALOR_LUCRO_PERDA"},
                 {DBLookupComboBox3, "CODIGO_INDICE_LUCRO_PERDA"},
                 {dtLucroPerda, "DATA_LUCRO_PERDA"}}) {
            c->setDataSource(dsTitulo);
            c->setDataField(campo);
        }
    }
    // Leaving the index box recalculates the gain or loss value, because that value depends on the
    // index chosen.
    DBLookupComboBox3->onExit = [this] { DBLookupComboBox3Exit(); };

    CriaAbaComissao();

    // Cancelled settlements
    TabSheetCancelamento = create<ui::TabSheet>("TabSheetCancelamento", PageControl1, "Hist. Cancelamento Baixa");
    Q_HistCancelamentoBaixa = create<data::Query>("Q_HistCancelamentoBaixa", "Data_Base");
    Q_HistCancelamentoBaixa->sql = {"/*PRG #4050*/ SELECT NUMERO_TITULO, DATA_CANCELAMENTO, USUARIO, DATA_BAIXA, VALOR",
                                    "  FROM KALDO_FIN.V_CANCELAMENTO_TIT_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE",
                                    " ORDER BY DATA_CANCELAMENTO"};
    // As with the settlements, the key is read at the moment of opening, so ReabreHistorico can
    // reload this query with close and open alone.
    Q_HistCancelamentoBaixa->beforeOpen = [this](data::Dataset&) {
        Q_HistCancelamentoBaixa->paramByName("CHAVE").setFloat(CHAVE);
    };
    auto* g = create<ui::Grid>("grdCancelamento", TabSheetCancelamento);
    g->setAlign(ui::Align::Client);
    g->setDataSource(create<data::DataSource>("DS_HistCancelamentoBaixa", Q_HistCancelamentoBaixa));
    g->setReadOnly(true);
    for (auto [c, t] : std::initializer_list<std::pair<const char*, const char*>>{
             {"NUMERO_TITULO", "Título"}, {"DATA_CANCELAMENTO", "Cancelamento"}, {"USUARIO", "Usuário"},
             {"DATA_BAIXA", "Baixa"}, {"VALOR", "Valor"}})
        g->view()->addColumn(c, t);
    g->view()->columnByFieldName("VALOR")->displayFormat = ",0.00";
}

namespace {

// The counterpart of the grade lambda for any parent sheet. Being a free function, it creates its
// components through dono, for which the tab builders pass the form itself. It sets no number
// format but returns the grid, so that the caller can format its own value columns.
ui::Grid* gradeSomenteLeitura(ui::Component& dono, const std::string& nome, ui::Control* pai, data::Query* q, ui::Align a,
                             std::initializer_list<std::pair<const char*, const char*>> cols) {
    auto* g = dono.create<ui::Grid>(nome, pai);
    g->setAlign(a);
    g->setDataSource(dono.create<data::DataSource>("DS_" + q->name, q));
    g->setReadOnly(true);
    for (auto [c, t] : cols) g->view()->addColumn(c, t);
    return g;
}

} // namespace

// The borderô that negotiated the title, with its portfolio, factoring and bank parts.
void TF_Titulo_Receber_Novo_Detalhe::CriaAbaNegociacao() {
    TabSheetNegociacao = create<ui::TabSheet>("TabSheetNegociacao", PageControl1, "Negociação");
    // Hidden until Q_BorderoAfterOpen finds a row.
    TabSheetNegociacao->setTabVisible(false);
    Q_Bordero = create<data::Query>("Q_Bordero", "Data_Base");
    // The inner joins decide whether the tab appears: a title without a borderô, or one for which
    // CARTEIRA_ATUAL gives no existing portfolio, returns no row. Amounts are turned from NULL
    // into 0, while the company, bank and factoring codes stay NULL because Q_BorderoAfterOpen
    // tests them. Joined texts keep their fixed part: without an account CONTA_CORRENTE still
    // reads "Agência:" followed by blanks, and without a product PRODUTO_FINANCEIRO reads " - ".
    Q_Bordero->sql = {
        "/*PRG #4050*/ SELECT B.SEQUENCIAL_BORDERO, B.NUMERO_BORDERO, B.DATA, CC.ID_CARTEIRA_COBRANCA CODIGO_CARTEIRA,",
        "       CC.DESCRICAO DESCRICAO_CARTEIRA,",
        "       (SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER X WHERE X.SEQUENCIAL_BORDERO = B.SEQUENCIAL_BORDERO) QUANTIDADE_TITULOS,",
        "       B.CODIGO_EMPRESA_COLIGADA, B.CODIGO_FACTORING, F.NOME NOME_FACTORING, NVL(B.TAXA, 0) TAXA_FACTORING,",
        "       NVL(B.CUSTO_REGISTRO, 0) CUSTO_REGISTRO, B.CODIGO_BANCO, BC.NOME NOME_BANCO,",
        "       'Agência: ' || A.CODIGO_AGENCIA || ' ' || C.NOME CONTA_CORRENTE,",
        "       PF.ID_PRODUTO_FINANCEIRO || ' - ' || PF.DESCRICAO PRODUTO_FINANCEIRO,",
        "       NVL(B.VALOR_BRUTO, 0) VALOR_BRUTO, 0 TAXA, NVL(B.JUROS, 0) JUROS, NVL(B.TARIFA, 0) TARIFA,",
        "       NVL(B.RECOMPRA, 0) RECOMPRA, NVL(B.OUTRAS_TAXAS, 0) OUTRAS_TAXAS, NVL(B.VALOR_LIQUIDO, 0) VALOR_LIQUIDO",
        "  FROM KALDO_FIN.TITULO_RECEBER T",
        "  JOIN KALDO_FIN.BORDERO B ON B.SEQUENCIAL_BORDERO = T.SEQUENCIAL_BORDERO",
        "  JOIN KALDO_FIN.CARTEIRA_COBRANCA CC ON CC.ID_CARTEIRA_COBRANCA = KALDO_FIN.CARTEIRA_ATUAL(T.SEQUENCIAL_TITULO_RECEBER)",
        "  LEFT JOIN KALDO_FIN.FACTORING F ON F.CODIGO_FACTORING = B.CODIGO_FACTORING",
        "  LEFT JOIN KALDO_FIN.BANCO BC ON BC.CODIGO_BANCO = B.CODIGO_BANCO",
        "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE",
        "  LEFT JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
        "  LEFT JOIN KALDO_FIN.PRODUTO_FINANCEIRO PF ON PF.ID_PRODUTO_FINANCEIRO = B.ID_PRODUTO_FINANCEIRO",
        " WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE"};
    Q_Bordero->beforeOpen = [this](data::Dataset&) { Q_Bordero->paramByName("CHAVE").setFloat(CHAVE); };
    // Every opening, whoever causes it, also refreshes the radio buttons and the visibility of the
    // tab.
    Q_Bordero->afterOpen = [this](data::Dataset&) { Q_BorderoAfterOpen(); };
    DS_Bordero = create<data::DataSource>("DS_Bordero", Q_Bordero);
    // One row of the sheet: a panel with a label and a read-only edit. The three component names
    // are built from the field name, for example pnlDATA, lblDATA and edtDATA, so using a field
    // for a second row would repeat those names. DS_Bordero must exist before the first call.
    auto linha = [&](ui::Control* pai, const char* rotulo, const char* campo) {
        auto* l = create<ui::Panel>(std::string("pnl") + campo, pai);
        l->setAlign(ui::Align::Top);
        l->setHeight(24);
        create<ui::Label>(std::string("lbl") + campo, l, rotulo);
        auto* e = create<ui::DbEdit>(std::string("edt") + campo, l);
        e->setReadOnly(true);
        e->setDataSource(DS_Bordero);
        e->setDataField(campo);
        return e;
    };
    linha(TabSheetNegociacao, "Borderô", "NUMERO_BORDERO");
    linha(TabSheetNegociacao, "Data", "DATA");
    linha(TabSheetNegociacao, "Carteira", "CODIGO_CARTEIRA");
    linha(TabSheetNegociacao, "", "DESCRICAO_CARTEIRA");
    linha(TabSheetNegociacao, "Quantidade Títulos", "QUANTIDADE_TITULOS");
    auto* factoring = create<ui::GroupBox>("grpFactoring", TabSheetNegociacao);
    factoring->setAlign(ui::Align::Top);
    // This button and rbBanco serve as indicators, not as input: Q_BorderoAfterOpen checks the one
    // that applies and disables both.
    rbFactoring = create<RadioButton>("rbFactoring", factoring);
    rbFactoring->setCaption("Factoring");
    linha(factoring, "Factoring", "CODIGO_FACTORING");
    linha(factoring, "", "NOME_FACTORING");
    linha(factoring, "Taxa", "TAXA_FACTORING");
    linha(factoring, "Custo Registro", "CUSTO_REGISTRO");
    auto* banco = create<ui::GroupBox>("grpBanco", TabSheetNegociacao);
    banco->setAlign(ui::Align::Top);
    rbBanco = create<RadioButton>("rbBanco", banco);
    rbBanco->setCaption("Banco");
    linha(banco, "Banco", "CODIGO_BANCO");
    linha(banco, "", "NOME_BANCO");
    linha(banco, "Conta Corrente", "CONTA_CORRENTE");
    linha(banco, "Produto Financeiro", "PRODUTO_FINANCEIRO");
    // These fields also appear in the format list of Q_BorderoAfterOpen; a new amount needs an
    // entry in both places to be shown with two decimals.
    for (auto [r, c] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Valor Bruto", "VALOR_BRUTO"}, {"Taxa", "TAXA"}, {"Juros", "JUROS"}, {"Tarifa", "TARIFA"},
             {"Recompra", "RECOMPRA"}, {"Outras Taxas", "OUTRAS_TAXAS"}, {"Valor Líquido", "VALOR_LIQUIDO"}})
        linha(banco, r, c);
    // The mark comes from the title's own row, not from the borderô query, so PageControl1Change
    // sets it when the tab is chosen.
    chkRetornadoCarteira = create<ui::CheckBox>("chkRetornadoCarteira", TabSheetNegociacao,
                                                "Título retornado para a Carteira de Cobrança");
    chkRetornadoCarteira->setEnabled(false);
}

// Runs after each opening of Q_Bordero, including one that returns nothing. It derives the whole
// state of the tab afresh, so nothing of the title shown before remains.
void TF_Titulo_Receber_Novo_Detalhe::Q_BorderoAfterOpen() {
    for (const char* c : {"TAXA_FACTORING", "CUSTO_REGISTRO", "VALOR_BRUTO", "TAXA", "JUROS", "TARIFA", "RECOMPRA",
                          "OUTRAS_TAXAS", "VALOR_LIQUIDO"})
        Q_Bordero->fieldByName(c).setDisplayFormat("##,###,##0.00");
    // Both marks are cleared first, because the conditions below only ever check a button and may
    // leave both unchecked.
    rbBanco->setChecked(false);
    rbFactoring->setChecked(false);
    // The empty test comes first so that no field is read without a row. A borderô with an
    // affiliated company marks neither button. Otherwise the bank has precedence: with bank 10 and
    // factoring 3 both filled in, only rbBanco is checked.
    if (!Q_Bordero->isEmpty() && Q_Bordero->fieldByName("CODIGO_EMPRESA_COLIGADA").isNull()) {
        if (!Q_Bordero->fieldByName("CODIGO_BANCO").isNull()) rbBanco->setChecked(true);
        else if (!Q_Bordero->fieldByName("CODIGO_FACTORING").isNull()) rbFactoring->setChecked(true);
    }
    rbBanco->setEnabled(false);
    rbFactoring->setEnabled(false);
    // The tab follows the result each time, so it disappears again when the next title has no
    // borderô.
    TabSheetNegociacao->setTabVisible(!Q_Bordero->isEmpty());
}

// The credit-bureau item that holds the title: its titles and the boleto it generated.
void TF_Titulo_Receber_Novo_Detalhe::CriaAbaSerasa() {
    TabSheetSerasa = create<ui::TabSheet>("TabSheetSerasa", PageControl1, "Serasa/PEFIN");
    // Finds the items of type 'B' that contain the title. Both queries below embed it, which is
    // why both have a CHAVE parameter. Going through the item brings in the other titles as well:
    // if title 10 shares item 3 with title 11, the upper grid lists 10 and 11.
    const std::string itens = "(SELECT D.ID_SERASA_PEFIN_ITEM FROM KALDO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO D"
                              " JOIN KALDO_FIN.SERASA_PEFIN_ITEM I ON I.ID_SERASA_PEFIN_ITEM = D.ID_SERASA_PEFIN_ITEM"
                              " WHERE D.SEQUENCIAL_TITULO_RECEBER = :CHAVE AND I.INDICADOR_TIPO_COMUNICADO = 'B')";
    // DISTINCT keeps a title that belongs to two of the items from being listed twice. Neither
    // this query nor Q_BoletoSerasa has a beforeOpen; PageControl1Change sets their key before
    // each opening.
    Q_OrigemSerasa = create<data::Query>("Q_OrigemSerasa", "Data_Base");
    Q_OrigemSerasa->sql = {"/*PRG #4050*/ SELECT DISTINCT T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_RECEBER, T.CODIGO_INDICE,",
                           "       E.CODIGO_ESPECIE, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR",
                           "  FROM KALDO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO D",
                           "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_RECEBER",
                           "  LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
                           " WHERE D.ID_SERASA_PEFIN_ITEM IN " + itens,
                           " ORDER BY T.SEQUENCIAL_TITULO_RECEBER"};
    // The left join keeps an item that has no matching SERASA_PEFIN row; its remittance and
    // closing columns are then NULL.
    Q_BoletoSerasa = create<data::Query>("Q_BoletoSerasa", "Data_Base");
    Q_BoletoSerasa->sql = {"/*PRG #4050*/ SELECT I.ID_SERASA_PEFIN_ITEM, I.CODIGO_EMPRESA, I.NUMERO_TITULO, I.NUMERO_TITULO_BANCO,",
                           "       I.DATA_EMISSAO, I.DATA_VENCIMENTO, I.VALOR, I.SEQUENCIAL_TITULO_GERADO, I.DATA_BASE,",
                           "       P.NUMERO_REMESSA, P.DATA_FECHAMENTO, P.USUARIO_FECHAMENTO",
                           "  FROM KALDO_FIN.SERASA_PEFIN_ITEM I",
                           "  LEFT JOIN KALDO_FIN.SERASA_PEFIN P ON P.ID_SERASA_PEFIN = I.ID_SERASA_PEFIN",
                           " WHERE I.ID_SERASA_PEFIN_ITEM IN " + itens,
                           " ORDER BY I.ID_SERASA_PEFIN_ITEM"};
    auto* botoes = create<ui::Panel>("pnlBotoesSerasa", TabSheetSerasa);
    botoes->setAlign(ui::Align::Right);
    botoes->setWidth(110);
    btnVisualizaBoletoSerasa = create<ui::Button>("btnVisualizaBoletoSerasa", botoes, "Visualiza");
    // Stays disabled until the tab has been opened and Q_BoletoSerasa has returned at least one
    // row.
    btnVisualizaBoletoSerasa->setEnabled(false);
    // The state is tested again inside the handler, so calling onClick from code while the button
    // is disabled does nothing.
    btnVisualizaBoletoSerasa->onClick = [this] {
        if (btnVisualizaBoletoSerasa->enabled()) btnVisualizaBoletoSerasaClick();
    };
    auto* origem = gradeSomenteLeitura(*this, "grdOrigemSerasa", TabSheetSerasa, Q_OrigemSerasa, ui::Align::Top,
                                       {{"CODIGO_EMPRESA", "Empresa"}, {"SEQUENCIAL_TITULO_RECEBER", "Chave"},
                                        {"CODIGO_INDICE", "Índice"}, {"CODIGO_ESPECIE", "Espécie"},
                                        {"NUMERO_TITULO", "Número Título"}, {"DATA_VENCIMENTO", "Vencimento"},
                                        {"VALOR", "Valor"}});
    origem->view()->columnByFieldName("VALOR")->displayFormat = ",0.00";
    auto* boleto = gradeSomenteLeitura(*this, "grdBoletoSerasa", TabSheetSerasa, Q_BoletoSerasa, ui::Align::Client,
                                       {{"CODIGO_EMPRESA", "Empresa"}, {"NUMERO_TITULO", "Número Título"},
                                        {"NUMERO_TITULO_BANCO", "Número Título Banco"}, {"DATA_EMISSAO", "Emissão"},
                                        {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR", "Valor"}});
    boleto->view()->columnByFieldName("VALOR")->displayFormat = ",0.00";
}

// The agent's commission entries of the title and the titles its commission went to.
void TF_Titulo_Receber_Novo_Detalhe::CriaAbaComissao() {
    TabSheetComissao = create<ui::TabSheet>("TabSheetComissao", PageControl1, "Comissão");
    Q_Comissao = create<data::Query>("Q_Comissao", "Data_Base");
    Q_Comissao->sql = {"/*PRG #4050*/ SELECT V.*, R.RAZAO_SOCIAL",
                       "  FROM KALDO_FIN.V_TITULO_CONTA_CORRENTE_AGENTE V",
                       "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = V.CODIGO_REPRESENTANTE",
                       " WHERE V.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
                       " ORDER BY V.ID_CONTA_CORRENTE_AGENTE"};
    // ReabreHistorico loads the entries together with the settlements, whereas the transferred
    // titles below are read only when the commission tab is chosen.
    Q_Comissao->beforeOpen = [this](data::Dataset&) { Q_Comissao->paramByName("CHAVE").setFloat(CHAVE); };
    Q_Comissao_Transferida = create<data::Query>("Q_Comissao_Transferida", "Data_Base");
    // O is the title's item as a source and D the items of the same conversion, whose destinations
    // are listed. If title 10 was converted into 10, 12 and 13, the result is 12 and 13, as the
    // title itself is excluded. DISTINCT is needed because O and D pair up: two source items and
    // three destination items join into six rows. A title without a settlement type drops out
    // through the inner join to TIPO_BAIXA.
    Q_Comissao_Transferida->sql = {
        "/*PRG #4050*/ SELECT DISTINCT T.NUMERO_TITULO, T.SEQUENCIAL_TITULO_RECEBER",
        "  FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER O",
        "  JOIN KALDO_FIN.ITEM_CONVERSAO_RECEBER D ON D.SEQUENCIAL_CONVERSAO = O.SEQUENCIAL_CONVERSAO",
        "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_DESTINO",
        "  JOIN KALDO_FIN.TITULO_RECEBER TO_ ON TO_.SEQUENCIAL_TITULO_RECEBER = O.SEQUENCIAL_TITULO_ORIGEM",
        "  JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = TO_.CODIGO_TIPO_BAIXA",
        " WHERE O.SEQUENCIAL_TITULO_ORIGEM = :p_sequencial_titulo_origem AND TB.GERAR_ESTORNO_COMISSAO = 2",
        "   AND T.SEQUENCIAL_TITULO_RECEBER <> :p_sequencial_titulo_origem",
        " ORDER BY T.SEQUENCIAL_TITULO_RECEBER"};
    Q_Comissao_Transferida->beforeOpen = [this](data::Dataset&) {
        Q_Comissao_Transferida->paramByName("p_sequencial_titulo_origem").setFloat(CHAVE);
    };
    // Starts collapsed and hidden, so the commission grid has the sheet to itself until
    // PageControl1Change finds transferred titles.
    pnlComissaoTransferida = create<ui::Panel>("pnlComissaoTransferida", TabSheetComissao);
    pnlComissaoTransferida->setAlign(ui::Align::Top);
    pnlComissaoTransferida->setHeight(0);
    pnlComissaoTransferida->setVisible(false);
    create<ui::Label>("lblComissaoTransferidaTitulo", pnlComissaoTransferida, "Comissão transferida para o(s) Título(s)");
    lblComissaoTransferida = create<ui::Label>("lblComissaoTransferida", pnlComissaoTransferida, "");
    auto* g = gradeSomenteLeitura(
        *this, "grdComissao", TabSheetComissao, Q_Comissao, ui::Align::Client,
        {{"ID_CONTA_CORRENTE_AGENTE", "Conta Corrente Agente"}, {"CODIGO_EMPRESA", "Empresa"},
         {"DATA_CRIACAO", "Criação"}, {"DATA_LIBERACAO", "Liberação"}, {"STATUS", "Status"},
         {"CODIGO_REPRESENTANTE", "Agente"}, {"RAZAO_SOCIAL", "Razão Social"},
         {"ID_ESPECIE_COMISSAO", "Cód. Especie Comissão"}, {"DESCRICAO_ESPECIE_COMISSAO", "Descrição Espec. Comissão"},
         {"DOCUMENTO", "Documento"}, {"VALOR_BASE", "Valor Base"}, {"ALIQUOTA", "Aliquota"},
         {"VALOR_COMISSAO", "Comissão"}, {"ID_TIPO_COMISSAO", "Tipo Comissão"},
         {"DESCRICAO_TIPO_COMISSAO", "Descrição Tipo Comissão"}, {"OPERACAO", "Operação"},
         {"SEQUENCIAL_PEDIDO", "Pedido"}, {"CODIGO_INSTRUCAO_COBRANCA", "Cód. Instrução"},
         {"DESCRICAO_INSTRUCAO", "Descrição Instrução"}, {"TITULO_PAGAR", "Titulo Pagar"},
         {"EMISSAO_TITULO_PAGAR", "Emissão Titulo Pagar"}, {"VENCIMENTO_TITULO_PAGAR", "Vencimento Titulo Pagar"}});
    for (const char* c : {"VALOR_BASE", "VALOR_COMISSAO"}) g->view()->columnByFieldName(c)->displayFormat = ",0.00";
}

// The settlements, the currency summary and the cancelled settlements.
void TF_Titulo_Receber_Novo_Detalhe::ReabreHistorico() {
    // CHAVE must already hold the title, since the beforeOpen handlers read it here. Closing first
    // forces a fresh read. Q_ConfigKaldo has no key but is in the list because the currencies
    // taken from it are needed right below, and opening Q_Bordero also shows or hides the
    // negotiation tab through its afterOpen.
    for (data::Query* q : {Q_Baixa, Q_HistCancelamentoBaixa, Q_Bordero, Q_Comissao, Q_ConfigKaldo}) {
        q->close();
        q->open();
    }
    // With no configuration row this gives a NULL value instead of reading a field that has no
    // record behind it.
    auto config = [this](const char* c) {
        return Q_ConfigKaldo->isEmpty() ? Value() : Q_ConfigKaldo->fieldByName(c).value();
    };
    const Value nacional = config("MOEDA_NACIONAL"), e1 = config("MOEDA_ESTRANGEIRA1"), e2 = config("MOEDA_ESTRANGEIRA2");
    const double contaInternacional = num(config("CONTA_MOEDA_INTERNACIONAL"));
    // the first two currencies, other than the national one, the title was received in
    Value i1, i2;
    // "First" means the order of the bank movement and then of the receipt. NVL(:N, -1) is needed
    // because a comparison with NULL is never true in SQL: without a national currency configured,
    // the plain condition would discard every receipt.
    auto moedas = U_KALDO::detail::abre({"/*PRG #4050*/ SELECT MOEDA_RECEBIMENTO FROM KALDO_FIN.RECEBIMENTO_TITULO",
                                         " WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE AND MOEDA_RECEBIMENTO IS NOT NULL",
                                         "   AND MOEDA_RECEBIMENTO <> NVL(:N, -1)",
                                         " ORDER BY SEQUENCIAL_MOVIMENTO_BANCARIO, ID_RECEBIMENTO_TITULO"},
                                        {{"CHAVE", Value(CHAVE)}, {"N", nacional}});
    // Receipts in currencies 2, 2, 3 and 5 give i1 = 2 and i2 = 3; the repeated 2 is skipped and
    // the loop stops before 5. With receipts in 2 alone, i2 stays NULL. NULL currencies cannot
    // occur here, as the query excludes them, so comparing through num() is exact enough.
    for (moedas->first(); !moedas->eof(); moedas->next()) {
        const Value m = moedas->field(0).value();
        if (i1.isNull()) i1 = m;
        else if (num(m) != num(i1)) {
            i2 = m;
            break;
        }
    }
    Q_Resumo->close();
    Q_Resumo->paramByName("CHAVE").setFloat(CHAVE);
    for (auto [p, v] : {std::pair{"N", nacional}, {"E1", e1}, {"E2", e2}, {"I1", i1}, {"I2", i2}})
        Q_Resumo->paramByName(p).setValue(v);
    Q_Resumo->open();
    // The statement sums without GROUP BY, so it returns one row even when the title has no
    // settlement at all; that is why the fields are read without an empty test.
    auto soma = [this](const char* c) { return num(Q_Resumo->fieldByName(c).value()); };
    // The sums are kept in members as well as in the edits, because PageControl1Change later uses
    // three of them to decide whether to clear the quotation.
    ValorLiquidoN = soma("VALOR_LIQUIDO_N");
    ValorLiquidoDolar = soma("VALOR_LIQUIDO_DOLAR");
    // A receipt in the first foreign currency is counted in E1 and, if that is also the first
    // currency received, again in I1. The two sums are therefore alternatives and must not be
    // added: with 100 in both, the result is 100. I1 is used when E1 is 0 or when
    // CONTA_MOEDA_INTERNACIONAL is not 0.
    ValorLiquidoE1 = contaInternacional == 0 && soma("E1") != 0 ? soma("E1") : soma("I1");
    ValorLiquidoE2 = contaInternacional == 0 && soma("E2") != 0 ? soma("E2") : soma("I2");
    edtLiquidadoN->setText(rtl::formatFloat(",0.00", ValorLiquidoN));
    edtLiquidadoDolar->setText(rtl::formatFloat(",0.00", ValorLiquidoDolar));
    edtLiquidadoE1->setText(rtl::formatFloat(",0.00", ValorLiquidoE1));
    edtLiquidadoE2->setText(rtl::formatFloat(",0.00", ValorLiquidoE2));

    // A NULL currency returns an empty symbol without a database lookup.
    auto cifra = [](const Value& indice) {
        return indice.isNull() ? std::string()
                               : texto(U_KALDO::RetornaCampo("KALDO_FIN.INDICE", "CIFRA", "CODIGO_INDICE", "", indice));
    };
    lblMoedaNacional->setCaption("Moeda Nacional (" + cifra(nacional) + ") ");
    // the further settled lines: the foreign currencies, or the currencies received
    bool linha1 = false, linha2 = false;
    std::string moeda1, moeda2;
    // Nothing to show: no first foreign currency configured, none received, and the international
    // account setting at 0. The empty branch leaves both flags false, so both lines are hidden
    // below.
    if (e1.isNull() && contaInternacional == 0 && i1.isNull()) {
    } else if (contaInternacional != 1 && i1.isNull()) {
        // No foreign receipt, and the setting is not 1: both configured currencies are shown, even
        // when their totals are 0.
        linha1 = linha2 = true;
        moeda1 = cifra(e1);
        moeda2 = cifra(e2);
    } else {
        // Here the lines follow the currencies received. With i1 = 2 and i2 NULL only the first
        // line appears; when the setting is 1 and nothing foreign was received, neither does.
        linha1 = !i1.isNull();
        linha2 = !i2.isNull();
        moeda1 = cifra(i1);
        moeda2 = cifra(i2);
    }
    lblLiquidadoE1->setCaption("Liquidado (" + moeda1 + ") ");
    lblLiquidadoE2->setCaption("Liquidado (" + moeda2 + ") ");
    // Visibility is set in both directions each time, since the title shown before may have left
    // the lines visible.
    for (auto [l, e, v] : {std::tuple{lblLiquidadoE1, edtLiquidadoE1, linha1}, {lblLiquidadoE2, edtLiquidadoE2, linha2}}) {
        l->setVisible(v);
        e->setVisible(v);
    }
    // Everything above needs only CHAVE; from here on the title's own row is read, so without a
    // list form or an open title query the title-currency column stays as it is.
    if (!lista_ || !T().active()) return;
    // A title without a currency counts as national. With national currency 1, a title in 2 is
    // foreign, while one in 1 or with NULL is not.
    const bool estrangeira = !campo("CODIGO_INDICE").isNull() && num(campo("CODIGO_INDICE").value()) != num(nacional);
    MostraMoedaTitulo(estrangeira, campo("CIFRA").asString());
}

// The quotation and title-currency columns of the summary, for a title in another currency.
void TF_Titulo_Receber_Novo_Detalhe::MostraMoedaTitulo(bool estrangeira, const std::string& cifra) {
    lblMoedaTitulo->setVisible(estrangeira);
    lblMoedaTitulo->setCaption(cifra);
    // The quotation edit and its label are included although they belong to the national column,
    // as they too are shown only for a foreign title. For a name that is not found the cast gives
    // null and the entry is skipped.
    for (const char* n : {"edtOriginalMoeda", "edtEmAbertoMoeda", "edtAtualizadoMoeda", "edtCotacao", "edtCambio",
                          "lbledtCotacao", "edtLiquidadoDolar"})
        if (auto* c = dynamic_cast<ui::Control*>(findComponent(n))) c->setVisible(estrangeira);
}

// Tabs whose data is costly or seldom needed are loaded only when chosen, in the branch for that
// tab. The steps before and after the branches run on every change, whichever tab is active. The
// settlements, the borderô and the commission entries are not loaded here but by ReabreHistorico.
void TF_Titulo_Receber_Novo_Detalhe::PageControl1Change() {
    ui::TabSheet* aba = PageControl1->activePage();
    // Undoes the alignment and height the commission branch may have set on an earlier visit, so
    // that a title without transferred commission does not show the previous title's panel.
    pnlComissaoTransferida->setAlign(ui::Align::Top);
    pnlComissaoTransferida->setHeight(0);
    pnlComissaoTransferida->setVisible(false);
    if (aba == TabSheetComentarios) {
        Q_Comentario->close();
        Q_Comentario->open();
    } else if (aba == TabSheetBoleto && lista_ && T().active()) {
        const std::string tipo = data::valueAsString(U_KALDO::RetornaCampo(
            "KALDO_FIN.ESPECIE_COBRANCA", "TIPO", "ID_ESPECIE_COBRANCA", "", campo("ID_ESPECIE_COBRANCA").value()));
        // Boletos are enabled for a collection kind of type "CO" or a title of origin "F". The
        // condition that follows can only add cases: a title with a collection kind but no
        // outgoing invoice also qualifies when CALCULO_FATURAMENTO is METODO_A. It never turns an
        // enabled state back off.
        bool habilita = tipo == "CO" || campo("ORIGEM").asString() == "F";
        if (!campo("ID_ESPECIE_COBRANCA").isNull() && campo("SEQUENCIAL_NOTA_SAIDA").isNull() &&
            data::valueAsString(U_KALDO::ConfigValue("CALCULO_FATURAMENTO")) == "METODO_A")
            habilita = true;
        for (ui::Button* b : {btnVisualizaBoleto, btnEnvia, btnNovoBoleto, btnSubstituirBoleto, btnComplementar})
            b->setEnabled(habilita);
    } else if (aba == TabSheetSerasa) {
        // The key is set between close and open because these two queries have no beforeOpen of
        // their own.
        for (data::Query* q : {Q_OrigemSerasa, Q_BoletoSerasa}) {
            q->close();
            q->paramByName("CHAVE").setFloat(CHAVE);
            q->open();
        }
        btnVisualizaBoletoSerasa->setEnabled(!Q_BoletoSerasa->isEmpty());
    } else if (aba == TabSheetComissao) {
        // The origin title is bound by the query's beforeOpen, so only the reopening is needed
        // here.
        Q_Comissao_Transferida->close();
        Q_Comissao_Transferida->open();
        // One line per title, ended by a carriage return; title 123 with key 45 gives "123, chave
        // 45". With no rows the caption becomes empty, which also removes the text of an earlier
        // title.
        std::string titulos;
        for (Q_Comissao_Transferida->first(); !Q_Comissao_Transferida->eof(); Q_Comissao_Transferida->next())
            titulos += Q_Comissao_Transferida->fieldByName("NUMERO_TITULO").asString() + ", chave " +
                       Q_Comissao_Transferida->fieldByName("SEQUENCIAL_TITULO_RECEBER").asString() + "\r";
        lblComissaoTransferida->setCaption(titulos);
        if (!Q_Comissao_Transferida->isEmpty()) {
            pnlComissaoTransferida->setVisible(true);
            pnlComissaoTransferida->setAlign(ui::Align::Client);
            // The height is at least 200, which also covers a sheet that has no useful height yet:
            // a sheet of 350 gives 350, one of 0 gives 200.
            pnlComissaoTransferida->setHeight(std::max(TabSheetComissao->height(), 200));
        }
    } else if (aba == TabSheetNegociacao) {
        // Without an open title, or with a NULL in the field, the box is unchecked. Since the box
        // is set only on entering this tab, it shows the state of the title at that moment.
        chkRetornadoCarteira->setChecked(lista_ && T().active() &&
                                         num(campo("RETORNADO_CARTEIRA_COBRANC").value()) == 1);
    } else if (aba == TabSheetConversao) {
        Q_Conversao->close();
        Q_Conversao->paramByName("CHAVE").setFloat(CHAVE);
        Q_Conversao->open();
        // The list under key 50 must be emptied first; otherwise Q_Origem would also show the
        // sources of conversions stored for an earlier title.
        U_KALDO::LimpaClausulaIn(50);
        // Stays NULL when the title took part in no conversion. Q_Destino then compares with NULL,
        // finds nothing and shows an empty grid.
        Value ultima;
        // Each conversion goes into the list, and the last one read, the highest number, remains
        // in ultima. With conversions 7 and 9 the upper grid lists the source titles of both, and
        // the lower one the destination titles of 9.
        for (Q_Conversao->first(); !Q_Conversao->eof(); Q_Conversao->next()) {
            ultima = Q_Conversao->fieldByName("SEQUENCIAL_CONVERSAO").value();
            U_KALDO::InsereClausulaIn(50, ultima);
        }
        // Must come after the loop, because the statement reads the list that the loop has just
        // stored.
        Q_Origem->close();
        Q_Origem->open();
        Q_Destino->close();
        Q_Destino->paramByName("CONVERSAO").setValue(ultima);
        Q_Destino->open();
    }
    // These two calls follow the branches on purpose of order: whatever they set on a button the
    // boleto branch also handles takes effect after it.
    AplicaTravasInstrucao();
    HabilitaBotoesBoletoAutorizacao();
    // For a title being edited that has nothing open and something settled, today's quotation is
    // set to 0. An open value of NULL counts as 0 too. The test uses the sums from the last
    // ReabreHistorico, so that has to have run for this title; with open value 0 and 550 settled
    // in the national currency the quotation is cleared, while with no settlement it is kept.
    if (lista_ && T().active() && editando() && num(campo("VALOR_ABERTO").value()) == 0 &&
        (ValorLiquidoN > 0 || ValorLiquidoE2 > 0 || ValorLiquidoE1 > 0))
        campo("COTACAO_HOJE").setFloat(0);
}

void TF_Titulo_Receber_Novo_Detalhe::DBLookupComboBox3Exit() {
    // The result is written into the title's row, so nothing is calculated outside edit mode.
    if (!editando()) return;
    // The title's open value is multiplied by the chosen index's value on the due date, not on
    // today's date: 1,000 open at an index value of 0.2 gives 200. Index and key both come from
    // the current row, so an index just picked is used before the title is saved.
    auto v = U_KALDO::detail::abre({"/*PRG #4050*/ SELECT KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(",
                                    "       T.SEQUENCIAL_TITULO_RECEBER) * KALDO_FIN.VALOR_INDICE(:INDICE, T.DATA_VENCIMENTO)",
                                    "  FROM KALDO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE"},
                                   {{"INDICE", campo("CODIGO_INDICE_LUCRO_PERDA").value()}, {"CHAVE", campo("CHAVE").value()}});
    // With no row for the key the old value is kept. A row whose result is NULL is written as it
    // is and so clears the field.
    if (!v->isEmpty()) campo("VALOR_LUCRO_PERDA").setValue(v->field(0).value());
}
