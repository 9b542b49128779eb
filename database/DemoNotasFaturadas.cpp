// Demo rows of the billed invoices: a billed load list of the meat plant with its invoices,
// items, batches, tax lines, discounts and titles, banks with their accounts for the boletos,
// and a farm-supplies company whose invoice carries prescriptions and a delivery order.
#include "database/StandIn.h"

namespace standin {

namespace {

// Takes finished SQL text without binds; the callers below splice their values into it. An
// exception from execute passes through to the rollback in the seed.
void exec(data::Connection& c, const std::string& sql) {
    data::Params p;
    c.execute(sql, p);
}

// True as soon as the query yields a row, whatever that row holds.
bool existe(data::Connection& c, const std::string& sql) {
    data::Params p;
    data::ResultSet r;
    c.execute(sql, p, &r);
    return !r.rows.empty();
}

void seFalta(data::Connection& c, const std::string& consulta, const std::string& insercao) {
    if (!existe(c, consulta)) exec(c, insercao);
}

// One line of an order and of its invoice. The same id becomes the key of the ITEM_PEDIDO row and
// of the ITEM_SAIDA_PRODUTO row, so it must be new in both tables.
struct Item {
    long long id;
    int produto;
    // The weight is that of the whole line, not of one piece, and the unit price refers to
    // whichever measure tipo selects. With 'P', quantity 12, weight 356.4 and price 24.9 are worth
    // 356.4 x 24.9 = 8874.36; the 12 plays no part in the value.
    double quantidade, peso, unitario;
    const char* tipo;   // 'P' priced by weight, 'U' by unit
};

// An invoice of a billed order: the order, its items, the invoice and the invoice's items.
void nota(data::Connection& c, int empresa, int romaneio, long long seq, long long numero, int cliente, int especie,
          const char* situacao, const std::vector<Item>& itens, const std::string& observacao, double desconto = 0) {
    // The one sequence serves as key and number of the order, as key of the invoice and as key of
    // its discount row. The company number is kept as text because it is also spliced into
    // conditions further down.
    std::string s = std::to_string(seq), e = std::to_string(empresa);
    // The dates hang on SYSDATE, so the order was issued yesterday, billed today and is due
    // tomorrow on whatever day the seed runs. The customer's own order number is made from the
    // sequence, for example OC-10081. The order goes in before its items and its invoice, which
    // refer to it.
    exec(c, "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
            "ORDEM_CARREGAMENTO, SITUACAO, DATA_EMISSAO, DATA_ENTREGA, DATA_FATURAMENTO, SEQUENCIAL_CATEGORIA_PEDIDO, "
            "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, EXPEDIDO, ID_ESPECIE_COBRANCA, TIPO_MERCADO, PEDIDO_CLIENTE, "
            "OBSERVACAO_NOTA, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (" +
                s + ", " + s + ", " + e + ", " + std::to_string(romaneio) + ", 1, 'F', TRUNC(SYSDATE) - 1, " +
                "TRUNC(SYSDATE) + 1, TRUNC(SYSDATE), 1, " + std::to_string(cliente) + ", 1, 1, " +
                std::to_string(especie) + ", 'I', 'OC-" + s + "', 'Pedido " + s + " - entregar em horário comercial.', 1)");
    // Both sums are built up while the order items are written, because the invoice header needs
    // them before any invoice item exists. That is why the items are walked through twice.
    double total = 0, peso = 0;
    for (const Item& i : itens) {
        // Only "U" bills by quantity; any other type falls back to the weight. The std::string
        // makes this a comparison of text, since two const char pointers would be compared by
        // address.
        double base = std::string(i.tipo) == "U" ? i.quantidade : i.peso;
        // Rounds each line half up to whole cents before adding, so the total is the sum of the
        // rounded lines. For 218.75 x 46.5 = 10171.875 this gives 1017187.5 cents, plus 0.5 is
        // 1017188, hence 10171.88. The cast cuts towards zero, so the rounding fits positive
        // amounts only.
        total += static_cast<double>(static_cast<long long>(base * i.unitario * 100 + 0.5)) / 100;
        peso += i.peso;
        std::string id = std::to_string(i.id), prod = std::to_string(i.produto);
        // std::to_string writes six decimals, so 24.9 arrives as 24.900000, and it takes the
        // decimal mark of the C locale; the SQL needs that to be a point. The crop is chosen by a
        // condition on the company number: for company 1 it reads 1 = 2, no row qualifies and MIN
        // yields NULL, while for company 2 it reads 2 = 2 and MIN yields the lowest crop id. MIN
        // without GROUP BY gives exactly one row, so the subquery is valid in both cases.
        exec(c, "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                "QUANTIDADE, QUANTIDADE_ORIGINAL, QUANTIDADE_FATURAR, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, EXPEDIDO, "
                "MODO_EMBARQUE, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO, ID_CULTURA) VALUES (" +
                    id + ", " + s + ", " + prod + ", " + std::to_string(i.quantidade) + ", " +
                    std::to_string(i.quantidade) + ", " + std::to_string(i.quantidade) + ", " +
                    std::to_string(i.quantidade) + ", " + std::to_string(i.peso) + ", 1, 'B', '" + i.tipo + "', " +
                    std::to_string(i.unitario) + ", (SELECT MIN(ID_CULTURA) FROM KALDO_AGR.CULTURA WHERE " + e +
                    " = 2))");
    }
    // A numero of 0 is stored as NULL, which leaves the invoice without a number. The rural
    // property uses the same company condition as the crop above. Gross weight is the net weight
    // plus 2 percent, and the volumes are 12 per item line whatever the quantities are, so three
    // lines give 36. The texts are placed between quotes unchanged, so a caller has to double any
    // apostrophe in observacao.
    exec(c, "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
            "ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, VALOR_TOTAL, QUANTIDADE_VOLUMES, ESPECIE_VOLUMES, "
            "MARCA, SITUACAO, SEQUENCIAL_ROMANEIO, PESO_BRUTO, PESO_LIQUIDO, CODIGO_CLIENTE, SEQUENCIAL_TRANSPORTADORA, "
            "TIPO_FRETE, FRETE, SEQUENCIAL_CATEGORIA_PEDIDO, ORIGEM, OBSERVACOES_CORPO, OBSERVACOES, ALIQUOTA_FRETE, "
            "SEQUENCIAL_CONDICAO_PAGAMENTO, ID_PROPRIEDADE_RURAL) VALUES (" +
                s + ", " + (numero ? std::to_string(numero) : std::string("NULL")) + ", " + s + ", " + e +
                ", 'NF', '1', TRUNC(SYSDATE), TRUNC(SYSDATE), " + std::to_string(total) + ", " +
                std::to_string(total - desconto) +
                ", " + std::to_string(itens.size() * 12) + ", 'CAIXAS', 'DEMONSTRACAO', '" + situacao + "', " +
                std::to_string(romaneio) + ", " + std::to_string(peso * 1.02) + ", " + std::to_string(peso) + ", " +
                std::to_string(cliente) + ", 1, 'C', 0, 1, 'A', '" + observacao +
                "', 'Nota de demonstração', 0, 1, (SELECT MIN(ID_PROPRIEDADE_RURAL) FROM KALDO_AGR.PROPRIEDADE_RURAL WHERE " +
                e + " = 2))");
    // Second pass, now that the header row these items refer to is in place.
    for (const Item& i : itens) {
        std::string id = std::to_string(i.id);
        // The tax data is looked up rather than passed in: the client's state gives a region, and
        // the product's tax group with category 1 and that region gives the rule. For group 11,
        // region 1 leads to 18 percent with 5101 and region 2 to 12 percent with 6101. The LEFT
        // JOINs keep the item when client, state or rule is not found; NVL then supplies 000, 5101
        // and rate 0. The product itself has to exist, since otherwise the SELECT is empty and no
        // item is written. Two rules for one group, category and region would yield the same id
        // twice.
        exec(c, "INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, "
                "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, DESCONTO, PESO, "
                "CODIGO_SITUACAO_TRIBUTARIA, CODIGO_NATUREZA_OPERACAO, VALOR_IPI, ALIQUOTA_ICMS, ALIQUOTA_REDUCAO) "
                "SELECT " + id + ", " + s + ", " + std::to_string(i.produto) + ", " + std::to_string(i.quantidade) +
                    ", " + std::to_string(i.unitario) + ", '" + i.tipo + "', 0, " + std::to_string(i.peso) +
                    ", NVL(G.CODIGO_SITUACAO_TRIBUTARIA, '000'), NVL(G.CODIGO_NATUREZA_OPERACAO, 5101), 0, "
                    "NVL(G.ALIQUOTA, 0), 0 FROM KALDO_VEN.PRODUTO P "
                    "LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = " + std::to_string(cliente) + " "
                    "LEFT JOIN KALDO_MAT.ESTADO U ON U.UF = C.UF "
                    "LEFT JOIN KALDO_VEN.ITEM_GRUPO_ICMS G ON G.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS "
                    "AND G.SEQUENCIAL_CATEGORIA_PEDIDO = 1 AND G.DESTINO = U.CODIGO_REGIAO_UF "
                    "WHERE P.SEQUENCIAL_PRODUTO = " + std::to_string(i.produto));
    }
    // Writes at most one discount per invoice, as the row borrows the invoice's key. The
    // percentage is worked out from the amount and rounded to two decimals: 215.39 / 21539.12 x
    // 10000 is about 99.9999, plus 0.5 and cut gives 100, so 1.00 is stored. The amount is stored
    // as given and need not match the rounded percentage to the cent.
    if (desconto > 0)
        exec(c, "INSERT INTO KALDO_MAT.NOTA_SAIDA_DESCONTO (ID_NOTA_SAIDA_DESCONTO, SEQUENCIAL_NOTA_SAIDA, TIPO, "
                "PERCENTUAL, VALOR) VALUES (" + s + ", " + s + ", 'PR', " +
                    std::to_string(static_cast<double>(static_cast<long long>(desconto / total * 10000 + 0.5)) / 100) +
                    ", " + std::to_string(desconto) + ")");
    // The procedure receives nothing but the invoice key, so header, items and discount have to be
    // in the tables before this call.
    data::Params p;
    p["n"].value = data::Value(seq);
    c.execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(:n); END;", p);
    // A separate set, because this block has two binds. Here :e is the billing species, not the
    // company number that the string e holds above.
    data::Params t;
    t["n"].value = data::Value(seq);
    t["e"].value = data::Value(especie);
    c.execute("BEGIN KALDO_VEN.PKG_NOTA_SAIDA.GERA_TITULO(:n, 1, :e, 1); END;", t);
    // Has to follow GERA_TITULO, whose titles it renames. The relationship table limits it to this
    // invoice, and the pattern to titles whose number starts with a dash, so one with something
    // before the dash keeps it. Instalment 1 becomes PROV-1 and instalment 2 PROV-2.
    exec(c, "UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO = 'PROV-' || PARCELA WHERE SEQUENCIAL_TITULO_RECEBER IN "
            "(SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = " +
                s + ") AND NUMERO_TITULO LIKE '-%'");
}

} // namespace

// Loads everything in one transaction: first the master data, then the load list with its two
// invoices, then the second company with its own. False means nothing was written, either because
// the rows exist or because the clients are not there yet; the result does not tell which. It
// therefore has to be called after the clients and the products 301 to 303 have been created.
bool seedDemoNotasFaturadas(data::Connection& c) {
    // The first invoice written stands for the whole set, since it is only ever committed together
    // with the rest.
    if (existe(c, "SELECT 1 FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 10081")) return false;
    // Two of the three invoices go to client 201, so without it there is nothing sensible to bill.
    // Clients 202 and 203 and the products are not tested here.
    if (!existe(c, "SELECT 1 FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 201")) return false;
    c.startTransaction();
    try {
        // Three kinds of statement are mixed on purpose. Rows that belong to this seed are
        // inserted outright, rows that may exist already are inserted only when absent, and most
        // updates use IS NULL or NVL so that values already entered survive. The exceptions are
        // the update of billing species 1, which overwrites, and the one that grants rights to
        // every employee with a user name. Keep to the matching kind when adding a line, because a
        // plain insert of an existing key would undo the whole seed.
        const char* linhas[] = {
            // States and their regions, the tax groups and their rules.
            "INSERT INTO KALDO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) SELECT 'SP', 'SÃO PAULO', 1 FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.ESTADO WHERE UF = 'SP')",
            "INSERT INTO KALDO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) SELECT 'MG', 'MINAS GERAIS', 2 FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.ESTADO WHERE UF = 'MG')",
            "INSERT INTO KALDO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) SELECT 'RS', 'RIO GRANDE DO SUL', 2 FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.ESTADO WHERE UF = 'RS')",
            "INSERT INTO KALDO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, DESCRICAO) VALUES (11, 'Carnes in natura')",
            "INSERT INTO KALDO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, DESCRICAO) VALUES (12, 'Insumos agrícolas')",
            "INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, "
            "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, CODIGO_NATUREZA_OPERACAO, REDUCAO, OBSERVACAO) "
            "VALUES (111, 11, 1, 1, '000', 18, 5101, 0, NULL)",
            "INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, "
            "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, CODIGO_NATUREZA_OPERACAO, REDUCAO, OBSERVACAO) "
            "VALUES (112, 11, 2, 1, '020', 12, 6101, 41.67, 'Base de cálculo do ICMS reduzida conforme convênio das carnes.')",
            "INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, "
            "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, CODIGO_NATUREZA_OPERACAO, REDUCAO, OBSERVACAO) "
            "VALUES (121, 12, 1, 1, '040', 0, 5102, 0, 'Isento de ICMS: insumo agropecuário.')",
            "INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, CODIGO_NCM) "
            "VALUES (11, 'A', '02013000')",
            "INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, CODIGO_NCM) "
            "VALUES (12, 'B', '38089329')",
            "INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO) SELECT 5101, "
            "'VENDA DE PRODUCAO DO ESTABELECIMENTO' FROM DUAL WHERE NOT EXISTS "
            "(SELECT 1 FROM KALDO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 5101)",
            "INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO) SELECT 6101, "
            "'VENDA DE PRODUCAO DO ESTABELECIMENTO FORA DO ESTADO' FROM DUAL WHERE NOT EXISTS "
            "(SELECT 1 FROM KALDO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 6101)",
            "INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO) SELECT 5102, "
            "'VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS' FROM DUAL WHERE NOT EXISTS "
            "(SELECT 1 FROM KALDO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 5102)",
            "UPDATE KALDO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 11, ID_CLASSIFICACAO_FISCAL = 11, TIPO_FRETE = 'C', "
            "PESO_BRUTO = 1.02 WHERE SEQUENCIAL_PRODUTO IN (301, 302, 303) AND SEQUENCIAL_GRUPO_ICMS IS NULL",
            // Clients' towns and addresses.
            "INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) SELECT 3550308, 'SÃO PAULO', 'SP' FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.CIDADE WHERE ID_CIDADE = 3550308)",
            "INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) SELECT 4314902, 'PORTO ALEGRE', 'RS' FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.CIDADE WHERE ID_CIDADE = 4314902)",
            "INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) SELECT 3106200, 'BELO HORIZONTE', 'MG' FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.CIDADE WHERE ID_CIDADE = 3106200)",
            "UPDATE KALDO_FIN.CLIENTE SET CODIGO_CIDADE = DECODE(CODIGO_CLIENTE, 201, 3550308, 202, 4314902, 3106200) "
            "WHERE CODIGO_CLIENTE IN (201, 202, 203) AND CODIGO_CIDADE IS NULL",
            "UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'RUA AUGUSTA', NUMERO = '1500', BAIRRO = 'CONSOLAÇÃO', CEP = '01304001', "
            "CIDADE = 'SÃO PAULO', FONE = '(11) 3255-0000', INSCRICAO_ESTADUAL = '110.042.490.114' "
            "WHERE CODIGO_CLIENTE = 201 AND ENDERECO IS NULL",
            "UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'AV. ASSIS BRASIL', NUMERO = '3200', BAIRRO = 'PASSO D''AREIA', "
            "CEP = '91010000', CIDADE = 'PORTO ALEGRE', FONE = '(51) 3340-0000', INSCRICAO_ESTADUAL = '096/1234567' "
            "WHERE CODIGO_CLIENTE = 202 AND ENDERECO IS NULL",
            "UPDATE KALDO_FIN.CLIENTE SET ENDERECO = 'AV. AFONSO PENA', NUMERO = '2100', BAIRRO = 'CENTRO', CEP = '30130007', "
            "CIDADE = 'BELO HORIZONTE', FONE = '(31) 3224-0000', INSCRICAO_ESTADUAL = '062.307.904.0081' "
            "WHERE CODIGO_CLIENTE = 203 AND ENDERECO IS NULL",
            "UPDATE KALDO_FIS.EMPRESA SET ENDERECO = 'RODOVIA SP-330, KM 120', NUMERO = 'S/N', BAIRRO = 'DISTRITO INDUSTRIAL', "
            "CIDADE = 'SÃO PAULO', UF = 'SP', INSCRICAO = '111.222.333.444', FONE = '(11) 4000-1000', SIF = '1234' "
            "WHERE CODIGO_EMPRESA = 1 AND ENDERECO IS NULL",
            "UPDATE KALDO_VEN.TRANSPORTADORA SET ENDERECO = 'AV. DOS TRANSPORTES', NUMERO = '500', CIDADE = 'CAMPINAS', "
            "UF = 'SP', CEP = '13000000', INSCRICAO_ESTADUAL = '244.555.666.777' WHERE SEQUENCIAL_TRANSPORTADORA = 1 "
            "AND ENDERECO IS NULL",
            "UPDATE KALDO_FIN.ESPECIE_COBRANCA SET CODIGO_BANCO = 237, MULTA = 2, MORA = 0.033, "
            "IMPRESSAO_VENCIMENTO_FAT = 'V', ID_CARTEIRA = 1 WHERE ID_ESPECIE_COBRANCA = 1",
            "INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, DESCRICAO) "
            "SELECT 1, 3060, '30/60 DIAS' FROM DUAL WHERE NOT EXISTS "
            "(SELECT 1 FROM KALDO_VEN.CONDICAO_PAGAMENTO WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = 1)",
            "INSERT INTO KALDO_VEN.PARCELA_CONDICAO (SEQUENCIAL_PARCELA_CONDICAO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
            "QUANTIDADE_DIAS) VALUES (1001, 1, 30)",
            "INSERT INTO KALDO_VEN.PARCELA_CONDICAO (SEQUENCIAL_PARCELA_CONDICAO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
            "QUANTIDADE_DIAS) VALUES (1002, 1, 60)",
            // Printer port of each billing type; series and numbering of the plant.
            "INSERT INTO KALDO_VEN.TIPO_FATURAMENTO (ID_TIPO_FATURAMENTO, PORTA_IMPRESSORA) SELECT 3, 'LPT1' FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_VEN.TIPO_FATURAMENTO WHERE ID_TIPO_FATURAMENTO = 3)",
            "INSERT INTO KALDO_VEN.TIPO_FATURAMENTO (ID_TIPO_FATURAMENTO, PORTA_IMPRESSORA) SELECT 4, 'LPT2' FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_VEN.TIPO_FATURAMENTO WHERE ID_TIPO_FATURAMENTO = 4)",
            "INSERT INTO KALDO_VEN.TIPO_FATURAMENTO (ID_TIPO_FATURAMENTO, PORTA_IMPRESSORA) SELECT 5, 'LPT3' FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_VEN.TIPO_FATURAMENTO WHERE ID_TIPO_FATURAMENTO = 5)",
            "UPDATE KALDO_VEN.PARAMETROS SET SERIE = NVL(SERIE, '1'), IMPRIME_FRETE_NOTA = NVL(IMPRIME_FRETE_NOTA, 0), "
            "CONTROLA_NUMERACAO_NOTA = NVL(CONTROLA_NUMERACAO_NOTA, 1), PERCENTUAL_BASE = NVL(PERCENTUAL_BASE, 100), "
            "SEQUENCIAL_TRANSPORTADORA = NVL(SEQUENCIAL_TRANSPORTADORA, 1) WHERE CODIGO_EMPRESA = 1",
            "INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA) SELECT 1, 1200 FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1)",
            "UPDATE KALDO.CONFIG_KALDO SET FATURAMENTO_MANUAL = NVL(FATURAMENTO_MANUAL, 1), "
            "CONTROLA_FORMULARIO = NVL(CONTROLA_FORMULARIO, 0)",
            "UPDATE KALDO_RH.FUNCIONARIO SET CANCELAR_PEDIDO = 1, ALTERAR_NOTA_SAIDA = 1 WHERE USERNAME IS NOT NULL",
            // Banks, agencies and accounts of the boletos.
            "INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME, SEQUENCIAL_CONTA_CORRENTE, PROCEDURE_IMPRIME_BOLETO, "
            "TIPO_NUMERACAO_BOLETO, NUMERO_BOLETO, LOCAL_PAGAMENTO, NUMERO_DOCUMENTO_BOLETO, CODIGO_EMPRESA_BANCO, "
            "DIGITO_EMPRESA_BANCO, OBSERVACAO_BOLETO) VALUES (237, 'BANCO BRADESCO S.A.', 2371, "
            "'ex_imprime_boletos_nota_saida_bradesco', 'C', NULL, NULL, 'N', '1234567', '8', "
            "'NF <numero nota> pedido <numero pedido>. Não receber após 30 dias do vencimento.')",
            "INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME, SEQUENCIAL_CONTA_CORRENTE, PROCEDURE_IMPRIME_BOLETO, "
            "TIPO_NUMERACAO_BOLETO, NUMERO_BOLETO) VALUES (1, 'BANCO DO BRASIL S.A.', 11, "
            "'ex_imprime_boletos_nota_saida_banco_do_brasil', 'B', 12345678900)",
            "INSERT INTO KALDO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA, NOME) "
            "VALUES (2371, 237, '1234', '5', 'AGÊNCIA CENTRO')",
            "INSERT INTO KALDO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA, NOME) "
            "VALUES (11, 1, '3344', '1', 'AGÊNCIA PAULISTA')",
            "INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA, "
            "NUMERO_CONTA, DIGITO, CODIGO_CEDENTE, CARTEIRA, SEQUENCIAL_AGENCIA, NOME, NOSSO_NUMERO_INI, NOSSO_NUMERO_FIM, "
            "FLAG_MENSAGEM, QUANTIDADE_RESTA_MSG, NUMERO_BOLETO, NOME_CEDENTE, IMPRIME_ENDERECO_CEDENTE, ACEITE_COBRANCA, "
            "TIPO_CONTA, UTILIZA_COBREBEMX, DIGITO_CEDENTE, CODIGO_EMPRESA, CIP) VALUES (2371, 237, '1234', '5', '0012345', "
            "'6', '1234567', '09', 2371, 'COBRANÇA', 1, 99999999999, 1, 100, 1000, NULL, 0, 'N', 'CC', 0, '8', 1, NULL)",
            "INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA, "
            "NUMERO_CONTA, DIGITO, CODIGO_CEDENTE, CARTEIRA, SEQUENCIAL_AGENCIA, NOME, NOSSO_NUMERO_FIM, FLAG_MENSAGEM, "
            "QUANTIDADE_RESTA_MSG, CODIGO_EMPRESA) VALUES (11, 1, '3344', '1', '0099887', '2', '1234567', '17', 11, "
            "'MOVIMENTO', 12345679900, 1, 500, 1)",
            "INSERT INTO KALDO_FIN.CARTEIRA (ID_CARTEIRA, CARTEIRA_IMPRESSAO, ESPECIE_BOLETO, TIPO_COBRANCA_CARTEIRA) "
            "VALUES (1, '09', 'DM', 1)",
            "INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, IMPRIME_BOLETO_LASER, IMPRIME_COMPROVANTE_ENTREGA) "
            "VALUES (1, 0, 1)",
            // The billed load list with two invoices.
            "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO, PLACA_VEICULO, "
            "UF_PLACA, NUMERO_LACRE, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, CODIGO_MOTORISTA, CODIGO_MODALIDADE_FRETE, "
            "OBSERVACOES, EXPEDIDO, SEQUENCIAL_REGIAO_VENDA, DATA_LIBERACAO_FATURAMENTO, USUARIO_LIBERACAO_FATURAMENTO, "
            "HORARIO_SAIDA) VALUES (1008, 1, TRUNC(SYSDATE) + 12/24, TRUNC(SYSDATE), 'A', 'FRZ2A19', 'SP', 'LAC-2236', 1, 1, "
            "501, 0, 'Faturado: notas para impressão', 1, 1, SYSDATE, 'DEMO', TRUNC(SYSDATE) + 14/24)",
        };
        // Runs the lines in array order, and the later ones build on the earlier: tax groups come
        // before their rules and before the products that take group 11, towns before the clients
        // placed in them. In that town update, DECODE sends 201 to 3550308, 202 to 4314902 and the
        // one remaining client, 203, to 3106200. Load list 1008 closes the array and so is ready
        // for the two invoices below.
        for (const char* l : linhas) exec(c, l);
        // Billed by weight, the lines give 8874.36 + 10171.88 + 2492.88 = 21539.12. Less the
        // discount of 215.39, the invoice total is 21323.73. Net weight is 356.4 + 218.75 + 31.2 =
        // 606.35. The item ids are the invoice sequence with a line digit added, which keeps them
        // apart from those of the other invoices.
        nota(c, 1, 1008, 10081, 0, 201, 1, "G",
             {{100811, 301, 12, 356.4, 24.9, "P"}, {100812, 302, 20, 218.75, 46.5, "P"}, {100813, 303, 30, 31.2, 79.9, "P"}},
             "PRODUTO SOB INSPEÇÃO FEDERAL. CONSERVAR RESFRIADO ENTRE 0 E 4 GRAUS.", 215.39);
        // The same load list with another client and billing species 2. The discount is left at
        // its default of 0, so the invoice total equals the product total and no discount row is
        // written.
        nota(c, 1, 1008, 10082, 0, 202, 2, "G", {{100821, 301, 8, 240.25, 24.9, "P"}, {100822, 303, 10, 10.5, 79.9, "P"}},
             "");
        // Splits the third line of the first invoice, item 100813, into three boxes of 10.4, which
        // together make its weight of 31.2. N runs from 1 to 3 and gives ids 1001 to 1003, lots
        // 70001 to 70003 and the box numbers. If the weight of that line changes, the boxes have
        // to follow.
        exec(c, "INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO_LOTE (ID_ITEM_SAIDA_PRODUTO_LOTE, ID_ITEM_SAIDA_PRODUTO, ID_LOTE, "
                "PESO, NUMERO_CAIXA, DATA_PRODUCAO) SELECT 1000 + N, 100813, 70000 + N, 10.4, N, TRUNC(SYSDATE) - 2 FROM "
                "(SELECT 1 N FROM DUAL UNION ALL SELECT 2 FROM DUAL UNION ALL SELECT 3 FROM DUAL)");

        // A farm-supplies company: an invoice with a prescription to issue and a delivery order.
        const char* agro[] = {
            "INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE, CGC, CEP, ENDERECO, NUMERO, "
            "BAIRRO, CIDADE, UF, INSCRICAO, FONE, FAX) VALUES (2, 'Agropecuária Demonstração Ltda', 'AGRI', "
            "'22333444000155', '13480000', 'AV. DA AGRICULTURA', '900', 'CENTRO', 'LIMEIRA', 'SP', '417.222.333.111', "
            "'(19) 3400-2000', '(19) 3400-2001')",
            "INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE, IMPRIME_FRETE_NOTA, CONTROLA_NUMERACAO_NOTA, "
            "PERCENTUAL_BASE, SEQUENCIAL_TRANSPORTADORA) VALUES (2, '1', 0, 1, 100, 1)",
            "INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA) VALUES (2, 300)",
            "INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('L', 'LITRO')",
            "INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('HA', 'HECTARE')",
            "INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('GL', 'GALÃO')",
            "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA) "
            "VALUES (401, 'HERBICIDA GLIFOSATO 480', 'L')",
            "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, "
            "CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO, PESO_BRUTO, QUANTIDADE_CAIXA, METODO_CONVERSAO_UNIDADE, "
            "SEQUENCIAL_GRUPO_ICMS, ID_CLASSIFICACAO_FISCAL, EMBALAGEM) VALUES (401, '4001', 'Herbicida Glifosato 480 - 1 L', "
            "401, 'L', 1, 1.1, 1, 0, 12, 12, 'FRASCO')",
            "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, "
            "CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO, PESO_BRUTO, QUANTIDADE_CAIXA, METODO_CONVERSAO_UNIDADE, "
            "SEQUENCIAL_GRUPO_ICMS, ID_CLASSIFICACAO_FISCAL, EMBALAGEM) VALUES (402, '4002', 'Herbicida Glifosato 480 - 20 L', "
            "401, 'GL', 20, 21, 20, 0, 12, 12, 'GALÃO')",
            "INSERT INTO KALDO_AGR.CULTURA (ID_CULTURA, DESCRICAO) VALUES (1, 'SOJA')",
            "INSERT INTO KALDO_AGR.PRAGA (ID_PRAGA, NOME_CIENTIFICO, NOME_VULGAR) VALUES (1, 'Conyza bonariensis', 'BUVA')",
            "INSERT INTO KALDO_AGR.FORMA_APLICACAO (ID_FORMA_APLICACAO, DESCRICAO) VALUES (1, 'PULVERIZAÇÃO TERRESTRE')",
            "INSERT INTO KALDO_AGR.RECEITUARIO (ID_RECEITUARIO, SEQUENCIAL_PRODUTO, ID_CULTURA, ID_PRAGA, DOSE, "
            "CODIGO_UNIDADE_DOSE, CODIGO_UNIDADE_AREA, NUMERO_APLICACAO, FORMULACAO, CONCENTRACAO, EPOCA_APLICACAO, "
            "INTERVALO_SEGURANCA, MANEJO, RECOMENDACAO, ID_FORMA_APLICACAO) VALUES (1, 401, 1, 1, 2.5, 'L', 'HA', 1, "
            "'CONCENTRADO SOLÚVEL', '480 G/L', 'PRÉ-PLANTIO', 'NÃO DETERMINADO', "
            "'Aplicar com o solo úmido.' || CHR(13) || CHR(10) || 'Evitar deriva para culturas vizinhas.', "
            "'Utilizar equipamento de proteção individual.' || CHR(13) || CHR(10) || "
            "'Não reutilizar as embalagens vazias; devolvê-las ao revendedor.', 1)",
            "INSERT INTO KALDO_AGR.AGRONOMO (ID_AGRONOMO, NOME, CPF, CREA, VISTO, ENDERECO, BAIRRO, CIDADE, UF) "
            "VALUES (1, 'Ana Paula Ribeiro', '123.456.789-09', 'CREA-SP 501234', 'VISTO 7788', 'RUA DAS FLORES, 45', "
            "'JARDIM', 'LIMEIRA', 'SP')",
            "INSERT INTO KALDO_AGR.AGRONOMO_ART (ID_AGRONOMO_ART, ID_AGRONOMO, NUMERO_ART, ENCERRADO) VALUES (1, 1, 920001234, 0)",
            "INSERT INTO KALDO_AGR.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, COMPLEMENTO, CEP, CIDADE, UF) "
            "VALUES (1, 'Fazenda Santa Clara', 'ESTRADA MUNICIPAL LIM-040, KM 8', 'Entrada pela porteira azul', NULL, "
            "'LIMEIRA', 'SP')",
            "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO, PLACA_VEICULO, "
            "UF_PLACA, NUMERO_LACRE, SEQUENCIAL_TRANSPORTADORA, CODIGO_MOTORISTA, NOME_MOTORISTA, CODIGO_MODALIDADE_FRETE, "
            "OBSERVACOES, EXPEDIDO, DATA_LIBERACAO_FATURAMENTO, USUARIO_LIBERACAO_FATURAMENTO) VALUES (2001, 2, "
            "TRUNC(SYSDATE) + 13/24, TRUNC(SYSDATE), 'A', 'AGR3B45', 'SP', 'LAC-9001', 1, NULL, 'Pedro Entregas', 0, "
            "'Entrega de insumos', 1, SYSDATE, 'DEMO')",
        };
        // Comes after the first array because the products here use tax group 12 and
        // classification 12 from it. It must also come before the invoice below: the crop and the
        // rural property are fetched by subqueries that give NULL as long as their tables are
        // empty, and company 2 and load list 2001 are referred to by number. Within the array,
        // material 401 precedes the two products that share it, and product, crop and pest precede
        // the prescription that joins them.
        for (const char* l : agro) exec(c, l);
        // These lines are billed by unit: 4 x 1150 = 4600 and 10 x 62.5 = 625 make 5225. The
        // weights only feed the shipping data, with 80 for four packs of 20 and 10 for ten packs
        // of 1, so 90 net and 91.8 gross. Company number 2 is what makes nota fill in crop and
        // property.
        nota(c, 2, 2001, 20011, 0, 201, 2, "G", {{200111, 402, 4, 80, 1150, "U"}, {200112, 401, 10, 10, 62.5, "U"}},
             "Venda de insumos agrícolas.");
        // Nothing is committed by this function before this point, so the guard on invoice 10081
        // finds either no row or the complete set.
        c.commit();
    } catch (...) {
        // Also takes back the updates to clients, products and parameters, then hands the original
        // exception to the caller.
        c.rollback();
        throw;
    }
    return true;
}

} // namespace standin
