/*
 * Edits one export record of an order item, tying it to the entry invoice the goods were bought
 * on. The controls work directly on the editor's Q_ItemPedidoExportacao, so the dialog holds no
 * copy of the data and needs the editor alive throughout. The invoice key is either typed or
 * picked from a search that offers only invoices with balance left. Both ways end in
 * DBEditnotaExit, which looks the invoice up and copies its descriptive fields into the record or
 * aborts.
 */
#include "orders/U_DigitacaoPedidoDetalheProdutoExportacao.h"

#include "framework/routines/Consulta.h"
#include "orders/SqlPedido.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
namespace consulta = U_KALDO::detail;

namespace {

// Items of entry invoices bought for indirect export.
const char* kCompraExportacao = "TRUNC(IE.CODIGO_NATUREZA_OPERACAO) IN (1501, 2501)";

} // namespace

// Creates the controls and binds them to the editor's data source, which must therefore exist
// before this dialog is constructed.
TF_DigitacaoPedidoDetalheProdutoExportacao::TF_DigitacaoPedidoDetalheProdutoExportacao(TF_DigitacaoPedidoDetalheProduto* editor)
    : TF_DetailGrid5(editor), editor_(editor) {
    setCaption("Detalhe Itens Exportação");
    data::DataSource* ds = editor->DS_ItemPedidoExportacao;
    // Binds a control to a field of the export record and returns it with its own type, so that
    // creation, binding and assignment fit in one expression for both edits and labels.
    auto ligado = [&](auto* c, const char* campo) {
        c->setDataSource(ds);
        c->setDataField(campo);
        return c;
    };
    create<ui::Label>("lblChave", this, "Chave Nota de Entrada");
    DBEditnota = ligado(create<ui::DbEdit>("DBEditnota", this), "SEQUENCIAL_NOTA_ENTRADA");
    btnNE = create<ui::Button>("btnNE", this, "...");
    btnNE->setKind(ui::ButtonKind::Speed);
    create<ui::Label>("lblNotaEntradaTitulo", this, "Nota de Entrada");
    // This label and the three below show fields that DBEditnotaExit fills; the user does not type
    // them.
    lblNotaEntrada = ligado(create<ui::DbLabel>("lblNotaEntrada", this), "NOTA_ENTRADA");
    create<ui::Label>("lblSerieTitulo", this, "Série");
    lblSerie = ligado(create<ui::DbLabel>("lblSerie", this), "SERIE");
    create<ui::Label>("lblDataEntradaTitulo", this, "Data de Entrada");
    lblDataEntrada = ligado(create<ui::DbLabel>("lblDataEntrada", this), "DATA_ENTRADA");
    create<ui::Label>("lblFornecedorTitulo", this, "Fornecedor");
    lblFornecedor = ligado(create<ui::DbLabel>("lblFornecedor", this), "FORNECEDOR");
    create<ui::Label>("lblNumeroRE", this, "Número R.E.");
    edtNumeroRE = ligado(create<ui::DbEdit>("edtNumeroRE", this), "NUMERO_RE");
    create<ui::Label>("lblQuantidadeExportada", this, "Quantidade Exportada");
    edtQuantidadeExportada = ligado(create<ui::DbEdit>("edtQuantidadeExportada", this), "QUANTIDADE_EXPORTADA");
    btnNE->onClick = [this] { btnNEClick(); };
    DBEditnota->onExit = [this] { DBEditnotaExit(); };
    // F3 in the key field goes through the button, so keyboard and mouse start the same search.
    DBEditnota->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::F3) btnNE->click();
    };
}

// Searches the entry invoices that can still cover the product in the editor and takes the chosen
// key into the record.
void TF_DigitacaoPedidoDetalheProdutoExportacao::btnNEClick() {
    const std::string produto = rtl::trim(editor_->DBEdit1->text());
    // The focus goes to the key field, so leaving it afterwards runs the lookup again. Asking
    // canFocus first avoids focusing a control that cannot take it.
    if (DBEditnota->canFocus()) DBEditnota->setFocus();
    const std::string material = "(SELECT P.CODIGO_MATERIAL FROM KALDO_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :PRODUTO)";
    // SALDO is the quantity bought less what is on exit notes with SITUACAO 'I' and less what is
    // tied to orders whose SITUACAO is not 'C': 100 bought, 30 and 50 taken leave 20. Without the
    // NVLs an untouched invoice would get a null balance and drop out at SALDO > 0. NOT EXISTS
    // hides an invoice already tied to this order item for the same material.
    Value v = orders::pesquisa(
        "SELECT N.SEQUENCIAL_NOTA_ENTRADA \"Código\", N.DATA_ENTRADA \"Data Entrada\", NF.ESPECIE \"Espécie\","
        " NF.SERIE \"Série\", N.NOTA_ENTRADA \"Documento\", F.CODIGO_FORNECEDOR || '-' || F.RAZAO_SOCIAL \"Fornecedor\","
        " IE.QUANTIDADE \"Quantidade Compra\", M.CODIGO_UNIDADE_MEDIDA \"Unidade Medida\", X.SALDO \"Saldo\""
        " FROM KALDO_MAT.ITEM_ENTRADA IE"
        " JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA"
        " LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR"
        " LEFT JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = IE.CODIGO_MATERIAL"
        " LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL"
        " JOIN (SELECT IE2.SEQUENCIAL_ITEM_ENTRADA, IE2.QUANTIDADE"
        "   - NVL((SELECT SUM(INE.QUANTIDADE) FROM KALDO_MAT.ITEM_NOTA_EXPORTACAO INE"
        "          JOIN KALDO_MAT.ITEM_NOTA_SERVICO INS ON INS.SEQUENCIAL_ITEM_NOTA_SERVICO = INE.SEQUENCIAL_ITEM_NOTA_SERVICO"
        "          JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = INS.SEQUENCIAL_NOTA_SAIDA"
        "         WHERE INE.SEQUENCIAL_NOTA_ENTRADA = IE2.SEQUENCIAL_NOTA_ENTRADA"
        "           AND INE.CODIGO_MATERIAL = IE2.CODIGO_MATERIAL AND NS.SITUACAO = 'I'), 0)"
        "   - NVL((SELECT SUM(IPE.QUANTIDADE_EXPORTADA) FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO IPE"
        "          JOIN KALDO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM_PEDIDO = IPE.SEQUENCIAL_ITEM_PEDIDO"
        "          JOIN KALDO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO"
        "         WHERE IPE.SEQUENCIAL_NOTA_ENTRADA = IE2.SEQUENCIAL_NOTA_ENTRADA"
        "           AND IPE.CODIGO_MATERIAL = IE2.CODIGO_MATERIAL AND PE.SITUACAO <> 'C'), 0) SALDO"
        "   FROM KALDO_MAT.ITEM_ENTRADA IE2) X ON X.SEQUENCIAL_ITEM_ENTRADA = IE.SEQUENCIAL_ITEM_ENTRADA"
        " WHERE " + std::string(kCompraExportacao) + " AND IE.CODIGO_MATERIAL = " + material +
        " AND X.SALDO > 0"
        " AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO R WHERE R.SEQUENCIAL_ITEM_PEDIDO = :ITEM"
        "   AND R.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA AND R.CODIGO_MATERIAL = IE.CODIGO_MATERIAL)",
        1, 1, 2,
        {{"PRODUTO", Value(produto)}, {"ITEM", editor_->Q_ItemPedidoExportacao->fieldValue("SEQUENCIAL_ITEM_PEDIDO")}},
        pgSingle);
    // Null means nothing was chosen, and the key already in the record stays as it was.
    if (v.isNull()) return;
    editor_->Q_ItemPedidoExportacao->fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(v);
    // Called directly because setting the field from code is not the same as leaving the control;
    // without it the descriptive fields would not match the new key yet.
    DBEditnotaExit();
}

// Checks the invoice key and completes the record from it. An empty key is accepted silently, so
// the user can leave the field or close the dialog without choosing an invoice.
void TF_DigitacaoPedidoDetalheProdutoExportacao::DBEditnotaExit() {
    data::Query& q = *editor_->Q_ItemPedidoExportacao;
    if (q.fieldByName("SEQUENCIAL_NOTA_ENTRADA").isNull()) return;
    // Only an invoice with at least one item under the export purchase codes is found. The shared
    // condition truncates the code, so 1501.02 counts as 1501, and it names the alias IE, which
    // both queries using it must keep for the item table.
    auto n = consulta::abre({"/*PRG#270*/ SELECT N.NOTA_ENTRADA, N.DATA_ENTRADA, N.SERIE,",
                             "       F.CODIGO_FORNECEDOR || '-' || F.RAZAO_SOCIAL FORNECEDOR",
                             "  FROM KALDO_MAT.NOTA_ENTRADA N",
                             "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR",
                             " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                             "   AND EXISTS (SELECT 1 FROM KALDO_MAT.ITEM_ENTRADA IE",
                             "        WHERE IE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND " +
                                 std::string(kCompraExportacao) + ")"},
                            {{"NOTA", q.fieldValue("SEQUENCIAL_NOTA_ENTRADA")}});
    if (n->isEmpty()) {
        ui::messageDlg("Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste item! Por favor "
                       "verifique!",
                       ui::MsgType::Warning, ui::Buttons_OK);
        // Leaves before the copy below, so the descriptive fields are not overwritten from an
        // empty result.
        throw rtl::Abort();
    }
    // The same names serve as columns of the lookup and fields of the record. A further field
    // needs its column or alias in the SELECT as well as an entry here.
    for (const char* c : {"NOTA_ENTRADA", "DATA_ENTRADA", "SERIE", "FORNECEDOR"}) q.fieldByName(c).setValue(n->fieldValue(c));
}
