// Who carries the load and the transport-document data of the load-list detail window:
// carrier, vehicle, driver, deliverers and delivery sector with their lookups, the CT-e
// order, the transport operation type, cargo type, predominant product and trip CEPs.
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Detalhe_Romaneio.h"
#include "billing/U_Faturamento_Detalhe_RomaneioInterno.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using ui::MsgType;
using namespace detalhe_romaneio;

void TF_Faturamento_Detalhe_Romaneio::CriaConsultasTransporte() {
    // Nothing of its own: the transport data read the load list and one-off queries.
}

// Writes a field only when the value differs. The exit handlers run whenever a field is left, and
// without the comparison merely passing through would call Altera() and touch the load list.
void TF_Faturamento_Detalhe_Romaneio::poe(const char* nome, const Value& v) {
    if (campo(nome).value() == v) return;
    Altera();
    campo(nome).setValue(v);
}

// Common end of the lookups: stores the chosen code and then runs the exit handler given as a
// member pointer, so a picked code gets the same checks and dependent fields as a typed one. A
// null choice changes nothing.
void TF_Faturamento_Detalhe_Romaneio::pesquisaCodigo(ui::DbEdit* edit, const char* nomeCampo, const Value& escolha,
                                                     void (TF_Faturamento_Detalhe_Romaneio::*saida)()) {
    if (escolha.isNull()) return;
    Altera();
    campo(nomeCampo).setValue(escolha);
    (void)edit;
    (this->*saida)();
}

// Carrier ---------------------------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::b_transportadoraClick() {
    if (DBEdit2->canFocus()) DBEdit2->setFocus();
    TF_PesquisaGlobal5 pesquisa(this);
    Value v = pesquisa.Open("SELECT /*PRG#4407*/ t.Razao_Social \"Razão Social\", t.Sequencial_Transportadora \"Código\","
                            " e.CPF_CNPJ \"CNPJ/CPF\" FROM KALDO_VEN.TRANSPORTADORA t"
                            " JOIN KALDO_VEN.V_ENTIDADE e ON e.id_entidade = t.id_entidade",
                            2, 1, 3, pgWordSearch, "");
    pesquisaCodigo(DBEdit2, "SEQUENCIAL_TRANSPORTADORA", v, &TF_Faturamento_Detalhe_Romaneio::DBEdit2Exit);
}

// Completes the load list from the carrier code: name, CT-e order controls and the transport page.
// A missing code and an unknown one end the same way, with name and CT-e order cleared and the
// transport page hidden.
void TF_Faturamento_Detalhe_Romaneio::DBEdit2Exit() {
    auto semTransportadora = [this] {
        poe("RAZAO_SOCIAL", Value());
        // The CT-e order belongs to the carrier that issues it, so it can't stay when the carrier
        // goes.
        poe("ID_CTE_PEDIDO", Value());
        ExibePedidoCTe(false);
    };
    bool tem = false;
    if (campo("SEQUENCIAL_TRANSPORTADORA").isNull()) {
        semTransportadora();
    } else {
        auto t = abre({"/*PRG#4407*/ SELECT razao_social, gerar_conhecimento_transporte, id_entidade",
                       "  FROM KALDO_VEN.TRANSPORTADORA WHERE sequencial_transportadora = :sequencial_transportadora"},
                      {{"sequencial_transportadora", campo("SEQUENCIAL_TRANSPORTADORA").value()}});
        if (t->isEmpty()) {
            semTransportadora();
        } else {
            tem = true;
            poe("RAZAO_SOCIAL", t->fieldValue("RAZAO_SOCIAL"));
            // Checked after the name is set, so the refused carrier can be seen by name; the CT-e
            // order controls are decided only after this check.
            if (U_KALDO::EntidadeAtiva(t->fieldByName("ID_ENTIDADE").asInteger()) == 0)
                recusa("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
                       MsgType::Error);
            ExibePedidoCTe(t->fieldByName("GERAR_CONHECIMENTO_TRANSPORTE").asInteger() == 1);
        }
    }
    // The test on tem comes first, so without a carrier the MDF-e flags aren't queried at all.
    tbsTransporte->setTabVisible(tem && TransportadoraGeraMDFe(campo("CODIGO_EMPRESA").asFloat(),
                                                               campo("SEQUENCIAL_TRANSPORTADORA").asFloat()));
    AjustaLayout();
    if (!Q_TipoCarga->active()) Q_TipoCarga->open();
    // Defaults are filled in only when the page that shows them is visible. The cargo types are
    // opened just before, so the combo can show the description of the type.
    if (tbsTransporte->tabVisible()) PreencheDadosTransporte();
    AtualizaValoresTela();
}

// Asks the carrier first and then, if it doesn't qualify, the carrier record that shares the CGC
// of the load list's company. So a company set up to issue the MDF-e makes the answer true for
// other carriers too.
bool TF_Faturamento_Detalhe_Romaneio::TransportadoraGeraMDFe(double empresa, double transportadora) {
    // Both flags must be 1 and a null counts as 0: 1 with 1 gives 1, 1 with null gives 0. One
    // expression serves both queries, so they can't drift apart.
    const std::string flags = "CASE WHEN NVL(MDFE_GERAR, 0) = 1 AND NVL(GERA_MDFE_AUTOMATICO, 0) = 1 THEN 1 ELSE 0 END";
    auto t = abre({"/*PRG#4407*/ SELECT " + flags + " GERA FROM KALDO_VEN.TRANSPORTADORA",
                   " WHERE SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA"},
                  {{"SEQUENCIAL_TRANSPORTADORA", Value(std::int64_t(transportadora))}});
    if (!t->isEmpty() && t->fieldByName("GERA").asInteger() == 1) return true;
    // Without a company there is no CGC to look for, so the carrier's own answer stands.
    if (empresa <= 0) return false;
    auto propria = abre({"/*PRG#4407*/ SELECT " + flags + " GERA FROM KALDO_VEN.TRANSPORTADORA T",
                         " WHERE T.CGC = (SELECT E.CGC FROM KALDO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA)",
                         " ORDER BY T.SEQUENCIAL_TRANSPORTADORA"},
                        {{"CODIGO_EMPRESA", Value(std::int64_t(empresa))}});
    // If several carriers share the CGC, the one with the lowest SEQUENCIAL_TRANSPORTADORA
    // decides.
    return !propria->isEmpty() && propria->fieldByName("GERA").asInteger() == 1;
}

void TF_Faturamento_Detalhe_Romaneio::ExibePedidoCTe(bool visivel) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{lblPedidoCTe, edtPedidoCTe, btnPesquisaPedidoCTe})
        c->setVisible(visivel);
}

// Shows the operation type only when the parameter ATIVAR_INTEGRACAO_MULTI_CTE is 1. The query is
// closed first, so with the parameter off it stays closed; the combo is bound in both cases, just
// hidden.
void TF_Faturamento_Detalhe_Romaneio::AjustaTipoOperacaoTransportadora() {
    bool ativa = parametro("ATIVAR_INTEGRACAO_MULTI_CTE") == 1;
    Q_TIpoOperacaoTransportadora->close();
    if (ativa) Q_TIpoOperacaoTransportadora->open();
    cmbTipoOperacao->listSource = DS_TIpoOperacaoTransportadora;
    cmbTipoOperacao->keyField = "ID_TIPO_OPERACAO_TRANSP";
    cmbTipoOperacao->listField = "DESCRICAO";
    lblTipoOperacao->setVisible(ativa);
    cmbTipoOperacao->setVisible(ativa);
}

// Vehicle -----------------------------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::b_veiculoClick() {
    if (DBEdit7->canFocus()) DBEdit7->setFocus();
    TF_PesquisaGlobal5 pesquisa(this);
    // Crew and parameters come through LEFT JOINs, so an active vehicle without a registered
    // driver can still be chosen; its driver column is then empty.
    Value v = pesquisa.Open(
        "SELECT /*PRG#4407*/ DISTINCT SUBSTR(KALDO_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO), 1, 30) \"Descrição\","
        " E.CODIGO_EQUIPAMENTO \"Código\", REPLACE(E.NUMERO_PLACA, '-', ' ') \"Placa\", F.NOME \"Motorista\","
        " DECODE(E.CONDICAO_EQUIPAMENTO, 'P', 'Próprio', 'Terceiro') \"Transporte\""
        "  FROM KALDO_FRO.EQUIPAMENTO E"
        "  LEFT JOIN KALDO_VEN.PARAMETRO_EQUIPAMENTO PE ON PE.CODIGO_EQUIPAMENTO = E.CODIGO_EQUIPAMENTO"
        "  LEFT JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = PE.CODIGO_MOTORISTA"
        " WHERE E.ATIVO_INATIVO = 'A'",
        2, 1, 3, pgWordSearch, "");
    pesquisaCodigo(DBEdit7, "CODIGO_VEICULO", v, &TF_Faturamento_Detalhe_Romaneio::DBEdit7Exit);
}

// Works in two stages: a changed code loads description and load capacity, then an empty crew is
// filled from the vehicle's parameters. An emptied field clears only the description and skips
// both stages.
void TF_Faturamento_Detalhe_Romaneio::DBEdit7Exit() {
    std::string t = rtl::trim(DBEdit7->text());
    if (t.empty()) {
        poe("VEICULO_DESCRICAO", Value());
        AtualizaValoresTela();
        return;
    }
    double codigo = campo("CODIGO_VEICULO").asFloat();
    // Compared with the last code handled, so leaving the field unchanged doesn't query the
    // vehicle again or move the focus to the driver.
    if (codigo != vCodigoVeiculoOld) {
        vCodigoVeiculoOld = codigo;
        auto e = abre({"/*PRG#4407*/ SELECT substr(kaldo_fro.descricao_equipamento(:codigo),1,30) Descricao,",
                       "       e.capacidade_carga, e.ativo_inativo FROM KALDO_FRO.EQUIPAMENTO E",
                       " WHERE CODIGO_EQUIPAMENTO = :codigo"},
                      {{"codigo", Value(std::int64_t(codigo))}});
        if (e->isEmpty()) recusa("Atenção! Veículo não localizado. Verifique!", MsgType::Warning);
        if (e->fieldByName("ATIVO_INATIVO").asString() != "A")
            recusa("Atenção! Veículo encontra-se Inativo no sistema. Verifique!", MsgType::Warning);
        poe("VEICULO_DESCRICAO", e->fieldValue("DESCRICAO"));
        poe("CAPACIDADE_CARGA", e->fieldValue("CAPACIDADE_CARGA"));
        lblCapacidade->setCaption("Capacidade: " + campo("CAPACIDADE_CARGA").displayText());
        DBEdit101Exit();
        if (DBEdit8->canFocus()) DBEdit8->setFocus();
    }
    // Looks at the text of both crew fields, so one name entered by hand is enough to keep the
    // vehicle's usual crew from replacing it.
    if (rtl::trim(DBEdit8->text()).empty() && rtl::trim(DBEdit9->text()).empty()) {
        // Text that isn't a number becomes 0 instead of raising an error.
        Value equipamento(std::int64_t(rtl::strToFloatDef(t, 0)));
        // The trailer's plate has precedence and the vehicle's own is taken only when there is
        // none. The expression is shared by the three queries below, so the plate follows one rule
        // in each branch.
        const std::string placa = "NVL(E.placa_carreta, E.numero_placa) PLACA";
        auto q2 = abre({"/*PRG#4407*/ SELECT NVL(PE.CODIGO_MOTORISTA, 0) CODIGO_MOTORISTA,",
                        "       NVL(PE.CODIGO_ENTREGADOR, 0) CODIGO_ENTREGADOR, M.NOME MOTORISTA_NOME, EN.NOME ENTREGADOR_NOME,",
                        "       " + placa + ", E.CAPACIDADE_CARGA",
                        "  FROM KALDO_VEN.PARAMETRO_EQUIPAMENTO PE",
                        "  JOIN KALDO_RH.FUNCIONARIO M ON M.CODIGO_FUNCIONARIO = PE.CODIGO_MOTORISTA",
                        "  JOIN KALDO_RH.FUNCIONARIO EN ON EN.CODIGO_FUNCIONARIO = PE.CODIGO_ENTREGADOR",
                        "  JOIN KALDO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = PE.CODIGO_EQUIPAMENTO",
                        " WHERE PE.CODIGO_EQUIPAMENTO = :codigo"},
                       {{"codigo", equipamento}});
        // No row is treated like a row with code 0 for both, so the branches below need only look
        // at the two numbers.
        std::int64_t motorista = q2->isEmpty() ? 0 : q2->fieldByName("CODIGO_MOTORISTA").asInteger();
        std::int64_t entregador = q2->isEmpty() ? 0 : q2->fieldByName("CODIGO_ENTREGADOR").asInteger();
        Value placaEquipe;
        // Without a usual crew the four crew fields are emptied, and the plate is read from the
        // vehicle directly, since the parameters gave none.
        if (motorista == 0 && entregador == 0) {
            placaEquipe = valor({"/*PRG#4407*/ SELECT " + placa + " FROM KALDO_FRO.EQUIPAMENTO E",
                                 " WHERE E.CODIGO_EQUIPAMENTO = :codigo"},
                                {{"codigo", equipamento}});
            for (const char* f : {"CODIGO_MOTORISTA", "CODIGO_ENTREGADOR", "MOTORISTA_NOME", "ENTREGADOR_NOME"})
                poe(f, Value());
        } else if (motorista > 0 && entregador == 0) {
            auto m = abre({"/*PRG#4407*/ SELECT PE.CODIGO_MOTORISTA, " + placa + " FROM KALDO_VEN.PARAMETRO_EQUIPAMENTO PE",
                           "  JOIN KALDO_RH.FUNCIONARIO M ON M.CODIGO_FUNCIONARIO = PE.CODIGO_MOTORISTA",
                           "  JOIN KALDO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = PE.CODIGO_EQUIPAMENTO",
                           " WHERE PE.CODIGO_EQUIPAMENTO = :codigo"},
                          {{"codigo", equipamento}});
            poe("CODIGO_MOTORISTA", m->fieldValue("CODIGO_MOTORISTA"));
            // The index picks the role in kFuncionarios, 0 for the driver and 1 for the first
            // deliverer. The call has to follow the code it completes, as it reads that code to
            // fill in the name and check the person.
            FuncionarioExit(0);
            poe("CODIGO_ENTREGADOR", Value());
            FuncionarioExit(1);
            poe("ENTREGADOR_NOME", Value());
            placaEquipe = m->fieldValue("PLACA");
        } else {
            poe("CODIGO_MOTORISTA", q2->fieldValue("CODIGO_MOTORISTA"));
            FuncionarioExit(0);
            poe("CODIGO_ENTREGADOR", q2->fieldValue("CODIGO_ENTREGADOR"));
            FuncionarioExit(1);
            placaEquipe = q2->fieldValue("PLACA");
        }
        // Only fills a gap: a plate typed in or copied from a weighing by DBEdit13Exit stays.
        if (campo("PLACA_VEICULO").isNull()) poe("PLACA_VEICULO", placaEquipe);
    }
    AtualizaValoresTela();
}

// Driver and deliverers -------------------------------------------------------------------------

namespace {

// Describes one crew role by the names of its code and name fields in the load list and the
// message for an inactive person, so that one pair of handlers serves all the roles.
struct Funcionario {
    const char* codigo;
    const char* nome;
    const char* mensagem;
};
// The position is the role number used by b_funcionarioClick and FuncionarioExit: 0 driver, 1
// first deliverer, 2 second. DBEdit7Exit passes 0 and 1 as plain numbers, so a new role belongs at
// the end.
const Funcionario kFuncionarios[] = {
    {"CODIGO_MOTORISTA", "MOTORISTA_NOME",
     "Atenção! Esse Motorista encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! "},
    {"CODIGO_ENTREGADOR", "ENTREGADOR_NOME",
     "Atenção! Esse Entregador 1 encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! "},
    {"CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2",
     "Atenção! Esse Entregador 2 encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! "},
};

} // namespace

void TF_Faturamento_Detalhe_Romaneio::b_funcionarioClick(int qual) {
    // Same order as kFuncionarios, or the focus would go to one role and the code to another. The
    // index isn't checked here, so qual must lie between 0 and 2.
    ui::DbEdit* edits[] = {DBEdit8, DBEdit9, DBE_Entregador2};
    if (edits[qual]->canFocus()) edits[qual]->setFocus();
    TF_PesquisaGlobal pesquisa(this);
    pesquisa.Query->sql = {"SELECT /*PRG#4407*/ f.Nome \"Nome\", f.codigo_funcionario \"Código\"",
                           "  FROM KALDO_RH.FUNCIONARIO f, KALDO_VEN.V_ENTIDADE e",
                           " WHERE f.id_entidade = e.id_entidade AND f.nome like :wordsearch", " ORDER BY 1"};
    // The code is the second column of the SELECT above; changing the column order there means
    // changing this number.
    pesquisa.ResultField = 2;
    pesquisa.WordSearch = true;
    Value v = pesquisa.Open();
    if (v.isNull()) return;
    Altera();
    campo(kFuncionarios[qual].codigo).setValue(v);
    // Runs the same completion as a typed code, so a person picked from the list is also checked
    // for being active.
    FuncionarioExit(qual);
}

// Fills the name for a role's code, then refuses a person whose entity is inactive. With an empty
// code or one that yields no name, the name is cleared and the method ends there, since there is
// no entity to check.
void TF_Faturamento_Detalhe_Romaneio::FuncionarioExit(int qual) {
    const Funcionario& f = kFuncionarios[qual];
    Value nome = campo(f.codigo).isNull()
                     ? Value()
                     : U_KALDO::RetornaCampo("KALDO_RH.FUNCIONARIO", "NOME", "CODIGO_FUNCIONARIO", "", campo(f.codigo).value());
    poe(f.nome, nome);
    if (nome.isNull()) return;
    Value entidade =
        U_KALDO::RetornaCampo("KALDO_RH.FUNCIONARIO", "ID_ENTIDADE", "CODIGO_FUNCIONARIO", "", campo(f.codigo).value());
    if (U_KALDO::EntidadeAtiva(data::valueAsInteger(entidade)) == 0) recusa(f.mensagem, MsgType::Error);
}

// Delivery sector -------------------------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::b_setor_entregaClick() {
    if (DBEdit15->canFocus()) DBEdit15->setFocus();
    TF_PesquisaGlobal pesquisa(this);
    pesquisa.Query->sql = {"SELECT /*PRG #4407*/ descricao \"Descrição\", codigo_setor_entrega \"Código\"",
                           "  FROM KALDO_VEN.SETOR_ENTREGA WHERE descricao like :wordsearch", " ORDER BY 1"};
    pesquisa.ResultField = 2;
    pesquisa.WordSearch = true;
    Value v = pesquisa.Open();
    // The choice may be null here: pesquisaCodigo tests for it and then leaves the load list as it
    // is.
    pesquisaCodigo(DBEdit15, "CODIGO_SETOR_ENTREGA", v, &TF_Faturamento_Detalhe_Romaneio::DBEdit15Exit);
}

void TF_Faturamento_Detalhe_Romaneio::DBEdit15Exit() {
    // Merely leaving the field while the load list isn't being edited must write nothing; the two
    // assignments below go straight to the fields and don't call Altera().
    if (!editandoRomaneio()) return;
    auto s = abre({"/*PRG#4407*/ SELECT id_setor_entrega, descricao FROM kaldo_ven.setor_entrega",
                   " WHERE codigo_setor_entrega = :codigo_setor_entrega"},
                  {{"codigo_setor_entrega", campo("CODIGO_SETOR_ENTREGA").value()}});
    // An unknown code gives no row and clears both key and description, so they can't go on
    // describing the sector entered before.
    campo("ID_SETOR_ENTREGA").setValue(s->isEmpty() ? Value() : s->fieldValue("ID_SETOR_ENTREGA"));
    campo("DESCRICAO_SETOR_ENTREGA").setValue(s->isEmpty() ? Value() : s->fieldValue("DESCRICAO"));
    AtualizaValoresTela();
}

// CT-e order -----------------------------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::btnPesquisaPedidoCTeClick() {
    if (edtPedidoCTe->canFocus()) edtPedidoCTe->setFocus();
    TF_PesquisaGlobal5 pesquisa(this);
    // The two values feed the parameters of the same names in the SELECT: only orders of this
    // company, issued by the entity behind the chosen carrier, are offered.
    pesquisa.Valores = {{"CODIGO_EMPRESA", campo("CODIGO_EMPRESA").value()},
                        {"SEQUENCIAL_TRANSPORTADORA", campo("SEQUENCIAL_TRANSPORTADORA").value()}};
    Value v = pesquisa.Open(
        "SELECT /*PRG#4407*/ CP.ID_CTE_PEDIDO \"Pedido\", CP.DATA_EMISSAO \"Data Emissao\", R.NOME \"Emitente\","
        " KALDO_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE(CP.ID_CTE_PEDIDO) \"Saldo Pedido\""
        "  FROM KALDO_FIS.CTE_PEDIDO CP"
        "  LEFT JOIN KALDO_VEN.ENTIDADE R ON R.ID_ENTIDADE = CP.ID_REMETENTE"
        " WHERE CP.CODIGO_EMPRESA = :CODIGO_EMPRESA AND CP.SITUACAO IN ('P', 'A')"
        "   AND KALDO_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE(CP.ID_CTE_PEDIDO) > 0"
        "   AND CP.ID_EMITENTE = (SELECT T.ID_ENTIDADE FROM KALDO_VEN.TRANSPORTADORA T"
        "                          WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA)"
        " ORDER BY CP.ID_CTE_PEDIDO",
        1, 2, 1, pgWordSearch, "");
    Altera();
    // Takes over the result even when it is null, so leaving the search without a choice empties
    // the field; only a chosen order goes on to the checks.
    campo("ID_CTE_PEDIDO").setValue(v);
    if (!v.isNull()) edtPedidoCTeExit();
}

// Repeats for a typed number what the search filter already demands: the right issuer, a situation
// that is neither closed nor cancelled, and a balance left. An empty field is accepted, so the
// CT-e order is optional here.
void TF_Faturamento_Detalhe_Romaneio::edtPedidoCTeExit() {
    if (campo("ID_CTE_PEDIDO").isNull()) return;
    auto p = abre({"/*PRG#4407*/ SELECT cp.situacao, t.sequencial_transportadora,",
                   "       kaldo_fis.pkg_cte_pedido.saldo_pedido_cte(cp.id_cte_pedido) saldo",
                   "  FROM kaldo_fis.cte_pedido cp",
                   "  LEFT JOIN kaldo_ven.transportadora t ON cp.id_emitente = t.id_entidade",
                   " WHERE cp.id_cte_pedido = :id_cte_pedido"},
                  {{"id_cte_pedido", campo("ID_CTE_PEDIDO").value()}});
    // Shows the message, returns to the field and throws, so each check below can count on the
    // ones before it having passed; the fields of p are read only when it has a row.
    auto falha = [this](const std::string& texto, MsgType tipo) {
        ui::messageDlg(texto, tipo, ui::Buttons_OK);
        if (edtPedidoCTe->canFocus()) edtPedidoCTe->setFocus();
        throw rtl::Abort();
    };
    if (p->isEmpty()) falha("Atenção! Pedido CT-e não cadastrado.", MsgType::Information);
    // The carrier comes through a LEFT JOIN, so an issuer that isn't a carrier leaves the field
    // empty. It then differs from the carrier filled in on the load list and is refused here.
    if (p->fieldByName("SEQUENCIAL_TRANSPORTADORA").asString() != campo("SEQUENCIAL_TRANSPORTADORA").asString())
        falha("Atenção! O emitente do Pedido CT-e é diferente da transportadora informada.", MsgType::Confirmation);
    std::string situacao = p->fieldByName("SITUACAO").asString();
    if (situacao == "F") falha("Atenção! O Pedido CT-e informado já está Fechado.", MsgType::Confirmation);
    if (situacao == "C") falha("Atenção! O Pedido CT-e informado foi Cancelado.", MsgType::Confirmation);
    // The limit itself is refused: a balance of 0 fails, 0.01 passes. This agrees with the "> 0"
    // in the search.
    if (p->fieldByName("SALDO").asFloat() <= 0)
        falha("Atenção! O Saldo do Pedido CT-e deve ser maior que zero.", MsgType::Information);
}

// Plate, pages, product and CEPs -------------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::cmbUFExit() {
    // For export orders the plate keeps the mask it has, whatever the state.
    if (v_pedido_exportacao) return;
    std::string mascara = MascaraPlaca(campo("UF_PLACA").asString());
    // Set on the field and on the edit control alike, so that the stored value and the typing
    // follow the same pattern for the chosen state.
    campo("PLACA_VEICULO").setEditMask(mascara);
    DBEdit1->setEditMask(mascara);
}

void TF_Faturamento_Detalhe_Romaneio::PageControl1Change() {
    if (PageControl1->activePage() == tbsTransporte) {
        PageControl3->setActivePage(TabProdutoPredominante);
        // Closed and reopened on each arrival at the page, so cargo types registered in the
        // meantime appear without reopening the window.
        Q_TipoCarga->close();
        Q_TipoCarga->open();
    }
    if (PageControl1->activePage() == TabPedidoSemLeitorLustav) AbreItensSemLeitor();
}

// Completes description, key, NCM and GTIN from the product code. It is called on leaving the
// field and also by PreencheDadosTransporte, after that has set the code from the parameters. An
// empty code returns at once and changes nothing.
void TF_Faturamento_Detalhe_Romaneio::DBEProdPredominanteExit() {
    std::string codigo = campo("CODIGO_PRODUTO").asString();
    if (codigo.empty()) return;
    auto p = abre({"/*PRG#4407*/ SELECT DESCRICAO, SEQUENCIAL_PRODUTO FROM KALDO_VEN.PRODUTO",
                   " WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO"},
                  {{"CODIGO_PRODUTO", Value(codigo)}});
    if (p->isEmpty()) {
        ui::messageDlg("Produto não encontrado. Por favor, verifique!", MsgType::Error, ui::Buttons_OK);
        // Code, description and labels are emptied before the abort, so the screen doesn't show
        // the data of one product beside the code of another.
        poe("CODIGO_PRODUTO", Value());
        poe("DESC_PRODUTO", Value());
        lblNCM->setCaption("-");
        lblGTIN->setCaption("");
        if (DBEProdPredominante->canFocus()) DBEProdPredominante->setFocus();
        throw rtl::Abort();
    }
    poe("DESC_PRODUTO", p->fieldValue("DESCRICAO"));
    poe("SQ_PRODUTO_PREDOMINANTE", p->fieldValue("SEQUENCIAL_PRODUTO"));
    lblNCM->setCaption(BuscaNCMProduto(codigo));
    lblGTIN->setCaption(BuscaGTINProduto(codigo, fat_.empresa));
}

// One handler for the CEP fields: the caller says which edit and which field are meant, and both
// are passed on to DBE_CEPExit.
void TF_Faturamento_Detalhe_Romaneio::B_CEPClick(ui::DbEdit* edit, const char* nomeCampo) {
    TF_PesquisaGlobal5 pesquisa(this);
    Value v = pesquisa.Open("SELECT CEP \"CEP\", LOGRADOURO \"Logradouro\" FROM KALDO_FIN.CEP", 1, 1, 1, pgWordSearch, "");
    if (v.isNull()) return;
    Altera();
    campo(nomeCampo).setValue(v);
    DBE_CEPExit(edit, nomeCampo);
}

void TF_Faturamento_Detalhe_Romaneio::DBE_CEPExit(ui::DbEdit* edit, const char* nomeCampo) {
    if (campo(nomeCampo).isNull()) return;
    // Looks up the CEP by itself, purely to see whether it exists: a result that isn't null ends
    // the check without changing anything.
    if (!U_KALDO::RetornaCampo("KALDO_FIN.CEP", "CEP", "CEP", "", campo(nomeCampo).value()).isNull()) return;
    ui::messageDlg("CEP Inexistente. Por Favor, verifique!", MsgType::Error, ui::Buttons_OK);
    // The unknown CEP is cleared before the focus returns, so leaving the field again meets an
    // empty value and is accepted.
    poe(nomeCampo, Value());
    if (edit->canFocus()) edit->setFocus();
    throw rtl::Abort();
}

// Fills the transport page from the billing parameters, field by field and only where the load
// list has nothing yet, so values already entered survive a change of carrier. Without a parameter
// record it does nothing.
void TF_Faturamento_Detalhe_Romaneio::PreencheDadosTransporte() {
    data::Query& p = *fat_.Q_Parametros;
    if (!p.active() || p.isEmpty()) return;
    // Judges by the trimmed text, so a field holding only spaces counts as empty and gets the
    // default.
    auto branco = [](const data::Field& f) { return rtl::trim(f.asString()).empty(); };
    if (!branco(p.fieldByName("TIPO_CARGA")) && branco(campo("TIPO_CARGA"))) {
        if (!Q_TipoCarga->active()) Q_TipoCarga->open();
        poe("TIPO_CARGA", p.fieldValue("TIPO_CARGA"));
    }
    if (!branco(p.fieldByName("SEQ_PRODUTO_PREDOMINANTE")) && branco(campo("CODIGO_PRODUTO"))) {
        // The parameter holds the product's key while the page works with its code, so the code is
        // looked up first; DBEProdPredominanteExit then needs it to complete description, NCM and
        // GTIN.
        poe("CODIGO_PRODUTO", U_KALDO::RetornaCampo("KALDO_VEN.PRODUTO", "CODIGO_PRODUTO", "SEQUENCIAL_PRODUTO", "",
                                                    p.fieldValue("SEQ_PRODUTO_PREDOMINANTE")));
        poe("SQ_PRODUTO_PREDOMINANTE", p.fieldValue("SEQ_PRODUTO_PREDOMINANTE"));
        DBEProdPredominanteExit();
    }
    // Start and end CEP are filled only if the parameter is 1, and independently of each other: a
    // start already entered doesn't keep the end from being filled.
    if (p.fieldByName("PREENCHER_CEP_AUTOMATICAMENTE").asInteger() == 1) {
        if (branco(campo("CEP_INICIAL")) && !branco(campo("PRODUTO_PREDOMINANTE_CEP")))
            poe("CEP_INICIAL", campo("PRODUTO_PREDOMINANTE_CEP").value());
        if (branco(campo("CEP_FINAL"))) {
            // Rows come in loading order and only the first is used: with orders loaded as 1, 2
            // and 3, the CEP of the client of order 1 becomes the end of the trip. Equal positions
            // are settled by the order's key.
            auto c = abre({"/*PRG#4407*/ SELECT C.CEP FROM KALDO_VEN.PEDIDO P",
                           "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
                           " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                           " ORDER BY P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_PEDIDO"},
                          {{"SEQUENCIAL_ROMANEIO", seq()}});
            if (!c->isEmpty()) poe("CEP_FINAL", c->fieldValue("CEP"));
        }
    }
}

// Shows by look and access whether the load list already has invoices. Edits and combos only
// change colour, while date fields and speed buttons are really enabled or disabled. With 0
// invoices all go back to normal, so it can be called again after a change.
void TF_Faturamento_Detalhe_Romaneio::BloqueiaDadosFaturados() {
    bool semNotas = campo("NOTAS_FISCAIS").asFloat() <= 0;
    for (ui::Control* painel : std::initializer_list<ui::Control*>{Panel1, Panel2, Panel5, PanelNumeroRomaneio,
                                                                   pnlDadosEsquerda, pnlPlacaVeiculo})
        for (ui::Control* c : painel->controls()) {
            // The kind is tested by class, and the cast to Button comes only after isA has
            // confirmed it. Ordinary buttons match neither branch and keep their state.
            if (c->isA<ui::DbEdit>() || c->isA<ui::DbLookupCombo>() || c->isA<ui::DbComboBox>())
                c->setColor(semNotas ? ui::clWindow : ui::clMenu);
            else if (c->isA<ui::DbDateEdit>() || (c->isA<ui::Button>() && static_cast<ui::Button*>(c)->kind() ==
                                                                               ui::ButtonKind::Speed))
                c->setEnabled(semNotas);
        }
}

// Fits the window to what is visible: 770 with the pages shown, otherwise 460 plus the height of
// each visible panel. With Panel2 at 80 and Panel5 hidden that makes 540. Visibility must
// therefore be settled before the call.
void TF_Faturamento_Detalhe_Romaneio::AjustaAlturaJanela() {
    int altura = 770;
    if (!PageControl1->visible()) {
        altura = 460;
        if (Panel2->visible()) altura += Panel2->height();
        if (Panel5->visible()) altura += Panel5->height();
    }
    setHeight(altura);
}
