// The demo's fiscal registry for purchases from other states: the usual entry and exit CFOPs,
// the ICMS, IPI and PIS/COFINS situation codes of entries (the purchase item's default PIS/COFINS
// situation 70 among them), the category mappings from a supplier's codes to the company's, a
// supplier of packaging in Minas Gerais with its materials, and the carrier that brings them
// with the freight service the CT-e import books, and the two documents received from them.
#include "database/DemoSql.h"
#include "database/StandIn.h"

#include <string>

namespace standin {

namespace {

// A CFOP and its two attributes, which follow its first digit: 1 and 5 are within the state (DE),
// 2 and 6 from or to another (FE), 1 and 2 entries (E), 5 and 6 exits (S). So 2102 is FE and E; a
// new row has to agree.
struct Natureza {
    int codigo;
    const char *nome, *tipo, *operacao;
};
// Entry operations within the state (DE), from other states (FE), and the exits a supplier sends.
constexpr Natureza kNaturezas[] = {
    {1101, "COMPRA PARA INDUSTRIALIZACAO", "DE", "E"},
    {1102, "COMPRA PARA COMERCIALIZACAO", "DE", "E"},
    {1352, "AQUISICAO DE SERVICO DE TRANSPORTE POR ESTABELECIMENTO INDUSTRIAL", "DE", "E"},
    {1353, "AQUISICAO DE SERVICO DE TRANSPORTE POR ESTABELECIMENTO COMERCIAL", "DE", "E"},
    {1556, "COMPRA DE MATERIAL PARA USO OU CONSUMO", "DE", "E"},
    {2101, "COMPRA PARA INDUSTRIALIZACAO", "FE", "E"},
    {2102, "COMPRA PARA COMERCIALIZACAO", "FE", "E"},
    {2352, "AQUISICAO DE SERVICO DE TRANSPORTE POR ESTABELECIMENTO INDUSTRIAL", "FE", "E"},
    {2353, "AQUISICAO DE SERVICO DE TRANSPORTE POR ESTABELECIMENTO COMERCIAL", "FE", "E"},
    {2556, "COMPRA DE MATERIAL PARA USO OU CONSUMO", "FE", "E"},
    {5101, "VENDA DE PRODUCAO DO ESTABELECIMENTO", "DE", "S"},
    {5102, "VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS", "DE", "S"},
    {5352, "PRESTACAO DE SERVICO DE TRANSPORTE A ESTABELECIMENTO INDUSTRIAL", "DE", "S"},
    {5353, "PRESTACAO DE SERVICO DE TRANSPORTE A ESTABELECIMENTO COMERCIAL", "DE", "S"},
    {6101, "VENDA DE PRODUCAO DO ESTABELECIMENTO", "FE", "S"},
    {6102, "VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS", "FE", "S"},
    {6352, "PRESTACAO DE SERVICO DE TRANSPORTE A ESTABELECIMENTO INDUSTRIAL", "FE", "S"},
    {6353, "PRESTACAO DE SERVICO DE TRANSPORTE A ESTABELECIMENTO COMERCIAL", "FE", "S"},
};

// An ICMS situation. Its kind and the two flags are independent: 030 is exempt (2) and still
// charges substitution, 070 is taxed (1) with both substitution and reduction.
struct Situacao {
    const char* codigo;
    const char* descricao;
    int tipo;   // 1 taxed, 2 exempt or untaxed, 3 other
    int substituicao, reducao;
};
// Deferral has no field here: the insert sets DIFERIMENTO by comparing the code with 051, so a
// change to that code has to reach the comparison too.
constexpr Situacao kIcms[] = {
    {"000", "TRIBUTADA INTEGRALMENTE", 1, 0, 0},
    {"010", "TRIBUTADA E COM COBRANCA DO ICMS POR SUBSTITUICAO TRIBUTARIA", 1, 1, 0},
    {"020", "COM REDUCAO DE BASE DE CALCULO", 1, 0, 1},
    {"030", "ISENTA OU NAO TRIBUTADA E COM COBRANCA DO ICMS POR SUBSTITUICAO TRIBUTARIA", 2, 1, 0},
    {"040", "ISENTA", 2, 0, 0},
    {"041", "NAO TRIBUTADA", 2, 0, 0},
    {"050", "SUSPENSAO", 3, 0, 0},
    {"051", "DIFERIMENTO", 3, 0, 0},
    {"060", "ICMS COBRADO ANTERIORMENTE POR SUBSTITUICAO TRIBUTARIA", 3, 1, 0},
    {"070", "COM REDUCAO DE BASE DE CALCULO E COBRANCA DO ICMS POR SUBSTITUICAO TRIBUTARIA", 1, 1, 1},
    {"090", "OUTRAS", 3, 0, 0},
};
// Shared by the IPI and the PIS/COFINS entry codes. The zero-rate flag does not follow from tipo:
// IPI 001 is kind 1 with the flag, PIS/COFINS 73 is kind 2 with it.
struct SituacaoEntrada {
    const char* codigo;
    const char* descricao;
    int tipo, aliquotaZero;
};
// IPI codes are written with three digits, PIS/COFINS codes with two; the mappings below must
// spell them the same way, or they point at no row.
constexpr SituacaoEntrada kIpi[] = {
    {"000", "ENTRADA COM RECUPERACAO DE CREDITO", 1, 0}, {"001", "ENTRADA TRIBUTADA COM ALIQUOTA ZERO", 1, 1},
    {"002", "ENTRADA ISENTA", 2, 0},                      {"003", "ENTRADA NAO TRIBUTADA", 2, 0},
    {"004", "ENTRADA IMUNE", 2, 0},                       {"005", "ENTRADA COM SUSPENSAO", 3, 0},
    {"049", "OUTRAS ENTRADAS", 3, 0},
};
constexpr SituacaoEntrada kPisCofins[] = {
    {"50", "OPERACAO COM DIREITO A CREDITO - RECEITA TRIBUTADA NO MERCADO INTERNO", 1, 0},
    {"51", "OPERACAO COM DIREITO A CREDITO - RECEITA NAO TRIBUTADA NO MERCADO INTERNO", 1, 0},
    {"56", "OPERACAO COM DIREITO A CREDITO - RECEITAS TRIBUTADAS E NAO TRIBUTADAS", 1, 0},
    {"70", "OPERACAO DE AQUISICAO SEM DIREITO A CREDITO", 2, 0},
    {"71", "OPERACAO DE AQUISICAO COM ISENCAO", 2, 0},
    {"72", "OPERACAO DE AQUISICAO COM SUSPENSAO", 2, 0},
    {"73", "OPERACAO DE AQUISICAO A ALIQUOTA ZERO", 2, 1},
    {"74", "OPERACAO DE AQUISICAO SEM INCIDENCIA DA CONTRIBUICAO", 2, 0},
    {"75", "OPERACAO DE AQUISICAO POR SUBSTITUICAO TRIBUTARIA", 2, 0},
    {"98", "OUTRAS OPERACOES DE ENTRADA", 3, 0},
    {"99", "OUTRAS OPERACOES", 3, 0},
};

// One line of a mapping: tabela names the table it goes to and, through colunaDe, the column that
// holds de. Each para used below has its row in the code tables above, while a de such as IPI 050
// is the supplier's and need not have one.
struct DePara {
    const char* tabela;
    const char* de;
    const char* para;
};
// From a supplier's codes to the company's, for the purchase category (9001) and the freight
// category (9002).
constexpr DePara kCompras[] = {
    {"DEPARA_NATUREZA_OPERACAO", "5101", "1101"},  {"DEPARA_NATUREZA_OPERACAO", "6101", "2101"},
    {"DEPARA_NATUREZA_OPERACAO", "6102", "2102"},  {"DEPARA_SITUACAO_TRIBUTARIA", "010", "010"},
    {"DEPARA_SITUACAO_TRIBUTARIA", "020", "020"},  {"DEPARA_SITUACAO_TRIBUTARIA", "040", "040"},
    {"DEPARA_SITUACAO_TRIBUTARIA", "041", "041"},  {"DEPARA_SITUACAO_TRIBUTARIA", "060", "060"},
    {"DEPARA_SITUACAO_TRIBUTARIA", "090", "090"},  {"DEPARA_SITUACAO_TRIBUTARIA_IPI", "050", "000"},
    {"DEPARA_SITUACAO_TRIBUTARIA_IPI", "052", "002"}, {"DEPARA_SITUACAO_TRIBUTARIA_IPI", "099", "049"},
    {"DEPARA_ST_PIS_COFINS", "02", "50"},          {"DEPARA_ST_PIS_COFINS", "04", "70"},
    {"DEPARA_ST_PIS_COFINS", "06", "73"},          {"DEPARA_ST_PIS_COFINS", "07", "71"},
    {"DEPARA_ST_PIS_COFINS", "08", "74"},          {"DEPARA_ST_PIS_COFINS", "49", "98"},
};
// The freight CFOPs change only their first digit, from the carrier's exit to the company's entry:
// 5 becomes 1 and 6 becomes 2, so 6352 turns into 2352. This category has no IPI or PIS/COFINS
// mapping; the parameter row at the end of the seed holds those codes for the CT-e.
constexpr DePara kFrete[] = {
    {"DEPARA_NATUREZA_OPERACAO", "5352", "1352"}, {"DEPARA_NATUREZA_OPERACAO", "5353", "1353"},
    {"DEPARA_NATUREZA_OPERACAO", "6352", "2352"}, {"DEPARA_NATUREZA_OPERACAO", "6353", "2353"},
    {"DEPARA_SITUACAO_TRIBUTARIA", "000", "000"}, {"DEPARA_SITUACAO_TRIBUTARIA", "040", "040"},
    {"DEPARA_SITUACAO_TRIBUTARIA", "090", "090"},
};

// Key columns of each mapping table.
const char* colunaDe(const std::string& t) {
    // The last branch takes whatever name is left, which for kCompras and kFrete is
    // DEPARA_ST_PIS_COFINS, so a further table needs a branch of its own before it.
    return t == "DEPARA_NATUREZA_OPERACAO"         ? "CODIGO_NATUREZA_OPERACAO_DE"
           : t == "DEPARA_SITUACAO_TRIBUTARIA"     ? "CODIGO_ST_DE"
           : t == "DEPARA_SITUACAO_TRIBUTARIA_IPI" ? "CODIGO_SITUACAO_IPI_DE"
                                                   : "CODIGO_ST_PIS_COFINS_DE";
}

// Adds one mapping for a category unless that category already maps the same de; the stored para
// then stays, even if it differs. The insert names no columns, so it depends on the table having
// exactly four, in the order category, from, to and one left NULL.
void mapeia(data::Connection& c, int categoria, const DePara& m) {
    const std::string t = m.tabela;
    exec(c, "INSERT INTO KALDO_MAT." + t + " SELECT :cat, :de, :para, NULL FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT." +
                t + " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :cat AND " + colunaDe(t) + " = :de)",
         binds({{"cat", categoria}, {"de", std::string(m.de)}, {"para", std::string(m.para)}}));
}

} // namespace

// Seeds in dependency order: the code tables, the category settings and mappings that use them,
// supplier and carrier, cities, materials, then the two received documents and the CT-e parameter
// that names one of the materials. Rows that may come from elsewhere are inserted with NOT EXISTS;
// the demo's own keys, 9104 and the like, are inserted plainly.
bool seedDemoCadastroFiscal(data::Connection& c) {
    // Supplier 9104 is the marker for the whole seed. Without it a second run would insert the
    // suppliers, materials and documents again.
    if (existe(c, "SELECT 1 FROM KALDO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 9104")) return false;
    emTransacao(c, [&] {
        // SELECT from DUAL yields one row or, when NOT EXISTS fails, none, so the insert adds the
        // CFOP or does nothing. A CFOP found in place is completed by the loop after this one: NVL
        // fills its kind and direction only where they are NULL.
        for (const Natureza& n : kNaturezas)
            exec(c, "INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO, NOME, TIPO_NATUREZA, "
                    "OPERACAO) SELECT :c, :n, :n, :t, :o FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM "
                    "KALDO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = :c)",
                 binds({{"c", n.codigo}, {"n", std::string(n.nome)}, {"t", std::string(n.tipo)},
                        {"o", std::string(n.operacao)}}));
        // rows that earlier seeds left without their kind or direction
        for (const Natureza& n : kNaturezas)
            exec(c, "UPDATE KALDO_MAT.NATUREZA_OPERACAO SET TIPO_NATUREZA = NVL(TIPO_NATUREZA, :t), "
                    "OPERACAO = NVL(OPERACAO, :o) WHERE CODIGO_NATUREZA_OPERACAO = :c",
                 binds({{"c", n.codigo}, {"t", std::string(n.tipo)}, {"o", std::string(n.operacao)}}));
        // Links only purchases of goods to credit base 1; the transport CFOPs and 1102 get no row
        // here. The test looks at the CFOP alone, so one already linked to another base is left
        // there.
        for (const int cfop : {1101, 2101, 2102, 1556, 2556})
            exec(c, "INSERT INTO KALDO_FIS.BASE_CREDITO_CFOP (CODIGO_BASE_CREDITO, CODIGO_NATUREZA_OPERACAO) SELECT 1, :c "
                    "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIS.BASE_CREDITO_CFOP WHERE "
                    "CODIGO_NATUREZA_OPERACAO = :c)",
                 binds({{"c", cfop}}));
        for (const int cfop : {1101, 2101, 2102})
            exec(c, "INSERT INTO KALDO_FIS.TIPO_CREDITO_CFOP (CODIGO_TIPO_CREDITO, CODIGO_NATUREZA_OPERACAO) SELECT 101, :c "
                    "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIS.TIPO_CREDITO_CFOP WHERE "
                    "CODIGO_NATUREZA_OPERACAO = :c)",
                 binds({{"c", cfop}}));
        for (const Situacao& s : kIcms)
            exec(c, "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
                    "CODIGO_TIPO_TRIBUTACAO, SUBSTITUICAO_TRIBUTARIA, CODIGO_TIPO_REDUCAO, DIFERIMENTO) SELECT :c, :d, :t, "
                    ":s, :r, :dif FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIS.SITUACAO_TRIBUTARIA WHERE "
                    "CODIGO_SITUACAO_TRIBUTARIA = :c)",
                 binds({{"c", std::string(s.codigo)}, {"d", std::string(s.descricao)}, {"t", s.tipo},
                        {"s", s.substituicao}, {"r", s.reducao}, {"dif", std::string(s.codigo) == "051" ? 1 : 0}}));
        for (const SituacaoEntrada& s : kIpi)
            exec(c, "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, OPERACAO, "
                    "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO) SELECT :c, :d, 'E', :t, :z FROM DUAL WHERE NOT EXISTS "
                    "(SELECT 1 FROM KALDO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE CODIGO_SITUACAO_IPI = :c)",
                 binds({{"c", std::string(s.codigo)}, {"d", std::string(s.descricao)}, {"t", s.tipo}, {"z", s.aliquotaZero}}));
        // The four rates come from tipo: kind 1 gets 1.65 and 7.6 non-cumulative and 0.65 and 3.0
        // cumulative, the others 0. Situation 50 thus gets the rates, while 70 and 73 get zeros.
        for (const SituacaoEntrada& s : kPisCofins)
            exec(c, "INSERT INTO KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, DESCRICAO, "
                    "OPERACAO, CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO, ALIQ_PIS_NAO_CUMULATIVO, "
                    "ALIQ_COFINS_NAO_CUMULATIVO, ALIQ_PIS_CUMULATIVO, ALIQ_COFINS_CUMULATIVO) SELECT :c, :d, 'E', :t, :z, "
                    ":pis, :cofins, :pisc, :cofinsc FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM "
                    "KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE CODIGO_SITUACAO_PIS_COFINS = :c)",
                 binds({{"c", std::string(s.codigo)}, {"d", std::string(s.descricao)}, {"t", s.tipo},
                        {"z", s.aliquotaZero}, {"pis", s.tipo == 1 ? 1.65 : 0.0}, {"cofins", s.tipo == 1 ? 7.6 : 0.0},
                        {"pisc", s.tipo == 1 ? 0.65 : 0.0}, {"cofinsc", s.tipo == 1 ? 3.0 : 0.0}}));
        // purchases of goods are paid: closing one without its payable titles is a divergence
        exec(c, "UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET OBRIGATORIO_TITULO_PAGAR = 1 WHERE "
                "SEQUENCIAL_CATEGORIA_ENTRADA = 9001");
        // freight is a service: a CT-e of the freight category books its value as services
        exec(c, "UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET SERVICOS = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9002");
        // Run after the code tables, so that the codes in para exist when the mappings name them.
        // With 6102 in kCompras, a supplier's sale from another state becomes the purchase 2102.
        for (const DePara& m : kCompras) mapeia(c, 9001, m);
        for (const DePara& m : kFrete) mapeia(c, 9002, m);

        // Minas Gerais: the supplier of packaging and the carrier that collects from it
        exec(c, "INSERT INTO KALDO_MAT.ESTADO (UF, NOME, CODIGO_ORGAO_SEFAZ) SELECT 'MG', 'MINAS GERAIS', 31 FROM DUAL "
                "WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.ESTADO WHERE UF = 'MG')");
        // A MG row that seedDemo created holds only its UF and makes the insert above do nothing;
        // this gives it the code, and IS NULL keeps a code already set.
        exec(c, "UPDATE KALDO_MAT.ESTADO SET CODIGO_ORGAO_SEFAZ = 31 WHERE UF = 'MG' AND CODIGO_ORGAO_SEFAZ IS NULL");
        struct Fornecedor {
            int codigo;
            const char *nome, *fantasia, *cnpj;
        };
        // The two CNPJs reappear in recebidos and inside its keys, so a change here has to be made
        // there too, or the documents no longer belong to these suppliers.
        const Fornecedor fornecedores[] = {
            {9104, "EMBALAGENS MINEIRAS INDUSTRIA E COMERCIO LTDA", "EMBAMINAS", "18765432000159"},
            {9105, "TRANSPORTADORA SERRA DO CURRAL LTDA", "SERRA DO CURRAL", "21345678000186"}};
        for (const Fornecedor& f : fornecedores) {
            // Goes before the supplier row, which refers to it through ID_ENTIDADE; one number,
            // 9104 or 9105, serves as the key of both.
            exec(c, "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, UF, ATIVA, TIPO_ENTIDADE) "
                    "VALUES (:id, :id, :nome, :cnpj, 'MG', 1, 'J')",
                 binds({{"id", f.codigo}, {"nome", std::string(f.nome)}, {"cnpj", std::string(f.cnpj)}}));
            exec(c, "INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA, CGC, ID_ENTIDADE, UF, "
                    "SITUACAO) VALUES (:id, :nome, :fantasia, :cnpj, :id, 'MG', 'A')",
                 binds({{"id", f.codigo}, {"nome", std::string(f.nome)}, {"fantasia", std::string(f.fantasia)},
                        {"cnpj", std::string(f.cnpj)}}));
        }
        // the CT-e's route, Belo Horizonte to São Paulo: the import finds its cities by their IBGE code
        struct Cidade {
            int ibge;
            const char *nome, *uf;
        };
        for (const Cidade& m : {Cidade{3106200, "BELO HORIZONTE", "MG"}, Cidade{3550308, "SÃO PAULO", "SP"}}) {
            exec(c, "INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_IBGE) SELECT :id, :nome, :uf, :cod "
                    "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.CIDADE WHERE ID_CIDADE = :id)",
                 binds({{"id", m.ibge}, {"nome", std::string(m.nome)}, {"uf", std::string(m.uf)},
                        {"cod", std::to_string(m.ibge)}}));
            // A separate step because the insert above skips a city whose id exists. The code is
            // set only while no city holds it, so a municipality registered under another id does
            // not lead to two rows with the same code.
            exec(c, "UPDATE KALDO_FIN.CIDADE SET CODIGO_MUNICIPIO_IBGE = :id WHERE ID_CIDADE = :id AND NOT EXISTS "
                    "(SELECT 1 FROM KALDO_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = :id)",
                 binds({{"id", m.ibge}}));
        }
        // the packaging it sells (not yet linked to its codes: the first import maps them) and the
        // freight service of the CT-e import
        for (const char* u : {"UN", "RL", "SV"})
            exec(c, "INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) SELECT :u, :u FROM DUAL "
                    "WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :u)",
                 binds({{"u", std::string(u)}}));
        struct Material {
            int codigo;
            const char *descricao, *unidade;
        };
        // A unit used here has to be among UN, RL and SV, inserted just before. Material 9505 is
        // the one the CT-e parameter at the end ties freight to.
        const Material materiais[] = {{9503, "CAIXA PAPELAO ONDULADO 60X40X30", "UN"},
                                      {9504, "FITA ADESIVA TRANSPARENTE 48MM", "RL"},
                                      {9505, "FRETE SOBRE COMPRAS", "SV"}};
        for (const Material& m : materiais) {
            exec(c, "INSERT INTO KALDO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
                    "CODIGO_ALMOXARIFADO, APLICACAO_DIRETA, SITUACAO, CODIGO_FAMILIA, CODIGO_GRUPO) VALUES (:m, :d, :u, 1, "
                    "0, 'D', 95, 1)",
                 binds({{"m", m.codigo}, {"d", std::string(m.descricao)}, {"u", std::string(m.unidade)}}));
            exec(c, "INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ATIVO) VALUES (1, :m, 1)",
                 binds({{"m", m.codigo}}));
            exec(c, "INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, "
                    "FATOR_CONVERSAO, UNIDADE_DEFAULT) VALUES (:m, :u, 1, 1)",
                 binds({{"m", m.codigo}, {"u", std::string(m.unidade)}}));
        }
        // received from them: the NF-e of the packaging and the CT-e of its freight, downloaded
        struct Recebido {
            int id;
            const char *documento, *chave, *cnpj, *nome, *especie;
            int numero;
            double valor;
        };
        // The columns repeat parts of the key: for the NF-e the CNPJ 18765432000159 and the number
        // 23871, padded to 000023871, both stand inside chave, so key, cnpj and numero change
        // together.
        const Recebido recebidos[] = {
            {9205, "nfe400_embalagens_mg", "31240618765432000159550010000238711408172630", "18765432000159",
             "EMBALAGENS MINEIRAS INDUSTRIA E COMERCIO LTDA", "NFE", 23871, 3374.25},
            {9206, "cte400_serra_do_curral", "31240621345678000186570010000045181004529369", "21345678000186",
             "TRANSPORTADORA SERRA DO CURRAL LTDA", "CTE", 4518, 486.90}};
        for (const Recebido& r : recebidos) {
            // Filled from documentosDemo() by the name in documento. It stays empty when no
            // document has that name; the rows are then still written, with an empty file.
            std::string xml;
            for (const auto& [nome, texto] : documentosDemo())
                if (nome == r.documento) xml = texto;
            exec(c, "INSERT INTO KALDO_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, CODIGO_EMPRESA, CHAVE, SERIE, NNF, "
                    "SITUACAO_NFE, TIPO_CONSULTA, DHEMI, CNPJ_EMITENTE, NOME_EMITENTE, VALOR_TOTAL, XML_DOWNLOAD, "
                    "CIENCIAOPERACAO_CONFIRMADA, IGNORAR_IMPORTACAO) VALUES (:id, 1, :k, '1', :num, 'AUTORIZADA', :esp, "
                    "TRUNC(SYSDATE) + 7/24, :cnpj, :nome, :valor, 'S', 'S', 0)",
                 binds({{"id", r.id}, {"k", std::string(r.chave)}, {"num", r.numero}, {"esp", std::string(r.especie)},
                        {"cnpj", std::string(r.cnpj)}, {"nome", std::string(r.nome)}, {"valor", r.valor}}));
            // The XML is stored as bytes in its own table, tied to the row above by the same
            // CHAVE. Its id is the document's plus 500: 9205 gives 9705 and 9206 gives 9706.
            exec(c, "INSERT INTO KALDO_FIS.MDE_XMLNFE (ID_MDE_XMLNFE, CHAVE, ARQUIVO_XML) VALUES (:id, :k, :xml)",
                 binds({{"id", r.id + 500}, {"k", std::string(r.chave)}, {"xml", data::Blob(xml.begin(), xml.end())}}));
        }
        // Ties the description FRETE in category 9002 to material 9505 and its unit SV. The
        // situation codes 000, 049 and 50 are among those seeded above, and 1.65 and 7.6 are the
        // non-cumulative rates that kind 1 situations such as 50 are given.
        exec(c, "INSERT INTO KALDO_MAT.PARAMETRO_IMPORT_XML_CTE (ID_PARAMETRO_IMPORT_XML_CTE, SEQUENCIAL_CATEGORIA_ENTRADA, "
                "MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, CST_ICMS, CST_IPI, CST_PIS_COFINS, ALIQUOTA_ICMS, "
                "ALIQUOTA_IPI, ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (9001, 9002, 'FRETE', 9505, 'SV', '000', '049', '50', "
                "12, 0, 1.65, 7.6)");
    });
    return true;
}

} // namespace standin
