// Demo rows for the route-planning window (after seedDemo): the company's planner
// (Pathfind), the clients' addresses, closed orders waiting for the planner, a second
// vehicle, and families and groups of the products.
#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"

namespace standin {

// Prepares the data for route planning on top of rows that already exist: it updates clients 201
// to 203, products 301 to 303 and vehicle 1, and adds a second vehicle and six orders. Order 20101
// marks the set as present. A later call then only stores the export folder again and returns
// false; true means the full set was written and committed. An error rolls back and is thrown on.
bool seedDemoRoteirizacao(data::Connection& c, const std::string& pastaExportacao) {
    // The result is dereferenced unchecked, so the connection has to have a session. Statements go
    // through s, while the transaction is controlled through c.
    sqlite::Session& s = *standin::sessionOf(c);
    // Bound as :p in both branches, so backslashes or quotes in the path need no escaping.
    const data::Value pasta(pastaExportacao);
    // The folder may differ from one start to the next, so it is refreshed even when the demo rows
    // are already there.
    if (!select(s, "SELECT 1 FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 20101").rows.empty()) {
        exec(s, "UPDATE KALDO_VEN.PARAMETROS SET CAMINHO_GRAVACAO_ARQUIVO_EXP = :p WHERE CODIGO_EMPRESA = 1",
             {{"p", pasta}});
        // This branch never reaches startTransaction or the commit at the end, so it has to commit
        // its own update.
        c.commit();
        return false;
    }
    c.startTransaction();
    try {
        // Sets the planner options outright for company 1; only FRETE_PADRAO keeps a value it
        // already has.
        exec(s,
             "UPDATE KALDO_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 3, CAMINHO_GRAVACAO_ARQUIVO_EXP = :p, "
             "ROTEIRIZAR_PEDIDOS = 'A', ROTEIRIZAR_PEDIDOS_FILTRO = 'E', ROTEIRIZACAO_CROSSDOCKING = 1, "
             "FRETE_PADRAO = NVL(FRETE_PADRAO, '0') WHERE CODIGO_EMPRESA = 1",
             {{"p", pasta}});
        // Parents come first: the registration type before the clients that use it, then family,
        // group and material before the products that take the material code. The updates match
        // nothing, without an error, when their client, product or vehicle is absent. Only client
        // 201 gets coordinates; the other two have just an address.
        const char* linhas[] = {
            "UPDATE KALDO_MAT.ESTADO SET NOME = 'São Paulo' WHERE UF = 'SP'",
            "UPDATE KALDO_MAT.ESTADO SET NOME = 'Rio Grande do Sul' WHERE UF = 'RS'",
            "UPDATE KALDO_MAT.ESTADO SET NOME = 'Minas Gerais' WHERE UF = 'MG'",
            "UPDATE KALDO_MAT.ESTADO SET NOME = 'Paraná' WHERE UF = 'PR'",
            "INSERT INTO KALDO_FIN.TIPO_CADASTRO (SEQUENCIAL_TIPO_CADASTRO, CODIGO, DESCRICAO) VALUES (1, 'VAREJ', 'Varejo')",
            "UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'Avenida Paulista', NUMERO = '1578', BAIRRO = 'Bela Vista', "
            "CIDADE = 'São Paulo', CEP = '01310-200', SITUACAO = 'A', SEQUENCIAL_REGIAO_VENDA = 1, "
            "SEQUENCIAL_TIPO_CADASTRO = 1, LATITUDE = '-23.5614', LONGITUDE = '-46.6559' WHERE CODIGO_CLIENTE = 201",
            "UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'Rua dos Andradas', NUMERO = '1001', BAIRRO = 'Centro Histórico', "
            "CIDADE = 'Porto Alegre', CEP = '90020-007', SITUACAO = 'A', SEQUENCIAL_TIPO_CADASTRO = 1 "
            "WHERE CODIGO_CLIENTE = 202",
            "UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'Rua da Bahia', NUMERO = '905', BAIRRO = 'Centro', "
            "CIDADE = 'Belo Horizonte', CEP = '30160-011', SITUACAO = 'A' WHERE CODIGO_CLIENTE = 203",
            "INSERT INTO KALDO_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (1, 'Bovinos')",
            "INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO, ATIVO) VALUES (1, 1, 'Cortes com osso', 1)",
            "INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO, ATIVO) VALUES (1, 2, 'Cortes nobres', 1)",
            "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_FAMILIA, CODIGO_GRUPO) "
            "VALUES (3001, 'Traseiro bovino', 1, 1)",
            "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_FAMILIA, CODIGO_GRUPO) "
            "VALUES (3002, 'Contrafilé', 1, 2)",
            "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_FAMILIA, CODIGO_GRUPO) "
            "VALUES (3003, 'Picanha', 1, 2)",
            "UPDATE KALDO_VEN.PRODUTO SET SITUACAO = 0, SEQUENCIAL_LINHA = 1, CODIGO_MATERIAL = 3001, "
            "QUANTIDADE_CAIXA = 1, PESO_BRUTO = 1.02 WHERE SEQUENCIAL_PRODUTO = 301",
            "UPDATE KALDO_VEN.PRODUTO SET SITUACAO = 0, SEQUENCIAL_LINHA = 2, CODIGO_MATERIAL = 3002, "
            "QUANTIDADE_CAIXA = 12, PESO_BRUTO = 1.05 WHERE SEQUENCIAL_PRODUTO = 302",
            "UPDATE KALDO_VEN.PRODUTO SET SITUACAO = 0, SEQUENCIAL_LINHA = 2, CODIGO_MATERIAL = 3003, "
            "QUANTIDADE_CAIXA = 10, PESO_BRUTO = 1.05 WHERE SEQUENCIAL_PRODUTO = 303",
            "UPDATE KALDO_FRO.EQUIPAMENTO SET UF_PLACA = 'SP', CAPACIDADE_M3 = 48 WHERE CODIGO_EQUIPAMENTO = 1",
            "INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, CAPACIDADE_CARGA, ATIVO_INATIVO, "
            "NUMERO_PLACA, UF_PLACA, CAPACIDADE_M3, CONDICAO_EQUIPAMENTO) "
            "VALUES (2, 'Caminhão Mercedes Atego baú frigorífico', 9000, 'A', 'GRL4C33', 'SP', 30, 'P')",
        };
        for (const char* l : linhas) exec(s, l);
        // Closed orders of yesterday, to be delivered tomorrow, none on a load list yet.
        struct Pedido {
            // seq is the key of the order, its visible number and the key of its single item.
            int seq, cliente, produto;
            double quantidade, valor;
        } pedidos[] = {{20101, 201, 302, 240, 58.9}, {20102, 201, 303, 120, 79.5}, {20103, 202, 301, 850, 21.4},
                       {20104, 202, 302, 96, 58.9},  {20105, 203, 303, 60, 79.5},  {20106, 203, 301, 430, 21.4}};
        // Each client gets two orders and each product appears in two, with the same unit price
        // both times, for example 58.9 for product 302.
        for (const Pedido& p : pedidos) {
            // One set serves both inserts: the order uses :s and :c, the item :s, :p, :q and :v.
            const Binds b = {{"s", p.seq}, {"c", p.cliente}, {"p", p.produto}, {"q", p.quantidade}, {"v", p.valor}};
            exec(s,
                 "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, FECHADO, "
                 "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, DATA_EMISSAO, DATA_ENTREGA, "
                 "HORA_INICIAL, HORA_FINAL) VALUES (:s, :s, 1, 'A', 1, 1, :c, 1, TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) + 1, "
                 "8, 38)",
                 b);
            // Follows the order it belongs to. Using the order key as item key works only while an
            // order has one item: 20103 becomes item 20103 with 850 of product 301 at 21.4.
            exec(s,
                 "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                 "QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO) VALUES (:s, :s, :p, :q, :v, 'K', 0)",
                 b);
        }
        c.commit();
    } catch (...) {
        // Also restores the planner options and the folder set at the start of the block.
        c.rollback();
        throw;
    }
    return true;
}

} // namespace standin
