// The invoice's issuer (a supplier, or the customer of a return) typed by code or CNPJ,
// and the issuer's rural property.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;
using U_KALDO::detail::abre;

namespace {

using purchases::editando;

// Turns null into an empty string, so a field can be compared with the remembered code held as
// text without a separate null test.
std::string comoTexto(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

} // namespace

// Builds the rural property row, hidden until an issuer with a property is found, and wires the
// issuer edits. Both edits share one enter handler, but each has its own exit handler because the
// exit records in ctrl which edit was left, and that decides whether the lookup goes by code or by
// CNPJ.
void TF_Nota_Entrada_Detalhe_Novo::criaEmitente() {
    pnPropriedadeRural = create<ui::Panel>("pnPropriedadeRural", pnTopoEsquerdo);
    pnPropriedadeRural->setVisible(false);
    DBEdit32 = purchases::campoRotulado(*this, "DBEdit32", pnPropriedadeRural, "Propriedade Rural", DS_Nota,
                                        "ID_PROPRIEDADE_RURAL");
    b_propriedade = create<ui::Button>("b_propriedade", pnPropriedadeRural, "...");
    DBText2 = create<ui::DbLabel>("DBText2", pnPropriedadeRural);
    DBText2->setDataSource(DS_Nota);
    DBText2->setDataField("DESC_PROPRIEDADE_RURAL");
    DBEdit1->onEnter = [this] { DBEdit1Enter(); };
    DBEdtCNPJPessoa->onEnter = [this] { DBEdit1Enter(); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    DBEdtCNPJPessoa->onExit = [this] { DBEdtCNPJPessoaExit(); };
    b_propriedade->onClick = [this] { b_propriedadeClick(); };
    DBEdit32->onExit = [this] { DBEdit32Exit(); };
    DBEdit32->onKeyDown = [this](int& key, ui::ShiftState) {
        // F3 in the property edit acts as a click on the search button, and only while the button
        // is enabled, so the key can't open the search for an issuer without properties.
        if (key == ui::key::F3 && b_propriedade->enabled()) b_propriedade->click();
    };
    criaCamposTransparentes();
}

// Binds the same three controls to the customer's or the supplier's fields; 1 means customer and
// any other value means supplier. The data field set on DBEdit1 is more than display:
// emitenteDigitado, VerificaPropriedadeEmitente and b_propriedadeClick read it back to know which
// kind of issuer they handle.
void TF_Nota_Entrada_Detalhe_Novo::HabilitaFornecedorOuCliente(int devolucao) {
    bool cliente = devolucao == 1;
    if (auto* l = dynamic_cast<ui::Label*>(findComponent("lb_DBEdit1"))) l->setCaption(cliente ? "Cliente" : "Fornecedor");
    DBEdit1->setDataField(cliente ? "CODIGO_CLIENTE" : "CODIGO_FORNECEDOR");
    DBEdtCNPJPessoa->setDataField(cliente ? "CGC_CLIENTE" : "CGC_FORNECEDOR");
    DBText1->setDataField(cliente ? "RAZAO_SOCIAL_CLIENTE" : "RAZAO_SOCIAL_FORNECEDOR");
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit1Enter() {
    // Despite its name this variable holds the supplier code, not the CNPJ. CarregaFornecedor
    // compares it with the code found on exit to tell whether the supplier changed.
    vCGCFornecedorold = texto("CODIGO_FORNECEDOR");
    ExibeCamposTransparentes();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit1Exit() {
    ctrl = DBEdit1;
    emitenteDigitado();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdtCNPJPessoaExit() {
    // A blanked CNPJ also blanks the code beside it. Otherwise CarregaFornecedor would find the
    // code unchanged, return early and leave the old supplier on the invoice.
    if (editando(nota()) && DBEdtCNPJPessoa->field() && DBEdtCNPJPessoa->field()->isNull() && DBEdit1->field())
        DBEdit1->field()->clear();
    ctrl = DBEdtCNPJPessoa;
    emitenteDigitado();
}

// What both issuer edits run on leaving: the lookup, the property's state, the old codes.
void TF_Nota_Entrada_Detalhe_Novo::emitenteDigitado() {
    // Runs on each way out of the method: the early return, the normal end, and the Abort thrown
    // for an inactive issuer. The remembered code and the placeholders therefore match the record
    // even after a refused lookup.
    struct Fim {
        TF_Nota_Entrada_Detalhe_Novo* w;
        ~Fim() {
            w->vCGCFornecedorold = w->texto("CODIGO_FORNECEDOR");
            w->codigo_fornecedor_pesquisa_lupa = 0;
            // The destructor may be running while an Abort unwinds the stack, and a second
            // exception escaping it would terminate the program, so errors from refreshing the
            // screen are dropped.
            try {
                // The edit being left is passed along because it can still report focus while its
                // exit handler runs, and the placeholders would then stay hidden.
                w->exibeCamposTransparentes(w->ctrl);
            } catch (...) {
            }
        }
    } fim{this};
    if (!editando(nota())) return;
    if (rtl::upper(DBEdit1->dataField()) == "CODIGO_FORNECEDOR") CarregaFornecedor();
    else CarregaCliente();
    // With a rural property on the invoice, the state of the property's city replaces the one just
    // copied from the issuer. The joins are inner, so a property whose CEP or city isn't found
    // gives null and the issuer's state is kept.
    if (!campo("ID_PROPRIEDADE_RURAL").isNull()) {
        Value uf = U_KALDO::detail::valor(
            {"/*PRG# 1754*/ SELECT CI.UF FROM KALDO_VEN.V_PROPRIEDADE_RURAL P",
             "  JOIN KALDO_FIN.CEP C ON C.CEP = P.CEP JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = C.CODIGO_CIDADE",
             " WHERE P.ID_PROPRIEDADE_RURAL = :p"},
            {{"p", campo("ID_PROPRIEDADE_RURAL")}});
        if (!uf.isNull()) nota().fieldByName("UF_CLIENTE_FORNECEDOR").setValue(uf);
    }
    // The carrier is proposed before the old codes are updated below, because
    // SugereTransportadoraCTe compares against the same two variables and would see no change if
    // they were refreshed first.
    if (!(campo("CODIGO_CLIENTE") == v_codigo_cliente_old) || !(campo("CODIGO_FORNECEDOR") == v_codigo_fornecedor_old))
        SugereTransportadoraCTe();
    v_codigo_cliente_old = campo("CODIGO_CLIENTE");
    v_codigo_fornecedor_old = campo("CODIGO_FORNECEDOR");
}

// Goes through findField, so a listed field that the dataset doesn't have is skipped instead of
// raising an error.
void TF_Nota_Entrada_Detalhe_Novo::limpa(std::initializer_list<const char*> campos) {
    for (const char* c : campos)
        if (data::Field* f = nota().findField(c)) f->clear();
}

void TF_Nota_Entrada_Detalhe_Novo::CarregaFornecedor() {
    if (!editando(nota())) return;
    Value codigo = campo("CODIGO_FORNECEDOR");
    // An unchanged code ends the lookup before anything is cleared: entering with 120 and leaving
    // with 120 keeps the contract and title fields that the next statement would empty. A null or
    // zero code doesn't count as unchanged and goes on.
    if (comoTexto(codigo) == vCGCFornecedorold && !codigo.isNull() && data::valueAsFloat(codigo) != 0) return;
    limpa({"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "CODIGO_CLIENTE_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR",
           "UF_CLIENTE_FORNECEDOR", "ID_CONTRATO", "DESCRICAO_CONTRATO", "VALOR_TITULO", "NUMERO_TITULO",
           "VENCIMENTO_PARCELA"});
    bool porCnpj = ctrl == DBEdtCNPJPessoa;
    // Only one of the two keys is live: leaving the CNPJ edit searches with code 0 and the typed
    // CNPJ, leaving the code edit searches with the typed code. The query has to open before the
    // next clearing, which empties both fields it takes its parameters from.
    auto q = abre({"/*PRG# 1754*/ SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, UF, ID_ENTIDADE",
                   "  FROM KALDO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :codigo OR CGC = :cgc"},
                  {{"codigo", porCnpj ? Value(0) : codigo}, {"cgc", porCnpj ? campo("CGC_FORNECEDOR") : Value("")}});
    limpa({"CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR", "CODIGO_CLIENTE_FORNECEDOR",
           "UF_CLIENTE_FORNECEDOR", "CGC_FORNECEDOR"});
    // An unknown supplier ends here with all the issuer fields already blank, so the invoice
    // doesn't keep a name beside a code that wasn't found.
    if (q->isEmpty()) return;
    data::Query& n = nota();
    if (q->recordCount() == 1) {
        // The inactive check comes after the clearing, so the refusal leaves the issuer blank and
        // not half filled. A null entity id is passed as 0.
        Value entidade = q->fieldByName("ID_ENTIDADE").value();
        if (U_KALDO::EntidadeAtiva(entidade.isNull() ? 0 : data::valueAsInteger(entidade)) == 0) {
            ui::messageDlg("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
                           "Entidades! ",
                           ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
        for (const char* c : {"CODIGO_FORNECEDOR", "CODIGO_CLIENTE_FORNECEDOR"})
            n.fieldByName(c).setValue(q->fieldByName("CODIGO_FORNECEDOR").value());
        for (const char* c : {"RAZAO_SOCIAL_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR"})
            n.fieldByName(c).setValue(q->fieldByName("RAZAO_SOCIAL").value());
        n.fieldByName("UF_CLIENTE_FORNECEDOR").setValue(q->fieldByName("UF").value());
        n.fieldByName("CGC_FORNECEDOR").setValue(q->fieldByName("CGC").value());
    } else {
        // Several suppliers can share one CNPJ, for instance branches registered apart, so the
        // clerk picks one. The CNPJ is written back from the query even when the clerk picks none.
        Value cnpj = q->fieldByName("CGC").value();
        FornecedorEscolhido f = PesquisaFornecedorCNPJ(cnpj);
        for (const char* c : {"CODIGO_FORNECEDOR", "CODIGO_CLIENTE_FORNECEDOR"}) n.fieldByName(c).setValue(f.codigo);
        for (const char* c : {"RAZAO_SOCIAL_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR"}) n.fieldByName(c).setValue(f.nome);
        n.fieldByName("UF_CLIENTE_FORNECEDOR").setValue(f.uf);
        n.fieldByName("CGC_FORNECEDOR").setValue(cnpj);
    }
    aplicaDadosFornecedor();
}

// Lists the suppliers of one CNPJ in the search window and reads the chosen one again by code,
// since the window hands back only the code. A cancelled search or a vanished row returns the
// structure as it was created.
TF_Nota_Entrada_Detalhe_Novo::FornecedorEscolhido TF_Nota_Entrada_Detalhe_Novo::PesquisaFornecedorCNPJ(
    const Value& cnpj) {
    TF_PesquisaGlobal5 pesquisa(this);
    pesquisa.Valores = {{"cnpj", cnpj}};
    Value codigo = pesquisa.Open("/*PRG# 1754*/ SELECT CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Razão Social\","
                                 " ENDERECO \"Endereço\", UF \"UF\" FROM KALDO_MAT.FORNECEDOR WHERE CGC = :cnpj",
                                 1, 2, 3, pgWordSearch, "");
    FornecedorEscolhido f;
    if (codigo.isNull()) return f;
    auto q = abre({"/*PRG# 1754*/ SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL, UF FROM KALDO_MAT.FORNECEDOR",
                   " WHERE CODIGO_FORNECEDOR = :codigo"},
                  {{"codigo", codigo}});
    if (q->isEmpty()) return f;
    f.codigo = q->fieldByName("CODIGO_FORNECEDOR").value();
    f.nome = q->fieldByName("RAZAO_SOCIAL").value();
    f.uf = q->fieldByName("UF").value();
    return f;
}

// Counterpart of CarregaFornecedor for returns; it does nothing while V_Carrega_CPF_CNPJ is off.
// The supplier's fields and the shared issuer fields are cleared first, but the customer's code
// and CNPJ are left alone because the query below still needs them.
void TF_Nota_Entrada_Detalhe_Novo::CarregaCliente() {
    if (!V_Carrega_CPF_CNPJ) return;
    limpa({"CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR", "CODIGO_CLIENTE_FORNECEDOR",
           "UF_CLIENTE_FORNECEDOR"});
    bool porCnpj = ctrl == DBEdtCNPJPessoa;
    auto q = abre({"/*PRG# 1754*/ SELECT CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CGC, ID_ENTIDADE",
                   "  FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :codigo OR CGC = :cgc"},
                  {{"codigo", porCnpj ? Value(0) : campo("CODIGO_CLIENTE")},
                   {"cgc", porCnpj ? campo("CGC_CLIENTE") : Value("")}});
    // Unlike the supplier lookup, no choice window opens here: the row the query stands on is
    // used. Without a row the customer's own fields are cleared as well. The property check at the
    // end runs in both cases.
    data::Query& n = nota();
    if (q->isEmpty()) {
        limpa({"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "NOME_CLIENTE_FORNECEDOR", "CODIGO_CLIENTE_FORNECEDOR",
               "UF_CLIENTE_FORNECEDOR", "CGC_CLIENTE"});
    } else {
        Value entidade = q->fieldByName("ID_ENTIDADE").value();
        if (U_KALDO::EntidadeAtiva(entidade.isNull() ? 0 : data::valueAsInteger(entidade)) == 0) {
            ui::messageDlg("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                           ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
        for (const char* c : {"CODIGO_CLIENTE", "CODIGO_CLIENTE_FORNECEDOR"})
            n.fieldByName(c).setValue(q->fieldByName("CODIGO_CLIENTE").value());
        for (const char* c : {"RAZAO_SOCIAL_CLIENTE", "NOME_CLIENTE_FORNECEDOR"})
            n.fieldByName(c).setValue(q->fieldByName("RAZAO_SOCIAL").value());
        n.fieldByName("UF_CLIENTE_FORNECEDOR").setValue(q->fieldByName("UF").value());
        n.fieldByName("CGC_CLIENTE").setString(comoTexto(q->fieldByName("CGC").value()));
    }
    VerificaPropriedadeCliente();
}

void TF_Nota_Entrada_Detalhe_Novo::VerificaPropriedadeEmitente() {
    if (rtl::upper(DBEdit1->dataField()) == "CODIGO_FORNECEDOR") VerificaPropriedadeFornecedor();
    else VerificaPropriedadeCliente();
}

void TF_Nota_Entrada_Detalhe_Novo::VerificaPropriedadeFornecedor() {
    // MAX over no rows is null, so a null answer means that the issuer has no property, while one
    // or several properties give an id. Only its presence is used; the id isn't written to the
    // invoice.
    Value id = U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT MAX(P.ID_PROPRIEDADE_RURAL) FROM KALDO_MAT.FORNECEDOR F",
                                       "  JOIN KALDO_VEN.V_PROPRIEDADE_RURAL P ON P.ID_ENTIDADE = F.ID_ENTIDADE",
                                       " WHERE F.CODIGO_FORNECEDOR = :codigo"},
                                      {{"codigo", campo("CODIGO_FORNECEDOR")}});
    ExibePropriedadeRural(!id.isNull());
}

void TF_Nota_Entrada_Detalhe_Novo::VerificaPropriedadeCliente() {
    Value id = U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT MAX(P.ID_PROPRIEDADE_RURAL) FROM KALDO_FIN.CLIENTE C",
                                       "  JOIN KALDO_VEN.V_PROPRIEDADE_RURAL P ON P.ID_ENTIDADE = C.ID_ENTIDADE",
                                       " WHERE C.CODIGO_CLIENTE = :codigo"},
                                      {{"codigo", campo("CODIGO_CLIENTE")}});
    ExibePropriedadeRural(!id.isNull());
}

// The one place that switches the property row. Hiding it also clears the property from the
// record, so an issuer without properties doesn't keep the previous one's, but only in edit mode,
// since this also runs when the screen is merely refreshed.
void TF_Nota_Entrada_Detalhe_Novo::ExibePropriedadeRural(bool visivel) {
    if (!visivel && editando(nota())) limpa({"ID_PROPRIEDADE_RURAL", "DESC_PROPRIEDADE_RURAL"});
    pnPropriedadeRural->setVisible(visivel);
    DBEdit32->setEnabled(visivel);
    DBEdit32->setReadOnly(!visivel);
    b_propriedade->setEnabled(visivel);
}

void TF_Nota_Entrada_Detalhe_Novo::b_propriedadeClick() {
    if (DBEdit32->canFocus()) DBEdit32->setFocus();
    bool cliente = rtl::upper(DBEdit1->dataField()) != "CODIGO_FORNECEDOR";
    TF_PesquisaGlobal5 pesquisa(this);
    pesquisa.Valores = {{"emitente", campo(cliente ? "CODIGO_CLIENTE" : "CODIGO_FORNECEDOR")}};
    // Both variants name the issuer's table E and use the same :emitente parameter, so the select
    // below and the value set above fit either kind of issuer.
    std::string dono = cliente ? " JOIN KALDO_FIN.CLIENTE E ON E.ID_ENTIDADE = P.ID_ENTIDADE WHERE E.CODIGO_CLIENTE = :emitente"
                               : " JOIN KALDO_MAT.FORNECEDOR E ON E.ID_ENTIDADE = P.ID_ENTIDADE"
                                 " WHERE E.CODIGO_FORNECEDOR = :emitente";
    Value id = pesquisa.Open("/*PRG# 1754*/ SELECT P.ID_PROPRIEDADE_RURAL \"Código\", P.INSCRICAO_PRODUTOR \"Inscrição\","
                             " P.DESCRICAO \"Nome\", P.ENDERECO \"Endereço\" FROM KALDO_VEN.V_PROPRIEDADE_RURAL P" + dono,
                             1, 4, 1, pgWordSearch, "");
    // The dataset enters edit mode only after a property is chosen; a cancelled search leaves the
    // invoice in the state it was in.
    if (id.isNull()) return;
    if (!editando(nota())) nota().edit();
    nota().fieldByName("ID_PROPRIEDADE_RURAL").setValue(id);
    // Setting the field in code doesn't run the edit's exit event, so it is called directly to
    // bring the description and state.
    DBEdit32Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit32Exit() {
    if (!editando(nota())) return;
    Value id = campo("ID_PROPRIEDADE_RURAL");
    if (id.isNull()) {
        limpa({"DESC_PROPRIEDADE_RURAL"});
        return;
    }
    // The left joins keep the property's row, and so its description, when its CEP has no city on
    // file. An id that matches no property changes nothing.
    auto q = abre({"/*PRG# 1754*/ SELECT P.DESCRICAO, CI.UF FROM KALDO_VEN.V_PROPRIEDADE_RURAL P",
                   "  LEFT JOIN KALDO_FIN.CEP C ON C.CEP = P.CEP",
                   "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = C.CODIGO_CIDADE",
                   " WHERE P.ID_PROPRIEDADE_RURAL = :p"},
                  {{"p", id}});
    if (q->isEmpty()) return;
    nota().fieldByName("UF_CLIENTE_FORNECEDOR").setValue(q->fieldByName("UF").value());
    nota().fieldByName("DESC_PROPRIEDADE_RURAL").setValue(q->fieldByName("DESCRICAO").value());
}
