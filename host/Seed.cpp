#include "host/Seed.h"

#include "database/StandIn.h"
#include "platform/rtl/DateTime.h"
#include "platform/sqlite/Sqlite.h"

namespace host {

namespace {

long long exec(data::Connection& c, const std::string& sql, data::Params p = {}) { return c.execute(sql, p); }

bool existe(data::Connection& c, const std::string& sql) {
    data::Params p;
    data::ResultSet rs;
    c.execute(sql, p, &rs);
    return !rs.rows.empty();
}

void procedimento(sqlite::Session& s, const std::string& nome, sqlite::RoutineBody corpo) {
    sqlite::Routine r;
    r.name = nome;
    r.isFunction = false;
    r.body = std::move(corpo);
    s.addRoutine(std::move(r));
}

// Runs a DDL statement; an object or column that is there already is kept.
void ddl(data::Connection& c, const std::string& sql) {
    try {
        exec(c, sql);
    } catch (const data::DatabaseError& e) {
        std::string m = e.what();
        if (e.code() != "ORA-00955" && e.code() != "ORA-01430" && m.find("duplicate column") == std::string::npos)
            throw;
    }
}

// Columns that demo databases created by older versions lack.
const char* const kColunasNovas[] = {
    "ALTER TABLE KALDO_VEN.PEDIDO ADD DATA_IMPRESSAO_NOTA DATE",
    "ALTER TABLE KALDO_VEN.PARAMETROS ADD IMPRIME_FRETE_NOTA NUMBER(1)",
    "ALTER TABLE KALDO_VEN.PARAMETROS ADD CONTROLA_NUMERACAO_NOTA NUMBER(1)",
    "ALTER TABLE KALDO_VEN.PARAMETROS ADD PERCENTUAL_BASE NUMBER(7,4)",
    "ALTER TABLE KALDO_FIS.EMPRESA ADD UF VARCHAR2(2)",
    "ALTER TABLE KALDO_MAT.NOTA_SAIDA ADD ID_PROPRIEDADE_RURAL NUMBER(10)",
    "ALTER TABLE KALDO.CONFIG_KALDO ADD IMPRESSAO_VENCIMENTO_FAT VARCHAR2(1)",
};

// The print sources over the demo tables: the header of each invoice from its order,
// customer and load list; its items from the order's items; the order's invoice note.
const char* const kViews[] = {
    "CREATE VIEW KALDO_MAT.IMPRESSAO_CABECALHO_NOTA AS\n"
    "SELECT N.SEQUENCIAL_NOTA_SAIDA, P.SEQUENCIAL_ROMANEIO,\n"
    "       DECODE(C.UF, 'SP', 'VENDA DE PRODUCAO DO ESTABELECIMENTO',\n"
    "              'VENDA DE PRODUCAO DO ESTABELECIMENTO FORA DO ESTADO') DESCRICAO_NATUREZA_OPERACAO,\n"
    "       DECODE(C.UF, 'SP', '5101', '6101') CODIGO_NATUREZA_OPERACAO,\n"
    "       C.RAZAO_SOCIAL NOME_CLIENTE, C.TIPO_PESSOA, C.CGC CGC_CLIENTE,\n"
    "       C.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_CLIENTE,\n"
    "       C.ENDERECO || DECODE(C.NUMERO, NULL, NULL, ', ' || C.NUMERO) ENDERECO_CLIENTE,\n"
    "       'CENTRO' BAIRRO_CLIENTE, C.CEP CEP_CLIENTE,\n"
    "       DECODE(C.UF, 'SP', 'SAO PAULO', 'MG', 'BELO HORIZONTE', 'RS', 'PORTO ALEGRE') CIDADE_CLIENTE,\n"
    "       NULL FONE_CLIENTE, C.UF UF_CLIENTE, '08:00' HORA_SAIDA, 0 VALIDA_SUFRAMA, NULL SUFRAMA,\n"
    "       NULL DATA_VALIDADE_SUFRAMA, N.TOTAL_PRODUTOS BASE_ICMS,\n"
    "       ROUND(NVL(N.TOTAL_PRODUTOS, 0) * 0.12, 2) IMPOSTO_ICMS, 0 BASE_ICMS_SUBSTITUICAO,\n"
    "       0 IMPOSTO_ICMS_SUBSTITUICAO, 0 DESPESAS_ACESSORIAS, 0 VALOR_TOTAL_IPI,\n"
    "       NULL RAZAO_SOCIAL_TRANSPORTADORA, '1' TIPO_FRETE_IMPRESSO, R.PLACA_VEICULO,\n"
    "       NULL CGC_TRANSPORTADORA, NULL ENDERECO_TRANSPORTADORA, NULL CIDADE_TRANSPORTADORA,\n"
    "       R.UF_PLACA UF_TRANSPORTADORA, NULL INSCRICAO_ESTADUAL_TRANSP, P.NUMERO_PEDIDO,\n"
    "       N.SERIE SERIE_CATEGORIA, N.ESPECIE ESPECIE_CATEGORIA, '1' CATEGORIA_PEDIDO_NOTA,\n"
    "       C.RAZAO_SOCIAL NOME_ENTIDADE_CLIENTE, NULL SELO_FISCAL, NULL OBSERVACOES, NULL OBSERVACOES_CORPO,\n"
    "       NULL TIPO_PESSOA_TRANSP, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, 'RO' TIPO_TRANSPORTE,\n"
    "       NULL PEDIDO_CLIENTE, 0 VALOR_ICMS_FRETE, NULL REPRESENTANTE_FANTASIA, P.OBSERVACAO_NOTA\n"
    "  FROM KALDO_MAT.NOTA_SAIDA N\n"
    "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO\n"
    "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
    "  LEFT JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
    "CREATE VIEW KALDO_MAT.IMPRESSAO_ITEM_NOTA AS\n"
    "SELECT N.SEQUENCIAL_NOTA_SAIDA, I.SEQUENCIAL_ITEM_PEDIDO ORDEM, TO_NUMBER(PR.CODIGO_PRODUTO) CODIGO_PRODUTO,\n"
    "       PR.SEQUENCIAL_PRODUTO, 1 TIPO_FRETE, PR.DESCRICAO, I.QUANTIDADE_PESO PESO_LIQUIDO,\n"
    "       '000' CODIGO_SITUACAO_TRIBUTARIA, PR.CODIGO_UNIDADE_MEDIDA, I.QUANTIDADE, I.VALOR_UNITARIO,\n"
    "       ROUND(I.QUANTIDADE_PESO * I.VALOR_UNITARIO, 2) TOTAL_ITEM, 12 ALIQUOTA_ICMS,\n"
    "       '02013000' CODIGO_CLASSIFICACAO, NULL OBSERVACAO_CORPO, 0 DESCONTO_SUFRAMA,\n"
    "       NULL CODIGO_UNIDADE_MEDIDA_FATURAM\n"
    "  FROM KALDO_MAT.NOTA_SAIDA N\n"
    "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO\n"
    "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
    "CREATE VIEW KALDO_MAT.IMPRESSAO_OBSERVACAO_NOTA AS\n"
    "SELECT N.SEQUENCIAL_NOTA_SAIDA, 1 ORDEM, P.OBSERVACAO_NOTA OBSERVACAO\n"
    "  FROM KALDO_MAT.NOTA_SAIDA N JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO\n"
    " WHERE P.OBSERVACAO_NOTA IS NOT NULL",
    "CREATE VIEW KALDO_MAT.IMPRESSAO_FRETE_NOTA AS\n"
    "SELECT SEQUENCIAL_NOTA_SAIDA, 1 TIPO_FRETE, NVL(FRETE, 0) FRETE, 12 ALIQUOTA_ICMS FROM KALDO_MAT.NOTA_SAIDA",
    "CREATE VIEW KALDO_MAT.IMPRESSAO_EMPRESA_NOTA AS\n"
    "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, NULL SIF FROM KALDO_FIS.EMPRESA",
};

} // namespace

void completaStandIn(data::Connection& c) {
    ddl(c, "CREATE TABLE KALDO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA NUMBER(5), DATA DATE, "
           "CHAVE VARCHAR2(100), ESPECIE VARCHAR2(10), DOCUMENTO VARCHAR2(30), DESCRICAO_ERRO VARCHAR2(4000))");
    for (const char* sql : kColunasNovas) ddl(c, sql);
    for (const char* sql : kViews) ddl(c, sql);
    sqlite::Session* s = sqlite::sessionOf(c);
    if (!s) return;
    // The posting package records its inconsistencies as it posts; nothing is pending here.
    if (!s->findRoutine("KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"))
        procedimento(*s, "KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", [](sqlite::RoutineCall&) {
            return data::Value();
        });
    if (!s->findRoutine("KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"))
        procedimento(*s, "KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", [](sqlite::RoutineCall&) {
            return data::Value();
        });
}

bool semeiaDemo(data::Connection& c) {
    if (existe(c, "SELECT 1 FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")) return false;
    c.startTransaction();
    try {
        const char* linhas[] = {
            "INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE, CGC) "
            "VALUES (1, 'Frigorífico Demonstração Ltda', 'FRIG', '11222333000181')",
            "INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME, CTE_PERMITIR_FATURAR, "
            "PERMITE_FECHAMENTO_FRETE_VENDA) VALUES (1, 'DEMO', 'Usuário de Demonstração', 1, 1)",
            "INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME, CTE_PERMITIR_FATURAR, "
            "PERMITE_FECHAMENTO_FRETE_VENDA) VALUES (2, 'SUPERVISOR', 'Supervisor de Expedição', 1, 1)",
            "INSERT INTO KALDO.PARAMETERS (NAME, VALUE) VALUES ('DEMO', 'Instalação de demonstração')",
            "INSERT INTO KALDO.CONFIG_KALDO (IMPRIME_NOTA_SAIDA, IMPRIME_DUPLICATA, ATIVA_LOG_AUDITORIA) "
            "VALUES ('ex_ImpressaoNotaSaidaQuistal', 'ex_impressao_duplicata_wendal', 1)",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ATIVA, TIPO_ENTIDADE) "
            "VALUES (1, 101, 'Supermercado Boa Compra Ltda', 'Boa Compra', '45997418000153', 1, 'C')",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ATIVA, TIPO_ENTIDADE) "
            "VALUES (2, 102, 'Açougue São Jorge ME', 'São Jorge', '04252011000110', 1, 'C')",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ATIVA, TIPO_ENTIDADE) "
            "VALUES (3, 103, 'Casa de Carnes Pampa', 'Pampa', '60701190000104', 1, 'C')",
            "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA) "
            "VALUES (101, 1, 'Supermercado Boa Compra Ltda', 'Boa Compra', '45997418000153', 'SP', 'J')",
            "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA) "
            "VALUES (102, 2, 'Açougue São Jorge ME', 'São Jorge', '04252011000110', 'MG', 'J')",
            "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA) "
            "VALUES (103, 3, 'Casa de Carnes Pampa', 'Pampa', '60701190000104', 'RS', 'J')",
            "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO, PESO_BRUTO) "
            "VALUES (1, '1001', 'Traseiro bovino resfriado', 'KG', 1, 1.02)",
            "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO, PESO_BRUTO) "
            "VALUES (2, '1002', 'Dianteiro bovino resfriado', 'KG', 1, 1.02)",
            "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO, PESO_BRUTO) "
            "VALUES (3, '2001', 'Picanha embalada a vácuo', 'KG', 1, 1.01)",
            // Load lists: 1 pending, 2 closed and released, 3 billed, 4 billed and authorised.
            "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, PLACA_VEICULO, UF_PLACA, EXPEDIDO) "
            "VALUES (1, 1, TRUNC(SYSDATE), 'A', 'ABC1D23', 'SP', 1)",
            "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, PLACA_VEICULO, UF_PLACA, "
            "NUMERO_LACRE, DATA_LIBERACAO_FATURAMENTO, USUARIO_LIBERACAO_FATURAMENTO, EXPEDIDO) "
            "VALUES (2, 1, TRUNC(SYSDATE), 'A', 'DEF4G56', 'MG', '000123', SYSDATE, 'DEMO', 1)",
            "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, PLACA_VEICULO, UF_PLACA, "
            "NUMERO_LACRE, DATA_LIBERACAO_FATURAMENTO, USUARIO_LIBERACAO_FATURAMENTO, EXPEDIDO) "
            "VALUES (3, 1, TRUNC(SYSDATE) - 1, 'F', 'HIJ7K89', 'RS', '000124', SYSDATE - 1, 'DEMO', 1)",
            "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, PLACA_VEICULO, UF_PLACA, "
            "NUMERO_LACRE, DATA_LIBERACAO_FATURAMENTO, USUARIO_LIBERACAO_FATURAMENTO, EXPEDIDO) "
            "VALUES (4, 1, TRUNC(SYSDATE) - 2, 'F', 'LMN0P12', 'SP', '000125', SYSDATE - 2, 'DEMO', 1)",
            "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
            "DATA_EMISSAO, DATA_ENTREGA, CODIGO_CLIENTE, EXPEDIDO) VALUES (1, 5001, 1, 1, 'A', TRUNC(SYSDATE), TRUNC(SYSDATE) + 1, 101, 1)",
            "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
            "DATA_EMISSAO, DATA_ENTREGA, CODIGO_CLIENTE, EXPEDIDO) VALUES (2, 5002, 1, 2, 'A', TRUNC(SYSDATE), TRUNC(SYSDATE) + 1, 102, 1)",
            "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
            "DATA_EMISSAO, DATA_ENTREGA, DATA_FATURAMENTO, CODIGO_CLIENTE, EXPEDIDO) "
            "VALUES (3, 5003, 1, 3, 'F', TRUNC(SYSDATE) - 1, TRUNC(SYSDATE), TRUNC(SYSDATE) - 1, 103, 1)",
            "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
            "DATA_EMISSAO, DATA_ENTREGA, DATA_FATURAMENTO, CODIGO_CLIENTE, EXPEDIDO) "
            "VALUES (4, 5004, 1, 4, 'F', TRUNC(SYSDATE) - 2, TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) - 2, 101, 1)",
            "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, DATA_EMISSAO, "
            "DATA_ENTREGA, CODIGO_CLIENTE, EXPEDIDO) VALUES (5, 5005, 1, 'A', TRUNC(SYSDATE), TRUNC(SYSDATE) + 2, 102, 0)",
        };
        for (const char* sql : linhas) exec(c, sql);
        int item = 0;
        for (int pedido = 1; pedido <= 5; ++pedido)
            for (int produto = 1; produto <= 3; ++produto) {
                data::Params p;
                p["i"].value = data::Value(++item);
                p["p"].value = data::Value(pedido);
                p["prod"].value = data::Value(produto);
                p["q"].value = data::Value(100.0 * produto + 10 * pedido);
                p["v"].value = data::Value(produto == 3 ? 59.9 : 21.5 + produto);
                c.execute("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                          "QUANTIDADE, QUANTIDADE_ORIGINAL, QUANTIDADE_FATURAR, QUANTIDADE_PESO, TIPO_UNIDADE_MEDIDA, "
                          "VALOR_UNITARIO, EXPEDIDO) VALUES (:i, :p, :prod, :q, :q, :q, :q, 'KG', :v, 1)",
                          p);
            }
        exec(c, "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
                "ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, VALOR_TOTAL) VALUES (1, 1201, 3, 1, 'NFE', '1', "
                "TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) - 1, 18540.5)");
        exec(c, "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
                "ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, VALOR_TOTAL) VALUES (2, 1202, 4, 1, 'NFE', '1', "
                "TRUNC(SYSDATE) - 2, TRUNC(SYSDATE) - 2, 17320.0)");
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
    return true;
}

void semeiaNotaDemo(data::Connection& c) {
    if (!existe(c, "SELECT 1 FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1")) return;
    if (existe(c, "SELECT 1 FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 1")) return;
    c.startTransaction();
    try {
        const char* linhas[] = {
            "UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'RUA AUGUSTA', NUMERO = '1500', CEP = '01304-001', "
            "INSCRICAO_ESTADUAL = '110.042.490.114' WHERE CODIGO_CLIENTE = 101 AND ENDERECO IS NULL",
            "UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'AV. AFONSO PENA', NUMERO = '2100', CEP = '30130-007', "
            "INSCRICAO_ESTADUAL = '062.307.904.0081' WHERE CODIGO_CLIENTE = 102 AND ENDERECO IS NULL",
            "UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'AV. ASSIS BRASIL', NUMERO = '3200', CEP = '91010-000', "
            "INSCRICAO_ESTADUAL = '096/1234567' WHERE CODIGO_CLIENTE = 103 AND ENDERECO IS NULL",
            "UPDATE KALDO_VEN.PEDIDO SET OBSERVACAO_NOTA = 'PRODUTO SOB INSPECAO SANITARIA. CONSERVAR RESFRIADO "
            "ENTRE 0 E 4 GRAUS.' WHERE SEQUENCIAL_PEDIDO = (SELECT SEQUENCIAL_PEDIDO FROM KALDO_MAT.NOTA_SAIDA "
            "WHERE SEQUENCIAL_NOTA_SAIDA = 1) AND OBSERVACAO_NOTA IS NULL",
            // The invoice's values are those of its order's items.
            "UPDATE KALDO_MAT.NOTA_SAIDA SET "
            "TOTAL_PRODUTOS = (SELECT SUM(ROUND(I.QUANTIDADE_PESO * I.VALOR_UNITARIO, 2)) FROM KALDO_VEN.ITEM_PEDIDO I "
            "WHERE I.SEQUENCIAL_PEDIDO = KALDO_MAT.NOTA_SAIDA.SEQUENCIAL_PEDIDO), "
            "PESO_LIQUIDO = (SELECT SUM(I.QUANTIDADE_PESO) FROM KALDO_VEN.ITEM_PEDIDO I "
            "WHERE I.SEQUENCIAL_PEDIDO = KALDO_MAT.NOTA_SAIDA.SEQUENCIAL_PEDIDO), "
            "CODIGO_CLIENTE = (SELECT P.CODIGO_CLIENTE FROM KALDO_VEN.PEDIDO P "
            "WHERE P.SEQUENCIAL_PEDIDO = KALDO_MAT.NOTA_SAIDA.SEQUENCIAL_PEDIDO), "
            "QUANTIDADE_VOLUMES = 42, ESPECIE_VOLUMES = 'CAIXAS', MARCA = 'DEMONSTRACAO', FRETE = 0 "
            "WHERE SEQUENCIAL_NOTA_SAIDA = 1",
            "UPDATE KALDO_MAT.NOTA_SAIDA SET VALOR_TOTAL = TOTAL_PRODUTOS, PESO_BRUTO = ROUND(PESO_LIQUIDO * 1.02, 2) "
            "WHERE SEQUENCIAL_NOTA_SAIDA = 1",
        };
        for (const char* sql : linhas) exec(c, sql);
        if (!existe(c, "SELECT 1 FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1"))
            exec(c, "INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA) VALUES (1, 1200)");
        if (!existe(c, "SELECT 1 FROM KALDO_VEN.CONTA_CORRENTE_ENTIDADE WHERE SEQUENCIAL_NOTA_SAIDA = 1"))
            exec(c, "INSERT INTO KALDO_VEN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, SEQUENCIAL_NOTA_SAIDA) "
                    "SELECT NVL(MAX(ID_CONTA_CORRENTE_ENTIDADE), 0) + 1, 1 FROM KALDO_VEN.CONTA_CORRENTE_ENTIDADE");
        // Two titles of half the value each, at 30 and 60 days, with provisional numbers.
        for (int parcela = 1; parcela <= 2; ++parcela) {
            data::Params p;
            p["n"].value = data::Value("PROV-" + std::to_string(parcela));
            p["d"].value = data::Value(30 * parcela);
            exec(c, "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, VALOR) "
                    "SELECT (SELECT NVL(MAX(SEQUENCIAL_TITULO_RECEBER), 0) + 1 FROM KALDO_FIN.TITULO_RECEBER), :n, "
                    "TRUNC(SYSDATE) + :d, ROUND(VALOR_TOTAL / 2, 2) FROM KALDO_MAT.NOTA_SAIDA "
                    "WHERE SEQUENCIAL_NOTA_SAIDA = 1",
                 p);
            exec(c, "INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA, "
                    "SEQUENCIAL_TITULO_RECEBER, TITULO_ADIANTAMENTO) "
                    "SELECT N.SEQUENCIAL_PEDIDO, 1, (SELECT MAX(SEQUENCIAL_TITULO_RECEBER) FROM KALDO_FIN.TITULO_RECEBER), 0 "
                    "FROM KALDO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_NOTA_SAIDA = 1");
        }
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
}

void escreveHandOff(data::Connection& c, const HandOff& h) {
    const std::pair<std::string, std::string> linhas[] = {
        {"LANGUAGE", std::to_string(h.language)},
        {"DEFAULT COMPANY", std::to_string(h.defaultCompany)},
        {"SERVER NAME", h.serverName},
        {"USER NAME", h.userName},
    };
    int ordem = 0;
    for (const auto& [nome, valor] : linhas) {
        data::Params p;
        p["n"].value = data::Value("*BDE*" + nome);
        p["c"].value = data::Value(valor);
        p["o"].value = data::Value(++ordem);
        c.execute("INSERT INTO KALDO.KALDO_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:n, :c, :o)", p);
    }
}

} // namespace host
