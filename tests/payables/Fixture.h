/*
 * Gives the payables tests one base class whose constructor fills the database, fixes the clock
 * and creates the global search windows. A test then adds its own rows with exec, titulo and
 * pagamento, which commit at once, and opens the list through mostra or naChave. Both keep the
 * window in lista, which the other helpers and the destructor share. Controls are reached by name
 * through controle, and dialogs are answered by the scripted driver in ui, whose answers must be
 * queued before the action that needs them.
 */
#pragma once
// A fresh in-memory stand-in with one company, its currencies and title species, two
// suppliers and the clerk PAGADOR, the scripted driver, and helpers that write payable
// titles and their payments as the plant left them.
#include <gtest/gtest.h>

#include <string>

#include "database/StandIn.h"
#include "framework/bases/U_Pesquisa.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"

// A new object is built for each test, so rows and windows do not carry over from one test to the
// next. What is global, namely the clock and the three search windows, is set up in the
// constructor and put back in the destructor.
class Pagar : public ::testing::Test {
protected:
    // Runs before the destructor, while the windows and the database still exist.
    void TearDown() override { vigia.confere("no fim do teste"); }
    Pagar() {
        db.attach(sqlite::attach(mem.handle()));
        // The number 7 is the user code that a stored title later carries in CODIGO_USUARIO.
        mem.session().setUser("PAGADOR", 7);
        // Both clocks are set to the same moment, 10:30 on hoje (10.5 / 24 of a day). With only
        // one of them fixed, dates taken from the database and from the program would disagree.
        mem.session().setSysdate(data::Value(hoje.addDays(10.5 / 24)));
        rtl::setNow(hoje.addDays(10.5 / 24));
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE, UF, CGC, TIPO_PESSOA, CODIGO_INDICE, "
             "FONE, ENDERECO, NUMERO, CEP, INSCRICAO) VALUES (1, 'FRIGORIFICO UM', 'Lages', 'SC', '11222333000181', 'J', 1, "
             "'49 3222-0000', 'Rua A', '10', '88500-000', '123456')");
        // Company 2 has only a name and a currency. It serves as the other company in searches and
        // as the place of collection.
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CODIGO_INDICE) VALUES (2, 'FRIGORIFICO DOIS', 1)");
        exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA, CIFRA) VALUES (1, 'Real', ',0.00', 'R$')");
        exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA, CIFRA) VALUES (2, 'Dólar', ',0.00', 'US$')");
        exec("INSERT INTO KALDO.CONFIG_KALDO (MOEDA_NACIONAL, MOEDA_ESTRANGEIRA1, CONTA_MOEDA_INTERNACIONAL) VALUES (1, 2, 0)");
        for (auto [seq, codigo, descricao] : {std::tuple{1, "DUP", "DUPLICATA"}, {2, "TIT", "TITULO"}, {3, "NF", "NOTA"}})
            exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, "
                 "DESCRICAO) VALUES (:s, :s, :c, :d)",
                 binds({{"s", seq}, {"c", codigo}, {"d", descricao}}));
        // The clerk may use species 1 and 2. Species 3 is left out on purpose: tests use it to see
        // a title hidden or refused.
        for (int seq : {1, 2})
            exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) VALUES (:s, 'PAGADOR')",
                 binds({{"s", seq}}));
        // Entities 100 and 110 stand behind suppliers 10 and 11, so a supplier can be blocked
        // either by its own SITUACAO or by its entity's ATIVA.
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (100, 'FORNECEDOR ALFA', 1)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (110, 'FORNECEDOR BETA', 1)");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA, CGC, ID_ENTIDADE, SITUACAO, "
             "TIPO_PESSOA, ENDERECO, NUMERO, CIDADE, UF) VALUES (10, 'Fornecedor Alfa', 'ALFA', '11444777000161', 100, 'A', "
             "'J', 'Rua B', '20', 'Lages', 'SC')");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, SITUACAO, TIPO_PESSOA) "
             "VALUES (11, 'Fornecedor Beta', '52998224725', 110, 'A', 'F')");
        // The clerk starts with the rights on. Tests about a missing right switch it off
        // themselves.
        exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, VISUALIZAR_TITULO_PAGAR, "
             "PERMITE_EXCLUIR_DISTRIB_FIN, ALTERAR_DISTRIBUICAO, PERMITE_EXCLUIR_OCORRENCIA) VALUES (1, 'PAGADOR', 1, 1, 1, 1)");
        // The settlement type that pagamento writes into its rows.
        exec("INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, PAGAR, TIPO) VALUES (1, 'Pagamento', 1, 'B')");
        // Chooses company 1 for the session before any window is created.
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        F_PesquisaGlobal = new TF_PesquisaGlobal(nullptr);
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    }
    // The list goes first, while the search windows and the database are still there. The members
    // are destroyed only after this body has run.
    ~Pagar() override {
        // A test that releases the list itself must set lista to null, or it would be released
        // twice.
        if (lista) lista->release();
        for (ui::Form* f : std::initializer_list<ui::Form*>{F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5})
            f->release();
        // These pointers are global and outlive the fixture, so they must not keep pointing at
        // released windows when the next test starts.
        F_PesquisaGlobal = nullptr;
        F_PesquisaGlobal2 = nullptr;
        F_PesquisaGlobal5 = nullptr;
        rtl::clearNow();
    }

    // Rows the test writes are saved data, as another clerk or the plant left them.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        // Committing after each statement keeps the rows in place if the code under test rolls
        // back later.
        mem.connection().commit();
        return n;
    }
    data::ResultSet query(const std::string& sql, data::Params p = {}) { return mem.query(sql, std::move(p)); }
    // The first column of the first row. No row gives a null Value, the same as a null column, so
    // a test that must tell them apart has to count the rows.
    data::Value valor(const std::string& sql, data::Params p = {}) {
        auto r = query(sql, std::move(p));
        return r.rows.empty() ? data::Value() : r.rows[0][0];
    }
    // Builds the parameters from name and value pairs. A name is bound once even where the
    // statement repeats it, as :venc and :em do in titulo.
    static data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v) {
        data::Params p;
        for (auto& [k, x] : v) p[k].value = x;
        return p;
    }

    // Meant for designated initializers: a test names only what matters to it, and must name the
    // fields in the order declared here. The key has no default.
    struct Titulo {
        int chave;
        const char* numero = "100";
        double valor = 1000;
        int fornecedor = 10;
        // Eight days after hoje, so a title with the defaults is open and not yet due.
        rtl::DateTime vencimento = rtl::DateTime::encode(2024, 6, 20);
        rtl::DateTime emissao = rtl::DateTime::encode(2024, 6, 1);
        const char* origem = "D";
        int especie = 1;
        const char* situacao = "N";
        const char* usuario = "PAGADOR";
        std::optional<rtl::DateTime> baixa = std::nullopt;
        int empresa = 1;
        // Zero means no entry note and is stored as null.
        int nota = 0;
        int indice = 1;
    };
    // One value fills several columns: vencimento gives both due dates, empresa both companies,
    // and emissao also the creation date. Charges and discounts are zero, so a test that needs
    // them updates the row afterwards.
    void titulo(const Titulo& t) {
        exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, VALOR, CODIGO_FORNECEDOR, "
             "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, DATA_EMISSAO, ORIGEM, SEQUENCIAL_ESPECIE_TITULO, SITUACAO_APROVACAO, "
             "USUARIO_CRIACAO, DATA_BAIXA, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_INDICE, MODALIDADE_PAGAMENTO, "
             "TIPO_DESCONTO, MULTA, MORA_DIARIA, DESCONTO, ABATIMENTO, DESPESAS, DESCONTO_DIARIO, JUROS_MULTA, JUROS_MORA, "
             "VALOR_JUROS, TAXA_BOLETO, VALOR_FECHAMENTO_CAMBIO, NUMERO_TITULO_BANCO, SEQUENCIAL_NOTA_ENTRADA, DATA_CRIACAO) "
             "VALUES (:k, :n, :v, :f, :venc, :venc, :em, :o, :e, :s, :u, :b, :emp, :emp, :i, '00', 'P', 0, 0, 0, 0, 0, 0, 0, "
             "0, 0, 0, 0, '.', :nota, :em)",
             binds({{"k", t.chave},
                    {"n", t.numero},
                    {"v", t.valor},
                    {"f", t.fornecedor},
                    {"venc", t.vencimento},
                    {"em", t.emissao},
                    {"o", t.origem},
                    {"e", t.especie},
                    {"s", t.situacao},
                    {"u", t.usuario},
                    {"b", t.baixa ? data::Value(*t.baixa) : data::Value()},
                    {"emp", t.empresa},
                    {"i", t.indice},
                    {"nota", t.nota ? data::Value(t.nota) : data::Value()}}));
    }
    // A settlement of a title: gross value, net value and date.
    void pagamento(int id, int chave, double bruto, double liquido, rtl::DateTime data, int movimento = 0) {
        // Writes only the payment row. DATA_BAIXA of the title is untouched, so a fully settled
        // title also needs baixa when it is created. The currency is 1 whatever the title's own,
        // and movement 0 is stored as null.
        exec("INSERT INTO KALDO_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, CODIGO_TIPO_BAIXA, "
             "DATA, VALOR_BRUTO, VALOR_LIQUIDO, MOEDA_PAGAMENTO, SEQUENCIAL_MOVIMENTO_BANCARIO, DATA_CRIACAO, USUARIO) "
             "VALUES (:id, :k, 1, :d, :b, :l, 1, :m, :d, 'PAGADOR')",
             binds({{"id", id},
                    {"k", chave},
                    {"b", bruto},
                    {"l", liquido},
                    {"d", data},
                    {"m", movimento ? data::Value(movimento) : data::Value()}}));
    }

    // The list created (not shown) and its editor.
    TF_Titulo_Pagar& cria() {
        // Overwrites lista, so an earlier list has to be released first.
        lista = new TF_Titulo_Pagar(nullptr);
        return *lista;
    }
    TF_Titulo_Pagar& mostra() {
        cria();
        lista->show();
        return *lista;
    }
    // Opens the list, not shown, on one title as the calling windows do.
    TF_Titulo_Pagar& naChave(int chave) {
        // An existing list is used again, which lets a test open several titles in turn or keep a
        // query text it has set.
        if (!lista) cria();
        data::Query& q = *lista->Q_TituloPagar;
        // Closed first so that reopening runs the query with the new parameters. A key without a
        // title, such as 0, leaves the query open and empty.
        q.close();
        q.paramByName("CHAVE").setValue(data::Value(chave));
        q.paramByName("EMPRESA").setValue(data::Value(0));
        q.paramByName("USUARIO").setValue(data::Value("PAGADOR"));
        q.open();
        return *lista;
    }
    // Needs a list: call cria, mostra or naChave before it.
    TF_Titulo_Pagar_Detalhe& editor() { return *lista->F_Titulo_Pagar_Detalhe; }
    // Finds a control by name and checks its type. A wrong name or type records a failure that
    // shows the name, and the result is null.
    template <class T = ui::Control> T* controle(ui::Component& dono, const char* nome) {
        auto* c = dynamic_cast<T*>(dono.findComponent(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // The members' order matters: the constructor's body needs hoje and mem, and vigia takes its
    // connection from mem, so it must come after it.
    const rtl::DateTime hoje = rtl::DateTime::encode(2024, 6, 12);
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    TF_Titulo_Pagar* lista = nullptr;
};
