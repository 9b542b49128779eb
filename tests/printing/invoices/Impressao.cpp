/*
 * Builds the database that the print tests run on and offers the helpers that fill it, select
 * invoices, start a routine and compare its pages. The constructor runs the statements of
 * `fixture.sql`, adds the base rows and points the window's queries at test tables. A test then
 * adds invoices and their rows, calls `seleciona` once they exist, and prints. The test's own
 * writes go through `exec`, which commits them, so the printing code finds them as finished work
 * of another session.
 */
#include "Impressao.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "framework/routines/Chaves.h"
#include "platform/print/Output.h"
#include "platform/sqlite/Sqlite.h"
#include "printing/invoices/ConsultasNota.h"

namespace teste {

// An object or column that the stand-in has meanwhile is kept as it is.
void Impressao::criaSeFalta(const std::string& ddl)
{
    // Lets pass only "name already used" (ORA-00955), "column already exists" (ORA-01430) and
    // SQLite's "duplicate column" text. Any other database error is thrown on unchanged, so a
    // broken statement still fails the test.
    try {
        exec(ddl);
    } catch (const data::DatabaseError& e) {
        std::string m = e.what();
        if (e.code() != "ORA-00955" && e.code() != "ORA-01430" && m.find("duplicate column") == std::string::npos)
            throw;
    }
}

Impressao::Impressao()
{
    // The printing code's database and the test's own statements share this one in-memory handle,
    // so each side sees the other's rows.
    db.attach(sqlite::attach(mem.handle()));
    mem.session().setUser("VENDAS", 42);
    // A fixed clock keeps output that depends on the current date the same on every run, as the
    // golden files need.
    mem.session().setSysdate(data::Value(rtl::DateTime::encode(2026, 12, 16, 8, 45)));
    std::string ddl = leArquivo(std::string(BRENVO_TEST_DIR) + "/fixture.sql");
    std::string comando;
    std::istringstream linhas(ddl);
    // A statement ends at a line whose last character is a semicolon, so nothing may follow it
    // there, not even a blank. Lines that start with "--" are dropped, even inside a statement.
    for (std::string l; std::getline(linhas, l);) {
        if (l.rfind("--", 0) == 0) continue;
        comando += l + "\n";
        if (!l.empty() && l.back() == ';') {
            // Takes off the newline that was just added and then the semicolon.
            comando.pop_back();
            comando.pop_back();
            criaSeFalta(comando);
            comando.clear();
        }
    }
    exec("INSERT INTO KALDO.CONFIG_KALDO (CALCULO_FATURAMENTO) VALUES ('C')");
    // Only company 1 gets sales parameters; the test for a missing series relies on company 3
    // having none.
    exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE, IMPRIME_FRETE_NOTA, CONTROLA_NUMERACAO_NOTA) "
         "VALUES (1, '2', 0, 1)");
    // The last number used by company 1 is 122, so the next invoice numbered there becomes 123.
    // Company 2 stands at the highest number of six digits.
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (1, 122)");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (2, 999999)");
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");

    // Has to be done before a derived fixture edits the query texts, and before an invoice is
    // selected.
    printing::preencheConsultas(janela, {.cabecalho = "KALDO_MAT.TESTE_CABECALHO_NOTA",
                                         .itens = "KALDO_MAT.TESTE_ITEM_NOTA",
                                         .itensLustav = "KALDO_MAT.TESTE_ITEM_LUSTAV",
                                         .observacoes = "KALDO_MAT.TESTE_OBSERVACAO_NOTA",
                                         .fretes = "KALDO_MAT.TESTE_FRETE_NOTA",
                                         .empresas = "KALDO_MAT.TESTE_EMPRESA_NOTA",
                                         .resumos = "KALDO_MAT.TESTE_RESUMO_NOTA",
                                         .pautas = "KALDO_MAT.TESTE_PAUTA"});
}

// Writes the invoice, its print header, its order and a current-account row. Amounts are fixed
// whatever `itens` adds later: products 12850.4, and a total of that plus freight, so a freight of
// 180 gives 13030.4.
void Impressao::insere(const Nota& n)
{
    long long pedido = n.pedido ? n.pedido : n.seq;
    data::Params p;
    p["seq"].value = n.seq;
    // Zero is stored as null, which is how an invoice without a number looks to the routines.
    p["numero"].value = n.numero ? data::Value(n.numero) : data::Value();
    p["empresa"].value = n.empresa;
    p["pedido"].value = pedido;
    p["situacao"].value = n.situacao;
    p["especie"].value = n.especie;
    p["frete"].value = n.frete;
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO,"
         " SITUACAO, ESPECIE, DATA_EMISSAO, DATA_SAIDA, VALOR_TOTAL, TOTAL_PRODUTOS, FRETE, QUANTIDADE_VOLUMES,"
         " ESPECIE_VOLUMES, MARCA, PESO_BRUTO, PESO_LIQUIDO)"
         " VALUES (:seq, :numero, :empresa, :pedido, :situacao, :especie, TO_DATE('15/12/2026', 'DD/MM/YYYY'),"
         " TO_DATE('16/12/2026', 'DD/MM/YYYY'), 12850.4 + :frete, 12850.4, :frete, 42, 'CAIXAS', 'BOM CORTE',"
         " 1032.5, 987.25)",
         p);
    data::Params c;
    c["seq"].value = n.seq;
    c["tipo"].value = n.tipoPessoa;
    c["cgc"].value = n.cgc;
    c["nome"].value = n.nome;
    c["valida"].value = n.validaSuframa;
    c["suframa"].value = n.suframa.empty() ? data::Value() : data::Value(n.suframa);
    // Order numbers start above 5000 to differ from the keys: order key 1 prints as 5001.
    c["pedido"].value = 5000 + pedido;
    c["categoria"].value = n.categoria;
    // There is no column list, so the values must stay in the order in which the table declares
    // its columns.
    exec("INSERT INTO KALDO_MAT.TESTE_CABECALHO_NOTA VALUES (:seq, 77, 'VENDA DE PRODUCAO DO ESTABELECIMENTO FORA DO ESTADO',"
         " '6101', :nome, :tipo, :cgc, '123.456.789.110', 'RUA DAS PALMEIRAS, 1500', 'CENTRO', '79800-000',"
         " 'DOURADOS', '(67) 3411-0000', 'MS', '08:30', :valida, :suframa, TO_DATE('31/12/2026', 'DD/MM/YYYY'),"
         " 12850.4, 1542.05, 0, 0, 15.5, 0, 'TRANSPORTES RAPIDO SUL LTDA', '1', 'ABC1D23', '11222333000181',"
         " 'AV. BRASIL, 200', 'CAMPO GRANDE', 'MS', '283.111.222', :pedido, '1', 'NF', :categoria, :nome,"
         " 'A-7788', NULL, NULL, 'J', :nome, 'TR', '4471', 21.6, 'REPRESENTACOES SUL', NULL)",
         c);
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA) VALUES (:pedido, :numero,"
         " :empresa)",
         binds({{"pedido", pedido}, {"numero", 5000 + pedido}, {"empresa", n.empresa}}));
    exec("INSERT INTO KALDO_VEN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, SEQUENCIAL_NOTA_SAIDA, DOCUMENTO) VALUES (:seq, :seq, NULL)",
         binds({{"seq", n.seq}}));
}

// Row order restarts at 1 on each call, so pass all rows of an invoice in one list.
void Impressao::itens(long long seq, const std::vector<Item>& lista)
{
    int ordem = 0;
    for (const Item& i : lista) {
        data::Params p;
        p["seq"].value = seq;
        p["ordem"].value = ++ordem;
        // Code 0 makes a text row: code, freight type, unit, CST and NCM become null, while the
        // amounts are kept. That is how a discount row carries its total.
        p["codigo"].value = i.codigo ? data::Value(i.codigo) : data::Value();
        p["tipo"].value = i.codigo ? data::Value(i.tipoFrete) : data::Value();
        p["descricao"].value = i.descricao;
        p["peso"].value = i.peso;
        p["unitario"].value = i.unitario;
        p["total"].value = i.total;
        p["aliquota"].value = i.aliquota;
        p["obs"].value = i.observacao.empty() ? data::Value() : data::Value(i.observacao);
        p["suframa"].value = i.descontoSuframa;
        p["quantidade"].value = i.quantidade;
        p["faturam"].value = i.unidadeFaturamento.empty() ? data::Value() : data::Value(i.unidadeFaturamento);
        p["unidade"].value = i.codigo ? data::Value(std::string("KG")) : data::Value();
        p["cst"].value = i.codigo ? data::Value(std::string("000")) : data::Value();
        p["ncm"].value = i.codigo ? data::Value(std::string("02013000")) : data::Value();
        exec("INSERT INTO KALDO_MAT.TESTE_ITEM_NOTA VALUES (:seq, :ordem, :codigo, :codigo, :tipo, :descricao, :peso,"
             " :cst, :unidade, :quantidade, :unitario, :total, :aliquota, :ncm, :obs, :suframa, :faturam)",
             p);
    }
}

void Impressao::observacao(long long seq, const std::string& texto)
{
    exec("INSERT INTO KALDO_MAT.TESTE_OBSERVACAO_NOTA VALUES (:seq, 1, :texto)",
         binds({{"seq", seq}, {"texto", texto}}));
}

// Adds a title and its link to the order, with the advance flag at 0. A `seq` of 0 leaves the
// invoice link null, so the title hangs on the order alone. The due date is given as DD/MM/YYYY.
void Impressao::titulo(long long id, long long pedido, long long seq, const std::string& numero,
                       const char* vencimento, double valor)
{
    data::Params p;
    p["id"].value = id;
    p["numero"].value = numero;
    p["venc"].value = std::string(vencimento);
    p["valor"].value = valor;
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, VALOR)"
         " VALUES (:id, :numero, TO_DATE(:venc, 'DD/MM/YYYY'), :valor)",
         p);
    data::Params r;
    r["pedido"].value = pedido;
    r["seq"].value = seq ? data::Value(seq) : data::Value();
    r["id"].value = id;
    exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA,"
         " SEQUENCIAL_TITULO_RECEBER, TITULO_ADIANTAMENTO) VALUES (:pedido, :seq, :id, 0)",
         r);
}

void Impressao::seleciona(std::vector<long long> seqs)
{
    // The list is kept outside the fixture, so it is emptied first; otherwise keys of an earlier
    // selection would remain. The window's query is reopened only after the new keys are in.
    U_KALDO::LimpaClausulaIn(0);
    for (long long s : seqs) U_KALDO::InsereClausulaIn(0, data::Value(s));
    printing::reabreNotas(janela);
}

// The entry point receives the address of the pointer to the window, not the window itself.
void Impressao::imprime(void (*entrada)(void*)) { entrada(&F_Nota_Faturada); }

void Impressao::confereGolden(const print::MatrixPrinter& p, const std::string& nome)
{
    // The caller chooses the printer, as layouts differ in whether they print on `RDprint` or
    // `RDprint1`.
    suporte::confereGolden(paginas(p.jobs()), std::string(BRENVO_TEST_DIR) + "/golden/" + nome, nome);
}

} // namespace teste
