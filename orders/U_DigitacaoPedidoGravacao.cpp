// The order record's checks before it is stored (BeforePost, step by step) and the
// delivery-date limit after it was posted (AfterPost).
#include <exception>

#include "billing/Clientes.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "orders/RegrasPedido.h"
#include "orders/SqlPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// Null is compared before the text, so going from null to a value counts as a change even if both
// would print the same. Otherwise the values are compared as text: 5 over an old 5 is no change, 5
// over an old 7 is one.
bool mudou(const data::Field& f) {
    if (f.isNull() != f.oldValue().isNull()) return true;
    return data::valueAsString(f.value()) != data::valueAsString(f.oldValue());
}

// Never returns: it shows the message, moves the focus if a control was given and can take it,
// then throws rtl::Abort. Callers rely on this and use the checked value right after the call
// without an else.
[[noreturn]] void recusa(const std::string& texto, MsgType tipo, ui::Control* foco = nullptr) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    if (foco && foco->canFocus()) foco->setFocus();
    throw rtl::Abort();
}

// True when the query yields at least one row. The selected value plays no part, which is why the
// callers select a plain 1.
bool existe(std::initializer_list<std::string> sql, std::initializer_list<U_KALDO::detail::Bind> binds) {
    return !consulta::abre(sql, binds)->isEmpty();
}

} // namespace

// The write is only queued here and runs when gravaPendentes is called. It must therefore carry
// its values with it, captured by copy, and not read the order record at the time it runs.
void TF_DigitacaoPedido::gravaNaGravacao(std::function<void()> escrita) { gravacoesPendentes_.adia(std::move(escrita)); }

void TF_DigitacaoPedido::gravaPendentes() { gravacoesPendentes_.grava(); }

// The order of the steps matters because some of them fill fields that later ones read.
// validaRegiaoEquipe settles the sales region used by the price table step and by validaFinais;
// validaTabelaCondicaoEspecie sets the payment condition key and derivaLocalSecao the commercial
// section, and aplicaAcordoComercial searches with both. A step refuses by throwing rtl::Abort,
// which skips all the steps after it.
void TF_DigitacaoPedido::MainTableBeforePost() {
    // Comes before the early return, so writes left over from an earlier attempt are dropped even
    // when this post skips its checks.
    gravacoesPendentes_.descarta();
    if (vSelecao || !validarGravacaoPedido) return;
    // a refused order keeps none of the writes its checks decided on
    GravacoesAdiadas::Enquanto validando(gravacoesPendentes_);
    validaCategoriaGrupos();
    validaEnderecos();
    validaRegiaoEquipe();
    validaDuplicidadeBloqueios();
    validaTabelaCondicaoEspecie();
    validaCategoriaPermissao();
    validaCreditoDescontos();
    derivaLocalSecao();
    validaPedidoProcessado();
    consultaSefazGravacao();
    aplicaAcordoComercial();
    validaFinais();
    // without the order window no save's transaction runs them: after the last check
    if (!F_DigitacaoPedidoDetalhe) {
        validando.encerra();
        gravaPendentes();
    }
}

// Steps 1 to 3: an active category, the freight type, ICMS groups of the items.
void TF_DigitacaoPedido::validaCategoriaGrupos() {
    data::Query& q = *MainTable;
    TF_DigitacaoPedidoDetalhe* w = F_DigitacaoPedidoDetalhe;
    data::Field& categoria = q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO");
    const bool inserindo = q.state() == data::DatasetState::Insert;
    // An existing order whose category stays the same is not tested again, so it can still be
    // edited after that category has become inactive.
    if ((inserindo || mudou(categoria)) && !U_KALDO::CategoriaPedidoAtiva(categoria.asInteger())) {
        if (w && w->DBEdit3->canFocus()) w->DBEdit3->setFocus();
        throw rtl::Abort();
    }
    // Derived on each checked post, whatever changed. It has to stay above the return below, which
    // new orders and orders with an unchanged category take.
    q.fieldByName("TIPO_FRETE").setString(orders::tipoFrete(q.fieldValue("CODIGO_MODALIDADE_FRETE")));
    // The item check matters only when a stored order moves to another category, since its items
    // were entered under the old one.
    if (inserindo || categoria.isNull() || !mudou(categoria)) return;
    // For each item, GRUPOS counts the entries of its product's ICMS group for the order's
    // destination and the new category. Zero means the group has no entry for that pair. The inner
    // join on GRUPO_ICMS leaves out products that have no group at all.
    auto itens = consulta::abre(
        {"/*PRG# 0263*/ SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO, PR.SEQUENCIAL_GRUPO_ICMS,",
         "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_GRUPO_ICMS G WHERE G.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS",
         "           AND G.DESTINO = :DESTINO AND G.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA) GRUPOS",
         "  FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
         "  JOIN KALDO_VEN.GRUPO_ICMS GI ON GI.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS",
         " WHERE I.SEQUENCIAL_PEDIDO = :PEDIDO ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"},
        {{"DESTINO", q.fieldValue("CODIGO_REGIAO_UF")}, {"CATEGORIA", categoria.value()}, {"PEDIDO", q.fieldValue("SEQUENCIAL_PEDIDO")}});
    std::string linhas, grupo;
    for (itens->first(); !itens->eof(); itens->next()) {
        grupo = itens->fieldByName("SEQUENCIAL_GRUPO_ICMS").asString();
        if (itens->fieldByName("GRUPOS").asInteger() > 0) continue;
        // The separator goes before each line but the first, so two products read as one line each
        // with no break left at the end. Descriptions are cut to their first 20 characters.
        linhas += (linhas.empty() ? "" : "\r") + itens->fieldByName("CODIGO_PRODUTO").asString() + " " +
                  rtl::copy(itens->fieldByName("DESCRICAO").asString(), 1, 20);
    }
    if (linhas.empty()) return;
    ui::messageBox("Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a categoria " +
                       categoria.asString() + " e destino " + q.fieldByName("CODIGO_REGIAO_UF").asString() +
                       "\rGrupo ICMS: " + grupo + "\rProdutos: \r" + linhas,
                   caption(), MsgType::Warning);
    throw rtl::Abort();
}

// Steps 4 and 5: the client's addresses.
void TF_DigitacaoPedido::validaEnderecos() {
    // recusaEnderecoCliente gives a text only when there is something to refuse; an empty result
    // lets the order go on.
    if (auto r = orders::recusaEnderecoCliente(MainTable->fieldValue("CODIGO_CLIENTE"))) recusa(*r, MsgType::Warning);
}

// Steps 6 to 10: region, reserved number, sales team.
void TF_DigitacaoPedido::validaRegiaoEquipe() {
    data::Query& q = *MainTable;
    TF_DigitacaoPedidoDetalhe* w = F_DigitacaoPedidoDetalhe;
    data::Field& regiao = q.fieldByName("SEQUENCIAL_REGIAO_VENDA");
    // Null and zero both count as no region. Only then is the client's registered region taken
    // over, so a region already set on the order wins.
    if (regiao.isNull() || regiao.asFloat() == 0) {
        Value r = U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE", "",
                                        q.fieldValue("CODIGO_CLIENTE"));
        if (r.isNull())
            recusa(" Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou informe "
                   "uma região \r na tela de seleção de pedidos.",
                   MsgType::Information);
        // Reached only with a value, because recusa does not return when the client has no region.
        // The later steps may then rely on the field being filled.
        regiao.setValue(r);
    }
    // The reserved invoice number is checked only while its panel is visible. A number above zero
    // needs a series, and a series of blanks counts as empty because it is trimmed first.
    if (w && w->pnlNumeroReservado->visible()) {
        if (q.fieldByName("NUMERO_RESERVADO_NOTA").asFloat() > 0 &&
            rtl::trim(q.fieldByName("SERIE_RESERVADO_NOTA").asString()).empty())
            recusa("O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está vazio! Por Favor Verifique!",
                   MsgType::Warning);
        recusaNumeroReservado();
    }
    // With the region filter, a user whose VISUALIZAR_PEDIDOS permission is not zero needs only a
    // region that exists. Any other user also needs a link between that region and the database
    // user, which USER gives inside the query.
    if (vFiltro_digitacao_pedido == "R") {
        bool permitida =
            permissao("VISUALIZAR_PEDIDOS") != 0
                ? existe({"SELECT 1 FROM KALDO_FIN.REGIAO_VENDA WHERE SEQUENCIAL_REGIAO_VENDA = :R"}, {{"R", regiao.value()}})
                : existe({"SELECT 1 FROM KALDO_FIN.REGIAO_VENDA RV JOIN KALDO_FIN.REGIAO_USUARIO RU",
                          "    ON RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER",
                          " WHERE RV.SEQUENCIAL_REGIAO_VENDA = :R"},
                         {{"R", regiao.value()}});
        if (!permitida) recusa("Região de Venda não permitida para o usuário! ", MsgType::Error);
    }
    // Outside the team filter only the team's key is cleared; the team code on the order is left
    // as it was. Under the filter the code is mandatory, and key and description are filled from
    // it below.
    if (vFiltro_digitacao_pedido != "E") {
        q.fieldByName("ID_EQUIPE_VENDA").clear();
    } else {
        data::Field& equipe = q.fieldByName("CODIGO_EQUIPE_VENDA");
        if (rtl::trim(equipe.asString()).empty())
            recusa("Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique.", MsgType::Information);
        // An unknown team code and a team the user does not belong to both give no row, so one
        // message covers the two cases.
        auto e = consulta::abre({"/*PRG# 0263*/ SELECT EV.ID_EQUIPE_VENDA, EV.DESCRICAO FROM KALDO_VEN.EQUIPE_VENDA EV",
                                 "  JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA",
                                 " WHERE EU.USERNAME = USER AND EV.CODIGO_EQUIPE_VENDA = :CODIGO"},
                                {{"CODIGO", equipe.value()}});
        if (e->isEmpty())
            recusa("O usuário \"" + U_KALDO::UsuarioAtual() + "\" não possui permissão de cadastro de pedidos\rna Equipe de "
                   "Venda informada ou a equipe de venda não existe.\r\rInforme uma Equipe de Venda válida!",
                   MsgType::Information, w ? w->dbEquipeVenda : nullptr);
        q.fieldByName("ID_EQUIPE_VENDA").setValue(e->fieldValue("ID_EQUIPE_VENDA"));
        q.fieldByName("DESCRICAO_EQUIPE_VENDA").setValue(e->fieldValue("DESCRICAO"));
        // Membership is found through the representative's entity: the order holds an entity code,
        // while the team's member table holds representative codes. The two joins lead from one to
        // the other.
        bool membro = existe({"SELECT 1 FROM KALDO_VEN.EQUIPE_VENDA_MEMBRO M",
                              "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = M.CODIGO_REPRESENTANTE",
                              "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE",
                              " WHERE M.ID_EQUIPE_VENDA = :EQUIPE AND E.CODIGO_ENTIDADE = :ENTIDADE"},
                             {{"EQUIPE", e->fieldValue("ID_EQUIPE_VENDA")},
                              {"ENTIDADE", q.fieldValue("CODIGO_ENTIDADE_REPRESENTANTE")}});
        if (!membro) {
            ui::messageDlg("Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !",
                           MsgType::Warning, ui::Buttons_OK);
            // Focus goes to DBEdit1 if it can take it and otherwise to the page control. Without
            // the window the message alone tells the user.
            if (w) {
                if (w->DBEdit1->canFocus()) w->DBEdit1->setFocus();
                else if (w->PageControl1->canFocus()) w->PageControl1->setFocus();
            }
            throw rtl::Abort();
        }
    }
    // Set last, so a refused region or team leaves the previous agent code in place.
    codigo_agente = q.fieldByName("CODIGO_REPRESENTANTE").asFloat();
}

// Steps 11 to 14: duplicate orders, blocked clients, the client's agent.
void TF_DigitacaoPedido::validaDuplicidadeBloqueios() {
    data::Query& q = *MainTable;
    // The duplicate check is a question and not a ban, and it runs only when the parameter is 1.
    if (parametroInt("VALIDAR_DUPLICIDADE_PEDIDO") == 1) {
        // Looks for another order of the same client and company, in situation 'E' or 'A' and on
        // no romaneio, due on the same day. TRUNC drops the time, so deliveries at 08:00 and 17:30
        // of one day match. An order without a delivery date matches nothing, since a comparison
        // with null is not true in SQL.
        auto d = consulta::abre({"/*PRG# 0263*/ SELECT DATA_ENTREGA, NVL(DATA_EMISSAO, DATA_CRIACAO) DIGITADO",
                                 "  FROM KALDO_VEN.PEDIDO",
                                 " WHERE CODIGO_CLIENTE = :CLIENTE AND CODIGO_EMPRESA = :EMPRESA AND SITUACAO IN ('E', 'A')",
                                 "   AND SEQUENCIAL_ROMANEIO IS NULL AND SEQUENCIAL_PEDIDO <> :PEDIDO",
                                 "   AND TRUNC(DATA_ENTREGA) = TRUNC(:ENTREGA)"},
                                {{"CLIENTE", q.fieldValue("CODIGO_CLIENTE")},
                                 {"EMPRESA", empresaSelecionada()},
                                 {"PEDIDO", q.fieldValue("SEQUENCIAL_PEDIDO")},
                                 {"ENTREGA", q.fieldValue("DATA_ENTREGA")}});
        // The question is asked only if a row was found, and any answer other than Yes cancels the
        // post.
        if (!d->isEmpty() &&
            ui::messageDlg("Esse cliente já possui pedido para a entrega no dia " +
                               rtl::dateToStr(d->fieldByName("DATA_ENTREGA").asDateTime()) + ". Este pedido foi digitado em " +
                               rtl::dateToStr(d->fieldByName("DIGITADO").asDateTime()) + "! Deseja continuar?",
                           MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
            throw rtl::Abort();
    }
    // Species type 'CT' skips both tests for blocked clients. The link between client and
    // representative below is still required for it.
    if (q.fieldByName("TIPO_ESPECIE_COBRANCA").asString() != "CT") {
        if (billing::clienteBloqueado(q.fieldValue("CODIGO_CLIENTE")))
            recusa("Não é possível realizar esta operação com um Cliente Bloqueado!", MsgType::Error);
        if (billing::clienteBloqueado(q.fieldValue("CODIGO_CLIENTE_REMESSA"), 7))
            recusa("Não é possível gravar o Pedido porque o Cliente da Nota de Remessa está \"NEGATIVADO - INATIVO NA "
                   "SEFAZ\"!",
                   MsgType::Error);
    }
    if (!existe({"SELECT 1 FROM KALDO_FIN.CLIENTE_REPRESENTANTE WHERE CODIGO_CLIENTE = :C AND CODIGO_REPRESENTANTE = :R"},
                {{"C", q.fieldValue("CODIGO_CLIENTE")}, {"R", q.fieldValue("CODIGO_REPRESENTANTE")}}))
        recusa("Esse Cliente não é deste Representante!", MsgType::Error);
}

// Steps 15 to 23: price table, payment condition, billing species, the region's rules.
void TF_DigitacaoPedido::validaTabelaCondicaoEspecie() {
    data::Query& q = *MainTable;
    TF_DigitacaoPedidoDetalhe* w = F_DigitacaoPedidoDetalhe;
    const bool descentralizada = parametroInt("TABELA_PRECO_DESCENTRALIZADA") == 1;
    Value numero = q.fieldValue("NUMERO_TABELA");
    // Turns the table number typed by the user into its key. When :DESC is 0 the company condition
    // is always true, so one statement serves both settings; when it is 1, only a table of the
    // selected company is found.
    Value tabela = consulta::valor({"/*PRG# 0263*/ SELECT SEQUENCIAL_TABELA_PRECO FROM KALDO_VEN.TABELA_PRECO",
                                    " WHERE NUMERO_TABELA = :NUMERO AND (:DESC = 0 OR CODIGO_EMPRESA = :EMPRESA)"},
                                   {{"NUMERO", numero}, {"DESC", Value(descentralizada ? 1 : 0)}, {"EMPRESA", empresaSelecionada()}});
    // A number that matches no table is stored as key 0 and not as null, and the checks below run
    // with that 0.
    q.fieldByName("SEQUENCIAL_TABELA_PRECO").setValue(tabela.isNull() ? Value(0) : tabela);
    if (orders::tabelaSequencialBloqueada(q.fieldValue("SEQUENCIAL_TABELA_PRECO")))
        recusa("Não é possível realizar esta operação com uma Tabela Bloqueada!", MsgType::Error);
    // Applies only with the order window open and its price table button enabled;
    // MainTableAfterPost disables that button. A link of the table to the representative or to the
    // client is enough.
    if (w && w->B_TabelaPreco->enabled() &&
        !existe({"SELECT 1 FROM DUAL WHERE EXISTS (SELECT 1 FROM KALDO_VEN.TABELA_PRECO_REPRESENTANTE",
                 "   WHERE SEQUENCIAL_TABELA_PRECO = :T AND CODIGO_REPRESENTANTE = :R)",
                 "   OR EXISTS (SELECT 1 FROM KALDO_FIN.CLIENTE_TABELA_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :T",
                 "   AND CODIGO_CLIENTE = :C)"},
                {{"T", q.fieldValue("SEQUENCIAL_TABELA_PRECO")},
                 {"R", q.fieldValue("CODIGO_REPRESENTANTE")},
                 {"C", q.fieldValue("CODIGO_CLIENTE")}}))
        recusa("Essa Tabela de Preço não pertence a este Representante!", MsgType::Warning);
    // An unknown condition code leaves the key null. No comparison with null matches in SQL, so
    // the next check then refuses the order with its message about the client's authorisation.
    Value condicao = consulta::valor({"/*PRG# 0263*/ SELECT SEQUENCIAL_CONDICAO_PAGAMENTO FROM KALDO_VEN.CONDICAO_PAGAMENTO",
                                      " WHERE CODIGO_CONDICAO_PAGAMENTO = :CODIGO"},
                                     {{"CODIGO", q.fieldValue("CODIGO_CONDICAO_PAGAMENTO")}});
    q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(condicao);
    // Payment conditions are allowed per client situation and not per client. A row without a
    // company holds for all companies, one with a company only for the order's own.
    if (!existe({"SELECT 1 FROM KALDO_FIN.CONDICAO_SITUACAO CS JOIN KALDO_FIN.CLIENTE C",
                 "    ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE",
                 " WHERE C.CODIGO_CLIENTE = :CLIENTE AND CS.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO",
                 "   AND (CS.CODIGO_EMPRESA IS NULL OR CS.CODIGO_EMPRESA = :EMPRESA)",
                 "   AND EXISTS (SELECT 1 FROM KALDO_VEN.PARCELA_CONDICAO P",
                 "                WHERE P.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO)"},
                {{"CLIENTE", q.fieldValue("CODIGO_CLIENTE")}, {"CONDICAO", condicao}, {"EMPRESA", q.fieldValue("CODIGO_EMPRESA")}}))
        recusa("Esta Condição de Pagamento não é autorizada para este Cliente!", MsgType::Error);
    if (!existe({"SELECT 1 FROM KALDO_VEN.PARCELA_CONDICAO WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO"},
                {{"CONDICAO", condicao}}))
        recusa("Esta Condição de Pagamento não possui parcelas cadastradas !", MsgType::Error);
    // condicaoCabeNaTabela supplies the text of a condition, and selecting from DUAL returns a row
    // exactly when it is true. The two bind names must match the ones used in that text.
    if (!existe({"/*PRG#270*/ SELECT 1 FROM DUAL WHERE " + orders::condicaoCabeNaTabela()},
                {{"NUMERO_TABELA", numero}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", condicao}}))
        recusa("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", MsgType::Warning);

    Value especie = q.fieldValue("ID_ESPECIE_COBRANCA");
    // Shared tail for the two species queries below. It begins with a blank and AND because it is
    // glued to their last condition, and both must bind :ESPECIE and :CONDICAO.
    const std::string permitida =
        " AND KALDO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(:ESPECIE, :CONDICAO) = 1";
    // The species is checked against a list only while this parameter is 0. With the window open
    // and especie_pagamento_cliente not zero, the client's list decides; in all other cases, also
    // without a window, the representative's list does.
    if (parametroInt("BUSCA_ESPECIE_COBRANCA_VENDA") == 0) {
        if (w && w->especie_pagamento_cliente != 0) {
            if (!existe({"SELECT 1 FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :CLIENTE",
                         "   AND ID_ESPECIE_COBRANCA = :ESPECIE" + permitida},
                        {{"CLIENTE", q.fieldValue("CODIGO_CLIENTE")}, {"ESPECIE", especie}, {"CONDICAO", condicao}})) {
                ui::messageDlg("Essa Espécie Cobrança não é autorizada para este Cliente ou não permitida para a Condição "
                               "de Pagamento!",
                               MsgType::Error, ui::Buttons_OK);
                // Opens the species field so the user can correct it. This comes before canFocus,
                // because a disabled control cannot take the focus.
                w->DBEdit11->setEnabled(true);
                w->DBEdit11->setReadOnly(false);
                w->DBEdit11->setColor(ui::clWhite);
                if (w->DBEdit11->canFocus()) w->DBEdit11->setFocus();
                throw rtl::Abort();
            }
        } else if (!existe({"SELECT 1 FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES WHERE CODIGO_REPRESENTANTE = :R",
                            "   AND ID_ESPECIE_COBRANCA = :ESPECIE" + permitida},
                           {{"R", q.fieldValue("CODIGO_REPRESENTANTE")}, {"ESPECIE", especie}, {"CONDICAO", condicao}})) {
            recusa("Essa Espécie Cobrança não é desse Representante ou não permitida para a Condição de Pagamento!",
                   MsgType::Error);
        }
    }
    // Everything from here on belongs to the region filter; under the other filters the species
    // checks above end the step.
    if (vFiltro_digitacao_pedido != "R") return;
    Value regiao = q.fieldValue("SEQUENCIAL_REGIAO_VENDA");
    // A region that lists no species accepts all of them. Once it lists some, only those pass:
    // with 1 and 4 listed, an order with species 2 is refused.
    if (existe({"SELECT 1 FROM KALDO_FIN.REGIAO_ESPECIE_COBRANCA WHERE SEQUENCIAL_REGIAO_VENDA = :R"}, {{"R", regiao}}) &&
        !existe({"SELECT 1 FROM KALDO_FIN.REGIAO_ESPECIE_COBRANCA WHERE SEQUENCIAL_REGIAO_VENDA = :R AND ID_ESPECIE_COBRANCA = :E"},
                {{"R", regiao}, {"E", especie}}))
        recusa("Espécie de Cobrança não permitida para esta Região de Venda! ", MsgType::Error);
    bool agenteServe = existe({"SELECT 1 FROM KALDO_FIN.REGIAO_REPRESENTANTE WHERE SEQUENCIAL_REGIAO_VENDA = :R",
                               "   AND CODIGO_REPRESENTANTE = :A"},
                              {{"R", regiao}, {"A", q.fieldValue("CODIGO_REPRESENTANTE")}});
    // TRIM on both sides makes the match independent of blanks that pad the stored user name.
    bool regiaoDoUsuario = existe({"SELECT 1 FROM KALDO_FIN.REGIAO_USUARIO WHERE SEQUENCIAL_REGIAO_VENDA = :R",
                                   "   AND TRIM(USUARIO) = TRIM(USER)"},
                                  {{"R", regiao}});
    // With VISUALIZAR_PEDIDOS the agent must serve the region, and the user needs a link to the
    // region only if VISUALIZAR_REGIOES is 0. Without VISUALIZAR_PEDIDOS both links are required,
    // and a single message covers either one missing.
    if (permissao("VISUALIZAR_PEDIDOS") != 0) {
        if (!agenteServe) recusa("Este agente não é permitido para a região do cliente!", MsgType::Information);
        if (permissao("VISUALIZAR_REGIOES") == 0 && !regiaoDoUsuario)
            recusa("Região de Venda não permitida para o usuário!\rUsuário sem permissão de visualizar todas as regiões de "
                   "venda",
                   MsgType::Information);
    } else if (!agenteServe || !regiaoDoUsuario) {
        recusa("Este não é um agente válido ou \rRegião de Venda não permitida para o usuário! ", MsgType::Information);
    }
}

// Steps 24 to 26: who may use the category, the client's agent, third parties' stock,
// the entry-consistency setting of a shipped order's category.
void TF_DigitacaoPedido::validaCategoriaPermissao() {
    data::Query& q = *MainTable;
    int modo = parametroInt("FILTRO_CATEGORIA_PEDIDO");
    // Company condition appended to both halves of the query. PERMISSAO_EMPRESA 0 opens the
    // category to all companies and 1 only to those listed for it; any other value, null included,
    // fits neither branch and the category is not found.
    const std::string empresa = " AND (C.PERMISSAO_EMPRESA = 0 OR (C.PERMISSAO_EMPRESA = 1 AND EXISTS (SELECT 1 FROM"
                                " KALDO_VEN.CATEGORIA_PEDIDO_EMPRESA CE WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO ="
                                " C.SEQUENCIAL_CATEGORIA_PEDIDO AND CE.CODIGO_EMPRESA = :EMPRESA)))";
    const std::string rep = "SELECT CR.RETORNO_BENEF_TERCEIRO FROM KALDO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE CR"
                            " JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = CR.SEQUENCIAL_CATEGORIA_PEDIDO"
                            " WHERE :MODO <> 1 AND CR.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE" +
                            empresa;
    const std::string cli = "SELECT CC.RETORNO_BENEF_TERCEIRO FROM KALDO_VEN.CATEGORIA_PEDIDO_CLIENTE CC"
                            " JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = CC.SEQUENCIAL_CATEGORIA_PEDIDO"
                            " WHERE :MODO <> 0 AND CC.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND CC.CODIGO_CLIENTE = :CLIENTE" +
                            empresa;
    // The mode picks the agent's links (0), the client's (1) or both.
    std::string sql = rep + " UNION ALL " + cli;
    static const char* textos[] = {
        "Categoria de Pedido inválida para o Agente ou não permitida para a empresa do  Pedido!",
        "Categoria de Pedido inválida para o Cliente ou não permitida para a empresa do  Pedido!",
        "Categoria de Pedido inválida para o Agente/Cliente! ou não permitida para a empresa do  Pedido!"};
    // Both halves bind :CATEGORIA, :MODO and :EMPRESA under the same names, so each value is given
    // once. When both halves take part, a link from either one is enough to accept the category.
    auto c = consulta::abre({"/*PRG# 0263*/ " + sql},
                            {{"MODO", Value(modo)},
                             {"CATEGORIA", q.fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO")},
                             {"REPRESENTANTE", q.fieldValue("CODIGO_REPRESENTANTE")},
                             {"CLIENTE", q.fieldValue("CODIGO_CLIENTE")},
                             {"EMPRESA", q.fieldValue("CODIGO_EMPRESA")}});
    // Picks the text that fits the links searched: mode 0 gives the agent's, 1 the client's and 2
    // the one that names both.
    if (c->isEmpty()) recusa(textos[modo <= 0 ? 0 : modo == 1 ? 1 : 2], MsgType::Information);
    const bool retornoTerceiro = c->fieldByName("RETORNO_BENEF_TERCEIRO").asInteger() == 1;
    // Tests the link between client and representative again, this time starting from the client's
    // entity code. validaDuplicidadeBloqueios starts from CODIGO_CLIENTE, so both codes on the
    // order must lead to a client of this representative.
    if (!existe({"SELECT 1 FROM KALDO_FIN.CLIENTE_REPRESENTANTE CR JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE",
                 "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE",
                 " WHERE E.CODIGO_ENTIDADE = :ENTIDADE AND CR.CODIGO_REPRESENTANTE = :R"},
                {{"ENTIDADE", q.fieldValue("CODIGO_ENTIDADE_CLIENTE")}, {"R", q.fieldValue("CODIGO_REPRESENTANTE")}}))
        recusa("Este Cliente não pertence ao Agente informado! ", MsgType::Information);
    // Only categories flagged for returning third parties' goods need this: a warehouse must be
    // tied to the client's entity code.
    if (retornoTerceiro && !existe({"SELECT 1 FROM KALDO_MAT.V_ALMOXARIFADO WHERE ID_ENTIDADE_RELACIONADA = :ENTIDADE"},
                                   {{"ENTIDADE", q.fieldValue("CODIGO_ENTIDADE_CLIENTE")}}))
        recusa("Não existe almoxarifado cadastrado com o tipo 'Estoque de Terceiro' para o terceiro " +
                   q.fieldByName("CODIGO_ENTIDADE_CLIENTE").asString() + " - " +
                   data::valueAsString(U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "",
                                                             q.fieldValue("CODIGO_CLIENTE"))),
               MsgType::Error);
    data::Field& categoria = q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO");
    std::string situacao = q.fieldByName("SITUACAO_PED").asString();
    // For an order already shipped or being shipped, the category may change only to one with the
    // same entry-consistency setting. From a category with 0 to another with 0 passes, from 0 to 1
    // is refused. NVL makes an unset value equal to 0.
    if (q.state() == data::DatasetState::Edit && (situacao == "Expedido" || situacao == "Em Expedição") && mudou(categoria)) {
        auto consistencia = [](const Value& cat) {
            return data::valueAsInteger(U_KALDO::RetornaCampo("KALDO_VEN.CATEGORIA_PEDIDO", "NVL(GERA_CONSISTENCIA_ENTRADA, 0)",
                                                              "SEQUENCIAL_CATEGORIA_PEDIDO", "", cat));
        };
        if (consistencia(categoria.oldValue()) != consistencia(categoria.value()))
            recusa(orders::textoCategoriaConsistencia(data::valueAsString(categoria.oldValue()), categoria.asString()),
                   MsgType::Information);
    }
}

// Steps 27 and 28: credit limits and discount maxima.
void TF_DigitacaoPedido::validaCreditoDescontos() {
    data::Query& q = *MainTable;
    TF_DigitacaoPedidoDetalhe* w = F_DigitacaoPedidoDetalhe;
    // The credit tests and the discount maxima are held by the order window, so without it this
    // whole step is skipped.
    if (!w) return;
    // Like recusa it ends by throwing rtl::Abort, but shows a box with its own title.
    auto advertencia = [](const char* texto) {
        ui::messageBox(texto, ".:: Advertência ::.", MsgType::Warning);
        throw rtl::Abort();
    };
    const bool inserindo = q.state() == data::DatasetState::Insert;
    // The credit limit is tested only when the outcome can have changed. A new order counts once
    // its total is not zero; a stored one only if its total, client or category differs. Changing
    // just the delivery date, for instance, does not repeat the test.
    if ((inserindo && q.fieldByName("VALOR_TOTAL").asFloat() != 0) ||
        (!inserindo && (mudou(q.fieldByName("VALOR_TOTAL")) || mudou(q.fieldByName("CODIGO_CLIENTE")) ||
                        mudou(q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO"))))) {
        if (w->UltrapassouLimiteCredito(false, 0)) advertencia("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
    }
    // Unlike the credit limit, the limit per order is tested on each checked post with the window
    // open.
    if (w->UltrapassouLimitePedido(0)) advertencia("Valor do Pedido Ultrapassou o limite por pedido do Cliente !");
    // The three discounts and the three maxima are matched by position: promotional, special, then
    // DESCONTO_DUPLICATA against financeiro_ate. Changing the order in one list alone would
    // compare a discount with another one's maximum.
    orders::Descontos informados{q.fieldByName("DESCONTO_PROMOCIONAL").asFloat(), q.fieldByName("DESCONTO_ESPECIAL").asFloat(),
                                 q.fieldByName("DESCONTO_DUPLICATA").asFloat()};
    if (auto r = orders::recusaDescontos(informados, {w->promocional_ate, w->especial_ate, w->financeiro_ate}))
        recusa(r->texto, r->tipo);
}

// Steps 29 to 31: delivery place, commercial section, SUFRAMA validity.
void TF_DigitacaoPedido::derivaLocalSecao() {
    data::Query& q = *MainTable;
    TF_DigitacaoPedidoDetalhe* w = F_DigitacaoPedidoDetalhe;
    // The window's box decides the delivery place: unticked, the field becomes null even if it
    // held a place before. Without the window the stored place is left alone.
    if (w) {
        Value local = w->check_outro->checked() ? w->DBLookupComboBox2->keyValue() : Value();
        q.fieldByName("SEQUENCIAL_LOCAL_ENTREGA").setValue(local);
    }
    data::Field& secao = q.fieldByName("ID_SECAO_COMERCIAL");
    bool temSecoes = existe({"SELECT 1 FROM KALDO_VEN.SECAO_COMERCIAL_CLIENTE WHERE CODIGO_CLIENTE = :C"},
                            {{"C", q.fieldValue("CODIGO_CLIENTE")}});
    // A section is kept only if the client has sections and this one is among them. For a client
    // without sections the value is cleared without a message, so changing the client does not
    // leave the old client's section behind.
    if (temSecoes && !secao.isNull()) {
        if (!existe({"SELECT 1 FROM KALDO_VEN.SECAO_COMERCIAL_CLIENTE WHERE CODIGO_CLIENTE = :C AND ID_SECAO_COMERCIAL = :S"},
                    {{"C", q.fieldValue("CODIGO_CLIENTE")}, {"S", secao.value()}}))
            recusa("Seção inválida para o cliente informado !", MsgType::Error);
    } else {
        secao.clear();
    }
    bool validaSuframa = data::valueAsInteger(U_KALDO::RetornaCampo("KALDO_VEN.CATEGORIA_PEDIDO", "NVL(VALIDA_SUFRAMA, 0)",
                                                                    "SEQUENCIAL_CATEGORIA_PEDIDO", "",
                                                                    q.fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO"))) == 1;
    if (!validaSuframa) return;
    // Returns a row only when the client has a SUFRAMA number whose validity ended before today. A
    // validity that ends today still passes, and so does a client without a number or without a
    // date.
    auto s = consulta::abre({"/*PRG# 0263*/ SELECT SUFRAMA, TRUNC(DATA_VALIDADE_SUFRAMA) VALIDADE FROM KALDO_FIN.CLIENTE",
                             " WHERE CODIGO_CLIENTE = :C AND SUFRAMA IS NOT NULL AND TRUNC(DATA_VALIDADE_SUFRAMA) < TRUNC(SYSDATE)"},
                            {{"C", q.fieldValue("CODIGO_CLIENTE")}});
    if (s->isEmpty()) return;
    // Has to come before recusa, which does not return.
    if (w) w->Categoria_OK = false;
    recusa("A data de validade SUFRAMA deste cliente venceu dia " + rtl::dateToStr(s->fieldByName("VALIDADE").asDateTime()) +
               "!\r\nAtualize o cadastro do Cliente ou escolha outra Categoria de Pedido que não valide clientes suframa.",
           MsgType::Error);
}

// Steps 32 to 34: grouped platform orders, billed and transmitted orders, the export port.
void TF_DigitacaoPedido::validaPedidoProcessado() {
    data::Query& q = *MainTable;
    TF_DigitacaoPedidoDetalhe* w = F_DigitacaoPedidoDetalhe;
    const bool editando = q.state() == data::DatasetState::Edit;
    // Applies to edits of platform orders while the configuration is on. It is skipped only when
    // the window is open with modifica_item set; without a window the test runs.
    if (editando && !(w && w->modifica_item) && q.fieldByName("PEDIDO_PLATAFORMA").asInteger() == 1 &&
        data::valueAsString(U_KALDO::ConfigValue("UTILIZA_PEDIDO_PLATAFORMA")) == "1") {
        if (orders::pedidoAgrupado(q.fieldValue("SEQUENCIAL_PEDIDO")))
            recusa("Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!", MsgType::Error);
    }
    // The situation is read from the database, because the field in the record already holds the
    // new value. An order with no outgoing note linked to an electronic invoice gives no row and
    // passes; a stored 'F' is refused unless the invoice's own situation is 'D'.
    if (editando && mudou(q.fieldByName("SITUACAO"))) {
        auto s = consulta::abre({"SELECT P.SITUACAO, NF.SITUACAO SITUACAO_NFE FROM KALDO_VEN.PEDIDO P",
                                 "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
                                 "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL",
                                 " WHERE P.SEQUENCIAL_PEDIDO = :P"},
                                {{"P", q.fieldValue("SEQUENCIAL_PEDIDO")}});
        if (!s->isEmpty() && s->fieldByName("SITUACAO").asString() == "F" && s->fieldByName("SITUACAO_NFE").asString() != "D")
            recusa("Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal transmitida!", MsgType::Error);
    }
    // The port is examined only while the export tab is visible and the order already has items.
    if (w && w->Tab_Exp->tabVisible() && QuantidadeItensPedido(q.fieldByName("SEQUENCIAL_PEDIDO").asFloat()) > 0) {
        int indireta = int(data::valueAsInteger(U_KALDO::RetornaCampo("KALDO_VEN.CATEGORIA_PEDIDO",
                                                                      "NVL(VENDA_EXPORTACAO_INDIRETA, 0)",
                                                                      "SEQUENCIAL_CATEGORIA_PEDIDO", "",
                                                                      q.fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO"))));
        data::Field& porto = q.fieldByName("SEQUENCIAL_PORTO");
        if (indireta > 0 && !porto.isNull() &&
            !existe({"SELECT 1 FROM KALDO_VEN.PORTO WHERE SEQUENCIAL_PORTO = :P"}, {{"P", porto.value()}})) {
            ui::messageDlg("ATENÇÃO: O campo Porto de Origem na aba Exportação precisa ser preenchido com um valor válido! "
                           "Por favor verifique.",
                           MsgType::Warning, ui::Buttons_OK);
            // The export tab must be the active page first, because a control on a hidden page
            // cannot take the focus.
            w->PageControl1->setActivePage(w->Tab_Exp);
            if (w->DBEdit14->canFocus()) w->DBEdit14->setFocus();
            throw rtl::Abort();
        }
    }
}

// Steps 35 to 37: the registry situation of the clients.
void TF_DigitacaoPedido::consultaSefazGravacao() {
    data::Query& q = *MainTable;
    TF_DigitacaoPedidoDetalhe* w = F_DigitacaoPedidoDetalhe;
    const bool inserindo = q.state() == data::DatasetState::Insert;
    data::Field& categoria = q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO");
    // The registry is asked only when client or category may have changed the answer, which avoids
    // a query on each save. The test of w stands before ativaConsultaSEFAZ because that call goes
    // through the window.
    if ((inserindo || mudou(q.fieldByName("CODIGO_CLIENTE")) || mudou(categoria)) && w &&
        w->ativaConsultaSEFAZ(categoria.asFloat())) {
        std::string s = consultaSituacaoClienteSefaz(q.fieldByName("CODIGO_CLIENTE").asFloat(),
                                                     data::valueAsFloat(empresaSelecionada()));
        // The answer goes into the order record itself and is posted with it. The caption names
        // 'F', 'H' and 'B'; anything else reads as not consulted, and only 'N' enables the button
        // that lets the user release the order.
        q.fieldByName("SITUACAO_SINTEGRA").setString(s);
        w->txtSituacaoConsultaSefaz->setCaption(s == "F"   ? "HABILITADO PELO USUÁRIO"
                                                : s == "H" ? "HABILITADO"
                                                : s == "B" ? "NÃO HABILITADO - VENDA BLOQUEADA!"
                                                           : "Não foi possível consultar...");
        w->btnHabilitaPedido->setEnabled(s == "N");
    }
    // The remittance client is looked up with or without the window, on a new order or when that
    // client or the category changes.
    if (inserindo || mudou(q.fieldByName("CODIGO_CLIENTE_REMESSA")) || mudou(categoria)) ConsultaClienteNotaRemessaSituacaoSEFAZ();
    if (vFiltro_digitacao_pedido == "E" && q.fieldByName("ORIGEM").oldValue().isNull() == false &&
        data::valueAsString(q.fieldByName("ORIGEM").oldValue()) == "R" && q.fieldByName("CODIGO_EQUIPE_VENDA").isNull())
        recusa("Atenção! Informe a Equipe de Venda!", MsgType::Warning);
}

// Step 38: the commercial agreement that matches the order.
void TF_DigitacaoPedido::aplicaAcordoComercial() {
    data::Query& q = *MainTable;
    // Compares the six fields the agreement is searched by. If a stored order changed none of
    // them, the method leaves early and the discount conditions already on it stay untouched.
    bool mudouAlgo = false;
    for (const char* c : {"CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "ID_ESPECIE_COBRANCA",
                          "SEQUENCIAL_CONDICAO_PAGAMENTO", "ID_SECAO_COMERCIAL"})
        mudouAlgo = mudouAlgo || mudou(q.fieldByName(c));
    if (q.state() != data::DatasetState::Insert && !mudouAlgo) return;
    Q_AcordoComercial->close();
    // Parameter names equal the field names, so the loop copies them one to one. This list must
    // stay the same as the one above: a field missing there would not trigger a new search when it
    // changes.
    for (const char* c : {"CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "ID_ESPECIE_COBRANCA",
                          "SEQUENCIAL_CONDICAO_PAGAMENTO", "ID_SECAO_COMERCIAL"})
        Q_AcordoComercial->paramByName(c).setValue(q.fieldValue(c));
    Q_AcordoComercial->open();
    // Without a matching agreement both conditions are cleared, so an order that no longer fits
    // one does not keep its old discount.
    if (Q_AcordoComercial->isEmpty()) {
        q.fieldByName("CONDICAO_DESCONTO_VALOR").clear();
        q.fieldByName("CONDICAO_DESCONTO_ACRESCER").clear();
        return;
    }
    auto valor = [&](const char* c) { return Q_AcordoComercial->fieldByName(c).asFloat(); };
    // The financial discount goes before the instruction discount, and both fields come from the
    // same side. With 3 and 5 the order gets 3 and the financial increased value; with 0 and 5 it
    // gets 5 and the instruction one.
    bool financeiro = valor("DESCONTO_FINANCEIRO") > 0;
    q.fieldByName("CONDICAO_DESCONTO_VALOR").setFloat(financeiro ? valor("DESCONTO_FINANCEIRO") : valor("DESCONTO_INSTRUCAO"));
    q.fieldByName("CONDICAO_DESCONTO_ACRESCER")
        .setFloat(financeiro ? valor("DESCONTO_FINANCEIRO_ACRESCIDO") : valor("DESCONTO_INSTRUCAO_ACRESCIDO"));
}

// Steps 39 to 44.
void TF_DigitacaoPedido::validaFinais() {
    data::Query& q = *MainTable;
    TF_DigitacaoPedidoDetalhe* w = F_DigitacaoPedidoDetalhe;
    // The return note is mandatory exactly while its panel is visible; without the window it is
    // not asked for.
    if (w && w->pnlNotaDevolucao->visible() && q.fieldByName("NOTA_DEVOLUCAO").isNull())
        recusa("Atenção! Categoria utilizada exige que a nota de devolução seja informada! Por Favor verifique!",
               MsgType::Error, w->DBNotaDevolucao);
    data::Field& regiao = q.fieldByName("SEQUENCIAL_REGIAO_VENDA");
    // The sector follows the region on each checked post. With region 0 the sector already stored
    // is kept.
    if (regiao.asFloat() != 0)
        q.fieldByName("SEQUENCIAL_SETOR_VENDA")
            .setValue(U_KALDO::RetornaCampo("KALDO_FIN.REGIAO_VENDA", "SEQUENCIAL_SETOR_VENDA", "SEQUENCIAL_REGIAO_VENDA", "",
                                            regiao.value()));
    data::Field& rede = q.fieldByName("DISTRIBUICAO_REDE");
    // Switching the chain distribution from 1 to 0 removes its rows. The delete is only queued,
    // because the checks below can still refuse the order, and the order key is copied into the
    // lambda so that it does not depend on the current record later.
    if (rede.asInteger() == 0 && data::valueAsInteger(rede.oldValue()) == 1)
        gravaNaGravacao([pedido = q.fieldValue("SEQUENCIAL_PEDIDO")] {
            consulta::executa({"/*PRG# 0263*/ DELETE FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO IN",
                               "  (SELECT SEQUENCIAL_ITEM_PEDIDO FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P)"},
                              {{"P", pedido}});
        });
    int layout = parametroInt("LAYOUT_EXPORTACAO_DADOS");
    // Layouts 3 and 5 cannot go without a delivery date; under other layouts an empty one is
    // accepted here.
    if ((layout == 3 || layout == 5) && q.fieldByName("DATA_ENTREGA").isNull()) {
        ui::messageDlg("É necessário informar a data de entrega!", MsgType::Information, ui::Buttons_OK);
        if (w) {
            // Ticks the same box that MainTableAfterPost reads to decide whether the delivery date
            // is checked against its limit.
            w->CheckBox1->setChecked(true);
            if (w->AdrockDBDateTimeEdit1->canFocus()) w->AdrockDBDateTimeEdit1->setFocus();
        }
        throw rtl::Abort();
    }
    if (orders::clienteInativo(q.fieldValue("CODIGO_CLIENTE")))
        recusa("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", MsgType::Error);
    if (orders::representanteInativo(q.fieldValue("CODIGO_REPRESENTANTE")))
        recusa("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", MsgType::Error);
    // Charging freight fits only modalities 0 and 3: with COBRAR_FRETE_VENDA at 1, modality 1 is
    // refused. An order that does not charge freight passes with any modality.
    int modalidade = int(q.fieldByName("CODIGO_MODALIDADE_FRETE").asInteger());
    if (q.fieldByName("COBRAR_FRETE_VENDA").asInteger() == 1 && modalidade != 0 && modalidade != 3)
        recusa("Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ", MsgType::Error);
}

// Runs once the record is posted, so a refusal here comes after the post and only stops what
// follows it. The date check needs the window, whose box switches it on.
void TF_DigitacaoPedido::MainTableAfterPost() {
    TF_DigitacaoPedidoDetalhe* w = F_DigitacaoPedidoDetalhe;
    // vSelecao makes MainTableBeforePost skip its checks for one post. That method leaves the flag
    // set, and it is reset here so the next post is checked again.
    if (vSelecao || !validarGravacaoPedido || !w) {
        vSelecao = false;
        return;
    }
    data::Query& q = *MainTable;
    // After the first checked post the field and the price table button are locked. With the
    // button disabled, validaTabelaCondicaoEspecie no longer tests who the price table belongs to
    // on later posts.
    w->DBEdit5->setEnabled(false);
    w->DBEdit5->setColor(ui::clMenu);
    w->B_TabelaPreco->setEnabled(false);
    if (w->CheckBox1->checked()) {
        int dias = parametroInt("DIAS_MAXIMO_ENTREGA");
        bool uteis = data::valueAsString(parametro("TIPO_DIAS_MAXIMO_ENTREGA")) == "U";
        Value empresa = q.fieldValue("CODIGO_EMPRESA");
        // Lets limiteEntrega ask the database for the date that the company's calendar gives for a
        // day. The lambda holds empresa by reference, which is sound because it is used only
        // inside this block.
        auto diaUtil = [&empresa](rtl::DateTime d) {
            return data::valueAsDateTime(consulta::valor(
                {"SELECT KALDO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(:EMPRESA, :DATA) FROM DUAL"},
                {{"EMPRESA", empresa}, {"DATA", Value(d)}}));
        };
        rtl::DateTime emissao = q.fieldByName("DATA_EMISSAO").asDateTime();
        rtl::DateTime limite = orders::limiteEntrega(emissao, dias, uteis, diaUtil);
        // An order without a delivery date has nothing to compare and passes.
        if (!q.fieldByName("DATA_ENTREGA").isNull())
            if (auto r = orders::recusaDataEntrega(q.fieldByName("DATA_ENTREGA").asDateTime(), emissao, limite, dias, uteis)) {
                // Reset before recusa, because its exception skips the reset at the end of the
                // method.
                vSelecao = false;
                recusa(r->texto, r->tipo);
            }
    } else {
        // The casts give the list a common type, as its controls are of different classes. The
        // focus goes to the first one that can take it, and the break keeps later ones from
        // pulling it away.
        for (ui::Control* c : {static_cast<ui::Control*>(w->DBEdit1), static_cast<ui::Control*>(w->dbEquipeVenda),
                               static_cast<ui::Control*>(w->Panel_AgenteCliente), static_cast<ui::Control*>(w->PageControl1)})
            if (c->canFocus()) {
                c->setFocus();
                break;
            }
    }
    vSelecao = false;
}
