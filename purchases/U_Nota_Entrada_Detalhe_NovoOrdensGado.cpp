// Animal purchase orders and fuelling orders the invoice settles; both links are written
// at once, after the header has been saved.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSql.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;

namespace {

// The fuelling orders' list is read again however the link ends.
struct ReabreAbastecimentos {
    data::Query& lista;
    // The key is copied in when the guard is built, so the list is read again for the invoice on
    // screen at that moment.
    Value nota;
    // A destructor that lets an exception out ends the program, and this one may run while another
    // exception is already on its way up. A failed read is therefore swallowed here, and the error
    // of the update itself still reaches the user.
    ~ReabreAbastecimentos() {
        try {
            nota_entrada::reabre(lista, {{"SEQUENCIAL_NOTA_ENTRADA", nota}});
        } catch (...) {
        }
    }
};

} // namespace

// Builds both boxes hidden, with their queries, grids, menus and buttons; configuraOrdensGado
// later decides which box shows and opens the queries. The two halves store their links
// differently: animal orders have a link table edited through cached updates, while a fuelling
// order carries the invoice key in its own row.
void TF_Nota_Entrada_Detalhe_Novo::criaOrdensGado() {
    GroupBoxOCAnimais = create<ui::GroupBox>("GroupBoxOCAnimais", pnTopoDireito, "Ordem Compra Animais");
    GroupBoxOCAnimais->setVisible(false);
    btnAdicionaOc = create<ui::Button>("btnAdicionaOc", GroupBoxOCAnimais, "+");
    btnExcluiOc = create<ui::Button>("btnExcluiOc", GroupBoxOCAnimais, "-");
    qryOrdCompAnimais = nota_entrada::consulta(
        *this, "qryOrdCompAnimais",
        {"/*PRG# 1754*/ SELECT L.ID_NOTA_ENTRADA_ORD_COMP_GADO, L.SEQUENCIAL_NOTA_ENTRADA, L.ID_ORDEM_COMPRA_GADO,",
         "       O.VALOR_TOTAL, E.NOME PECUARISTA, P.DESCRICAO PROPRIEDADE",
         "  FROM KALDO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO L",
         "  JOIN KALDO_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO",
         "  LEFT JOIN KALDO_PEC.PROPRIEDADE_RURAL P ON P.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL",
         "  LEFT JOIN KALDO_PEC.PECUARISTA PC ON PC.ID_PECUARISTA = O.ID_PECUARISTA",
         "  LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = PC.ID_ENTIDADE",
         " WHERE L.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
         " ORDER BY L.ID_NOTA_ENTRADA_ORD_COMP_GADO"});
    qryOrdCompAnimais->afterOpen = [](data::Dataset& d) { d.fieldByName("VALOR_TOTAL").setDisplayFormat("###,###,##0.00"); };
    // The list joins five tables, so the writes are spelled out here and touch only the link
    // table. VALOR_TOTAL, PECUARISTA and PROPRIEDADE come from the joins and are never written.
    auto* updOrdCompAnimais = create<data::UpdateSql>("updOrdCompAnimais");
    updOrdCompAnimais->insertSql = {"/*PRG# 1754*/ INSERT INTO KALDO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO",
                                    "  (ID_NOTA_ENTRADA_ORD_COMP_GADO, SEQUENCIAL_NOTA_ENTRADA, ID_ORDEM_COMPRA_GADO)",
                                    "  VALUES (:ID_NOTA_ENTRADA_ORD_COMP_GADO, :SEQUENCIAL_NOTA_ENTRADA, :ID_ORDEM_COMPRA_GADO)"};
    // The OLD_ parameter stands for the key as it was read, so the row is still found if the key
    // field has been edited in memory.
    updOrdCompAnimais->modifySql = {"/*PRG# 1754*/ UPDATE KALDO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO SET",
                                    "  SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA, ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO",
                                    " WHERE ID_NOTA_ENTRADA_ORD_COMP_GADO = :OLD_ID_NOTA_ENTRADA_ORD_COMP_GADO"};
    updOrdCompAnimais->deleteSql = {"/*PRG# 1754*/ DELETE FROM KALDO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO",
                                    " WHERE ID_NOTA_ENTRADA_ORD_COMP_GADO = :OLD_ID_NOTA_ENTRADA_ORD_COMP_GADO"};
    // A post or a delete on this query stays in memory until gravaOrdensGado applies it; a handler
    // that skips that call leaves the table unchanged.
    qryOrdCompAnimais->setCachedUpdates(true);
    qryOrdCompAnimais->setUpdateObject(updOrdCompAnimais);
    // Runs on the append in btnAdicionaOcClick and fills in both keys, which leaves the handler
    // only ID_ORDEM_COMPRA_GADO to set. The link needs the key of an invoice that exists, hence
    // the save before the append.
    qryOrdCompAnimais->afterInsert = [this](data::Dataset& d) {
        d.fieldByName("ID_NOTA_ENTRADA_ORD_COMP_GADO")
            .setValue(Value(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_NOTA_ENTRADA_ORD_COMP_GADO")));
        d.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
    };
    DS_OrdCompAnimais = nota_entrada::fonte(*this, "DS_OrdCompAnimais", qryOrdCompAnimais);
    grdOrdCompAnimais = create<ui::Grid>("grdOrdCompAnimais", GroupBoxOCAnimais);
    grdOrdCompAnimais->setDataSource(DS_OrdCompAnimais);
    // The cells can't be typed in: links change through the buttons and the menu, whose handlers
    // also write them to the database.
    grdOrdCompAnimais->view()->readOnly = true;
    for (auto [f, t] : {std::pair{"ID_ORDEM_COMPRA_GADO", "Número"}, {"VALOR_TOTAL", "Valor"},
                        {"PECUARISTA", "Pecuarista"}, {"PROPRIEDADE", "Propriedade"}})
        grdOrdCompAnimais->addColumn(f, t);
    auto* menuOc = create<ui::Menu>("PopupMenuOCAnimais");
    // The menu and its shortcuts call the same handlers as the buttons. Those handlers test the
    // button's enabled state themselves, so disabling the button also stops Insert and
    // Ctrl+Delete.
    menuOc->addItem("AdicionaOc", "Adiciona", ui::key::Insert)->onClick = [this] { btnAdicionaOcClick(); };
    menuOc->addItem("ModificaOc", "Modifica");
    menuOc->addItem("ExcluiOc", "Exclui", ui::shortCut(ui::key::Delete, ui::ssCtrl))->onClick = [this] {
        btnExcluiOcClick();
    };
    grdOrdCompAnimais->setPopupMenu(menuOc);
    btnAdicionaOc->onClick = [this] { btnAdicionaOcClick(); };
    btnExcluiOc->onClick = [this] { btnExcluiOcClick(); };

    GroupBoxOrdemAbastecimento = create<ui::GroupBox>("GroupBoxOrdemAbastecimento", pnTopoDireito, "Ordem Abastecimento");
    GroupBoxOrdemAbastecimento->setVisible(false);
    btnAdicionaOrdemAbastecimento = create<ui::Button>("btnAdicionaOrdemAbastecimento", GroupBoxOrdemAbastecimento, "+");
    btnExcluiOrdemAbastecimento = create<ui::Button>("btnExcluiOrdemAbastecimento", GroupBoxOrdemAbastecimento, "-");
    // There is no link table here: a fuelling order belongs to the invoice whose key is in its
    // SEQUENCIAL_NOTA_ENTRADA. The query therefore has no update object, and the handlers run
    // their own UPDATE statements.
    Q_OrdemAbastecimento = nota_entrada::consulta(
        *this, "Q_OrdemAbastecimento",
        {"/*PRG# 1754*/ SELECT A.ID_CTE_VIAGEM_ABASTECIMENTO, A.CODIGO_ORDEM_ABASTECIMENTO, V.ID_CTE_VIAGEM, V.DATA_EMISSAO",
         "  FROM KALDO_FIS.CTE_VIAGEM_ABASTECIMENTO A JOIN KALDO_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = A.ID_CTE_VIAGEM",
         " WHERE A.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"});
    // The code is padded to five digits: 42 shows as 00042, and 123456 keeps its six.
    Q_OrdemAbastecimento->afterOpen = [](data::Dataset& d) {
        d.fieldByName("CODIGO_ORDEM_ABASTECIMENTO").setDisplayFormat("#00000");
    };
    DS_OrdemAbastecimento = nota_entrada::fonte(*this, "DS_OrdemAbastecimento", Q_OrdemAbastecimento);
    grdOrdemAbastecimento = create<ui::Grid>("grdOrdemAbastecimento", GroupBoxOrdemAbastecimento);
    grdOrdemAbastecimento->setDataSource(DS_OrdemAbastecimento);
    grdOrdemAbastecimento->view()->readOnly = true;
    for (auto [f, t] : {std::pair{"CODIGO_ORDEM_ABASTECIMENTO", "Abastecimento"}, {"ID_CTE_VIAGEM", "Viagem"},
                        {"DATA_EMISSAO", "Data Emissão"}})
        grdOrdemAbastecimento->addColumn(f, t);
    auto* menuAb = create<ui::Menu>("PopupMenuAbastecimento");
    menuAb->addItem("AdicionaAbastecimento", "Adiciona", ui::key::Insert)->onClick = [this] {
        btnAdicionaOrdemAbastecimentoClick();
    };
    menuAb->addItem("ExcluiAbastecimento", "Exclui", ui::shortCut(ui::key::Delete, ui::ssCtrl))->onClick = [this] {
        btnExcluiOrdemAbastecimentoClick();
    };
    grdOrdemAbastecimento->setPopupMenu(menuAb);
    btnAdicionaOrdemAbastecimento->onClick = [this] { btnAdicionaOrdemAbastecimentoClick(); };
    btnExcluiOrdemAbastecimento->onClick = [this] { btnExcluiOrdemAbastecimentoClick(); };
}

// Fits the boxes to the invoice's category and entry date, then loads both lists. It has to run
// again when either of those or the invoice changes, since nothing here watches them.
void TF_Nota_Entrada_Detalhe_Novo::configuraOrdensGado() {
    auto q = U_KALDO::detail::abre({"/*PRG# 1754*/ SELECT NVL(EXIGE_ORDEM_COMPRA_ANIMAIS, 0) ANIMAIS,",
                                    "       NVL(EXIGE_ORDEM_ABASTECIMENTO, 0) ABASTECIMENTO,",
                                    "       NVL(SOLICITAR_BOLETIM_OCORRENCIA, 0) BOLETIM",
                                    "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
                                   {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    // A category that isn't found gives no row, and both flags are then false. A null flag counts
    // as 0 through the NVL.
    bool animais = !q->isEmpty() && q->fieldByName("ANIMAIS").asInteger() == 1;
    // The BOLETIM flag wins over the fuelling one: with ABASTECIMENTO = 1 and BOLETIM = 1 the
    // fuelling box stays hidden.
    bool abastecimento = !q->isEmpty() && q->fieldByName("BOLETIM").asInteger() != 1 &&
                         q->fieldByName("ABASTECIMENTO").asInteger() == 1;
    Value inicio = U_KALDO::ConfigValue("INICIO_NOVA_DEV_FINANCEIRA");
    Value entrada = campo("DATA_ENTRADA");
    // The dates are compared as numbers and the start itself is included. If the setting or the
    // entry date is null the result is false, so the animal orders stay hidden even when the
    // category asks for them.
    bool novaDevolucao = !inicio.isNull() && !entrada.isNull() && data::valueAsFloat(entrada) >= data::valueAsFloat(inicio);
    GroupBoxOCAnimais->setVisible(animais && novaDevolucao);
    GroupBoxOrdemAbastecimento->setVisible(abastecimento);
    // GroupBox1 gives way as soon as one of the two boxes is shown.
    if (abastecimento || (animais && novaDevolucao)) GroupBox1->setVisible(false);
    // Both lists are read even when their box is hidden, so OrdensCompraAnimaisVazia answers for
    // the current invoice and not for one loaded earlier.
    nota_entrada::reabre(*qryOrdCompAnimais, {{"SEQUENCIAL_NOTA_ENTRADA", chaveNota()}});
    nota_entrada::reabre(*Q_OrdemAbastecimento, {{"SEQUENCIAL_NOTA_ENTRADA", chaveNota()}});
}

// A link is written as soon as it is posted or deleted.
void TF_Nota_Entrada_Detalhe_Novo::gravaOrdensGado() {
    // The order matters: applyUpdates sends the pending rows through updOrdCompAnimais, and
    // commitUpdates then drops them from the cache. The other way round there would be nothing
    // left to send. If applyUpdates throws, the cache isn't cleared.
    qryOrdCompAnimais->applyUpdates();
    qryOrdCompAnimais->commitUpdates();
    nota_entrada::gravaSemTransacao();
}

// A query that isn't open counts as empty; active is tested first so that isEmpty is asked only of
// an open one.
bool TF_Nota_Entrada_Detalhe_Novo::OrdensCompraAnimaisVazia() const {
    return !qryOrdCompAnimais->active() || qryOrdCompAnimais->isEmpty();
}

// Saves the header, lets the user pick an order, writes the link and reads the list again. The
// header goes first because the link row holds its key.
void TF_Nota_Entrada_Detalhe_Novo::btnAdicionaOcClick() {
    if (!btnAdicionaOc->enabled()) return;
    editaNota();
    // The order being added can't be in the list yet, so the flag is down for this one save. It
    // goes up again on both ways out; left down after an exception, it would carry over into later
    // saves.
    valida_ordem_compra_animais_ = false;
    try {
        Grava();
    } catch (...) {
        valida_ordem_compra_animais_ = true;
        throw;
    }
    valida_ordem_compra_animais_ = true;
    editaNota();
    if (grdOrdCompAnimais->canFocus()) grdOrdCompAnimais->setFocus();
    TF_PesquisaGlobal5 pesquisa(this);
    pesquisa.Valores = {{"nota", chaveNota()}};
    // Offers orders with a total above zero, a null total counting as zero, that aren't linked to
    // this invoice yet. An order linked to another invoice is still offered, because the subquery
    // tests the order and the invoice together.
    Value ordem = pesquisa.Open(
        "/*PRG# 1754*/ SELECT O.ID_ORDEM_COMPRA_GADO \"Número\", TO_CHAR(O.VALOR_TOTAL, 'FM999G999G999D90') \"Valor\","
        " O.ID_PECUARISTA \"Código\", E.NOME \"Pecuarista\", P.DESCRICAO \"Propriedade\""
        " FROM KALDO_PEC.ORDEM_COMPRA_GADO O"
        " LEFT JOIN KALDO_PEC.PECUARISTA PC ON PC.ID_PECUARISTA = O.ID_PECUARISTA"
        " LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = PC.ID_ENTIDADE"
        " LEFT JOIN KALDO_PEC.PROPRIEDADE_RURAL P ON P.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL"
        " WHERE NVL(O.VALOR_TOTAL, 0) > 0 AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO L"
        "   WHERE L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO AND L.SEQUENCIAL_NOTA_ENTRADA = :nota)"
        " ORDER BY O.DATA_EMISSAO DESC",
        1, 4, 1, pgWordSearch, "");
    // A null result means nothing was picked; no link is written and the list is simply read again
    // below.
    if (!ordem.isNull()) {
        qryOrdCompAnimais->append();
        qryOrdCompAnimais->fieldByName("ID_ORDEM_COMPRA_GADO").setValue(ordem);
        qryOrdCompAnimais->post();
        gravaOrdensGado();
    }
    // The appended row holds only the link's own columns; the value, the rancher and the property
    // appear once the joins are read again.
    nota_entrada::reabre(*qryOrdCompAnimais, {{"SEQUENCIAL_NOTA_ENTRADA", chaveNota()}});
}

void TF_Nota_Entrada_Detalhe_Novo::btnExcluiOcClick() {
    if (!btnExcluiOc->enabled() || qryOrdCompAnimais->isEmpty()) return;
    if (ui::messageDlg("Deseja excluir registro?", ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // The delete is only cached here; gravaOrdensGado sends it. The purchase order stays, as the
    // statement removes the link row alone.
    qryOrdCompAnimais->deleteRecord();
    gravaOrdensGado();
    nota_entrada::reabre(*qryOrdCompAnimais, {{"SEQUENCIAL_NOTA_ENTRADA", chaveNota()}});
}

// Saves the invoice first, so that the key put in the fuelling row is that of a stored header,
// then offers the supplier's free fuelling orders.
void TF_Nota_Entrada_Detalhe_Novo::btnAdicionaOrdemAbastecimentoClick() {
    if (!btnAdicionaOrdemAbastecimento->enabled()) return;
    if (grdOrdemAbastecimento->canFocus()) grdOrdemAbastecimento->setFocus();
    gravaNota();
    TF_PesquisaGlobal5 pesquisa(this);
    pesquisa.Valores = {{"fornecedor", campo("CODIGO_FORNECEDOR")}};
    // Unlike animal orders, a fuelling order can belong to one invoice only, so those that already
    // carry an invoice key are left out, as are cancelled ones. With no supplier on the invoice
    // nothing is listed, since a comparison with null is never true in SQL.
    Value codigo = pesquisa.Open(
        "/*PRG# 1754*/ SELECT A.CODIGO_ORDEM_ABASTECIMENTO \"Abastecimento\", V.ID_CTE_VIAGEM \"Viagem\","
        " V.DATA_EMISSAO \"Data Emissão\" FROM KALDO_FIS.CTE_VIAGEM_ABASTECIMENTO A"
        " JOIN KALDO_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = A.ID_CTE_VIAGEM"
        " WHERE A.DATA_CANCELAMENTO IS NULL AND A.SEQUENCIAL_NOTA_ENTRADA IS NULL AND A.CODIGO_FORNECEDOR = :fornecedor",
        1, 1, 1, pgWordSearch, "");
    if (codigo.isNull()) return;
    // Built after the test for a cancelled search, so giving up costs no read. From here on the
    // list is read again even if the update throws.
    ReabreAbastecimentos reabre{*Q_OrdemAbastecimento, chaveNota()};
    U_KALDO::detail::semTransacao([&] {
        U_KALDO::detail::executa({"/*PRG# 1754*/ UPDATE KALDO_FIS.CTE_VIAGEM_ABASTECIMENTO SET",
                                  "   SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
                                  " WHERE CODIGO_ORDEM_ABASTECIMENTO = :CODIGO_ORDEM_ABASTECIMENTO"},
                                 {{"SEQUENCIAL_NOTA_ENTRADA", chaveNota()}, {"CODIGO_ORDEM_ABASTECIMENTO", codigo}});
    });
}

void TF_Nota_Entrada_Detalhe_Novo::btnExcluiOrdemAbastecimentoClick() {
    if (ui::messageDlg("Deseja remover a Ordem de Abastecimento selecionada?", ui::MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // The guard comes before the empty test, so a list found empty is read again as well and shows
    // rows linked in the meantime.
    ReabreAbastecimentos reabre{*Q_OrdemAbastecimento, chaveNota()};
    if (Q_OrdemAbastecimento->isEmpty()) return;
    U_KALDO::detail::semTransacao([&] {
        // Only the invoice key is cleared; the fuelling row stays, and the search in
        // btnAdicionaOrdemAbastecimentoClick can offer it again.
        U_KALDO::detail::executa({"/*PRG# 1754*/ UPDATE KALDO_FIS.CTE_VIAGEM_ABASTECIMENTO SET",
                                  "   SEQUENCIAL_NOTA_ENTRADA = NULL",
                                  " WHERE ID_CTE_VIAGEM_ABASTECIMENTO = :ID_CTE_VIAGEM_ABASTECIMENTO"},
                                 {{"ID_CTE_VIAGEM_ABASTECIMENTO",
                                   Q_OrdemAbastecimento->fieldByName("ID_CTE_VIAGEM_ABASTECIMENTO").value()}});
    });
}
