/*
 * Lists a customer's open receivable titles at a base date and settles them singly or in batches.
 * b_executaClick fills the list, Edit3Exit accepts a settlement type, and baixaSelecionados checks
 * the titles against that type and loads the financial parameters. Chosen titles become lines of
 * the table work_recebimento through preparaLinha, and abreLinhas opens those lines for a dialog.
 * baixaDireta stores one settlement row itself, while baixaLote hands its lines to the bank,
 * cheque or conversion dialog. The current row of Q_Titulo_Aberto is shared state: its local
 * company decides parameters and accounts, so moving it affects later steps.
 */
#include "receivables/U_Recebimento_Titulo.h"

#include <cmath>
#include <memory>
#include <set>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/LinhaBaixa.h"
#include "receivables/U_Recebimento_Titulo_Banco.h"
#include "receivables/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "receivables/U_Recebimento_Titulo_Cheque.h"
#include "receivables/U_Recebimento_Titulo_Conversao.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

// A bound 0 for :EMPRESA or :LOCAL switches that filter off, while the last condition still keeps
// out companies for which PERMISSAO_EMPRESA does not give 1. The fine, the interest and the
// updated amount are worked out by the database at :DATA_BASE, so a new date takes effect only
// when the query is opened again. The text ends inside its WHERE, which lets b_executaClick append
// further AND conditions.
const char* const kSqlTitulosAbertos =
    "SELECT V.*,"
    " KALDO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA(V.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_MULTA,"
    " KALDO_FIN.PKG_TITULO_RECEBER.VALOR_MORA(V.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_MORA,"
    " KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(V.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ATUALIZADO"
    " FROM KALDO_FIN.V_TITULO_RECEBER_ABERTO V"
    " WHERE (V.CODIGO_EMPRESA = :EMPRESA OR :EMPRESA = 0)"
    " AND (V.CODIGO_EMPRESA_LOCAL = :LOCAL OR :LOCAL = 0)"
    " AND KALDO.PERMISSAO_EMPRESA(V.CODIGO_EMPRESA) = 1";

namespace {

// Both lookups in Edit3Exit use this condition, so a code that exists but is not for receivables,
// or that the user has no permission for, comes back as null just like an unknown one. The search
// in b_tipobaixaClick repeats the same two tests; keep them in step.
const char* const kCondicaoTipo = "RECEBER = 1 AND kaldo_fin.pkg_tipo_baixa.permissao_usuario(codigo_tipo_baixa) = 1";

// Null counts as 0, so amounts from optional columns can be summed directly. Afterwards a real 0
// and a missing value look the same, which is why preparaLinha tests the discount date with isNull
// instead.
double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

// Reads the financial parameters of one local company. The accounts come back as visible CONTA
// numbers, not keys; chaveConta later turns a number into the key that the work table stores. The
// LEFT JOINs keep the parameter row when one of the four accounts is not set; an inner join would
// make the company look unconfigured.
receber::ParametrosBaixa parametros(const Value& local) {
    auto p = abre({"SELECT P.*, A1.CONTA NUM_A1, A2.CONTA NUM_A2, D1.CONTA NUM_D1, D2.CONTA NUM_D2",
                   "  FROM KALDO_FIN.PARAMETROS P",
                   "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL A1 ON A1.CODIGO_CONTA_CONTABIL = P.REC_ACRESCIMO1",
                   "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL A2 ON A2.CODIGO_CONTA_CONTABIL = P.REC_ACRESCIMO2",
                   "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL D1 ON D1.CODIGO_CONTA_CONTABIL = P.REC_DESCONTO1",
                   "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL D2 ON D2.CODIGO_CONTA_CONTABIL = P.REC_DESCONTO2",
                   " WHERE P.CODIGO_EMPRESA = :local"},
                  {{"local", local}});
    // No parameter row means no accounts to post surcharges and discounts to, so the run ends
    // here. baixaSelecionados makes this call before the first work line is written.
    if (p->isEmpty()) {
        ui::messageDlg("Atenção! É preciso configurar a tabela de parâmetros financeiros!", ui::MsgType::Warning,
                       {ui::Button_OK});
        throw rtl::Abort();
    }
    // A switch is on only when its column holds exactly 1; a 0 or a 2 both read as off.
    auto liga = [&](const char* f) { return p->fieldByName(f).asInteger() == 1; };
    auto conta = [&](const char* f) { return static_cast<std::int64_t>(p->fieldByName(f).asInteger()); };
    return {.contaAcrescimo1 = conta("NUM_A1"), .contaAcrescimo2 = conta("NUM_A2"),
            .contaDesconto1 = conta("NUM_D1"), .contaDesconto2 = conta("NUM_D2"),
            .acrescimo1Multa = liga("REC_ACRESCIMO1_MULTA"), .acrescimo1Mora = liga("REC_ACRESCIMO1_MORA"),
            .acrescimo2Multa = liga("REC_ACRESCIMO2_MULTA"), .acrescimo2Mora = liga("REC_ACRESCIMO2_MORA"),
            .desconto1DescontoAte = liga("REC_DESCONTO1_DESCONTO_ATE"),
            .desconto1Abatimento = liga("REC_DESCONTO1_ABATIMENTO"),
            .desconto2DescontoAte = liga("REC_DESCONTO2_DESCONTO_ATE"),
            .desconto2Abatimento = liga("REC_DESCONTO2_ABATIMENTO")};
}

} // namespace

// Builds the window in an order that matters: a dataset comes before the data source and grid that
// point at it, the design SQL is saved before anything filters it, and the work table is made
// again before a query on it can be opened. The button handlers are attached after all of that.
TF_Recebimento_Titulo::TF_Recebimento_Titulo(ui::Component* owner) : TF_Single_Form(owner) {
    setName("F_Recebimento_Titulo");
    setCaption("Liquidação de Títulos");
    sql_titulos_abertos = kSqlTitulosAbertos;
    b_executa = create<ui::Button>("b_executa", ToolBar1, "Executa");
    b_baixar = create<ui::Button>("b_baixar", ToolBar1, "&Baixar");
    b_detalhes = create<ui::Button>("b_detalhes", ToolBar1, "&Detalhes");
    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);
    TabSheet1 = create<ui::TabSheet>("TabSheet1", PageControl1);
    TabSheet1->setCaption("Títulos Pendentes");
    TabSheet2 = create<ui::TabSheet>("TabSheet2", PageControl1);
    TabSheet2->setCaption("Títulos Liquidados");
    DataBase = create<ui::DateEdit>("DataBase", TabSheet1);
    Edit2 = create<ui::Edit>("Edit2", TabSheet1);
    // Digits only, but the box can still be empty. Its readers convert it with a default of 0, and
    // 0 means that no customer is chosen.
    Edit2->setNumbersOnly(true);
    ComboBox1 = create<ui::ComboBox>("ComboBox1", TabSheet1);
    ComboBox1->style = ui::ComboStyle::DropDownList;
    // Positions count from 0, and index 2, "Cliente", is the one that ComboBox1Change tests and
    // AbreDevolucao sets. An entry added before it would shift that index.
    ComboBox1->setItems({"Vencimento", "Chave", "Cliente", "Documento"});
    b_cliente = create<ui::Button>("b_cliente", TabSheet1);
    b_cliente->setVisible(false);
    Label2 = create<ui::Label>("Label2", TabSheet1);
    Edit_Mes = create<ui::Edit>("Edit_Mes", TabSheet1);
    Edit_Mes->setNumbersOnly(true);
    Edit3 = create<ui::Edit>("Edit3", TabSheet1);
    Edit3->setNumbersOnly(true);
    Label4 = create<ui::Label>("Label4", TabSheet1);
    b_tipobaixa = create<ui::Button>("b_tipobaixa", TabSheet1);
    Q_Titulo_Aberto = create<data::Query>("Q_Titulo_Aberto", "Data_Base");
    DS_Titulo_Aberto = create<data::DataSource>("DS_Titulo_Aberto", Q_Titulo_Aberto);
    DBGrid3 = create<ui::Grid>("DBGrid3", TabSheet1);
    DBGrid3->setAlign(ui::Align::Client);
    DBGrid3->setDataSource(DS_Titulo_Aberto);
    DBGrid3->setReadOnly(true);
    for (auto [campo, titulo] : {std::pair{"CODIGO_EMPRESA", "Empresa"}, {"SEQUENCIAL_TITULO_RECEBER", "Chave"},
                                 {"CODIGO_ESPECIE", "Espécie"}, {"NUMERO_TITULO", "Título"},
                                 {"DESCRICAO", "Favorecido"}, {"DATA_VENCIMENTO", "Vencimento"},
                                 {"VALOR", "Valor"}, {"VALOR_ABERTO", "Valor Aberto"},
                                 {"VALOR_ATUALIZADO", "Valor Atualizado"}})
        DBGrid3->view()->addColumn(campo, titulo);
    // The formats belong to the fields of the result, so they are set after each open. A column
    // renamed in kSqlTitulosAbertos must be renamed here and in the grid columns too.
    Q_Titulo_Aberto->afterOpen = [this](data::Dataset&) {
        for (const char* f : {"VALOR", "VALOR_ABERTO", "VALOR_ATUALIZADO"})
            Q_Titulo_Aberto->fieldByName(f).setDisplayFormat("##,###,##0.00");
    };

    Q_Recebimento_Titulo = create<data::Query>("Q_Recebimento_Titulo", "Data_Base");
    // Work lines joined with their title, plus the visible account number behind each of the four
    // stored keys. CONTA_CA1 to CONTA_CD2 carry the numbers that Q_Recebimento_TituloBeforePost
    // turns back into keys. The account joins are LEFT because a line with a zero amount has no
    // account and would otherwise drop out of the list.
    Q_Recebimento_Titulo->sql = {
        "SELECT WORK_RECEBIMENTO.*, E.CODIGO_ESPECIE, T.CODIGO_CLIENTE, T.CODIGO_EMPENHO, T.CODIGO_EMPRESA,",
        " T.CODIGO_INDICE, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.DATA_DESCONTO, T.DESCONTO, T.VALOR,",
        " T.CODIGO_REPRESENTANTE, T.ID_ESPECIE_COBRANCA, CA1.CONTA CONTA_CA1, CA2.CONTA CONTA_CA2, CD1.CONTA CONTA_CD1,",
        " CD2.CONTA CONTA_CD2,",
        " KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER)",
        " VALOR_ABERTO, NVL(WORK_RECEBIMENTO.ACRESCIMO1 + WORK_RECEBIMENTO.ACRESCIMO2, 0) ACRESCIMOS,",
        " NVL(WORK_RECEBIMENTO.DESCONTO1 + WORK_RECEBIMENTO.DESCONTO2, 0) DESCONTOS",
        "  FROM WORK_RECEBIMENTO",
        "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER",
        "  LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
        "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL CA1 ON CA1.CODIGO_CONTA_CONTABIL = WORK_RECEBIMENTO.CONTA_ACRESCIMO1",
        "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL CA2 ON CA2.CODIGO_CONTA_CONTABIL = WORK_RECEBIMENTO.CONTA_ACRESCIMO2",
        "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL CD1 ON CD1.CODIGO_CONTA_CONTABIL = WORK_RECEBIMENTO.CONTA_DESCONTO1",
        "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL CD2 ON CD2.CODIGO_CONTA_CONTABIL = WORK_RECEBIMENTO.CONTA_DESCONTO2",
        " WHERE WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER > 0 AND WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO > 0",
        "   AND WORK_RECEBIMENTO.SEQUENCIAL_CHEQUE_PRE > 0"};
    // Saved while the text is still unfiltered. abreLinhas starts again from this copy, so the
    // condition of one run is not added on top of the condition of the run before.
    sql_anterior = Q_Recebimento_Titulo->text();
    DS_Recebimento_Titulo = create<data::DataSource>("DS_Recebimento_Titulo", Q_Recebimento_Titulo);
    // an account is stored only with a non-zero amount
    Upd_Recebimento_Titulo = create<data::UpdateSql>("Upd_Recebimento_Titulo");
    // The CASE tests drop an account whose amount is 0 or null, which is needed because the
    // beforePost handler fills the keys without looking at the amounts. The WHERE uses the OLD_
    // values, so a line is still found when an edit changes one of its three key columns, for
    // example when movement 1 gives way to another number.
    Upd_Recebimento_Titulo->modifySql = {
        "UPDATE WORK_RECEBIMENTO SET SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQUENCIAL_MOVIMENTO_BANCARIO,",
        " SEQUENCIAL_CHEQUE_PRE = :SEQUENCIAL_CHEQUE_PRE, SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER,",
        " CONTA_ACRESCIMO1 = CASE WHEN NVL(:ACRESCIMO1, 0) = 0 THEN NULL ELSE :CONTA_ACRESCIMO1 END,",
        " CONTA_ACRESCIMO2 = CASE WHEN NVL(:ACRESCIMO2, 0) = 0 THEN NULL ELSE :CONTA_ACRESCIMO2 END,",
        " CONTA_DESCONTO1 = CASE WHEN NVL(:DESCONTO1, 0) = 0 THEN NULL ELSE :CONTA_DESCONTO1 END,",
        " CONTA_DESCONTO2 = CASE WHEN NVL(:DESCONTO2, 0) = 0 THEN NULL ELSE :CONTA_DESCONTO2 END,",
        " CODIGO_TIPO_BAIXA = :CODIGO_TIPO_BAIXA, VALOR_BRUTO = ROUND(:VALOR_BRUTO, 2),",
        " VALOR_LIQUIDO = ROUND(:VALOR_LIQUIDO, 2), ACRESCIMO1 = ROUND(:ACRESCIMO1, 2), ACRESCIMO2 = ROUND(:ACRESCIMO2, 2),",
        " DESCONTO1 = ROUND(:DESCONTO1, 2), DESCONTO2 = ROUND(:DESCONTO2, 2), DATA = TRUNC(:DATA), OBSERVACAO = :OBSERVACAO",
        " WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO",
        "   AND SEQUENCIAL_CHEQUE_PRE = :OLD_SEQUENCIAL_CHEQUE_PRE",
        "   AND SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"};
    Upd_Recebimento_Titulo->insertSql = {
        "INSERT INTO WORK_RECEBIMENTO (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE, SEQUENCIAL_TITULO_RECEBER,",
        " CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2,",
        " DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, OBSERVACAO)",
        " VALUES (:SEQUENCIAL_MOVIMENTO_BANCARIO, :SEQUENCIAL_CHEQUE_PRE, :SEQUENCIAL_TITULO_RECEBER,",
        " CASE WHEN NVL(:ACRESCIMO1, 0) = 0 THEN NULL ELSE :CONTA_ACRESCIMO1 END, :CODIGO_TIPO_BAIXA,",
        " ROUND(:VALOR_BRUTO, 2), ROUND(:VALOR_LIQUIDO, 2), ROUND(:ACRESCIMO1, 2), ROUND(:ACRESCIMO2, 2),",
        " ROUND(:DESCONTO1, 2), ROUND(:DESCONTO2, 2), TRUNC(:DATA),",
        " CASE WHEN NVL(:ACRESCIMO2, 0) = 0 THEN NULL ELSE :CONTA_ACRESCIMO2 END,",
        " CASE WHEN NVL(:DESCONTO1, 0) = 0 THEN NULL ELSE :CONTA_DESCONTO1 END,",
        " CASE WHEN NVL(:DESCONTO2, 0) = 0 THEN NULL ELSE :CONTA_DESCONTO2 END, :OBSERVACAO)"};
    Upd_Recebimento_Titulo->deleteSql = {
        "DELETE FROM WORK_RECEBIMENTO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO",
        "   AND SEQUENCIAL_CHEQUE_PRE = :OLD_SEQUENCIAL_CHEQUE_PRE",
        "   AND SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"};
    // Posted edits wait in the dataset's cache and are written through the statements above. The
    // update object is needed because the SELECT joins several tables and only WORK_RECEBIMENTO
    // may be written.
    Q_Recebimento_Titulo->setCachedUpdates(true);
    Q_Recebimento_Titulo->setUpdateObject(Upd_Recebimento_Titulo);
    Q_Recebimento_Titulo->beforePost = [this](data::Dataset&) { Q_Recebimento_TituloBeforePost(); };

    Q_Cheque_Pre = create<data::Query>("Q_Cheque_Pre", "Data_Base");
    // TRUNC strips the time from the stored date only, so :DATA has to be bound without a time: a
    // value at 10:30 would match no cheque. The second condition leaves just the cheques numbered
    // after ultima_sequence, which baixaLote draws right before opening the query.
    Q_Cheque_Pre->sql = {"SELECT * FROM KALDO_FIN.V_CHEQUE_PRE",
                         " WHERE TRUNC(DATA) = :DATA AND SEQUENCIAL_CHEQUE_PRE > :ultima_sequence"};
    sql_anterior_cheque = Q_Cheque_Pre->text();
    DS_Cheque_Pre = create<data::DataSource>("DS_Cheque_Pre", Q_Cheque_Pre);
    Upd_Cheque_Pre = create<data::UpdateSql>("Upd_Cheque_Pre");
    // Rows are read from the view but written to the table. CODIGO_ESPECIE is not among the stored
    // columns; Q_Cheque_PreBeforePost looks up SEQUENCIAL_ESPECIE_TITULO from it, and that key is
    // what gets saved.
    Upd_Cheque_Pre->insertSql = {
        "INSERT INTO KALDO_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, SEQUENCIAL_COBRANCA, CODIGO_CLIENTE, CODIGO_EMPENHO,",
        " CODIGO_TIPO_BAIXA, CODIGO_BANCO, CODIGO_AGENCIA, NUMERO_CONTA, NUMERO_CHEQUE, TIPO_PESSOA, CPF, VALOR, DATA,",
        " VENCIMENTO_ORIGINAL, VENCIMENTO, DATA_DEVOLUCAO, NUMERO_COBRANCA, ACRESCIMO, DESCONTO, CODIGO_EMPRESA,",
        " SEQUENCIAL_AGENCIA, PORTADOR, CODIGO_REPRESENTANTE, CODIGO_EMPRESA_LOCAL, SEQUENCIAL_CONTA_CORRENTE,",
        " SEQUENCIAL_ESPECIE_TITULO, CODIGO_BARRA)",
        " VALUES (:SEQUENCIAL_CHEQUE_PRE, :SEQUENCIAL_COBRANCA, :CODIGO_CLIENTE, :CODIGO_EMPENHO, :CODIGO_TIPO_BAIXA,",
        " :CODIGO_BANCO, :CODIGO_AGENCIA, :NUMERO_CONTA, :NUMERO_CHEQUE, :TIPO_PESSOA, :CPF, :VALOR, TRUNC(:DATA),",
        " TRUNC(:VENCIMENTO_ORIGINAL), TRUNC(:VENCIMENTO), TRUNC(:DATA_DEVOLUCAO), NVL(:NUMERO_COBRANCA, 0), :ACRESCIMO,",
        " :DESCONTO, :CODIGO_EMPRESA, :SEQUENCIAL_AGENCIA, :PORTADOR, :CODIGO_REPRESENTANTE, :CODIGO_EMPRESA_LOCAL,",
        " :SEQUENCIAL_CONTA_CORRENTE, :SEQUENCIAL_ESPECIE_TITULO, :CODIGO_BARRA)"};
    // CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL and SEQUENCIAL_CONTA_CORRENTE are in the insert but not
    // here, so a stored cheque keeps the companies and the account it was entered with, even if
    // those fields are changed in the dataset.
    Upd_Cheque_Pre->modifySql = {
        "UPDATE KALDO_FIN.CHEQUE_PRE SET SEQUENCIAL_COBRANCA = :SEQUENCIAL_COBRANCA, CODIGO_CLIENTE = :CODIGO_CLIENTE,",
        " CODIGO_EMPENHO = :CODIGO_EMPENHO, CODIGO_TIPO_BAIXA = :CODIGO_TIPO_BAIXA, CODIGO_BANCO = :CODIGO_BANCO,",
        " CODIGO_AGENCIA = :CODIGO_AGENCIA, NUMERO_CONTA = :NUMERO_CONTA, NUMERO_CHEQUE = :NUMERO_CHEQUE,",
        " TIPO_PESSOA = :TIPO_PESSOA, CPF = :CPF, VALOR = :VALOR, DATA = TRUNC(:DATA),",
        " VENCIMENTO_ORIGINAL = TRUNC(:VENCIMENTO_ORIGINAL), VENCIMENTO = TRUNC(:VENCIMENTO),",
        " DATA_DEVOLUCAO = TRUNC(:DATA_DEVOLUCAO), NUMERO_COBRANCA = NVL(:NUMERO_COBRANCA, 0), ACRESCIMO = :ACRESCIMO,",
        " DESCONTO = :DESCONTO, SEQUENCIAL_AGENCIA = :SEQUENCIAL_AGENCIA, PORTADOR = :PORTADOR,",
        " CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE, SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO,",
        " CODIGO_BARRA = :CODIGO_BARRA",
        " WHERE SEQUENCIAL_CHEQUE_PRE = :OLD_SEQUENCIAL_CHEQUE_PRE"};
    Upd_Cheque_Pre->deleteSql = {"DELETE FROM KALDO_FIN.CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = :OLD_SEQUENCIAL_CHEQUE_PRE"};
    Q_Cheque_Pre->setCachedUpdates(true);
    Q_Cheque_Pre->setUpdateObject(Upd_Cheque_Pre);
    Q_Cheque_Pre->afterOpen = [this](data::Dataset&) {
        for (const char* f : {"VALOR", "VALOR_BAIXADO", "ACRESCIMO", "DESCONTO"})
            Q_Cheque_Pre->fieldByName(f).setDisplayFormat("##,###,##0.00");
    };
    // A new cheque passes through three hooks in turn: the row count is taken while the new row is
    // not yet there, then the row gets its defaults, and just before the post its visible codes
    // are resolved to keys.
    Q_Cheque_Pre->beforeInsert = [this](data::Dataset&) { Q_Cheque_PreBeforeInsert(); };
    Q_Cheque_Pre->afterInsert = [this](data::Dataset&) { Q_Cheque_PreAfterInsert(); };
    Q_Cheque_Pre->beforePost = [this](data::Dataset&) { Q_Cheque_PreBeforePost(); };

    Q_Movimento = create<data::Query>("Q_Movimento", "Data_Base");
    Q_Movimento->sql = {"SELECT * FROM KALDO_FIN.MOVIMENTO_BANCARIO",
                        " WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQUENCIAL_MOVIMENTO_BANCARIO"};
    Upd_Movimento = create<data::UpdateSql>("Upd_Movimento");
    // Only an insert is given, so this query can add movements but has no statement for changing
    // or deleting one.
    Upd_Movimento->insertSql = {
        "INSERT INTO KALDO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_COBRANCA,",
        " CODIGO_OBJETO_CUSTO, SEQUENCIAL_CONTA_CORRENTE, DATA, CODIGO_EMPENHO, CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO,",
        " DOCUMENTO, COMPLEMENTO, NOMINAL, VALOR, DATA_CONCILIACAO, ORIGEM, USUARIO_ESTORNO, JUSTIFICATIVA_ESTORNO,",
        " DATA_ESTORNO, CODIGO_EMPRESA)",
        " VALUES (:SEQUENCIAL_MOVIMENTO_BANCARIO, :SEQUENCIAL_COBRANCA, :CODIGO_OBJETO_CUSTO, :SEQUENCIAL_CONTA_CORRENTE,",
        " TRUNC(:DATA), :CODIGO_EMPENHO, :CODIGO_HISTORICO, :CODIGO_ESPECIE_MOVIMENTO, :DOCUMENTO, :COMPLEMENTO, :NOMINAL,",
        " :VALOR, TRUNC(:DATA_CONCILIACAO), :ORIGEM, :USUARIO_ESTORNO, :JUSTIFICATIVA_ESTORNO, TRUNC(:DATA_ESTORNO),",
        " :CODIGO_EMPRESA)"};
    Q_Movimento->setCachedUpdates(true);
    Q_Movimento->setUpdateObject(Upd_Movimento);
    Q_Recebimento_Titulo->afterOpen = [this](data::Dataset&) {
        for (const char* f : {"VALOR_BRUTO", "VALOR_LIQUIDO", "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2",
                              "VALOR_ABERTO", "ACRESCIMOS", "DESCONTOS", "VALOR"})
            Q_Recebimento_Titulo->fieldByName(f).setDisplayFormat("##,###,##0.00");
    };

    // the work table is the user's own: dropped and made again by every window
    try {
        // When the table does not exist yet the DROP fails, which is expected, so its error is
        // ignored. If the DROP fails for another reason, the CREATE that follows fails as well
        // because the name is taken, and that error does come through. In Oracle both statements
        // also commit the open transaction of their session.
        executa({"DROP table work_recebimento"});
    } catch (const std::exception&) {
    }
    // The column sizes are limits for a line: gross and net amounts go up to 9,999,999,999.99, but
    // a surcharge or discount only up to 999,999.99, and a settlement type has at most three
    // digits. Oracle rejects a larger value instead of cutting it.
    executa({"CREATE table work_recebimento (SEQUENCIAL_MOVIMENTO_BANCARIO NUMBER, SEQUENCIAL_CHEQUE_PRE NUMBER,",
             " SEQUENCIAL_TITULO_RECEBER NUMBER, CONTA_ACRESCIMO1 NUMBER, CODIGO_TIPO_BAIXA NUMBER(3),",
             " VALOR_BRUTO NUMBER(12,2), VALOR_LIQUIDO NUMBER(12,2), ACRESCIMO1 NUMBER(8,2), ACRESCIMO2 NUMBER(8,2),",
             " DESCONTO1 NUMBER(8,2), DESCONTO2 NUMBER(8,2), DATA DATE, CONTA_ACRESCIMO2 NUMBER,",
             " CONTA_DESCONTO1 NUMBER, CONTA_DESCONTO2 NUMBER, OBSERVACAO VARCHAR2(512))"});

    criaLiquidados();

    b_executa->onClick = [this] { b_executaClick(); };
    b_baixar->onClick = [this] { b_baixarClick(); };
    b_detalhes->onClick = [this] { b_detalhesClick(); };
    DBGrid3->view()->onDblClick = [this] {
        // A double click follows the state of the button, so whatever disables the details there
        // disables them here too.
        if (b_detalhes->enabled()) b_detalhesClick();
    };
    Edit3->onExit = [this] { Edit3Exit(); };
    b_tipobaixa->onClick = [this] { b_tipobaixaClick(); };
    U_KALDO::PesquisaComF3(*Edit3, *b_tipobaixa);
    ComboBox1->onChange = [this] { ComboBox1Change(); };
    PageControl1->onChange = [this] { PageControl1Change(); };
    onShow = [this] { FormShow(); };
    created();
}

// Runs the search as soon as the window appears, which is why AbreDevolucao fills in the customer
// before showing it. With no customer in the box the list simply stays closed.
void TF_Recebimento_Titulo::FormShow() {
    PageControl1->setActivePage(TabSheet1);
    b_executaClick();
    Value cancela = valor({"SELECT CANCELAR_LIQUIDACAO FROM KALDO_RH.FUNCIONARIO WHERE USERNAME = :usuario"},
                          {{"usuario", Value(U_KALDO::UsuarioAtual())}});
    // A null permission becomes 0, so an employee without the setting is treated the same as one
    // who has it at 0.
    permite_cancelar = static_cast<int>(numero(cancela));
    B_Imprime->setVisible(false);
}

// Opens the window for returning the titles of one customer. Everything the search depends on has
// to be set before showModal, because FormShow runs the search at once with the customer, date and
// companies found at that moment.
void TF_Recebimento_Titulo::AbreDevolucao(long long cliente, bool integral) {
    devolucao = true;
    devolucao_integral = integral;
    empresa = local = 0;
    // The date is a count of days with the time as its fraction, so floor gives today at midnight:
    // 45000.75 becomes 45000.
    DataBase->setDate(rtl::DateTime(std::floor(rtl::now().value)));
    ComboBox1->setItemIndex(2);
    // Called by hand so that the customer controls are shown for the criterion just set. It also
    // closes the list, so it has to come before the search that FormShow starts.
    ComboBox1Change();
    Edit2->setText(std::to_string(cliente));
    Value nome = U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", Value(cliente));
    Label2->setCaption(nome.isNull() ? std::string() : data::valueAsString(nome));
    // The criterion, customer, month and base date are locked to keep the user on this customer's
    // return. The button b_executa is not in the list, so the titles can still be loaded again.
    for (ui::Control* c : std::initializer_list<ui::Control*>{DataBase, ComboBox1, Edit2, Edit_Mes, b_cliente})
        c->setEnabled(false);
    // devolucao is true only while the window is up. It is cleared on the normal way out and also
    // when showModal throws, so a failed return does not leave the window in return mode.
    try {
        showModal();
    } catch (...) {
        devolucao = false;
        throw;
    }
    devolucao = false;
}

// Only the criterion "Cliente" is offered by the return flow.
void TF_Recebimento_Titulo::ComboBox1Change() {
    // The rows on show belong to the earlier criterion, so the list is closed before the controls
    // change. For an index other than 2 the customer and month boxes and the search button are
    // hidden, and the details button stays off until a search finds something.
    Q_Titulo_Aberto->close();
    const bool cliente = ComboBox1->itemIndex() == 2;
    for (ui::Control* c : std::initializer_list<ui::Control*>{Edit2, b_cliente, Label2, Edit_Mes, b_executa})
        c->setVisible(cliente);
    b_detalhes->setEnabled(false);
}

void TF_Recebimento_Titulo::PageControl1Change() {
    // Switching to the second tab calls abreLiquidados again, not just the first time. Switching
    // back works out the details button anew from the open titles, because it acts on the current
    // row of that list.
    if (PageControl1->activePage() == TabSheet2) {
        abreLiquidados();
        return;
    }
    b_detalhes->setEnabled(Q_Titulo_Aberto->active() && !Q_Titulo_Aberto->isEmpty());
}

// Lets the user pick a settlement type from the search window. Cancelling gives null and leaves
// the typed code and its state untouched. A picked code goes through Edit3Exit directly, since
// setting the text from code does not move the focus out of the box.
void TF_Recebimento_Titulo::b_tipobaixaClick() {
    if (!F_PesquisaGlobal) return;
    F_PesquisaGlobal->Query->sql.setText(
        "SELECT Descricao \"Descrição\", Codigo_Tipo_Baixa \"Código\", DECODE(TIPO, 'D', 'A Vista', "
        "'F', 'Desconto Folha', 'N', 'Cancelamento', 'B', 'Banco', 'C', 'Cheque Pré-Datado', 'V', 'Conversão', '') "
        "\"Tipo\" FROM KALDO_FIN.TIPO_BAIXA WHERE TIPO IN ('C', 'B', 'N', 'D', 'F', 'V') AND RECEBER = 1 "
        "AND kaldo_fin.pkg_tipo_baixa.permissao_usuario(codigo_tipo_baixa) = 1 "
        "AND UPPER(Descricao) LIKE :WordSearch ORDER BY Descricao");
    // Result columns count from 1, so 2 returns the code and not the description. Changing the
    // order of the SELECT list means changing this number.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    Value v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    Edit3->setText(data::valueAsString(v));
    Edit3Exit();
}

void TF_Recebimento_Titulo::b_executaClick() {
    Q_Titulo_Aberto->close();
    Q_Titulo_Aberto->sql = {sql_titulos_abertos};
    const long long cliente = rtl::strToIntDef(Edit2->text(), 0);
    // A customer is required: with an empty box or 0 nothing is queried and the list stays closed,
    // which keeps the open titles of all customers from being loaded at once.
    if (cliente != 0) {
        Q_Titulo_Aberto->sql.add("AND CODIGO_CLIENTE = :codigo ");
        Q_Titulo_Aberto->sql.add(
            "AND TO_CHAR(Data_Vencimento, 'MM') = DECODE( :MES, 0, TO_CHAR(Data_Vencimento, 'MM'), :MES ) ");
        Q_Titulo_Aberto->paramByName("codigo").setValue(Value(cliente));
        Q_Titulo_Aberto->paramByName("empresa").setValue(Value(empresa));
        Q_Titulo_Aberto->paramByName("local").setValue(Value(local));
        // The month is bound as two digits to match TO_CHAR with 'MM': 3 becomes "03" and finds
        // the March due dates. An empty box becomes "00", which DECODE compares as the number 0,
        // so each title is tested against its own month and all months pass.
        Q_Titulo_Aberto->paramByName("mes").setValue(Value(rtl::formatFloat("00", rtl::strToIntDef(Edit_Mes->text(), 0))));
        Q_Titulo_Aberto->paramByName("data_base").setValue(Value(DataBase->dateOr(rtl::DateTime(std::floor(rtl::now().value)))));
        Q_Titulo_Aberto->open();
    }
    PageControl1->setActivePage(TabSheet1);
    b_detalhes->setEnabled(Q_Titulo_Aberto->active() && !Q_Titulo_Aberto->isEmpty());
}

// Reads the list again with the SQL and parameters of the last search, so that amounts and titles
// changed by a settlement are up to date on screen.
void TF_Recebimento_Titulo::Reativa_Sql() {
    // a list never opened (no client) stays closed
    if (rtl::strToIntDef(Edit2->text(), 0) == 0) return;
    Q_Titulo_Aberto->close();
    Q_Titulo_Aberto->open();
    b_detalhes->setEnabled(!Q_Titulo_Aberto->isEmpty());
}

// Checks the typed settlement type and prepares the window for it: the description, v_tipo_baixa,
// whether several titles can be marked, and the settle button. It runs on leaving the box, after a
// pick in the search window and again at the start of a run, so v_tipo_baixa matches the code on
// screen when the run branches on it. An empty box only disables the button; a refused code also
// aborts the caller.
void TF_Recebimento_Titulo::Edit3Exit() {
    const long long tipo = rtl::strToIntDef(Edit3->text(), 0);
    if (tipo == 0) {
        b_baixar->setEnabled(false);
        return;
    }
    Value descricao = U_KALDO::RetornaCampo("KALDO_FIN.Tipo_Baixa", "DESCRICAO", "codigo_tipo_baixa", kCondicaoTipo,
                                            Value(tipo));
    Value kind = U_KALDO::RetornaCampo("KALDO_FIN.Tipo_Baixa", "TIPO", "codigo_tipo_baixa", kCondicaoTipo, Value(tipo));
    Label4->setCaption(descricao.isNull() ? std::string() : data::valueAsString(descricao));
    v_tipo_baixa = kind.isNull() ? std::string() : data::valueAsString(kind);
    // The label and v_tipo_baixa have been emptied by now, so a refused code leaves nothing of the
    // previous type behind. The abort also stops a run that called this method.
    if (descricao.isNull()) {
        b_baixar->setEnabled(false);
        throw rtl::Abort();
    }
    if (receber::tipoBaixaDireto(v_tipo_baixa) || receber::tipoBaixaLote(v_tipo_baixa)) {
        // Only the batch types let the user mark several titles; a direct settlement works on the
        // current row alone.
        DBGrid3->view()->multiSelect = receber::tipoBaixaLote(v_tipo_baixa);
        b_baixar->setEnabled(true);
        return;
    }
    ui::messageDlg("Tipo de baixa inválida !\nSó serão permitidas os tipos de baixa 'Cheque Pré-Datado', 'Banco', "
                   "'Cancelamento', 'Desconto Folha', 'Conversão' e 'A Vista'.",
                   ui::MsgType::Information, {ui::Button_OK});
    b_baixar->setEnabled(false);
    Edit3->setFocus();
    throw rtl::Abort();
}

// A run stores each of its steps as it goes (the work lines, the settlement row), so nothing
// waits uncommitted while its dialogs are open or after it ends.
void TF_Recebimento_Titulo::b_baixarClick() {
    U_KALDO::detail::semTransacao([this] { baixaSelecionados(); });
}

// Runs one settlement: checks the type, empties the work table, refuses blocked titles, loads the
// parameters, then takes the direct or the batch path. An abort on the way skips Reativa_Sql and
// leaves the list as it was. When the path returns normally the list is read again, whether or not
// the user confirmed the dialog.
void TF_Recebimento_Titulo::baixaSelecionados() {
    if (rtl::strToIntDef(Edit3->text(), 0) == 0) {
        ui::messageDlg("Tipo de baixa inválida !", ui::MsgType::Information, {ui::Button_OK});
        b_baixar->setEnabled(false);
        Edit3->setFocus();
        throw rtl::Abort();
    }
    Edit3Exit();
    // nothing to settle when the list is closed or empty
    if (!Q_Titulo_Aberto->active() || Q_Titulo_Aberto->isEmpty()) return;
    // Lines of an earlier run stay in the table after it ends, confirmed or not. Without this
    // delete, settling the same title a second time would find two lines for it.
    U_KALDO::detail::semTransacao([] { executa({"delete from work_recebimento"}); });

    auto& view = *DBGrid3->view();
    const data::Bookmark posicao = Q_Titulo_Aberto->bookmark();
    const std::vector<data::Bookmark> selecionados = view.multiSelect ? view.selectedBookmarks()
                                                                      : std::vector<data::Bookmark>{posicao};
    // Key 1 of the shared key list is emptied first, so that titles from an earlier check are not
    // tested again with this type.
    U_KALDO::LimpaClausulaIn(1);
    for (const auto& b : selecionados) {
        Q_Titulo_Aberto->gotoBookmark(b);
        U_KALDO::InsereClausulaIn(1, Q_Titulo_Aberto->fieldValue("SEQUENCIAL_TITULO_RECEBER"));
    }
    // Filling the key list moved the current row. It has to go back because the parameters below
    // and the direct settlement both use the title the user was on.
    Q_Titulo_Aberto->gotoBookmark(posicao);

    // A row in TIPO_BAIXA_ESPECIE_COBRANCA forbids its settlement type for its kind of collection,
    // so any row in this result is a refusal. One blocked title stops the whole run: with 10, 11
    // and 12 marked and only 11 blocked, none of the three is settled and the message names 11.
    auto barrados = abre({"SELECT DISTINCT T.NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER T",
                          " JOIN KALDO.CLAUSULA_IN C ON C.CHAVE = 1 AND C.NUMERO = T.SEQUENCIAL_TITULO_RECEBER",
                          " JOIN KALDO_FIN.TIPO_BAIXA_ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA",
                          "  AND E.CODIGO_TIPO_BAIXA = :tipo ORDER BY 1"},
                         {{"tipo", Value(rtl::strToIntDef(Edit3->text(), 0))}});
    if (!barrados->isEmpty()) {
        std::string numeros;
        for (barrados->first(); !barrados->eof(); barrados->next())
            numeros += (numeros.empty() ? "" : ", ") + barrados->fieldByName("NUMERO_TITULO").asString();
        ui::messageDlg("O tipo de baixa selecionado não é permitido para a espécie de cobrança do(s) título(s): " +
                           numeros + "!",
                       ui::MsgType::Information, {ui::Button_OK});
        throw rtl::Abort();
    }
    // Loaded once and before either path starts, because preparaLinha takes its accounts and
    // switches from parametros_.
    parametros_ = parametros(Q_Titulo_Aberto->fieldValue("CODIGO_EMPRESA_LOCAL"));

    if (receber::tipoBaixaDireto(v_tipo_baixa))
        baixaDireta();
    else
        baixaLote();
    Reativa_Sql();
}

namespace {

// The key of a visible account number of the local company or of a company it is a branch of;
// null for 0, not found, or when the amount is 0.
Value chaveConta(std::int64_t conta, double valor, const Value& local) {
    // MIN makes the query return exactly one row: the lowest key when several of the companies use
    // the same number, or null when none does.
    if (conta == 0 || valor == 0) return Value();
    return U_KALDO::detail::valor({"SELECT MIN(CODIGO_CONTA_CONTABIL) FROM KALDO_FIS.CONTA_CONTABIL WHERE CONTA = :conta",
                  "   AND (CODIGO_EMPRESA = :local OR CODIGO_EMPRESA IN",
                  "        (SELECT CODIGO_EMPRESA FROM KALDO_FIS.FILIAL WHERE CODIGO_EMPRESA_FILIAL = :local))"},
                 {{"conta", Value(conta)}, {"local", local}});
}

} // namespace

// One line of the current open title in the work table; `zerada` for a full return.
void TF_Recebimento_Titulo::preparaLinha(bool zerada) {
    // The line is written with 1 as both its movement and its cheque number. That passes the > 0
    // conditions of the design query and matches the condition on movement 1 that baixaLote adds;
    // a different starting value would hide the line from the dialogs.
    const Value local = Q_Titulo_Aberto->fieldValue("CODIGO_EMPRESA_LOCAL");
    const receber::ParametrosBaixa& p = parametros_;
    // Kept as a Value so that a missing discount date can be passed on as nullopt. Going through
    // numero would turn it into 0, which is a real date.
    const Value desconto = Q_Titulo_Aberto->fieldValue("DATA_DESCONTO");
    const rtl::DateTime dataBase = DataBase->dateOr(rtl::DateTime(std::floor(rtl::now().value)));
    receber::LinhaBaixa l;
    // For a full return the calculation is skipped and l keeps its initial values; otherwise the
    // amounts and accounts come from the title, the parameters and the base date.
    if (!zerada)
        l = receber::preparaLinhaBaixa(
            {.valorAberto = numero(Q_Titulo_Aberto->fieldValue("VALOR_ABERTO")),
             .valorAtualizado = numero(Q_Titulo_Aberto->fieldValue("VALOR_ATUALIZADO")),
             .valorMulta = numero(Q_Titulo_Aberto->fieldValue("VALOR_MULTA")),
             .valorMora = numero(Q_Titulo_Aberto->fieldValue("VALOR_MORA")),
             .diasAtraso = static_cast<int>(numero(Q_Titulo_Aberto->fieldValue("DIAS_ATRASO"))),
             .dataDesconto = desconto.isNull() ? std::nullopt
                                               : std::optional<rtl::DateTime>(data::valueAsDateTime(desconto)),
             .desconto = numero(Q_Titulo_Aberto->fieldValue("DESCONTO")),
             .abatimento = numero(Q_Titulo_Aberto->fieldValue("ABATIMENTO"))},
            p, dataBase);
    // applied at once: the line window and the dialogs read it with nothing left open
    U_KALDO::detail::semTransacao([&] { executa({"INSERT INTO work_recebimento (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE,",
             " SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1,",
             " ACRESCIMO2, DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2)",
             " VALUES (1, 1, :titulo, :ca1, :tipo, ROUND(:bruto, 2), ROUND(:liquido, 2), ROUND(:a1, 2), ROUND(:a2, 2),",
             " ROUND(:d1, 2), ROUND(:d2, 2), TRUNC(:data), :ca2, :cd1, :cd2)"},
            {{"titulo", Q_Titulo_Aberto->fieldValue("SEQUENCIAL_TITULO_RECEBER")},
             {"ca1", chaveConta(l.contaCa1, l.acrescimo1, local)},
             {"tipo", Value(rtl::strToIntDef(Edit3->text(), 0))},
             {"bruto", Value(l.valorBruto)},
             {"liquido", Value(l.valorLiquido)},
             {"a1", Value(l.acrescimo1)},
             {"a2", Value(l.acrescimo2)},
             {"d1", Value(l.desconto1)},
             {"d2", Value(l.desconto2)},
             {"data", Value(dataBase)},
             {"ca2", chaveConta(l.contaCa2, l.acrescimo2, local)},
             {"cd1", chaveConta(l.contaCd1, l.desconto1, local)},
             {"cd2", chaveConta(l.contaCd2, l.desconto2, local)}}); });
}

// The current title's line becomes a settlement row, stored when the run ends.
void TF_Recebimento_Titulo::baixaDireta() {
    preparaLinha(devolucao_integral);
    // The work table was emptied at the start of the run, so this filter finds just the line
    // inserted above.
    abreLinhas("AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER IN (" +
               std::to_string(Q_Titulo_Aberto->fieldByName("SEQUENCIAL_TITULO_RECEBER").asInteger()) + ")");
    data::Query& w = *Q_Recebimento_Titulo;
    // Reads a number from the line with null as 0. The date and the note are read without it in
    // the insert below because they are not numbers.
    auto n = [&](const char* f) { return Value(numero(w.fieldValue(f))); };
    try {
        ui::Released<TF_Recebimento_Titulo_Banco_Detalhe> linha(new TF_Recebimento_Titulo_Banco_Detalhe(this, *this));
        linha->DATA->setEnabled(true);
        linha->DATA->setColor(ui::clWindow);
        linha->AlteraRegistro(w);
        // A tag of 1 means that the line was confirmed. With any other value no settlement row is
        // stored and the work line waits for the next run to delete it. The lines are closed by
        // hand because a return does not pass through the catch below.
        if (linha->tag() != 1) {
            limpaLinhas();
            return;
        }
        // The values are read back from w, so what the user changed in the line window is what
        // gets stored. For that reason w must stay open until this statement is done.
        executa({"INSERT INTO KALDO_FIN.RECEBIMENTO_FATURA (ID_RECEBIMENTO_FATURA, SEQUENCIAL_TITULO_RECEBER,",
                 " CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1,",
                 " DESCONTO2, DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, OBSERVACAO)",
                 " VALUES (KALDO_FIN.SQ_RECEBIMENTO_FATURA.NEXTVAL, :titulo, :ca1, :tipo, :bruto, :liquido, :a1, :a2, :d1,",
                 " :d2, :data, :ca2, :cd1, :cd2, :obs)"},
                {{"titulo", n("SEQUENCIAL_TITULO_RECEBER")}, {"ca1", n("CONTA_ACRESCIMO1")},
                 {"tipo", n("CODIGO_TIPO_BAIXA")}, {"bruto", n("VALOR_BRUTO")}, {"liquido", n("VALOR_LIQUIDO")},
                 {"a1", n("ACRESCIMO1")}, {"a2", n("ACRESCIMO2")}, {"d1", n("DESCONTO1")}, {"d2", n("DESCONTO2")},
                 {"data", w.fieldValue("DATA")}, {"ca2", n("CONTA_ACRESCIMO2")}, {"cd1", n("CONTA_DESCONTO1")},
                 {"cd2", n("CONTA_DESCONTO2")}, {"obs", w.fieldValue("OBSERVACAO")}});
    } catch (...) {
        limpaLinhas();
        throw;
    }
    limpaLinhas();
}

// The lines of the run: the design text with one condition more.
void TF_Recebimento_Titulo::abreLinhas(const std::string& filtro) {
    // The query is closed before its text changes. The filter must begin with AND, because it is
    // added behind the WHERE conditions of the saved text.
    Q_Recebimento_Titulo->close();
    Q_Recebimento_Titulo->sql.setText(sql_anterior);
    Q_Recebimento_Titulo->sql.add(filtro);
    Q_Recebimento_Titulo->open();
}

// Closes the lines and puts the unfiltered text back. The rows themselves stay in the work table
// until the next run.
void TF_Recebimento_Titulo::limpaLinhas() {
    Q_Recebimento_Titulo->close();
    Q_Recebimento_Titulo->sql.setText(sql_anterior);
}

// One line per selected title (the current one when none is selected); the step of the kind follows.
void TF_Recebimento_Titulo::baixaLote() {
    auto& view = *DBGrid3->view();
    // A copy of the marks, used by both loops below. It has to be taken before selectNone clears
    // them in the grid.
    std::vector<data::Bookmark> linhas = view.selectedBookmarks();
    if (linhas.empty()) linhas.push_back(Q_Titulo_Aberto->bookmark());
    // The grid is detached while the rows are walked, so it does not follow every move. The normal
    // path and the catch both attach it again; if one of them did not, the grid would stop showing
    // changes.
    Q_Titulo_Aberto->disableControls();
    try {
        for (const auto& b : linhas) {
            Q_Titulo_Aberto->gotoBookmark(b);
            preparaLinha(false);
        }
    } catch (...) {
        Q_Titulo_Aberto->first();
        Q_Titulo_Aberto->enableControls();
        throw;
    }
    Q_Titulo_Aberto->first();
    Q_Titulo_Aberto->enableControls();
    view.selectNone();
    std::string chaves;
    double total = 0;
    // Collects the total and the keys for the filter in one pass. Two titles with keys 10 and 12
    // and updated amounts of 100.00 and 50.00 give a total of 150.00 and the list "10,12". The
    // total is only used by the bank dialog.
    for (const auto& b : linhas) {
        Q_Titulo_Aberto->gotoBookmark(b);
        total += numero(Q_Titulo_Aberto->fieldValue("VALOR_ATUALIZADO"));
        chaves += (chaves.empty() ? "" : ",") +
                  std::to_string(Q_Titulo_Aberto->fieldByName("SEQUENCIAL_TITULO_RECEBER").asInteger());
    }
    Q_Titulo_Aberto->first();
    abreLinhas("AND (WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO = 1) AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER IN (" +
               chaves + ")");
    // Its destructor closes the lines on each way out of the method, including the abort for mixed
    // customers and an exception from a dialog. The dialogs are created after it, so they are
    // destroyed first and still find the lines open.
    struct Limpa {
        TF_Recebimento_Titulo* j;
        ~Limpa() { j->limpaLinhas(); }
    } limpa{this};
    // The lines of this type must share one customer. The check reads the work table, so it covers
    // exactly the titles prepared for this run; two different customers give two rows and the run
    // is aborted.
    if (v_tipo_baixa == "V") {
        auto clientes = abre({"select distinct t.codigo_cliente from work_recebimento w, kaldo_fin.titulo_receber t",
                              " where t.sequencial_titulo_receber = w.sequencial_titulo_receber"});
        if (clientes->recordCount() > 1) {
            ui::messageDlg("ATENÇÃO: Os titulos devem ser do mesmo cliente !", ui::MsgType::Error, {ui::Button_OK});
            throw rtl::Abort();
        }
    }
    if (v_tipo_baixa == "B") {
        baixaBanco(total);
    } else if (v_tipo_baixa == "C") {
        // The number drawn here is a starting mark and is not given to a cheque. New cheques take
        // later numbers from the same sequence, so the list opened below shows those entered from
        // now on and not the earlier ones of that day.
        const Value sequencia = valor({"select kaldo_fin.sq_cheque_pre.nextval sequence from dual"});
        Q_Cheque_Pre->close();
        Q_Cheque_Pre->sql.setText(sql_anterior_cheque);
        Q_Cheque_Pre->paramByName("ultima_sequence").setValue(sequencia);
        Q_Cheque_Pre->paramByName("DATA").setValue(Value(dataBase()));
        Q_Cheque_Pre->open();
        ui::Released<TF_Recebimento_Titulo_Cheque> cheque(new TF_Recebimento_Titulo_Cheque(this, *this));
        cheque->operacao_cheque = "N";
        cheque->showModal();
    } else {
        // Batch types other than B and C all come here, V included.
        TF_Recebimento_Titulo_Conversao::Executa(*this);
    }
}

// An empty date box counts as today at midnight, so the fallback carries no time of day, as the
// comparison with TRUNC(DATA) in the cheque query requires.
rtl::DateTime TF_Recebimento_Titulo::dataBase() const {
    return DataBase->dateOr(rtl::DateTime(std::floor(rtl::now().value)));
}

// The bank-movement dialog on the lines of the run.
void TF_Recebimento_Titulo::baixaBanco(double total) {
    // Fills the dialog from the run and the company, then shows it. The caller must have opened
    // the lines already, because the document text and the count are taken from them.
    ui::Released<TF_Recebimento_Titulo_Banco> banco(new TF_Recebimento_Titulo_Banco(nullptr, *this));
    banco->DateEdit1->setDate(dataBase());
    banco->Label9->setCaption(rtl::formatFloat("#,###,###,##0.00", total));
    // One line puts its own title number in the box; two or more put "DIVERSOS" there, since no
    // single number would fit.
    banco->Edit7->setText(Q_Recebimento_Titulo->recordCount() == 1
                              ? Q_Recebimento_Titulo->fieldByName("NUMERO_TITULO").asString()
                              : std::string("DIVERSOS"));
    Q_Recebimento_Titulo->first();
    // The inner join to INDICE means that a company without an index gives no row at all. The
    // history code is then empty, and the run stops at the test below just as it does when the
    // code itself is missing.
    auto empresa = abre({"select empresa.codigo_historico_recebimento CODIGO_HISTORICO, indice.codigo_indice,",
                         " indice.descricao FROM KALDO_FIS.EMPRESA empresa",
                         " JOIN KALDO_FIN.INDICE indice ON indice.codigo_indice = empresa.codigo_indice",
                         " WHERE empresa.codigo_empresa = :local"},
                        {{"local", Q_Titulo_Aberto->fieldValue("CODIGO_EMPRESA_LOCAL")}});
    banco->Edit5->setText(empresa->isEmpty() ? std::string() : empresa->fieldByName("CODIGO_HISTORICO").asString());
    if (rtl::trim(banco->Edit5->text()).empty()) {
        // no receipt history for the company: the run stops before the dialog opens
        banco->Edit5Exit();
        throw rtl::Abort();
    }
    banco->Edit5Exit();
    banco->Label14->setCaption(empresa->isEmpty() ? std::string() : empresa->fieldByName("DESCRICAO").asString());
    Q_Movimento->close();
    // Opening with key 0 gives the movement dataset its columns before the dialog starts, without
    // loading a movement from an earlier run.
    Q_Movimento->paramByName("SEQUENCIAL_MOVIMENTO_BANCARIO").setValue(Value(0));
    Q_Movimento->open();
    banco->operacao = "N";
    banco->showModal();
}

// The company used to choose bank accounts. A local company set for the window wins; otherwise it
// is that of the current open title, and 0 when the list is closed or empty.
Value TF_Recebimento_Titulo::empresaLocalContas() const {
    if (local != 0) return Value(local);
    return Q_Titulo_Aberto->active() && !Q_Titulo_Aberto->isEmpty() ? Q_Titulo_Aberto->fieldValue("CODIGO_EMPRESA_LOCAL")
                                                                     : Value(0);
}

// The visible account numbers of a line become the keys of the open title's local company.
void TF_Recebimento_Titulo::Q_Recebimento_TituloBeforePost() {
    const Value local = Q_Titulo_Aberto->active() && !Q_Titulo_Aberto->isEmpty()
                            ? Q_Titulo_Aberto->fieldValue("CODIGO_EMPRESA_LOCAL")
                            : Value(0);
    data::Query& q = *Q_Recebimento_Titulo;
    for (auto [numeroConta, chave] : {std::pair{"CONTA_CA1", "CONTA_ACRESCIMO1"}, {"CONTA_CA2", "CONTA_ACRESCIMO2"},
                                      {"CONTA_CD1", "CONTA_DESCONTO1"}, {"CONTA_CD2", "CONTA_DESCONTO2"}}) {
        const std::int64_t conta = static_cast<std::int64_t>(numero(q.fieldValue(numeroConta)));
        // The 1 stands in for the amount so that chaveConta does not return null for a zero
        // amount; that rule is applied later by the CASE tests of the update statement. An empty
        // account number becomes 0 and still gives a null key.
        q.fieldByName(chave).setValue(chaveConta(conta, 1, local));
    }
}

void TF_Recebimento_Titulo::Q_Cheque_PreBeforeInsert() {
    // Counts the cheques before the new row joins them, with 0 for a closed list.
    v_total_cheques_inserido = Q_Cheque_Pre->active() ? Q_Cheque_Pre->recordCount() : 0;
}

// Gives a new cheque its defaults. The open list must stand on a title, because both company
// fields and the parameters for the default kind are taken from that title's local company.
void TF_Recebimento_Titulo::Q_Cheque_PreAfterInsert() {
    data::Query& c = *Q_Cheque_Pre;
    const Value local = Q_Titulo_Aberto->fieldValue("CODIGO_EMPRESA_LOCAL");
    c.fieldByName("TIPO_PESSOA").setString("F");
    c.fieldByName("CODIGO_EMPRESA").setValue(local);
    c.fieldByName("CODIGO_EMPRESA_LOCAL").setValue(local);
    c.fieldByName("NUMERO_COBRANCA").setValue(Value(0));
    c.fieldByName("DATA").setValue(Value(dataBase()));
    // Taken from the same sequence as the starting mark in baixaLote, so the new number lies above
    // ultima_sequence and the cheque is still listed after a reopen.
    c.fieldByName("SEQUENCIAL_CHEQUE_PRE").setValue(Value(U_KALDO::ProximoSequencial("kaldo_fin.sq_cheque_pre")));
    if (Q_Recebimento_Titulo->active())
        c.fieldByName("CODIGO_REPRESENTANTE").setValue(Q_Recebimento_Titulo->fieldValue("CODIGO_REPRESENTANTE"));
    // The account comes from the number typed in the cheque dialog; when that dialog is not there,
    // the field is left as it is.
    if (F_Cheque) {
        Value conta = U_KALDO::RetornaCampo("KALDO_FIN.CONTA_CORRENTE", "SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "",
                                            Value(rtl::trim(F_Cheque->Edit1->text())));
        // An unknown account number undoes the insert: the new row is cancelled first, then the
        // cached updates, and the abort keeps the remaining defaults from being written to a row
        // that is gone. The focus goes back to the number so it can be corrected.
        if (conta.isNull()) {
            ui::messageDlg("Número de Conta Corrente Inválido !", ui::MsgType::Error, {ui::Button_OK});
            if (F_Cheque->Edit1->canFocus()) F_Cheque->Edit1->setFocus();
            c.cancel();
            c.cancelUpdates();
            throw rtl::Abort();
        }
        c.fieldByName("SEQUENCIAL_CONTA_CORRENTE").setValue(conta);
    }
    // Suggests the kind of title set for cheques in the parameters of the company. Without one the
    // fields stay empty. Only the code and description are set here; the key follows before the
    // post.
    auto especie = abre({"SELECT E.CODIGO_ESPECIE, E.DESCRICAO FROM KALDO_FIN.PARAMETROS P",
                         "  JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = P.SEQUENCIAL_ESPECIE_CHEQUE",
                         " WHERE P.CODIGO_EMPRESA = :empresa"},
                        {{"empresa", local}});
    if (!especie->isEmpty()) {
        c.fieldByName("CODIGO_ESPECIE").setValue(especie->fieldValue("CODIGO_ESPECIE"));
        c.fieldByName("DESCRICAO_ESPECIE").setValue(especie->fieldValue("DESCRICAO"));
    }
}

void TF_Recebimento_Titulo::Q_Cheque_PreBeforePost() {
    data::Query& c = *Q_Cheque_Pre;
    // The codes may have changed since the insert, so the agency and kind keys are looked up again
    // at each post. MIN gives one key when several rows share the code, and null when none
    // matches. An agency code is matched together with its bank.
    c.fieldByName("SEQUENCIAL_AGENCIA")
        .setValue(valor({"SELECT MIN(SEQUENCIAL_AGENCIA) FROM KALDO_FIN.AGENCIA WHERE CODIGO_AGENCIA = :agencia",
                         "   AND CODIGO_BANCO = :banco"},
                        {{"agencia", c.fieldValue("CODIGO_AGENCIA")}, {"banco", c.fieldValue("CODIGO_BANCO")}}));
    c.fieldByName("SEQUENCIAL_ESPECIE_TITULO")
        .setValue(valor({"SELECT MIN(SEQUENCIAL_ESPECIE_TITULO) FROM KALDO_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = :e"},
                        {{"e", c.fieldValue("CODIGO_ESPECIE")}}));
}

// The current open title in the title window, read-only but for its exit.
void TF_Recebimento_Titulo::b_detalhesClick() {
    // The button and the double click are normally off in this state, but the test is repeated
    // because the current row is read right below.
    if (!Q_Titulo_Aberto->active() || Q_Titulo_Aberto->isEmpty()) return;
    auto* lista = new TF_Titulo_Receber_Novo(nullptr);
    try {
        data::Query& q = *lista->Q_Titulo_Receber;
        q.close();
        q.paramByName("EMPRESA").setValue(Q_Titulo_Aberto->fieldValue("CODIGO_EMPRESA"));
        q.paramByName("CHAVE").setValue(Q_Titulo_Aberto->fieldValue("SEQUENCIAL_TITULO_RECEBER"));
        // All three state filters are switched on, so the title is found whether it is open,
        // settled or overdue.
        for (const char* estado : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.paramByName(estado).setValue(Value(std::string("S")));
        q.open();
        auto& detalhe = *lista->F_Titulo_Receber_Novo_Detalhe;
        // The order matters: everything is disabled first and then the exit button is enabled
        // again, otherwise the user could not leave the window through it.
        U_KALDO::HabilitaControles(detalhe, false);
        detalhe.B_Sair->setEnabled(true);
        detalhe.showModal();
    } catch (...) {
        // The window has no owner, so it is released here on an error and after the try on the
        // normal path.
        lista->release();
        throw;
    }
    lista->release();
}

namespace {

// The account conditions of a settlement type, with the company when "utiliza_empresa_local" is on.
std::string condicaoContaRecebimento() {
    // Both users of this text must name the account table c and bind :tipo_baixa, because the
    // condition refers to them directly.
    std::string c = " AND kaldo_fin.pkg_tipo_baixa.permissao_conta_corrente(:tipo_baixa, c.sequencial_conta_corrente) = 1";
    // A missing setting counts as 0 and leaves the company out. Then :empresa is not in the text
    // either, so the callers look for the parameter before they bind it.
    if (data::valueAsInteger(U_KALDO::Nvl(U_KALDO::ConfigValue("utiliza_empresa_local"), Value(0))) == 1)
        c += " AND (c.codigo_empresa = :empresa OR c.codigo_empresa IN (SELECT codigo_empresa FROM KALDO_FIS.FILIAL"
             " WHERE codigo_empresa_filial = :empresa))";
    return c;
}

} // namespace

// Looks up one active account by its number, limited to those allowed for the typed settlement
// type. An unknown, inactive or forbidden number gives an open but empty query, so the caller has
// to test isEmpty. The caller owns the query returned.
std::unique_ptr<data::Query> TF_Recebimento_Titulo::ContaRecebimento(const std::string& numeroConta) const {
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = {"SELECT c.sequencial_conta_corrente, c.nome, b.codigo_banco, b.nome banco, a.codigo_agencia, a.nome agencia",
              "  FROM KALDO_FIN.CONTA_CORRENTE c",
              "  JOIN KALDO_FIN.AGENCIA a ON a.sequencial_agencia = c.sequencial_agencia",
              "  JOIN KALDO_FIN.BANCO b ON b.codigo_banco = a.codigo_banco",
              " WHERE c.numero_conta = :conta AND c.Ativa = 'S'" + condicaoContaRecebimento()};
    q->paramByName("conta").setString(rtl::trim(numeroConta));
    q->paramByName("tipo_baixa").setValue(Value(rtl::strToIntDef(Edit3->text(), 0)));
    if (q->params().find("empresa")) q->paramByName("empresa").setValue(empresaLocalContas());
    q->open();
    return q;
}

// Lets the user search for an account under the same conditions as ContaRecebimento, so a picked
// number is one that ContaRecebimento accepts as long as the type and company stay the same. Gives
// null when there is no search window.
Value TF_Recebimento_Titulo::PesquisaContaRecebimento(bool comBanco) const {
    if (!F_PesquisaGlobal) return Value();
    data::Query& q = *F_PesquisaGlobal->Query;
    if (comBanco)
        q.sql.setText("SELECT c.numero_conta \"Conta\", c.nome \"Nome\", a.nome \"Agência\", b.nome \"Banco\" "
                      "FROM KALDO_FIN.CONTA_CORRENTE c "
                      "JOIN KALDO_FIN.AGENCIA a ON a.sequencial_agencia = c.sequencial_agencia "
                      "JOIN KALDO_FIN.BANCO b ON b.codigo_banco = a.codigo_banco WHERE c.Ativa = 'S'" +
                      condicaoContaRecebimento() + " AND UPPER(c.nome) LIKE :WordSearch");
    else
        q.sql.setText("SELECT c.numero_conta \"Conta\", c.nome \"Nome\", a.nome \"Agência\" FROM KALDO_FIN.CONTA_CORRENTE c "
                      "JOIN KALDO_FIN.AGENCIA a ON a.sequencial_agencia = c.sequencial_agencia WHERE c.Ativa = 'S'" +
                      condicaoContaRecebimento() + " AND UPPER(c.nome) LIKE :WordSearch ORDER BY c.nome");
    q.paramByName("tipo_baixa").setValue(Value(rtl::strToIntDef(Edit3->text(), 0)));
    if (q.params().find("empresa")) q.paramByName("empresa").setValue(empresaLocalContas());
    // The first column, the account number, is what comes back. It is first in both texts above,
    // so the bank column can be added at the end without changing this.
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    return F_PesquisaGlobal->Open();
}
