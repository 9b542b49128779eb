/*
 * Merges several load lists into the one with the smallest number and moves their orders and
 * outgoing invoices to it. The grid only displays the billing window's dataset; the merge itself
 * takes its lists from the numbers stored in KALDO.CLAUSULA_IN under key 14, so those must be
 * filled before confirmation. After a yes, one database block does all the updates inside a
 * transaction, and the window closes once that is committed.
 */
#include "billing/U_Faturamento_Agrupar_Romaneios.h"

#include "billing/U_Faturamento.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Database.h"
#include "platform/ui/Driver.h"

namespace consulta = U_KALDO::detail;

TF_Faturamento_Agrupar_Romaneios::TF_Faturamento_Agrupar_Romaneios(ui::Component* owner, TF_Faturamento& faturamento)
    : TF_DetailGrid5(owner), f_(faturamento) {
    setCaption("Agrupar Romaneios");
    B_Grava->setCaption("&Agrupar");
    B_Sair->setCaption("&Cancelar");
    B_Novo->hide();
    grdRomaneio = create<ui::Grid>("grdRomaneio", this);
    grdRomaneio->setAlign(ui::Align::Client);
    grdRomaneio->setDataSource(f_.DS_AgruparRomaneios);
    auto* v = grdRomaneio->view();
    v->showFooter = true;
    for (auto [campo, rotulo] :
         {std::pair{"SEQUENCIAL_ROMANEIO", "Romaneio"}, {"DATA_ROMANEIO", "Data"}, {"PEDIDOS", "Pedidos"},
          {"NOTAS_FISCAIS", "Notas Fiscais"}, {"PLACA_VEICULO", "Placa"},
          {"SEQUENCIAL_TRANSPORTADORA", "Transportadora"}, {"RAZAO_SOCIAL", "Razão Social"}})
        v->addColumn(campo, rotulo);
    // Kept in the view but hidden, so the company code is available as a column without being
    // shown.
    v->addColumn("CODIGO_EMPRESA")->visible = false;
    for (const char* soma : {"PEDIDOS", "NOTAS_FISCAIS"}) {
        auto* c = v->columnByFieldName(soma);
        c->footerKind = ui::SummaryKind::Sum;
        c->footerFormat = "00";
    }
    v->columnByFieldName("SEQUENCIAL_ROMANEIO")->setSortOrder(ui::SortOrder::Ascending);
    grdRomaneio->setReadOnly(true);
    // The button and the Grava1 item share one handler, so both go through the same confirmation.
    B_Grava->onClick = [this] { B_GravaClick(); };
    Grava1->onClick = [this] { B_GravaClick(); };
}

void TF_Faturamento_Agrupar_Romaneios::B_GravaClick() {
    data::Dataset& lista = *f_.Q_AgruparRomaneios;
    // A closed or empty list ends here, before the question is asked and before key list 14 is
    // read.
    if (!lista.active() || lista.isEmpty()) return;
    if (ui::messageDlg("Deseja agrupar os romaneios? Esse processo não poderá ser desfeito.", ui::MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // The smallest number in the key list survives: with 12, 10 and 15 the target is 10. An empty
    // key list gives NULL, and then neither update below matches a row.
    data::Value alvo = consulta::valor({"/*PRG# 4405*/ SELECT MIN(NUMERO) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14"});
    data::Database& db = data::Database::byName("Data_Base");
    // A transaction that is already open is joined, not nested, so the commit or rollback below
    // ends that one too.
    if (!db.inTransaction()) db.startTransaction();
    // Orders already in the target keep their numbers; the others are appended by list and loading
    // order, counted separately per SITUACAO and company. If target 10 holds orders 1 and 2, the
    // first two from list 12 with the same status and company become 3 and 4; a group with no
    // orders there starts at 1. Each moved order keeps its former list in
    // SEQUENCIAL_ROMANEIO_ANTERIOR.
    try {
        // One order at a time, so that each moved order counts for the next one's number.
        consulta::executa(
            {"/*PRG# 4405*/ BEGIN",
             "  FOR P IN (SELECT SEQUENCIAL_PEDIDO, SITUACAO, CODIGO_EMPRESA FROM KALDO_VEN.PEDIDO",
             "             WHERE SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14)",
             "               AND SEQUENCIAL_ROMANEIO <> :ALVO",
             "             ORDER BY SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO) LOOP",
             "    UPDATE KALDO_VEN.PEDIDO",
             "       SET SEQUENCIAL_ROMANEIO_ANTERIOR = SEQUENCIAL_ROMANEIO,",
             "           SEQUENCIAL_ROMANEIO = :ALVO,",
             "           ORDEM_CARREGAMENTO = (SELECT NVL(MAX(NVL(O.ORDEM_CARREGAMENTO, 0)), 0) + 1",
             "                                   FROM KALDO_VEN.PEDIDO O",
             "                                  WHERE O.SEQUENCIAL_ROMANEIO = :ALVO",
             "                                    AND O.SITUACAO = P.SITUACAO",
             "                                    AND O.CODIGO_EMPRESA = P.CODIGO_EMPRESA)",
             "     WHERE SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO;",
             "  END LOOP;",
             "  UPDATE KALDO_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = :ALVO",
             "   WHERE SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14);",
             "END;"},
            {{"ALVO", alvo}});
        if (db.inTransaction()) db.commit();
    } catch (...) {
        // Undoes orders and invoices together, then passes the error on, so the window stays open.
        if (db.inTransaction()) db.rollback();
        throw;
    }
    close();
}
