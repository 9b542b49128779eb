// Access-key, boleto, weighing and tax-operation checks; ICMS of a purchase-invoice item.
#include "Banco.h"
#include "framework/routines/Digitos.h"
#include "framework/routines/IcmsEntrada.h"
#include "framework/routines/Verificacoes.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"

using namespace U_KALDO;
using data::Value;

namespace {

// An access key: state, year and month, issuer, model, series, number, form and code,
// with its check digit (or a wrong one).
std::string chave(const std::string& uf, const std::string& aamm, const std::string& emitente,
                  const std::string& modelo, const std::string& serie, const std::string& numero, bool dvCerto = true)
{
    // The parts must arrive already padded to their widths, since nothing here checks them: 2 + 4
    // + 14 + 2 + 3 + 9, then 1 for the form and 8 for the code, make 43 characters. The check
    // digit is the 44th.
    std::string k = uf + aamm + emitente + modelo + serie + numero + "1" + "12345678";
    std::string dv = Rotinas::Modulo11Alfanumerico(k, 9);
    // Adding one modulo 10 gives a different digit for every input and keeps it one character long
    // (9 becomes 0), so the key fails on its digit and not on its length.
    if (!dvCerto) dv = std::to_string((std::stoi(dv) + 1) % 10);
    return k + dv;
}

const std::string kCnpj = "12345678000195";
// Complaints from the comparison stand between this heading and kFim, each indented by three
// blanks and ended by a line break. The complaints about length and check digit come without this
// frame.
const std::string kMoldura = "Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n";
const std::string kFim = "Por Favor Corrija a Informação e Tente Novamente!";

} // namespace

TEST(ValidaChaveAcesso, ComplaintsByPosition)
{
    const rtl::DateTime maio = rtl::DateTime::encodeDate(2024, 5, 20);
    // The base key agrees with the first row in every part, and its 2405 matches the month of
    // maio. The other rows change one or two things, so an unexpected message points at that
    // change.
    const std::string boa = chave("35", "2405", kCnpj, "55", "001", "000000123");
    struct Case {
        // A bad length or check digit ends the checks: the row with both a wrong digit and a wrong
        // state reports the digit alone.
        const char* quando;
        std::string chave;
        int uf;
        // An empty doc switches off the whole comparison, even with state, number and series all
        // different. A differing issuer is reported when doc2 is given too and matches neither;
        // with doc2 empty it passes.
        std::string doc, doc2;
        // These are compared as numbers, so "000000123" in the key equals 123 and "001" equals 1.
        int numero, serie;
        std::string want;
    } cases[] = {
        {"agrees", boa, 35, kCnpj, "", 123, 1, ""},
        {"43 digits", boa.substr(0, 43), 35, kCnpj, "", 123, 1, "Chave de Acesso deve possuir 44 dígitos\r\n"},
        {"wrong check digit and state", chave("35", "2405", kCnpj, "55", "001", "000000123", false), 41, kCnpj, "", 123, 1,
         "Chave de Acesso Inválida!\r\n"},
        {"no issuer document", boa, 41, "", "", 9, 9, ""},
        {"state and number", boa, 41, kCnpj, "", 124, 1, kMoldura + "   Estado inválido\r\n   Número inválido\r\n" + kFim},
        {"month and year", chave("35", "2304", kCnpj, "55", "001", "000000123"), 35, kCnpj, "", 123, 1,
         kMoldura + "   Mês Inválido\r\n   Ano Inválido\r\n" + kFim},
        {"other issuer, no second document", boa, 35, "99999999000191", "", 123, 1, ""},
        {"other issuer, second document matches", boa, 35, "99999999000191", kCnpj, 123, 1, ""},
        {"other issuer and second document", boa, 35, "99999999000191", "11111111000191", 123, 1,
         kMoldura + "   CNPJ/CPF inválido\r\n" + kFim},
        {"series 890-899: issuer not compared", chave("35", "2405", kCnpj, "55", "895", "000000123"), 35,
         "99999999000191", "11111111000191", 123, 895, ""},
        {"series differs", boa, 35, kCnpj, "", 123, 2, kMoldura + "   Série inválida\r\n" + kFim},
        {"CPF padded to 14", chave("35", "2405", "00012345678909", "55", "001", "000000123"), 35, "12345678909", "",
         123, 1, ""},
        {"alphanumeric CNPJ", chave("35", "2405", "12ABC34501DE35", "55", "001", "000000123"), 35, "12ABC34501DE35",
         "", 123, 1, ""},
        {"alphanumeric CNPJ, wrong check digit", chave("35", "2405", "12ABC34501DE35", "55", "001", "000000123", false),
         35, "12ABC34501DE35", "", 123, 1, "Chave de Acesso Inválida!\r\n"},
    };
    for (auto& c : cases) {
        // The output starts with junk to prove that it is overwritten, also when there is nothing
        // to report and the result is empty.
        std::string out = "lixo";
        EXPECT_EQ(ValidaChaveAcesso(c.chave, c.uf, c.doc, c.doc2, c.numero, c.serie, 55, maio, out), c.want) << c.quando;
        EXPECT_EQ(out, c.want) << c.quando;
    }
    std::string out;
    // The key carries model 55, so asking for 65 gives the model complaint alone.
    EXPECT_EQ(ValidaChaveAcesso(boa, 35, kCnpj, "", 123, 1, 65, maio, out), kMoldura + "   Modelo inválido\r\n" + kFim);
    // a letter outside the issuer's positions: the platform's conversion error, in Portuguese
    for (const std::string& k : {"35A" + boa.substr(3), boa.substr(0, 30) + "A" + boa.substr(31)}) {
        // One letter replaces the first digit of the year, the other a digit of the invoice
        // number, and both keys stay 44 characters long. The issuer's positions do take letters,
        // as the alphanumeric rows above show.
        try {
            ValidaChaveAcesso(k, 35, kCnpj, "", 123, 1, 55, maio, out);
            ADD_FAILURE() << k;
        } catch (const rtl::ConvertError& e) {
            // The text is compared as well as the type, because the wording reaches the user.
            EXPECT_STREQ(e.what(), "'A' não é um valor inteiro válido");
        }
    }
}

// Keys from outside (a manager's reply, the database) are used only when well formed.
TEST(ChaveAcessoValida, OnlyWellFormedKeysWithTheirCheckDigit)
{
    const std::string boa = chave("35", "2405", kCnpj, "55", "001", "000000123");
    const std::string alfanumerica = chave("35", "2405", "12ABC34501DE35", "55", "001", "000000123");
    // Several of the rejected keys keep the full 44 characters, so length alone cannot be what
    // refuses them. The key ending its CNPJ in "FG" even has a matching check digit: it fails on
    // the shape of the CNPJ, whose last two positions must be digits.
    struct Case {
        std::string chave;
        bool valida;
    } cases[] = {
        {boa, true},
        {alfanumerica, true},
        {chave("35", "2405", kCnpj, "55", "001", "000000123", false), false},
        {"../../../../tmp/x", false},
        {"a&Impressora=evil&x=", false},
        {boa.substr(0, 43), false},
        {boa + "0", false},
        {"35A" + boa.substr(3), false},
        {boa.substr(0, 6) + "12abc34501de35" + boa.substr(20), false},   // small letters
        {chave("35", "2405", "12ABC34501DEFG", "55", "001", "000000123"), false},   // the CNPJ's own digits
        {boa.substr(0, 20) + "../" + boa.substr(23), false},
    };
    for (const Case& c : cases) EXPECT_EQ(ChaveAcessoValida(c.chave), c.valida) << c.chave;
}

class Boletos : public Banco {
protected:
    // Runs and commits: the routines' warnings find the fixture's rows settled.
    long long exec(const std::string& sql, data::Params p = {})
    {
        // The class name in front is required: this method hides the inherited one and would
        // otherwise call itself. The row count is kept aside because the commit comes before the
        // return.
        long long n = Banco::exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    // Calls to exec in here use the committing version above. The accounts are chosen for the
    // tests: 10 belongs to the bank, 20 is homologated too, and 30 exists but has no homologation.
    Boletos()
    {
        // The console reads the NF-e situation as a letter ('A' authorised).
        exec("DROP TABLE KALDO_NFE.NOTA_FISCAL");
        // The table has to be dropped first because its situation column needs another type here:
        // text, for the letters "E" and "A" that the tests store.
        exec("CREATE TABLE KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL NUMBER(10) PRIMARY KEY, SITUACAO VARCHAR2(2), "
             "FORMA_EMISSAO NUMBER(1))");
        tabela("CREATE TABLE KALDO_FIN.HOMOLOGACAO_BOLETO (ID_ESPECIE_COBRANCA NUMBER(10), SEQUENCIAL_CONTA_CORRENTE "
             "NUMBER(10), VERSAO_PATCH VARCHAR2(20), HOMOLOGADO NUMBER(1), CHAVE_BOLETO VARCHAR2(100))");
        // A title can name its own account and a correspondent one, and its bank leads to a third.
        // The tests show the precedence: correspondent, then own, then the bank's.
        tabela("CREATE TABLE KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER NUMBER(10) PRIMARY KEY, "
             "ID_ESPECIE_COBRANCA NUMBER(10), SEQUENCIAL_CONTA_CORRENTE NUMBER(10), SEQ_CONTA_CORRESPONDENTE NUMBER(10), "
             "CODIGO_BANCO NUMBER(5))");
        tabela("CREATE TABLE KALDO_FIN.BANCO (CODIGO_BANCO NUMBER(5) PRIMARY KEY, SEQUENCIAL_CONTA_CORRENTE NUMBER(10))");
        tabela("CREATE TABLE KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE NUMBER(10) PRIMARY KEY, "
             "NUMERO_CONTA VARCHAR2(20), DIGITO VARCHAR2(2))");
        tabela("CREATE TABLE KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER NUMBER(10), "
             "SEQUENCIAL_NOTA_SAIDA NUMBER(10))");
        exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE) VALUES (1, 10)");
        // Spelling out the tuple type in the first element lets the compiler deduce the list type
        // for the other two.
        for (auto [seq, num, dv] : {std::tuple{10, "1234", "5"}, {20, "999", "0"}, {30, "3030", "1"}})
            exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, NUMERO_CONTA, DIGITO) VALUES (:s, :n, :d)", binds({{"s", seq}, {"n", num}, {"d", dv}}));
        // The columns HOMOLOGADO and CHAVE_BOLETO stay null and the tests still expect success, so
        // the presence of a row for species and account is what counts.
        exec("INSERT INTO KALDO_FIN.HOMOLOGACAO_BOLETO (ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE) VALUES (7, 10)");
        exec("INSERT INTO KALDO_FIN.HOMOLOGACAO_BOLETO (ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE) VALUES (7, 20)");
        ui.acknowledgeOkBoxes();
    }
    // One number serves as key for the title, the electronic invoice, the outgoing note and the
    // link between them, so title 103 belongs to note 103. The species is fixed at 7 and the bank
    // at 1, matching the homologation rows.
    void titulo(int seq, Value conta, Value correspondente, Value nfeSituacao = Value(), Value formaEmissao = Value())
    {
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, ID_ESPECIE_COBRANCA, "
             "SEQUENCIAL_CONTA_CORRENTE, SEQ_CONTA_CORRESPONDENTE, CODIGO_BANCO) VALUES (:t, 7, :c, :cc, 1)",
             binds({{"t", seq}, {"c", conta}, {"cc", correspondente}}));
        // Without a situation the title stays unlinked to any note. The test for whole invoices
        // relies on this, since it inserts its own links to note 500.
        if (nfeSituacao.isNull()) return;
        exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO) VALUES (:t, :s, :f)",
             binds({{"t", seq}, {"s", nfeSituacao}, {"f", formaEmissao}}));
        // The path from a title to its invoice runs through the link table and this row; without
        // either of them the invoice would not be found.
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, ID_NOTA_FISCAL) VALUES (:t, :t)", binds({{"t", seq}}));
        exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) "
             "VALUES (:t, :t)", binds({{"t", seq}}));
    }
};

TEST_F(Boletos, HomologationWarningNamesAccountAndSpecies)
{
    EXPECT_TRUE(VerificaHomologacaoBoleto("1234-5", true, 7, 10));
    // With the second argument false the refusal is silent; the same account with true below adds
    // the warning.
    EXPECT_FALSE(VerificaHomologacaoBoleto("3030-1", false, 7, 30));
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(VerificaHomologacaoBoleto("3030-1", true, 7, 30));
    // A fatal check, since the next lines index the first message.
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, ".:: Advertência ::.");
    EXPECT_EQ(ui.messages()[0].type, ui::MsgType::Warning);
    // The account appears as the caller passed it and the species is padded to five digits, 7 to
    // 00007. The doubled blank after it is part of the expected text.
    EXPECT_EQ(ui.messages()[0].text, "ATENÇÃO: Não está homologada a impressão de boleto para a conta 3030-1, espécie "
                                     "de cobrança 00007  e não será possível a emissão do boleto, por favor, contacte "
                                     "o administrador do sistema!");
}

TEST_F(Boletos, TitleBoletoNeedsHomologationAndATransmittedInvoice)
{
    titulo(100, Value(), Value());                               // the bank's account 10
    titulo(101, 30, Value());                                    // its own account, not homologated
    titulo(102, 30, 20);                                         // the correspondent account wins
    titulo(103, Value(), Value(), "E", 1);                       // normal issue, not authorised
    titulo(104, Value(), Value(), "E", 2);                       // contingency
    titulo(105, Value(), Value(), "A", 1);                       // authorised
    // Title 999 does not exist: it is refused without a message. Titles 101 and 103 are refused
    // with one each, for homologation and for the untransmitted note.
    struct Case { int titulo; bool want; size_t mensagens; } cases[] = {
        {100, true, 0}, {101, false, 1}, {102, true, 0}, {103, false, 1}, {104, true, 0}, {105, true, 0}, {999, false, 0},
    };
    for (auto& c : cases) {
        // Records are cleared for each title, so the count below belongs to that title alone.
        ui.clearRecords();
        EXPECT_EQ(PermiteImprimirBoleto("V", c.titulo), c.want) << c.titulo;
        EXPECT_EQ(ui.messages().size(), c.mensagens) << c.titulo;
    }
    ui.clearRecords();
    // Title 103 uses the homologated account 10, so the message read next can only be about the
    // note.
    PermiteImprimirBoleto("F", 103);
    EXPECT_EQ(ui.messages().at(0).text, "ATENÇÃO: o boleto só poderá ser impresso após a transmissão da nota !");
}

TEST_F(Boletos, EveryGroupOfAnInvoiceIsAsked)
{
    titulo(100, Value(), Value());
    // Title 101 falls on account 30, the one without homologation, and makes the whole invoice
    // fail.
    titulo(101, 30, Value());
    titulo(106, 30, Value());                                    // same group as 101
    titulo(107, 20, Value());
    for (int t : {100, 101, 106, 107})
        exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) "
                 "VALUES (:t, 500)", binds({{"t", t}}));
    EXPECT_FALSE(PermiteImprimirBoletosNota(500));
    // Titles 101 and 106 share species and account, so they are asked about once and give a single
    // warning.
    EXPECT_EQ(ui.messages().size(), 1u);                         // one per failing group
    // Removing the links, not the titles, leaves accounts 10 and 20 on the invoice, and both are
    // homologated.
    exec("DELETE FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (101, 106)");
    EXPECT_TRUE(PermiteImprimirBoletosNota(500));
    EXPECT_TRUE(PermiteImprimirBoletosNota(501));                // no titles
}

class Pesagens : public Banco {
protected:
    Pesagens()
    {
        tabela("CREATE TABLE KALDO_PEC.PESAGEM (ID_PESAGEM NUMBER(10) PRIMARY KEY, CODIGO_EMPRESA NUMBER(5), "
             "ID_CATEGORIA_PESAGEM NUMBER(10), DATA_CRIACAO DATE, CANCELADO NUMBER(1), TARA NUMBER(15,4), "
             "PESO_LIQUIDO NUMBER(15,4))");
        tabela("CREATE TABLE KALDO_PEC.CATEGORIA_PESAGEM (ID_CATEGORIA_PESAGEM NUMBER(10) PRIMARY KEY, "
             "CONFERE_FATURAMENTO NUMBER(1))");
        // Category 1 is accepted for the closing of a load and category 2 is not; pesagem() uses 1
        // unless told otherwise.
        exec("INSERT INTO KALDO_PEC.CATEGORIA_PESAGEM (ID_CATEGORIA_PESAGEM, CONFERE_FATURAMENTO) VALUES (1, 1)");
        exec("INSERT INTO KALDO_PEC.CATEGORIA_PESAGEM (ID_CATEGORIA_PESAGEM, CONFERE_FATURAMENTO) VALUES (2, 0)");
        // Both switches start at 0, so sharing a weighing between load lists is refused and the
        // category is checked. Tests that need the opposite update this row.
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, PERMITE_PESAGEM_MULT_ROMANEIO, "
             "DESABILITAR_PESAGEM_BALANCAO) VALUES (1, 0, 0)");
        // The database clock is fixed so that ages do not depend on the day of the run. An
        // afternoon hour makes a difference between counting calendar days and counting elapsed
        // hours.
        mem.session().setSysdate(rtl::DateTime::encode(2024, 6, 10, 15, 0));
    }
    // The defaults describe a weighing without complaints: not cancelled, with a tare and in the
    // accepted category. A test passes just what it wants to go wrong.
    void pesagem(int id, rtl::DateTime criacao, int cancelado = 0, double tara = 500, int categoria = 1)
    {
        exec("INSERT INTO KALDO_PEC.PESAGEM (ID_PESAGEM, CODIGO_EMPRESA, ID_CATEGORIA_PESAGEM, DATA_CRIACAO, "
             "CANCELADO, TARA) VALUES (:i, 1, :c, :d, :x, :t)",
             binds({{"i", id}, {"c", categoria}, {"d", criacao}, {"x", cancelado}, {"t", tara}}));
    }
    // A null weighing makes a list that carries none; the last argument names its master list.
    void romaneio(int seq, Value pesagem, Value mestre = Value())
    {
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, ID_PESAGEM, SEQUENCIAL_ROMANEIO_MESTRE) "
             "VALUES (:s, 1, :p, :m)", binds({{"s", seq}, {"p", pesagem}, {"m", mestre}}));
    }
    // The message comes back twice, as result and through the first argument. Each call checks
    // that the two agree and that the junk put in beforehand is gone.
    std::string valida(int rom, int pes)
    {
        std::string m = "lixo";
        std::string r = ValidaPesagem(m, rom, pes);
        EXPECT_EQ(r, m);
        return r;
    }
};

TEST_F(Pesagens, AgeOfTheWeighing)
{
    using rtl::DateTime;
    pesagem(1, DateTime::encodeDate(2024, 6, 10));               // today at midnight
    pesagem(2, DateTime::encodeDate(2024, 6, 8));                // the day before yesterday
    pesagem(3, DateTime::encodeDate(2024, 6, 6));                // four days ago
    pesagem(4, DateTime::encode(2024, 6, 10, 9, 30));            // today, later in the day
    // The limit counts calendar days: from midnight on the 7th to 15:00 on the 10th more than 72
    // hours pass, yet the difference of dates is 3 and is accepted. The 6th gives 4 and is
    // refused.
    pesagem(5, DateTime::encodeDate(2024, 6, 7));                // three days ago
    const std::string velha = "A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! Efetue uma "
                              "nova pesagem!\r\n";
    // Weighing 9 was not inserted and gets its own message. Load list 10 does not exist in this
    // test either, which brings no complaint.
    struct Case { int pesagem; std::string want; } cases[] = {
        {1, ""}, {2, ""}, {3, velha}, {4, ""}, {5, ""}, {9, "A Pesagem informada não está cadastrada!\r\n"},
    };
    for (auto& c : cases) EXPECT_EQ(valida(10, c.pesagem), c.want) << c.pesagem;
}

TEST_F(Pesagens, StateOfTheWeighingAndOtherLoadLists)
{
    const rtl::DateTime hoje = rtl::DateTime::encodeDate(2024, 6, 10);
    // Cancelled, with tare 0 and in category 2: the complaints add up in a fixed order instead of
    // stopping at the first. The one about the category has no line break at its end.
    pesagem(1, hoje, 1, 0, 2);
    EXPECT_EQ(valida(10, 1), "Esta Pesagem está cancelada!\r\nEsta Pesagem não possui a tara informada!\r\n"
                             "A categoria desta Pesagem não está configurada para estar disponível no Fechamento de "
                             "Expedição! Verifique!");
    // This switch removes the category complaint and leaves the other two.
    exec("UPDATE KALDO_VEN.PARAMETROS SET DESABILITAR_PESAGEM_BALANCAO = 1");
    EXPECT_EQ(valida(10, 1), "Esta Pesagem está cancelada!\r\nEsta Pesagem não possui a tara informada!\r\n");

    pesagem(2, hoje);
    romaneio(10, Value());
    romaneio(20, 2);
    romaneio(21, 2);
    // Lists 20 and 21 both carry the weighing, but one is named, the lower. Asked for list 20, the
    // routine leaves out the list itself and names 21.
    EXPECT_EQ(valida(10, 2), "A Pesagem informada já está relacionada ao Romaneio: 20. Verifique!\r\n");
    EXPECT_EQ(valida(20, 2), "A Pesagem informada já está relacionada ao Romaneio: 21. Verifique!\r\n");
    // Making 21 a child of list 10 is enough to accept the weighing for 10, although the unrelated
    // list 20 still carries it.
    exec("UPDATE KALDO_VEN.ROMANEIO SET SEQUENCIAL_ROMANEIO_MESTRE = 10 WHERE SEQUENCIAL_ROMANEIO = 21");
    EXPECT_EQ(valida(10, 2), "");                                // a child list carries it
    romaneio(30, Value(), 20);
    EXPECT_EQ(valida(30, 2), "");                                // the master carries it
    // With sharing allowed, three lists hold the weighing and another one may still take it.
    exec("UPDATE KALDO_VEN.PARAMETROS SET PERMITE_PESAGEM_MULT_ROMANEIO = 1");
    romaneio(40, 2);
    EXPECT_EQ(valida(50, 2), "");
}

TEST_F(Banco, OperacaoSTDief)
{
    tabela("CREATE TABLE KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO NUMBER(10) PRIMARY KEY, "
         "TIPO_NATUREZA VARCHAR2(2), OPERACAO_ST_DIEF NUMBER(5), OPERACAO_ST_DIEF_SEM NUMBER(5))");
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, TIPO_NATUREZA, OPERACAO_ST_DIEF, "
         "OPERACAO_ST_DIEF_SEM) VALUES (1, 'DE', 11, 12)");
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, TIPO_NATUREZA, OPERACAO_ST_DIEF, "
         "OPERACAO_ST_DIEF_SEM) VALUES (2, 'XX', 21, 22)");
    // The result is returned and also written here. The last call must set it back to null after
    // it held 11.
    Value r;
    // The last two arguments are the value and the operation. A value of 0 picks the column
    // OPERACAO_ST_DIEF_SEM (12), and 5.5 picks OPERACAO_ST_DIEF (11). The first argument is a list
    // of quoted types; operation 2 has type XX, which is not in it, so the result is null.
    EXPECT_EQ(data::valueAsInteger(OperacaoSTDief("'DE','FE'", r, 0, 1)), 12);
    EXPECT_EQ(data::valueAsInteger(r), 12);
    EXPECT_EQ(data::valueAsInteger(OperacaoSTDief("'DE','FE'", r, 5.5, 1)), 11);
    EXPECT_TRUE(OperacaoSTDief("'DE','FE'", r, 0, 2).isNull());
    EXPECT_TRUE(r.isNull());
}

class IcmsItem : public Banco {
protected:
    IcmsItem()
    {
        tabela("CREATE TABLE KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA NUMBER(10) PRIMARY KEY, CODIGO_INDICE NUMBER(5))");
        tabela("CREATE TABLE KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA NUMBER(10) PRIMARY KEY, "
             "SEQUENCIAL_NOTA_ENTRADA NUMBER(10), VALOR_TOTAL NUMBER(15,2), DESCONTO_NOTA NUMBER(15,2), "
             "DESPESAS_ACESSORIAS NUMBER(15,2))");
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_INDICE) VALUES (1, 1)");
    }

    // Holds the arguments of one call, with defaults for a plain item of 100 taxed at 18%. The
    // call changes some of them in place, so a copied Item also carries the results of its source,
    // and the tests reset base before calculating again.
    struct Item {
        // The -1 values are no possible result here, so an output the routine failed to write
        // would show up.
        double aliquota = 18, reducao = 0, base = 0, valor = -1, despesas = -1, desconto = -1;
        double mercadoria = 100, descontoItem = 0, descontoNota = 0, despesasNota = 0, total = 100, frete = 0, ipi = 0;
        int tributacao = 1, outra = 0, ignoraDesconto = 0;
        double pauta = 0;
        int modalidade = 0;
        double diferimento = 0;
        long long item = 1, nota = 1;
        int calcula = 1, recalcula = 1, ajusta = 0;
        // The underscore is needed because a field is already called calcula.
        void calcula_()
        {
            // The arguments are matched by position and nearly all are numbers, so two swapped
            // ones would still compile.
            CalculaICMSItemEntrada(aliquota, reducao, base, valor, despesas, desconto, mercadoria, descontoItem,
                                   descontoNota, despesasNota, total, frete, ipi, tributacao, outra, ignoraDesconto,
                                   pauta, modalidade, diferimento, item, nota, calcula, recalcula, ajusta);
        }
    };
};

TEST_F(IcmsItem, SharesBaseAndValue)
{
    Item i;
    i.descontoNota = 2;
    i.despesasNota = 5;
    // The item is the whole invoice (100 of 100) and takes the full discount and expenses. Base:
    // 100 - 2 + 5 + 10 = 113, and 18% of that is 20.34.
    i.frete = 10;
    i.calcula_();
    EXPECT_DOUBLE_EQ(i.desconto, 2);
    EXPECT_DOUBLE_EQ(i.despesas, 5);
    EXPECT_DOUBLE_EQ(i.base, 113);
    EXPECT_DOUBLE_EQ(i.valor, 20.34);

    Item d = Item(i);
    d.base = 0;
    // A deferral of 50% halves the tax, 20.34 to 10.17.
    d.diferimento = 50;
    d.calcula_();
    EXPECT_DOUBLE_EQ(d.valor, 10.17);

    Item ig = Item(i);                                           // discount not in the taxes
    ig.base = 0;
    // The discount of 2 no longer lowers the base, so the reduction of 10% starts from 100 + 5 +
    // 10 = 115.
    ig.ignoraDesconto = 1;
    ig.reducao = 10;
    ig.calcula_();
    EXPECT_DOUBLE_EQ(ig.base, 103.5);                            // 115 - 11.5

    Item r;
    r.reducao = 10;
    r.descontoNota = 2;
    r.calcula_();
    EXPECT_DOUBLE_EQ(r.base, 88.2);                              // 98 - 9.8

    Item pauta;
    // With modalidade 1 the fixed amount of 150 replaces the base of 100 that the goods would
    // give.
    pauta.pauta = 150;
    pauta.modalidade = 1;
    pauta.calcula_();
    EXPECT_DOUBLE_EQ(pauta.base, 150);

    Item mantida;                                                // a given base is kept
    mantida.base = 77;
    // With recalcula at 0 the base is taken as given and the tax is still worked out from it: 18%
    // of 77 is 13.86.
    mantida.recalcula = 0;
    mantida.calcula_();
    EXPECT_DOUBLE_EQ(mantida.base, 77);
    EXPECT_DOUBLE_EQ(mantida.valor, 13.86);

    Item zero;                                                   // goods 0: base unchanged
    zero.mercadoria = 0;
    zero.base = 40;
    zero.calcula_();
    EXPECT_DOUBLE_EQ(zero.base, 40);
}

TEST_F(IcmsItem, NotTaxedItems)
{
    Item i;
    // The rate and the reduction are zeroed in the caller's own variables. That happens before the
    // base is worked out, or the 10% would have brought it down to 90.
    i.tributacao = 2;
    i.reducao = 10;
    i.calcula_();
    EXPECT_DOUBLE_EQ(i.aliquota, 0);
    EXPECT_DOUBLE_EQ(i.reducao, 0);
    EXPECT_DOUBLE_EQ(i.valor, 0);
    EXPECT_DOUBLE_EQ(i.base, 100);                               // still computed, without reduction

    Item outra;                                                  // situation "090": base as given
    outra.tributacao = 2;
    // This flag overrides the treatment of untaxed items: the rate survives and the given base is
    // used, 18% of 50 being 9, even though recalcula is 1.
    outra.outra = 1;
    outra.base = 50;
    outra.calcula_();
    EXPECT_DOUBLE_EQ(outra.base, 50);
    EXPECT_DOUBLE_EQ(outra.valor, 9);
    EXPECT_DOUBLE_EQ(outra.aliquota, 18);
}

TEST_F(IcmsItem, CompanyAbroadTaxInsideThePrice)
{
    // This row turns on the calculation with the tax contained in the price: at 10%, the tax is
    // 110000 x 10 / 110 = 10000 and the base is the rest.
    exec("INSERT INTO KALDO.CONFIG_KALDO (CODIGO_PAIS_EMPRESA, MOEDA_NACIONAL) VALUES (5860, 1)");
    Item i;
    i.mercadoria = 110000;
    i.total = 110000;
    i.aliquota = 10;
    i.calcula_();
    EXPECT_DOUBLE_EQ(i.valor, 10000);
    EXPECT_DOUBLE_EQ(i.base, 100000);

    Item centavos;                                               // another currency: cents
    // The note's currency now differs from MOEDA_NACIONAL. The tax is rounded to cents first,
    // 9.136 to 9.14, and the base is what remains, so the two still add up to 100.50.
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET CODIGO_INDICE = 2");
    centavos.mercadoria = 100.5;
    centavos.total = 100.5;
    centavos.aliquota = 10;
    centavos.calcula_();
    EXPECT_DOUBLE_EQ(centavos.valor, 9.14);                      // 100.50 / 11
    EXPECT_DOUBLE_EQ(centavos.base, 91.36);
}

TEST_F(IcmsItem, LargestItemTakesTheRemainder)
{
    // The three items total 1000. Items 2 and 3 already hold their shares of 3.33, while item 1,
    // the largest, has none stored yet.
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, VALOR_TOTAL, "
         "DESCONTO_NOTA, DESPESAS_ACESSORIAS) VALUES (1, 1, 333.34, NULL, NULL)");
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, VALOR_TOTAL, "
         "DESCONTO_NOTA, DESPESAS_ACESSORIAS) VALUES (2, 1, 333.33, 3.33, 0)");
    exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, VALOR_TOTAL, "
         "DESCONTO_NOTA, DESPESAS_ACESSORIAS) VALUES (3, 1, 333.33, 3.33, 0)");
    Item i;
    i.mercadoria = 333.34;
    i.total = 1000;
    i.descontoNota = 10;
    // The adjustment compares the shares with the invoice discount: 10 x 333.34 / 1000 rounds to
    // 3.33, three times that is 9.99, and the missing 0.01 goes to this item.
    i.ajusta = 1;
    i.calcula_();
    EXPECT_DOUBLE_EQ(i.desconto, 3.34);                          // 3.33 + the remainder 0.01

    Item menor;                                                  // not the largest: its own share
    menor.mercadoria = 333.33;
    menor.total = 1000;
    menor.descontoNota = 10;
    // Item 2 is below the largest, so the adjustment leaves its share as rounded; otherwise the
    // cent would be handed out twice.
    menor.item = 2;
    menor.ajusta = 1;
    menor.calcula_();
    EXPECT_DOUBLE_EQ(menor.desconto, 3.33);
}
