// Demo rows of the purchase invoices (after seedDemo): the unified purchase-invoice
// browser switched on, suppliers with their entities, two entry categories, invoices of
// the last weeks in several situations, documents received for the company with their
// manifestations, and a transport-platform CT-e awaiting booking.
#include <tuple>
#include <cstdio>

#include "database/StandIn.h"
#include "database/DemoSql.h"
#include "platform/data/Field.h"

namespace standin {

namespace {

// A 44-digit access key: state 35, the year and month of issue (June 2024 unless given), the
// issuer's CNPJ, model, series 1, number, and the modulus-11 check digit.
std::string chave(const std::string& cnpj, int modelo, int numero, const std::string& aamm = "2406") {
    // The parts add up to 43 digits: 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8. That holds only if the CNPJ
    // is 14 bare digits, the year and month have four, the model has two and the number has at
    // most nine. The eight-digit code is 40000000 plus the number, so 77502 gives 40077502; a
    // number of 60000000 or more would make it nine digits long.
    char base[64];
    std::snprintf(base, sizeof base, "35%s%s%02d001%09d1%08d", aamm.c_str(), cnpj.c_str(), modelo, numero,
                  40000000 + numero);
    std::string k = base;
    // The weights run from the last digit to the first as 2, 3, up to 9, and then start at 2
    // again.
    int soma = 0, peso = 2;
    for (int i = int(k.size()) - 1; i >= 0; --i) {
        soma += (k[size_t(i)] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // For NF-e 77502 with the default month the weighted sum is 754; 754 modulo 11 is 6, so the
    // check digit is 11 - 6 = 5.
    int r = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are two digits long, so both become 0 and the
    // key stays at 44 digits.
    return k + std::to_string(r <= 1 ? 0 : 11 - r);
}

// The received NF-e 77502 of SAL E TEMPEROS PAULISTA SA as its supplier sent it.
std::string xml77502(const std::string& chave) {
    // The key appears twice, after the prefix NFe in the Id and bare in the protocol, and both
    // come from the one argument. The figures add up: 200 x 31.60 = 6320.00 and 50 x 42.00 =
    // 2100.00 make 8420.00, the ICMS is 758.40 + 252.00 = 1010.40, and two instalments of 4210.00
    // cover the total. The product codes, the CFOP and the tax codes are what seedDemoImportacao
    // maps, so change them in both places.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe Id=\"NFe" + chave +
           "\" versao=\"4.00\">"
           "<ide><cUF>35</cUF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>77502</nNF>"
           "<dhEmi>2024-06-10T09:00:00-03:00</dhEmi><tpNF>1</tpNF></ide>"
           "<emit><CNPJ>55666777000181</CNPJ><xNome>SAL E TEMPEROS PAULISTA SA</xNome></emit>"
           "<dest><CNPJ>11222333000181</CNPJ><xNome>Frigorífico Demonstração Ltda</xNome></dest>"
           "<det nItem=\"1\"><prod><cProd>SAL-25</cProd><xProd>SAL GROSSO SACO 25 KG</xProd><CFOP>5102</CFOP>"
           "<uCom>SC</uCom><qCom>200.0000</qCom><vUnCom>31.60</vUnCom><vProd>6320.00</vProd></prod><imposto>"
           "<ICMS><ICMS00><orig>0</orig><CST>00</CST><vBC>6320.00</vBC><pICMS>12.00</pICMS><vICMS>758.40</vICMS></ICMS00></ICMS>"
           "<IPI><IPINT><CST>53</CST></IPINT></IPI>"
           "<PIS><PISAliq><CST>01</CST><vBC>6320.00</vBC><pPIS>1.65</pPIS><vPIS>104.28</vPIS></PISAliq></PIS>"
           "<COFINS><COFINSAliq><CST>01</CST><vBC>6320.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>480.32</vCOFINS>"
           "</COFINSAliq></COFINS></imposto></det>"
           "<det nItem=\"2\"><prod><cProd>PIM-1</cProd><xProd>PIMENTA DO REINO MOIDA</xProd><CFOP>5102</CFOP>"
           "<uCom>KG</uCom><qCom>50.0000</qCom><vUnCom>42.00</vUnCom><vProd>2100.00</vProd></prod><imposto>"
           "<ICMS><ICMS00><orig>0</orig><CST>00</CST><vBC>2100.00</vBC><pICMS>12.00</pICMS><vICMS>252.00</vICMS></ICMS00></ICMS>"
           "<IPI><IPINT><CST>53</CST></IPINT></IPI>"
           "<PIS><PISAliq><CST>01</CST><vBC>2100.00</vBC><pPIS>1.65</pPIS><vPIS>34.65</vPIS></PISAliq></PIS>"
           "<COFINS><COFINSAliq><CST>01</CST><vBC>2100.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>159.60</vCOFINS>"
           "</COFINSAliq></COFINS></imposto></det>"
           "<total><ICMSTot><vBC>8420.00</vBC><vICMS>1010.40</vICMS><vST>0.00</vST><vProd>8420.00</vProd>"
           "<vFrete>0.00</vFrete><vDesc>0.00</vDesc><vIPI>0.00</vIPI><vOutro>0.00</vOutro><vNF>8420.00</vNF></ICMSTot></total>"
           "<transp><modFrete>0</modFrete><vol><esp>SACO</esp><pesoL>5050.000</pesoL><pesoB>5100.000</pesoB></vol></transp>"
           "<cobr><dup><nDup>001</nDup><dVenc>2024-07-10</dVenc><vDup>4210.00</vDup></dup>"
           "<dup><nDup>002</nDup><dVenc>2024-08-09</dVenc><vDup>4210.00</vDup></dup></cobr>"
           "</infNFe></NFe><protNFe versao=\"4.00\"><infProt><chNFe>" + chave +
           "</chNFe><cStat>100</cStat></infProt></protNFe></nfeProc>";
}

// Year and month ("YYMM") of a day that many days before yesterday, by the database clock.
std::string aammEmissao(data::Connection& c, int dias) {
    // Subtracting one more day than asked mirrors the issue date of the invoices below, which lies
    // one day before their entry. Using the database's clock keeps the month in the key equal to
    // that of the stored date. With 1 day on the 2nd of a month, the result is already the
    // previous month.
    data::Params p;
    p["d"].value = data::Value(dias);
    data::ResultSet r;
    c.execute("SELECT TO_CHAR(TRUNC(SYSDATE) - :d - 1, 'YYMM') FROM DUAL", p, &r);
    // Without a row it falls back to the same month that chave uses by default.
    return r.rows.empty() ? std::string("2406") : data::valueAsString(r.rows[0][0]);
}

} // namespace

// Returns false if invoice 5001 exists, true once all is committed, and throws on after undoing
// everything. Run it before seedDemoImportacao, which builds on the supplier 9102, the categories
// 9001 to 9003, the invoices 5002 and 5003 and the material 95002 created here.
bool seedDemoNotasEntrada(data::Connection& c) {
    if (existe(c, "SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 5001")) return false;
    // All the rows below share one transaction, and invoice 5001, which the check looks for, is
    // among them. After a failure the check therefore still finds nothing and the seeding can be
    // repeated.
    c.startTransaction();
    try {
        // There is no WHERE, so each row of the configuration table is switched on.
        exec(c, "UPDATE KALDO.CONFIG_KALDO SET ATIVA_NOTA_ENTRADA_UNIFICADA = 1");
        exec(c, "UPDATE KALDO_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 1 WHERE CODIGO_EMPRESA = 1");
        // This form, a SELECT from DUAL with NOT EXISTS, is used for basic rows that another
        // seeding or a user may have created. An existing row is left exactly as it is, with its
        // own description.
        exec(c, "INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) SELECT 1, 'REAL' FROM DUAL "
                "WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.INDICE WHERE CODIGO_INDICE = 1)");
        // The row is needed later as well: seedDemoImportacao only updates it to set how
        // divergences are written off.
        exec(c, "INSERT INTO KALDO_MAT.NOTA_ENTRADA_PARAMETROS (CODIGO_EMPRESA, UTILIZA_CONSOLE_DIVERGENCIA) "
                "SELECT 1, 0 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA_PARAMETROS "
                "WHERE CODIGO_EMPRESA = 1)");
        // A fiscal document model; eletronico is stored as 1 or 0.
        struct Modelo {
            int id;
            const char *codigo, *especie, *descricao;
            int eletronico;
        };
        // The ids 55 and 57 are what the categories and invoices below store in
        // ID_MODELO_DOCUMENTO_EFD, so these rows come first.
        const Modelo modelos[] = {{55, "55", "NFE", "NOTA FISCAL ELETRÔNICA", 1},
                                  {57, "57", "CTE", "CONHECIMENTO DE TRANSPORTE ELETRÔNICO", 1},
                                  {1, "01", "NF", "NOTA FISCAL MODELO 1", 0}};
        for (const Modelo& m : modelos)
            exec(c, "INSERT INTO KALDO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO, ESPECIE, "
                    "DESCRICAO, ELETRONICO) SELECT :id, :codigo, :especie, :descricao, :eletronico FROM DUAL "
                    "WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIS.MODELO_DOCUMENTO_EFD WHERE ID_MODELO_DOCUMENTO_EFD = :id)",
                 binds({{"id", m.id}, {"codigo", m.codigo}, {"especie", m.especie}, {"descricao", m.descricao},
                        {"eletronico", m.eletronico}}));
        // Category 9001 is for purchased goods: model 55, not freight, and updating the stock on
        // entry. The mappings that seedDemoImportacao writes are all tied to this id.
        exec(c, "INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA, "
                "DEVOLUCAO, FRETE, IMPRIME_NOTA_DEVOLUCAO, ATUALIZA_ESTOQUE_ENTRADA, ID_MODELO_DOCUMENTO_EFD, "
                "UTILIZA_PERMISSAO_USUARIO, LIVRO_FISCAL) VALUES (9001, 'COMPRA DE INSUMOS E EMBALAGENS', 1, 0, 0, 0, "
                "'S', 55, 0, 1)");
        // Category 9002 differs where it matters for freight: FRETE is 1, the model is 57 and the
        // stock is not touched.
        exec(c, "INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA, "
                "DEVOLUCAO, FRETE, IMPRIME_NOTA_DEVOLUCAO, ATUALIZA_ESTOQUE_ENTRADA, ID_MODELO_DOCUMENTO_EFD, "
                "UTILIZA_PERMISSAO_USUARIO, LIVRO_FISCAL) VALUES (9002, 'FRETE SOBRE COMPRAS', 1, 0, 1, 0, 'N', 57, 0, 1)");
        // The tax authority's code of the suppliers' states (the access-key checks need it).
        for (auto [uf, codigo] : {std::pair{"SP", 35}, {"PR", 41}, {"SC", 42}, {"RS", 43}}) {
            // The list's first element spells out std::pair, which fixes the type for the plain
            // braces after it. A missing state is inserted without its code, and the next
            // statement then fills it.
            exec(c, "INSERT INTO KALDO_MAT.ESTADO (UF) SELECT :uf FROM DUAL "
                    "WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.ESTADO WHERE UF = :uf)",
                 binds({{"uf", uf}}));
            // The code is set only where it is empty, so this serves both the row just inserted
            // and an older one without a code.
            exec(c, "UPDATE KALDO_MAT.ESTADO SET CODIGO_ORGAO_SEFAZ = :codigo WHERE UF = :uf AND CODIGO_ORGAO_SEFAZ IS NULL",
                 binds({{"uf", uf}, {"codigo", codigo}}));
        }
        // A supplier; its number is used both as supplier code and, if a new entity is needed, as
        // the entity's id.
        struct Fornecedor {
            int codigo;
            const char* nome;
            const char* cnpj;
            const char* uf;
        };
        // The CNPJs are repeated as literals wherever an access key is built further down, so a
        // change here has to be made there too.
        const Fornecedor fornecedores[] = {{9101, "CASA DAS EMBALAGENS LTDA", "44555666000181", "SP"},
                                           {9102, "SAL E TEMPEROS PAULISTA SA", "55666777000181", "SP"},
                                           // the carrier's CT-e come from São Paulo, as their keys say
                                           {9103, "TRANSPORTES RÁPIDO SUL LTDA", "33444555000181", "SP"}};
        for (const Fornecedor& f : fornecedores) {
            // one entity per CNPJ (the carrier is registered already): an import finds its issuer by it
            exec(c, "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, UF, ATIVA, "
                    "TIPO_ENTIDADE) SELECT :id, :id, :nome, :cnpj, :uf, 1, 'J' FROM DUAL "
                    "WHERE NOT EXISTS (SELECT 1 FROM KALDO_VEN.ENTIDADE WHERE ID_ENTIDADE = :id OR CPF_CNPJ = :cnpj)",
                 binds({{"id", f.codigo}, {"nome", f.nome}, {"cnpj", f.cnpj}, {"uf", f.uf}}));
            // Covers an entity that was registered before and was therefore not inserted above:
            // its state is filled in if empty and otherwise kept.
            exec(c, "UPDATE KALDO_VEN.ENTIDADE SET UF = :uf WHERE CPF_CNPJ = :cnpj AND UF IS NULL",
                 binds({{"cnpj", f.cnpj}, {"uf", f.uf}}));
            // The entity may be an older one with another id, so it is looked up by CNPJ and not
            // assumed to be :id. MIN picks one if several share the CNPJ, and since an aggregate
            // without GROUP BY returns exactly one row, the supplier is inserted even when no
            // entity matches, with an empty ID_ENTIDADE.
            exec(c, "INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, UF, SITUACAO) "
                    "SELECT :id, :nome, :cnpj, MIN(ID_ENTIDADE), :uf, 'A' FROM KALDO_VEN.ENTIDADE WHERE CPF_CNPJ = :cnpj",
                 binds({{"id", f.codigo}, {"nome", f.nome}, {"cnpj", f.cnpj}, {"uf", f.uf}}));
        }
        // One purchase invoice. The field dias counts back from today to the day of entry; the
        // issue date is one day earlier still.
        struct Nota {
            int seq, numero, fornecedor, categoria, modelo, dias;
            const char* situacao;
            double valor;
            int importada;
        };
        // Several rows here are tied to later statements. The items of 5001 and 5005 add up to
        // their values, and the days 1 and 3 of invoices 18230 and 77410 are repeated where the
        // manifestations rebuild their access keys. Changing the days, number or value of such a
        // row means changing those places too.
        const Nota notas[] = {{5001, 18230, 9101, 9001, 55, 1, "A", 4870.25, 1},
                              {5002, 77410, 9102, 9001, 55, 3, "D", 12650.00, 1},
                              {5003, 18102, 9101, 9001, 55, 9, "V", 2315.90, 0},
                              {5004, 3321, 9103, 9002, 57, 12, "A", 830.40, 1},
                              {5005, 77288, 9102, 9001, 55, 20, "F", 9980.00, 1},
                              {5006, 17990, 9101, 9001, 55, 33, "C", 1200.00, 0}};
        for (const Nota& n : notas) {
            // The last branch takes any supplier other than 9101 and 9102, which in this table is
            // only the carrier 9103. A new supplier needs its own branch, or its keys would carry
            // the carrier's CNPJ.
            const char* cnpj = n.fornecedor == 9101 ? "44555666000181" : n.fornecedor == 9102 ? "55666777000181"
                                                                                                : "33444555000181";
            // Invoice 5001, with 1 day, is entered yesterday and issued the day before. The key
            // gets the month of that issue date through aammEmissao, which queries the database
            // once per invoice while the values are being put together. Goods total and invoice
            // total are the same :valor.
            exec(c, "INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
                    "NOTA_ENTRADA, SERIE, ESPECIE, DATA_EMISSAO, DATA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA, SITUACAO, "
                    "ORIGEM, CODIGO_INDICE, VALOR_TOTAL, TOTAL_PRODUTOS, ID_MODELO_DOCUMENTO_EFD, IMPORTADA, "
                    "CHAVE_ACESSO_NFE, CONFERIDA, TIPO_FRETE, TIPO_DOCUMENTOS_RELACIONADOS) VALUES (:seq, 1, :forn, :num, "
                    "'1', :esp, TRUNC(SYSDATE) - :dias - 1, TRUNC(SYSDATE) - :dias, :cat, :sit, 'M', 1, :valor, :valor, "
                    ":modelo, :imp, :chave, 'N', 'C', 'NE')",
                 // the species as the import and the window write it
                 binds({{"seq", n.seq}, {"forn", n.fornecedor}, {"num", n.numero},
                        {"esp", n.modelo == 57 ? "CTe" : "NFe"}, {"dias", n.dias}, {"cat", n.categoria},
                        {"sit", n.situacao}, {"valor", n.valor}, {"modelo", n.modelo}, {"imp", n.importada},
                        {"chave", chave(cnpj, n.modelo, n.numero, aammEmissao(c, n.dias))}}));
        }
        // The items of the first one, adding up to its products total.
        exec(c, "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA) VALUES "
                "(95001, 'CAIXA PAPELAO ONDULADO 60X40', 'UN'), (95002, 'FITA ADESIVA 48MM', 'UN')");
        // 1500 x 2.85 = 4275.00 and 250 x 2.381 = 595.25 make the 4870.25 of invoice 5001. The
        // ICMS is 12 percent of each, 513.00 and 71.43. The converted quantities and the operation
        // nature are left out here and filled by an update further down.
        exec(c, "INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
                "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, CODIGO_SITUACAO_TRIBUTARIA, ICMS, VALOR_ICMS_NFE, "
                "CODIGO_ALMOXARIFADO) VALUES "
                "(95001, 5001, 95001, 1500, 2.85, 4275.00, '000', 12, 513.00, 1), "
                "(95002, 5001, 95002, 250, 2.381, 595.25, '000', 12, 71.43, 1)");
        // The closed invoice 77288 whole, as its closing left it: the salt and the pepper it
        // brought, adding up to its products total.
        exec(c, "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA) VALUES "
                "(95004, 'SAL GROSSO SACO 25 KG', 'SC'), (95005, 'PIMENTA DO REINO MOIDA', 'KG')");
        // 200 x 31.60 = 6320.00 and 80 x 45.75 = 3660.00 make the 9980.00 of invoice 5005. The two
        // payable titles written for it later split the same amount into 4990 each, so the three
        // places have to stay in step.
        exec(c, "INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
                "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, QUANTIDADE_CONVERSAO, QUANTIDADE_UND, VALOR_UNITARIO_ITEM, "
                "VALOR_MERCADORIA, CODIGO_UNIDADE_MEDIDA, UTILIZACAO, CODIGO_NATUREZA_OPERACAO, CODIGO_ALMOXARIFADO) VALUES "
                "(95005, 5005, 95004, 200, 31.60, 6320.00, 200, 200, 31.60, 6320.00, 'SC', 'C', 1102, 1), "
                "(95006, 5005, 95005, 80, 45.75, 3660.00, 80, 80, 45.75, 3660.00, 'KG', 'C', 1102, 1)");
        // An open purchase order of the first supplier, for the order window of an invoice.
        exec(c, "INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO, ATIVO) VALUES (950, 1, "
                "'EMBALAGENS', 1)");
        // The material names family 950 and group 1, so it follows the insert of that group.
        exec(c, "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, TIPO_MATERIAL, "
                "CODIGO_FAMILIA, CODIGO_GRUPO) VALUES (95003, 'SACO PLASTICO 40X60', 'UN', 'P', 950, 1)");
        // Order 4410 is dated ten days back with delivery expected two days ago, so at seeding
        // time it is already overdue. Its total is the single item below: 2000 x 0.49 = 980.00.
        exec(c, "INSERT INTO KALDO_MAT.ORDEM_COMPRA (NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, CODIGO_EMPRESA, "
                "CODIGO_FORNECEDOR, DATA_EMISSAO, NUMERO_ORDEM, ENVIADA, APROVADO, CODIGO_INDICE, VALOR_TOTAL, "
                "PREVISAO_ENTREGA) VALUES (4410, 2024, 1, 9101, TRUNC(SYSDATE) - 10, 'OC-4410', 1, 'S', 1, 980.00, "
                "TRUNC(SYSDATE) - 2)");
        // QUANTIDADE_RECEBIDA is 0, which leaves the whole order open.
        exec(c, "INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, "
                "CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO) VALUES "
                "(95001, 4410, 2024, 95003, 2000, 0, 0.49, 980.00, 1)");
        // The order invoice 18230 delivered: its boxes show "Histórico OC".
        exec(c, "INSERT INTO KALDO_MAT.ORDEM_COMPRA (NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, CODIGO_EMPRESA, "
                "CODIGO_FORNECEDOR, DATA_EMISSAO, NUMERO_ORDEM, ENVIADA, APROVADO, CODIGO_INDICE, VALOR_TOTAL, FRETE) "
                "VALUES (4405, 2024, 1, 9101, TRUNC(SYSDATE) - 20, 'OC-4405', 1, 'S', 1, 5700.00, 40.00)");
        // The 1500 received are the 1500 boxes of the first item of invoice 5001, at the same
        // price of 2.85. Of the 2000 ordered, 500 stay open. The freight of 40.00 stands both in
        // the order and in this item.
        exec(c, "INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, "
                "CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO, FRETE, "
                "VALOR_IPI, DESCONTO_VALOR) VALUES (95002, 4405, 2024, 95001, 2000, 1500, 2.85, 5700.00, 1, 40.00, 0, 0)");
        // This link between invoice and order needs both rows to exist. Its id comes from the
        // sequence, unlike the fixed ids around it.
        exec(c, "INSERT INTO KALDO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, "
                "NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA) VALUES (KALDO_MAT.SQ_ORDEM_COMPRA_ENTREGUE.NEXTVAL, 5001, 4405, 2024)");
        // Completes the two items of invoice 5001 from their own columns. Copying the quantity and
        // the price as they are amounts to a conversion factor of 1, because the goods were bought
        // in the unit they are stocked in.
        exec(c, "UPDATE KALDO_MAT.ITEM_ENTRADA SET QUANTIDADE_CONVERSAO = QUANTIDADE, QUANTIDADE_UND = QUANTIDADE, "
                "VALOR_UNITARIO_ITEM = VALOR_UNITARIO, VALOR_MERCADORIA = VALOR_TOTAL, CODIGO_UNIDADE_MEDIDA = 'UN', "
                "UTILIZACAO = 'C', CODIGO_NATUREZA_OPERACAO = 1102, CODIGO_ALMOXARIFADO = 1 "
                "WHERE SEQUENCIAL_NOTA_ENTRADA = 5001");
        // Company 1's packaging warehouse keeps its materials.
        exec(c, "INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, TIPO, CODIGO_EMPRESA) "
                "SELECT 1, 'ALMOXARIFADO CENTRAL', 'A', 1 FROM DUAL "
                "WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.ALMOXARIFADO WHERE ID_ALMOXARIFADO = 1)");
        // Warehouse 1 is ensured just before, since these rows refer to it. Material 95003 is not
        // among them; it appears only on the open order 4410.
        exec(c, "INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ATIVO) VALUES "
                "(1, 95001, 1), (1, 95002, 1), (1, 95004, 1), (1, 95005, 1)");
        // The category was inserted without this column, so it is switched on here, for the goods
        // category only and not for freight.
        exec(c, "UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET ESTOQUE = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9001");
        // Costing kept for the last year: invoice 18230's value split over two cost objects.
        exec(c, "UPDATE KALDO.CONFIG_KALDO SET DATA_SISTEMA_CUSTO_NE = TRUNC(SYSDATE) - 365");
        // The two shares are the amounts of the two items, 4275.00 and 595.25, so together they
        // cover the full 4870.25 of the invoice.
        exec(c, "INSERT INTO KALDO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, "
                "CODIGO_OBJETO_CUSTO, VALOR, ORIGEM) VALUES (95001, 5001, 3101, 11, 4275.00, 'M'), "
                "(95002, 5001, 3101, 12, 595.25, 'M')");
        // The recipient's manifestations of two of them.
        exec(c, "INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO, DATA_EVENTO, "
                "USUARIO, WEBSERVICE_RETORNO, CODIGO_EMPRESA) VALUES (9001, :k1, '2', SYSDATE - 2, 'DEMO', "
                "'AUTORIZADA|135240000010001|Evento registrado', 1), (9002, :k1, '1', SYSDATE - 1, 'DEMO', "
                "'AUTORIZADA|135240000010002|Evento registrado', 1), (9003, :k2, '2', SYSDATE - 4, 'DEMO', "
                "'AUTORIZADA|135240000010003|Evento registrado', 1)",
             binds({{"k1", chave("44555666000181", 55, 18230, aammEmissao(c, 1))},
                    {"k2", chave("55666777000181", 55, 77410, aammEmissao(c, 3))}}));
        // Documents received for the company that have no invoice yet.
        struct Recebido {
            // A document received for the company. The fields xml and ciencia are flags, 'S' or
            // 'N', and hold no document text; the XML itself goes into KALDO_FIS.MDE_XMLNFE under
            // the same key.
            int id, numero;
            const char* cnpj;
            const char* nome;
            const char* especie;
            const char* situacao;
            double valor;
            const char* xml;
            const char* ciencia;
        };
        // Document 77502 repeats the supplier and the total of 8420.00 from xml77502. Its flag
        // says that the XML is there, but that row is written only by seedDemoImportacao.
        const Recebido recebidos[] = {
            {9201, 18291, "44555666000181", "CASA DAS EMBALAGENS LTDA", "NFE", "AUTORIZADA", 3150.75, "N", "N"},
            {9202, 77502, "55666777000181", "SAL E TEMPEROS PAULISTA SA", "NFE", "AUTORIZADA", 8420.00, "S", "S"},
            {9203, 3388, "33444555000181", "TRANSPORTES RÁPIDO SUL LTDA", "CTE", "AUTORIZADA", 910.00, "S", "S"},
            {9204, 18270, "44555666000181", "CASA DAS EMBALAGENS LTDA", "NFE", "CANCELADA", 640.00, "N", "N"}};
        for (const Recebido& r : recebidos) {
            // The species is wrapped in std::string because comparing two char pointers would
            // compare addresses, not text. No month is passed, so these keys always carry June
            // 2024, whatever day the seeding runs. That lets the later statements, and
            // seedDemoImportacao, rebuild the same key from CNPJ, model and number.
            std::string k = chave(r.cnpj, std::string(r.especie) == "CTE" ? 57 : 55, r.numero);
            // Adding 8/24 to the truncated date gives eight in the morning of the day of seeding.
            exec(c, "INSERT INTO KALDO_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, CODIGO_EMPRESA, CHAVE, SERIE, NNF, "
                    "SITUACAO_NFE, TIPO_CONSULTA, DHEMI, CNPJ_EMITENTE, NOME_EMITENTE, VALOR_TOTAL, XML_DOWNLOAD, "
                    "CIENCIAOPERACAO_CONFIRMADA, IGNORAR_IMPORTACAO) VALUES (:id, 1, :k, '1', :num, :sit, :esp, "
                    "TRUNC(SYSDATE) + 8/24, :cnpj, :nome, :valor, :xml, :ciencia, 0)",
                 binds({{"id", r.id}, {"k", k}, {"num", r.numero}, {"sit", r.situacao}, {"esp", r.especie},
                        {"cnpj", r.cnpj}, {"nome", r.nome}, {"valor", r.valor}, {"xml", r.xml}, {"ciencia", r.ciencia}}));
        }
        // the carrier's CT-e 3388 of the salt's freight, processed, with the authority's protocol
        for (const auto& [nome, texto] : documentosDemo())
            if (nome == "cte300_rapido_sul")
                exec(c, "INSERT INTO KALDO_FIS.MDE_XMLNFE (ID_MDE_XMLNFE, CHAVE, ARQUIVO_XML) VALUES (9703, :k, :xml)",
                     binds({{"k", chave("33444555000181", 57, 3388)}, {"xml", data::Blob(texto.begin(), texto.end())}}));
        // The rebuilt key is the one of received document 9202, the only NF-e in the list above
        // whose ciencia flag is 'S', so the flag and this history row tell the same story.
        exec(c, "INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO, DATA_EVENTO, "
                "USUARIO, WEBSERVICE_RETORNO, CODIGO_EMPRESA) VALUES (9004, :k, '2', SYSDATE - 1, 'DEMO', "
                "'AUTORIZADA|135240000010004|Evento registrado', 1)",
             binds({{"k", chave("55666777000181", 55, 77502)}}));
        // A CT-e of the transport platform awaiting booking.
        exec(c, "INSERT INTO KALDO_VEN.ITEM_MULTICTE (ID_ITEM_MULTICTE, PROTOCOLO_INTEGRACAO, CTE_NUMERO, CTE_SERIE, "
                "CTE_CHAVE_ACESSO, CTE_DATA_EMISSAO, CTE_SITUACAO, CTE_FINALIZADO, INTEGRADO) VALUES (9301, 'MC-9301', "
                "3388, '1', :k, TRUNC(SYSDATE), 'A', 0, 1)",
             binds({{"k", chave("33444555000181", 57, 3388)}}));
        // The closed invoice 77288's two instalments and their payee's bank, for its payment protocol.
        exec(c, "UPDATE KALDO_MAT.FORNECEDOR SET NOME_FANTASIA = 'SAL PAULISTA', ENDERECO = 'RUA DO COMERCIO', "
                "NUMERO = '455', CEP = '03010-000', BAIRRO = 'BRAS', CIDADE = 'SAO PAULO', CODIGO_BANCO = 1, "
                "CODIGO_AGENCIA = 3344, DIGITO_AGENCIA = '7', CONTA_CORRENTE_FORNECEDOR = 120045, "
                "DIGITO_CONTA_CORRENTE = '2', NOME_VENDEDOR = 'MARCOS VENDAS' WHERE CODIGO_FORNECEDOR = 9102");
        // Bank 1 is the one just written into the supplier's row. If the bank is registered
        // already, its name is kept.
        exec(c, "INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) SELECT 1, 'BANCO DO BRASIL S.A.' FROM DUAL "
                "WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = 1)");
        // one row a statement: the creation date the table defaults to is the database's clock
        for (auto [chave, numero, dias, obs] : {std::tuple{95101, "77288-1", 10, "PRIMEIRA PARCELA"},
                                                std::tuple{95102, "77288-2", 40, ""}})
            exec(c, "INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, VALOR, CODIGO_FORNECEDOR, "
                    "DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, ORIGEM, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, "
                    "CODIGO_INDICE, NUMERO_TITULO_BANCO, VALOR_PAGO, MULTA, MORA_DIARIA, SEQUENCIAL_NOTA_ENTRADA, OBSERVACAO) "
                    "VALUES (:chave, :numero, 4990, 9102, TRUNC(SYSDATE) - 20, TRUNC(SYSDATE) + :dias, "
                    "TRUNC(SYSDATE) + :dias, 'M', 1, 1, 1, '.', 0, 0, 0, 5005, :obs)",
                 binds({{"chave", chave}, {"numero", std::string(numero)}, {"dias", dias}, {"obs", std::string(obs)}}));
        // An expense-contract category and a cleaning contract of the packaging supplier, three
        // monthly instalments still open.
        exec(c, "INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA, "
                "DEVOLUCAO, FRETE, IMPRIME_NOTA_DEVOLUCAO, ATUALIZA_ESTOQUE_ENTRADA, ID_MODELO_DOCUMENTO_EFD, "
                "UTILIZA_PERMISSAO_USUARIO, LIVRO_FISCAL, CONTRATO_DESPESA, OBRIGATORIO_ORDEM_COMPRA) VALUES (9003, "
                "'SERVICOS POR CONTRATO', 1, 0, 0, 0, 'N', 55, 0, 1, 1, 0)");
        // The contract below names type 1, so the type is ensured first.
        exec(c, "INSERT INTO KALDO_FIN.TIPO_CONTRATO (ID_TIPO_CONTRATO, DESCRICAO) SELECT 1, 'PRESTACAO DE SERVICOS' "
                "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.TIPO_CONTRATO WHERE ID_TIPO_CONTRATO = 1)");
        // The contract's 5400 is the sum of its three instalments of 1800; change the value and
        // the loop below together.
        exec(c, "INSERT INTO KALDO_FIN.CONTRATO (ID_CONTRATO, CODIGO_FORNECEDOR, DESCRICAO, ID_TIPO_CONTRATO, "
                "CODIGO_EMPRESA, DATA_EMISSAO, VALOR) VALUES (9501, 9101, 'HIGIENIZACAO DE CAIXAS', 1, 1, "
                "TRUNC(SYSDATE) - 30, 5400)");
        // The instalments get the ids 95111 to 95113 and the numbers HC-1 to HC-3, and fall due
        // 30, 60 and 90 days after the seeding. They belong to the contract through ID_CONTRATO
        // and name no invoice, and VALOR_PAGO 0 keeps them open.
        for (int parcela = 1; parcela <= 3; ++parcela)
            exec(c, "INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, VALOR, "
                    "CODIGO_FORNECEDOR, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, ORIGEM, CODIGO_EMPRESA, "
                    "CODIGO_INDICE, ID_CONTRATO, VALOR_PAGO) VALUES (:chave, :numero, 1800, 9101, TRUNC(SYSDATE) - 30, "
                    "TRUNC(SYSDATE) + :dias, TRUNC(SYSDATE) + :dias, 'T', 1, 1, 9501, 0)",
                 binds({{"chave", 95110 + parcela}, {"numero", "HC-" + std::to_string(parcela)},
                        {"dias", 30 * parcela}}));
        // Income tax withheld at source, which generates payable titles once set up per company.
        exec(c, "INSERT INTO KALDO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA, RETENCAO_FONTE, INCLUIR_DIRF, "
                "TIPO_ALIQUOTA_IMP_RETENCAO, PERMITIR_TODAS_CATEGORIAS, GERA_TITULO_PAGAR, BASE_CALCULO_CUMULATIVA) "
                "SELECT 20, 'IRRF', 1, 1, 0, 'V', 1, 1, 0 FROM DUAL "
                "WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIS.TIPO_IMPOSTO WHERE CODIGO_TIPO_IMPOSTO = 20)");
        // Ties tax 20 to country 55. Both columns are checked together, since either value alone
        // may occur in other rows.
        exec(c, "INSERT INTO KALDO_FIS.PAIS_TIPO_IMPOSTO (CODIGO_PAIS, CODIGO_TIPO_IMPOSTO) SELECT 55, 20 FROM DUAL "
                "WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIS.PAIS_TIPO_IMPOSTO WHERE CODIGO_PAIS = 55 "
                "AND CODIGO_TIPO_IMPOSTO = 20)");
        // Here the tax is set up for company 1 with supplier 9103. That supplier was inserted
        // above, and there is no check for an existing row, so this insert counts on the one at
        // the top of the function.
        exec(c, "INSERT INTO KALDO_FIS.TIPO_IMPOSTO_TITULO (CODIGO_TIPO_IMPOSTO, CODIGO_EMPRESA, CODIGO_FORNECEDOR) "
                "VALUES (20, 1, 9103)");
        // Up to this point nothing is permanent; from here on the check for invoice 5001 stops a
        // second run.
        c.commit();
    } catch (...) {
        // The rollback runs before the error goes on, so the caller never gets an exception with
        // half of the rows still pending.
        c.rollback();
        throw;
    }
    return true;
}

// The stored XML of the received NF-e 77502, the materials and supplier links that map its
// items, and the mappings of the category "COMPRA DE INSUMOS E EMBALAGENS".
bool seedDemoImportacao(data::Connection& c) {
    // The check looks for the first material of this function, so it is independent of the check
    // in seedDemoNotasEntrada. That function must have run before: the supplier links, the
    // category mappings and the rows for invoices 5002 and 5003 all refer to what it wrote.
    if (existe(c, "SELECT 1 FROM KALDO_MAT.MATERIAL WHERE CODIGO_MATERIAL = 9501")) return false;
    c.startTransaction();
    try {
        // The same three arguments and the default month give the key of received document 9202,
        // which is how that document and the XML stored here find each other.
        const std::string k = chave("55666777000181", 55, 77502);
        const std::string xml = xml77502(k);
        // The bytes of the XML are bound as a blob by copying the whole string.
        exec(c, "INSERT INTO KALDO_FIS.MDE_XMLNFE (ID_MDE_XMLNFE, CHAVE, ARQUIVO_XML) VALUES (9701, :chave, :xml)",
             binds({{"chave", k}, {"xml", data::Blob(xml.begin(), xml.end())}}));
        // The units come before the materials that name them. The code serves as its own
        // description.
        for (const char* u : {"SC", "KG"})
            exec(c, "INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) SELECT :u, :u FROM DUAL "
                    "WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :u)",
                 binds({{"u", std::string(u)}}));
        // A material together with the code its supplier uses for it.
        struct Material {
            int codigo;
            const char *descricao, *unidade, *codigoFornecedor;
        };
        // SAL-25 and PIM-1 are the cProd values in xml77502, and the units are its uCom values. If
        // they differed, the items of the XML would match no supplier link.
        const Material materiais[] = {{9501, "SAL GROSSO SACO 25 KG", "SC", "SAL-25"},
                                      {9502, "PIMENTA DO REINO MOIDA", "KG", "PIM-1"}};
        // The supplier links take the ids 9601 and 9602; the counter is raised only after each
        // use.
        int link = 9601;
        for (const Material& m : materiais) {
            // The material is inserted first because the stock, conversion and supplier rows of
            // this loop all refer to its code.
            exec(c, "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
                    "CODIGO_ALMOXARIFADO, APLICACAO_DIRETA, SITUACAO) VALUES (:m, :d, :u, 1, 0, 'D')",
                 binds({{"m", m.codigo}, {"d", std::string(m.descricao)}, {"u", std::string(m.unidade)}}));
            exec(c, "INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ATIVO) VALUES (1, :m, 1)",
                 binds({{"m", m.codigo}}));
            // The supplier's unit is also the material's own unit, so the factor is 1 and the 200
            // sacks of the XML stay 200.
            exec(c, "INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, "
                    "FATOR_CONVERSAO, UNIDADE_DEFAULT) VALUES (:m, :u, 1, 1)",
                 binds({{"m", m.codigo}, {"u", std::string(m.unidade)}}));
            // This is the link from supplier 9102's own product code to the material here: SAL-25
            // leads to 9501 and PIM-1 to 9502.
            exec(c, "INSERT INTO KALDO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, "
                    "CODIGO_MATERIAL, CODIGO_MATERIAL_FORNECEDOR, DESCRICAO) VALUES (:s, 9102, :m, :c, :d)",
                 binds({{"s", link++}, {"m", m.codigo}, {"c", std::string(m.codigoFornecedor)},
                        {"d", std::string(m.descricao)}}));
        }
        // Operation nature 1102 is the target of the CFOP mapping and of the two credit rows
        // below, so it has to be there before them.
        exec(c, "INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO, NOME, TIPO_NATUREZA, "
                "OPERACAO) SELECT 1102, 'COMPRA PARA INDUSTRIALIZACAO', 'COMPRA PARA INDUSTRIALIZACAO', 'DE', 'E' FROM DUAL WHERE NOT EXISTS "
                "(SELECT 1 FROM KALDO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 1102)");
        // the PIS/COFINS credit base and type the CFOP allows (the item's CFOP exit takes them)
        exec(c, "INSERT INTO KALDO_FIS.BASE_CREDITO_PIS_COFINS (CODIGO_CREDITO, DESCRICAO) SELECT 1, "
                "'AQUISICAO DE BENS PARA REVENDA' FROM DUAL WHERE NOT EXISTS "
                "(SELECT 1 FROM KALDO_FIS.BASE_CREDITO_PIS_COFINS WHERE CODIGO_CREDITO = 1)");
        // Like the credit base before it, the credit type is ensured first because the next two
        // inserts tie both to operation nature 1102.
        exec(c, "INSERT INTO KALDO_FIS.TIPO_CREDITO_PIS_COFINS (CODIGO_CREDITO, DESCRICAO) SELECT 101, "
                "'ALIQUOTA BASICA - MERCADO INTERNO' FROM DUAL WHERE NOT EXISTS "
                "(SELECT 1 FROM KALDO_FIS.TIPO_CREDITO_PIS_COFINS WHERE CODIGO_CREDITO = 101)");
        // Neither this insert nor the next one checks for an existing pair; they rely on the check
        // at the top of the function.
        exec(c, "INSERT INTO KALDO_FIS.BASE_CREDITO_CFOP (CODIGO_BASE_CREDITO, CODIGO_NATUREZA_OPERACAO) VALUES (1, 1102)");
        exec(c, "INSERT INTO KALDO_FIS.TIPO_CREDITO_CFOP (CODIGO_TIPO_CREDITO, CODIGO_NATUREZA_OPERACAO) VALUES (101, 1102)");
        // The supplier's outgoing CFOP 5102, as it stands in the XML, becomes the incoming 1102.
        // The mapping holds only for category 9001, so an import booked under another category
        // does not find it.
        exec(c, "INSERT INTO KALDO_MAT.DEPARA_NATUREZA_OPERACAO (SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_NATUREZA_OPERACAO_DE, CODIGO_NATUREZA_OPERACAO_PARA) VALUES (9001, '5102', '1102')");
        // The code 000 is the origin 0 of the XML's item followed by its CST 00; it is mapped to
        // itself.
        exec(c, "INSERT INTO KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA (SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_ST_DE, CODIGO_ST_PARA) VALUES (9001, '000', '000')");
        // The XML writes the IPI code as 53, while this table uses the three-character form 053.
        exec(c, "INSERT INTO KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI (SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_SITUACAO_IPI_DE, CODIGO_SITUACAO_IPI_PARA) VALUES (9001, '053', '053')");
        // The supplier's PIS/COFINS code 01 becomes 50 on the buyer's side. The row for code 50 is
        // inserted further down.
        exec(c, "INSERT INTO KALDO_MAT.DEPARA_ST_PIS_COFINS (SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_ST_PIS_COFINS_DE, CODIGO_ST_PIS_COFINS_PARA) VALUES (9001, '01', '50')");
        exec(c, "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO) "
                "SELECT '000', 'TRIBUTADA INTEGRALMENTE', 1 FROM DUAL WHERE NOT EXISTS "
                "(SELECT 1 FROM KALDO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = '000')");
        // If the row for 000 was there before, the insert above did nothing, so an empty tax type
        // is filled here. A type already chosen is kept.
        exec(c, "UPDATE KALDO_FIS.SITUACAO_TRIBUTARIA SET CODIGO_TIPO_TRIBUTACAO = 1 WHERE CODIGO_SITUACAO_TRIBUTARIA = "
                "'000' AND CODIGO_TIPO_TRIBUTACAO IS NULL");
        // Code 053 is the target of the IPI mapping above. The row is inserted without a check, so
        // the database must not hold it yet.
        exec(c, "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, OPERACAO, CODIGO_TIPO_TRIBUTACAO) VALUES ('053', 'SAIDA NAO TRIBUTADA', 'E', 2)");
        exec(c, "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, DESCRICAO, OPERACAO, "
                "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO) VALUES ('50', 'OPERACAO COM DIREITO A CREDITO', "
                "'E', 1, 0)");
        // the payable titles of the invoices are duplicatas (the payables' species 51, the demo user's)
        exec(c, "INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_DEFAULT) SELECT 1, 51 "
                "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1)");
        // The insert above helps only when company 1 has no row at all; this update handles an
        // existing row whose default species is empty and keeps one already set.
        exec(c, "UPDATE KALDO_MAT.PARAMETRO_MATERIAIS SET SEQUENCIAL_ESPECIE_DEFAULT = NVL(SEQUENCIAL_ESPECIE_DEFAULT, 51) "
                "WHERE CODIGO_EMPRESA = 1");
        // Unlike the company default, this overwrites the species of the three categories. All
        // three come from seedDemoNotasEntrada.
        exec(c, "UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET SEQUENCIAL_ESPECIE_TITULO = 51 "
                "WHERE SEQUENCIAL_CATEGORIA_ENTRADA IN (9001, 9002, 9003)");
        // the salt's purchase order 2024/302, sent and approved, that the import lists
        exec(c, "INSERT INTO KALDO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO, ATIVO) SELECT 95, 1, 'CONDIMENTOS', "
                "1 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.GRUPO WHERE CODIGO_FAMILIA = 95 AND CODIGO_GRUPO = 1)");
        // The two materials were inserted without family and group, so they are assigned once the
        // group exists.
        exec(c, "UPDATE KALDO_MAT.MATERIAL SET CODIGO_FAMILIA = 95, CODIGO_GRUPO = 1 WHERE CODIGO_MATERIAL IN (9501, 9502)");
        // The dates are fixed and not relative to today, because they belong to the XML: ordered
        // on 1 June 2024 and expected on 10 June, the issue date of NF-e 77502.
        exec(c, "INSERT INTO KALDO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
                "NUMERO_ORDEM, DATA_EMISSAO, PREVISAO_ENTREGA, ENVIADA, APROVADO, VALOR_TOTAL, DIRETA) VALUES (2024, 302, 1, "
                "9102, 'OC-302', DATE '2024-06-01', DATE '2024-06-10', 1, 'S', 6320, 0)");
        // The order covers the salt only: 200 x 31.6 = 6320, the first item of the XML and the
        // whole value of the order. The pepper has no order item here.
        exec(c, "INSERT INTO KALDO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, "
                "QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO) VALUES (9801, 2024, 302, 9501, 200, "
                "0, 31.6, 6320, 1)");
        // The conference: invoice 77410 diverges from its order, 18102 has a warning written off
        // through the approval workflow, whose request waits for the approver.
        exec(c, "UPDATE KALDO_MAT.NOTA_ENTRADA_PARAMETROS SET FORMA_BAIXAR_DIVERGENCIA = 1 WHERE CODIGO_EMPRESA = 1");
        // VALOR_A and VALOR_B hold text, so the prices are written with a decimal comma. The two
        // rows differ in TIPO and belong to different invoices, and only 5003 gets an approval
        // request below.
        exec(c, "INSERT INTO KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA (ID_NOTA_ENTRADA_DIVERGENCIA, SEQUENCIAL_NOTA_ENTRADA, "
                "DESCRICAO, VALOR_A, VALOR_B, TIPO, SITUACAO) VALUES (95001, 5002, 'Valor unitário diferente da ordem de "
                "compra', '31,60', '33,10', 'O', 'P'), (95002, 5003, 'Data de entrada anterior à data de emissão', '', '', "
                "'A', 'P')");
        // The request names the invoice, not the single divergence, so it covers all that invoice
        // 5003 has.
        exec(c, "INSERT INTO KALDO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW (ID_APROVACAO_DIVERG_WORKFLOW, "
                "SEQUENCIAL_NOTA_ENTRADA, DATA, USUARIO, SITUACAO) VALUES "
                "(KALDO_MAT.SQ_APROVACAO_DIVERG_WORKFLOW.NEXTVAL, 5003, SYSDATE - 1, 'DEMO', 'P')");
        // The dates are changed so that the invoice really shows what its divergence says. It was
        // stored as issued ten days ago and entered nine days ago; afterwards the entry lies
        // eleven days back, one day before the issue.
        exec(c, "UPDATE KALDO_MAT.NOTA_ENTRADA SET JUSTIFICATIVA_BAIXA_DIVERGEN = 'Mercadoria recebida antes da emissão, "
                "conferida com o fornecedor', DATA_ENTRADA = DATA_EMISSAO - 1 WHERE SEQUENCIAL_NOTA_ENTRADA = 5003");
        // Gives invoice 5003 an item that matches its total: 1000 x 2.3159 = 2315.90. The material
        // 95002 is the adhesive tape of seedDemoNotasEntrada, and item id 95003 lies between the
        // ids used there.
        exec(c, "INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
                "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, QUANTIDADE_CONVERSAO, QUANTIDADE_UND, VALOR_UNITARIO_ITEM, "
                "VALOR_MERCADORIA, CODIGO_UNIDADE_MEDIDA, UTILIZACAO, CODIGO_NATUREZA_OPERACAO, CODIGO_ALMOXARIFADO) VALUES "
                "(95003, 5003, 95002, 1000, 2.3159, 2315.90, 1000, 1000, 2.3159, 2315.90, 'UN', 'C', 1102, 1)");
        // Makes the XML, the mappings and the divergences permanent in one step; an import tried
        // on only part of them would lack a link or a mapping.
        c.commit();
    } catch (...) {
        // Material 9501 disappears with the rest, so the check at the top lets the next call try
        // again.
        c.rollback();
        throw;
    }
    return true;
}

} // namespace standin
