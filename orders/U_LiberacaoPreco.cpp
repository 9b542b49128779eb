/*
 * Runs the list of one company's price releases and holds the rules a release must pass to be
 * saved. The company combo drives both the release query and the parameter row, and
 * B_LocalizaClick reloads the two together. New, change and delete go through B_NovoClick to the
 * record window, which works on this same MainTable. Posting there comes back to
 * MainTableBeforePost, which either adjusts the record or shows a message and aborts. The window
 * is created in the constructor and may be absent, so code that uses it has to allow for null.
 */
#include "orders/U_LiberacaoPreco.h"

#include "billing/Faturar.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "orders/RegrasLiberacaoPreco.h"
#include "orders/U_LiberacaoPrecoDetalhe.h"
#include "orders/U_LiberacaoPrecoProduto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

// A replaceable factory: the constructor calls it once, and an empty function leaves the list
// without a record window. The list is passed twice, as the owner of the window and as the object
// whose queries the window reads.
std::function<TF_DetailGrid5*(TF_LiberacaoPreco&)> TF_LiberacaoPreco::CriaDetalhe = [](TF_LiberacaoPreco& l) {
    return static_cast<TF_DetailGrid5*>(new TF_LiberacaoPrecoDetalhe(&l, l));
};

// Builds the controls, gives the queries their SQL and wires the events before any query is
// opened. MainTable itself stays closed here; FormShow opens it through B_LocalizaClick once the
// company is settled.
TF_LiberacaoPreco::TF_LiberacaoPreco(ui::Component* owner) : TF_EntryGrid5(owner) {
    setCaption("Liberação de Preço");
    setName("F_LiberacaoPreco");
    pnlEmpresa = create<ui::Panel>("pnlEmpresa", this);
    pnlEmpresa->setAlign(ui::Align::Top);
    create<ui::Label>("lblEmpresa", pnlEmpresa, "Empresa");
    DBLookupComboBox1 = create<ui::DbLookupCombo>("DBLookupComboBox1", pnlEmpresa);
    SpeedButton1 = create<ui::Button>("SpeedButton1", pnlEmpresa, "Planilha de Liberação");

    Q_Empresa = create<data::Query>("Q_Empresa");
    // Lists just the companies the permission function grants, so the combo also limits which
    // releases can be reached. Company 7 is shown as "(07) " followed by its name, and ordering by
    // column 2 sorts on that label.
    Q_Empresa->sql = {"/*PRG#295*/ SELECT E.CODIGO_EMPRESA,",
                      "       '(' || TO_CHAR(E.CODIGO_EMPRESA, 'FM09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL",
                      "  FROM KALDO_FIS.EMPRESA E",
                      " WHERE KALDO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
                      " ORDER BY 2"};
    DS_Empresa = create<data::DataSource>("DS_Empresa", Q_Empresa);
    DBLookupComboBox1->listSource = DS_Empresa;
    DBLookupComboBox1->keyField = "CODIGO_EMPRESA";
    DBLookupComboBox1->listField = "RAZAO_SOCIAL";

    Q_Parametros = create<data::Query>("Q_Parametros");
    // A null setting reads as 0, which means price tables are shared among companies.
    Q_Parametros->sql = {"/*PRG#295*/ SELECT NVL(TABELA_PRECO_DESCENTRALIZADA, 0) TABELA_PRECO_DESCENTRALIZADA",
                         "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    // The quoted aliases are the field names used by the grid, the record window, the save rules
    // and the bind names of the insert and update, so renaming one means changing all of them. The
    // payment condition is the one outer join, because releases on "UN" tables are saved without a
    // condition and must still be listed.
    MainTable->sql = {
        "/*PRG#295*/ SELECT L.ID_LIBERACAO_PRECO, L.CODIGO_EMPRESA, L.CODIGO_CLIENTE, EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE,",
        "       EC.CPF_CNPJ CGC_CLIENTE, EC.FANTASIA \"Cliente\", EC.NOME RAZAO_SOCIAL_CLIENTE,",
        "       L.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO \"Produto\",",
        "       L.CODIGO_REPRESENTANTE, ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE,",
        "       ER.NOME RAZAO_SOCIAL_REPRESENTANTE, ER.FANTASIA \"Representante\",",
        "       L.DATA_VENCIMENTO \"Data\", L.PRECO_ANTERIOR \"Preço Anterior\", L.PRECO_LIBERADO \"Preço Liberado\",",
        "       L.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO \"Tabela Preço\",",
        "       L.ALTERA_COMISSAO, L.COMISSAO, L.SEQUENCIAL_CONDICAO_PAGAMENTO, CP.CODIGO_CONDICAO_PAGAMENTO,",
        "       CP.DESCRICAO \"Condição Pagamento\", L.USUARIO \"Usuário Liberação\",",
        "       L.PRECO_CUSTO_ANTERIOR, L.PRECO_CUSTO_LIBERADO, L.ALTERA_PRECO_CUSTO, NVL(L.VENDA_LIBERADA, 1) VENDA_LIBERADA,",
        "       L.LIBERADO_PRECO_FORA_ALCADA, L.PESO_MINIMO_LIBERACAO,",
        "       NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA, L.REDE, L.SEQUENCIAL_ITEM_PEDIDO",
        "  FROM KALDO_VEN.LIBERACAO_PRECO L",
        "  JOIN KALDO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = L.SEQUENCIAL_TABELA_PRECO",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = L.CODIGO_CLIENTE",
        "  JOIN KALDO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE",
        "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = L.CODIGO_REPRESENTANTE",
        "  JOIN KALDO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE",
        "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
        "  LEFT JOIN KALDO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = L.SEQUENCIAL_CONDICAO_PAGAMENTO",
        " WHERE L.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        " ORDER BY L.DATA_VENCIMENTO DESC, L.ID_LIBERACAO_PRECO DESC"};
    // The releasing user is kept with the release: the save rules name who released it.
    UPD_MainTable->insertSql = {
        "/*PRG#295*/ INSERT INTO KALDO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_CLIENTE, CODIGO_EMPRESA,",
        "  CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR,",
        "  PRECO_LIBERADO, DATA_VENCIMENTO, COMISSAO, ALTERA_COMISSAO, PRECO_CUSTO_ANTERIOR, PRECO_CUSTO_LIBERADO,",
        "  ALTERA_PRECO_CUSTO, VENDA_LIBERADA, LIBERADO_PRECO_FORA_ALCADA, PESO_MINIMO_LIBERACAO, REDE, SEQUENCIAL_ITEM_PEDIDO,",
        "  USUARIO)",
        "VALUES (:ID_LIBERACAO_PRECO, :CODIGO_CLIENTE, :CODIGO_EMPRESA, :CODIGO_REPRESENTANTE, :SEQUENCIAL_TABELA_PRECO,",
        "  :SEQUENCIAL_CONDICAO_PAGAMENTO, :SEQUENCIAL_PRODUTO, :\"Preço Anterior\", :\"Preço Liberado\", :\"Data\", :COMISSAO,",
        "  :ALTERA_COMISSAO, :PRECO_CUSTO_ANTERIOR, :PRECO_CUSTO_LIBERADO, :ALTERA_PRECO_CUSTO, :VENDA_LIBERADA,",
        "  :LIBERADO_PRECO_FORA_ALCADA, :PESO_MINIMO_LIBERACAO, :REDE, :SEQUENCIAL_ITEM_PEDIDO, :\"Usuário Liberação\")"};
    // Client, representative, product, price table, payment condition, date and previous price are
    // not written by a change; they are fixed when the release is inserted. The record window
    // matches this by making those edits read-only for a stored release. A new editable field has
    // to be added here as well, or its change is lost.
    UPD_MainTable->modifySql = {
        "/*PRG#295*/ UPDATE KALDO_VEN.LIBERACAO_PRECO SET PRECO_LIBERADO = :\"Preço Liberado\",",
        "  PRECO_CUSTO_LIBERADO = :PRECO_CUSTO_LIBERADO, ALTERA_PRECO_CUSTO = :ALTERA_PRECO_CUSTO,",
        "  ALTERA_COMISSAO = :ALTERA_COMISSAO, COMISSAO = :COMISSAO, VENDA_LIBERADA = :VENDA_LIBERADA,",
        "  LIBERADO_PRECO_FORA_ALCADA = :LIBERADO_PRECO_FORA_ALCADA, PESO_MINIMO_LIBERACAO = :PESO_MINIMO_LIBERACAO,",
        "  REDE = :REDE, USUARIO = :\"Usuário Liberação\"",
        " WHERE ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO"};
    // The OLD_ bind takes the key as it was read, so the row is found by its stored identity.
    UPD_MainTable->deleteSql = {
        "/*PRG#295*/ DELETE FROM KALDO_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO"};

    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    ui::GridView* v = DBGrid1->view();
    v->setDataSource(DS_MainTable);
    // The cells are read-only because changes have to pass through the record window. The first
    // name of each pair is the field, the second the column title.
    for (auto [campo, titulo] : {std::pair{"Data", "Data"}, std::pair{"Cliente", "Cliente"}, std::pair{"Produto", "Produto"},
                                 std::pair{"Preço Anterior", "Anterior"}, std::pair{"Preço Liberado", "Liberado"},
                                 std::pair{"Representante", "Representante"}})
        v->addColumn(campo, titulo)->readOnly = true;
    // A double click counts as the change button, so both take the same path.
    v->onDblClick = [this] { B_NovoClick(B_Altera); };
    // Points the inherited Grid member at this form's grid.
    Grid = DBGrid1;

    B_Novo->onClick = [this] { B_NovoClick(B_Novo); };
    B_Altera->onClick = [this] { B_NovoClick(B_Altera); };
    B_Exclui->onClick = [this] { B_NovoClick(B_Exclui); };
    B_Localiza->onClick = [this] { B_LocalizaClick(); };
    DBLookupComboBox1->onCloseUp = [this] { DBLookupComboBox1CloseUp(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    MainTable->afterInsert = [this](data::Dataset&) { MainTableAfterInsert(); };
    MainTable->beforePost = [this](data::Dataset&) { MainTableBeforePost(); };
    MainTable->afterOpen = [this](data::Dataset&) { MainTableAfterOpen(); };
    onShow = [this] { FormShow(); };
    onDestroy = [this] { FormDestroy(); };

    // The window receives DS_MainTable and keeps a reference to this list, so the tables, queries
    // and combo it relies on are created first.
    if (CriaDetalhe) F_LiberacaoPrecoDetalhe = CriaDetalhe(*this);
    Q_Empresa->open();
    // The first company of the sorted list is a provisional choice; FormShow replaces it with the
    // session's company when that one is in the list.
    if (!Q_Empresa->isEmpty()) DBLookupComboBox1->setKeyValue(Q_Empresa->fieldValue("CODIGO_EMPRESA"));
    Q_Parametros->paramByName("CODIGO_EMPRESA").setValue(DBLookupComboBox1->keyValue());
    Q_Parametros->open();
}

TF_LiberacaoPreco::~TF_LiberacaoPreco() { FormDestroy(); }

// Reached from both the destroy event and the destructor. Clearing the pointer makes the second
// call do nothing, so the window is released once.
void TF_LiberacaoPreco::FormDestroy() {
    if (F_LiberacaoPrecoDetalhe) F_LiberacaoPrecoDetalhe->release();
    F_LiberacaoPrecoDetalhe = nullptr;
}

void TF_LiberacaoPreco::FormShow() {
    TF_EntryGrid5::FormShow();
    Value atual = U_KALDO::CurrentCompany();
    // The session's company is taken only if the permitted list contains it; otherwise the combo
    // keeps the company chosen by the constructor.
    if (!atual.isNull() && Q_Empresa->locate("CODIGO_EMPRESA", atual)) DBLookupComboBox1->setKeyValue(atual);
    B_LocalizaClick();
}

// Loads the releases and the parameters of the company in the combo. It serves the first showing,
// a new company choice, the locate button and the return from the sheet.
void TF_LiberacaoPreco::B_LocalizaClick() {
    TF_EntryGrid5::B_LocalizaClick();
    // The query is closed first so that the new company takes effect on a fresh open instead of
    // leaving the former company's rows in place.
    MainTable->close();
    MainTable->paramByName("CODIGO_EMPRESA").setValue(DBLookupComboBox1->keyValue());
    MainTable->open();
    // The parameter row must follow the company, since it decides whether a price table of another
    // company is accepted.
    Q_Parametros->close();
    Q_Parametros->paramByName("CODIGO_EMPRESA").setValue(DBLookupComboBox1->keyValue());
    Q_Parametros->open();
}

// Sender tells the three actions apart; any other sender does nothing. Without a record window the
// user gets a notice and the list is left as it was.
void TF_LiberacaoPreco::B_NovoClick(ui::Component* Sender) {
    if (!F_LiberacaoPrecoDetalhe) {
        ui::messageDlg(billing::textoNaoDisponivel("Detalhes da Liberação de Preço"), MsgType::Information, ui::Buttons_OK);
        return;
    }
    // Delete tests the button's state itself because B_ExcluiClick reaches this method without a
    // click on the button. Result_Yes and true are passed on to the window's delete.
    if (Sender == B_Novo) F_LiberacaoPrecoDetalhe->NovoRegistro(*MainTable);
    else if (Sender == B_Altera) F_LiberacaoPrecoDetalhe->AlteraRegistro(*MainTable);
    else if (Sender == B_Exclui && B_Exclui->enabled()) F_LiberacaoPrecoDetalhe->ExcluiRegistro(*MainTable, true, ui::Result_Yes);
}

// Opens the release sheet modally. The inner block ends the sheet's holder before the list is
// reloaded, so the reload shows what was stored meanwhile.
void TF_LiberacaoPreco::SpeedButton1Click() {
    {
        ui::Released<TF_LiberacaoPrecoProduto> planilha(new TF_LiberacaoPrecoProduto(this));
        planilha->showModal();
    }
    B_LocalizaClick();
}

// The formats are set after each open, when the fields exist. Prices and costs show four decimals
// and the commission two: 12.5 appears with 12.5000 precision as a price and 12.50 as a
// commission.
void TF_LiberacaoPreco::MainTableAfterOpen() {
    Ativa_Desativa_Botoes();
    for (const char* f : {"Preço Anterior", "Preço Liberado", "PRECO_CUSTO_ANTERIOR", "PRECO_CUSTO_LIBERADO"})
        MainTable->fieldByName(f).setDisplayFormat("##,###,##0.0000");
    MainTable->fieldByName("COMISSAO").setDisplayFormat("##,###,##0.00");
}

// Gives a new release its key, company, date, flags and user. Under one billing setting it also
// copies the parties, table and condition of the latest release, so that entering several in a row
// takes less typing.
void TF_LiberacaoPreco::MainTableAfterInsert() {
    data::Query& m = *MainTable;
    // The number is drawn at insert, not at save, so a cancelled insert can leave a gap in the
    // sequence.
    m.fieldByName("ID_LIBERACAO_PRECO").setInteger(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_LIBERACAO_PRECO"));
    m.fieldByName("CODIGO_EMPRESA").setValue(DBLookupComboBox1->keyValue());
    // The date comes from the server, not the workstation, and carries no time of day.
    m.fieldByName("Data").setDateTime(U_KALDO::ServerDateTime().dateOnly());
    // The flags start as 0 instead of null. For VENDA_LIBERADA this matters, because the list
    // query reads a stored null as 1.
    for (const char* f : {"ALTERA_COMISSAO", "ALTERA_PRECO_CUSTO", "VENDA_LIBERADA", "REDE"}) m.fieldByName(f).setInteger(0);
    m.fieldByName("Usuário Liberação").setString(U_KALDO::UsuarioAtual());
    if (data::valueAsString(U_KALDO::ConfigValue("calculo_faturamento")) != "METODO_C") return;
    // The newest release of the company on a table still in use lends its parties, table and condition.
    auto q = consulta::abre({"/*PRG#295*/ SELECT L.CODIGO_REPRESENTANTE, ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE,",
                             "       ER.FANTASIA REPRESENTANTE, L.CODIGO_CLIENTE, EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE,",
                             "       EC.FANTASIA CLIENTE, L.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO TABELA,",
                             "       L.SEQUENCIAL_CONDICAO_PAGAMENTO, CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO CONDICAO",
                             "  FROM KALDO_VEN.LIBERACAO_PRECO L",
                             "  JOIN KALDO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = L.SEQUENCIAL_TABELA_PRECO",
                             "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = L.CODIGO_CLIENTE",
                             "  JOIN KALDO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE",
                             "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = L.CODIGO_REPRESENTANTE",
                             "  JOIN KALDO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE",
                             "  LEFT JOIN KALDO_VEN.CONDICAO_PAGAMENTO CP",
                             "    ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = L.SEQUENCIAL_CONDICAO_PAGAMENTO",
                             " WHERE L.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                             "   AND T.CANCELADO <> 1",
                             " ORDER BY L.DATA_VENCIMENTO DESC, L.ID_LIBERACAO_PRECO DESC"},
                            {{"CODIGO_EMPRESA", DBLookupComboBox1->keyValue()}});
    // The company has no earlier release on a usable table, so the parties stay blank for the user
    // to fill in.
    if (q->isEmpty()) return;
    // The query is sorted newest first, so its current row is the latest release. Codes, keys and
    // display names are copied together to keep them in step; product and prices are left out, as
    // they belong to the new release.
    for (auto [destino, origem] :
         {std::pair{"CODIGO_REPRESENTANTE", "CODIGO_REPRESENTANTE"},
          std::pair{"CODIGO_ENTIDADE_REPRESENTANTE", "CODIGO_ENTIDADE_REPRESENTANTE"}, std::pair{"Representante", "REPRESENTANTE"},
          std::pair{"CODIGO_CLIENTE", "CODIGO_CLIENTE"}, std::pair{"CODIGO_ENTIDADE_CLIENTE", "CODIGO_ENTIDADE_CLIENTE"},
          std::pair{"Cliente", "CLIENTE"}, std::pair{"SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_TABELA_PRECO"},
          std::pair{"Número Tabela", "NUMERO_TABELA"}, std::pair{"Tabela Preço", "TABELA"},
          std::pair{"SEQUENCIAL_CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO"},
          std::pair{"CODIGO_CONDICAO_PAGAMENTO", "CODIGO_CONDICAO_PAGAMENTO"}, std::pair{"Condição Pagamento", "CONDICAO"}})
        m.fieldByName(destino).setValue(q->fieldValue(origem));
}

// The exception leaves the before-post event, which keeps the record from being posted. Callers
// can rely on nothing after this call being run.
void TF_LiberacaoPreco::recusa(const std::string& texto, MsgType tipo) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

// Checks in order the parties, the required fields, the price band, the price table, the payment
// condition and the quantity. The first refusal ends the save, and fields already set by earlier
// steps keep their new values in the record being edited.
void TF_LiberacaoPreco::MainTableBeforePost() {
    data::Query& m = *MainTable;
    // Inactive client or agent entities cannot take a release.
    auto entidadeInativa = [&m](const char* campo) {
        data::Field& f = m.fieldByName(campo);
        // A null or zero code is not treated as inactive, and neither is a code that matches no
        // entity. This test refuses only entities that are found and marked inactive.
        if (f.isNull() || f.asFloat() == 0) return false;
        Value id = U_KALDO::RetornaCampo("kaldo_ven.entidade", "id_entidade", "codigo_entidade", "", f.value());
        return !id.isNull() && U_KALDO::EntidadeAtiva(data::valueAsInteger(id)) == 0;
    };
    if (entidadeInativa("CODIGO_ENTIDADE_CLIENTE"))
        recusa("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", MsgType::Error);
    if (entidadeInativa("CODIGO_ENTIDADE_REPRESENTANTE"))
        recusa("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", MsgType::Error);
    // The record window's field of what is missing takes the focus.
    auto* detalhe = dynamic_cast<TCF_LiberacaoPrecoDetalhe*>(F_LiberacaoPrecoDetalhe);
    // Takes the edit as a member pointer so it is resolved only when there is a window of the
    // expected class. With another window, or none, the message and the abort still happen and the
    // focus stays put.
    auto falta = [detalhe](const char* texto, ui::DbEdit* TCF_LiberacaoPrecoDetalhe::*campo) {
        ui::messageDlg(texto, MsgType::Error, ui::Buttons_OK);
        if (detalhe && (detalhe->*campo)->canFocus()) (detalhe->*campo)->setFocus();
        throw rtl::Abort();
    };
    // Tests the product's key, not the typed code, so a code that was never resolved to a product
    // counts as missing.
    if (m.fieldByName("SEQUENCIAL_PRODUTO").isNull())
        falta("Não foi informado o produto. Por favor, verifique!", &TCF_LiberacaoPrecoDetalhe::DBEdit2);
    // Only null counts as missing here; a price of 0 passes this test and goes on to the band
    // check.
    if (m.fieldByName("Preço Liberado").isNull())
        falta("Não foi informado o Preço Liberado. Por favor, verifique!", &TCF_LiberacaoPrecoDetalhe::DBEdit4);

    // The mark is worked out afresh on each save, so a release whose price is raised back to the
    // table price loses it.
    m.fieldByName("LIBERADO_PRECO_FORA_ALCADA").setInteger(0);
    const double anterior = m.fieldByName("Preço Anterior").asFloat();
    const double liberado = m.fieldByName("Preço Liberado").asFloat();
    // Only a reduction needs authority. From 10.00 to 9.00 the band is checked; at 10.00 or 11.00
    // it is skipped, the mark stays 0 and the recorded user is not changed.
    if (anterior > liberado) {
        switch (orders::VerificaFaixaLiberacao(anterior, liberado, orders::ModoFaixa::Aviso)) {
        case orders::Alcada::Recusado: throw rtl::Abort();
        // A price outside the band but permitted is marked, then falls through so that the current
        // user is recorded as for one inside the band.
        case orders::Alcada::ForaPermitido: m.fieldByName("LIBERADO_PRECO_FORA_ALCADA").setInteger(1); [[fallthrough]];
        case orders::Alcada::Dentro: m.fieldByName("Usuário Liberação").setString(U_KALDO::UsuarioAtual()); break;
        }
    }

    // A closed or empty parameter query counts as shared tables, which drops the company test
    // below.
    const bool descentralizada =
        Q_Parametros->active() && !Q_Parametros->isEmpty() && Q_Parametros->fieldByName("TABELA_PRECO_DESCENTRALIZADA").asInteger() == 1;
    // With DESCENTRALIZADA 0 the first half of the OR is true and the table number may belong to
    // any company; with 1 the table must belong to the release's company.
    auto tabela = consulta::abre({"/*PRG#295*/ SELECT SEQUENCIAL_TABELA_PRECO, TIPO_PRECO, NVL(VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO",
                                  "  FROM KALDO_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :NUMERO",
                                  "   AND (:DESCENTRALIZADA = 0 OR CODIGO_EMPRESA = :EMPRESA)"},
                                 {{"NUMERO", m.fieldValue("Número Tabela")}, {"DESCENTRALIZADA", Value(descentralizada ? 1 : 0)},
                                  {"EMPRESA", m.fieldValue("CODIGO_EMPRESA")}});
    if (tabela->isEmpty())
        recusa("Tabela de Preço não existente ou não permitida para a empresa selecionada! ", MsgType::Error);

    data::Field& produto = m.fieldByName("SEQUENCIAL_PRODUTO");
    data::Field& seqTabela = m.fieldByName("SEQUENCIAL_TABELA_PRECO");
    // The previous price is taken from the table for a new release or after its product or table
    // changed. Any other change keeps the price that was in force when the release was made.
    if (m.state() == data::DatasetState::Insert || produto.value() != produto.oldValue() ||
        seqTabela.value() != seqTabela.oldValue()) {
        // The quantity counts only for tables that vary by it: with VARIACAO 1 and a quantity of
        // 500 the price is asked for 500, with VARIACAO 0 it is asked for 0.
        const double q = tabela->fieldByName("VARIACAO").asInteger() == 1 ? m.fieldByName("PESO_MINIMO_LIBERACAO").asFloat() : 0;
        // When the table has no price for the product, both previous values stay as they are.
        if (auto p = orders::PrecoTabelaProduto(seqTabela.value(), produto.value(),
                                                m.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO"), q)) {
            m.fieldByName("Preço Anterior").setFloat(p->preco);
            m.fieldByName("PRECO_CUSTO_ANTERIOR").setFloat(p->precoCusto);
        }
    }

    // A "UN" table takes no payment condition, so key, code and description are cleared together
    // and the permission test is skipped. For other tables the condition must be allowed for this
    // client and table.
    if (tabela->fieldByName("TIPO_PRECO").asString() == "UN") {
        for (const char* f : {"SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento"})
            m.fieldByName(f).clear();
    } else if (!orders::CondicaoPermitida(m.fieldValue("CODIGO_CLIENTE"), seqTabela.value(),
                                          m.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO"))) {
        recusa(orders::kCondicaoNaoPermitida, MsgType::Warning);
    }

    // A table priced by quantity needs a forecast above zero: 0 is refused, 0.5 passes.
    if (m.fieldByName("VARIACAO_UNIDADE_VENDIDA").asInteger() == 1 && m.fieldByName("PESO_MINIMO_LIBERACAO").asFloat() <= 0)
        recusa("A Tabela de Preço informada exige que seja informado a Quantidade Prevista. Por favor verifique.", MsgType::Error);
}
