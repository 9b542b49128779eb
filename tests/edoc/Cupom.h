/*
 * Seeds an in-session database with the rows a coupon run reads, then gives tests the means to
 * drive the console and check what it did. The constructor attaches the connection, intercepts
 * shell launches and inserts the parameters before it adds the first coupon. A test may add
 * further coupons, gets a configured console from prepara, and afterwards checks the coupon's
 * columns, the requests the manager received and the recorded launches.
 */
#pragma once
// Point-of-sale coupons in a test: the point-of-sale connection as a second database on
// the same session, the company's point-of-sale parameters pointing at the stand-in
// manager, point of sale 3 and coupon 501 in typing (two items, cash and card).
#include "edoc/NFCe.h"
#include "platform/files/Shell.h"
#include "platform/sqlite/Sqlite.h"
#include "tests/edoc/Fixture.h"

// Edoc is constructed first, so its session and manager are ready when this constructor's body
// uses them.
class Cupom : public Edoc {
protected:
    Cupom() {
        pdv.attach(sqlite::attach(mem.handle()));
        // The launcher is global and this lambda holds the fixture's address. It records the
        // command line and starts no program; true is returned for every call.
        files::setShellLauncher([this](const std::vector<std::string>& argv) {
            shell.push_back(argv);
            return true;
        });
        // The port is bound at run time because it comes from the running manager; the other
        // parameters are fixed text.
        exec("INSERT INTO KALDO_PDV.PARAMETROS (CODIGO_EMPRESA, EDOC_USUARIO, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, "
             "EDOC_SENHA, EDOC_MOTIVOS_CONTINGENCIA, EDOC_DELIMITADOR, VERSAO_XML_NFCE, VERSAO_XML, SERIE_NOTA, SERIE_NFE, "
             "CNPJ_RESP_TECNICO, CONTATO_RESP_TECNICO, EMAIL_RESP_TECNICO, FONE_RESP_TECNICO) VALUES (1, 'faturista', "
             "'127.0.0.1', :porta, 'MATRIZ', 's3cr3t-edoc', 'Sem internet; Falha SEFAZ', '|', '4.00', '4.00', '1', '2', "
             "'99888777000100', 'SUPORTE', 'suporte@software.com.br', '1130303030')",
             binds({{"porta", data::Value(manager.port())}}));
        exec("INSERT INTO KALDO_PDV.EMPRESA (CODIGO_EMPRESA, IDENTIFICACAO_AMBIENTE_NFCE) VALUES (1, 2)");
        exec("INSERT INTO KALDO_PDV.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, DESCRICAO, ATIVO, MODO_INTEGRACAO, "
             "FORMA_IMPRESSAO, NFCE_IMPRESSORA) VALUES (3, 1, 'CAIXA 3', 1, 'ONLINE', 'E', 'BALCAO')");
        exec("INSERT INTO KALDO_PDV.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO, DESCRICAO) VALUES (65, '65', "
             "'NFC-e')");
        exec("INSERT INTO KALDO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, CODIGO_FORMA_PGTO_SEFAZ, ATIVO) VALUES "
             "(1, 'DINHEIRO', '01', 1)");
        exec("INSERT INTO KALDO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, CODIGO_FORMA_PGTO_SEFAZ, ATIVO) VALUES "
             "(2, 'CARTAO CREDITO', '03', 1)");
        // cupom pays with forms 1 and 2 only; 3 and 5 are there for tests that record other
        // payments.
        exec("INSERT INTO KALDO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, CODIGO_FORMA_PGTO_SEFAZ, ATIVO) VALUES "
             "(3, 'PIX', '17', 1)");
        exec("INSERT INTO KALDO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, CODIGO_FORMA_PGTO_SEFAZ, ATIVO) VALUES "
             "(5, 'CREDIARIO', '05', 1)");
        exec("INSERT INTO KALDO_PDV.NOTA_TECNICA (ID_NOTA_TECNICA, CODIGO_TECNICO, VERSAO, DATA_VIGENCIA) VALUES "
             "(1, '2020.006', 1, TO_DATE('01/04/2021', 'DD/MM/YYYY'))");
        // Comes last because the coupon refers by id to point of sale 3, model 65 and payment
        // forms 1 and 2 inserted above.
        cupom(501);
    }
    // Clears the launcher while shell still exists, so no later launch can reach a destroyed
    // fixture.
    ~Cupom() override { files::setShellLauncher({}); }

    // A coupon of point of sale 3 in typing: two items, paid in cash and by card.
    void cupom(int id, int forma = 1, const char* email = nullptr, const char* situacao = "D") {
        // The id serves as both coupon number and code in the key, and forma goes into the key as
        // well as into TIPO_EMISSAO_NFCE, so the two agree. The key's month is fixed at 2406 and
        // does not follow the SYSDATE dates below.
        std::string chave = edoc::testing::chaveAcesso("35", "2406", "11222333000181", "65", "1", std::to_string(id),
                                                       forma, std::to_string(id));
        // A null email is stored as an empty Value, not as text. Creation is set one hour before
        // issue.
        exec("INSERT INTO KALDO_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SITUACAO, SEQUENCIAL_PDV, NUMERO_CUPOM, CHAVE_ACESSO, "
             "CRIACAO_USER, CRIACAO_DATA, TIPO_EMISSAO_NFCE, DATA_EMISSAO, EMAIL, ID_MODELO_DOCUMENTO_EFD, CPF_CNPJ, "
             "VALOR_TROCO, OBSERVACAO) VALUES (:id, 1, :s, 3, :id, :chave, 'CAIXA', SYSDATE - 1/24, :forma, SYSDATE, :email, "
             "65, '00000000000', 0.5, 'Volte sempre')",
             binds({{"id", data::Value(id)}, {"s", data::Value(situacao)}, {"chave", data::Value(chave)}, {"forma", data::Value(forma)},
                    {"email", email ? data::Value(email) : data::Value()}}));
        // Child ids are id * 10 plus 1 or 2, so coupon 501 gets 5011 and 5012 and coupon 502 gets
        // 5021 and 5022. Each call in a test therefore needs its own id. The tax base is the
        // rounded line total: 1.25 x 79.90 = 99.875, stored as 99.88, and 18% of it is 17.98.
        exec("INSERT INTO KALDO_PDV.CUPOM_ITEM (ID_CUPOM_ITEM, ID_CUPOM, NUMERO_ITEM, CODIGO_PRODUTO, DESCRICAO, NCM, "
             "CFOP, UNIDADE, QUANTIDADE, VALOR_UNITARIO, ICMS_ORIGEM, ICMS_CST, ICMS_BASE, ICMS_ALIQUOTA, ICMS_VALOR, "
             "PIS_CST, COFINS_CST, VALOR_TRIBUTOS) VALUES (:i, :id, 1, '3001', 'PICANHA BOVINA', '0201.30.00', 5102, "
             "'KG', 1.25, 79.9, 0, '000', 99.88, 18, 17.98, '07', '07', 30.12)",
             binds({{"i", data::Value(id * 10 + 1)}, {"id", data::Value(id)}}));
        exec("INSERT INTO KALDO_PDV.CUPOM_ITEM (ID_CUPOM_ITEM, ID_CUPOM, NUMERO_ITEM, CODIGO_PRODUTO, DESCRICAO, NCM, "
             "CFOP, UNIDADE, QUANTIDADE, VALOR_UNITARIO, ICMS_ORIGEM, ICMS_CST, ICMS_BASE, ICMS_ALIQUOTA, ICMS_VALOR, "
             "PIS_CST, COFINS_CST, VALOR_TRIBUTOS) VALUES (:i, :id, 2, '3050', 'LINGUIÇA TOSCANA', '1601.00.00', 5102, "
             "'KG', 0.5, 29.9, 9, '000', 14.95, 18, 2.69, '07', '07', 4.5)",
             binds({{"i", data::Value(id * 10 + 2)}, {"id", data::Value(id)}}));
        // The payments add up to the items: 99.88 + 14.95 = 114.83 = 14.83 in cash + 100 by card.
        // Keep them in step when changing a price.
        exec("INSERT INTO KALDO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, ID_FORMA_PAGAMENTO, VALOR, ORIGEM) "
             "VALUES (:r, :id, 1, 14.83, 'M')",
             binds({{"r", data::Value(id * 10 + 1)}, {"id", data::Value(id)}}));
        exec("INSERT INTO KALDO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, ID_FORMA_PAGAMENTO, VALOR, ORIGEM) "
             "VALUES (:r, :id, 2, 100, 'T')",
             binds({{"r", data::Value(id * 10 + 2)}, {"id", data::Value(id)}}));
        // :r is both this row's id and its parent's, which ties it to the card payment (5012 for
        // coupon 501), not the cash one.
        exec("INSERT INTO KALDO_PDV.CUPOM_RECEBIMENTO_TEF (ID_CUPOM_RECEBIMENTO_TEF, ID_CUPOM_RECEBIMENTO, OPERACAO, "
             "BANDEIRA, CNPJ_CREDENCIADORA, CODIGO_AUTORIZACAO) VALUES (:r, :r, 'CRT', 'MASTERCARD DEBITO', "
             "'01027058000191', '123456')",
             binds({{"r", data::Value(id * 10 + 2)}}));
    }
    // Company 1 and point of sale 3 must match the constructor's rows. Relies on console() giving
    // the same form on both calls.
    TF_eDoc& prepara(edoc::TOrigemEnvio_Log origem = edoc::TOrigemEnvio_Log::oePDV) {
        console().setarParametrosEDocNFCe(1, edoc::TTipoConexao::tcDBE, 3, origem);
        return console();
    }
    // A column name cannot be a bind variable, so c is joined into the SQL as it stands; only the
    // id is bound.
    std::string coluna(int id, const char* c) {
        return texto(std::string("SELECT ") + c + " FROM KALDO_PDV.CUPOM WHERE ID_CUPOM = :id", binds({{"id", data::Value(id)}}));
    }
    // Matches within a single line, so text that the memo splits over two lines is not found.
    static bool tem(const ui::Memo& m, const std::string& parte) {
        for (const auto& l : m.lines())
            if (l.find(parte) != std::string::npos) return true;
        return false;
    }
    // Counts requests whose path is exactly equal, whatever their HTTP method.
    int pedidos(const std::string& caminho) {
        int n = 0;
        for (const auto& r : manager.servidor().requests())
            if (r.path == caminho) ++n;
        return n;
    }

    data::Database pdv{edoc::kConexaoPDV};
    ui::Memo fita{nullptr};
    // One entry per launch, in call order, each holding the full argument list.
    std::vector<std::vector<std::string>> shell;
    const edoc::TFormaEmissao normal{1, "Normal", {}};
};

