/*
 * Splits an order's goods among clients by weight as well as quantity, overriding steps of the
 * base distribution window. Leaving the client field checks the code against the clients on offer,
 * then either loads that client's distribution or prepares a new one and runs b_executaClick.
 * Grava changes or adds the header depending on whether the number field is visible and not zero,
 * so that visibility is working state and not just looks. The header's collection kind is checked
 * before posting, and the product list is reread after an item is posted so that remainders and
 * averages stay current.
 */
#include "billing/U_DistribuicaoZazadariPeso.h"

#include "billing/Clientes.h"
#include "billing/DistribuicaoZazadari.h"
#include "billing/Teclas.h"
#include "billing/U_DistribuicaoZazadariDetalhePeso.h"
#include "billing/U_Faturamento.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
namespace consulta = U_KALDO::detail;

TF_DistribuicaoZazadariPeso::TF_DistribuicaoZazadariPeso(ui::Component* owner, TF_Faturamento& faturamento)
    : TF_DistribuicaoZazadari(owner, faturamento, true) {
    auto* topo = Edit_Cliente->parent();
    create<ui::Label>("Label6", topo, "Espécie Cobrança");
    Edit_Especie = create<ui::Edit>("Edit_Especie", topo);
    Edit_Especie->setNumbersOnly(true);
    // Zero stands for no collection kind: Grava and Edit_EspecieExit both skip it.
    Edit_Especie->setText("0");
    B_especie = create<ui::Button>("B_especie", topo);
    Label_especie = create<ui::Label>("Label_especie", topo);
    cxRadioGroup1 = create<ui::RadioGroup>("cxRadioGroup1", topo, "Distribuição por peso:");
    // The order of these options matters, because the item window uses the index to pick the
    // average for the weight.
    cxRadioGroup1->setItems({"Peso Médio Produto", "Peso Médio Embarcado", "Peso Médio Distribuído"});
    cxRadioGroup1->setItemIndex(0);
    cxRadioGroup1->setHint("Peso médio produto = Peso médio no cadastro do produto - Peso médio embarcado = Peso total "
                           "do produto / quantidade - Peso Médio Distribuído = Peso que falta distribuir do romaneio / "
                           "pela quantidade restante");

    auto* v = grdProduto->view();
    // The third value of each column below is an index into these bands: 0 for quantities and
    // values, 1 for the three averages. The field names have to match the aliases produced by
    // SqlProdutos.
    v->bands = {{"A Distribuir"}, {"Média Peso"}};
    struct Coluna {
        const char* campo;
        const char* rotulo;
        int banda;
    };
    for (auto [campo, rotulo, banda] :
         {Coluna{"CODIGO_PRODUTO", "Código", 0}, {"DESCRICAO", "Produto", 0}, {"UNID_MEDIDA", "Unidade", 0},
          {"QUANTIDADE", "Quantidade", 0}, {"VALOR_UNITARIO", "Vlr Unit", 0}, {"PESO_A_DISTRIBUIR", "Peso a Distribuir", 0},
          {"PESO_MEDIO_PRODUTO", "Produto", 1}, {"PESO_MEDIO_EMBARCADO", "Embarcado", 1},
          {"PESO_MEDIO_DISTRIBUIR", "Distribuído", 1}})
        v->addColumn(campo, rotulo)->band = banda;
    // Created after the base constructor has run, because the item window binds its fields to
    // DS_ItemDistribuicao and adds its controls to this window's data.
    F_DistribuicaoZazadariDetalhe = new TF_DistribuicaoZazadariDetalhePeso(this, *this);

    // The order without the agent's name.
    Q_Pedido->sql = {"/*PRG#8768*/ SELECT P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO, P.CODIGO_CLIENTE, P.CODIGO_REPRESENTANTE,",
                     "       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO",
                     "  FROM KALDO_VEN.PEDIDO P",
                     "  LEFT JOIN KALDO_VEN.CONDICAO_PAGAMENTO CP",
                     "    ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO",
                     " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                     " ORDER BY P.SEQUENCIAL_PEDIDO"};
    // The query above returns no agent name, so the label is unbound instead of pointing at a
    // column that is not there.
    DBText3->setDataField("");

    // The number is hidden after the common FormShow, since no client has been chosen yet and
    // there is no distribution to change.
    onShow = [this] {
        FormShow();
        Label_especie->setText("");
        mostraNumero(false);
    };
    // This handler calls the base step itself, then starts the weight at 0 rather than null.
    Q_ItemDistribuicao->afterInsert = [this](data::Dataset& q) {
        Q_ItemDistribuicaoAfterInsert();
        q.fieldByName("PESO_ZAZADARI").setFloat(0);
    };
    Edit_Especie->onExit = [this] { Edit_EspecieExit(); };
    Edit_Especie->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == ui::key::F3) {
            key = 0;
            B_especie->click();
        } else if (key == ui::key::Enter && !Edit_Distribuicao->visible()) {
            b_adiciona->click();
        }
    };
    B_especie->onClick = [this] { B_especieClick(); };
}

void TF_DistribuicaoZazadariPeso::aviso(const std::string& texto) { ui::showMessage(texto); }

// Grava relies on this: a number left in a hidden field does not count as a distribution to
// change.
bool TF_DistribuicaoZazadariPeso::NumeroVisivel() const { return Edit_Distribuicao->visible(); }

// Field, label and button change together, because their visibility marks that the client already
// has a distribution.
void TF_DistribuicaoZazadariPeso::mostraNumero(bool mostra) {
    for (ui::Control* c : {static_cast<ui::Control*>(Edit_Distribuicao), static_cast<ui::Control*>(Label_Distribuicao),
                           static_cast<ui::Control*>(b_distribuicao)})
        c->setVisible(mostra);
}

// Empty or unreadable text gives 0, which the callers take as no kind.
double TF_DistribuicaoZazadariPeso::especie() const { return rtl::strToFloatDef(rtl::trim(Edit_Especie->text()), 0); }

// Works from the inside out: X takes each order item with the weight of its lots, Y adds them up
// per product with the highest unit value, Z subtracts what is already distributed, and the outer
// level derives the averages. With quantity 10 and weight 200, of which 4 and 90 are distributed,
// QUANTIDADE is 6, PESO_A_DISTRIBUIR 110, PESO_MEDIO_EMBARCADO 20 and PESO_MEDIO_DISTRIBUIR about
// 18.33.
std::vector<std::string> TF_DistribuicaoZazadariPeso::SqlProdutos(bool janelaItem) const {
    // The item window measures against the ordered quantity, the main list against the quantity to
    // bill.
    const std::string quantidade = janelaItem ? "I.QUANTIDADE" : "I.QUANTIDADE_FATURAR";
    // A divisor that truncates to 0 is replaced by 1, which avoids dividing by zero; a quantity of
    // 0.5 therefore also divides by 1. A product with ROMANEIO_COMPOSICAO = 1 is weighed by the
    // lots of its component products, any other by its own lots. The alias Y must stay, because
    // the text from DistribuidoDoPedido refers to it. Products with a remainder of exactly zero
    // drop out of the list.
    return {
        "/*PRG#8768*/ SELECT Z.*,",
        "       Z.PESO_DISTRIBUICAO / CASE WHEN TRUNC(Z.QUANTIDADE_DISTRIBUICAO) = 0 THEN 1",
        "                                  ELSE Z.QUANTIDADE_DISTRIBUICAO END PESO_MEDIO_EMBARCADO,",
        "       Z.PESO_A_DISTRIBUIR / CASE WHEN TRUNC(Z.QUANTIDADE) = 0 THEN 1 ELSE Z.QUANTIDADE END PESO_MEDIO_DISTRIBUIR",
        "  FROM (",
        "SELECT Y.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.DESCRICAO, PR.CODIGO_UNIDADE_MEDIDA UNID_MEDIDA,",
        "       PR.PESO_BRUTO PESO, PR.PESO_BRUTO PESO_MEDIO_PRODUTO, Y.QUANTIDADE QUANTIDADE_DISTRIBUICAO,",
        "       Y.QUANTIDADE - " + DistribuidoDoPedido("QUANTIDADE") + " QUANTIDADE, Y.VALOR_UNITARIO,",
        "       Y.PESO_DISTRIBUICAO, Y.PESO_DISTRIBUICAO - " + DistribuidoDoPedido("PESO_ZAZADARI") + " PESO_A_DISTRIBUIR",
        "  FROM (SELECT X.SEQUENCIAL_PRODUTO, SUM(X.QUANTIDADE) QUANTIDADE, MAX(X.VALOR_UNITARIO) VALOR_UNITARIO,",
        "               SUM(X.PESO) PESO_DISTRIBUICAO",
        "          FROM (SELECT I.SEQUENCIAL_PRODUTO, " + quantidade + " QUANTIDADE, I.VALOR_UNITARIO,",
        "                       (SELECT NVL(SUM(L.PESO), 0) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
        "                         WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO",
        "                           AND ((NVL(PI.ROMANEIO_COMPOSICAO, 0) = 0 AND L.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO)",
        "                             OR (PI.ROMANEIO_COMPOSICAO = 1 AND L.SEQUENCIAL_PRODUTO IN",
        "                                   (SELECT C.SEQUENCIAL_PRODUTO_FILHO FROM KALDO_VEN.COMPOSICAO C",
        "                                     WHERE C.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO)))) PESO",
        "                  FROM KALDO_VEN.ITEM_PEDIDO I",
        "                  JOIN KALDO_VEN.PRODUTO PI ON PI.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "                 WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) X",
        "         GROUP BY X.SEQUENCIAL_PRODUTO) Y",
        "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = Y.SEQUENCIAL_PRODUTO",
        ") Z WHERE Z.QUANTIDADE <> 0",
        " ORDER BY Z.CODIGO_PRODUTO"};
}

// Offers the clients that share at least one agent with the client of :CODIGO_CLIENTE and are not
// blocked. DISTINCT is needed because two clients may share several agents. Edit_ClienteExit
// filters on the alias "Código", so renaming it here breaks that check.
std::string TF_DistribuicaoZazadariPeso::SqlClientes() const {
    return "/*PRG#8768*/ SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\","
           "       E.CPF_CNPJ \"CNPJ\""
           "  FROM KALDO_FIN.CLIENTE C"
           "  JOIN KALDO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE"
           "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE"
           " WHERE CR.CODIGO_REPRESENTANTE IN (SELECT CR2.CODIGO_REPRESENTANTE FROM KALDO_FIN.CLIENTE_REPRESENTANTE CR2"
           "                                    WHERE CR2.CODIGO_CLIENTE = :CODIGO_CLIENTE)"
           "   AND " + billing::condicaoClienteNaoBloqueado() +
           " ORDER BY 2";
}

// Narrowed to one client of the order, so the search does not list the distributions of its other
// clients.
std::string TF_DistribuicaoZazadariPeso::SqlDistribuicoes() const {
    return "/*PRG#8768*/ SELECT D.ID_DISTRIBUICAO_ZAZADARI \"Código Distribuição\", D.CODIGO_CLIENTE \"Código_Cliente\","
           "       C.RAZAO_SOCIAL \"Razão Social\""
           "  FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI D"
           "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE"
           " WHERE D.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND D.CODIGO_CLIENTE = :CODIGO_CLIENTE";
}

void TF_DistribuicaoZazadariPeso::Edit_ClienteExit() {
    // Clears the previous client's number first, so that a later save cannot change that client's
    // distribution.
    Edit_Distribuicao->setText("0");
    // This never returns: it shows the notice, puts the focus back on the client and aborts, so
    // the code after a call runs only when the call was not made.
    auto falha = [this](const std::string& texto) {
        aviso(texto);
        focaCliente();
        throw rtl::Abort();
    };
    // Uses the text of SqlClientes as a subquery, so a typed code is held to the same rules as the
    // clients on offer. Without an order the order's client is null, no agent matches and the code
    // is refused.
    auto oferecidos = consulta::abre({"SELECT * FROM (" + SqlClientes() + ") X WHERE X.\"Código\" = :CODIGO"},
                                     {{"CODIGO_CLIENTE", Q_Pedido->isEmpty() ? Value() : Q_Pedido->fieldValue("CODIGO_CLIENTE")},
                                      {"CODIGO", Value(Cliente())}});
    if (oferecidos->isEmpty()) {
        if (Cliente() > 0) falha("Cliente bloqueado!");
        aviso("Cliente bloqueado!");
        focaCliente();
        falha("Cliente inexistente!");
    }
    Label_Cliente->setText(data::valueAsString(
        U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", Value(Cliente()))));
    AbreProdutos();
    // An existing distribution is shown with its number, which makes the next Grava change it.
    if (LocalizaDistribuicaoCliente()) {
        mostraNumero(true);
        b_desfaz->setEnabled(true);
        return;
    }
    // For a client without a distribution, header and items are reopened so that the previous
    // client's rows do not stay on screen, and the number is hidden so that Grava adds a header.
    AbreDistribuicao();
    AbreItensDistribuicao();
    Label_Condicao->setText("");
    mostraNumero(false);
    b_executaClick();
}

void TF_DistribuicaoZazadariPeso::Edit_CondicaoExit() {
    // Zero means that no condition has been typed, so there is nothing to check.
    if (rtl::trim(Edit_Condicao->text()) == "0") return;
    if (Q_ItemDistribuicao->rowsAffected() != 0) {
        aviso("Informe uma Condição de Pagamento! ");
        if (Edit_Condicao->canFocus()) Edit_Condicao->setFocus();
        return;
    }
    ConfereCondicao(false);
}

void TF_DistribuicaoZazadariPeso::Edit_DistribuicaoExit() { b_desfaz->setEnabled(Numero() != 0); }

void TF_DistribuicaoZazadariPeso::b_CondicaoClick() { PesquisaCondicao(); }

// Once saved, the client's distribution shows its number, so that the next save changes it
// rather than adding a second one.
void TF_DistribuicaoZazadariPeso::Grava() {
    // The user types the condition's code, but the header stores its key.
    Value condicao = U_KALDO::RetornaCampo("KALDO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                           "CODIGO_CONDICAO_PAGAMENTO", "", Value(rtl::trim(Edit_Condicao->text())));
    // Both tests are needed: a visible field holding 0 still means a new distribution.
    if (NumeroVisivel() && Numero() != 0) {
        AbreDistribuicao();
        if (Q_Distribuicao->isEmpty()) {
            aviso("Distribuição não Cadastrada. Por Favor Verifique!");
            throw rtl::Abort();
        }
        Q_Distribuicao->edit();
    } else {
        // Key, order and load list are set only here; a later change touches just the client, the
        // condition and the kind.
        Q_Distribuicao->append();
        Q_Distribuicao->fieldByName("ID_DISTRIBUICAO_ZAZADARI")
            .setInteger(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_DISTRIBUICAO_ZAZADARI"));
        Q_Distribuicao->fieldByName("SEQUENCIAL_PEDIDO").setValue(Pedido());
        Q_Distribuicao->fieldByName("SEQUENCIAL_ROMANEIO").setValue(f_.Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO"));
    }
    Q_Distribuicao->fieldByName("CODIGO_CLIENTE").setFloat(Cliente());
    Q_Distribuicao->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(condicao);
    // A kind of 0 leaves the column untouched, so changing a distribution without typing a kind
    // keeps the saved one.
    if (especie() != 0) Q_Distribuicao->fieldByName("ID_ESPECIE_COBRANCA").setFloat(especie());
    sequencial_distribuicao = Q_Distribuicao->fieldByName("ID_DISTRIBUICAO_ZAZADARI").asFloat();
    // The old number is kept because the field takes the new one before the save is known to work.
    std::string numeroAntes = Edit_Distribuicao->text();
    Edit_Distribuicao->setText(rtl::floatToStr(sequencial_distribuicao));
    try {
        AplicaDistribuicao();
    } catch (...) {
        // If a failed first save left, say, 57 in a visible field, the next Grava would look for
        // distribution 57, which was never stored, instead of adding one.
        Edit_Distribuicao->setText(numeroAntes);
        throw;
    }
    // Reached only after a successful save; from here on the client counts as having a
    // distribution.
    mostraNumero(true);
}

// Lets a header without a kind through. Otherwise the kind must exist and be accepted for its
// type, given whether at least one current account is set up for it; if not, the user is told and
// Abort stops the post.
void TF_DistribuicaoZazadariPeso::Q_DistribuicaoBeforePost() {
    data::Field& f = Q_Distribuicao->fieldByName("ID_ESPECIE_COBRANCA");
    if (f.isNull()) return;
    auto e = consulta::abre({"/*PRG#8768*/ SELECT E.TIPO,",
                             "       (SELECT COUNT(*) FROM KALDO_FIN.CONTA_CORRENTE_ESPECIE CE",
                             "         WHERE CE.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA) CONTAS",
                             "  FROM KALDO_FIN.ESPECIE_COBRANCA E WHERE E.ID_ESPECIE_COBRANCA = :ID"},
                            {{"ID", f.value()}});
    // A kind that is not in the table returns no row and is refused like one that is not
    // configured.
    if (!e->isEmpty() && billing::especieCobrancaAceita(e->fieldByName("TIPO").asString(),
                                                        e->fieldByName("CONTAS").asInteger() > 0))
        return;
    aviso("Espécie de Cobrança não configurada no Cadastro de Conta Corrente por Espécie de Cobrança! Verifique! ");
    if (Edit_Especie->canFocus()) Edit_Especie->setFocus();
    throw rtl::Abort();
}

// Rereads the list so that the remainders exclude the item just posted; the item window takes its
// averages from these rows.
void TF_DistribuicaoZazadariPeso::Q_ItemDistribuicaoAfterPost() { AbreProdutos(); }

void TF_DistribuicaoZazadariPeso::B_especieClick() {
    TF_PesquisaGlobal2 d(this);
    Value v = d.Open("/*PRG#8768*/ SELECT ID_ESPECIE_COBRANCA \"Código\", DESCRICAO \"Descrição\""
                     "  FROM KALDO_FIN.ESPECIE_COBRANCA",
                     1, 2, 1, pgWordSearch);
    // Null means that nothing was chosen, and the kind already typed stays.
    if (v.isNull()) return;
    Edit_Especie->setText(data::valueAsString(v));
    // Setting the text by code does not fire the exit event, so the description is looked up by
    // calling the handler directly.
    Edit_EspecieExit();
}

void TF_DistribuicaoZazadariPeso::Edit_EspecieExit() {
    if (especie() == 0) return;
    Label_especie->setText(data::valueAsString(U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_COBRANCA", "DESCRICAO",
                                                                     "ID_ESPECIE_COBRANCA", "", Value(especie()))));
}
