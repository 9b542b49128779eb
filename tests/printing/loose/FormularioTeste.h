/*
 * Gives a loose-invoice test a seeded in-memory database, scripted dialogs and a printer whose
 * jobs can be read back as text. A test writes its invoice with insere, adds rows with itens,
 * titulo and observacaoIcms, names the invoices with seleciona and runs a form's entry through
 * imprime. It then checks the pages, or reads the database to see what the run marked. Selection
 * comes after the inserts and before imprime, because the entry receives just the window and the
 * printer, not the invoice keys. Item and observation keys come from counters that run on through
 * the whole test.
 */
#pragma once
// Fixture of the loose-invoice tests of the Cralvin, Dremvik, Skelvar and Rennik forms:
// the in-memory stand-in with one client, carrier, products and tax lines per invoice,
// key 0, the loose-invoice window as owner, a port that writes to a file and golden pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "database/StandIn.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/print/Output.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/Component.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"
#include "printing/loose/NotaAvulsa.h"
#include "tests/printing/support/Suporte.h"

namespace avulsa_cralvin {
namespace {

using suporte::binds;
using suporte::leArquivo;
using suporte::paginas;

// Tests fill this with designated initializers, which C++ accepts only in declaration order, so
// moving a member breaks their compilation. A numero of 0 and an empty adicionais are stored as
// NULL by insere.
struct Nota {
    long long seq = 1;
    long long numero = 4711;
    int empresa = 1;
    std::string situacao = "F";
    std::string tipoPessoa = "J";
    std::string cgc = "12345678000195";
    std::string corpo = "MERCADORIA ENTREGUE NO ENDERECO DO DESTINATARIO";
    std::string adicionais = "PEDIDO DO CLIENTE 8812";
};

// The same declaration-order rule applies here. The defaults agree with each other (10 x 20 =
// 200), but nothing recalculates total: a test that changes the quantity or the price must set it
// too.
struct Item {
    std::string descricao = "CORTE BOVINO";
    double quantidade = 10, peso = 100, unitario = 20, total = 200;
    std::string tipo = "P";
    std::string unidade = "KG";
};

class Avulsa : public ::testing::Test {
protected:
    // Runs after the test body, even when an ASSERT ended it early, and before the members are
    // destroyed, so the guard's connection is still alive. A derived fixture with its own TearDown
    // has to call this one.
    void TearDown() override { vigia.confere("no fim do teste"); }
    // Writes the rows that the invoices refer to by fixed keys: state MS, category 1, carrier 1,
    // products 4471 and 812, title kind 1. Googletest builds a new fixture for each test, so they
    // are written afresh every time.
    Avulsa()
    {
        db.attach(sqlite::attach(mem.handle()));
        // Fixes the database's date on the invoices' departure day, so that results do not depend
        // on the day of the run. The program's own clock is separate and is set with rtl::setNow.
        mem.session().setSysdate(data::Value(rtl::DateTime::encode(2026, 12, 16, 8, 45)));
        exec("INSERT INTO KALDO.CONFIG_KALDO (CALCULO_FATURAMENTO) VALUES ('C')");
        // Region code 5 is the number that observacaoIcms writes as DESTINO.
        exec("INSERT INTO KALDO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) VALUES ('MS', 'MATO GROSSO DO SUL', 5)");
        exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) VALUES (1, 'VENDA')");
        exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, ENDERECO, NUMERO,"
             " CIDADE, UF, INSCRICAO_ESTADUAL) VALUES (1, 'TRANSPORTES RAPIDO SUL LTDA', '11222333000181',"
             " 'AV. BRASIL', '200', 'CAMPO GRANDE', 'MS', '283.111.222')");
        exec("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, CODIGO_NCM) VALUES (1, '0201', '02013000')");
        exec("INSERT INTO KALDO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, CODIGO_NCM) VALUES (2, '0206', '02062990')");
        // The two products share ICMS group 1, the group observacaoIcms writes to, but have
        // different fiscal classifications, so a page with two items shows both.
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, SEQUENCIAL_GRUPO_ICMS,"
             " ID_CLASSIFICACAO_FISCAL, CLASSIFICACAO_FISCAL) VALUES (1, '4471', 1, 1, '02013000')");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, SEQUENCIAL_GRUPO_ICMS,"
             " ID_CLASSIFICACAO_FISCAL, CLASSIFICACAO_FISCAL) VALUES (2, '812', 1, 2, '02062990')");
        exec("INSERT INTO KALDO_VEN.GRUPO_ICMS VALUES (1, 'CARNES')");
        exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO)"
             " VALUES (5101, 'VENDA DE PRODUCAO DO ESTABELECIMENTO')");
        // Last numbers used: 4700 for company 1 and 900 for company 6. The tests pick invoice
        // numbers above or below these to see whether the counter moves. There is no column list,
        // so the values follow the table's column order.
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (1, 4700)");
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA_SEQUENCIA VALUES (6, 900)");
        exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, DESCRICAO) VALUES (1, 'DUPLICATA')");
        // The setup handler is not a member of the fixture; installing an accepting one here also
        // replaces whatever an earlier test left behind.
        print::setSetupDialog([](print::SetupChoices&) { return true; });
    }

    // Rows a test prepares are committed, as another workstation's would be.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    // Gives the first column of the first row. The bounds-checked at makes a query without rows
    // fail the test instead of yielding an empty value.
    data::Value valor(const std::string& sql) { return mem.query(sql).rows.at(0).at(0); }

    // Entity, client and invoice all take seq as their key, so each invoice has a client of its
    // own and a seq can be used once per test.
    void insere(const Nota& n)
    {
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, UF, ENDERECO, NUMERO,"
             " BAIRRO, CIDADE, CEP, FONE, RG_INSCRICAO) VALUES (:s, 1000 + :s, 'FRIGORIFICO BOM CORTE LTDA', NULL,"
             " 'MS', 'RUA DAS PALMEIRAS', '1500', 'CENTRO', 'DOURADOS', '79800-000', '(67) 3411-0000', '283.555.777')",
             binds({{"s", n.seq}}));
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC, UF, TIPO_PESSOA)"
             " VALUES (:s, :s, 'FRIGORIFICO BOM CORTE LTDA', :cgc, 'MS', :tipo)",
             binds({{"s", n.seq}, {"cgc", n.cgc}, {"tipo", n.tipoPessoa}}));
        // The amounts are fixed and do not follow the items: 2600 of products + 50.5 of freight =
        // 2650.5.
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SITUACAO, ORIGEM,"
             " DATA_EMISSAO, DATA_SAIDA, TOTAL_PRODUTOS, VALOR_TOTAL, FRETE, DESPESAS_ACESSORIAS, VALOR_IPI,"
             " QUANTIDADE_VOLUMES, ESPECIE_VOLUMES, PESO_BRUTO, PESO_LIQUIDO, CODIGO_CLIENTE,"
             " SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE, SEQUENCIAL_CATEGORIA_PEDIDO, PLACA_VEICULO,"
             " OBSERVACOES_CORPO, OBSERVACOES_ADICIONAIS)"
             " VALUES (:s, :n, :e, :sit, 'M', TO_DATE('15/12/2026', 'DD/MM/YYYY'), TO_DATE('16/12/2026', 'DD/MM/YYYY'),"
             " 2600, 2650.5, 50.5, 0, 0, 42, 'CAIXAS', 1032.5, 987.25, :s, 1, 'C', 1, 'ABC1D23', :corpo, :adic)",
             binds({{"s", n.seq},
                    {"n", n.numero ? data::Value(n.numero) : data::Value()},
                    {"e", n.empresa},
                    {"sit", n.situacao},
                    {"corpo", n.corpo},
                    {"adic", n.adicionais.empty() ? data::Value() : data::Value(n.adicionais)}}));
        // One tax row that agrees with the fixed product total: 12% of 2600 is 312.
        exec("INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA VALUES (:s, 1, 1, '5101', 2600, 12, 312, 'VENDA INTERNA')",
             binds({{"s", n.seq}}));
    }

    void itens(long long seq, const std::vector<Item>& lista)
    {
        for (const Item& i : lista) {
            // The key runs on across invoices, and its parity picks the product: odd takes 4471,
            // even 812. After an invoice of 13 items, the next one starts at key 14 and so with
            // 812.
            ++ultimoItem;
            // IPI and ICMS are the same for every row. The IPI value of 10 is 5% of the default
            // total of 200 and stays 10 when a test sets another total.
            exec("INSERT INTO KALDO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA,"
                 " CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, QUANTIDADE, PESO, VALOR_UNITARIO, VALOR_TOTAL,"
                 " INSS, IRRF, IPI, IPI_VALOR, ICMS, CODIGO_SITUACAO_TRIBUTARIA, TIPO)"
                 " VALUES (:i, :s, :p, :d, :u, :q, :peso, :vu, :vt, 0, 0, 5, 10, 12, '000', :t)",
                 binds({{"i", ultimoItem},
                        {"s", seq},
                        {"p", std::string(ultimoItem % 2 ? "4471" : "812")},
                        {"d", i.descricao},
                        {"u", i.unidade},
                        {"q", i.quantidade},
                        {"peso", i.peso},
                        {"vu", i.unitario},
                        {"vt", i.total},
                        {"t", i.tipo}}));
        }
    }

    // vencimento must be written as DD/MM/YYYY. The amount is half the invoice total, 1325.25 x 2
    // = 2650.5, so two titles cover one invoice.
    void titulo(long long id, long long seq, const std::string& numero, const char* vencimento)
    {
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, VALOR,"
             " ID_ESPECIE_TITULO) VALUES (:id, :n, TO_DATE(:v, 'DD/MM/YYYY'), 1325.25, 1)",
             binds({{"id", id}, {"n", numero}, {"v", std::string(vencimento)}}));
        // The title row does not name its invoice; this link row is what ties the two together.
        exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TITULO_RECEBER)"
             " VALUES (:s, :id)",
             binds({{"s", seq}, {"id", id}}));
    }

    // The rule uses the same group, category and tax situation as the products, invoices and items
    // written above. Each call adds another row, so a test can have several observations at once.
    void observacaoIcms(const std::string& texto, int regime = 0)
    {
        exec("INSERT INTO KALDO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO,"
             " SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, OBSERVACAO, REGIME_RICMS_DECRETO_49113)"
             " VALUES (:i, 1, 5, 1, '000', :o, :r)",
             binds({{"i", ++ultimoGrupo}, {"o", texto}, {"r", regime}}));
    }

    void seleciona(std::vector<long long> seqs)
    {
        // The list under key 0 lives outside the fixture, so it is emptied first; a call replaces
        // the previous selection instead of adding to it.
        U_KALDO::LimpaClausulaIn(0);
        for (long long s : seqs) U_KALDO::InsereClausulaIn(0, data::Value(s));
    }

    void imprime(void (*entrada)(void*, void*))
    {
        mem.connection().commit();   // the invoices are saved before anyone prints them
        // Exceptions from the entry are not caught here, which lets a test wrap this call in
        // EXPECT_THROW.
        entrada(&owner, &impressora);
    }

    // Covers every job the printer has kept, not just the last one, so a golden check after two
    // runs compares both.
    std::string texto() const { return paginas(impressora.jobs()); }

    void confereGolden(const std::string& nome)
    {
        suporte::confereGolden(texto(), std::string(BRENVO_TEST_DIR) + "/golden/" + nome, nome);
    }

    // Reads the state back from the database: insere stores F by default, and a printed invoice
    // ends at I. An unknown seq fails on at instead of returning an empty text.
    std::string situacao(long long seq)
    {
        return data::valueAsString(
            mem.query("SELECT SITUACAO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :s", binds({{"s", seq}}))
                .rows.at(0)
                .at(0));
    }

    // Members are built in this order and destroyed in reverse: vigia takes its connection from
    // mem, so mem has to stay ahead of it. db gets its connection later, in the constructor's
    // body.
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    printing::JanelaNotaAvulsa owner;
    print::MatrixPrinter impressora;
    long long ultimoItem = 0;
    long long ultimoGrupo = 0;
    suporte::PortaDeTeste porta{"porta_avulsa"};
};

// Descriptions are numbered from 1 and totals grow by 100, so a missing or repeated row changes
// the carried sum: for n rows it is 50 x n x (n + 1), or 19000 for 19. The other fields keep their
// defaults, and n = 0 gives an empty list.
inline std::vector<Item> curtos(int n)
{
    std::vector<Item> v;
    for (int i = 1; i <= n; ++i) {
        Item it;
        it.descricao = "CORTE BOVINO " + std::to_string(i);
        it.total = 100 * i;
        v.push_back(it);
    }
    return v;
}

} // namespace
} // namespace avulsa_cralvin
