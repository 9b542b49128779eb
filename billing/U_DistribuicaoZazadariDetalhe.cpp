/*
 * Edits one item of the distribution window's list: the fields are bound to the owner's
 * Q_ItemDistribuicao, so what is typed ends up in its current row. Leaving the product field looks
 * the code up among the order's goods still to distribute, copies key and description into the row
 * and fetches the unit value; leaving the quantity field cuts it to what is left. That cut needs
 * Q_Produto open, which FormShow or ProdutoDoPedido sees to beforehand. The owner's quantidade,
 * shared by both windows, tells a change from an addition and is counted back into the limit.
 */
#include "billing/U_DistribuicaoZazadariDetalhe.h"

#include "billing/DistribuicaoZazadari.h"
#include "billing/Teclas.h"
#include "billing/U_DistribuicaoZazadari.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;

namespace {

// An empty field counts as 0, so quantities can be compared without testing for null each time.
double numero(const data::Field& f) { return f.isNull() ? 0 : f.asFloat(); }

} // namespace

TF_DistribuicaoZazadariDetalhe::TF_DistribuicaoZazadariDetalhe(ui::Component* owner, TF_DistribuicaoZazadari& distribuicao)
    : TF_DetailGrid2(owner), d_(distribuicao) {
    setCaption("Detalhes Distribuição");
    auto* painel = create<ui::Panel>("Panel1", this);
    painel->setAlign(ui::Align::Client);
    // Binds a control to the owner's item row, so the owner must have created DS_ItemDistribuicao
    // before this window is built.
    auto liga = [this](auto* c, const char* campo) {
        c->setDataSource(d_.DS_ItemDistribuicao);
        c->setDataField(campo);
        return c;
    };
    create<ui::Label>("Label1", painel, "Produto");
    DBEdit1 = liga(create<ui::DbEdit>("DBEdit1", painel), "CODIGO_PRODUTO");
    b_produto = create<ui::Button>("b_produto", painel);
    b_produto->setKind(ui::ButtonKind::Speed);
    DBText1 = liga(create<ui::DbLabel>("DBText1", painel), "DESCRICAO");
    create<ui::Label>("Label2", painel, "Quantidade");
    DBEdit2 = liga(create<ui::DbEdit>("DBEdit2", painel), "QUANTIDADE");
    create<ui::Label>("Label3", painel, "Valor Unitário");
    DBEdit3 = liga(create<ui::DbEdit>("DBEdit3", painel), "VALOR_UNITARIO");
    DBEdit3->setEnabled(false);   // the value comes from the order
    Q_Produto = create<data::Query>("Q_Produto");

    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    billing::teclaF3(*DBEdit1, [this] { b_produto->click(); });
    b_produto->onClick = [this] { b_produtoClick(); };
    onShow = [this] { FormShow(); };
}

// Wraps the owner's product list as W and filters it by code. SqlProdutos is virtual, so the list
// by weight is searched here too; each version has to expose CODIGO_PRODUTO and take
// :SEQUENCIAL_PEDIDO.
void TF_DistribuicaoZazadariDetalhe::AbreProduto(const std::string& codigo) {
    Q_Produto->close();
    std::vector<std::string> sql = {"SELECT W.* FROM ("};
    for (const std::string& l : d_.SqlProdutos(true)) sql.push_back(l);
    sql.push_back(") W WHERE W.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    Q_Produto->sql = sql;
    Q_Produto->paramByName("SEQUENCIAL_PEDIDO").setValue(d_.Pedido());
    Q_Produto->paramByName("CODIGO_PRODUTO").setString(codigo);
    Q_Produto->open();
}

// The item's code is kept before the focus moves, so that leaving the product field keeps
// the quantity of the item being changed.
void TF_DistribuicaoZazadariDetalhe::FormShow() {
    std::string codigo = rtl::trim(d_.Q_ItemDistribuicao->fieldByName("CODIGO_PRODUTO").asString());
    CodigoProdutoAnterior = codigo;
    FirstTabField = d_.quantidade != 0 ? static_cast<ui::Control*>(DBEdit2) : DBEdit1;
    TF_DetailGridBase::FormShow();
    // A changed item has its product opened at once, so the limit works even if the user goes
    // straight to the quantity.
    if (d_.quantidade > 0) AbreProduto(codigo);
}

double TF_DistribuicaoZazadariDetalhe::QuantidadeDigitada() const {
    // Moves the text still in the editor into the field; without it the quantity read would be the
    // one from before the typing.
    DBEdit2->updateRecord();
    return numero(d_.Q_ItemDistribuicao->fieldByName("QUANTIDADE"));
}

void TF_DistribuicaoZazadariDetalhe::LimitaQuantidade() {
    if (!Q_Produto->active() || Q_Produto->isEmpty()) return;
    // The item's own quantity is added back because the remainder already excludes it: with 5 left
    // and 3 in the item, typing 10 is cut to 8.
    auto limite = billing::quantidadeLimitada(QuantidadeDigitada(), numero(Q_Produto->fieldByName("QUANTIDADE")),
                                              d_.quantidade);
    if (!limite) return;
    d_.aviso("Quantidade Informada maior que disponível ! Qtde a ser inserida: " + rtl::floatToStr(*limite));
    d_.Q_ItemDistribuicao->fieldByName("QUANTIDADE").setFloat(*limite);
}

bool TF_DistribuicaoZazadariDetalhe::ProdutoDoPedido(const std::string& codigo) {
    data::Query& q = *d_.Q_ItemDistribuicao;
    // An empty code is the way out of the window. The false result tells the exit handler to write
    // nothing more to the cancelled row.
    if (codigo.empty()) {
        q.cancel();
        close();
        return false;
    }
    AbreProduto(codigo);
    if (Q_Produto->isEmpty()) {
        ui::messageDlg("Este produto não consta na lista de produtos ou já foi distribuído ! ", ui::MsgType::Warning,
                       ui::Buttons_OK);
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        // Abort ends the exit handler without a second message, so no unit value is fetched for a
        // refused product.
        throw rtl::Abort();
    }
    if (numero(Q_Produto->fieldByName("QUANTIDADE")) > 0) {
        q.fieldByName("DESCRICAO").setValue(Q_Produto->fieldValue("DESCRICAO"));
        q.fieldByName("SEQUENCIAL_PRODUTO").setValue(Q_Produto->fieldValue("SEQUENCIAL_PRODUTO"));
    }
    return true;
}

// The exit handlers test this first, since the row's fields can be written only during an insert
// or an edit.
bool TF_DistribuicaoZazadariDetalhe::Editando() const {
    auto e = d_.Q_ItemDistribuicao->state();
    return e == data::DatasetState::Insert || e == data::DatasetState::Edit;
}

void TF_DistribuicaoZazadariDetalhe::DBEdit1Exit() {
    if (!Editando()) return;
    data::Query& q = *d_.Q_ItemDistribuicao;
    double digitada = QuantidadeDigitada();
    std::string codigo = rtl::trim(q.fieldByName("CODIGO_PRODUTO").asString());
    // If the item held 3 of one product and another code is typed, those 3 must not widen the new
    // product's limit.
    if (codigo != CodigoProdutoAnterior) d_.quantidade = 0;   // the old quantity is not this product's
    else CodigoProdutoAnterior = codigo;
    if (!ProdutoDoPedido(codigo)) return;
    // Exceeding the remainder is only the first test: with 5 left and 3 in the item, 7 gets here
    // but stays, as the limit is 8.
    if (numero(Q_Produto->fieldByName("QUANTIDADE")) < digitada) LimitaQuantidade();
    q.fieldByName("VALOR_UNITARIO").setValue(d_.ValorUnitarioProduto(codigo));
}

void TF_DistribuicaoZazadariDetalhe::DBEdit2Exit() { LimitaQuantidade(); }

void TF_DistribuicaoZazadariDetalhe::b_produtoClick() {
    std::string sql = "SELECT W.CODIGO_PRODUTO \"Código\", W.DESCRICAO \"Descrição\", W.QUANTIDADE \"Quantidade\" FROM (";
    for (const std::string& l : d_.SqlProdutos(true)) sql += l + "\n";
    sql += ") W";
    TF_PesquisaGlobal2 p(this);
    p.Valores = {{"SEQUENCIAL_PEDIDO", d_.Pedido()}};
    Value v = p.Open(sql, 1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    data::Query& q = *d_.Q_ItemDistribuicao;
    if (!Editando()) q.edit();
    q.fieldByName("CODIGO_PRODUTO").setValue(v);
    // Setting the field by code fires no exit event, so the check is called directly; being
    // virtual, it runs the version of the window in use.
    DBEdit1Exit();
}
