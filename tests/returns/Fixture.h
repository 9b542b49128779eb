#pragma once
// A fresh in-memory stand-in reached as "Data_Base", the master plant's database (another
// one in memory) behind the link MASTER, the scripted driver and helpers that write orders
// with their items and shipped boxes.
#include "tests/support/StandInTest.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/data/Links.h"
#include "platform/rtl/DateTime.h"

class Devolucao : public StandInTest {
protected:
    Devolucao() {
        data::setDatabaseLink("MASTER", std::string("file:") + sqlite3_db_filename(mestre.handle(), "main") + "?vfs=memdb");
        mem.session().setUser("EXPEDICAO", 7);
        rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 10, 31));
        exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
             "GERA_CONSISTENCIA_ENTRADA, PERMISSAO_EMPRESA) VALUES (1, 'VENDA', 1, 0)");
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (100, 'CASA DE CARNES ALFA')");
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (200, 'MERCADO BETA')");
        produto(1, "1001", "PICANHA BOVINA");
        produto(2, "2002", "ALCATRA BOVINA");
        produto(3, "3003", "TRASEIRO BOVINO");
    }
    ~Devolucao() override {
        rtl::clearNow();
        data::clearDatabaseLinks();
    }

    void produto(int seq, const char* codigo, const char* descricao, int composicao = 0) {
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, ROMANEIO_COMPOSICAO) "
             "VALUES (:s, :c, :d, :r)",
             binds({{"s", seq}, {"c", codigo}, {"d", descricao}, {"r", composicao}}));
    }
    void pedido(int seq, int cliente = 100, const char* situacao = "A") {
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SITUACAO, "
             "SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO) VALUES (:s, :s, 1, :c, :sit, 1, :em)",
             binds({{"s", seq}, {"c", cliente}, {"sit", situacao}, {"em", rtl::DateTime::encode(2024, 6, 10)}}));
    }
    void item(int seq, int pedido, int produto) {
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "QUANTIDADE, EXPEDIDO) VALUES (:s, :p, :pr, 10, 0)",
             binds({{"s", seq}, {"p", pedido}, {"pr", produto}}));
    }
    // A shipped box: batch `id` of the product under the order item.
    void caixa(int id, int item, int produto, int numero, double peso = 20.5) {
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
             "ID_LOTE, PESO, NUMERO_CAIXA, QUANTIDADE, DISTRIBUIDO, LIBERADO, ID_LOTE_VALIDADE, USUARIO_CRIACAO) "
             "VALUES (:id, :i, :p, :l, :peso, :n, 1, 0, 0, 77, 'PRODUCAO')",
             binds({{"id", id}, {"i", item}, {"p", produto}, {"l", "L" + std::to_string(id)}, {"peso", peso},
                    {"n", numero}}));
    }
    // The item each box of the orders hangs under, by box number.
    std::vector<std::vector<std::string>> caixas() {
        return linhas("SELECT L.NUMERO_CAIXA, L.SEQUENCIAL_ITEM_PEDIDO FROM KALDO_VEN.ITEM_PEDIDO_LOTE L "
                      "ORDER BY L.NUMERO_CAIXA");
    }

    // The master plant's database, which the link MASTER leads to.
    standin::MemoryDatabase mestre = standin::memoryDatabase();

};
