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
#include "platform/ui/Driver.h"
#include "receivables/LinhaBaixa.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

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

const char* const kCondicaoTipo = "RECEBER = 1 AND kaldo_fin.pkg_tipo_baixa.permissao_usuario(codigo_tipo_baixa) = 1";

double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

} // namespace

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
    Edit2->setNumbersOnly(true);
    ComboBox1 = create<ui::ComboBox>("ComboBox1", TabSheet1);
    ComboBox1->style = ui::ComboStyle::DropDownList;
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
    Q_Titulo_Aberto->afterOpen = [this](data::Dataset&) {
        for (const char* f : {"VALOR", "VALOR_ABERTO", "VALOR_ATUALIZADO"})
            Q_Titulo_Aberto->fieldByName(f).setDisplayFormat("##,###,##0.00");
    };

    Q_Recebimento_Titulo = create<data::Query>("Q_Recebimento_Titulo", "Data_Base");
    Q_Recebimento_Titulo->sql = {
        "SELECT WORK_RECEBIMENTO.*, E.CODIGO_ESPECIE, T.CODIGO_CLIENTE, T.CODIGO_EMPENHO, T.CODIGO_EMPRESA,",
        " T.CODIGO_INDICE, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.DATA_DESCONTO, T.DESCONTO, T.VALOR,",
        " T.CODIGO_REPRESENTANTE, T.ID_ESPECIE_COBRANCA, CA1.CONTA CONTA_CA1, CA2.CONTA CONTA_CA2, CD1.CONTA CONTA_CD1,",
        " CD2.CONTA CONTA_CD2,",
        " KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER, WORK_RECEBIMENTO.DATA)",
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
    sql_anterior = Q_Recebimento_Titulo->text();
    DS_Recebimento_Titulo = create<data::DataSource>("DS_Recebimento_Titulo", Q_Recebimento_Titulo);
    Q_Recebimento_Titulo->afterOpen = [this](data::Dataset&) {
        for (const char* f : {"VALOR_BRUTO", "VALOR_LIQUIDO", "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2",
                              "VALOR_ABERTO", "ACRESCIMOS", "DESCONTOS", "VALOR"})
            Q_Recebimento_Titulo->fieldByName(f).setDisplayFormat("##,###,##0.00");
    };

    // the work table is the user's own: dropped and made again by every window
    try {
        executa({"DROP table work_recebimento"});
    } catch (const std::exception&) {
    }
    executa({"CREATE table work_recebimento (SEQUENCIAL_MOVIMENTO_BANCARIO NUMBER, SEQUENCIAL_CHEQUE_PRE NUMBER,",
             " SEQUENCIAL_TITULO_RECEBER NUMBER, CONTA_ACRESCIMO1 NUMBER, CODIGO_TIPO_BAIXA NUMBER(3),",
             " VALOR_BRUTO NUMBER(12,2), VALOR_LIQUIDO NUMBER(12,2), ACRESCIMO1 NUMBER(8,2), ACRESCIMO2 NUMBER(8,2),",
             " DESCONTO1 NUMBER(8,2), DESCONTO2 NUMBER(8,2), DATA DATE, CONTA_ACRESCIMO2 NUMBER,",
             " CONTA_DESCONTO1 NUMBER, CONTA_DESCONTO2 NUMBER, OBSERVACAO VARCHAR2(512))"});

    b_executa->onClick = [this] { b_executaClick(); };
    b_baixar->onClick = [this] { b_baixarClick(); };
    b_detalhes->onClick = [this] { b_detalhesClick(); };
    DBGrid3->view()->onDblClick = [this] {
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

void TF_Recebimento_Titulo::FormShow() {
    PageControl1->setActivePage(TabSheet1);
    b_executaClick();
    Value cancela = valor({"SELECT CANCELAR_LIQUIDACAO FROM KALDO_RH.FUNCIONARIO WHERE USERNAME = :usuario"},
                          {{"usuario", Value(U_KALDO::UsuarioAtual())}});
    permite_cancelar = static_cast<int>(numero(cancela));
}

void TF_Recebimento_Titulo::AbreDevolucao(long long cliente, bool integral) {
    devolucao = true;
    devolucao_integral = integral;
    empresa = local = 0;
    DataBase->setDate(rtl::DateTime(std::floor(rtl::now().value)));
    ComboBox1->setItemIndex(2);
    ComboBox1Change();
    Edit2->setText(std::to_string(cliente));
    Value nome = U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", Value(cliente));
    Label2->setCaption(nome.isNull() ? std::string() : data::valueAsString(nome));
    for (ui::Control* c : std::initializer_list<ui::Control*>{DataBase, ComboBox1, Edit2, Edit_Mes, b_cliente})
        c->setEnabled(false);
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
    Q_Titulo_Aberto->close();
    const bool cliente = ComboBox1->itemIndex() == 2;
    for (ui::Control* c : std::initializer_list<ui::Control*>{Edit2, b_cliente, Label2, Edit_Mes, b_executa})
        c->setVisible(cliente);
    b_detalhes->setEnabled(false);
}

void TF_Recebimento_Titulo::PageControl1Change() {
    b_detalhes->setEnabled(PageControl1->activePage() == TabSheet1 && Q_Titulo_Aberto->active() &&
                           !Q_Titulo_Aberto->isEmpty());
}

void TF_Recebimento_Titulo::b_tipobaixaClick() {
    if (!F_PesquisaGlobal) return;
    F_PesquisaGlobal->Query->sql.setText(
        "SELECT Descricao \"Descrição\", Codigo_Tipo_Baixa \"Código\", DECODE(TIPO, 'D', 'A Vista', "
        "'F', 'Desconto Folha', 'N', 'Cancelamento', 'B', 'Banco', 'C', 'Cheque Pré-Datado', 'V', 'Conversão', '') "
        "\"Tipo\" FROM KALDO_FIN.TIPO_BAIXA WHERE TIPO IN ('C', 'B', 'N', 'D', 'F', 'V') AND RECEBER = 1 "
        "AND kaldo_fin.pkg_tipo_baixa.permissao_usuario(codigo_tipo_baixa) = 1 "
        "AND UPPER(Descricao) LIKE :WordSearch ORDER BY Descricao");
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
    if (cliente != 0) {
        Q_Titulo_Aberto->sql.add("AND CODIGO_CLIENTE = :codigo ");
        Q_Titulo_Aberto->sql.add(
            "AND TO_CHAR(Data_Vencimento, 'MM') = DECODE( :MES, 0, TO_CHAR(Data_Vencimento, 'MM'), :MES ) ");
        Q_Titulo_Aberto->paramByName("codigo").setValue(Value(cliente));
        Q_Titulo_Aberto->paramByName("empresa").setValue(Value(empresa));
        Q_Titulo_Aberto->paramByName("local").setValue(Value(local));
        Q_Titulo_Aberto->paramByName("mes").setValue(Value(rtl::formatFloat("00", rtl::strToIntDef(Edit_Mes->text(), 0))));
        Q_Titulo_Aberto->paramByName("data_base").setValue(Value(DataBase->dateOr(rtl::DateTime(std::floor(rtl::now().value)))));
        Q_Titulo_Aberto->open();
    }
    PageControl1->setActivePage(TabSheet1);
    b_detalhes->setEnabled(Q_Titulo_Aberto->active() && !Q_Titulo_Aberto->isEmpty());
}

void TF_Recebimento_Titulo::Reativa_Sql() {
    Q_Titulo_Aberto->close();
    Q_Titulo_Aberto->open();
    b_detalhes->setEnabled(!Q_Titulo_Aberto->isEmpty());
}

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
    if (descricao.isNull()) {
        b_baixar->setEnabled(false);
        throw rtl::Abort();
    }
    if (receber::tipoBaixaDireto(v_tipo_baixa) || receber::tipoBaixaLote(v_tipo_baixa)) {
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

void TF_Recebimento_Titulo::b_baixarClick() {
    if (rtl::strToIntDef(Edit3->text(), 0) == 0) {
        ui::messageDlg("Tipo de baixa inválida !", ui::MsgType::Information, {ui::Button_OK});
        b_baixar->setEnabled(false);
        Edit3->setFocus();
        throw rtl::Abort();
    }
    Edit3Exit();
    // nothing to settle when the list is closed or empty
    if (!Q_Titulo_Aberto->active() || Q_Titulo_Aberto->isEmpty()) return;
    executa({"delete from work_recebimento"});

    auto& view = *DBGrid3->view();
    const data::Bookmark posicao = Q_Titulo_Aberto->bookmark();
    const std::vector<data::Bookmark> selecionados = view.multiSelect ? view.selectedBookmarks()
                                                                      : std::vector<data::Bookmark>{posicao};
    U_KALDO::LimpaClausulaIn(1);
    for (const auto& b : selecionados) {
        Q_Titulo_Aberto->gotoBookmark(b);
        U_KALDO::InsereClausulaIn(1, Q_Titulo_Aberto->fieldValue("SEQUENCIAL_TITULO_RECEBER"));
    }
    Q_Titulo_Aberto->gotoBookmark(posicao);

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

    if (receber::tipoBaixaDireto(v_tipo_baixa))
        baixaDireta();
    else
        baixaLote();
    Reativa_Sql();
}

namespace {

receber::ParametrosBaixa parametros(const Value& local) {
    auto p = abre({"SELECT P.*, A1.CONTA NUM_A1, A2.CONTA NUM_A2, D1.CONTA NUM_D1, D2.CONTA NUM_D2",
                   "  FROM KALDO_FIN.PARAMETROS P",
                   "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL A1 ON A1.CODIGO_CONTA_CONTABIL = P.REC_ACRESCIMO1",
                   "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL A2 ON A2.CODIGO_CONTA_CONTABIL = P.REC_ACRESCIMO2",
                   "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL D1 ON D1.CODIGO_CONTA_CONTABIL = P.REC_DESCONTO1",
                   "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL D2 ON D2.CODIGO_CONTA_CONTABIL = P.REC_DESCONTO2",
                   " WHERE P.CODIGO_EMPRESA = :local"},
                  {{"local", local}});
    if (p->isEmpty()) {
        ui::messageDlg("Atenção! É preciso configurar a tabela de parâmetros financeiros!", ui::MsgType::Warning,
                       {ui::Button_OK});
        throw rtl::Abort();
    }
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

// The key of a visible account number of the local company or of a company it is a branch of;
// null for 0, not found, or when the amount is 0.
Value chaveConta(std::int64_t conta, double valor, const Value& local) {
    if (conta == 0 || valor == 0) return Value();
    return U_KALDO::detail::valor({"SELECT MIN(CODIGO_CONTA_CONTABIL) FROM KALDO_FIS.CONTA_CONTABIL WHERE CONTA = :conta",
                  "   AND (CODIGO_EMPRESA = :local OR CODIGO_EMPRESA IN",
                  "        (SELECT CODIGO_EMPRESA FROM KALDO_FIS.FILIAL WHERE CODIGO_EMPRESA_FILIAL = :local))"},
                 {{"conta", Value(conta)}, {"local", local}});
}

} // namespace

// One line of the current open title in the work table; `zerada` for a full return.
void TF_Recebimento_Titulo::preparaLinha(bool zerada) {
    const Value local = Q_Titulo_Aberto->fieldValue("CODIGO_EMPRESA_LOCAL");
    const receber::ParametrosBaixa p = parametros(local);
    const Value desconto = Q_Titulo_Aberto->fieldValue("DATA_DESCONTO");
    const rtl::DateTime dataBase = DataBase->dateOr(rtl::DateTime(std::floor(rtl::now().value)));
    receber::LinhaBaixa l;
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
    executa({"INSERT INTO work_recebimento (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE,",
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
             {"cd2", chaveConta(l.contaCd2, l.desconto2, local)}});
}

// The current title's line becomes a settlement row, in the return flow's transaction.
void TF_Recebimento_Titulo::baixaDireta() {
    preparaLinha(devolucao_integral);
    abreLinhas("AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER IN (" +
               std::to_string(Q_Titulo_Aberto->fieldByName("SEQUENCIAL_TITULO_RECEBER").asInteger()) + ")");
    data::Query& w = *Q_Recebimento_Titulo;
    auto n = [&](const char* f) { return Value(numero(w.fieldValue(f))); };
    try {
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
    Q_Recebimento_Titulo->close();
    Q_Recebimento_Titulo->sql.setText(sql_anterior);
    Q_Recebimento_Titulo->sql.add(filtro);
    Q_Recebimento_Titulo->open();
}

void TF_Recebimento_Titulo::limpaLinhas() {
    Q_Recebimento_Titulo->close();
    Q_Recebimento_Titulo->sql.setText(sql_anterior);
}

// One line per selected title (the current one when none is selected); the step of the kind follows.
void TF_Recebimento_Titulo::baixaLote() {
    auto& view = *DBGrid3->view();
    std::vector<data::Bookmark> linhas = view.selectedBookmarks();
    if (linhas.empty()) linhas.push_back(Q_Titulo_Aberto->bookmark());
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
    for (const auto& b : linhas) {
        Q_Titulo_Aberto->gotoBookmark(b);
        chaves += (chaves.empty() ? "" : ",") +
                  std::to_string(Q_Titulo_Aberto->fieldByName("SEQUENCIAL_TITULO_RECEBER").asInteger());
    }
    Q_Titulo_Aberto->first();
    abreLinhas("AND (WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO = 1) AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER IN (" +
               chaves + ")");
    struct Limpa {
        TF_Recebimento_Titulo* j;
        ~Limpa() { j->limpaLinhas(); }
    } limpa{this};
    if (v_tipo_baixa == "V") {
        auto clientes = abre({"select distinct t.codigo_cliente from work_recebimento w, kaldo_fin.titulo_receber t",
                              " where t.sequencial_titulo_receber = w.sequencial_titulo_receber"});
        if (clientes->recordCount() > 1) {
            ui::messageDlg("ATENÇÃO: Os titulos devem ser do mesmo cliente !", ui::MsgType::Error, {ui::Button_OK});
            throw rtl::Abort();
        }
    }
    const char* acao = v_tipo_baixa == "B" ? "Baixa por Banco" : v_tipo_baixa == "C" ? "Baixa por Cheque Pré-Datado"
                                                                                    : "Baixa por Conversão";
    ui::messageDlg(std::string("A ação \"") + acao + "\" ainda não está disponível nesta versão do sistema.",
                   ui::MsgType::Information, {ui::Button_OK});
}

// The current open title in the title window, read-only but for its exit.
void TF_Recebimento_Titulo::b_detalhesClick() {
    if (!Q_Titulo_Aberto->active() || Q_Titulo_Aberto->isEmpty()) return;
    auto* lista = new TF_Titulo_Receber_Novo(nullptr);
    try {
        data::Query& q = *lista->Q_Titulo_Receber;
        q.close();
        q.paramByName("EMPRESA").setValue(Q_Titulo_Aberto->fieldValue("CODIGO_EMPRESA"));
        q.paramByName("CHAVE").setValue(Q_Titulo_Aberto->fieldValue("SEQUENCIAL_TITULO_RECEBER"));
        for (const char* estado : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.paramByName(estado).setValue(Value(std::string("S")));
        q.open();
        auto& detalhe = *lista->F_Titulo_Receber_Novo_Detalhe;
        U_KALDO::HabilitaControles(detalhe, false);
        detalhe.B_Sair->setEnabled(true);
        detalhe.showModal();
    } catch (...) {
        lista->release();
        throw;
    }
    lista->release();
}
