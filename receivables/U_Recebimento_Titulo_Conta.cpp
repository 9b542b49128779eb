/*
 * Builds the part shared by the settlement dialogs that ask for a receiving account. A lookup puts
 * the chosen account number in the edit box, and validation then reads the number back from there,
 * fills the labels and returns the account's key. Both the account queries and the grid's rows
 * come from the settlement window, which must therefore outlive the dialog.
 */
#include "receivables/U_Recebimento_Titulo_Conta.h"

#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "receivables/U_Recebimento_Titulo.h"

JanelaContaRecebimento::JanelaContaRecebimento(ui::Component* owner, TF_Recebimento_Titulo& recebimento,
                                               const std::string& nomeConta)
    : TFilter(owner), recebimento_(recebimento) {
    PainelConta = create<ui::Panel>("Panel1", this);
    PainelConta->setAlign(ui::Align::Top);
    create<ui::Label>("Label1", PainelConta, "Conta");
    conta_ = create<ui::Edit>(nomeConta, PainelConta);
    b_conta = create<ui::Button>("b_conta", PainelConta, "...");
    L_NomeConta = create<ui::Label>("L_NomeConta", PainelConta);
    L_Banco = create<ui::Label>("L_Banco", PainelConta);
    L_NomeBanco = create<ui::Label>("L_NomeBanco", PainelConta);
    L_Agencia = create<ui::Label>("L_Agencia", PainelConta);
    L_NomeAgencia = create<ui::Label>("L_NomeAgencia", PainelConta);
}

double JanelaContaRecebimento::validaConta(bool doUsuario) {
    auto conta = recebimento_.ContaRecebimento(conta_->text());
    if (conta->isEmpty()) {
        // Without the user's action the failure is silent, but it still aborts, so a caller gets a
        // key only for an account that was found. The labels keep the previous account's data,
        // since they are filled further down.
        if (doUsuario) ui::messageDlg("Número de Conta Corrente Inválido !", ui::MsgType::Error, {ui::Button_OK});
        if (conta_->canFocus()) conta_->setFocus();
        throw rtl::Abort();
    }
    L_NomeConta->setCaption(conta->fieldByName("NOME").asString());
    L_Banco->setCaption(conta->fieldByName("CODIGO_BANCO").asString());
    L_NomeBanco->setCaption(conta->fieldByName("BANCO").asString());
    L_Agencia->setCaption(conta->fieldByName("CODIGO_AGENCIA").asString());
    L_NomeAgencia->setCaption(conta->fieldByName("AGENCIA").asString());
    return conta->fieldByName("SEQUENCIAL_CONTA_CORRENTE").asFloat();
}

bool JanelaContaRecebimento::pesquisaConta(bool comBanco) {
    // The button's state also guards calls that don't come from the button: while it is disabled,
    // no search opens and the box keeps its text.
    if (!b_conta->enabled()) return false;
    data::Value v = recebimento_.PesquisaContaRecebimento(comBanco);
    if (v.isNull()) return false;
    conta_->setText(data::valueAsString(v));
    return true;
}

ui::Grid* JanelaContaRecebimento::gradeLinhas(const std::string& nome, ui::Control* pai, const char* bruto) {
    auto* g = create<ui::Grid>(nome, pai);
    g->setAlign(ui::Align::Client);
    g->setReadOnly(true);
    // The grid shares the settlement window's data source, so moving through it moves that
    // window's current line too.
    g->setDataSource(recebimento_.DS_Recebimento_Titulo);
    for (auto [campo, titulo] : {std::pair{"CODIGO_ESPECIE", "Espécie"}, {"NUMERO_TITULO", "Título"},
                                 {"VALOR_BRUTO", bruto}, {"ACRESCIMOS", "Acréscimos"}, {"DESCONTOS", "Descontos"},
                                 {"VALOR_LIQUIDO", "Líquido"}})
        g->addColumn(campo, titulo);
    return g;
}
