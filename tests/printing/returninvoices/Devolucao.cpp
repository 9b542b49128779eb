/*
 * Builds the data of the return-invoice print tests and reads back what was printed. The
 * constructor seeds the shared rows in the in-memory database and attaches the same database for
 * the routines under test. A test then calls insere for a return, notaReferida for its outgoing
 * invoices and items, and seleciona to choose what prints. After printing, situacao reads the
 * database, linha reads the last job, and confereGolden compares the pages of all jobs with a
 * stored file.
 */
#include "Devolucao.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "framework/routines/Chaves.h"
#include "platform/print/Output.h"
#include "platform/sqlite/Sqlite.h"

namespace teste {

namespace {

// Zero stands for "none" and is stored as NULL.
data::Value nulo(long long v) { return v ? data::Value(v) : data::Value(); }

} // namespace

Devolucao::Devolucao()
{
    // The routines work on the database behind mem, so they see the rows written with exec and the
    // tests see their updates.
    db.attach(sqlite::attach(mem.handle()));
    mem.session().setUser("VENDAS", 42);
    // Fixes the database's time of day; a test that needs the workstation's clock sets it
    // separately.
    mem.session().setSysdate(data::Value(rtl::DateTime::encode(2026, 12, 16, 8, 45, 30)));
    exec("INSERT INTO KALDO.CONFIG_KALDO (CALCULO_FATURAMENTO) VALUES ('C')");
    // Counters of companies 1 and 2. Tests compare the first with 4000 or with the number printed,
    // so changing it breaks them.
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA) VALUES (1, 4000)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA) VALUES (2, 500)");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, UF)"
         " VALUES (1, 350, 'FRIGORIFICO BOM CORTE LTDA', '12.345.678/0001-95', 'MS')");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, UF)"
         " VALUES (2, 351, 'JOAO DA SILVA', '123.456.789-09', 'MS')");
    exec("INSERT INTO KALDO_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO) VALUES (1, 'ACOUGUE')");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC, INSCRICAO_ESTADUAL, UF, TIPO_PESSOA, CEP,"
         " ENDERECO, NUMERO, BAIRRO, CIDADE, FONE, SEQUENCIAL_TIPO_CLIENTE) VALUES (1, 1, '12345678000195',"
         " '283.111.222', 'MS', 'J', '79800-000', 'RUA DAS PALMEIRAS', '1500', 'CENTRO', 'DOURADOS',"
         " '(67) 3411-0000', 1)");
    // Unlike client 1, this one is a natural person with a CPF, exempt from state registration and
    // without a client type.
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC, INSCRICAO_ESTADUAL, UF, TIPO_PESSOA, CEP,"
         " ENDERECO, NUMERO, BAIRRO, CIDADE, FONE) VALUES (2, 2, '12345678909', 'ISENTO', 'MS', 'F', '79804-010',"
         " 'RUA MATO GROSSO', '88', 'JARDIM AMERICA', 'DOURADOS', '(67) 3422-1111')");
    // DECODE gives client 1 the first name and any other client the last argument, its default.
    exec("UPDATE KALDO_FIN.CLIENTE SET RAZAO_SOCIAL = DECODE(CODIGO_CLIENTE, 1, 'FRIGORIFICO BOM CORTE LTDA',"
         " 'JOAO DA SILVA')");
    exec("INSERT INTO KALDO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) VALUES ('MS', 'MATO GROSSO DO SUL', 1)");
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, ENDERECO, NUMERO,"
         " CIDADE, UF, INSCRICAO_ESTADUAL, PLACA_VEICULO) VALUES (1, 'TRANSPORTES RAPIDO SUL LTDA',"
         " '11222333000181', 'AV. BRASIL', '200', 'CAMPO GRANDE', 'MS', '283.999.111', 'ABC1D23')");
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME)"
         " VALUES (1202, 'DEVOLUCAO DE VENDA DE PRODUCAO DO ESTABELECIMENTO')");
    exec("INSERT INTO KALDO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, DESCRICAO) VALUES (1, 'CARNES')");
    // The one row of the ICMS group: tests that update this table without a WHERE rely on that.
    // Its order category is 1, the same that notaReferida gives its invoices.
    exec("INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO,"
         " SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA) VALUES (1, 1, 1, 1, '000', 12)");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO_FATURAMENTO,"
         " CODIGO_UNIDADE_MEDIDA, SEQUENCIAL_GRUPO_ICMS, CLASSIFICACAO_FISCAL) VALUES"
         " (1, '101', 'PICANHA BOVINA RESFRIADA EMBALADA A VACUO PECA INTEIRA', 'KG', 1, '0201.30.00'),"
         " (2, '2305', 'CONTRA FILE BOVINO', 'KG', 1, '0201.30.00'),"
         " (3, '880', 'CAIXA TERMICA ISOPOR 40 LITROS', 'UND', 1, '3923.10.90')");
}

// Writes the entry invoice and the return that points to it. The invoice's key is 100 plus the
// return's id, so return 1 has entry invoice 101. The amounts are fixed and don't follow the
// items: 12850.4 of products plus 15.5 of expenses give 12865.9, and 12% of 12850.4 is 1542.05.
// Totals on a page therefore need not match the rows above them.
void Devolucao::insere(const Retorno& r)
{
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, DATA_EMISSAO,"
         " DATA_ENTRADA, CODIGO_CLIENTE, ESPECIE, SERIE, TOTAL_PRODUTOS, VALOR_TOTAL, DESCONTOS, FRETE,"
         " DESPESAS_ACESSORIAS, ESPECIE_VOLUMES, SITUACAO, TIPO_FRETE, PESO_BRUTO, PESO_LIQUIDO,"
         " SEQUENCIAL_TRANSPORTADORA, CODIGO_NATUREZA_OPERACAO, ALIQUOTA_ICMS, BASE_ICMS, VALOR_ICMS, VALOR_IPI,"
         " BASE_ICMS_SUBSTITUICAO, VALOR_ICMS_SUBSTITUICAO, OBSERVACOES) VALUES (:seq, :numero, :empresa,"
         " TO_DATE('14/12/2026', 'DD/MM/YYYY'), TO_DATE('16/12/2026', 'DD/MM/YYYY'), :cliente, 'NF', '1', 12850.4,"
         " 12865.9, 0, 180, 15.5, 'CAIXAS', 'A', 'C', 1032.5, 987.25, :transp, 1202, 12, 12850.4, 1542.05, 0, 0, 0,"
         " :obs)",
         binds({{"seq", 100 + r.id},
                {"numero", r.numero},
                {"empresa", r.empresa},
                {"cliente", r.cliente},
                {"transp", nulo(r.transportadora)},
                {"obs", r.observacoes.empty() ? data::Value() : data::Value(r.observacoes)}}));
    exec("INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE (ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA, SITUACAO, TIPO_NOTA)"
         " VALUES (:id, :seq, :situacao, 'DV')",
         binds({{"id", r.id}, {"seq", 100 + r.id}, {"situacao", r.situacao}}));
}

// The outgoing invoice belongs to company 1 and client 1 whatever the return has. seq keys both
// the invoice and its link to the return, so a test must not use it twice, even for different
// returns.
void Devolucao::notaReferida(long long id, long long seq, long long numero, const std::vector<ItemRetorno>& itens)
{
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, DATA_EMISSAO,"
         " CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, SITUACAO) VALUES (:seq, :numero, 1,"
         " TO_DATE('10/12/2026', 'DD/MM/YYYY'), 1, 1, 'I')",
         binds({{"seq", seq}, {"numero", numero}}));
    exec("INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA (ID_DEVOLUCAO_CLIENTE_NOTA, ID_DEVOLUCAO_CLIENTE,"
         " SEQUENCIAL_NOTA_SAIDA) VALUES (:seq, :id, :seq)",
         binds({{"seq", seq}, {"id", id}}));
    for (const ItemRetorno& i : itens) {
        // One number keys the invoice's item and the returned item. The counter goes on across
        // calls, so items of several invoices don't clash.
        long long n = proximoItem++;
        exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA,"
             " SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, DESCONTO, PESO) VALUES (:n, :seq, :produto, :q, :u, 0,"
             " :peso)",
             binds({{"n", n}, {"seq", seq}, {"produto", i.produto}, {"q", i.quantidade}, {"u", i.unitario},
                    {"peso", i.peso}}));
        // :seq is the key of the link row here, which works because the link was given the
        // invoice's number. The whole quantity sold is returned.
        exec("INSERT INTO KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM (ID_DEVOLUCAO_CLIENTE_ITEM, ID_DEVOLUCAO_CLIENTE_NOTA,"
             " SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, PESO) VALUES (:n, :seq, :produto, :q, :u, :peso)",
             binds({{"n", n}, {"seq", seq}, {"produto", i.produto}, {"q", i.quantidade}, {"u", i.unitario},
                    {"peso", i.peso}}));
    }
}

void Devolucao::desconto(long long seq, const std::string& tipo, double percentual, double v)
{
    // Static, so it keeps counting from one test to the next; don't expect a given id in a test.
    static long long id = 0;
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_DESCONTO (ID_NOTA_SAIDA_DESCONTO, SEQUENCIAL_NOTA_SAIDA, TIPO, PERCENTUAL,"
         " VALOR) VALUES (:id, :seq, :tipo, :perc, :valor)",
         binds({{"id", ++id}, {"seq", seq}, {"tipo", tipo}, {"perc", percentual}, {"valor", v}}));
}

// The list under key 0 is kept outside the fixture and is cleared first, or earlier ids would
// print too. The order of ids sets the window's current return, not the print order; an empty list
// leaves it NULL.
void Devolucao::seleciona(std::vector<long long> ids)
{
    U_KALDO::LimpaClausulaIn(0);
    for (long long i : ids) U_KALDO::InsereClausulaIn(0, data::Value(i));
    janela.devolucaoAtual = ids.empty() ? data::Value() : data::Value(ids.front());
}

// Status and recorded number as "I/4711", or "P/" before a number is recorded. That needs || to
// take NULL as empty, as Oracle does; SQLite's own operator would give NULL. An unknown id throws
// from rows.at(0).
std::string Devolucao::situacao(long long id)
{
    return valor("SELECT SITUACAO || '/' || NUMERO_NOTA_ENTRADA FROM KALDO_VEN.DEVOLUCAO_CLIENTE"
                 " WHERE ID_DEVOLUCAO_CLIENTE = " + std::to_string(id))
        .string();
}

// Pages count through the whole job, not per return, and both numbers start at 1; at() throws
// outside the range. Trailing blanks are cut, so a blank line compares equal to "", and a substr
// beginning past the last printed character throws.
std::string Devolucao::linha(int pagina, int l)
{
    const auto& grade = impressora.lastJob().pages.at(std::size_t(pagina - 1)).grid();
    std::string t = grade.at(std::size_t(l - 1));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

void Devolucao::confereGolden(const std::string& nome)
{
    // Takes the pages of every job so far, so a second print in the same test would be added to
    // the text compared.
    std::string texto = paginas(impressora.jobs());
    suporte::confereGolden(texto, std::string(BRENVO_TEST_DIR) + "/golden/" + nome, nome);
}

} // namespace teste
