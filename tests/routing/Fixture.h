/*
 * Gives a routing test a seeded database, fixed clocks and a main window, and tears them down
 * again. The Roteirizacao constructor connects mem and db to the same memory database and writes
 * the base rows; a test then adds clients, orders and parameters and calls janela(), which creates
 * the window on first use. Results come back as text through linhas() and valor(). After the test,
 * TearDown() runs the write check, then the destructor releases the window before the members go
 * away. Parameters changed while a window is open call for AbreParametros() or reabre().
 */
#pragma once
// A fresh in-memory stand-in reached as "Data_Base", the scripted driver, a folder of its
// own for the planners' files and short helpers that write a company, its sales
// parameters, clients, orders, products and vehicles.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/StandIn.h"
#include "integrations/U_IntegracaoMonitoramentoViagens.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"
#include "routing/U_IntegracaoPedidosRoteirizacao.h"

// A folder that lives as long as the object. The process number keeps parallel test programs
// apart, and the counter keeps two folders of one process apart.
struct PastaTemporaria {
    std::filesystem::path path;
    PastaTemporaria() {
        static std::atomic<int> n{0};
        path = std::filesystem::temp_directory_path() /
               ("brenvo_routing_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        // A killed earlier run may have left a folder under a reused process number, so it is
        // emptied first.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~PastaTemporaria() {
        // The error_code form throws nothing on a failed removal, as an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Names are sorted, because the directory iterator promises no order; subfolders are listed
    // too, but not their contents.
    std::vector<std::string> arquivos() const {
        std::vector<std::string> r;
        for (auto& e : std::filesystem::directory_iterator(path)) r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }
    std::string texto(const std::string& nome) const { return files::readTextFile(path / nome); }
};

// Compares with the golden file beside the tests; BRENVO_UPDATE_GOLDEN rewrites it.
inline void confereGolden(const std::string& nome, const std::string& texto) {
    std::string caminho = std::string(BRENVO_TEST_DIR) + "/golden/" + nome;
    // Any value of the variable counts, even an empty one. The temporary stream is closed at the
    // end of this statement, so the read below already sees the new text and the comparison
    // passes.
    if (std::getenv("BRENVO_UPDATE_GOLDEN")) std::ofstream(caminho, std::ios::binary) << texto;
    std::ifstream in(caminho, std::ios::binary);
    // On a missing file this returns from the helper; the calling test goes on.
    ASSERT_TRUE(in) << caminho;
    std::string esperado((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(texto, esperado) << nome;
}

class Roteirizacao : public ::testing::Test {
protected:
    // Runs before the destructor, while the window, the connection and the folder still exist.
    void TearDown() override { vigia.confere("no fim do teste"); }
    static data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v) {
        data::Params p;
        for (auto& [k, x] : v) p[k].value = x;
        return p;
    }

    Roteirizacao() {
        // Both sides use one database handle, so rows written through mem are visible to the
        // window through Data_Base.
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("ROTEIRISTA", 7);
        // The session clock is set to 10:30 and the local one to 10:31, so a result shows which of
        // them it came from.
        mem.session().setSysdate(data::Value(rtl::DateTime::encode(2024, 6, 12, 10, 30)));
        rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 10, 31));
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, 'FRIGORIFICO UM', "
             "'11.222.333/0001-81')");
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, LAYOUT_EXPORTACAO_DADOS, CAMINHO_GRAVACAO_ARQUIVO_EXP, "
             "ROTEIRIZAR_PEDIDOS, ROTEIRIZAR_PEDIDOS_FILTRO, FRETE_PADRAO) VALUES (1, 3, :p, 'A', 'E', '1')",
             binds({{"p", pasta.path.string()}}));
        exec("INSERT INTO KALDO_MAT.ESTADO (UF, NOME) VALUES ('SP', 'SAO PAULO')");
        exec("INSERT INTO KALDO_MAT.ESTADO (UF, NOME) VALUES ('EX', 'EXTERIOR')");
        exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
             "CONSULTA_SIT_CLIENTE_SEFAZ) VALUES (1, 'VENDA', 0)");
        exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
             "CONSULTA_SIT_CLIENTE_SEFAZ) VALUES (2, 'VENDA SEFAZ', 1)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, FANTASIA) VALUES (900, 'REPRESENTANTE UM', 'REP UM')");
        exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE) "
             "VALUES (55, 'JOÃO DA CONCEIÇÃO', 900)");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, PESO_BRUTO, "
             "QUANTIDADE_CAIXA, CODIGO_UNIDADE_MEDIDA, SEQUENCIAL_LINHA, SITUACAO, CODIGO_MATERIAL) "
             "VALUES (1, '1001', 'PICANHA BOVINA', 1.2, 1.25, 10, 'KG', 3, 0, 1)");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, PESO_BRUTO, "
             "QUANTIDADE_CAIXA, CODIGO_UNIDADE_MEDIDA, TIPO_CLASSIFICACAO, SEQUENCIAL_LINHA, SITUACAO, CODIGO_MATERIAL) "
             "VALUES (2, '2002', 'CARCAÇA CCO', 100, 100, 1, 'KG', 'CCO', 4, 0, 2)");
    }
    ~Roteirizacao() override {
        // The window goes first, as it works on db, which is destroyed after this body. The fixed
        // local time is reset so it does not reach the next test.
        if (w) w->release();
        rtl::clearNow();
    }

    // Commits at once, so a later rollback in the window code cannot take the seeded rows with it.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    data::ResultSet query(const std::string& sql, data::Params p = {}) { return mem.query(sql, std::move(p)); }
    std::vector<std::vector<std::string>> linhas(const std::string& sql) {
        std::vector<std::vector<std::string>> r;
        for (auto& row : query(sql).rows) {
            r.emplace_back();
            for (auto& v : row) r.back().push_back(data::valueAsString(v));
        }
        return r;
    }
    // First column of the first row. The nenhuma marker tells an absent row from an empty value.
    std::string valor(const std::string& sql) {
        auto r = query(sql);
        return r.rows.empty() ? std::string("<nenhuma>") : data::valueAsString(r.rows[0][0]);
    }

    // The column name is joined into the statement because names cannot be bound; the value is
    // bound.
    void parametro(const std::string& coluna, const data::Value& v) {
        exec("UPDATE KALDO_VEN.PARAMETROS SET " + coluna + " = :v WHERE CODIGO_EMPRESA = 1", binds({{"v", v}}));
    }

    struct Cli {
        int codigo;
        const char* razao = "CASA DE CARNES ALFA";
        const char* fantasia = "ALFA";
        const char* uf = "SP";
        const char* cidade = "SAO PAULO";
        const char* endereco = "RUA UM";
        const char* numero = "10";
        const char* bairro = "CENTRO";
        const char* cep = "01000-000";
        const char* tipoPessoa = "J";
        const char* cgc = "60.701.190/0001-04";
    };
    void cliente(const Cli& c) {
        // A null pointer becomes NULL in the table, so a test can leave a field unset.
        auto t = [](const char* s) { return s ? data::Value(s) : data::Value(); };
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, UF, CIDADE, ENDERECO, NUMERO, "
             "BAIRRO, CEP, TIPO_PESSOA, CGC, SITUACAO, LATITUDE, LONGITUDE) VALUES (:c, :r, :f, :uf, :ci, :e, :n, :b, "
             ":cep, :tp, :cgc, 'A', '-23.5505', '-46.6333')",
             binds({{"c", c.codigo}, {"r", t(c.razao)}, {"f", t(c.fantasia)}, {"uf", t(c.uf)}, {"ci", t(c.cidade)},
                    {"e", t(c.endereco)}, {"n", t(c.numero)}, {"b", t(c.bairro)}, {"cep", t(c.cep)},
                    {"tp", t(c.tipoPessoa)}, {"cgc", t(c.cgc)}}));
    }

    struct Ped {
        int seq;
        int cliente = 100;
        const char* situacao = "A";
        int fechado = 1;
        int categoria = 1;
        rtl::DateTime emissao = rtl::DateTime::encode(2024, 6, 10);
        rtl::DateTime entrega = rtl::DateTime::encode(2024, 6, 14);
        const char* sintegra = nullptr;
        // Zero is stored as NULL, as is a null sintegra.
        int local = 0;
        int empresa = 1;
        int produto = 1;
        double quantidade = 12;
        double valorUnitario = 25.5;
    };
    void pedido(const Ped& p) {
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SITUACAO, "
             "FECHADO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE, DATA_EMISSAO, DATA_ENTREGA, "
             "SITUACAO_SINTEGRA, ID_LOCAL_ENTREGA) VALUES (:s, :s, :e, :c, :sit, :f, :cat, 55, :em, :en, :sin, :l)",
             binds({{"s", p.seq}, {"e", p.empresa}, {"c", p.cliente}, {"sit", p.situacao}, {"f", p.fechado},
                    {"cat", p.categoria}, {"em", p.emissao}, {"en", p.entrega},
                    {"sin", p.sintegra ? data::Value(p.sintegra) : data::Value()},
                    {"l", p.local ? data::Value(p.local) : data::Value()}}));
        // The first item takes ten times the order number, 501 giving 5010, so further items of
        // the order need other numbers, such as 5012.
        item(p.seq * 10, p.seq, p.produto, p.quantidade, p.valorUnitario);
    }
    void item(int seq, int pedido, int produto, double quantidade, double valorUnitario, const char* tipo = "K") {
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO) VALUES (:s, :p, :pr, :q, :v, :t, 0)",
             binds({{"s", seq}, {"p", pedido}, {"pr", produto}, {"q", quantidade}, {"v", valorUnitario},
                    {"t", tipo}}));
    }
    void veiculo(int codigo, const char* placa, const char* ativo = "A") {
        exec("INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, ATIVO_INATIVO, CAPACIDADE_CARGA, "
             "CAPACIDADE_M3, UF_PLACA) VALUES (:c, :p, :a, 12000.5, 45, 'SP')",
             binds({{"c", codigo}, {"p", placa}, {"a", ativo}}));
    }

    // The window as the entry point creates it, shown (show events run) without the modal loop.
    TF_IntegracaoPedidosRoteirizacao& janela() {
        // Created on first use, so parameters written before the first call are the ones it opens
        // with.
        if (!w) {
            w = CriaIntegracaoPedidosRoteirizacao();
            w->created();
            if (w->onShow) w->onShow();
        }
        return *w;
    }
    // The next janela() makes a new window (captions set at show follow the parameters).
    void reabre() {
        if (w) w->release();
        // Cleared so that the destructor does not release the same window twice.
        w = nullptr;
    }
    // Ticks the rows of a list whose order is among `pedidos`.
    static void marca(data::Query& q, std::initializer_list<int> pedidos) {
        // Rows not asked for are written as 0, so earlier ticks do not survive. An order missing
        // from the list is skipped without an error, and the cursor ends past the last row.
        for (q.first(); !q.eof(); q.next()) {
            int p = int(q.fieldByName("SEQUENCIAL_PEDIDO").asInteger());
            bool sim = std::find(pedidos.begin(), pedidos.end(), p) != pedidos.end();
            q.edit();
            q.fieldByName("SELECIONADO").setInteger(sim ? 1 : 0);
            q.post();
        }
    }

    // The next trip-monitoring window opens on its log alone; without a Ravex login it says so.
    // OUT abriu: set when it opened.
    void esperaMonitoramentoRavex(bool& abriu) {
        // abriu is captured by reference and must outlive the modal window. A test has to check
        // it, since the other expectations here are not run if the window never opens.
        ui.onModal<TF_IntegracaoMonitoramentoViagens>([&abriu](TF_IntegracaoMonitoramentoViagens& w) {
            abriu = true;
            EXPECT_FALSE(w.pnlRomaneio->visible());
            EXPECT_FALSE(w.pnlOperacoes->visible());
            EXPECT_EQ(w.vCodigoEmpresa, 1);
            EXPECT_NE(w.memoRetorno->text().find("Atenção, recurso login não parametrizado no Console de Integração"),
                      std::string::npos);
            w.setModalResult(ui::Result_OK);
        });
    }

    // Declaration order matters: vigia is built from mem's connection, so mem comes first and,
    // with destruction in reverse, goes last.
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    PastaTemporaria pasta;
    TF_IntegracaoPedidosRoteirizacao* w = nullptr;
};
