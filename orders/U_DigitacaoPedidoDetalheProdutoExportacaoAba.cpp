// The item editor's export tab: when it is offered, the entry invoices an indirectly exported
// item references, their checks and the agreement of their quantities with the item's.
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "orders/RegrasPedido.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

// Builds the tab's controls, the reference query with its three write statements, the grid and the
// F_Exportacao entry form. The event handlers capture this, so none of them may run after the
// editor is gone.
void TF_DigitacaoPedidoDetalheProduto::criaExportacao() {
    data::DataSource* ds = F_DigitacaoPedidoDetalhe->DSQ_Item_Pedido;
    auto* nome = create<ui::DbLabel>("lblNomeExportacao", tabExportacao);
    nome->setDataSource(ds);
    nome->setDataField("NOME");
    lblProdutoExportacao = create<ui::Label>("lblProdutoExportacao", tabExportacao, "");
    lblQuantidadeExportacao = create<ui::Label>("lblQuantidadeExportacao", tabExportacao, "");
    lblUnidadeExportacao = create<ui::Label>("lblUnidadeExportacao", tabExportacao, "");
    gbNotaReferenciada =
        create<ui::GroupBox>("gbNotaReferenciada", tabExportacao, "Nota Entrada Referenciada (Exportação Indireta)");
    Q_ItemPedidoExportacao = create<data::Query>("Q_ItemPedidoExportacao");
    // The LEFT JOINs keep a reference listed even when its invoice, supplier or purchased item is
    // not found; those columns then come back null, except FORNECEDOR, which reads "-" because
    // Oracle treats a null in a concatenation as empty text. The purchased quantity is matched by
    // invoice and CODIGO_MATERIAL together, so it depends on the material code that onNewRecord
    // fills in.
    Q_ItemPedidoExportacao->sql = {
        "/*PRG#270*/ SELECT E.ID_ITEM_PEDIDO_EXPORTACAO, E.SEQUENCIAL_ITEM_PEDIDO, E.SEQUENCIAL_NOTA_ENTRADA,",
        "       E.CODIGO_MATERIAL, E.QUANTIDADE_EXPORTADA, E.NUMERO_RE, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA,",
        "       F.CODIGO_FORNECEDOR || '-' || F.RAZAO_SOCIAL FORNECEDOR, IE.QUANTIDADE",
        "  FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO E",
        "  LEFT JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = E.SEQUENCIAL_NOTA_ENTRADA",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR",
        "  LEFT JOIN KALDO_MAT.ITEM_ENTRADA IE",
        "    ON IE.SEQUENCIAL_NOTA_ENTRADA = E.SEQUENCIAL_NOTA_ENTRADA AND IE.CODIGO_MATERIAL = E.CODIGO_MATERIAL",
        " WHERE E.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO",
        " ORDER BY E.ID_ITEM_PEDIDO_EXPORTACAO"};
    // A post only reaches the cache; the statements of UPD_ItemPedidoExportacao run when the
    // updates are applied. Code that reads the table directly, such as
    // validaQuantidadeExpIndireta, does not see a row before that.
    Q_ItemPedidoExportacao->setCachedUpdates(true);
    UPD_ItemPedidoExportacao = create<data::UpdateSql>("UPD_ItemPedidoExportacao");
    UPD_ItemPedidoExportacao->insertSql = {
        "/*PRG#270*/ INSERT INTO KALDO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_NOTA_ENTRADA,",
        "  CODIGO_MATERIAL, SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE_EXPORTADA, NUMERO_RE)",
        "VALUES (:ID_ITEM_PEDIDO_EXPORTACAO, :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_MATERIAL, :SEQUENCIAL_ITEM_PEDIDO,",
        "  :QUANTIDADE_EXPORTADA, :NUMERO_RE)"};
    // The key is itself among the columns written, so the row is located by the OLD_ value, the
    // key as it stood before the edit.
    UPD_ItemPedidoExportacao->modifySql = {
        "/*PRG#270*/ UPDATE KALDO_VEN.ITEM_PEDIDO_EXPORTACAO SET ID_ITEM_PEDIDO_EXPORTACAO = :ID_ITEM_PEDIDO_EXPORTACAO,",
        "  SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL = :CODIGO_MATERIAL,",
        "  SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE_EXPORTADA = :QUANTIDADE_EXPORTADA,",
        "  NUMERO_RE = :NUMERO_RE WHERE ID_ITEM_PEDIDO_EXPORTACAO = :OLD_ID_ITEM_PEDIDO_EXPORTACAO"};
    UPD_ItemPedidoExportacao->deleteSql = {"/*PRG#270*/ DELETE FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO",
                                           " WHERE ID_ITEM_PEDIDO_EXPORTACAO = :OLD_ID_ITEM_PEDIDO_EXPORTACAO"};
    Q_ItemPedidoExportacao->setUpdateObject(UPD_ItemPedidoExportacao);
    DS_ItemPedidoExportacao = create<data::DataSource>("DS_ItemPedidoExportacao", Q_ItemPedidoExportacao);
    grdExportacao = create<ui::Grid>("grdExportacao", gbNotaReferenciada);
    grdExportacao->setReadOnly(true);
    ui::GridView* v = grdExportacao->view();
    v->setDataSource(DS_ItemPedidoExportacao);
    for (auto [campo, titulo] : {std::pair{"ESPECIE", "Espécie"}, std::pair{"SERIE", "Série"},
                                 std::pair{"NOTA_ENTRADA", "Documento"}, std::pair{"FORNECEDOR", "Fornecedor"},
                                 std::pair{"DATA_ENTRADA", "Emissão"}, std::pair{"QUANTIDADE", "Qtd. Compra"},
                                 std::pair{"QUANTIDADE_EXPORTADA", "Qtd. Exportada"}, std::pair{"NUMERO_RE", "Nro. RE"}})
        v->addColumn(campo, titulo);
    v->showFooter = true;
    // The footer adds up the exported quantities so the user can compare them with the item's
    // quantity shown on the same tab.
    ui::GridColumn* exportada = v->columnByFieldName("QUANTIDADE_EXPORTADA");
    exportada->footerKind = ui::SummaryKind::Sum;
    exportada->footerFormat = " ,0.000;- ,0.000";
    pnlBotoesExportacao = create<ui::Panel>("pnlBotoesExportacao", gbNotaReferenciada);
    btnIncluiNota = create<ui::Button>("btnIncluiNota", pnlBotoesExportacao, "Incluir");
    btnIncluiNota->setHint("Inclui Nota Referenciada");
    btnAlteraNota = create<ui::Button>("btnAlteraNota", pnlBotoesExportacao, "Alterar");
    btnAlteraNota->setHint("Altera Nota Relacionada de exportação");
    btnExcluiNota = create<ui::Button>("btnExcluiNota", pnlBotoesExportacao, "Excluir");
    btnExcluiNota->setHint("Exclui Nota Relacionada de Exportação");
    // The number selects the action in acaoNotaExportacao: 0 includes, 1 alters, 2 excludes.
    btnIncluiNota->onClick = [this] { acaoNotaExportacao(0); };
    btnAlteraNota->onClick = [this] { acaoNotaExportacao(1); };
    btnExcluiNota->onClick = [this] { acaoNotaExportacao(2); };
    // Set after each opening, since AtualizaNotasExportacao closes and reopens the query many
    // times.
    Q_ItemPedidoExportacao->afterOpen = [](data::Dataset& d) {
        for (const char* c : {"QUANTIDADE", "QUANTIDADE_EXPORTADA"}) d.fieldByName(c).setDisplayFormat("###,###0.000");
    };
    // Fills the columns the user does not type. The id is taken here, before the insert, because
    // insertSql binds it as a parameter instead of drawing it from the sequence itself.
    Q_ItemPedidoExportacao->onNewRecord = [this](data::Dataset& d) {
        d.fieldByName("ID_ITEM_PEDIDO_EXPORTACAO")
            .setFloat(double(U_KALDO::ProximoSequencial("kaldo_Ven.sq_item_pedido_exportacao")));
        d.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setValue(item().fieldValue("SEQUENCIAL_ITEM_PEDIDO"));
        // The order item carries the product code, while invoices are matched by material code, so
        // the product's CODIGO_MATERIAL is looked up. Without it the query's join to ITEM_ENTRADA
        // finds no purchased quantity.
        d.fieldByName("CODIGO_MATERIAL")
            .setValue(U_KALDO::RetornaCampo("KALDO_VEN.PRODUTO", "CODIGO_MATERIAL", "CODIGO_PRODUTO", "",
                                            item().fieldValue("CODIGO_PRODUTO")));
    };
    Q_ItemPedidoExportacao->beforePost = [this](data::Dataset&) { Q_ItemPedidoExportacaoBeforePost(); };
    F_Exportacao = new TF_DigitacaoPedidoDetalheProdutoExportacao(this);
    // Stays hidden until ConfiguraAbaExportacao finds that the order's category is an indirect
    // export.
    gbNotaReferenciada->setVisible(false);
}

// The query does not follow the current item by itself: it has to be closed, given the item's key
// and opened again. Changes still in the cache are dropped by the close. A null key lists nothing,
// since no row equals null in SQL.
void TF_DigitacaoPedidoDetalheProduto::AtualizaNotasExportacao() {
    Q_ItemPedidoExportacao->close();
    Q_ItemPedidoExportacao->paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(item().fieldValue("SEQUENCIAL_ITEM_PEDIDO"));
    Q_ItemPedidoExportacao->open();
}

// Starts from everything hidden and reveals step by step, so each early return leaves a consistent
// state. There are three outcomes: no tab, the tab alone for a category with SUB_OPERACAO "EXP",
// or the tab with the referenced invoices when that category also has VENDA_EXPORTACAO_INDIRETA =
// 1.
void TF_DigitacaoPedidoDetalheProduto::ConfiguraAbaExportacao() {
    gbNotaReferenciada->setVisible(false);
    tabExportacao->setTabVisible(false);
    if (!MainTable) return;
    // A nonzero UTILIZA_EXPORTACAO in the configuration keeps the tab hidden; an empty table or a
    // null counts as 0 and lets the checks go on.
    if (data::valueAsInteger(U_KALDO::Nvl(consulta::valor({"SELECT MAX(UTILIZA_EXPORTACAO) FROM KALDO.CONFIG_KALDO"}),
                                          Value(0))) != 0)
        return;
    auto cat = consulta::abre({"/*PRG#270*/ SELECT SUB_OPERACAO, NVL(VENDA_EXPORTACAO_INDIRETA, 0) VENDA_EXPORTACAO_INDIRETA",
                               "  FROM KALDO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C"},
                              {{"C", pedido().fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO")}});
    if (cat->isEmpty() || cat->fieldByName("SUB_OPERACAO").asString() != "EXP") return;
    tabExportacao->setTabVisible(true);
    if (cat->fieldByName("VENDA_EXPORTACAO_INDIRETA").asInteger() != 1) return;
    gbNotaReferenciada->setVisible(true);
    AtualizaNotasExportacao();
    // The option is changed only while the item is in edit mode, but the group is locked in either
    // case.
    if (editandoItem()) rgFormaExpedicao->setItemIndex(1);
    rgFormaExpedicao->setEnabled(false);
}

// Saves the item, runs the action on the reference rows and reloads them. The item goes first
// because each reference carries its SEQUENCIAL_ITEM_PEDIDO; if Grava throws, no reference is
// touched.
void TF_DigitacaoPedidoDetalheProduto::acaoNotaExportacao(int acao) {
    if (editandoItem()) {
        Grava();
        // Grava may take the item out of edit mode; the user was editing, so that state is
        // restored.
        if (!editandoItem()) item().edit();
    }
    if (!Q_ItemPedidoExportacao->active()) AtualizaNotasExportacao();
    // Reloads the list on every way out, including the return for an empty list and an exception
    // from the entry form. The destructor has to swallow errors: an exception leaving it would end
    // the program.
    struct Reabre {
        TF_DigitacaoPedidoDetalheProduto* e;
        ~Reabre() {
            try {
                e->AtualizaNotasExportacao();
            } catch (const std::exception&) {
            }
        }
    } reabre{this};
    // Including needs no current row; altering and excluding do, so an empty list ends the action
    // for them.
    if (acao == 0) F_Exportacao->NovoRegistro(*Q_ItemPedidoExportacao);
    else if (Q_ItemPedidoExportacao->isEmpty()) return;
    else if (acao == 1) F_Exportacao->AlteraRegistro(*Q_ItemPedidoExportacao);
    else F_Exportacao->ExcluiRegistro(*Q_ItemPedidoExportacao, true, ui::Result_Yes);
}

// Last check before a reference row is posted. A refusal shows the message, moves the focus to the
// field at fault and throws Abort, which stops the post. As recusa never returns normally, the
// quantity is tested only once the R.E. number is present.
void TF_DigitacaoPedidoDetalheProduto::Q_ItemPedidoExportacaoBeforePost() {
    data::Query& q = *Q_ItemPedidoExportacao;
    auto recusa = [](const std::string& texto, ui::Control* foco) {
        ui::messageDlg(texto, MsgType::Error, ui::Buttons_OK);
        // Tested first because the field may be unable to take the focus, for instance while its
        // form is not on screen.
        if (foco->canFocus()) foco->setFocus();
        throw rtl::Abort();
    };
    if (q.fieldByName("NUMERO_RE").isNull() || q.fieldByName("NUMERO_RE").asString().empty())
        recusa("Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor verifique!",
               F_Exportacao->edtNumeroRE);
    if (q.fieldByName("QUANTIDADE_EXPORTADA").asFloat() <= 0)
        recusa("Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!",
               F_Exportacao->edtQuantidadeExportada);
}

// Average weight of one unit: the item's PESO_MEDIO_ESTOQUE, else the product's PESO_LIQUIDO, else
// 0. With a null stock weight and a net weight of 2.5 the result is 2.5. It reads the stored item,
// so unsaved edits do not count.
double TF_DigitacaoPedidoDetalheProduto::pesoMedioExportacao() {
    return data::valueAsFloat(U_KALDO::Nvl(
        consulta::valor({"/*PRG#270*/ SELECT NVL(I.PESO_MEDIO_ESTOQUE, P.PESO_LIQUIDO) FROM KALDO_VEN.ITEM_PEDIDO I",
                         "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                         " WHERE I.SEQUENCIAL_ITEM_PEDIDO = :I"},
                        {{"I", item().fieldValue("SEQUENCIAL_ITEM_PEDIDO")}}),
        Value(0)));
}

// Refuses an item whose referenced quantities do not add up to its own, compared by weight. It
// applies only while the tab and the invoice group are visible and the order's FECHADO is 0. For
// 10 units averaging 2.5, quantidade is 25; with 24 exported, diferenca is -1, the message says
// "menor" and Abort stops the caller.
void TF_DigitacaoPedidoDetalheProduto::validaQuantidadeExpIndireta() {
    if (!tabExportacao->tabVisible() || !gbNotaReferenciada->visible() || pedido().fieldByName("FECHADO").asInteger() != 0)
        return;
    data::Query& i = item();
    const bool porUnidade = rgTipoMedida->value() == "U";
    double pesoMedio = i.fieldByName("PESO_MEDIO").asFloat();
    // The row's own PESO_MEDIO wins; the database is asked only when an item sold by unit has
    // none.
    if (porUnidade && pesoMedio == 0) pesoMedio = pesoMedioExportacao();
    const double quantidade =
        porUnidade ? i.fieldByName("QUANTIDADE_ITEM").asFloat() * pesoMedio : i.fieldByName("QUANTIDADE").asFloat();
    // Summed from the table and not from the grid's query, so it covers the references already
    // stored. An item without references gives a null sum, which becomes 0 and is reported as less
    // than the order.
    const double exportada = orders::arredondaValor(
        3, data::valueAsFloat(U_KALDO::Nvl(
               consulta::valor({"SELECT SUM(QUANTIDADE_EXPORTADA) FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO",
                                " WHERE SEQUENCIAL_ITEM_PEDIDO = :I"},
                               {{"I", i.fieldValue("SEQUENCIAL_ITEM_PEDIDO")}}),
               Value(0))));
    const double diferenca = exportada - quantidade;
    if (diferenca == 0) return;
    ui::messageDlg(std::string("Atenção! Na aba exportação, a quantidade informada que será exportada está ") +
                       (diferenca > 0 ? "maior" : "menor") +
                       " que a quantidade do item do Pedido! Quantidade exportada:" + rtl::floatToStr(exportada) +
                       ", Quantidade do pedido:" + rtl::floatToStr(quantidade) + ".  Por Favor verifique!",
                   MsgType::Error, ui::Buttons_OK);
    FocaEditAposMensagem();
    throw rtl::Abort();
}

// Refreshes the tab's quantity and unit captions from the current item. Type "P" shows QUANTIDADE
// as it is; otherwise QUANTIDADE_ITEM is multiplied by the average weight, so 4 units at 2.5 show
// 10.
void TF_DigitacaoPedidoDetalheProduto::PageControl1Change() {
    data::Query& i = item();
    if (rgTipoMedida->value() == "P") {
        lblUnidadeExportacao->setCaption("Quilos");
        lblQuantidadeExportacao->setCaption(i.fieldByName("QUANTIDADE").asString());
        return;
    }
    double pesoMedio = i.fieldByName("PESO_MEDIO").asFloat();
    const std::string tipo = i.fieldByName("TIPO_UNIDADE_MEDIDA").asString();
    if ((tipo == "UN" || tipo == "U") && pesoMedio == 0) {
        // pesoMedioExportacao reads the stored row, so an item being edited is saved first and
        // then put back in edit mode. Both "UN" and "U" are accepted here, and the edited row is
        // left with "U", the value validaQuantidadeExpIndireta tests for through rgTipoMedida.
        if (editandoItem()) {
            Grava();
            if (!editandoItem()) i.edit();
            i.fieldByName("TIPO_UNIDADE_MEDIDA").setString("U");
        }
        pesoMedio = pesoMedioExportacao();
    }
    lblUnidadeExportacao->setCaption("Unidade");
    lblQuantidadeExportacao->setCaption(rtl::floatToStr(i.fieldByName("QUANTIDADE_ITEM").asFloat() * pesoMedio));
}
