// Demo rows for the e-document console: the company's NF-e parameters and fiscal data,
// the clients' addresses, a billed load list whose NF-e wait to be sent, and the freight
// CT-e of an authorised load list's trip, closed and waiting to be sent.
#include "database/Rotina.h"
#include "database/StandIn.h"
#include "database/DemoSql.h"

namespace standin {

namespace {

// Load list 1005 (its NF-e authorised) travels on trip 9005: the plant carries the goods
// itself and issues CT-e 51 for the freight of the list's invoice.
void cteDaViagem(data::Connection& c) {
    // Runs inside the transaction of seedDemoEDoc and neither commits nor rolls back; an error
    // passes up to the handler there. Entity 1030 is the plant, used below as issuer and sender of
    // the CT-e, and 1031 is the recipient. Only the plant gets an RNTRC, and the CT-e repeats the
    // same number.
    exec(c, "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ATIVA, TIPO_ENTIDADE, "
            "UF, ENDERECO, NUMERO, BAIRRO, CIDADE, CEP, FONE, RG_INSCRICAO, CODIGO_MUNICIPIO, EMAIL, CONTRIBUINTE_ICMS, "
            "CRT, RNTRC) VALUES "
            "(1030, 1030, 'Frigorífico Demonstração Ltda', 'Frigorífico Demo', '11222333000181', 1, 'J', 'SP', "
            "'Rua do Abate', '100', 'Distrito Industrial', 'São Paulo', '01001000', '1133334444', '110042490114', "
            "'3550308', 'fiscal@frigorificodemo.com.br', 1, 3, '00012345'), "
            "(1031, 1031, 'Mercado Central Paulista Ltda', 'Mercado Central', '45997418000153', 1, 'J', 'SP', "
            "'Avenida Paulista', '900', 'Bela Vista', 'São Paulo', '01310100', '1132223333', '111222333444', '3550308', "
            "'fiscal@mercadocentral.com.br', 1, 3, NULL)");
    // Both addresses hang on the entities just inserted, so the order of the two statements
    // matters.
    exec(c, "INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
            "VALUES (9030, 1030, 'FA', 'fiscal@frigorificodemo.com.br'), (9031, 1031, 'FA', 'fiscal@mercadocentral.com.br')");
    // Category 1 is what the CT-e row names in ID_CATEGORIA_CTE.
    exec(c, "INSERT INTO KALDO_FIS.CATEGORIA_CTE (ID_CATEGORIA_CTE, DESCRICAO, DOCUMENTO_MANUAL, "
            "DOCUMENTO_EMITIDO_FORA_SISTEMA) VALUES (1, 'FRETE VENDA', 0, 0)");
    exec(c, "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (9001, 'FRETE PESO LOTAÇÃO COMPLETA')");
    // The freight component is a material in this schema: component 1 points to material 9001, and
    // the CT-e's value row then points to component 1. Insert the three in that order.
    exec(c, "INSERT INTO KALDO_FIS.CTE_COMPONENTE_TRANSPORTE (ID_CTE_COMPONENTE_TRANSPORTE, CODIGO_MATERIAL, ATIVO) "
            "VALUES (1, 9001, 1)");
    // NVL fills only the columns that are still empty, so parameters set earlier survive. The row
    // itself must exist already, which holds because seedDemoEDoc ensures it before calling this
    // function.
    exec(c, "UPDATE KALDO_NFE.PARAMETROS SET VERSAO_CTE_MODAL = NVL(VERSAO_CTE_MODAL, '3.00'), "
            "CNPJ_RESP_TECNICO = NVL(CNPJ_RESP_TECNICO, '99888777000100'), "
            "NOME_RESP_TECNICO = NVL(NOME_RESP_TECNICO, 'Suporte Fiscal'), "
            "EMAIL_RESP_TECNICO = NVL(EMAIL_RESP_TECNICO, 'suporte@brenvo.com.br'), "
            "FONE_RESP_TECNICO = NVL(FONE_RESP_TECNICO, '1140040000') WHERE CODIGO_EMPRESA = 1");
    // One date is used for both access keys, so the NF-e and the CT-e cannot fall into different
    // months if the seeding runs over midnight.
    rtl::DateTime hoje = rtl::date();
    // The key is built from the same data the invoice carries: state, date, issuer's CNPJ, model
    // 55, series 1, number 11051 and id 10051.
    std::string nfe = chaveAcesso("SP", hoje, "11222333000181", "55", "1", "11051", 1, "10051");
    // These values are used twice: for the invoice here, and for the CTE_DOCUMENTO row that names
    // the carried invoice by its key.
    data::Params pn;
    pn["chave"].value = nfe;
    // An existing key or exit date of the invoice is kept; only empty columns are filled.
    exec(c, "UPDATE KALDO_NFE.NOTA_FISCAL SET CHAVE_ACESSO = NVL(CHAVE_ACESSO, :chave), "
            "DATA_SAIDA_ENTRADA = NVL(DATA_SAIDA_ENTRADA, TRUNC(SYSDATE)) WHERE ID_NOTA_FISCAL = 10051",
         pn);
    data::Params p;
    // Model 57, series 1, number 51 and id 9051 have to match the columns of the CT-e row below,
    // since the key repeats them.
    p["chave"].value = chaveAcesso("SP", hoje, "11222333000181", "57", "1", "51", 1, "9051");
    // The trip goes in before the CT-e, which refers to it by id 9005.
    exec(c, "INSERT INTO KALDO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, EMITENTE_ID_ENTIDADE, CODIGO_VEICULO, CODIGO_EMPRESA) "
            "VALUES (9005, 1030, 1, 1)");
    // The amounts belong together: a service of 850, received in full, with 12 percent ICMS on 850
    // giving 102. FECHADO is 1 and the trip is 9005. Start and end are the same municipality, so
    // both groups of columns carry the same code and name.
    exec(c, "INSERT INTO KALDO_FIS.CTE (ID_CTE, SITUACAO, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, ESPECIE, "
            "ID_CATEGORIA_CTE, EMITENTE_ID_ENTIDADE, REMETENTE_ID_ENTIDADE, DESTINATARIO_ID_ENTIDADE, TOMADOR_PAPEL, "
            "CHAVE_ACESSO, FORMA_EMISSAO, DATA_EMISSAO, TIPO_CTE, CFOP, NATUREZA_OPERACAO, MODAL, TIPO_SERVICO, "
            "MUNICIPIO_INICIO_CODIGO, MUNICIPIO_INICIO_NOME, MUNICIPIO_INICIO_UF, MUNICIPIO_FIM_CODIGO, MUNICIPIO_FIM_NOME, "
            "MUNICIPIO_FIM_UF, RETIRA, VALOR_PREST_SERVICO_TOTAL, VALOR_RECEBER, CST_ICMS, BASE_ICMS, ALIQUOTA_ICMS, "
            "VALOR_ICMS, VALOR_TOTAL_CARGA, PRODUTO_PREDOMINANTE, RNTRC, FECHADO, FUSO_HORARIO, ID_CTE_VIAGEM, "
            "OBSERVACOES_GERAIS, USUARIO_CRIACAO) VALUES (9051, 'D', 1, 51, '1', 'CTE', 1, 1030, 1030, 1031, 0, :chave, 1, "
            "SYSDATE, 0, '5353', 'PRESTAÇÃO DE SERVIÇO DE TRANSPORTE', '01', 0, '3550308', 'São Paulo', 'SP', '3550308', "
            "'São Paulo', 'SP', 1, 850, 850, '00', 850, 12, 102, 12450, 'CARNE BOVINA RESFRIADA', '00012345', 1, '-03:00', "
            "9005, 'Entrega pela doca 2', 'DEMO')",
         p);
    // The carried NF-e is named by model and key, not by its id; the link by id is made in
    // CTE_VIAGEM_PEDIDO.
    exec(c, "INSERT INTO KALDO_FIS.CTE_DOCUMENTO (ID_CTE_DOCUMENTO, ID_CTE, MODELO, CHAVE_ACESSO) "
            "VALUES (9051, 9051, '55', :chave)",
         pn);
    // The single component carries the whole 850, so the components add up to the service total of
    // the CT-e.
    exec(c, "INSERT INTO KALDO_FIS.CTE_SERVICO_COMPONENTE (ID_CTE_SERVICO_COMPONENTE, ID_CTE, "
            "ID_CTE_COMPONENTE_TRANSPORTE, VALOR) VALUES (9051, 9051, 1, 850)");
    exec(c, "INSERT INTO KALDO_FIS.CTE_CARGA (ID_CTE_CARGA, ID_CTE, CODIGO_UNIDADE, TIPO_MEDIDA, QUANTIDADE) "
            "VALUES (9051, 9051, '01', 'KG', 520)");
    // VALOR_CARGA repeats the 12450 that the CT-e gives as VALOR_TOTAL_CARGA; change both
    // together.
    exec(c, "INSERT INTO KALDO_FIS.CTE_SEGURO (ID_CTE_SEGURO, ID_CTE, RESPONSAVEL_SEGURO, NOME_SEGURADORA, NUMERO_APOLICE, "
            "VALOR_CARGA) VALUES (9051, 9051, 4, 'Seguradora Alfa', 'AP-778', 12450)");
    // CODIGO_INTERNO 1 is the vehicle code that trip 9005 names. The plate is also the one written
    // on load list 1009.
    exec(c, "INSERT INTO KALDO_FIS.CTE_VEICULO (ID_CTE_VEICULO, ID_CTE, PLACA, CAPACIDADE_KG, UF, CODIGO_INTERNO, RENAVAM, "
            "TARA, TIPO_PROPRIEDADE_VEICULO, TIPO_RODADO, TIPO_CARROCERIA) VALUES (9051, 9051, 'FRZ2A19', '14000', 'SP', 1, "
            "'12345678', 9000, 'P', '03', '02')");
    exec(c, "INSERT INTO KALDO_FIS.CTE_MOTORISTA (ID_CTE_MOTORISTA, ID_CTE, NOME, CPF) "
            "VALUES (9051, 9051, 'JOÃO BATISTA DA SILVA', '123.456.789-09')");
    // This row joins the trip, the CT-e and the invoice, so it comes after the inserts of the
    // first two. Invoice 10051 is not created here and has to exist before.
    exec(c, "INSERT INTO KALDO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM, ID_CTE, SEQUENCIAL_NOTA_SAIDA) "
            "VALUES (9051, 9005, 9051, 10051)");
}

} // namespace

// Returns false when load list 1009 exists, true after the commit, and throws on after a rollback.
// It builds on rows of an earlier seeding: company 1, clients 201 to 203, entities 1021 to 1023
// and NF-e 10051 are only referred to or completed here.
bool seedDemoEDoc(data::Connection& c) {
    if (existe(c, "SELECT 1 FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1009")) return false;
    c.startTransaction();
    try {
        // Each column is wrapped in NVL, so the company's own data wins and a demo value goes only
        // into a gap.
        exec(c, "UPDATE KALDO_FIS.EMPRESA SET ENDERECO = NVL(ENDERECO, 'Rua do Abate'), NUMERO = NVL(NUMERO, '100'), "
                "BAIRRO = NVL(BAIRRO, 'Distrito Industrial'), CIDADE = NVL(CIDADE, 'São Paulo'), UF = NVL(UF, 'SP'), "
                "CODIGO_MUNICIPIO = NVL(CODIGO_MUNICIPIO, '3550308'), INSCRICAO = NVL(INSCRICAO, '110042490114'), "
                "FONE = NVL(FONE, '1133334444'), TIPO_PESSOA = NVL(TIPO_PESSOA, 'J'), CRT = NVL(CRT, 3), "
                "CEP = NVL(CEP, '01001000') "
                "WHERE CODIGO_EMPRESA = 1");
        // Complete statements without parameters, run one by one. The municipality code is stored
        // twice, once as text and once as a number.
        const char* cidades[] = {
            "INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_IBGE, CODIGO_MUNICIPIO_IBGE) VALUES (9001, 'São Paulo', 'SP', '3550308', 3550308)",
            "INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_IBGE, CODIGO_MUNICIPIO_IBGE) VALUES (9002, 'Porto Alegre', 'RS', '4314902', 4314902)",
            "INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_IBGE, CODIGO_MUNICIPIO_IBGE) VALUES (9003, 'Belo Horizonte', 'MG', '3106200', 3106200)",
        };
        for (const char* s : cidades) exec(c, s);
        // The address data of one client; the client itself is only updated, not inserted.
        struct Cliente {
            int codigo;
            const char *endereco, *numero, *bairro, *cidade, *cep, *ie;
        };
        // The city names are spelled exactly like the rows of KALDO_FIN.CIDADE inserted above.
        const Cliente clientes[] = {{201, "Avenida Paulista", "900", "Bela Vista", "São Paulo", "01310100", "111222333444"},
                                    {202, "Rua da Praia", "50", "Centro Histórico", "Porto Alegre", "90010000", "0961234567"},
                                    {203, "Rua da Bahia", "1200", "Centro", "Belo Horizonte", "30160011", "0623079040081"}};
        for (const Cliente& k : clientes) {
            data::Params p;
            p["c"].value = k.codigo;
            p["e"].value = k.endereco;
            p["n"].value = k.numero;
            p["b"].value = k.bairro;
            p["ci"].value = k.cidade;
            p["cep"].value = k.cep;
            p["ie"].value = k.ie;
            // A client that does not exist is passed over without an error, because the update
            // then matches no row.
            exec(c, "UPDATE KALDO_FIN.CLIENTE SET ENDERECO = NVL(ENDERECO, :e), NUMERO = NVL(NUMERO, :n), "
                    "BAIRRO = NVL(BAIRRO, :b), CIDADE = NVL(CIDADE, :ci), CEP = NVL(CEP, :cep), "
                    "INSCRICAO_ESTADUAL = NVL(INSCRICAO_ESTADUAL, :ie) WHERE CODIGO_CLIENTE = :c",
                 p);
        }
        // The manager's address and login are completed by the host that runs it.
        if (!existe(c, "SELECT 1 FROM KALDO_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 1"))
            exec(c, "INSERT INTO KALDO_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_GRUPO, EDOC_USUARIO, "
                    "EDOC_MOTIVOS_CONTINGENCIA, EDOC_DELIMITADOR, IMPRESSORAS_EDOC, IDENTIFICACAO_AMBIENTE_NFE, VERSAO_XML, "
                    "VERSAO_PROCESSO, QTD_DIAS_NOTIFICACAO) VALUES (1, '127.0.0.1', 'MATRIZ', 'demo', "
                    "'Instabilidade na SEFAZ;Falha de conexão com a internet', '|', "
                    "'Impressora Padrão eDoc;Expedição - Laser', 2, '4.00', 'Brenvo 1.0', 50)");
        // NF-e in homologation (as the manager's parameters say): the billed-invoice window prints
        // the invoices by the plant's layout, which marks them printed
        exec(c, "UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_NFE = 1, "
                "IDENTIFICACAO_AMBIENTE_NFE = NVL(IDENTIFICACAO_AMBIENTE_NFE, 2) WHERE CODIGO_EMPRESA = 1");
        // Where the clients get their NF-e by e-mail.
        exec(c, "INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) VALUES "
                "(9001, 1021, 'FA', 'fiscal@mercadocentral.com.br'), (9002, 1022, 'FA', 'compras@churrascariagaucha.com.br'), "
                "(9003, 1023, 'FA', 'notas@acouguebomcorte.com.br')");
        // NF-e rows of the billing demo: their company.
        exec(c, "UPDATE KALDO_NFE.NOTA_FISCAL SET CODIGO_EMPRESA = 1, TIPO_DOCUMENTO = 1, ORIGEM = 'A' "
                "WHERE CODIGO_EMPRESA IS NULL");

        // Billed today, its NF-e in typing: ready to be sent from the console.
        exec(c, "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO, "
                "PLACA_VEICULO, UF_PLACA, NUMERO_LACRE, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, CODIGO_MOTORISTA, "
                "CODIGO_MODALIDADE_FRETE, VALOR_FRETE, OBSERVACOES, EXPEDIDO, SEQUENCIAL_REGIAO_VENDA) VALUES (1009, 1, "
                "TRUNC(SYSDATE) + 12/24, TRUNC(SYSDATE), 'A', 'FRZ2A19', 'SP', 'LAC-2240', 1, 1, 501, 0, 0.12, "
                "'Faturado, NF-e em digitação', 1, 1)");
        // One order of load list 1009. The same number serves as the order, its item and its
        // outgoing invoice.
        struct Pedido {
            int seq, cliente;
            double quantidade, preco;
        };
        // At these figures the invoices come to 480 x 26.9 = 12912.00 and 352 x 31.5 = 11088.00.
        const Pedido pedidos[] = {{10091, 201, 480, 26.9}, {10092, 202, 352, 31.5}};
        for (const Pedido& pd : pedidos) {
            data::Params p;
            p["s"].value = pd.seq;
            p["c"].value = pd.cliente;
            p["q"].value = pd.quantidade;
            p["v"].value = pd.preco;
            // The remainder is taken before the additions: for order 10091 it is 1000 + 91 + 80 =
            // 1171, and for 10092 it is 1172.
            p["n"].value = 1000 + pd.seq % 1000 + 80;
            // The one set of values is shared by all the statements of this loop, each using the
            // names it needs. The order has to come first, as the item and the invoice refer to
            // it.
            exec(c, "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
                    "ORDEM_CARREGAMENTO, SITUACAO, DATA_EMISSAO, DATA_ENTREGA, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, "
                    "CODIGO_REPRESENTANTE, EXPEDIDO, REENTREGA, ID_ESPECIE_COBRANCA, CODIGO_MODALIDADE_FRETE, "
                    "DATA_FATURAMENTO) VALUES (:s, :s, 1, 1009, 1, 'F', TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) + 1, 1, :c, "
                    "1, 1, 0, 1, 0, TRUNC(SYSDATE))",
                 p);
            // Ordered, to be billed, shipped and weighed quantities are all the same :q, so the
            // order counts as shipped in full with nothing left over.
            exec(c, "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                    "QUANTIDADE, QUANTIDADE_ORIGINAL, QUANTIDADE_FATURAR, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, EXPEDIDO, "
                    "MODO_EMBARQUE, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (:s, :s, 302, :q, :q, :q, :q, :q, 1, "
                    "'B', 'K', :v)",
                 p);
            // The total is rounded to two decimals in the database, and the gross weight is the
            // net weight plus 2 percent, so 480 becomes 489.6.
            exec(c, "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
                    "ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, VALOR_TOTAL, SITUACAO, SEQUENCIAL_ROMANEIO, "
                    "CODIGO_CLIENTE, ORIGEM, SEQUENCIAL_CATEGORIA_PEDIDO, PESO_LIQUIDO, PESO_BRUTO, QUANTIDADE_VOLUMES, "
                    "ESPECIE_VOLUMES, MARCA) VALUES (:s, :n, :s, 1, 'NFE', '1', TRUNC(SYSDATE), SYSDATE, "
                    "ROUND(:q * :v, 2), ROUND(:q * :v, 2), 'G', 1009, :c, 'A', 1, :q, :q * 1.02, 24, 'CAIXAS', 'FRIGO')",
                 p);
            // The procedure works on the invoice just inserted, so it cannot run earlier.
            exec(c, "BEGIN KALDO_NFE.PKG_NOTA_FISCAL.GERAR_NFE(:s, 'A', 1); END;", p);
            // The NF-e is found through the ID_NOTA_FISCAL of the outgoing invoice, which this
            // loop does not set itself, so the step depends on the procedure before it. Without
            // that id the SELECT yields no row and no payment is written. The payment takes the
            // NF-e's own id, which allows one such payment per NF-e.
            exec(c, "INSERT INTO KALDO_NFE.NOTA_FISCAL_PAGAMENTO (ID_NOTA_FISCAL_PAGAMENTO, ID_NOTA_FISCAL, "
                    "INDICADOR_PAGAMENTO, TIPO_PAGAMENTO, VALOR) SELECT ID_NOTA_FISCAL, ID_NOTA_FISCAL, 1, '15', "
                    "VALOR_TOTAL FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = (SELECT ID_NOTA_FISCAL FROM "
                    "KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :s)",
                 p);
        }
        // Called before the commit so that the trip and its CT-e stand or fall with the load list.
        // It also needs the KALDO_NFE.PARAMETROS row ensured above.
        cteDaViagem(c);
        c.commit();
    } catch (...) {
        // Undoes everything since startTransaction, the rows of cteDaViagem included, and then
        // lets the caller see the original error.
        c.rollback();
        throw;
    }
    return true;
}

} // namespace standin
