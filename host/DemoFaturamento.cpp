/*
 * Bills one load list through the billing window's own controls and prepares the number of the
 * invoice that results. The list's number sits in one variable shared by the whole process, which
 * the header's default arguments read at each call. Billing comes first: the invoice lookup gives
 * 0 until the list has an invoice, and the numbering step does nothing with that 0.
 */
#include "host/DemoFaturamento.h"

#include <cstdio>

#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

namespace host {

namespace {
long long romaneioFaturado = 1002;
}

long long romaneioDemo() { return romaneioFaturado; }
void usaRomaneioDemo(long long romaneio) { romaneioFaturado = romaneio; }

void faturaRomaneioDemo(ui::Form& f, long long romaneio) {
    auto* aptos = dynamic_cast<ui::CheckBox*>(f.findComponent("cbAptos"));
    auto* grade = dynamic_cast<ui::Grid*>(f.findComponent("grdRomaneio"));
    auto* faturar = dynamic_cast<ui::Button*>(f.findComponent("b_faturar"));
    if (!aptos || !grade || !faturar) {
        std::fprintf(stderr, "brenvo_host: a janela de faturamento não tem a lista de romaneios\n");
        return;
    }
    aptos->setChecked(true);   // the lists ready to bill join the search
    data::Dataset* lista = grade->view()->dataSet();
    // A closed dataset, or a list the search did not bring, ends here with nothing ticked or
    // billed.
    if (!lista || !lista->active() || !lista->locate("SEQUENCIAL_ROMANEIO", data::Value(romaneio))) {
        std::fprintf(stderr, "brenvo_host: romaneio %lld não está na lista\n", romaneio);
        return;
    }
    lista->edit();
    lista->fieldByName("SELECAO_EDOC").setInteger(1);
    lista->post();
    ui::runUserAction([faturar] { faturar->click(); });
    // The billed list shows among the billed ones.
    if (auto* faturados = dynamic_cast<ui::CheckBox*>(f.findComponent("cbFaturados"))) faturados->setChecked(true);
    lista->locate("SEQUENCIAL_ROMANEIO", data::Value(romaneio));
}

const std::map<std::string, std::string>& respostasDemo() {
    // Keys match by exact text, down to the space that ends "Deseja fechar o Romaneio? "; a
    // reworded message finds no answer here.
    static const std::map<std::string, std::string> r = {
        {"Confirma a geração do Faturamento ?", "Sim"},
        {"Deseja reenviar o email da nota Fiscal eletrônica?", "Sim"},
        {"Confirma o envio do XML Viagem para Monitoramento?", "Sim"},
        {"Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?", "Sim"},
        {"Deseja Confirmar o Processo de Retorno?", "Sim"},
        {"Pedido já foi expedido. Deseja alterar os dados de expedição?", "Sim"},
        {"Deseja concluir a expedição do pedido?", "Sim"},
        {"Deseja liberar o Romaneio para o Faturamento?", "Sim"},
        {"Deseja fechar o Romaneio? ", "Sim"},
        {"Deseja Sair?", "Sim"},
        // a step the demo could not finish leaves no window open (its edits are dropped)
        {kDadosAlterados, "Não"}};
    return r;
}

long long notaFaturadaDemo(data::Connection& c, long long romaneio) {
    data::Params p;
    p["r"].value = data::Value(romaneio);
    data::ResultSet rs;
    c.execute("SELECT MIN(SEQUENCIAL_NOTA_SAIDA) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :r", p, &rs);
    // MIN without GROUP BY yields one row even when nothing matches, holding a null, so the null
    // test is what turns an unbilled list into 0.
    if (rs.rows.empty() || rs.rows[0][0].isNull()) return 0;
    return data::valueAsInteger(rs.rows[0][0]);
}

void numeracaoDaNotaDemo(data::Connection& c, long long nota) {
    if (!nota) return;
    // Ends what the session had pending, so that a later rollback undoes the counter change
    // without touching earlier work.
    c.commit();
    c.startTransaction();
    data::Params nenhum;
    c.execute("LOCK TABLE KALDO_MAT.NOTA_SAIDA_SEQUENCIA IN EXCLUSIVE MODE", nenhum);
    data::Params n;
    n["n"].value = data::Value(nota);
    // For an invoice numbered 501 the counter becomes 500, so the next number drawn is 501. NOT
    // EXISTS looks in the same company for state 'I' at 501 or above, the invoice itself included;
    // one such row and nothing is updated.
    const long long movido = c.execute(
        "UPDATE KALDO_MAT.NOTA_SAIDA_SEQUENCIA S SET SEQUENCIA_NOTA = (SELECT N.NOTA_SAIDA - 1 FROM KALDO_MAT.NOTA_SAIDA N "
        "WHERE N.SEQUENCIAL_NOTA_SAIDA = :n) WHERE S.CODIGO_EMPRESA = (SELECT N.CODIGO_EMPRESA FROM KALDO_MAT.NOTA_SAIDA N "
        "WHERE N.SEQUENCIAL_NOTA_SAIDA = :n) AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_SAIDA O, KALDO_MAT.NOTA_SAIDA N "
        "WHERE N.SEQUENCIAL_NOTA_SAIDA = :n AND O.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND O.SITUACAO = 'I' "
        "AND O.NOTA_SAIDA >= N.NOTA_SAIDA)",
        n);
    if (!movido)
        std::printf("brenvo_host: outra estação já imprimiu notas de número acima do da nota de sequencial %lld: ela sai "
                    "com o próximo número da empresa\n",
                    nota);
}

} // namespace host
