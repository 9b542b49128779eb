#include "host/Seed.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "database/StandIn.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/files/Settings.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TimeZone.h"
#include "platform/sqlite/Sqlite.h"

namespace host {

namespace {

// Shorthand for statements whose result rows are not wanted. The parameters come by value because
// execute takes an lvalue, so a call without binds can leave them out.
long long exec(data::Connection& c, const std::string& sql, data::Params p = {}) { return c.execute(sql, p); }

// True when the query gives at least one row. The values are not looked at, so a SELECT 1 with the
// right WHERE is enough.
bool existe(data::Connection& c, const std::string& sql) {
    data::Params p;
    data::ResultSet rs;
    c.execute(sql, p, &rs);
    return !rs.rows.empty();
}

// Registers a native body under a full dotted name, as a procedure and not a function. The lookup
// in completaRotinas uses the same text, so both spellings must change together.
void procedimento(sqlite::Session& s, const std::string& nome, sqlite::RoutineBody corpo) {
    sqlite::Routine r;
    r.name = nome;
    r.isFunction = false;
    r.body = std::move(corpo);
    s.addRoutine(std::move(r));
}

// Runs a DDL statement; an object or column that is there already is kept (on a server, a
// clerk's login may not change the schema the first host installed).
void ddl(data::Connection& c, const std::string& sql) {
    // Four failures are taken as "nothing to do": the name is in use (ORA-00955), the added column
    // exists (ORA-01430), the login lacks the privilege (ORA-01031), and SQLite's "duplicate
    // column", which is recognised by its text and not by a code. Every other error goes on to the
    // caller, so a mistyped statement still stops the start.
    try {
        exec(c, sql);
    } catch (const data::DatabaseError& e) {
        std::string m = e.what();
        if (e.code() != "ORA-00955" && e.code() != "ORA-01430" && e.code() != "ORA-01031" &&
            m.find("duplicate column") == std::string::npos)
            throw;
    }
}

// Tells whether a logon has to be made. The name is bound, not pasted into the SQL. An unreadable
// table answers true, so that semeiaDemonstracao neither makes up a password nor tries to create a
// user with a login that may not do it.
bool usuarioExiste(data::Connection& c, const std::string& nome) {
    data::Params p;
    p["u"].value = data::Value(nome);
    data::ResultSet r;
    try {
        c.execute("SELECT COUNT(*) FROM STANDIN_USER WHERE USERNAME = :u", p, &r);
    } catch (const data::DatabaseError&) {
        return true;   // a clerk's login does not read the logons: the installing host made them
    }
    // COUNT(*) without GROUP BY gives one row even on an empty table, so at(0) finds its value; a
    // missing row would throw here instead of passing for "no user".
    return data::valueAsInteger(r.rows.at(0).at(0)) > 0;
}

} // namespace

// One text serves both the installation and the schema's version, so an edit here changes that
// version too. The static keeps the returned reference valid for the whole run.
const std::string& ddlHost() {
    static const std::string texto =
        "CREATE TABLE KALDO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA NUMBER(5), DATA DATE, "
        "CHAVE VARCHAR2(100), ESPECIE VARCHAR2(10), DOCUMENTO VARCHAR2(30), DESCRICAO_ERRO VARCHAR2(4000))";
    return texto;
}

// Can be repeated on a database that has the table, since ddl keeps what exists. For the same
// reason a column added to the CREATE text reaches only databases without the table; an existing
// one needs an ALTER of its own, which ddl also tolerates when repeated.
void completaEsquema(data::Connection& c) { ddl(c, ddlHost()); }

void completaStandIn(data::Connection& c) {
    completaEsquema(c);
    completaRotinas(c);
}

void completaRotinas(data::Connection& c) {
    dialect::Session* s = standin::sessionOf(c);
    if (!s) return;
    // The posting package records its inconsistencies as it posts; nothing is pending here.
    if (!s->findRoutine("KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"))
        procedimento(*s, "KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", [](sqlite::RoutineCall&) {
            // The call's arguments are ignored and an empty value goes back: callers find the
            // procedure, and nothing is written.
            return data::Value();
        });
    if (!s->findRoutine("KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"))
        procedimento(*s, "KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", [](sqlite::RoutineCall&) {
            return data::Value();
        });
}

// Writes the host's own demo rows in a single transaction. Company 1 is the mark: when it exists
// nothing is touched, even if other demo rows were deleted since. Because the mark is written
// along with the rest, a failure halfway must undo it too, else the next start would take a
// partial demo for a complete one.
bool semeiaDemo(data::Connection& c) {
    if (existe(c, "SELECT 1 FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")) return false;
    c.startTransaction();
    try {
        // Run from top to bottom, so a row comes after those it refers to: entities before
        // clients, load lists before orders. Dates are relative to SYSDATE, which keeps the demo
        // current on the day it is installed. Orders 1 to 4 sit on the load list of the same
        // number; order 5 has none and is not dispatched.
        const char* linhas[] = {
            "INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE, CGC, CEP) "
            "VALUES (1, 'Frigorífico Demonstração Ltda', 'FRIG', '11222333000181', '01001000')",
            "INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME, CTE_PERMITIR_FATURAR, "
            "PERMITE_FECHAMENTO_FRETE_VENDA) VALUES (1, 'DEMO', 'Usuário de Demonstração', 1, 1)",
            "INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME, CTE_PERMITIR_FATURAR, "
            "PERMITE_FECHAMENTO_FRETE_VENDA) VALUES (2, 'SUPERVISOR', 'Supervisor de Expedição', 1, 1)",
            "INSERT INTO KALDO.PARAMETERS (NAME, VALUE) VALUES ('DEMO', 'Instalação de demonstração')",
            "INSERT INTO KALDO.CONFIG_KALDO (IMPRIME_NOTA_SAIDA, IMPRIME_DUPLICATA, ATIVA_LOG_AUDITORIA) "
            "VALUES ('ex_ImpressaoNotaSaidaQuistal', 'ex_impressao_duplicata_wendal', 1)",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ATIVA, TIPO_ENTIDADE) "
            "VALUES (1, 101, 'Supermercado Boa Compra Ltda', 'Boa Compra', '45997418000153', 1, 'C')",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ATIVA, TIPO_ENTIDADE) "
            "VALUES (2, 102, 'Açougue São Jorge ME', 'São Jorge', '04252011000110', 1, 'C')",
            "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ATIVA, TIPO_ENTIDADE) "
            "VALUES (3, 103, 'Casa de Carnes Pampa', 'Pampa', '60701190000104', 1, 'C')",
            "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA) "
            "VALUES (101, 1, 'Supermercado Boa Compra Ltda', 'Boa Compra', '45997418000153', 'SP', 'J')",
            "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA) "
            "VALUES (102, 2, 'Açougue São Jorge ME', 'São Jorge', '04252011000110', 'MG', 'J')",
            "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA) "
            "VALUES (103, 3, 'Casa de Carnes Pampa', 'Pampa', '60701190000104', 'RS', 'J')",
            "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO, PESO_BRUTO) "
            "VALUES (1, '1001', 'Traseiro bovino resfriado', 'KG', 1, 1.02)",
            "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO, PESO_BRUTO) "
            "VALUES (2, '1002', 'Dianteiro bovino resfriado', 'KG', 1, 1.02)",
            "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO, PESO_BRUTO) "
            "VALUES (3, '2001', 'Picanha embalada a vácuo', 'KG', 1, 1.01)",
            // Load lists: 1 pending, 2 closed and released, 3 billed, 4 billed and authorised.
            "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, PLACA_VEICULO, UF_PLACA, EXPEDIDO) "
            "VALUES (1, 1, TRUNC(SYSDATE), 'A', 'ABC1D23', 'SP', 1)",
            "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, PLACA_VEICULO, UF_PLACA, "
            "NUMERO_LACRE, DATA_LIBERACAO_FATURAMENTO, USUARIO_LIBERACAO_FATURAMENTO, EXPEDIDO) "
            "VALUES (2, 1, TRUNC(SYSDATE), 'A', 'DEF4G56', 'MG', '000123', SYSDATE, 'DEMO', 1)",
            "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, PLACA_VEICULO, UF_PLACA, "
            "NUMERO_LACRE, DATA_LIBERACAO_FATURAMENTO, USUARIO_LIBERACAO_FATURAMENTO, EXPEDIDO) "
            "VALUES (3, 1, TRUNC(SYSDATE) - 1, 'F', 'HIJ7K89', 'RS', '000124', SYSDATE - 1, 'DEMO', 1)",
            "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, PLACA_VEICULO, UF_PLACA, "
            "NUMERO_LACRE, DATA_LIBERACAO_FATURAMENTO, USUARIO_LIBERACAO_FATURAMENTO, EXPEDIDO) "
            "VALUES (4, 1, TRUNC(SYSDATE) - 2, 'F', 'LMN0P12', 'SP', '000125', SYSDATE - 2, 'DEMO', 1)",
            "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
            "DATA_EMISSAO, DATA_ENTREGA, CODIGO_CLIENTE, EXPEDIDO) VALUES (1, 5001, 1, 1, 'A', TRUNC(SYSDATE), TRUNC(SYSDATE) + 1, 101, 1)",
            "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
            "DATA_EMISSAO, DATA_ENTREGA, CODIGO_CLIENTE, EXPEDIDO) VALUES (2, 5002, 1, 2, 'A', TRUNC(SYSDATE), TRUNC(SYSDATE) + 1, 102, 1)",
            "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
            "DATA_EMISSAO, DATA_ENTREGA, DATA_FATURAMENTO, CODIGO_CLIENTE, EXPEDIDO) "
            "VALUES (3, 5003, 1, 3, 'F', TRUNC(SYSDATE) - 1, TRUNC(SYSDATE), TRUNC(SYSDATE) - 1, 103, 1)",
            "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
            "DATA_EMISSAO, DATA_ENTREGA, DATA_FATURAMENTO, CODIGO_CLIENTE, EXPEDIDO) "
            "VALUES (4, 5004, 1, 4, 'F', TRUNC(SYSDATE) - 2, TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) - 2, 101, 1)",
            "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, DATA_EMISSAO, "
            "DATA_ENTREGA, CODIGO_CLIENTE, EXPEDIDO) VALUES (5, 5005, 1, 'A', TRUNC(SYSDATE), TRUNC(SYSDATE) + 2, 102, 0)",
        };
        for (const char* sql : linhas) exec(c, sql);
        // Every order gets all three products, 15 items numbered straight through: order 2 has
        // items 4, 5 and 6.
        int item = 0;
        for (int pedido = 1; pedido <= 5; ++pedido)
            for (int produto = 1; produto <= 3; ++produto) {
                data::Params p;
                p["i"].value = data::Value(++item);
                p["p"].value = data::Value(pedido);
                p["prod"].value = data::Value(produto);
                // Quantities differ by order and product so that lines can be told apart: product
                // 3 on order 2 gives 100 * 3 + 10 * 2 = 320. The same bind fills the ordered,
                // original, billable and weight quantities.
                p["q"].value = data::Value(100.0 * produto + 10 * pedido);
                // Products 1 and 2 cost 22.5 and 23.5; product 3 has its own price, 59.9.
                p["v"].value = data::Value(produto == 3 ? 59.9 : 21.5 + produto);
                c.execute("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                          "QUANTIDADE, QUANTIDADE_ORIGINAL, QUANTIDADE_FATURAR, QUANTIDADE_PESO, TIPO_UNIDADE_MEDIDA, "
                          "VALOR_UNITARIO, EXPEDIDO) VALUES (:i, :p, :prod, :q, :q, :q, :q, 'KG', :v, 1)",
                          p);
            }
        // The two billed orders, 3 and 4, get their invoices, dated one and two days back like the
        // DATA_FATURAMENTO of each order.
        exec(c, "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
                "ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, VALOR_TOTAL) VALUES (1, 1201, 3, 1, 'NFE', '1', "
                "TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) - 1, 18540.5)");
        exec(c, "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
                "ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, VALOR_TOTAL) VALUES (2, 1202, 4, 1, 'NFE', '1', "
                "TRUNC(SYSDATE) - 2, TRUNC(SYSDATE) - 2, 17320.0)");
        c.commit();
    } catch (...) {
        // Takes the company row back with the others, so a later start seeds again; the error then
        // goes on to the caller.
        c.rollback();
        throw;
    }
    return true;
}

// A password that is already set comes back unchanged and is not written again. A new one is
// stored before it is returned, so the next run reads the same one instead of making up another.
std::string senhaGuardada(const std::string& nome, const std::string& atual) {
    if (!atual.empty()) return atual;
    std::random_device rd;
    // Lower case, as the ERP keeps its passwords: the password dialogs send what is typed so.
    const char* alfabeto = "abcdefghijkmnpqrstuvwxyz23456789";
    std::string senha;
    // The alphabet has exactly 32 characters (l, o, 0 and 1 are left out), so the remainder covers
    // all of it and never runs past its end. Keep the 32 in step with the string if it changes.
    for (int i = 0; i < 20; ++i) senha += alfabeto[rd() % 32];
    files::Settings().writeString(files::kInstallationKey, nome, senha);
    return senha;
}

void semeiaDemonstracao(data::Connection& c, const std::string& db, const std::string& pastaRoteirizacao) {
    // the demo's days are those of its company's plant, whatever the machine's clock keeps
    rtl::setWorkstationZone(U_KALDO::FusoDaPlanta(standin::kUfEmpresaDemo));
    // Kept for the test below: on a new database the first operand settles it and the logons are
    // not queried there.
    const bool nova = semeiaDemo(c);
    if (nova) std::printf("brenvo_host: base de demonstração criada em %s\n", db.c_str());
    // The settings are read, and a password perhaps made up, only when a logon is missing. Both
    // users share the one under DemoPassword, so a user created on a later run gets the password
    // the other already has.
    if (nova || !usuarioExiste(c, "DEMO") || !usuarioExiste(c, "SUPERVISOR")) {
        std::string senha =
            senhaGuardada("DemoPassword", files::Settings().readString(files::kInstallationKey, "DemoPassword"));
        // Asked again for each user, since one of the two may exist. The number 100 is the one
        // main.cpp gives setUser for DEMO, so the two must stay equal.
        if (!usuarioExiste(c, "DEMO")) standin::createUser(c, "DEMO", senha, 100);
        if (!usuarioExiste(c, "SUPERVISOR")) standin::createUser(c, "SUPERVISOR", senha, 101);
    }
    standin::seedDemo(c);   // load lists in every state, after the host's company rows
    standin::seedDemoEDoc(c);
    standin::seedDemoNotasFaturadas(c);
    standin::seedDemoNotasEntrada(c);
    standin::seedDemoImportacao(c);
    standin::seedDemoCadastroFiscal(c);
    standin::seedDemoMotivosCancelamento(c);
    standin::seedDemoPagar(c);
    standin::seedDemoReceber(c);
    standin::seedDemoBoletoLista(c);
    standin::seedDemoInstrucoes(c);
    standin::seedDemoDocumentos(c);
    standin::seedDemoFrete(c);
    standin::seedDemoDevolucao(c);
    standin::seedDemoPlantaMestre(c);
    standin::seedDemoEstrada(c);
    standin::seedDemoRoteirizacao(c, pastaRoteirizacao);
}

// Adds the rows without clearing earlier ones and without committing: the caller commits, and
// DBSync deletes them once read. Called twice before that, it would leave two sets.
void escreveHandOff(data::Connection& c, const HandOff& h) {
    const std::pair<std::string, std::string> linhas[] = {
        {"LANGUAGE", std::to_string(h.language)},
        {"DEFAULT COMPANY", std::to_string(h.defaultCompany)},
        {"SERVER NAME", h.serverName},
        {"USER NAME", h.userName},
    };
    int ordem = 0;
    for (const auto& [nome, valor] : linhas) {
        data::Params p;
        // Each name carries the *BDE* prefix and N_VALUE keeps the order from 1 to 4: the user
        // DEMO becomes the row "*BDE*USER NAME", "DEMO", 4.
        p["n"].value = data::Value("*BDE*" + nome);
        p["c"].value = data::Value(valor);
        p["o"].value = data::Value(++ordem);
        c.execute("INSERT INTO KALDO.KALDO_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:n, :c, :o)", p);
    }
}

// The address is trimmed and lowered in the query, so " LocalHost " counts as loopback. No row for
// company 1, a null and an empty text all mean that no manager is named. The comparison takes the
// whole text, so only these three spellings are loopback.
bool managerNomeado(data::Connection& c) {
    data::Params p;
    data::ResultSet r;
    c.execute("SELECT LOWER(TRIM(EDOC_HOST)) FROM KALDO_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 1", p, &r);
    std::string endereco = r.rows.empty() || r.rows[0][0].isNull() ? std::string() : data::valueAsString(r.rows[0][0]);
    return !endereco.empty() && endereco != "127.0.0.1" && endereco != "localhost" && endereco != "::1";
}

// Must be read before the run files anything; main.cpp keeps the value and hands it to
// gravaBoletosDaExecucao at the end. NVL turns the null MAX of an empty table into 0, below which
// no boleto would be skipped.
long long ultimoBoletoArquivado(data::Connection& c) {
    data::Params p;
    data::ResultSet r;
    c.execute("SELECT NVL(MAX(ID_TITULO_RECEBER_BOLETO), 0) FROM KALDO_FIN.TITULO_RECEBER_BOLETO", p, &r);
    return r.rows.empty() ? 0 : data::valueAsInteger(r.rows[0][0]);
}

// Takes the boletos whose id is strictly above `desde`, in the order they were filed: with 7 as
// the mark, number 8 is the first written. The join brings the typeable line from the title, so a
// boleto without its title is left out.
std::vector<std::string> gravaBoletosDaExecucao(data::Connection& c, const std::string& pasta, long long desde) {
    data::Params p;
    p["desde"].value = data::Value(desde);
    data::ResultSet r;
    c.execute("SELECT B.NOME_ARQUIVO, B.BOLETO_IMPRESSO, T.LINHA_DIGITAVEL_BOLETO FROM KALDO_FIN.TITULO_RECEBER_BOLETO B "
              "JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = B.SEQUENCIAL_TITULO_RECEBER "
              "WHERE B.ID_TITULO_RECEBER_BOLETO > :desde ORDER BY B.ID_TITULO_RECEBER_BOLETO",
              p, &r);
    std::vector<std::string> gravados;
    for (const auto& l : r.rows) {
        // The stored name is data: only its last part names the file.
        const std::string nome = std::filesystem::path(data::valueAsString(l[0])).filename().string();
        // A stored name that ends in a slash has no last part, and a row may hold no document;
        // neither gives a file, and the others go on. A stored "a/b/x.pdf" becomes "boleto-x.pdf"
        // in `pasta`.
        if (nome.empty() || l[1].type() != data::ValueType::Blob) continue;
        const auto arquivo = std::filesystem::path(pasta) / ("boleto-" + nome);
        files::writeFile(arquivo, l[1].blob());
        std::printf("brenvo_host: boleto %s, linha digitável %s\n", arquivo.c_str(), data::valueAsString(l[2]).c_str());
        // Listed only after the write returned. A write that throws ends the loop and reaches the
        // caller, while the files written before it stay in the folder.
        gravados.push_back(arquivo.string());
    }
    return gravados;
}

} // namespace host
