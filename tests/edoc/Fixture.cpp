/*
 * Sets up what the edoc tests run on: seeded tables, a fixed clock, a session user and a console
 * window, with helpers that act on them and read the results back. Both constructors end in
 * inicia(), which takes the connection for the windows and the session behind it. The console is
 * created on first use and shared by the helpers until the destructor releases it. Two free
 * functions read whole files and compare text with golden files byte for byte.
 */
#include "tests/edoc/Fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/sqlite/Sqlite.h"

using data::Value;

// Returns void because ASSERT_TRUE needs it. A missing golden file ends only this function, and
// the calling test goes on, marked as failed.
void confereGolden(const std::string& texto, const std::string& nome) {
    std::string caminho = std::string(BRENVO_TEST_DIR) + "/golden/" + nome;
    // Setting the variable to any value rewrites the golden file first, so the comparison below
    // then passes. The temporary stream closes at the end of the statement, before the file is
    // opened for reading.
    if (std::getenv("BRENVO_UPDATE_GOLDEN")) std::ofstream(caminho, std::ios::binary) << texto;
    std::ifstream f(caminho, std::ios::binary);
    ASSERT_TRUE(f) << caminho;
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(texto, s.str()) << nome;
}

// Binary mode keeps "\r\n" as written, which the expected texts depend on. A missing file and an
// empty file both give "".
std::string lerArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Seeds go through the database's own connection while the windows get a second one attached to
// the same memory database, so both see the same tables.
Edoc::Edoc() : dados_(&mem.connection()) { inicia(sqlite::attach(mem.handle()), mem.session()); }

// Runs the fixture on connections that the caller provides. The one for the data is only pointed
// to and must outlive the fixture; the one for the windows is taken over.
Edoc::Edoc(data::Connection& dados, std::unique_ptr<data::Connection> janelas) : dados_(&dados) {
    dialect::Session& sessao = *standin::sessionOf(*janelas);
    inicia(std::move(janelas), sessao);
}

void Edoc::inicia(std::unique_ptr<data::Connection> janelas, dialect::Session& sessao) {
    sessao.setUser("FATURISTA", 7);
    sessao.setSysdate(Value(rtl::DateTime::encode(2024, 6, 12, 10, 30)));
    db.attach(std::move(janelas));
    // The program's clock gets the same moment as the database's SYSDATE, so dates from either
    // side agree in the tests.
    rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 10, 30));
    ui.acknowledgeOkBoxes();
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE, CGC, CEP, INSCRICAO, FONE, UF, "
         "CIDADE, ENDERECO, NUMERO, BAIRRO, CODIGO_MUNICIPIO, TIPO_PESSOA, CRT) VALUES (1, 'FRIGORIFICO UM LTDA', "
         "'FRIG', '11.222.333/0001-81', '01001-000', '110.042.490.114', '(11) 3333-4444', 'SP', 'SAO PAULO', "
         "'RUA DO ABATE', '100', 'CENTRO', '3550308', 'J', 3)");
    exec("INSERT INTO KALDO_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_USUARIO, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, "
         "EDOC_SENHA, EDOC_MOTIVOS_CONTINGENCIA, EDOC_DELIMITADOR, IMPRESSORAS_EDOC, IDENTIFICACAO_AMBIENTE_NFE, "
         "VERSAO_XML, VERSAO_PROCESSO) VALUES (1, 'faturista', '127.0.0.1', :porta, 'MATRIZ', 's3cr3t-edoc', "
         "'Falha de comunicação com a SEFAZ; Sem acesso à internet', '|', 'Impressora Padrão eDoc;Expedição', 2, '4.00', 'Brenvo 1.0')",
         binds({{"porta", Value(manager.port())}}));
    exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_NFE) VALUES (1, 1)");
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_IBGE) VALUES (1, 'SAO PAULO', 'SP', '3550308')");
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_IBGE) VALUES (2, 'PORTO ALEGRE', 'RS', '4314902')");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (1021, 'MERCADO CENTRAL LTDA', 1)");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (1022, 'CHURRASCARIA GAUCHA ME', 1)");
    // One client is in the company's own state, SP, and the next one in RS, so tests can bill
    // within the state and across states.
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC, INSCRICAO_ESTADUAL, UF, "
         "TIPO_PESSOA, CEP, ENDERECO, NUMERO, BAIRRO, CIDADE) VALUES (201, 1021, 'MERCADO CENTRAL LTDA', "
         "'45997418000153', '111222333444', 'SP', 'J', '01310-100', 'AV PAULISTA', '900', 'BELA VISTA', 'SAO PAULO')");
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC, INSCRICAO_ESTADUAL, UF, "
         "TIPO_PESSOA, CEP, ENDERECO, NUMERO, BAIRRO, CIDADE) VALUES (202, 1022, 'CHURRASCARIA GAUCHA ME', "
         "'04252011000110', '0961234567', 'RS', 'J', '90010-000', 'RUA DA PRAIA', '50', 'CENTRO', 'PORTO ALEGRE')");
    exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
         "CLASSIFICACAO_FISCAL) VALUES (301, '3001', 'TRASEIRO BOVINO COM OSSO', 'KG', '0201.20.10')");
    exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) VALUES (1, 'VENDA')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (1, 'CO', 'BOLETO')");
}

// The window exists only if a test asked for it. The clock is shared by the whole process, so it
// has to be cleared or the fixed date would reach the tests that follow.
Edoc::~Edoc() {
    if (w) w->release();
    rtl::clearNow();
}

data::Params Edoc::binds(std::initializer_list<std::pair<const char*, Value>> v) {
    data::Params p;
    for (auto& [k, x] : v) p[k].value = x;
    return p;
}

// Gives the first column of the first row. No row, a null and an empty text all come back as "",
// so a caller cannot tell them apart.
std::string Edoc::texto(const std::string& sql, data::Params p) {
    auto r = query(sql, std::move(p));
    return r.rows.empty() || r.rows[0][0].isNull() ? std::string() : data::valueAsString(r.rows[0][0]);
}

std::vector<std::int64_t> Edoc::romaneioFaturado(int romaneio, int notas, int cliente) {
    exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO, "
         "PLACA_VEICULO, UF_PLACA, NUMERO_LACRE) VALUES (:r, 1, SYSDATE, TRUNC(SYSDATE), 'A', 'FRZ2A19', 'SP', 'L1')",
         binds({{"r", romaneio}}));
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= notas; ++i) {
        // One number serves the order, its item and the outgoing note: load 2, second note, is 22,
        // with note number 1022. Beyond ten notes the numbers run into the next load's: load 1,
        // note 11 would be 21, the same as load 2, note 1.
        int pedido = romaneio * 10 + i;
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
             "SITUACAO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (:p, :p, 1, :r, 'F', 1, "
             ":c, 1)",
             binds({{"p", pedido}, {"r", romaneio}, {"c", cliente}}));
        // 500 at 24.9 makes 12450, the total written in the note and in its payment below; change
        // them together.
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "QUANTIDADE, QUANTIDADE_PESO, QUANTIDADE_FATURAR, VALOR_UNITARIO) VALUES (:p, :p, 301, 500, 500, 500, 24.9)",
             binds({{"p", pedido}}));
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
             "ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, VALOR_TOTAL, SITUACAO, SEQUENCIAL_ROMANEIO, "
             "CODIGO_CLIENTE, ORIGEM, SEQUENCIAL_CATEGORIA_PEDIDO, PESO_LIQUIDO, PESO_BRUTO, QUANTIDADE_VOLUMES, "
             "ESPECIE_VOLUMES) VALUES (:p, :n, :p, 1, 'NFE', '1', TRUNC(SYSDATE), SYSDATE, 12450, 12450, 'G', :r, :c, "
             "'A', 1, 500, 512.5, 20, 'CAIXAS')",
             binds({{"p", pedido}, {"n", 1000 + pedido}, {"r", romaneio}, {"c", cliente}}));
        // Needs the order, the item and the outgoing note in place, as it creates the fiscal note
        // from number :p.
        exec("BEGIN KALDO_NFE.PKG_NOTA_FISCAL.GERAR_NFE(:p, 'A', 1); END;", binds({{"p", pedido}}));
        // The outgoing note now carries the number of its fiscal note. If none was generated,
        // texto() returns "" and stoll throws, which stops the setup here.
        ids.push_back(std::stoll(texto("SELECT ID_NOTA_FISCAL FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :p",
                                       binds({{"p", pedido}}))));
        exec("INSERT INTO KALDO_NFE.NOTA_FISCAL_PAGAMENTO (ID_NOTA_FISCAL_PAGAMENTO, ID_NOTA_FISCAL, INDICADOR_PAGAMENTO, "
             "TIPO_PAGAMENTO, VALOR) VALUES (:id, :id, 1, '15', 12450)",
             binds({{"id", ids.back()}}));
    }
    return ids;
}

std::string Edoc::situacao(std::int64_t idNota) {
    return texto("SELECT SITUACAO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id", binds({{"id", idNota}}));
}

// Created late, so a test can still change rows before the window is built. Helpers such as log()
// also create it when they come first.
TF_eDoc& Edoc::console() {
    if (!w) w = new TF_eDoc(nullptr);
    return *w;
}

void Edoc::abreRomaneio(std::vector<int> romaneios, std::function<void(TF_eDoc&)> acao) {
    // List 14 is emptied first, otherwise loads from an earlier call would stay selected along
    // with these.
    U_KALDO::LimpaClausulaIn(14);
    for (int r : romaneios) U_KALDO::InsereClausulaIn(14, Value(r));
    // The handler has to be registered before the window is opened below. It runs the test's steps
    // and then sets OK so that the modal call can return.
    ui.onModal<TF_eDoc>([acao](TF_eDoc& f) {
        acao(f);
        f.setModalResult(ui::Result_OK);
    });
    console().gerenciarRomaneio();
}

std::vector<std::string> Edoc::log() { return console().tela().RichProgresso->lines(); }

bool Edoc::logContem(const std::string& parte) { return contem(log(), parte); }

// An empty part matches as soon as there is one line; with no lines the answer is false.
bool Edoc::contem(const std::vector<std::string>& linhas, const std::string& parte) {
    for (const auto& l : linhas)
        if (l.find(parte) != std::string::npos) return true;
    return false;
}

// Runs the steps in a window that abre opens and collects what the user would have seen. abre must
// call the function it receives, or the log stays empty.
Edoc::Sessao Edoc::sessao(const std::function<void(std::function<void(TF_eDoc&)>)>& abre,
                          std::function<void(TF_eDoc&)> passos) {
    Sessao s;
    // Marks where this session's messages start: with 2 shown before and 5 afterwards, the last 3
    // are returned.
    size_t antes = ui.messages().size();
    abre([&](TF_eDoc& f) {
        passos(f);
        // Copied while the window is still open, right after the steps; lines logged during
        // closing are not included, whereas messages shown then are.
        s.log = log();
    });
    for (size_t i = antes; i < ui.messages().size(); ++i) s.mensagens.push_back(ui.messages()[i].text);
    return s;
}

// Counts since the manager started and not since the last call, so a test in several steps has to
// compare with an earlier count.
int Edoc::pedidos(const char* metodo, const std::string& caminho) {
    int n = 0;
    for (const auto& r : manager.servidor().requests())
        if (r.method == metodo && r.path == caminho) ++n;
    return n;
}

// Puts the note in the same state on both sides, as a document in the manager and as a row in the
// database, so that later queries to either one agree. The note must already exist.
void Edoc::autoriza(std::int64_t idNota) {
    auto r = query("SELECT CHAVE_ACESSO, NUMERO_DOCUMENTO, SERIE FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id",
                   binds({{"id", idNota}}));
    manager.documento(data::valueAsString(r.rows.at(0)[0]), "AUTORIZADA", data::valueAsString(r.rows[0][1]),
                      data::valueAsString(r.rows[0][2]));
    exec("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'A', NUMERO_PROTOCOLO = '135240000000001', "
         "DATA_AUTORIZACAO = SYSDATE WHERE ID_NOTA_FISCAL = :id",
         binds({{"id", idNota}}));
}

// Searches each message of the test so far, unlike sessao(), which keeps only its own.
bool Edoc::mensagemContem(const std::string& parte) {
    for (const auto& m : ui.messages())
        if (m.text.find(parte) != std::string::npos) return true;
    return false;
}

std::string Edoc::paginas(const report::Document& d) {
    // Indexed by the element's kind, so the letters must stay in the order of that enumeration and
    // a new kind needs a new letter.
    static const char* tipos[] = {"T", "L", "R", "I", "W"};
    const std::string hoje = rtl::formatDateTime("dd/mm/yyyy", rtl::date());
    std::ostringstream s;
    s << d.title << " " << d.page.width << "x" << d.page.height << "\n";
    for (const auto& p : d.pages) {
        s << "=== page " << p.number << " ===\n";
        for (const auto& e : p.elements) {
            char linha[96];
            // Positions are rounded to one decimal, so smaller shifts do not change the text. A
            // usual line takes about 30 of the 96 characters.
            std::snprintf(linha, sizeof linha, "%s %6.1f %6.1f %6.1f %6.1f ", tipos[e.kind], e.x, e.y, e.w, e.h);
            std::string t = e.text;
            // Today's date is replaced so that the text does not depend on the day: "12/06/2024"
            // becomes "dd/mm/aaaa" when that is today. The replacement never matches a date, so
            // searching on from the same place comes to an end.
            for (auto at = t.find(hoje); at != std::string::npos; at = t.find(hoje, at)) t.replace(at, hoje.size(), "dd/mm/aaaa");
            s << linha << e.band << " | " << t << "\n";
        }
    }
    return s.str();
}
