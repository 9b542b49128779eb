// The item window's CIAP instalments: the ICMS credit per unit of an asset item, generated
// by the database in monthly instalments that must add up to the credit before the item is
// saved or the window closed.
#include <cmath>

#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_NovoInterno.h"

using data::Value;
using namespace item_entrada;

// Every control, query and column is created before the handlers are attached at the end, because
// cbGerarCIAPClick alone already touches the grid, the query, the value column and most of the
// edits. A handler that ran earlier would meet null members.
void TF_Nota_Entrada_Detalhe_Item_Novo::CriaCiap() {
    cbGerarCIAP = caixa(*this, "cbGerarCIAP", PnlPatrimonioCiap, "Gerar CIAP", DS_Item, "GERAR_CIAP_BEM");
    lbValorCredito = create<ui::Label>("lbValorCredito", PnlPatrimonioCiap, "Valor ICMS Unitário");
    DBValorCredito = campo(*this, "DBValorCredito", PnlPatrimonioCiap, nullptr, DS_Item, "VALOR_BASE_CIAP_BEM");
    lbNumeroParcela = create<ui::Label>("lbNumeroParcela", PnlPatrimonioCiap, "Número Parcela(s)");
    cbNumeroParcela = create<ui::DbComboBox>("cbNumeroParcela", PnlPatrimonioCiap);
    // The blank entry at index 0 makes each item's index equal to its instalment count: index 12
    // is the text "12". cbNumeroParcelaChange divides by the index and bGerarParcelasClick takes 0
    // or less as no choice, so keep the blank first and the numbers unbroken.
    std::vector<std::string> numeros{""};
    for (int i = 1; i <= 48; ++i) numeros.push_back(std::to_string(i));
    cbNumeroParcela->setItems(numeros);
    cbNumeroParcela->setDataSource(DS_Item);
    cbNumeroParcela->setDataField("NUMERO_PARCELA_CIAP_BEM");
    lbValorOriginalCiap = create<ui::Label>("lbValorOriginalCiap", PnlPatrimonioCiap, "Valor Original CIAP");
    dbeValorOriginalCiap = campo(*this, "dbeValorOriginalCiap", PnlPatrimonioCiap, nullptr, DS_Item,
                                 "VALOR_ORIGINAL_CIAP_BEM");
    lbValorParcela = create<ui::Label>("lbValorParcela", PnlPatrimonioCiap, "Valor Parcela");
    edtValorParcela = create<ui::Edit>("edtValorParcela", PnlPatrimonioCiap);
    bGerarParcelas = create<ui::Button>("bGerarParcelas", PnlPatrimonioCiap, "Gerar Parcelas");

    // Instalment 1 falls in the month of the entry date itself, hence the minus one: an entry in
    // November 2023 gives 2023/11 for number 1 and 2024/01 for number 3. SUM OVER() repeats the
    // grand total on each row, so validaSomaParcelaCIAPBem can read it from whichever row is
    // current. It is the sum at the time of opening and does not follow later edits in the grid.
    Q_CiapBem = create<data::Query>("Q_CiapBem");
    // the month follows the instalment's number
    Q_CiapBem->sql = {
        "/*PRG #1757*/ SELECT I.ID_ITEM_ENTRADA_BEM_CIAP, I.SEQUENCIAL_ITEM_ENTRADA, I.NUMERO_PARCELA,",
        "       TO_CHAR(ADD_MONTHS(:DATA_AQUISICAO, I.NUMERO_PARCELA - 1), 'YYYY') ANO,",
        "       TO_CHAR(ADD_MONTHS(:DATA_AQUISICAO, I.NUMERO_PARCELA - 1), 'MM') MES,",
        "       I.VALOR, SUM(I.VALOR) OVER() TOTAL_PARCELAS",
        "  FROM KALDO_MAT.ITEM_ENTRADA_BEM_CIAP I",
        " WHERE I.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA",
        " ORDER BY I.NUMERO_PARCELA"};
    upd_CiapBem = create<data::UpdateSql>("upd_CiapBem");
    // Only VALOR is ever written back, found by the row's original key; the number is fixed once
    // generated, and year and month are computed by the SELECT.
    upd_CiapBem->modifySql = {"/*PRG #1757*/ UPDATE KALDO_MAT.ITEM_ENTRADA_BEM_CIAP SET VALOR = :VALOR",
                              " WHERE ID_ITEM_ENTRADA_BEM_CIAP = :OLD_ID_ITEM_ENTRADA_BEM_CIAP"};
    Q_CiapBem->setUpdateObject(upd_CiapBem);
    Q_CiapBem->setCachedUpdates(true);
    // Both parameters are bound on each opening, so callers need only close and reopen to get the
    // current item's rows. The date comes from the invoice header, not from the item.
    Q_CiapBem->beforeOpen = [this](data::Dataset&) {
        Q_CiapBem->paramByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
        Q_CiapBem->paramByName("DATA_AQUISICAO").setValue(nota_.fieldByName("DATA_ENTRADA").value());
    };
    Q_CiapBem->afterOpen = [](data::Dataset& d) {
        d.fieldByName("VALOR").setDisplayFormat("R$ ,0.000;-R$ ,0.000");
    };
    // Each posted row goes to the database at once instead of waiting in the cache for a general
    // save. applyUpdates must come first, since commitUpdates drops the pending changes from the
    // cache.
    Q_CiapBem->afterPost = [this](data::Dataset&) {
        Q_CiapBem->applyUpdates();
        Q_CiapBem->commitUpdates();
    };
    DS_CiapBem = create<data::DataSource>("DS_CiapBem");
    DS_CiapBem->setDataSet(Q_CiapBem);
    dbgCiap = create<ui::Grid>("dbgCiap", tsCiap);
    dbgCiap->setAlign(ui::Align::Client);
    dbgCiap->setDataSource(DS_CiapBem);
    // The member is reassigned on each pass and ends up on the last column, so VALOR must stay
    // last in this list: the footer and the later unlocking act on it. All four columns start
    // read-only, and VALOR is the only one the other methods unlock.
    for (auto [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"NUMERO_PARCELA", "Parcela"}, {"ANO", "Ano"}, {"MES", "Mês"}, {"VALOR", "Valor"}})
        (colunaValorCiap_ = dbgCiap->addColumn(campo, titulo))->readOnly = true;
    colunaValorCiap_->footerKind = ui::SummaryKind::Sum;
    colunaValorCiap_->footerFormat = "R$ ,0.000;-R$ ,0.000";
    dbgCiap->view()->showFooter = true;

    cbGerarCIAP->onClick = [this] { cbGerarCIAPClick(); };
    DBValorCredito->onEnter = [this] { DBValorCreditoEnter(); };
    DBValorCredito->onExit = [this] { DBValorCreditoExit(); };
    cbNumeroParcela->onChange = [this] { cbNumeroParcelaChange(); };
    cbNumeroParcela->onExit = [this] { cbNumeroParcelaExit(); };
    bGerarParcelas->onClick = [this] { bGerarParcelasClick(); };
    pcPatrimonio->onChange = [this] { pcPatrimonioChange(); };
}

// Gate for generating and checking instalments: asset control must be on and the operation must be
// "A" or "T". The two differ further on: "T" lets the user choose the number of instalments and
// edit their values, while "A" works with 48.
bool TF_Nota_Entrada_Detalhe_Item_Novo::CiapAtivo() const {
    return controle_patrimonial == 1 && (vOperacaoControlePatrimonial == "A" || vOperacaoControlePatrimonial == "T");
}

// Empty or non-numeric text counts as 0, which bGerarParcelasClick takes as no value given and
// replaces with a computed one.
double TF_Nota_Entrada_Detalhe_Item_Novo::valorParcela() const {
    double v = 0;
    return rtl::tryStrToFloat(edtValorParcela->text(), v) ? v : 0;
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AbreCiap() {
    Q_CiapBem->close();
    Q_CiapBem->open();
}

// Runs in two directions. Ticked while editing, it shows the controls, sets the number of
// instalments and loads the rows. Otherwise it hides everything, and it erases the stored CIAP
// data only if the box's tag is 1 and the item is being edited. A ticked box outside editing
// therefore also hides the controls but deletes nothing.
void TF_Nota_Entrada_Detalhe_Item_Novo::cbGerarCIAPClick() {
    bool t = vOperacaoControlePatrimonial == "T";
    if (cbGerarCIAP->checked() && editando()) {
        for (ui::Control* c : {(ui::Control*)lbValorCredito, (ui::Control*)DBValorCredito,
                               (ui::Control*)lbValorOriginalCiap, (ui::Control*)dbeValorOriginalCiap,
                               (ui::Control*)bGerarParcelas})
            c->setVisible(true);
        dbgCiap->setEnabled(true);
        for (ui::Control* c : {(ui::Control*)lbNumeroParcela, (ui::Control*)cbNumeroParcela,
                               (ui::Control*)lbValorParcela, (ui::Control*)edtValorParcela})
            c->setVisible(t);
        // The loop above has just shown the original value for both operations, so this has to
        // come after it. Outside "T" the number is 48 and the original value merely mirrors the
        // credit.
        if (!t) {
            lbValorOriginalCiap->setVisible(false);
            dbeValorOriginalCiap->setVisible(false);
        }
        colunaValorCiap_->readOnly = !t;
        // the show reads the stored number back after its replay
        if (t)
            f("NUMERO_PARCELA_CIAP_BEM").clear();
        else
            f("NUMERO_PARCELA_CIAP_BEM").setFloat(48);
        AbreCiap();
    } else {
        for (ui::Control* c : {(ui::Control*)lbValorCredito, (ui::Control*)DBValorCredito,
                               (ui::Control*)lbValorOriginalCiap, (ui::Control*)dbeValorOriginalCiap,
                               (ui::Control*)lbNumeroParcela, (ui::Control*)cbNumeroParcela,
                               (ui::Control*)lbValorParcela, (ui::Control*)edtValorParcela,
                               (ui::Control*)bGerarParcelas})
            c->setVisible(false);
        edtValorParcela->setText("0");
        // Reaching this point while editing means the box is unticked, because the ticked case
        // took the other branch. With another tag value the handler hides the controls and leaves
        // fields and rows alone.
        if (cbGerarCIAP->tag() == 1 && editando()) {
            f("GERAR_CIAP_BEM").setFloat(0);
            // Read before the loop zeroes the field, so that the old and new pair records the real
            // change, for instance 4800 to 0.
            valorBaseCiapOld = num("VALOR_BASE_CIAP_BEM");
            for (const char* c : {"VALOR_BASE_CIAP_BEM", "VALOR_ORIGINAL_CIAP_BEM", "NUMERO_PARCELA_CIAP_BEM"})
                f(c).setFloat(0);
            valorBaseCiapNew = 0;
            GravaItemPatrimonio();
            excluirCiapItem(num("SEQUENCIAL_ITEM_ENTRADA"));
        }
        Q_CiapBem->close();
        dbgCiap->setEnabled(false);
    }
    if (editando()) Base_Depreciacao_Bem();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBValorCreditoEnter() { valorBaseCiapOld = num("VALOR_BASE_CIAP_BEM"); }

// Works against the value saved by DBValorCreditoEnter. A credit without a number gets 48
// instalments, and a zero credit clears the number. Entering 960 with no number sets 48 and an
// original value of 960. Number and original value are settled even if the credit did not change;
// the early return skips only the instalment text and the depreciation base.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBValorCreditoExit() {
    if (!editando()) return;
    double credito = num("VALOR_BASE_CIAP_BEM");
    if (credito != 0 && num("NUMERO_PARCELA_CIAP_BEM") == 0) f("NUMERO_PARCELA_CIAP_BEM").setFloat(48);
    else if (credito == 0) f("NUMERO_PARCELA_CIAP_BEM").clear();
    valorBaseCiapNew = credito;
    if (num("NUMERO_PARCELA_CIAP_BEM") == 48) f("VALOR_ORIGINAL_CIAP_BEM").setFloat(credito);
    if (valorBaseCiapOld == valorBaseCiapNew) return;
    // Resetting the text makes the next generation compute the instalment from the new credit
    // instead of reusing one derived from the old. For "T" the call below fills it again straight
    // away.
    edtValorParcela->setText("0");
    Base_Depreciacao_Bem();
    if (vOperacaoControlePatrimonial == "T") cbNumeroParcelaChange();
}

// Divides the credit by the chosen count and keeps three decimals: 4800 over 48 gives 100.000,
// 1000 over 3 gives 333.333. The blank entry, or no selection at all, gives 0 and avoids a
// division by zero.
void TF_Nota_Entrada_Detalhe_Item_Novo::cbNumeroParcelaChange() {
    int n = cbNumeroParcela->itemIndex();
    edtValorParcela->setText(rtl::formatFloat("0.000", n > 0 ? num("VALOR_BASE_CIAP_BEM") / n : 0));
}

// With 48 instalments the original value must equal the credit, so it is copied. With another
// number, an original value equal to the credit is taken as left over from that copy and zeroed,
// so that the user enters the real one.
void TF_Nota_Entrada_Detalhe_Item_Novo::cbNumeroParcelaExit() {
    if (!editando()) return;
    bool quarentaOito = num("NUMERO_PARCELA_CIAP_BEM") == 48;
    estado(dbeValorOriginalCiap, !quarentaOito);
    if (quarentaOito) f("VALOR_ORIGINAL_CIAP_BEM").setFloat(num("VALOR_BASE_CIAP_BEM"));
    else if (num("VALOR_ORIGINAL_CIAP_BEM") == num("VALOR_BASE_CIAP_BEM")) f("VALOR_ORIGINAL_CIAP_BEM").setFloat(0);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::bGerarParcelasClick() {
    if (!CiapAtivo()) return;
    if (cbNumeroParcela->itemIndex() <= 0) {
        ui::messageDlg("O número de parcelas do CIAP deve ser informado. Por favor verifique!", ui::MsgType::Error,
                       {ui::Button_OK});
        return;
    }
    if (!(num("VALOR_BASE_CIAP_BEM") > 0)) {
        ui::messageDlg("O Valor Crédito do CIAP deve ser maior que zero. Por favor verifique!", ui::MsgType::Error,
                       {ui::Button_OK});
        return;
    }
    GravaItemPatrimonio();
    // A value typed in the visible edit is kept. It is computed when it is zero or when the edit
    // is hidden, as it is outside "T", so that a hidden leftover never reaches the procedure.
    if (valorParcela() == 0 || !edtValorParcela->visible())
        edtValorParcela->setText(
            rtl::formatFloat("0.000", num("VALOR_BASE_CIAP_BEM") / num("NUMERO_PARCELA_CIAP_BEM")));
    data::Query q;
    q.sql = {"/*PRG #1757*/ BEGIN KALDO_MAT.PKG_ITEM_ENTRADA_BEM_CIAP.GERAR_PARCELA_ITEM_ENTRADA(",
             "  :SEQUENCIAL_ITEM_ENTRADA, :NUMERO_PARCELAS, :VALOR_CREDITO, :VALOR_PARCELA); END;"};
    q.paramByName("SEQUENCIAL_ITEM_ENTRADA").setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
    q.paramByName("NUMERO_PARCELAS").setValue(f("NUMERO_PARCELA_CIAP_BEM").value());
    q.paramByName("VALOR_CREDITO").setValue(f("VALOR_BASE_CIAP_BEM").value());
    q.paramByName("VALOR_PARCELA").setValue(valorParcela());
    q.execSql();
    GravaItemPatrimonio();
    AbreCiap();
    // The grid is left in edit state on the current row; an empty result has no row to edit.
    if (!Q_CiapBem->isEmpty()) Q_CiapBem->edit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::pcPatrimonioChange() {
    if (pcPatrimonio->activePage() == tsSeriePlaca) AbreSeriePlaca();
    // Applied again on each switch to the tab, because cbGerarCIAPClick sets this lock from the
    // operation alone, while here a situation of "F" also keeps the values read-only.
    if (pcPatrimonio->activePage() == tsCiap)
        colunaValorCiap_->readOnly = !(vOperacaoControlePatrimonial == "T" && situacao() != "F");
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::validaSomaParcelaCIAPBem() {
    if (!CiapAtivo()) return true;
    // The destructor sets the flag back to true on every return path, after the result has been
    // worked out. A caller that sets validaBaseCiap to false thus skips one check only. With CIAP
    // inactive the method returns earlier and the flag stays as it was.
    struct Fim {
        bool& b;
        ~Fim() { b = true; }
    } fim{validaBaseCiap};
    // Reopening refreshes TOTAL_PARCELAS, which would otherwise still hold the sum from before the
    // user's edits.
    AbreCiap();
    if (!validaBaseCiap || num("GERAR_CIAP_BEM") != 1) return true;
    const std::string volta = " \rPor favor, verifique na aba CIAP dentro da aba Patrimônio!";
    if (Q_CiapBem->isEmpty()) {
        ui::messageDlg("As parcelas do CIAP não foram geradas." + volta, ui::MsgType::Information, {ui::Button_OK});
        return false;
    }
    // Catches a number changed after generation, for example 48 rows stored and 36 now informed.
    if (Q_CiapBem->recordCount() != num("NUMERO_PARCELA_CIAP_BEM")) {
        ui::messageDlg("A quantidade de parcelas do CIAP não confere com o número de parcelas informado." + volta,
                       ui::MsgType::Information, {ui::Button_OK});
        return false;
    }
    double total = comoNumero(Q_CiapBem->fieldByName("TOTAL_PARCELAS").value());
    // Both sides go through Redonda with 4, so binary noise from the sums does not count as a
    // difference. Three instalments of 333.333 total 999.999 and are refused against a credit of
    // 1000; one of them has to become 333.334.
    if (Redonda(4, num("VALOR_BASE_CIAP_BEM")) != Redonda(4, total)) {
        ui::messageDlg("A Soma das parcelas do CIAP (R$ " + rtl::formatFloat("#,##0.00", total) +
                           ") não confere com o valor do Crédito (R$ " +
                           rtl::formatFloat("#,##0.00", num("VALOR_BASE_CIAP_BEM")) +
                           "). \rPor favor, verifique os valores na aba CIAP dentro da aba Patrimônio!",
                       ui::MsgType::Information, {ui::Button_OK});
        return false;
    }
    return true;
}

// Removes all instalments of the item and commits immediately, so cancelling the edit afterwards
// does not bring them back. The commit covers whatever else is pending on the same connection.
void TF_Nota_Entrada_Detalhe_Item_Novo::excluirCiapItem(double sequencialItem) {
    data::Query q;
    q.sql = {"/*PRG #1757*/ DELETE FROM KALDO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE SEQUENCIAL_ITEM_ENTRADA = :SEQ"};
    q.paramByName("SEQ").setValue(sequencialItem);
    q.execSql();
    q.database().commit();
}
