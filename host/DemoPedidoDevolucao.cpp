/*
 * Books the return of an order and types the order that replaces it. Two order records share one
 * context: one is opened on the returned order and serves as the source, the other belongs to the
 * new order shown in the window. The context carries the company, the return's id, the vehicle
 * data and the query of returned items. It is filled before the new record is created, and the
 * typing steps are registered before Digita opens the window, since they run when it shows.
 */
#include "host/DemoPedidoDevolucao.h"

#include <cstdio>
#include <memory>

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/ui/Controls.h"
#include "returns/PedidoDevolucao.h"
#include "returns/U_DevolucaoDigitacaoPedido.h"

namespace host {

namespace {

using data::Value;
namespace consulta = U_KALDO::detail;

// What the new order copies from the returned one: the parties, terms and their descriptions.
constexpr const char* kCampos[] = {
    "CODIGO_ENTIDADE_REPRESENTANTE", "CODIGO_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "CODIGO_ENTIDADE_CLIENTE",
    "CODIGO_CLIENTE", "NOME_FANTASIA_CLIENTE", "SEQUENCIAL_CATEGORIA_PEDIDO", "DESCRICAO_CATEGORIA", "NUMERO_TABELA",
    "DESCRICAO_TABELA_PRECO", "CODIGO_CONDICAO_PAGAMENTO", "DESCRICAO_CONDICAO_PAGAMENTO", "ID_ESPECIE_COBRANCA",
    "DESCRICAO_ESPECIE_COBRANCA", "SEQUENCIAL_REGIAO_VENDA", "REGIAO_VENDA", "RAZAO_SOCIAL"};

} // namespace

// The load list must have at least one order that the order record can show. Otherwise a message
// goes to stderr and the function returns before anything is written to the database.
void digitaPedidoDevolucaoDemo(data::Connection& c, long long romaneio, const Roteiro& roteiro,
                               const std::function<void(ui::ModalResult)>& respondeProxima) {
    auto contexto = std::make_shared<ContextoPedidoDevolucao>();
    auto origem = std::make_shared<PedidoDevolucao>(nullptr, *contexto);
    // The first order of the load list that the order record shows.
    auto pedidos = consulta::abre({"SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R",
                                   " ORDER BY SEQUENCIAL_PEDIDO"},
                                  {{"R", Value(romaneio)}});
    // Orders are tried in ascending number until one yields a row. If the load list holds 10, 11
    // and 12 and the record shows nothing for 10, then 11 is taken and 12 is not opened.
    for (; !pedidos->eof(); pedidos->next()) {
        origem->AbrePedido(pedidos->fieldValue("SEQUENCIAL_PEDIDO"));
        if (!origem->Q_Pedido->isEmpty()) break;
    }
    if (origem->Q_Pedido->isEmpty()) {
        std::fprintf(stderr, "brenvo_host: o romaneio %lld não tem pedido para a devolução\n", romaneio);
        return;
    }
    data::Query& devolvido = *origem->Q_Pedido;
    // Held as a value of its own because the insert, both queries below, the note on the load list
    // and the final message all need this key.
    const Value pedidoDevolvido = devolvido.fieldValue("SEQUENCIAL_PEDIDO");

    // The host's return window has booked the return of the whole order.
    data::Params p;
    p["p"].value = pedidoDevolvido;
    // The sequence gives a new id on each run, so returning the same order again adds a second row
    // instead of replacing the first.
    c.execute("INSERT INTO KALDO_VEN.DEVOLUCAO_PEDIDO (ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO, DATA) "
              "VALUES (KALDO_VEN.SQ_DEVOLUCAO_PEDIDO.NEXTVAL, :p, SYSDATE)",
              p);
    c.commit();   // booked as that window saves it, before the clerk types the replacement
    // The return and the load list are not joined; each is pinned by its own parameter. Descending
    // ids put the latest booking first: with returns 7 and 12 for this order, the row read below
    // is that of 12.
    auto carga = consulta::abre({"SELECT D.ID_DEVOLUCAO_PEDIDO, R.PLACA_VEICULO, R.NUMERO_LACRE, R.SEQUENCIAL_TRANSPORTADORA",
                                 "  FROM KALDO_VEN.DEVOLUCAO_PEDIDO D, KALDO_VEN.ROMANEIO R",
                                 " WHERE D.SEQUENCIAL_PEDIDO = :P AND R.SEQUENCIAL_ROMANEIO = :R",
                                 " ORDER BY D.ID_DEVOLUCAO_PEDIDO DESC"},
                                {{"P", pedidoDevolvido}, {"R", Value(romaneio)}});
    contexto->codigo_empresa = devolvido.fieldValue("CODIGO_EMPRESA");
    contexto->id_devolucao_pedido = carga->fieldValue("ID_DEVOLUCAO_PEDIDO");
    contexto->placa_veiculo = carga->fieldValue("PLACA_VEICULO");
    contexto->numero_lacre = carga->fieldValue("NUMERO_LACRE");
    contexto->sequencial_transportadora = carga->fieldValue("SEQUENCIAL_TRANSPORTADORA");
    auto itens = std::make_shared<data::Query>();
    // Boxes fall back to the ordered quantity when no shipped quantity was recorded: 10 ordered
    // and 8 shipped gives 8, while 10 ordered and a null shipped quantity gives 10.
    itens->sql = {"SELECT I.SEQUENCIAL_PRODUTO, I.TIPO_UNIDADE_MEDIDA, I.QUANTIDADE,",
                  "       NVL(I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE) QUANTIDADE_CAIXAS, I.VALOR_UNITARIO,",
                  "       I.UNIDADE_MEDIDA_FATURAMENTO, I.QUANTIDADE_FATURAMENTO, I.VALOR_UNITARIO_FATURAMENTO,",
                  "       I.VALOR_UNITARIO_TABELA",
                  "  FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = :P ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"};
    itens->paramByName("P").setValue(pedidoDevolvido);
    itens->open();
    // The context holds a plain pointer and does not own the query, so itens has to outlive the
    // use of the window. The registered steps keep a reference to it for that reason.
    contexto->Q_WorkItemPedido = itens.get();
    auto registro = std::make_shared<PedidoDevolucao>(nullptr, *contexto);

    // The shared pointers are captured by value, so both order records and the items query live as
    // long as the registered steps do, even if those are kept after this function returns.
    roteiro("TF_DevolucaoDigitacaoPedido", [registro, origem, itens, pedidoDevolvido, respondeProxima](ui::Form& f) {
        auto* w = dynamic_cast<TF_DevolucaoDigitacaoPedido*>(&f);
        if (!w) return;
        data::Query& q = *registro->Q_Pedido;
        data::Query& devolvido = *origem->Q_Pedido;
        ui::runUserAction([&] {
            // The copy comes first because the check for an order of today, further down, reads
            // the client's code from the new order.
            for (const char* campo : kCampos) q.fieldByName(campo).setValue(devolvido.fieldValue(campo));
            w->abreCliente();
            w->abreCredito();
            // The client may have had an order today already: the clerk goes on.
            if (!consulta::valor({"SELECT 1 FROM KALDO_VEN.PEDIDO WHERE CODIGO_CLIENTE = :C",
                                  "   AND TRUNC(DATA_EMISSAO) = TRUNC(SYSDATE)"},
                                 {{"C", q.fieldValue("CODIGO_CLIENTE")}})
                     .isNull())
                respondeProxima(ui::Result_Yes);
            // The "yes" above is queued only when the client has an order issued today. Queued
            // without a question to meet, it would answer whichever message box came next.
            w->b_adiciona->click();
            // Items that came back without a billing unit are priced at the table's price.
            data::Query& it = *w->Q_Item_Pedido;
            for (it.first(); !it.eof(); it.next()) {
                // Items that already have a price keep it; only those at zero or below are looked
                // up.
                if (it.fieldByName("VALOR_UNITARIO").asFloat() > 0) continue;
                Value preco = consulta::valor({"SELECT PRECO FROM KALDO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :T",
                                               "   AND SEQUENCIAL_PRODUTO = :P"},
                                              {{"T", q.fieldValue("SEQUENCIAL_TABELA_PRECO")},
                                               {"P", it.fieldValue("SEQUENCIAL_PRODUTO")}});
                // The item's key is kept because posting may move the cursor. Locating it again
                // afterwards lets next() continue from the same item, so none is skipped or
                // handled twice.
                const long long item = it.fieldByName("SEQUENCIAL_ITEM_PEDIDO").asInteger();
                if (it.state() != data::DatasetState::Edit) it.edit();
                // A product missing from the price table is priced at 1.00, so the item does not
                // stay at zero; one listed at 14.50 gets 14.50.
                it.fieldByName("VALOR_UNITARIO").setValue(preco.isNull() ? Value(1.0) : preco);
                it.post();
                it.locate("SEQUENCIAL_ITEM_PEDIDO", Value(item));
            }
            w->memoObsRomaneio->setText("Reentrega da devolução do pedido " + data::valueAsString(pedidoDevolvido));
        }, w);
        // the picture is taken now; then "Grava" saves and the window closes onto the new load list
        ui::runUserAction([w] { w->B_Grava->click(); }, w->B_Grava);
    });
    TF_DevolucaoDigitacaoPedido::Digita(nullptr, *registro);
    // The load list reported is the highest number in the table, read after the window has closed;
    // the window itself does not hand it back.
    std::printf("brenvo_host: pedido de reposição da devolução do pedido %s no romaneio %s\n",
                data::valueAsString(pedidoDevolvido).c_str(),
                data::valueAsString(consulta::valor({"SELECT MAX(SEQUENCIAL_ROMANEIO) FROM KALDO_VEN.ROMANEIO"})).c_str());
}

} // namespace host
