/*
 * Lets the user tick which stores of a client's chain take part in an order's distribution, and
 * turns the ticks into column assignments. Showing the form builds a query that marks the stores
 * already holding a column and sets the counter; edits of the tick pass through
 * SELECIONADOValidate, which moves that counter. Confirming compares each row's tick with the one
 * it was loaded with and writes just the differences through orders::rede. FormShow has to run
 * first, since it supplies the query text, the rows and the starting count.
 */
#include "orders/U_DigitacaoPedidoDetalhesRedeLojas.h"

#include <string>
#include <vector>

#include "orders/DistribuicaoRede.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace rede = orders::rede;

TF_DigitacaoPedidoDetalhesRedeLojas::TF_DigitacaoPedidoDetalhesRedeLojas(ui::Component* owner, const Value& pedido,
                                                                         const Value& cliente)
    : TF_Single_Form5(owner), pedido_(pedido), cliente_(cliente) {
    setCaption("Redes Lojas");
    B_Sair->setCaption("Sair");
    btnConfirmar = create<ui::Button>("btnConfirmar", ToolBar1, "&Confirmar");
    Q_RedesLojas = create<data::Query>("Q_RedesLojas");
    Q_RedesLojas->setCachedUpdates(true);   // the ticks stay in memory
    DS_RedesLojas = create<data::DataSource>("DS_RedesLojas", Q_RedesLojas);
    grdLojas = create<ui::Grid>("grdLojas", this);
    grdLojas->setAlign(ui::Align::Client);
    ui::GridView* v = grdLojas->view();
    v->setDataSource(DS_RedesLojas);
    v->allowSorting = false;
    colSelecionado = v->addColumn("SELECIONADO", "Selecionar");
    colSelecionado->kind = ui::ColumnKind::CheckBox;
    colCodigo = v->addColumn("CODIGO_CLIENTE", "Código");
    colCgc = v->addColumn("CGC", "CNPJ");
    colNomeFantasia = v->addColumn("NOME_FANTAZIA", "Nome Fantasia");
    colRazaoSocial = v->addColumn("RAZAO_SOCIAL", "Razão Social");
    colSituacao = v->addColumn("DESCRICAO_SIT_CLIENTE", "Situação");
    for (ui::GridColumn* c : {colCodigo, colCgc, colNomeFantasia, colRazaoSocial, colSituacao}) c->readOnly = true;
    colSelecionado->onValidate = [this](Value& valor, bool&, std::string&) { SELECIONADOValidate(valor); };
    v->onCustomDrawCell = [](ui::CellDraw& d) {
        if (d.focused) {
            d.fontColor = ui::clWhite;
            d.brush = ui::rgb(10, 36, 106);
        } else {
            d.fontColor = data::valueAsString(d.valueOf("SITUACAO_CLIENTE")) == "B" ? ui::clRed : ui::clBlack;
        }
    };
    btnConfirmar->onClick = [this] { btnConfirmarClick(); };
    onShow = [this] { FormShow(); };
}

void TF_DigitacaoPedidoDetalhesRedeLojas::FormShow() {
    // the column each store already holds, as bound values
    std::string coluna = "CASE WHEN 1 = 0 THEN 0";
    std::vector<std::pair<std::string, Value>> lojas;
    // Each taken column adds one branch. If column 3 holds store 812, the text gains WHEN
    // C.CODIGO_CLIENTE = :L3 THEN 3, with 812 bound to L3. The opening branch 1 = 0 is never true
    // and keeps the CASE valid when no column is taken.
    for (const auto& [n, loja] : rede::localizaColuna(pedido_)) {
        coluna += " WHEN C.CODIGO_CLIENTE = :L" + std::to_string(n) + " THEN " + std::to_string(n);
        lojas.emplace_back("L" + std::to_string(n), loja);
    }
    coluna += " END";
    data::Query& q = *Q_RedesLojas;
    q.close();
    // The chain is every client whose CGC_MATRIZ equals this client's CGC_MATRIZ, or its own CGC
    // when that is null. The situation comes from the latest history date, the highest id within
    // it; a store without history counts as 'D'. Oracle sorts nulls last here, so stores that hold
    // a column come first.
    q.sql = {"/*PRG#270*/ SELECT X.*, DECODE(X.SITUACAO_CLIENTE, 'B', 'Bloqueado', 'Desbloqueado') DESCRICAO_SIT_CLIENTE",
             "  FROM (SELECT CASE WHEN " + coluna + " IS NULL THEN 0 ELSE 1 END SELECIONADO,",
             "               CASE WHEN " + coluna + " IS NULL THEN 0 ELSE 1 END OLD_SELECAO,",
             "               " + coluna + " COLUNA, :QTDE_ADICIONADA QTDE_ADICIONADA,",
             "               C.CODIGO_CLIENTE, C.CGC, C.NOME_FANTAZIA, C.RAZAO_SOCIAL,",
             "               NVL((SELECT H.TIPO FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H",
             "                     WHERE H.ID_HISTORICO_BLOQUEIO =",
             "                           (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO) FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2",
             "                             WHERE H2.CODIGO_CLIENTE = C.CODIGO_CLIENTE",
             "                               AND H2.DATA = (SELECT MAX(H3.DATA) FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE H3",
             "                                               WHERE H3.CODIGO_CLIENTE = C.CODIGO_CLIENTE))), 'D')",
             "               SITUACAO_CLIENTE",
             "          FROM KALDO_FIN.CLIENTE C",
             "         WHERE C.CGC_MATRIZ = (SELECT NVL(M.CGC_MATRIZ, M.CGC) FROM KALDO_FIN.CLIENTE M",
             "                                WHERE M.CODIGO_CLIENTE = :CODIGO_CLIENTE)) X",
             " ORDER BY X.COLUNA, X.RAZAO_SOCIAL, X.CODIGO_CLIENTE"};
    for (const auto& [nome, v] : lojas) q.paramByName(nome).setValue(v);
    q.paramByName("QTDE_ADICIONADA").setValue(Value(static_cast<long long>(lojas.size())));
    q.paramByName("CODIGO_CLIENTE").setValue(cliente_);
    q.open();
    qtdeSelecionada = int(lojas.size());
}

// The counter goes up only after both checks pass, because Abort leaves before the increment.
// Unticking returns first, so a blocked store can still be removed.
void TF_DigitacaoPedidoDetalhesRedeLojas::SELECIONADOValidate(const Value& valor) {
    const bool marca = data::valueAsString(valor) == "1";
    if (!marca) {
        --qtdeSelecionada;
        return;
    }
    if (Q_RedesLojas->fieldByName("SITUACAO_CLIENTE").asString() == "B") {
        ui::messageDlg("ATENÇÃO! O Cliente está Bloqueado. Por favor verifique.", MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // Taking the message's 50 as the limit, 49 ticked stores give 50 and pass, while 50 give 51
    // and are refused.
    if (qtdeSelecionada + 1 > rede::kColunas) {
        ui::messageDlg("ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. Por favor verifique.",
                       MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    ++qtdeSelecionada;
}

void TF_DigitacaoPedidoDetalhesRedeLojas::gravaLojasDistribuicao() {
    data::Query& q = *Q_RedesLojas;
    // Puts a tick still in edit state into the dataset before the rows are walked.
    if (q.state() == data::DatasetState::Edit) q.post();
    if (qtdeSelecionada <= 0) {
        rede::excluiDistribuicao(pedido_);
        return;
    }
    rede::insereLinhasFaltantes(pedido_, true);
    grdLojas->view()->fullExpand();
    q.disableControls();
    try {
        // Rows that held a column come first in the query, so an unticked store gives up its
        // column before a newly ticked one asks for a free one. With all columns taken, swapping
        // one store for another depends on that order.
        for (q.first(); !q.eof(); q.next()) {
            const bool agora = q.fieldByName("SELECIONADO").asInteger() == 1;
            const bool antes = q.fieldByName("OLD_SELECAO").asInteger() == 1;
            const Value loja = q.fieldValue("CODIGO_CLIENTE");
            if (agora && !antes) rede::gravaLojaNaColuna(pedido_, rede::colunaLivre(pedido_), loja);
            else if (!agora && antes) rede::gravaLojaNaColuna(pedido_, rede::colunaDaLoja(pedido_, loja), Value());
        }
    } catch (...) {
        // Controls must be enabled again on failure too; the rethrow keeps btnConfirmarClick from
        // closing the form.
        q.enableControls();
        throw;
    }
    q.enableControls();
}

void TF_DigitacaoPedidoDetalhesRedeLojas::btnConfirmarClick() {
    gravaLojasDistribuicao();
    close();
}
