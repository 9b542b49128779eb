/*
 * Edits one settlement line: values, surcharges and discounts with their ledger accounts, and a
 * note. The controls are bound to recebimento_.Q_Recebimento_Titulo, so typing changes the shared
 * row itself, and Atualiza_Valor derives net from gross or the reverse. FormShow applies what the
 * company's parameters allow and then takes a snapshot, which alterada compares with the row when
 * B_GravaClick decides whether to post. The four pairs of amount and account are handled alike
 * through contas_.
 */
#include "receivables/U_Recebimento_Titulo_Banco_Detalhe.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "receivables/U_Recebimento_Titulo.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

namespace {

// Accepts accounts of the company itself and of the company it is a branch of. With a FILIAL row
// of codigo_empresa 1 and codigo_empresa_filial 5, a search for company 5 finds the accounts of 5
// and of 1. The outer parentheses let further conditions be added with AND.
const char* const kContasDaEmpresa =
    "(codigo_empresa = :empresa OR codigo_empresa IN (SELECT codigo_empresa FROM KALDO_FIS.FILIAL"
    " WHERE codigo_empresa_filial = :empresa))";

double numero(const data::Field& f) { return f.isNull() ? 0.0 : f.asFloat(); }

// What the user may change on a line.
constexpr const char* kCamposLinha[] = {"DATA",       "VALOR_BRUTO", "VALOR_LIQUIDO", "ACRESCIMO1", "ACRESCIMO2",
                                        "DESCONTO1",  "DESCONTO2",   "CONTA_CA1",     "CONTA_CA2",  "CONTA_CD1",
                                        "CONTA_CD2",  "OBSERVACAO"};

void campo(ui::Control& c, bool habilita) {
    c.setEnabled(habilita);
    c.setColor(habilita ? ui::clWindow : ui::clBtnFace);
}

} // namespace

TF_Recebimento_Titulo_Banco_Detalhe::TF_Recebimento_Titulo_Banco_Detalhe(ui::Component* owner,
                                                                         TF_Recebimento_Titulo& recebimento)
    : TF_DetailGrid2(owner), recebimento_(recebimento) {
    setName("F_Recebimento_Titulo_Banco_Detalhe");
    setCaption("Detalhes Recebimento Título");
    data::DataSource* ds = recebimento.DS_Recebimento_Titulo;
    auto* topo = create<ui::Panel>("Panel1", this);
    topo->setAlign(ui::Align::Top);
    auto texto = [&](const char* nome, const char* rotulo, const char* campo) {
        create<ui::Label>(std::string("Lbl") + nome, topo, rotulo);
        auto* l = create<ui::DbLabel>(nome, topo);
        l->setDataSource(ds);
        l->setDataField(campo);
        return l;
    };
    L_Especie = texto("L_Especie", "Título", "CODIGO_ESPECIE");
    L_Titulo = texto("L_Titulo", "", "NUMERO_TITULO");
    L_Vencimento = texto("L_Vencimento", "Vencimento", "DATA_VENCIMENTO");
    L_Valor = texto("L_Valor", "Valor", "VALOR");
    L_ValorAberto = texto("L_ValorAberto", "Valor em Aberto", "VALOR_ABERTO");
    auto* corpo = create<ui::Panel>("Panel2", this);
    corpo->setAlign(ui::Align::Client);
    auto edit = [&](const char* nome, const char* rotulo) {
        if (*rotulo) create<ui::Label>(std::string("Lbl") + nome, corpo, rotulo);
        auto* e = create<ui::DbEdit>(nome, corpo);
        e->setDataSource(ds);
        e->setDataField(nome);
        return e;
    };
    create<ui::Label>("LblDATA", corpo, "Data");
    DATA = create<ui::DbDateEdit>("DATA", corpo);
    DATA->setDataSource(ds);
    DATA->setDataField("DATA");
    DATA->setEnabled(false);
    rgValor = create<ui::RadioGroup>("rgValor", corpo);
    rgValor->setItems({"&Bruto", "&Líquido"});
    rgValor->columns = 2;
    rgValor->setItemIndex(0);
    VALOR_BRUTO = edit("VALOR_BRUTO", "Bruto");
    VALOR_LIQUIDO = edit("VALOR_LIQUIDO", "Líquido");
    // Builds one pair and keeps its controls twice: in the named members, through the reference
    // parameters, and in the returned Conta that the loops work on.
    auto conta = [&](const char* valor, const char* rotulo, const char* campoConta, const char* botao,
                     const char* falta, ui::DbEdit*& e, ui::DbEdit*& c, ui::Button*& b, ui::Label*& l) {
        e = edit(valor, rotulo);
        c = edit(campoConta, "");
        b = create<ui::Button>(botao, corpo, "...");
        b->setKind(ui::ButtonKind::Speed);
        l = create<ui::Label>(std::string("L_") + campoConta, corpo);
        return Conta{valor, e, c, b, l, falta};
    };
    // The order of contas_ has to match the chaves array in FormShow, because permissions are
    // handed out by index.
    contas_[0] = conta("ACRESCIMO1", "Acréscimo", "CONTA_CA1", "b_ca1", "Falta Conta Acréscimo 1 !", ACRESCIMO1,
                       CONTA_CA1, b_ca1, L_CA1);
    contas_[1] = conta("ACRESCIMO2", "Acréscimo", "CONTA_CA2", "b_ca2", "Falta Conta Acréscimo 2 !", ACRESCIMO2,
                       CONTA_CA2, b_ca2, L_CA2);
    contas_[2] = conta("DESCONTO1", "Desconto", "CONTA_CD1", "b_cd1", "Falta Conta Desconto 1 !", DESCONTO1, CONTA_CD1,
                       b_cd1, L_CD1);
    contas_[3] = conta("DESCONTO2", "Desconto", "CONTA_CD2", "b_cd2", "Falta Conta Desconto 2 !", DESCONTO2, CONTA_CD2,
                       b_cd2, L_CD2);
    create<ui::Label>("LblOBSERVACAO", corpo, "Observações");
    OBSERVACAO = create<ui::DbMemo>("OBSERVACAO", corpo);
    OBSERVACAO->setDataSource(ds);
    OBSERVACAO->setDataField("OBSERVACAO");

    rgValor->onClick = [this] { Verifica_Opcao(); };
    for (ui::DbEdit* e : {VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2})
        e->onExit = [this] { Atualiza_Valor(); };
    // The lambdas hold references to the elements of contas_, so these must stay in place for as
    // long as the handlers can run.
    for (const Conta& c : contas_) {
        c.campo->onExit = [this, &c] { ContaExit(c); };
        c.botao->onClick = [this, &c] { ContaPesquisa(c); };
        U_KALDO::PesquisaComF3(*c.campo, *c.botao);
    }
    B_Grava->onClick = [this] { B_GravaClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    // closing never asks whether to save: the opener reads the outcome from the Tag
    onClose = nullptr;
    onShow = [this] { FormShow(); };
    FormCreate();
}

// A non-zero local wins; otherwise the company comes from the current open title, with 0 when
// there is none.
Value TF_Recebimento_Titulo_Banco_Detalhe::empresaContas() const {
    if (recebimento_.local != 0) return Value(recebimento_.local);
    data::Query& t = *recebimento_.Q_Titulo_Aberto;
    return t.active() && !t.isEmpty() ? t.fieldValue("CODIGO_EMPRESA_LOCAL") : Value(0);
}

void TF_Recebimento_Titulo_Banco_Detalhe::FormShow() {
    VALOR_LIQUIDO->setEnabled(true);
    FirstTabField = DATA->enabled() ? static_cast<ui::Control*>(DATA)
                    : rgValor->itemIndex() == 0 ? static_cast<ui::Control*>(VALOR_BRUTO)
                                                : static_cast<ui::Control*>(VALOR_LIQUIDO);
    TF_DetailGrid2::FormShow();
    B_Novo->setEnabled(false);
    Verifica_Opcao();
    // Without a parameter row for the company, or with a flag other than 1, the control concerned
    // is disabled. Amount and account have separate flags, so one can be open while the other is
    // locked.
    auto p = abre({"SELECT * FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"}, {{"empresa", empresaContas()}});
    auto liga = [&](const std::string& f) { return !p->isEmpty() && p->fieldByName(f).asInteger() == 1; };
    const char* chaves[] = {"REC_ACRESCIMO1", "REC_ACRESCIMO2", "REC_DESCONTO1", "REC_DESCONTO2"};
    for (int i = 0; i < 4; ++i) {
        const bool conta = liga(std::string(chaves[i]) + "_PERMITE_CONTA");
        campo(*contas_[i].campo, conta);
        contas_[i].botao->setEnabled(conta);
        campo(*contas_[i].montante, liga(std::string(chaves[i]) + "_PERMITE_VALOR"));
    }
    for (const Conta& c : contas_) ContaExit(c);
    // Taken last, so later comparisons start from the line as the user first sees it. A column the
    // query lacks is stored as an empty Value, which keeps positions in step with kCamposLinha.
    original_.clear();
    data::Query& q = *recebimento_.Q_Recebimento_Titulo;
    if (q.active())
        for (const char* f : kCamposLinha)
            original_.push_back(q.findField(f) ? q.fieldValue(f) : Value());
}

// Compares the row with the snapshot position by position. A size mismatch means that no snapshot
// was taken, and this counts as unchanged.
bool TF_Recebimento_Titulo_Banco_Detalhe::alterada() const {
    data::Query& q = *recebimento_.Q_Recebimento_Titulo;
    if (!q.active() || original_.size() != std::size(kCamposLinha)) return false;
    for (size_t i = 0; i < original_.size(); ++i)
        if ((q.findField(kCamposLinha[i]) ? q.fieldValue(kCamposLinha[i]) : Value()) != original_[i]) return true;
    return false;
}

void TF_Recebimento_Titulo_Banco_Detalhe::Verifica_Opcao() {
    const bool bruto = rgValor->itemIndex() == 0;
    VALOR_BRUTO->setEnabled(bruto);
    VALOR_BRUTO->setColor(bruto ? ui::clWindow : ui::clMenu);
    VALOR_LIQUIDO->setEnabled(!bruto);
    VALOR_LIQUIDO->setColor(bruto ? ui::clMenu : ui::clWindow);
}

// Keeps net equal to gross plus surcharges minus discounts, solving for the value the user is not
// typing. Gross 1000 with a surcharge of 50 and discounts of 20 and 10 has an adjustment of 20, so
// net becomes 1020; with net chosen, 1020 gives back 1000. Null amounts count as 0. The row enters
// edit state first, because its fields cannot be written otherwise.
void TF_Recebimento_Titulo_Banco_Detalhe::Atualiza_Valor() {
    data::Query& q = *recebimento_.Q_Recebimento_Titulo;
    if (!q.active() || q.isEmpty()) return;
    const double ajuste = numero(q.fieldByName("ACRESCIMO1")) + numero(q.fieldByName("ACRESCIMO2")) -
                          numero(q.fieldByName("DESCONTO1")) - numero(q.fieldByName("DESCONTO2"));
    if (q.state() != data::DatasetState::Edit && q.state() != data::DatasetState::Insert) q.edit();
    if (rgValor->itemIndex() == 0)
        q.fieldByName("VALOR_LIQUIDO").setFloat(numero(q.fieldByName("VALOR_BRUTO")) + ajuste);
    else
        q.fieldByName("VALOR_BRUTO").setFloat(numero(q.fieldByName("VALOR_LIQUIDO")) - ajuste);
}

// Reads the account from the row, not from the control's text. An empty account skips the query,
// and an unknown one leaves the caption blank without being refused.
void TF_Recebimento_Titulo_Banco_Detalhe::ContaExit(const Conta& c) {
    data::Query& q = *recebimento_.Q_Recebimento_Titulo;
    const std::string conta = q.active() ? q.fieldByName(c.campo->dataField()).asString() : std::string();
    Value d = conta.empty() ? Value()
                            : valor({"SELECT Descricao FROM KALDO_FIS.CONTA_CONTABIL WHERE Conta = :conta AND ",
                                     kContasDaEmpresa},
                                    {{"conta", Value(conta)}, {"empresa", empresaContas()}});
    c.descricao->setCaption(d.isNull() ? std::string() : data::valueAsString(d));
}

void TF_Recebimento_Titulo_Banco_Detalhe::ContaPesquisa(const Conta& c) {
    if (!F_PesquisaGlobal || !c.botao->enabled()) return;
    F_PesquisaGlobal->Query->sql.setText(std::string("SELECT Descricao \"Descrição\", Conta \"Conta Contábil\" "
                                                     "FROM KALDO_FIS.CONTA_CONTABIL WHERE ") +
                                         kContasDaEmpresa + " AND UPPER(Descricao) LIKE :WordSearch ORDER BY Descricao");
    F_PesquisaGlobal->Query->paramByName("empresa").setValue(empresaContas());
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    Value v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    data::Query& q = *recebimento_.Q_Recebimento_Titulo;
    if (q.state() != data::DatasetState::Edit && q.state() != data::DatasetState::Insert) q.edit();
    q.fieldByName(c.campo->dataField()).setValue(v);
    ContaExit(c);
}

// The change test runs before Atualiza_Valor, so differences made by this last recalculation do
// not count as changes. Atualiza_Valor also leaves the row in the edit state that the writes after
// it need.
void TF_Recebimento_Titulo_Banco_Detalhe::B_GravaClick() {
    ExecutaOnExit();
    const bool alterou = alterada();
    Atualiza_Valor();
    data::Query& q = *recebimento_.Q_Recebimento_Titulo;
    if (!q.active() || q.isEmpty()) return;
    q.fieldByName("ACRESCIMOS").setFloat(numero(q.fieldByName("ACRESCIMO1")) + numero(q.fieldByName("ACRESCIMO2")));
    q.fieldByName("DESCONTOS").setFloat(numero(q.fieldByName("DESCONTO1")) + numero(q.fieldByName("DESCONTO2")));
    for (const Conta& c : contas_) {
        // A DESCONTO1 of 15 without CONTA_CD1 stops here with its message, while a zero or null
        // amount needs no account. Abort leaves before the Tag is set and close is called.
        if (numero(q.fieldByName(c.valor)) > 0 && q.fieldByName(c.campo->dataField()).asString().empty()) {
            ui::messageDlg(c.falta, ui::MsgType::Error, {ui::Button_OK});
            throw rtl::Abort();
        }
    }
    // The typed values reach the line: the settlement rows are written from it.
    if (gravaLinha && alterou) {
        // Posting puts the row into the cache, applyUpdates sends it to the database and
        // commitUpdates then clears the cache, so the order matters.
        q.post();
        q.applyUpdates();
        q.commitUpdates();
    }
    setTag(1);
    close();
}

// Recalculates the line but neither posts nor cancels it; the Tag of 0 tells the opener that
// nothing was saved here.
void TF_Recebimento_Titulo_Banco_Detalhe::B_SairClick() {
    ExecutaOnExit();
    Atualiza_Valor();
    setTag(0);
    close();
}
