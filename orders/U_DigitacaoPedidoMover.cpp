/*
 * Shows the order selected in the global F_DigitacaoPedido form and hands it to a database
 * procedure that moves it to another company. FormShow fills the read-only fields and the list of
 * target companies; B_ConfirmarClick reads that choice together with the same main table record.
 * F_DigitacaoPedido must therefore exist, with its table on the wanted order, from showing until
 * confirming.
 */
#include "orders/U_DigitacaoPedidoMover.h"

#include "framework/routines/Consulta.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

using data::Value;
namespace consulta = U_KALDO::detail;

TF_DigitacaoPedidoMover::TF_DigitacaoPedidoMover(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Mover Pedido");
    B_Confirmar = create<ui::Button>("B_Confirmar", ToolBar1, "&Confirmar");
    gbPedidoOrigem = create<ui::GroupBox>("gbPedidoOrigem", this, "Pedido Origem");
    gbPedidoOrigem->setAlign(ui::Align::Top);
    // Holds the address of the member pointer, so the loop can create each edit and store it in
    // the right field.
    struct Campo {
        ui::Edit** edit;
        const char* nome;
        const char* rotulo;
    };
    for (const Campo& c : {Campo{&edtEmpresa, "edtEmpresa", "Empresa"}, Campo{&edtAgente, "edtAgente", "Agente"},
                           Campo{&edtCliente, "edtCliente", "Cliente"}, Campo{&edtCategoria, "edtCategoria", "Categoria"},
                           Campo{&edtPedido, "edtPedido", "Pedido"}, Campo{&edtTotalPedido, "edtTotalPedido", "Total Pedido"}}) {
        // Skips the three letters "edt", turning "edtEmpresa" into "lblEmpresa"; names in the
        // table need a prefix of that length.
        create<ui::Label>(std::string("lbl") + (c.nome + 3), gbPedidoOrigem, c.rotulo);
        *c.edit = create<ui::Edit>(c.nome, gbPedidoOrigem);
        (*c.edit)->setReadOnly(true);
    }
    gbEmpresaDestino = create<ui::GroupBox>("gbEmpresaDestino", this, "Empresa Destino");
    gbEmpresaDestino->setAlign(ui::Align::Client);
    cbEmpresaDestino = create<ui::ComboBox>("cbEmpresaDestino", gbEmpresaDestino);
    cbEmpresaDestino->style = ui::ComboStyle::DropDownList;
    B_Confirmar->onClick = [this] { B_ConfirmarClick(); };
    onShow = [this] { FormShow(); };
}

void TF_DigitacaoPedidoMover::FormShow() {
    data::Query& p = *F_DigitacaoPedido->MainTable;
    // Joins code and name, for example "310 - Central".
    auto par = [&p](const char* a, const char* b) { return p.fieldByName(a).asString() + " - " + p.fieldByName(b).asString(); };
    edtEmpresa->setText(p.fieldByName("CODIGO_EMPRESA").asString() + " - " + F_DigitacaoPedido->ComboEmpresa->text());
    edtAgente->setText(par("CODIGO_ENTIDADE_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE"));
    edtCliente->setText(par("CODIGO_ENTIDADE_CLIENTE", "NOME_CLIENTE"));
    edtCategoria->setText(par("SEQUENCIAL_CATEGORIA_PEDIDO", "DESCRICAO_CATEGORIA"));
    edtPedido->setText(p.fieldByName("NUMERO_PEDIDO").asString());
    edtTotalPedido->setText(rtl::formatFloat(",0.00", p.fieldByName("VALOR_TOTAL").asFloat()));

    // Offers the companies found in EMPRESAS_PERMITIDAS, without the order's present one. Sorting
    // by column 2 sorts by the text shown, which starts with the code.
    auto q = consulta::abre({"/*PRG# 0263*/ SELECT E.CODIGO_EMPRESA,",
                             "       '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL DESCRICAO",
                             "  FROM KALDO_FIS.EMPRESA E",
                             "  JOIN KALDO.EMPRESAS_PERMITIDAS EP ON EP.CODIGO_EMPRESA = E.CODIGO_EMPRESA",
                             " WHERE E.CODIGO_EMPRESA <> :empresa",
                             " ORDER BY 2"},
                            {{"empresa", p.fieldValue("CODIGO_EMPRESA")}});
    // Texts and values are filled in step, so one index serves both lists. The values are cleared
    // first because each showing of the window fills them anew.
    std::vector<std::string> textos;
    cbEmpresaDestino->values.clear();
    for (q->first(); !q->eof(); q->next()) {
        textos.push_back(q->fieldByName("DESCRICAO").asString());
        cbEmpresaDestino->values.push_back(q->fieldByName("CODIGO_EMPRESA").asString());
    }
    cbEmpresaDestino->setItems(textos);
    // An empty list gets index -1, which B_ConfirmarClick takes as nothing to do.
    cbEmpresaDestino->setItemIndex(textos.empty() ? -1 : 0);
}

// Asks first, naming both companies, because the order is cancelled in the one it leaves.
void TF_DigitacaoPedidoMover::B_ConfirmarClick() {
    if (cbEmpresaDestino->itemIndex() < 0) return;   // no other company to move to
    data::Query& p = *F_DigitacaoPedido->MainTable;
    const std::string destino = cbEmpresaDestino->value();
    if (ui::messageDlg("O Pedido " + p.fieldByName("NUMERO_PEDIDO").asString() + " será cancelado na Empresa " +
                           p.fieldByName("CODIGO_EMPRESA").asString() + " e será movido para a Empresa " + destino +
                           ". Confirma a operação?",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // The procedure does the whole move and the block commits it, so there is no separate commit
    // here. The list holds codes as text, hence the conversion, which yields 0 for text that is
    // not a number.
    consulta::executa({" BEGIN ", "   KALDO_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(:SEQUENCIAL_PEDIDO_ORIGEM, :CODIGO_EMPRESA_DESTINO); ",
                       "   COMMIT;  ", " END;       "},
                      {{"SEQUENCIAL_PEDIDO_ORIGEM", p.fieldValue("SEQUENCIAL_PEDIDO")},
                       {"CODIGO_EMPRESA_DESTINO", Value(rtl::strToIntDef(destino, 0))}});
    // Reached only if the call raised no exception; otherwise the window stays open.
    close();
}
