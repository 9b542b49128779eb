// The item editor's expedition criteria: the list, the criterion dialog's three actions and
// the checks before a criterion is stored.
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

const char* kColunasCriterio = "ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, DATA_INICIAL, DATA_FINAL, QUANTIDADE,"
                               " USUARIO_CRIACAO, NUMERO_LOTE, CRITERIO";

} // namespace

void TF_DigitacaoPedidoDetalheProduto::criaCriteriosExpedicao() {
    gbFifoFefo = create<ui::GroupBox>("gbFifoFefo", tabCriterioExpedicao, " FIFO / FEFO ");
    RBDataProducao = create<RadioButton>("RBDataProducao", gbFifoFefo);
    RBDataProducao->setCaption("Data de Produção");
    RBDataProducao->setChecked(true);
    RbDataValidade = create<RadioButton>("RbDataValidade", gbFifoFefo);
    RbDataValidade->setCaption("Data de Validade");
    Q_CriterioExpedicao = create<data::Query>("Q_CriterioExpedicao");
    Q_CriterioExpedicao->sql = {"/*PRG#270*/ SELECT C.ID_CRITERIO_EXPEDICAO, C.SEQUENCIAL_ITEM_PEDIDO, C.DATA_INICIAL,",
                                "       C.DATA_FINAL, C.QUANTIDADE, C.USUARIO_CRIACAO, NVL(C.AUTOMATICO, 0) AUTOMATICO,",
                                "       C.NUMERO_LOTE, C.CRITERIO",
                                "  FROM KALDO_VEN.CRITERIO_EXPEDICAO C WHERE C.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO",
                                " ORDER BY C.ID_CRITERIO_EXPEDICAO"};
    Q_CriterioExpedicao->setCachedUpdates(true);
    UPD_CriterioExpedicao = create<data::UpdateSql>("UPD_CriterioExpedicao");
    UPD_CriterioExpedicao->insertSql = {
        std::string("/*PRG#270*/ INSERT INTO KALDO_VEN.CRITERIO_EXPEDICAO (") + kColunasCriterio + ")",
        "VALUES (:ID_CRITERIO_EXPEDICAO, :SEQUENCIAL_ITEM_PEDIDO, :DATA_INICIAL, :DATA_FINAL, :QUANTIDADE,",
        "  :USUARIO_CRIACAO, :NUMERO_LOTE, :CRITERIO)"};
    UPD_CriterioExpedicao->modifySql = {
        "/*PRG#270*/ UPDATE KALDO_VEN.CRITERIO_EXPEDICAO SET ID_CRITERIO_EXPEDICAO = :ID_CRITERIO_EXPEDICAO,",
        "  SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO, DATA_INICIAL = :DATA_INICIAL, DATA_FINAL = :DATA_FINAL,",
        "  QUANTIDADE = :QUANTIDADE, USUARIO_CRIACAO = :USUARIO_CRIACAO, NUMERO_LOTE = :NUMERO_LOTE, CRITERIO = :CRITERIO",
        " WHERE ID_CRITERIO_EXPEDICAO = :OLD_ID_CRITERIO_EXPEDICAO"};
    UPD_CriterioExpedicao->deleteSql = {
        "/*PRG#270*/ DELETE FROM KALDO_VEN.CRITERIO_EXPEDICAO WHERE ID_CRITERIO_EXPEDICAO = :OLD_ID_CRITERIO_EXPEDICAO"};
    Q_CriterioExpedicao->setUpdateObject(UPD_CriterioExpedicao);
    DS_CriterioExpedicao = create<data::DataSource>("DS_CriterioExpedicao", Q_CriterioExpedicao);
    grdCriterio = create<ui::Grid>("grdCriterio", gbFifoFefo);
    grdCriterio->view()->setDataSource(DS_CriterioExpedicao);
    grdCriterio->setReadOnly(true);
    grdCriterio->view()->addColumn("DATA_INICIAL", "Data Inicial");
    grdCriterio->view()->addColumn("DATA_FINAL", "Data Final");
    grdCriterio->view()->addColumn("QUANTIDADE", "Quantidade");
    btnIncluiCriterio = create<ui::Button>("btnIncluiCriterio", gbFifoFefo, "Incluir");
    btnIncluiCriterio->setHint("Inclui Itens Pedido");
    btnAlteraCriterio = create<ui::Button>("btnAlteraCriterio", gbFifoFefo, "Alterar");
    btnAlteraCriterio->setHint("Altera Itens Pedido");
    btnExcluiCriterio = create<ui::Button>("btnExcluiCriterio", gbFifoFefo, "Excluir");
    btnExcluiCriterio->setHint("Exclui Itens Pedido");
    btnIncluiCriterio->onClick = [this] { btnIncluiCriterioClick(); };
    btnAlteraCriterio->onClick = [this] { btnAlteraCriterioClick(); };
    btnExcluiCriterio->onClick = [this] { btnExcluiCriterioClick(); };
    grdCriterio->view()->onDblClick = [this] { btnAlteraCriterio->click(); };
    RBDataProducao->onClick = RbDataValidade->onClick = [this] { ConfiguraColunasCriterio(); };
    Q_CriterioExpedicao->beforePost = [this](data::Dataset&) { Q_CriterioExpedicaoBeforePost(); };
    Q_CriterioExpedicao->onNewRecord = [this](data::Dataset& d) {
        d.fieldByName("ID_CRITERIO_EXPEDICAO")
            .setFloat(double(U_KALDO::ProximoSequencial("Kaldo_Ven.SQ_Criterio_Expedicao")));
        d.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setValue(item().fieldValue("SEQUENCIAL_ITEM_PEDIDO"));
    };
    Q_CriterioExpedicao->afterPost = Q_CriterioExpedicao->afterDelete = [this](data::Dataset&) { ConfiguraCriterio(); };
}

void TF_DigitacaoPedidoDetalheProduto::AtualizaCriterioExpedicao() {
    Q_CriterioExpedicao->close();
    Q_CriterioExpedicao->paramByName("SEQUENCIAL_ITEM_PEDIDO")
        .setValue(pedidoJanela().Q_Item_Pedido->fieldValue("SEQUENCIAL_ITEM_PEDIDO"));
    Q_CriterioExpedicao->open();
    ConfiguraCriterio();
}

void TF_DigitacaoPedidoDetalheProduto::ConfiguraCriterio() {
    if (!Q_CriterioExpedicao->active() || Q_CriterioExpedicao->isEmpty()) {
        RBDataProducao->setEnabled(true);
        RbDataValidade->setEnabled(true);
    } else {
        RBDataProducao->setEnabled(false);
        RbDataValidade->setEnabled(false);
        const std::string criterio = Q_CriterioExpedicao->fieldByName("CRITERIO").asString();
        RBDataProducao->setChecked(criterio == "P");
        RbDataValidade->setChecked(criterio == "V");
    }
    ConfiguraColunasCriterio();
}

void TF_DigitacaoPedidoDetalheProduto::ConfiguraColunasCriterio() {
    const bool datas = RBDataProducao->checked() || RbDataValidade->checked();
    ui::GridView* v = grdCriterio->view();
    v->columnByFieldName("DATA_INICIAL")->visible = datas;
    v->columnByFieldName("DATA_FINAL")->visible = datas;
    v->columnByFieldName("QUANTIDADE")->visible = !datas;
}

double TF_DigitacaoPedidoDetalheProduto::quantidadeEmUnidades() {
    data::Query& i = item();
    if (i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "U" && i.fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "UN")
        return 0;
    const double quantidade = i.fieldByName("QUANTIDADE").asFloat();
    const Value composicao = consulta::valor({"SELECT SUM(QUANTIDADE) FROM KALDO_VEN.COMPOSICAO WHERE SEQUENCIAL_PRODUTO = :P"},
                                             {{"P", i.fieldValue("SEQUENCIAL_PRODUTO")}});
    return composicao.isNull() ? quantidade : quantidade * data::valueAsFloat(composicao);
}

void TF_DigitacaoPedidoDetalheProduto::gravaItemAntesDoDialogo() {
    if (!editandoItem()) return;
    Grava();
    if (!editandoItem()) item().edit();
}

namespace {

[[noreturn]] void avisoSim(const std::string& texto) {
    ui::messageDlg(texto, MsgType::Warning, ui::MsgButtons{ui::Button_Yes});
    throw rtl::Abort();
}

} // namespace

void TF_DigitacaoPedidoDetalheProduto::btnIncluiCriterioClick() {
    if (item().fieldByName("ID_CAMPANHA_FIFO").asFloat() != 0)
        avisoSim("Para a campanha FIFO o critério de Expedição será incluido automaticamente!");
    ui::Released<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
        new TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(this));
    gravaItemAntesDoDialogo();
    situacao_alteracao = 0;
    quantidade_pedido = quantidadeEmUnidades();
    struct Reabre {
        TF_DigitacaoPedidoDetalheProduto* e;
        ~Reabre() {
            try {
                e->AtualizaCriterioExpedicao();
            } catch (const std::exception&) {
            }
        }
    } reabre{this};
    dialogo->NovoRegistro(*Q_CriterioExpedicao);
}

void TF_DigitacaoPedidoDetalheProduto::btnAlteraCriterioClick() {
    if (!Q_CriterioExpedicao->active() || Q_CriterioExpedicao->isEmpty()) return;
    if (Q_CriterioExpedicao->fieldByName("AUTOMATICO").asInteger() == 1)
        avisoSim("Critério de Expedição incluido automaticamente, não será possível Alterar !");
    ui::Released<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
        new TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(this));
    const Value atual = Q_CriterioExpedicao->fieldValue("ID_CRITERIO_EXPEDICAO");
    gravaItemAntesDoDialogo();
    if (!Q_CriterioExpedicao->active()) AtualizaCriterioExpedicao();
    Q_CriterioExpedicao->locate("ID_CRITERIO_EXPEDICAO", {atual});
    peso_anterior = int(Q_CriterioExpedicao->fieldByName("QUANTIDADE").asInteger());
    situacao_alteracao = 1;
    quantidade_pedido = quantidadeEmUnidades();
    dialogo->AlteraRegistro(*Q_CriterioExpedicao);
}

void TF_DigitacaoPedidoDetalheProduto::btnExcluiCriterioClick() {
    if (!Q_CriterioExpedicao->active() || Q_CriterioExpedicao->isEmpty()) return;
    if (Q_CriterioExpedicao->fieldByName("AUTOMATICO").asInteger() == 1)
        avisoSim("Critério de Expedição incluido automaticamente, não será possível Excluir !");
    ui::Released<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
        new TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(this));
    struct Reabre {
        TF_DigitacaoPedidoDetalheProduto* e;
        ~Reabre() {
            try {
                e->AtualizaCriterioExpedicao();
            } catch (const std::exception&) {
            }
        }
    } reabre{this};
    dialogo->ExcluiRegistro(*Q_CriterioExpedicao, true, ui::Result_Yes);
}

void TF_DigitacaoPedidoDetalheProduto::Q_CriterioExpedicaoBeforePost() {
    data::Query& c = *Q_CriterioExpedicao;
    c.fieldByName("USUARIO_CRIACAO").setString(U_KALDO::UsuarioAtual());
    const bool producao = RBDataProducao->checked(), validade = RbDataValidade->checked();
    if (producao || validade) c.fieldByName("NUMERO_LOTE").clear();
    else {
        c.fieldByName("DATA_INICIAL").clear();
        c.fieldByName("DATA_FINAL").clear();
    }
    c.fieldByName("CRITERIO").setString(producao ? "P" : validade ? "V" : "L");
    if (item().fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "U" &&
        item().fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "UN")
        return;
    double total = data::valueAsFloat(U_KALDO::Nvl(
        consulta::valor({"/*PRG#270*/ SELECT SUM(C.QUANTIDADE) FROM KALDO_VEN.CRITERIO_EXPEDICAO C",
                         "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = C.SEQUENCIAL_ITEM_PEDIDO",
                         " WHERE C.SEQUENCIAL_ITEM_PEDIDO = :I AND I.TIPO_UNIDADE_MEDIDA = 'U'"},
                        {{"I", item().fieldValue("SEQUENCIAL_ITEM_PEDIDO")}}),
        Value(0)));
    if (situacao_alteracao == 1) total -= peso_anterior;
    total += c.fieldByName("QUANTIDADE").asFloat();
    if (total > quantidade_pedido) {
        ui::messageDlg("Quantidade do critério(" + rtl::floatToStr(total) + ") deve ser menor ou igual a quantidade do Pedido(" +
                           rtl::floatToStr(quantidade_pedido) + ")!!\r\rObs: Aqui é considerado a quantidade da composição do produto.",
                       MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
}
