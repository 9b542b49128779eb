// Purchase orders and the expense contract of the V3 import form: the panels, their
// lookups, what the orders give the item rows (warehouse, direct application, cost rows)
// and the orders' part of the booking.
#include <algorithm>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/Importacao.h"
#include "purchases/U_Nota_Entrada_Detalhe_Ordem_Novo.h"
#include "supplierimport/CamposForm.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;
using namespace supplierimport;

namespace {

// The key list that holds the listed orders while a statement reads them.
constexpr int kChaveOrdens = 97;

// An order is identified as one text, year, slash and number, such as "2020/15". The memo lines
// and the CLAUSULA_IN rows use the same form, so a single string comparison matches both key
// columns. The constant works only in a statement that gives ORDEM_COMPRA the alias O.
const char* const kOrdem = "(O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA)";
// The same text built from the order's items, so the statement must give ITEM_COMPRA the alias I.
const char* const kItemOrdem = "(I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA)";


// Blanks are trimmed first, so codes from a dataset and numbers typed in an edit convert alike.
double numeroDe(const std::string& s) { return Rotinas::TextoParaValor(rtl::trim(s), 0); }

} // namespace

// Builds both ways of choosing orders, the grid with its memory table and the plain memo, and then
// shows one of them. In either case the memo is what the rest of the code reads, through
// ordensListadas; the grid reaches that code only by being copied into the memo.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::criaOrdensCompra() {
    using data::FieldType;
    RxMemoryOrdemCompra = create<data::MemTable>("RxMemoryOrdemCompra");
    RxMemoryOrdemCompra->addField("NUMERO_ORDEM_COMPRA", FieldType::String, 15);
    RxMemoryOrdemCompra->addField("ANO_ORDEM_COMPRA", FieldType::Float);
    RxMemoryOrdemCompra->addField("CODIGO_EMPENHO", FieldType::Float);
    RxMemoryOrdemCompra->addField("PRAZO_PAGAMENTO", FieldType::String, 40);
    RxMemoryOrdemCompra->open();
    // the V3 form's memo mirrors its list; the older forms' memo is the user's
    if (politica.vinculosCategoria) {
        // Each posted or deleted row rebuilds the memo at once. b_add_ordemClick depends on it: it
        // posts the new order and then reapplies the item rows, which find the order only through
        // the memo.
        RxMemoryOrdemCompra->afterPost = [this](data::Dataset&) { atualizaMemoOrdemCompra(); };
        RxMemoryOrdemCompra->afterDelete = [this](data::Dataset&) { atualizaMemoOrdemCompra(); };
    }
    DS_RxMemoryOrdemCompra = create<data::DataSource>("DS_RxMemoryOrdemCompra", RxMemoryOrdemCompra);
    PainelLista p = criaPainelLista("gbOrdemCompra", pnlVinculos, "Ordem Compra", "b_add_ordem", "b_exclui_ordem",
                                    "cxGridOrdemCompra", DS_RxMemoryOrdemCompra);
    gbOrdemCompra = p.grupo;
    b_add_ordem = p.inclui;
    b_add_ordem->setHint("Adiciona registro ");
    b_add_ordem->onClick = [this] { b_add_ordemClick(); };
    b_exclui_ordem = p.exclui;
    b_exclui_ordem->setHint("Exclui registro ");
    b_exclui_ordem->onClick = [this] { b_exclui_ordemClick(); };
    cxGridOrdemCompra = p.grade;
    cxGridOrdemCompra->view()->readOnly = true;
    // The first entry must keep its explicit std::pair: the loop's element type is deduced from
    // it, and the bare braces after it are converted to that type.
    for (auto [c, t] : {std::pair{"ANO_ORDEM_COMPRA", "Ano"}, {"NUMERO_ORDEM_COMPRA", "Número"},
                        {"CODIGO_EMPENHO", "Conta Contábil"}, {"PRAZO_PAGAMENTO", "Prazo Pagamento"}})
        cxGridOrdemCompra->addColumn(c, t);
    Memo_OrdemCompra = create<ui::Memo>("Memo_OrdemCompra", gbOrdemCompra);
    B_OrdemCompra = create<ui::Button>("B_OrdemCompra", gbOrdemCompra, "...");
    B_OrdemCompra->onClick = [this] { B_OrdemCompraClick(); };
    B_LimpaOC = create<ui::Button>("B_LimpaOC", gbOrdemCompra, "X");
    B_LimpaOC->setHint("Limpar");
    B_LimpaOC->onClick = [this] { B_LimpaOCClick(); };
    // the V3 form lists the orders in its grid; the older forms show the memo itself
    const bool lista = politica.vinculosCategoria;
    // The two groups of controls are complementary: exactly one is visible, depending on the same
    // policy flag that connects the table to the memo. Changing one of these conditions alone
    // would show a grid that never reaches the memo.
    for (ui::Control* c : std::initializer_list<ui::Control*>{b_add_ordem, b_exclui_ordem, cxGridOrdemCompra})
        c->setVisible(lista);
    for (ui::Control* c : std::initializer_list<ui::Control*>{Memo_OrdemCompra, B_OrdemCompra, B_LimpaOC})
        c->setVisible(!lista);
    // Nobody types into the memo, so its lines come from the lookup or from the memory table and
    // keep the "year/number" form that the SQL comparisons expect.
    Memo_OrdemCompra->setReadOnly(true);

    qryItensCompra = create<data::Query>("qryItensCompra");
    // The orders are read from key 0 of CLAUSULA_IN, which atualizaItensOrdemCompra must fill
    // before the query is opened. The sort is by order text and then by material; as text,
    // "2020/10" comes before "2020/9".
    qryItensCompra->sql = {
        "/*PRG# 1754*/ SELECT I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA ORDEM_COMPRA, I.CODIGO_MATERIAL,",
        "       M.DESCRICAO DESCRICAO_MATERIAL, I.QUANTIDADE, M.CODIGO_UNIDADE_MEDIDA, I.VALOR_UNITARIO, I.VALOR_TOTAL",
        "  FROM KALDO_MAT.ITEM_COMPRA I",
        "  JOIN KALDO_MAT.V_MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
        " WHERE (I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA) IN",
        "       (SELECT C.CARACTER FROM KALDO.CLAUSULA_IN C WHERE C.CHAVE = 0)",
        " ORDER BY 1, 2"};
    // The formats are set after each opening, when the result's fields are there to be looked up
    // by name.
    qryItensCompra->afterOpen = [](data::Dataset& d) {
        d.fieldByName("QUANTIDADE").setDisplayFormat(",0.00");
        for (const char* c : {"VALOR_UNITARIO", "VALOR_TOTAL"}) d.fieldByName(c).setDisplayFormat("###,###,##0.00");
    };
    DS_qryItensCompra = create<data::DataSource>("DS_qryItensCompra", qryItensCompra);
    grpItensCompra = create<ui::GroupBox>("grpItensCompra", this, "Itens Compra");
    grpItensCompra->setAlign(ui::Align::Bottom);
    grpItensCompra->setVisible(politica.itensCompra);
    ui::Grid* itens = create<ui::Grid>("cxGridItensCompra", grpItensCompra);
    itens->setAlign(ui::Align::Client);
    itens->setDataSource(DS_qryItensCompra);
    itens->view()->readOnly = true;
    for (auto [c, t] : {std::pair{"ORDEM_COMPRA", "Ordem Compra"}, {"CODIGO_MATERIAL", "Código Material"},
                        {"DESCRICAO_MATERIAL", "Descrição"}, {"QUANTIDADE", "Qtde Compra"},
                        {"CODIGO_UNIDADE_MEDIDA", "Unidade"}, {"VALOR_UNITARIO", "Valor Unitário"},
                        {"VALOR_TOTAL", "Valor Total"}})
        itens->addColumn(c, t);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::atualizaItensOrdemCompra() {
    // Key 0 is emptied before it is filled, otherwise orders from the previous call would stay in
    // the list. With no order in the memo the key remains empty, the IN condition matches nothing
    // and the grid shows no items.
    U_KALDO::LimpaClausulaIn(0);
    for (const std::string& o : ordensListadas()) U_KALDO::InsereClausulaIn(0, Value(o));
    // The query has to be closed and opened again, because new rows in CLAUSULA_IN do not change a
    // result that has already been read.
    qryItensCompra->close();
    qryItensCompra->open();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::B_OrdemCompraClick() {
    const Value escolhida = pesquisaOrdemCompra(CodigoEmpresa);
    // A null result means that no order was chosen; the memo and the item rows then stay as they
    // were.
    if (escolhida.isNull()) return;
    Memo_OrdemCompra->addLine(rtl::trim(data::valueAsString(escolhida)));
    // Without the items panel, a new order can change the warehouse and application of every
    // mapped row, so all of them are applied again. With the panel, the code below applies the
    // current row and refreshes the panel.
    if (!politica.itensCompra) {
        AtualizaProdutosItens();
        return;
    }
    // the V1 form: the current row's material again, then the orders' items
    if (RxMemoryData->active() && !RxMemoryData->isEmpty()) aplicaMaterial();
    atualizaItensOrdemCompra();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::B_LimpaOCClick() {
    Memo_OrdemCompra->clear();
    // The panel's query still holds the items of the orders just removed, so it is run again
    // against the now empty list.
    if (politica.itensCompra) atualizaItensOrdemCompra();
}

// ---------------------------------------------------------------- the list and its memo

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::atualizaMemoOrdemCompra() {
    // Walking the table moves its cursor, and this runs from the table's own afterPost and
    // afterDelete. The position is therefore marked first and restored afterwards, so the grid's
    // selection does not jump to the end.
    data::Dataset& d = *RxMemoryOrdemCompra;
    std::vector<std::string> linhas;
    const auto marca = d.bookmark();
    // Joins the two columns into the text that kOrdem builds in SQL: year 2020 and number "15"
    // become "2020/15". A different separator or a formatted year here would stop the orders from
    // matching.
    for (d.first(); !d.eof(); d.next())
        linhas.push_back(rtl::floatToStr(numero(d, "ANO_ORDEM_COMPRA")) + "/" + texto(d, "NUMERO_ORDEM_COMPRA"));
    // The mark is checked before use, since the table may have changed around the marked row, for
    // example after a delete.
    if (d.bookmarkValid(marca)) d.gotoBookmark(marca);
    // The lines are collected first and replace the memo's content in one step, so an emptied
    // table also empties the memo.
    Memo_OrdemCompra->setLines(std::move(linhas));
}

std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::listaOrdens() {
    // The call has a side effect: it rewrites key 97 with the current orders and returns only the
    // subselect that reads them. The returned text holds no orders itself, so the statement using
    // it must run before the key is filled with something else. Keeping the orders in a table also
    // avoids building a literal IN list whose length grows with the memo.
    U_KALDO::LimpaClausulaIn(kChaveOrdens);
    for (const std::string& o : ordensListadas()) U_KALDO::InsereClausulaIn(kChaveOrdens, Value(o));
    return "(SELECT CL.CARACTER FROM KALDO.CLAUSULA_IN CL WHERE CL.CHAVE = " + std::to_string(kChaveOrdens) + ")";
}

std::vector<std::string> TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ordensListadas() const {
    // This is the one reader of the memo for matching and booking. It skips blank lines and trims
    // the others, so a result without entries means that no order is chosen. Order and repetitions
    // are kept as they stand in the memo.
    std::vector<std::string> r;
    for (const std::string& l : Memo_OrdemCompra->lines())
        if (!rtl::trim(l).empty()) r.push_back(rtl::trim(l));
    return r;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::verificaOrdemCompraDireta() {
    // The flag is reset first, so that an empty memo does not keep the answer of orders chosen
    // earlier. origemMaterial and rateioOrdens read the flag without refreshing it, so this method
    // has to run after the memo changes and before they do.
    ordemCompraDireta = 0;
    const std::vector<std::string> ordens = ordensListadas();
    if (ordens.empty()) return;
    const Value direta = valor({"/*PRG# 1754*/ SELECT NVL(O.DIRETA, 0) FROM KALDO_MAT.ORDEM_COMPRA O",
                                std::string(" WHERE ") + kOrdem + " IN " + listaOrdens()});
    // Only the value 1 counts as direct. A null result, which no matching order would give, leaves
    // the flag at 0.
    ordemCompraDireta = !direta.isNull() && data::valueAsInteger(direta) == 1 ? 1 : 0;
}

bool TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::categoriaExigeOrdemCompra(double categoria) {
    const Value v = valor({"/*PRG# 1754*/ SELECT NVL(OBRIGATORIO_ORDEM_COMPRA, 0) FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA",
                           " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :categoria"},
                          {{"categoria", Value(categoria)}});
    // Only a stored 1 makes the order obligatory. A NULL column is read as 0 by the statement, and
    // a null result also answers false.
    return !v.isNull() && data::valueAsInteger(v) == 1;
}

// ---------------------------------------------------------------- lookup and buttons

Value TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::pesquisaOrdemCompra(double empresa) {
    // The factor converts an order's amount by its index on the entry date. A missing or zero
    // index value becomes 1, so the amount is shown unconverted instead of as zero: 100.00 with an
    // index of 5.2 gives 520.00, with an index of 0 it stays 100.00.
    const std::string fator = "DECODE(NVL(KALDO_FIN.VALOR_INDICE(D.CODIGO_INDICE, :data_emissao), 0), 0, 1, "
                              "KALDO_FIN.VALOR_INDICE(D.CODIGO_INDICE, :data_emissao))";
    TF_PesquisaGlobal pesquisa(this);
    // Only approved items with a quantity still to receive are joined, so an order whose items are
    // all received disappears from the list. The pending value is summed over those items: 10
    // ordered, 4 received at 5.00 gives 30.00 before the factor. The process is tested for NULL
    // because Oracle would otherwise join two empty parts into a lone "/". The SUBSTR to 12
    // characters has room for a four-digit year, the slash and seven digits.
    pesquisa.Query->sql = {
        "/*PRG# 1754*/ SELECT SUBSTR(O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA, 1, 12) \"Ordem Compra\",",
        "       O.NUMERO_ORDEM \"Documento\", O.DATA_EMISSAO \"Data\",",
        "       SUBSTR(CASE WHEN P.NUMERO_PROCESSO IS NULL THEN NULL ELSE P.ANO_PROCESSO || '/' || P.NUMERO_PROCESSO END, "
        "1, 12) \"Processo Compra\",",
        "       O.PREVISAO_ENTREGA \"Previsão Entrega\", TRUNC(SYSDATE) - O.PREVISAO_ENTREGA \"Atraso\",",
        "       TO_CHAR(O.VALOR_TOTAL * " + fator + ", '999G999G999G999D99') \"Valor\",",
        "       TO_CHAR(SUM((I.QUANTIDADE - NVL(I.QUANTIDADE_RECEBIDA, 0)) * I.VALOR_UNITARIO) * " + fator +
            ", '999G999G999G999D99') \"Vr.Pendente\",",
        "       D.DESCRICAO \"Índice\", TO_CHAR(O.VALOR_TOTAL, '999G999G999G999D99') \"Valor Índice\"",
        "  FROM KALDO_MAT.ORDEM_COMPRA O",
        "  JOIN KALDO_MAT.ITEM_COMPRA I ON I.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA",
        "   AND I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA",
        "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
        "  JOIN KALDO_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO",
        "  LEFT JOIN KALDO_MAT.PROCESSO_COMPRA P ON P.ANO_PROCESSO = O.ANO_PROCESSO AND P.NUMERO_PROCESSO = O.NUMERO_PROCESSO",
        "  JOIN KALDO_FIN.INDICE D ON D.CODIGO_INDICE = O.CODIGO_INDICE",
        "/* Filter */",
        " WHERE NVL(I.QUANTIDADE_RECEBIDA, 0) < I.QUANTIDADE AND O.ENVIADA = 1 AND I.APROVADO = 1",
        "   AND O.DATA_BAIXA IS NULL AND O.APROVADO = 'S' AND O.CODIGO_EMPRESA = :codigo_empresa",
        purchases::kGrupoFornecedor,
        " GROUP BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.NUMERO_ORDEM, O.DATA_EMISSAO, P.ANO_PROCESSO,",
        "          P.NUMERO_PROCESSO, O.PREVISAO_ENTREGA, O.VALOR_TOTAL, D.CODIGO_INDICE, D.DESCRICAO"};
    // The statement text above does not name this parameter; it belongs to the condition added
    // through purchases::kGrupoFornecedor, so the two have to stay together.
    pesquisa.Query->paramByName("fornecedor").setValue(Value(CNPJEmitente));
    pesquisa.Query->paramByName("data_emissao").setValue(edt_Data->date() ? Value(*edt_Data->date()) : Value());
    pesquisa.Query->paramByName("codigo_empresa").setValue(Value(empresa));
    pesquisa.setWidth(750);
    // the order as year "/" number: the memo, the matching and the booking compare it so
    pesquisa.ResultField = 1;
    pesquisa.WordSearch = false;
    return pesquisa.Open();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::b_add_ordemClick() {
    const Value escolhida = pesquisaOrdemCompra(CodigoEmpresa);
    if (escolhida.isNull()) return;
    // The lookup returns only the order's text, so the account and the payment terms for the grid
    // are read here. The text is compared with kOrdem, which has the same form as the lookup's
    // first column.
    auto o = abre({"/*PRG# 1754*/ SELECT O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.CODIGO_EMPENHO,",
                   "       " + purchases::prazoPagamentoSql("O") + " PRAZO_PAGAMENTO",
                   "  FROM KALDO_MAT.ORDEM_COMPRA O",
                   std::string(" WHERE ") + kOrdem + " = :ordem"},
                  {{"ordem", Value(rtl::trim(data::valueAsString(escolhida)))}});
    if (!o->isEmpty()) {
        data::Dataset& d = *RxMemoryOrdemCompra;
        d.append();
        for (const char* c : {"ANO_ORDEM_COMPRA", "CODIGO_EMPENHO", "PRAZO_PAGAMENTO"})
            d.fieldByName(c).setValue(o->fieldByName(c).value());
        // The number is written as text because the memory table declares this column as a String,
        // unlike the year and the account, which are Float and are copied as values.
        d.fieldByName("NUMERO_ORDEM_COMPRA").setString(texto(*o, "NUMERO_ORDEM_COMPRA"));
        d.post();
    }
    // This must come after the post: afterPost has by then rebuilt the memo, so the rows are
    // matched with the new order included.
    AtualizaProdutosItens();
}

// No call to rebuild the memo is needed here, because deleting a row fires the table's
// afterDelete.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::b_exclui_ordemClick() { excluiConfirmado(*RxMemoryOrdemCompra); }

// ---------------------------------------------------------------- the memo after the mapping

std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::retornaNumeroOrdem(const std::string& ordem) {
    // The text is cut at fixed positions, four characters of year, one separator, then the number:
    // "2020/15" gives 2020 and 15. Both parts are converted to numbers because they are bound
    // against the key columns separately.
    const std::string ano = ordem.substr(0, std::min<size_t>(4, ordem.size()));
    // The length is tested first, since substr throws when its start lies beyond the end of the
    // string. A text of five characters or fewer gives an empty number.
    const std::string numeroOrdem = ordem.size() > 5 ? ordem.substr(5) : std::string();
    const Value n = valor({"/*PRG# 1754*/ SELECT NUMERO_ORDEM FROM KALDO_MAT.ORDEM_COMPRA",
                           " WHERE ANO_ORDEM_COMPRA = :ano AND NUMERO_ORDEM_COMPRA = :numero"},
                          {{"ano", Value(numeroDe(ano))}, {"numero", Value(numeroDe(numeroOrdem))}});
    // An empty string tells the caller that the order has no document number to use.
    return n.isNull() ? std::string() : data::valueAsString(n);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::consolidaOrdensCompra() {
    data::Dataset& d = *RxMemoryOrdemCompra;
    if (d.isEmpty()) return;
    d.first();
    U_KALDO::LimpaClausulaIn(99);
    U_KALDO::LimpaClausulaIn(98);
    // The memo's lines have to be stored under key 98 before the memo is cleared below, because
    // the new content is read back from keys 98 and 99.
    for (const std::string& l : Memo_OrdemCompra->lines())
        if (!rtl::trim(l).empty()) U_KALDO::InsereClausulaIn(98, Value(l));
    Memo_OrdemCompra->clear();
    for (; !d.eof(); d.next()) {
        const std::string n = retornaNumeroOrdem(texto(d, "NUMERO_ORDEM_COMPRA"));
        if (!n.empty()) U_KALDO::InsereClausulaIn(99, Value(n));
    }
    // Grouping by the text merges the two keys, so a value present in both appears once in the
    // result.
    auto q = abre({"/*PRG# 1754*/ SELECT CARACTER ORDEM_COMPRA FROM KALDO.CLAUSULA_IN WHERE CHAVE IN (98, 99)",
                   " GROUP BY CARACTER"});
    std::vector<std::string> linhas;
    for (q->first(); !q->eof(); q->next()) linhas.push_back(texto(*q, "ORDEM_COMPRA"));
    Memo_OrdemCompra->setLines(std::move(linhas));
    AtualizaProdutosItens();
}

// ---------------------------------------------------------------- what the orders give the rows

TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::OrigemMaterial
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::origemMaterial(double material, bool reaplicando) {
    OrigemMaterial r;
    // The result depends on three cases, tried in this sequence: direct orders, other orders, no
    // order at all. The caller must have run verificaOrdemCompraDireta for the same memo, since
    // ordemCompraDireta selects between the first two.
    const std::vector<std::string> ordens = ordensListadas();
    // For a direct order, the item's type decides: 'A' gives 1, 'E' gives 0, and otherwise the
    // material's own flag applies. On a first application the material's warehouse must belong to
    // the company; when re-applying, the order itself must. If several items carry the material,
    // the one with the lowest ID_ITEM_COMPRA is used, as only the first row is read.
    if (!ordens.empty() && ordemCompraDireta == 1) {
        // the order items' kind of application; no row: neither warehouse nor application
        auto q = abre({"/*PRG# 1754*/ SELECT CASE I.TIPO_APLICACAO WHEN 'A' THEN 1 WHEN 'E' THEN 0",
                       "       ELSE NVL(M.APLICACAO_DIRETA, 0) END APLICACAO_DIRETA, M.CODIGO_ALMOXARIFADO,",
                       "       A.CODIGO_EMPRESA",
                       "  FROM KALDO_MAT.MATERIAL M",
                       "  JOIN KALDO_MAT.ITEM_COMPRA I ON I.CODIGO_MATERIAL = M.CODIGO_MATERIAL",
                       "  JOIN KALDO_MAT.ORDEM_COMPRA O ON O.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA",
                       "   AND O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA",
                       "  LEFT JOIN KALDO_MAT.ALMOXARIFADO A ON A.ID_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO",
                       " WHERE M.CODIGO_MATERIAL = :material AND " + std::string(kItemOrdem) + " IN " +
                           listaOrdens(),
                       "   AND ((:reaplicando = 0 AND A.CODIGO_EMPRESA = :empresa)",
                       "        OR (:reaplicando = 1 AND O.CODIGO_EMPRESA = :empresa))",
                       " ORDER BY I.ID_ITEM_COMPRA"},
                      {{"material", Value(material)}, {"empresa", Value(CodigoEmpresa)},
                       {"reaplicando", Value(reaplicando ? 1 : 0)}});
        if (q->isEmpty()) {
            // The warehouse is set to an explicit 0 here, so this outcome differs from a warehouse
            // that was merely left unset.
            r.almoxarifado = Value(0.0);
            return r;
        }
        r.aplicacaoDireta = int(numero(*q, "APLICACAO_DIRETA"));
        // re-applying writes the warehouse only when it is the company's
        if (!reaplicando || numero(*q, "CODIGO_EMPRESA") == CodigoEmpresa)
            r.almoxarifado = q->fieldByName("CODIGO_ALMOXARIFADO").value();
        else
            r.escreveAlmoxarifado = false;
        return r;
    }
    // The two halves of the union are ranked by ORIGEM: order items are 0 and the material itself
    // is 1. The first row therefore comes from the oldest item id if there is one, and from the
    // material only when no order contains it. An item without a purchase request still wins, with
    // application 0 and the material's warehouse. A request of TIPO 2 gives application 1, and its
    // own warehouse precedes the material's.
    if (!ordens.empty()) {
        // the purchase requests behind the orders' items, else the material's own
        auto q = abre({"/*PRG# 1754*/ SELECT X.APLICACAO_DIRETA, X.CODIGO_ALMOXARIFADO FROM (",
                       "SELECT 0 ORIGEM, CASE WHEN S.TIPO = 2 THEN 1 ELSE 0 END APLICACAO_DIRETA,",
                       "       NVL(S.CODIGO_ALMOXARIFADO, M.CODIGO_ALMOXARIFADO) CODIGO_ALMOXARIFADO, I.ID_ITEM_COMPRA",
                       "  FROM KALDO_MAT.ITEM_COMPRA I",
                       "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
                       "  LEFT JOIN KALDO_MAT.SOLICITACAO_COMPRA S ON S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA",
                       " WHERE I.CODIGO_MATERIAL = :material AND " + std::string(kItemOrdem) + " IN " +
                           listaOrdens(),
                       "UNION ALL",
                       "SELECT 1, NVL(M.APLICACAO_DIRETA, 0), M.CODIGO_ALMOXARIFADO, 0 FROM KALDO_MAT.MATERIAL M",
                       " WHERE M.CODIGO_MATERIAL = :material) X",
                       " ORDER BY X.ORIGEM, X.ID_ITEM_COMPRA"},
                      {{"material", Value(material)}});
        if (!q->isEmpty()) {
            r.aplicacaoDireta = int(numero(*q, "APLICACAO_DIRETA"));
            r.almoxarifado = q->fieldByName("CODIGO_ALMOXARIFADO").value();
        }
        return r;
    }
    // no order: the material's own, its warehouse when it is the company's, else the
    // company's lowest warehouse that stocks it
    auto q = abre({"/*PRG# 1754*/ SELECT NVL(M.APLICACAO_DIRETA, 0) APLICACAO_DIRETA,",
                   "       CASE WHEN EXISTS (SELECT 1 FROM KALDO_MAT.ALMOXARIFADO A",
                   "                          WHERE A.ID_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO AND A.CODIGO_EMPRESA = "
                   ":empresa)",
                   "            THEN M.CODIGO_ALMOXARIFADO",
                   "            ELSE NVL((SELECT MIN(E.CODIGO_ALMOXARIFADO) FROM KALDO_MAT.ESTOQUE E",
                   "                       JOIN KALDO_MAT.ALMOXARIFADO A ON A.ID_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO",
                   "                      WHERE E.CODIGO_MATERIAL = M.CODIGO_MATERIAL",
                   "                        AND NVL(A.CODIGO_EMPRESA, :empresa) = :empresa),",
                   "                     NVL(M.CODIGO_ALMOXARIFADO, (SELECT MIN(E.CODIGO_ALMOXARIFADO) FROM "
                   "KALDO_MAT.ESTOQUE E",
                   "                                                  WHERE E.CODIGO_MATERIAL = M.CODIGO_MATERIAL)))",
                   "       END CODIGO_ALMOXARIFADO",
                   "  FROM KALDO_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = :material"},
                  {{"material", Value(material)}, {"empresa", Value(CodigoEmpresa)}});
    // When neither the material's warehouse nor a stocked one fits the company, the statement
    // falls back to the material's own warehouse, even of another company, and last to the lowest
    // one that stocks the material. A stocked warehouse without a company counts as belonging to
    // the current one. The result can still be null if the material has no warehouse and no stock
    // row.
    if (!q->isEmpty()) {
        r.aplicacaoDireta = int(numero(*q, "APLICACAO_DIRETA"));
        r.almoxarifado = q->fieldByName("CODIGO_ALMOXARIFADO").value();
    }
    return r;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::AtualizaProdutosItens() {
    data::Dataset& d = *RxMemoryData;
    if (politica.geracao == Geracao::V1) return;   // it applies the typed row alone
    if (!d.active() || d.isEmpty() || texto(d, "ProdutoPara").empty()) return;
    // An edit still open on the current row is settled before the loop starts moving through the
    // dataset.
    d.checkBrowseMode();
    // The loop ends behind the last row, so the user's position is marked here and restored at the
    // end.
    const auto marca = d.bookmark();
    for (d.first(); !d.eof(); d.next()) {
        if (texto(d, "ProdutoPara").empty()) continue;
        const double material = numeroDe(texto(d, "ProdutoPara"));
        std::string filtroBO;
        double boletim = 0;
        // The number stays 0 unless an occurrence report is required and one is loaded. The
        // statement below treats 0 as no restriction; a positive number limits the materials to
        // the products listed in that report.
        if (solicita_boletim_ocorrencia == 1 && RxMemoryBO->active() && !RxMemoryBO->isEmpty())
            boletim = numero(*RxMemoryBO, "ID_BOLETIM_OCORRENCIA_DEV");
        // A material is found only with SITUACAO 'D'. The second unit is the invoice's unit if the
        // material has a conversion for it, otherwise the material's main unit: for a material
        // kept in UN and an invoice in CX, the result is CX with a conversion row for CX and UN
        // without one.
        auto m = abre({"/*PRG# 1754*/ SELECT M.DESCRICAO NOME, M.CODIGO_UNIDADE_MEDIDA UNIDADE_MEDIDA_PRINCIPAL,",
                       "       NVL((SELECT MAX(C.UNIDADE_MEDIDA_CONVERSAO) FROM KALDO_MAT.CONVERSAO_UNIDADE C",
                       "             JOIN KALDO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = C.UNIDADE_MEDIDA_CONVERSAO",
                       "            WHERE C.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND C.UNIDADE_MEDIDA_CONVERSAO = :unidade),",
                       "           M.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA",
                       "  FROM KALDO_MAT.MATERIAL M",
                       " WHERE M.CODIGO_MATERIAL = :material AND M.SITUACAO = 'D'",
                       "   AND (:boletim <= 0 OR M.CODIGO_MATERIAL IN (SELECT P.CODIGO_MATERIAL",
                       "        FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM B",
                       "        JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = B.SEQUENCIAL_PRODUTO",
                       "       WHERE B.ID_BOLETIM_OCORRENCIA = :boletim))"},
                      {{"material", Value(material)},
                       {"unidade", Value(texto(d, "UnidadeMedida"))},
                       {"boletim", Value(boletim)}});
        // An unusable material has two outcomes. An unattended V3 import throws, which ends the
        // pass at this row with the earlier rows already posted. Otherwise the user is told, the
        // mapping of this row is emptied so that it counts as unmapped, and the loop continues.
        if (m->isEmpty()) {
            // the V2 form tells it in its box also unattended
            if (ImportacaoMultiCTeOculta && politica.geracao == Geracao::V3)
                throw rtl::Exception("Material não existe ou está bloqueado!");
            ui::messageBox(politica.texto(nNF, "Material não existe ou está bloqueado!"), "Material",
                           ui::MsgType::Information);
            d.edit();
            d.fieldByName("ProdutoPara").clear();
            d.fieldByName("DescricaoProdutoPara").clear();
            d.post();
            continue;
        }
        {
            // The flag is true only while this block changes the row. Resetting it in a destructor
            // also clears it when a query or a post throws; the assignment inside the braces sets
            // it and gives the guard its reference in one step.
            struct Guarda {
                bool& b;
                ~Guarda() { b = false; }
            } guarda{aplicandoMaterial_ = true};
            d.edit();
            d.fieldByName("DescricaoProdutoPara").setString(texto(*m, "NOME"));
            d.fieldByName("UnidadeEstoque").setString(texto(*m, "UNIDADE_MEDIDA_PRINCIPAL"));
            d.fieldByName("UnidadeMaterial").setString(texto(*m, "CODIGO_UNIDADE_MEDIDA"));
            atualizaFatorConversao(texto(*m, "CODIGO_UNIDADE_MEDIDA"));
            // Run for each row, directly before origemMaterial, so that its choice between direct
            // and other orders reflects the current memo.
            verificaOrdemCompraDireta();
            // the V2 form takes its warehouses as the single row does
            const OrigemMaterial o = origemMaterial(material, politica.geracao == Geracao::V3);
            // The warehouse is skipped when origemMaterial says so, which leaves the row's present
            // one in place. The application flag is written in either case.
            if (o.escreveAlmoxarifado) d.fieldByName("CodigoAlmoxarifado").setValue(o.almoxarifado);
            d.fieldByName("AplicacaoDireta").setInteger(o.aplicacaoDireta);
            d.post();
            // The factor is worked out again for the row's own unit once the material's values are
            // posted. This may put the row back into edit state, hence the check and the second
            // post on the next line.
            atualizaFatorConversao(texto(d, "UnidadeMedida"));
            if (d.state() != data::DatasetState::Browse) d.post();
        }
        // This waits until the row is posted, because the cost rows take their item id, warehouse
        // and value from the current row of RxMemoryData.
        if (numero(d, "AplicacaoDireta") == 1) DistribuiCustoOrdemCompra(material);
    }
    // Restores the user's row, provided the mark still points to one.
    if (d.bookmarkValid(marca)) d.gotoBookmark(marca);
}

// Turns the orders' costs for one material into rows of the cost grid. RxMemoryData must stand on
// the row that holds this material, since everything except accounts, cost objects and shares is
// read from there.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::DistribuiCustoOrdemCompra(double material) {
    // the older form keeps no cost grid: its booking apportions the orders' costs per item
    if (politica.rateioPorItem) return;
    const std::vector<std::string> ordens = ordensListadas();
    if (ordens.empty()) return;
    data::MemTable& custo = *RxMDistribuicaoCusto;
    custo.checkBrowseMode();
    // The grid may be filtered to some rows, which would hide existing costs of this material from
    // the search. The filter is switched off for the search and put back before any return that
    // follows.
    const bool filtrado = custo.filtered();
    custo.setFiltered(false);
    bool existe = false;
    for (custo.first(); !custo.eof() && !existe; custo.next())
        existe = numeroDe(texto(custo, "ProdutoPara")) == material;
    custo.setFiltered(filtrado);
    // Cost rows already present for the material are kept as they are. Applying the rows again,
    // for instance after adding another order, therefore neither duplicates nor recalculates them.
    if (existe) return;
    // Each row is one pair of account and cost object, with its part of the material's total over
    // the listed orders. Items without a purchase request remain through the left joins, as a
    // group without account. The second subselect spells out the key 97 list because listaOrdens
    // has already filled it while this text is built. If the total is zero or null, the join
    // removes every row, so there is no division by zero.
    auto q = abre({"/*PRG# 1754*/ SELECT X.CODIGO_EMPENHO, X.DESCRICAO_EMPENHO, X.CODIGO_OBJETO_CUSTO,",
                   "       X.DESCRICAO_OBJETO_CUSTO, X.VALOR_TOTAL, X.VALOR_TOTAL / T.TOTAL RATEIO",
                   "  FROM (SELECT S.CODIGO_EMPENHO, E.DESCRICAO DESCRICAO_EMPENHO, S.CODIGO_OBJETO_CUSTO,",
                   "               OC.DESCRICAO DESCRICAO_OBJETO_CUSTO, SUM(I.VALOR_TOTAL) VALOR_TOTAL",
                   "          FROM KALDO_MAT.ITEM_COMPRA I",
                   "          LEFT JOIN KALDO_MAT.SOLICITACAO_COMPRA S ON S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA",
                   "          LEFT JOIN KALDO_GER.EMPENHO E ON E.CODIGO_EMPENHO = S.CODIGO_EMPENHO",
                   "          LEFT JOIN KALDO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = S.CODIGO_OBJETO_CUSTO",
                   "         WHERE I.CODIGO_MATERIAL = :material AND " + std::string(kItemOrdem) + " IN " +
                       listaOrdens(),
                   "         GROUP BY S.CODIGO_EMPENHO, E.DESCRICAO, S.CODIGO_OBJETO_CUSTO, OC.DESCRICAO) X",
                   "  JOIN (SELECT SUM(I.VALOR_TOTAL) TOTAL FROM KALDO_MAT.ITEM_COMPRA I",
                   "         WHERE I.CODIGO_MATERIAL = :material AND " + std::string(kItemOrdem) + " IN " +
                       "(SELECT CL.CARACTER FROM KALDO.CLAUSULA_IN CL WHERE CL.CHAVE = " + std::to_string(kChaveOrdens) +
                       ")) T ON T.TOTAL <> 0",
                   " ORDER BY X.CODIGO_EMPENHO, X.CODIGO_OBJETO_CUSTO"},
                  {{"material", Value(material)}});
    data::Dataset& d = *RxMemoryData;
    for (q->first(); !q->eof(); q->next()) {
        const double rateio = numero(*q, "RATEIO");
        Custo c;
        c.id_item = int(numero(d, "id_item"));
        c.ProdutoPara = texto(d, "ProdutoPara");
        c.CodigoAlmoxarifado = numero(d, "CodigoAlmoxarifado");
        c.CodigoContaContabil = numero(*q, "CODIGO_EMPENHO");
        c.ContaContabil = texto(*q, "DESCRICAO_EMPENHO");
        // A group without a cost object leaves the code and description of the new row at their
        // defaults.
        if (numero(*q, "CODIGO_OBJETO_CUSTO") > 0) {
            c.CodigoObjetoCusto = numero(*q, "CODIGO_OBJETO_CUSTO");
            c.ObjetoCusto = texto(*q, "DESCRICAO_OBJETO_CUSTO");
        }
        // The amount is derived from the invoice row and the share; the order's own amount matters
        // only through the share. The grid therefore follows the invoice even when its price or
        // quantity differs from the order.
        c.Valor = CustoProporcional(rateio, linhaAtual(), politica.custoComImpostos);
        adicionaCusto(c);
    }
}

// ---------------------------------------------------------------- booking

std::unique_ptr<data::Query> TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::rateioOrdens(double material) {
    // A null pointer, as opposed to an empty result, means that no order is chosen. Callers have
    // to test for it or make sure beforehand that the memo has orders.
    if (ordensListadas().empty()) return nullptr;
    // The key is filled once and the returned text is used twice below, so the groups and their
    // total are taken from the same orders.
    const std::string lista = listaOrdens();
    // direct orders: their items' cost lines; others: the items' purchase requests
    const std::string grupos =
        ordemCompraDireta == 1
            ? "SELECT C.CODIGO_EMPENHO, C.CODIGO_OBJETO_CUSTO, SUM(C.VALOR) VALOR FROM KALDO_MAT.ITEM_COMPRA I"
              " JOIN KALDO_MAT.ITEM_COMPRA_CUSTO C ON C.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA"
            : "SELECT S.CODIGO_EMPENHO, S.CODIGO_OBJETO_CUSTO, SUM(S.VALOR_TOTAL) VALOR FROM KALDO_MAT.ITEM_COMPRA I"
              " LEFT JOIN KALDO_MAT.SOLICITACAO_COMPRA S ON S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA";
    // The alias must agree with the source chosen above: C exists only in the branch for direct
    // orders, S only in the other.
    const std::string grupo = ordemCompraDireta == 1 ? "C" : "S";
    // The same grouped statement supplies both the parts and their sum, so the shares of a
    // material add up to 1: groups of 300 and 100 have a total of 400 and give 0.75 and 0.25. A
    // zero or null total yields no rows instead of a division error. Names are joined last and
    // optionally, so a group without account or cost object still appears.
    return abre({"/*PRG# 1754*/ SELECT X.CODIGO_EMPENHO, E.DESCRICAO DESCRICAO_EMPENHO, X.CODIGO_OBJETO_CUSTO,",
                 "       OC.DESCRICAO DESCRICAO_OBJETO_CUSTO, X.VALOR / T.TOTAL RATEIO",
                 "  FROM (" + grupos + " WHERE I.CODIGO_MATERIAL = :material AND " + kItemOrdem + " IN " + lista +
                     " GROUP BY " + grupo + ".CODIGO_EMPENHO, " + grupo + ".CODIGO_OBJETO_CUSTO) X",
                 "  JOIN (SELECT SUM(VALOR) TOTAL FROM (" + grupos + " WHERE I.CODIGO_MATERIAL = :material AND " +
                     kItemOrdem + " IN " + lista + " GROUP BY " + grupo + ".CODIGO_EMPENHO, " + grupo +
                     ".CODIGO_OBJETO_CUSTO)) T ON T.TOTAL <> 0",
                 "  LEFT JOIN KALDO_GER.EMPENHO E ON E.CODIGO_EMPENHO = X.CODIGO_EMPENHO",
                 "  LEFT JOIN KALDO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO",
                 " ORDER BY X.CODIGO_EMPENHO, X.CODIGO_OBJETO_CUSTO"},
                {{"material", Value(material)}});
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::geraDistribuicaoOrdemCompra(const std::vector<LinhaItem>& linhas) {
    data::MemTable& custo = *RxMDistribuicaoCusto;
    custo.checkBrowseMode();
    // The filter has to be off before isEmpty is asked, otherwise a filter that hides all rows
    // would look like an empty grid and the costs would be generated a second time.
    custo.setFiltered(false);
    // The costs are generated only for an entirely empty grid: a single existing row, of whichever
    // item, prevents it. Checking the orders here also guarantees that rateioOrdens returns a
    // query in the loop, which uses the pointer without a test.
    if (!custo.isEmpty() || ordensListadas().empty()) return;
    for (const LinhaItem& l : linhas) {
        // Only items applied directly carry cost rows; stocked items are passed over.
        if (l.AplicacaoDireta != 1) continue;
        auto q = rateioOrdens(numeroDe(l.ProdutoPara));
        for (q->first(); !q->eof(); q->next()) {
            Custo c;
            c.id_item = l.id_item;
            c.ProdutoPara = l.ProdutoPara;
            c.CodigoAlmoxarifado = l.CodigoAlmoxarifado;
            c.CodigoContaContabil = numero(*q, "CODIGO_EMPENHO");
            c.ContaContabil = texto(*q, "DESCRICAO_EMPENHO");
            if (numero(*q, "CODIGO_OBJETO_CUSTO") > 0) {
                c.CodigoObjetoCusto = numero(*q, "CODIGO_OBJETO_CUSTO");
                c.ObjetoCusto = texto(*q, "DESCRICAO_OBJETO_CUSTO");
            }
            // The share is applied to the line passed in, not to the dataset's current row, so
            // this method does not depend on where RxMemoryData stands.
            c.Valor = CustoProporcional(numero(*q, "RATEIO"), l, politica.custoComImpostos);
            adicionaCusto(c);
        }
    }
}

// Writes the apportioned costs of one item directly to the database, bypassing the cost grid. The
// entry's number must already exist, as each inserted row refers to it.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaRateioItem(double sequencial, const LinhaItem& item) {
    const double material = numeroDe(item.ProdutoPara);
    auto q = rateioOrdens(material);
    // Without orders there is nothing to apportion, and the item is booked without cost rows from
    // here.
    if (!q) return;
    for (q->first(); !q->eof(); q->next()) {
        const double objeto = numero(*q, "CODIGO_OBJETO_CUSTO");
        // Each share becomes its own row with a new sequence number. A cost object of 0 is stored
        // as NULL instead of as a code, and the amount is always calculated with false as the last
        // argument, independently of politica.custoComImpostos.
        executa({"/*PRG# 1754*/ INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
                 "CODIGO_MATERIAL,",
                 "   CODIGO_ALMOXARIFADO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR)",
                 " VALUES (:id, :material, :almox, :nota, :objeto, :empenho, :valor)"},
                {{"id", Value(double(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_OBJETO_CUSTO_ITEM_ENTRADA")))},
                 {"material", Value(material)},
                 {"almox", Value(item.CodigoAlmoxarifado)},
                 {"nota", Value(sequencial)},
                 {"objeto", objeto != 0 ? Value(objeto) : Value()},
                 {"empenho", q->fieldByName("CODIGO_EMPENHO").value()},
                 {"valor", Value(CustoProporcional(numero(*q, "RATEIO"), item, false))}});
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaOrdensCompra(double sequencial) {
    const std::vector<std::string> ordens = ordensListadas();
    if (ordens.empty()) return;
    // The orders are looked up again instead of splitting the memo's text, which gives the key
    // columns in their database types. A memo line that matches no order is thereby left out, and
    // one listed twice is returned once.
    auto o = abre({"/*PRG# 1754*/ SELECT O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA FROM KALDO_MAT.ORDEM_COMPRA O",
                   std::string(" WHERE ") + kOrdem + " IN " + listaOrdens(),
                   " ORDER BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA"});
    // For each order the block first links it to the entry and then, if needed, updates the orders
    // through the package, so the link exists when the package runs. The update depends on the
    // configured start date: with none, or with an entry before it, the package is called; an
    // entry on that very day or later only gets the link. edt_Data must hold a date at this point,
    // because its value is used directly.
    for (o->first(); !o->eof(); o->next())
        executa({"/*PRG# 1754*/ DECLARE",
                 "  v_inicio DATE;",
                 "BEGIN",
                 "  INSERT INTO KALDO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, "
                 "ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA)",
                 "  VALUES (KALDO_MAT.SQ_ORDEM_COMPRA_ENTREGUE.NEXTVAL, :nota, :ano, :numero);",
                 "  SELECT MAX(INICIO_BAIXA_OC_FECHAMENTO) INTO v_inicio FROM KALDO.CONFIG_KALDO;",
                 "  IF v_inicio IS NULL OR :entrada < v_inicio THEN",
                 "    KALDO_MAT.PKG_NOTA_ENTRADA.AtualizaOrdemCompra(:nota);",
                 "  END IF;",
                 "END;"},
                {{"nota", Value(sequencial)},
                 {"ano", o->fieldByName("ANO_ORDEM_COMPRA").value()},
                 {"numero", o->fieldByName("NUMERO_ORDEM_COMPRA").value()},
                 {"entrada", Value(edt_Data->date()->dateOnly())}});
}

// ---------------------------------------------------------------- expense contract

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::criaContrato() {
    gbContratoDespesas = create<ui::GroupBox>("gbContratoDespesas", pnlVinculos, "Contrato Despesas");
    gbContratoDespesas->setAlign(ui::Align::Client);
    // The group starts hidden, since the contract applies only to some entries; building its
    // controls here lets the other methods use them in any case.
    gbContratoDespesas->setVisible(false);
    create<ui::Label>("lbContrato", gbContratoDespesas, "Contrato");
    edtContrato = create<ui::Edit>("edtContrato", gbContratoDespesas);
    edtContrato->setAlignment(ui::TextAlign::Right);
    btnContrato = create<ui::Button>("btnContrato", gbContratoDespesas, "...");
    txtContrato = create<ui::Label>("txtContrato", gbContratoDespesas);
    create<ui::Label>("lbParcela", gbContratoDespesas, "Parcela");
    edtParcela = create<ui::Edit>("edtParcela", gbContratoDespesas);
    edtParcela->setEnabled(false);
    btnParcela = create<ui::Button>("btnParcela", gbContratoDespesas, "...");
    txtValor = create<ui::Label>("txtValor", gbContratoDespesas);
    create<ui::Label>("lbVencimento", gbContratoDespesas, "Vencimento");
    edtDataVencimento = create<ui::DateEdit>("edtDataVencimento", gbContratoDespesas);
    btnContrato->onClick = [this] { btnContratoClick(); };
    btnParcela->onClick = [this] { btnParcelaClick(); };
    edtContrato->onExit = [this] { edtContratoExit(); };
    edtParcela->onExit = [this] { edtParcelaExit(); };
    edtDataVencimento->onExit = [this] { edtDataVencimentoExit(); };
    // F3 goes through the button instead of calling the lookup directly, so disabling the button
    // also disables the key.
    edtContrato->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::F3 && btnContrato->enabled()) btnContrato->click();
    };
    edtParcela->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::F3 && btnParcela->enabled()) btnParcela->click();
    };
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::limpaContrato() {
    for (ui::Edit* e : {edtContrato, edtParcela}) e->setText("");
    for (ui::Label* l : {txtContrato, txtValor}) l->setCaption("");
    edtDataVencimento->clear();
}

namespace {

// Open instalments of a contract: not settled and not the title of another invoice.
const char* const kParcelasAbertas =
    " FROM KALDO_FIN.TITULO_PAGAR T"
    " WHERE T.ID_CONTRATO = :contrato AND T.DATA_BAIXA IS NULL"
    " AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"
    " AND N.SEQUENCIAL_NOTA_ENTRADA <> :nota)";

} // namespace

double TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::valorPendenteContrato(double contrato) {
    // Sums the instalments that kParcelasAbertas considers open, giving 0 when there are none. An
    // instalment already tied to the current entry still counts, so reopening an entry does not
    // make its own contract look settled: with 100 settled, 200 open and 300 tied to another
    // entry, the result is 200.
    const Value v = valor({std::string("/*PRG# 1754*/ SELECT NVL(SUM(T.VALOR), 0)") + kParcelasAbertas},
                          {{"contrato", Value(contrato)}, {"nota", Value(SequencialNotaEntrada)}});
    return v.isNull() ? 0 : data::valueAsFloat(v);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnContratoClick() {
    if (edtContrato->canFocus()) edtContrato->setFocus();
    // The contracts offered are those of one supplier, so without a supplier there is nothing to
    // search, and whatever the panel shows is cleared.
    if (codFornec <= 0) {
        limpaContrato();
        ui::messageDlg("É necessário informar o fornecedor!", ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // The values for :fornecedor and :nota have to be set before Open runs the statement that
    // contains them.
    PesquisaGlobal5().Valores = {{"fornecedor", Value(codFornec)}, {"nota", Value(SequencialNotaEntrada)}};
    // The contract condition is cut out of kParcelasAbertas so that the same rule for open
    // instalments can be summed per contract. Substitui needs the exact text, spaces included: if
    // the constant is reworded without changing this call, :contrato stays in the statement
    // without a value. Only contracts with a positive pending sum are listed, the same test that
    // edtContratoExit uses for the description.
    const Value r = PesquisaGlobal5().Open(
        std::string("SELECT C.ID_CONTRATO \"Contrato\", C.DESCRICAO \"Descrição\", C.ID_TIPO_CONTRATO \"Tipo\", "
                    "TC.DESCRICAO \"Descrição Tipo\", TO_CHAR(P.PENDENTE, 'FM999G999G990D90') \"Valor Pendente\" "
                    "FROM KALDO_FIN.CONTRATO C JOIN KALDO_FIN.TIPO_CONTRATO TC ON TC.ID_TIPO_CONTRATO = "
                    "C.ID_TIPO_CONTRATO JOIN (SELECT T.ID_CONTRATO, SUM(T.VALOR) PENDENTE") +
            Substitui(kParcelasAbertas, "T.ID_CONTRATO = :contrato AND ", "") +
            " GROUP BY T.ID_CONTRATO) P ON P.ID_CONTRATO = C.ID_CONTRATO WHERE C.CODIGO_FORNECEDOR = :fornecedor "
            "AND P.PENDENTE > 0 ORDER BY C.ID_CONTRATO",
        1, 1, 1, pgWordSearch, "");
    if (r.isNull()) return;
    edtContrato->setText(data::valueAsString(r));
    // The exit handler is called by hand so that a contract chosen in the lookup is processed just
    // like a typed one, with its description loaded and the focus moved on.
    edtContratoExit();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edtContratoExit() {
    const double contrato = numeroDe(edtContrato->text());
    // An empty field and a zero or negative number are treated alike: the whole contract panel is
    // cleared, including the instalment and its due date.
    if (contrato <= 0) {
        limpaContrato();
        return;
    }
    if (codFornec <= 0) {
        limpaContrato();
        ui::messageDlg("É necessário informar o fornecedor!", ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    std::string descricao;
    // The description is loaded only while the contract has something pending. Otherwise the
    // caption becomes blank, while the number that was typed stays in the edit.
    if (valorPendenteContrato(contrato) > 0)
        descricao = data::valueAsString(valor({"/*PRG# 1754*/ SELECT DESCRICAO FROM KALDO_FIN.CONTRATO",
                                               " WHERE ID_CONTRATO = :contrato"},
                                              {{"contrato", Value(contrato)}}));
    txtContrato->setCaption(descricao);
    if (edtParcela->canFocus()) edtParcela->setFocus();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnParcelaClick() {
    if (edtParcela->canFocus()) edtParcela->setFocus();
    const double contrato = numeroDe(edtContrato->text());
    // The instalments are searched within one contract, so its number must be there first.
    if (contrato <= 0) {
        ui::messageDlg("É necessário informar o contrato antes de pesquisar a parcela!", ui::MsgType::Warning,
                       ui::Buttons_OK);
        return;
    }
    PesquisaGlobal5().Valores = {{"contrato", Value(contrato)}, {"nota", Value(SequencialNotaEntrada)}};
    // The same open-instalment condition is used here with its contract part intact, so both
    // :contrato and :nota must be among the values set above. The latest due dates are listed
    // first.
    const Value r = PesquisaGlobal5().Open(
        std::string("SELECT T.SEQUENCIAL_TITULO_PAGAR \"Sequencial\", T.NUMERO_TITULO \"Número Título\", "
                    "T.DATA_VENCIMENTO \"Data Vencimento\", TO_CHAR(T.VALOR, 'FM999G999G990D90') \"Valor\"") +
            kParcelasAbertas + " ORDER BY T.DATA_VENCIMENTO DESC",
        1, 2, 1, pgWordSearch, "");
    if (r.isNull()) return;
    // The lookup returns the instalment's internal sequence, while the edit works with the title
    // number, so that number is read before the exit handler is called.
    const Value numeroTitulo = valor({"/*PRG# 1754*/ SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_PAGAR",
                                      " WHERE SEQUENCIAL_TITULO_PAGAR = :titulo"},
                                     {{"titulo", r}});
    NumeroTitulo = numeroTitulo.isNull() ? std::string() : data::valueAsString(numeroTitulo);
    edtParcela->setText(NumeroTitulo);
    edtParcelaExit();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edtParcelaExit() {
    // Emptying the field withdraws the chosen instalment, so the remembered title number and the
    // displayed amount go with it.
    if (rtl::trim(edtParcela->text()).empty()) {
        NumeroTitulo.clear();
        txtValor->setCaption("");
        return;
    }
    const double contrato = numeroDe(edtContrato->text());
    if (contrato <= 0) {
        NumeroTitulo.clear();
        txtValor->setCaption("");
        ui::messageDlg("É necessário informar o contrato!", ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // A typed number is accepted only if it belongs to an open instalment of this contract. Should
    // several share the number, the first row is used, which is the one with the earliest due
    // date.
    auto q = abre({std::string("/*PRG# 1754*/ SELECT T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, T.DATA_VENCIMENTO, "
                               "T.VALOR") +
                       kParcelasAbertas + " AND T.NUMERO_TITULO = :numero",
                   " ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO DESC"},
                  {{"contrato", Value(contrato)},
                   {"nota", Value(SequencialNotaEntrada)},
                   {"numero", Value(rtl::trim(edtParcela->text()))}});
    if (q->isEmpty()) return;
    // The due date, title number, sequence and amount are all taken from the same row, so they
    // describe one instalment.
    edtDataVencimento->setDate(q->fieldByName("DATA_VENCIMENTO").asDateTime());
    NumeroTitulo = texto(*q, "NUMERO_TITULO");
    SeqTituloPagar = numero(*q, "SEQUENCIAL_TITULO_PAGAR");
    txtValor->setCaption(rtl::formatFloat(",0.00", numero(*q, "VALOR")));
    // The pointer is optional: the title number is passed on only when a target has been supplied.
    if (v_numero_titulo) *v_numero_titulo = NumeroTitulo;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edtDataVencimentoExit() {
    // The check applies only to contract expenses and needs both dates; if one is missing, leaving
    // the field is allowed.
    if (contrato_despesa != 1 || !edtDataVencimento->date() || !edt_Data->date()) return;
    // Only the day counts, not the time. An instalment due on the entry day itself is accepted,
    // and one due the day before is refused.
    if (edtDataVencimento->date()->dateOnly().value < edt_Data->date()->dateOnly().value) {
        ui::messageDlg("Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da parcela do "
                       "título do contrato!",
                       ui::MsgType::Warning, ui::Buttons_OK);
        if (edtDataVencimento->canFocus()) edtDataVencimento->setFocus();
        // The message has been shown and the focus returned, so the exception is there to stop
        // whatever action caused the field to be left.
        throw rtl::Abort();
    }
}
