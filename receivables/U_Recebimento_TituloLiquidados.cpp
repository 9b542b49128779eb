// The settled list of the settlement window ("Títulos Liquidados"): the settlements of a
// period by kind, the titles of each, cancelling a settlement, taking one title out of a bank
// movement and reviewing a settled line. Nothing here commits: the return flow's transaction.
#include <cmath>

#include "framework/bases/U_EntryGrid.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"
#include "receivables/U_Recebimento_Titulo.h"
#include "receivables/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "receivables/U_RRelatorioNotaPromissoria.h"
#include "framework/routines/Chaves.h"

using data::Value;
using U_KALDO::detail::executa;

namespace {

// Appended after the WHERE conditions of each branch of Q_Baixa, so it starts with AND and needs
// the settlement type joined under the alias TB. Types the user has no permission for are left out
// of the list altogether, not just made impossible to cancel.
const char* const kTipoPermitido =
    " AND TB.RECEBER = 1 AND kaldo_fin.pkg_tipo_baixa.permissao_usuario(TB.CODIGO_TIPO_BAIXA) = 1";
// Needs the title joined under the alias T. TRUNC drops the decimals of the stored company code,
// so a title of company 3.02 matches the parameter 3. Only EMPRESA has a value meaning any company
// (0); LOCAL has to match.
const char* const kEmpresaTitulo =
    " AND TRUNC(T.CODIGO_EMPRESA_LOCAL) = :LOCAL AND (TRUNC(T.CODIGO_EMPRESA) = :EMPRESA OR :EMPRESA = 0)";

// One detail list: the settlement rows of `tabela` (alias R) with their titles, and the key column.
std::string detalhe(const std::string& tabela, const std::string& chave, const std::string& condicao) {
    // The three arguments are concatenated into the statement, so they have to be fixed SQL text;
    // the value travels in the :chave parameter that each condition contains. NVL keeps one empty
    // surcharge from blanking the sum: ACRESCIMO1 = 5 with a null ACRESCIMO2 gives 5, not null.
    // The LEFT JOIN keeps titles that have no ESPECIE_TITULO row.
    return "SELECT E.CODIGO_ESPECIE, T.NUMERO_TITULO, T.SEQUENCIAL_TITULO_RECEBER, T.CODIGO_CLIENTE,"
           " SUBSTR(KALDO_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER), 1, 40) DESCRICAO, R.VALOR_BRUTO,"
           " NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) ACRESCIMOS, NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) DESCONTOS,"
           " R.VALOR_LIQUIDO, " + chave +
           " FROM " + tabela + " R"
           " JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER"
           " LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"
           " WHERE " + condicao + " ORDER BY E.CODIGO_ESPECIE, T.NUMERO_TITULO";
}

} // namespace

// Creates the controls and queries of the second tab and connects the events at the end, when
// everything the handlers touch exists. No query is opened here; abreLiquidados does that when the
// list is needed. DBGrid3 must already exist, because its title click is connected here too.
void TF_Recebimento_Titulo::criaLiquidados() {
    auto* filtro = create<ui::Panel>("Panel3", TabSheet2);
    filtro->setAlign(ui::Align::Top);
    create<ui::Label>("Label5", filtro, "Período");
    AdrockDateTimeEdit1 = create<ui::DateEdit>("AdrockDateTimeEdit1", filtro);
    AdrockDateTimeEdit2 = create<ui::DateEdit>("AdrockDateTimeEdit2", filtro);
    create<ui::Label>("Label6", filtro, "Tipo Baixa");
    Q_Tipo_Baixa = create<data::Query>("Q_Tipo_Baixa", "Data_Base");
    // The extra row with code 0 stands for all types: abreLiquidados selects it at first and
    // Q_Baixa skips its type filter when :TIPO_BAIXA is 0.
    Q_Tipo_Baixa->sql = {"SELECT codigo_tipo_baixa, descricao FROM KALDO_FIN.TIPO_BAIXA",
                         " WHERE Tipo IN ('C', 'B', 'N', 'D', 'F', 'V') AND RECEBER = 1",
                         "   AND kaldo_fin.pkg_tipo_baixa.permissao_usuario(codigo_tipo_baixa) = 1",
                         "UNION SELECT 0, '<Todos>' FROM DUAL ORDER BY 1"};
    DS_Tipo_Baixa = create<data::DataSource>("DS_Tipo_Baixa", Q_Tipo_Baixa);
    DBLookupComboBox2 = create<ui::DbLookupCombo>("DBLookupComboBox2", filtro);
    DBLookupComboBox2->listSource = DS_Tipo_Baixa;
    DBLookupComboBox2->keyField = "CODIGO_TIPO_BAIXA";
    DBLookupComboBox2->listField = "DESCRICAO;CODIGO_TIPO_BAIXA";
    SpeedButton1 = create<ui::Button>("SpeedButton1", filtro, "Executa");

    auto* movimento = create<ui::GroupBox>("GroupBox1", TabSheet2);
    movimento->setCaption("Movimento");
    movimento->setAlign(ui::Align::Client);
    auto* bm = create<ui::Panel>("Panel4", movimento);
    bm->setAlign(ui::Align::Top);
    b_cancelar = create<ui::Button>("b_cancelar", bm, "C&ancelar");
    // Stays disabled until Q_Baixa opens with rows and permite_cancelar is 1.
    b_cancelar->setEnabled(false);
    B_Imprime = create<ui::Button>("B_Imprime", bm, "Im&prime");
    B_Imprime->setHint("Imprime os titulos");
    Q_Baixa = create<data::Query>("Q_Baixa", "Data_Base");
    // UNION matches columns by position, so every branch must give the same ten in the same order,
    // named by the first SELECT. The zeros matter: liquidacaoAtual recognises the kind of a row by
    // which key is not 0. A bank row has only MOVIMENTO_BANCARIO, a cheque row only CHEQUE_PRE, a
    // conversion only its own number, placed in SEQUENCIAL_RECEBIMENTO_FATURA. DISTINCT folds the
    // titles of one movement into one row: three titles settled together on one date and type show
    // once. Type 'V' is kept out of the first branch because the last one lists it.
    Q_Baixa->sql = {
        "SELECT * FROM (",
        "SELECT RF.DATA, 'T I T' ESPECIE, T.NUMERO_TITULO DOCUMENTO, RF.VALOR_LIQUIDO VALOR,",
        "       RF.ID_RECEBIMENTO_FATURA SEQUENCIAL_RECEBIMENTO_FATURA, T.SEQUENCIAL_TITULO_RECEBER TITULO,",
        "       0 MOVIMENTO_BANCARIO, 0 CHEQUE_PRE, TB.DESCRICAO DESCRICAO_HISTORICO, RF.CODIGO_TIPO_BAIXA",
        "  FROM KALDO_FIN.RECEBIMENTO_FATURA RF",
        "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = RF.SEQUENCIAL_TITULO_RECEBER",
        "  JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = RF.CODIGO_TIPO_BAIXA",
        " WHERE TB.TIPO <> 'V' AND RF.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL" + std::string(kTipoPermitido) +
            kEmpresaTitulo,
        "UNION",
        "SELECT DISTINCT RT.DATA, M.CODIGO_ESPECIE_MOVIMENTO, M.DOCUMENTO, M.VALOR, 0, 0, M.SEQUENCIAL_MOVIMENTO_BANCARIO,",
        "       0, H.DESCRICAO, RT.CODIGO_TIPO_BAIXA",
        "  FROM KALDO_FIN.RECEBIMENTO_TITULO RT",
        "  JOIN KALDO_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = RT.SEQUENCIAL_MOVIMENTO_BANCARIO",
        "  LEFT JOIN KALDO_FIN.HISTORICO_BANCARIO H ON H.CODIGO_HISTORICO_BANCARIO = M.CODIGO_HISTORICO",
        "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = RT.SEQUENCIAL_TITULO_RECEBER",
        "  JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = RT.CODIGO_TIPO_BAIXA",
        " WHERE RT.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL AND T.VALOR_RECEBIDO IS NOT NULL" +
            std::string(kTipoPermitido) + kEmpresaTitulo,
        "UNION",
        "SELECT DISTINCT R.DATA, 'P R E', C.NUMERO_CHEQUE, C.VALOR, 0, 0, 0, C.SEQUENCIAL_CHEQUE_PRE, TB.DESCRICAO,",
        "       R.CODIGO_TIPO_BAIXA",
        "  FROM KALDO_FIN.CHEQUE_PRE C",
        "  JOIN KALDO_FIN.LINK_RECEBIMENTO_CHEQUE L ON L.SEQUENCIAL_CHEQUE_PRE = C.SEQUENCIAL_CHEQUE_PRE",
        "  JOIN KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE R ON R.ID_RECEBIMENTO_TITULO_CHEQUE = L.ID_RECEBIMENTO_TITULO_CHEQUE",
        "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
        "  JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA",
        " WHERE R.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL AND T.VALOR_RECEBIDO IS NOT NULL" +
            std::string(kTipoPermitido) + kEmpresaTitulo,
        "UNION",
        "SELECT DISTINCT CV.DATA, 'CONV.', TO_CHAR(CV.SEQUENCIAL_CONVERSAO),",
        "       (SELECT SUM(D.VALOR) FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER ID",
        "          JOIN KALDO_FIN.TITULO_RECEBER D ON D.SEQUENCIAL_TITULO_RECEBER = ID.SEQUENCIAL_TITULO_DESTINO",
        "         WHERE ID.SEQUENCIAL_CONVERSAO = CV.SEQUENCIAL_CONVERSAO),",
        "       CV.SEQUENCIAL_CONVERSAO, 0, 0, 0, 'CONVERSÃO DE TÍTULOS', RF.CODIGO_TIPO_BAIXA",
        "  FROM KALDO_FIN.CONVERSAO_TITULO_RECEBER CV",
        "  JOIN KALDO_FIN.ITEM_CONVERSAO_RECEBER I ON I.SEQUENCIAL_CONVERSAO = CV.SEQUENCIAL_CONVERSAO",
        "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_ORIGEM",
        "  JOIN KALDO_FIN.RECEBIMENTO_FATURA RF ON RF.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER",
        "  JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = RF.CODIGO_TIPO_BAIXA AND TB.TIPO = 'V'",
        " WHERE CV.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL" + std::string(kTipoPermitido) + kEmpresaTitulo,
        ") WHERE (CODIGO_TIPO_BAIXA = :TIPO_BAIXA OR :TIPO_BAIXA = 0)",
        " ORDER BY DATA"};
    DS_Baixa = create<data::DataSource>("DS_Baixa", Q_Baixa);
    DBGrid1 = create<ui::Grid>("DBGrid1", movimento);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSource(DS_Baixa);
    for (auto [campo, titulo] : {std::pair{"DATA", "Data"}, {"CODIGO_TIPO_BAIXA", "Tipo"}, {"ESPECIE", "Esp."},
                                 {"DOCUMENTO", "Documento"}, {"DESCRICAO_HISTORICO", "Histórico"}, {"VALOR", "Valor"}})
        DBGrid1->addColumn(campo, titulo);
    auto* totais = create<ui::Panel>("Panel5", movimento);
    totais->setAlign(ui::Align::Bottom);
    create<ui::Label>("Label7", totais, "Quantidade");
    QUANTIDADE_TOTAL = create<ui::Label>("QUANTIDADE_TOTAL", totais);
    create<ui::Label>("Label8", totais, "Valor Total");
    VALOR_TOTAL = create<ui::Label>("VALOR_TOTAL", totais);

    auto* detalhes = create<ui::GroupBox>("GroupBox2", TabSheet2);
    detalhes->setCaption("Detalhes do Movimento");
    detalhes->setAlign(ui::Align::Bottom);
    auto* bd = create<ui::Panel>("Panel6", detalhes);
    bd->setAlign(ui::Align::Top);
    SpeedButton2 = create<ui::Button>("SpeedButton2", bd, "Ca&ncelar");
    SpeedButton2->setEnabled(false);
    b_modifica = create<ui::Button>("b_modifica", bd, "&Modifica");
    b_modifica->setEnabled(false);
    // Makes one detail query. The event captures q by value because it runs long after this
    // function has returned. The formats are applied at each open, since the query is closed and
    // opened again for every row of the upper list.
    auto lista = [&](const char* nome, const std::string& sql) {
        auto* q = create<data::Query>(nome, "Data_Base");
        q->sql = {sql};
        q->afterOpen = [q](data::Dataset&) {
            for (const char* f : {"VALOR_BRUTO", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO"})
                q->fieldByName(f).setDisplayFormat(",0.00");
        };
        return q;
    };
    // The detail of a direct settlement: one line, found by its own key. The alias in the key
    // column is the name under which b_modificaClick reads it.
    Q_Recebimento_Fatura = lista("Q_Recebimento_Fatura",
                                 detalhe("KALDO_FIN.RECEBIMENTO_FATURA", "R.ID_RECEBIMENTO_FATURA SEQUENCIAL_RECEBIMENTO_FATURA",
                                         "R.ID_RECEBIMENTO_FATURA = :chave"));
    // The detail of a bank settlement: every title paid by the movement. SpeedButton2Click and
    // b_modificaClick read the movement and the title from these columns.
    Q_Recebimento = lista("Q_Recebimento", detalhe("KALDO_FIN.RECEBIMENTO_TITULO", "R.SEQUENCIAL_MOVIMENTO_BANCARIO",
                                                   "R.SEQUENCIAL_MOVIMENTO_BANCARIO = :chave"));
    // Here :chave is the cheque, not the settlement line. The link table leads from one cheque to
    // all the lines it pays, so the list can have several titles.
    Q_Recebimento_Titulo_Cheque =
        lista("Q_Recebimento_Titulo_Cheque",
              detalhe("KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE", "R.ID_RECEBIMENTO_TITULO_CHEQUE",
                      "R.ID_RECEBIMENTO_TITULO_CHEQUE IN (SELECT ID_RECEBIMENTO_TITULO_CHEQUE FROM "
                      "KALDO_FIN.LINK_RECEBIMENTO_CHEQUE WHERE SEQUENCIAL_CHEQUE_PRE = :chave)"));
    // Here :chave is the conversion number. The list shows the settlement rows of the origin
    // titles, the ones the conversion closed; the destination titles only appear in the amount of
    // the upper list and in the printed note.
    Q_Recebimento_Conversao =
        lista("Q_Recebimento_Conversao",
              detalhe("KALDO_FIN.RECEBIMENTO_FATURA", "R.ID_RECEBIMENTO_FATURA SEQUENCIAL_RECEBIMENTO_FATURA",
                      "R.SEQUENCIAL_TITULO_RECEBER IN (SELECT SEQUENCIAL_TITULO_ORIGEM FROM "
                      "KALDO_FIN.ITEM_CONVERSAO_RECEBER WHERE SEQUENCIAL_CONVERSAO = :chave)"));
    // Starts without a dataset; Q_BaixaAfterScroll points it at the one detail query that fits the
    // current row, so a single grid serves all four.
    DS_Detalhe = create<data::DataSource>("DS_Detalhe", nullptr);
    DBGrid2 = create<ui::Grid>("DBGrid2", detalhes);
    DBGrid2->setAlign(ui::Align::Client);
    DBGrid2->setReadOnly(true);
    DBGrid2->setDataSource(DS_Detalhe);
    for (auto [campo, titulo] : {std::pair{"CODIGO_ESPECIE", "Espécie"}, {"NUMERO_TITULO", "Título"},
                                 {"CODIGO_CLIENTE", "Cliente"}, {"DESCRICAO", "Sacado"}, {"VALOR_BRUTO", "Bruto"},
                                 {"ACRESCIMOS", "Acrésc."}, {"DESCONTOS", "Desc."}, {"VALOR_LIQUIDO", "Líquido"}})
        DBGrid2->addColumn(campo, titulo);
    // Used by SpeedButton2Click after a title has left a movement. The count is needed beside the
    // sum because SUM over no rows gives null, which would not be a usable amount for the
    // movement.
    Q_Soma_Liquido = create<data::Query>("Q_Soma_Liquido", "Data_Base");
    Q_Soma_Liquido->sql = {"SELECT COUNT(*) CONTADOR, SUM(VALOR_LIQUIDO) VALOR FROM KALDO_FIN.RECEBIMENTO_TITULO",
                           " WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento"};

    // Runs after every open of Q_Baixa, also the reopening after a cancellation, so the totals and
    // buttons follow the list without being refreshed by the callers.
    Q_Baixa->afterOpen = [this](data::Dataset&) {
        for (const char* f : {"VALOR"}) Q_Baixa->fieldByName(f).setDisplayFormat("##,###,##0.00");
        double total = 0;
        for (Q_Baixa->first(); !Q_Baixa->eof(); Q_Baixa->next())
            total += Q_Baixa->fieldByName("VALOR").isNull() ? 0 : Q_Baixa->fieldByName("VALOR").asFloat();
        // The loop above leaves the cursor at the end; going back to the first row gives
        // liquidacaoAtual a real row to classify.
        Q_Baixa->first();
        QUANTIDADE_TOTAL->setCaption(std::to_string(Q_Baixa->recordCount()));
        VALOR_TOTAL->setCaption(rtl::formatFloat("##,###,##0.00", total));
        const bool linhas = !Q_Baixa->isEmpty();
        b_cancelar->setEnabled(linhas && permite_cancelar == 1);
        b_modifica->setEnabled(linhas);
        if (!linhas)
            for (data::Query* q : {Q_Recebimento_Fatura, Q_Recebimento, Q_Recebimento_Titulo_Cheque, Q_Recebimento_Conversao})
                q->close();
        // Called directly so that the details also match when the list is empty: the kind is then
        // Nenhuma, the detail grid loses its dataset and the detail buttons are disabled. It has
        // the last word on b_modifica, which a conversion row disables again.
        Q_BaixaAfterScroll();
    };
    Q_Baixa->afterScroll = [this](data::Dataset&) { Q_BaixaAfterScroll(); };

    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    b_cancelar->onClick = [this] { b_cancelarClick(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    b_modifica->onClick = [this] { b_modificaClick(); };
    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    // A double click does not pass through the button, so the button's state is checked here to
    // keep both ways in under the same condition.
    DBGrid2->view()->onDblClick = [this] {
        if (b_modifica->enabled() && b_modifica->visible()) b_modificaClick();
    };
    for (ui::Grid* g : {DBGrid1, DBGrid2, DBGrid3})
        g->view()->onTitleClick = [g](ui::GridColumn* c) { OrdenaGridClausula(g, c); };
}

// The types are loaded and the choice set to 0 only the first time, so coming back keeps the type
// the user picked. The search starts by itself only if the list is not open yet and both dates are
// filled.
void TF_Recebimento_Titulo::abreLiquidados() {
    b_detalhes->setEnabled(false);
    if (!tiposAbertos_) {
        Q_Tipo_Baixa->open();
        DBLookupComboBox2->setKeyValue(Value(0));
        tiposAbertos_ = true;
    }
    if (!Q_Baixa->active() && !AdrockDateTimeEdit1->isNull() && !AdrockDateTimeEdit2->isNull()) SpeedButton1Click();
}

void TF_Recebimento_Titulo::SpeedButton1Click() {
    Q_Baixa->close();
    // Dates are numbers of days with the time as the fraction, so floor removes the time: 45000.6
    // becomes 45000, midnight. The end of the period adds 0.99999 to its floored day, which
    // reaches 23:59:59, so BETWEEN also takes settlements recorded with a time on the last day.
    Q_Baixa->paramByName("DATA_INICIAL").setValue(Value(rtl::DateTime(std::floor(AdrockDateTimeEdit1->dateOr().value))));
    // the whole last day
    Q_Baixa->paramByName("DATA_FINAL").setValue(Value(rtl::DateTime(std::floor(AdrockDateTimeEdit2->dateOr().value) + 0.99999)));
    Q_Baixa->paramByName("EMPRESA").setValue(Value(empresa));
    // The local company is taken from the current row of the open titles at the moment of the
    // search, so moving to a title of another company affects the next search, not the list
    // already shown.
    Q_Baixa->paramByName("LOCAL").setValue(Q_Titulo_Aberto->active() && !Q_Titulo_Aberto->isEmpty()
                                               ? Q_Titulo_Aberto->fieldValue("CODIGO_EMPRESA_LOCAL")
                                               : Value(0));
    const Value tipo = DBLookupComboBox2->keyValue();
    // With nothing selected in the combo the key is null; 0 is sent instead, so the list is not
    // filtered by type.
    Q_Baixa->paramByName("TIPO_BAIXA").setValue(tipo.isNull() ? Value(0) : tipo);
    Q_Baixa->open();
}

// Derives the kind of the current row from its keys, as Q_Baixa fills them. A row with TITULO 15
// and the other two at 0 is Direta; one with only MOVIMENTO_BANCARIO 80 is Banco. Any mix that no
// branch produces gives Nenhuma, on which the callers do nothing.
TF_Recebimento_Titulo::Liquidacao TF_Recebimento_Titulo::liquidacaoAtual() const {
    if (!Q_Baixa->active() || Q_Baixa->isEmpty()) return Liquidacao::Nenhuma;
    auto n = [&](const char* f) { return Q_Baixa->fieldByName(f).isNull() ? 0.0 : Q_Baixa->fieldByName(f).asFloat(); };
    const bool titulo = n("TITULO") != 0, movimento = n("MOVIMENTO_BANCARIO") != 0, cheque = n("CHEQUE_PRE") != 0;
    if (titulo && !movimento && !cheque) return Liquidacao::Direta;
    if (!titulo && movimento && !cheque) return Liquidacao::Banco;
    if (!titulo && !movimento && cheque) return Liquidacao::Cheque;
    // A direct row also has SEQUENCIAL_RECEBIMENTO_FATURA filled; what sets a conversion apart is
    // that TITULO is 0.
    if (n("SEQUENCIAL_RECEBIMENTO_FATURA") != 0 && !titulo && !movimento && !cheque) return Liquidacao::Conversao;
    return Liquidacao::Nenhuma;
}

// Keeps the lower half of the tab in step with the current row: it picks the detail query and its
// key by kind, opens it and sets the buttons that depend on the kind. A new kind needs a case
// here, in liquidacaoAtual and in b_cancelarClick.
void TF_Recebimento_Titulo::Q_BaixaAfterScroll() {
    const Liquidacao tipo = liquidacaoAtual();
    data::Query* escolhida = nullptr;
    Value chave;
    switch (tipo) {
    case Liquidacao::Direta:
        escolhida = Q_Recebimento_Fatura;
        chave = Q_Baixa->fieldValue("SEQUENCIAL_RECEBIMENTO_FATURA");
        break;
    case Liquidacao::Banco:
        escolhida = Q_Recebimento;
        chave = Q_Baixa->fieldValue("MOVIMENTO_BANCARIO");
        break;
    case Liquidacao::Cheque:
        escolhida = Q_Recebimento_Titulo_Cheque;
        chave = Q_Baixa->fieldValue("CHEQUE_PRE");
        break;
    case Liquidacao::Conversao:
        escolhida = Q_Recebimento_Conversao;
        // For a conversion row this column holds the conversion number, which is what the query
        // expects.
        chave = Q_Baixa->fieldValue("SEQUENCIAL_RECEBIMENTO_FATURA");
        break;
    case Liquidacao::Nenhuma:
        break;
    }
    for (data::Query* q : {Q_Recebimento_Fatura, Q_Recebimento, Q_Recebimento_Titulo_Cheque, Q_Recebimento_Conversao})
        if (q != escolhida) q->close();
    if (escolhida) {
        // Closed first so that the open runs again with the new key, even when the previous row
        // was of the same kind.
        escolhida->close();
        escolhida->paramByName("chave").setValue(chave);
        escolhida->open();
    }
    // With kind Nenhuma this passes null, which empties the detail grid.
    DS_Detalhe->setDataSet(escolhida);
    b_modifica->setEnabled(tipo != Liquidacao::Nenhuma && tipo != Liquidacao::Conversao);
    // Taking out a single title only makes sense for a bank movement; the other kinds are
    // cancelled whole with b_cancelar.
    SpeedButton2->setEnabled(tipo == Liquidacao::Banco && permite_cancelar == 1);
    B_Imprime->setVisible(tipo == Liquidacao::Conversao);
}

// Cancels the whole settlement of the current row, whatever number of titles it covers. The
// conditions of the button are tested again here, so the method does nothing without a classified
// row or without permission.
void TF_Recebimento_Titulo::b_cancelarClick() {
    const Liquidacao tipo = liquidacaoAtual();
    if (tipo == Liquidacao::Nenhuma || permite_cancelar != 1) return;
    if (ui::messageDlg("Deseja Realmente Cancelar a Baixa ?", ui::MsgType::Confirmation, ui::Buttons_YesNo) !=
        ui::Result_Yes)
        return;
    // one transaction, committed when the cancellation ends (rolled back when a delete fails)
    U_KALDO::detail::emTransacao([&] {
        // The keys are read from the current row of Q_Baixa inside the transaction, so the query
        // must stay open and on the same row until it ends.
        switch (tipo) {
        case Liquidacao::Direta:
            executa({"delete from kaldo_fin.recebimento_fatura where id_recebimento_fatura = :chave"},
                    {{"chave", Q_Baixa->fieldValue("SEQUENCIAL_RECEBIMENTO_FATURA")}});
            break;
        case Liquidacao::Banco:
            // The title lines go before the movement they refer to; after the movement is gone
            // they would point to nothing.
            executa({"delete from kaldo_fin.recebimento_titulo where sequencial_movimento_bancario = :chave"},
                    {{"chave", Q_Baixa->fieldValue("MOVIMENTO_BANCARIO")}});
            executa({"delete from kaldo_fin.movimento_bancario where sequencial_movimento_bancario = :chave"},
                    {{"chave", Q_Baixa->fieldValue("MOVIMENTO_BANCARIO")}});
            break;
        case Liquidacao::Cheque:
            executa({"BEGIN kaldo_fin.pkg_cheque_pre.excluir(:chave); END;"}, {{"chave", Q_Baixa->fieldValue("CHEQUE_PRE")}});
            break;
        case Liquidacao::Conversao:
            // Same order as for the bank: the items first, then the conversion they belong to.
            // Both use the same :chave.
            executa({"BEGIN",
                     "  DELETE FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER WHERE sequencial_conversao = :chave;",
                     "  DELETE FROM KALDO_FIN.CONVERSAO_TITULO_RECEBER WHERE sequencial_conversao = :chave;",
                     "END;"},
                    {{"chave", Q_Baixa->fieldValue("SEQUENCIAL_RECEBIMENTO_FATURA")}});
            break;
        case Liquidacao::Nenhuma:
            break;
        }
    });
    // The cancellation changes which titles are open, so the open titles are refreshed too.
    // Q_Baixa is reopened without setting its parameters, which repeats the last search even if
    // the user has since edited the filter fields.
    Reativa_Sql();
    Q_Baixa->close();
    Q_Baixa->open();
}

// One title out of a bank movement: the movement keeps the others' sum, or goes with the last.
void TF_Recebimento_Titulo::SpeedButton2Click() {
    if (liquidacaoAtual() != Liquidacao::Banco || !Q_Recebimento->active() || Q_Recebimento->isEmpty()) return;
    // Both keys are copied before anything is deleted, so the statements do not depend on the
    // detail query's current row.
    const Value movimento = Q_Recebimento->fieldValue("SEQUENCIAL_MOVIMENTO_BANCARIO");
    const Value titulo = Q_Recebimento->fieldValue("SEQUENCIAL_TITULO_RECEBER");
    bool semTitulos = false;
    U_KALDO::detail::emTransacao([&] {   // committed when the title is out, rolled back on a failure
        executa({"DELETE FROM KALDO_FIN.RECEBIMENTO_TITULO RT WHERE RT.SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento",
                 "   AND RT.SEQUENCIAL_TITULO_RECEBER = :titulo"},
                {{"movimento", movimento}, {"titulo", titulo}});
        // Clears the settlement data on the title itself, in the same transaction as the removal
        // of its line, so the two cannot disagree.
        executa({"UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 0, CODIGO_TIPO_BAIXA = NULL, DATA_BAIXA = NULL,",
                 " USUARIO_BAIXA = NULL WHERE SEQUENCIAL_TITULO_RECEBER = :titulo"},
                {{"titulo", titulo}});
        // Must come after the DELETE, so that the title just removed is no longer counted. A
        // movement of 300 with titles of 100 and 200 that loses the first gives CONTADOR 1 and
        // VALOR 200, and the movement is set to 200; losing the second as well gives CONTADOR 0
        // and the movement is deleted.
        Q_Soma_Liquido->close();
        Q_Soma_Liquido->paramByName("movimento").setValue(movimento);
        Q_Soma_Liquido->open();
        semTitulos = Q_Soma_Liquido->fieldByName("CONTADOR").asInteger() == 0;
        if (semTitulos)
            executa({"DELETE FROM KALDO_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento"},
                    {{"movimento", movimento}});
        else
            executa({"UPDATE KALDO_FIN.MOVIMENTO_BANCARIO SET VALOR = :valor WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento"},
                    {{"valor", Q_Soma_Liquido->fieldValue("VALOR")}, {"movimento", movimento}});
    });
    // Without its movement the row has to leave the upper list; reopening it also selects the
    // details of the new first row.
    if (semTitulos) {
        Q_Baixa->close();
        Q_Baixa->open();
    } else {
        Q_Recebimento->close();
        Q_Recebimento->open();
    }
    Reativa_Sql();
}

// A settled line in the line window, read only: the list of lines over the settlement table.
void TF_Recebimento_Titulo::b_modificaClick() {
    // Reuses the query and the window of the lines being settled, but reads the row from the
    // settlement table of its kind. The first part finds that table and the condition for one row,
    // the second rewrites the SQL, the last shows the line.
    const Liquidacao tipo = liquidacaoAtual();
    data::Query* d = DS_Detalhe->dataSet() ? dynamic_cast<data::Query*>(DS_Detalhe->dataSet()) : nullptr;
    if (tipo == Liquidacao::Nenhuma || tipo == Liquidacao::Conversao || !d || !d->active() || d->isEmpty()) return;
    std::string tabela, condicao;
    Value chave, titulo;
    if (tipo == Liquidacao::Direta) {
        tabela = "KALDO_FIN.RECEBIMENTO_FATURA";
        condicao = "WORK_RECEBIMENTO.ID_RECEBIMENTO_FATURA = :chave";
        chave = d->fieldValue("SEQUENCIAL_RECEBIMENTO_FATURA");
    } else if (tipo == Liquidacao::Banco) {
        // A movement can hold many titles, so the movement alone would return several lines; the
        // title narrows it to the selected one. The other two kinds have a key of their own for
        // each line.
        tabela = "KALDO_FIN.RECEBIMENTO_TITULO";
        condicao = "WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO = :chave"
                   " AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER = :titulo";
        chave = d->fieldValue("SEQUENCIAL_MOVIMENTO_BANCARIO");
        titulo = d->fieldValue("SEQUENCIAL_TITULO_RECEBER");
    } else {
        tabela = "KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE";
        condicao = "WORK_RECEBIMENTO.ID_RECEBIMENTO_TITULO_CHEQUE = :chave";
        chave = d->fieldValue("ID_RECEBIMENTO_TITULO_CHEQUE");
    }
    // Cuts the earlier condition off the saved statement; if it has none, find gives npos and
    // substr keeps the whole text.
    std::string texto = sql_anterior.substr(0, sql_anterior.find(" WHERE WORK_RECEBIMENTO."));
    const std::string de = "FROM WORK_RECEBIMENTO";
    // The table is swapped but WORK_RECEBIMENTO stays as its alias, so the column references keep
    // working: "FROM WORK_RECEBIMENTO" becomes "FROM KALDO_FIN.RECEBIMENTO_FATURA
    // WORK_RECEBIMENTO". The saved statement must contain exactly that text, with one space;
    // otherwise replace receives npos and throws std::out_of_range.
    texto.replace(texto.find(de), de.size(), "FROM " + tabela + " WORK_RECEBIMENTO");
    Q_Recebimento_Titulo->close();
    Q_Recebimento_Titulo->sql.setText(texto);
    Q_Recebimento_Titulo->sql.add(" WHERE " + condicao);
    Q_Recebimento_Titulo->paramByName("chave").setValue(chave);
    // Only the bank condition contains :titulo, so the parameter is set just for that kind.
    if (tipo == Liquidacao::Banco) Q_Recebimento_Titulo->paramByName("titulo").setValue(titulo);
    // Calls limpaLinhas on every way out, also when the open or the window throws. It is declared
    // before the window, so it is destroyed after it and the query is still intact while the
    // window exists.
    struct Limpa {
        TF_Recebimento_Titulo* j;
        ~Limpa() { j->limpaLinhas(); }
    } limpa{this};
    Q_Recebimento_Titulo->open();
    ui::Released<TF_Recebimento_Titulo_Banco_Detalhe> linha(new TF_Recebimento_Titulo_Banco_Detalhe(this, *this));
    // Set before AlteraRegistro shows the line, because this row comes from a settlement table and
    // not from the work table.
    linha->gravaLinha = false;
    for (ui::Control* c : std::initializer_list<ui::Control*>{linha->VALOR_BRUTO, linha->VALOR_LIQUIDO, linha->ACRESCIMO1,
                                                              linha->ACRESCIMO2, linha->DESCONTO1, linha->DESCONTO2})
        c->setReadOnly(true);
    linha->AlteraRegistro(*Q_Recebimento_Titulo);
}

// The promissory note of a conversion row: its destination titles under key 0.
void TF_Recebimento_Titulo::B_ImprimeClick() {
    if (!Q_Baixa->active() || Q_Baixa->isEmpty()) return;
    // The list under key 0 outlives this call, so it is emptied first; otherwise the titles of an
    // earlier print would be added to this one.
    U_KALDO::LimpaClausulaIn(0);
    auto destinos = U_KALDO::detail::abre({"SELECT SEQUENCIAL_TITULO_DESTINO FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER",
                                           " WHERE SEQUENCIAL_CONVERSAO = :conversao AND SEQUENCIAL_TITULO_DESTINO IS NOT NULL"},
                                          {{"conversao", Q_Baixa->fieldValue("SEQUENCIAL_RECEBIMENTO_FATURA")}});
    // The list must be complete before the report is shown. Items without a destination title were
    // already left out by the query.
    for (destinos->first(); !destinos->eof(); destinos->next())
        U_KALDO::InsereClausulaIn(0, destinos->fieldValue("SEQUENCIAL_TITULO_DESTINO"));
    TF_RRelatorioNotaPromissoria nota(nullptr);
    nota.Visualiza();
}
