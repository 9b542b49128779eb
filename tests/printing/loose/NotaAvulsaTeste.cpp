/*
 * Gives the loose invoice tests a seeded SQLite database, helpers that insert invoices with their
 * items, titles and taxes, and readers for what was printed. The constructor lays down the master
 * data that the inserts refer to: companies, clients, a carrier, products and a number sequence. A
 * test then adds its invoice rows, calls seleciona() to name the invoices for the routine, prints,
 * and reads the result through pagina() or confereGolden(). User and system date are fixed, so
 * goldens do not change from day to day.
 */
#include "NotaAvulsaTeste.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/routines/Chaves.h"
#include "platform/print/Output.h"
#include "platform/sqlite/Sqlite.h"
#include <unistd.h>

namespace avulsa_teste {

using suporte::binds;

namespace {

// SQLite keeps an empty string and NULL apart, so an empty text is bound as NULL and queries that
// test for NULL find it.
data::Value textoOuNulo(const std::string& t) { return t.empty() ? data::Value() : data::Value(t); }

// Shared by items and titles and not reset between tests, so the ids depend on what ran earlier in
// the process and should not be asserted. They do rise in insertion order. In a fresh process
// duasNotas() gives items 1001 to 1004, titles 1005 to 1010 and the second invoice's item 1011.
long long proximoId = 1000;

} // namespace

NotaAvulsaTeste::NotaAvulsaTeste()
{
    // The attachment takes mem's own handle, so there is one database behind both and rows
    // inserted by a test are visible to the routine.
    db.attach(sqlite::attach(mem.handle()));
    mem.session().setUser("VENDAS", 42);
    mem.session().setSysdate(data::Value(rtl::DateTime::encode(2026, 12, 16, 8, 45, 30)));
    exec("INSERT INTO KALDO.CONFIG_KALDO (CALCULO_FATURAMENTO, IMPRESSAO_VENCIMENTO_FAT) VALUES ('C', 'V')");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (1, 'FRIGORIFICO KESTOV LTDA', '1234')");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (2, 'OUTRO NOME S/A', '77')");
    // Company 3 has no SIF, the case for forms that print the inspection number.
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (3, 'SEM INSPECAO LTDA', NULL)");
    // Company 1 alone gets a sequence row, and its next number is 1401. A test that numbers
    // invoices of another company has to insert that company's row itself.
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (1, 1400)");
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) VALUES (1, 'VENDA')");
    // Region code 3 is the value that the ICMS group rows of the tests carry as DESTINO; changing
    // one without the other may leave their observations unmatched.
    exec("INSERT INTO KALDO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) VALUES ('SP', 'SAO PAULO', 3)");
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO) "
         "VALUES (5101, 'VENDA DE PRODUCAO DO ESTABELECIMENTO')");
    // The client code (1) and the entity code (501) differ on purpose of lookup: a form that
    // prints the wrong one shows it at once.
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, UF, ENDERECO, NUMERO, BAIRRO, "
         "CIDADE, CEP, FONE, RG_INSCRICAO) VALUES (1, 501, 'SUPERMERCADO BOA MESA LTDA', '12.345.678/0001-95', 'SP', "
         "'RUA DAS PALMEIRAS', '120', 'CENTRO', 'CAMPINAS', '13010-000', '(19) 3232-4545', '244123456789')");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC, UF, TIPO_PESSOA) "
         "VALUES (1, 1, 'SUPERMERCADO BOA MESA LTDA', '12345678000195', 'SP', 'J')");
    // The foreign client's entity has neither taxpayer number nor postal code, so forms have to
    // cope with both as NULL.
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, UF, ENDERECO, NUMERO, CIDADE, FONE, "
         "RG_INSCRICAO) VALUES (2, 502, 'IMPORTADORA DEL SUR', 'EX', 'AV LIBERTADOR', '900', 'MONTEVIDEO', '555', '99')");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC, UF, TIPO_PESSOA) "
         "VALUES (2, 2, 'IMPORTADORA DEL SUR', '999', 'EX', 'E')");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, UF, ENDERECO, NUMERO, CIDADE, CEP) "
         "VALUES (3, 503, 'JOAO DA SILVA', 'SP', 'SITIO BOA VISTA', 'SN', 'AMPARO', '13900-000')");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC, UF, TIPO_PESSOA) "
         "VALUES (3, 3, 'JOAO DA SILVA', '12345678909', 'SP', 'F')");
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, ENDERECO, NUMERO, CIDADE, "
         "UF, INSCRICAO_ESTADUAL) VALUES (1, 'TRANSPORTES RAPIDO OESTE LTDA', '98765432000198', 'ROD. SP-330', 'KM 98', "
         "'JUNDIAI', 'SP', '407111222333')");
    exec("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, CODIGO_NCM) VALUES (1, 'A', '02013000')");
    exec("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, CODIGO_NCM) VALUES (2, 'B', '02023000')");
    exec("INSERT INTO KALDO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, DESCRICAO) VALUES (1, 'CARNES')");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_PESO, "
         "ID_CLASSIFICACAO_FISCAL, SEQUENCIAL_GRUPO_ICMS) VALUES (1, '101', 'PICANHA', 'KG', 1, 1)");
    // This product has no weight unit, while 101 has KG.
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_PESO, "
         "ID_CLASSIFICACAO_FISCAL, SEQUENCIAL_GRUPO_ICMS) VALUES (2, '2305', 'CONTRA FILE', NULL, 2, 1)");
    exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, DESCRICAO) VALUES (1, 'DUPLICATA')");
}

// Carrier and property 0 are stored as NULL, meaning none. The number is bound as given, so 0
// stays 0 and marks an invoice not numbered yet. Dates, volumes, weights, plate and order category
// are the same for every invoice inserted here.
void NotaAvulsaTeste::insere(const Nota& n)
{
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SITUACAO, ORIGEM, "
         "CODIGO_CLIENTE, SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE, FRETE, TOTAL_PRODUTOS, VALOR_TOTAL, "
         "DESPESAS_ACESSORIAS, VALOR_IPI, OBSERVACOES_CORPO, OBSERVACOES_ADICIONAIS, ID_PROPRIEDADE_RURAL, "
         "SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, DATA_SAIDA, QUANTIDADE_VOLUMES, ESPECIE_VOLUMES, PESO_BRUTO, "
         "PESO_LIQUIDO, PLACA_VEICULO) VALUES (:seq, :numero, :empresa, :situacao, :origem, :cliente, :transp, :tipo, "
         ":frete, :produtos, :total, :despesas, :ipi, :corpo, :adicionais, :prop, 1, "
         "TO_DATE('16/12/2026', 'DD/MM/YYYY'), TO_DATE('17/12/2026', 'DD/MM/YYYY'), 12, 'CAIXAS', 385.5, 370.75, "
         "'ABC1D23')",
         binds({{"seq", n.seq},
                {"numero", n.numero},
                {"empresa", n.empresa},
                {"situacao", n.situacao},
                {"origem", n.origem},
                {"cliente", n.cliente},
                {"transp", n.transportadora ? data::Value(n.transportadora) : data::Value()},
                {"tipo", n.tipoFrete},
                {"frete", n.frete},
                {"produtos", n.totalProdutos},
                {"total", n.valorTotal},
                {"despesas", n.despesas},
                {"ipi", n.valorIpi},
                {"corpo", textoOuNulo(n.observacoesCorpo)},
                {"adicionais", textoOuNulo(n.observacoesAdicionais)},
                {"prop", n.propriedade ? data::Value(n.propriedade) : data::Value()}}));
}

// Adds rows in the order of the list with rising ids. ISS is fixed at 5 and the IPI columns are
// left out; a test that needs other values has to update or insert the rows itself.
void NotaAvulsaTeste::itens(long long seq, const std::vector<Item>& itens)
{
    for (const Item& i : itens)
        exec("INSERT INTO KALDO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA, "
             "CODIGO_PRODUTO, DESCRICAO, QUANTIDADE, PESO, VALOR_UNITARIO, VALOR_TOTAL, CODIGO_UNIDADE_MEDIDA, "
             "CODIGO_SITUACAO_TRIBUTARIA, ICMS, TIPO, IRRF, ISS) VALUES (:id, :seq, :produto, :descricao, :qtd, :peso, "
             ":unit, :total, :un, :cst, :icms, :tipo, :irrf, 5)",
             binds({{"id", ++proximoId},
                    {"seq", seq},
                    {"produto", i.produto},
                    {"descricao", i.descricao},
                    {"qtd", i.quantidade},
                    {"peso", i.peso},
                    {"unit", i.unitario},
                    {"total", i.total},
                    {"un", i.unidade},
                    {"cst", i.cst},
                    {"icms", i.icms},
                    {"tipo", i.tipo},
                    {"irrf", i.irrf}}));
}

// The original due date is stored one day before the due date, 14/01/2027 for 15/01/2027, so a
// form that prints the wrong one is caught.
void NotaAvulsaTeste::titulos(long long seq, const std::vector<Titulo>& titulos)
{
    for (const Titulo& t : titulos) {
        long long id = ++proximoId;
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, "
             "DATA_VENCIMENTO_ORIGINAL, VALOR, ID_ESPECIE_TITULO) VALUES (:id, :numero, TO_DATE(:venc, 'DD/MM/YYYY'), "
             "TO_DATE(:venc, 'DD/MM/YYYY') - 1, :valor, 1)",
             binds({{"id", id}, {"numero", t.numero}, {"venc", t.vencimento}, {"valor", t.valor}}));
        // The title row does not name its invoice; this relation row makes the link, which is why
        // the id is kept for both inserts.
        exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TITULO_RECEBER) "
             "VALUES (:seq, :id)",
             binds({{"seq", seq}, {"id", id}}));
    }
}

// Each call adds one row with tax type 1 and taxation type 1, so several rates on one invoice take
// several calls.
void NotaAvulsaTeste::tributacao(long long seq, const std::string& natureza, double base, double aliquota,
                                 double imposto, const std::string& observacoes)
{
    exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
         "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO, OBSERVACOES) "
         "VALUES (:seq, 1, 1, :nat, :base, :aliq, :imp, :obs)",
         binds({{"seq", seq}, {"nat", natureza}, {"base", base}, {"aliq", aliquota}, {"imp", imposto},
                {"obs", observacoes}}));
}

void NotaAvulsaTeste::seleciona(const std::vector<long long>& seqs)
{
    // The list lives outside the fixture; without clearing it, invoices chosen earlier would be
    // printed too.
    U_KALDO::LimpaClausulaIn(0);
    for (long long s : seqs) U_KALDO::InsereClausulaIn(0, data::Value(s));
}

void NotaAvulsaTeste::duasNotas()
{
    // The amounts agree: 14229.40 in products plus 150.00 freight is 14379.40, which the six
    // titles below add up to (4 x 2396.57 + 2 x 2396.56).
    insere({.seq = 1,
            .frete = 150,
            .totalProdutos = 14229.4,
            .valorTotal = 14379.4,
            .observacoesCorpo = "PEDIDO DO CLIENTE 4471\r\nENTREGA NA DOCA 3",
            .observacoesAdicionais = "PRODUTO MANTIDO SOB REFRIGERACAO DE 0 A 4 GRAUS. NAO RECEBER COM "
                                     "EMBALAGEM VIOLADA."});
    // The empty braces take Item's defaults. In the others the total is weight times unit price,
    // not quantity: 120.25 x 24.5 = 2946.13. Product 98765432 has no row in the product table, so
    // lookups by its code find nothing.
    itens(1, {{},
              {.produto = "2305", .descricao = "CONTRA FILE BOVINO", .quantidade = 4, .peso = 120.25,
               .unitario = 24.5, .total = 2946.13, .unidade = "CX"},
              {.produto = "101",
               .descricao = std::string("FRALDINHA BOVINA RESFRIADA EMBALADA A VACUO PECAS ") +
                            "INTEIRAS DE 1,2 A 1,5 KG POR UNIDADE, LOTE 2612 E VALIDADE DE 45 DIAS ESTOCAR " +
                            "DE 0 A 4 C",
               .quantidade = 2, .peso = 30, .unitario = 31.2, .total = 936},
              {.produto = "98765432", .descricao = "MIUDOS DIVERSOS", .quantidade = 1, .peso = 15,
               .unitario = 23.488, .total = 352.32, .unidade = "0"}});
    titulos(1, {{"PROV-1", "15/01/2027", 2396.57},
                {"PROV-2", "15/02/2027", 2396.57},
                {"PROV-3", "15/03/2027", 2396.57},
                {"PROV-4", "15/04/2027", 2396.57},
                {"PROV-5", "15/05/2027", 2396.56},
                {"PROV-6", "15/06/2027", 2396.56}});
    // Two rates under one operation code: the bases 13000 and 1229.40 make up the product total,
    // taxed at 12% (1560) and 7% (86.06).
    tributacao(1, "5101", 13000, 12, 1560, "VENDA PRODUCAO ESTABELECIMENTO");
    tributacao(1, "5101", 1229.4, 7, 86.06, "REDUCAO BASE");
    exec("INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, "
         "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, OBSERVACAO) "
         "VALUES (1, 1, 3, 1, '000', 'ICMS CONFORME ART. 52 DO RICMS')");
    // The contrasting case: company without SIF, foreign client, no carrier, and neither titles
    // nor tax rows. 400 plus 80 freight gives 480.
    insere({.seq = 2, .numero = 1502, .empresa = 3, .cliente = 2, .transportadora = 0, .tipoFrete = "F",
            .frete = 80, .totalProdutos = 400, .valorTotal = 480});
    itens(2, {{.descricao = "PICANHA BOVINA", .quantidade = 1, .peso = 10, .unitario = 40, .total = 400}});
    seleciona({1, 2});
}

// Pages count from 1 and come from the last job; a page that does not exist throws through at().
// Trailing blanks are cut, so a line can be shorter than the form and substr() past its end throws
// too.
std::vector<std::string> NotaAvulsaTeste::pagina(int n) const
{
    std::vector<std::string> linhas;
    const auto& job = printer.lastJob();
    for (std::string l : job.pages.at(std::size_t(n - 1)).grid()) {
        while (!l.empty() && l.back() == ' ') l.pop_back();
        linhas.push_back(l);
    }
    return linhas;
}

// Covers every job the printer holds, not just the last one as pagina() does.
void NotaAvulsaTeste::confereGolden(const std::string& nome)
{
    suporte::confereGolden(paginas(printer.jobs()), std::string(BRENVO_TEST_DIR) + "/golden/" + nome, nome);
}

} // namespace avulsa_teste
