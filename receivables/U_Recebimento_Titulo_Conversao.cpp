/*
 * Converts received titles into new ones of the same total value. The upper grid shows the
 * settlement's lines from work_recebimento, and the lower one a cached query of new titles, which
 * the detail window inserts, edits and deletes through the same data source. Inserting proposes
 * the value still uncovered, and posting checks the title's kind and account. OK demands equal
 * totals, then records one conversion with an item for each origin and each new title in a single
 * transaction; cancelling rolls back and deletes the new titles.
 */
#include "receivables/U_Recebimento_Titulo_Conversao.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/EmpenhoTitulo.h"
#include "receivables/U_RRelatorioNotaPromissoria.h"
#include "receivables/U_Recebimento_Titulo.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;

namespace {

// Null counts as zero, so a sum over no rows or an unset configuration value needs no test by the
// caller.
double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }
std::string texto(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

// Does not return: the Abort exception ends the running operation without a second message, which
// is how the checks before posting stop the post.
void erro(const std::string& mensagem) {
    ui::messageBox(mensagem, ".:: Erro ::.", ui::MsgType::Error);
    throw rtl::Abort();
}

data::Database& banco() { return data::Database::byName("Data_Base"); }

// Joins a transaction that is already open instead of starting another. A later commit or rollback
// then covers the earlier pending work as well.
void iniciaTransacao() {
    if (!banco().inTransaction()) banco().startTransaction();
}

// The columns of a new title written to KALDO_FIN.TITULO_RECEBER.
const char* const kColunas[] = {
    "SEQUENCIAL_TITULO_RECEBER", "CODIGO_EMPENHO", "CODIGO_CLIENTE", "DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL",
    "DATA_VENCIMENTO", "VALOR", "NUMERO_TITULO", "MULTA", "MORA_DIARIA", "DESCONTO", "DATA_DESCONTO",
    "SEQUENCIAL_ESPECIE_TITULO", "ORIGEM", "CODIGO_REPRESENTANTE", "CODIGO_EMPRESA", "NUMERO_TITULO_BANCO", "ABATIMENTO",
    "DESPESAS", "CODIGO_EMPRESA_ORIGEM", "CODIGO_INDICE", "CODIGO_BANCO", "JUROS", "JUROS_BANCO", "JUROS_CHEQUE",
    "JUROS_DINHEIRO", "OBSERVACAO", "SITUACAO", "CODIGO_EMPRESA_LOCAL", "ID_ESPECIE_COBRANCA"};

} // namespace

// ---------------------------------------------------------------------------------------
TF_Recebimento_Titulo_Conversao::TF_Recebimento_Titulo_Conversao(ui::Component* owner, TF_Recebimento_Titulo& recebimento)
    : TFilter(owner), recebimento_(recebimento) {
    setName("F_Recebimento_Titulo_Conversao");
    setCaption("Detalhes Recebimento");
    B_OK->setCaption("&OK");
    B_Cancela->setCaption("&Cancela");
    B_Imprime = create<ui::Button>("B_Imprime", ToolBar1, "Im&prime");
    lbCliente = create<ui::Label>("lbCliente", this, "");
    lbCliente->setAlign(ui::Align::Top);

    ui::GroupBox* origem = create<ui::GroupBox>("GroupBox1", this, "Títulos Recebidos");
    origem->setAlign(ui::Align::Top);
    DBGrid1 = create<ui::Grid>("DBGrid1", origem);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(recebimento_.DS_Recebimento_Titulo);
    DBGrid1->setReadOnly(true);
    for (auto [campo, titulo] : {std::pair{"CODIGO_EMPRESA", "Empresa"}, {"SEQUENCIAL_TITULO_RECEBER", "Chave"},
                                 {"CODIGO_ESPECIE", "Espécie"}, {"NUMERO_TITULO", "Número Titulo"},
                                 {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR_BRUTO", "Valor"}})
        DBGrid1->view()->addColumn(campo, titulo);
    b_exclui_origem = create<ui::Button>("b_exclui_origem", origem, "E&xclui");
    lbTotal = create<ui::Label>("lbTotal", origem, "");
    Q_Total = create<data::Query>("Q_Total", "Data_Base");
    Q_Total->sql = {"/*PRG #4053*/ SELECT SUM(VALOR_BRUTO) VALOR FROM work_recebimento"};

    ui::GroupBox* destino = create<ui::GroupBox>("GroupBox2", this, "Novos Títulos");
    destino->setAlign(ui::Align::Client);
    b_adiciona = create<ui::Button>("b_adiciona", destino, "&Adiciona");
    b_modifica = create<ui::Button>("b_modifica", destino, "&Modifica");
    b_exclui = create<ui::Button>("b_exclui", destino, "&Exclui");
    Q_Titulo_Destino = create<data::Query>("Q_Titulo_Destino", "Data_Base");
    // The key -1 makes the query start without titles while still giving the grid and the detail
    // window their columns. The joined descriptions are there for display; they are not in
    // kColunas, so the insert and update statements leave them out.
    Q_Titulo_Destino->sql = {
        "/*PRG #4053*/ SELECT T.*, E.CODIGO_ESPECIE, E.DESCRICAO DESCRICAO_ESPECIE_TITULO,",
        "       SUBSTR(KALDO_FIN.DESCRICAO_REPRESENTANTE(NVL(T.CODIGO_REPRESENTANTE, 0)), 1, 40) RAZAO_SOCIAL_REPRESENTANTE,",
        "       EM.DESCRICAO DESCRICAO_EMPENHO, EO.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA_ORIGEM, I.DESCRICAO DESCRICAO_INDICE,",
        "       C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA",
        "  FROM KALDO_FIN.TITULO_RECEBER T",
        "  LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
        "  JOIN KALDO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = T.CODIGO_EMPENHO",
        "  LEFT JOIN KALDO_FIS.EMPRESA EO ON EO.CODIGO_EMPRESA = T.CODIGO_EMPRESA_ORIGEM",
        "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA",
        " WHERE T.SEQUENCIAL_TITULO_RECEBER = -1"};
    Upd_Titulo_Destino = create<data::UpdateSql>("Upd_Titulo_Destino");
    // The three lists grow together from kColunas, so a column added there reaches both
    // statements. After two columns they read "SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPENHO",
    // ":SEQUENCIAL_TITULO_RECEBER, :CODIGO_EMPENHO" and "SEQUENCIAL_TITULO_RECEBER =
    // :SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPENHO = :CODIGO_EMPENHO". Each name must match a field
    // of the query, as the parameters are filled from the fields.
    std::string colunas, valores, atribuicoes;
    for (const char* c : kColunas) {
        colunas += std::string(colunas.empty() ? "" : ", ") + c;
        valores += std::string(valores.empty() ? ":" : ", :") + c;
        atribuicoes += std::string(atribuicoes.empty() ? "" : ", ") + c + " = :" + c;
    }
    Upd_Titulo_Destino->insertSql = {"/*PRG #4053*/ INSERT INTO KALDO_FIN.TITULO_RECEBER (" + colunas + ")",
                                     " VALUES (" + valores + ")"};
    // The OLD_ parameter carries the key as it was before the edit, so the row is still found if
    // the key field itself was changed.
    Upd_Titulo_Destino->modifySql = {"/*PRG #4053*/ UPDATE KALDO_FIN.TITULO_RECEBER SET " + atribuicoes,
                                     " WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"};
    Upd_Titulo_Destino->deleteSql = {"/*PRG #4053*/ DELETE FROM KALDO_FIN.TITULO_RECEBER",
                                     " WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"};
    // Posted rows stay in the cache until the updates are applied, and then go through the three
    // statements above. The query joins several tables, so it needs them to know which table to
    // write.
    Q_Titulo_Destino->setCachedUpdates(true);
    Q_Titulo_Destino->setUpdateObject(Upd_Titulo_Destino);
    // The formats are set on opening because that is when the fields can be found. The daily
    // interest gets four decimals: 0.0333 would show as 0.03 with two.
    Q_Titulo_Destino->afterOpen = [this](data::Dataset&) {
        for (const char* f : {"VALOR", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA"})
            Q_Titulo_Destino->fieldByName(f).setDisplayFormat(",0.00");
        Q_Titulo_Destino->fieldByName("MORA_DIARIA").setDisplayFormat(",0.0000");
    };
    // The remaining value has to be worked out before the insert begins, because TotalDestino
    // walks through the rows and would leave the new record. Q_Titulo_DestinoAfterInsert then uses
    // the stored result.
    Q_Titulo_Destino->beforeInsert = [this](data::Dataset&) { valor_novo_titulo = TotalOrigem() - TotalDestino(); };
    Q_Titulo_Destino->afterInsert = [this](data::Dataset&) { Q_Titulo_DestinoAfterInsert(); };
    Q_Titulo_Destino->beforePost = [this](data::Dataset&) { Q_Titulo_DestinoBeforePost(); };
    DS_Titulo_Destino = create<data::DataSource>("DS_Titulo_Destino", Q_Titulo_Destino);
    DBGrid2 = create<ui::Grid>("DBGrid2", destino);
    DBGrid2->setAlign(ui::Align::Client);
    DBGrid2->setDataSource(DS_Titulo_Destino);
    DBGrid2->setReadOnly(true);
    for (auto [campo, titulo] : {std::pair{"CODIGO_EMPRESA", "Empresa"}, {"SEQUENCIAL_TITULO_RECEBER", "Chave"},
                                 {"CODIGO_ESPECIE", "Espécie"}, {"NUMERO_TITULO", "Número Título"},
                                 {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR", "Valor"}})
        DBGrid2->view()->addColumn(campo, titulo);
    lbTotalTitulo = create<ui::Label>("lbTotalTitulo", destino, "");

    PopupOrigem = create<ui::Menu>("PopupOrigem");
    ExcluiOrigem1 = PopupOrigem->addItem("ExcluiOrigem1", "E&xclui", ui::textToShortCut("Ctrl+Del"));
    DBGrid1->setPopupMenu(PopupOrigem);
    PopupDestino = create<ui::Menu>("PopupDestino");
    Adiciona1 = PopupDestino->addItem("Adiciona1", "&Adiciona", ui::textToShortCut("Ins"));
    Modifica1 = PopupDestino->addItem("Modifica1", "&Modifica", ui::textToShortCut("Enter"));
    Exclui1 = PopupDestino->addItem("Exclui1", "&Exclui", ui::textToShortCut("Ctrl+Del"));
    DBGrid2->setPopupMenu(PopupDestino);

    // Created after DS_Titulo_Destino because the detail window binds its boxes to that source in
    // its constructor. It belongs to this window and is reused for each title.
    F_Recebimento_Titulo_Conversao_Detalhe = new TF_Recebimento_Titulo_Conversao_Detalhe(this, DS_Titulo_Destino);

    // Menu items and their shortcuts go through the button, so a disabled button also blocks its
    // menu entry and both run the same handler.
    auto seHabilitado = [](ui::Button* b) {
        return [b] {
            if (b->enabled()) b->click();
        };
    };
    b_exclui_origem->onClick = [this] { b_exclui_origemClick(); };
    b_adiciona->onClick = [this] { b_adicionaClick(); };
    b_modifica->onClick = [this] { b_modificaClick(); };
    b_exclui->onClick = [this] { b_excluiClick(); };
    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { B_CancelaClick(); };
    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    ExcluiOrigem1->onClick = seHabilitado(b_exclui_origem);
    Adiciona1->onClick = seHabilitado(b_adiciona);
    Modifica1->onClick = seHabilitado(b_modifica);
    Exclui1->onClick = seHabilitado(b_exclui);
    DBGrid2->view()->onDblClick = [this] { b_modificaClick(); };
    onShow = [this] { FormShow(); };
    created();
}

ui::ModalResult TF_Recebimento_Titulo_Conversao::Executa(TF_Recebimento_Titulo& recebimento) {
    ui::Released<TF_Recebimento_Titulo_Conversao> d(new TF_Recebimento_Titulo_Conversao(nullptr, recebimento));
    // The new titles' query is opened before the window shows, so that FormShow can already total
    // both sides and the buttons find an active dataset.
    d->AbreDestino();
    return d->showModal();
}

void TF_Recebimento_Titulo_Conversao::AbreDestino() {
    Q_Titulo_Destino->close();
    Q_Titulo_Destino->open();
    atualizaTotais();
}

void TF_Recebimento_Titulo_Conversao::FormShow() {
    // The client comes from the current origin line and stands for the whole conversion in the
    // caption, for example "15 - " followed by the name. With the query closed the code part is
    // empty.
    data::Query& o = *recebimento_.Q_Recebimento_Titulo;
    const Value cliente = o.active() ? o.fieldValue("CODIGO_CLIENTE") : Value();
    const Value nome = U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", cliente);
    lbCliente->setCaption(texto(cliente) + " - " + texto(nome));
    atualizaTotais();
}

double TF_Recebimento_Titulo_Conversao::TotalOrigem() {
    // An open query would keep the old sum, hence the close first. The sum covers the whole work
    // table, and with no lines left SUM gives null, which counts as 0.
    Q_Total->close();
    Q_Total->open();
    return numero(Q_Total->fieldValue("VALOR"));
}

double TF_Recebimento_Titulo_Conversao::TotalDestino() {
    // Summed from the dataset and not by SQL, so that rows still held in the cache count too. The
    // walk moves the cursor, so it must not run while a record is being inserted or edited; the
    // bookmark brings the user back to the same title afterwards.
    double soma = 0;
    data::Query& d = *Q_Titulo_Destino;
    if (!d.active()) return 0;
    const data::Bookmark b = d.bookmark();
    for (d.first(); !d.eof(); d.next()) soma += numero(d.fieldValue("VALOR"));
    // The bookmark may not point to a row, for instance when there are no titles, so it is tested
    // before the jump.
    if (d.bookmarkValid(b)) d.gotoBookmark(b);
    return soma;
}

void TF_Recebimento_Titulo_Conversao::atualizaTotais() {
    lbTotal->setCaption(rtl::formatFloat(",0.00", TotalOrigem()));
    // Outside Browse the label keeps its last value, because the walk in TotalDestino would
    // disturb the record being edited.
    if (Q_Titulo_Destino->state() == data::DatasetState::Browse)
        lbTotalTitulo->setCaption(rtl::formatFloat(",0.00", TotalDestino()));
}

// The origin line leaves the work table at once.
void TF_Recebimento_Titulo_Conversao::b_exclui_origemClick() {
    data::Query& o = *recebimento_.Q_Recebimento_Titulo;
    // With no line to delete, the click ends silently.
    if (!o.active() || o.isEmpty()) throw rtl::Abort();
    if (ui::messageDlg("Deseja excluir registro?", ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    // The key is read before the delete, while the cursor still stands on the chosen line.
    const Value chave = o.fieldValue("SEQUENCIAL_TITULO_RECEBER");
    iniciaTransacao();
    try {
        executa({"/*PRG #4053*/ DELETE FROM work_recebimento WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE"}, {{"CHAVE", chave}});
        banco().commit();
    } catch (...) {
        // The rollback is done only if a transaction is still open, so that its own error doesn't
        // hide the one being rethrown.
        if (banco().inTransaction()) banco().rollback();
        throw;
    }
    // The delete went straight to the table, so the list has to be read again before the totals
    // are redone.
    o.close();
    o.open();
    atualizaTotais();
}

void TF_Recebimento_Titulo_Conversao::Q_Titulo_DestinoAfterInsert() {
    data::Query& d = *Q_Titulo_Destino;
    data::Query& o = *recebimento_.Q_Recebimento_Titulo;
    // The key is drawn from the sequence at insert time because it also serves as the proposed
    // title number: key 1234 gives "1234". The user may change the number, and a cancelled insert
    // leaves a gap in the sequence.
    const long long chave = U_KALDO::ProximoSequencial("kaldo_fin.sq_titulo_receber");
    d.fieldByName("SEQUENCIAL_TITULO_RECEBER").setValue(Value(chave));
    d.fieldByName("NUMERO_TITULO").setString(std::to_string(chave));
    // One company code from the current origin line fills the three company fields. The other
    // copied fields come from that same line, so with several origins the line under the cursor
    // decides the defaults.
    for (const char* f : {"CODIGO_EMPRESA", "CODIGO_EMPRESA_LOCAL", "CODIGO_EMPRESA_ORIGEM"})
        d.fieldByName(f).setValue(o.fieldValue("CODIGO_EMPRESA"));
    d.fieldByName("ORIGEM").setString("D");
    for (const char* f : {"CODIGO_INDICE", "CODIGO_CLIENTE", "CODIGO_EMPENHO", "CODIGO_REPRESENTANTE", "ID_ESPECIE_COBRANCA"})
        d.fieldByName(f).setValue(o.fieldValue(f));
    d.fieldByName("DATA_EMISSAO").setValue(o.fieldValue("DATA"));
    // These amounts start at zero and are not taken over from the origin title.
    for (const char* f : {"MULTA", "MORA_DIARIA", "DESCONTO", "ABATIMENTO", "DESPESAS"}) d.fieldByName(f).setValue(Value(0.0));
    // the stand-in keeps the bank's number as a number: there the mark stays empty
    if (d.fieldByName("NUMERO_TITULO_BANCO").dataType() == data::FieldType::String)
        d.fieldByName("NUMERO_TITULO_BANCO").setString(".");
    // NPR is proposed only if the kind is registered. Just the code and description are set here;
    // the kind's key, which is what gets stored, is looked up before posting.
    const Value npr = U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_TITULO", "DESCRICAO", "CODIGO_ESPECIE", "", Value("NPR"));
    if (!npr.isNull()) {
        d.fieldByName("CODIGO_ESPECIE").setString("NPR");
        d.fieldByName("DESCRICAO_ESPECIE_TITULO").setValue(npr);
    }
    // Proposes what is still uncovered. With origins of 1,000.00 and new titles of 400.00 it is
    // 600.00; with new titles of 1,200.00 the difference is -200.00 and the value starts at 0.
    d.fieldByName("VALOR").setValue(Value(valor_novo_titulo > 0 ? valor_novo_titulo : 0.0));
}

void TF_Recebimento_Titulo_Conversao::Q_Titulo_DestinoBeforePost() {
    data::Query& d = *Q_Titulo_Destino;
    const int unificado = F_Recebimento_Titulo_Conversao_Detalhe->plano_contas_unificado;
    // The user edits the kind's code, but the table keeps its key. Deriving the key on every post
    // keeps the two in step after a change of code.
    d.fieldByName("SEQUENCIAL_ESPECIE_TITULO")
        .setValue(U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO", "CODIGO_ESPECIE", "",
                                        d.fieldValue("CODIGO_ESPECIE")));
    const Value empenho = d.fieldValue("CODIGO_EMPENHO");
    // The account must belong to a group of type R or I, the same types the account search offers,
    // so this catches codes typed by hand. Any exception here stops the post and leaves the record
    // in editing.
    const std::string tipo = receber::TipoGrupoEmpenho(empenho);
    if (tipo != "R" && tipo != "I")
        erro(unificado ? "A conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !"
                       : "O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !");
    // The check against the title's company applies only when the setting is exactly 1. The
    // setting is loaded when the detail window is shown, so posting relies on that having
    // happened.
    if (unificado != 1 || empenho.isNull()) return;
    if (!receber::ContaContabilValida(empenho, d.fieldValue("CODIGO_EMPRESA")))
        erro("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
             "configurá-la no cadastro de Plano de Contas! ");
}

void TF_Recebimento_Titulo_Conversao::b_adicionaClick() {
    // The insert fires the events set in the constructor, which fill the defaults; the totals are
    // redone once the detail window is done.
    F_Recebimento_Titulo_Conversao_Detalhe->NovoRegistro(*Q_Titulo_Destino);
    atualizaTotais();
}

void TF_Recebimento_Titulo_Conversao::b_modificaClick() {
    // This test is needed here because a double click on the grid calls the method directly and
    // can come with no title in the list.
    if (!Q_Titulo_Destino->active() || Q_Titulo_Destino->isEmpty()) return;
    F_Recebimento_Titulo_Conversao_Detalhe->AlteraRegistro(*Q_Titulo_Destino);
    atualizaTotais();
}

void TF_Recebimento_Titulo_Conversao::b_excluiClick() {
    if (!Q_Titulo_Destino->active() || Q_Titulo_Destino->isEmpty()) return;
    F_Recebimento_Titulo_Conversao_Detalhe->ExcluiRegistro(*Q_Titulo_Destino);
    atualizaTotais();
}

void TF_Recebimento_Titulo_Conversao::B_OKClick() {
    data::Query& o = *recebimento_.Q_Recebimento_Titulo;
    data::Query& d = *Q_Titulo_Destino;
    // Known before anything is written, since it also decides whether the conversion's date and
    // client can be read. With no origin lines they are stored as null.
    const bool semOrigem = !o.active() || o.isEmpty();
    // Only both sides being empty is refused here. If one side is empty, the comparison below lets
    // it through only when the other adds up to zero.
    if (d.isEmpty() && semOrigem) {
        ui::messageBox("Dados inválidos ! Processo Cancelado.", ".:: Erro ::.", ui::MsgType::Error);
        throw rtl::Abort();
    }
    // Comparing the formatted texts compares the totals to the cent and ignores binary rounding:
    // 0.1 + 0.2 and 0.3 differ as doubles, but both give "0.30".
    if (rtl::formatFloat(",##0.00", TotalOrigem()) != rtl::formatFloat(",##0.00", TotalDestino())) {
        ui::messageBox("Valores do(s) Recebimento(s) e do(s) Títulos(s) não podem ser diferentes !\rProcessamento Cancelado.",
                       ".:: Advertência ::.", ui::MsgType::Warning);
        throw rtl::Abort();
    }
    // a failure leaves the transaction open: cancelling rolls it back
    iniciaTransacao();
    // The header's key is drawn first because every item below refers to it, and the header goes
    // in before its items. Date and client are read here too, before the loop moves the cursor off
    // the current line.
    const long long conversao = U_KALDO::ProximoSequencial("kaldo_fin.sq_conversao_titulo_receber");
    executa({"/*PRG #4053*/ INSERT INTO KALDO_FIN.CONVERSAO_TITULO_RECEBER (SEQUENCIAL_CONVERSAO, DATA, CODIGO_CLIENTE)",
             " VALUES (:CONVERSAO, :DATA, :CLIENTE)"},
            {{"CONVERSAO", Value(conversao)},
             {"DATA", semOrigem ? Value() : Value(o.fieldByName("DATA").asDateTime())},
             {"CLIENTE", semOrigem ? Value() : o.fieldValue("CODIGO_CLIENTE")}});
    // The column name says which side the title is on, origin or destination. It has to be joined
    // into the SQL, since a column name can't be a parameter; the values passed are literals of
    // this method, and the keys go as parameters.
    auto item = [&](const char* coluna, const Value& titulo) {
        executa({std::string("/*PRG #4053*/ INSERT INTO KALDO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_ITEM_CONVERSAO, "
                             "SEQUENCIAL_CONVERSAO, ") +
                     coluna + ")",
                 " VALUES (kaldo_fin.sq_item_conversao_receber.NEXTVAL, :CONVERSAO, :TITULO)"},
                {{"CONVERSAO", Value(conversao)}, {"TITULO", titulo}});
    };
    if (!semOrigem) {
        // Keeps the grid from following the cursor through the loop. The controls are switched
        // back on in the error path as well, because the window stays open after a failure.
        o.disableControls();
        try {
            for (o.first(); !o.eof(); o.next()) item("SEQUENCIAL_TITULO_ORIGEM", o.fieldValue("SEQUENCIAL_TITULO_RECEBER"));
        } catch (...) {
            o.enableControls();
            throw;
        }
        o.enableControls();
    }
    d.commitUpdates();
    // The destination items use the keys given when the titles were inserted, so they can be
    // linked without reading the titles again.
    for (d.first(); !d.eof(); d.next()) item("SEQUENCIAL_TITULO_DESTINO", d.fieldValue("SEQUENCIAL_TITULO_RECEBER"));
    banco().commit();
    // The settlement window's b_executa is clicked after the commit, so whatever it runs finds the
    // conversion already stored.
    recebimento_.b_executa->click();
    setModalResult(ui::Result_OK);
}

// Nothing of the conversion stays: the new titles, already saved one by one, are deleted.
void TF_Recebimento_Titulo_Conversao::B_CancelaClick() {
    data::Query& d = *Q_Titulo_Destino;
    // Ends what a failed OK left open, header and items included, so that the deletion below runs
    // in a transaction of its own.
    if (banco().inTransaction()) banco().rollback();
    if (d.active() && !d.isEmpty()) {
        banco().startTransaction();
        try {
            // Each deletion removes the first row from the dataset, so the loop ends when none is
            // left. The deletions stay in the cache until applyUpdates sends them to the table.
            while (!d.isEmpty()) {
                d.first();
                d.deleteRecord();
            }
            d.applyUpdates();
        } catch (...) {
            // After a failure the database and the cache both go back, so the titles reappear in
            // the grid. The rethrow skips the modal result and the window stays open for another
            // try.
            if (banco().inTransaction()) banco().rollback();
            d.cancelUpdates();
            throw;
        }
        banco().commit();
        // The cache is cleared only after the database commit, since until then cancelUpdates must
        // still be able to restore the rows.
        d.commitUpdates();
    }
    recebimento_.Q_Recebimento_Titulo->close();   // the origin lines leave the list only
    setModalResult(ui::Result_Cancel);
}

void TF_Recebimento_Titulo_Conversao::B_ImprimeClick() {
    if (!Q_Titulo_Destino->active() || Q_Titulo_Destino->isEmpty()) return;
    // List 0 is shared, so it is emptied first; otherwise keys left by an earlier use would be
    // added to this one. It then holds just the title under the cursor, and the note is shown for
    // that title alone.
    U_KALDO::LimpaClausulaIn(0);
    U_KALDO::InsereClausulaIn(0, Q_Titulo_Destino->fieldValue("SEQUENCIAL_TITULO_RECEBER"));
    TF_RRelatorioNotaPromissoria nota(nullptr);
    nota.Visualiza();
}

// ---------------------------------------------------------------------------------------
TF_Recebimento_Titulo_Conversao_Detalhe::TF_Recebimento_Titulo_Conversao_Detalhe(ui::Component* owner,
                                                                                 data::DataSource* ds)
    : TF_DetailGrid2(owner), ds_(ds) {
    setName("F_Recebimento_Titulo_Conversao_Detalhe");
    setCaption("Detalhes Recebimento");
    ui::Panel* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    lbCliente = create<ui::Label>("lbCliente", p, "");
    // Returns the edit box and not its label, but names the label "lbl" plus the box's name, so
    // that it can be found again later.
    auto caixa = [&](const char* rotulo, const char* nome, const char* campo) {
        create<ui::Label>(std::string("lbl") + nome, p, rotulo);
        auto* e = create<ui::DbEdit>(nome, p);
        e->setDataSource(ds_);
        e->setDataField(campo);
        return e;
    };
    auto data_ = [&](const char* rotulo, const char* nome, const char* campo) {
        create<ui::Label>(std::string("lbl") + nome, p, rotulo);
        auto* e = create<ui::DbDateEdit>(nome, p);
        e->setDataSource(ds_);
        e->setDataField(campo);
        return e;
    };
    auto texto_ = [&](const char* nome, const char* campo) {
        auto* t = create<ui::DbLabel>(nome, p);
        t->setDataSource(ds_);
        t->setDataField(campo);
        return t;
    };
    DBEdit_Local = caixa("Empresa Local", "DBEdit_Local", "CODIGO_EMPRESA_LOCAL");
    b_Local = create<ui::Button>("b_Local", p, "...");
    b_Local->setKind(ui::ButtonKind::Speed);
    DBText_Local = texto_("DBText_Local", "RAZAO_SOCIAL_EMPRESA_ORIGEM");
    DBEdit_Empresa = caixa("Empresa", "DBEdit_Empresa", "CODIGO_EMPRESA");
    b_empresa = create<ui::Button>("b_empresa", p, "...");
    b_empresa->setKind(ui::ButtonKind::Speed);
    // The query has no column for the name of CODIGO_EMPRESA, so this is a plain label that
    // RetornaCampo fills. The bank's name works the same way.
    lbEmpresa = create<ui::Label>("lbEmpresa", p, "");
    DBEdit_Especie = caixa("Espécie", "DBEdit_Especie", "CODIGO_ESPECIE");
    B_Especie = create<ui::Button>("B_Especie", p, "...");
    B_Especie->setKind(ui::ButtonKind::Speed);
    DBText_Especie = texto_("DBText_Especie", "DESCRICAO_ESPECIE_TITULO");
    DBEdit_Numero = caixa("Número", "DBEdit_Numero", "NUMERO_TITULO");
    DBDate_Emissao = data_("Emissão", "DBDate_Emissao", "DATA_EMISSAO");
    DBDate_VencimentoOriginal = data_("Vencimento Original", "DBDate_VencimentoOriginal", "DATA_VENCIMENTO_ORIGINAL");
    DBDate_Vencimento = data_("Vencimento", "DBDate_Vencimento", "DATA_VENCIMENTO");
    DBEdit_Indice = caixa("Moeda", "DBEdit_Indice", "CODIGO_INDICE");
    b_indice = create<ui::Button>("b_indice", p, "...");
    b_indice->setKind(ui::ButtonKind::Speed);
    DBText_Indice = texto_("DBText_Indice", "DESCRICAO_INDICE");
    DBEdit_Valor = caixa("Valor", "DBEdit_Valor", "VALOR");
    DBEdit_Representante = caixa("Representante", "DBEdit_Representante", "CODIGO_REPRESENTANTE");
    b_representante = create<ui::Button>("b_representante", p, "...");
    b_representante->setKind(ui::ButtonKind::Speed);
    DBText_Representante = texto_("DBText_Representante", "RAZAO_SOCIAL_REPRESENTANTE");
    DBEdit_Empenho = caixa("Empenho", "DBEdit_Empenho", "CODIGO_EMPENHO");
    // The caption depends on the configuration, so this label is looked up by the name caixa gave
    // it: "lbl" + "DBEdit_Empenho". The cast gives null if no such label is found, which is why
    // FormShow tests it.
    lbEmpenho = dynamic_cast<ui::Label*>(findComponent("lblDBEdit_Empenho"));
    b_empenho = create<ui::Button>("b_empenho", p, "...");
    b_empenho->setKind(ui::ButtonKind::Speed);
    DBText_Empenho = texto_("DBText_Empenho", "DESCRICAO_EMPENHO");
    DBEdit_EspecieCobranca = caixa("Espécie Cobrança", "DBEdit_EspecieCobranca", "ID_ESPECIE_COBRANCA");
    b_Especie_Cobranca = create<ui::Button>("b_Especie_Cobranca", p, "...");
    b_Especie_Cobranca->setKind(ui::ButtonKind::Speed);
    DBText_EspecieCobranca = texto_("DBText_EspecieCobranca", "DESCRICAO_ESPECIE_COBRANCA");
    DBEdit_Banco = caixa("Banco", "DBEdit_Banco", "CODIGO_BANCO");
    b_banco = create<ui::Button>("b_banco", p, "...");
    b_banco->setKind(ui::ButtonKind::Speed);
    lbBanco = create<ui::Label>("lbBanco", p, "");
    DBEdit_Multa = caixa("Multa", "DBEdit_Multa", "MULTA");
    DBEdit_Mora = caixa("Mora Diária", "DBEdit_Mora", "MORA_DIARIA");
    DBEdit_Desconto = caixa("Desconto", "DBEdit_Desconto", "DESCONTO");
    DBDate_Desconto = data_("Data Desconto", "DBDate_Desconto", "DATA_DESCONTO");
    DBEdit_Despesas = caixa("Despesas", "DBEdit_Despesas", "DESPESAS");
    DBEdit_Abatimento = caixa("Abatimento", "DBEdit_Abatimento", "ABATIMENTO");
    create<ui::Label>("lblObservacao", p, "Observação");
    DBMemo_Observacao = create<ui::DbMemo>("DBMemo_Observacao", p);
    DBMemo_Observacao->setDataSource(ds_);
    DBMemo_Observacao->setDataField("OBSERVACAO");

    // Pairs each code box with its search button: the button and F3 open the search, and leaving
    // the box brings up the description. A box added here also needs an entry in pesquisa and a
    // branch in RetornaCampo.
    for (auto [box, botao] : {std::pair{DBEdit_Local, b_Local}, {DBEdit_Empresa, b_empresa}, {DBEdit_Especie, B_Especie},
                              {DBEdit_Representante, b_representante}, {DBEdit_Empenho, b_empenho},
                              {DBEdit_EspecieCobranca, b_Especie_Cobranca}, {DBEdit_Banco, b_banco},
                              {DBEdit_Indice, b_indice}}) {
        // A plain pointer is copied for the lambdas, because a structured binding can't be
        // captured portably and the handlers run long after the loop has ended.
        ui::DbEdit* caixaPesquisa = box;
        botao->onClick = [this, caixaPesquisa] { pesquisa(caixaPesquisa); };
        box->onExit = [this, caixaPesquisa] { RetornaCampo(caixaPesquisa); };
        U_KALDO::PesquisaComF3(*box, *botao);
    }
    DBDate_VencimentoOriginal->onExit = [this] { DataVencimentoOriginalExit(); };
    // Entering the discount enables its date again, undoing the lock set below; without it a date
    // once locked could not be reached after a discount was typed.
    DBEdit_Desconto->onEnter = [this] { DBDate_Desconto->setEnabled(true); };
    DBDate_Desconto->onEnter = [this] {
        // A discount date makes sense only with a discount. With 0 or null the date is cleared,
        // focus goes on to the expenses and the box is locked; with 25.00 the user stays in the
        // date.
        if (!MainTable || numero(MainTable->fieldValue("DESCONTO")) != 0) return;
        MainTable->fieldByName("DATA_DESCONTO").clear();
        // Focus moves away before the date box is disabled, so that the focused control is not the
        // one being switched off.
        if (DBEdit_Despesas->canFocus()) DBEdit_Despesas->setFocus();
        DBDate_Desconto->setEnabled(false);
    };
    onShow = [this] { FormShow(); };
    created();
}

void TF_Recebimento_Titulo_Conversao_Detalhe::FormShow() {
    FirstTabField = DBEdit_Local;
    TF_DetailGrid2::FormShow();
    const Value cliente = MainTable ? MainTable->fieldValue("CODIGO_CLIENTE") : Value();
    lbCliente->setCaption(texto(U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", cliente)));
    // Read again each time the window is shown, with 0 when not configured. Any non-zero value
    // changes the caption; the company filter in pesquisa and the company check before posting
    // need exactly 1.
    plano_contas_unificado = static_cast<int>(numero(U_KALDO::ConfigValue("plano_contas_unificado")));
    if (lbEmpenho) lbEmpenho->setCaption(plano_contas_unificado != 0 ? "Conta Contábil" : "Empenho");
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DataVencimentoOriginalExit() {
    // Only a new title takes its due date from the original one; on an existing title the due date
    // may have been changed since and must be kept.
    if (!MainTable || MainTable->state() != data::DatasetState::Insert) return;
    MainTable->fieldByName("DATA_VENCIMENTO").setValue(MainTable->fieldValue("DATA_VENCIMENTO_ORIGINAL"));
    // The copied date is locked and focus skips to the currency, the next box to fill.
    DBDate_Vencimento->setEnabled(false);
    if (DBEdit_Indice->canFocus()) DBEdit_Indice->setFocus();
}

void TF_Recebimento_Titulo_Conversao_Detalhe::pesquisa(ui::DbEdit* box) {
    if (!F_PesquisaGlobal || !MainTable) return;
    struct Pesquisa {
        ui::DbEdit* box;
        std::string sql;
        // The position, counted from 1, of the SELECT column returned as the result. The code
        // comes second in these searches except for DBEdit_EspecieCobranca, where it is first;
        // changing a column order means changing this number.
        int resultado;
        // True where the SQL has a :WordSearch filter, false for the short lists read whole. The
        // two must agree.
        bool palavra;
    };
    const bool unificado = plano_contas_unificado == 1;
    const std::string empresas = "SELECT RAZAO_SOCIAL \"Empresa\", CODIGO_EMPRESA \"Código\" FROM KALDO_FIS.EMPRESA "
                                 "WHERE KALDO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 AND UPPER(RAZAO_SOCIAL) LIKE :WordSearch";
    const Pesquisa tabela[] = {
        {DBEdit_Local, empresas, 2, true},
        {DBEdit_Empresa, empresas, 2, true},
        {DBEdit_Especie, "SELECT DESCRICAO \"Descrição\", CODIGO_ESPECIE \"Código\" FROM KALDO_FIN.ESPECIE_TITULO ORDER BY DESCRICAO",
         2, false},
        {DBEdit_Representante,
         "SELECT RAZAO_SOCIAL \"Razão Social\", CODIGO_REPRESENTANTE \"Código\" FROM KALDO_FIN.REPRESENTANTE "
         "WHERE UPPER(RAZAO_SOCIAL) LIKE :WordSearch",
         2, true},
        {DBEdit_Empenho,
         std::string("SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código\" FROM KALDO_GER.EMPENHO E "
                     "JOIN KALDO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO "
                     "WHERE G.TIPO IN ('R', 'I') AND UPPER(E.DESCRICAO) LIKE :WordSearch") +
             (unificado ? receber::SqlContaContabilDaEmpresa() : std::string()) +
             " ORDER BY E.CODIGO_EMPENHO",
         2, true},
        {DBEdit_EspecieCobranca,
         "SELECT ID_ESPECIE_COBRANCA \"Código\", DESCRICAO \"Descrição\" FROM KALDO_FIN.ESPECIE_COBRANCA "
         "WHERE UPPER(DESCRICAO) LIKE :WordSearch",
         1, true},
        {DBEdit_Banco, "SELECT NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KALDO_FIN.BANCO WHERE UPPER(NOME) LIKE :WordSearch",
         2, true},
        {DBEdit_Indice, "SELECT DESCRICAO \"Descricao\", CODIGO_INDICE \"Código\" FROM KALDO_FIN.INDICE", 2, false},
    };
    for (const Pesquisa& p : tabela) {
        if (p.box != box) continue;
        if (box->canFocus()) box->setFocus();
        F_PesquisaGlobal->Query->sql.setText(p.sql);
        // The company parameter is present only if the chosen SQL uses it, so it is looked up and
        // skipped when absent. Its value is the title's own company, the one checked before
        // posting.
        if (auto* e = F_PesquisaGlobal->Query->params().find("EMPRESA")) e->setValue(MainTable->fieldValue("CODIGO_EMPRESA"));
        F_PesquisaGlobal->ResultField = p.resultado;
        F_PesquisaGlobal->WordSearch = p.palavra;
        const Value v = F_PesquisaGlobal->Open();
        // Null means that nothing was chosen, and the record stays untouched, not even put into
        // editing.
        if (v.isNull()) return;
        // A field can't be written in Browse. A record already being inserted or edited is left in
        // its state.
        if (MainTable->state() == data::DatasetState::Browse) MainTable->edit();
        data::Field& f = MainTable->fieldByName(box->dataField());
        // The collection kind's key is numeric, so the search result is converted; the other codes
        // are stored as they come.
        if (box == DBEdit_EspecieCobranca)
            f.setValue(Value(numero(v)));
        else
            f.setValue(v);
        // Shows the description at once, without waiting for the user to leave the box.
        RetornaCampo(box);
        return;
    }
}

// The description of a box's code.
void TF_Recebimento_Titulo_Conversao_Detalhe::RetornaCampo(ui::DbEdit* box) {
    if (!MainTable || !MainTable->active()) return;
    data::Query& q = *MainTable;
    // Most descriptions are fields of the record and can be written only while it is being edited,
    // so poe does nothing in Browse. The company and bank names are plain labels and can be
    // refreshed in either state.
    const bool editando = q.state() == data::DatasetState::Insert || q.state() == data::DatasetState::Edit;
    // Looks the code up from the record's field, not from the text on screen, so the description
    // matches the value that will be saved.
    auto busca = [&](const char* tabela, const char* campo, const char* chave) {
        return U_KALDO::RetornaCampo(tabela, campo, chave, "", q.fieldValue(box->dataField()));
    };
    auto poe = [&](const char* destino, const Value& v) {
        if (editando) q.fieldByName(destino).setValue(v);
    };
    if (box == DBEdit_Local) {
        poe("RAZAO_SOCIAL_EMPRESA_ORIGEM", busca("KALDO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA"));
    } else if (box == DBEdit_Empresa) {
        lbEmpresa->setCaption(texto(busca("KALDO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA")));
    } else if (box == DBEdit_Especie) {
        poe("DESCRICAO_ESPECIE_TITULO", busca("KALDO_FIN.ESPECIE_TITULO", "DESCRICAO", "CODIGO_ESPECIE"));
    } else if (box == DBEdit_Representante) {
        poe("RAZAO_SOCIAL_REPRESENTANTE", busca("KALDO_FIN.REPRESENTANTE", "RAZAO_SOCIAL", "CODIGO_REPRESENTANTE"));
    } else if (box == DBEdit_Empenho) {
        // An emptied account box skips the lookup and leaves the last description in place.
        if (!rtl::trim(box->text()).empty()) poe("DESCRICAO_EMPENHO", busca("KALDO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO"));
    } else if (box == DBEdit_EspecieCobranca) {
        if (!q.fieldByName("ID_ESPECIE_COBRANCA").isNull())
            poe("DESCRICAO_ESPECIE_COBRANCA", busca("KALDO_FIN.ESPECIE_COBRANCA", "DESCRICAO", "ID_ESPECIE_COBRANCA"));
    } else if (box == DBEdit_Banco) {
        // An empty bank is allowed and clears the name, so that the previous bank's name doesn't
        // stay beside an empty box.
        lbBanco->setCaption(rtl::trim(box->text()).empty() ? std::string()
                                                           : texto(busca("KALDO_FIN.BANCO", "NOME", "CODIGO_BANCO")));
    } else if (box == DBEdit_Indice) {
        poe("DESCRICAO_INDICE", busca("KALDO_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE"));
        // The currency's mask replaces the two-decimal format set on opening for these three
        // fields; discount and abatement keep theirs. It changes only how the values are shown, so
        // it needs no editing state.
        const std::string mascara = texto(busca("KALDO_FIN.INDICE", "MASCARA", "CODIGO_INDICE"));
        for (const char* f : {"VALOR", "MULTA", "DESPESAS"}) q.fieldByName(f).setDisplayFormat(mascara);
    }
}
