// Demo rows of the supplier document import: the received NF-e 77502 of SAL E TEMPEROS
// PAULISTA SA stored as its XML, the materials and supplier links that map its items, and
// the mappings of the category "COMPRA DE INSUMOS E EMBALAGENS".
#include "database/StandIn.h"

namespace standin {

namespace {

// Params come by value, so a caller can leave them out or pass the temporary that binds returns.
// An exception from execute is not caught here and so reaches the rollback of the seed.
void exec(data::Connection& c, const std::string& sql, data::Params p = {}) { c.execute(sql, p); }

// Only the number of rows counts, not what they hold; no rows means false.
bool existe(data::Connection& c, const std::string& sql) {
    data::Params p;
    data::ResultSet r;
    c.execute(sql, p, &r);
    return !r.rows.empty();
}

// The key goes in twice, after the prefix NFe in the Id and bare in chNFe, and both must agree.
// The figures are tied together, so a change to one item has to be carried through: 200 x 31.60 =
// 6320.00 and 50 x 42.00 = 2100.00 give vProd 8420.00, the ICMS of 758.40 + 252.00 gives 1010.40,
// and the two instalments of 4210.00 add up to vNF again.
std::string xml77502(const std::string& chave) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe Id=\"NFe" + chave +
           "\" versao=\"4.00\">"
           "<ide><cUF>35</cUF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>77502</nNF>"
           "<dhEmi>2024-06-10T09:00:00-03:00</dhEmi><tpNF>1</tpNF></ide>"
           "<emit><CNPJ>55666777000133</CNPJ><xNome>SAL E TEMPEROS PAULISTA SA</xNome></emit>"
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

// Names are written without the colon that marks them in the SQL text, so "chave" fills :chave.
data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v) {
    data::Params p;
    for (auto& [k, x] : v) p[k].value = x;
    return p;
}

} // namespace

// Returns false without touching anything when material 9501 is there, and true once all rows are
// committed. One row can vouch for the whole set because everything is written in a single
// transaction.
bool seedDemoImportacao(data::Connection& c) {
    if (existe(c, "SELECT 1 FROM KALDO_MAT.MATERIAL WHERE CODIGO_MATERIAL = 9501")) return false;
    c.startTransaction();
    try {
        // The CNPJ, the model 55 and the number 77502 repeat the emit, mod and nNF values written
        // in xml77502; change them in both places.
        const std::string chave = chaveAcessoDemo("55666777000133", 55, 77502);
        const std::string xml = xml77502(chave);
        // The XML is stored as bytes, copied one by one from the string, while the key also gets
        // its own column beside it.
        exec(c, "INSERT INTO KALDO_FIS.MDE_XMLNFE (ID_MDE_XMLNFE, CHAVE, ARQUIVO_XML) VALUES (9701, :chave, :xml)",
             binds({{"chave", chave}, {"xml", data::Blob(xml.begin(), xml.end())}}));
        // The units come before the materials that name them. Another seed may have added them
        // already, hence the NOT EXISTS test.
        for (const char* u : {"SC", "KG"})
            exec(c, "INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) SELECT :u, :u FROM DUAL "
                    "WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :u)",
                 binds({{"u", std::string(u)}}));
        struct Material {
            int codigo;
            const char *descricao, *unidade, *codigoFornecedor;
        };
        // Code and description on the supplier's side repeat cProd and xProd of the XML items, and
        // the unit repeats uCom.
        const Material materiais[] = {{9501, "SAL GROSSO SACO 25 KG", "SC", "SAL-25"},
                                      {9502, "PIMENTA DO REINO MOIDA", "KG", "PIM-1"}};
        // Counts up once per material: 9501 gets link 9601 and 9502 gets 9602.
        int link = 9601;
        for (const Material& m : materiais) {
            exec(c, "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
                    "CODIGO_ALMOXARIFADO, APLICACAO_DIRETA, SITUACAO) VALUES (:m, :d, :u, 1, 0, 'D')",
                 binds({{"m", m.codigo}, {"d", std::string(m.descricao)}, {"u", std::string(m.unidade)}}));
            exec(c, "INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (1, :m)",
                 binds({{"m", m.codigo}}));
            // The factor is 1 because the document already uses the material's own unit: 200 SC
            // bought stay 200 SC.
            exec(c, "INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, "
                    "FATOR_CONVERSAO, UNIDADE_DEFAULT) VALUES (:m, :u, 1, 1)",
                 binds({{"m", m.codigo}, {"u", std::string(m.unidade)}}));
            // This row leads from the supplier's code to our material, for example from SAL-25 to
            // 9501. Supplier 9102 is referred to here, not created.
            exec(c, "INSERT INTO KALDO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, "
                    "CODIGO_MATERIAL, CODIGO_MATERIAL_FORNECEDOR, DESCRICAO) VALUES (:s, 9102, :m, :c, :d)",
                 binds({{"s", link++}, {"m", m.codigo}, {"c", std::string(m.codigoFornecedor)},
                        {"d", std::string(m.descricao)}}));
        }
        exec(c, "INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO, TIPO_NATUREZA, OPERACAO) "
                "SELECT 1102, 'COMPRA PARA INDUSTRIALIZACAO', 'DE', 'E' FROM DUAL WHERE NOT EXISTS "
                "(SELECT 1 FROM KALDO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 1102)");
        // Turns the CFOP 5102 of both XML items into the entry nature 1102 inserted just above.
        // The four mapping inserts name no columns, so their values follow the column order of the
        // tables.
        exec(c, "INSERT INTO KALDO_MAT.DEPARA_NATUREZA_OPERACAO VALUES (9001, '5102', '1102')");
        // Both sides use three digits, whereas the XML splits the code into orig 0 and CST 00.
        exec(c, "INSERT INTO KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA VALUES (9001, '000', '000')");
        exec(c, "INSERT INTO KALDO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI VALUES (9001, '053', '053')");
        // The supplier's 01 becomes 50 on our side, the code whose row is inserted further down.
        exec(c, "INSERT INTO KALDO_MAT.DEPARA_ST_PIS_COFINS VALUES (9001, '01', '50')");
        exec(c, "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, CODIGO_TIPO_TRIBUTACAO) "
                "SELECT '000', 'TRIBUTADA INTEGRALMENTE', 1 FROM DUAL WHERE NOT EXISTS "
                "(SELECT 1 FROM KALDO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = '000')");
        // Completes a row 000 that existed before without a taxation type; a type already set is
        // kept.
        exec(c, "UPDATE KALDO_FIS.SITUACAO_TRIBUTARIA SET CODIGO_TIPO_TRIBUTACAO = 1 WHERE CODIGO_SITUACAO_TRIBUTARIA = "
                "'000' AND CODIGO_TIPO_TRIBUTACAO IS NULL");
        exec(c, "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_IPI VALUES ('053', 'SAIDA NAO TRIBUTADA', 'E', 2)");
        exec(c, "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, DESCRICAO, OPERACAO, "
                "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO) VALUES ('50', 'OPERACAO COM DIREITO A CREDITO', "
                "'E', 1, 0)");
        exec(c, "INSERT INTO KALDO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_DEFAULT) SELECT 1, NULL "
                "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1)");
        c.commit();
    } catch (...) {
        // Also takes back material 9501, so a later call starts again from the beginning instead
        // of returning false.
        c.rollback();
        throw;
    }
    return true;
}

} // namespace standin
