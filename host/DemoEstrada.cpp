/*
 * Drives the billing window through its own controls and keys to turn a freshly copied order into
 * a closed load list, then checks the database after the steps. The copy is written straight in
 * SQL and committed, and the rest goes through tabs, grids, edits and buttons found by component
 * name. Dispatching must come before assembling, and assembling before closing, because each step
 * looks for the row the one before it left. Results are read through the `Conferencia` object, as
 * another session sees them, so a step counts only once it is committed. The checks on billing and
 * NF-e at the end rely on the load list's number alone.
 */
#include "host/DemoEstrada.h"

#include <cstdio>
#include <map>

#include "host/DemoJanelas.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

namespace host {

namespace {

// Null both when the form has no component of that name and when it has one of another type, so
// callers test a single pointer before use.
template <class T> T* componente(ui::Form& f, const char* nome) { return dynamic_cast<T*>(f.findComponent(nome)); }

// The result is always false, which lets a bool step report and leave in one statement; functions
// that return a number call it and then return 0 themselves.
bool falha(const std::string& passo) {
    std::fprintf(stderr, "brenvo_host: estrada: %s\n", passo.c_str());
    return false;
}

// Ticks the row of a grid whose `chave` column holds the value (its check column set to 1).
bool marca(ui::Form& f, const char* grade, const char* chave, long long valor, const char* coluna) {
    // `locate` moves the dataset's cursor, and the edit applies to the row it stops on. An unknown
    // grid, a closed dataset or an absent value all give false with nothing written.
    auto* g = componente<ui::Grid>(f, grade);
    data::Dataset* d = g ? g->view()->dataSet() : nullptr;
    if (!d || !d->active() || !d->locate(chave, data::Value(valor))) return false;
    d->edit();
    d->fieldByName(coluna).setInteger(1);
    d->post();
    return true;
}


// "Expedição": the order typed and found (Enter), its dispatched quantity typed in the grid,
// then "Concluir Expedição" by its key (F5).
bool expede(ui::Form& f, long long numero, const std::function<void(const std::string&)>& foto) {
    mostraAba(f, "tbsExpedicao");
    auto* pedido = componente<ui::Edit>(f, "edtPedidoExpedicao");
    auto* grade = componente<ui::Grid>(f, "grdItemPedido");
    if (!pedido || !grade) return falha("a aba \"Expedição\" não tem o pedido e seus itens");
    pedido->setFocus();
    pedido->setText(std::to_string(numero));
    // Enter is what makes the window look the order up, so the grid's dataset is read only after
    // it; an empty one means the order was not found.
    f.sendKey(ui::key::Enter);
    data::Dataset* itens = grade->view()->dataSet();
    if (!itens || !itens->active() || itens->isEmpty()) return falha("o pedido não foi encontrado na expedição");
    // Dispatches the order in full: the copy starts with both quantities at 0, and each row takes
    // its ordered units and weight. Each row is posted before `next` moves off it.
    for (itens->first(); !itens->eof(); itens->next()) {
        itens->edit();
        itens->fieldByName("QUANTIDADE_EXPEDIDO").setFloat(itens->fieldByName("QUANTIDADE_UND_PEDIDO").asFloat());
        itens->fieldByName("QUANTIDADE_PESO").setFloat(itens->fieldByName("QUANTIDADE_PESO_PEDIDO").asFloat());
        itens->post();
    }
    // Taken before F5, while the typed quantities are still on the tab.
    foto("estrada-1-expedicao");
    f.sendKey(ui::key::F5);
    return true;
}

// "Romaneio": the dispatched order ticked and added, the header filled, "Grava".
bool monta(ui::Form& f, Conferencia& c, long long numero, const std::function<void(const std::string&)>& foto) {
    // Runs before the assembling starts, so a transaction left open here belongs to the dispatch.
    // The query after it then reads EXPEDIDO from the other session, where an uncommitted change
    // would not show.
    c.semTransacaoAberta("estrada, expedição (\"Concluir Expedição\", F5)");
    if (c.valor("SELECT EXPEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(numero)) != 1)
        return falha("o pedido expedido não ficou expedido (outra sessão da base não o lê expedido)");
    mostraAba(f, "tbsRomaneio");
    if (!marca(f, "grdPedidosExpedidos", "SEQUENCIAL_PEDIDO", numero, "SELECIONA"))
        return falha("o pedido expedido não aparece na aba \"Romaneio\"");
    if (auto* b = componente<ui::Button>(f, "btnAdicionar"); !b || !b->userClick())
        return falha("\"Adicionar\" não está disponível");
    // The seal's edit serves only as the way to the header's dataset: the fields below are set on
    // the dataset, not typed into controls.
    auto* lacre = componente<ui::DbEdit>(f, "dbeLacre");
    data::Dataset* cabecalho = lacre && lacre->dataSource() ? lacre->dataSource()->dataSet() : nullptr;
    if (!cabecalho || !cabecalho->active() || cabecalho->isEmpty()) return falha("o romaneio montado não tem cabeçalho");
    cabecalho->edit();
    // A field the header's dataset lacks is skipped silently, so the remaining ones are still
    // filled.
    auto poe = [&](const char* campo, const data::Value& v) {
        if (data::Field* x = cabecalho->findField(campo)) x->setValue(v);
    };
    poe("SEQUENCIAL_TRANSPORTADORA", data::Value(1));
    poe("CODIGO_VEICULO", data::Value(1));
    poe("CODIGO_MOTORISTA", data::Value(501));
    poe("CODIGO_ENTREGADOR", data::Value(502));
    poe("PLACA_VEICULO", data::Value("FRZ2A19"));
    poe("UF_PLACA", data::Value("SP"));
    poe("OBSERVACOES", data::Value("Montado na estrada da demonstração"));
    cabecalho->post();
    foto("estrada-2-romaneio");
    // The save is not judged here: true means only that the steps were walked. The caller finds
    // out by reading the order's load list number from another session.
    if (auto* b = componente<ui::Button>(f, "btnGravaRomaneio")) b->userClick();
    return true;
}

// A sequence name cannot be a bind variable, so it is joined into the SQL and must come from the
// code's own constants. A number drawn is not given back by a rollback, so gaps may appear, but
// sessions do not draw the same one.
long long proximo(data::Connection& c, const char* sequencia) {
    data::Params p;
    data::ResultSet r;
    c.execute(std::string("SELECT ") + sequencia + ".NEXTVAL FROM DUAL", p, &r);
    return data::valueAsInteger(r.rows.at(0).at(0));
}

// A copy of the row of `tabela` whose `chave` is `modelo`, every column as it is but those of
// `outros` (column, the SQL of its value in the copy). False when the row is not there.
bool copiaLinha(data::Connection& c, const std::string& tabela, const std::string& chave, const data::Value& modelo,
                const std::map<std::string, std::string>& outros) {
    data::Params p;
    p["modelo"].value = modelo;
    data::ResultSet r;
    c.execute("SELECT * FROM " + tabela + " WHERE " + chave + " = :modelo", p, &r);
    // Anything but exactly one row inserts nothing, so `chave` has to identify a single row.
    if (r.rows.size() != 1) return false;
    std::string colunas, valores;
    data::Params v;
    for (size_t i = 0; i < r.columns.size(); ++i) {
        const std::string& nome = r.columns[i].name;
        colunas += (i ? ", " : "") + nome;
        // Names are matched exactly, case included, against those the result set reports; an entry
        // of `outros` that matches no column has no effect.
        auto outro = outros.find(nome);
        if (outro != outros.end()) {
            // Goes in as SQL text, which is why callers can pass NULL or TRUNC(SYSDATE) and must
            // put quotes around literals themselves.
            valores += (i ? ", " : "") + outro->second;
            continue;
        }
        // Binds are named by column position. With three columns and the second one replaced by
        // 'A', the values read `:C0, 'A', :C2`; the gap in the numbers does no harm because
        // binding is by name.
        const std::string bind = "C" + std::to_string(i);
        valores += (i ? ", :" : ":") + bind;
        v[bind].value = r.rows[0][i];
    }
    c.execute("INSERT INTO " + tabela + " (" + colunas + ") VALUES (" + valores + ")", v);
    return true;
}

} // namespace

long long pedidoDaEstrada(data::Connection& c) {
    // Kept as text because it is placed in the SQL of the order and of each item, and serves as
    // both the order's key and its NUMERO_PEDIDO.
    const std::string numero = std::to_string(proximo(c, "KALDO_VEN.SQ_PEDIDO"));
    // approved, on no list, nothing dispatched nor billed
    if (!copiaLinha(c, "KALDO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", data::Value(kPedidoEstrada),
                    {{"SEQUENCIAL_PEDIDO", numero}, {"NUMERO_PEDIDO", numero}, {"SEQUENCIAL_ROMANEIO", "NULL"},
                     {"SITUACAO", "'A'"}, {"EXPEDIDO", "0"}, {"DATA_FATURAMENTO", "NULL"}, {"DATA_CANCELAMENTO", "NULL"},
                     {"DATA_EMISSAO", "TRUNC(SYSDATE) - 1"}, {"DATA_ENTREGA", "TRUNC(SYSDATE) + 1"}})) {
        c.rollback();
        return 0;
    }
    data::Params modelo;
    modelo["modelo"].value = data::Value(kPedidoEstrada);
    data::ResultSet itens;
    // Only the keys are read here; `copiaLinha` reads each full row again by its key. The list is
    // complete before the first insert, so the new items cannot join the loop.
    c.execute("SELECT SEQUENCIAL_ITEM_PEDIDO FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :modelo "
              "ORDER BY SEQUENCIAL_ITEM_PEDIDO",
              modelo, &itens);
    // Every item draws its own key but points to the new order's number, and its dispatched
    // quantities go back to zero whatever the model holds.
    for (const auto& item : itens.rows)
        copiaLinha(c, "KALDO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", item.at(0),
                   {{"SEQUENCIAL_ITEM_PEDIDO", std::to_string(proximo(c, "KALDO_VEN.SQ_ITEM_PEDIDO"))},
                    {"SEQUENCIAL_PEDIDO", numero}, {"QUANTIDADE_EXPEDIDO", "0"}, {"QUANTIDADE_PESO", "0"},
                    {"QUANTIDADE_PESO_BRUTO", "NULL"}, {"EXPEDIDO", "0"}});
    c.commit();   // before the windows, and the other workstations, read it
    return std::stoll(numero);
}

long long percorreEstradaDemo(ui::Form& f, data::Connection& conexao, Conferencia& c,
                              const std::function<void(const std::string&)>& foto) {
    const long long numero = pedidoDaEstrada(conexao);
    if (!numero) {
        falha("o pedido " + std::to_string(kPedidoEstrada) + " da demonstração não está nesta base");
        return 0;
    }
    // The short circuit keeps the assembling from starting on an order whose dispatch failed.
    if (!expede(f, numero, foto) || !monta(f, c, numero, foto)) return 0;
    const std::string pedido = std::to_string(numero);
    c.semTransacaoAberta("estrada, romaneio (\"Grava\")");
    // The copy was created with no load list, so a number found here was given during this walk.
    long long romaneio = c.valor("SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + pedido);
    if (!romaneio) {
        falha("o romaneio não foi gravado (outra sessão da base não lê o pedido no romaneio)");
        return 0;
    }
    std::printf("brenvo_host: estrada: pedido %s expedido no romaneio %lld\n", pedido.c_str(), romaneio);
    // "Fechamento" (Ctrl+E) on the ticked list opens its detail window.
    mostraAba(f, "tbsFaturamento");
    if (auto* pendentes = componente<ui::CheckBox>(f, "cbPendentes")) pendentes->setChecked(true);
    if (auto* b = componente<ui::Button>(f, "B_Localiza")) b->userClick();
    // The list must be ticked before Ctrl+E below, which acts on the ticked list.
    if (!marca(f, "grdRomaneio", "SEQUENCIAL_ROMANEIO", romaneio, "SELECAO_EDOC")) {
        falha("o romaneio gravado não aparece na aba \"Faturamento\"");
        return 0;
    }
    f.sendKey('E', ui::ssCtrl);
    c.semTransacaoAberta("estrada, fechamento (\"Fechar Romaneio\")");
    if (c.valor("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + std::to_string(romaneio) +
                " AND USUARIO_LIBERACAO_FATURAMENTO IS NOT NULL") == 0)
        falha("o romaneio não foi fechado (outra sessão da base não o lê liberado para o faturamento)");
    return romaneio;
}

void confereFaturamentoDemo(Conferencia& c, long long romaneio) {
    const std::string passo = "estrada, faturamento do romaneio " + std::to_string(romaneio);
    const std::string r = std::to_string(romaneio);
    c.semTransacaoAberta(passo + " (\"Faturar\")");
    c.leu(passo, "SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = " + r, "as notas fiscais do romaneio");
    c.leu(passo, "SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SITUACAO = 'F' AND SEQUENCIAL_ROMANEIO = " + r,
          "os pedidos faturados do romaneio");
    // The count is turned round so that 1 is the good answer, as a count above zero is in the two
    // queries before: no pending file gives 1, three pending give 0.
    c.leu(passo,
          "SELECT CASE WHEN COUNT(*) = 0 THEN 1 ELSE 0 END FROM KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO E "
          "JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = E.SEQUENCIAL_PEDIDO "
          "WHERE E.SITUACAO_ENVIO = 0 AND P.SEQUENCIAL_ROMANEIO = " + r,
          "a limpeza dos envios de arquivo pendentes dos pedidos faturados");
}

void confereNFeDemo(Conferencia& c, long long romaneio) {
    const std::string passo = "estrada, envio das NF-e do romaneio " + std::to_string(romaneio) + " no \"eDoc\"";
    c.semTransacaoAberta(passo);
    // The authorisation state is in NOTA_FISCAL and the load list's number in NOTA_SAIDA, so the
    // two are joined by ID_NOTA_FISCAL.
    c.leu(passo,
          "SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL NF JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = "
          "NF.ID_NOTA_FISCAL WHERE NF.SITUACAO = 'A' AND NS.SEQUENCIAL_ROMANEIO = " + std::to_string(romaneio),
          "as NF-e autorizadas do romaneio");
}

void fechaRomaneioDemo(ui::Form& d) {
    if (auto* tipo = componente<ui::DbLookupCombo>(d, "cmbTipoOperacao")) {
        if (data::Dataset* r = tipo->dataSource() ? tipo->dataSource()->dataSet() : nullptr) {
            // A dataset already being edited or inserted is left in that state, so what it holds
            // unsaved stays.
            if (r->state() == data::DatasetState::Browse) r->edit();
            r->fieldByName("ID_TIPO_OPERACAO_TRANSP").setInteger(1);
            // Fills the seal only when it is null; one already given is kept.
            if (data::Field* lacre = r->findField("NUMERO_LACRE"); lacre && lacre->isNull()) lacre->setString("LAC-3001");
        }
    }
    if (auto* b = componente<ui::Button>(d, "btnEncerrar")) b->userClick();
}

} // namespace host
