// Demo rows of the box transfer between two plants: the plant's open order 10301 with three
// shipped boxes of the rump (not all of it shipped yet, so no load list takes it), and the
// master plant's own database with order 20301 of the same client and product, which takes
// the box the demo moves there.
#include "database/DemoSql.h"
#include "database/StandIn.h"

namespace standin {

bool seedDemoPlantaMestre(data::Connection& c) {
    if (!existe(c, "SELECT 1 FROM KALDO_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 301")) return false;
    bool escreveu = false;
    emTransacao(c, [&] {
        if (!existe(c, "SELECT 1 FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10301")) {
            exec(c, "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, FECHADO, "
                    "DATA_EMISSAO, DATA_ENTREGA, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, EXPEDIDO) "
                    "VALUES (10301, 10301, 1, 'A', 1, TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) + 3, 1, 201, 1, 0)");
            exec(c, "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                    "QUANTIDADE, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, EXPEDIDO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) "
                    "VALUES (10301, 10301, 301, 5, 3, 61.5, 0, 'K', 21.9)");
            escreveu = true;
        }
        // the boxes the demo moved away on an earlier run come back
        for (int k = 1; k <= 3; ++k) {
            const data::Params caixa = binds({{"id", 1030100 + k}, {"n", 93000 + k}, {"peso", 19.5 + k}});
            if (existe(c, "SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE NUMERO_CAIXA = " + std::to_string(93000 + k)))
                continue;
            exec(c, "DELETE FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = :id", binds({{"id", 1030100 + k}}));
            exec(c, "INSERT INTO KALDO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
                    "ID_LOTE, PESO, NUMERO_CAIXA, QUANTIDADE, DATA_PRODUCAO, DISTRIBUIDO, LIBERADO, USUARIO_CRIACAO) "
                    "VALUES (:id, 10301, 301, 'LT' || :n, :peso, :n, 1, TRUNC(SYSDATE) - 2, 0, 1, 'EXPEDICAO')",
                 caixa);
            escreveu = true;
        }
    });
    return escreveu;
}

bool seedDemoMatriz(data::Connection& c) {
    bool escreveu = false;
    emTransacao(c, [&] {
        if (!existe(c, "SELECT 1 FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 20301")) {
            const char* linhas[] = {
                // a demo database: the demo may write into it again
                "INSERT INTO KALDO.PARAMETERS (NAME, VALUE) SELECT 'DEMO', 'Planta mestre da demonstração' FROM DUAL "
                "WHERE NOT EXISTS (SELECT 1 FROM KALDO.PARAMETERS WHERE NAME = 'DEMO')",
                "INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, UF, CIDADE) "
                "VALUES (1, 'Frigorífico Matriz S.A.', '04252011000110', 'SP', 'BARRETOS')",
                "INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, GERA_CONSISTENCIA_ENTRADA) "
                "VALUES (1, 'VENDA', 1)",
                "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA) "
                "VALUES (201, 'Mercado Central Paulista Ltda', 'Mercado Central', '45997418000153', 'SP', 'J')",
                "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
                "PESO_LIQUIDO, TIPO_CLASSIFICACAO) VALUES (301, '3001', 'Traseiro bovino com osso', 'KG', 1, 'CCO')",
                "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, FECHADO, "
                "DATA_EMISSAO, DATA_ENTREGA, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, EXPEDIDO) "
                "VALUES (20301, 20301, 1, 'A', 1, TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) + 3, 1, 201, 0)",
                "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
                "EXPEDIDO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (20301, 20301, 301, 2, 0, 'K', 21.9)",
            };
            for (const char* l : linhas) exec(c, l);
            escreveu = true;
        }
        // the boxes an earlier run moved here go back to the plant (seedDemoPlantaMestre)
        if (existe(c, "SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = 20301")) {
            exec(c, "DELETE FROM KALDO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = 20301");
            escreveu = true;
        }
    });
    return escreveu;
}

} // namespace standin
