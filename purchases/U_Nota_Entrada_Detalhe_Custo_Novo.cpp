/*
 * Edits one cost-distribution row of an invoice in either of two modes, chosen by the setting
 * plano_contas_unificado. In unified mode CODIGO_EMPENHO holds an account number, and
 * verifica_conta_contabil decides whether the cost object is filled, free or locked. In the other
 * mode it holds a budget item, from which propoeConta derives an account that DBEdit3Exit
 * validates. The search buttons write the choice into the row and then call the exit handler of
 * that field, so typed and picked values pass the same checks. A refused value shows a message,
 * returns the focus and throws rtl::Abort, which also stops the calling handler.
 */
#include "purchases/U_Nota_Entrada_Detalhe_Custo_Novo.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"

using data::Value;

namespace {

// Null becomes 0 so that old_conta and new_conta can be compared as plain numbers; an empty field
// and a code 0 therefore count as equal.
double codigo(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

// The line break after each piece keeps the last word of one line from running into the first word
// of the next.
std::string texto(const std::vector<std::string>& sql) {
    std::string t;
    for (const auto& l : sql) t += l + "\n";
    return t;
}

// Q_ConsultaConta: the accounts proposed for a budget item, company and cost object.
const std::vector<std::string> kConsultaConta{
    "/*PRG# 7093*/ SELECT CC.CONTA, CC.CODIGO_CONTA_CONTABIL, CC.DESCRICAO FROM (",
    "SELECT C.CONTA, C.CODIGO_CONTA_CONTABIL, C.DESCRICAO FROM KALDO_GER.EMPENHO E",
    "  JOIN KALDO_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = E.CODIGO_CONTA_CONTABIL",
    " WHERE E.CODIGO_EMPENHO = :EMPENHO",
    "UNION",
    "SELECT C.CONTA, C.CODIGO_CONTA_CONTABIL, C.DESCRICAO FROM KALDO_GER.EMPENHO E",
    "  JOIN KALDO_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO",
    "  JOIN KALDO_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = EC.CODIGO_CONTA_CONTABIL",
    " WHERE E.CODIGO_EMPENHO = :EMPENHO AND E.CODIGO_CONTA_CONTABIL IS NULL",
    "   AND EC.CODIGO_EMPRESA = :EMPRESA AND EC.CODIGO_OBJETO_CUSTO = :OBJETO",
    "UNION",
    "SELECT C.CONTA, C.CODIGO_CONTA_CONTABIL, C.DESCRICAO FROM KALDO_FIS.CONTA_CONTABIL C WHERE C.CONTA = :EMPENHO",
    ") CC"};

} // namespace

std::string purchases::RestricaoNotaReferenciadaSql(const std::string& a, bool comMatriz) {
    // With comMatriz the company test comes from ContaDaEmpresaSql; otherwise the group account
    // must belong to exactly :EMPRESA.
    const std::string empresa = comMatriz ? pagar::ContaDaEmpresaSql("GCC") : "GCC.CODIGO_EMPRESA = :EMPRESA";
    // The text starts with AND, so it must follow an existing WHERE condition, and the alias must
    // offer CODIGO_CONTA_CONTABIL. NVL turns a null indicator into 0, which is outside (1, 2), so
    // the whole condition is then true and restricts nothing. With 1 or 2 that first branch is
    // false and only the matching subquery can let an account through.
    return " AND (NVL(:REFERENCIADA, 0) NOT IN (1, 2)"
           " OR (:REFERENCIADA = 1 AND " + a + ".CODIGO_CONTA_CONTABIL IN (SELECT NEC.CODIGO_CONTA_CONTABIL"
           " FROM KALDO_MAT.NOTA_ENTRADA_CUSTO NEC JOIN KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS NED"
           " ON NED.NOTA_ENTRADA_RELACIONADA = NEC.SEQUENCIAL_NOTA_ENTRADA"
           " WHERE NED.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA))"
           " OR (:REFERENCIADA = 2 AND " + a + ".CODIGO_CONTA_CONTABIL IN (SELECT GCC.CONTA_DESPESA_ESTOQUE"
           " FROM KALDO_MAT.ITEM_ENTRADA IE JOIN KALDO_MAT.MATERIAL MT ON MT.CODIGO_MATERIAL = IE.CODIGO_MATERIAL"
           " JOIN KALDO_MAT.GRUPO_CONTA_CONTABIL GCC ON GCC.CODIGO_FAMILIA = MT.CODIGO_FAMILIA"
           " AND GCC.CODIGO_GRUPO = MT.CODIGO_GRUPO AND " + empresa +
           " WHERE IE.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)))";
}

TF_Nota_Entrada_Detalhe_Custo_Novo::TF_Nota_Entrada_Detalhe_Custo_Novo(ui::Component* owner,
                                                                       TF_Nota_Entrada_Detalhe_Novo& nota)
    : TF_DetailGrid2(owner), nota_(nota) {
    setName("F_Nota_Entrada_Detalhe_Custo_Novo");
    setCaption("Detalhes Distribuição Financeira");
    data::DataSource* ds = nota.tela().DS_DistribuicaoCusto;
    // Controls bind to the distribution row unless another source is passed; the two totals come
    // from DS_Total_Custo instead.
    auto liga = [ds](auto* c, const char* campo, data::DataSource* fonte = nullptr) {
        c->setDataSource(fonte ? fonte : ds);
        c->setDataField(campo);
        return c;
    };
    Panel2 = create<ui::Panel>("Panel2", this);
    Panel2->setAlign(ui::Align::Top);
    create<ui::Label>("Label4", Panel2, "Valor");
    DBEdit4 = liga(create<ui::DbEdit>("DBEdit4", Panel2), "VALOR");
    create<ui::Label>("Label5", Panel2, "Distribuído R$ ");
    DBText5 = liga(create<ui::DbLabel>("DBText5", Panel2), "VALOR_DISTRIBUIDO", nota.tela().DS_Total_Custo);
    create<ui::Label>("Label6", Panel2, "A Distribuir R$ ");
    DBText4 = liga(create<ui::DbLabel>("DBText4", Panel2), "A_DISTRIBUIR", nota.tela().DS_Total_Custo);
    GroupBox1 = create<ui::GroupBox>("GroupBox1", this);
    GroupBox1->setAlign(ui::Align::Client);
    Label2 = create<ui::Label>("Label2", GroupBox1, "Empenho");
    DBEdit2 = liga(create<ui::DbEdit>("DBEdit2", GroupBox1), "CODIGO_EMPENHO");
    b_empenho = create<ui::Button>("b_empenho", GroupBox1, "...");
    b_empenho->setKind(ui::ButtonKind::Speed);
    DBText2 = liga(create<ui::DbLabel>("DBText2", GroupBox1), "DESCRICAO_EMPENHO");
    create<ui::Label>("Label1", GroupBox1, "Objeto Custo");
    DBEdit1 = liga(create<ui::DbEdit>("DBEdit1", GroupBox1), "CODIGO_OBJETO_CUSTO");
    b_ObjetoCusto = create<ui::Button>("b_ObjetoCusto", GroupBox1, "...");
    b_ObjetoCusto->setKind(ui::ButtonKind::Speed);
    DBText1 = liga(create<ui::DbLabel>("DBText1", GroupBox1), "DESCRICAO_OBJETO_CUSTO");
    Panel1 = create<ui::Panel>("Panel1", GroupBox1);
    create<ui::Label>("Label3", Panel1, "Conta Contábil");
    DBEdit3 = liga(create<ui::DbEdit>("DBEdit3", Panel1), "CONTA");
    b_ContaContabil = create<ui::Button>("b_ContaContabil", Panel1, "...");
    b_ContaContabil->setKind(ui::ButtonKind::Speed);
    DBText3 = liga(create<ui::DbLabel>("DBText3", Panel1), "DESCRICAO_CONTA_CONTABIL");

    // Returns a key handler bound to one button. The pointer is captured by value because the
    // handler outlives this call. The key is zeroed only when the search really runs, so a
    // disabled button leaves it as it came.
    auto f3 = [](ui::Button* b) {
        return [b](int& k, ui::ShiftState) {
            if (k != ui::key::F3 || !b->enabled()) return;
            k = 0;
            b->click();
        };
    };
    DBEdit2->onKeyDown = f3(b_empenho);
    DBEdit1->onKeyDown = f3(b_ObjetoCusto);
    DBEdit3->onKeyDown = f3(b_ContaContabil);
    DBEdit2->onEnter = [this] { DBEdit2Enter(); };
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    DBEdit3->onExit = [this] { DBEdit3Exit(); };
    b_empenho->onClick = [this] { b_empenhoClick(); };
    b_ObjetoCusto->onClick = [this] { b_ObjetoCustoClick(); };
    b_ContaContabil->onClick = [this] { b_ContaContabilClick(); };
    onShow = [this] { FormShow(); };
    consultaConta_ = kConsultaConta;
}

// The row belongs to the invoice window's query and is not copied, so every change made here is
// made in that query.
data::Query& TF_Nota_Entrada_Detalhe_Custo_Novo::linha() const { return *nota_.tela().Q_DistribuicaoCusto; }

// An invoice dataset without the column gives a null company rather than an error.
Value TF_Nota_Entrada_Detalhe_Custo_Novo::empresa() const {
    data::Field* f = nota_.NotaAtual().findField("CODIGO_EMPRESA");
    return f ? f->value() : Value();
}

std::string TF_Nota_Entrada_Detalhe_Custo_Novo::situacao() const {
    data::Field* f = nota_.NotaAtual().findField("SITUACAO");
    return f ? f->asString() : std::string();
}

bool TF_Nota_Entrada_Detalhe_Custo_Novo::editando() const {
    return linha().state() == data::DatasetState::Edit || linha().state() == data::DatasetState::Insert;
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::edita() {
    // Calling edit() only outside Edit and Insert lets the handlers call edita() freely before
    // each write without disturbing a row already open.
    if (!editando()) linha().edit();
}

// Queries differ in the parameters they carry, so each one is looked up before it is set. This
// lets one routine serve both the unified and the budget texts.
void TF_Nota_Entrada_Detalhe_Custo_Novo::ligaNota(data::Query& q) const {
    auto liga = [&](const char* p, const Value& v) {
        if (q.params().find(p)) q.paramByName(p).setValue(v);
    };
    liga("EMPRESA", empresa());
    liga("REFERENCIADA", Value(nota_.VerificaNotasReferenciadas()));
    liga("SEQUENCIAL_NOTA_ENTRADA", nota_.NotaAtual().fieldByName("SEQUENCIAL_NOTA_ENTRADA").value());
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::FocaObjetoCusto() {
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::FocaConta() {
    if (DBEdit3->canFocus()) DBEdit3->setFocus();
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::FormShow() {
    FirstTabField = DBEdit4;
    MainTable = &linha();
    // Both start equal, so opening an existing row does not count as a change of account in
    // verifica_conta_contabil.
    new_conta = old_conta = codigo(linha().fieldByName("CODIGO_EMPENHO").value());
    consultaConta_ = kConsultaConta;
    std::string sit = situacao();
    // A blank stands in for an empty status, which then counts as free for editing; only C, F and
    // R block it.
    char letra = sit.empty() ? ' ' : sit[0];
    bool livre = letra != 'C' && letra != 'F' && letra != 'R';
    if (livre) {
        U_KALDO::HabilitaControles(*Panel2, true);
        U_KALDO::HabilitaControles(*GroupBox1, true);
    }
    // Until this flag is set the exit handlers return at once, so focus moves made while the
    // window is first opening trigger no lookups or messages. The flag stays set, so later shows
    // skip the initial focus.
    if (!vchecaFormShow) {
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        vchecaFormShow = true;
    }
    TF_DetailGrid2::FormShow();
    // A missing setting counts as 0, which selects the budget-item mode.
    Value modo = U_KALDO::ConfigValue("plano_contas_unificado");
    plano_contas_unificado = modo.isNull() ? 0 : int(data::valueAsInteger(modo));
    // For an existing row this sets the lock on the cost object without overwriting the stored
    // one, since old_conta equals new_conta here.
    if (linha().state() == data::DatasetState::Edit && plano_contas_unificado == 1)
        verifica_conta_contabil(linha().fieldByName("CODIGO_EMPENHO").value());
    Label2->setCaption(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
    // In unified mode the account is what the user types in the first field, so the separate
    // account panel has no use.
    Panel1->setVisible(plano_contas_unificado != 1);
    bool fechada = sit == "F";
    // This comes after the base FormShow and the enabling above, so for status F the disabled
    // state is the last one applied here. The buttons and their menu items are switched together.
    if (fechada) {
        U_KALDO::HabilitaControles(*Panel2, false);
        U_KALDO::HabilitaControles(*GroupBox1, false);
    }
    B_Novo->setEnabled(!fechada);
    B_Grava->setEnabled(!fechada);
    Novo1->enabled = !fechada;
    Grava1->enabled = !fechada;
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::verifica_conta_contabil(const Value& empenho) {
    // The account is read before the status test because the cost-object search and check use
    // conta_ even when the row itself may not be changed.
    conta_ = pagar::LeContaDoEmpenho(empenho, empresa());
    std::string sit = situacao();
    if (!sit.empty() && (sit[0] == 'C' || sit[0] == 'F' || sit[0] == 'R')) return;
    // True for a new row, or for an edited one whose code differs from the one held on entry.
    // Going from 100 to 250 counts as a change; leaving 100 as it was does not, and the cost
    // object already in the row is then kept.
    bool mudou = linha().state() == data::DatasetState::Insert ||
                 (linha().state() == data::DatasetState::Edit && new_conta != old_conta);
    edita();
    if (mudou) linha().fieldByName("CONTA").setValue(empenho);
    // The argument means free, not locked: trava(true) opens the field and its search button,
    // trava(false) closes both.
    auto trava = [this](bool livre) {
        b_ObjetoCusto->setEnabled(livre);
        DBEdit1->setReadOnly(!livre);
    };
    // With possuiCentroCusto and possuiObjetoCusto both 1 there is a single choice, so it is
    // filled in and locked. With possuiCentroCusto 1 and possuiObjetoCusto 3 the user chooses.
    // With possuiCentroCusto 0 the field is locked, and emptied only if the account changed.
    if (conta_.possuiCentroCusto == 1 && conta_.possuiObjetoCusto == 1) {
        if (mudou) {
            linha().fieldByName("CODIGO_OBJETO_CUSTO").setValue(conta_.codigoObjetoCusto);
            linha().fieldByName("DESCRICAO_OBJETO_CUSTO").setString(conta_.descricao);
        }
        trava(false);
    } else if (conta_.possuiCentroCusto != 0) {
        trava(true);
    } else {
        if (mudou) {
            linha().fieldByName("CODIGO_OBJETO_CUSTO").clear();
            linha().fieldByName("DESCRICAO_OBJETO_CUSTO").clear();
        }
        trava(false);
    }
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit2Enter() {
    // Remembers the code before typing starts; DBEdit2Exit sets new_conta, and the two together
    // tell whether it changed.
    old_conta = codigo(linha().fieldByName("CODIGO_EMPENHO").value());
}

// Budget items: the first account the item maps to goes into the row and is checked.
void TF_Nota_Entrada_Detalhe_Custo_Novo::propoeConta() {
    // Runs after either the budget item or the cost object changes, since both are parameters of
    // the query. The text is the one last placed in consultaConta_ by FormShow or DBEdit2Exit.
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = consultaConta_;
    q->paramByName("EMPENHO").setValue(linha().fieldByName("CODIGO_EMPENHO").value());
    q->paramByName("OBJETO").setValue(linha().fieldByName("CODIGO_OBJETO_CUSTO").value());
    ligaNota(*q);
    q->open();
    // No proposal leaves the account in the row as it is. With several rows only the first is
    // taken.
    if (q->isEmpty()) return;
    edita();
    linha().fieldByName("CONTA").setValue(q->fieldByName("CONTA").value());
    // Completes the row with the account's internal code and description, and may throw rtl::Abort
    // if the proposed account is refused.
    DBEdit3Exit();
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit2Exit() {
    if (!vchecaFormShow) return;
    Value empenho = linha().fieldByName("CODIGO_EMPENHO").value();
    new_conta = codigo(empenho);
    if (empenho.isNull() || !DBEdit1->enabled()) return;
    bool unificado = plano_contas_unificado == 1;
    if (unificado) {
        verifica_conta_contabil(empenho);
    } else {
        // Starting again from the constant drops a restriction left by an earlier call. The last
        // element is the closing ") CC", so replacing it puts the extra condition on the outer
        // select, over all the UNION branches.
        consultaConta_ = kConsultaConta;
        if (nota_.DocumentosRelacionados()) {
            consultaConta_.back() = ") CC WHERE 1 = 1" + purchases::RestricaoNotaReferenciadaSql("CC");
        }
        propoeConta();
    }
    // The two modes check the code with different queries, but both take it in :CODIGO and give
    // the description in the first column.
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = unificado ? pagar::SqlContaUnificadaCusto(purchases::RestricaoNotaReferenciadaSql("CC"))
                       : pagar::SqlEmpenhosCusto(false, true);
    q->paramByName("CODIGO").setValue(empenho);
    ligaNota(*q);
    q->open();
    if (q->isEmpty()) {
        ui::messageDlg(unificado ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar "
                                   "marcada como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!"
                                 : "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não "
                                   "estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!",
                       ui::MsgType::Warning, ui::Buttons_OK);
        if (DBEdit2->canFocus()) DBEdit2->setFocus();
        // The throw keeps the description below from being read from an empty result, and ends a
        // search-button click that called this handler.
        throw rtl::Abort();
    }
    edita();
    linha().fieldByName("DESCRICAO_EMPENHO").setString(q->field(0).asString());
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit1Exit() {
    if (!vchecaFormShow) return;
    Value objeto = linha().fieldByName("CODIGO_OBJETO_CUSTO").value();
    if (objeto.isNull() || !DBEdit1->enabled()) return;
    bool unificado = plano_contas_unificado == 1;
    // Refreshes conta_ first, because its values are bound to :OBJETOS and :CONTA below.
    if (unificado) verifica_conta_contabil(linha().fieldByName("CODIGO_EMPENHO").value());
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = pagar::SqlObjetosCusto(unificado, false);
    // Narrows the general cost-object list to the one typed, so an empty result means it is
    // unknown or not allowed.
    q->sql.add("   AND O.CODIGO_OBJETO_CUSTO = :OBJETO");
    // The unified and budget texts take different parameters; those the query lacks are skipped.
    auto liga = [&](const char* p, const Value& v) {
        if (q->params().find(p)) q->paramByName(p).setValue(v);
    };
    liga("OBJETOS", Value(conta_.possuiObjetoCusto));
    liga("CONTA", conta_.codigoContaContabil);
    liga("EMPENHO", linha().fieldByName("CODIGO_EMPENHO").value());
    liga("EMPRESA", empresa());
    liga("OBJETO", objeto);
    q->open();
    // This never returns: it ends by throwing, which is why the ATIVO test below can rely on a row
    // being there.
    auto recusa = [this](const char* msg) {
        ui::messageDlg(msg, ui::MsgType::Warning, ui::Buttons_OK);
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        throw rtl::Abort();
    };
    if (q->isEmpty()) recusa("Objeto Custo não cadastrado ou não permitido para o usuário!");
    if (q->fieldByName("ATIVO").asInteger() == 0) recusa("Objeto de Custo não esta Ativo!!");
    edita();
    linha().fieldByName("DESCRICAO_OBJETO_CUSTO").setString(q->field(0).asString());
    // The proposed account also depends on the cost object, so it is worked out again here.
    if (!unificado) propoeConta();
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit3Exit() {
    if (!vchecaFormShow) return;
    Value conta = linha().fieldByName("CONTA").value();
    if (conta.isNull()) return;
    // Accepts only an active account of the company that has no child accounts. The typed number
    // is CONTA, while the key written to the row is CODIGO_CONTA_CONTABIL, the first column here.
    auto q = U_KALDO::detail::abre({"/*PRG# 7093*/ SELECT CC.CODIGO_CONTA_CONTABIL, CC.DESCRICAO FROM KALDO_FIS.CONTA_CONTABIL CC",
                                    " WHERE CC.CONTA = :CONTA AND CC.ATIVA = 1 AND " + pagar::ContaDaEmpresaSql("CC"),
                                    "   AND KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0"},
                                   {{"CONTA", conta}, {"EMPRESA", empresa()}});
    if (q->isEmpty()) {
        ui::messageDlg("Conta contábil não cadastrada ou inativa!", ui::MsgType::Warning, ui::Buttons_OK);
        FocaConta();
        throw rtl::Abort();
    }
    edita();
    linha().fieldByName("CODIGO_CONTA_CONTABIL").setValue(q->field(0).value());
    linha().fieldByName("DESCRICAO_CONTA_CONTABIL").setValue(q->field(1).value());
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::b_empenhoClick() {
    bool unificado = plano_contas_unificado == 1;
    auto sql = pagar::SqlEmpenhosCusto(unificado, false, unificado ? purchases::RestricaoNotaReferenciadaSql("CC") : "");
    // The search runs its own query, so the values for the SQL parameters are handed over by name
    // before Open.
    PesquisaGlobal2().Valores = {{"EMPRESA", empresa()},
                                  {"REFERENCIADA", Value(nota_.VerificaNotasReferenciadas())},
                                  {"SEQUENCIAL_NOTA_ENTRADA", nota_.NotaAtual().fieldByName("SEQUENCIAL_NOTA_ENTRADA").value()}};
    Value v = PesquisaGlobal2().Open(texto(sql), 2, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    edita();
    linha().fieldByName("CODIGO_EMPENHO").setValue(v);
    // Setting the field in code does not count as leaving it, so the check is called here to
    // validate the choice and fill the dependent fields.
    DBEdit2Exit();
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::b_ObjetoCustoClick() {
    bool unificado = plano_contas_unificado == 1;
    // The list depends on the account's conta_ values, so they are read again before being passed
    // to the search.
    if (unificado) verifica_conta_contabil(linha().fieldByName("CODIGO_EMPENHO").value());
    if (unificado)
        PesquisaGlobal2().Valores = {{"OBJETOS", Value(conta_.possuiObjetoCusto)}, {"CONTA", conta_.codigoContaContabil}};
    else
        PesquisaGlobal2().Valores = {{"EMPENHO", linha().fieldByName("CODIGO_EMPENHO").value()}, {"EMPRESA", empresa()}};
    Value v = PesquisaGlobal2().Open(texto(pagar::SqlObjetosCusto(unificado)), 2, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    edita();
    linha().fieldByName("CODIGO_OBJETO_CUSTO").setValue(v);
    DBEdit1Exit();
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::b_ContaContabilClick() {
    // The restriction is joined on before ORDER BY so that it still belongs to the WHERE clause.
    // Unlike the budget search, it is built with comMatriz true.
    std::vector<std::string> sql{
        "/*PRG# 7093*/ SELECT CC.CONTA \"Conta\", CC.CLASSIFICACAO \"Classificação\", CC.DESCRICAO \"Descrição\"",
        "  FROM KALDO_FIS.CONTA_CONTABIL CC WHERE CC.ATIVA = 1 AND " + pagar::ContaDaEmpresaSql("CC"),
        "   AND KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0" +
            purchases::RestricaoNotaReferenciadaSql("CC", true),
        " ORDER BY CC.CLASSIFICACAO"};
    PesquisaGlobal2().Valores = {{"EMPRESA", empresa()},
                                  {"REFERENCIADA", Value(nota_.VerificaNotasReferenciadas())},
                                  {"SEQUENCIAL_NOTA_ENTRADA", nota_.NotaAtual().fieldByName("SEQUENCIAL_NOTA_ENTRADA").value()}};
    Value v = PesquisaGlobal2().Open(texto(sql), 1, 3, 1, pgWordSearch);
    if (v.isNull()) return;
    edita();
    linha().fieldByName("CONTA").setValue(v);
    // The picked number goes through the same check as a typed one, which also fills the account's
    // code and description.
    DBEdit3Exit();
}
