/*
 * Builds the in-memory database and the browser that the purchase tests run on, and the documents
 * they feed it. Compras seeds the companies, categories, document models and supplier 501 that its
 * helpers refer to by fixed ids, so those rows and the helpers must change together. A test adds
 * invoices with nota(), opens the browser with browser(), then fills a record and posts it with
 * grava(). Recebidos adds local servers for the tax authority and the document manager, plus
 * received documents to import. The key, the XML and the record builders share the same CNPJs,
 * dates and amounts so that their data agree.
 */
#include "tests/purchases/Fixture.h"

#include <filesystem>
#include <unistd.h>

#include "framework/routines/Digitos.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/sqlite/Sqlite.h"

using data::Value;

// Forms 43 digits and appends the check digit: 6 of state, year and month, 14 of CNPJ, 2 of model,
// 3 of series, 9 of number, 1 fixed digit and 8 of code. Number 777 becomes 000000777 at offset
// 25, where xmlNFe reads it back. The CNPJ must be 14 bare digits, since punctuation or another
// length would shift everything after it.
std::string chaveNFe(int numero, const std::string& cnpj, int modelo) {
    char base[64];
    std::snprintf(base, sizeof base, "352406%s%02d001%09d1%08d", cnpj.c_str(), modelo, numero, 12345678);
    std::string k = base;
    return k + Rotinas::Modulo11(k, 9, false);
}

Compras::Compras() {
    // The connection under test is attached to the same in-memory database that exec() writes to,
    // so rows seeded here are visible to the browser.
    db.attach(sqlite::attach(mem.handle()));
    mem.session().setUser("COMPRADOR", 7);
    mem.session().set("PKG_KALDO.EMPRESA", Value(1));
    mem.session().setSysdate(Value(rtl::DateTime::encode(2024, 6, 12, 10, 30)));
    // The database clock and the program clock are set to the same instant; otherwise dates taken
    // from SQL and from code would disagree.
    rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 10, 30));
    // The process id keeps test programs running at the same time out of each other's folder.
    tmp = (std::filesystem::temp_directory_path() / ("brenvo_compras_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(tmp);
    ui.acknowledgeOkBoxes();
    // new invoices take keys apart from the rows the tests write
    exec("DROP SEQUENCE KALDO_MAT.SQ_NOTA_ENTRADA");
    exec("CREATE SEQUENCE KALDO_MAT.SQ_NOTA_ENTRADA START WITH 1000");
    exec("INSERT INTO KALDO_FIS.PAIS (CODIGO_PAIS, NOME) VALUES (1058, 'BRASIL')");
    exec("INSERT INTO KALDO_FIS.PAIS (CODIGO_PAIS, NOME) VALUES (598, 'URUGUAI')");
    // The company's CGC is stored with punctuation, while the suppliers' and the XML documents'
    // are bare digits.
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, UF, ID_PAIS) "
         "VALUES (1, 'FRIGORIFICO UM LTDA', '11.222.333/0001-81', 'SP', 1058)");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, UF, ID_PAIS) "
         "VALUES (2, 'FRIGORIFICO DO PRATA SA', '21.333.444/0001-19', 'RS', 598)");
    exec("INSERT INTO KALDO.CONFIG_KALDO (CODIGO_PAIS_EMPRESA, ATIVA_NOTA_ENTRADA_UNIFICADA, CALCULO_FATURAMENTO) "
         "VALUES (1058, 1, 'N')");
    exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE, "
         "ATIVAR_INTEGRACAO_MULTI_CTE) VALUES (1, 1, 2, 1)");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_PARAMETROS (CODIGO_EMPRESA, UTILIZA_CONSOLE_DIVERGENCIA) VALUES (1, 0)");
    exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (1, 'REAL')");
    exec("INSERT INTO KALDO_MAT.ESTADO (UF, NOME, CODIGO_ORGAO_SEFAZ, FUSO_HORARIO) VALUES ('SP', 'SAO PAULO', 35, '-03:00')");
    exec("INSERT INTO KALDO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO, ESPECIE, DESCRICAO, "
         "ELETRONICO) VALUES (55, '55', 'NFE', 'NOTA FISCAL ELETRONICA', 1)");
    exec("INSERT INTO KALDO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO, ESPECIE, DESCRICAO, "
         "ELETRONICO) VALUES (1, '01', 'NF', 'NOTA FISCAL MODELO 1', 0)");
    exec("INSERT INTO KALDO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO, ESPECIE, DESCRICAO, "
         "ELETRONICO) VALUES (57, '57', 'CTE', 'CONHECIMENTO DE TRANSPORTE', 0)");
    // Category 1 is the one nota() and novaNotaValida() use, and its flags decide how their
    // invoices behave. Category 2 serves novaDevolucaoPropria().
    exec("INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA, DEVOLUCAO, "
         "FRETE, IMPRIME_NOTA_DEVOLUCAO, ATUALIZA_ESTOQUE_ENTRADA, ID_MODELO_DOCUMENTO_EFD, UTILIZA_PERMISSAO_USUARIO) "
         "VALUES (1, 'COMPRA DE INSUMOS', 1, 0, 0, 0, 'S', 55, 0)");
    exec("INSERT INTO KALDO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA, DEVOLUCAO, "
         "FRETE, IMPRIME_NOTA_DEVOLUCAO, ID_MODELO_DOCUMENTO_EFD, UTILIZA_PERMISSAO_USUARIO) "
         "VALUES (2, 'DEVOLUCAO DE CLIENTE', 1, 1, 0, 1, 55, 0)");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ATIVA) "
         "VALUES (901, 'CASA DAS EMBALAGENS LTDA', '44555666000181', 1)");
    exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, UF, SITUACAO) "
         "VALUES (501, 'CASA DAS EMBALAGENS LTDA', '44555666000181', 901, 'SP', 'A')");
}

// The browser goes first, while the window and the database it uses still exist. The registered
// factory is then dropped because it holds a pointer to this fixture's window, and the clock is
// released because it is not part of the fixture. Removing the folder with an error code keeps a
// failure from throwing out of the destructor.
Compras::~Compras() {
    b.reset();
    JanelaNotaEntrada::Registra(nullptr);
    rtl::clearNow();
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
}

data::Params Compras::binds(std::initializer_list<std::pair<const char*, Value>> v) {
    data::Params p;
    for (auto& [k, x] : v) p[k].value = x;
    return p;
}

std::string Compras::texto(const std::string& sql, data::Params p) {
    auto r = mem.query(sql, std::move(p));
    return r.rows.empty() || r.rows[0][0].isNull() ? std::string() : data::valueAsString(r.rows[0][0]);
}

// The extra texts are pasted into the SQL as they are, so each must begin with a comma and both
// must list the same number of items, such as ", ID_CONTA_CORRENTE_ENTIDADE" with ", 4". The entry
// date is also used as the issue date.
void Compras::nota(int sequencial, int numero, const std::string& situacao, const std::string& entrada,
                   const std::string& extra, const std::string& extraValores) {
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, NOTA_ENTRADA, "
         "SERIE, ESPECIE, DATA_EMISSAO, DATA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA, SITUACAO, ORIGEM, CODIGO_INDICE, "
         "VALOR_TOTAL, ID_MODELO_DOCUMENTO_EFD, IMPORTADA" + extra + ") VALUES (:s, 1, 501, :n, '1', 'NFE', "
         "TO_DATE(:e, 'YYYY-MM-DD'), TO_DATE(:e, 'YYYY-MM-DD'), 1, :sit, 'M', 1, 1500.5, 55, 0" + extraValores + ")",
         binds({{"s", sequencial}, {"n", numero}, {"e", Value(entrada)}, {"sit", Value(situacao)}}));
}

TF_Nota_Entrada_Novo& Compras::browser(bool mostra) {
    // Copies the pointer as it is now, so a test that wants another window must change janela
    // before calling this. The factory hands out a window that the fixture still owns.
    JanelaTeste* j = janela;
    JanelaNotaEntrada::Registra([j](TF_Nota_Entrada_Novo&) -> JanelaNotaEntrada* { return j; });
    // On a second call the new browser is built before the old one is destroyed.
    b = std::make_unique<TF_Nota_Entrada_Novo>(nullptr);
    if (mostra) b->FormShow();
    return *b;
}

// Needs browser() first, because it appends to that browser's dataset. The record is left in
// insert state for the test to alter and then post.
void Compras::novaNotaValida(int numero) {
    data::Query& q = *b->Q_Nota_Entrada;
    q.append();
    q.fieldByName("CODIGO_FORNECEDOR").setInteger(501);
    q.fieldByName("RAZAO_SOCIAL_FORNECEDOR").setString("CASA DAS EMBALAGENS LTDA");
    q.fieldByName("CGC_FORNECEDOR").setString("44555666000181");
    q.fieldByName("UF_CLIENTE_FORNECEDOR").setString("SP");
    q.fieldByName("NOTA_ENTRADA").setInteger(numero);
    q.fieldByName("SERIE").setString("1");
    q.fieldByName("ESPECIE").setString("NFE");
    q.fieldByName("DATA_EMISSAO").setDateTime(rtl::DateTime::encode(2024, 6, 10));
    q.fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").setInteger(1);
    q.fieldByName("ID_MODELO_DOCUMENTO_EFD").setInteger(55);
    q.fieldByName("CODIGO_MODELO_DOCUMENTO").setString("55");
    // The key repeats the number, the CNPJ, model 55, series 1 and June 2024 from the fields
    // above. A test that changes one of them has to rebuild the key if the two are to agree.
    q.fieldByName("CHAVE_ACESSO_NFE").setString(chaveNFe(numero, "44555666000181"));
    q.fieldByName("VALOR_TOTAL").setFloat(250);
}

// Starts from the valid purchase invoice with number 0 and overrides what a return needs, so
// fields not touched here, such as the access key, keep their purchase values. It opens its own
// browser, replacing one the test may already have.
data::Query& Compras::novaDevolucaoPropria() {
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, UF, ID_ENTIDADE) "
         "VALUES (201, 'MERCADO CENTRAL', '45997418000153', 'SP', 901)");
    browser();
    novaNotaValida(0);
    data::Query& q = *b->Q_Nota_Entrada;
    q.fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").setInteger(2);
    // This flag and the next repeat by hand what category 2 holds, since the id is written
    // straight into the record.
    q.fieldByName("IMPRIME_NOTA").setInteger(1);
    q.fieldByName("DEVOLUCAO").setInteger(1);
    // The issuer moves from the supplier to the customer, so the supplier code must not remain
    // beside it.
    q.fieldByName("CODIGO_FORNECEDOR").clear();
    q.fieldByName("CODIGO_CLIENTE").setInteger(201);
    q.fieldByName("ID_MODELO_DOCUMENTO_EFD").setInteger(1);
    q.fieldByName("CODIGO_MODELO_DOCUMENTO").setString("01");
    return q;
}

bool Compras::grava() {
    // as the window's save posts it: the post and what its handlers write in one transaction
    db.startTransaction();
    try {
        b->Q_Nota_Entrada->post();
    } catch (const rtl::Abort&) {
        // A refusal undoes whatever the handlers had already written and is reported as false.
        // Other exceptions are rolled back too but passed on, so a real error is not mistaken for
        // a refusal.
        db.rollback();
        return false;
    } catch (...) {
        db.rollback();
        throw;
    }
    db.commit();
    return true;
}

// The number is cut from the key and loses its leading zeros: 000000777 gives 777. A key too short
// to reach offset 25 makes the conversion throw. The total of 250.00 matches the amount used by
// novaNotaValida() and recebido().
std::string xmlNFe(const std::string& chave, const std::string& cnpj, const std::string& versao) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" +
           versao + "\"><NFe><infNFe versao=\"" + versao + "\" Id=\"NFe" + chave +
           "\"><ide><serie>1</serie><nNF>" + std::to_string(std::stoi(chave.substr(25, 9))) +
           "</nNF><dhEmi>2024-06-10T08:00:00-03:00</dhEmi></ide><emit><CNPJ>" + cnpj +
           "</CNPJ><xNome>CASA DAS EMBALAGENS LTDA</xNome></emit><dest><CNPJ>11222333000181</CNPJ></dest>"
           "<total><ICMSTot><vNF>250.00</vNF></ICMSTot></total></infNFe></NFe><protNFe versao=\"" + versao +
           "\"><infProt><chNFe>" + chave + "</chNFe><cStat>100</cStat></infProt></protNFe></nfeProc>";
}

// Unlike the NF-e, the number 55 is a constant and is not read from the key. The issue time
// carries no zone offset, and the total is 830.40.
std::string xmlCTe(const std::string& chave, const std::string& cnpj, const std::string& versao) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"" +
           versao + "\"><CTe><infCte versao=\"" + versao + "\" Id=\"CTe" + chave +
           "\"><ide><serie>1</serie><nCT>55</nCT><dhEmi>2024-06-10T08:00:00</dhEmi></ide><emit><CNPJ>" + cnpj +
           "</CNPJ><xNome>TRANSPORTES DO SUL LTDA</xNome></emit><dest><CNPJ>11222333000181</CNPJ></dest>"
           "<vPrest><vTPrest>830.40</vTPrest></vPrest></infCte></CTe><protCTe versao=\"" + versao +
           "\"><infProt><chCTe>" + chave + "</chCTe><cStat>100</cStat></infProt></protCTe></cteProc>";
}

// Both servers are members, already constructed when this body runs, so their port and address can
// be written into the parameters. Events are answered with status 135 until a test calls
// sefazResponde() again.
Recebidos::Recebidos() {
    exec("INSERT INTO KALDO_NFE.PARAMETROS (CODIGO_EMPRESA, XML_USUARIO, XML_HOST, XML_PORTA, XML_GRUPO, XML_SENHA, "
         "EDOC_DELIMITADOR, IDENTIFICACAO_AMBIENTE_NFE, MDE_URL) VALUES (1, 'compras', '127.0.0.1', :porta, 'MATRIZ', "
         "'s3nha-xml', '|', 2, :mde)",
         binds({{"porta", Value(std::to_string(manager.port()))}, {"mde", Value(sefaz.url())}}));
    sefazResponde("135", "Evento registrado e vinculado a NF-e");
}

// One body answers both the NF-e and the CT-e path. The status and reason are pasted into the XML
// unescaped, so they must not contain markup characters.
void Recebidos::sefazResponde(const std::string& cStat, const std::string& motivo) {
    std::string corpo = "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
                        "<nfeResultMsg><retEnvEvento><retEvento><infEvento><cStat>" + cStat + "</cStat><xMotivo>" +
                        motivo + "</xMotivo><nProt>135240000000001</nProt></infEvento></retEvento></retEnvEvento>"
                        "</nfeResultMsg></soap12:Body></soap12:Envelope>";
    for (const char* p : {"/NFeRecepcaoEvento4", "/CTeRecepcaoEventoV4"})
        sefaz.on("POST", p, net::testing::Reply::xml(corpo));
}

// The id also serves as the document's NNF and as the id of its XML row, whatever number the key
// contains. XML_DOWNLOAD is 'S' exactly when the XML row is inserted below, so the flag and the
// stored document stay in step.
void Recebidos::recebido(int id, const std::string& chave, const std::string& especie, bool xml,
                         const std::string& situacao) {
    exec("INSERT INTO KALDO_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, CODIGO_EMPRESA, CHAVE, SERIE, NNF, "
         "SITUACAO_NFE, TIPO_CONSULTA, DHEMI, CNPJ_EMITENTE, NOME_EMITENTE, VALOR_TOTAL, XML_DOWNLOAD, "
         "CIENCIAOPERACAO_CONFIRMADA) VALUES (:id, 1, :chave, '1', :id, :sit, :esp, TO_DATE('2024-06-10', 'YYYY-MM-DD'), "
         "'44555666000181', NULL, 250, :xml, 'N')",
         binds({{"id", id}, {"chave", Value(chave)}, {"sit", Value(situacao)}, {"esp", Value(especie)},
                {"xml", Value(xml ? "S" : "N")}}));
    if (xml) {
        // Only "CTE" selects the transport document; other kinds get an NF-e. The CT-e's issuer
        // differs from the CNPJ_EMITENTE written in the row above.
        std::string t = especie == "CTE" ? xmlCTe(chave, "98765432000198") : xmlNFe(chave, "44555666000181");
        exec("INSERT INTO KALDO_FIS.MDE_XMLNFE (ID_MDE_XMLNFE, CHAVE, ARQUIVO_XML) VALUES (:id, :chave, :xml)",
             binds({{"id", id}, {"chave", Value(chave)}, {"xml", Value(t)}}));
    }
}

TF_Nota_Entrada_Novo& Recebidos::naImportacao() {
    auto& w = browser();
    // Starts the period before 2024-06-10, the issue date recebido() writes, so that those rows
    // fall after its start.
    w.tela().cxDataInicial->setDate(rtl::DateTime::encode(2024, 6, 1));
    w.tela().pgPrincipal->setActivePage(w.tela().tsImportacaoXML);
    // The search runs here, so documents must be inserted before this helper is called.
    w.btnLocalizaClick();
    return w;
}

void Recebidos::marca(std::initializer_list<int> ids) {
    data::Query& q = *b->tela().Q_ImportaXML;
    ui::GridColumn* tick = b->tela().view_ImportacaoXml->columnByFieldName("CHECK");
    for (int id : ids) {
        // An unknown id fails the test but returns only from this helper: the ids after it stay
        // unticked and the caller continues.
        ASSERT_TRUE(q.locate("ID_MDECONSULTARETORNO", Value(id))) << id;
        q.edit();
        q.fieldByName("CHECK").setInteger(1);
        q.post();
        // Writing the field from code does not pass through the grid, so the column's change
        // handler is called by hand. It runs after the post, when the tick is already stored.
        if (tick->onChange) tick->onChange();
    }
}

std::vector<std::string> Recebidos::log() { return b->tela().redtResultado->lines(); }

// Looks for the text inside one line at a time, so a phrase split over two log lines is not found.
bool Recebidos::logContem(const std::string& parte) {
    for (const std::string& l : log())
        if (l.find(parte) != std::string::npos) return true;
    return false;
}
