/*
 * Asks for a range of load lists, a bank and a print method, and leaves the answers in members for
 * the caller to read. Showing the form clears the numbers, and leaving the final number decides
 * whether a base date is needed. OK checks the range before it stores the bank and reports success
 * through the modal result.
 */
#include "billing/U_Faturamento_Impressao_Parametros.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/ui/Driver.h"

// Starts null and the constructor does not set it, so it must be assigned before anything uses the
// form through it.
TF_Faturamento_Impressao_Parametros* F_Faturamento_Impressao_Parametros = nullptr;

TF_Faturamento_Impressao_Parametros::TF_Faturamento_Impressao_Parametros(ui::Component* owner) : TFilter(owner) {
    setCaption("Impressão");
    create<ui::Label>("Label1", this, "Romaneio Inicial");
    Romaneio_Inicial = create<ui::NumberEdit>("Romaneio_Inicial", this);
    create<ui::Label>("Label2", this, "Romaneio Final");
    Romaneio_Final = create<ui::NumberEdit>("Romaneio_Final", this);
    for (auto* e : {Romaneio_Inicial, Romaneio_Final}) {
        e->setDecimals(0);
        e->setDisplayFormat("0");
    }
    create<ui::Label>("Label7", this, "Data Base");
    AdrockDateTimeEdit1 = create<ui::DateEdit>("AdrockDateTimeEdit1", this);
    AdrockDateTimeEdit1->setEnabled(false);
    Label5 = create<ui::Label>("Label5", this, "<Todos>");
    Label6 = create<ui::Label>("Label6", this, "Banco");
    CurrencyEdit1 = create<ui::NumberEdit>("CurrencyEdit1", this);
    CurrencyEdit1->setDecimals(0);
    b_banco = create<ui::Button>("b_banco", this);
    Label3 = create<ui::Label>("Label3", this, "Nro. 1º Boleto");
    boleto_1 = create<ui::NumberEdit>("boleto_1", this);
    Label4 = create<ui::Label>("Label4", this, "Confirma Nro. 1º Boleto");
    boleto_2 = create<ui::NumberEdit>("boleto_2", this);
    rgTipoImpressao = create<ui::RadioGroup>("rgTipoImpressao", this, "Tipo de Impressão");
    rgTipoImpressao->setItems({"&Matricial", "&Laser"});
    // The click handler is attached only further down, so this line cannot set Metodo_Impressao;
    // FormShow does that.
    rgTipoImpressao->setItemIndex(0);
    Romaneio_Final->onExit = [this] { Romaneio_FinalExit(); };
    rgTipoImpressao->onClick = [this] { rgTipoImpressaoClick(); };
    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { B_CancelaClick(); };
    onShow = [this] { FormShow(); };
}

void TF_Faturamento_Impressao_Parametros::FormShow() {
    // The edits are emptied rather than set to 0, but valueOr(0) later reads an empty one as 0.
    for (auto* e : {Romaneio_Inicial, Romaneio_Final, boleto_1, boleto_2, CurrencyEdit1}) e->setValue(std::nullopt);
    Label5->setCaption("<Todos>");
    if (Romaneio_Inicial->canFocus()) Romaneio_Inicial->setFocus();
    // Called directly so that Metodo_Impressao matches the selection even if the user never clicks
    // the group, whose choice is kept from the previous show.
    rgTipoImpressaoClick();
}

void TF_Faturamento_Impressao_Parametros::rgTipoImpressaoClick() {
    // Index 1 gives "L"; any other index, including no selection, gives "M".
    Metodo_Impressao = rgTipoImpressao->itemIndex() == 1 ? "L" : "M";
}

// A range priced in an index other than the national currency asks for the base date.
void TF_Faturamento_Impressao_Parametros::Romaneio_FinalExit() {
    // The query yields 1 for a match and nothing otherwise, so a non-null value means at least one
    // order qualifies. For lists 10 to 12, a single order whose price table has index 3 is enough.
    // A reversed range matches nothing, because BETWEEN needs the lower bound first.
    bool indice = !U_KALDO::detail::valor(
                       {"/*PRG# 4405*/ SELECT 1 FROM KALDO_VEN.TABELA_PRECO T",
                        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO",
                        " WHERE T.CODIGO_INDICE <> 1",
                        "   AND P.SEQUENCIAL_ROMANEIO BETWEEN :romaneio_inicial AND :romaneio_final"},
                       {{"romaneio_inicial", data::Value(Romaneio_Inicial->valueOr(0))},
                        {"romaneio_final", data::Value(Romaneio_Final->valueOr(0))}})
                       .isNull();
    AdrockDateTimeEdit1->setEnabled(indice);
    // Takes the day from the server, so the workstation's clock does not matter.
    if (indice) AdrockDateTimeEdit1->setDate(U_KALDO::ServerDateTime().dateOnly());
}

void TF_Faturamento_Impressao_Parametros::B_OKClick() {
    double inicial = Romaneio_Inicial->valueOr(0), final = Romaneio_Final->valueOr(0);
    if (inicial == 0 || final == 0) {
        ui::messageDlg("Romaneio inicial e/ou final deve ser maior que ZERO !", ui::MsgType::Error, ui::Buttons_OK);
        if (Romaneio_Inicial->canFocus()) Romaneio_Inicial->setFocus();
        return;
    }
    // Equal ends pass, so 15 to 15 selects one list, while 15 to 12 is refused.
    if (inicial > final) {
        ui::messageDlg("Romaneio inicial não pode ser maior que o final !", ui::MsgType::Error, ui::Buttons_OK);
        if (Romaneio_Inicial->canFocus()) Romaneio_Inicial->setFocus();
        return;
    }
    // Stored only once both checks pass; an empty bank becomes 0.
    Banco = CurrencyEdit1->valueOr(0);
    setModalResult(ui::Result_OK);
    // The result alone ends a modal form; one shown non-modally has to be closed explicitly.
    if (!isModal()) close();
}

void TF_Faturamento_Impressao_Parametros::B_CancelaClick() {
    // Banco keeps its earlier value here, but Metodo_Impressao may already have changed with a
    // click, so the caller should check the result first.
    setModalResult(ui::Result_Cancel);
    if (!isModal()) close();
}
