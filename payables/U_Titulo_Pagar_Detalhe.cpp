// The title editor: creation, show and its modes, new, save, close and the origin choice.
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include <cmath>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "payables/DetalheComum.h"
#include "payables/Satelites.h"
#include "payables/U_GerarParcelasContasPagar.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using namespace pagar::detalhe;

namespace {

// The origin items: caption and stored letter; "Acadêmico" only with the academic module.
struct ItemOrigem {
    const char* legenda;
    const char* letra;
};
// The order of the items is relied on by index: RG_OrigemClick treats positions above 2 as origins
// that keep no entry notes, so M, T and A must stay the first three. "C" may be left out by
// FormCreate, which moves the items after it: "O" is at 5 without the academic module and at 6
// with it. Look positions up through indiceOrigem.
const ItemOrigem kOrigens[] = {{"Notas de Entradas", "M"}, {"Contratos", "T"},       {"Adiantamento", "A"},
                               {"Outras Despesas", "D"},   {"Previsões", "P"},       {"Acadêmico", "C"},
                               {"Conversão", "O"},         {"Folha Pagamento", "L"}};

} // namespace

// The controls are built first, then the handlers are assigned, and created() comes last:
// FormCreate already uses RG_Origem and needs it to exist when onCreate runs. The list is held by
// reference, so it must outlive this window.
TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(ui::Component* owner, TF_Titulo_Pagar& lista)
    : TF_DetailGrid2(owner), lista_(lista) {
    setName("F_Titulo_Pagar_Detalhe");
    setCaption("Título Pagar Detalhe");
    ToolButton1 = create<ui::ToolBar>("ToolButton1", ToolBar1);
    ToolButton1->setWidth(8);
    b_parcela = create<ui::Button>("b_parcela", ToolBar1, "G&erar Parcelas");
    b_parcela->setHint("Gera as parcelas do Título");
    b_parcela->setShowHint(true);

    CriaCabecalho();
    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);
    CriaAbaDocumento();
    CriaAbaDistribuicao();
    CriaAbaFavorecido();
    CriaAbaModalidade();
    CriaAbaHistorico();
    CriaAbaOcorrencias();
    CriaAbaAnexos();
    CriaAbaNotaEntrada();
    CriaAbasHistoricos();
    CriaRelatorio();

    B_Novo->onClick = [this] { B_NovoClick(); };
    // The menu item goes through the button, so both ways in run the same B_NovoClick.
    Novo1->onClick = [this] { B_Novo->click(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    b_parcela->onClick = [this] { b_parcelaClick(); };
    PageControl1->onChange = [this] { PageControl1Change(); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    onDestroy = [this] { FormDestroy(); };
    created();
}

TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe() = default;

// The editor has no title dataset of its own: it works on the current row of the list's query.
// Closing, reopening or moving that query changes what campo() reads here and what the list shows.
data::Query& TF_Titulo_Pagar_Detalhe::T() const { return *lista_.Q_TituloPagar; }
data::Field& TF_Titulo_Pagar_Detalhe::campo(const char* nome) const { return T().fieldByName(nome); }
// Insert counts as editing too; code that must tell a new title from an existing one uses
// inserindo() or compares with Edit.
bool TF_Titulo_Pagar_Detalhe::editando() const {
    return T().state() == data::DatasetState::Edit || T().state() == data::DatasetState::Insert;
}
bool TF_Titulo_Pagar_Detalhe::inserindo() const { return T().state() == data::DatasetState::Insert; }
bool TF_Titulo_Pagar_Detalhe::modoDevolucao() const { return lista_.utiliza_devolucao == 1; }
bool TF_Titulo_Pagar_Detalhe::porNotaEntrada() const { return pagar::NotaEntradaAberta() != nullptr; }

// Does nothing on a closed query or when the title is already in Edit or Insert, so it can be
// called before any field is written without disturbing a new record.
void TF_Titulo_Pagar_Detalhe::editaTitulo() {
    if (T().active() && !editando()) T().edit();
}

// The return mode bypasses the base class's save and uses Gravar, which leaves the title in edit
// afterwards.
void TF_Titulo_Pagar_Detalhe::gravaTitulo() {
    if (modoDevolucao()) Gravar();
    else TF_DetailGrid2::Grava();
}

// The query is closed before the parameter changes, so that open() runs it again with the new key
// instead of keeping the rows of the previous title.
void TF_Titulo_Pagar_Detalhe::reabre(data::Query& q, const char* parametro, const data::Value& v) {
    q.close();
    q.paramByName(parametro).setValue(v);
    q.open();
}

// Captions and letters are filled in the same pass, so item i of the group stores values[i]. The
// base FormCreate runs before anything of this window is set up.
void TF_Titulo_Pagar_Detalhe::FormCreate() {
    TF_DetailGrid2::FormCreate();
    std::vector<std::string> legendas, letras;
    bool academico = data::valueAsInteger(U_KALDO::ConfigValue("utiliza_academico")) == 1;
    for (const ItemOrigem& o : kOrigens) {
        // Without the academic module neither the caption nor the letter is added; skipping just
        // one of them would shift the letters against the captions.
        if (std::string(o.letra) == "C" && !academico) continue;
        legendas.push_back(o.legenda);
        letras.push_back(o.letra);
    }
    RG_Origem->setItems(legendas);
    RG_Origem->values = letras;
    RG_Origem->setItemEnabled(indiceOrigem("A"), false);
    // The cost, instalment, occurrence and attachment windows are created with the application as
    // owner, so FormDestroy has to release them. The Modalidade window gets this window as owner
    // and must not be released there as well.
    F_Titulo_Pagar_Detalhe_Custo = pagar::CriaJanelaCusto(ui::application(), *this);
    F_Titulo_Pagar_Detalhe_Modalidade = pagar::CriaJanelaModalidade(this, *this);
    F_GerarParcelasContasPagar = new TF_GerarParcelasContasPagar(ui::application(), *this);
    F_Titulo_Pagar_Detalhe_Ocorrencia = new TF_Titulo_Pagar_Detalhe_Ocorrencia(ui::application(), *this);
    F_Titulo_Pagar_Detalhe_Anexos = new TF_Titulo_Pagar_Detalhe_Anexos(ui::application(), *this);
}

void TF_Titulo_Pagar_Detalhe::FormDestroy() {
    // The member is set to null before the release, so code that runs during the release finds no
    // window instead of one being torn down. A pointer that is already null is skipped, which
    // makes a second call harmless.
    auto libera = [](auto*& w) {
        if (!w) return;
        auto* x = w;
        w = nullptr;
        x->release();
    };
    libera(F_Titulo_Pagar_Detalhe_Custo);
    libera(F_GerarParcelasContasPagar);
    libera(F_Titulo_Pagar_Detalhe_Ocorrencia);
    libera(F_Titulo_Pagar_Detalhe_Anexos);
    F_Titulo_Pagar_Detalhe_Modalidade = nullptr;   // owned by this window
}

// Returns -1 when the letter was not loaded, as for "C" without the academic module. The position
// holds because the items and RG_Origem->values were filled side by side.
int TF_Titulo_Pagar_Detalhe::indiceOrigem(const std::string& letra) const {
    for (size_t i = 0; i < RG_Origem->values.size(); ++i)
        if (RG_Origem->values[i] == letra) return int(i);
    return -1;
}

// With data replication on (value 1) the company can't be changed: the edit becomes disabled and
// read-only and its search button is closed. With it off the same call opens them again, so it
// also undoes an earlier lock on the company.
void TF_Titulo_Pagar_Detalhe::AplicaReplicacao() {
    bool replica = data::valueAsInteger(U_KALDO::ConfigValue("utiliza_replicacao_dados")) == 1;
    DBEdit20->setEnabled(!replica);
    DBEdit20->setReadOnly(replica);
    b_Empresa->setEnabled(!replica);
    cor(DBEdit20);
}

// Unlike AplicaReplicacao, this leaves the edit enabled and just makes it read-only, painting the
// locked colour itself.
void TF_Titulo_Pagar_Detalhe::TravaEmpresa() {
    DBEdit20->setReadOnly(true);
    DBEdit20->setColor(ui::clBtnFace);
    b_Empresa->setEnabled(false);
}

void TF_Titulo_Pagar_Detalhe::TravaDataEmissao() {
    DBDateEdit1->setEnabled(false);
    cor(DBDateEdit1);
}

void TF_Titulo_Pagar_Detalhe::FocaDataDesconto() {
    if (DBDateEdit4->canFocus()) DBDateEdit4->setFocus();
}

void TF_Titulo_Pagar_Detalhe::FocaEspecie() {
    if (DBEdit15->canFocus()) DBEdit15->setFocus();
}

// A closed query counts as having no costs; the active() test comes first so that isEmpty() is not
// asked of a closed query.
bool TF_Titulo_Pagar_Detalhe::TemCustos() const { return Q_Custo_Titulo_Pagar->active() && !Q_Custo_Titulo_Pagar->isEmpty(); }

void TF_Titulo_Pagar_Detalhe::ReabreTotal(const data::Value& chave) { reabre(*Q_Total, "CHAVE", chave); }

// A conversion title ("O") has its whole origin group closed; for other titles only the "O" item
// is closed, so a title can't be turned into a conversion by hand. "A" follows the
// AdiantamentoFornecedorDetalhe flag. The final call brings the note, contract and document
// controls in line with the origin.
void TF_Titulo_Pagar_Detalhe::AjustaItensOrigem() {
    std::string origem = campo("ORIGEM").asString();
    if (origem == "O") {
        RG_Origem->setEnabled(false);
    } else {
        RG_Origem->setItemEnabled(indiceOrigem("O"), false);
    }
    RG_Origem->setItemEnabled(indiceOrigem("L"), false);
    RG_Origem->setItemEnabled(indiceOrigem("A"), AdiantamentoFornecedorDetalhe);
    RG_OrigemChange();
}

void TF_Titulo_Pagar_Detalhe::ColoreEdicoes() {
    for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit20, DBEdit15, DBEdit1, DBDateEdit1, DBDateEdit2,
                                                               DBDateEdit3, DBEdit7, DBEdit2, DBEdit4})
        cor(c);
}

// The list decides through habilitarDataEmissao whether the issue date is open. FormShow calls
// this after its other rules, several of which also touch DBDateEdit1, so the answer given here is
// the one that remains.
void TF_Titulo_Pagar_Detalhe::AjustaDataEmissao() {
    DBDateEdit1->setEnabled(lista_.habilitarDataEmissao(T()));
    cor(DBDateEdit1);
}

// ---- show

void TF_Titulo_Pagar_Detalhe::FormShow() {
    PageControl2->setActivePageIndex(0);
    // The key is read once and feeds the detail queries below. They must be reopened on every
    // show, as they would otherwise still hold the rows of the title shown before.
    data::Value chave = campo("SEQUENCIAL_TITULO_PAGAR").value();
    ReabreTotal(chave);
    std::string origem = campo("ORIGEM").asString();
    // An advance ("A") shares the tab between the notes, 132 high at the top, and the settlement
    // type below, and renames it. The else branch puts the layout and caption back, because the
    // window may have shown an advance before.
    bool adiantamento = origem == "A";
    p_Total->setVisible(adiantamento);
    gbTipoBaixa->setVisible(adiantamento);
    if (adiantamento) {
        gbNotaEntrada->setAlign(ui::Align::Top);
        gbNotaEntrada->setHeight(132);
        gbTipoBaixa->setAlign(ui::Align::Client);
        TabSheet6->setCaption("Compensação");
    } else {
        gbNotaEntrada->setAlign(ui::Align::Client);
        TabSheet6->setCaption("Nota Entrada");
    }
    // The text of Q_Baixa is kept here, before AbreBaixa works with that query further down.
    sql_baixa = Q_Baixa->text();
    if (data::valueAsString(U_KALDO::ConfigValue("CALCULO_FATURAMENTO")) == "METODO_C") Label6->setCaption("Movimento");
    // The first enabled control of the chain wins; DBEdit15 is the fallback and is taken without a
    // test. The choice is made before the base FormShow is called and before the rules below
    // change what is enabled.
    FirstTabField = RG_Origem->enabled() ? static_cast<ui::Control*>(RG_Origem)
                    : DBEdit13->enabled() ? static_cast<ui::Control*>(DBEdit13)
                    : DBEdit20->enabled() ? static_cast<ui::Control*>(DBEdit20)
                                          : static_cast<ui::Control*>(DBEdit15);
    TF_DetailGrid2::FormShow();
    plano_contas_unificado = int(data::valueAsInteger(U_KALDO::ConfigValue("plano_contas_unificado")));
    MainTable = lista_.Q_TituloPagar;
    PageControl1->setActivePage(TabSheet1);
    // The other amounts take the display format of VALOR, so a change of decimals there carries
    // over to them.
    std::string formato = campo("VALOR").displayFormat();
    for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESCONTO",
                          "DESCONTO_DIARIO"})
        campo(c).setDisplayFormat(formato);
    MontaTotais();

    // Q_Baixa must be open before the print button is set: with no settlement rows there is
    // nothing to print. The same query later decides whether the index code may be changed.
    AbreBaixa(false);
    b_imprimir->setEnabled(!Q_Baixa->isEmpty());
    // Q_ConfigKaldo is opened before Q_Resumo because the two currency parameters of the summary
    // are taken from its row.
    reabre(*Q_ConfigKaldo, "SEQUENCIAL_TITULO_PAGAR", chave);
    Q_Resumo->close();
    Q_Resumo->paramByName("SEQUENCIAL").setValue(chave);
    Q_Resumo->paramByName("MOEDA_INTERNACIONAL1").setValue(Q_ConfigKaldo->fieldByName("MOEDA_INTERNACIONAL1").value());
    Q_Resumo->paramByName("MOEDA_INTERNACIONAL2").setValue(Q_ConfigKaldo->fieldByName("MOEDA_INTERNACIONAL2").value());
    Q_Resumo->open();
    Q_Cotacao->close();
    Q_Cotacao->paramByName("ORIGEM").setValue(data::Value(RG_Origem->value()));
    Q_Cotacao->paramByName("VALOR").setValue(campo("VALOR_CAMBIO").value());
    // Despite its name, HOJE receives the title's issue date, so the quotation is looked up for
    // that day and not for the current one.
    Q_Cotacao->paramByName("HOJE").setValue(campo("DATA_EMISSAO").value());
    Q_Cotacao->paramByName("CODIGO_INDICE").setValue(campo("CODIGO_INDICE").value());
    Q_Cotacao->open();
    reabre(*Q_Custo_Titulo_Pagar, "SEQUENCIAL_TITULO_PAGAR", chave);
    reabre(*Q_Titulo_Modalidade, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
    reabre(*Q_Total_Modalidade, "SEQUENCIAL_TITULO_PAGAR", chave);
    reabre(*Q_HistoricoOcorrencia, "SEQUENCIAL_TITULO_PAGAR", chave);
    reabre(*Q_TituloPagarAnexos, "SEQUENCIAL_TITULO_PAGAR", chave);
    reabre(*Q_HistoricoCancelamentoPagFor, "SEQUENCIAL_TITULO_PAGAR", chave);
    TabSheet7->setTabVisible(!Q_HistoricoCancelamentoPagFor->isEmpty());
    // The parameters are those of the title's company, and the next test needs them: the approval
    // history tab appears from two financial approvals up. A value of 1 hides it, 2 shows it.
    reabre(*Q_Parametros, "CODIGO_EMPRESA", campo("CODIGO_EMPRESA").value());
    reabre(*Q_HistoricoAprovacao, "SEQUENCIAL_TITULO_PAGAR", chave);
    tbsHistoricoAprovacao->setTabVisible(data::valueAsInteger(Q_Parametros->fieldByName("QTDE_APROVACAO_FINANCEIRA").value()) > 1);
    reabre(*Q_NotaEntrada, "SEQUENCIAL_TITULO_PAGAR", chave);
    reabre(*Q_TipoBaixa, "CHAVE", chave);

    // A title in edit without an origin becomes "M". The local variable origem was read before
    // this, so the code that follows reads the field again instead of using it.
    if (editando() && campo("ORIGEM").asString().empty()) campo("ORIGEM").setString("M");
    // The flag is read straight from the table and not from the list's row. It only informs the
    // clerk; the title still opens.
    auto pedido = U_KALDO::detail::valor({"/*PRG #4044*/ SELECT PEDIDO_CHEQUE FROM KALDO_FIN.TITULO_PAGAR",
                                          " WHERE SEQUENCIAL_TITULO_PAGAR = :S"},
                                         {{"S", chave}});
    if (!pedido.isNull() && data::valueAsInteger(pedido) == 1)
        ui::messageDlg("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !", ui::MsgType::Information,
                       ui::Buttons_OK);
    // From here on the rules are applied in layers, and a later step overrides an earlier one:
    // approval, open or closed mode, the METODO_C exceptions, return mode, insert, origin and
    // finally the entry note lock. Moving a block changes which rule wins.
    RegrasModo();
    // A title that was integrated and has a non-zero DataFlex record number gets its origin group
    // enabled again, even if RegrasModo has just closed it. This does not apply while the entry
    // note window is open.
    if (!campo("DATA_INTEGRACAO").isNull() && data::valueAsInteger(campo("NUMERO_RECNO_DATAFLEX").value()) != 0 &&
        !porNotaEntrada())
        RG_Origem->setEnabled(true);
    // Reset on each show, so that FechaTitulo restores the list's filters only when b_parcelaClick
    // ran while this title was open.
    gerou_parcela = 0;
    // When the entry note window is adding a title, an empty due date from it clears both due
    // dates here. The exit handlers of DBEdit13 and DBEdit20 are then called directly, as the
    // clerk has not left those fields, and the focus goes to the due date.
    if (JanelaTitulosNotaEntrada* nota = pagar::NotaEntradaAberta(); nota && nota->flag() == "Adiciona") {
        if (nota->InsereDataVencimentoTitulo().empty()) {
            campo("DATA_VENCIMENTO_ORIGINAL").clear();
            campo("DATA_VENCIMENTO").clear();
        }
        DBEdit13Exit();
        DBEdit20Exit();
        if (DBDateEdit2->canFocus()) DBDateEdit2->setFocus();
    }
    AtivaDesativaControle();
    // Under METODO_C the fields closed by AtivaDesativaControle are partly opened again, so this
    // block has to come after that call.
    if (data::valueAsString(U_KALDO::ConfigValue("CALCULO_FATURAMENTO")) == "METODO_C") {
        auto recno = U_KALDO::detail::valor({"/*PRG #4044*/ SELECT NUMERO_RECNO_DATAFLEX FROM KALDO_FIN.TITULO_PAGAR",
                                             " WHERE SEQUENCIAL_TITULO_PAGAR = :S"},
                                            {{"S", chave}});
        if (!recno.isNull()) {
            habilita({DBEdit13, B_Local, DBEdit2, b_Fornecedor}, true);
            DBEdit2->setColor(ui::clWindow);
        }
        if (editando()) {
            // The database counts whole days from today to the due date on screen; the stored row
            // supplies the record number and the approval situation. A new title with no stored
            // row yet returns nothing and is left as it is.
            auto q = U_KALDO::detail::abre({"/*PRG #4044*/ SELECT TRUNC(:DATA_VENCIMENTO_ORIGINAL) - TRUNC(SYSDATE) DIAS,",
                                            "       NUMERO_RECNO_DATAFLEX, SITUACAO_APROVACAO FROM KALDO_FIN.TITULO_PAGAR",
                                            " WHERE SEQUENCIAL_TITULO_PAGAR = :S"},
                                           {{"DATA_VENCIMENTO_ORIGINAL", campo("DATA_VENCIMENTO_ORIGINAL").value()},
                                            {"S", chave}});
            if (!q->isEmpty()) {
                // A record number opens the field regardless of the date. Otherwise an existing
                // title needs more than one day left: due tomorrow gives 1 and stays closed, due
                // the day after gives 2 and opens. A missing due date counts as closed.
                if (!q->field(1).isNull()) habilita({DBEdit13, B_Local}, true);
                else if (T().state() == data::DatasetState::Edit)
                    habilita({DBEdit13, B_Local}, q->field(0).isNull() ? false : q->field(0).asFloat() > 1);
                // This comes after the day count and can only open: a title marked by the list, or
                // one in situation "N", is released even when it is due today.
                if (T().state() == data::DatasetState::Edit && (lista_.titulo || q->field(2).asString() == "N"))
                    habilita({DBEdit13, B_Local}, true);
            }
        }
    }
    // A return brings its company, supplier and amount from the list, and its issue date from the
    // server clock instead of the workstation. The supplier's name is looked up because the list
    // passes just the code. New is closed on both the button and the menu.
    if (modoDevolucao()) {
        campo("CODIGO_EMPRESA").setValue(data::Value(lista_.v_EmpresaDevolucao));
        campo("CODIGO_FORNECEDOR").setValue(data::Value(lista_.v_ClienteDevolucao));
        campo("RAZAO_SOCIAL_FORNECEDOR")
            .setValue(U_KALDO::detail::valor(
                {"/*PRG #4044*/ SELECT RAZAO_SOCIAL FROM KALDO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F"},
                {{"F", data::Value(lista_.v_ClienteDevolucao)}}));
        campo("VALOR").setValue(data::Value(lista_.v_ValorDevolucao));
        campo("DATA_EMISSAO").setDateTime(U_KALDO::ServerDateTime());
        B_Novo->setEnabled(false);
        Novo1->enabled = false;
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
    }
    // The index code is closed once the title has settlement rows. The test on enabled() keeps
    // this line from opening a field that an earlier rule closed.
    if (DBEdit4->enabled()) habilita({DBEdit4, b_indice}, Q_Baixa->isEmpty());
    // A new title may choose its company even under replication, which AplicaReplicacao has just
    // locked. Origin "M" closes it again further down.
    if (inserindo()) {
        habilita({DBEdit20, b_Empresa}, true);
        DBEdit20->setReadOnly(false);
    }
    LocalCobrancaUsuario();
    Panel12->setVisible(plano_contas_unificado == 1);
    DBGrid2->view()->column(2)->setCaption(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
    if (campo("ORIGEM").asString() != "O") RG_Origem->setItemEnabled(indiceOrigem("O"), false);
    else RG_Origem->setEnabled(false);
    if (editando()) RG_Origem->setItemEnabled(indiceOrigem("L"), false);
    // A payroll title ("L") is locked field by field, with the electronic payment memo as the
    // exception. That memo is opened explicitly because AtivaDesativaControle leaves it read-only
    // in closed mode.
    if (campo("ORIGEM").asString() == "L") {
        habilita({DBEdit1, DBEdit2, DBEdit13, DBEdit15, DBEdit18, DBEdit20, DBEdit4, DBEdit7, dbMultaPerc, dbMoraPerc,
                  DBEdit12, DBEdit8, DBEdit9, DBEdit16, DBEdit14, dbEdtTaxaBoleto, AdrockDBCalcEdit4, DBComboBox1,
                  DBDateEdit4, DBEdit10, DBEdit11, dbdtDocumento, B_Local, b_Empresa, B_Especie, b_Fornecedor, B_Contrato,
                  b_Matricula, b_indice, b_Banco, DBDateEdit1, DBDateEdit2, DBDateEdit3, cxDBDateEdit1, edmObservacao,
                  RG_Origem},
                 false);
        edmObservacaoPagEletronico->setEnabled(true);
        edmObservacaoPagEletronico->setReadOnly(false);
    }
    AtualizaFechamentoCambio();
    // The advance item can't be picked here, whatever AjustaItensOrigem allowed. A title that
    // already is an advance keeps its origin, its supplier and its number of instalments.
    RG_Origem->setItemEnabled(indiceOrigem("A"), false);
    if (campo("ORIGEM").asString() == "A") habilita({RG_Origem, DBEdit2, b_Fornecedor, b_parcela}, false);
    desabilita_origem_avulso();
    // An existing title opened from the visible list has its main data closed. The test on the
    // list separates this from an editor opened while the list is hidden, and
    // habilita_origem_previsao below may reopen some of these fields.
    if (T().state() == data::DatasetState::Edit && lista_.visible())
        habilita({DBEdit20, b_Empresa, DBEdit15, B_Especie, DBEdit1, DBEdit2, b_Fornecedor, DBDateEdit2, DBDateEdit3,
                  DBEdit4, b_indice, DBEdit7, DBEdit11, RG_Origem, AdrockDBCalcEdit4, DBDateEdit4},
                 false);
    // With a closed entry note or an entry tax record the whole window is shut first, and then the
    // few controls that stay usable are opened one by one. A control added to these panels is
    // therefore covered by the lock unless it is listed below.
    if (v_nota_entrada_fechado || !campo("SEQUENCIAL_TRIBUTACAO_ENTRADA").isNull()) {
        U_KALDO::HabilitaControles(*Panel1, false);
        U_KALDO::HabilitaControles(*PageControl1, false);
        habilita({b_modifica, SpeedButton2}, true);
        habilita({b_adiciona, b_parcela, SpeedButton3, b_exclui}, false);
        // A closed note keeps the memos and occurrences shut too; when only the tax record locks
        // the title, both memos and the occurrence buttons are given back.
        if (v_nota_entrada_fechado) {
            habilita({AdrockDBCalcEdit4, DBComboBox1}, false);
        } else {
            for (ui::DbMemo* m : {edmObservacao, edmObservacaoPagEletronico}) {
                m->setEnabled(true);
                m->setReadOnly(false);
            }
            habilita({SpeedButton3, TabSheet5, b_add_ocorrencia, b_del_ocorrencia}, true);
        }
    }
    // Called after the locks above, because it reopens fields of a forecast that those steps
    // closed.
    habilita_origem_previsao();
    CarregaConversao();
    // Contract titles can't start a new one from here, so the button, the menu item and its
    // shortcut are all taken away. The remaining buttons move left to fill the gap: 0, 76 and 152,
    // then 160, which is 152 plus the separator's width of 8.
    if (campo("ORIGEM").asString() == "T") {
        B_Novo->setVisible(false);
        B_Novo->setEnabled(false);
        Novo1->enabled = false;
        Novo1->shortCut = 0;
        B_Grava->setLeft(0);
        B_Sair->setLeft(76);
        ToolButton1->setLeft(152);
        b_parcela->setLeft(160);
    }
    // Titles from an entry note keep company and supplier closed, even on insert, where they were
    // opened a few steps earlier.
    if (campo("ORIGEM").asString() == "M") habilita({DBEdit20, b_Empresa, DBEdit2, b_Fornecedor}, false);
    // The colours are set after the enabling rules so that they match the final state. The issue
    // date is settled by the next call, which colours it again.
    ColoreEdicoes();
    AjustaDataEmissao();
    reabre(*Q_HistoricoCancelamento, "SEQUENCIAL_TITULO", chave);
}

// Which controls each approval situation leaves to change.
void TF_Titulo_Pagar_Detalhe::RegrasModo() {
    // Three outcomes are possible: a new title, a title still open to approval changes, and one in
    // situation "A" or "V". While the entry note window is open, the origin group is left as that
    // window needs it.
    bool porNota = porNotaEntrada();
    std::string origem = campo("ORIGEM").asString();
    bool comNota = origem == "M" || origem == "T" || origem == "A";
    auto notaVisivel = [&](bool v) {
        Label32->setVisible(v);
        TabSheet6->setTabVisible(v);
    };
    // A new title has no approval yet, so its fields are opened and the approval rules below are
    // not reached.
    if (inserindo()) {
        if (!porNota) RG_Origem->setEnabled(true);
        habilita({DBEdit20, b_Empresa, DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice, DBEdit7,
                  DBEdit2, b_Fornecedor},
                 true);
        notaVisivel(comNota);
        return;
    }
    // Without payment approval configured the method changes nothing for an existing title; the
    // later steps of FormShow decide alone.
    if (data::valueAsInteger(U_KALDO::ConfigValue("APROVACAO_PAGAMENTO")) != 1) return;
    std::string situacao = campo("SITUACAO_APROVACAO").asString();
    // Any situation other than "A" and "V", an empty one included, still allows the title's data
    // to be changed.
    if (situacao != "A" && situacao != "V") {
        if (!porNota) RG_Origem->setEnabled(true);
        habilita({DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice, DBEdit7, DBEdit2, b_Fornecedor,
                  AdrockDBCalcEdit4, DBComboBox1, DBDateEdit4},
                 true);
        DBComboBox1->setColor(ui::clWindow);
        notaVisivel(comNota);
        AplicaReplicacao();
        return;
    }
    // Past approval, a title that is not a forecast has its dates, amount, supplier and origin
    // closed, while DBEdit1 and the two memos can still be changed. A forecast ("P") stays open
    // and merely loses the note tab.
    if (origem != "P") {
        habilita({DBEdit13, B_Local}, false);
        if (!porNota) RG_Origem->setEnabled(false);
        habilita({DBEdit15, B_Especie, DBDateEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice, DBEdit7, DBEdit2,
                  b_Fornecedor, AdrockDBCalcEdit4, DBComboBox1, DBDateEdit4},
                 false);
        DBComboBox1->setColor(ui::clMenu);
        habilita({DBEdit1}, true);
        TabSheet6->setTabVisible(true);
        for (ui::DbMemo* m : {edmObservacao, edmObservacaoPagEletronico}) m->setReadOnly(false);
    } else {
        if (!porNota) RG_Origem->setEnabled(true);
        habilita({DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice, DBEdit7}, true);
        TabSheet6->setTabVisible(false);
    }
    AplicaReplicacao();
    // The right to change the distribution belongs to the employee whose USERNAME is the connected
    // database user. With no such employee the buttons, the menu and altera_distribuicao keep the
    // values they had.
    auto altera = U_KALDO::detail::abre(
        {"/*PRG #4044*/ SELECT ALTERAR_DISTRIBUICAO FROM KALDO_RH.FUNCIONARIO WHERE USERNAME = USER"});
    if (!altera->isEmpty()) {
        bool pode = data::valueAsInteger(altera->field(0).value()) != 0;
        habilita({b_adiciona, b_modifica, b_exclui}, pode);
        for (ui::MenuItem* m : {Adiciona1, Modifica1, Exclui1}) m->enabled = pode;
        // AtivaDesativaControle reads this flag when the title is closed to changes, so RegrasModo
        // has to run before it.
        altera_distribuicao = pode ? 1 : 0;
    }
}

void TF_Titulo_Pagar_Detalhe::AtivaDesativaControle() {
    bool porNota = porNotaEntrada();
    // AtivaOuDesativa equal to 1 means the title is open to changes; any other value takes the
    // closed path below. The replication rule is applied in both.
    if (AtivaOuDesativa == 1) {
        AplicaReplicacao();
        habilita({DBEdit13, B_Local}, true);
        if (!porNota) {
            RG_Origem->setReadOnly(false);
            B_Novo->setVisible(true);
            Novo1->enabled = true;
        }
        habilita({b_parcela, b_adiciona, b_modifica, b_exclui, DBEdit4, b_indice, dbMultaPerc, dbMoraPerc, DBEdit12,
                  DBEdit8, DBEdit9, DBEdit16, DBEdit14, dbEdtTaxaBoleto, DBEdit10, b_Banco, DBEdit11, b_add_ocorrencia,
                  b_del_ocorrencia, DBEdit1, b_Matricula, cxGridAnexos},
                 true);
        for (ui::MenuItem* m : {Adiciona1, Modifica1, Exclui1}) m->enabled = true;
        for (ui::DbMemo* m : {edmObservacao, edmObservacaoPagEletronico}) m->setReadOnly(false);
        return;
    }
    habilita({DBEdit13, B_Local}, false);
    if (!porNota) RG_Origem->setReadOnly(true);
    // Instalments remain available in closed mode; b_parcelaClick then skips its save because it
    // tests the same flag.
    b_parcela->setEnabled(true);
    habilita({b_adiciona, b_modifica, b_exclui}, altera_distribuicao != 0);
    Novo1->enabled = false;
    B_Novo->setEnabled(false);
    for (ui::MenuItem* m : {Adiciona1, Modifica1, Exclui1}) m->enabled = false;
    habilita({DBEdit4, b_indice, dbMultaPerc, dbMoraPerc, DBEdit12, DBEdit8, DBEdit9, DBEdit16, DBEdit14, dbEdtTaxaBoleto,
              DBEdit10, b_Banco, DBEdit11},
             false);
    // Although the query is named for blocking, a non-zero first column releases the fields. A
    // closed query, an empty one or a zero leaves them locked.
    bool liberado = lista_.Q_BloqueiaAlteracaoTitulo->active() && !lista_.Q_BloqueiaAlteracaoTitulo->isEmpty() &&
                    data::valueAsInteger(lista_.Q_BloqueiaAlteracaoTitulo->field(0).value()) != 0;
    AplicaReplicacao();
    habilita({DBEdit15, B_Especie, DBEdit2, b_Fornecedor, DBDateEdit2, DBDateEdit3, DBEdit7, AdrockDBCalcEdit4,
              DBComboBox1, DBDateEdit4, DBEdit1, b_Matricula},
             liberado);
    // The issue date is only closed here, not opened when the title is released; AjustaDataEmissao
    // decides that later.
    if (!liberado) DBDateEdit1->setEnabled(false);
    DBComboBox1->setColor(liberado ? ui::clWindow : ui::clMenu);
    edmObservacao->setReadOnly(!liberado);
    edmObservacaoPagEletronico->setReadOnly(true);
}

// For other expenses and forecasts opened from the visible list, "D" is left as the single choice
// among the first seven items. A forecast can thus become another expense but not, for instance, a
// note or a contract.
void TF_Titulo_Pagar_Detalhe::desabilita_origem_avulso() {
    if (!lista_.visible()) return;
    std::string origem = campo("ORIGEM").asString();
    if (origem != "D" && origem != "P") return;
    int outras = indiceOrigem("D");
    // Positions 0 to 6 cover the full group without the academic module. With it the group has an
    // eighth item, "L", which this loop does not reach and FormShow closes separately while
    // editing.
    for (int i = 0; i <= 6 && i < int(RG_Origem->items().size()); ++i) RG_Origem->setItemEnabled(i, i == outras);
}

// An existing forecast in situation "N" or "V" gets its dates, amount, distribution and memos
// back, and may be turned into "D". The origin is taken from the group on screen, not from the
// field.
void TF_Titulo_Pagar_Detalhe::habilita_origem_previsao() {
    if (T().state() != data::DatasetState::Edit || RG_Origem->value() != "P") return;
    std::string situacao = campo("SITUACAO_APROVACAO").asString();
    if (situacao != "N" && situacao != "V") return;
    habilita({DBDateEdit2, DBDateEdit3, DBEdit7, DBEdit1, DBEdit15, B_Especie, b_adiciona, b_modifica, b_exclui, RG_Origem},
             true);
    for (ui::DbMemo* m : {edmObservacao, edmObservacaoPagEletronico}) m->setReadOnly(false);
    int outras = indiceOrigem("D");
    for (int i = 0; i <= 6 && i < int(RG_Origem->items().size()); ++i) RG_Origem->setItemEnabled(i, i == outras);
}

// ---- origin

void TF_Titulo_Pagar_Detalhe::RG_OrigemClick() {
    int i = RG_Origem->itemIndex();
    std::string letra = RG_Origem->value();
    if (letra == "M") {
        TabSheet6->setTabVisible(true);
        DBEdit20->setEnabled(false);
        // The field is written only when it differs, so clicking on "M" again does not mark an
        // unchanged title as modified.
        if (editando() && campo("ORIGEM").asString() != "M") campo("ORIGEM").setString("M");
    } else if (letra == "P") {
        TabSheet6->setTabVisible(false);
        DBEdit20->setEnabled(true);
    } else if (letra == "T" || letra == "A") {
        TabSheet6->setTabVisible(true);
        DBEdit20->setEnabled(false);
    } else {
        TabSheet6->setTabVisible(false);
        DBEdit20->setEnabled(true);
    }
    // On an existing title the replication setting has the last word on the company edit, over
    // what the branches above chose; on a new title the branches stand.
    if (T().state() == data::DatasetState::Edit) AplicaReplicacao();
    cor(DBEdit2);
    cor(DBEdit20);
    LocalCobrancaUsuario();
    // Positions above 2 are the origins without notes, so moving there with linked notes needs the
    // clerk's consent.
    if (i > 2 && Q_NotaEntrada->active() && !Q_NotaEntrada->isEmpty()) {
        if (ui::messageDlg("As notas relacionadas ao título serão excluidas!\nConfirma a exclusão?", ui::MsgType::Warning,
                           ui::Buttons_YesNo) == ui::Result_Yes) {
            // Unlinking the note and deleting its due dates share one transaction, so the title
            // can't be left with one done and the other not. Cancelling the edit afterwards does
            // not bring the notes back.
            data::Value chave = campo("SEQUENCIAL_TITULO_PAGAR").value();
            // stored at once: the editor stays open with the clerk
            U_KALDO::detail::emTransacao([&] {
                U_KALDO::detail::executa(
                    {"/*PRG #4044*/ UPDATE KALDO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL",
                     " WHERE SEQUENCIAL_TITULO_PAGAR = :S"},
                    {{"S", chave}});
                U_KALDO::detail::executa(
                    {"/*PRG #4044*/ DELETE FROM KALDO_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = :S"},
                    {{"S", chave}});
            });
            reabre(*Q_NotaEntrada, "SEQUENCIAL_TITULO_PAGAR", chave);
        } else {
            // A refusal puts the previous item back, so oldOrigem must still hold the position
            // from before the click.
            RG_Origem->setItemIndex(oldOrigem);
            if (RG_Origem->canFocus()) RG_Origem->setFocus();
        }
    }
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemChange() {
    std::string o = RG_Origem->value();
    bool comNota = o == "M" || o == "T" || o == "A";
    Label32->setVisible(comNota);
    TabSheet6->setTabVisible(comNota);
    // The contract fields are shown for origin "T" unless it is an exchange contract. active() is
    // tested first because the field belongs to the list's query, which may be closed when the
    // group changes.
    bool contrato = o == "T" && T().active() && data::valueAsInteger(campo("CONTRATO_CAMBIO").value()) == 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{Label40, DBEdit18, B_Contrato}) c->setVisible(contrato);
    bool documento = o == "C";
    lblDocumento->setBounds(565, 104, lblDocumento->width(), lblDocumento->height());
    dbdtDocumento->setBounds(622, 100, dbdtDocumento->width(), dbdtDocumento->height());
    b_Matricula->setBounds(698, 99, b_Matricula->width(), b_Matricula->height());
    for (ui::Control* c : std::initializer_list<ui::Control*>{lblDocumento, dbdtDocumento, b_Matricula})
        c->setVisible(documento);
}

// Leaving the origin on a contract leads straight to the contract number; canFocus() skips this
// when that field is hidden or closed.
void TF_Titulo_Pagar_Detalhe::RG_OrigemExit() {
    if (RG_Origem->value() == "T" && data::valueAsInteger(campo("CONTRATO_CAMBIO").value()) == 0 && DBEdit18->canFocus())
        DBEdit18->setFocus();
}

void TF_Titulo_Pagar_Detalhe::B_ContratoClick() {
    if (DBEdit18->canFocus()) DBEdit18->setFocus();
    // The search is limited to the title's supplier, yet contracts that name no supplier are
    // listed too, under the supplier of their type.
    PesquisaGlobal5().Valores = {{"P_FORNECEDOR", campo("CODIGO_FORNECEDOR").value()}};
    data::Value v = PesquisaGlobal5().Open(
        "/*PRG #4044*/ SELECT C.CODIGO_EMPRESA \"Empresa\", C.ID_CONTRATO \"Contrato\", F.RAZAO_SOCIAL \"Fornecedor\", "
        "C.DATA_EMISSAO \"Emissão\", C.DATA_VENCIMENTO \"Vencimento\", C.VALOR \"Valor\" "
        "FROM KALDO_FIN.CONTRATO C JOIN KALDO_FIN.TIPO_CONTRATO T ON T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO "
        "JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NVL(C.CODIGO_FORNECEDOR, T.CODIGO_FORNECEDOR_TIT) "
        "WHERE T.TIPO IN ('FO', 'DP', 'CG') AND (C.CODIGO_FORNECEDOR IS NULL OR F.CODIGO_FORNECEDOR = :P_FORNECEDOR) "
        "ORDER BY C.ID_CONTRATO",
        2, 2, 1, pgWordSearch, "");
    // Null means nothing was chosen. The title is put in edit only after this test, so giving up
    // the search leaves it untouched.
    if (v.isNull()) return;
    editaTitulo();
    campo("ID_CONTRATO").setValue(v);
}

void TF_Titulo_Pagar_Detalhe::DBEdit18Exit() {
    if (RG_Origem->value() != "T" || rtl::trim(DBEdit18->text()).empty()) return;
    // NVL makes a contract without a supplier match whatever supplier the title has. For supplier
    // 20, a contract of supplier 10 counts 0 and is refused, while one with none counts 1 and
    // passes. With no supplier on the title the comparison is null, so the count is 0 and the
    // contract is refused.
    auto n = U_KALDO::detail::valor({"/*PRG #4044*/ SELECT COUNT(*) FROM KALDO_FIN.CONTRATO C",
                                     "  JOIN KALDO_FIN.TIPO_CONTRATO T ON T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO",
                                     " WHERE C.ID_CONTRATO = :p_id_contrato AND T.TIPO IN ('FO', 'DP', 'CG')",
                                     "   AND NVL(C.CODIGO_FORNECEDOR, :p_fornecedor) = :p_fornecedor"},
                                    {{"p_id_contrato", campo("ID_CONTRATO").value()},
                                     {"p_fornecedor", campo("CODIGO_FORNECEDOR").value()}});
    if (data::valueAsInteger(n) > 0) return;
    ui::messageDlg("Este contrato não pertence a este fornecedor !", ui::MsgType::Warning, ui::Buttons_OK);
    if (DBEdit18->canFocus()) DBEdit18->setFocus();
    // Abort stops the caller as well as this handler, so nothing that was to follow the exit goes
    // on with the refused contract.
    throw rtl::Abort();
}

void TF_Titulo_Pagar_Detalhe::b_MatriculaClick() {
    // The test on enabled() covers calls that don't come from a click on the button itself.
    if (!b_Matricula->enabled()) return;
    PesquisaGlobal5().Valores = {{"P_EMPRESA", campo("CODIGO_EMPRESA").value()}};
    data::Value v = PesquisaGlobal5().Open(
        "/*PRG #4044*/ SELECT M.ID_MATRICULA \"Matricula\", M.ANO \"Ano\", P.CODIGO \"Código\", P.NOME \"Aluno\", "
        "M.SITUACAO \"Situação\" FROM KALDO_ACAD.MATRICULA M JOIN KALDO_ACAD.PESSOA P ON P.ID_PESSOA = M.ID_PESSOA "
        "JOIN KALDO_ACAD.SERIE S ON S.ID_SERIE = M.ID_SERIE JOIN KALDO_ACAD.CURSO C ON C.ID_CURSO = S.ID_CURSO "
        "WHERE C.CODIGO_EMPRESA = :P_EMPRESA ORDER BY P.NOME, M.ANO",
        1, 4, 1, pgWordSearch, "");
    if (v.isNull()) return;
    editaTitulo();
    campo("DOCUMENTO").setString(data::valueAsString(v));
}

// ---- new, save, instalments, close

void TF_Titulo_Pagar_Detalhe::Gravar() {
    // The row is posted, sent to the database and confirmed, then reopened for editing so the
    // clerk can go on. If sending fails the row has already left edit, so editaTitulo brings it
    // back before the error is passed on; if the post itself fails, the title is still in edit and
    // that call does nothing.
    try {
        T().post();
        T().applyUpdates();
        T().commitUpdates();
        T().edit();
    } catch (...) {
        editaTitulo();
        throw;
    }
}

void TF_Titulo_Pagar_Detalhe::B_NovoClick() {
    // The current title is finished first: its costs are generated and its apportionment checked.
    // An exception in either step leaves the clerk on this title and no new one is started.
    GeraCustoTituloPagar();
    Verifica_Rateio();
    editaTitulo();
    TF_DetailGrid2::B_NovoClick();
    b_parcela->setEnabled(true);
    if (B_Novo->enabled() && RG_Origem->canFocus()) RG_Origem->setFocus();
    // The rules of the previous title may have left these closed or read-only, and FormShow does
    // not run again for the new record, so they are opened here.
    habilita({DBEdit20, b_Empresa, AdrockDBCalcEdit4, DBDateEdit4}, true);
    DBEdit20->setReadOnly(false);
    DBEdit20->setColor(ui::clWindow);
    for (ui::DbMemo* m : {edmObservacao, edmObservacaoPagEletronico}) {
        m->setEnabled(true);
        m->setReadOnly(false);
    }
}

void TF_Titulo_Pagar_Detalhe::B_GravaClick() {
    // The pending exit handlers run before the checks, so that the fields are tested with their
    // final contents and an Abort from a handler stops the save.
    ExecutaOnExit();
    // The number is trimmed, so one made of blanks is refused like an empty one. Abort ends the
    // save without a second message.
    if (rtl::trim(campo("NUMERO_TITULO").asString()).empty()) {
        ui::messageDlg("Numero do Titulo Precisa Ser Preenchido !", ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (rtl::trim(campo("CODIGO_ESPECIE").asString()).empty()) {
        ui::messageDlg("Espécie de Título não permitida para o usuário! Por favor, verifique!", ui::MsgType::Error,
                       ui::Buttons_OK);
        throw rtl::Abort();
    }
    editaTitulo();
    // In return mode the window closes after saving. Gravar has put the title back in edit, and
    // RestauraControles ends that edit on the way out.
    if (modoDevolucao()) {
        Gravar();
        close();
        return;
    }
    TF_DetailGrid2::B_GravaClick();
}

void TF_Titulo_Pagar_Detalhe::b_parcelaClick() {
    if (rtl::trim(DBEdit7->text()).empty()) {
        ui::messageDlg("Valor deve ser digitado !", ui::MsgType::Error, ui::Buttons_OK);
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        return;
    }
    GeraCustoTituloPagar();
    // Pending changes are stored before the instalment window opens, except on a title that is
    // closed to changes or already settled.
    if (AtivaOuDesativa == 1 && campo("DATA_BAIXA").isNull() && editando()) gravaTitulo();
    TF_GerarParcelasContasPagar& g = *F_GerarParcelasContasPagar;
    g.Prepara(campo("VALOR").isNull() ? 0 : campo("VALOR").asFloat(), DBDateEdit2->date());
    g.showModal();
    // A non-zero v_new_sequencial is the key of a title the instalment window created; zero means
    // staying on the current one. The key must be read before the query is closed below.
    data::Value chave = g.v_new_sequencial != 0 ? data::Value(g.v_new_sequencial) : campo("SEQUENCIAL_TITULO_PAGAR").value();
    data::Query& q = T();
    q.close();
    // The text is replaced before the parameters are set, since they belong to the new statement.
    if (!lista_.GetSQLPrincipal().empty()) q.sql.setText(lista_.GetSQLPrincipal());
    // The list's query is reopened by key, with company 0 and open, settled and overdue all set to
    // "S", so that the list's own filters don't hide the title.
    q.paramByName("EMPRESA").setValue(data::Value(0));
    q.paramByName("USUARIO").setValue(data::Value(U_KALDO::UsuarioAtual()));
    q.paramByName("CHAVE").setValue(chave);
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.paramByName(p).setValue(data::Value("S"));
    q.open();
    editaTitulo();
    reabre(*Q_Custo_Titulo_Pagar, "SEQUENCIAL_TITULO_PAGAR", chave);
    PageControl1->setActivePage(TabSheet1);
    if (DBDateEdit2->canFocus()) DBDateEdit2->setFocus();
    // The list now holds the query made above instead of the clerk's selection; this tells
    // FechaTitulo to restore the filters.
    gerou_parcela = 1;
}

// Puts captions, enabled states and read-only flags back to their starting point, so that locks
// from this title don't carry over to the next show.
void TF_Titulo_Pagar_Detalhe::RestauraControles() {
    LbNacional->setCaption("Liquidado");
    LbEstrangeira1->setCaption("Liquidado");
    LbEstrangeira2->setCaption("Liquidado");
    lbMoedaNacional->setCaption("Moeda Nacional");
    habilita({DBEdit20, b_Empresa, DBEdit15, B_Especie, DBEdit1, DBEdit2, b_Fornecedor, DBEdit13, B_Local, DBEdit18,
              B_Contrato, dbdtDocumento, b_Matricula, DBEdit4, b_indice, DBEdit7, dbMultaPerc, dbMoraPerc, DBEdit12,
              DBEdit8, DBEdit9, DBEdit16, DBEdit14, dbEdtTaxaBoleto, DBEdit10, b_Banco, DBEdit11, DBDateEdit1, DBDateEdit2,
              DBDateEdit3, DBDateEdit4, cxDBDateEdit1, DBEdit3, edmObservacao, edmObservacaoPagEletronico, DBComboBox1,
              AdrockDBCalcEdit4, RG_Origem},
             true);
    for (ui::DbEdit* e : {DBEdit20}) e->setReadOnly(false);
    for (ui::DbMemo* m : {edmObservacao, edmObservacaoPagEletronico}) m->setReadOnly(false);
    RG_Origem->setReadOnly(false);
    // Anything still unsaved in the current row is dropped here, so this must run only after
    // FechaTitulo has dealt with the changes.
    if (editando()) T().cancel();
}

void TF_Titulo_Pagar_Detalhe::FormClose(ui::CloseAction& action) {
    try {
        // Controls are restored only when every close step succeeds; after a refusal the window
        // stays open with its locks and the edit in progress.
        FechaTitulo();
    } catch (const rtl::Abort&) {
        // Abort is silent: the clerk has already seen the message or chosen Cancel. Other errors
        // go to the application's handler, or are thrown on when none is installed.
        action = ui::CloseAction::None;   // the window stays open
        return;
    } catch (const std::exception& e) {
        action = ui::CloseAction::None;
        if (!ui::exceptionHandler()) throw;
        ui::exceptionHandler()(e);
        return;
    }
    RestauraControles();
}

// The close steps; a refusal aborts and keeps the window open.
void TF_Titulo_Pagar_Detalhe::FechaTitulo() {
    // The exit handlers run before the change test, so that what was typed last is counted as a
    // change.
    if (editando()) ExecutaOnExit();
    bool alterado = T().active() && (T().updatesPending() || U_KALDO::RegistroAlterado(&T()));
    if (modoDevolucao()) {
        // A return offers no Cancel. Answering No writes nothing, and RestauraControles then
        // discards the edit.
        if (alterado && ui::messageDlg("Dados alterados. Deseja gravar o registro?", ui::MsgType::Confirmation,
                                       ui::Buttons_YesNo) == ui::Result_Yes) {
            if (editando()) T().post();
            T().applyUpdates();
            T().commitUpdates();
        }
    } else if (!NO_Update && !SomenteLeitura() && alterado) {
        ui::ModalResult r =
            ui::messageDlg("Dados alterados. Deseja gravar o registro?", ui::MsgType::Confirmation, ui::Buttons_YesNoCancel);
        // Cancel aborts and keeps the window open, No undoes the changes and records it in
        // nao_gravou, and Yes saves through the base class.
        if (r == ui::Result_Cancel) throw rtl::Abort();
        if (r == ui::Result_Yes) {
            TF_DetailGrid2::Grava();
        } else {
            Cancela();
            nao_gravou = 1;
        }
    }
    if (AtivaOuDesativa == 1 && T().active()) {
        // The apportionment is checked here unless the title is being handled from the entry note
        // window.
        if (!porNotaEntrada()) Verifica_Rateio();
        if (gerou_parcela == 1) lista_.RestauraFiltros();
        // The query is tested again because restoring the filters may have left it closed or
        // without rows.
        if (T().active() && !T().isEmpty()) {
            // The days between issue and due date come from the values on screen, while the
            // minimum belongs to CODIGO_EMPRESA_LOCAL. A missing row or a null counts as 0 on
            // either side.
            auto p = U_KALDO::detail::abre({"/*PRG #4044*/ SELECT DIAS_MINIMO_VENCIMENTO,",
                                            "       TRUNC(:DATA_VENCIMENTO) - TRUNC(:DATA_EMISSAO) DIAS",
                                            "  FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :E"},
                                           {{"DATA_VENCIMENTO", campo("DATA_VENCIMENTO").value()},
                                            {"DATA_EMISSAO", campo("DATA_EMISSAO").value()},
                                            {"E", campo("CODIGO_EMPRESA_LOCAL").value()}});
            double minimo = p->isEmpty() || p->field(0).isNull() ? 0 : p->field(0).asFloat();
            double dias = p->isEmpty() || p->field(1).isNull() ? 0 : p->field(1).asFloat();
            // Computed again, because the save, the cancel or the restored filters above may have
            // changed the state since alterado was set.
            bool modificado = T().updatesPending() || U_KALDO::RegistroAlterado(&T());
            if (modificado) {
                // The smallest minimum among the title's commitments replaces the company's; -1
                // stands for none defined. With 10 for the company and commitments of 5 and 7 the
                // limit becomes 5, and a commitment of 0 switches the check off.
                auto e = U_KALDO::detail::valor(
                    {"/*PRG #4044*/ SELECT NVL(MIN(E.DIAS_MINIMO_VENCIMENTO), -1)",
                     "  FROM KALDO_FIN.CUSTO_TITULO_PAGAR C, KALDO_FIN.PARAMETROS_EMPENHO E, KALDO_FIN.PARAMETROS P,",
                     "       KALDO_FIN.TITULO_PAGAR T",
                     " WHERE P.CODIGO_EMPRESA = T.CODIGO_EMPRESA AND P.ID_PARAMETRO = E.ID_PARAMETRO",
                     "   AND C.CODIGO_EMPENHO = E.CODIGO_EMPENHO AND C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR",
                     "   AND T.SEQUENCIAL_TITULO_PAGAR = :S"},
                    {{"S", campo("SEQUENCIAL_TITULO_PAGAR").value()}});
                if (!e.isNull() && data::valueAsFloat(e) >= 0) minimo = data::valueAsFloat(e);
                // A term equal to the minimum is accepted: with a limit of 5, 5 days pass and 4 go
                // on to the next test.
                if (minimo > 0 && dias < minimo) {
                    // A title with rows in Q_Conversao is not held to the minimum term.
                    reabre(*Q_Conversao, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
                    if (Q_Conversao->isEmpty() && !U_KALDO::RegistroAlterado(&T())) {
                        ui::messageDlg("O prazo de vencimento deve ser maior que " + rtl::formatFloat("0", minimo) + " dias!",
                                       ui::MsgType::Information, ui::Buttons_OK);
                        PageControl1->setActivePage(TabSheet1);
                        if (DBDateEdit2->canFocus()) DBDateEdit2->setFocus();
                        throw rtl::Abort();
                    }
                }
            }
        }
    }
}
