// Numbers without a display format of their own, shown in the Brazilian format of their kind.
#include <gtest/gtest.h>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/NumberKinds.h"

namespace {

// Each row pairs a field name with the mask kindFormat must return, an empty string meaning no
// mask. Letter case does not matter, and a whole word has to match, so VALORIZACAO gets nothing
// though it begins with VALOR.
TEST(NumberKinds, TheColumnNameTellsMoneyAndWeight) {
    struct Case { const char* nome; const char* formato; };
    // VALOR_PESO takes the three decimals of a weight, so weight wins where both words occur.
    // CODIGO_VALOR, PERCENTUAL_VALOR and ID_PESO stay without a mask: the word in front says that
    // the number is neither money nor weight.
    const Case cases[] = {
        {"VALOR_TOTAL", ",0.00"},      {"valor", ",0.00"},          {"VLR_FRETE", ",0.00"},
        {"PRECO_UNITARIO", ",0.00"},   {"CUSTO_MEDIO", ",0.00"},    {"SALDO", ",0.00"},
        {"PESO_BRUTO", ",0.000"},      {"PESO", ",0.000"},          {"VALOR_PESO", ",0.000"},
        {"QUANTIDADE", ""},            {"CODIGO_VALOR", ""},        {"PERCENTUAL_VALOR", ""},
        {"ALIQUOTA_ICMS", ""},         {"NUMERO_DOCUMENTO", ""},    {"DESCRICAO", ""},
        {"VALORIZACAO", ""},           {"ID_PESO", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::kindFormat(c.nome), c.formato) << c.nome;
}

// One record is read through a grid, a DbEdit and a DbLabel, and only one column sets a format, so
// the other formatted texts must come from the field names.
TEST(NumberKinds, GridsAndDataAwareControlsShowThemFormatted) {
    data::MemTable t;
    t.addField("PEDIDO", data::FieldType::Integer);
    t.addField("VALOR_TOTAL", data::FieldType::Float);
    t.addField("PESO_TOTAL", data::FieldType::Float);
    t.addField("QTDE_ORIGINAL", data::FieldType::Float);
    t.createTable();
    // The values follow the order of the addField calls: 10081 is PEDIDO, 12768 VALOR_TOTAL, 320
    // PESO_TOTAL and 5000 QTDE_ORIGINAL.
    t.appendRecord({10081, 12768, 320, 5000});
    t.first();
    // Table, source and form are declared in this order so that they are destroyed in reverse, the
    // controls going before the source and the table they point to.
    data::DataSource ds(&t);
    ui::Form f;
    auto* g = f.create<ui::Grid>("Grid1", &f);
    g->setDataSource(&ds);
    ui::GridView* v = g->view();
    auto* pedido = v->addColumn("PEDIDO");
    auto* valor = v->addColumn("VALOR_TOTAL");
    auto* peso = v->addColumn("PESO_TOTAL");
    auto* pesoProprio = v->addColumn("PESO_TOTAL");
    pesoProprio->displayFormat = "0";                       // the window's own format wins
    EXPECT_EQ(v->displayText(0, pedido), "10081");
    EXPECT_EQ(v->displayText(0, valor), "12.768,00");
    EXPECT_EQ(v->displayText(0, peso), "320,000");
    EXPECT_EQ(v->displayText(0, pesoProprio), "320");
    auto* e = f.create<ui::DbEdit>("E_Valor", &f);
    e->setDataSource(&ds);
    e->setDataField("VALOR_TOTAL");
    EXPECT_EQ(e->text(), "12.768,00");
    auto* l = f.create<ui::DbLabel>("L_Peso", &f);
    l->setDataSource(&ds);
    l->setDataField("PESO_TOTAL");
    EXPECT_EQ(l->caption(), "320,000");
    auto* q = f.create<ui::DbLabel>("L_Qtde", &f);
    q->setDataSource(&ds);
    q->setDataField("QTDE_ORIGINAL");
    EXPECT_EQ(q->caption(), "5000");                        // a quantity keeps its own text
}

} // namespace
