// Freight of the load-list detail window: the state of the freight buttons, the manual
// freight per order with its container check and ICMS retention, and the calculation from
// the carrier's price tables with closing, reopening and the hand change of the values.
#include "billing/RegrasDetalheRomaneio.h"
#include "platform/data/Database.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Detalhe_Romaneio.h"
#include "billing/U_Faturamento_Detalhe_RomaneioInterno.h"
#include "billing/U_Faturamento_Detalhe_Romaneio_Frete.h"
#include "framework/bases/U_Login_Confirmacao.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using ui::MsgType;
using namespace detalhe_romaneio;

namespace {

// One row per order of the list (:SEQUENCIAL_ROMANEIO) with its freight figures and
// gross weight, and the list vehicle's capacity.
std::string pedidosDoRomaneio() {
    // The query groups by order, so MAX only picks the order's single header value out of its
    // repeated item rows, while SUM adds the weight of the items. The inner join on ITEM_PEDIDO
    // leaves out an order without items. The states are compared with NVL to a blank: one missing
    // state counts as interstate, two missing ones as the same state. PEDIDO_INTERESTADUAL is a
    // 0/1 flag, ITENS_FORA_ESTADO the number of such item rows.
    return "SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, MAX(C.RAZAO_SOCIAL) CLIENTE, MAX(C.CIDADE) CIDADE,"
           " MAX(C.UF) UF, MAX(R.FRETE) FRETE, MAX(P.VALOR_FRETE) VALOR_FRETE, MAX(P.VALOR_FRETE_PAGAR) VALOR_FRETE_PAGAR,"
           " MAX(NVL(P.COBRAR_FRETE_VENDA, 0)) HABILITA_FRETE_CLIENTE, MAX(NVL(P.RATEIO_FRETE, 1)) RATEIO_FRETE,"
           " MAX(NVL(P.DESPESA_ADICIONAL, 0)) DESPESA_ADICIONAL, MAX(NVL(EQ.CAPACIDADE_CARGA, 0)) CAPACIDADE_CARGA,"
           " SUM(" + kPesoBrutoItem + ") PESO_BRUTO, MAX(CP.DESCRICAO) DESCRICAO_CATEGORIA,"
           " MAX(P.FRETE_VALOR_SERVICO_RETENCAO) FRETE_VALOR_SERVICO_RETENCAO,"
           " MAX(P.FRETE_BASE_ICMS_RETENCAO) FRETE_BASE_ICMS_RETENCAO,"
           " MAX(P.FRETE_ALIQUOTA_ICMS_RETENCAO) FRETE_ALIQUOTA_ICMS_RETENCAO,"
           " MAX(P.FRETE_VALOR_ICMS_RETENCAO) FRETE_VALOR_ICMS_RETENCAO, MAX(P.FRETE_CFOP_RETENCAO) FRETE_CFOP_RETENCAO,"
           " MAX(CASE WHEN NVL(C.UF, ' ') <> NVL(E.UF, ' ') THEN 1 ELSE 0 END) PEDIDO_INTERESTADUAL,"
           " SUM(CASE WHEN NVL(C.UF, ' ') <> NVL(E.UF, ' ') THEN 1 ELSE 0 END) ITENS_FORA_ESTADO"
           "  FROM KALDO_VEN.ITEM_PEDIDO I"
           "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO"
           "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO"
           "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
           "  LEFT JOIN KALDO_VEN.EMBALAGEM EMB ON EMB.ID_EMBALAGEM = PR.ID_EMBALAGEM"
           "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
           "  LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"
           "  LEFT JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA"
           "  LEFT JOIN KALDO_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO"
           " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"
           " GROUP BY P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO";
}

// Gives one display mask to several fields of an open dataset; it changes how the values are
// shown, not the values used in calculations.
void formato(data::Dataset& d, std::initializer_list<const char*> campos, const char* mascara) {
    for (const char* f : campos) d.fieldByName(f).setDisplayFormat(mascara);
}

} // namespace

// Creates the freight datasets and wires their events without opening any of them, so it has to
// run before the other methods here, which use these pointers unchecked. The events chain the
// queries: opening Q_TabelaPreco opens Q_Distancia_km if it is closed, and that one opens
// Qr_TipoTabelaFrete if it is closed. One that is already open is reused as it stands, so whoever
// needs fresh figures has to close and reopen them in that order.
void TF_Faturamento_Detalhe_Romaneio::CriaConsultasFrete() {
    Q_PedidoFrete = create<data::Query>("Q_PedidoFrete");
    // FRETE_PEDIDO takes the order's VALOR_FRETE as a rate per kg. With rate 0.10, capacity 10000
    // and a list of 5000 kg, an order of 2000 kg gets 0.10 * 10000 / 5000 * 2000 = 400, as the
    // full capacity is shared by weight. With a list of 12000 kg, above capacity, it gets 0.10 *
    // 2000 = 200. DESPESA_ADICIONAL is added in both cases. Zero weight is tested first, which
    // gives 0 and avoids the division. A list without vehicle has capacity 0 and so goes by the
    // rate.
    Q_PedidoFrete->sql = {
        "/*PRG#4407*/ SELECT y.*, y.CIDADE CIDADE_CLIENTE, y.UF UF_CLIENTE,",
        "       CASE WHEN y.PESO_BRUTO = 0 THEN 0",
        "            WHEN y.PESO_BRUTO_TOTAL > y.CAPACIDADE_CARGA THEN ROUND(NVL(y.VALOR_FRETE, 0) * y.PESO_BRUTO + y.DESPESA_ADICIONAL, 2)",
        "            ELSE ROUND(y.TOTAL_FRETE_ROMANEIO / y.PESO_BRUTO_TOTAL * y.PESO_BRUTO + y.DESPESA_ADICIONAL, 2) END"
        " FRETE_PEDIDO",
        "  FROM (SELECT x.*, SUM(x.PESO_BRUTO) OVER () PESO_BRUTO_TOTAL,",
        "               SUM(x.DESPESA_ADICIONAL) OVER () DESPESA_ADICIONAL_TOTAL,",
        "               SUM(NVL(x.VALOR_FRETE_PAGAR, 0)) OVER () TOTAL_FRETE_PAGAR,",
        "               SUM(x.PEDIDO_INTERESTADUAL) OVER () POSSUI_PEDIDO_INTERESTADUAL,",
        "               MAX(x.HABILITA_FRETE_CLIENTE) OVER () COBRAR_FRETE_VENDA,",
        "               NVL(x.VALOR_FRETE, 0) * NVL(x.CAPACIDADE_CARGA, 0) TOTAL_FRETE_ROMANEIO",
        "          FROM (" + pedidosDoRomaneio() + ") x) y",
        " ORDER BY y.NUMERO_PEDIDO"};
    // The rows come from a grouped query, so an edit stays in the cache on post and reaches the
    // order through Upd_PedidoFrete when Q_PedidoFreteAfterPost applies it.
    Q_PedidoFrete->setCachedUpdates(true);
    Upd_PedidoFrete = create<data::UpdateSql>("Upd_PedidoFrete");
    // Only these columns of the order are written back. FRETE_PEDIDO and the totals come from the
    // query, so a change to them in a row would not be stored.
    Upd_PedidoFrete->modifySql = {
        "/*PRG#4407*/ UPDATE KALDO_VEN.PEDIDO SET DESPESA_ADICIONAL = :DESPESA_ADICIONAL,",
        "  FRETE_VALOR_SERVICO_RETENCAO = :FRETE_VALOR_SERVICO_RETENCAO, FRETE_BASE_ICMS_RETENCAO = :FRETE_BASE_ICMS_RETENCAO,",
        "  FRETE_ALIQUOTA_ICMS_RETENCAO = :FRETE_ALIQUOTA_ICMS_RETENCAO,",
        "  FRETE_VALOR_ICMS_RETENCAO = :FRETE_VALOR_ICMS_RETENCAO, FRETE_CFOP_RETENCAO = :FRETE_CFOP_RETENCAO,",
        "  VALOR_FRETE = :VALOR_FRETE, RATEIO_FRETE = :RATEIO_FRETE",
        " WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"};
    Q_PedidoFrete->setUpdateObject(Upd_PedidoFrete);
    DS_PedidoFrete = create<data::DataSource>("DS_PedidoFrete", Q_PedidoFrete);
    Q_PedidoFrete->afterOpen = [this](data::Dataset&) { Q_PedidoFreteAfterOpen(); };
    // The rows stand for orders that already belong to the list, so the grid may change them but
    // neither add nor remove one: an insert is cancelled and a delete aborted.
    Q_PedidoFrete->afterInsert = [](data::Dataset& d) { d.cancel(); };
    Q_PedidoFrete->beforeDelete = [](data::Dataset&) { throw rtl::Abort(); };
    // Keeps the RATEIO_FRETE from before the edit. It has to be taken here, because after the post
    // the updates are applied and the query reopened, and Q_PedidoFreteAfterPost still needs it to
    // see whether the apportionment changed.
    Q_PedidoFrete->beforePost = [this](data::Dataset& d) { oldRateioFreteManual = d.fieldByName("RATEIO_FRETE").oldValue(); };
    Q_PedidoFrete->afterPost = [this](data::Dataset&) { Q_PedidoFreteAfterPost(); };
    // Whether VALOR_FRETE may be typed depends on the order, so the column is locked or unlocked
    // again at each row change: it is open only where HABILITA_FRETE_CLIENTE is not 0.
    Q_PedidoFrete->afterScroll = [this](data::Dataset& d) {
        if (auto* c = cxGrid1->view()->columnByFieldName("VALOR_FRETE"))
            c->readOnly = d.isEmpty() || d.fieldByName("HABILITA_FRETE_CLIENTE").asInteger() == 0;
    };

    Qr_TipoTabelaFrete = create<data::Query>("Qr_TipoTabelaFrete");
    // The km come from the route planning when it has a non-zero total, or else from the delivery
    // sector. The left join keeps the row for a list without sector; its km are then null.
    Qr_TipoTabelaFrete->sql = {
        "/*PRG#4407*/ SELECT KALDO_VEN.PKG_FRETE_DESTINO_FAIXA_KM.TIPO_CALCULO_TABELA_FRETE(:sequencial_romaneio)"
        " TIPO_CALCULO_TABELA_FRETE,",
        "       KALDO_VEN.PKG_FRETE_DESTINO_FAIXA_KM.VALOR_FRETE_ROMANEIO(:sequencial_romaneio)"
        " VALOR_FRETE_ROMANEIO_FAIXA_KM,",
        "       CASE WHEN NVL(R.KM_TOTAL_VIAGEM_ROTEIRIZACAO, 0) <> 0 THEN R.KM_TOTAL_VIAGEM_ROTEIRIZACAO",
        "            ELSE S.DISTANCIA_KM END TOTAL_KM_VIAGEM_ROTEIRIZACAO",
        "  FROM KALDO_VEN.ROMANEIO R",
        "  LEFT JOIN KALDO_VEN.SETOR_ENTREGA S ON S.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA",
        " WHERE R.SEQUENCIAL_ROMANEIO = :sequencial_romaneio"};
    // The parameter is set at each opening, so closing and reopening is enough to follow the
    // window to another list.
    Qr_TipoTabelaFrete->beforeOpen = [this](data::Dataset&) {
        Qr_TipoTabelaFrete->paramByName("sequencial_romaneio").setValue(seq());
    };
    Q_Distancia_km = create<data::Query>("Q_Distancia_km");
    // The km of the route planning win when they are not 0; otherwise the distance of the sector
    // code in the window's record is used. MAX makes the subquery return one value even if the
    // code occurs more than once, and null if it does not occur.
    Q_Distancia_km->sql = {
        "/*PRG#4407*/ SELECT CASE WHEN NVL(:KM_TOTAL_VIAGEM_ROTEIRIZACAO, 0) <> 0 THEN :KM_TOTAL_VIAGEM_ROTEIRIZACAO",
        "       ELSE (SELECT MAX(S.DISTANCIA_KM) FROM KALDO_VEN.SETOR_ENTREGA S",
        "              WHERE S.CODIGO_SETOR_ENTREGA = :CODIGO_SETOR_ENTREGA) END DISTANCIA_KM",
        "  FROM DUAL"};
    Q_Distancia_km->beforeOpen = [this](data::Dataset&) {
        // Opened only when closed: after a change to the list the caller must reopen
        // Qr_TipoTabelaFrete first, or the old km would be used again here.
        if (!Qr_TipoTabelaFrete->active()) Qr_TipoTabelaFrete->open();
        Q_Distancia_km->paramByName("CODIGO_SETOR_ENTREGA").setValue(campo("CODIGO_SETOR_ENTREGA").value());
        Q_Distancia_km->paramByName("KM_TOTAL_VIAGEM_ROTEIRIZACAO")
            .setValue(Qr_TipoTabelaFrete->isEmpty() ? Value()
                                                    : Qr_TipoTabelaFrete->fieldValue("TOTAL_KM_VIAGEM_ROTEIRIZACAO"));
    };
    Q_Distancia_km->afterOpen = [](data::Dataset& d) { d.fieldByName("DISTANCIA_KM").setDisplayFormat("#,###,###,##0.00"); };
    DS_Distancia_km = create<data::DataSource>("DS_Distancia_km", Q_Distancia_km);

    Q_FretePedidoAutomatico = create<data::Query>("Q_FretePedidoAutomatico");
    // The window functions repeat the totals of the list in every row, so the code can read
    // QUANTIDADE_PEDIDO or VALOR_FRETE_PAGAR_TOTAL from whichever row is current.
    // COBRAR_FRETE_VENDA is above 0 as soon as one order charges its client for freight.
    Q_FretePedidoAutomatico->sql = {
        "/*PRG#4407*/ SELECT x.*, SUM(x.ITENS_FORA_ESTADO) OVER () POSSUI_FORA_ESTADO,",
        "       MAX(x.HABILITA_FRETE_CLIENTE) OVER () COBRAR_FRETE_VENDA, COUNT(*) OVER () QUANTIDADE_PEDIDO,",
        "       SUM(x.PESO_BRUTO) OVER () PESO_BRUTO_TOTAL, SUM(NVL(x.VALOR_FRETE, 0)) OVER () VALOR_FRETE_TOTAL,",
        "       SUM(NVL(x.VALOR_FRETE_PAGAR, 0)) OVER () VALOR_FRETE_PAGAR_TOTAL",
        "  FROM (" + pedidosDoRomaneio() + ") x",
        " ORDER BY x.NUMERO_PEDIDO"};
    Q_FretePedidoAutomatico->setCachedUpdates(true);
    UPD_FretePedidoAutomatico = create<data::UpdateSql>("UPD_FretePedidoAutomatico");
    // Of all the columns shown, just these two are stored by an edit in the automatic grid.
    UPD_FretePedidoAutomatico->modifySql = {
        "/*PRG#4407*/ UPDATE KALDO_VEN.PEDIDO SET VALOR_FRETE = :VALOR_FRETE, RATEIO_FRETE = :RATEIO_FRETE",
        " WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"};
    Q_FretePedidoAutomatico->setUpdateObject(UPD_FretePedidoAutomatico);
    DS_FretePedidoAutomatico = create<data::DataSource>("DS_FretePedidoAutomatico", Q_FretePedidoAutomatico);
    Q_FretePedidoAutomatico->beforeOpen = [this](data::Dataset&) {
        Q_FretePedidoAutomatico->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
    };
    Q_FretePedidoAutomatico->afterOpen = [this](data::Dataset&) { Q_FretePedidoAutomaticoAfterOpen(); };
    Q_FretePedidoAutomatico->afterInsert = [](data::Dataset& d) { d.cancel(); };
    Q_FretePedidoAutomatico->afterScroll = [this](data::Dataset&) { Q_FretePedidoAutomaticoAfterScroll(); };
    // Each posted row goes to the database at once, and commitUpdates empties the cache so that it
    // is not sent again. The query is not reopened here, so the totals repeated in the rows stay
    // as fetched until the next opening.
    Q_FretePedidoAutomatico->afterPost = [](data::Dataset& d) {
        d.applyUpdates();
        d.commitUpdates();
    };

    Q_ValoresTelaAutomatico = create<data::Query>("Q_ValoresTelaAutomatico");
    // Values per tonne become values per kg, rounded to cents: 45.00 per tonne gives 0.05. The
    // delivery value counts only above the number of deliveries set for the calculation and with
    // PAGAR_ENTREGA = 1: with a limit of 10, 10 orders give 0 and 11 give the value. A price row
    // without sector fits any list, one with a sector only a list of that sector. VALOR_FRETE is
    // the price for the vehicle's fleet type, 0 if there is none, and LABEL_FRETE is null for
    // types the DECODE does not name.
    Q_ValoresTelaAutomatico->sql = {
        "/*PRG#4407*/ SELECT CASE WHEN CF.UTILIZA_DESPESAS_DESCARGA = 1 THEN ROUND(CF.VALOR_DESCARGA_TONELADA / 1000, 2)",
        "            ELSE 0 END VALOR_DESCARGA,",
        "       CASE WHEN :QUANTIDADE_PEDIDO > NVL(CF.QUANTIDADE_ENTREGA, 0) AND :PAGAR_ENTREGA = 1",
        "            THEN ROUND(CF.VALOR_ENTREGA / 1000, 2) ELSE 0 END VALOR_ENTREGA,",
        "       DECODE(NVL(PI.TIPO_VALOR, 'P'), 'F', 'Valor Frete', 'P', 'Valor Frete (Kg)', 'C', 'Frete Combinado',",
        "              'M', 'Valor Frete (Km)', NULL) LABEL_FRETE,",
        "       NVL((SELECT MAX(PF.VALOR) FROM KALDO_VEN.PRECO_FRETE_DESTINO_FROTA PF",
        "              JOIN KALDO_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_TIPO = PF.TIPO_FROTA",
        "             WHERE PF.ID_PRECO_FRETE_DESTINO_ITEM = PI.ID_PRECO_FRETE_DESTINO_ITEM",
        "               AND EQ.CODIGO_EQUIPAMENTO = :CODIGO_VEICULO), 0) VALOR_FRETE,",
        "       NVL(CF.UTILIZA_DESPESAS_PEDAGIO, 0) UTILIZA_DESPESAS_PEDAGIO,",
        "       NVL(CF.UTILIZA_DESPESAS_SEGURO, 0) UTILIZA_DESPESAS_SEGURO,",
        "       NVL(CF.UTILIZA_DESPESAS_DESCARGA, 0) UTILIZA_DESPESAS_DESCARGA,",
        "       NVL(CF.UTILIZA_DESPESAS_ADICIONAIS, 0) UTILIZA_DESPESAS_ADICIONAIS,",
        "       CF.VALOR_PEDAGIO, CF.VALOR_SEGURO, CF.VALOR_DESPESAS_ADICIONAIS,",
        "       NVL(CF.PERMITE_ALTERAR_PEDAGIO, 0) PERMITE_ALTERAR_PEDAGIO, NVL(CF.PERMITE_ALTERAR_SEGURO, 0)"
        " PERMITE_ALTERAR_SEGURO,",
        "       NVL(CF.PERMITE_ALTERAR_DESCARGA, 0) PERMITE_ALTERAR_DESCARGA,",
        "       NVL(CF.PERMITE_ALTERAR_DESP_ADICIO, 0) PERMITE_ALTERAR_DESP_ADICIO,",
        "       NVL(CF.VALOR_DESCARGA_TONELADA, 0) VALOR_DESCARGA_TONELADA,",
        "       NVL(CF.DESCONSIDERAR_CAPACIDADE, 0) DESCONSIDERAR_CAPACIDADE",
        "  FROM KALDO_VEN.TRANSPORTADORA_FRETE_VENDA TF",
        "  JOIN KALDO_VEN.CALCULO_FRETE CF ON CF.ID_CALCULO_FRETE = TF.ID_CALCULO_FRETE",
        "  LEFT JOIN KALDO_VEN.PRECO_FRETE_DESTINO_ITEM PI ON PI.ID_PRECO_FRETE_DESTINO = CF.ID_PRECO_FRETE_DESTINO",
        "   AND NVL(PI.ID_SETOR_ENTREGA, NVL(:ID_SETOR_ENTREGA, 0)) = NVL(:ID_SETOR_ENTREGA, 0)",
        " WHERE TF.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA AND TF.CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    Q_ValoresTelaAutomatico->afterOpen = [](data::Dataset& d) { formato(d, {"VALOR_DESCARGA", "VALOR_ENTREGA"}, ",0.00"); };
    DS_ValoresTelaAutomatico = create<data::DataSource>("DS_ValoresTelaAutomatico", Q_ValoresTelaAutomatico);

    // Price rows of the carrier's calculation for the list: values per fleet type with their
    // km bands (calculation type 0), tariffs by distance band (type 1), each for a normal load,
    // a list that owns transshipment lists and a transshipment load.
    const std::string calculo =
        "CASE WHEN NVL(R.TRANSBORDO_CARGA, 0) = 1 OR NVL(R.POSSUI_ROMANEIO_TRANSBORDO, 0) = 1"
        " THEN TF.ID_CALCULO_TRANSBORDO ELSE TF.ID_CALCULO_FRETE END";
    // Correlated with the R of the surrounding query, so it weighs the orders of the list being
    // priced. The gross weight goes to the weight bonus, whereas the net weight below chooses the
    // kg band.
    const std::string pesoBruto = "(SELECT NVL(SUM(" + kPesoBrutoItem +
                                  "), 0) FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PEDIDO P"
                                  " ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO JOIN KALDO_VEN.PRODUTO PR"
                                  " ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO LEFT JOIN KALDO_VEN.EMBALAGEM EMB"
                                  " ON EMB.ID_EMBALAGEM = PR.ID_EMBALAGEM WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)";
    const std::string pesoLiquido = "(SELECT NVL(SUM(I.QUANTIDADE_PESO), 0) FROM KALDO_VEN.ITEM_PEDIDO I JOIN"
                                    " KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO"
                                    " WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)";
    // The part shared by the price blocks; the argument is the column of TF that leads to the
    // calculation, normal or transshipment. The vehicle is left joined, but the blocks then join
    // their prices on EQ.CODIGO_TIPO, so a list without vehicle gets no price rows.
    auto base = [](const char* calculoDaCarga) {
        return std::string("  FROM KALDO_VEN.ROMANEIO R"
                           "  JOIN KALDO_VEN.TRANSPORTADORA_FRETE_VENDA TF"
                           "    ON TF.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA"
                           "   AND TF.CODIGO_EMPRESA = R.CODIGO_EMPRESA"
                           "  JOIN KALDO_VEN.CALCULO_FRETE CF ON CF.ID_CALCULO_FRETE = TF.") +
               calculoDaCarga +
               "  JOIN KALDO_VEN.PRECO_FRETE_DESTINO PD ON PD.ID_PRECO_FRETE_DESTINO = CF.ID_PRECO_FRETE_DESTINO"
               "  LEFT JOIN KALDO_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO"
               "  LEFT JOIN KALDO_FRO.TIPO_FROTA TP ON TP.CODIGO_TIPO = EQ.CODIGO_TIPO";
    };
    // The delivery sectors of the orders of the list and of the lists it is master of: the
    // client's, or else the list's.
    const std::string setoresDosPedidos =
        "PI.ID_SETOR_ENTREGA IN (SELECT NVL(C.ID_SETOR_ENTREGA, RS.ID_SETOR_ENTREGA) FROM KALDO_VEN.PEDIDO P"
        "  JOIN KALDO_VEN.ROMANEIO RS ON RS.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO"
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
        " WHERE RS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO OR RS.SEQUENCIAL_ROMANEIO_MESTRE = R.SEQUENCIAL_ROMANEIO)";
    // What sets one kind of load apart: the column with its calculation, the condition on the
    // list, and the rule that ties a price row to a delivery sector.
    struct Carga {
        const char* calculo;
        const char* condicao;
        std::string setor;
    };
    // All kinds are put in the SQL and their conditions decide at run time which blocks return
    // rows; the first excludes a list with either transshipment flag. A list that owns
    // transshipment lists is priced by its own sector, the other two by the sectors of the orders.
    const Carga cargas[] = {
        {"ID_CALCULO_FRETE", "NVL(R.TRANSBORDO_CARGA, 0) = 0 AND NVL(R.POSSUI_ROMANEIO_TRANSBORDO, 0) = 0",
         setoresDosPedidos},
        {"ID_CALCULO_TRANSBORDO", "NVL(R.POSSUI_ROMANEIO_TRANSBORDO, 0) = 1", "PI.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA"},
        {"ID_CALCULO_TRANSBORDO", "NVL(R.TRANSBORDO_CARGA, 0) = 1", setoresDosPedidos},
    };
    Q_TabelaPreco = create<data::Query>("Q_TabelaPreco");
    Q_TabelaPreco->sql = {"/*PRG#4407*/ "};
    for (const Carga& carga : cargas) {
        // The text already holds its opening line, so a count of 1 means that no block has been
        // added yet and the first SELECT must not be preceded by UNION ALL.
        if (Q_TabelaPreco->sql.count() > 1) Q_TabelaPreco->sql.add("UNION ALL");
        // This SELECT names the columns of the whole union, so a column added, removed or moved
        // here needs the same change in the tariff block below. Type K takes its value from the
        // band that holds the list's net weight, both limits included; the others take the fleet
        // price. The left join on the km bands gives one row per band, or a single row with null
        // band columns. A null TIPO_CALCULO_FRETE counts as 0.
        for (const std::string& linha : std::initializer_list<std::string>{
                 "SELECT PD.ID_PRECO_FRETE_DESTINO || ' - ' || PD.DESCRICAO DESCRICAO_TABELA,",
                 "       TP.DESCRICAO DESCRICAO_FROTA, NVL(PI.TIPO_VALOR, 'P') TIPO_VALOR,",
                 "       DECODE(NVL(PI.TIPO_VALOR, 'P'), 'F', 'Valor Fechado', 'P', 'Peso', 'C', 'Combinado', 'K', 'Faixa Kg',",
                 "              'M', 'Faixa Km', 'V', 'Tarifa', NULL) DESCRICAO_TIPO_VALOR,",
                 "       EQ.CAPACIDADE_CARGA, TP.CAPACIDADE_KG,",
                 "       CASE WHEN PI.TIPO_VALOR = 'K' THEN (SELECT MAX(KG.VALOR) FROM KALDO_VEN.PRECO_FRETE_FAIXA_KG KG",
                 "             WHERE KG.ID_PRECO_FRETE_DESTINO_FROTA = PF.ID_PRECO_FRETE_DESTINO_FROTA",
                 "               AND " + pesoLiquido + " BETWEEN KG.FAIXA_KG_INICIAL AND KG.FAIXA_KG_FINAL)",
                 "            ELSE PF.VALOR END VALOR,",
                 "       KM.FATOR, KM.TIPO, KM.VALOR_BONUS_KM, KM.VALOR_BONUS_KM_PESO, KM.FAIXA_KM_INICIAL, PF.PESO_MAXIMO,",
                 "       " + pesoBruto + " PESO_BRUTO_ROMANEIO, NULL VALOR_TARIFA, NULL DISTANCIA_KM_VIAGEM, NULL VALOR_KM",
                 base(carga.calculo),
                 "  JOIN KALDO_VEN.PRECO_FRETE_DESTINO_ITEM PI ON PI.ID_PRECO_FRETE_DESTINO = PD.ID_PRECO_FRETE_DESTINO",
                 "   AND " + carga.setor,
                 "  JOIN KALDO_VEN.PRECO_FRETE_DESTINO_FROTA PF ON PF.ID_PRECO_FRETE_DESTINO_ITEM = PI.ID_PRECO_FRETE_DESTINO_ITEM",
                 "   AND PF.TIPO_FROTA = EQ.CODIGO_TIPO",
                 "  LEFT JOIN KALDO_VEN.PRECO_FRETE_FAIXA_KM KM ON KM.ID_PRECO_FRETE_DESTINO_FROTA = PF.ID_PRECO_FRETE_DESTINO_FROTA",
                 " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND NVL(PD.TIPO_CALCULO_FRETE, 0) = 0",
                 "   AND " + std::string(carga.condicao)})
            Q_TabelaPreco->sql.add(linha);
    }
    // The distance tariffs follow, so each block can open with UNION ALL. The band is the one that
    // holds :DISTANCIA_KM for the vehicle's fleet type, and the sector rule of the load is not
    // used, since the distance replaces it. The columns without a meaning here are filled with
    // NULL to keep the positions of the first SELECT.
    for (const Carga& carga : cargas)
        for (const std::string& linha : std::initializer_list<std::string>{
                 "UNION ALL",
                 "SELECT PD.ID_PRECO_FRETE_DESTINO || ' - ' || PD.DESCRICAO, TP.DESCRICAO, 'V', 'Tarifa',",
                 "       EQ.CAPACIDADE_CARGA, TP.CAPACIDADE_KG, V.VALOR_TARIFA, NULL, NULL, NULL, NULL, V.DISTANCIA_KM_VIAGEM, NULL,",
                 "       " + pesoBruto + ", V.VALOR_TARIFA, V.DISTANCIA_KM_VIAGEM, V.VALOR_KM",
                 base(carga.calculo),
                 "  JOIN KALDO_VEN.V_FRETE_DESTINO_FAIXA_KM V ON V.ID_PRECO_FRETE_DESTINO = PD.ID_PRECO_FRETE_DESTINO",
                 "   AND V.CODIGO_TIPO = EQ.CODIGO_TIPO AND :DISTANCIA_KM BETWEEN V.DISTANCIA_INICIAL AND V.DISTANCIA_KM_VIAGEM",
                 " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND PD.TIPO_CALCULO_FRETE = 1",
                 "   AND " + std::string(carga.condicao)})
            Q_TabelaPreco->sql.add(linha);
    // These fields do not come from the SELECT; they have to be added before the query is opened
    // and are filled row by row in onCalcFields.
    for (const char* f : {"BONUS_KM", "BONUS_PESO", "VALOR_TOTAL_FRETE"})
        Q_TabelaPreco->addField(f, data::FieldType::Float, 0, data::FieldKind::Calculated);
    Q_TabelaPreco->addField("LABEL_PESO_ACIMA", data::FieldType::String, 60, data::FieldKind::Calculated);
    // Computes the bonuses of a row from the distance held in the query's own parameter, so the
    // same km serve the band search and the bonus. The total adds the price and both bonuses:
    // 1500.00 + 120.00 + 30.00 = 1650.00.
    Q_TabelaPreco->onCalcFields = [this](data::Dataset& d) {
        double distancia = data::valueAsFloat(Q_TabelaPreco->paramByName("DISTANCIA_KM").value());
        double inicio = d.fieldByName("FAIXA_KM_INICIAL").asFloat();
        double bonusKm = billing::BonusKm(d.fieldByName("VALOR_BONUS_KM").asFloat(), distancia, inicio);
        double bonusPeso = billing::BonusPeso(d.fieldByName("VALOR_BONUS_KM_PESO").asFloat(), distancia, inicio,
                                              d.fieldByName("PESO_MAXIMO").asFloat(),
                                              d.fieldByName("PESO_BRUTO_ROMANEIO").asFloat());
        d.fieldByName("BONUS_KM").setFloat(bonusKm);
        d.fieldByName("BONUS_PESO").setFloat(bonusPeso);
        d.fieldByName("VALOR_TOTAL_FRETE").setFloat(d.fieldByName("VALOR").asFloat() + bonusKm + bonusPeso);
        d.fieldByName("LABEL_PESO_ACIMA").setString(billing::LabelPesoAcima(d.fieldByName("PESO_MAXIMO").asFloat()));
    };
    // The distance must be known before the SQL runs, as it chooses the tariff band and feeds the
    // calculated fields. Without a distance row 0 is passed.
    Q_TabelaPreco->beforeOpen = [this](data::Dataset&) {
        if (!Q_Distancia_km->active()) Q_Distancia_km->open();
        Q_TabelaPreco->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
        Q_TabelaPreco->paramByName("DISTANCIA_KM")
            .setFloat(Q_Distancia_km->isEmpty() ? 0 : Q_Distancia_km->fieldByName("DISTANCIA_KM").asFloat());
    };
    Q_TabelaPreco->afterOpen = [](data::Dataset& d) {
        formato(d, {"CAPACIDADE_CARGA", "CAPACIDADE_KG"}, ",0.000");
        formato(d, {"VALOR", "BONUS_KM", "BONUS_PESO", "VALOR_TOTAL_FRETE", "DISTANCIA_KM_VIAGEM", "VALOR_KM"},
                "##,###,##0.00");
    };
    DS_TabelaPreco = create<data::DataSource>("DS_TabelaPreco", Q_TabelaPreco);

    Q_ValorFrete = create<data::Query>("Q_ValorFrete");
    // Reads the freight as stored, apart from the window's own record, so it has to be reopened
    // after a calculation in the database to show the new value.
    Q_ValorFrete->sql = {"/*PRG#4407*/ SELECT VALOR_FRETE FROM KALDO_VEN.ROMANEIO",
                         " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"};
    Q_ValorFrete->beforeOpen = [this](data::Dataset&) {
        Q_ValorFrete->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
    };
    Q_ValorFrete->afterOpen = [](data::Dataset& d) { d.fieldByName("VALOR_FRETE").setDisplayFormat("#,###,###,##0.0000"); };
    DS_ValorFrete = create<data::DataSource>("DS_ValorFrete", Q_ValorFrete);
    Q_VerificaTipoTabelaFrete = create<data::Query>("Q_VerificaTipoTabelaFrete");
    // Finds the value type of the list's price table, with the transshipment calculation when the
    // list has either flag. The inner joins leave it empty when carrier, table or sector give no
    // price row, and b_CalcularFreteClick then does not refuse. No beforeOpen sets the parameter,
    // so the caller has to do it before opening.
    Q_VerificaTipoTabelaFrete->sql = {
        "/*PRG#4407*/ SELECT PI.TIPO_VALOR FROM KALDO_VEN.ROMANEIO R",
        "  LEFT JOIN KALDO_VEN.TRANSPORTADORA_FRETE_VENDA TF ON TF.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
        "   AND TF.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
        "  JOIN KALDO_VEN.CALCULO_FRETE CF ON CF.ID_CALCULO_FRETE = " + calculo,
        "  JOIN KALDO_VEN.PRECO_FRETE_DESTINO_ITEM PI ON PI.ID_PRECO_FRETE_DESTINO = CF.ID_PRECO_FRETE_DESTINO",
        "   AND PI.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA",
        " WHERE R.SEQUENCIAL_ROMANEIO = :sequencial_romaneio"};
}

// The state of the freight buttons -------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::ColunasFreteCliente(bool editaveis) {
    // Locks or frees both client freight columns for the whole grid. For VALOR_FRETE this lasts
    // until the next row change, when Q_FretePedidoAutomaticoAfterScroll decides again by order.
    // The callers test modoFrete() first.
    auto* v = grdFreteAutomatico->view();
    v->columnByFieldName("VALOR_FRETE")->readOnly = !editaveis;
    v->columnByFieldName("RATEIO_FRETE")->readOnly = !editaveis;
}

// Sets the buttons, the freight tab and the grid columns from three things: the freight modality,
// the employee's permission to close freight and whether DATA_FECHAMENTO_FRETE is filled. With
// automatic calculation all of them are handled; without it only the closing button is, and only
// for modality 0. It has to be called again after any of the three changes.
void TF_Faturamento_Detalhe_Romaneio::HabilitaBotoesFrete() {
    // Only makes a hidden button visible, and only while VALIDAR_FRETE_PREV_REALIZADO is 0; it
    // never hides one.
    auto mostra = [this](ui::Button* b) {
        if (parametro("VALIDAR_FRETE_PREV_REALIZADO") == 0 && !b->visible()) b->show();
    };
    // The modality is taken from the lookup on the screen, whereas the single-order rule further
    // down reads it from the record.
    int chave = int(data::valueAsInteger(dblkModalidadeFrete->keyValue()));
    // An employee query that is closed or empty counts as no permission.
    bool permissao = Q_Funcionario->active() && !Q_Funcionario->isEmpty() &&
                     Q_Funcionario->fieldByName("PERMITE_FECHAMENTO_FRETE_VENDA").asInteger() == 1;
    bool aberto = campo("DATA_FECHAMENTO_FRETE").isNull();
    int calcula = parametro("CALCULA_FRETE_AUTOMATICO");
    if (calcula == 1) {
        if (chave != 0) {
            // With any modality other than 0 there is nothing to calculate or close here: the
            // buttons and the tab are off, while Panel1 and the client columns stay open for
            // input.
            b_CalcularFrete->setEnabled(false);
            b_FecharFrete->setCaption("Fechar Frete");
            b_FecharFrete->setEnabled(false);
            b_AlterarFrete->setEnabled(false);
            TBS_frete->setEnabled(false);
            Panel1->setEnabled(true);
            if (modoFrete()) ColunasFreteCliente(true);
        } else if (permissao) {
            // With permission the closing date drives everything. While it is empty the freight
            // can be calculated, changed and closed; once it is filled only the button remains
            // active, now with the caption for reopening.
            b_CalcularFrete->setEnabled(aberto);
            b_FecharFrete->setCaption(aberto ? "Fechar Frete" : "Reabrir Frete");
            b_FecharFrete->setEnabled(true);
            mostra(b_FecharFrete);
            b_AlterarFrete->setEnabled(aberto);
            TBS_frete->setEnabled(aberto);
            Panel1->setEnabled(aberto);
            if (aberto) {
                // The order matters: the distance reads the km of the first query and the price
                // table reads the distance, each reusing the one before it if open. Reopening the
                // price table first would price with the old km.
                for (auto* q : {Qr_TipoTabelaFrete, Q_Distancia_km, Q_TabelaPreco}) {
                    q->close();
                    q->open();
                }
                AplicaTabelaPreco();
            }
            if (modoFrete()) ColunasFreteCliente(aberto);
        } else {
            // Without permission Panel1 is locked too, which sets this case apart from the one
            // with another modality.
            b_CalcularFrete->setEnabled(false);
            b_FecharFrete->setCaption("Fechar Frete");
            b_FecharFrete->setEnabled(false);
            b_AlterarFrete->setEnabled(false);
            TBS_frete->setEnabled(false);
            Panel1->setEnabled(false);
            if (modoFrete()) ColunasFreteCliente(true);
        }
        // Comes after the branches because it overrides the lock they may have set: with modality
        // 0 or 3 and exactly one order RATEIO_FRETE stays editable, even on a closed list. With
        // two orders the setting of the branch holds.
        int modalidade = int(campo("CODIGO_MODALIDADE_FRETE").asInteger());
        if ((modalidade == 0 || modalidade == 3) && Q_FretePedidoAutomatico->active() &&
            Q_FretePedidoAutomatico->recordCount() == 1 && modoFrete())
            grdFreteAutomatico->view()->columnByFieldName("RATEIO_FRETE")->readOnly = false;
    } else if (calcula == 0 && chave == 0) {
        // The caption for reopening needs both the permission and a closed freight; in the other
        // cases the caption for closing is shown and the button follows the permission.
        b_FecharFrete->setCaption(permissao && !aberto ? "Reabrir Frete" : "Fechar Frete");
        b_FecharFrete->setEnabled(permissao);
        if (permissao) mostra(b_FecharFrete);
    }
}

// Manual freight per order -------------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::AtualizaFreteRomaneio() {
    // Brings the freight of the orders and of the list up to date. In automatic mode it only
    // reloads the orders, since that calculation has its own button; in manual mode it chooses
    // between filling the table value, zeroing the freight and letting the database apportion it.
    int modalidade = int(campo("CODIGO_MODALIDADE_FRETE").asInteger());
    if (freteAutomatico()) {
        Q_FretePedidoAutomatico->close();
        Q_FretePedidoAutomatico->open();
        auto* v = grdFreteAutomatico->view();
        // The freight to pay and its apportionment are shown for modality 0 only, and the client
        // freight only if at least one order charges it. The test for an empty query comes before
        // its field is read.
        v->columnByFieldName("VALOR_FRETE_PAGAR")->visible = modalidade == 0;
        v->columnByFieldName("RATEIO_FRETE")->visible = modalidade == 0;
        v->columnByFieldName("VALOR_FRETE")->visible =
            !Q_FretePedidoAutomatico->isEmpty() && Q_FretePedidoAutomatico->fieldByName("COBRAR_FRETE_VENDA").asInteger() > 0;
        return;
    }
    Qr_TipoTabelaFrete->close();
    Qr_TipoTabelaFrete->open();
    // Each reopening also runs Q_PedidoFreteAfterOpen, which takes the orders' total as the list's
    // freight while the freight is not closed.
    auto reabre = [this] {
        Q_PedidoFrete->close();
        Q_PedidoFrete->open();
    };
    // No table value yet: only a table with distance tariffs (type 1) can supply one, and it is
    // set only while the list is being edited. With another type, or without a type row, the
    // freight becomes 0. The orders are not apportioned in this pass.
    if (campo("VALOR_FRETE_TABELA").isNull()) {
        if (Qr_TipoTabelaFrete->isEmpty() || Qr_TipoTabelaFrete->fieldByName("TIPO_CALCULO_TABELA_FRETE").asInteger() != 1) {
            poe("VALOR_FRETE", Value(0));
        } else if (editandoRomaneio()) {
            campo("VALOR_FRETE_TABELA").setValue(Qr_TipoTabelaFrete->fieldValue("VALOR_FRETE_ROMANEIO_FAIXA_KM"));
            gravaEVolta();
        }
    } else if (campo("VALOR_FRETE_TABELA").asFloat() <= 0 || campo("CODIGO_VEICULO").isNull()) {
        // A table value of 0 or less, or a list without vehicle, leaves nothing to apportion, so
        // the procedure is not called and the orders are just reloaded.
        poe("VALOR_FRETE", Value(0));
        reabre();
    } else {
        // The procedure receives nothing but the list's key and works on stored data, so the list
        // and an order still being edited have to be written before the call.
        if (editandoRomaneio()) gravaEVolta();
        if (editando(*Q_PedidoFrete)) Q_PedidoFrete->post();
        try {
            // the database apportions the freight to the orders, stored at once
            data::Database::byName("Data_Base").runAutoCommit([&] {
                executa({"/*PRG#4407*/ BEGIN KALDO_VEN.PKG_ROMANEIO.CALCULAR_FRETE_MANUAL(:SEQUENCIAL_ROMANEIO); END;"},
                        {{"SEQUENCIAL_ROMANEIO", seq()}});
            });
        } catch (...) {
            // On failure the orders are reloaded so that the grid shows what is stored, and the
            // error goes on to the caller, which then does not continue with the retention.
            reabre();
            throw;
        }
        reabre();
    }
    auto* v = cxGrid1->view();
    v->columnByFieldName("VALOR_FRETE_PAGAR")->visible = modalidade == 0;
    v->columnByFieldName("RATEIO_FRETE")->visible = modalidade == 0;
    v->columnByFieldName("VALOR_FRETE")->visible =
        Q_PedidoFrete->active() && !Q_PedidoFrete->isEmpty() && Q_PedidoFrete->fieldByName("COBRAR_FRETE_VENDA").asInteger() > 0;
}

// Compares the highest freight among the containers of the list's orders with the list's own and
// offers to take it over. With containers of 800 and 950 and a list of 900 the question shows 950
// against 900. Without containers, or with equal values, nothing is asked, and a refusal keeps the
// list's value. recalcularTotal is for callers that do not calculate afterwards themselves.
void TF_Faturamento_Detalhe_Romaneio::validarFreteContainer(bool recalcularTotal) {
    auto c = abre({"/*PRG#4407*/ SELECT NVL(MAX(C.VALOR_FRETE), 0) VALOR_FRETE, COUNT(DISTINCT C.ID_CONTAINER) QTD_CONTAINER",
                   "  FROM KALDO_VEN.CONTAINER C JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO",
                   " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
                  {{"SEQUENCIAL_ROMANEIO", seq()}});
    if (c->fieldByName("QTD_CONTAINER").asInteger() <= 0) return;
    double conteiner = c->fieldByName("VALOR_FRETE").asFloat(), lista = campo("VALOR_FRETE").asFloat();
    if (conteiner == lista) return;
    // Both amounts use the mask of the list's field, so they can be compared digit by digit in the
    // message.
    const std::string mascara = campo("VALOR_FRETE").displayFormat();
    std::string texto = "O Valor do Frete informado no Container(" + rtl::formatFloat(mascara, conteiner) +
                        ") está diferente do valor informado no Fechamento dessa tela(" +
                        rtl::formatFloat(mascara, lista) + ").\rDeseja usar o valor informado no Container?";
    if (ui::messageBox(texto, ".:: Atenção ::.", MsgType::Warning, ui::Buttons_YesNo) != ui::Result_Yes) return;
    // The record has to be in edit state before the field can take the container's value.
    Altera();
    campo("VALOR_FRETE").setFloat(conteiner);
    if (recalcularTotal) AtualizaFreteRomaneio();
}

// Recalculates when the user leaves the freight field in manual mode. The vehicle is checked first
// because without it AtualizaFreteRomaneio would zero the freight, and the container question
// comes before the calculation so that an accepted value is already in the record.
void TF_Faturamento_Detalhe_Romaneio::DBEdit101Exit() {
    fat_.grava_romaneio = false;
    if (!freteAutomatico()) {
        if (campo("CODIGO_VEICULO").isNull()) recusa("ATENÇÃO! É necessário informar o veículo.", MsgType::Warning);
        validarFreteContainer(false);
        AtualizaFreteRomaneio();
        // Must follow the recalculation, because the base of the retention is the FRETE_PEDIDO of
        // the reloaded orders.
        if (vReterICMSFrete) CalculaRetencoes();
    }
    Q_ValorFrete->close();
    Q_ValorFrete->open();
}

// The retained ICMS of every interstate order, with the company's rate and operation where
// the order has none.
void TF_Faturamento_Detalhe_Romaneio::CalculaRetencoes() {
    // Walks the same dataset that the grid shows, so the current row moves; each result goes
    // straight to the order's table and not through the rows.
    auto& q = *Q_PedidoFrete;
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName("PEDIDO_INTERESTADUAL").asInteger() != 1) continue;
        // cPedidoFrete is one object reused for every order, so key, base, rate and operation all
        // have to be set on each pass, or those of the order before would be stored.
        cPedidoFrete->FSeqPedido = q.fieldByName("SEQUENCIAL_PEDIDO").asFloat();
        cPedidoFrete->FBase = q.fieldByName("FRETE_PEDIDO").asFloat();
        // A rate above 0 in the order wins: with 12 in the parameters an order with 7 keeps 7,
        // while one with 0 or null gets 12. The operation code follows the same rule.
        double aliquota = q.fieldByName("FRETE_ALIQUOTA_ICMS_RETENCAO").asFloat();
        cPedidoFrete->FAliquota = aliquota > 0 ? aliquota : double(Q_Parametros->fieldByName("RETENCAO_ICMS_FRETE_ALIQUOTA").asFloat());
        double cfop = q.fieldByName("FRETE_CFOP_RETENCAO").asFloat();
        cPedidoFrete->FCFOP = cfop > 0 ? cfop : Q_Parametros->fieldByName("RETENCAO_ICMS_FRETE_CFOP").asFloat();
        Value retido;
        cPedidoFrete->CalcularManualRetencaoICMSFrete(true, retido);
    }
    // Reopened only after the loop, since closing inside it would lose the position; the rows then
    // show the retention just stored.
    q.close();
    q.open();
}

void TF_Faturamento_Detalhe_Romaneio::cxGrid1Enter() {
    // The list's pending changes are saved before an order is edited, because posting an order
    // reloads data and may start the calculation in the database.
    if (editandoRomaneio()) gravaEVolta();
}

void TF_Faturamento_Detalhe_Romaneio::cxGrid1Exit() {
    // Only a row still in edit has something to post; leaving the grid otherwise costs no query.
    // The post itself runs Q_PedidoFreteAfterPost, which stores the row.
    if (Q_PedidoFrete->state() != data::DatasetState::Edit) return;
    Q_PedidoFrete->post();
    Q_PedidoFrete->close();
    Q_PedidoFrete->open();
}

void TF_Faturamento_Detalhe_Romaneio::Q_PedidoFreteAfterOpen() {
    formato(*Q_PedidoFrete, {"VALOR_FRETE", "VALOR_FRETE_PAGAR"}, "#,###,###,##0.0000");
    formato(*Q_PedidoFrete,
            {"DESPESA_ADICIONAL", "PESO_BRUTO", "FRETE_PEDIDO", "FRETE_BASE_ICMS_RETENCAO", "FRETE_VALOR_ICMS_RETENCAO",
             "FRETE_VALOR_SERVICO_RETENCAO", "TOTAL_FRETE_PAGAR", "DESPESA_ADICIONAL_TOTAL"},
            "#,###,###,##0.00");
    formato(*Q_PedidoFrete, {"FRETE_ALIQUOTA_ICMS_RETENCAO"}, "#0.00");
    // While the freight is open the list follows the sum of the orders: two orders to pay 300 and
    // 200 put 500 in VALOR_FRETE. A closed freight keeps its stored value, and an empty query
    // changes nothing.
    if (campo("DATA_FECHAMENTO_FRETE").isNull() && !Q_PedidoFrete->isEmpty() && MainTable)
        poe("VALOR_FRETE", Q_PedidoFrete->fieldValue("TOTAL_FRETE_PAGAR"));
}

// Stores the edited order, reloads all rows so that their totals are new, and recalculates the
// list when its expenses or the apportionment changed.
void TF_Faturamento_Detalhe_Romaneio::Q_PedidoFreteAfterPost() {
    Q_PedidoFrete->applyUpdates();
    Q_PedidoFrete->commitUpdates();
    // Key and apportionment are read before the query is closed, as after the reopening the
    // current row may be another order.
    Value pedido = Q_PedidoFrete->fieldValue("SEQUENCIAL_PEDIDO");
    Value rateio = Q_PedidoFrete->fieldValue("RATEIO_FRETE");
    Q_PedidoFrete->close();
    Q_PedidoFrete->open();
    if (editandoRomaneio()) {
        gravaEVolta();
        Value despesas = Q_PedidoFrete->isEmpty() ? Value(0) : Q_PedidoFrete->fieldValue("DESPESA_ADICIONAL_TOTAL");
        // A new expense total, say 80 where the list has 50, goes into both expense fields and
        // starts the calculation. If the expenses are equal, a changed RATEIO_FRETE is still
        // reason enough to recalculate; a change to other columns is not.
        if (data::valueAsFloat(despesas) != campo("DESPESA_ADICIONAL_PEDIDO").asFloat()) {
            campo("DESPESA_ADICIONAL_PEDIDO").setValue(despesas);
            campo("DESPESA_ADICIONAL_FRETE").setValue(despesas);
            AtualizaFreteRomaneio();
        } else if (data::valueAsString(rateio) != data::valueAsString(oldRateioFreteManual)) {
            AtualizaFreteRomaneio();
        }
    }
    // Loads the rows once more after the possible recalculation and goes back to the order the
    // user was on.
    Q_PedidoFrete->close();
    Q_PedidoFrete->open();
    Q_PedidoFrete->locate("SEQUENCIAL_PEDIDO", pedido);
}

// Works out the retained ICMS from the FAliquota and FBase set beforehand and returns it in value
// in either case. With pGravar false it stops there, so it can serve for a mere preview; with true
// it also stores the result in the order FSeqPedido.
void TPedidoFrete::CalcularManualRetencaoICMSFrete(bool pGravar, Value& value) {
    double retido = billing::RetencaoICMSFrete(FAliquota, FBase);
    value = Value(retido);
    if (!pGravar) return;
    data::Database::byName("Data_Base").runAutoCommit([&] {
        // The base fills two columns, the ICMS base and the service value, so both hold the same
        // amount after a manual calculation.
        detalhe_romaneio::executa(
            {"/*PRG#4407*/ UPDATE KALDO_VEN.PEDIDO SET FRETE_BASE_ICMS_RETENCAO = :BASE, FRETE_ALIQUOTA_ICMS_RETENCAO = :ALIQUOTA,",
             "  FRETE_VALOR_ICMS_RETENCAO = :VALOR, FRETE_CFOP_RETENCAO = :CFOP, FRETE_VALOR_SERVICO_RETENCAO = :BASE",
             " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
            {{"BASE", Value(FBase)}, {"ALIQUOTA", Value(FAliquota)}, {"VALOR", Value(retido)}, {"CFOP", Value(FCFOP)},
             {"SEQUENCIAL_PEDIDO", Value(FSeqPedido)}});
    });
}

// Freight from the price tables ----------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::AtualizaValoresTela() {
    // The permissions are cleared before the checks, so that leaving early keeps the expense
    // fields locked instead of leaving them with the permissions of the previous list. The rest
    // needs the parameters and the orders open, the list in edit state and automatic calculation
    // switched on.
    vPermiteAlterarPedagio = vPermiteAlterarSeguro = vPermiteAlterarDescarga = vPermiteAlterarDespAdic = false;
    if (!Q_Parametros->active() || R().state() != data::DatasetState::Edit || !Q_FretePedidoAutomatico->active() ||
        parametro("CALCULA_FRETE_AUTOMATICO") != 1)
        return;
    auto& v = *Q_ValoresTelaAutomatico;
    v.close();
    v.paramByName("SEQUENCIAL_TRANSPORTADORA").setValue(campo("SEQUENCIAL_TRANSPORTADORA").value());
    v.paramByName("CODIGO_EMPRESA").setValue(campo("CODIGO_EMPRESA").value());
    v.paramByName("ID_SETOR_ENTREGA").setValue(campo("ID_SETOR_ENTREGA").value());
    v.paramByName("CODIGO_VEICULO").setValue(campo("CODIGO_VEICULO").value());
    v.paramByName("PAGAR_ENTREGA").setInteger(chkPagarEntrega->checked() ? 1 : 0);
    // Without orders the count is 0, which cannot exceed the number of deliveries set in the
    // calculation, so no delivery value comes out.
    v.paramByName("QUANTIDADE_PEDIDO")
        .setValue(Q_FretePedidoAutomatico->isEmpty() ? Value(0) : Q_FretePedidoAutomatico->fieldValue("QUANTIDADE_PEDIDO"));
    v.open();
    // Reloaded here because the type and the tariff read below must belong to the list as it is
    // now.
    Qr_TipoTabelaFrete->close();
    Qr_TipoTabelaFrete->open();
    if (v.isEmpty()) return;
    // An expense may be changed by hand only if the calculation both uses it and allows the
    // change; one flag alone is not enough.
    auto usa = [&v](const char* utiliza, const char* permite) {
        return v.fieldByName(utiliza).asInteger() == 1 && v.fieldByName(permite).asInteger() == 1;
    };
    vPermiteAlterarPedagio = usa("UTILIZA_DESPESAS_PEDAGIO", "PERMITE_ALTERAR_PEDAGIO");
    vPermiteAlterarSeguro = usa("UTILIZA_DESPESAS_SEGURO", "PERMITE_ALTERAR_SEGURO");
    vPermiteAlterarDescarga = usa("UTILIZA_DESPESAS_DESCARGA", "PERMITE_ALTERAR_DESCARGA");
    vPermiteAlterarDespAdic = usa("UTILIZA_DESPESAS_ADICIONAIS", "PERMITE_ALTERAR_DESP_ADICIO");
    // Types without a label, such as K, leave the caption as it was.
    if (!v.fieldByName("LABEL_FRETE").isNull()) LbValorFrete->setCaption(v.fieldByName("LABEL_FRETE").asString());
    // From here on the table's values overwrite those of the list. A closed freight, or one
    // changed by hand with a justification, must keep its own, so the method ends here, after the
    // permissions and the caption have been set.
    if (!campo("DATA_FECHAMENTO_FRETE").isNull() || !campo("JUSTIFICATIVA_ALTERACAO_FRETE").isNull()) return;
    bool tarifa = !Qr_TipoTabelaFrete->isEmpty() && Qr_TipoTabelaFrete->fieldByName("TIPO_CALCULO_TABELA_FRETE").asInteger() == 1;
    // With distance tariffs the table value is the one the database calculated for the list;
    // otherwise it is the price for the vehicle's fleet type.
    campo("VALOR_FRETE_TABELA")
        .setValue(tarifa ? Qr_TipoTabelaFrete->fieldValue("VALOR_FRETE_ROMANEIO_FAIXA_KM") : v.fieldValue("VALOR_FRETE"));
    campo("VALOR_PEDAGIO").setValue(v.fieldValue("VALOR_PEDAGIO"));
    campo("VALOR_SEGURO").setValue(v.fieldValue("VALOR_SEGURO"));
    campo("DESPESA_ADICIONAL_FRETE").setValue(v.fieldValue("VALOR_DESPESAS_ADICIONAIS"));
    // The weight is read again first, because the unloading value depends on it.
    Q_PesoBruto->close();
    Q_PesoBruto->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
    Q_PesoBruto->open();
    // Uses the value per tonne as registered and not the rounded value per kg of the same query,
    // which would carry its rounding into the result.
    campo("VALOR_DESCARGA")
        .setFloat(billing::ValorDescarga(v.fieldByName("VALOR_DESCARGA_TONELADA").asFloat(),
                                         campo("CAPACIDADE_CARGA").asFloat(), Q_PesoBruto->fieldByName("PESO_BRUTO").asFloat(),
                                         v.fieldByName("DESCONSIDERAR_CAPACIDADE").asInteger() == 1));
}

// Arranges the price table's labels for the value type of the current price row. Without an open
// query or a row the type is empty and the plain arrangement is used, so it can be called at any
// time after the queries were created.
void TF_Faturamento_Detalhe_Romaneio::AplicaTabelaPreco() {
    auto& t = *Q_TabelaPreco;
    std::string tipo = t.active() && !t.isEmpty() ? t.fieldByName("TIPO_VALOR").asString() : "";
    // The labels first go back to the plain arrangement, since an earlier row of another type may
    // have hidden or shown some of them.
    lblValorTabela->show();
    lblTipoValor->show();
    lblFator->hide();
    lblFaixa->hide();
    if (tipo == "M") {
        lblValorTabela->hide();
        std::string fator = t.fieldByName("FATOR").displayText(), modo = t.fieldByName("TIPO").asString();
        // The mode tells which weight the factor refers to, R the real gross weight and C the
        // fleet's capacity. With another mode the caption keeps its last text.
        if (modo == "R") lblFator->setCaption("- Fator:" + fator + " Peso Real(Bruto) qdo acima da capacidade");
        else if (modo == "C") lblFator->setCaption("- Fator:" + fator + " Capacidade Frota");
        lblFator->show();
    } else if (tipo == "V") {
        lblFaixa->setCaption("Faixa: " + t.fieldByName("DISTANCIA_KM_VIAGEM").displayText() + " Km R$ " +
                             t.fieldByName("VALOR_KM").displayText() + " por Km");
        lblFaixa->show();
    }
    bool bonus = tipo == "FB";
    pnlBonus->setVisible(bonus);
    if (bonus) {
        lblValorTabela->hide();
        lblTipoValor->hide();
        lblPesoAcima->setCaption(t.fieldByName("LABEL_PESO_ACIMA").asString());
    }
    // The bonus panel needs room, so the two heights and the position of the buttons change
    // together; altering one of them calls for a look at the other two.
    pnlTopoFrete->setHeight(bonus ? 177 : 119);
    gbTabelaFrete->setHeight(bonus ? 165 : 96);
    pnlBotoesFrete->setTop(bonus ? 517 : 461);
    // With a vehicle the capacity shown is the vehicle's own, without one that of the fleet type.
    // A null vehicle reads as 0 and counts as none.
    bool semVeiculo = campo("CODIGO_VEICULO").asFloat() <= 0;
    std::string capacidade = !t.active() || t.isEmpty() ? std::string()
                             : semVeiculo               ? t.fieldByName("CAPACIDADE_KG").displayText()
                                                        : t.fieldByName("CAPACIDADE_CARGA").displayText();
    lblCapacidade->setCaption("Capacidade: " + capacidade);
}

// Calculates the automatic freight in the database after the user agrees and the checks pass. The
// checks run on the saved record, and the screen queries are reloaded at the end, as the procedure
// changes the data behind them.
void TF_Faturamento_Detalhe_Romaneio::b_CalcularFreteClick() {
    if (ui::messageDlg("Deseja calcular o frete ?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    // Saved first because both the type check and the procedure read the list from the database.
    if (R().state() == data::DatasetState::Edit) gravaEVolta();
    Q_VerificaTipoTabelaFrete->close();
    Q_VerificaTipoTabelaFrete->paramByName("sequencial_romaneio").setValue(seq());
    Q_VerificaTipoTabelaFrete->open();
    if (!Q_VerificaTipoTabelaFrete->isEmpty() && Q_VerificaTipoTabelaFrete->fieldByName("TIPO_VALOR").asString() == "K")
        recusa("ATENÇÃO: Tabela Preço Frete configurada como \"Faixa Kg\". O Frete poderá ser calculado somente no programa "
               "de Fechamento Frete Venda.",
               MsgType::Error);
    if (!campo("DATA_FECHAMENTO_FRETE").isNull())
        recusa("ATENÇÃO: Este romaneio já foi fechado e não poderá ser recalculado. Para realizar esta operação deverá ser "
               "desfeito o fechamento do mesmo !",
               MsgType::Error);
    // A null table value reads as 0 and is refused as well. The message uses the current caption,
    // which AtualizaValoresTela adapts to the value type.
    if (campo("VALOR_FRETE_TABELA").asFloat() == 0)
        recusa("ATENÇÃO: Para calcular o frete é necessário informar o " + LbValorFrete->caption() +
                   ", existente no quadro \"Fretes\" !",
               MsgType::Error);
    // False, because the calculation follows right below and a recalculation here would be
    // superfluous.
    validarFreteContainer(false);
    // An order still being edited is posted, and its afterPost writes it, so that the procedure
    // works with the values on the screen.
    if (Q_FretePedidoAutomatico->state() == data::DatasetState::Edit) Q_FretePedidoAutomatico->post();
    data::Database::byName("Data_Base").runAutoCommit([&] {
        executa({"/*PRG#4407*/ BEGIN KALDO_VEN.PKG_ROMANEIO.CALCULAR_FRETE_AUTOMATICO(:SEQUENCIAL_ROMANEIO); END;"},
                {{"SEQUENCIAL_ROMANEIO", seq()}});
    });
    // The type query stands before the distance, which reads its km. Reopening the orders also
    // brings their new total into the list's VALOR_FRETE while the freight is open.
    for (auto* q : {Q_FretePedidoAutomatico, Qr_TipoTabelaFrete, Q_Distancia_km, Q_ValorFrete}) {
        q->close();
        q->open();
    }
    ui::messageDlg("Frete Calculado !", MsgType::Information, ui::Buttons_OK);
    // Comes after the loop so that it picks up the distance just reloaded.
    Q_TabelaPreco->close();
    Q_TabelaPreco->open();
}

// Closes or reopens the freight with the same button; the closing date alone tells which. Carrier
// and vehicle are required in both directions.
void TF_Faturamento_Detalhe_Romaneio::b_FecharFreteClick() {
    if (campo("SEQUENCIAL_TRANSPORTADORA").isNull())
        recusa("Atenção! É necessário informar a Transportadora. Por favor verifique.", MsgType::Warning);
    if (campo("CODIGO_VEICULO").isNull())
        recusa("Atenção! É necessário informar o Veículo. Por favor verifique.", MsgType::Warning);
    bool aberto = campo("DATA_FECHAMENTO_FRETE").isNull();
    if (ui::messageDlg(aberto ? "Deseja fechar o cálculo do frete ?" : "Deseja desfazer o fechamento do cálculo do frete ?",
                       MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // Outside the edit state the fields cannot be changed, so even a confirmed question ends
    // without effect.
    if (R().state() != data::DatasetState::Edit) return;
    if (aberto) {
        // Date and user are filled and cleared together, so a closed freight has both and an open
        // one neither. The date is what the other methods test.
        campo("DATA_FECHAMENTO_FRETE").setDateTime(U_KALDO::ServerDateTime());
        campo("USUARIO_FECHAMENTO_FRETE").setString(U_KALDO::UsuarioAtual());
    } else {
        campo("DATA_FECHAMENTO_FRETE").clear();
        campo("USUARIO_FECHAMENTO_FRETE").clear();
    }
    gravaEVolta();
    // Called after saving, so that the caption and the locks follow the new closing date.
    HabilitaBotoesFrete();
}

// Changes the freight by hand after a confirmation by login. The permission checked is that of the
// user who logs in there, who need not be the one of the session, so a colleague with the
// permission can release the change.
void TF_Faturamento_Detalhe_Romaneio::b_AlterarFreteClick() {
    if (editandoRomaneio()) gravaEVolta();
    ui::Released<TF_Login_Confirmacao> login(new TF_Login_Confirmacao(this));
    login->showModal();
    if (!login->conectou) return;
    Value permite = U_KALDO::RetornaCampo("KALDO_RH.FUNCIONARIO", "permite_fechamento_frete_venda", "username", "",
                                          Value(login->current_user));
    if (data::valueAsInteger(permite) == 0) recusa("Usuário sem permissão para alterar o frete !", MsgType::Error);
    // The flag tells the billing window that the freight dialog is at work.
    fat_.GravandoFreteRomaneio = true;
    auto* dialogo = new TF_Faturamento_Detalhe_Romaneio_Frete(this, *this);
    // The destructor releases the dialog and clears the flag on every way out, also when
    // AlteraRegistro or Altera throws. It runs at the end of the method, so the flag is still set
    // during Altera().
    struct Volta {
        TF_Faturamento_Detalhe_Romaneio_Frete* d;
        TF_Faturamento& f;
        ~Volta() {
            d->release();
            f.GravandoFreteRomaneio = false;
        }
    } volta{dialogo, fat_};
    dialogo->AlteraRegistro(R());
    Altera();
}

// Prepares the freight tab when the page changes; without a visible tab it does nothing, which
// spares the queries. Pending changes are saved first, since the queries read the stored list.
void TF_Faturamento_Detalhe_Romaneio::pgc_dados_geraisChange() {
    if (!TBS_frete->tabVisible()) return;
    if (editandoRomaneio()) gravaEVolta();
    AtualizaValoresTela();
    HabilitaBotoesFrete();
    Q_PesoBruto->close();
    Q_PesoBruto->paramByName("SEQUENCIAL_ROMANEIO").setValue(seq());
    Q_PesoBruto->open();
    // HabilitaBotoesFrete reloads these only for an open freight with modality 0 and permission,
    // so they are reloaded here for the remaining cases, again from the km to the prices.
    for (auto* q : {Qr_TipoTabelaFrete, Q_Distancia_km, Q_TabelaPreco}) {
        q->close();
        q->open();
    }
    AplicaTabelaPreco();
}

void TF_Faturamento_Detalhe_Romaneio::Q_FretePedidoAutomaticoAfterOpen() {
    auto& q = *Q_FretePedidoAutomatico;
    formato(q, {"VALOR_FRETE", "FRETE_BASE_ICMS_RETENCAO"}, ",0.0000");
    formato(q, {"PESO_BRUTO", "VALOR_FRETE_TOTAL", "FRETE_ALIQUOTA_ICMS_RETENCAO", "FRETE_VALOR_ICMS_RETENCAO",
                "VALOR_FRETE_PAGAR", "VALOR_FRETE_PAGAR_TOTAL"},
            ",0.00");
    // Same rule as in the manual mode: the list takes the sum the orders have to pay until the
    // freight is closed, after which the stored value stands.
    if (campo("DATA_FECHAMENTO_FRETE").isNull() && !q.isEmpty() && MainTable)
        poe("VALOR_FRETE", q.fieldValue("VALOR_FRETE_PAGAR_TOTAL"));
}

void TF_Faturamento_Detalhe_Romaneio::Q_FretePedidoAutomaticoAfterScroll() {
    auto& q = *Q_FretePedidoAutomatico;
    if (q.isEmpty()) return;
    // VALOR_FRETE can be typed only where the order charges its client and the freight is open:
    // flag 1 without closing date is editable, flag 1 with a date or flag 0 is not.
    grdFreteAutomatico->view()->columnByFieldName("VALOR_FRETE")->readOnly =
        !(q.fieldByName("HABILITA_FRETE_CLIENTE").asInteger() != 0 && campo("DATA_FECHAMENTO_FRETE").isNull());
}
