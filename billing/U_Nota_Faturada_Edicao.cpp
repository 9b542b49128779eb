// The billed-invoice window's corrections: adding, changing and deleting invoices through
// the invoice detail window, the rules of its list, cancelling, undoing an order's billing,
// volumes and body observations.
#include <memory>

#include "billing/U_AtualizaObservacaoNota.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Nota_Saida.h"
#include "billing/U_Nota_Faturada.h"
#include "billing/U_Nota_Faturada_Volumes.h"
#include "billing/U_Nota_Fiscal_Cancela.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/NumerosSemUso.h"
#include "platform/data/Database.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

std::string texto(const data::Query& q, const char* campo) { return q.fieldByName(campo).asString(); }

// Only ever switches the add button off; nothing here turns it back on. F_Faturamento is tested
// before its distribuido flag is read, because the billing window may not exist. In
// b_modificaClick the call comes after Ativa_Query, so the reload cannot have the last word on the
// button.
void desabilitaAdicionaDistribuido(TF_Nota_Faturada& w) {
    if (w.FrigSoap() && F_Faturamento && F_Faturamento->distribuido) w.b_Adiciona->setEnabled(false);
}

} // namespace

void TF_Nota_Faturada::b_AdicionaClick() {
    Registra("(Inclusão)", "insert");
    // Must be set before NovoRegistro: Q_Nota_FiscalNewRecord aborts any new record while this
    // flag is not 1.
    novo_registro = 1;
    F_Faturamento_Nota_Saida->NovoRegistro(Q_Nota_Fiscal);
    Ativa_Query(Romaneio());
    CalculaPeso();
}

void TF_Nota_Faturada::b_modificaClick() {
    // Logged before the detail window opens, so the entry holds the number and total as they were
    // before the change. Q_Nota_FiscalAfterPost logs the values that were posted.
    Registra("(Alteração) - Nota Saída: " + texto(Q_Nota_Fiscal, "NOTA_SAIDA") + " - Valor Total: " +
                 texto(Q_Nota_Fiscal, "VALOR_TOTAL"),
             "update");
    F_Faturamento_Nota_Saida->AlteraRegistro(Q_Nota_Fiscal);
    Ativa_Query(Romaneio());
    desabilitaAdicionaDistribuido(*this);
    CalculaPeso();
}

void TF_Nota_Faturada::b_excluirClick() {
    Registra("(Exclusão) - Nota Saída: " + texto(Q_Nota_Fiscal, "NOTA_SAIDA"), "delete");
    // Kept while the row is still current: Q_Nota_FiscalAfterDelete runs once the row is gone and
    // needs this key to find the invoice's batches.
    numero_nota = Q_Nota_Fiscal.fieldByName("SEQUENCIAL_NOTA_SAIDA").asFloat();
    F_Faturamento_Nota_Saida->ExcluiRegistro(Q_Nota_Fiscal);
    desabilitaAdicionaDistribuido(*this);
    CalculaPeso();
}

// Before an invoice of a meat plant goes: its load-list products and its titles, inside
// the delete's transaction.
void TF_Nota_Faturada::Q_Nota_FiscalBeforeDelete() {
    // For other kinds of company the delete goes ahead with no clean-up from this handler.
    if (!FrigSoap()) return;
    Value nota = Q_Nota_Fiscal.fieldValue("SEQUENCIAL_NOTA_SAIDA");
    U_KALDO::detail::executa({"/*PRG#4492*/ DELETE FROM KALDO_VEN.ITEM_ROMANEIO",
                              " WHERE SEQUENCIAL_ROMANEIO = :romaneio AND SEQUENCIAL_NOTA_SAIDA = :nota"},
                             {{"romaneio", Value(Romaneio())}, {"nota", nota}});
    // The link rows go before their title, and they are deleted by title, not by invoice. If title
    // 50 is linked to invoices 7 and 8, deleting invoice 7 removes both links and the title
    // itself. A title linked twice to the same invoice comes up twice in the loop, and the second
    // pass finds nothing to delete.
    U_KALDO::detail::executa(
        {"/*PRG#4492*/ BEGIN",
         "  FOR R IN (SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER",
         "             WHERE SEQUENCIAL_NOTA_SAIDA = :nota) LOOP",
         "    DELETE FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER;",
         "    DELETE FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER;",
         "  END LOOP;",
         "END;"},
        {{"nota", nota}});
}

// After it went: the batches distributed to its items are free again.
void TF_Nota_Faturada::Q_Nota_FiscalAfterDelete() {
    if (!FrigSoap() || !ZazadariOuDistribuicao()) return;
    // Uses numero_nota, saved by b_excluirClick, because the query no longer stands on the deleted
    // invoice. Clearing the flag and the item key together leaves no batch marked free but still
    // tied to an item.
    U_KALDO::detail::executa(
        {"/*PRG#4492*/ BEGIN",
         "  UPDATE KALDO_VEN.ITEM_PEDIDO_LOTE SET DISTRIBUIDO = 0, ID_ITEM_SAIDA_PRODUTO = NULL",
         "   WHERE DISTRIBUIDO = 1 AND ID_ITEM_SAIDA_PRODUTO IN (SELECT ID_ITEM_SAIDA_PRODUTO",
         "         FROM KALDO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_NOTA_SAIDA = :nota);",
         "END;"},
        {{"nota", Value(numero_nota)}});
}

void TF_Nota_Faturada::Q_Nota_FiscalNewRecord() {
    // Lets a new invoice start only after b_AdicionaClick has set the flag; an insert begun any
    // other way stops here, before a key is drawn.
    if (novo_registro != 1) throw rtl::Abort();
    auto& q = Q_Nota_Fiscal;
    double romaneio = Romaneio();
    // The company comes from the load list, not from the session, and it also selects the carrier
    // further down.
    Value empresa = U_KALDO::detail::valor({"/*PRG#4492*/ SELECT CODIGO_EMPRESA FROM KALDO_VEN.ROMANEIO",
                                            " WHERE SEQUENCIAL_ROMANEIO = :romaneio"},
                                           {{"romaneio", Value(romaneio)}});
    q.fieldByName("SEQUENCIAL_NOTA_SAIDA").setValue(Value(U_KALDO::ProximoSequencial("kaldo_mat.sq_nota_saida")));
    q.fieldByName("SEQUENCIAL_ROMANEIO").setValue(Value(romaneio));
    q.fieldByName("CODIGO_EMPRESA").setValue(empresa);
    q.fieldByName("TIPO_FRETE").setValue(Value("C"));
    q.fieldByName("ESPECIE").setValue(Value("NF"));
    // With no parameter row the series stays null.
    q.fieldByName("SERIE").setValue(Q_Parametros.isEmpty() ? Value() : Q_Parametros.fieldValue("SERIE"));
    q.fieldByName("FRETE").setValue(Value(0.0));
    q.fieldByName("SITUACAO").setValue(Value("G"));
    q.fieldByName("BOLETO").setValue(Value("Não"));
    q.fieldByName("DUPLICATA").setValue(Value("Não"));
    // The clock is read once and its time part dropped, so issue and departure dates cannot differ
    // if the record is opened around midnight.
    rtl::DateTime hoje = rtl::now().dateOnly();
    q.fieldByName("DATA_EMISSAO").setValue(Value(hoje));
    q.fieldByName("DATA_SAIDA").setValue(Value(hoje));
    q.fieldByName("ALIQUOTA_FRETE").setValue(Value(0.0));
    if (FrigSoap()) {
        // Proposes the next number within the series: if the highest is 1500 the result is 1501,
        // and a series with no invoices gives 0 + 1 = 1. A null series matches no row in SQL, so
        // it gives 1 too. Other kinds of company get no number here.
        Value proximo = U_KALDO::detail::valor({"/*PRG#4492*/ SELECT NVL(MAX(NOTA_SAIDA), 0) + 1 FROM KALDO_MAT.NOTA_SAIDA",
                                                " WHERE SERIE = :serie"},
                                               {{"serie", q.fieldValue("SERIE")}});
        q.fieldByName("NOTA_SAIDA").setValue(proximo);
        q.fieldByName("SEQUENCIAL_TRANSPORTADORA")
            .setValue(U_KALDO::detail::valor({"/*PRG#4492*/ SELECT SEQUENCIAL_TRANSPORTADORA FROM KALDO_VEN.PARAMETROS",
                                              " WHERE CODIGO_EMPRESA = :empresa"},
                                             {{"empresa", empresa}}));
        q.fieldByName("ESPECIE_VOLUMES").setValue(Value("CARNE BOVINA"));
    }
}

void TF_Nota_Faturada::Q_Nota_FiscalBeforePost() {
    // The state has to be noted before the post, since afterwards the query is no longer
    // inserting. Q_Nota_FiscalAfterPost uses it to tell an added invoice from a changed one.
    inserindo_ = Q_Nota_Fiscal.state() == data::DatasetState::Insert;
    auto& q = Q_Nota_Fiscal;
    Value pedido = q.fieldValue("SEQUENCIAL_PEDIDO");
    Value tipo = U_KALDO::detail::valor({"/*PRG#4492*/ SELECT E.TIPO FROM KALDO_VEN.PEDIDO P",
                                         "  JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
                                         " WHERE P.SEQUENCIAL_PEDIDO = :pedido"},
                                        {{"pedido", pedido}});
    // Both flags are derived again from the order's collection type at every post, replacing
    // whatever was in them. CO gives boleto Sim and duplicata Não, CA the reverse, and any other
    // type Não for both.
    q.fieldByName("BOLETO").setValue(Value(data::valueAsString(tipo) == "CO" ? "Sim" : "Não"));
    q.fieldByName("DUPLICATA").setValue(Value(data::valueAsString(tipo) == "CA" ? "Sim" : "Não"));
    bool selo = !Q_Parametros.isEmpty() && Q_Parametros.fieldByName("UTILIZA_SELO_FISCAL").asInteger() == 1;
    if (selo && q.state() == data::DatasetState::Edit && !q.fieldByName("SELO_FISCAL").isNull() &&
        !U_KALDO::detail::valor({"/*PRG#4492*/ SELECT 1 FROM KALDO_MAT.NOTA_SAIDA WHERE SITUACAO = 'I'",
                                 "   AND SELO_FISCAL = :selo AND SEQUENCIAL_NOTA_SAIDA <> :nota"},
                                {{"selo", q.fieldValue("SELO_FISCAL")}, {"nota", q.fieldValue("SEQUENCIAL_NOTA_SAIDA")}})
             .isNull()) {
        ui::messageDlg("Este número de Selo Fiscal já foi impresso em outra nota! Informe o número correto! ",
                       MsgType::Information, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // An order of the client's own carcass trader takes the payment condition of the detail window.
    Value condicao = q.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO");
    // Applies only while the invoice has no condition (null or 0) and the window's field is not
    // "0"; a condition already set is kept. The window pointer is tested before its field is read.
    // The query recognises the order by its representative and client sharing one ID_ENTIDADE,
    // with a commission type of composition R.
    if ((condicao.isNull() || data::valueAsInteger(condicao) == 0) && F_Faturamento_Nota_Saida &&
        rtl::trim(F_Faturamento_Nota_Saida->edtCondicaoPagamento->text()) != "0" &&
        !U_KALDO::detail::valor({"/*PRG#4492*/ SELECT 1 FROM KALDO_VEN.PEDIDO P",
                                 "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
                                 "  JOIN KALDO_FIN.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO",
                                 "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
                                 " WHERE P.SEQUENCIAL_PEDIDO = :pedido AND R.ID_ENTIDADE = C.ID_ENTIDADE",
                                 "   AND T.COMPOSICAO = 'R'"},
                                {{"pedido", pedido}})
             .isNull()) {
        // The window holds the condition's code, while the invoice stores its key. The code is
        // compared as text, so letters simply find nothing instead of raising a number conversion
        // error; "7" finds code 7 but "07" does not.
        Value sequencial = U_KALDO::detail::valor(
            {"/*PRG#4492*/ SELECT SEQUENCIAL_CONDICAO_PAGAMENTO FROM KALDO_VEN.CONDICAO_PAGAMENTO",
             " WHERE TO_CHAR(CODIGO_CONDICAO_PAGAMENTO) = :codigo"},
            {{"codigo", Value(rtl::trim(F_Faturamento_Nota_Saida->edtCondicaoPagamento->text()))}});
        // An unknown code leaves the condition as it was and does not stop the post.
        if (!sequencial.isNull()) q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(sequencial);
    }
    // An invoice without an order passes; one with an order must name an order of the load list
    // now open.
    if (!pedido.isNull() &&
        U_KALDO::detail::valor({"/*PRG#4492*/ SELECT 1 FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :pedido",
                                "   AND SEQUENCIAL_ROMANEIO = :romaneio"},
                               {{"pedido", pedido}, {"romaneio", Value(Romaneio())}})
            .isNull()) {
        ui::messageDlg("O Pedido digitado não consta no Romaneio a ser Faturado !", MsgType::Information, ui::Buttons_OK);
        throw rtl::Abort();
    }
}

void TF_Nota_Faturada::Q_Nota_FiscalAfterPost() {
    auto& q = Q_Nota_Fiscal;
    // Logged before the possible drop below, while the row's fields can still be read, so an added
    // invoice that is then dropped leaves an entry too.
    Registra("(Gravação) -  Nota Saída: " + texto(q, "NOTA_SAIDA") + " - Valor Total: " + texto(q, "VALOR_TOTAL"),
             "update");
    // An added invoice without a number is of no use: it is dropped before it is written. An
    // existing invoice keeps its row whatever its number.
    if (inserindo_ && q.fieldByName("NOTA_SAIDA").isNull()) q.deleteRecord();
    inserindo_ = false;
}

void TF_Nota_Faturada::b_CancelarClick() {
    // All three settings must be 1 for the cancelling to be left to the issuer program; with any
    // other combination the cancel window opens.
    if (utiliza_nfe == 1 && tipo_ambiente == 1 && tipo_emissor == 1) {
        ui::messageDlg("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor Kaldo.", MsgType::Information,
                       ui::Buttons_OK);
        return;
    }
    Registra("(Cancelamento) - Nota Saída: " + texto(Q_Nota_Fiscal, "NOTA_SAIDA"), "update");
    auto* d = new TF_Nota_Fiscal_Cancela(ui::application());
    F_Nota_Fiscal_Cancela = d;
    // The destructor does the clean-up, so the window is released even if showModal throws. The
    // global pointer is cleared first, so that nobody can reach a window on its way out through
    // it.
    struct Libera {
        TF_Nota_Fiscal_Cancela* d;
        ~Libera() {
            F_Nota_Fiscal_Cancela = nullptr;
            d->release();
        }
    } libera{d};
    d->showModal();
    // Reloads whatever the user did in the window, as its result is not examined.
    Ativa_Query(Romaneio());
    CalculaPeso();
}

void TF_Nota_Faturada::B_DesfazerClick() {
    if (ui::messageDlg("Deseja desfazer faturamento?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    data::Database& db = Q_Nota_Fiscal.database();
    // A transaction already open is joined, not nested, so the commit or rollback below also
    // settles any work pending in it.
    if (!db.inTransaction()) db.startTransaction();
    std::vector<U_KALDO::NumeroSemUso> semUso;
    try {
        const Value pedido = Q_Nota_Fiscal.fieldValue("SEQUENCIAL_PEDIDO");
        // The numbers must be collected before the procedure runs, while the billing they are read
        // from still stands. The list is declared outside the try because it is needed after the
        // commit.
        semUso = U_KALDO::numerosDoFaturamento(Value(Romaneio()), pedido);
        U_KALDO::detail::executa(
            {"/*PRG#4492*/ BEGIN KALDO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:seq_romaneio, :sequencial_pedido); END;"},
            {{"seq_romaneio", Value(Romaneio())}, {"sequencial_pedido", pedido}});
        db.commit();
    } catch (...) {
        // Tested first because the failure may already have ended the transaction; the error then
        // goes on to the caller, skipping the messages and the reload.
        if (db.inTransaction()) db.rollback();
        throw;
    }
    ui::messageDlg("Processamento Concluído!", MsgType::Information, ui::Buttons_OK);
    // Comes only after the commit, so an undo that failed never announces numbers as unused.
    U_KALDO::avisaInutilizacao(semUso);
    Ativa_Query(Romaneio());
    // The reload comes first, then the move to the last invoice, and the totals are worked out on
    // the fresh list.
    Q_Nota_Fiscal.last();
    AtualizaTotais();
}

void TF_Nota_Faturada::b_volumesClick() { F_Nota_Faturada_Volumes->AlteraRegistro(Q_Nota_Fiscal); }

void TF_Nota_Faturada::SpeedButton2Click() {
    // The deleter calls release instead of delete, and it runs at the end of the method or on an
    // exception. The window therefore still exists during the reload.
    auto d = std::unique_ptr<TF_AtualizaObservacaoNota, void (*)(TF_AtualizaObservacaoNota*)>(
        new TF_AtualizaObservacaoNota(this), [](TF_AtualizaObservacaoNota* f) { f->release(); });
    d->showModal();
    Ativa_Query(Romaneio());
}
