// The payables list: searching by situation, user and field, the defaults of a new title,
// the checks before a title is stored and the delete rules.
#include "tests/payables/Fixture.h"

#include <tuple>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

using data::Value;
using rtl::DateTime;

namespace {

// The keys of the open query in rising order, so that expectations do not depend on the list's own
// sorting. It moves the cursor to the end, so a test that needs a current title must locate it
// afterwards.
std::vector<long long> chaves(data::Query& q) {
    std::vector<long long> v;
    for (q.first(); !q.eof(); q.next()) v.push_back(q.fieldByName("SEQUENCIAL_TITULO_PAGAR").asInteger());
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// Three titles, one per situation, show that the boxes add up: each checked box brings in its own
// group and nothing else.
TEST_F(Pagar, TheSituationBoxesChooseOpenOverdueAndSettledTitles) {
    titulo({.chave = 1, .vencimento = DateTime::encode(2024, 6, 20)});                      // open, not due
    titulo({.chave = 2, .vencimento = DateTime::encode(2024, 6, 1)});                       // overdue
    // Its due date has passed too, yet it must appear under settled only. The case with just the
    // third box checked expects title 2 alone.
    titulo({.chave = 3, .vencimento = DateTime::encode(2024, 6, 1), .baixa = hoje});        // settled
    auto& l = mostra();
    EXPECT_EQ(chaves(*l.Q_TituloPagar), (std::vector<long long>{1}));   // "Abertos": open and not due
    struct Caso {
        bool abertos, liquidados, vencidos;
        std::vector<long long> esperado;
    } casos[] = {
        {true, false, true, {1, 2}}, {false, false, true, {2}}, {false, true, false, {3}},
        {true, true, true, {1, 2, 3}}, {false, true, true, {2, 3}}, {true, true, false, {1, 3}},
    };
    // The first box on its own is not in the table, because the check right after mostra covers
    // it.
    for (const Caso& c : casos) {
        controle<ui::CheckBox>(l, "CheckBox1")->setChecked(c.abertos);
        controle<ui::CheckBox>(l, "CheckBox2")->setChecked(c.liquidados);
        controle<ui::CheckBox>(l, "CheckBox3")->setChecked(c.vencidos);
        l.B_PesquisaClick();
        EXPECT_EQ(chaves(*l.Q_TituloPagar), c.esperado) << c.abertos << c.liquidados << c.vencidos;
    }
}

// The company list re-reads the titles as it folds up, also for the same company or no
// choice; a company chosen with the list folded waits for the next search.
TEST_F(Pagar, ClosingTheCompanyListReopensTheListForTheChosenCompany) {
    titulo({.chave = 1, .empresa = 1});
    titulo({.chave = 2, .empresa = 2});
    auto& l = mostra();
    auto* empresa = controle<ui::ComboBox>(l, "Combo_Empresa");
    // The item's position for a company code, or -1 when the list does not have it.
    auto indice = [&](const char* codigo) {
        for (size_t i = 0; i < empresa->values.size(); ++i)
            if (empresa->values[i] == codigo) return int(i);
        return -1;
    };
    ASSERT_EQ(empresa->value(), "0");
    EXPECT_EQ(chaves(*l.Q_TituloPagar), (std::vector<long long>{1, 2}));
    // The cases build on one another: the company chosen and the titles added in one round remain
    // for the next, so their order cannot be changed alone.
    struct Caso {
        const char* nome;
        bool aberta;
        const char* codigo;       // nullptr: folded up without a choice
        std::vector<long long> esperado;
    } casos[] = {
        {"a mesma empresa", true, "0", {1, 2, 3}},
        {"sem escolha", true, nullptr, {1, 2, 3, 4}},
        {"outra empresa", true, "2", {2}},
        {"lista fechada", false, "0", {2}},
    };
    // Titles 1 and 2 exist, so the added ones are numbered from 3.
    int chave = 3;
    for (const Caso& c : casos) {
        // The new title is the probe: it shows up only if the list was read again. Title 3 appears
        // after the first round and title 4 after the second. The third round moves to company 2,
        // which hides those of company 1.
        titulo({.chave = chave++, .empresa = 1});
        // Set before the choice, since the choice behaves differently with the list open and
        // folded. In the last round company 0 is chosen with the list folded, and the rows stay
        // those of company 2.
        empresa->setDroppedDown(c.aberta);
        if (c.codigo)
            empresa->select(indice(c.codigo));
        else
            empresa->closeUp();
        EXPECT_EQ(chaves(*l.Q_TituloPagar), c.esperado) << c.nome;
    }
}

// Two titles that differ in number and supplier are searched with several fields, operators and
// case settings. The field and the operator are given as item positions in their boxes.
TEST_F(Pagar, ASearchByFieldFollowsTheOperatorAndTheCase) {
    titulo({.chave = 1, .numero = "A-1", .fornecedor = 10});
    titulo({.chave = 2, .numero = "B-2", .fornecedor = 11});
    auto& l = mostra();
    auto* campo = controle<ui::ComboBox>(l, "ComboBox1");
    auto* operador = controle<ui::ComboBox>(l, "ComboBox2");
    auto* texto = controle<ui::Edit>(l, "Word_Search");
    EXPECT_EQ(campo->text(), "Numero_Titulo");
    struct Caso {
        int campo;
        int operador;
        const char* texto;
        const char* caixa;
        std::vector<long long> esperado;
    } casos[] = {
        {4, 0, " alfa ", "RadioMaiuscula", {}},      // "%ALFA%": the name is "Fornecedor Alfa"
        {4, 0, "Alfa", "RadioIdentico", {1}},        // as typed
        {4, 1, "Fornecedor B", "RadioIdentico", {2}},
        {0, 2, "-2", "RadioMaiuscula", {2}},         // "Finalizado"
        {1, 0, "2", "RadioMaiuscula", {2}},          // the key, within the situations checked
        {9, 3, "1000", "RadioMaiuscula", {}},        // "Valor" > 1000
    };
    for (const Caso& c : casos) {
        // The field goes first because the operators offered depend on it, as the check on the
        // date field below shows. An operator set earlier could be lost.
        campo->select(c.campo);
        operador->setItemIndex(c.operador);
        texto->setText(c.texto);
        // RadioMaiuscula turns the text into capitals before the search, and RadioIdentico leaves
        // it as typed.
        controle<RadioButton>(l, c.caixa)->setChecked(true);
        l.B_PesquisaClick();
        EXPECT_EQ(chaves(*l.Q_TituloPagar), c.esperado) << c.campo << " " << c.texto;
    }
    // Item 6 is a date field, whose first operator is "=" where text fields begin with a contains
    // search.
    campo->select(6);
    EXPECT_EQ(operador->items().front(), "=");   // dates compare only
    // February has no 31st, so the text must be refused as a date rather than searched as it
    // stands.
    texto->setText("31/02/2024");
    EXPECT_THROW(l.B_PesquisaClick(), rtl::ConvertError);
}

// Takes the right away, then the employee's row itself, and then gives both back, searching again
// in the same window. The right is therefore read at each of these searches and not just when the
// window opens.
TEST_F(Pagar, AUserWithoutTheRightSeesOnlyTheTitlesHeCreated) {
    titulo({.chave = 1, .usuario = "PAGADOR"});
    titulo({.chave = 2, .usuario = "OUTRO"});
    titulo({.chave = 3, .especie = 3});                  // a species the clerk may not use
    // Without the right, title 2 disappears because another user created it. Title 3 is the
    // clerk's own and is hidden by its species.
    exec("UPDATE KALDO_RH.FUNCIONARIO SET VISUALIZAR_TITULO_PAGAR = 0");
    auto& l = mostra();
    EXPECT_EQ(chaves(*l.Q_TituloPagar), (std::vector<long long>{1}));
    // A user with no employee row is treated like one without the right.
    exec("DELETE FROM KALDO_RH.FUNCIONARIO");
    l.B_PesquisaClick();
    EXPECT_EQ(chaves(*l.Q_TituloPagar), (std::vector<long long>{1}));
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, VISUALIZAR_TITULO_PAGAR) VALUES (1, 'PAGADOR', 1)");
    l.B_PesquisaClick();
    // The right brings back the other user's title, but not title 3: the species limit applies on
    // its own.
    EXPECT_EQ(chaves(*l.Q_TituloPagar), (std::vector<long long>{1, 2}));
}

// Title 1 was never sent, title 2 was sent and has no return, and title 3 has its return. Only
// title 2 is still waiting, and it is overdue, so the PagFor search must take in overdue titles
// too.
TEST_F(Pagar, PagForShowsOpenTitlesWaitingForTheBanksReturn) {
    titulo({.chave = 1});
    titulo({.chave = 2, .vencimento = DateTime::encode(2024, 6, 1)});
    titulo({.chave = 3});
    exec("INSERT INTO KALDO_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO, SEQUENCIAL_TITULO_PAGAR) VALUES (1, 2)");
    exec("INSERT INTO KALDO_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO, SEQUENCIAL_TITULO_PAGAR, RETORNO) "
         "VALUES (2, 3, 'O')");
    auto& l = mostra();
    // Settled is checked first so that the next step has something to switch off.
    controle<ui::CheckBox>(l, "CheckBox2")->setChecked(true);
    // Checking this box sets the other three: open and overdue on, settled off.
    controle<ui::CheckBox>(l, "CheckBox4")->setChecked(true);
    EXPECT_TRUE(controle<ui::CheckBox>(l, "CheckBox1")->checked());
    EXPECT_TRUE(controle<ui::CheckBox>(l, "CheckBox3")->checked());
    EXPECT_FALSE(controle<ui::CheckBox>(l, "CheckBox2")->checked());
    l.B_PesquisaClick();
    EXPECT_EQ(chaves(*l.Q_TituloPagar), (std::vector<long long>{2}));
    // The query gives a number here and not the item's own RETORNO, which is null for title 2.
    EXPECT_EQ(l.Q_TituloPagar->fieldByName("RETORNO").asInteger(), 1);
    // It works the other way round too: asking for settled titles switches PagFor off.
    controle<ui::CheckBox>(l, "CheckBox2")->setChecked(true);
    EXPECT_FALSE(controle<ui::CheckBox>(l, "CheckBox4")->checked());
}

// Changes two column widths as if dragged and then releases the mouse. Only the RETORNO column has
// a fixed width, so the VALOR column shows that the handler does not reset the rest.
TEST_F(Pagar, ReleasingTheMouseOnTheGridPutsThePagForColumnBackAtFortyPixels) {
    titulo({.chave = 1});
    auto& l = mostra();
    auto* grade = controle<ui::Grid>(l, "DBGrid1");
    ui::GridColumn* pagfor = grade->view()->columnByFieldName("RETORNO");
    ui::GridColumn* valor = grade->view()->columnByFieldName("VALOR");
    pagfor->width = 130;                                 // dragged wider by the clerk
    valor->width = 90;
    grade->mouseUp(ui::MouseButton::Left, 0, 300, 8);
    EXPECT_EQ(pagfor->width, 40);
    EXPECT_EQ(valor->width, 90);                         // the others keep theirs
}

// Opens the titles one at a time by key and compares the summary columns. Differing values give a
// fixed word, payments that agree give their one value, and titles with nothing give empty text.
TEST_F(Pagar, ThePaymentAndSalesOrderColumnsShowTheOneValueOrThatThereAreSeveral) {
    // Titles 4 and 5 carry entry note 500 directly, the others none.
    for (int k = 1; k <= 6; ++k) titulo({.chave = k, .nota = k == 4 || k == 5 ? 500 : 0});
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_BANCO, CODIGO_AGENCIA, NUMERO_CONTA) "
         "VALUES (1, 237, '1234', '5678')");
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_BANCO, CODIGO_AGENCIA) VALUES (2, 341, '9')");
    for (auto [m, conta, doc] : {std::tuple{1, 1, "77"}, {2, 2, "78"}, {3, 1, "99"}})
        exec("INSERT INTO KALDO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, ESPECIE, "
             "DOCUMENTO) VALUES (:m, :c, 'CH', :d)",
             binds({{"m", m}, {"c", conta}, {"d", doc}}));
    pagamento(1, 1, 500, 500, hoje, 1);   // title 1: two accounts
    pagamento(2, 1, 500, 500, hoje, 2);
    pagamento(3, 2, 400, 400, hoje, 3);   // title 2: one
    // Both payments of title 2 use movement 3. Two rows with the same account and document count
    // as one value and not as several.
    pagamento(4, 2, 600, 600, hoje, 3);
    // The first two modalities go to title 1 and the third to title 2.
    for (auto [id, descricao] : {std::pair{1, "BOLETO"}, {2, "PIX"}, {3, "BOLETO"}})
        exec("INSERT INTO KALDO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, "
             "DESCRICAO_MODALIDADE) VALUES (:id, :k, :d)",
             binds({{"id", id}, {"k", id == 3 ? 2 : 1}, {"d", descricao}}));
    // invoice 500 was exported through orders 7 and 8; title 5's due-date rows name invoice 501, title 6's invoice 500
    for (auto [ov, frig] : {std::pair{7, "F-7"}, {8, "F-8"}})
        exec("INSERT INTO KALDO_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, NUMERO_REFERENCIA_FRIGORIFICO) VALUES (:o, :f)",
             binds({{"o", ov}, {"f", frig}}));
    // Invoice 1 belongs to order 7 and invoice 2 to order 8, and both are linked to note 500.
    for (int iv : {1, 2}) {
        exec("INSERT INTO KALDO_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA) VALUES (:i, :o)", binds({{"i", iv}, {"o", iv + 6}}));
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_INVOICE (SEQUENCIAL_NOTA_ENTRADA, ID_INVOICE) VALUES (500, :i)",
             binds({{"i", iv}}));
    }
    exec("INSERT INTO KALDO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR) VALUES (501, 5)");
    exec("INSERT INTO KALDO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR) VALUES (500, 6)");
    // Title 1 shows "DIVERSAS" for the account although its second account has no number, so a
    // missing number still counts as a different one. Title 5 stays empty because its due-date row
    // naming 501 goes before the note it carries itself. Title 4 has no such row and uses its own
    // note.
    struct Caso {
        int chave;
        const char *banco, *agencia, *conta, *documento, *modalidade, *ordens, *referencias;
    } casos[] = {
        {1, "DIVERSOS", "DIVERSAS", "DIVERSAS", "DIVERSOS", "DIVERSAS", "", ""},
        {2, "237", "1234", "5678", "(CH) 99", "BOLETO", "", ""},
        {3, "", "", "", "", "", "", ""},
        {4, "", "", "", "", "", "7, 8", "F-7, F-8"},
        {5, "", "", "", "", "", "", ""},
        {6, "", "", "", "", "", "7, 8", "F-7, F-8"},
    };
    for (const Caso& c : casos) {
        data::Query& q = *naChave(c.chave).Q_TituloPagar;
        // Stops the test here, since an empty query would give empty texts that match several of
        // the expected rows.
        ASSERT_FALSE(q.isEmpty()) << c.chave;
        auto texto = [&](const char* campo) { return q.fieldByName(campo).asString(); };
        EXPECT_EQ(texto("CODIGO_BANCO_PAGAMENTO"), c.banco) << c.chave;
        EXPECT_EQ(texto("CODIGO_AGENCIA_PAGAMENTO"), c.agencia) << c.chave;
        EXPECT_EQ(texto("NUMERO_CONTA_PAGAMENTO"), c.conta) << c.chave;
        EXPECT_EQ(texto("DOCUMENTO_PAGAMENTO"), c.documento) << c.chave;
        EXPECT_EQ(texto("DESCRICAO_MODALIDADE_PAGAMENTO"), c.modalidade) << c.chave;
        EXPECT_EQ(texto("NUMERO_ORDEM_VENDA"), c.ordens) << c.chave;
        EXPECT_EQ(texto("NUMERO_REFERENCIA_FRIGORIFICO"), c.referencias) << c.chave;
        // The orders were written without a client reference, so the column must be null.
        EXPECT_TRUE(q.fieldByName("NUMERO_REFERENCIA_CLIENTE").isNull()) << c.chave;
    }
}

// Follows a new title from the button to the stored row. The editor is modal, so its part runs
// inside the handler, which must be registered before the click on B_Novo. The table is read once
// the window has closed.
TEST_F(Pagar, ANewTitleTakesItsDefaultsAndIsStoredWhenComplete) {
    // Titles of company 1 are collected at company 2 by default, which makes the two company
    // fields differ below.
    exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL_TIT_PAGAR) VALUES (1, 2)");
    auto& l = mostra();
    ui.onModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
        data::Query& q = *l.Q_TituloPagar;
        EXPECT_EQ(q.state(), data::DatasetState::Insert);
        EXPECT_EQ(q.fieldByName("ORIGEM").asString(), "D");
        EXPECT_EQ(q.fieldByName("MODALIDADE_PAGAMENTO").asString(), "00");
        EXPECT_EQ(q.fieldByName("DESC_TIPO_DESCONTO").asString(), "%");
        EXPECT_EQ(q.fieldByName("CODIGO_ESPECIE").asString(), "DUP");   // DUP before TIT
        EXPECT_EQ(q.fieldByName("CODIGO_EMPRESA").asInteger(), 1);
        EXPECT_EQ(q.fieldByName("CODIGO_EMPRESA_LOCAL").asInteger(), 2);
        EXPECT_EQ(q.fieldByName("RAZAO_SOCIAL_LOCAL").asString(), "FRIGORIFICO DOIS");
        EXPECT_EQ(q.fieldByName("CODIGO_INDICE").asInteger(), 1);
        // Equal to hoje exactly, although the clock stands at 10:30, so the default is the day
        // without its time.
        EXPECT_EQ(q.fieldByName("DATA_EMISSAO").asDateTime(), hoje);
        EXPECT_EQ(q.fieldByName("VALOR").asFloat(), 0);
        EXPECT_TRUE(controle<ui::DbEdit>(d, "DBEdit1")->enabled());
        // no number: refused, nothing stored
        ui.answerNext("Numero do Titulo Precisa Ser Preenchido !", ui::Result_OK);
        controle<ui::Button>(d, "B_Grava")->userClick();
        // The refused row is still being inserted, so the steps below complete that same title.
        EXPECT_EQ(q.state(), data::DatasetState::Insert);
        q.fieldByName("NUMERO_TITULO").setString("NF-Ação/01");
        q.fieldByName("CODIGO_FORNECEDOR").setInteger(10);
        // The supplier's name is set along with the code because the check before storing looks at
        // the name: when it is empty, the supplier counts as nonexistent.
        q.fieldByName("RAZAO_SOCIAL_FORNECEDOR").setString("Fornecedor Alfa");
        q.fieldByName("VALOR").setFloat(500);
        q.fieldByName("DATA_VENCIMENTO_ORIGINAL").setDateTime(DateTime::encode(2024, 7, 1));
        q.fieldByName("DATA_VENCIMENTO").setDateTime(DateTime::encode(2024, 7, 1));
        // A time of day is added on purpose: 0.65 of a day is 15:36, and the stored value must be
        // the bare date.
        q.fieldByName("DATA_FECHAMENTO_CAMBIO").setDateTime(DateTime(DateTime::encode(2024, 6, 3).value + 0.65));
        controle<ui::Button>(d, "B_Grava")->userClick();
    });
    controle<ui::Button>(l, "B_Novo")->userClick();
    auto r = query("SELECT ORIGEM, VALOR, NUMERO_TITULO, NUMERO_TITULO_BANCO, MULTA, CODIGO_USUARIO, USUARIO_CRIACAO, "
                   "TIPO_DESCONTO, DATA_FECHAMENTO_CAMBIO, DATA_CRIACAO FROM KALDO_FIN.TITULO_PAGAR");
    // One row also proves that the first, refused attempt left nothing behind.
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], Value("D"));
    EXPECT_EQ(data::valueAsFloat(r.rows[0][1]), 500);
    EXPECT_EQ(r.rows[0][3], Value("."));   // a null bank number is stored as "."
    EXPECT_EQ(data::valueAsFloat(r.rows[0][4]), 0);
    // The code that the fixture gave to the session's user.
    EXPECT_EQ(data::valueAsInteger(r.rows[0][5]), 7);
    EXPECT_EQ(r.rows[0][6], Value("PAGADOR"));
    // Stored as "P" and shown in the window as "%".
    EXPECT_EQ(r.rows[0][7], Value("P"));
    EXPECT_EQ(data::valueAsFloat(r.rows[0][8]), DateTime::encode(2024, 6, 3).value);   // the day, without time
    EXPECT_FALSE(r.rows[0][9].isNull());   // the creation moment is the database's
    EXPECT_TRUE(ui.scriptDone());
}

// Starts each case from a valid title, spoils one thing and expects the matching message, an Abort
// and a row still open for editing. Because only one thing is wrong, the message tells which check
// answered.
TEST_F(Pagar, TheChecksBeforeATitleIsStoredRefuseWithTheirMessage) {
    exec("INSERT INTO KALDO_FIN.TIPO_CONTRATO (ID_TIPO_CONTRATO, TIPO) VALUES (1, 'FO')");
    // Contract 5 belongs to supplier 11, while the titles here are of supplier 10.
    exec("INSERT INTO KALDO_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR) VALUES (5, 1, 11)");
    // prepara changes either the row being edited or the data in the database, because some checks
    // look up the supplier, the entity or the user's companies.
    struct Caso {
        const char* nome;
        std::function<void(data::Query&)> prepara;
        const char* mensagem;
    } casos[] = {
        {"sem fornecedor", [](data::Query& q) { q.fieldByName("RAZAO_SOCIAL_FORNECEDOR").clear(); },
         "Fornecedor inexistente ou inativo!"},
        {"fornecedor inativo", [this](data::Query&) { exec("UPDATE KALDO_MAT.FORNECEDOR SET SITUACAO = 'I'"); },
         "ATENÇÃO: Este fornecedor está inativo !"},
        {"entidade inativa", [this](data::Query&) { exec("UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 0"); },
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"contrato ausente", [](data::Query& q) { q.fieldByName("ORIGEM").setString("T"); },
         "É necessário informar o contrato !"},
        {"contrato de outro fornecedor",
         [](data::Query& q) {
             // Origin T is what calls for a contract. The case before leaves the contract empty,
             // and this one names another supplier's.
             q.fieldByName("ORIGEM").setString("T");
             q.fieldByName("ID_CONTRATO").setInteger(5);
         },
         "Este contrato não pertence a este fornecedor !"},
        {"empresa não permitida",
         [this](data::Query&) { exec("INSERT INTO KALDO.EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('PAGADOR', 2)"); },
         "Empresa não permitida para este usuário! "},
        {"desconto sem data", [](data::Query& q) { q.fieldByName("DESCONTO").setFloat(10); },
         "Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por favor, verifique!"},
        {"espécie não permitida", [](data::Query& q) { q.fieldByName("CODIGO_ESPECIE").setString("NF"); },
         "Espécie de título não permitida para o usuário! Por favor, verifique!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Undoes what earlier cases left in the database. The company links must go too: with
        // none, company 1 is accepted, but a single row for company 2 is enough to refuse it.
        exec("DELETE FROM KALDO_FIN.TITULO_PAGAR");
        exec("DELETE FROM KALDO.EMPRESA_USUARIO");
        exec("UPDATE KALDO_MAT.FORNECEDOR SET SITUACAO = 'A'");
        exec("UPDATE KALDO_VEN.ENTIDADE SET ATIVA = 1");
        titulo({.chave = 1});
        data::Query& q = *naChave(1).Q_TituloPagar;
        // The row is put in edit before prepara runs, because prepara may set its fields.
        q.edit();
        c.prepara(q);
        ui.answerNext(c.mensagem, ui::Result_OK);
        EXPECT_THROW(q.post(), rtl::Abort);
        EXPECT_EQ(q.state(), data::DatasetState::Edit);
        // Leaves the row unsaved so that the next round can open its title afresh.
        q.cancel();
    }
    EXPECT_TRUE(ui.scriptDone());
}

// Saves twice, once with two occurrences on file and once with none. The field is worked out at
// each save, so neither a typed value nor the last sum survives.
TEST_F(Pagar, TheAbatementIsTheSumOfTheAbatementOccurrencesAtEverySave) {
    titulo({.chave = 1});
    exec("INSERT INTO KALDO_FIN.OCORRENCIA_PAGAR (ID_OCORRENCIA_PAGAR, DESCRICAO, COMPLEMENTO, TIPO_COMPLEMENTO, "
         "CAMPO_MODIFICACAO, TIPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (1, 'ABATIMENTO', 1, 'N', 'A', 'A', 1)");
    // The complements are stored as text and have to be added as numbers: 30 + 12.5 = 42.5.
    for (auto [id, v] : {std::pair{1, "30"}, {2, "12.5"}})
        exec("INSERT INTO KALDO_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR, "
             "SEQUENCIAL_TITULO_PAGAR, COMPLEMENTO) VALUES (:i, 1, 1, :v)",
             binds({{"i", id}, {"v", v}}));
    data::Query& q = *naChave(1).Q_TituloPagar;
    q.edit();
    // A typed value that must not reach the table.
    q.fieldByName("ABATIMENTO").setFloat(99);
    q.post();
    q.applyUpdates();
    // Marks the applied change as done, so the second save starts from the stored row.
    q.commitUpdates();
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT ABATIMENTO FROM KALDO_FIN.TITULO_PAGAR")), 42.5);
    exec("DELETE FROM KALDO_FIN.HISTORICO_OCORRENCIA");
    // No field is changed this time. Posting alone must bring the sum down, and with no
    // occurrences it is 0.
    q.edit();
    q.post();
    q.applyUpdates();
    EXPECT_DOUBLE_EQ(data::valueAsFloat(valor("SELECT ABATIMENTO FROM KALDO_FIN.TITULO_PAGAR")), 0);
}

// With a parameter of 5 and hoje on 12 June, the window runs from 7 to 12 June, both ends
// included. The cases stand on each border and one day beyond it: 6 and 13 June are refused.
TEST_F(Pagar, ALooseTitlesEmissionDateStaysInsideItsWindow) {
    exec("INSERT INTO KALDO_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES ('p$dias_emissao_titulo_avulso', 5)");
    auto& l = cria();
    // No title has key 0, so the query opens empty and holds just the rows inserted below.
    naChave(0);
    data::Query& q = *l.Q_TituloPagar;
    struct Caso {
        DateTime emissao;
        bool aceita;
    } casos[] = {{hoje, true}, {hoje.addDays(-5), true}, {hoje.addDays(-6), false}, {hoje.addDays(1), false}};
    for (const Caso& c : casos) {
        q.insert();
        // With the parameter set, the emission date of a new title can be edited.
        EXPECT_TRUE(l.habilitarDataEmissao(q));
        q.fieldByName("NUMERO_TITULO").setString("X");
        q.fieldByName("CODIGO_FORNECEDOR").setInteger(10);
        q.fieldByName("RAZAO_SOCIAL_FORNECEDOR").setString("Fornecedor Alfa");
        q.fieldByName("DATA_EMISSAO").setDateTime(c.emissao);
        if (c.aceita) {
            EXPECT_NO_THROW(q.post()) << rtl::dateToStr(c.emissao);
        } else {
            ui.answerNext("Informe uma data entre 07/06/2024 e 12/06/2024", ui::Result_OK);
            EXPECT_THROW(q.post(), rtl::Abort) << rtl::dateToStr(c.emissao);
            EXPECT_EQ(ui.lastMessage()->title, "Atenção");
            // A refused row is still being inserted and has to be dropped before the next one
            // begins.
            q.cancel();
        }
    }
    // The accepted rows were posted but never applied to the database. They are discarded here so
    // that nothing is left pending.
    q.cancelUpdates();
}

// The stored row is changed after the list has read it. Going into edit must fetch the new values,
// or the clerk would work from an old due date and an old approval state.
TEST_F(Pagar, OpeningATitleForChangeRereadsItsStoredSituationAndDueDate) {
    titulo({.chave = 1});
    data::Query& q = *naChave(1).Q_TituloPagar;
    exec("UPDATE KALDO_FIN.TITULO_PAGAR SET DATA_VENCIMENTO = :d, SITUACAO_APROVACAO = 'V'",
         binds({{"d", DateTime::encode(2024, 7, 5)}}));
    q.edit();
    EXPECT_EQ(q.fieldByName("DATA_VENCIMENTO").asDateTime(), DateTime::encode(2024, 7, 5));
    // The stored letter V is shown as a word, so the description has to be refreshed along with
    // the code.
    EXPECT_EQ(q.fieldByName("SITUACAO").asString(), "Vistado");
    q.cancel();
}

// Tries to delete three titles from the shown list: one barred by its origin, one barred by its
// visa, and one that may go. The origin rule is then shown not to hold for a list that was never
// shown.
TEST_F(Pagar, DeletingFollowsTheOriginAndTheApprovals) {
    exec("INSERT INTO KALDO.CONFIG_KALDO (APROVACAO_PAGAMENTO) VALUES (1)");   // a second row: ConfigValue reads the first
    // Without a condition the update reaches both rows, so the approval setting is on whichever of
    // them is read.
    exec("UPDATE KALDO.CONFIG_KALDO SET APROVACAO_PAGAMENTO = 1");
    titulo({.chave = 1, .origem = "M"});
    titulo({.chave = 2});
    titulo({.chave = 3});
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR_APROVACAO (ID_TITULO_PAGAR_APROVACAO, SEQUENCIAL_TITULO_PAGAR, TIPO) "
         "VALUES (1, 3, 'V')");
    auto& l = mostra();
    controle<ui::CheckBox>(l, "CheckBox2")->setChecked(true);
    controle<ui::CheckBox>(l, "CheckBox3")->setChecked(true);
    l.B_PesquisaClick();
    data::Query& q = *l.Q_TituloPagar;
    // Places the cursor on the title and presses delete. The assertion checks that the title was
    // found, because otherwise the delete would act on another row.
    auto exclui = [&](int chave) {
        ASSERT_TRUE(q.locate("SEQUENCIAL_TITULO_PAGAR", Value(chave)));
        l.B_ExcluiClick();
    };
    // The answers are used in the order queued: the confirmation comes first and the rule is
    // checked after the "Yes".
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    ui.answerNext("Só é permitido excluir Títulos de Origem Notas de Entrada", ui::Result_OK);
    EXPECT_THROW(exclui(1), rtl::Abort);
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    ui.answerNext("Atenção! Não é permitido excluir um título já vistado!", ui::Result_OK);
    EXPECT_THROW(exclui(3), rtl::Abort);
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    exclui(2);
    // The two refused titles remain.
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR")), 2);
    // The log must hold the deleted title's own data, here the fixture's defaults, with dates and
    // value in the Brazilian format.
    EXPECT_NE(l.Log_Kaldo.find("Número: 100; Emissao: 01/06/2024; Vencimento: 20/06/2024; Valor: 1.000,00"), std::string::npos);
    // the list used by another window, never shown, deletes an invoice title
    lista->release();
    // With the pointer null, naChave creates a new list and does not show it.
    lista = nullptr;
    auto& oculta = naChave(1);
    EXPECT_EQ(oculta.v_origem, "O");
    ui.answerNext("Deseja excluir registro?", ui::Result_Yes);
    // Title 1, of origin M, was refused in the shown list and goes here. Only title 3 is left.
    oculta.B_ExcluiClick();
    EXPECT_EQ(data::valueAsInteger(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR")), 1);
    EXPECT_TRUE(ui.scriptDone());
}

// Opens the same title twice, before and after the company's parameter is set, and records from
// inside the editor how it was opened.
TEST_F(Pagar, ATitleWithAVisaOpensForViewingUnlessTheCompanyAllowsChanges) {
    titulo({.chave = 1});
    exec("INSERT INTO KALDO_FIN.TITULO_PAGAR_APROVACAO (ID_TITULO_PAGAR_APROVACAO, SEQUENCIAL_TITULO_PAGAR, TIPO) "
         "VALUES (1, 1, 'V')");
    auto& l = mostra();
    // Starts at a value that neither check expects, so a handler that never ran would be noticed.
    int ativa = -1;
    bool valor = false;
    // Registered for every opening, because the editor comes up twice. The values are copied out
    // here, while the window is open, and checked after it has closed.
    ui.onEveryModal("TF_Titulo_Pagar_Detalhe", [&](ui::Form& f) {
        ativa = editor().AtivaOuDesativa;
        valor = controle<ui::DbEdit>(f, "DBEdit7")->enabled();
        f.setModalResult(ui::Result_Cancel);
    });
    l.B_AlteraClick();
    // With a visa and no parameter the editor is in viewing mode, and the DBEdit7 field is
    // disabled.
    EXPECT_EQ(ativa, 0);
    EXPECT_FALSE(valor);
    // The visa stays in place. Just the company's parameter changes, so the second result is due
    // to it alone.
    exec("INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, ALTERA_TITULO_PAGAR) VALUES (1, 1)");
    l.B_AlteraClick();
    EXPECT_EQ(ativa, 1);
    // Company 1 is the title's CODIGO_EMPRESA_LOCAL, which the titulo helper fills from empresa.
    EXPECT_NE(l.Log_Kaldo.find("Local de cobrança: 1"), std::string::npos);
}
