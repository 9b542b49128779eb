// The title window: creation, show and its edit rules, new, save, exit and close, the origin
// choice, the approval of manual titles, the bank-account check and the re-reading of a title.
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "billing/Faturar.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "payables/DetalheComum.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSql.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/RegrasTituloReceber.h"
#include "receivables/U_GerarParcelasContasReceber.h"
#include "receivables/U_Titulo_Receber_Novo.h"

// Runs the window that edits one receivable title, working on the record owned by the list window.
// The constructor builds the controls and binds them to the list's data source. Showing the window
// applies the general edit rules first and narrower locks on top, so the order of those steps
// decides what stays writable. Saving goes through the base class or, in return mode, straight to
// the record. Instalments and approval then reload or patch that record, and flags set on the way
// tell the close handler what to refresh in the list.
TF_Titulo_Receber_Novo_Detalhe* F_Titulo_Receber_Novo_Detalhe = nullptr;

using data::Value;
using pagar::detalhe::liga;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

namespace {

// Pairs the caption shown in the origin radio group with the letter stored in ORIGEM. FormCreate
// splits the table into two parallel lists, so a caption and its letter must keep the same index.
struct ItemOrigem {
    const char* legenda;
    const char* letra;
};
// The order of the entries matters, because AjustaItensOrigemEdicao disables them by position.
// With the academic setting there are seven entries and "O" sits at index 6; without it "M" is
// left out, six remain and "O" moves to index 5.
const ItemOrigem kOrigens[] = {{"Diversos", "D"},    {"Previsões", "P"},    {"Faturamento", "F"}, {"Contrato", "T"},
                               {"Adiantamento", "A"}, {"Mensalidades", "M"}, {"Conversão", "O"}};

// Null reads as 0 here and in num, and as an empty text in texto. Code that must tell "not set"
// from "set to zero" has to test isNull first, as the emission label and the edit rules do with
// CODIGO_ESPECIE_COBRANCA.
long long inteiro(const Value& v) { return v.isNull() ? 0 : data::valueAsInteger(v); }
double num(const Value& v) { return v.isNull() ? 0 : data::valueAsFloat(v); }
std::string texto(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }
// A setting without a value comes back as 0, so the tests against 1 treat it as switched off.
int config(const char* coluna) { return int(inteiro(U_KALDO::ConfigValue(coluna))); }

// A writable editor is white, a locked one grey.
void escreve(ui::Control* c, bool pode) {
    // Only the read-only flag and the colour change here. An editor that was disabled earlier
    // stays disabled, which is why HabilitaEdicaoTitulo(true) calls setEnabled(true) before this.
    c->setReadOnly(!pode);
    c->setColor(pode ? ui::clWindow : ui::clBtnFace);
}
void habilita(ui::Control* c, bool pode) {
    // Sets the enabled state and not the read-only flag, so unlocking an editor that escreve had
    // locked takes both calls. B_NovoClick does exactly that for the company.
    c->setEnabled(pode);
    pagar::detalhe::cor(c);
}

// Never returns: after the message it throws rtl::Abort, so callers need no return after it and
// nothing that follows the call runs.
void erro(const std::string& texto, ui::MsgType tipo = ui::MsgType::Error) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

} // namespace

// The list may be null, in which case the title editors are created without a binding and FormShow
// goes straight to the boleto tab. The build order matters: PageControl1 must exist before the
// tabs that are created on it, and the list must already have its DS_Titulo_Receber when the
// editors are bound.
TF_Titulo_Receber_Novo_Detalhe::TF_Titulo_Receber_Novo_Detalhe(ui::Component* owner, TF_Titulo_Receber_Novo* lista)
    : TF_DetailGrid2(owner), lista_(lista) {
    setName("F_Titulo_Receber_Novo_Detalhe");
    setCaption("Detalhes do Título a Receber");
    // The global pointer follows the window created last, so a second instance replaces the first
    // one here.
    F_Titulo_Receber_Novo_Detalhe = this;
    b_parcela = create<ui::Button>("b_parcela", ToolBar1, "G&erar Parcelas");
    b_parcela->setHint("Gera as parcelas do Título");
    b_parcela->setShowHint(true);
    B_EnviarAprovacao = create<ui::Button>("B_EnviarAprovacao", ToolBar1, "Enviar Aprovação");
    B_EnviarAprovacao->setHint("Enviar para Aprovação");
    B_EnviarAprovacao->setShowHint(true);
    b_parcela->setWidth(110);
    B_EnviarAprovacao->setWidth(130);

    Q_Parametros = create<data::Query>("Q_Parametros", "Data_Base");
    // One row of financial parameters for the title's company. ReabreParametrosEmpresa binds
    // EMPRESA; other code reads the columns through ParametroFinanceiro or after such a reopening.
    Q_Parametros->sql = {"/*PRG #4050*/ SELECT CODIGO_ESPECIE_COBRANCA, JUROS_MORA, OBRIG_APROV_RECEBER_MANUAIS,",
                         "       OBRIGATORIO_OBJETO_CUSTO FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA"};
    Q_ContaContabil = create<data::Query>("Q_ContaContabil", "Data_Base");
    // Finds the ledger account of an empenho and the cost objects linked to it. HAVING COUNT(*) =
    // 1 yields a cost object only when there is exactly one: an account linked to object 7 gives
    // 7, one linked to 7 and 9 gives null although POSSUI_OBJETO_CUSTO is 2. The code is compared
    // as text, so letters typed as the account find no row instead of raising a number conversion
    // error. An account also matches when it belongs to the company that has :EMPRESA as a branch.
    Q_ContaContabil->sql = {
        "/*PRG #4050*/ SELECT C.POSSUI_CENTRO_CUSTO, C.CODIGO_CONTA_CONTABIL, C.CONTA,",
        "       (SELECT COUNT(*) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O",
        "         WHERE O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO,",
        "       (SELECT MAX(O.CODIGO_OBJETO_CUSTO) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O",
        "         WHERE O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL",
        "        HAVING COUNT(*) = 1) CODIGO_OBJETO_CUSTO,",
        "       (SELECT OC.DESCRICAO FROM KALDO_GER.OBJETO_CUSTO OC WHERE OC.CODIGO_OBJETO_CUSTO =",
        "         (SELECT MAX(O.CODIGO_OBJETO_CUSTO) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O",
        "           WHERE O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL HAVING COUNT(*) = 1)) DESCRICAO",
        "  FROM KALDO_GER.EMPENHO E",
        "  JOIN KALDO_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO",
        " WHERE TO_CHAR(E.CODIGO_EMPENHO) = :CONTA",
        "   AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN",
        "        (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))"};
    Q_DocumentoOrigem = create<data::Query>("Q_DocumentoOrigem", "Data_Base");

    CriaCabecalho();
    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);
    CriaAbaDocumento();
    CriaAbasInstrucoes();
    CriaAbaBoleto();
    CriaAbasHistorico();
    CriaPesquisas();

    B_Novo->onClick = [this] { B_NovoClick(); };
    // The menu entries click the toolbar buttons instead of calling the handlers, so the menu and
    // the button share one path.
    Novo1->onClick = [this] { B_Novo->click(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    Grava1->onClick = [this] { B_Grava->click(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    b_parcela->onClick = [this] { b_parcelaClick(); };
    B_EnviarAprovacao->onClick = [this] { B_EnviarAprovacaoClick(); };
    AdrockDBRadioGroup1->onClick = [this] { AdrockDBRadioGroup1Change(); };
    PageControl1->onChange = [this] { PageControl1Change(); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    created();
}

// Builds the header from a table of code/name pairs, one row panel for each pair, and then wires
// the exit handlers. The lambdas create their controls on whatever pai points to at that moment,
// so a call to linha redirects the controls created after it.
void TF_Titulo_Receber_Novo_Detalhe::CriaCabecalho() {
    Panel_Cabecalho = create<ui::Panel>("Panel_Cabecalho", this);
    Panel_Cabecalho->setAlign(ui::Align::Top);
    data::DataSource* ds = lista_ ? lista_->DS_Titulo_Receber : nullptr;
    ui::Control* pai = Panel_Cabecalho;   // the row being filled
    // Besides creating the row, this moves pai to it. After the last row pai is set back to
    // Panel_Cabecalho; without that the remaining header controls would land in the bank account
    // row.
    auto linha = [&](const std::string& nome) {
        auto* l = create<ui::Panel>(nome, Panel_Cabecalho);
        l->setAlign(ui::Align::Top);
        l->setHeight(26);
        pai = l;
        return l;
    };
    auto edita = [&](const char* nome, const char* campo) {
        auto* e = create<ui::DbEdit>(nome, pai);
        if (ds) liga(e, ds, campo);
        return e;
    };
    // A display-only companion of a code editor: bound like the others, but read-only, grey and
    // skipped by the Tab key.
    auto nome = [&](const char* n, const char* campo) {
        auto* e = edita(n, campo);
        e->setReadOnly(true);
        e->setTabStop(false);
        e->setColor(ui::clBtnFace);
        return e;
    };
    linha("pnlNumero");
    create<ui::Label>("lblNumero", pai, "Número");
    edtNumero = edita("edtNumero", "NUMERO_TITULO");
    create<ui::Label>("lblChave", pai, "Chave");
    edtChave = nome("edtChave", "CHAVE");
    // The double pointers are addresses of the window's own members, so the loop can fill
    // edtCliente, btnCliente and the rest from the table. A null botao means the row has no search
    // button, as with Cedente.
    struct Codigo {
        const char *rotulo, *campo, *campoNome;
        ui::DbEdit **edit, **nome;
        ui::Button** botao;
        ui::Label** label;
    };
    // A marker only: rows whose label needs no member point here, and the loop compares the
    // address to skip the assignment. Its value is never used.
    ui::Label* semRotulo = nullptr;
    const Codigo codigos[] = {
        {"Empresa", "CODIGO_EMPRESA", "RAZAO_SOCIAL_EMPRESA", &edtEmpresa, &edtNomeEmpresa, &btnEmpresa, &semRotulo},
        {"Local", "CODIGO_EMPRESA_LOCAL", "RAZAO_SOCIAL_EMPRESA_ORIGEM", &edtLocal, &edtNomeLocal, &btnLocal, &semRotulo},
        {"Espécie", "CODIGO_ESPECIE", "DESCRICAO_ESPECIE_TITULO", &edtEspecie, &edtNomeEspecie, &btnEspecie, &semRotulo},
        {"Cliente", "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", &edtCliente, &edtNomeCliente, &btnCliente, &semRotulo},
        {"Emitente", "CODIGO_CLIENTE_EMITENTE", "EMITENTE", &edtEmitente, &edtNomeEmitente, &btnEmitente, &semRotulo},
        {"Cedente", "CODIGO_CEDENTE", "RAZAO_SOCIAL_CEDENTE", &edtCedente, &edtNomeCedente, nullptr, &semRotulo},
        {"Agente", "CODIGO_REPRESENTANTE", "RAZAO_SOCIAL_REPRESENTANTE", &edtAgente, &edtNomeAgente, &btnAgente,
         &semRotulo},
        {"Empenho", "CODIGO_EMPENHO", "DESCRICAO_EMPENHO", &edtEmpenho, &edtNomeEmpenho, &btnEmpenho, &lblEmpenho},
        {"Objeto Custo", "CODIGO_OBJETO_CUSTO", "DESCRICAO_OBJETO_CUSTO", &edtObjetoCusto, &edtNomeObjetoCusto,
         &btnObjetoCusto, &lblObjetoCusto},
        {"Espécie Cobrança", "ID_ESPECIE_COBRANCA", "DESCRICAO_ESPECIE_COBRANCA", &edtEspecieCobranca,
         &edtNomeEspecieCobranca, &btnEspecieCobranca, &semRotulo},
        {"Banco", "CODIGO_BANCO", "NOME_BANCO", &edtBanco, &edtNomeBanco, &btnBanco, &semRotulo},
        {"Conta Corrente", "NUMERO_CONTA", "NOME_CONTA_CORRENTE", &edtConta, &edtNomeConta, &btnConta, &lblConta},
    };
    int i = 0;
    // Example with the third row, n = "2": the panel is pnlCodigo2 and the label lblCodigo2, while
    // the editor is renamed from edtCodigo2 to edtCODIGO_ESPECIE, the button becomes
    // btnCODIGO_ESPECIE and the name editor edtNome2. Inserting a row in the table therefore
    // shifts the numbered names but not those built from the field.
    for (const Codigo& c : codigos) {
        const std::string n = std::to_string(i++);
        ui::Panel* l = linha("pnlCodigo" + n);
        ui::Label* r = create<ui::Label>("lblCodigo" + n, pai, c.rotulo);
        r->setWidth(110);
        if (c.label != &semRotulo) *c.label = r;
        *c.edit = edita(("edtCodigo" + n).c_str(), c.campo);
        (*c.edit)->setName(std::string("edt") + c.campo);
        if (c.botao) {
            *c.botao = create<ui::Button>("btn" + std::string(c.campo), pai, "...");
            (*c.botao)->setWidth(28);
        }
        *c.nome = nome(("edtNome" + n).c_str(), c.campoNome);
        (*c.nome)->setWidth(360);
        if (std::string(c.campo) == "CODIGO_CLIENTE") lblCgc = create<ui::Label>("lblCgc", l, "");
    }
    pai = Panel_Cabecalho;

    lblDocumentoOrigem = create<ui::Label>("lblDocumentoOrigem", Panel_Cabecalho, "Documento Origem");
    lblDocumentoOrigem->setVisible(false);
    lblObjetoCusto->setVisible(false);
    edtObjetoCusto->setVisible(false);
    btnObjetoCusto->setVisible(false);
    edtNomeObjetoCusto->setVisible(false);
    // Hides the whole row as well, so that no empty line or leftover caption remains. Showing the
    // cost object again takes the row panel and its controls together.
    edtObjetoCusto->parent()->setVisible(false);
    setWidth(980);
    setHeight(860);

    AdrockDBRadioGroup1 = create<ui::DbRadioGroup>("AdrockDBRadioGroup1", Panel_Cabecalho);
    AdrockDBRadioGroup1->setCaption("Origem");
    AdrockDBRadioGroup1->columns = 4;
    if (ds) liga(AdrockDBRadioGroup1, ds, "ORIGEM");

    grpUsuarios = create<ui::GroupBox>("grpUsuarios", Panel_Cabecalho, "Usuários");
    create<ui::Label>("lblCriacao", grpUsuarios, "Criação");
    edtUsuarioCriacao = nome("edtUsuarioCriacao", "USUARIO_CRIACAO");
    edtDataCriacao = nome("edtDataCriacao", "DATA_CRIACAO");
    lblAprovacao = create<ui::Label>("lblAprovacao", grpUsuarios, "Aprovação");
    edtUsuarioAprova = nome("edtUsuarioAprova", "USUARIO_APROVA");
    edtDataAprova = nome("edtDataAprova", "DATA_APROVA");
    // The nome lambda created these on Panel_Cabecalho, so they are moved into the group box here.
    // The correspondent editors below get the same treatment.
    for (ui::Control* c : {static_cast<ui::Control*>(edtUsuarioCriacao), static_cast<ui::Control*>(edtDataCriacao),
                           static_cast<ui::Control*>(edtUsuarioAprova), static_cast<ui::Control*>(edtDataAprova)})
        c->setParent(grpUsuarios);

    pnlCorrespondente = create<ui::Panel>("pnlCorrespondente", Panel_Cabecalho);
    pnlCorrespondente->setVisible(false);
    create<ui::Label>("lblBancoCorrespondente", pnlCorrespondente, "Banco Correspondente");
    edtBancoCorrespondente = nome("edtBancoCorrespondente", "BANCO_CORRESPONDENTE");
    edtNomeBancoCorrespondente = nome("edtNomeBancoCorrespondente", "NOME_BANCO_CORRESPONDENTE");
    create<ui::Label>("lblContaCorrespondente", pnlCorrespondente, "Conta Correspondente");
    edtContaCorrespondente = nome("edtContaCorrespondente", "NUMERO_CONTA_CORRES");
    edtNomeContaCorrespondente = nome("edtNomeContaCorrespondente", "NOME_CONTA_CORRES");
    for (ui::Control* c : {static_cast<ui::Control*>(edtBancoCorrespondente),
                           static_cast<ui::Control*>(edtNomeBancoCorrespondente),
                           static_cast<ui::Control*>(edtContaCorrespondente),
                           static_cast<ui::Control*>(edtNomeContaCorrespondente)})
        c->setParent(pnlCorrespondente);

    pnlSituacaoAprovacao = create<ui::Panel>("pnlSituacaoAprovacao", Panel_Cabecalho);
    pnlSituacaoAprovacao->setVisible(false);
    lblSituacaoAprovacao = create<ui::DbLabel>("lblSituacaoAprovacao", pnlSituacaoAprovacao);
    if (ds) liga(lblSituacaoAprovacao, ds, "DESCRICAO_SITUACAO_APROVACAO");
    B_EnviarAprovacao->setVisible(false);

    FirstTabField = edtLocal;
    edtEmpresa->onExit = [this] { EmpresaExit(); };
    edtLocal->onExit = [this] { EmpresaLocalExit(); };
    edtEspecie->onExit = [this] { EspecieExit(); };
    edtCliente->onExit = [this] { ClienteExit(); };
    edtCedente->onExit = [this] { CedenteExit(); };
    edtEmitente->onExit = [this] { EmitenteExit(); };
    edtAgente->onExit = [this] { AgenteExit(); };
    edtEmpenho->onExit = [this] { EmpenhoExit(); };
    edtObjetoCusto->onExit = [this] { ObjetoCustoExit(); };
    edtEspecieCobranca->onExit = [this] { EspecieCobrancaExit(); };
    edtBanco->onEnter = [this] { BancoEnter(); };
    edtBanco->onExit = [this] { BancoExit(); };
    edtConta->onChange = [this] { ContaChange(); };
    edtConta->onExit = [this] { ContaExit(); };
}

// Builds the document tab with two local helpers, one for plain editors and one for dates. The
// correspondent number, the invoice data, the rebate, the updated value and the day's rates are
// for display only and are made read-only here, before the edit rules of FormShow run.
void TF_Titulo_Receber_Novo_Detalhe::CriaAbaDocumento() {
    TabSheetDocumento = create<ui::TabSheet>("TabSheetDocumento", PageControl1, "Documento");
    data::DataSource* ds = lista_ ? lista_->DS_Titulo_Receber : nullptr;
    ui::TabSheet* p = TabSheetDocumento;
    auto edita = [&](ui::Control* pai, const char* rotulo, const char* nome, const char* campo) {
        if (rotulo) create<ui::Label>(std::string("lbl") + nome, pai, rotulo);
        auto* e = create<ui::DbEdit>(nome, pai);
        if (ds) liga(e, ds, campo);
        return e;
    };
    // Returns the label along with the editor because the emission date needs it later: FormShow
    // switches that caption between "Emissão" and "Movimento". The other dates drop the label.
    auto data = [&](ui::Control* pai, const char* rotulo, const char* nome, const char* campo) {
        ui::Label* l = create<ui::Label>(std::string("lbl") + nome, pai, rotulo);
        auto* e = create<ui::DbDateEdit>(nome, pai);
        if (ds) liga(e, ds, campo);
        return std::make_pair(e, l);
    };
    auto [emissao, lEmissao] = data(p, "Emissão", "dtEmissao", "DATA_EMISSAO");
    dtEmissao = emissao;
    lblEmissao = lEmissao;
    dtVencimentoOriginal = data(p, "Vencimento Original", "dtVencimentoOriginal", "DATA_VENCIMENTO_ORIGINAL").first;
    dtVencimento = data(p, "Vencimento", "dtVencimento", "DATA_VENCIMENTO").first;
    edtValor = edita(p, "Valor", "edtValor", "VALOR");
    edtMulta = edita(p, "Multa", "edtMulta", "MULTA");
    edtMora = edita(p, "Mora Diária", "edtMora", "MORA_DIARIA");
    edtDesconto = edita(p, "Desconto", "edtDesconto", "DESCONTO");
    dtDesconto = data(p, "%  até", "dtDesconto", "DATA_DESCONTO").first;
    edtAbatimento = edita(p, "Abatimento", "edtAbatimento", "ABATIMENTO");
    edtAbatimento->setReadOnly(true);
    lblCifra1 = create<ui::Label>("lblCifra1", p, "");
    edtValorAtualizado = edita(p, "Valor Atualizado", "edtValorAtualizado", "VALOR_ATUALIZADO");
    edtValorAtualizado->setReadOnly(true);
    lblCifra2 = create<ui::Label>("lblCifra2", p, "");
    edtIndice = edita(p, "Moeda", "edtIndice", "CODIGO_INDICE");
    btnIndice = create<ui::Button>("btnCODIGO_INDICE", p, "...");
    btnIndice->setKind(ui::ButtonKind::Speed);
    edtNomeIndice = edita(p, nullptr, "edtNomeIndice", "DESCRICAO_INDICE");
    edtNomeIndice->setReadOnly(true);
    edtNossoNumero = edita(p, "Nº Título Banco", "edtNossoNumero", "NUMERO_TITULO_BANCO");
    edtNossoNumero->setEnabled(false);
    edtNossoNumeroCorrespondente =
        edita(p, "Nº Título Banco Correspondente", "edtNossoNumeroCorrespondente", "NOSSO_NUMERO_BCOCORRESPONDENTE");
    edtNossoNumeroCorrespondente->setReadOnly(true);
    create<ui::Label>("lblObservacao", p, "Observação");
    memObservacao = create<ui::DbMemo>("memObservacao", p);
    if (ds) liga(memObservacao, ds, "OBSERVACAO");
    pnlNotaSaida = create<ui::Panel>("pnlNotaSaida", p);
    edtNotaSaida = edita(pnlNotaSaida, "Nota Saída", "edtNotaSaida", "NOTA_SAIDA");
    edtEspecieNota = edita(pnlNotaSaida, "Espécie", "edtEspecieNota", "ESPECIE_NOTA");
    edtSerieNota = edita(pnlNotaSaida, "Série", "edtSerieNota", "SERIE_NOTA");
    pnlNotaEntrada = create<ui::Panel>("pnlNotaEntrada", p);
    edtNotaEntrada = edita(pnlNotaEntrada, "Nota Entrada", "edtNotaEntrada", "NOTA_ENTRADA");
    edtEspecieEntrada = edita(pnlNotaEntrada, "Espécie", "edtEspecieEntrada", "ESPECIE");
    edtSerieEntrada = edita(pnlNotaEntrada, "Série", "edtSerieEntrada", "SERIE");
    for (ui::DbEdit* e : {edtNotaSaida, edtEspecieNota, edtSerieNota, edtNotaEntrada, edtEspecieEntrada, edtSerieEntrada})
        e->setReadOnly(true);
    data(p, "Data Baixa Perda", "dtBaixaPerda", "DATA_BAIXA_PERDA").first->setReadOnly(true);
    dtFechamentoCambio = data(p, "Fechamento Câmbio", "dtFechamentoCambio", "DATA_FECHAMENTO_CAMBIO").first;
    edtValorFechamentoCambio = edita(p, nullptr, "edtValorFechamentoCambio", "VALOR_FECHAMENTO_CAMBIO");
    pnlCotacaoDia = create<ui::Panel>("pnlCotacaoDia", p);
    edtCotacaoDia = edita(pnlCotacaoDia, "Cotação Dia", "edtCotacaoDia", "COTACAO_DIA");
    edtCotacaoEmissao = edita(pnlCotacaoDia, "Cotação Dia Emissão", "edtCotacaoEmissao", "COTACAO_EMISSAO");
    edtCotacaoDia->setReadOnly(true);
    edtCotacaoEmissao->setReadOnly(true);
    edtDespesas = edita(p, "Despesas", "edtDespesas", "DESPESAS");

    edtIndice->onExit = [this] { IndiceExit(); };
    edtValor->onExit = [this] { ValorExit(); };
    edtDesconto->onEnter = [this] { DescontoEnter(); };
    edtDesconto->onExit = [this] { DescontoExit(); };
    edtValorFechamentoCambio->onExit = [this] { DescontoExit(); };
    dtVencimentoOriginal->onExit = [this] { VencimentoOriginalExit(); };
}

// ---- the list's record

bool TF_Titulo_Receber_Novo_Detalhe::temRegistro() const {
    // False both for a closed query and for an open one without rows. Code that may run while the
    // list shows nothing has to ask this before it reads a field.
    return lista_ && lista_->Q_Titulo_Receber->active() && !lista_->Q_Titulo_Receber->isEmpty();
}
// Dereferences the list without a test, so T() and campo() may be called only when lista_ is set.
// The state helpers around them check it first.
data::Query& TF_Titulo_Receber_Novo_Detalhe::T() const { return *lista_->Q_Titulo_Receber; }
data::Field& TF_Titulo_Receber_Novo_Detalhe::campo(const char* nome) const { return T().fieldByName(nome); }
bool TF_Titulo_Receber_Novo_Detalhe::editando() const {
    return lista_ && (T().state() == data::DatasetState::Edit || T().state() == data::DatasetState::Insert);
}
bool TF_Titulo_Receber_Novo_Detalhe::inserindo() const {
    return lista_ && T().state() == data::DatasetState::Insert;
}
void TF_Titulo_Receber_Novo_Detalhe::editaTitulo() {
    // Does nothing when the record is already in edit or insert, so it can be called at any point
    // without disturbing changes under way, nor does it open a closed query.
    if (T().active() && !editando()) T().edit();
}

// ---- life cycle

void TF_Titulo_Receber_Novo_Detalhe::FormCreate() {
    // Runs once for the window. The base class goes first; then come the choices that depend on
    // settings and tables, and the instalment dialog, which is kept for the life of the window and
    // reused by b_parcelaClick.
    TF_DetailGrid2::FormCreate();
    const bool academico = config("utiliza_academico") == 1;
    std::vector<std::string> legendas, letras;
    for (const ItemOrigem& o : kOrigens) {
        // "Mensalidades" is offered only with the academic setting. Leaving it out changes the
        // positions that follow, so the code looks letters up through indiceOrigem or checks the
        // number of entries.
        if (std::string(o.letra) == "M" && !academico) continue;
        legendas.push_back(o.legenda);
        letras.push_back(o.letra);
    }
    AdrockDBRadioGroup1->setItems(legendas);
    AdrockDBRadioGroup1->values = letras;
    auto indices = abre({"/*PRG #4050*/ SELECT CODIGO_INDICE, DESCRICAO FROM KALDO_FIN.INDICE ORDER BY CODIGO_INDICE"});
    // Two lists filled in step: the user sees the description, and the code at the same index is
    // the value stored.
    std::vector<std::string> descricoes, codigos;
    for (indices->first(); !indices->eof(); indices->next()) {
        codigos.push_back(indices->field(0).asString());
        descricoes.push_back(indices->field(1).asString());
    }
    DBLookupComboBox3->setItems(descricoes);
    DBLookupComboBox3->values = codigos;
    ImpressaoBoletoPelaTelaTituloReceber = false;
    vErroHomologacao = false;
    F_GerarParcelasContasReceber = new TF_GerarParcelasContasReceber(this, *this);
}

// Gives -1 for a letter that is not offered. Comparing a valid index with -1 is never true, so
// callers can use the result without a check.
int TF_Titulo_Receber_Novo_Detalhe::indiceOrigem(const std::string& letra) const {
    for (size_t i = 0; i < AdrockDBRadioGroup1->values.size(); ++i)
        if (AdrockDBRadioGroup1->values[i] == letra) return int(i);
    return -1;
}

// Has to run again whenever the company of the title changes, because the query keeps the row of
// the company it was opened with. Without a record, and outside an insert, the company is bound as
// null and the query finds no row.
void TF_Titulo_Receber_Novo_Detalhe::ReabreParametrosEmpresa() {
    Q_Parametros->close();
    Q_Parametros->paramByName("EMPRESA").setValue(temRegistro() || inserindo() ? campo("CODIGO_EMPRESA").value() : Value());
    Q_Parametros->open();
}

// Opens the parameters on first use and then answers from the open row. A company without
// parameters gives a null value, which callers read as 0 or test on its own.
Value TF_Titulo_Receber_Novo_Detalhe::ParametroFinanceiro(const char* coluna) {
    if (!Q_Parametros->active()) ReabreParametrosEmpresa();
    return Q_Parametros->isEmpty() ? Value() : Q_Parametros->fieldByName(coluna).value();
}

// Order is the point of this method: parameters first, then the title's lists and exit handlers,
// then the general edit rules, and last the exceptions that tighten or loosen them. Moving an
// exception above AplicaRegrasEdicao would let the general rule overwrite it.
void TF_Titulo_Receber_Novo_Detalhe::FormShow() {
    // Without a list or an open title query there is no record to show, so only the boleto tab is
    // prepared and no field is read.
    if (!lista_ || !T().active()) {
        PageControl1->setActivePage(TabSheetBoleto);
        HabilitaBotoesBoletoAutorizacao();
        return;
    }
    PesquisarConta = false;
    mora = multa = 0;
    plano_contas_unificado = config("PLANO_CONTAS_UNIFICADO");
    nUtilizaEmpresaLocal = config("UTILIZA_EMPRESA_LOCAL");
    lblEmpenho->setCaption(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
    ReabreParametrosEmpresa();
    // The caption changes to "Movimento" only when the parameter is filled in and equal to 0. An
    // empty parameter keeps "Emissão", hence the isNull test before the conversion, which would
    // turn null into 0 too.
    lblEmissao->setCaption(!Q_Parametros->isEmpty() && !Q_Parametros->fieldByName("CODIGO_ESPECIE_COBRANCA").isNull() &&
                                   inteiro(Q_Parametros->fieldByName("CODIGO_ESPECIE_COBRANCA").value()) == 0
                               ? "Movimento"
                               : "Emissão");
    FirstTabField = edtLocal;
    // While the window serves boleto printing, the base show and, further down, the focus change
    // are both left out.
    if (!ImpressaoBoletoPelaTelaTituloReceber) TF_DetailGrid2::FormShow();
    MainTable = lista_->Q_Titulo_Receber;
    if (!inserindo() && plano_contas_unificado == 1 && !campo("CODIGO_EMPENHO").isNull())
        verifica_conta_contabil(campo("CODIGO_EMPENHO").asString());
    MostraCorrespondente(!campo("SEQ_CONTA_CORRESPONDENTE").isNull());
    CHAVE = num(campo("CHAVE").value());
    ReabreListasTitulo();
    ReabreHistorico();
    TabSheetObservacoes->setTabVisible(config("codigo_cooperativa") > 0);
    TabSheetLucrosPerdas->setTabVisible(config("controla_lucro_perda") == 1);
    lblCgc->setCaption(texto(U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "CGC", "CODIGO_CLIENTE", "",
                                                   campo("CODIGO_CLIENTE").value())));
    PageControl1->setActivePage(TabSheetDocumento);
    // The exit handlers are called by hand, as if the user had just left these fields, so their
    // dependent controls and values are worked out for the loaded title before the edit rules are
    // applied.
    if (!campo("CODIGO_EMPENHO").isNull()) EmpenhoExit();
    BancoEnter();
    BancoExit();
    EmpresaExit();
    AplicaTravasInstrucao();
    AjustaDataDesconto();
    AplicaRegrasEdicao();
    // A "Diversos" title whose collection kind has type "CO" keeps its bank locked, unless
    // BANCO_CORRESPONDENTE is filled. For example, type "CO" with no such bank disables editor and
    // button; the same title with one filled leaves both enabled. This comes after
    // AplicaRegrasEdicao, which may have enabled the bank.
    if (campo("ORIGEM").asString() == "D" && !campo("ID_ESPECIE_COBRANCA").isNull()) {
        const std::string tipo = texto(U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_COBRANCA", "TIPO", "ID_ESPECIE_COBRANCA", "",
                                                             campo("ID_ESPECIE_COBRANCA").value()));
        const bool fixo = tipo == "CO" && campo("BANCO_CORRESPONDENTE").isNull();
        habilita(edtBanco, !fixo);
        btnBanco->setEnabled(!fixo);
    }
    gerou_parcela = gerou_abatimento_integral = 0;
    // With this billing method the number becomes writable again after the general rules locked
    // it. Either a stored NUMERO_RECNO_DATAFLEX is enough, or an integration date together with
    // origin "F"; a date alone on a "D" title is not. The values come from the table, not from the
    // record on screen.
    if (texto(U_KALDO::ConfigValue("CALCULO_FATURAMENTO")) == "METODO_C") {
        auto g = abre({"/*PRG #4050*/ SELECT NUMERO_RECNO_DATAFLEX, DATA_INTEGRACAO, ORIGEM FROM KALDO_FIN.TITULO_RECEBER",
                       " WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE"},
                      {{"CHAVE", campo("CHAVE").value()}});
        if (!g->isEmpty() && (!g->field(0).isNull() || (!g->field(1).isNull() && g->field(2).asString() == "F"))) {
            edtNumero->setEnabled(true);
            escreve(edtNumero, true);
        }
    }
    if (campo("ORIGEM").asString() == "D") {
        const bool emitente = config("UTILIZA_EMITENTE_TITULO") == 1;
        habilita(edtEmitente, emitente);
        btnEmitente->setEnabled(emitente);
    }
    const bool contaVisivel = config("conta_corrente_titulo_receber") == 1;
    // The row panel is in the list too, so hiding the bank account leaves no empty line in the
    // header.
    for (ui::Control* c : std::initializer_list<ui::Control*>{edtConta, btnConta, edtNomeConta, lblConta, edtConta->parent()})
        c->setVisible(contaVisivel);
    const Value nacional = U_KALDO::ConfigValue("MOEDA_NACIONAL");
    // A title without a currency counts as national. With national currency 1, a title with 2
    // shows the rate panel and the currency signs, while one with 1 or null hides them.
    const bool estrangeira = !campo("CODIGO_INDICE").isNull() && num(campo("CODIGO_INDICE").value()) != num(nacional);
    pnlCotacaoDia->setVisible(estrangeira);
    // Only a currency button that the rules above left enabled is looked at, so this step can lock
    // the currency but never unlock one they locked. On an empty query the && stops before CHAVE
    // is set or the history is asked for.
    if (btnIndice->enabled()) {
        const bool recebido = temRegistro() && (CHAVE = num(campo("CHAVE").value()), temHistorico());
        habilita(edtIndice, !recebido);
        btnIndice->setEnabled(!recebido);
    }
    // A title tied to an advance or refund entry keeps its client. The count is read only in the
    // edit state, since a title being inserted has no such entry to look up.
    if (T().state() == data::DatasetState::Edit &&
        inteiro(valor({"/*PRG #4050*/ SELECT COUNT(*) FROM KALDO_FIN.ADIANTAMENTO_RESARCIMENTO",
                       " WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE"},
                      {{"CHAVE", campo("CHAVE").value()}})) > 0) {
        escreve(edtCliente, false);
        btnCliente->setEnabled(false);
    }
    LembraContaCorrente();
    AjustaItensOrigem();
    // Repeated on purpose: AplicaRegrasEdicao may have re-enabled the discount and the local
    // company button, and this puts the instruction locks back on top.
    AplicaTravasInstrucao();
    if (!ImpressaoBoletoPelaTelaTituloReceber) FocaPrimeiroCampo();
    setChave(num(campo("CHAVE").value()));
    lblCifra1->setCaption(texto(campo("CIFRA_MOEDA_NACIONAL").value()));
    lblCifra2->setCaption(texto(campo("CIFRA_MOEDA_NACIONAL").value()));
    lblCifra1->setVisible(estrangeira);
    lblCifra2->setVisible(estrangeira);
    Q_ParametrosVenda->close();
    Q_ParametrosVenda->paramByName("EMPRESA").setValue(campo("CODIGO_EMPRESA").value());
    Q_ParametrosVenda->open();
    // Null and 0 both mean no packing list here. With one, the origin, client, company and local
    // company are fixed, whatever the rules above allowed.
    if (num(campo("SEQUENCIAL_ROMANEIO").value()) != 0) {
        AdrockDBRadioGroup1->setEnabled(false);
        for (ui::Control* c : std::initializer_list<ui::Control*>{edtCliente, btnCliente, edtLocal, btnLocal, edtEmpresa,
                                                                  btnEmpresa})
            habilita(c, false);
    }
    // The list has the last word on the emission date: its answer replaces both the enabled state
    // and the read-only flag that the general rules set.
    const bool emissao = lista_->habilitarDataEmissao(T());
    dtEmissao->setEnabled(emissao);
    escreve(dtEmissao, emissao);
    AtualizaPainelAprovacao();
    // A manual "Diversos" title that is not in situation "P" has entered the approval process, so
    // its document fields are locked again. This must stay last, or a later step could reopen
    // them.
    if (inteiro(campo("MANUAL").value()) == 1 && campo("ORIGEM").asString() == "D" &&
        campo("SITUACAO_APROVACAO").asString() != "P")
        HabilitaEdicaoTitulo(false);
    else
        HabilitaBotoesBoletoAutorizacao();
}

void TF_Titulo_Receber_Novo_Detalhe::FormActivate() {
    TF_DetailGrid2::FormActivate();
    pnlNotaEntrada->setVisible(temRegistro() && !campo("NOTA_ENTRADA").isNull());
}

// The base class handles the question about unsaved data. Return mode and semPergunta_ skip it,
// and the flag is cleared at once so that it covers a single close. When the close is refused, the
// action is None and the list is left untouched.
void TF_Titulo_Receber_Novo_Detalhe::FormClose(ui::CloseAction& action) {
    if (!ModoDevolucao && !semPergunta_) TF_DetailGrid2::FormClose(action);
    semPergunta_ = false;
    if (action == ui::CloseAction::None || !lista_) return;
    if (gerou_abatimento_integral == 1) lista_->B_Pesquisa->click();
    // b_parcelaClick reopened the list's query on a single title, so after instalments the list
    // gets its filters back and the search field is filled with numero.
    if (gerou_parcela == 1) {
        lista_->RestauraFiltros();
        lista_->Word_Search->setText(numero);
    }
    lista_->id_adiantamento_fornecedor = 0;
    for (ui::Label* l : {lblLiquidado, lblLiquidadoE1, lblLiquidadoE2}) l->setCaption("Liquidado");
    lblMoedaNacional->setCaption("Moeda Nacional");
}

void TF_Titulo_Receber_Novo_Detalhe::FocaPrimeiroCampo() {
    if (FirstTabField && FirstTabField->enabled() && FirstTabField->canFocus()) FirstTabField->setFocus();
}

// ---- edit rules

void TF_Titulo_Receber_Novo_Detalhe::HabilitaEdicaoTitulo(bool habilitaTudo) {
    // The general switch for the document fields. True makes them writable; false locks most of
    // them by read-only, with the currency disabled, and still lets the bank be changed. Callers
    // put narrower rules on top, so calling this again later wipes out the locks they added.
    const bool replica = config("utiliza_replicacao_dados") == 1;
    const std::initializer_list<ui::Control*> documento{edtNumero, edtAgente,  edtCliente, edtEmpenho,
                                                        edtObjetoCusto, edtIndice, edtValor,  edtMora,
                                                        edtEspecieCobranca, dtEmissao, dtVencimentoOriginal,
                                                        dtVencimento};
    const std::initializer_list<ui::Button*> botoes{btnEspecieCobranca, btnAgente, btnCliente, btnEmpenho, btnIndice,
                                                    btnObjetoCusto};
    if (habilitaTudo) {
        for (ui::Control* c : documento) {
            c->setEnabled(true);
            escreve(c, true);
        }
        for (ui::Control* c : std::initializer_list<ui::Control*>{edtEspecie, edtBanco, edtMulta, edtDesconto, edtDespesas,
                                                                  edtEmpresa}) {
            c->setEnabled(true);
            escreve(c, true);
        }
        for (ui::Button* b : botoes) b->setEnabled(true);
        for (ui::Button* b : {btnEspecie, btnBanco, btnEmpresa, btnLocal, btnEmitente}) b->setEnabled(true);
        return;
    }
    for (ui::Control* c : std::initializer_list<ui::Control*>{edtNumero, edtAgente, edtCliente, edtEmpenho, edtObjetoCusto,
                                                              dtEmissao, dtVencimentoOriginal, dtVencimento})
        escreve(c, false);
    escreve(edtBanco, true);
    habilita(edtIndice, false);
    for (ui::Button* b : {btnAgente, btnCliente, btnEmpenho, btnIndice, btnObjetoCusto}) b->setEnabled(false);
    // With data replication in use the company must not be changed on an existing title.
    // AplicaRegrasEdicao applies the same limit after it has opened the fields.
    escreve(edtEmpresa, !replica);
    btnEmpresa->setEnabled(!replica);
    // The value of a locked title stays writable only when the list is working for an outgoing
    // invoice.
    escreve(edtValor, lista_ && lista_->ServeNotaSaida());
    // Only a parameter that is filled in and equal to 0 enters this block. Otherwise daily
    // interest and collection kind keep the state they had before the call.
    const Value parametro = ParametroFinanceiro("CODIGO_ESPECIE_COBRANCA");
    if (!parametro.isNull() && inteiro(parametro) == 0) {
        // A billed title counts as integrated when both the integration date and
        // NUMERO_RECNO_DATAFLEX are filled. It then gets back the client and the agent, locked a
        // few lines above, together with their search buttons.
        const bool integrado = temRegistro() && campo("ORIGEM").asString() == "F" && !campo("DATA_INTEGRACAO").isNull() &&
                               !campo("NUMERO_RECNO_DATAFLEX").isNull();
        for (ui::Control* c : std::initializer_list<ui::Control*>{edtMora, edtEspecieCobranca}) escreve(c, integrado);
        btnEspecieCobranca->setEnabled(integrado);
        if (integrado) {
            escreve(edtCliente, true);
            escreve(edtAgente, true);
            btnCliente->setEnabled(true);
            btnAgente->setEnabled(true);
        }
    }
}

// Picks the edit rule from the record state and the origin: a new title is open, "F" and "M" are
// locked, "P" is open except for the client, and the others depend on the user's right to alter
// titles. The fields are opened first and then narrowed, so the locks must follow
// HabilitaEdicaoTitulo(true).
void TF_Titulo_Receber_Novo_Detalhe::AplicaRegrasEdicao() {
    if (inserindo()) return HabilitaEdicaoTitulo(true);
    const std::string origem = campo("ORIGEM").asString();
    if (origem == "F" || origem == "M") return HabilitaEdicaoTitulo(false);
    bool pode = true;
    if (origem != "P") {
        // MAX returns a row even when the user has no employee record; its value is then null,
        // which reads as an empty text and not as "1". An unknown user therefore cannot alter the
        // title.
        Value altera = valor({"/*PRG #4050*/ SELECT MAX(ALTERAR_TITULO) FROM KALDO_RH.FUNCIONARIO WHERE USERNAME = :U"},
                             {{"U", Value(rtl::trim(U_KALDO::UsuarioAtual()))}});
        pode = texto(altera) == "1";
    }
    HabilitaEdicaoTitulo(true);
    if (!pode) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{edtNumero, edtAgente, edtCliente, edtEmpenho,
                                                                  edtObjetoCusto, edtIndice, edtValor, edtMora,
                                                                  edtEspecieCobranca, dtEmissao, dtVencimentoOriginal,
                                                                  dtVencimento})
            escreve(c, false);
        for (ui::Button* b : {btnEspecieCobranca, btnAgente, btnCliente, btnEmpenho, btnIndice, btnObjetoCusto})
            b->setEnabled(false);
    } else if (origem == "P") {
        escreve(edtCliente, false);
        btnCliente->setEnabled(false);
    }
    const bool replica = config("utiliza_replicacao_dados") == 1;
    escreve(edtEmpresa, !replica);
    btnEmpresa->setEnabled(!replica);
}

// Tells whether the title has an instruction that modifies the given field, by the letter in
// CAMPO_MODIFICACAO. The letter is turned to upper case, so "t" and "T" ask the same. Without a
// record the answer is false, which leaves a title not yet stored unlocked.
bool TF_Titulo_Receber_Novo_Detalhe::PossuiInstrucaoCampo(const std::string& letra) {
    if (!temRegistro()) return false;
    Value n = valor({"/*PRG #4050*/ SELECT COUNT(*) FROM KALDO_FIN.INSTRUCAO_TITULO IT",
                     "  JOIN KALDO_FIN.INSTRUCAO_COBRANCA IC ON IC.CODIGO_INSTRUCAO_COBRANCA = IT.CODIGO_INSTRUCAO_COBRANCA",
                     " WHERE IT.SEQUENCIAL_TITULO_RECEBER = :CHAVE AND IC.CAMPO_MODIFICACAO = :CAMPO"},
                    {{"CHAVE", campo("CHAVE").value()}, {"CAMPO", Value(rtl::upper(letra))}});
    return inteiro(n) > 0;
}

void TF_Titulo_Receber_Novo_Detalhe::HabilitaEmpresaLocal(bool pode) {
    habilita(edtLocal, pode);
    btnLocal->setEnabled(pode);
}

void TF_Titulo_Receber_Novo_Detalhe::HabilitaDesconto(bool pode) {
    habilita(edtDesconto, pode);
    habilita(dtDesconto, pode);
}

// The instructions that change the discount ("T") or the local company ("L") lock them.
void TF_Titulo_Receber_Novo_Detalhe::AplicaTravasInstrucao() {
    // Sets both states outright, enabling as well as disabling. A title with a "T" instruction and
    // no "L" one gets the discount locked and the local company open.
    HabilitaDesconto(!PossuiInstrucaoCampo("T"));
    HabilitaEmpresaLocal(!PossuiInstrucaoCampo("L"));
}

// Leaves only "Diversos" and "Previsões" selectable, and only while a title that did not come from
// billing is being inserted. In any other state no entry can be chosen, so the origin of a stored
// title is fixed.
void TF_Titulo_Receber_Novo_Detalhe::AjustaItensOrigem() {
    if (!lista_ || !T().active()) return;
    const bool novoManual = inserindo() && campo("ORIGEM").asString() != "F";
    for (int i = 0; i < int(AdrockDBRadioGroup1->items().size()); ++i)
        AdrockDBRadioGroup1->setItemEnabled(i, novoManual && (i == indiceOrigem("D") || i == indiceOrigem("P")));
}

// A row that enters edit: entries three to six never apply to it, and a billed row while the
// window shows loses the first two too (and the seventh with the academic origin).
void TF_Titulo_Receber_Novo_Detalhe::AjustaItensOrigemEdicao() {
    // Worked on positions: with seven entries a visible billed title loses 0, 1 and 6, and the
    // loop below takes 2 to 5, so nothing remains. With six entries index 6 does not exist and "O"
    // at 5 falls to the loop.
    if (!lista_ || !T().active()) return;
    const int n = int(AdrockDBRadioGroup1->items().size());
    if (visible() && campo("ORIGEM").asString() == "F")
        for (int i : {0, 1, 6})
            if (i < n && (i < 6 || n == 7)) AdrockDBRadioGroup1->setItemEnabled(i, false);
    for (int i = 2; i <= 5 && i < n; ++i) AdrockDBRadioGroup1->setItemEnabled(i, false);
}

void TF_Titulo_Receber_Novo_Detalhe::TravaDataEmissao() { escreve(dtEmissao, false); }

void TF_Titulo_Receber_Novo_Detalhe::TravaEmpresa() {
    escreve(edtEmpresa, false);
    btnEmpresa->setEnabled(false);
}

// Stores the bank and account that ValidaContaCorrente compares against. It has to be called
// whenever the current pair is accepted, or the next check would treat the pair as changed.
void TF_Titulo_Receber_Novo_Detalhe::LembraContaCorrente() {
    if (!lista_ || !T().active()) return;
    old_banco = num(campo("CODIGO_BANCO").value());
    old_conta = num(campo("SEQUENCIAL_CONTA_CORRENTE").value());
}

void TF_Titulo_Receber_Novo_Detalhe::MostraCorrespondente(bool mostra) { pnlCorrespondente->setVisible(mostra); }

// Reacts to a new origin by opening the client, empenho and bank and adjusting the issuer. It
// reads the letter from the radio group, and an index outside the list gives an empty letter,
// which no special case matches.
void TF_Titulo_Receber_Novo_Detalhe::AdrockDBRadioGroup1Change() {
    AtualizaPainelAprovacao();
    const int i = AdrockDBRadioGroup1->itemIndex();
    const std::string letra = i >= 0 && i < int(AdrockDBRadioGroup1->values.size()) ? AdrockDBRadioGroup1->values[size_t(i)] : "";
    habilita(edtCliente, true);
    btnCliente->setEnabled(true);
    habilita(edtEmpenho, true);
    btnEmpenho->setEnabled(true);
    lblDocumentoOrigem->setVisible(letra == "F");
    // A forecast has no client, so a previous choice is dropped. The editing test matters because
    // the handler can also run while the record is only being browsed, when a field may not be
    // changed.
    if (letra == "P" && editando()) campo("CODIGO_CLIENTE").clear();
    const bool emitente = letra == "F" || letra == "P" || config("UTILIZA_EMITENTE_TITULO") == 1;
    habilita(edtEmitente, emitente);
    btnEmitente->setEnabled(emitente);
    habilita(edtBanco, true);
    btnBanco->setVisible(true);
    btnBanco->setEnabled(true);
    // The account follows the bank: it copies the bank editor's enabled state and colour, so the
    // bank must be set before these lines.
    edtConta->setEnabled(edtBanco->enabled());
    edtConta->setColor(edtBanco->color());
    btnConta->setEnabled(edtConta->enabled());
}

// ---- approval of manual titles

void TF_Titulo_Receber_Novo_Detalhe::AtualizaPainelAprovacao() {
    // Shows the approval button and panel only when the company requires approval of manual titles
    // and this one is manual with origin "D". While the window is hidden or has no record nothing
    // changes. The texts and colours come from receber::Aprovacao, and the button caption is also
    // read back by the click handler.
    if (!visible() || !temRegistro()) return;
    const bool aprova = inteiro(ParametroFinanceiro("OBRIG_APROV_RECEBER_MANUAIS")) == 1 &&
                        inteiro(campo("MANUAL").value()) == 1 && campo("ORIGEM").asString() == "D";
    B_EnviarAprovacao->setVisible(aprova);
    pnlSituacaoAprovacao->setVisible(aprova);
    if (!aprova) return;
    const receber::PainelAprovacao p = receber::Aprovacao(campo("SITUACAO_APROVACAO").asString());
    B_EnviarAprovacao->setCaption(p.botao);
    B_EnviarAprovacao->setHint(p.dica);
    pnlSituacaoAprovacao->setColor(p.fundo);
    lblSituacaoAprovacao->setFontColor(p.fonte);
    lblAprovacao->setCaption(p.rotulo);
}

void TF_Titulo_Receber_Novo_Detalhe::B_EnviarAprovacaoClick() {
    // A pending change is saved first, so that the approval works on the stored title; an
    // unchanged record skips the save. In return mode nothing is saved here. The record is then
    // put back into edit, because the fields are written further down.
    if (editando()) {
        if (!ModoDevolucao && U_KALDO::RegistroAlterado(&T())) TF_DetailGrid2::Grava();
        editaTitulo();
    }
    // A settled title can no longer change its approval, and one in situation "N" is waiting for a
    // decision. Both are refused before the user is asked anything.
    if (!campo("DATA_BAIXA").isNull()) erro("Operação não permitida! O Título já foi baixado.");
    const std::string situacao = campo("SITUACAO_APROVACAO").asString();
    if (situacao == "N")
        erro("Existem Solicitações Pendentes de Aprovação para este Título! Aguarde passar pelo processo de Aprovação "
             "para Reabrir e realizar novas alterações!.");
    // The direction is taken from the caption on the button, so this text must stay identical to
    // the one receber::Aprovacao supplies. Any other caption means going back to "P".
    const bool envia = B_EnviarAprovacao->caption() == "Enviar Aprovação";
    const std::string pergunta = situacao == "A" ? "Título a Receber já Aprovado! Deseja Deseja remover a aprovação?"
                                                 : std::string("Deseja ") +
                                                       (envia ? "Enviar para Aprovação" : "Retornar para Edição") +
                                                       " o Título à Receber?";
    if (ui::messageDlg(pergunta, ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    try {
        const std::string nova = envia ? "N" : "P";
        // The situation and the COMMIT are in one block, so the change is permanent before the
        // report is made. The earlier approver and date are cleared in both directions: a title
        // sent again starts without them.
        U_KALDO::detail::executa({"/*PRG #4050*/ BEGIN",
                                  "  UPDATE KALDO_FIN.TITULO_RECEBER SET SITUACAO_APROVACAO = :SITUACAO,",
                                  "         DATA_APROVACAO = NULL, USUARIO_APROVACAO = NULL",
                                  "   WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE;",
                                  "  COMMIT;",
                                  "END;"},
                                 {{"SITUACAO", Value(nova)}, {"CHAVE", campo("CHAVE").value()}});
        // Sending for approval also keeps a PDF of the title as it stands now, with the updated
        // value worked out for the server's current day. Going back to editing makes no report.
        if (envia) lista_->GeraRelatorio(num(campo("CHAVE").value()), U_KALDO::ServerDateTime().dateOnly(), 1);
        // The update went past the record, so its fields are set by hand to match. The panel is
        // refreshed afterwards because it picks its caption and colours from SITUACAO_APROVACAO.
        editaTitulo();
        campo("SITUACAO_APROVACAO").setString(nova);
        campo("DESCRICAO_SITUACAO_APROVACAO").setString(envia ? "Aguardando Aprovação" : "Pendente");
        campo("USUARIO_APROVA").clear();
        campo("DATA_APROVA").clear();
        campo("SITUACAO_APROVA").setString(nova);
        AtualizaPainelAprovacao();
        if (envia) HabilitaEdicaoTitulo(false);
        else AplicaRegrasEdicao();
    } catch (const rtl::Abort&) {
        // Abort means the user has already been told, so it passes on unchanged. Standing before
        // the general handler keeps it from being wrapped in a second message.
        throw;
    } catch (const std::exception& e) {
        erro(std::string("Falha ao enviar o Título à Receber para Aprovação. Erro: ") + e.what());
    }
}

// ---- save, new, exit

void TF_Titulo_Receber_Novo_Detalhe::B_GravaClick() {
    // Runs the pending exit logic before anything is stored, so that values worked out on leaving
    // a field take part in the save, and then stores the observations.
    ExecutaOnExit();
    GravaObservacoes();
    // Return mode leaves out the base class save: the row is posted if needed and its updates
    // applied, but commitUpdates is not called here. The close that follows asks nothing.
    if (ModoDevolucao) {
        if (editando()) T().post();
        T().applyUpdates();
        semPergunta_ = true;
        close();
        return;
    }
    Q_Observacao->commitUpdates();
    // An exception thrown by the save skips the close, so the window stays open with what the user
    // typed.
    TF_DetailGrid2::Grava();
    close();
    AplicaTravasInstrucao();
}

// Lets the base class start the new record and then clears what belonged to the previous title:
// its tax number, the interest and fine values and the advance id held by the list. The company
// needs both habilita and escreve, since a former title may have left it disabled, read-only or
// both.
void TF_Titulo_Receber_Novo_Detalhe::B_NovoClick() {
    TF_DetailGrid2::B_NovoClick();
    lblCgc->setCaption("");
    b_parcela->setEnabled(true);
    mora = multa = 0;
    habilita(edtEmpresa, true);
    escreve(edtEmpresa, true);
    btnEmpresa->setEnabled(true);
    if (lista_) lista_->id_adiantamento_fornecedor = 0;
}

void TF_Titulo_Receber_Novo_Detalhe::B_SairClick() {
    if (ModoDevolucao) semPergunta_ = true;
    close();
}

// ---- instalments

void TF_Titulo_Receber_Novo_Detalhe::b_parcelaClick() {
    // An empty value stops here, before the save and before the dialog opens. Otherwise the title
    // is stored first, so the dialog starts from data already in the table.
    if (rtl::trim(edtValor->text()).empty()) {
        ui::messageDlg("Valor deve ser digitado !", ui::MsgType::Error, ui::Buttons_OK);
        if (edtValor->canFocus()) edtValor->setFocus();
        return;
    }
    if (editando()) TF_DetailGrid2::Grava();
    TF_GerarParcelasContasReceber& d = *F_GerarParcelasContasReceber;
    d.Label3->setCaption(campo("DATA_VENCIMENTO_ORIGINAL").isNull()
                             ? std::string()
                             : rtl::dateToStr(campo("DATA_VENCIMENTO_ORIGINAL").asDateTime()));
    d.Label7->setCaption(rtl::formatFloat("##,###,##0.00", num(campo("VALOR").value())));
    // The dialog object is reused, so its inputs and labels are reset before each opening;
    // otherwise the previous run would still show.
    d.Edit1->setText("1");
    for (ui::Label* l : {d.Label5, d.Label8, d.Label6}) l->setVisible(false);
    d.AdrockRadioGroup1->setItemIndex(1);
    d.showModal();
    // A key reported by the dialog wins over the current one: with title 100 open and
    // v_new_sequencial 250 the window continues on 250, and with 0 it stays on 100. It must be
    // read before the query is closed, because the current key comes from the open row.
    const double chave = d.v_new_sequencial != 0 ? d.v_new_sequencial : num(campo("CHAVE").value());
    data::Query& q = T();
    q.close();
    // Reopens the list's own query on this one title. The three state filters are all set to "S"
    // so that an open, settled or overdue title is found alike.
    q.paramByName("EMPRESA").setValue(Value(0));
    q.paramByName("CHAVE").setValue(Value(chave));
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.paramByName(p).setValue(Value(std::string("S")));
    q.open();
    q.edit();
    PageControl1->setActivePage(TabSheetDocumento);
    if (dtVencimentoOriginal->canFocus()) dtVencimentoOriginal->setFocus();
    // Tells FormClose that the list's query no longer holds the user's search and that the filters
    // must be restored.
    gerou_parcela = 1;
}

// ---- re-reading the title

void TF_Titulo_Receber_Novo_Detalhe::AtualizaTituloReceber() {
    // Copies the title's current database values into the record on screen without writing the
    // title back. Setting the fields marks the row as changed, so an ordinary applyUpdates would
    // run the title's update; a stand-alone statement takes its place while the change is flushed.
    data::UpdateSql& upd = *lista_->Upd_Titulo_Receber;
    const data::Strings modifica = upd.modifySql;
    // Puts the real update statement back on every way out, including the early return and an
    // exception, and leaves the record in edit. The catch is needed because an exception leaving a
    // destructor would end the program. It refers to modifica, which is declared earlier and so
    // outlives it.
    struct Volta {
        TF_Titulo_Receber_Novo_Detalhe* w;
        data::UpdateSql& u;
        const data::Strings& m;
        ~Volta() {
            u.modifySql = m;
            try {
                w->editaTitulo();
            } catch (...) {
            }
        }
    } volta{this, upd, modifica};
    auto t = abre({"/*PRG #4050*/ SELECT T.*, B.NOME NOME_BANCO, C.NUMERO_CONTA, C.NOME NOME_CONTA_CORRENTE,",
                   "       BC.NOME NOME_BANCO_CORRESPONDENTE, CR.NUMERO_CONTA NUMERO_CONTA_CORRES, CR.NOME NOME_CONTA_CORRES,",
                   "       E.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,",
                   "       KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE))",
                   "         VALOR_ATUALIZADO",
                   "  FROM KALDO_FIN.TITULO_RECEBER T",
                   "  LEFT JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO",
                   "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE",
                   "  LEFT JOIN KALDO_FIN.BANCO BC ON BC.CODIGO_BANCO = T.BANCO_CORRESPONDENTE",
                   "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE CR ON CR.SEQUENCIAL_CONTA_CORRENTE = T.SEQ_CONTA_CORRESPONDENTE",
                   "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA",
                   " WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE"},
                  {{"CHAVE", campo("CHAVE").value()}});
    if (t->isEmpty()) return;
    // Clears the rows under key 43 first, so that the single row inserted by the substitute
    // statement does not meet one left by an earlier run.
    U_KALDO::LimpaClausulaIn(43);
    editaTitulo();
    upd.modifySql = {"INSERT INTO kaldo.clausula_in(chave, numero) VALUES (43,1)"};
    // Matches columns to fields by name. Columns of TITULO_RECEBER that the list's record does not
    // carry are skipped, so the two queries need not have the same shape.
    for (int i = 0; i < t->fieldCount(); ++i)
        if (data::Field* f = T().findField(t->field(i).fieldName())) f->setValue(t->field(i).value());
    T().applyUpdates();
    // Drops the change marks, so that a later save does not see the copied values as pending
    // edits.
    T().commitUpdates();
}

// ---- bank account of the title

void TF_Titulo_Receber_Novo_Detalhe::ValidaContaCorrente() {
    // Checks the chosen bank account and, when the bank works through a correspondent, swaps the
    // correspondent into the title. Settled titles, a blank account number and an unchanged pair
    // leave early; each accepted way out calls LembraContaCorrente, while a refusal keeps the old
    // pair so that the next attempt is checked again.
    new_banco = num(campo("CODIGO_BANCO").value());
    new_conta = num(campo("SEQUENCIAL_CONTA_CORRENTE").value());
    if (!campo("DATA_BAIXA").isNull()) {
        LembraContaCorrente();
        return;
    }
    // No account number means no account at all, so the key, the names and the correspondent
    // fields are cleared together; a leftover key would still tie the title to the old account.
    if (rtl::trim(campo("NUMERO_CONTA").asString()).empty()) {
        for (const char* c : {"SEQUENCIAL_CONTA_CORRENTE", "NOME_CONTA_CORRENTE", "NOME_BANCO_CORRESPONDENTE",
                              "NOME_CONTA_CORRES", "SEQ_CONTA_CORRESPONDENTE", "BANCO_CORRESPONDENTE", "NUMERO_CONTA_CORRES"})
            campo(c).clear();
        LembraContaCorrente();
        return;
    }
    // Compared by key, with null as 0. If bank 1 and account 10 were remembered and are still
    // there, no query runs. This also protects a pair already swapped for the correspondent from
    // being swapped a second time.
    if (new_conta == old_conta && new_banco == old_banco) {
        LembraContaCorrente();
        return;
    }
    // Shows the reason, removes the account but keeps the bank, returns the focus and throws
    // Abort. The code after a call can therefore count on the check having passed.
    auto recusa = [&](const char* texto) {
        PesquisarConta = true;
        ui::messageDlg(texto, ui::MsgType::Error, ui::Buttons_OK);
        campo("SEQUENCIAL_CONTA_CORRENTE").clear();
        campo("NOME_CONTA_CORRENTE").clear();
        if (edtConta->canFocus()) edtConta->setFocus();
        throw rtl::Abort();
    };
    // The bank is reached through the branch, so an account of another bank gives no row and is
    // refused just like one that does not exist. The correspondent's joins are outer joins, since
    // many accounts have none.
    auto c = abre({"/*PRG #4050*/ SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NOME, C.CODIGO_EMPRESA, C.SEQ_CONTA_CORRESPONDENTE,",
                   "       NVL(B.BANCO_CORRESPONDENTE, 0) BANCO_CORRESPONDENTE, CR.NUMERO_CONTA NUMERO_CORRESPONDENTE,",
                   "       AR.CODIGO_BANCO BANCO_DA_CORRESPONDENTE",
                   "  FROM KALDO_FIN.CONTA_CORRENTE C",
                   "  JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
                   "  JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO",
                   "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE CR ON CR.SEQUENCIAL_CONTA_CORRENTE = C.SEQ_CONTA_CORRESPONDENTE",
                   "  LEFT JOIN KALDO_FIN.AGENCIA AR ON AR.SEQUENCIAL_AGENCIA = CR.SEQUENCIAL_AGENCIA",
                   " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND A.CODIGO_BANCO = :BANCO"},
                  {{"CONTA", campo("SEQUENCIAL_CONTA_CORRENTE").value()}, {"BANCO", campo("CODIGO_BANCO").value()}});
    if (c->isEmpty()) recusa("Conta corrente inválida ou não pertence ao banco informado!");
    // Asked only when local companies are in use: the account must then belong to the title's
    // local company. Null counts as 0 on both sides.
    if (nUtilizaEmpresaLocal == 1 && num(c->fieldByName("CODIGO_EMPRESA").value()) !=
                                         num(campo("CODIGO_EMPRESA_LOCAL").value()))
        recusa("A Conta Corrente informada pertence a outra empresa. Por favor verifique!");
    campo("NOME_CONTA_CORRENTE").setValue(c->fieldByName("NOME").value());
    const Value correspondente = c->fieldByName("SEQ_CONTA_CORRESPONDENTE").value();
    // Both conditions are needed for the swap: the bank flagged with 1 and a correspondent account
    // set. Otherwise the chosen account stays, and correspondent data from an earlier choice is
    // removed.
    if (inteiro(c->fieldByName("BANCO_CORRESPONDENTE").value()) != 1 || num(correspondente) == 0) {
        campo("SEQUENCIAL_CONTA_CORRENTE").setValue(c->fieldByName("SEQUENCIAL_CONTA_CORRENTE").value());
        campo("SEQ_CONTA_CORRESPONDENTE").clear();
        campo("BANCO_CORRESPONDENTE").clear();
    } else {
        // the title is charged by the correspondent; the chosen bank and account stay as such
        const Value bancoEscolhido = campo("CODIGO_BANCO").value();
        // The chosen values are kept in locals before the fields are overwritten, because the
        // lines below replace CODIGO_BANCO and NUMERO_CONTA and still need the old ones.
        const Value numeroEscolhido = campo("NUMERO_CONTA").value();
        const Value contaEscolhida = c->fieldByName("SEQUENCIAL_CONTA_CORRENTE").value();
        const Value numeroCorrespondente = c->fieldByName("NUMERO_CORRESPONDENTE").value();
        auto nomeConta = [](const Value& n) {
            return U_KALDO::RetornaCampo("KALDO_FIN.CONTA_CORRENTE", "NOME", "NUMERO_CONTA", "", n);
        };
        // After the swap the main fields hold the correspondent, and the fields named after the
        // correspondent hold the user's choice. With bank 10 chosen and a correspondent account in
        // bank 20, CODIGO_BANCO becomes 20 and BANCO_CORRESPONDENTE 10.
        campo("SEQUENCIAL_CONTA_CORRENTE").setValue(correspondente);
        campo("CODIGO_BANCO").setValue(c->fieldByName("BANCO_DA_CORRESPONDENTE").value());
        campo("NUMERO_CONTA").setValue(numeroCorrespondente);
        campo("NOME_CONTA_CORRENTE").setValue(nomeConta(numeroCorrespondente));
        campo("NOME_BANCO_CORRESPONDENTE")
            .setValue(U_KALDO::RetornaCampo("KALDO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", bancoEscolhido));
        campo("NOME_CONTA_CORRES").setValue(nomeConta(numeroEscolhido));
        campo("SEQ_CONTA_CORRESPONDENTE").setValue(contaEscolhida);
        campo("BANCO_CORRESPONDENTE").setValue(bancoEscolhido);
        campo("NUMERO_CONTA_CORRES").setValue(numeroEscolhido);
    }
    // Remembers the pair as it stands after a swap, not the one the user typed, so checking the
    // same record again finds it unchanged.
    LembraContaCorrente();
}
