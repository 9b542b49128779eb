/*
 * Cancels the current invoice of F_Nota_Faturada's Q_Nota_Fiscal and, when no other valid invoice
 * stands in the way, its order too. Showing the form decides whether a reprint may be asked for,
 * OK does the database work in one transaction, and closing reloads the invoice list. The form
 * reads the invoice straight from the other window, so F_Nota_Faturada must exist and be on the
 * right record before this one is shown.
 */
#include "billing/U_Nota_Fiscal_Cancela.h"

#include "billing/U_Nota_Faturada.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

TF_Nota_Fiscal_Cancela* F_Nota_Fiscal_Cancela = nullptr;

using data::Value;

namespace {

// Used twice: to decide whether a reprint is offered, and to choose the cancellation route.
std::string calculoFaturamento() { return data::valueAsString(U_KALDO::ConfigValue("calculo_faturamento")); }

} // namespace

TF_Nota_Fiscal_Cancela::TF_Nota_Fiscal_Cancela(ui::Component* owner) : TFilter(owner) {
    setCaption("Cancelamento de Nota Fiscal de Saída");
    create<ui::Label>("Label1", this, "Motivo do Cancelamento");
    Edit1 = create<ui::Edit>("Edit1", this);
    Edit1->setMaxLength(40);
    CheckBox1 = create<ui::CheckBox>("CheckBox1", this, "Gerar uma nova nota para re-impressão");
    Q_Nota = create<data::Query>("Q_Nota");
    // Finds the order's invoices that are not cancelled. B_OKClick only looks at whether the
    // result is empty.
    Q_Nota->sql = {"/*PRG# 4497*/ SELECT SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA",
                   " WHERE SEQUENCIAL_PEDIDO = :sequencial_pedido AND SITUACAO <> 'C'"};
    Q_Distribuicao = create<data::Query>("Q_Distribuicao");
    Q_Distribuicao->sql = {"/*PRG# 4497*/ SELECT * FROM KALDO_VEN.DISTRIBUICAO_PEDIDO",
                           " WHERE SEQUENCIAL_PEDIDO = :sequencial_pedido"};
    B_OK->onClick = [this] { B_OKClick(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
}

void TF_Nota_Fiscal_Cancela::FormShow() {
    std::string metodo = calculoFaturamento();
    // A reprint is offered only for an invoice in status 'I', and not under METODO_B or METODO_H.
    CheckBox1->setEnabled(F_Nota_Faturada->Q_Nota_Fiscal.fieldByName("SITUACAO").asString() == "I" &&
                          metodo != "METODO_B" && metodo != "METODO_H");
}

void TF_Nota_Fiscal_Cancela::B_OKClick() {
    TFilter::B_OKClick();
    // Any answer but Yes leaves before a transaction is opened, so nothing is written.
    if (ui::messageDlg("Confirma o cancelamento da Nota de Saida!", ui::MsgType::Information, ui::Buttons_YesNo) !=
        ui::Result_Yes)
        return;
    // The keys are taken once, before the first statement, and each later block binds these same
    // values.
    auto& n = F_Nota_Faturada->Q_Nota_Fiscal;
    Value nota = n.fieldValue("SEQUENCIAL_NOTA_SAIDA");
    Value pedido = n.fieldValue("SEQUENCIAL_PEDIDO");
    std::string ramo = rtl::upper(U_KALDO::RamoAtividadeEmpresa(n.fieldByName("CODIGO_EMPRESA").asInteger()));
    // Three lines of business always go through the order package; the others do so only under
    // METODO_B. For example "frig" is upper-cased to "FRIG" and gives true whatever the method,
    // while an unlisted line with METODO_H gives false.
    bool pacote = ramo == "FRIG" || ramo == "SOAP" || ramo == "AGRI" || calculoFaturamento() == "METODO_B";
    bool reimprime = CheckBox1->checked();
    data::Database& db = n.database();
    // A transaction that is already open is joined, so the commit or rollback below also settles
    // whatever was pending in it.
    if (!db.inTransaction()) db.startTransaction();
    try {
        // Outside the order package nothing else cancels the invoice: its block does.
        U_KALDO::detail::executa(
            {"/*PRG# 4497*/ BEGIN",
             "  UPDATE KALDO_MAT.NOTA_SAIDA SET OBSERVACOES_LIVROS_FISCAIS = :motivo",
             "   WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida;",
             pacote ? "" : "  UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida;",
             "END;"},
            {{"motivo", Value(Edit1->text())}, {"sequencial_nota_saida", nota}});
        // The package receives the reprint choice as 1 or 0, because the PL/SQL call is given a
        // number here.
        if (pacote) {
            U_KALDO::detail::executa({"/*PRG# 4497*/ BEGIN KALDO_VEN.PKG_PEDIDO.CANCELAR_NOTA_SAIDA(:SEQUENCIAL_PEDIDO,",
                                      "  :SEQUENCIAL_NOTA_SAIDA, :REIMPRIMIR_NOTA); END;"},
                                     {{"SEQUENCIAL_PEDIDO", pedido},
                                      {"SEQUENCIAL_NOTA_SAIDA", nota},
                                      {"REIMPRIMIR_NOTA", Value(reimprime ? 1 : 0)}});
            // With no reprint, the lots tied to this invoice's items are freed: DISTRIBUIDO
            // returns to 0 and the link to the item is cleared. When a reprint is asked for, the
            // lots keep both.
            if (!reimprime && F_Nota_Faturada->ZazadariOuDistribuicao())
                U_KALDO::detail::executa(
                    {"/*PRG# 4497*/ BEGIN",
                     "  FOR R IN (SELECT L.ID_ITEM_PEDIDO_LOTE FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
                     "             JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO I ON I.ID_ITEM_SAIDA_PRODUTO = L.ID_ITEM_SAIDA_PRODUTO",
                     "            WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida AND L.DISTRIBUIDO = 1) LOOP",
                     "    UPDATE KALDO_VEN.ITEM_PEDIDO_LOTE SET DISTRIBUIDO = 0, ID_ITEM_SAIDA_PRODUTO = NULL",
                     "     WHERE ID_ITEM_PEDIDO_LOTE = R.ID_ITEM_PEDIDO_LOTE;",
                     "  END LOOP;",
                     "END;"},
                    {{"sequencial_nota_saida", nota}});
        }
        // With zazadari loads or the order package the order goes back to cancelled only when
        // no other valid invoice of it remains; otherwise always.
        bool atualizaPedido = true;
        // The search runs after the invoice's own cancellation, so that it does not count itself.
        // If an order has invoices 10 and 11 and 10 is being cancelled, 11 is still found, isEmpty
        // is false and the order keeps its status. The query is closed first so that opening it
        // runs it with the new order key.
        if (F_Nota_Faturada->ZazadariOuDistribuicao() || pacote) {
            Q_Nota->close();
            Q_Nota->paramByName("sequencial_pedido").setValue(pedido);
            Q_Nota->open();
            atualizaPedido = Q_Nota->isEmpty();
        }
        // The order's own reprint mark is written together with its status, so an order left
        // untouched here also keeps its earlier mark.
        if (atualizaPedido)
            U_KALDO::detail::executa({"/*PRG# 4497*/ BEGIN",
                                      "  UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'C', REIMPRIMIR_NOTA = :reimprimir",
                                      "   WHERE SEQUENCIAL_PEDIDO = :sequencial_pedido;",
                                      "END;"},
                                     {{"reimprimir", Value(reimprime ? 1 : 0)}, {"sequencial_pedido", pedido}});
        if (db.inTransaction()) db.commit();
    } catch (...) {
        // A failure in one step undoes the steps before it as well. Rethrowing also skips the
        // completion message below.
        if (db.inTransaction()) db.rollback();
        throw;
    }
    ui::messageDlg("Cancelamento Concluído!", ui::MsgType::Information, ui::Buttons_OK);
}

void TF_Nota_Fiscal_Cancela::FormClose(ui::CloseAction&) {
    // Runs on each close, whether the cancellation was confirmed or not. Closing and opening the
    // query fetches the invoices again, so a new status shows in the list.
    auto& n = F_Nota_Faturada->Q_Nota_Fiscal;
    n.close();
    n.open();
}
