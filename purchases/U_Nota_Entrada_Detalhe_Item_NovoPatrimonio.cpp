// The item window's fixed assets: the asset data of an item of a category with asset
// control, laid out by the category's operation ("A" and "T" create assets from the item,
// "R" points it at an existing asset), the assets created when a new item is saved and
// updated when an existing one is.
#include <cmath>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_NovoInterno.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"

using data::Value;
using namespace item_entrada;

namespace {

// Runs a query for a single value: the first column of the first row, or a null Value when there
// are no rows. Bind names must match the parameters in the SQL text.
Value umValor(const std::vector<std::string>& sql, std::initializer_list<std::pair<const char*, Value>> binds) {
    data::Query q;
    q.sql = sql;
    for (auto& [k, v] : binds) q.paramByName(k).setValue(v);
    q.open();
    return q.isEmpty() ? Value() : q.fields().at(0)->value();
}

// Reopens the series and plates of the item.
void reabreSeriePlaca(data::Query& q, const Value& item) {
    q.close();
    q.paramByName("SEQUENCIAL_ITEM_ENTRADA").setValue(item);
    q.open();
}

// Assets with no DATA_BAIXA, for both the existing asset and the aggregate lookups. The code is
// the second column here, so callers pass 2, 1 to Open, while the lookups that select the code
// first pass 1, 2.
const char* const kListaBens = "SELECT /*PRG #1757*/ DESCRICAO \"Descrição\", CODIGO_BEM \"Código\" FROM KALDO_FIS.BEM "
                               "WHERE DATA_BAIXA IS NULL ORDER BY 1";

} // namespace

// Creates the asset page's controls, the query that reads an asset by code, and the handlers. What
// is visible is mostly settled later by AjustaPatrimonio, which needs these controls to exist.
void TF_Nota_Entrada_Detalhe_Item_Novo::CriaPatrimonio() {
    auto* topo = create<ui::Panel>("pnlPatrimonioTopo", TabPatrimonio);
    topo->setAlign(ui::Align::Top);
    lbCodigoBem = create<ui::Label>("lbCodigoBem", topo, "Código do Bem");
    // Two edits share one label and AjustaPatrimonio shows one of them: this one holds the first
    // code of the assets to create, DBEdit29 the code of an existing asset.
    DBEdit34 = campo(*this, "DBEdit34", topo, nullptr, DS_Item, "CODIGO_BEM_INICIAL");
    DBEdit29 = campo(*this, "DBEdit29", topo, nullptr, DS_Item, "CODIGO_BEM");
    SpeedButton8 = create<ui::Button>("SpeedButton8", topo, "...");
    DBEdit21 = campo(*this, "DBEdit21", topo, "Descrição", DS_Item, "DESCRICAO_BEM");
    DBEdit21->setCharCase(ui::CharCase::Upper);
    PnlPatrimonioGeral = create<ui::Panel>("PnlPatrimonioGeral", TabPatrimonio);
    PnlPatrimonioGeral->setAlign(ui::Align::Top);
    auto rotulo = [this](const char* nome, ui::Control* pai, const char* campo) {
        auto* l = create<ui::DbLabel>(nome, pai);
        l->setDataSource(DS_Item);
        l->setDataField(campo);
        return l;
    };
    DBEdit22 = campo(*this, "DBEdit22", PnlPatrimonioGeral, "Categoria do Bem", DS_Item, "ID_CATEGORIA_BEM");
    SpeedButton3 = create<ui::Button>("SpeedButton3", PnlPatrimonioGeral, "...");
    DBTextCategoria = rotulo("DBTextCategoria", PnlPatrimonioGeral, "DESC_CATEGORIA");
    DBEdit25 = campo(*this, "DBEdit25", PnlPatrimonioGeral, "Marca", DS_Item, "CODIGO_MARCA_BEM");
    B_Marca = create<ui::Button>("B_Marca", PnlPatrimonioGeral, "...");
    DBTextMarca = rotulo("DBTextMarca", PnlPatrimonioGeral, "DESC_MARCA_BEM");
    DBEdit24 = campo(*this, "DBEdit24", PnlPatrimonioGeral, "Modelo", DS_Item, "CODIGO_MODELO_BEM");
    SpeedButton4 = create<ui::Button>("SpeedButton4", PnlPatrimonioGeral, "...");
    DBTextModelo = rotulo("DBTextModelo", PnlPatrimonioGeral, "DESC_MODELO_BEM");
    PnlPatrimonioDepreciacao = create<ui::Panel>("PnlPatrimonioDepreciacao", TabPatrimonio);
    PnlPatrimonioDepreciacao->setAlign(ui::Align::Top);
    DBEdit30 = campo(*this, "DBEdit30", PnlPatrimonioDepreciacao, "Valor Base Depreciação", DS_Item,
                     "VALOR_BASE_DEPRECIACAO_BEM");
    PnlPatrimonioDepreciacao->setVisible(false);
    PnlPatrimonioCiap = create<ui::Panel>("PnlPatrimonioCiap", TabPatrimonio);
    PnlPatrimonioCiap->setAlign(ui::Align::Top);

    pcPatrimonio = create<ui::PageControl>("pcPatrimonio", TabPatrimonio);
    pcPatrimonio->setAlign(ui::Align::Client);
    auto aba = [this](const char* nome, const char* titulo) {
        auto* t = create<ui::TabSheet>(nome, pcPatrimonio, titulo);
        t->setPageControl(pcPatrimonio);
        return t;
    };
    tsSeriePlaca = aba("tsSeriePlaca", "Série e Placa (Registro)");
    tsDepreciacao = aba("tsDepreciacao", "Depreciação");
    tsComplemento = aba("tsComplemento", "Complemento");
    tsCiap = aba("tsCiap", "CIAP");
    tsAgregado = aba("tsAgregado", "Agregado");
    tsLocalizacao = aba("tsLocalizacao", "Localização");
    create<ui::Label>("lbValorBase", tsDepreciacao, "Valor Base");
    DBText19 = rotulo("DBText19", tsDepreciacao, "VALOR_BASE_DEPRECIACAO_BEM");
    DBEdit31 = campo(*this, "DBEdit31", tsDepreciacao, "Taxa Anual", DS_Item, "TAXA_DEPRECIACAO_BEM");
    DBEdit27 = campo(*this, "DBEdit27", tsDepreciacao, "Vida Útil", DS_Item, "VIDA_UTIL_BEM");
    lbAcumulada = create<ui::Label>("lbAcumulada", tsDepreciacao, "Acumulada");
    DBEdit32 = campo(*this, "DBEdit32", tsDepreciacao, nullptr, DS_Item, "VALOR_DEPRECIACAO_ACUMULADA");
    DBMemo2 = create<ui::DbMemo>("DBMemo2", tsComplemento);
    DBMemo2->setAlign(ui::Align::Client);
    DBMemo2->setDataSource(DS_Item);
    DBMemo2->setDataField("COMPLEMENTO_BEM");
    DBEdit35 = campo(*this, "DBEdit35", tsAgregado, "Bem a ser Agregado", DS_Item, "CODIGO_AGREGADO");
    SpeedButton9 = create<ui::Button>("SpeedButton9", tsAgregado, "...");
    DBTextAgregado = rotulo("DBTextAgregado", tsAgregado, "DESC_AGREGADO");
    CriaCiap();
    CriaLocalizacao();

    Q_Bem = create<data::Query>("Q_Bem");
    // The descriptions of category, brand, model, cost object and place come with the asset, so
    // DBEdit29Exit can copy them to the item without further queries. The left joins keep an asset
    // that lacks any of these.
    Q_Bem->sql = {
        "/*PRG #1757*/ SELECT B.ID_BEM, B.DESCRICAO, B.COMPLEMENTO, B.ID_CATEGORIA, B.ID_MARCA_BEM, B.ID_MODELO_BEM,",
        "       B.NUMERO_SERIE, B.VALOR_BASE_DEPRECIACAO, B.VIDA_UTIL, B.TAXA_DEPRECIACAO,",
        "       B.VALOR_DEPRECIACAO_ACUMULADA, B.CODIGO_OBJETO_CUSTO, B.ID_LOCAL, B.RESPONSAVEL,",
        "       C.DESCRICAO DESC_CATEGORIA, MB.CODIGO_MARCA_BEM, MB.DESCRICAO DESC_MARCA_BEM,",
        "       MD.CODIGO_MODELO_BEM, MD.DESCRICAO DESC_MODELO_BEM, OC.DESCRICAO DESC_OBJETO_CUSTO,",
        "       L.DESCRICAO DESC_LOCAL",
        "  FROM KALDO_FIS.BEM B",
        "  LEFT JOIN KALDO_FIS.CATEGORIA C ON C.ID_CATEGORIA = B.ID_CATEGORIA",
        "  LEFT JOIN KALDO_FIS.MARCA_BEM MB ON MB.ID_MARCA_BEM = B.ID_MARCA_BEM",
        "  LEFT JOIN KALDO_FIS.MODELO_BEM MD ON MD.ID_MODELO_BEM = B.ID_MODELO_BEM",
        "  LEFT JOIN KALDO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = B.CODIGO_OBJETO_CUSTO",
        "  LEFT JOIN KALDO_FIS.LOCAL L ON L.ID_LOCAL = B.ID_LOCAL",
        " WHERE B.CODIGO_BEM = :CODIGO_BEM"};

    TabPatrimonio->onShow = [this] { TabSheet1Enter(); };
    DBEdit34->onEnter = [this] { DBEdit34Enter(); };
    DBEdit34->onExit = [this] { DBEdit34Exit(); };
    DBEdit29->onExit = [this] { DBEdit29Exit(); };
    DBEdit22->onExit = [this] { DBEdit22Exit(); };
    DBEdit25->onExit = [this] { DBEdit25Exit(); };
    DBEdit24->onExit = [this] { DBEdit24Exit(); };
    DBEdit35->onExit = [this] { DBEdit35Exit(); };
    DBEdit31->onExit = [this] { DBEdit31Exit(); };
    SpeedButton8->onClick = [this] { SpeedButton8Click(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    B_Marca->onClick = [this] { B_MarcaClick(); };
    SpeedButton4->onClick = [this] { SpeedButton4Click(); };
    SpeedButton9->onClick = [this] { SpeedButton9Click(); };
    // Makes F3 (key code 114) in an edit act as its lookup button, and do nothing while that
    // button is disabled. The lambda keeps the button's pointer, so the button must be created
    // before and live as long as the edit.
    auto f3 = [](ui::Button* b) {
        return [b](int& key, ui::ShiftState) {
            if (key == 114 && b->enabled()) b->click();
        };
    };
    DBEdit29->onKeyDown = f3(SpeedButton8);
    DBEdit22->onKeyDown = f3(SpeedButton3);
    DBEdit25->onKeyDown = f3(B_Marca);
    DBEdit24->onKeyDown = f3(SpeedButton4);
    DBEdit35->onKeyDown = f3(SpeedButton9);
}

// ---- Layout ---------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::AjustaPatrimonio() {
    // The starting point for DBEdit34Exit, which saves an existing item when the code differs from
    // codBemOld.
    codBemOld = codBemNew = DBEdit34->text();
    // whatever the layout, a visible location list is its page control's active page
    struct Ativa {
        ui::PageControl* pc;
        ui::TabSheet* ts;
        // Runs on each return below, the early ones included, after the tab's visibility has been
        // decided.
        ~Ativa() {
            if (ts->tabVisible()) pc->setActivePage(ts);
        }
    } ativa{pcLocalizacao, tsObjetoCusto};
    if (controle_patrimonial != 1) {
        tsAgregado->setTabVisible(false);
        tsObjetoCusto->setTabVisible(false);
        return;
    }
    const std::string& op = vOperacaoControlePatrimonial;
    // The two layouts exclude each other, and most controls below follow one flag or the other. An
    // operation outside A, T and R leaves the page as it stands.
    bool cria = op == "A" || op == "T", existente = op == "R";
    if (!cria && !existente) return;
    lbCodigoBem->setVisible(true);
    DBEdit34->setVisible(cria);
    // The code can be entered while the item has none; once it is filled, the edit is locked.
    // DBEdit29 and its lookup button follow the same rule with CODIGO_BEM.
    estado(DBEdit34, f("CODIGO_BEM_INICIAL").isNull());
    DBEdit29->setVisible(existente);
    SpeedButton8->setVisible(existente);
    estado(DBEdit29, f("CODIGO_BEM").isNull());
    SpeedButton8->setEnabled(f("CODIGO_BEM").isNull());
    // With an existing asset the description is copied from its record by DBEdit29Exit, so it is
    // shown but not typed.
    DBEdit21->setReadOnly(existente);
    DBEdit21->setColor(existente ? ui::clMenu : ui::clWindow);
    PnlPatrimonioGeral->setVisible(cria);
    tsDepreciacao->setTabVisible(cria);
    PnlPatrimonioDepreciacao->setVisible(cria);
    // The accumulated depreciation appears for T but not for A, the two operations that create
    // assets.
    lbAcumulada->setVisible(op != "A");
    DBEdit32->setVisible(op != "A");
    // An aggregate can be given for operation A when the converted quantity is exactly 1; with 2
    // or more the page is hidden.
    tsAgregado->setTabVisible(op == "A" && num("QUANTIDADE_CONVERSAO") == 1);
    // the location page stays: its "Geral" sub-page holds the cost object of operation "R"
    tsLocalizacao->setTabVisible(true);
    tsObjetoCusto->setTabVisible(cria);
    tsSeriePlaca->setTabVisible(cria);
    tsCiap->setTabVisible(cria);
    PnlPatrimonioCiap->setVisible(cria);
    PnlLocalizacaoObjetoGeral->setVisible(existente);
    estado(DBEdit23, existente);
    estado(SpeedButton7, existente);
    pcPatrimonio->setActivePageIndex(cria ? 0 : 3);
    // Operation R ends here: the steps below deal with the depreciation and CIAP of assets being
    // created.
    if (!PnlPatrimonioGeral->visible()) return;
    if (num("CALCULAR_DEPRECIACAO") == 1) {
        tsDepreciacao->setTabVisible(true);
        // Passing false locks or frees the edits by the category's rate without overwriting the
        // rate and life already stored in the item.
        DepreciacaoCategoria(false);
    } else {
        tsDepreciacao->setTabVisible(false);
        PnlPatrimonioDepreciacao->setVisible(false);
    }
    // the show's replay only lays out; a user's click clears
    cbGerarCIAP->setTag(0);
    cbGerarCIAPClick();
    cbGerarCIAP->setTag(1);
}

// The category's rate: when it has one, life and rate are the category's and locked.
void TF_Nota_Entrada_Detalhe_Item_Novo::DepreciacaoCategoria(bool copiaTaxa) {
    data::Query q;
    q.sql = {"/*PRG #1757*/ SELECT TAXA_DEPRECIACAO, VIDA_UTIL FROM KALDO_FIS.CATEGORIA WHERE ID_CATEGORIA = :id"};
    q.paramByName("id").setValue(f("ID_CATEGORIA_BEM").value());
    q.open();
    double taxa = q.isEmpty() ? 0 : comoNumero(q.fieldByName("TAXA_DEPRECIACAO").value());
    // The life follows from the annual rate as 100 divided by it: a rate of 20 gives 5, a rate of
    // 10 gives 10. A category with no rate leaves the item's own values alone and the edits open.
    if (taxa != 0 && copiaTaxa) {
        f("TAXA_DEPRECIACAO_BEM").setFloat(taxa);
        f("VIDA_UTIL_BEM").setFloat(100 / taxa);
    }
    estado(DBEdit27, taxa == 0);
    estado(DBEdit31, taxa == 0);
}

// ---- Tab, codes and lookups -----------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::TabSheet1Enter() {
    // For a new item whose main asset fields are still blank, hands over to PreGravaItem when the
    // page is shown. One filled field is enough to skip it, so returning to the page later does
    // not run it over data already entered.
    if (!inserindo()) return;
    for (const char* c :
         {"CODIGO_BEM_INICIAL", "DESCRICAO_BEM", "ID_CATEGORIA_BEM", "CODIGO_MARCA_BEM", "CODIGO_MODELO_BEM"})
        if (!f(c).isNull()) return;
    PreGravaItem();
}

double TF_Nota_Entrada_Detalhe_Item_Novo::ProximoCodigoBem() {
    // One more than the highest code, or 1 when the table is empty: with 730 as the highest, the
    // result is 731. Reading the number does not reserve it, and GerarBem checks the code again
    // before it is used.
    return comoNumero(umValor({"/*PRG #1757*/ SELECT DECODE(COUNT(CODIGO_BEM),0,1,MAX(CODIGO_BEM)+1) PROXIMO "
                               "FROM KALDO_FIS.BEM"},
                              {}));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit34Enter() {
    // A code is proposed only when the edit is blank, so one already typed is kept. codBemNew is
    // read afterwards so that it includes the proposal.
    if (DBEdit34->text().empty() && editando()) f("CODIGO_BEM_INICIAL").setFloat(ProximoCodigoBem());
    codBemNew = DBEdit34->text();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit34Exit() {
    codBemNew = DBEdit34->text();
    // Counts assets of the same company that hold this code and come from another item. NVL turns
    // a missing item into -1, so an asset registered without an item counts too; a plain
    // comparison with null would skip it. The item's own assets are left out, so leaving the edit
    // unchanged raises nothing.
    double usados = comoNumero(umValor({"/*PRG #1757*/ SELECT COUNT(*) FROM KALDO_FIS.BEM WHERE CODIGO_BEM = :codigo",
                                        "   AND NVL(SEQUENCIAL_ITEM_ENTRADA, -1) <> :item AND CODIGO_EMPRESA = :empresa"},
                                       {{"codigo", Value(codBemNew)},
                                        {"item", Value(num("SEQUENCIAL_ITEM_ENTRADA"))},
                                        {"empresa", Value(num("CODIGO_EMPRESA"))}}));
    if (usados > 0) {
        ui::messageDlg("O Código do Bem informado já existe! Por favor verifique", ui::MsgType::Information,
                       {ui::Button_OK});
        // Focus returns to the edit and Abort stops the exit, so the save below is not reached
        // with a code in use.
        if (DBEdit34->canFocus()) DBEdit34->setFocus();
        throw rtl::Abort();
    }
    // Applies to an item already saved and now in edit. A new item is in insert state and is left
    // to the normal save. The series list is reopened afterwards so that it shows what the save
    // produced.
    if (codBemOld != codBemNew && item().state() == data::DatasetState::Edit) {
        GravaItemPatrimonio();
        reabreSeriePlaca(*Q_SeriePlaca, f("SEQUENCIAL_ITEM_ENTRADA").value());
    }
}

// Codes are matched within a company, so both values are needed to find the asset's internal ID.
// atualizaDadosBemPatrimonio uses it to choose the row to update.
double TF_Nota_Entrada_Detalhe_Item_Novo::RetornaIdBem(double codigoBem, double empresa) {
    return comoNumero(umValor({"/*PRG #1757*/ SELECT ID_BEM FROM KALDO_FIS.BEM",
                               " WHERE CODIGO_BEM = :codigo AND CODIGO_EMPRESA = :empresa"},
                              {{"codigo", Value(codigoBem)}, {"empresa", Value(empresa)}}));
}

// Leaves the asset's row open in Q_Bem for the caller to copy from; the result tells whether there
// is one. DBEdit29Exit and DBEdit35Exit share the query, so each must copy what it needs before
// the next call.
bool TF_Nota_Entrada_Detalhe_Item_Novo::LeBem(const Value& codigo) {
    Q_Bem->close();
    Q_Bem->paramByName("CODIGO_BEM").setValue(codigo);
    Q_Bem->open();
    return !Q_Bem->isEmpty();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton8Click() {
    TF_PesquisaGlobal2 p(this);
    Value v = p.Open(kListaBens, 2, 1, 1, pgWordSearch);
    if (v.isNull() || !editando()) return;
    f("CODIGO_BEM").setValue(v);
    // Setting the field in code is not leaving the edit, so the exit handler is called to load the
    // rest. The other lookup buttons of this page do the same.
    DBEdit29Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit29Exit() {
    // A blank or unknown code, or an item not being edited, leaves the item's data untouched.
    if (f("CODIGO_BEM").isNull() || !LeBem(f("CODIGO_BEM").value()) || !editando()) return;
    static const std::pair<const char*, const char*> kPares[] = {
        {"DESCRICAO", "DESCRICAO_BEM"},
        {"COMPLEMENTO", "COMPLEMENTO_BEM"},
        {"ID_CATEGORIA", "ID_CATEGORIA_BEM"},
        {"NUMERO_SERIE", "NUMERO_SERIE_BEM"},
        {"VALOR_BASE_DEPRECIACAO", "VALOR_BASE_DEPRECIACAO_BEM"},
        {"VIDA_UTIL", "VIDA_UTIL_BEM"},
        {"TAXA_DEPRECIACAO", "TAXA_DEPRECIACAO_BEM"},
        {"CODIGO_OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO_BEM"},
        {"ID_LOCAL", "ID_LOCAL_BEM"},
        {"RESPONSAVEL", "RESPONSAVEL_BEM"},
        {"ID_BEM", "ID_BEM"},
        {"ID_MARCA_BEM", "ID_MARCA_BEM"},
        {"ID_MODELO_BEM", "ID_MODELO_BEM"},
        {"VALOR_DEPRECIACAO_ACUMULADA", "VALOR_DEPRECIACAO_ACUMULADA"},
        {"DESC_CATEGORIA", "DESC_CATEGORIA"},
        {"CODIGO_MARCA_BEM", "CODIGO_MARCA_BEM"},
        {"DESC_MARCA_BEM", "DESC_MARCA_BEM"},
        {"CODIGO_MODELO_BEM", "CODIGO_MODELO_BEM"},
        {"DESC_MODELO_BEM", "DESC_MODELO_BEM"},
        {"DESC_OBJETO_CUSTO", "DESC_OBJETO_CUSTO"},
        {"DESC_LOCAL", "DESC_LOCAL"},
    };
    // Every pair is copied, nulls included, so choosing a second asset leaves nothing of the first
    // behind. findField skips the targets that the item's dataset does not have.
    for (auto [de, para] : kPares)
        if (data::Field* c = item().findField(para)) c->setValue(Q_Bem->fieldByName(de).value());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton3Click() {
    TF_PesquisaGlobal2 p(this);
    Value v = p.Open("SELECT /*PRG #1757*/ ID_CATEGORIA \"Categoria\", DESCRICAO \"Descrição\" "
                     "FROM KALDO_FIS.CATEGORIA ORDER BY 2",
                     1, 2, 1, pgWordSearch);
    if (v.isNull() || !editando()) return;
    f("ID_CATEGORIA_BEM").setValue(v);
    DBEdit22Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit22Exit() {
    if (!editando()) return;
    data::Query q;
    q.sql = {"/*PRG #1757*/ SELECT CALCULAR_DEPRECIACAO, TAXA_DEPRECIACAO, VIDA_UTIL, DESCRICAO",
             "  FROM KALDO_FIS.CATEGORIA WHERE ID_CATEGORIA = :id"};
    q.paramByName("id").setValue(f("ID_CATEGORIA_BEM").value());
    q.open();
    // An unknown category gives null here, which clears the item's description and flag and hides
    // the depreciation page, just as a category that does not depreciate hides it.
    Value calcula = q.isEmpty() ? Value() : q.fieldByName("CALCULAR_DEPRECIACAO").value();
    if (data::Field* d = item().findField("DESC_CATEGORIA"))
        d->setValue(q.isEmpty() ? Value() : q.fieldByName("DESCRICAO").value());
    // Kept in the item because AjustaPatrimonio reads this field to decide whether the
    // depreciation page is shown.
    f("CALCULAR_DEPRECIACAO").setValue(calcula);
    if (comoNumero(calcula) != 1) {
        tsDepreciacao->setTabVisible(false);
        return;
    }
    tsDepreciacao->setTabVisible(true);
    // True copies the category's rate and the life derived from it into the item, as the category
    // has just been chosen. AjustaPatrimonio passes false because it only shows what is stored.
    DepreciacaoCategoria(true);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::B_MarcaClick() {
    TF_PesquisaGlobal2 p(this);
    Value v = p.Open("SELECT /*PRG #1757*/ CODIGO_MARCA_BEM \"Código\", DESCRICAO \"Marca\" "
                     "FROM KALDO_FIS.MARCA_BEM ORDER BY 2",
                     1, 2, 1, pgWordSearch);
    if (v.isNull() || !editando()) return;
    f("CODIGO_MARCA_BEM").setValue(v);
    DBEdit25Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit25Exit() {
    if (f("CODIGO_MARCA_BEM").isNull() || !editando()) return;
    Value codigo = f("CODIGO_MARCA_BEM").value();
    // The user works with the code while the item stores the ID, and the model lookup filters by
    // that ID. The brand therefore has to be settled before the model.
    f("ID_MARCA_BEM").setValue(U_KALDO::RetornaCampo("KALDO_FIS.MARCA_BEM", "ID_MARCA_BEM", "CODIGO_MARCA_BEM", "", codigo));
    if (data::Field* d = item().findField("DESC_MARCA_BEM"))
        d->setValue(U_KALDO::RetornaCampo("KALDO_FIS.MARCA_BEM", "DESCRICAO", "CODIGO_MARCA_BEM", "", codigo));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton4Click() {
    TF_PesquisaGlobal2 p(this);
    // Supplies the :Id_Marca_Bem parameter of the select below, which limits the list to models of
    // the item's brand.
    p.Valores = {{"Id_Marca_Bem", f("ID_MARCA_BEM").value()}};
    Value v = p.Open("SELECT /*PRG #1757*/ CODIGO_MODELO_BEM \"Código\", DESCRICAO \"Modelo\" "
                     "FROM KALDO_FIS.MODELO_BEM WHERE Id_Marca_Bem = :Id_Marca_Bem ORDER BY 2",
                     1, 2, 1, pgWordSearch);
    if (v.isNull() || !editando()) return;
    f("CODIGO_MODELO_BEM").setValue(v);
    DBEdit24Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit24Exit() {
    // A model is looked up by its code together with the brand, so without a brand nothing is
    // done.
    if (f("CODIGO_MODELO_BEM").isNull() || f("ID_MARCA_BEM").isNull() || !editando()) return;
    data::Query q;
    q.sql = {"/*PRG #1757*/ SELECT ID_MODELO_BEM, DESCRICAO FROM KALDO_FIS.MODELO_BEM",
             " WHERE CODIGO_MODELO_BEM = :codigo AND ID_MARCA_BEM = :marca"};
    q.paramByName("codigo").setValue(f("CODIGO_MODELO_BEM").value());
    q.paramByName("marca").setValue(f("ID_MARCA_BEM").value());
    q.open();
    // A code that does not exist for this brand clears both the ID and the description, so the
    // item does not keep the previous model's.
    f("ID_MODELO_BEM").setValue(q.isEmpty() ? Value() : q.fieldByName("ID_MODELO_BEM").value());
    if (data::Field* d = item().findField("DESC_MODELO_BEM"))
        d->setValue(q.isEmpty() ? Value() : q.fieldByName("DESCRICAO").value());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton9Click() {
    TF_PesquisaGlobal2 p(this);
    Value v = p.Open(kListaBens, 2, 1, 1, pgWordSearch);
    if (v.isNull() || !editando()) return;
    f("CODIGO_AGREGADO").setValue(v);
    DBEdit35Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit35Exit() {
    if (!editando()) return;
    // Emptying the code removes the link: the ID is cleared with the description, otherwise the
    // item would stay tied to the previous aggregate.
    if (f("CODIGO_AGREGADO").isNull()) {
        if (data::Field* d = item().findField("DESC_AGREGADO")) d->setString("");
        f("ID_AGREGADO").clear();
        return;
    }
    if (!LeBem(f("CODIGO_AGREGADO").value())) return;
    if (data::Field* d = item().findField("DESC_AGREGADO")) d->setValue(Q_Bem->fieldByName("DESCRICAO").value());
    f("ID_AGREGADO").setValue(Q_Bem->fieldByName("ID_BEM").value());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit31Exit() {
    if (!editando()) return;
    double taxa = num("TAXA_DEPRECIACAO_BEM");
    // The same rule as DepreciacaoCategoria, for a rate typed by hand: 25 gives a life of 4. A
    // rate of zero gives 0 rather than a division by zero.
    f("VIDA_UTIL_BEM").setFloat(taxa != 0 ? 100 / taxa : 0);
}

// ---- Depreciation base, saving, creating and updating the assets -------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::Base_Depreciacao_Bem() {
    if (controle_patrimonial != 1) return;
    // Four pairs of old and new values: unit value, quantity, CIAP base and average unit cost. A
    // difference in one of them is enough to have the base worked out again.
    bool mudou = valor_unitario_Old != valor_unitario_new || quantidade_Old != quantidade_new ||
                 valorBaseCiapOld != valorBaseCiapNew || Custo_medio_unit_old != Custo_medio_unit_new;
    // A base already filled in, perhaps by hand, is kept as long as none of those values has
    // changed.
    if (num("VALOR_BASE_DEPRECIACAO_BEM") != 0 && !mudou) return;
    // Takes the CIAP part out of the unit value: 1000.00 with a CIAP base of 120.00 gives 880.00.
    f("VALOR_BASE_DEPRECIACAO_BEM").setFloat(num("VALOR_UNITARIO") - num("VALOR_BASE_CIAP_BEM"));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::GravaItemPatrimonio() {
    // Equal values are refused too: a CIAP base of 100.00 against a unit value of 100.00 stops the
    // save. The check comes before the handlers are detached, so a refusal leaves the dataset as
    // it was.
    if (num("VALOR_BASE_CIAP_BEM") >= num("VALOR_UNITARIO_ITEM")) {
        // thousands separators, 2 decimals, at most 8 significant digits
        auto numero = [](double v) {
            if (v != 0) {
                // Scales the value to 8 digits before the decimal point, rounds and scales back:
                // for 1234567.891 the scale is 10, giving 1234567.9. Zero is skipped because it
                // has no logarithm.
                double escala = std::pow(10.0, 8 - std::ceil(std::log10(std::fabs(v))));
                v = std::round(v * escala) / escala;
            }
            return rtl::formatFloat("#,##0.00", v);
        };
        ui::messageDlg("ATENÇÃO! O valor ICMS unitário do CIAP " + numero(num("VALOR_BASE_CIAP_BEM")) +
                           " (Aba Patrimônio) deve ser menor que o valor unitário do item " +
                           numero(num("VALOR_UNITARIO_ITEM")),
                       ui::MsgType::Error, {ui::Button_OK});
        throw rtl::Abort();
    }
    // The item's own handlers are set aside so that this save does not trigger them, and are kept
    // in locals for the restore.
    auto eventoBefore = item().beforePost;
    auto eventoAfter = item().afterPost;
    item().beforePost = nullptr;
    item().afterPost = nullptr;
    struct Volta {
        TF_Nota_Entrada_Detalhe_Item_Novo& j;
        decltype(eventoBefore)& antes;
        decltype(eventoAfter)& depois;
        // Restores the handlers even when a check or the write below throws. After a successful
        // save the dataset is browsing, so it is put back into edit and the user can carry on.
        ~Volta() {
            j.item().beforePost = antes;
            j.item().afterPost = depois;
            if (j.item().state() == data::DatasetState::Browse) j.item().edit();
        }
    } volta{*this, eventoBefore, eventoAfter};
    // the invoice window's shared item checks, when the item is its current item
    if (auto* detalhe = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(owner()); detalhe && detalhe->janelaItem() == this)
        detalhe->BeforePostItemEntrada(item(), ItemJanela{ClickAdiciona, {}});
    // The item goes from its edit buffer to the update cache, from there to the database, and the
    // cache is then cleared. The steps depend on this order.
    item().post();
    item().applyUpdates();
    item().commitUpdates();
}

// Replaces a first asset code that has been taken meanwhile with a free one and creates the assets
// under it. It returns true on every path that does not throw, including those with nothing to do.
bool TF_Nota_Entrada_Detalhe_Item_Novo::GerarBem() {
    if (controle_patrimonial != 1 || (vOperacaoControlePatrimonial != "A" && vOperacaoControlePatrimonial != "T"))
        return true;
    // With description, category, brand and model all blank and no CIAP requested, the user has
    // entered no asset, so nothing is generated.
    if (DBEdit21->text().empty() && DBEdit22->text().empty() && DBEdit25->text().empty() && DBEdit24->text().empty() &&
        num("GERAR_CIAP_BEM") != 1)
        return true;
    Value seq = f("SEQUENCIAL_ITEM_ENTRADA").value();
    struct Reabre {
        data::Query& q;
        Value seq;
        // Refreshes the series list on every way out from here on. Errors are swallowed because
        // one leaving a destructor while another exception is in flight would end the program.
        ~Reabre() {
            try {
                reabreSeriePlaca(q, seq);
            } catch (...) {
            }
        }
    } reabre{*Q_SeriePlaca, seq};
    auto bloco = [](const std::vector<std::string>& sql, std::initializer_list<std::pair<const char*, Value>> binds) {
        data::Query q;
        q.sql = sql;
        for (auto& [k, v] : binds) q.paramByName(k).setValue(v);
        q.execSql();
    };
    bloco({"/*PRG #1757*/ BEGIN KALDO_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA_BEM(:SEQUENCIAL_ITEM_ENTRADA, "
           ":QUANTIDADE_NEW); END;"},
          {{"SEQUENCIAL_ITEM_ENTRADA", seq}, {"QUANTIDADE_NEW", f("QUANTIDADE_UND").value()}});
    bloco({"/*PRG #1757*/ BEGIN KALDO_MAT.PKG_ITEM_ENTRADA.EXCLUIR_BEM(:SEQUENCIAL_ITEM_ENTRADA); END;"},
          {{"SEQUENCIAL_ITEM_ENTRADA", seq}});
    // The code is in use if an asset of another item, or of no item (NVL gives -1), already has
    // it. Unlike DBEdit34Exit, this count does not filter by company.
    double conflitos = comoNumero(umValor({"/*PRG #1757*/ SELECT COUNT(*) FROM KALDO_FIS.BEM WHERE CODIGO_BEM = :codigo",
                                           "   AND NVL(SEQUENCIAL_ITEM_ENTRADA, -1) <> :item"},
                                          {{"codigo", Value(codBemNew)}, {"item", seq}}));
    if (conflitos > 0) {
        // With code 500 taken and 731 the highest in the table, the assets are created from 732
        // on.
        codBemNew = comoTexto(Value(ProximoCodigoBem()));
        data::Query q;
        static const char* const kCampos[] = {
            "SEQUENCIAL_NOTA_ENTRADA", "QUANTIDADE", "SEQUENCIAL_ITEM_ENTRADA", "DESCRICAO_BEM", "COMPLEMENTO_BEM",
            "ID_CATEGORIA_BEM", "ID_MARCA_BEM", "ID_MODELO_BEM", "VALOR_TOTAL", "VALOR_BASE_DEPRECIACAO_BEM",
            "VIDA_UTIL_BEM", "TAXA_DEPRECIACAO_BEM", "VALOR_DEPRECIACAO_ACUMULADA", "CODIGO_OBJETO_CUSTO_BEM",
            "ID_LOCAL_BEM", "RESPONSAVEL_BEM", "ID_BEM", "OBSERVACAO_LOCAL_BEM", "CODIGO_BEM_INICIAL",
            "VALOR_BASE_CIAP", "CREDITA_PIS", "ALIQUOTA_PIS", "CREDITA_COFINS", "ALIQUOTA_COFINS", "ID_AGREGADO",
            "NUMERO_PARCELA_CIAP_BEM", "VALOR_ORIGINAL_CIAP_BEM"};
        std::string args;
        // Builds ":SEQUENCIAL_NOTA_ENTRADA, :QUANTIDADE, ..." from the same list that is bound
        // below, so text and binds cannot drift apart. The arguments are positional, so the order
        // of kCampos must be that of the procedure's parameters.
        for (const char* c : kCampos) args += std::string(args.empty() ? ":" : ", :") + c;
        q.sql = {"/*PRG #1757*/ BEGIN KALDO_MAT.PKG_ITEM_ENTRADA.INCLUIR_BEM(" + args + "); END;"};
        for (const char* c : kCampos) {
            std::string n = c;
            // Four parameters take their value from elsewhere: QUANTIDADE from the stock quantity,
            // VALOR_TOTAL from the unit value, the first code from codBemNew and the CIAP base
            // from its own field. The rest use the field of the same name, or null when the item
            // lacks it.
            Value v = n == "QUANTIDADE"            ? f("QUANTIDADE_UND").value()
                      : n == "VALOR_TOTAL"         ? f("VALOR_UNITARIO_ITEM").value()
                      : n == "CODIGO_BEM_INICIAL"  ? Value(comoNumero(Value(codBemNew)))
                      : n == "VALOR_BASE_CIAP"     ? f("VALOR_BASE_CIAP_BEM").value()
                      : item().findField(c)        ? f(c).value()
                                                   : Value();
            // These three are bound as text, with null kept as null rather than turned into a
            // string.
            if (n == "CODIGO_OBJETO_CUSTO_BEM" || n == "ID_LOCAL_BEM" || n == "ID_AGREGADO")
                v = v.isNull() ? Value() : Value(comoTexto(v));
            q.paramByName(c).setValue(v);
        }
        q.execSql();
        // Writes the replacement code back to the item, so that the screen shows it and
        // atualizaDadosBemPatrimonio, which searches by this field, can find the asset.
        if (editando()) f("CODIGO_BEM_INICIAL").setFloat(comoNumero(Value(codBemNew)));
    }
    return true;
}

// Copies the item's asset data over an asset that already exists. Each pair names the asset's
// column and the item's field, and a null in the item overwrites the column too.
void TF_Nota_Entrada_Detalhe_Item_Novo::atualizaDadosBemPatrimonio() {
    static const std::pair<const char*, const char*> kColunas[] = {
        {"descricao", "DESCRICAO_BEM"},
        {"complemento", "COMPLEMENTO_BEM"},
        {"id_categoria", "ID_CATEGORIA_BEM"},
        {"id_marca_bem", "ID_MARCA_BEM"},
        {"id_modelo_bem", "ID_MODELO_BEM"},
        {"valor_aquisicao", "VALOR_UNITARIO_ITEM"},
        {"valor_base_depreciacao", "VALOR_BASE_DEPRECIACAO_BEM"},
        {"valor_depreciacao_acumulada", "VALOR_DEPRECIACAO_ACUMULADA"},
        {"vida_util", "VIDA_UTIL_BEM"},
        {"taxa_depreciacao", "TAXA_DEPRECIACAO_BEM"},
        {"codigo_objeto_custo", "CODIGO_OBJETO_CUSTO_BEM"},
        {"id_local", "ID_LOCAL_BEM"},
        {"responsavel", "RESPONSAVEL_BEM"},
        {"observacao_local", "OBSERVACAO_LOCAL_BEM"},
        {"valor_base_ciap", "VALOR_BASE_CIAP_BEM"},
        {"credita_pis", "CREDITA_PIS"},
        {"aliquota_pis", "ALIQUOTA_PIS"},
        {"credita_cofins", "CREDITA_COFINS"},
        {"aliquota_cofins", "ALIQUOTA_COFINS"},
        {"numero_parcela_ciap", "NUMERO_PARCELA_CIAP_BEM"},
        {"valor_original_ciap", "VALOR_ORIGINAL_CIAP_BEM"},
    };
    std::string sets;
    // Yields "descricao = :DESCRICAO_BEM, complemento = :COMPLEMENTO_BEM, ...". The parameter
    // carries the item field's name, so the bind loop needs the same table and nothing else.
    for (auto [coluna, campo] : kColunas) sets += std::string(sets.empty() ? "" : ", ") + coluna + " = :" + campo;
    data::Query q;
    q.sql = {"/*PRG #1757*/ UPDATE KALDO_FIS.BEM SET " + sets, " WHERE id_bem = :id_bem"};
    for (auto [coluna, campo] : kColunas) q.paramByName(campo).setValue(f(campo).value());
    // The row is the one whose code is the item's first code within the item's company, so
    // CODIGO_BEM_INICIAL must be up to date by now.
    q.paramByName("id_bem").setValue(RetornaIdBem(num("CODIGO_BEM_INICIAL"), num("CODIGO_EMPRESA")));
    q.execSql();
}
