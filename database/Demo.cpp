// Demo rows for the billing window.
#include "database/StandIn.h"
#include "database/DemoSql.h"
#include "platform/data/Field.h"

namespace standin {

void seedDemoDistribuicao(data::Connection& c);
void seedDemoPedidos(data::Connection& c);

namespace {


// Runs insercao only when consulta finds no row. A row already there keeps its values, so anything
// that must have a given value afterwards needs an UPDATE of its own, as PARAMETROS gets in
// seedDemo.
void seUltimo(data::Connection& c, const std::string& consulta, const std::string& insercao) {
    if (!existe(c, consulta)) exec(c, insercao);
}

// A load list of today with its orders (one item each) and, for billed orders, their invoices.
struct Pedido {
    // One number keys the order, its single item and its invoice rows, and the document number is
    // 1000 + seq: 10031 gives order 10031, item 10031 and invoice 11031. Two orders must not share
    // it.
    int seq;
    int cliente;
    const char* situacao;
    const char* notaSituacao;   // invoice situation, nullptr: no invoice
    // Concatenated into the SQL whenever notaSituacao is set, so it must not be null then; without
    // an invoice it is never read.
    const char* nfeSituacao;
    int expedido = 1;           // 0: still to be dispatched (its item too)
};

// romaneio 0: an order on no load list.
void pedido(data::Connection& c, int romaneio, const Pedido& p, int especie) {
    std::string s = std::to_string(p.seq);
    std::string expedido = std::to_string(p.expedido);
    // The key is also the order number. Odd numbers carry a delivery note and even ones NULL, so
    // the demo shows both cases: 10011 has the note, 10012 has none.
    exec(c, "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
            "ORDEM_CARREGAMENTO, SITUACAO, DATA_EMISSAO, DATA_ENTREGA, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, "
            "CODIGO_REPRESENTANTE, EXPEDIDO, REENTREGA, ID_ESPECIE_COBRANCA, CODIGO_MODALIDADE_FRETE, OBSERVACAO_NOTA, "
            "DATA_FATURAMENTO) VALUES (" +
                s + ", " + s + ", 1, " + (romaneio ? std::to_string(romaneio) : "NULL") + ", 1, '" + p.situacao +
                "', TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) + 1, 1, " + std::to_string(p.cliente) + ", 1, " + expedido +
                ", 0, " +
                std::to_string(especie) + ", 0, " +
                (p.seq % 2 ? "'Entregar pela doca 2.'" : "NULL") + ", " +
                (std::string(p.situacao) == "F" ? "TRUNC(SYSDATE)" : "NULL") + ")");
    // Product and quantity are spread by the key: seq % 3 picks product 301 to 303, and (seq % 7)
    // * 40 adds 0 to 240 to 500. Order 10012 gets product 302 and 500 + 2 * 40 = 580; 10031 gets
    // exactly 500. The other quantities stay at 500, except that an undispatched order writes 0
    // for the dispatched quantity and weight.
    exec(c, "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
            "QUANTIDADE_ORIGINAL, QUANTIDADE_FATURAR, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, EXPEDIDO, MODO_EMBARQUE, "
            "TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (" +
                s + ", " + s + ", " + std::to_string(301 + p.seq % 3) + ", " + std::to_string(500 + p.seq % 7 * 40) +
                ", 500, 500, " + (p.expedido ? "500, 500" : "0, 0") + ", " + expedido + ", 'B', 'K', 24.9)");
    // From here on the order has an invoice. A client other than 202 and 203 falls to São Paulo,
    // so a new client from elsewhere needs a branch of its own.
    if (!p.notaSituacao) return;
    // the client's municipality, where a manifest unloads the invoice
    const char* municipio = p.cliente == 202 ? "'4314902', 'PORTO ALEGRE', 'RS'"
                            : p.cliente == 203 ? "'3106200', 'BELO HORIZONTE', 'MG'"
                                               : "'3550308', 'SAO PAULO', 'SP'";
    // the 500 kg of the item, 520 kg with their boxes, as a manifest carries them
    exec(c, "INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO, ESPECIE, SERIE, "
            "NUMERO_DOCUMENTO, DATA_EMISSAO, DEST_CODIGO_MUNICIPIO, DEST_MUNICIPIO, DEST_UF, PESO_LIQUIDO, PESO_BRUTO) "
            "VALUES (" +
                s + ", '" + p.nfeSituacao + "', 1, 'NFE', '1', " + std::to_string(1000 + p.seq) + ", SYSDATE, " +
                municipio + ", 500, 520)");
    // Joined to the KALDO_NFE row above by ID_NOTA_FISCAL, with the same number, weights and key.
    // The total is the item's 500 at 24.9: 500 * 24.9 = 12450. romaneio goes in as the plain
    // number here, so an order with an invoice is to be given a real load list.
    exec(c, "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
            "ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, VALOR_TOTAL, SITUACAO, SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE, ORIGEM, "
            "ID_NOTA_FISCAL, PESO_LIQUIDO, PESO_BRUTO) VALUES (" +
                s + ", " + std::to_string(1000 + p.seq) + ", " + s + ", 1, 'NFE', '1', TRUNC(SYSDATE), SYSDATE, 12450, '" +
                p.notaSituacao + "', " + std::to_string(romaneio) + ", " + std::to_string(p.cliente) + ", 'A', " + s +
                ", 500, 520)");
}

// Inserts one load list dated today at hora o'clock. mestre 0 means no master and is written as
// NULL; a null placa also leaves the plate's state NULL. observacoes is placed between quotes as
// it is, so it must not contain an apostrophe.
void romaneio(data::Connection& c, int seq, int mestre, const char* placa, const char* lacre, int hora,
              const std::string& observacoes) {
    // Gives a quoted literal, or the bare word NULL for a null pointer; quoted, that word would be
    // stored as text.
    auto texto = [](const char* t) { return t ? "'" + std::string(t) + "'" : std::string("NULL"); };
    // Oracle adds days to a DATE, so hora/24 is a time of day: 6/24 gives 06:00 and 11/24 gives
    // 11:00. The fixed carrier 1, vehicle 1, crew 501 and 502 and region 1 are rows that seedDemo
    // inserts before its first load list.
    exec(c, "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO, "
            "SEQUENCIAL_ROMANEIO_MESTRE, PLACA_VEICULO, UF_PLACA, NUMERO_LACRE, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, "
            "CODIGO_MOTORISTA, CODIGO_ENTREGADOR, CODIGO_MODALIDADE_FRETE, VALOR_FRETE, OBSERVACOES, EXPEDIDO, "
            "SEQUENCIAL_REGIAO_VENDA) VALUES (" +
                std::to_string(seq) + ", 1, TRUNC(SYSDATE) + " + std::to_string(hora) + "/24, TRUNC(SYSDATE), 'A', " +
                (mestre ? std::to_string(mestre) : "NULL") + ", " + texto(placa) + ", " + (placa ? "'SP'" : "NULL") +
                ", " + texto(lacre) + ", 1, 1, 501, 502, 0, 0.12, '" + observacoes + "', 1, 1)");
}

} // namespace

// Works in one transaction: company and parameters first, then the registers, the load lists and
// loose orders that refer to them, and last the detail window's rows and two further seeds.
// Returns false without writing when the demo is already there, true once the commit went through.
bool seedDemo(data::Connection& c) {
    // Load list 1001 is the marker for the whole set. The plain inserts below have no check of
    // their own and rely on this one.
    if (existe(c, "SELECT 1 FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1001")) return false;
    c.startTransaction();
    try {
        seUltimo(c, "SELECT 1 FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1",
                 "INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE, CGC, CEP) "
                 "VALUES (1, 'Frigorífico Demonstração Ltda', 'FRIG', '11222333000181', '01001000')");
        seUltimo(c, "SELECT 1 FROM KALDO_FIS.PAIS WHERE CODIGO_PAIS = 55",
                 "INSERT INTO KALDO_FIS.PAIS (CODIGO_PAIS, NOME) VALUES (55, 'BRASIL')");
        seUltimo(c, "SELECT 1 FROM KALDO.CONFIG_KALDO",
                 "INSERT INTO KALDO.CONFIG_KALDO (FORMA_FATURAMENTO, CALCULO_FATURAMENTO, ATIVA_LOG_AUDITORIA) "
                 "VALUES ('N', 'C', 1)");
        // Has to come before the UPDATE that follows, which would otherwise match no row and set
        // nothing.
        seUltimo(c, "SELECT 1 FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1",
                 "INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
        // The plant dispatches by hand in the billing window, so every tab of it shows.
        exec(c, "UPDATE KALDO_VEN.PARAMETROS SET PESQUISA_AUTOMATICA_ROMANEIO = 0, ATIVAR_CONTROLE_DT_FATURAMENTO = 1, "
                "EXPEDICAO_MANUAL_SIMPLIFICADA = 1, TIPO_NOME_CLIENTE = 'R', VERSAO_XML_NFE = '4.00', "
                "DISTRIBUICAO_ZAZADARI = 'N', UTILIZA_ORDEM_ENTREGA = 0 WHERE CODIGO_EMPRESA = 1");
        exec(c, "INSERT INTO KALDO_FIS.CONTROLE_DATA_FATURAMENTO (ID_CONTROLE_DATA_FATURAMENTO, CODIGO_EMPRESA, "
                "DATA_FATURAMENTO, USUARIO_ABERTURA, DATA_ABERTURA, SITUACAO) "
                "VALUES (1001, 1, TRUNC(SYSDATE), 'DEMO', TRUNC(SYSDATE) + 7/24, 'A')");
        // Carriers, crew and vehicles are registered in capitals, as the lookups search them.
        const char* linhas[] = {
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, ATIVA, TIPO_ENTIDADE) "
            "VALUES (1011, 1011, 'TRANSPORTES RÁPIDO SUL LTDA', '33444555000181', 1, 'T')",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA, TIPO_ENTIDADE) "
            "VALUES (1012, 1012, 'JOÃO BATISTA DA SILVA', 1, 'F')",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA, TIPO_ENTIDADE) "
            "VALUES (1013, 1013, 'MARCOS PEREIRA', 1, 'F')",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA, TIPO_ENTIDADE) "
            "VALUES (1021, 1021, 'Mercado Central Paulista Ltda', 1, 'C')",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA, TIPO_ENTIDADE) "
            "VALUES (1022, 1022, 'Churrascaria Gaúcha ME', 1, 'C')",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA, TIPO_ENTIDADE) "
            "VALUES (1023, 1023, 'Açougue Bom Corte', 1, 'C')",
            "INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, ID_ENTIDADE, "
            "GERAR_CONHECIMENTO_TRANSPORTE, GERA_MDFE_AUTOMATICO) "
            "VALUES (1, 'TRANSPORTES RÁPIDO SUL LTDA', '33444555000181', 1011, 1, 1)",
            "INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME, ID_ENTIDADE) "
            "VALUES (501, NULL, 'JOÃO BATISTA DA SILVA', 1012)",
            "INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME, ID_ENTIDADE) "
            "VALUES (502, NULL, 'MARCOS PEREIRA', 1013)",
            "INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, CAPACIDADE_CARGA, ATIVO_INATIVO, "
            "NUMERO_PLACA, CONDICAO_EQUIPAMENTO) VALUES (1, 'CAMINHÃO VOLVO FH 540 BAÚ FRIGORÍFICO', 27, 'A', 'FRZ2A19', 'P')",
            "INSERT INTO KALDO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'Grande São Paulo')",
            "INSERT INTO KALDO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) VALUES (1, 'Venda direta', 'V')",
            "INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_TIPO_COMISSAO) "
            "VALUES (1, 'Carlos Vendas Representações', 1)",
            "INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (1, 'CO', 'Boleto bancário')",
            "INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (2, 'CA', 'Carteira')",
            "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA) "
            "VALUES (201, 1021, 'Mercado Central Paulista Ltda', 'Mercado Central', '45997418000153', 'SP', 'J')",
            "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA) "
            "VALUES (202, 1022, 'Churrascaria Gaúcha ME', 'Gaúcha', '04252011000110', 'RS', 'J')",
            "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA) "
            "VALUES (203, 1023, 'Açougue Bom Corte', 'Bom Corte', '60701190000104', 'MG', 'J')",
            "INSERT INTO KALDO_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO) VALUES (1, 'CORTES COM OSSO')",
            "INSERT INTO KALDO_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO) VALUES (2, 'CORTES SEM OSSO')",
            "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
            "PESO_LIQUIDO, TIPO_CLASSIFICACAO, SEQUENCIAL_LINHA) VALUES (301, '3001', 'Traseiro bovino com osso', 'KG', 1, 'CCO', 1)",
            "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
            "PESO_LIQUIDO, TIPO_CLASSIFICACAO, SEQUENCIAL_LINHA) VALUES (302, '3002', 'Contrafilé embalado a vácuo', 'KG', 1, 'CSO', 2)",
            "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
            "PESO_LIQUIDO, TIPO_CLASSIFICACAO, SEQUENCIAL_LINHA) VALUES (303, '3003', 'Picanha resfriada', 'KG', 1, 'CSO', 2)",
        };
        // Runs in array order, which puts a row before those that name it: entity 1011 before
        // carrier 1, 1012 and 1013 before employees 501 and 502, the commission type before the
        // representative, the lines before the products.
        for (const char* l : linhas) exec(c, l);
        seUltimo(c, "SELECT 1 FROM KALDO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 1",
                 "INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) "
                 "VALUES (1, 'Venda mercado interno', 1)");

        // Pending: no seal yet.
        romaneio(c, 1001, 0, "FRZ2A19", nullptr, 6, "Aguardando lacre");
        // The braces are key, client, order situation, invoice situation and electronic invoice
        // situation; the number after them is the charge species, 1 or 2, both inserted above.
        pedido(c, 1001, {10011, 201, "A", nullptr, nullptr}, 1);
        pedido(c, 1001, {10012, 202, "A", nullptr, nullptr}, 2);
        // Ready to bill: plate, state and seal.
        romaneio(c, 1002, 0, "FRZ2A19", "LAC-2231", 7, "Carga conferida");
        pedido(c, 1002, {10021, 203, "A", nullptr, nullptr}, 1);
        // Billed, invoice waiting for authorisation.
        romaneio(c, 1003, 0, "FRZ2A19", "LAC-2232", 8, "Faturado, NF-e em processamento");
        // This list mixes the two states: 10031 has an electronic invoice at 'P', 10032 one at
        // 'A'.
        pedido(c, 1003, {10031, 201, "F", "D", "P"}, 1);
        pedido(c, 1003, {10032, 202, "F", "I", "A"}, 2);
        // Authorised, with its MDF-e issued.
        romaneio(c, 1004, 0, "FRZ2A19", "LAC-2233", 9, "Entrega rota litoral");
        pedido(c, 1004, {10041, 203, "F", "I", "A"}, 1);
        // Value and gross weight repeat the one invoice of the list, that of order 10041: 12450
        // and 520. Another billed order on list 1004 would call for new totals here.
        exec(c, "INSERT INTO KALDO_FIS.MDFE (ID_MDFE, SITUACAO_MDFE, NUMERO_MDFE, SERIE, MODELO_CODIGO_DOCUMENTO, "
                "DATA_EMISSAO, FORMA_EMISSAO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, EMITENTE_RAZAO_SOCIAL, "
                "TOTAL_VALOR_MERCADORIA_TRANSP, TOTAL_PESO_BRUTO_CARGA, VEICULO1_PLACA) VALUES (1001, 'A', 301, 1, '58', "
                "SYSDATE, 1, 1, 1004, 'Frigorífico Demonstração Ltda', 12450, 520, 'FRZ2A19')");
        // Authorised, no MDF-e yet.
        romaneio(c, 1005, 0, "FRZ2A19", "LAC-2234", 10, "Sem MDF-e");
        // seedDemoBoletoLista builds its title on this order's invoice, number 1000 + 10051 =
        // 11051, and writes nothing unless the electronic invoice is 'A'. Its value, 12450,
        // becomes the title's.
        pedido(c, 1005, {10051, 201, "F", "I", "A"}, 2);
        // A master list and its child: the child's orders show on the master.
        romaneio(c, 1006, 0, "FRZ2A19", "LAC-2235", 11, "Romaneio mestre");
        pedido(c, 1006, {10061, 202, "A", nullptr, nullptr}, 1);
        romaneio(c, 1007, 1006, "FRZ2A19", "LAC-2235", 11, "Romaneio filho");
        pedido(c, 1007, {10071, 203, "A", nullptr, nullptr}, 1);
        // Dispatched orders that no load list holds yet ("Romaneio" tab), and approved
        // orders still to be dispatched ("Expedição" tab).
        pedido(c, 0, {10111, 201, "A", nullptr, nullptr}, 1);
        pedido(c, 0, {10112, 202, "A", nullptr, nullptr}, 2);
        // The trailing 0 overrides the expedido default, so order and item go in undispatched,
        // with dispatched quantity and weight 0.
        pedido(c, 0, {10121, 203, "A", nullptr, nullptr, 0}, 1);
        pedido(c, 0, {10122, 201, "A", nullptr, nullptr, 0}, 1);
        // The load-list detail window: the company's country and state, freight modalities, plate
        // states, a delivery sector, trip CEPs, a bank, the fleet type and the clerk's permissions.
        exec(c, std::string("UPDATE KALDO_FIS.EMPRESA SET ID_PAIS = 55, UF = '") + kUfEmpresaDemo +
                    "' WHERE CODIGO_EMPRESA = 1");
        const std::pair<int, const char*> modalidades[] = {
            {0, "Contratação do Frete por conta do Remetente (CIF)"}, {1, "Contratação do Frete por conta do Destinatário (FOB)"},
            {2, "Contratação do Frete por conta de Terceiros"}, {3, "Transporte Próprio por conta do Remetente"},
            {4, "Transporte Próprio por conta do Destinatário"}, {9, "Sem Ocorrência de Transporte"}};
        for (auto [codigo, descricao] : modalidades)
            seUltimo(c, "SELECT 1 FROM KALDO_FIS.MODALIDADE_FRETE_NFE WHERE CODIGO_MODALIDADE_FRETE = " + std::to_string(codigo),
                     "INSERT INTO KALDO_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (" +
                         std::to_string(codigo) + ", '" + descricao + "')");
        // The states of the demo clients and of the plates, plus PR. Only UF is filled;
        // seedDemoCadastroFiscal later adds the CODIGO_ORGAO_SEFAZ that a MG row created here
        // lacks.
        for (const char* uf : {"SP", "RS", "MG", "PR"})
            seUltimo(c, std::string("SELECT 1 FROM KALDO_MAT.ESTADO WHERE UF = '") + uf + "'",
                     std::string("INSERT INTO KALDO_MAT.ESTADO (UF) VALUES ('") + uf + "')");
        seUltimo(c, "SELECT 1 FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = 1",
                 "INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'Banco do Brasil')");
        seUltimo(c, "SELECT 1 FROM KALDO_FRO.TIPO_FROTA WHERE CODIGO_TIPO = 1",
                 "INSERT INTO KALDO_FRO.TIPO_FROTA (CODIGO_TIPO, DESCRICAO, CAPACIDADE_KG) VALUES (1, 'Truck', 14000)");
        // The vehicle was inserted with capacity 27; this raises it to 14000, the same figure as
        // its type's CAPACIDADE_KG. The type has to exist first, hence the check just before.
        exec(c, "UPDATE KALDO_FRO.EQUIPAMENTO SET CODIGO_TIPO = 1, CAPACIDADE_CARGA = 14000 WHERE CODIGO_EQUIPAMENTO = 1");
        exec(c, "INSERT INTO KALDO_VEN.SETOR_ENTREGA (ID_SETOR_ENTREGA, CODIGO_SETOR_ENTREGA, DESCRICAO, DISTANCIA_KM) "
                "VALUES (1001, 1, 'Capital - zona sul', 35)");
        exec(c, "INSERT INTO KALDO_FIN.CEP (CEP, LOGRADOURO) VALUES ('01001000', 'Praça da Sé')");
        exec(c, "INSERT INTO KALDO_FIN.CEP (CEP, LOGRADOURO) VALUES ('90010000', 'Rua dos Andradas')");
        // Touches only the employee whose USERNAME is DEMO; where there is none it changes nothing
        // and raises no error.
        exec(c, "UPDATE KALDO_RH.FUNCIONARIO SET PERMITE_INF_QTDE_GANCHOS_ROMAN = 1, PERMITE_INF_QTDE_PALLET_ROMAN = 1, "
                "PERMITE_FECHAMENTO_FRETE_VENDA = 1 WHERE USERNAME = 'DEMO'");
        // romaneio() gives its lists a freight of 0.12; the pending list 1001 alone is set back to
        // 0, so the demo also has a list without a freight value.
        exec(c, "UPDATE KALDO_VEN.ROMANEIO SET VALOR_FRETE = 0 WHERE SEQUENCIAL_ROMANEIO = 1001");
        exec(c, "UPDATE KALDO_VEN.TRANSPORTADORA SET MDFE_GERAR = 1 WHERE SEQUENCIAL_TRANSPORTADORA = 1");
        seedDemoDistribuicao(c);
        seedDemoPedidos(c);
        c.commit();
    } catch (...) {
        // Catches whatever was thrown, undoes the rows and rethrows the same exception, so the
        // next run finds no list 1001 and starts over.
        c.rollback();
        throw;
    }
    return true;
}

// seedDemo writes fixed keys such as 10011 without drawing them from a sequence, so a sequence
// could later hand out one in use. This passes the sequence, table and column of each entry of
// sequenceKeys() to advanceSequence; run it after seeding.
void advanceSequences(data::Connection& c) {
    for (const ChaveSequencia& k : sequenceKeys()) advanceSequence(c, k.sequencia, k.tabela, k.coluna);
}

} // namespace standin
