// The search bar of the browser: the company, the field, operator and text, and the
// search that refreshes the list of the active tab.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Text.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;
using nota_entrada::campo;

// The handlers are attached after the initial indexes, widths and texts are set, so building the
// bar runs none of them. DS_Empresa has to exist before this is called, because the company combo
// takes it as its list source here.
void TF_Nota_Entrada_Novo::criaPesquisa() {
    pnPesquisa = create<ui::Panel>("pnPesquisa", this);
    pnPesquisa->setAlign(ui::Align::Top);
    Combo_Empresa = create<ui::DbLookupCombo>("Combo_Empresa", pnPesquisa);
    Combo_Empresa->listSource = DS_Empresa;
    Combo_Empresa->keyField = "CODIGO_EMPRESA";
    Combo_Empresa->listField = "RAZAO_SOCIAL";
    Combo_Empresa->setWidth(300);
    ComboCampo = create<ui::ComboBox>("ComboCampo", pnPesquisa);
    ComboCampo->style = ui::ComboStyle::DropDownList;
    // The rest of the code compares itemIndex() with constants such as purchases::cpChaveAcesso,
    // so kCamposPesquisa has to keep the order of those constants.
    for (const char* c : purchases::kCamposPesquisa) ComboCampo->addItem(c);
    ComboCampo->setItemIndex(0);
    ComboOperador = create<ui::ComboBox>("ComboOperador", pnPesquisa);
    ComboOperador->style = ui::ComboStyle::DropDownList;
    for (const char* o : purchases::kOperadoresPesquisa) ComboOperador->addItem(o);
    // Index 3 is also the operator that ComboCampoCloseUp goes back to for fields other than the
    // issuer name.
    ComboOperador->setItemIndex(3);
    Word_Search = create<ui::Edit>("Word_Search", pnPesquisa);
    Word_Search->setCharCase(ui::CharCase::Upper);
    Word_Search->setWidth(280);
    lbEmitente = create<ui::Label>("lbEmitente", pnPesquisa);
    btnPesquisaEmitente = create<ui::Button>("btnPesquisaEmitente", pnPesquisa, "...");
    btnPesquisaEmitente->setHint("Pesquisar Emitente");
    btnLocaliza = create<ui::Button>("btnLocaliza", pnPesquisa, "&Localiza");
    btnLocaliza->setHint("Localizar os registros de Notas Fiscais");

    Combo_Empresa->onChange = [this] {
        // Keeps the company dataset on the row chosen in the combo, because empresaSelecionada
        // reads the dataset's current row before it looks at the combo.
        if (Q_Empresa->active()) Q_Empresa->locate("CODIGO_EMPRESA", Combo_Empresa->keyValue());
    };
    Combo_Empresa->onCloseUp = [this] { Combo_EmpresaCloseUp(); };
    ComboCampo->onSelect = [this] { ComboCampoCloseUp(); };
    ComboOperador->onSelect = [this] { ComboOperadorCloseUp(); };
    Word_Search->onChange = [this] { Word_SearchChange(); };
    Word_Search->onExit = [this] { Word_SearchExit(); };
    Word_Search->onKeyDown = [this](int& k, ui::ShiftState s) { Word_SearchKeyDown(k, s); };
    btnPesquisaEmitente->onClick = [this] { btnPesquisaEmitenteClick(); };
    btnLocaliza->onClick = [this] { btnLocalizaClick(true); };
}

// Takes the company from the current row of Q_Empresa and falls back to the combo's key when that
// dataset is closed or empty. The value 0 stands for the "<Todas>" row that sqlEmpresa adds.
std::int64_t TF_Nota_Entrada_Novo::empresaSelecionada() const {
    if (Q_Empresa->active() && !Q_Empresa->isEmpty()) return data::valueAsInteger(campo(*Q_Empresa, "CODIGO_EMPRESA"));
    return data::valueAsInteger(Combo_Empresa->keyValue());
}

// Returns true when no single company is chosen, and the caller must then stop. It also moves the
// selection to the session's current company, so the next search has one. pesquisaNotasEntrada
// does not call it, since its query accepts 0 as every company.
bool TF_Nota_Entrada_Novo::empresaEhTodas() {
    if (empresaSelecionada() != 0) return false;
    ui::messageBox("Empresa não foi selecionada.", "Informação", ui::MsgType::Information);
    posicionaEmpresaAtual();
    if (Combo_Empresa->canFocus()) Combo_Empresa->setFocus();
    return true;
}

// Sets both the dataset row and the combo key, since empresaSelecionada may read either one.
void TF_Nota_Entrada_Novo::posicionaEmpresaAtual() {
    Value atual = U_KALDO::CurrentCompany();
    if (Q_Empresa->active()) Q_Empresa->locate("CODIGO_EMPRESA", atual);
    Combo_Empresa->setKeyValue(atual);
}

void TF_Nota_Entrada_Novo::Combo_EmpresaCloseUp() { btnLocalizaClick(true); }

// Checks the typed value for the field; a refusal shows its message and leaves the list closed.
bool TF_Nota_Entrada_Novo::preparaValor() {
    if (auto invalido = purchases::ValidaValorPesquisa(ComboCampo->itemIndex(), Word_Search->text())) {
        ui::messageBox(invalido->mensagem, "Informação", ui::MsgType::Information);
        if (Word_Search->canFocus()) Word_Search->setFocus();
        return false;
    }
    return true;
}

// Without a condition the query keeps its text and runs unfiltered. The marker is written back in
// front of the condition, and the parameter is set after the substitution because the condition
// brings it into the text.
void TF_Nota_Entrada_Novo::aplicaCondicao(data::Query& lista, purchases::AbaNotaEntrada aba) {
    auto c = purchases::MontaCondicao(aba, ComboCampo->itemIndex(), ComboOperador->text(), Word_Search->text());
    if (!c) return;
    U_KALDO::SubstituiTextoSQL(lista, purchases::kMarcaFiltro, purchases::kMarcaFiltro + c->sql);
    lista.paramByName(purchases::kParametroPesquisa).setValue(c->valor);
}

namespace {
// True for a search by access key with a text that is not blank. Such a search ignores the period,
// and on the invoice list the situations too. Word_SearchChange uses the same test, so the
// disabled controls match what the queries ignore.
bool pesquisaPorChave(int campo, const std::string& texto) {
    return campo == purchases::cpChaveAcesso && !rtl::trim(texto).empty();
}
// Drops the time of day, and an empty edit gives today. The queries test "< :DATA_FINAL + 1", so a
// final date of 10 March takes in the whole of the 10th; a time of 15:00 left in it would also let
// in rows of the 11th up to 15:00.
rtl::DateTime diaDe(const ui::DateEdit* d) { return d->date() ? d->date()->dateOnly() : rtl::date(); }
} // namespace

void TF_Nota_Entrada_Novo::pesquisaNotasEntrada() {
    data::Query& q = *Q_Nota_Entrada;
    q.close();
    // Starts again from the design text, so the condition of the previous search does not stay in
    // the query.
    q.sql.setText(SQLOriginalNotaEntrada);
    q.paramByName("CODIGO_EMPRESA").setValue(Value(empresaSelecionada()));
    if (!preparaValor()) return;
    aplicaCondicao(q, purchases::AbaNotaEntrada::NotasEntrada);
    const bool chave = pesquisaPorChave(ComboCampo->itemIndex(), Word_Search->text());
    q.paramByName("ELIMINAR_FILTRO_DATA").setInteger(chave ? 1 : 0);
    const std::pair<const char*, ui::CheckBox*> situacoes[] = {
        {"ABERTA", CkbAbertas},      {"DIVERGENTE", CkbDivergentes}, {"FECHADA", CkbFechadas},
        {"ADVERTENCIA", CkbAdvertencia}, {"CANCELADA", CkbCanceladas},   {"DENEGADA", CkbDenegadas},
        {"AG_ANALISE", ChkAgAnalise}, {"ANALISADO", ChkAnalisado}};
    // A ticked box sends 'S' and a clear one 'N'. With an access key all eight are 'S', so the
    // invoice is found whatever its situation.
    for (auto [p, caixa] : situacoes) q.paramByName(p).setString(chave || caixa->checked() ? "S" : "N");
    // Zero switches off the test "(:CHAVE = 0 OR ...)", so the search is not tied to one invoice.
    q.paramByName("CHAVE").setInteger(0);
    q.paramByName("DATA_INICIAL").setDate(diaDe(DataInicialEd));
    q.paramByName("DATA_FINAL").setDate(diaDe(DataFinalEd));
    q.open();
    view_NotasEntrada->beginUpdate();
    view_NotasEntrada->bestFit();
    view_NotasEntrada->endUpdate();
}

// Serves two lists: the received documents for ImportacaoXML, and the MultiCTe list for whatever
// other tab btnLocalizaClick passes on. comRemetente matters only for the received list, where it
// allows the result memo to be cleared if vLimpaMemo is also set.
void TF_Nota_Entrada_Novo::pesquisaLista(purchases::AbaNotaEntrada aba, bool comRemetente) {
    if (empresaEhTodas()) return;
    ui::BusyCursor ampulheta;
    const bool recebidos = aba == purchases::AbaNotaEntrada::ImportacaoXML;
    if (recebidos && vLimpaMemo && comRemetente) redtResultado->clear();
    data::Query& q = recebidos ? *Q_ImportaXML : *Q_MultiCTE;
    q.close();
    q.sql.setText(recebidos ? SQLOriginalImportaXML : SQLOriginalMultiCTE);
    // The MultiCTe text has neither of these parameters. IGNORAR_IMPORTACAO is compared by
    // equality, so ticking the box shows the ignored documents instead of the others, not together
    // with them.
    if (recebidos) {
        q.paramByName("CODIGO_EMPRESA").setValue(Value(empresaSelecionada()));
        q.paramByName("IGNORAR_IMPORTACAO").setInteger(cbExibiDocumentosImportacaoXmllgnorada->checked() ? 1 : 0);
    }
    if (!preparaValor()) return;
    aplicaCondicao(q, aba);
    q.paramByName("ELIMINAR_FILTRO_DATA").setInteger(pesquisaPorChave(ComboCampo->itemIndex(), Word_Search->text()) ? 1 : 0);
    q.paramByName("DATA_INICIAL").setDate(diaDe(recebidos ? cxDataInicial : cxDataInicialMultiCTE));
    q.paramByName("DATA_FINAL").setDate(diaDe(recebidos ? cxDataFinal : cxDataFinalMultiCTE));
    if (recebidos) xmlCte_.clear();
    q.open();
    ui::GridView* v = recebidos ? view_ImportacaoXml : view_MultiCTE;
    v->beginUpdate();
    v->bestFit();
    v->endUpdate();
    ui::Grid* g = recebidos ? grd_ImportacaoXml : grd_MultiCTE;
    if (g->canFocus()) g->setFocus();
}

void TF_Nota_Entrada_Novo::btnLocalizaClick(bool comRemetente) {
    purchases::AbaNotaEntrada aba = abaAtiva();
    if (aba == purchases::AbaNotaEntrada::NotasEntrada) pesquisaNotasEntrada();
    else pesquisaLista(aba, comRemetente);
}

// Repeats the search of the active tab with comRemetente false, so the text in redtResultado
// survives the refresh.
void TF_Nota_Entrada_Novo::refresca() { btnLocalizaClick(false); }

// Clears the text, so a value typed for one field is not searched in another. The caption and the
// lookup button are shown for the issuer code alone, and the edit shrinks from 280 to 50 beside
// them.
void TF_Nota_Entrada_Novo::ComboCampoCloseUp() {
    Word_Search->setText("");
    lbEmitente->setCaption("");
    const bool codigo = ComboCampo->itemIndex() == purchases::cpCodigoEmitente;
    lbEmitente->setVisible(codigo);
    btnPesquisaEmitente->setVisible(codigo);
    Word_Search->setWidth(codigo ? 50 : 280);
    ComboOperador->setItemIndex(ComboCampo->itemIndex() == purchases::cpNomeEmitente ? 0 : 3);
    if (Word_Search->canFocus()) Word_Search->setFocus();
}

void TF_Nota_Entrada_Novo::ComboOperadorCloseUp() {
    if (Word_Search->canFocus()) Word_Search->setFocus();
}

void TF_Nota_Entrada_Novo::Word_SearchChange() {
    const bool chave = pesquisaPorChave(ComboCampo->itemIndex(), Word_Search->text());
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             CkbAbertas, CkbDivergentes, CkbFechadas, CkbAdvertencia, CkbCanceladas, CkbDenegadas, DataInicialEd,
             DataFinalEd, cxDataInicial, cxDataFinal, cxDataInicialMultiCTE, cxDataFinalMultiCTE, lbPeriodoEntrada,
             lbSituacao, lbPeriodoEmissao, lbPeriodoMultiCTE})
        c->setEnabled(!chave);
}

// Shows the supplier's name for a typed code. An unknown code just leaves the caption blank;
// nothing is refused here.
void TF_Nota_Entrada_Novo::Word_SearchExit() {
    if (ComboCampo->itemIndex() != purchases::cpCodigoEmitente) return;
    std::string t = rtl::trim(Word_Search->text());
    if (t.empty()) {
        lbEmitente->setCaption("");
        return;
    }
    Value nome = U_KALDO::RetornaCampo("KALDO_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "", Value(t));
    lbEmitente->setCaption(nome.isNull() ? std::string() : data::valueAsString(nome));
}

void TF_Nota_Entrada_Novo::Word_SearchKeyDown(int& key, ui::ShiftState) {
    if (key == ui::key::Enter && btnLocaliza->enabled()) btnLocalizaClick(true);
}

void TF_Nota_Entrada_Novo::btnPesquisaEmitenteClick() {
    if (Word_Search->canFocus()) Word_Search->setFocus();
    // Owns the search form only when it is created here, so every return frees that one and leaves
    // the shared F_PesquisaGlobal5Report alone.
    std::unique_ptr<TF_PesquisaGlobal5Report> proprio;
    TF_PesquisaGlobal5Report* pesquisa = F_PesquisaGlobal5Report;
    if (!pesquisa) {
        proprio.reset(new TF_PesquisaGlobal5Report(nullptr));
        pesquisa = proprio.get();
    }
    pesquisa->LimpaParametros();
    pesquisa->parametrosPesquisa.Sql =
        " SELECT CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Razão Social\", CGC \"CNPJ\" FROM KALDO_MAT.FORNECEDOR ";
    auto escolha = pesquisa->Open();
    if (!escolha || escolha->empty()) return;
    // The front of the choice is used as the supplier code, so CODIGO_FORNECEDOR has to stay the
    // first column of the SELECT. Word_SearchExit is called directly to show the name while the
    // focus is still in the edit.
    Word_Search->setText(escolha->front());
    Word_SearchExit();
}
