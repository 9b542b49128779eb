/*
 * Runs the window where a purchase order is linked to an invoice, working on the current row of
 * the invoice's delivered orders. An order number reaches that row by typing or through the
 * search, and both paths end in DBEdit1Exit, which checks it and stores the order's key. Saving or
 * starting a new row then has the database generate invoice items from that key, and atualizaDados
 * adds up the linked orders into the invoice's totals. The rows, the invoice record and the
 * callbacks belong to the invoice window and are shared through nota_, so changes made here land
 * directly in its data.
 */
#include "purchases/U_Nota_Entrada_Detalhe_Ordem_Novo.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"

using data::Value;
using purchases::chaveFornecedor;
using purchases::editando;

// The parts of the UNION cover, in order, suppliers with the given CNPJ, those sharing its head
// office, the head office itself, and the branches registered under the given CNPJ. If B and C
// both name A as head office, passing B finds B, C and A, while passing A finds A, B and C. A null
// CGC_MATRIZ matches nothing in an IN, so suppliers without a head office are not lumped together.
// The query using this text must alias the order table as O.
const char* const purchases::kGrupoFornecedor =
    "   AND O.CODIGO_FORNECEDOR IN (\n"
    "       SELECT F.CODIGO_FORNECEDOR FROM KALDO_MAT.FORNECEDOR F\n"
    "        WHERE F.CGC IN (SELECT X.CGC FROM KALDO_MAT.FORNECEDOR X WHERE X.CGC = :fornecedor)\n"
    "       UNION SELECT F.CODIGO_FORNECEDOR FROM KALDO_MAT.FORNECEDOR F\n"
    "        WHERE F.CGC_MATRIZ IN (SELECT X.CGC_MATRIZ FROM KALDO_MAT.FORNECEDOR X WHERE X.CGC = :fornecedor)\n"
    "       UNION SELECT F.CODIGO_FORNECEDOR FROM KALDO_MAT.FORNECEDOR F\n"
    "        WHERE F.CGC IN (SELECT X.CGC_MATRIZ FROM KALDO_MAT.FORNECEDOR X WHERE X.CGC = :fornecedor)\n"
    "       UNION SELECT F.CODIGO_FORNECEDOR FROM KALDO_MAT.FORNECEDOR F WHERE F.CGC_MATRIZ = :fornecedor)";

namespace {

// Has to stay below the definition above: initialisation within one source file runs from top to
// bottom, so the pointer copied here already refers to the text.
const char* const kFornecedor = purchases::kGrupoFornecedor;

// Open orders: sent, approved, not closed by hand, with an approved item still to receive.
const char* const kAbertas =
    "  FROM KALDO_MAT.ORDEM_COMPRA O\n"
    "  JOIN KALDO_MAT.ITEM_COMPRA I ON I.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA\n"
    "   AND I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA\n"
    "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL\n"
    "  JOIN KALDO_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
    "  LEFT JOIN KALDO_MAT.PROCESSO_COMPRA P ON P.ANO_PROCESSO = O.ANO_PROCESSO\n"
    "   AND P.NUMERO_PROCESSO = O.NUMERO_PROCESSO\n"
    "  LEFT JOIN KALDO_FIN.INDICE D ON D.CODIGO_INDICE = O.CODIGO_INDICE\n"
    " WHERE I.QUANTIDADE_RECEBIDA < I.QUANTIDADE AND I.APROVADO = 1\n"
    "   AND O.ENVIADA = 1 AND O.DATA_BAIXA IS NULL AND O.APROVADO = 'S'\n";

// The order's price index at the invoice's issue date (a null or 0 value counts as 1).
const char* const kFator =
    "DECODE(NVL(KALDO_FIN.VALOR_INDICE(D.CODIGO_INDICE, :data_emissao), 0), 0, 1, "
    "KALDO_FIN.VALOR_INDICE(D.CODIGO_INDICE, :data_emissao))";

// Gives for example 2024/15. The process comes from a LEFT JOIN, and Oracle treats null as empty
// text when concatenating, so without the CASE an order with no process would show a lone slash.
const char* const kProcesso =
    "CASE WHEN P.NUMERO_PROCESSO IS NULL THEN NULL ELSE P.ANO_PROCESSO || '/' || P.NUMERO_PROCESSO END";

std::string texto(const data::Dataset& d, const char* nome) { return d.fieldByName(nome).asString(); }

} // namespace

// The argument is moved into nota_, so the body must read nota_.fonte and not the parameter, which
// has been emptied by then. The window keeps raw pointers to the invoice and its orders, and these
// have to outlive it.
TF_Nota_Entrada_Detalhe_Ordem_Novo::TF_Nota_Entrada_Detalhe_Ordem_Novo(ui::Component* owner, NotaDaOrdem nota)
    : TF_DetailGrid2(owner), nota_(std::move(nota)) {
    setName("F_Nota_Entrada_Detalhe_Ordem_Novo");
    setCaption("Detalhes Ordem Compra");
    Panel1 = create<ui::Panel>("Panel1", this);
    Panel1->setAlign(ui::Align::Client);
    DBEdit1 = purchases::campoRotulado(*this, "DBEdit1", Panel1, "Ordem Compra", nota_.fonte, "NUMERO_ORDEM");
    b_pesquisa = create<ui::Button>("b_pesquisa", Panel1, "");
    b_pesquisa->setKind(ui::ButtonKind::Speed);
    create<ui::Label>("lb_Edit1", Panel1, "Data");
    Edit1 = create<ui::Edit>("Edit1", Panel1);
    create<ui::Label>("lb_Edit2", Panel1, "Processo Compra");
    Edit2 = create<ui::Edit>("Edit2", Panel1);
    create<ui::Label>("lb_Edit4", Panel1, "Valor");
    Edit4 = create<ui::Edit>("Edit4", Panel1);
    // These three are plain edits with no data field behind them. They only display what
    // DBEdit1Exit found about the order, so typing in them is blocked.
    for (ui::Edit* e : {Edit1, Edit2, Edit4}) purchases::habilitaCampo(e, false);
    // Lets the Enter key run the same order check as leaving the number field; the entry is hidden
    // from the popup menu.
    Enter1 = PopupMenu1->addItem("Enter1", "Enter", ui::key::Enter);
    Enter1->visible = false;

    onShow = [this] { FormShow(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    b_pesquisa->onClick = [this] { b_pesquisaClick(); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    DBEdit1->onKeyDown = [this](int& key, ui::ShiftState s) { DBEdit1KeyDown(key, s); };
    Enter1->onClick = [this] { Enter1Click(); };
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::limpaRotulos() {
    for (ui::Edit* e : {Edit1, Edit2, Edit4}) e->setText("");
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::FormShow() {
    // Set before the base handler so that the field is already in place while that handler runs.
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow();
    limpaRotulos();
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::DBEdit1KeyDown(int& key, ui::ShiftState) {
    if (key == ui::key::F3) b_pesquisa->click();
}

// MAX reduces several matching quotations to one description and yields null when there is none,
// which lets NVL fall through to the order's own payment forms. The alias is pasted into the SQL
// as it is, so pass a fixed alias and not user input. In a grouped query, the five order columns
// named here must also be in the GROUP BY, as b_pesquisaClick does.
std::string purchases::prazoPagamentoSql(const std::string& o) {
    return "SUBSTR(NVL((SELECT MAX(CP.DESCRICAO) FROM KALDO_MAT.COTACAO_COMPRA C"
           " JOIN KALDO_MAT.COTACAO_COMPRA_FORNECEDOR CF ON CF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA"
           " JOIN KALDO_MAT.CONDICAO_PAGAMENTO_COMPRA CP"
           " ON CP.ID_CONDICAO_PAGAMENTO_COMPRA = CF.ID_CONDICAO_PAGAMENTO_COMPRA"
           " WHERE C.ANO_PROCESSO = " + o + ".ANO_PROCESSO AND C.NUMERO_PROCESSO = " + o + ".NUMERO_PROCESSO"
           " AND CF.CODIGO_FORNECEDOR = " + o + ".CODIGO_FORNECEDOR),"
           " KALDO_MAT.PKG_ORDEM_COMPRA.CONCATENA_FORMA_PAGAMENTO(" + o + ".NUMERO_ORDEM_COMPRA, " + o +
           ".ANO_ORDEM_COMPRA)), 1, 40)";
}

// An invoice from a branch is thus searched by its head office, and kGrupoFornecedor then brings
// in the other branches registered under it. Both order queries take their key from here and so
// agree on the supplier group.
Value purchases::chaveFornecedor(const data::Dataset& nota) {
    std::string matriz = texto(nota, "CGC_MATRIZ");
    return Value(matriz.empty() ? texto(nota, "CGC_FORNECEDOR") : matriz);
}

// Offers the open orders of the invoice's supplier group and company, then passes the chosen
// number through DBEdit1Exit, so a picked order gets the same check as a typed one.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::b_pesquisaClick() {
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
    const std::string fator = kFator;
    TF_PesquisaGlobal pesquisa(this);
    // Grouping turns the joined items back into one line per order, so that SUM can total what is
    // still to come: 10 ordered, 4 received, unit price 5 and index 2 give (10 - 4) * 5 * 2 = 60.
    // A column added outside the SUM must also go into the GROUP BY. The NOT EXISTS leaves out
    // orders already linked to an invoice whose SITUACAO is other than F.
    pesquisa.Query->sql = {
        "/*PRG# 1755*/ SELECT SUBSTR(O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA, 1, 12) \"Ordem Compra\",",
        "       O.NUMERO_ORDEM \"Documento\", O.DATA_EMISSAO \"Data\", O.ID_INTEGRACAO \"Cód. NIMBI\",",
        std::string("       ") + kProcesso + " \"Processo Compra\", O.PREVISAO_ENTREGA \"Previsão Entrega\",",
        "       CASE WHEN O.PREVISAO_ENTREGA < TRUNC(SYSDATE) THEN TRUNC(SYSDATE) - O.PREVISAO_ENTREGA ELSE 0 END"
        " \"Atraso\",",
        "       TO_CHAR(O.VALOR_TOTAL * " + fator + ", '999G999G999G999D99') \"Valor\",",
        "       TO_CHAR(SUM((I.QUANTIDADE - I.QUANTIDADE_RECEBIDA) * I.VALOR_UNITARIO) * " + fator +
            ", '999G999G999G999D99') \"Vr.Pendente\",",
        "       D.DESCRICAO \"Índice\", TO_CHAR(O.VALOR_TOTAL, '999G999G999G999D99') \"Valor Índice\",",
        "       " + purchases::prazoPagamentoSql("O") + " \"Prazo Pagamento\"",
        kAbertas,
        "/* Filter */",
        kFornecedor,
        "   AND O.CODIGO_EMPRESA = :codigo_empresa",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE E",
        "                     JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = E.SEQUENCIAL_NOTA_ENTRADA",
        "                    WHERE E.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA",
        "                      AND E.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND N.SITUACAO <> 'F')",
        " GROUP BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.NUMERO_ORDEM, O.DATA_EMISSAO, O.ID_INTEGRACAO,",
        "          P.ANO_PROCESSO, P.NUMERO_PROCESSO, O.PREVISAO_ENTREGA, O.VALOR_TOTAL, D.CODIGO_INDICE, D.DESCRICAO,",
        "          O.ANO_PROCESSO, O.NUMERO_PROCESSO, O.CODIGO_FORNECEDOR"};
    pesquisa.Query->paramByName("fornecedor").setValue(chaveFornecedor(nota()));
    pesquisa.Query->paramByName("data_emissao").setValue(nota().fieldByName("DATA_EMISSAO").value());
    pesquisa.Query->paramByName("codigo_empresa").setValue(nota().fieldByName("CODIGO_EMPRESA").value());
    pesquisa.setWidth(750);
    // The second column, Documento, holds NUMERO_ORDEM, which is the field written below. Changing
    // the order of the SELECT list means changing this number too.
    pesquisa.ResultField = 2;
    pesquisa.WordSearch = false;
    Value escolhida = pesquisa.Open();
    // Null means that no order was chosen, and the current row stays untouched.
    if (escolhida.isNull()) return;
    if (!editando(ordens())) ordens().edit();
    ordens().fieldByName("NUMERO_ORDEM").setValue(escolhida);
    DBEdit1Exit();
}

// Looks up the order number and fills in the row's order key. It runs on leaving the field, from
// the Enter item and after a search, and does nothing unless the row is being inserted or edited,
// so merely tabbing through a saved row changes nothing.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::DBEdit1Exit() {
    if (!editando(ordens())) return;
    data::Field& numero = ordens().fieldByName("NUMERO_ORDEM");
    // The Enter item gets here without the field being left, so the text on screen is copied to
    // the row first.
    if (!DBEdit1->text().empty()) numero.setString(DBEdit1->text());
    const std::string fator = kFator;
    // Nothing is summed here, so there is no GROUP BY: an order with three open items comes back
    // as three equal rows, and reading the first is enough. Both sides are trimmed, so padding
    // around the number does not prevent a match.
    auto q = U_KALDO::detail::abre(
        {"/*PRG# 1755*/ SELECT O.DATA_EMISSAO, O.NUMERO_ORDEM_COMPRA, O.ANO_ORDEM_COMPRA,",
         std::string("       ") + kProcesso + " PROCESSO, O.VALOR_TOTAL * " + fator + " VALOR", kAbertas, kFornecedor,
         "   AND RTRIM(LTRIM(O.NUMERO_ORDEM)) = RTRIM(LTRIM(:numero_ordem))"},
        {{"fornecedor", chaveFornecedor(nota())},
         {"data_emissao", nota().fieldByName("DATA_EMISSAO").value()},
         {"numero_ordem", numero.value()}});
    // An empty result also covers orders that exist but belong to another supplier group, are not
    // approved or sent, or have nothing left to receive. Clearing the number leaves it null, which
    // is what B_GravaClick tests for.
    if (q->isEmpty()) {
        ui::messageDlg("Ordem de Compra não cadastrada ou já baixada!", ui::MsgType::Warning, ui::Buttons_OK);
        numero.clear();
        return;
    }
    Edit1->setText(q->fieldByName("DATA_EMISSAO").asString());
    Edit2->setText(q->fieldByName("PROCESSO").asString());
    Edit4->setText(rtl::formatFloat("###,###,##0.00", q->fieldByName("VALOR").asFloat()));
    // Year and number form the key that item generation and the totals work with; NUMERO_ORDEM is
    // just the document number the user sees.
    ordens().fieldByName("ANO_ORDEM_COMPRA").setValue(q->fieldByName("ANO_ORDEM_COMPRA").value());
    ordens().fieldByName("NUMERO_ORDEM_COMPRA").setValue(q->fieldByName("NUMERO_ORDEM_COMPRA").value());
}

// Requires an order number, then generates the items and closes. An exception from the generation
// skips close(), so the window stays open with the entry.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::B_GravaClick() {
    limpaRotulos();
    if (ordens().fieldByName("NUMERO_ORDEM").isNull()) {
        ui::messageDlg("Ordem de Compra inválida!", ui::MsgType::Information, ui::Buttons_OK);
        return;
    }
    GeraItemEntrada();
    close();
}

// The COMMIT inside the block ends the session's transaction, so other changes pending on that
// connection become permanent together with the items. On failure the open transaction is undone
// and the error passed on to the caller.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::geraItens(const Value& notaEntrada, const Value& ano, const Value& ordem) {
    data::Database& db = data::Database::byName("Data_Base");
    try {
        U_KALDO::detail::executa(
            {"/*PRG# 1755*/ BEGIN KALDO_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA(:sequencial_nota, :ano, :ordem); COMMIT; END;"},
            {{"sequencial_nota", notaEntrada}, {"ano", ano}, {"ordem", ordem}});
    } catch (...) {
        // B_NovoClick opens no transaction before calling this, so there may be none to roll back.
        if (db.inTransaction()) db.rollback();
        throw;
    }
}

// Saves the row, generates the items, reloads the item list and recomputes the totals, in that
// order, because the later steps read what the earlier ones stored. The callback is tested before
// the call since calling an empty std::function throws.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::GeraItemEntrada() {
    if (!nota_.geraItens || !nota_.geraItens()) return;
    if (editando(ordens())) {
        // A refused save is left to the window's close question.
        try {
            Grava();
        } catch (...) {
            // If the failed save took the row out of editing, it is put back so that it still
            // counts as unsaved.
            if (!editando(ordens())) ordens().edit();
        }
    }
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.startTransaction();
    geraItens(ordens().fieldByName("SEQUENCIAL_NOTA_ENTRADA").value(),
              ordens().fieldByName("ANO_ORDEM_COMPRA").value(), ordens().fieldByName("NUMERO_ORDEM_COMPRA").value());
    if (nota_.reabreItens) nota_.reabreItens();
    atualizaDados();
}

// The order's key is read before the base handler runs, because afterwards the current row may be
// a new blank one that no longer holds it. The blank row for the next order is appended last,
// since atualizaDados walks through the rows and would move off it.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::B_NovoClick() {
    limpaRotulos();
    Value notaEntrada = ordens().fieldByName("SEQUENCIAL_NOTA_ENTRADA").value();
    Value ano = ordens().fieldByName("ANO_ORDEM_COMPRA").value();
    Value ordem = ordens().fieldByName("NUMERO_ORDEM_COMPRA").value();
    TF_DetailGrid2::B_NovoClick();
    if (editando(ordens()) && ordens().fieldByName("NUMERO_ORDEM").isNull()) geraItens(notaEntrada, ano, ordem);
    ordens().close();
    ordens().open();
    atualizaDados();
    ordens().append();
}

// Recomputes the invoice's totals from scratch over the linked orders, so running it twice adds
// nothing twice. Orders with products of 100 and 50, services of 0 and 30 and IPI of 10 and 5 give
// 150, 30 and 15. The amounts are those of the whole orders, not of the quantities received. The
// invoice is left in edit state; posting it is up to others.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::atualizaDados() {
    double desconto = 0, ipi = 0, acrescimos = 0, produtos = 0, servicos = 0;
    // The loop moves the cursor of a list that is also on screen, so the position is remembered
    // and the controls are frozen until the walk is over.
    auto marca = ordens().bookmark();
    ordens().disableControls();
    ordens().first();
    while (!ordens().eof()) {
        auto q = U_KALDO::detail::abre(
            {"/*PRG# 1755*/ SELECT DECODE(P.CONSIDERA_DESC_OC_NE, 1, NVL(N.VALOR_DESCONTOS, 0), 0) DESCONTO,",
             "       NVL(N.IPI, 0) IPI, NVL(N.VALOR_ACRESCIMOS, 0) ACRESCIMOS,",
             "       (SELECT NVL(SUM(I.VALOR_TOTAL), 0) FROM KALDO_MAT.ITEM_COMPRA I",
             "          JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
             "         WHERE I.NUMERO_ORDEM_COMPRA = N.NUMERO_ORDEM_COMPRA AND I.ANO_ORDEM_COMPRA = N.ANO_ORDEM_COMPRA",
             "           AND M.TIPO_MATERIAL <> 'S') PRODUTOS,",
             "       (SELECT NVL(SUM(I.VALOR_TOTAL), 0) FROM KALDO_MAT.ITEM_COMPRA I",
             "          JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
             "         WHERE I.NUMERO_ORDEM_COMPRA = N.NUMERO_ORDEM_COMPRA AND I.ANO_ORDEM_COMPRA = N.ANO_ORDEM_COMPRA",
             "           AND M.TIPO_MATERIAL = 'S') SERVICOS",
             "  FROM KALDO_MAT.ORDEM_COMPRA N",
             "  LEFT JOIN KALDO_MAT.PARAMETRO_MATERIAIS P ON P.CODIGO_EMPRESA = N.CODIGO_EMPRESA",
             " WHERE N.NUMERO_ORDEM_COMPRA = :ordem AND N.ANO_ORDEM_COMPRA = :ano"},
            {{"ordem", ordens().fieldByName("NUMERO_ORDEM_COMPRA").value()},
             {"ano", ordens().fieldByName("ANO_ORDEM_COMPRA").value()}});
        // The discount is 0 unless the company's parameter CONSIDERA_DESC_OC_NE is 1; the LEFT
        // JOIN keeps an order whose company has no parameter row. A row without an order key finds
        // nothing and adds nothing.
        if (!q->isEmpty()) {
            desconto += q->fieldByName("DESCONTO").asFloat();
            ipi += q->fieldByName("IPI").asFloat();
            acrescimos += q->fieldByName("ACRESCIMOS").asFloat();
            produtos += q->fieldByName("PRODUTOS").asFloat();
            servicos += q->fieldByName("SERVICOS").asFloat();
        }
        ordens().next();
    }
    // The remembered row may not be valid any more, in which case the cursor stays where the loop
    // ended.
    if (ordens().bookmarkValid(marca)) ordens().gotoBookmark(marca);
    ordens().enableControls();

    if (!editando(nota())) nota().edit();
    nota().fieldByName("TOTAL_PRODUTOS").setFloat(produtos);
    nota().fieldByName("VALOR_SERVICO").setFloat(servicos);
    nota().fieldByName("VALOR_IPI").setFloat(ipi);
    // A discount of 20 with products of 150 is written. A discount of 0 is written as well when
    // there are services, but with neither the invoice keeps the value it had. The exit callback
    // is called by hand because setting the field from code does not leave the invoice's edit.
    if ((desconto > 0 && produtos > 0) || servicos > 0) {
        nota().fieldByName("DESCONTOS").setFloat(desconto);
        if (nota_.descontosExit) nota_.descontosExit();
    }
    // The same rule for surcharges, which go into the invoice's accessory expenses.
    if ((acrescimos > 0 && produtos > 0) || servicos > 0) {
        nota().fieldByName("DESPESAS_ACESSORIAS").setFloat(acrescimos);
        if (nota_.despesasExit) nota_.despesasExit();
    }
}
