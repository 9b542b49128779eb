// Cost distribution of the V3 import form: the "Distribuição Financeira" grid of the
// direct-application items, its lookups and checks, and the rows the booking adds and
// writes.
#include <algorithm>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "purchases/Importacao.h"
#include "supplierimport/CamposForm.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;
using namespace supplierimport;

namespace {


// A code read as a whole number; a text that is no number counts as 0.
long long inteiro(const std::string& s) {
    // The cast drops any fraction and leading zeros vanish, so "007" and "7" count as the same
    // material wherever codes are compared through this.
    double v = 0;
    return rtl::tryStrToFloat(rtl::trim(s), v) ? static_cast<long long>(v) : 0;
}


} // namespace

// Call it once RxMemoryData exists: the filter reads the current item from that table and the last
// step hangs the scroll handler on it. The handlers are attached before the tables are opened, and
// the panel is built last because its grid needs the data source.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::criaDistribuicao() {
    using data::FieldType;
    // Both tables get their fields from this one lambda because confereDistribuicao copies rows
    // between them by field name; a field added to one alone would break that copy.
    auto campos = [](data::MemTable* t) {
        t->addField("CodigoContaContabil", FieldType::Float);
        t->addField("ContaContabil", FieldType::String, 100);
        // Kept as text so that a row can have no cost object: an empty code is stored as NULL by
        // gravaDistribuicao, where a number would read as 0.
        t->addField("CodigoObjetoCusto", FieldType::String, 7);
        t->addField("ObjetoCusto", FieldType::String, 19);
        t->addField("Valor", FieldType::Float).setDisplayFormat(",0.00");
        t->addField("ProdutoPara", FieldType::String, 20);
        t->addField("CodigoAlmoxarifado", FieldType::Float);
        t->addField("id_item", FieldType::Integer);
    };
    RxMDistribuicaoCusto = create<data::MemTable>("RxMDistribuicaoCusto");
    campos(RxMDistribuicaoCusto);
    RxMDistribuicaoCustoAux = create<data::MemTable>("RxMDistribuicaoCustoAux");
    campos(RxMDistribuicaoCustoAux);
    // The lookups hang on the main table alone, so filling the auxiliary copy runs no queries.
    RxMDistribuicaoCusto->fieldByName("CodigoContaContabil").onChange = [this](data::Field& f) {
        RxMDistribuicaoCustoCodigoContaContabilChange(f);
    };
    RxMDistribuicaoCusto->fieldByName("CodigoObjetoCusto").onChange = [this](data::Field& f) {
        RxMDistribuicaoCustoCodigoObjetoCustoChange(f);
    };
    RxMDistribuicaoCusto->beforePost = [this](data::Dataset&) { RxMDistribuicaoCustoBeforePost(); };
    // rows go by material, not by item: two items of one material share their list
    RxMDistribuicaoCusto->onFilterRecord = [this](data::Dataset& d, bool& aceita) {
        // Compared as numbers, so "0012" and "12" match. The result depends on the item the cursor
        // is on, which is why RxMemoryDataAfterScroll has to refilter after each move.
        aceita = inteiro(texto(d, "ProdutoPara")) == inteiro(texto(*RxMemoryData, "ProdutoPara"));
    };
    DS_RxMDistribuicaoCusto = create<data::DataSource>("DS_RxMDistribuicaoCusto");
    DS_RxMDistribuicaoCusto->setDataSet(RxMDistribuicaoCusto);
    RxMDistribuicaoCusto->open();
    RxMDistribuicaoCustoAux->open();

    PainelLista p = criaPainelLista("grpDistribuicao", this, "Distribuição Financeira", "BIncluirDistribuicao",
                                    "BExcluirDistribuicao", "cxGrid5", DS_RxMDistribuicaoCusto);
    grpDistribuicao = p.grupo;
    grpDistribuicao->setAlign(ui::Align::Bottom);
    BIncluirDistribuicao = p.inclui;
    BIncluirDistribuicao->setHint("Inclui Distribuição Financeira");
    BIncluirDistribuicao->onClick = [this] { BIncluirDistribuicaoClick(); };
    BExcluirDistribuicao = p.exclui;
    BExcluirDistribuicao->setHint("Exclui Distribuição Financeira");
    BExcluirDistribuicao->onClick = [this] { BExcluirDistribuicaoClick(); };
    cxGrid5 = p.grade;
    cxGrid5DBTableView1 = cxGrid5->view();
    ui::GridView* v = cxGrid5DBTableView1;
    v->goToNextCellOnEnter = true;
    // The item, material and warehouse fields get no column: BIncluirDistribuicaoClick and
    // adicionaCusto fill them, and the clerk sees just the codes, descriptions and value.
    for (auto [c, t] : {std::pair{"CodigoContaContabil", "Código"}, {"ContaContabil", "Conta Contábil"},
                        {"CodigoObjetoCusto", "Código"}, {"ObjetoCusto", "Objeto Custo"}, {"Valor", "Valor"}})
        v->addColumn(c, t);
    // The change handlers write the descriptions from the database, so typing over them is barred.
    for (const char* c : {"ContaContabil", "ObjetoCusto"}) v->columnByFieldName(c)->readOnly = true;
    v->columnByFieldName("ContaContabil")->width = 260;
    v->columnByFieldName("ObjetoCusto")->width = 160;
    // This local name hides the query helper valor for the rest of the method; a lookup added
    // below would need the qualified name.
    ui::GridColumn* valor = v->columnByFieldName("Valor");
    valor->footerKind = ui::SummaryKind::Sum;
    valor->footerFormat = "###,###,###,##0.00";
    // The number beside each field is the search kind handed to abrePesquisa: 8 for the account, 9
    // for the cost object.
    for (auto [campo, tipo] : {std::pair{"CodigoContaContabil", 8}, {"CodigoObjetoCusto", 9}}) {
        ui::GridColumn* c = v->columnByFieldName(campo);
        c->buttons = {"..."};
        c->buttonKey = ui::key::F3;
        // The names are copied by init-capture because a structured binding cannot be captured
        // directly before C++20. campo points at a string literal, so the pointer stays valid
        // after this method ends.
        c->onButtonClick = [this, campo = campo, tipo = tipo](int) {
            data::Dataset& d = *RxMDistribuicaoCusto;
            if (!d.active() || d.isEmpty()) return;
            const std::string r = abrePesquisa(tipo);
            // An empty result means nothing was chosen, and the row is then left untouched.
            if (r.empty()) return;
            editando(d);
            // Setting the field fires its change handler, which checks the code and fills the
            // description, so a searched code goes through the same test as a typed one.
            d.fieldByName(campo).setString(r);
        };
    }
    RxMemoryData->afterScroll = [this](data::Dataset&) { RxMemoryDataAfterScroll(); };
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMemoryDataAfterScroll() {
    data::Dataset& d = *RxMemoryData;
    // the older form has no cost grid: its booking apportions the orders' costs itself
    if (!politica.rateioPorItem && d.active() && !d.isEmpty() && numero(d, "AplicacaoDireta") == 1) {
        // The filter is switched on at each scroll because confereDistribuicao,
        // confereDistribuicaoPorInteiro and gravaDistribuicao leave it off.
        RxMDistribuicaoCusto->setFiltered(true);
        RxMDistribuicaoCusto->refilter();
        grpDistribuicao->setVisible(true);
    } else {
        grpDistribuicao->setVisible(false);
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::BIncluirDistribuicaoClick() {
    data::Dataset& d = *RxMDistribuicaoCusto;
    data::Dataset& item = *RxMemoryData;
    d.append();
    // The row is posted with value 0 and no account, which RxMDistribuicaoCustoBeforePost lets
    // pass because it refuses a zero value just when an account is given.
    d.fieldByName("Valor").setFloat(0);
    d.fieldByName("id_item").setInteger(int(numero(item, "id_item")));
    // The filter matches on this field; without it the new row would vanish from the grid as soon
    // as it was posted.
    d.fieldByName("ProdutoPara").setString(texto(item, "ProdutoPara"));
    d.fieldByName("CodigoAlmoxarifado").setFloat(numero(item, "CodigoAlmoxarifado"));
    d.post();
    cxGrid5DBTableView1->setFocusedColumn(cxGrid5DBTableView1->columnByFieldName("CodigoContaContabil"));
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::BExcluirDistribuicaoClick() {
    data::Dataset& d = *RxMDistribuicaoCusto;
    if (d.active() && !d.isEmpty()) d.deleteRecord();
}

// A refused code or value of a cost row: raised, or, in the V2 form, shown in its box with a
// silent stop.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::recusaDistribuicao(const std::string& texto, bool caixaDeErro) {
    // Both ways out throw, so callers may go on after the call as if the code had been accepted.
    // An unattended import gets the exception in V2 too, since no one could answer a box.
    if (politica.geracao != Geracao::V2 || ImportacaoMultiCTeOculta) throw rtl::Exception(texto);
    if (caixaDeErro) ui::messageDlg(texto, ui::MsgType::Error, ui::Buttons_OK);
    else ui::messageBox(nNF + " - " + texto, "Distribuição de Custo", ui::MsgType::Information);
    throw rtl::Abort();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMDistribuicaoCustoCodigoContaContabilChange(data::Field& f) {
    if (f.asString().empty()) return;
    // the company's own account or its head company's
    Value descricao = valor({"/*PRG# 1754*/ SELECT C.DESCRICAO FROM KALDO_FIS.CONTA_CONTABIL C",
                             " WHERE C.CONTA = :conta AND (C.CODIGO_EMPRESA = :empresa OR C.CODIGO_EMPRESA IN",
                             "   (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = "
                             ":empresa))"},
                            {{"conta", Value(f.asFloat())}, {"empresa", Value(CodigoEmpresa)}});
    // The refusal throws, so the description below is not null.
    if (descricao.isNull()) recusaDistribuicao("Conta Contábil não existe!");
    editando(*RxMDistribuicaoCusto);
    RxMDistribuicaoCusto->fieldByName("ContaContabil").setString(data::valueAsString(descricao));
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMDistribuicaoCustoCodigoObjetoCustoChange(data::Field& f) {
    if (f.asString().empty()) return;
    Value descricao = valor({"/*PRG# 1754*/ SELECT DESCRICAO FROM KALDO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = "
                             ":codigo"},
                            {{"codigo", Value(double(inteiro(f.asString())))}});
    if (descricao.isNull()) recusaDistribuicao("Objeto de Custo não existe!");
    editando(*RxMDistribuicaoCusto);
    RxMDistribuicaoCusto->fieldByName("ObjetoCusto").setString(data::valueAsString(descricao));
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMDistribuicaoCustoBeforePost() {
    data::Dataset& d = *RxMDistribuicaoCusto;
    // A row may have value 0 while it has no account. The check also runs for rows posted by
    // adicionaCusto, which switches off the two change handlers but not this one, so an automatic
    // row with an account and value 0 is refused.
    if (numero(d, "Valor") == 0 && numero(d, "CodigoContaContabil") > 0)
        recusaDistribuicao("É necessário informar o Valor! ", true);
}

// ---------------------------------------------------------------- booking

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::adicionaCusto(const Custo& c) {
    data::Dataset& d = *RxMDistribuicaoCusto;
    // rows the booking adds need no description lookup
    auto conta = d.fieldByName("CodigoContaContabil").onChange;
    auto objeto = d.fieldByName("CodigoObjetoCusto").onChange;
    // Setting the codes below would otherwise run a query each, replace the descriptions passed in
    // and refuse a code the lookup does not find.
    d.fieldByName("CodigoContaContabil").onChange = nullptr;
    d.fieldByName("CodigoObjetoCusto").onChange = nullptr;
    // The destructor puts the handlers back on each way out, also when the post throws; without it
    // the clerk's later typing would get no lookup.
    struct Volta {
        data::Dataset& d;
        std::function<void(data::Field&)> conta, objeto;
        ~Volta() {
            d.fieldByName("CodigoContaContabil").onChange = conta;
            d.fieldByName("CodigoObjetoCusto").onChange = objeto;
        }
    } volta{d, conta, objeto};
    d.append();
    d.fieldByName("id_item").setInteger(c.id_item);
    d.fieldByName("ProdutoPara").setString(c.ProdutoPara);
    d.fieldByName("CodigoAlmoxarifado").setFloat(c.CodigoAlmoxarifado);
    d.fieldByName("CodigoContaContabil").setFloat(c.CodigoContaContabil);
    d.fieldByName("ContaContabil").setString(c.ContaContabil);
    // Without a cost object both fields stay null, which the copy in confereDistribuicao and the
    // insert in gravaDistribuicao take as none.
    if (c.CodigoObjetoCusto) {
        d.fieldByName("CodigoObjetoCusto").setString(rtl::floatToStr(*c.CodigoObjetoCusto));
        d.fieldByName("ObjetoCusto").setString(c.ObjetoCusto);
    }
    d.fieldByName("Valor").setFloat(c.Valor);
    d.post();
}

// Moves the grid to its first row and leaves it there; geraDistribuicaoMultiCte relies on that
// when it reads ProdutoValor afterwards. During the booking, first means first in the index order
// gravaNota has set.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::Custo TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::custoDaPrimeiraLinha() {
    data::Dataset& grade = *RxMemoryData;
    grade.first();
    Custo c;
    c.id_item = int(numero(grade, "id_item"));
    c.ProdutoPara = texto(grade, "ProdutoPara");
    c.CodigoAlmoxarifado = numero(grade, "CodigoAlmoxarifado");
    return c;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::geraDistribuicaoMultiCte() {
    // Applies to the unattended import alone, where account and cost object come from the
    // MultiCte_ values instead of a clerk.
    if (!ImportacaoMultiCTeOculta) return;
    Custo c = custoDaPrimeiraLinha();
    c.CodigoContaContabil = MultiCte_CONTA;
    c.ContaContabil = MultiCte_DESCR_CONTA_CONTABIL_MC;
    // A code of 0 means no cost object, so the optional stays empty.
    if (MultiCte_OBJETO_CUSTO > 0) {
        c.CodigoObjetoCusto = MultiCte_OBJETO_CUSTO;
        c.ObjetoCusto = MultiCte_DESCR_OBJETO_CUSTO_MC;
    }
    c.Valor = R(numero(*RxMemoryData, "ProdutoValor"));
    adicionaCusto(c);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::geraDistribuicaoFrete(const std::vector<LinhaItem>& linhas) {
    data::Query& cat = *q_CategoriaEntrada;
    // The category's FRETE flag must be on. The net value of all lines is then spread over the
    // referenced invoice's stock accounts, or put whole on the category's freight account. The
    // rows carry the first grid line's item, material and warehouse.
    if (numero(cat, "FRETE") != 1) return;
    double soma = 0;
    for (const LinhaItem& l : linhas) soma += l.ProdutoValorLiquido;
    Custo base = custoDaPrimeiraLinha();
    if (!cat.fieldByName("OBJETO_CUSTO_FRETE").isNull()) base.CodigoObjetoCusto = numero(cat, "OBJETO_CUSTO_FRETE");

    if (numero(cat, "OBTER_CONTA_DOC_REFERENCIADO") == 1) {
        data::Dataset& r = *RxMemoryDocRelacionados;
        // The prefix test accepts a tipo_doc that begins with "E". With no referenced document or
        // another kind, no freight row is added.
        if (!r.active() || r.isEmpty() || texto(r, "tipo_doc").rfind("E", 0) != 0) return;
        // the referenced purchase invoice's items by their stock accounts, in their shares
        auto q = abre({"/*PRG# 1754*/ SELECT CC.CONTA, I.VALOR_TOTAL / T.TOTAL * 100 PERC",
                       "  FROM KALDO_MAT.ITEM_ENTRADA I",
                       "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
                       "  JOIN KALDO_MAT.GRUPO_CONTA_CONTABIL G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA",
                       "   AND G.CODIGO_GRUPO = M.CODIGO_GRUPO AND G.CODIGO_EMPRESA = :empresa",
                       "  JOIN KALDO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = G.CONTA_ESTOQUE",
                       "  JOIN (SELECT SUM(VALOR_TOTAL) TOTAL FROM KALDO_MAT.ITEM_ENTRADA",
                       "         WHERE SEQUENCIAL_NOTA_ENTRADA = :nota) T ON 1 = 1",
                       " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota AND T.TOTAL <> 0",
                       " ORDER BY I.SEQUENCIAL_ITEM_ENTRADA"},
                      {{"empresa", Value(CodigoEmpresa)}, {"nota", Value(numero(r, "sequencial_nota"))}});
        // PERC is each referenced item's share of its invoice. With a freight sum of 200 and
        // referenced items of 300 and 100, the shares are 75 and 25, giving cost rows of 150 and
        // 50. Two items on the same account give two rows.
        for (q->first(); !q->eof(); q->next()) {
            Custo c = base;
            c.CodigoContaContabil = numero(*q, "CONTA");
            c.Valor = R(soma * numero(*q, "PERC") / 100);
            adicionaCusto(c);
        }
        return;
    }
    // Without the referenced document's accounts a single row takes the whole sum.
    Custo c = base;
    c.CodigoContaContabil = numero(cat, "EMPENHO_FRETE");
    c.Valor = R(soma);
    adicionaCusto(c);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::confereDistribuicao(const std::vector<LinhaItem>& linhas) {
    data::MemTable& custo = *RxMDistribuicaoCusto;
    data::MemTable& aux = *RxMDistribuicaoCustoAux;
    custo.checkBrowseMode();
    // With the filter on, the rows of the current item's material alone would be copied and the
    // other materials would seem undistributed.
    custo.setFiltered(false);
    aux.close();
    aux.open();
    for (custo.first(); !custo.eof(); custo.next()) {
        aux.append();
        // The descriptions are left out because the check needs codes and values alone.
        for (const char* n : {"id_item", "ProdutoPara", "CodigoAlmoxarifado", "CodigoContaContabil", "Valor"})
            aux.fieldByName(n).setValue(custo.fieldByName(n).value());
        if (!custo.fieldByName("CodigoObjetoCusto").isNull())
            aux.fieldByName("CodigoObjetoCusto").setString(texto(custo, "CodigoObjetoCusto"));
        aux.post();
    }
    // For each direct-application material, the net values plus ICMS-ST of its lines must equal
    // the sum of its cost rows: lines of 100 and 50 with 6 of ST need 156 distributed.
    for (const std::string& m : MateriaisDiretos(linhas)) {
        double soma = 0, distribuido = 0;
        for (const LinhaItem& l : linhas)
            if (l.ProdutoPara == m) soma += l.ProdutoValorLiquido + l.ValorIcmsST;
        for (aux.first(); !aux.eof(); aux.next())
            if (inteiro(texto(aux, "ProdutoPara")) == inteiro(m)) distribuido += numero(aux, "Valor");
        // Comparing the printed texts, not the doubles, keeps binary noise from refusing an equal
        // sum, while a difference of one cent is still refused.
        if (rtl::floatToStr(soma) != rtl::floatToStr(distribuido))
            throw rtl::Exception(nNF + " - Valor da Distribuição Financeira " + rtl::floatToStr(distribuido) +
                                 " não confere com os itens da nota. Item:" + m + " = " + rtl::floatToStr(soma));
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaDistribuicao(double sequencial, double ultimoAlmoxarifado) {
    data::MemTable& d = *RxMDistribuicaoCusto;
    // The filter must be off, or the rows of one material alone would be written.
    d.setFiltered(false);
    for (d.first(); !d.eof(); d.next()) {
        const double almox = numero(d, "CodigoAlmoxarifado");
        // CODIGO_EMPENHO takes the row's account code. A warehouse of 0 is replaced by the one
        // passed in, and an empty cost object goes in as NULL, not as 0.
        executa({"/*PRG# 1754*/ INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
                 "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,",
                 "   CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR)",
                 " VALUES (:id, :nota, :material, :almox, :objeto, :empenho, :valor)"},
                {{"id", Value(double(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_OBJETO_CUSTO_ITEM_ENTRADA")))},
                 {"nota", Value(sequencial)},
                 {"material", Value(double(inteiro(texto(d, "ProdutoPara"))))},
                 {"almox", Value(almox != 0 ? almox : ultimoAlmoxarifado)},
                 {"objeto", texto(d, "CodigoObjetoCusto").empty()
                                ? Value()
                                : Value(double(inteiro(texto(d, "CodigoObjetoCusto"))))},
                 {"empenho", Value(numero(d, "CodigoContaContabil"))},
                 {"valor", Value(numero(d, "Valor"))}});
    }
}

// The older forms' check: each direct-application material's items against its cost rows,
// both in whole numbers, ICMS-ST left out; the first material that differs.
std::optional<std::string>
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::confereDistribuicaoPorInteiro(const std::vector<LinhaItem>& linhas) {
    data::MemTable& custo = *RxMDistribuicaoCusto;
    custo.checkBrowseMode();
    custo.setFiltered(false);
    for (const std::string& m : MateriaisDiretos(linhas)) {
        double soma = 0, distribuido = 0;
        for (const LinhaItem& l : linhas)
            if (l.ProdutoPara == m) soma += l.ProdutoValorLiquido;
        for (custo.first(); !custo.eof(); custo.next())
            if (inteiro(texto(custo, "ProdutoPara")) == inteiro(m)) distribuido += numero(custo, "Valor");
        // Each sum is rounded before the comparison, so the cents matter near a half: 100.10 and
        // 100.40 agree at 100, while 100.40 and 100.60 become 100 and 101 and differ.
        if (rtl::roundTo(soma, 0) != rtl::roundTo(distribuido, 0)) return m;
    }
    // Also the result when no line is of direct application. gravaNota turns a returned material
    // into its warning.
    return std::nullopt;
}
