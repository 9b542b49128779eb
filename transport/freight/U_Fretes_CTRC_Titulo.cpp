/*
 * Collects the data for the titles that a freight bill generates and hands them to the list that
 * opened the window. Each code field has an exit that looks up its description and a search button
 * that ends in the same exit. On show, company parameters give the defaults, the cargo nature
 * replaces and locks some of them, and the settings and the payer decide which groups appear. With
 * the unified chart of accounts, an account also governs the cost object of its side, through one
 * query that both sides share. The list's members change only when OK copies the fields into them.
 */
#include "transport/freight/U_Fretes_CTRC_Titulo.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "transport/freight/U_Fretes_CTRC.h"

using data::Value;
using ui::MsgType;
using U_KALDO::detail::valor;

// Controls come first, because the search buttons are then fetched by the names that edita gave
// them. The call to created() stays last, when the queries exist and the handlers are in place.
TF_Fretes_CTRC_Titulo::TF_Fretes_CTRC_Titulo(TF_Fretes_CTRC* lista) : TFilter(lista), Lista(lista) {
    setCaption("Informações para o Título");
    // Builds a code field with its title, its search button and a description label, which goes
    // back through rotulo. The button's name replaces the first three letters of the field's name:
    // edtContaPagar gives btnContaPagar. A field with a prefix of another length would get a
    // button that the lookups by name further down do not find.
    auto edita = [this](const char* nome, ui::Control* pai, const char* titulo, ui::Label*& rotulo) {
        create<ui::Label>(std::string("lbl_") + nome, pai, titulo);
        auto* e = create<ui::Edit>(nome, pai);
        auto* b = create<ui::Button>(std::string("btn") + (nome + 3), pai, "");
        b->glyph = ui::glyph::Localizar;
        // F3 respects the button's state, so a field that libera has fixed, or whose search
        // verifica_conta_contabil has switched off, cannot open its search from the keyboard.
        e->onKeyDown = [b](int& k, ui::ShiftState) {
            if (k == ui::key::F3 && b->enabled()) b->click();
        };
        rotulo = create<ui::Label>(std::string("lblDesc_") + nome, pai);
        return e;
    };
    gbPagar = create<ui::GroupBox>("gbPagar", this, "Título a Pagar");
    gbPagar->setAlign(ui::Align::Top);
    edtObjetoCusto = edita("edtObjetoCusto", gbPagar, "Objeto de Custo", lblObjetoCusto);
    create<ui::Label>("lblObservacao", gbPagar, "Observação");
    memObservacao = create<ui::Memo>("memObservacao", gbPagar);
    memObservacao->setMaxLength(1024);
    lblVencimentoPagar = create<ui::Label>("lblVencimentoPagar", gbPagar, "Vencimento");
    dtVencimentoPagar = create<ui::DateEdit>("dtVencimentoPagar", gbPagar);
    edtContaPagar = edita("edtContaPagar", gbPagar, "Conta Contábil", lblContaPagar);
    gbReceber = create<ui::GroupBox>("gbReceber", this, "Título a Receber");
    gbReceber->setAlign(ui::Align::Client);
    edtObjetoCustoReceber = edita("edtObjetoCustoReceber", gbReceber, "Objeto de Custo", lblObjetoCustoReceber);
    edtEspecieCobranca = edita("edtEspecieCobranca", gbReceber, "Espécie Cobrança", lblEspecieCobranca);
    create<ui::Label>("lblVencimentoReceber", gbReceber, "Vencimento");
    dtVencimentoReceber = create<ui::DateEdit>("dtVencimentoReceber", gbReceber);
    create<ui::Label>("lblObservacaoReceber", gbReceber, "Observação");
    memObservacaoReceber = create<ui::Memo>("memObservacaoReceber", gbReceber);
    memObservacaoReceber->setMaxLength(1024);
    edtContaReceber = edita("edtContaReceber", gbReceber, "Conta Contábil", lblContaReceber);
    // The helper keeps no pointer to the title label, so it is found by its built name, "lbl_"
    // plus "edtContaReceber". FormShow needs it to change the title with the chart in use.
    lblTituloContaReceber = dynamic_cast<ui::Label*>(findComponent("lbl_edtContaReceber"));
    auto botao = [this](const char* nome) { return dynamic_cast<ui::Button*>(findComponent(nome)); };
    btnObjetoCusto = botao("btnObjetoCusto");
    btnContaPagar = botao("btnContaPagar");
    btnObjetoCustoReceber = botao("btnObjetoCustoReceber");
    btnEspecieCobranca = botao("btnEspecieCobranca");
    btnContaReceber = botao("btnContaReceber");

    // The two EMPENHO_RECEBER columns are alternatives: FormShow takes one of them by the region
    // of the sender's state.
    Q_Parametro_Receber = create<data::Query>("Q_Parametro_Receber");
    Q_Parametro_Receber->sql = {"/*PRG# 6758*/ SELECT OBJETO_CUSTO_RECEBER_FRETE, ESPECIE_COBRANCA_FRETE,",
                                "       EMPENHO_RECEBER_DE_FRETE, EMPENHO_RECEBER_FE_FRETE, EMPENHO_FRETE",
                                "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA"};
    // Inner joins throughout: a bill whose sender or receiver has no matching entity or state
    // returns no row, and FormShow then sets no default receivable account.
    Q_FreteCTRC = create<data::Query>("Q_FreteCTRC");
    Q_FreteCTRC->sql = {"/*PRG# 6758*/ SELECT ER.CODIGO_REGIAO_UF REGIAO_UF_REMETENTE, ED.CODIGO_REGIAO_UF REGIAO_UF_DESTINATARIO",
                        "  FROM KALDO_PEC.FRETE_CTRC F",
                        "  JOIN KALDO_VEN.ENTIDADE R ON R.ID_ENTIDADE = F.ID_ENTIDADE_REMETENTE",
                        "  JOIN KALDO_VEN.ENTIDADE D ON D.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO",
                        "  JOIN KALDO_MAT.ESTADO ER ON ER.UF = R.UF",
                        "  JOIN KALDO_MAT.ESTADO ED ON ED.UF = D.UF",
                        " WHERE F.ID_FRETE_CTRC = :ID_FRETE_CTRC"};
    Q_NaturezaCarga = create<data::Query>("Q_NaturezaCarga");
    Q_NaturezaCarga->sql = {"/*PRG# 6758*/ SELECT INCLUI_TITULO_PAGAR, CODIGO_EMPENHO_PAGAR, CODIGO_EMPENHO_RECEBER,",
                            "       OBJETO_CUSTO_PAGAR, OBJETO_CUSTO_RECEBER",
                            "  FROM KALDO_PEC.NATUREZA_CARGA WHERE ID_NATUREZA_CARGA = :ID_NATUREZA_CARGA"};

    // Finds the chart account behind an account code, either in the company itself or in the
    // company it is a branch of. POSSUI_OBJETO_CUSTO counts the linked cost objects, and
    // CODIGO_OBJETO_CUSTO is filled only when that count is exactly 1: with 3 links it is null and
    // the user has to choose.
    Q_ContaContabil = create<data::Query>("Q_ContaContabil");
    Q_ContaContabil->sql = {
        "/*PRG# 6758*/ SELECT E.CODIGO_EMPENHO, NVL(C.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO,",
        "       (SELECT COUNT(*) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO",
        "         WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO,",
        "       CASE WHEN (SELECT COUNT(*) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO",
        "                   WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) = 1",
        "            THEN (SELECT MAX(CO.CODIGO_OBJETO_CUSTO) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO",
        "                   WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) END CODIGO_OBJETO_CUSTO,",
        "       C.CODIGO_CONTA_CONTABIL, C.CONTA",
        "  FROM KALDO_GER.EMPENHO E JOIN KALDO_FIS.CONTA_CONTABIL C ON E.CODIGO_EMPENHO = C.CONTA",
        " WHERE E.CODIGO_EMPENHO = :CODIGO_EMPENHO",
        "   AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN",
        "        (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))"};
    edtObjetoCusto->onExit = [this] { ObjetoCustoExit(edtObjetoCusto, lblObjetoCusto); };
    edtObjetoCustoReceber->onExit = [this] { ObjetoCustoExit(edtObjetoCustoReceber, lblObjetoCustoReceber); };
    edtEspecieCobranca->onExit = [this] { EspecieCobrancaExit(); };
    edtContaPagar->onExit = [this] { ContaExit(edtContaPagar, lblContaPagar); };
    edtContaReceber->onExit = [this] { ContaExit(edtContaReceber, lblContaReceber); };
    dtVencimentoPagar->onExit = [this] { VencimentoExit(dtVencimentoPagar); };
    dtVencimentoReceber->onExit = [this] { VencimentoExit(dtVencimentoReceber); };
    btnObjetoCusto->onClick = [this] { ObjetoCustoClick(true); };
    btnObjetoCustoReceber->onClick = [this] { ObjetoCustoClick(false); };
    btnEspecieCobranca->onClick = [this] { EspecieCobrancaClick(); };
    btnContaPagar->onClick = [this] { ContaClick(true); };
    btnContaReceber->onClick = [this] { ContaClick(false); };
    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { setModalResult(ui::Result_Cancel); };
    onShow = [this] { FormShow(); };
    created();
}

// False also when the nature query is closed or found no row, so a bill without a cargo nature
// shows no payable group.
bool TF_Fretes_CTRC_Titulo::IncluiTituloPagar() const {
    return Q_NaturezaCarga->active() && !Q_NaturezaCarga->isEmpty() &&
           Q_NaturezaCarga->fieldByName("INCLUI_TITULO_PAGAR").asInteger() == 1;
}

// The search button is matched to the field by pointer, and whatever is not one of the first four
// fields falls to btnContaReceber. A new code field therefore needs its own branch here.
void TF_Fretes_CTRC_Titulo::libera(ui::Edit* campo, bool livre) {
    campo->setEnabled(livre);
    campo->setColor(livre ? ui::clWindow : ui::clMenu);
    ui::Button* busca = campo == edtObjetoCusto          ? btnObjetoCusto
                        : campo == edtContaPagar         ? btnContaPagar
                        : campo == edtObjetoCustoReceber ? btnObjetoCustoReceber
                        : campo == edtEspecieCobranca    ? btnEspecieCobranca
                                                         : btnContaReceber;
    busca->setEnabled(livre);
}

// A value from the cargo nature replaces the text and locks the field; null leaves the text alone
// and frees the field. With a default of 120, a nature holding 340 shows 340 locked, while a
// nature holding null shows 120 open to change.
void TF_Fretes_CTRC_Titulo::trava(ui::Edit* campo, const Value& v) {
    bool fixo = !v.isNull();
    if (fixo) campo->setText(data::valueAsString(v));
    libera(campo, !fixo);
}

// Null stands alike for a closed query, a missing nature and an empty column, so callers need just
// one test.
Value TF_Fretes_CTRC_Titulo::natureza(const char* coluna) const {
    return Q_NaturezaCarga->active() && !Q_NaturezaCarga->isEmpty() ? Q_NaturezaCarga->fieldValue(coluna) : Value();
}

// Decides what the cost object of one side may be, from the account given. The account query is
// opened before the early return because ObjetoCustoClick reads its result afterwards, even when
// the nature fixes the cost object. The query is shared, so it holds the account of whichever side
// was checked last.
void TF_Fretes_CTRC_Titulo::verifica_conta_contabil(const std::string& tipo, const std::string& codigo_empenho) {
    const bool pagar = tipo == "P";
    const double conta = rtl::strToFloat(rtl::trim(codigo_empenho));   // an empty or non-numeric account stops here
    Q_ContaContabil->close();
    Q_ContaContabil->paramByName("CODIGO_EMPENHO").setValue(Value(conta));
    Q_ContaContabil->paramByName("EMPRESA").setValue(Value(Lista->Empresa()));
    Q_ContaContabil->open();
    // A cost object the cargo nature fixes stays.
    if (!natureza(pagar ? "OBJETO_CUSTO_PAGAR" : "OBJETO_CUSTO_RECEBER").isNull()) return;
    ui::Edit* campo = pagar ? edtObjetoCusto : edtObjetoCustoReceber;
    ui::Label* rotulo = pagar ? lblObjetoCusto : lblObjetoCustoReceber;
    // An account that is not in the chart reads as zero for both flags, and so takes the last
    // branch, which empties the cost object.
    auto n = [this](const char* c) { return Q_ContaContabil->isEmpty() ? 0 : Q_ContaContabil->fieldByName(c).asInteger(); };
    // Exactly one linked cost object leaves nothing to choose: it is filled in, described by its
    // exit and locked.
    if (n("POSSUI_CENTRO_CUSTO") == 1 && n("POSSUI_OBJETO_CUSTO") == 1) {
        campo->setText(Q_ContaContabil->fieldByName("CODIGO_OBJETO_CUSTO").asString());
        ObjetoCustoExit(campo, rotulo);
        campo->setReadOnly(false);
        libera(campo, false);
    } else if (n("POSSUI_CENTRO_CUSTO") != 0) {
        // The account uses cost centres but has no single cost object, so the user chooses.
        // Read-only is lifted as well, since an earlier account may have set it.
        libera(campo, true);
        campo->setReadOnly(false);
    } else {
        // Without cost centres no cost object applies, so a code left by an earlier account is
        // removed together with its description.
        campo->setText("");
        rotulo->setCaption("");
        // This call also enables the search button, so the button has to be disabled after it and
        // not before. The field stays enabled but read-only.
        libera(campo, true);
        (pagar ? btnObjetoCusto : btnObjetoCustoReceber)->setEnabled(false);
        campo->setReadOnly(true);
    }
}

void TF_Fretes_CTRC_Titulo::ObjetoCustoClick(bool pagar) {
    ui::Edit* campo = pagar ? edtObjetoCusto : edtObjetoCustoReceber;
    if (campo->canFocus()) campo->setFocus();
    std::string sql = "/*PRG# 6758*/ SELECT O.CODIGO_OBJETO_CUSTO \"Código\", O.DESCRICAO \"Descrição\""
                      " FROM KALDO_GER.OBJETO_CUSTO O WHERE NVL(O.ATIVO, 0) = 1";
    TF_PesquisaGlobal2 pesquisa(this);
    if (plano_contas_unificado == 1) {
        const std::string conta = (pagar ? edtContaPagar : edtContaReceber)->text();
        // Runs the check again so that the query holds this side's account and not the other's. It
        // raises on an empty or non-numeric account, so under the unified chart the search opens
        // only after an account has been entered.
        verifica_conta_contabil(pagar ? "P" : "R", conta);
        // Only an account with several linked cost objects narrows the list; with none or one, all
        // the active cost objects are offered. The condition can simply be appended because the
        // text already has a WHERE and the ORDER BY is added at the end.
        if (!Q_ContaContabil->isEmpty() && Q_ContaContabil->fieldByName("POSSUI_OBJETO_CUSTO").asInteger() > 1) {
            sql += " AND O.CODIGO_OBJETO_CUSTO IN (SELECT CO.CODIGO_OBJETO_CUSTO"
                   " FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO JOIN KALDO_FIS.CONTA_CONTABIL C"
                   " ON C.CODIGO_CONTA_CONTABIL = CO.CODIGO_CONTA_CONTABIL WHERE C.CONTA = :CONTA)";
            pesquisa.Valores = {{"CONTA", Value(rtl::strToFloat(rtl::trim(conta)))}};
        }
    }
    Value v = pesquisa.Open(sql + " ORDER BY 2", 1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    campo->setText(data::valueAsString(v));
    ObjetoCustoExit(campo, pagar ? lblObjetoCusto : lblObjetoCustoReceber);
}

void TF_Fretes_CTRC_Titulo::EspecieCobrancaClick() {
    TF_PesquisaGlobal2 pesquisa(this);
    Value v = pesquisa.Open("/*PRG# 6758*/ SELECT ID_ESPECIE_COBRANCA \"Código\", DESCRICAO \"Descrição\""
                            " FROM KALDO_FIN.ESPECIE_COBRANCA ORDER BY 2",
                            1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    edtEspecieCobranca->setText(data::valueAsString(v));
    EspecieCobrancaExit();
}

void TF_Fretes_CTRC_Titulo::ContaClick(bool pagar) {
    std::string sql = "/*PRG# 6758*/ SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código\""
                      " FROM KALDO_GER.EMPENHO E JOIN KALDO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
                      " WHERE G.TIPO IN ('R', 'I') AND NVL(E.ATIVO, 0) = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1";
    TF_PesquisaGlobal2 pesquisa(this);
    // Under the unified chart only accounts without child accounts are offered, from the company
    // or the one it is a branch of. ContaExit applies the same condition to a typed code.
    if (plano_contas_unificado == 1) {
        sql += " AND E.CODIGO_EMPENHO IN (SELECT C.CONTA FROM KALDO_FIS.CONTA_CONTABIL C"
               " WHERE (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F"
               " WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))"
               " AND KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0)";
        pesquisa.Valores = {{"EMPRESA", Value(Lista->Empresa())}};
    }
    // The code is the second column here, so the first two numbers are swapped compared with the
    // other searches of this window.
    Value v = pesquisa.Open(sql + " ORDER BY 2", 2, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    ui::Edit* campo = pagar ? edtContaPagar : edtContaReceber;
    campo->setText(data::valueAsString(v));
    ContaExit(campo, pagar ? lblContaPagar : lblContaReceber);
}

// The order matters: the chart setting is read first because the exits depend on it, then the
// defaults are written, then the nature's values go over them, and only then are descriptions
// looked up and groups arranged.
void TF_Fretes_CTRC_Titulo::FormShow() {
    plano_contas_unificado = int(data::valueAsInteger(U_KALDO::ConfigValue("plano_contas_unificado")));
    if (lblTituloContaReceber) lblTituloContaReceber->setCaption(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
    auto& f = Lista->Q_Fretes;
    Q_Parametro_Receber->close();
    Q_Parametro_Receber->paramByName("EMPRESA").setValue(Value(Lista->Empresa()));
    Q_Parametro_Receber->open();
    if (!Q_Parametro_Receber->isEmpty()) {
        auto t = [this](const char* c) { return Q_Parametro_Receber->fieldByName(c).asString(); };
        edtObjetoCustoReceber->setText(t("OBJETO_CUSTO_RECEBER_FRETE"));
        edtEspecieCobranca->setText(t("ESPECIE_COBRANCA_FRETE"));
        dtVencimentoReceber->setDate(Lista->vencimento_receber);
        edtContaPagar->setText(t("EMPENHO_FRETE"));
        Q_FreteCTRC->close();
        Q_FreteCTRC->paramByName("ID_FRETE_CTRC").setValue(f.fieldValue("ID_FRETE_CTRC"));
        Q_FreteCTRC->open();
        // A sender in region "DE" gets the account of EMPENHO_RECEBER_DE_FRETE; a sender in
        // another region gets EMPENHO_RECEBER_FE_FRETE. The receiver's region is not used.
        if (!Q_FreteCTRC->isEmpty())
            edtContaReceber->setText(Q_FreteCTRC->fieldByName("REGIAO_UF_REMETENTE").asString() != "DE"
                                         ? t("EMPENHO_RECEBER_FE_FRETE")
                                         : t("EMPENHO_RECEBER_DE_FRETE"));
    }
    Q_NaturezaCarga->close();
    Q_NaturezaCarga->paramByName("ID_NATUREZA_CARGA").setValue(f.fieldValue("ID_NATUREZA_CARGA"));
    Q_NaturezaCarga->open();
    auto nat = [this](const char* c) { return Q_NaturezaCarga->isEmpty() ? Value() : Q_NaturezaCarga->fieldValue(c); };
    // Must follow the defaults above, since trava only writes where the nature has a value and
    // otherwise keeps what is there.
    trava(edtContaPagar, nat("CODIGO_EMPENHO_PAGAR"));
    trava(edtObjetoCusto, nat("OBJETO_CUSTO_PAGAR"));
    trava(edtContaReceber, nat("CODIGO_EMPENHO_RECEBER"));
    trava(edtObjetoCustoReceber, nat("OBJETO_CUSTO_RECEBER"));
    // The cost objects are described before the accounts because, under the unified chart,
    // ContaExit can still replace or empty a cost object through verifica_conta_contabil.
    ObjetoCustoExit(edtObjetoCusto, lblObjetoCusto);
    ObjetoCustoExit(edtObjetoCustoReceber, lblObjetoCustoReceber);
    EspecieCobrancaExit();
    ContaExit(edtContaReceber, lblContaReceber);
    ContaExit(edtContaPagar, lblContaPagar);

    bool gerarTitulo = data::valueAsInteger(U_KALDO::ConfigValue("gerar_titulo_frete_ctrc")) == 1;
    if (gerarTitulo || Lista->PagadorColigado()) {
        gbPagar->setVisible(IncluiTituloPagar());
        // The window is 399 high when both groups show and 242 when only the receivable one does.
        setHeight(IncluiTituloPagar() ? 399 : 242);
        // Reached without title generation when the payer is a linked company: the payable group
        // then describes an incoming invoice, which needs no due date, and there is no receivable.
        if (!gerarTitulo) {
            gbReceber->hide();
            dtVencimentoPagar->hide();
            lblVencimentoPagar->hide();
            gbPagar->setCaption("Nota de Entrada");
            setHeight(242);
        } else {
            gbReceber->show();
            dtVencimentoPagar->show();
            lblVencimentoPagar->show();
            dtVencimentoPagar->setDate(Lista->vencimento_pagar);
            gbPagar->setCaption("Título a Pagar");
        }
    }
    // Tested last so that it overrides the arrangement above: a third-party payer leaves the
    // receivable group alone, even when the nature includes a payable title.
    if (Lista->PagadorTerceiro()) {
        gbPagar->hide();
        gbReceber->show();
        setHeight(239);
    }
}

// A code that does not exist is erased together with its description, so an invalid cost object
// does not stay in the field. An empty field just clears the label.
void TF_Fretes_CTRC_Titulo::ObjetoCustoExit(ui::Edit* campo, ui::Label* rotulo) {
    std::string t = rtl::trim(campo->text());
    if (t.empty()) {
        rotulo->setCaption("");
        return;
    }
    Value d = valor({"SELECT DESCRICAO FROM KALDO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :c"}, {{"c", Value(t)}});
    if (d.isNull()) campo->setText("");
    rotulo->setCaption(data::valueAsString(d));
}

void TF_Fretes_CTRC_Titulo::EspecieCobrancaExit() {
    std::string t = rtl::trim(edtEspecieCobranca->text());
    if (t.empty()) {
        lblEspecieCobranca->setCaption("");
        return;
    }
    Value d = valor({"SELECT DESCRICAO FROM KALDO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :c"}, {{"c", Value(t)}});
    if (d.isNull()) edtEspecieCobranca->setText("");
    lblEspecieCobranca->setCaption(data::valueAsString(d));
}

void TF_Fretes_CTRC_Titulo::ContaExit(ui::Edit* campo, ui::Label* rotulo) {
    std::string t = rtl::trim(campo->text());
    if (t.empty()) return;
    auto c = U_KALDO::detail::abre({"SELECT DESCRICAO, NVL(ATIVO, 0) ATIVO, NVL(TIPO_EMPENHO_FINANCEIRO, 0) FINANCEIRO",
                                    "  FROM KALDO_GER.EMPENHO WHERE CODIGO_EMPENHO = :c"},
                                   {{"c", Value(t)}});
    if (c->isEmpty()) campo->setText("");
    rotulo->setCaption(c->isEmpty() ? "" : c->fieldByName("DESCRICAO").asString());
    bool unificado = plano_contas_unificado != 0;
    // the unified chart: the side's cost object follows the account; its own account reads the chart
    if (plano_contas_unificado == 1 && !rtl::trim(campo->text()).empty())
        verifica_conta_contabil(campo == edtContaPagar ? "P" : "R", campo->text());
    // Replaces the first result with a stricter one: the account must also be in the company's
    // chart and have no child accounts. One that fails this gives no row and is reported by the
    // tests below.
    if (unificado)
        c = U_KALDO::detail::abre(
            {"SELECT E.DESCRICAO, NVL(E.ATIVO, 0) ATIVO, NVL(E.TIPO_EMPENHO_FINANCEIRO, 0) FINANCEIRO",
             "  FROM KALDO_GER.EMPENHO E JOIN KALDO_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO",
             " WHERE E.CODIGO_EMPENHO = :c AND KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0",
             "   AND (C.CODIGO_EMPRESA = :e OR C.CODIGO_EMPRESA IN",
             "        (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :e))"},
            {{"c", Value(t)}, {"e", Value(Lista->Empresa())}});
    // The two tests are independent and an empty result fails both, so one account can bring up
    // both messages.
    if (c->isEmpty() || c->fieldByName("ATIVO").asInteger() != 1) {
        ui::messageDlg(unificado ? "Conta Contábil Desativada!!" : "Empenho Desativado!!", MsgType::Warning, ui::Buttons_OK);
        campo->setFocus();
    }
    if (c->isEmpty() || c->fieldByName("FINANCEIRO").asInteger() != 1) {
        ui::messageDlg(unificado ? "Conta Contábil não ativada para Financeiro!!" : "Empenho não ativado para Financeiro!!",
                       MsgType::Warning, ui::Buttons_OK);
        campo->setFocus();
    }
}

// An empty date is accepted; a date before the server's current time brings the message and
// returns the focus.
void TF_Fretes_CTRC_Titulo::VencimentoExit(ui::DateEdit* data) {
    if (!data->isNull() && data->dateOr() < U_KALDO::ServerDateTime()) {
        ui::messageDlg("Data Inválida para o Vencimento", MsgType::Information, ui::Buttons_OK);
        data->setFocus();
    }
}

// Hands the fields to the list, which reads them after the modal result. Cancel skips this, so the
// list keeps its earlier values.
void TF_Fretes_CTRC_Titulo::B_OKClick() {
    Lista->objeto_custo = edtObjetoCusto->text();
    Lista->observacao = memObservacao->text();
    // An empty date keeps the one the list already has. This matters when FormShow did not fill
    // the field, as for the payable date when no titles are generated.
    Lista->vencimento_pagar = dtVencimentoPagar->dateOr(Lista->vencimento_pagar);
    Lista->empenho_pagar = edtContaPagar->text();
    Lista->objeto_custo_receber = edtObjetoCustoReceber->text();
    Lista->especie_cobranca_receber = edtEspecieCobranca->text();
    Lista->vencimento_receber = dtVencimentoReceber->dateOr(Lista->vencimento_receber);
    Lista->observacao_receber = memObservacaoReceber->text();
    Lista->empenho_receber = edtContaReceber->text();
    setModalResult(ui::Result_OK);
}
