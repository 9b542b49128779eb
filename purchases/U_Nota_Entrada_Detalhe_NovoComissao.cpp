// The commission or freight closing an invoice settles: one closed entry of the current
// account of the invoice's supplier, tied to no other invoice.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"

using data::Value;
using U_KALDO::detail::abre;

namespace {

using purchases::editando;

// Sales-commission closings that may be tied to invoice :nota (`inicio`: the start date
// as the condition compares it).
std::string sqlComissaoVenda(const char* inicio) {
    // Both callers append their own " AND ..." to this text, so it has to end inside the WHERE
    // clause. The join to CONFIG_KALDO has no key, only the date comparison: when the configured
    // start date is null the comparison is never true and no closing is offered. The NOT EXISTS
    // leaves out links held by :nota itself, so an invoice can be checked again against the
    // closing it already has.
    return std::string("FROM KALDO_FIN.CONTA_CORRENTE_AGENTE A"
                       " JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = A.CODIGO_REPRESENTANTE"
                       " JOIN KALDO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = R.ID_ENTIDADE"
                       " JOIN KALDO.CONFIG_KALDO C ON A.DATA_CRIACAO >= ") +
           inicio +
           " WHERE A.ID_HISTORICO_CALCULO_COMISSAO IS NOT NULL"
           "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA N"
           "                    WHERE N.ID_CONTA_CORRENTE_AGENTE = A.ID_CONTA_CORRENTE_AGENTE"
           "                      AND N.SEQUENCIAL_NOTA_ENTRADA <> :nota)";
}

// The same contract as the sales query: callers append " AND ..." and bind :nota, plus :tipo here
// to choose between commission and freight closings. An entry qualifies only if its species
// generates no payable title and none is linked to it. The parentheses around the OR matter,
// because without them the conditions that follow, including the appended ones, would bind to the
// ORIGEM = 'E' branch alone.
std::string sqlFechamentoCompra(const char* inicio) {
    return std::string("FROM KALDO_VEN.CONTA_CORRENTE_ENTIDADE CC"
                       " JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = CC.ID_ENTIDADE"
                       " JOIN KALDO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = CC.ID_ENTIDADE"
                       " JOIN KALDO_FIN.ESPECIE_COMISSAO EC ON EC.ID_ESPECIE_COMISSAO = CC.SEQUENCIAL_ESPECIE_COMISSAO"
                       " JOIN KALDO.CONFIG_KALDO C ON CC.DATA_CRIACAO >= ") +
           inicio +
           " WHERE CC.TIPO = :tipo AND EC.GERAR_TITULO = 0 AND CC.SEQUENCIAL_TITULO_PAGAR IS NULL"
           "   AND (CC.ID_HISTORICO_COMISSAO_ENTIDADE IS NOT NULL OR CC.ORIGEM = 'E')"
           "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA N"
           "                    WHERE N.ID_CONTA_CORRENTE_ENTIDADE = CC.ID_CONTA_CORRENTE_ENTIDADE"
           "                      AND N.SEQUENCIAL_NOTA_ENTRADA <> :nota)";
}

} // namespace

// Both panels start hidden and stay so until configuraComissao reads the category. pnTopoDireito,
// DS_Nota, DBEdit1 and DBEdtCNPJPessoa are used here but not created here, so they must exist
// before this runs.
void TF_Nota_Entrada_Detalhe_Novo::criaComissao() {
    pnComissaoVenda = create<ui::GroupBox>("pnComissaoVenda", pnTopoDireito, "Fechamento Comissão Venda");
    pnComissaoVenda->setVisible(false);
    DBContaCorrente = purchases::campoRotulado(*this, "DBContaCorrente", pnComissaoVenda, nullptr, DS_Nota,
                                               "ID_CONTA_CORRENTE_AGENTE");
    SbtContaCorrente = create<ui::Button>("SbtContaCorrente", pnComissaoVenda, "...");
    pnComissaoCompra = create<ui::GroupBox>("pnComissaoCompra", pnTopoDireito, "Fechamento Comissão Compra");
    pnComissaoCompra->setVisible(false);
    DBE_ComissaoEntidade = purchases::campoRotulado(*this, "DBE_ComissaoEntidade", pnComissaoCompra, nullptr, DS_Nota,
                                                    "ID_CONTA_CORRENTE_ENTIDADE");
    b_comissaoentidade = create<ui::Button>("b_comissaoentidade", pnComissaoCompra, "...");
    SbtContaCorrente->onClick = [this] { SbtContaCorrenteClick(); };
    DBContaCorrente->onExit = [this] { DBContaCorrenteExit(); };
    // F3 clicks the button instead of calling the search directly, so key and mouse share one
    // path.
    DBContaCorrente->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == ui::key::F3) SbtContaCorrente->click();
    };
    b_comissaoentidade->onClick = [this] { b_comissaoentidadeClick(); };
    DBE_ComissaoEntidade->onExit = [this] { DBE_ComissaoEntidadeExit(); };
    DBE_ComissaoEntidade->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == ui::key::F3) b_comissaoentidade->click();
    };
    DBEdit1->onChange = [this] { DBEdit1Change(); };
    DBEdtCNPJPessoa->onChange = [this] { DBEdit1Change(); };
}

// Caches the three flags that every click, exit and change handler here tests. They describe the
// category at the time of the call, so this has to run again when the invoice's category changes.
// A null category matches no row, which turns all flags off and hides both panels.
void TF_Nota_Entrada_Detalhe_Novo::configuraComissao() {
    auto q = abre({"/*PRG# 1754*/ SELECT NVL(VALIDA_COMISSAO, 0) VALIDA_COMISSAO,",
                   "       NVL(VALIDA_COMISSAO_COMPRA, 0) VALIDA_COMISSAO_COMPRA,",
                   "       NVL(VALIDA_FECHAMENTO_FRETE_COMPRA, 0) VALIDA_FECHAMENTO_FRETE_COMPRA",
                   "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
                  {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    // The emptiness test comes first, so no field is read from a result without rows. Only an
    // exact 1 turns a flag on; NVL has already made null a 0.
    auto flag = [&q](const char* c) { return !q->isEmpty() && q->fieldByName(c).asInteger() == 1; };
    valida_comissao = flag("VALIDA_COMISSAO");
    valida_comissao_compra = flag("VALIDA_COMISSAO_COMPRA");
    valida_fechamento_frete_compra = flag("VALIDA_FECHAMENTO_FRETE_COMPRA");
    // Visibility doesn't alter the flags: with sales and purchase commission both at 1 only the
    // sales panel shows, yet DBEdit1Change still clears both links.
    pnComissaoVenda->setVisible(valida_comissao);
    // the sales commission goes first: its panel alone
    pnComissaoCompra->setVisible(!valida_comissao && (valida_comissao_compra || valida_fechamento_frete_compra));
    // Commission wins over freight when both flags are 1, the same precedence that makes the
    // handlers bind "CG" and not "FG".
    pnComissaoCompra->setCaption(valida_comissao_compra ? "Fechamento Comissão Compra" : "Fechamento Frete Compra");
}

// True means the supplier is missing and the caller must stop. Both click handlers call it before
// looking at the flags, so the warning appears whichever flags are set.
bool TF_Nota_Entrada_Detalhe_Novo::pedeFornecedor() {
    if (!campo("CODIGO_FORNECEDOR").isNull()) return false;
    ui::messageDlg("Informe o Fornecedor!", ui::MsgType::Warning, ui::Buttons_OK);
    if (DBEdit1->enabled() && DBEdit1->canFocus()) DBEdit1->setFocus();
    return true;
}

// nomeCampo has to be the field that edit is bound to, otherwise the refused code would stay and
// another link would be lost. Once the edit is empty its exit handler returns early, so the user
// can leave it without choosing another closing.
void TF_Nota_Entrada_Detalhe_Novo::recusaFechamento(const std::string& msg, ui::DbEdit* edit, const char* nomeCampo) {
    ui::messageDlg(msg, ui::MsgType::Warning, ui::Buttons_OK);
    nota().fieldByName(nomeCampo).clear();
    if (edit->canFocus()) edit->setFocus();
}

// The search already filters by supplier, so it lists only closings that belong to the one on the
// invoice.
void TF_Nota_Entrada_Detalhe_Novo::SbtContaCorrenteClick() {
    if (pedeFornecedor() || !valida_comissao) return;
    TF_PesquisaGlobal5 pesquisa(this);
    pesquisa.Valores = {{"fornecedor", campo("CODIGO_FORNECEDOR")}, {"nota", chaveNota()}};
    Value id = pesquisa.Open("/*PRG# 1754*/ SELECT R.CODIGO_REPRESENTANTE \"Código Representante\","
                             " R.FANTASIA \"Nome Fantasia\", A.VALOR \"Valor\","
                             " A.ID_CONTA_CORRENTE_AGENTE \"Código Fechamento Comissão\" " +
                                 sqlComissaoVenda("TRUNC(C.INICIO_FECHAMENTO_COMISSAO)") +
                                 " AND F.CODIGO_FORNECEDOR = :fornecedor",
                             4, 1, 1, pgWordSearch, "");
    // Nothing chosen leaves the invoice as it was; the dataset goes into edit only once there is
    // an id to store.
    if (id.isNull()) return;
    if (!editando(nota())) nota().edit();
    nota().fieldByName("ID_CONTA_CORRENTE_AGENTE").setValue(id);
    // Assigning the field from code isn't leaving the edit, so the exit check is called by hand to
    // put the chosen id through the same test as a typed one.
    DBContaCorrenteExit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBContaCorrenteExit() {
    if (rtl::trim(DBContaCorrente->text()).empty() || !valida_comissao) return;
    // The supplier is selected but not filtered on, so the two refusals can be told apart. An id
    // already tied to another invoice returns no row and gets the first message; an eligible id of
    // supplier 7 on an invoice of supplier 9 returns a row but gets the second.
    auto q = abre({"/*PRG# 1754*/ SELECT F.CODIGO_FORNECEDOR " + sqlComissaoVenda("C.INICIO_FECHAMENTO_COMISSAO") +
                   " AND A.ID_CONTA_CORRENTE_AGENTE = :id"},
                  {{"nota", chaveNota()}, {"id", campo("ID_CONTA_CORRENTE_AGENTE")}});
    if (q->isEmpty()) {
        recusaFechamento("Comissão de Fechamento inválida ou não foi fechada a comissão!", DBContaCorrente,
                         "ID_CONTA_CORRENTE_AGENTE");
        return;
    }
    // The join goes through ID_ENTIDADE, so one entity with several supplier records gives several
    // rows. Any of them may match: with rows 7 and 12, an invoice of supplier 12 passes.
    if (!q->locate("CODIGO_FORNECEDOR", campo("CODIGO_FORNECEDOR")))
        recusaFechamento("Fornecedor informado na nota diferente do representante informado no fechamento da comissão!",
                         DBContaCorrente, "ID_CONTA_CORRENTE_AGENTE");
}

void TF_Nota_Entrada_Detalhe_Novo::b_comissaoentidadeClick() {
    if (pedeFornecedor() || !(valida_comissao_compra || valida_fechamento_frete_compra)) return;
    TF_PesquisaGlobal5 pesquisa(this);
    // One button serves commission and freight, and this value decides which is listed.
    // DBE_ComissaoEntidadeExit must derive it the same way, or it would refuse the id just picked.
    pesquisa.Valores = {{"tipo", Value(valida_comissao_compra ? "CG" : "FG")},
                        {"fornecedor", campo("CODIGO_FORNECEDOR")},
                        {"nota", chaveNota()}};
    Value id = pesquisa.Open("/*PRG# 1754*/ SELECT E.CODIGO_ENTIDADE \"Código Entidade\", E.FANTASIA \"Nome Fantasia\","
                             " CC.VALOR \"Valor\", CC.ID_CONTA_CORRENTE_ENTIDADE \"Código Fechamento Comissão\" " +
                                 sqlFechamentoCompra("TRUNC(C.INI_FECHAMENTO_COMISSAO_COMPRA)") +
                                 " AND F.CODIGO_FORNECEDOR = :fornecedor",
                             4, 1, 1, pgWordSearch, "");
    if (id.isNull()) return;
    if (!editando(nota())) nota().edit();
    nota().fieldByName("ID_CONTA_CORRENTE_ENTIDADE").setValue(id);
    // Runs the exit check on the chosen id, since storing it from code doesn't leave the edit.
    DBE_ComissaoEntidadeExit();
}

// A blank edit means no closing is tied, which is accepted here without a query.
void TF_Nota_Entrada_Detalhe_Novo::DBE_ComissaoEntidadeExit() {
    if (rtl::trim(DBE_ComissaoEntidade->text()).empty() || !(valida_comissao_compra || valida_fechamento_frete_compra))
        return;
    auto q = abre({"/*PRG# 1754*/ SELECT F.CODIGO_FORNECEDOR " + sqlFechamentoCompra("C.INI_FECHAMENTO_COMISSAO_COMPRA") +
                   " AND CC.ID_CONTA_CORRENTE_ENTIDADE = :id_conta_corrente_entidade"},
                  {{"tipo", Value(valida_comissao_compra ? "CG" : "FG")},
                   {"nota", chaveNota()},
                   {"id_conta_corrente_entidade", campo("ID_CONTA_CORRENTE_ENTIDADE")}});
    if (q->isEmpty()) {
        // An empty result doesn't tell which condition of sqlFechamentoCompra failed, so the
        // message lists the causes to look into: not closed, tied to another invoice, start date
        // not set, or a species that generates a title. Keep the list in step with the query.
        std::string msg = std::string("Código de Fechamento não Localizado!\r") + "Verifique se " +
                          (valida_comissao_compra ? "a Comissão Compra foi fechada ou " : "o Frete Compra foi fechado ou ") +
                          "\rSe este fechamento já foi relacionado a um outra Nota Entrada ou \r" +
                          "Se está setado a Data de Início do Processo de Fechamento de " +
                          (valida_comissao_compra ? "Comissão de Compra" : "Frete Compra") + " no Config do Sistema ou \r" +
                          "Se a Espécie de Comissão de Fechamento está configurada para gerar título a pagar!";
        recusaFechamento(msg, DBE_ComissaoEntidade, "ID_CONTA_CORRENTE_ENTIDADE");
        return;
    }
    if (!q->locate("CODIGO_FORNECEDOR", campo("CODIGO_FORNECEDOR")))
        recusaFechamento("Fornecedor informado na nota diferente da entidade informada no fechamento da comissão!",
                         DBE_ComissaoEntidade, "ID_CONTA_CORRENTE_ENTIDADE");
}

// A closing belongs to one supplier, so editing the supplier drops the link at the first change.
// The focus test keeps this to the user's own typing: text that changes while a record loads must
// not erase a stored link.
void TF_Nota_Entrada_Detalhe_Novo::DBEdit1Change() {
    if (!DBEdit1->focused() || !editando(nota())) return;
    // The null test avoids writing to a field that is already empty on each further keystroke.
    if (valida_comissao && !campo("ID_CONTA_CORRENTE_AGENTE").isNull())
        nota().fieldByName("ID_CONTA_CORRENTE_AGENTE").clear();
    if ((valida_comissao_compra || valida_fechamento_frete_compra) && !campo("ID_CONTA_CORRENTE_ENTIDADE").isNull())
        nota().fieldByName("ID_CONTA_CORRENTE_ENTIDADE").clear();
}
