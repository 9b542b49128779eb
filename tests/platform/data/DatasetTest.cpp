/*
 * Exercises a MemTable through the Dataset interface: positioning, filtering, edit states, cached
 * edits, field events, link notifications and value conversion. Many tests start from the four
 * rows of fill() and compare what codes() reads back, so one comparison covers both the visible
 * rows and their order. Steps inside a test build on each other: the current row, filter, handlers
 * and edit state left by one block are the starting point of the next. Where the order of
 * callbacks matters, they are written into a vector of strings and compared as a whole.
 */
#include <gtest/gtest.h>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/rtl/Exceptions.h"

using namespace data;

namespace {

// Clientes: CODIGO, NOME, CIDADE, VALOR.
void fill(MemTable& t)
{
    // Fields are declared before open(), and the appendRecord lists below fill them by position.
    // The rows are picked for contrast: 1 and 3 share a city, 3 has a null VALOR where 4 has a
    // real 0.0, and 2 and 3 begin with the same word in different case. Changing a row shifts the
    // expected codes in several tests.
    t.addField("CODIGO", FieldType::Integer);
    t.addField("NOME", FieldType::String, 40);
    t.addField("CIDADE", FieldType::String, 30);
    t.addField("VALOR", FieldType::Float);
    t.open();
    t.appendRecord({1, "Frigorífico Alfa", "Goiânia", 10.0});
    t.appendRecord({2, "beta carnes", "São Paulo", 250.5});
    t.appendRecord({3, "BETA AÇOUGUE", "Goiânia", Value()});
    t.appendRecord({4, "Gama", "Cuiabá", 0.0});
}

// Collects CODIGO from first() to eof. The walk moves the cursor and leaves it at the end, so a
// caller that needs a certain current row must position again afterwards.
std::vector<long long> codes(Dataset& d)
{
    std::vector<long long> out;
    for (d.first(); !d.eof(); d.next()) out.push_back(d.fieldByName("CODIGO").asInteger());
    return out;
}

// Turns each callback into a short text in order of arrival. A null field in recordChanged stands
// for the whole record and is logged as "record"; a single field is logged with its name.
struct Recorder : DataLink {
    std::vector<std::string> seen;
    void activeChanged() override { seen.push_back("active"); }
    void recordChanged(Field* f) override { seen.push_back(f ? "field:" + f->fieldName() : "record"); }
    void dataSetChanged() override { seen.push_back("changed"); }
    void dataSetScrolled(int d) override { seen.push_back("scrolled:" + std::to_string(d)); }
    void stateChanged() override { seen.push_back("state"); }
    void updateData() override { seen.push_back("update"); }
};

} // namespace

TEST(Dataset, LocateAndLookup)
{
    MemTable t;
    fill(t);
    // Names split by a semicolon pair with the values by position, and a null value matches a null
    // cell. Row 1 has the right city but VALOR 10.0, so the search goes on to row 3.
    EXPECT_TRUE(t.locate("CIDADE;VALOR", {"Goiânia", Value()}));
    EXPECT_EQ(t.fieldByName("CODIGO").asInteger(), 3);
    // Without partialKey the whole text must match, so "beta" does not find "beta carnes".
    EXPECT_FALSE(t.locate("NOME", Value("beta"), {}));
    EXPECT_EQ(t.fieldByName("CODIGO").asInteger(), 3);       // not found: stays
    EXPECT_TRUE(t.locate("NOME", Value("beta"), {.caseInsensitive = false, .partialKey = true}));
    EXPECT_EQ(t.fieldByName("CODIGO").asInteger(), 2);
    // Both options are needed here: "beta carnes" differs at the sixth character, and "BETA
    // AÇOUGUE" matches the prefix only when case is ignored.
    EXPECT_TRUE(t.locate("NOME", Value("beta a"), {.caseInsensitive = true, .partialKey = true}));
    EXPECT_EQ(t.fieldByName("CODIGO").asInteger(), 3);
    EXPECT_TRUE(t.locate("codigo", Value("4")));               // text key on a number field
    EXPECT_EQ(t.recNo(), 4);

    t.first();
    // lookup() reads a value from another row without moving: recNo stays at the 1 set by first().
    // A key that is not found gives null, while an unknown field name in locate() throws.
    EXPECT_EQ(t.lookup("CODIGO", {2}, "CIDADE"), Value("São Paulo"));
    EXPECT_TRUE(t.lookup("CODIGO", {9}, "CIDADE").isNull());
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_THROW(t.locate("NAO_EXISTE", Value(1)), rtl::Exception);
}

TEST(Dataset, FilterExpressions)
{
    MemTable t;
    fill(t);
    // The expected codes show the rules of the expression language. A null VALOR fails a
    // comparison such as VALOR > 5 and is reached through IS NULL, and a trailing * matches by
    // prefix. For the precedence case, binding OR first would also demand VALOR > 100 of row 1,
    // which has 10.0, and leave just row 2.
    struct Case {
        const char* expr;
        bool caseInsensitive;
        std::vector<long long> codes;
    } cases[] = {
        {"CIDADE = 'Goiânia'", false, {1, 3}},
        {"VALOR > 5 AND CIDADE <> 'Goiânia'", false, {2}},
        {"VALOR IS NULL OR CODIGO = 4", false, {3, 4}},
        {"NOT (CODIGO <= 2)", false, {3, 4}},
        {"NOME = 'beta*'", false, {2}},
        {"NOME = 'beta*'", true, {2, 3}},
        {"VALOR IS NOT NULL AND VALOR >= 10", false, {1, 2}},
        {"[CIDADE] = 'Cuiabá'", false, {4}},
        {"CODIGO = '3'", false, {3}},
        {"CODIGO = 1 OR CODIGO = 2 AND VALOR > 100", false, {1, 2}},   // AND binds first
        {"CODIGO = 1 OR CODIGO = 3 OR CODIGO = 4", false, {1, 3, 4}},
        {"CODIGO > 1 AND CODIGO < 4 AND CIDADE = 'Goiânia'", false, {3}},
    };
    for (const auto& c : cases) {
        // The case option is set before the text and filtering is switched off after each pass, so
        // no case runs with the settings of the one before it.
        t.filterCaseInsensitive = c.caseInsensitive;
        t.setFilter(c.expr);
        t.setFiltered(true);
        EXPECT_EQ(codes(t), c.codes) << c.expr;
        t.setFiltered(false);
    }
    // A broken expression is refused by setFilter() itself, while filtering is still off.
    EXPECT_THROW(t.setFilter("CODIGO = "), rtl::Exception);

    // The text is emptied so that the handler alone decides. recordCount() then counts the
    // accepted rows, 2 of the 4.
    t.setFilter("");
    t.onFilterRecord = [](Dataset& d, bool& accept) { accept = d.fieldByName("CODIGO").asInteger() % 2 == 0; };
    t.setFiltered(true);
    EXPECT_EQ(codes(t), (std::vector<long long>{2, 4}));
    EXPECT_EQ(t.recordCount(), 2);
}

TEST(Dataset, InsertGoesBeforeTheCurrentRowAppendAfterTheLast)
{
    MemTable t;
    t.addField("CODIGO", FieldType::Integer);
    t.open();
    int newRecords = 0;
    t.onNewRecord = [&](Dataset&) { ++newRecords; };
    // Takes a pointer to member so that insert and append go through the same steps. The return
    // type has to stay void, because a failing ASSERT_EQ returns from the lambda; it does not end
    // the test.
    auto add = [&](void (Dataset::*start)(), long long code) {
        (t.*start)();
        ASSERT_EQ(t.state(), DatasetState::Insert);
        t.fieldByName("CODIGO").setValue(Value(code));
        t.post();
    };
    add(&Dataset::insert, 101);                      // empty: as append
    t.appendRecord({1});
    t.first();
    t.next();                                        // on 1
    add(&Dataset::insert, 102);
    EXPECT_EQ(codes(t), (std::vector<long long>{101, 102, 1}));
    t.first();
    add(&Dataset::append, 7);
    EXPECT_EQ(codes(t), (std::vector<long long>{101, 102, 1, 7}));
    // Four new records: 101, 102 and 7 through add(), and 1 through appendRecord(), which fires
    // onNewRecord as well.
    EXPECT_EQ(newRecords, 4);
    // An exception from beforeInsert stops the insert before onNewRecord runs, so the table is
    // still in Browse and the counter stays at 4.
    t.beforeInsert = [](Dataset&) { throw rtl::Abort(); };
    EXPECT_THROW(t.insert(), rtl::Abort);
    EXPECT_EQ(t.state(), DatasetState::Browse);
    EXPECT_EQ(newRecords, 4);
}

TEST(Dataset, CalculatedFieldsAndIndexOrder)
{
    MemTable t;
    t.addField("CODIGO", FieldType::Integer);
    t.addField("NOME", FieldType::String, 40);
    t.addField("VALOR", FieldType::Float);
    // A calculated field takes no part in the appendRecord lists, which give three values for the
    // four fields.
    t.addField("DOBRO", FieldType::Float, 0, FieldKind::Calculated);
    t.onCalcFields = [](Dataset& d) { d.fieldByName("DOBRO").setFloat(d.fieldByName("VALOR").asFloat() * 2); };
    t.setIndexFieldNames("NOME");
    t.open();
    t.appendRecord({1, "Carla", 1.5});
    t.appendRecord({2, "Ana", 4.0});
    t.appendRecord({3, Value(), 1.0});
    EXPECT_EQ(codes(t), (std::vector<long long>{3, 2, 1}));   // nulls first
    // codes() left the cursor at the end, so the row is found again before its calculated value is
    // read: 4.0 * 2 = 8.0.
    t.locate("CODIGO", Value(2));
    EXPECT_EQ(t.fieldByName("DOBRO").asFloat(), 8.0);
    t.edit();
    t.fieldByName("VALOR").setFloat(5);
    EXPECT_EQ(t.fieldByName("DOBRO").asFloat(), 10.0);      // recalculated while editing
    // Even in Edit state a calculated field refuses a write from outside onCalcFields.
    EXPECT_THROW(t.fieldByName("DOBRO").setFloat(1), rtl::Exception);
    t.post();
    // Changing the index sorts the open table again, by the posted values: 1.0 (3), 1.5 (1), 5
    // (2).
    t.setIndexFieldNames("VALOR");
    EXPECT_EQ(codes(t), (std::vector<long long>{3, 1, 2}));
}

TEST(Dataset, FieldEventsOnWritesByCode)
{
    MemTable t;
    t.addField("QTD", FieldType::Integer);
    t.addField("TEXTO", FieldType::String, 10);
    Field& qtd = t.fieldByName("QTD");
    std::vector<std::string> seen;
    // Runs before the new value is kept, yet reads it through the field. Throwing refuses the
    // value: after -1 the field still holds 7 and onChange has not been called.
    qtd.onValidate = [&](Field& f) {
        seen.push_back("validate " + f.asString());
        if (f.asInteger() < 0) throw rtl::Exception("Quantidade inválida!");
    };
    qtd.onChange = [&](Field& f) { seen.push_back("change " + f.asString()); };
    t.open();
    t.append();
    qtd.setString("7");
    EXPECT_EQ(qtd.value(), Value(7));
    EXPECT_THROW(qtd.setInteger(-1), rtl::Exception);
    EXPECT_EQ(qtd.asInteger(), 7);                            // refused value not kept
    EXPECT_EQ(seen, (std::vector<std::string>{"validate 7", "change 7", "validate -1"}));
    EXPECT_THROW(qtd.setString("abc"), rtl::ConvertError);
    // The ten characters kept take 13 bytes in UTF-8, since ç, ã and á need two each; a cut by
    // bytes would lose more of the text.
    t.fieldByName("TEXTO").setString("Ação rápida demais");
    EXPECT_EQ(t.fieldByName("TEXTO").asString(), "Ação rápid");  // cut at its size, by character
    // An empty text makes a number field null, unlike "abc" above, which cannot be converted and
    // throws.
    qtd.setString("");
    EXPECT_TRUE(qtd.isNull());
    t.post();
    EXPECT_THROW(qtd.setInteger(1), rtl::Exception);          // browse state

    // A change handler may post the record and edit it again.
    Field& texto = t.fieldByName("TEXTO");
    // Everything here happens inside setString("abc"): the post stores the new text, edit() opens
    // the record again and QTD becomes 8. The handler writes another field than its own, so it
    // does not call itself. The outer setString must cope with the state changing under it and
    // return in Edit.
    texto.onChange = [&](Field& f) {
        f.dataSet().post();
        f.dataSet().edit();
        f.dataSet().fieldByName("QTD").setInteger(8);
    };
    t.edit();
    texto.setString("abc");
    EXPECT_EQ(t.state(), DatasetState::Edit);
    t.post();
    EXPECT_EQ(texto.asString(), "abc");
    EXPECT_EQ(qtd.asInteger(), 8);
}

TEST(Dataset, CachedEditsOfAMemoryTable)
{
    MemTable t;
    fill(t);
    // Caching starts after fill(), so the four original rows are what cancelUpdates() goes back
    // to. One change of each kind follows: row 1 renamed, row 2 deleted, row 5 appended.
    t.setCachedUpdates(true);
    t.first();
    t.edit();
    t.fieldByName("NOME").setString("Outro");
    // The modified flag is kept per field and is read here before post(), while the record is
    // still being edited.
    EXPECT_TRUE(t.fieldByName("NOME").modified());
    EXPECT_FALSE(t.fieldByName("CIDADE").modified());
    t.post();
    t.next();
    t.deleteRecord();
    t.append();
    t.fieldByName("CODIGO").setInteger(5);
    t.post();
    EXPECT_TRUE(t.updatesPending());
    EXPECT_EQ(codes(t), (std::vector<long long>{1, 3, 4, 5}));
    t.cancelUpdates();
    EXPECT_FALSE(t.updatesPending());
    EXPECT_EQ(codes(t), (std::vector<long long>{1, 2, 3, 4}));
    t.first();
    EXPECT_EQ(t.fieldByName("NOME").asString(), "Frigorífico Alfa");
}

TEST(Dataset, DeletingWhileWalking)
{
    MemTable t;
    fill(t);
    t.first();
    // deleteRecord() makes the following row current, so next() is called only when nothing was
    // deleted. Deleting 1 lands on 2, next() goes to 3, deleting 3 lands on 4. Calling next()
    // after a delete as well would skip rows.
    while (!t.eof()) {
        if (t.fieldByName("CIDADE").asString() == "Goiânia") t.deleteRecord();
        else t.next();
    }
    EXPECT_EQ(codes(t), (std::vector<long long>{2, 4}));
    t.first();
    t.deleteRecord();
    t.deleteRecord();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.eof());
    EXPECT_THROW(t.deleteRecord(), rtl::Exception);
    t.edit();                                                 // on an empty dataset: insert
    EXPECT_EQ(t.state(), DatasetState::Insert);
}

TEST(Dataset, DataSourceNotifiesLinks)
{
    MemTable t;
    fill(t);
    DataSource ds(&t);
    Recorder link;
    link.setDataSource(&ds);
    t.first();
    // Drops what attaching the link and first() have sent, so that the list below starts with
    // next().
    link.seen.clear();
    std::vector<std::string> changes;
    ds.onDataChange = [&](DataSource&, Field* f) { changes.push_back(f ? f->fieldName() : "*"); };

    t.next();
    EXPECT_TRUE(link.edit());
    t.fieldByName("NOME").setString("X");
    t.post();
    // next() gives the scroll, link.edit() the state and record entries, and setString() the
    // field. On post() the links are first asked for their data, then hear of the state and the
    // change. onDataChange gets a null field for news about the record or the set as a whole.
    EXPECT_EQ(link.seen, (std::vector<std::string>{"scrolled:1", "state", "record", "field:NOME", "update",
                                                   "state", "changed"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"*", "*", "NOME", "*"}));

    link.seen.clear();
    t.disableControls();
    t.first();
    t.next();
    // The calls nest: after two disables the first enable leaves the links silent. The second one
    // sends a single "changed" that stands for both moves made meanwhile.
    t.disableControls();
    t.enableControls();
    EXPECT_TRUE(link.seen.empty());
    t.enableControls();
    EXPECT_EQ(link.seen, (std::vector<std::string>{"changed"}));

    ds.autoEdit = false;
    EXPECT_FALSE(link.edit());
    {
        // The table is destroyed at the end of this block while the source still points to it. The
        // source must let go by itself, leaving a null data set and an inactive link.
        MemTable gone;
        ds.setDataSet(&gone);
    }
    EXPECT_EQ(ds.dataSet(), nullptr);
    EXPECT_FALSE(link.active());
}

TEST(Dataset, ValueConversions)
{
    const rtl::DateTime d = rtl::DateTime::encodeDate(2024, 3, 1);
    const rtl::DateTime dt = rtl::DateTime::encode(2024, 3, 1, 8, 5, 9);
    // An integer of -1 marks a text that has no integer value; the loop skips that check and the
    // throw is tested below it. Texts use the decimal comma. The integer of a date is its day
    // number, and 08:05:09 is about a third of a day, so both dates give 45352.
    struct Case {
        Value v;
        std::string text;
        double number;
        long long integer;
    } cases[] = {
        {Value(), "", 0.0, 0},
        {Value(12.5), "12,5", 12.5, 12},
        {Value(13.5), "13,5", 13.5, 14},               // ties to even
        {Value(-0.1), "-0,1", -0.1, 0},
        {Value(42), "42", 42.0, 42},
        {Value("7"), "7", 7.0, 7},
        {Value("1,25"), "1,25", 1.25, -1},
        {Value(d), "01/03/2024", d.value, 45352},
        {Value(dt), "01/03/2024 08:05:09", dt.value, 45352},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valueAsString(c.v), c.text) << c.text;
        EXPECT_DOUBLE_EQ(valueAsFloat(c.v), c.number) << c.text;
        if (c.integer >= 0) {
            EXPECT_EQ(valueAsInteger(c.v), c.integer) << c.text;
        }
    }
    EXPECT_THROW(valueAsInteger(Value("1,25")), rtl::ConvertError);
    EXPECT_THROW(valueAsFloat(Value("abc")), rtl::ConvertError);
    EXPECT_EQ(valueAsDateTime(Value("01/03/2024")), d);
    // Text, null and numbers each have their own reading as a boolean: null is false and a number
    // other than zero, such as 2, is true.
    EXPECT_TRUE(valueAsBoolean(Value("True")));
    EXPECT_FALSE(valueAsBoolean(Value("N")));
    EXPECT_FALSE(valueAsBoolean(Value()));
    EXPECT_TRUE(valueAsBoolean(Value(2)));
}

TEST(Dataset, LookupFieldsAndCopies)
{
    // Declared before t because a field of t keeps a pointer to it; locals are destroyed in
    // reverse order, so the pointer's target goes last.
    MemTable cidades;
    cidades.addField("CODIGO", FieldType::Integer);
    cidades.addField("NOME", FieldType::String, 30);
    cidades.open();
    cidades.appendRecord({1, "Goiânia"});
    cidades.appendRecord({2, "Cuiabá"});

    MemTable t;
    t.addField("CLIENTE", FieldType::String, 20);
    t.addField("COD_CIDADE", FieldType::Integer);
    Field& nome = t.addField("NOME_CIDADE", FieldType::String, 30, FieldKind::Lookup);
    // The value of COD_CIDADE in t is searched in CODIGO of cidades, and NOME of the row found is
    // the result: 2 gives Cuiabá. For 9 there is no such row and the field is null, without an
    // exception.
    nome.lookupDataSet = &cidades;
    nome.keyFields = "COD_CIDADE";
    nome.lookupKeyFields = "CODIGO";
    nome.lookupResultField = "NOME";
    t.open();
    t.appendRecord({"A", 2});
    t.appendRecord({"B", 9});
    t.first();
    EXPECT_EQ(nome.asString(), "Cuiabá");
    t.next();
    EXPECT_TRUE(nome.isNull());

    MemTable copy;
    // The copy takes the looked-up column along with the stored ones, hence three fields.
    copy.loadFromDataSet(t);
    EXPECT_EQ(copy.recordCount(), 2);
    copy.first();
    EXPECT_EQ(copy.fieldByName("CLIENTE").asString(), "A");
    EXPECT_EQ(copy.fieldByName("NOME_CIDADE").asString(), "Cuiabá");
    // Closing empties an in-memory table; the fields stay.
    copy.close();
    copy.open();
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(copy.fieldCount(), 3);
}

TEST(Dataset, HandlersThatEndTheStateThemselves)
{
    MemTable t;
    fill(t);
    // The handler ends the insert while post() is running. post() has to notice that and return
    // quietly: the state is Browse and there are still 4 records.
    t.beforePost = [](Dataset& d) { d.cancel(); };         // a refused record, cancelled
    t.append();
    t.fieldByName("CODIGO").setInteger(9);
    t.post();
    EXPECT_EQ(t.state(), DatasetState::Browse);
    EXPECT_EQ(t.recordCount(), 4);
    // Required fields are checked after beforePost, which may fill them.
    t.fieldByName("NOME").setRequired(true);
    t.beforePost = [](Dataset& d) {
        if (d.fieldByName("CODIGO").asInteger() == 7) d.fieldByName("NOME").setString("Padrão");
    };
    // The handler fills NOME just for code 7. With 8 the required check fails and the record stays
    // in Insert, so the same record can be corrected to 7 and posted.
    t.append();
    t.fieldByName("CODIGO").setInteger(8);
    EXPECT_THROW(t.post(), rtl::Exception);
    EXPECT_EQ(t.state(), DatasetState::Insert);
    t.fieldByName("CODIGO").setInteger(7);
    t.post();
    EXPECT_EQ(t.fieldByName("NOME").asString(), "Padrão");
    t.beforePost = nullptr;
    // Closing the table from the handler must end deleteRecord() without an error, since there is
    // no longer a row to delete.
    t.beforeDelete = [](Dataset& d) { d.close(); };
    t.first();
    t.deleteRecord();
    EXPECT_FALSE(t.active());
}

// What a clerk can meet from a dataset is said in Portuguese (the dataset's name first).
TEST(Dataset, RefusalsAClerkMeetsAreInPortuguese)
{
    // Returns the message of the exception, or "<nada>" when none came, so a missing refusal shows
    // up as a plain text mismatch.
    auto texto = [](auto&& acao) {
        try {
            acao();
        } catch (const rtl::Exception& e) {
            return std::string(e.what());
        }
        return std::string("<nada>");
    };
    MemTable t;
    t.name = "Q_Cliente";
    EXPECT_EQ(texto([&] { t.first(); }), "Q_Cliente: Não é possível executar esta operação com o conjunto de dados fechado");
    fill(t);
    t.fieldByName("NOME").setRequired(true);
    // The message about a required field names it by its display label, here 'Nome', and not by
    // the field name NOME.
    t.fieldByName("NOME").setDisplayLabel("Nome");
    EXPECT_EQ(texto([&] { t.fieldByName("NOME").setString("x"); }),
              "Q_Cliente: O conjunto de dados não está em edição ou inclusão");
    t.append();
    EXPECT_EQ(texto([&] { t.post(); }), "Q_Cliente: O campo 'Nome' deve ter um valor");
    t.cancel();
    // The bookmark is taken before the delete, so it names a record that no longer exists.
    Bookmark gone = t.bookmark();
    t.deleteRecord();
    EXPECT_EQ(texto([&] { t.gotoBookmark(gone); }), "Q_Cliente: Registro não encontrado");
    t.setReadOnly(true);
    EXPECT_EQ(texto([&] { t.append(); }), "Q_Cliente: Não é possível alterar um conjunto de dados somente leitura");
    t.setReadOnly(false);
    // emptyTable() leaves the table open, so the refusal that follows is for being empty and not
    // for being closed.
    t.emptyTable();
    EXPECT_EQ(texto([&] { t.deleteRecord(); }),
              "Q_Cliente: Não é possível executar esta operação com o conjunto de dados vazio");
}
