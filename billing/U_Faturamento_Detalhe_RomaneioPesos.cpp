// Weights of the load-list detail window: the dispatch weight files of the weighing station,
// the fill of empty dispatched quantities from the orders, the truck's weighing and the
// single-client page for orders without a bar-code reader.
#include <cstdlib>
#include <filesystem>

#include "billing/PesosExpedicao.h"
#include "billing/RegrasDetalheRomaneio.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Detalhe_Romaneio.h"
#include "billing/U_Faturamento_Detalhe_RomaneioInterno.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Verificacoes.h"
#include "platform/data/Database.h"
#include "platform/files/FileIO.h"
#include "platform/files/Folders.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using ui::MsgType;
using namespace detalhe_romaneio;

namespace {

// The folder of the dispatch weight files: the setting BRENVO_PASTA_EXPEDICAO, else the
// user's temporary folder.
std::filesystem::path pastaExpedicao() {
    const char* p = std::getenv("BRENVO_PASTA_EXPEDICAO");
    // A variable that is set but empty counts as unset, so the files are then looked for in the
    // temporary folder rather than under an empty path.
    if (p && *p) return p;
    return files::tempFolder();
}

// Pads with leading zeros to at least six digits and leaves longer numbers whole: 1234 gives
// "001234", 1234567 stays "1234567". b_ImportaPesosClick adds ".EXP" to it, so the padding decides
// which file name is looked for.
std::string seisDigitos(std::int64_t pedido) {
    std::string s = std::to_string(pedido);
    return s.size() < 6 ? std::string(6 - s.size(), '0') + s : s;
}

} // namespace

// Creates the queries and wires their events once; the handlers further down only close them, set
// parameters and open them again. Query names, parameter names and field names are tied by text to
// those handlers, so a rename here has to be made there too.
void TF_Faturamento_Detalhe_Romaneio::CriaConsultasPesos() {
    Q_Pedidos = create<data::Query>("Q_Pedidos");
    Q_Pedidos->sql = {"/*PRG#4407*/ SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, DATA_EMISSAO, CODIGO_CLIENTE",
                      "  FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO AND SITUACAO = 'A'",
                      " ORDER BY SEQUENCIAL_PEDIDO"};
    // One row per box, with its key taken from the sequence. The statement doesn't commit: the
    // boxes of an order become permanent with the COMMIT inside Q_Atualiza_Item_Pedido.
    Q_Ins_ItemPedidoLote = create<data::Query>("Q_Ins_ItemPedidoLote");
    Q_Ins_ItemPedidoLote->sql = {
        "/*PRG#4407*/ INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, ID_LOTE, PESO,",
        "  NUMERO_CAIXA, DATA_PRODUCAO, SEQUENCIAL_PRODUTO, QUANTIDADE, DATA_MOVIMENTACAO, PESO_EMBALAGEM)",
        "VALUES (KALDO_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL, :SEQUENCIAL_ITEM_PEDIDO, :ID_LOTE, :PESO, :NUMERO_CAIXA,",
        "  :DATA_PRODUCAO, :SEQUENCIAL_PRODUTO, :QUANTIDADE, :DATA_MOVIMENTACAO, :PESO_EMBALAGEM)"};
    // The code from the file and the stored code go through the same KALDO.SO_NUMERO before they
    // are compared, so two codes match when that function gives the same result for both, even if
    // they are written differently.
    Q_Produto = create<data::Query>("Q_Produto");
    Q_Produto->sql = {"/*PRG#4407*/ SELECT SEQUENCIAL_PRODUTO FROM KALDO_VEN.PRODUTO",
                      " WHERE KALDO.SO_NUMERO(CODIGO_PRODUTO) = KALDO.SO_NUMERO(:CODIGO_PRODUTO)"};
    Q_ItemPedido = create<data::Query>("Q_ItemPedido");
    Q_ItemPedido->sql = {"/*PRG#4407*/ SELECT SEQUENCIAL_ITEM_PEDIDO FROM KALDO_VEN.ITEM_PEDIDO",
                         " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"};
    // Marks the items of one order as dispatched and has the package update each of them from its
    // boxes, so it must run after the last box of the order is inserted. The COMMIT stands after
    // the loop: it stores items and boxes of the order together.
    Q_Atualiza_Item_Pedido = create<data::Query>("Q_Atualiza_Item_Pedido");
    Q_Atualiza_Item_Pedido->sql = {
        "/*PRG#4407*/ BEGIN",
        "  FOR r IN (SELECT SEQUENCIAL_ITEM_PEDIDO FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)",
        "  LOOP",
        "    UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_ITEM_PEDIDO = r.SEQUENCIAL_ITEM_PEDIDO;",
        "    KALDO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO(r.SEQUENCIAL_ITEM_PEDIDO);",
        "  END LOOP;",
        "  COMMIT;",
        "END;"};
    // Dispatched quantity proposed for an item: the ordered quantity when it is sold by unit
    // ('U'), otherwise 1 if nothing was dispatched yet, otherwise null. An item of 10 units gives
    // 10; an item of 12.5 kg with 0 dispatched gives 1.
    const std::string quantidade = "CASE WHEN ip.tipo_unidade_medida = 'U' THEN ip.quantidade"
                                   " WHEN ip.quantidade_expedido = 0 THEN 1 ELSE NULL END";
    // Net weight proposed for an item: by unit it is the product's net weight times the quantity,
    // so 10 units of 0.8 give 8; for other units the ordered quantity is itself taken as the
    // weight, 12.5 staying 12.5.
    const std::string peso = "CASE WHEN ip.tipo_unidade_medida = 'U' THEN pr.peso_liquido * ip.quantidade"
                             " ELSE NVL(ip.quantidade, 0) END";
    // Both expressions are spliced in twice, once as columns and once as arguments of
    // PESO_BRUTO_PRODUTO, so the gross weight is worked out from the same net weight and quantity
    // that the row returns.
    Q_ImportaItensPedido = create<data::Query>("Q_ImportaItensPedido");
    Q_ImportaItensPedido->sql = {
        "/*PRG#4407*/ SELECT p.numero_pedido, ip.sequencial_produto, pr.codigo_produto, pr.descricao, p.sequencial_pedido,",
        "       ip.sequencial_item_pedido, " + quantidade + " quantidade_expedido, " + peso + " quantidade_peso,",
        "       KALDO_VEN.PESO_BRUTO_PRODUTO(ip.sequencial_produto, " + peso + ", 0, " + quantidade +
            ") quantidade_peso_bruto",
        "  FROM KALDO_VEN.ITEM_PEDIDO ip",
        "  JOIN KALDO_VEN.PEDIDO p ON p.sequencial_pedido = ip.sequencial_pedido",
        "  JOIN KALDO_VEN.PRODUTO pr ON pr.sequencial_produto = ip.sequencial_produto",
        " WHERE p.sequencial_romaneio = :sequencial_romaneio",
        " ORDER BY pr.codigo_produto"};

    // The single-client page without reader.
    const std::string itens =
        "SELECT ip.sequencial_pedido, ip.sequencial_item_pedido, pr.codigo_produto, pr.descricao descricao_produto,"
        " ip.tipo_unidade_medida, DECODE(ip.tipo_unidade_medida, 'P', 'KG', 'U', 'PC', 'L', 'LT', '-')"
        " descricao_tipo_unidade_medida, ip.quantidade quantidade_pedido, ip.expedido,"
        " ip.quantidade_expedido quantidade_expedida, ip.quantidade_peso peso_expedido,"
        " NVL(ip.quantidade_expedido * emb.peso, 0) peso_embalagem,"
        " ip.quantidade_peso + NVL(ip.quantidade_expedido * emb.peso, 0) peso_bruto"
        "  FROM KALDO_VEN.ITEM_PEDIDO ip"
        "  JOIN KALDO_VEN.PEDIDO p ON p.sequencial_pedido = ip.sequencial_pedido"
        "  JOIN KALDO_VEN.PRODUTO pr ON pr.sequencial_produto = ip.sequencial_produto"
        "  LEFT JOIN KALDO_VEN.EMBALAGEM emb ON emb.id_embalagem = pr.id_embalagem"
        " WHERE p.sequencial_romaneio = :sequencial_romaneio AND ip.modo_embarque = 'B'";
    // Only items with MODO_EMBARQUE 'B' are listed. The packaging is joined with LEFT JOIN and
    // NVL, so a product without packaging still appears, with a packaging weight of 0 and a gross
    // weight equal to its net weight.
    Q_ItensSemLeitorLustav = create<data::Query>("Q_ItensSemLeitorLustav");
    Q_ItensSemLeitorLustav->sql = {"/*PRG#4407*/ " + itens, " ORDER BY ip.sequencial_item_pedido"};
    // With cached updates a post stays in memory and sends nothing by itself. The stored item is
    // changed by the UPDATE in Q_ItensSemLeitorLustavBeforePost, which is why the update object
    // carries only a remark.
    Q_ItensSemLeitorLustav->setCachedUpdates(true);
    UPD_ItensSemLeitorLustav = create<data::UpdateSql>("UPD_ItensSemLeitorLustav");
    UPD_ItensSemLeitorLustav->modifySql = {"/* the item is written by the post itself */"};
    Q_ItensSemLeitorLustav->setUpdateObject(UPD_ItensSemLeitorLustav);
    DS_ItensSemLeitorLustav = create<data::DataSource>("DS_ItensSemLeitorLustav", Q_ItensSemLeitorLustav);
    // The formats are set on each opening, because AbreItensSemLeitor and AtualizaItensSemLeitor
    // close and reopen this query again and again.
    Q_ItensSemLeitorLustav->afterOpen = [](data::Dataset& d) {
        for (const char* f : {"PESO_EXPEDIDO", "PESO_EMBALAGEM", "PESO_BRUTO"}) d.fieldByName(f).setDisplayFormat(",0.000");
        d.fieldByName("QUANTIDADE_EXPEDIDA").setDisplayFormat(",0");
        // The ordered quantity has no single format, so it is chosen row by row from the unit:
        // with 'P' a quantity of 12.5 is shown with three decimals, with another unit 10 is shown
        // without decimals. A null leaves the text as it came.
        d.fieldByName("QUANTIDADE_PEDIDO").onGetText = [](data::Field& f, std::string& texto, bool) {
            if (f.isNull()) return;
            bool peso = f.dataSet().fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "P";
            texto = rtl::formatFloat(peso ? ",0.000" : ",0", f.asFloat());
        };
    };
    // Cancels a new row as soon as it is inserted, so the list can change the existing items but
    // can't gain one that has no order item behind it.
    Q_ItensSemLeitorLustav->afterInsert = [](data::Dataset& d) { d.cancel(); };
    Q_ItensSemLeitorLustav->beforePost = [this](data::Dataset&) { Q_ItensSemLeitorLustavBeforePost(); };
    Q_ItensSemLeitorLustav->afterPost = [this](data::Dataset&) { Q_ItensSemLeitorLustavAfterPost(); };
    Q_VerificaItensSemLeitorLustav = create<data::Query>("Q_VerificaItensSemLeitorLustav");
    Q_TotalItensLustav = create<data::Query>("Q_TotalItensLustav");
    // Ordered quantities are split by unit, and a null unit falls into the second sum. The boxes
    // are summed in subqueries instead of a join, so an item of 100 kg with three boxes counts 100
    // once and not three times.
    Q_TotalItensLustav->sql = {
        "/*PRG#4407*/ SELECT NVL(SUM(CASE WHEN ip.tipo_unidade_medida = 'P' THEN ip.quantidade END), 0)"
        " QUANTIDADE_PEDIDO_PESO,",
        "       NVL(SUM(CASE WHEN NVL(ip.tipo_unidade_medida, ' ') <> 'P' THEN ip.quantidade END), 0) QUANTIDADE_PEDIDO_UND,",
        "       NVL(SUM((SELECT SUM(l.peso) FROM KALDO_VEN.ITEM_PEDIDO_LOTE l",
        "                 WHERE l.sequencial_item_pedido = ip.sequencial_item_pedido)), 0) QUANTIDADE_EXPEDIDO_PESO,",
        "       NVL(SUM((SELECT SUM(l.quantidade) FROM KALDO_VEN.ITEM_PEDIDO_LOTE l",
        "                 WHERE l.sequencial_item_pedido = ip.sequencial_item_pedido)), 0) QUANTIDADE_EXPEDIDO_UND",
        "  FROM KALDO_VEN.ITEM_PEDIDO ip",
        "  JOIN KALDO_VEN.PEDIDO p ON p.sequencial_pedido = ip.sequencial_pedido",
        " WHERE p.sequencial_romaneio = :sequencial_romaneio AND ip.modo_embarque = 'B'"};
    Q_TotalItensLustav->afterOpen = [](data::Dataset& d) {
        d.fieldByName("QUANTIDADE_PEDIDO_UND").setDisplayFormat(",0");
        d.fieldByName("QUANTIDADE_PEDIDO_PESO").setDisplayFormat(",0.000");
        d.fieldByName("QUANTIDADE_EXPEDIDO_UND").setDisplayFormat(",0.00");
        d.fieldByName("QUANTIDADE_EXPEDIDO_PESO").setDisplayFormat(",0.000");
    };
    DS_TotalItensLustav = create<data::DataSource>("DS_TotalItensLustav", Q_TotalItensLustav);
    // Shows one order with its client, its representative and its count of items, in total and
    // dispatched. The LEFT JOINs keep the order readable when client or representative isn't
    // found.
    Q_Pedido = create<data::Query>("Q_Pedido");
    Q_Pedido->sql = {
        "/*PRG#4407*/ SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.ORDEM_CARREGAMENTO, C.RAZAO_SOCIAL NOME_CLIENTE,",
        "       R.RAZAO_SOCIAL NOME_REPRESENTANTE,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) ITENS,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "           AND I.EXPEDIDO = 1) ITENS_EXPEDIDOS,",
        "       P.OBSERVACAO, CASE WHEN P.DATA_IMPRESSAO_NOTA IS NULL THEN 'Não' ELSE 'Sim' END FATURADO_ANTECIPADO,",
        "       P.EXPEDIDO",
        "  FROM KALDO_VEN.PEDIDO P",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
        " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"};
    Q_Pedido->setCachedUpdates(true);
    // The query joins several tables, so the update is spelled out and touches only columns of
    // PEDIDO. OLD_SEQUENCIAL_PEDIDO is the key as it was read, which finds the row whatever the
    // edited record now holds.
    Upd_Pedido = create<data::UpdateSql>("Upd_Pedido");
    Upd_Pedido->modifySql = {"/*PRG#4407*/ UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO,",
                             "  NUMERO_PEDIDO = :NUMERO_PEDIDO, ORDEM_CARREGAMENTO = :ORDEM_CARREGAMENTO,",
                             "  OBSERVACAO = :OBSERVACAO, EXPEDIDO = :EXPEDIDO",
                             " WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"};
    Q_Pedido->setUpdateObject(Upd_Pedido);
}

// Dispatch weight files ------------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::b_ImportaPesosClick() {
    if (!b_ImportaPesos->enabled()) return;
    // Closed before the parameter is set and opened after it, so a second click reads the orders
    // as they are now and not the result of the first.
    Q_Pedidos->close();
    Q_Pedidos->paramByName("ROMANEIO").setValue(seq());
    Q_Pedidos->open();
    lblStatusImportacao->setCaption("Buscando arquivos...");
    // The import runs inside the click handler, so the new caption would otherwise not be painted
    // until the work is over.
    ui::processMessages();
    // Every order needs its file before anything is read.
    struct Arquivo {
        Value pedido;
        std::string nome;
        std::filesystem::path caminho;
    };
    std::vector<Arquivo> arquivos;
    for (Q_Pedidos->first(); !Q_Pedidos->eof(); Q_Pedidos->next()) {
        // The file is found by the order's internal key and not by NUMERO_PEDIDO: key 1234 is
        // looked for as 001234.EXP.
        std::string nome = seisDigitos(Q_Pedidos->fieldByName("SEQUENCIAL_PEDIDO").asInteger()) + ".EXP";
        std::filesystem::path caminho = pastaExpedicao() / nome;
        if (!std::filesystem::is_regular_file(caminho)) {
            lblStatusImportacao->setCaption("Erro na Busca de Arquivos...");
            recusa("Arquivo: (" + nome + ") para importação não Encontrado!!!", MsgType::Warning);
        }
        // The key is kept with the path, since the second pass runs over this list and no longer
        // over Q_Pedidos.
        arquivos.push_back({Q_Pedidos->fieldValue("SEQUENCIAL_PEDIDO"), nome, caminho});
    }
    lblStatusImportacao->setCaption("Importando dados do arquivo...");
    // Order by order: its boxes, then its items dispatched and totalled, committed by the
    // block; a failure stops there, the orders before it stay imported.
    data::Database& db = Q_Ins_ItemPedidoLote->database();
    for (const auto& a : arquivos) {
        // Remembers whether a transaction was already open before this order. The catch below
        // rolls back only what began here and leaves a transaction of the caller to the caller.
        bool aberta = db.transactionActive();
        try {
            // The reader calls the lambda once per box with the line number, so boxes are inserted
            // while the file is still being read. An exception thrown in the lambda ends the
            // reading of that file.
            billing::LeArquivoExpedicao(files::readTextFile(a.caminho), a.nome,
                                        [&](billing::CaixaExpedicao&& c, int numero) {
                // Declared inside the lambda, so both start as null for each box and nothing is
                // carried over from the box before.
                Value produto, item;
                Q_Produto->close();
                Q_Produto->paramByName("CODIGO_PRODUTO").setString(c.codigoProduto);
                Q_Produto->open();
                // An unknown product leaves both values null and skips the item lookup; a known
                // product that isn't in the order leaves only item null. The single check on item
                // below covers both cases.
                if (!Q_Produto->isEmpty()) {
                    produto = Q_Produto->fieldValue("SEQUENCIAL_PRODUTO");
                    Q_ItemPedido->close();
                    Q_ItemPedido->paramByName("SEQUENCIAL_PEDIDO").setInteger(c.pedido);
                    Q_ItemPedido->paramByName("SEQUENCIAL_PRODUTO").setValue(produto);
                    Q_ItemPedido->open();
                    if (!Q_ItemPedido->isEmpty()) item = Q_ItemPedido->fieldValue("SEQUENCIAL_ITEM_PEDIDO");
                }
                // a box tied to no order item would be lost to the order
                if (item.isNull())
                    throw rtl::Exception("Arquivo " + a.nome + ", linha " + std::to_string(numero) + ": o produto " +
                                         c.codigoProduto + " não consta no pedido " + std::to_string(c.pedido) + ".");
                auto& q = *Q_Ins_ItemPedidoLote;
                // The same prepared insert serves all the boxes, so every parameter has to be set
                // again on each call; one left out would keep the value of the previous box.
                q.paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(item);
                q.paramByName("ID_LOTE").setString(c.idLote);
                q.paramByName("PESO").setFloat(c.peso);
                q.paramByName("NUMERO_CAIXA").setString(c.caixa);
                q.paramByName("DATA_PRODUCAO").setDateTime(c.producao);
                q.paramByName("SEQUENCIAL_PRODUTO").setValue(produto);
                q.paramByName("QUANTIDADE").setFloat(c.quantidade);
                q.paramByName("DATA_MOVIMENTACAO").setDateTime(rtl::now());
                q.paramByName("PESO_EMBALAGEM").setFloat(c.pesoEmbalagem);
                q.execSql();
            });
            lblStatusImportacao->setCaption("Atualizando dados nos pedidos...");
            Q_Atualiza_Item_Pedido->paramByName("SEQUENCIAL_PEDIDO").setValue(a.pedido);
            // Reached only when the whole file was read without an exception. Its COMMIT closes
            // this order, so the next one starts with nothing of it pending.
            Q_Atualiza_Item_Pedido->execSql();
        } catch (...) {
            // the boxes of the order that failed are not left in the open transaction
            if (!aberta) db.rollbackActive();
            lblStatusImportacao->setCaption("");
            // Rethrows the current exception to sort it by type. Aborts and database errors are
            // listed before the general rtl::Exception so that they pass on unchanged and aren't
            // caught by it; the others that aren't of these types leave the block as they are.
            try {
                throw;
            } catch (const rtl::Abort&) {
                throw;
            } catch (const data::DatabaseError&) {
                throw;
            } catch (const rtl::Exception& e) {   // a line that does not read
                recusa(e.message(), MsgType::Error);
            }
        }
    }
    lblStatusImportacao->setCaption("");
    // Reads the items again after the last order, so that the window shows the weights and marks
    // the database block has just written.
    AbreItens();
}

// The items of 'B' orders still without weight and quantity take the ordered ones.
void TF_Faturamento_Detalhe_Romaneio::PreencheQuantidadesPedidos() {
    // Reads the proposed quantities of the whole load list. The filter on 'B' and on items still
    // empty is not here but in the UPDATE below, so running this again leaves the filled items as
    // they are.
    Q_ImportaItensPedido->close();
    Q_ImportaItensPedido->paramByName("sequencial_romaneio").setValue(seq());
    Q_ImportaItensPedido->open();
    // The proposed values can be null, for instance the quantity of a weighed item that already
    // has one; null becomes 0 so that the columns receive a number.
    auto zero = [](const Value& v) { return v.isNull() ? Value(0) : v; };
    // stored before the window waits on the clerk
    Q_ImportaItensPedido->database().runInTransaction([&] {
        for (Q_ImportaItensPedido->first(); !Q_ImportaItensPedido->eof(); Q_ImportaItensPedido->next()) {
            auto& q = *Q_ImportaItensPedido;
            // The second UPDATE runs after each item but takes effect only once no item of the
            // order has EXPEDIDO = 0: with three open items, after the third. The block has no
            // COMMIT of its own, because runInTransaction holds all the items together and a
            // failure must undo them all.
            executa({"/*PRG#4407*/ BEGIN",
                     "  UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = :QUANTIDADE_PESO,",
                     "         QUANTIDADE_PESO_BRUTO = :QUANTIDADE_PESO_BRUTO, QUANTIDADE_EXPEDIDO = :QUANTIDADE_EXPEDIDO,",
                     "         EXPEDIDO = 1",
                     "   WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO AND MODO_EMBARQUE = 'B'",
                     "     AND NVL(QUANTIDADE_PESO, 0) = 0 AND NVL(QUANTIDADE_EXPEDIDO, 0) = 0;",
                     "  UPDATE KALDO_VEN.PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                     "     AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I",
                     "                      WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND I.EXPEDIDO = 0);",
                     "END;"},
                    {{"QUANTIDADE_PESO", zero(q.fieldValue("QUANTIDADE_PESO"))},
                     {"QUANTIDADE_PESO_BRUTO", zero(q.fieldValue("QUANTIDADE_PESO_BRUTO"))},
                     {"QUANTIDADE_EXPEDIDO", zero(q.fieldValue("QUANTIDADE_EXPEDIDO"))},
                     {"SEQUENCIAL_ITEM_PEDIDO", q.fieldValue("SEQUENCIAL_ITEM_PEDIDO")},
                     {"SEQUENCIAL_PEDIDO", q.fieldValue("SEQUENCIAL_PEDIDO")}});
        }
    });
}

// Weighing --------------------------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::btn_pesagemClick() {
    if (DBEdit13->canFocus()) DBEdit13->setFocus();
    TF_PesquisaGlobal5 pesquisa(this);
    pesquisa.Valores = {{"CODIGO_EMPRESA", campo("CODIGO_EMPRESA").value()}};
    Value v = pesquisa.Open("SELECT /*PRG #7918*/ P.PLACA \"Placa\", P.UF_PLACA \"UF\", P.ID_PESAGEM \"Pesagem\","
                            " P.DATA_TARA \"Data Pesagem Tara\", P.OBSERVACAO \"Observação\""
                            "  FROM KALDO_PEC.PESAGEM P"
                            "  JOIN KALDO_PEC.CATEGORIA_PESAGEM C ON C.ID_CATEGORIA_PESAGEM = P.ID_CATEGORIA_PESAGEM"
                            " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND NVL(P.TARA, 0) > 0 AND NVL(P.CANCELADO, 0) = 0"
                            // the last seven days and today, today's weighings created after midnight too
                            "   AND P.DATA_CRIACAO >= TRUNC(SYSDATE) - 7 AND P.DATA_CRIACAO < TRUNC(SYSDATE) + 1"
                            " ORDER BY P.ID_PESAGEM DESC",
                            3, 1, 3, pgWordSearch, "");
    // Closing the search without a choice leaves the load list untouched: Altera() is called only
    // once there is something to write.
    if (v.isNull()) return;
    Altera();
    campo("ID_PESAGEM").setValue(v);
    DBEdit13Exit();
}

// Ties plate and state to the weighing. Without a weighing both can be typed; with a valid one
// they are copied from it and locked, each only if the weighing supplied a value.
void TF_Faturamento_Detalhe_Romaneio::DBEdit13Exit() {
    if (campo("ID_PESAGEM").isNull()) {
        DBEdit1->setEnabled(true);
        cmbUF->setEnabled(true);
        return;
    }
    std::string mensagens;
    std::string problema = U_KALDO::ValidaPesagem(mensagens, campo("SEQUENCIAL_ROMANEIO").asInteger(),
                                                  campo("ID_PESAGEM").asInteger());
    // Leaves with a plain return and not with an abort, so the caller goes on; plate, state and
    // their locks stay as they were before.
    if (!problema.empty()) {
        ui::messageDlg(problema, MsgType::Warning, ui::Buttons_OK);
        if (DBEdit13->canFocus()) DBEdit13->setFocus();
        return;
    }
    Value placa = U_KALDO::RetornaCampo("KALDO_PEC.pesagem", "placa", "id_pesagem", "nvl(cancelado,0)  = 0",
                                        campo("ID_PESAGEM").value());
    Altera();
    // Written before the check for an empty plate, so a weighing that gives none doesn't leave the
    // plate of an earlier weighing in the load list.
    campo("PLACA_VEICULO").setValue(placa);
    if (data::valueAsString(placa).empty())
        recusa("Id da Pesagem não localizado! Verifique as Pesagens efetuadas no Balanção!", MsgType::Warning);
    Value uf = U_KALDO::RetornaCampo("KALDO_PEC.pesagem", "uf_placa", "id_pesagem", "nvl(cancelado,0)  = 0",
                                     campo("ID_PESAGEM").value());
    campo("UF_PLACA").setValue(uf);
    // A weighing with a plate but no state locks the plate and leaves the state open, so that the
    // user can complete it.
    DBEdit1->setEnabled(campo("PLACA_VEICULO").isNull());
    cmbUF->setEnabled(campo("UF_PLACA").isNull());
}

// Copies the net weight of the load list's weighing into the current order item and recalculates
// its gross weight. Without an open, filled item list it does nothing, as there is no item to
// receive the weight.
void TF_Faturamento_Detalhe_Romaneio::ObtemPesoPesagem() {
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return;
    // Ends with an Abort, so the code after each of the two checks can count on having a weighing
    // and a weight.
    auto focaPesagem = [this] {
        if (DBEdit13->canFocus()) DBEdit13->setFocus();
        throw rtl::Abort();
    };
    if (campo("ID_PESAGEM").isNull()) {
        ui::messageDlg("Atenção: É necessário informar uma pesagem para poder obter o peso correspondente. Por favor "
                       "verifique!",
                       MsgType::Error, ui::Buttons_OK);
        focaPesagem();
    }
    Value peso = U_KALDO::RetornaCampo("KALDO_PEC.PESAGEM", "PESO_LIQUIDO", "ID_PESAGEM", "", campo("ID_PESAGEM").value());
    if (peso.isNull()) {
        ui::messageDlg("Atenção: A Pesagem informada não foi localizada. Por favor verifique!", MsgType::Error,
                       ui::Buttons_OK);
        focaPesagem();
    }
    // An item already being edited is not put into edit mode again, and the user's other changes
    // to it stay in the same edit.
    if (!editando(*Q_Item_Pedido)) Q_Item_Pedido->edit();
    Q_Item_Pedido->fieldByName("QUANTIDADE_PESO").setValue(peso);
    // Must follow the new net weight, since the gross weight still belongs to the old one.
    CalculaPesoBrutoItem();
}

// The page without reader -------------------------------------------------------------------

void TF_Faturamento_Detalhe_Romaneio::AbreItensSemLeitor() {
    if (PageControl1->activePage() != TabPedidoSemLeitorLustav) return;
    for (auto* q : {Q_ItensSemLeitorLustav, Q_TotalItensLustav}) {
        q->close();
        q->paramByName("sequencial_romaneio").setValue(seq());
        q->open();
    }
    auto& q = *Q_ItensSemLeitorLustav;
    // More than a matter of flicker: Q_ItensSemLeitorLustavAfterPost looks at controlsDisabled()
    // and skips its reload. Without this line the first post would close and reopen the query in
    // the middle of the loop.
    q.disableControls();
    try {
        for (q.first(); !q.eof(); q.next()) {
            // An item whose dispatched quantity is zero or less is refused by the before-post
            // handler, which ends the loop there; the items before it have already been written.
            q.edit();
            q.post();
        }
    } catch (...) {
        // Needed on the failing path as well, otherwise the grid would stay frozen and later posts
        // would go on skipping the reload.
        q.enableControls();
        throw;
    }
    q.enableControls();
    Q_TotalItensLustav->first();
}

void TF_Faturamento_Detalhe_Romaneio::Q_ItensSemLeitorLustavBeforePost() {
    auto& q = *Q_ItensSemLeitorLustav;
    q.fieldByName("PESO_EXPEDIDO").setValue(q.fieldValue("PESO_BRUTO"));
    double quantidade = q.fieldByName("QUANTIDADE_EXPEDIDA").asFloat();
    if (quantidade <= 0)
        recusa("Atenção! Quantidade não pode ser menor ou igual a zero. Por favor, verifique!", MsgType::Warning);
    // Packaging weight is asked for again with the quantity just entered, because PESO_EMBALAGEM
    // in the row was worked out with the quantity at the time of reading.
    double embalagem = data::valueAsFloat(valor(
        {"/*PRG#4407*/ SELECT NVL(:quantidade * emb.peso, 0) FROM KALDO_VEN.ITEM_PEDIDO ip",
         "  JOIN KALDO_VEN.PRODUTO pr ON pr.sequencial_produto = ip.sequencial_produto",
         "  LEFT JOIN KALDO_VEN.EMBALAGEM emb ON emb.id_embalagem = pr.id_embalagem",
         " WHERE ip.sequencial_item_pedido = :sequencial_item_pedido"},
        {{"quantidade", Value(quantidade)}, {"sequencial_item_pedido", q.fieldValue("SEQUENCIAL_ITEM_PEDIDO")}}));
    double peso = q.fieldByName("PESO_BRUTO").asFloat();
    // The gross weight is what counts as entered, and the net is derived: 10 pieces with packaging
    // of 0.5 and a gross of 105 give 105 - 5 = 100. With a gross of 0 both weights take the
    // quantity, here 10. The quantity to bill follows the dispatched one.
    executa({"/*PRG#4407*/ UPDATE KALDO_VEN.ITEM_PEDIDO SET quantidade_peso = :peso_liquido,",
             "  quantidade_expedido = :quantidade, quantidade_faturar = :quantidade, quantidade_peso_bruto = :peso_bruto",
             " WHERE sequencial_item_pedido = :sequencial_item_pedido"},
            {{"peso_liquido", Value(peso == 0 ? quantidade : peso - embalagem)},
             {"quantidade", Value(quantidade)},
             {"peso_bruto", Value(peso == 0 ? quantidade : peso)},
             {"sequencial_item_pedido", q.fieldValue("SEQUENCIAL_ITEM_PEDIDO")}});
    Q_TotalItensLustav->close();
    Q_TotalItensLustav->paramByName("sequencial_romaneio").setValue(seq());
    Q_TotalItensLustav->open();
}

void TF_Faturamento_Detalhe_Romaneio::Q_ItensSemLeitorLustavAfterPost() {
    auto& q = *Q_ItensSemLeitorLustav;
    Value pedido = q.fieldValue("SEQUENCIAL_PEDIDO");
    auto& v = *Q_VerificaItensSemLeitorLustav;
    v.close();
    v.paramByName("sequencial_romaneio").setValue(seq());
    v.paramByName("sequencial_pedido").setFloat(data::valueAsFloat(pedido));
    v.open();
    // The order counts as dispatched once the dispatched count reaches the total: 3 of 4 gives
    // false, 4 of 4 true.
    bool todos = v.fieldByName("TOTAL_EXPEDIDO").asInteger() >= v.fieldByName("TOTAL").asInteger();
    Q_Pedido->close();
    Q_Pedido->paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    Q_Pedido->open();
    if (!Q_Pedido->isEmpty()) {
        Q_Pedido->edit();
        // Written in both directions, so an order marked earlier loses its mark when an item is
        // open again.
        Q_Pedido->fieldByName("EXPEDIDO").setInteger(todos ? 1 : 0);
        Q_Pedido->post();
        // Q_Pedido has cached updates: post only fills the cache, applyUpdates sends the UPDATE of
        // Upd_Pedido, and commitUpdates then empties the cache. The database commit comes last and
        // only if a transaction is open.
        Q_Pedido->applyUpdates();
        Q_Pedido->commitUpdates();
        data::Database& db = Q_Pedido->database();
        if (db.inTransaction()) db.commit();
    }
    // Reloads after a single edit by the user; during the pass of AbreItensSemLeitor the controls
    // are disabled and the loop keeps its position.
    if (!q.controlsDisabled()) AtualizaItensSemLeitor();
}

// Reads the items again so that packaging and gross weight, which the SELECT computes, follow the
// stored values. The key is taken before the close, because reopening starts at the first row and
// the user would lose the place in the list.
void TF_Faturamento_Detalhe_Romaneio::AtualizaItensSemLeitor() {
    auto& q = *Q_ItensSemLeitorLustav;
    Value item = q.fieldValue("SEQUENCIAL_ITEM_PEDIDO");
    q.close();
    q.paramByName("sequencial_romaneio").setValue(seq());
    q.open();
    q.locate("SEQUENCIAL_ITEM_PEDIDO", item);
}
