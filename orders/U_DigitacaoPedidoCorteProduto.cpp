/*
 * Cuts part or all of one order item's quantity and records who cut it, when, how much and why.
 * FormShow loads the item and shows its figures read-only; btnCortarProdutoClick checks the entry
 * against those loaded figures and writes both updates in one transaction. Button, context menu
 * and the Enter or Tab key all end up in that same method, so its checks hold for each way in. The
 * window closes only after a successful commit.
 */
#include "orders/U_DigitacaoPedidoCorteProduto.h"

#include <algorithm>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "orders/Replicacao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

// Keeps only the item's key; the figures are read in FormShow, so the window has nothing to show
// before that.
TF_DigitacaoPedidoCorteProduto::TF_DigitacaoPedidoCorteProduto(ui::Component* owner, const Value& item)
    : TF_Single_Form5(owner), item_(item) {
    setCaption("Cortar Produto do Pedido");
    btnCortarProduto = create<ui::Button>("btnCortarProduto", ToolBar1, "&Cortar Produto");
    pmCorte = create<ui::Menu>("pmCorte");
    mnuCortarProduto = pmCorte->addItem("mnuCortarProduto", "Cortar Produto");
    setPopupMenu(pmCorte);
    // Holds the addresses of the member pointers, so the loop below can create each label and box
    // and store them in the right members.
    struct Campo {
        ui::Label** rotulo;
        ui::Edit** edit;
        const char* nome;
        const char* texto;
    };
    for (const Campo& c : {Campo{&lblProduto, &edtProduto, "Produto", "Produto"},
                           Campo{&lblQuantidade, &edtQuantidade, "Quantidade", "Quantidade"},
                           Campo{&lblValorUnitario, &edtValorUnitario, "ValorUnitario", "Valor Unitário"},
                           Campo{&lblQuantidadeOriginal, &edtQuantidadeOriginal, "QuantidadeOriginal", "Quantidade Original"},
                           Campo{&lblQuantidadeCortada, &edtQuantidadeCortada, "QuantidadeCortada", "Quantidade Já Cortada"}}) {
        *c.rotulo = create<ui::Label>(std::string("lbl") + c.nome, this, c.texto);
        *c.edit = create<ui::Edit>(std::string("edt") + c.nome, this);
        (*c.edit)->setReadOnly(true);
        // The product name gets no label of its own. Its box is created right after the product
        // code, ahead of the quantity fields.
        if (c.edit == &edtProduto) {
            edtNome = create<ui::Edit>("edtNome", this);
            edtNome->setReadOnly(true);
        }
    }
    create<ui::Label>("lblQuantidadeCortar", this, "Quantidade à Cortar");
    edtQuantidadeCortar = create<ui::NumberEdit>("edtQuantidadeCortar", this);
    create<ui::Label>("lblJustificativa", this, "Justificativa");
    memJustificativa = create<ui::Memo>("memJustificativa", this);
    memJustificativa->setMaxLength(100);
    Q_Item = create<data::Query>("Q_Item");
    // A null QUANTIDADE_CORTE becomes 0, so an item never cut before starts its running total
    // there. A unit of measure other than 'P' is shown as UNIDADE.
    Q_Item->sql = {"/*PRG #8960*/ SELECT I.SEQUENCIAL_ITEM_PEDIDO, PR.CODIGO_PRODUTO, PR.DESCRICAO NOME, I.QUANTIDADE,",
                   "       I.VALOR_UNITARIO, I.QUANTIDADE_ORIGINAL, NVL(I.QUANTIDADE_CORTE, 0) QUANTIDADE_CORTE,",
                   "       I.TIPO_UNIDADE_MEDIDA, DECODE(I.TIPO_UNIDADE_MEDIDA, 'P', 'QUILOS', 'UNIDADE') DESC_UNIDADE",
                   "  FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                   " WHERE I.SEQUENCIAL_ITEM_PEDIDO = :item"};
    // Lets the form see keys typed in its controls, which FormKeyUp depends on.
    setKeyPreview(true);
    btnCortarProduto->onClick = [this] { btnCortarProdutoClick(); };
    // Goes through the button instead of the method, so the menu follows the same path as a click.
    mnuCortarProduto->onClick = [this] { btnCortarProduto->click(); };
    onKeyUp = [this](int& key, ui::ShiftState s) { FormKeyUp(key, s); };
    onShow = [this] { FormShow(); };
}

// Loads the item and sets the entry to its unit. The query stays open afterwards, because
// btnCortarProdutoClick reads its limits from it.
void TF_DigitacaoPedidoCorteProduto::FormShow() {
    Q_Item->close();
    Q_Item->paramByName("item").setValue(item_);
    Q_Item->open();
    // Items sold by weight ('P') show and accept three decimals, others whole numbers: 1.5 is
    // displayed with three decimals and QUILOS, 12 as "12 UNIDADE".
    const bool peso = Q_Item->fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "P";
    const char* mascara = peso ? "###,##0.000" : "###,##0";
    const std::string unidade = " " + Q_Item->fieldByName("DESC_UNIDADE").asString();
    edtProduto->setText(Q_Item->fieldByName("CODIGO_PRODUTO").asString());
    edtNome->setText(Q_Item->fieldByName("NOME").asString());
    edtQuantidade->setText(rtl::formatFloat(mascara, Q_Item->fieldByName("QUANTIDADE").asFloat()) + unidade);
    edtValorUnitario->setText(rtl::formatFloat("###,##0.0000", Q_Item->fieldByName("VALOR_UNITARIO").asFloat()));
    edtQuantidadeOriginal->setText(rtl::formatFloat(mascara, Q_Item->fieldByName("QUANTIDADE_ORIGINAL").asFloat()) + unidade);
    edtQuantidadeCortada->setText(rtl::formatFloat(mascara, Q_Item->fieldByName("QUANTIDADE_CORTE").asFloat()) + unidade);
    edtQuantidadeCortar->setDecimals(peso ? 3 : 0);
    edtQuantidadeCortar->setDisplayFormat(peso ? ",0.000" : ",0");
    // Starts empty, which later counts as 0, so a cut can't be confirmed before an amount is
    // typed.
    edtQuantidadeCortar->setValue(std::nullopt);
}

void TF_DigitacaoPedidoCorteProduto::btnCortarProdutoClick() {
    if (!btnCortarProduto->enabled()) return;
    const double corte = edtQuantidadeCortar->valueOr(0);
    if (corte <= 0) {
        ui::messageDlg("A quantidade à cortar deve ser maior que zero!", MsgType::Information, ui::Buttons_OK);
        return;
    }
    if (memJustificativa->text().empty()) {
        ui::messageDlg("A Justificativa deve ser preenchida!", MsgType::Information, ui::Buttons_OK);
        // Focus is moved only if the memo can take it.
        if (memJustificativa->canFocus()) memJustificativa->setFocus();
        return;
    }
    const double cortado = Q_Item->fieldByName("QUANTIDADE_CORTE").asFloat();
    // The limit is what remains of the original quantity after earlier cuts: with 10 ordered and 4
    // cut, up to 6 may go. The small tolerance absorbs floating-point error, since 0.3 - 0.1 comes
    // out just under 0.2 and would otherwise refuse a cut of exactly 0.2.
    if (corte > Q_Item->fieldByName("QUANTIDADE_ORIGINAL").asFloat() - cortado + 1e-9) {
        ui::messageDlg("Operação não permitida! A Quantidade de Corte não pode ser maior que a Quantidade Original do item do "
                       "pedido!",
                       MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // The present quantity can be lower than that limit, so the result is held at 0. With 10
    // ordered, 2 cut and 5 present, a cut of 7 passes the check and leaves 0, not -2.
    const double nova = std::max(0.0, Q_Item->fieldByName("QUANTIDADE").asFloat() - corte);
    // One unit of work: the quantity, then the cut's record under replication mode.
    data::Database* db = data::Database::find("Data_Base");
    // Either both updates are committed or neither is. The error is thrown on after the rollback,
    // so close() is not reached and the entry stays on screen.
    try {
        consulta::executa({"/*PRG #8960*/ UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = :quantidade",
                           " WHERE SEQUENCIAL_ITEM_PEDIDO = :item"},
                          {{"quantidade", Value(nova)}, {"item", item_}});
        // QUANTIDADE_CORTE is a running total: 2 cut before and 3 now store 5. EXPEDIDO becomes 1
        // only when nothing of the item is left, otherwise 0. Date and user refer to the latest
        // cut and replace the earlier ones.
        orders::comReplicacao([&] {
            consulta::executa({"/*PRG #8960*/ UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_RESGATADA = 0, DATA_CORTE = :data,",
                               "  USUARIO_CORTE = USER, QUANTIDADE_CORTE = :corte, JUSTIFICATIVA_CORTE = :justificativa,",
                               "  EXPEDIDO = :expedido WHERE SEQUENCIAL_ITEM_PEDIDO = :item"},
                              {{"data", Value(U_KALDO::ServerDateTime())},
                               {"corte", Value(cortado + corte)},
                               {"justificativa", Value(memJustificativa->text())},
                               {"expedido", Value(nova == 0 ? 1 : 0)},
                               {"item", item_}});
        });
        if (db) db->commit();
    } catch (...) {
        if (db) db->rollback();
        throw;
    }
    close();
}

// Enter or Tab confirms from any control, but only once amount and justification are both filled,
// so moving through an unfinished form triggers nothing. The limit is still checked by the click.
void TF_DigitacaoPedidoCorteProduto::FormKeyUp(int& key, ui::ShiftState) {
    if ((key == ui::key::Enter || key == ui::key::Tab) && edtQuantidadeCortar->valueOr(0) > 0 &&
        !memJustificativa->text().empty())
        btnCortarProduto->click();
}
