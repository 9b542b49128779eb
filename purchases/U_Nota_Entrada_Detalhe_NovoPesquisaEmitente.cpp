// The issuer search of the purchase-invoice header: the supplier, or the customer of a
// producer's own invoice, chosen by words, and F3 in the issuer edits.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"

using data::Value;

// Both issuer edits share one key handler, so F3 behaves the same in each.
void TF_Nota_Entrada_Detalhe_Novo::ligaPesquisaEmitente() {
    b_fornecedor->onClick = [this] { b_fornecedorClick(); };
    DBEdit1->onKeyDown = [this](int& key, ui::ShiftState s) { DBEdit1KeyDown(key, s); };
    DBEdtCNPJPessoa->onKeyDown = [this](int& key, ui::ShiftState s) { DBEdit1KeyDown(key, s); };
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit1KeyDown(int& key, ui::ShiftState) {
    // F3 goes through the button and respects its enabled state: where the search is disabled, the
    // key does nothing.
    if (key == ui::key::F3 && b_fornecedor->enabled()) b_fornecedor->click();
}

void TF_Nota_Entrada_Detalhe_Novo::b_fornecedorClick() {
    if (!DBEdit1->canFocus()) return;
    DBEdit1->setFocus();
    vCGCFornecedorold = "0";
    // The field the edit is bound to tells whether the issuer is a supplier or a customer, and
    // picks the table and key. The two tables spell the trade name column differently, so the
    // query below must keep both spellings.
    bool fornecedor = rtl::upper(DBEdit1->dataField()) == "CODIGO_FORNECEDOR";
    const char* tabela = fornecedor ? "KALDO_MAT.FORNECEDOR" : "KALDO_FIN.CLIENTE";
    const char* chave = fornecedor ? "CODIGO_FORNECEDOR" : "CODIGO_CLIENTE";
    TF_PesquisaGlobal5 pesquisa(this);
    Value codigo = pesquisa.Open(
        std::string("/*PRG# 1754*/ SELECT RAZAO_SOCIAL \"Razão Social\", ") + chave + " \"Código\", CGC \"CGC\", " +
            (fornecedor ? "NOME_FANTASIA" : "NOME_FANTAZIA") + " \"Fantasia\" FROM " + tabela,
        2, 1, 1, pgWordSearch, "");
    if (!codigo.isNull()) {
        // Read before the new code is set, because the edit is bound to that field and would show
        // the new one.
        std::string antes = rtl::trim(DBEdit1->text());
        codigo_fornecedor_pesquisa_lupa = data::valueAsFloat(codigo);
        editaNota();
        data::Query& n = nota();
        n.fieldByName(chave).setValue(codigo);
        // ID_ENTIDADE is filled only if the header query has that column.
        if (data::Field* entidade = n.findField("ID_ENTIDADE"))
            entidade->setValue(U_KALDO::RetornaCampo(tabela, "ID_ENTIDADE", chave, "", codigo));
        // Warns only on a real change: from 15 to 27 yes, from 15 to 15 or from an empty edit no.
        // The origin invoice's number and series are then cleared, as they belong to the former
        // issuer.
        if (!antes.empty() && antes != rtl::formatFloat("0", codigo_fornecedor_pesquisa_lupa) && dbNFOrigem->visible()) {
            ui::messageDlg("A Nota Fiscal de origem informada não pertence a esse fornecedor!", ui::MsgType::Warning,
                           ui::Buttons_OK);
            DBEdit1Exit();
            n.fieldByName("NOTA_COMPLEMENTO").clear();
            n.fieldByName("SERIE_COMPLEMENTO").clear();
        } else {
            DBEdit1Exit();
        }
    }
    // With no such component the cast gives null, and the panel takes the lower height.
    ui::Control* contrato = dynamic_cast<ui::Control*>(findComponent("grbContratoDespesas"));
    Panel1->setHeight(contrato && contrato->visible() ? 320 : 220);
}
