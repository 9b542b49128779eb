/*
 * Lets the user pick or type the number of a load list and hands it to the add window.
 * SqlRomaneios defines which lists are eligible, and both the lookup button and the confirm button
 * use it, so a typed number passes the same test as a picked one. The form reports its outcome
 * through destino_ and cancela.
 */
#include "billing/U_DigitacaoPedidoSelecionaRomaneio.h"

#include "billing/C_AdicionaPedidoRomaneio.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "platform/ui/Driver.h"

// destino is kept as a reference and written on confirm, so it must outlive this form.
TF_DigitacaoPedidoSelecionaRomaneio::TF_DigitacaoPedidoSelecionaRomaneio(ui::Component* owner,
                                                                         TCF_AdicionaPedidoRomaneio& destino)
    : TF_Single_Form5(owner), destino_(destino) {
    setCaption("Selecione o Romaneio");
    B_Sair->setCaption("&Ok");
    Sair1->setCaption("C&onfirma");
    Sair1->shortCut = ui::key::Enter;
    SpeedButton3 = create<ui::Button>("SpeedButton3", ToolBar1, "&Cancel");
    auto* painel = create<ui::Panel>("Panel1", this);
    painel->setAlign(ui::Align::Client);
    create<ui::Label>("Label1", painel, "Romaneio");
    NumEdit1 = create<ui::NumberEdit>("NumEdit1", painel);
    NumEdit1->setDecimals(0);
    NumEdit1->setDisplayFormat("#,##0");
    SpeedButton1 = create<ui::Button>("SpeedButton1", painel);
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
}

std::string TF_DigitacaoPedidoSelecionaRomaneio::SqlRomaneios() const {
    // TRUNC drops the time of day, so a list counts for the whole of its first day: on 31 March of
    // a common year the oldest accepted date is 31 December.
    const std::string recente = " AND R.NUMERO_LACRE IS NULL AND TRUNC(R.DATA) >= TRUNC(SYSDATE) - 90";
    if (vFiltroDigitacaoPedido == "R")
        return "/*PRG# 0274*/ SELECT DISTINCT R.SEQUENCIAL_ROMANEIO \"Romaneio\", R.DATA \"Data\", RV.NOME \"Região de Venda\""
               "  FROM KALDO_VEN.ROMANEIO R"
               "  JOIN KALDO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA"
               "  JOIN KALDO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA"
               " WHERE RU.USUARIO = R.USUARIO_VISTO" + recente;
    return "/*PRG# 0274*/ SELECT DISTINCT R.SEQUENCIAL_ROMANEIO \"Romaneio\", R.DATA \"Data\", EV.DESCRICAO \"Equipe de Venda\""
           "  FROM KALDO_VEN.ROMANEIO R"
           "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO"
           "  JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = P.ID_EQUIPE_VENDA"
           "  JOIN KALDO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = P.ID_EQUIPE_VENDA"
           " WHERE EU.USERNAME = R.USUARIO_VISTO" + recente;
}

void TF_DigitacaoPedidoSelecionaRomaneio::SpeedButton1Click() {
    if (NumEdit1->canFocus()) NumEdit1->setFocus();
    TF_PesquisaGlobal5 d(this);
    data::Value v = d.Open(SqlRomaneios(), 1, 2, 3, pgWordSearch, "");
    // A lookup closed without a choice gives null and leaves the number already typed as it was.
    if (!v.isNull()) NumEdit1->setValue(data::valueAsFloat(v));
}

void TF_DigitacaoPedidoSelecionaRomaneio::B_SairClick() {
    double numero = NumEdit1->valueOr(0);
    // The eligible lists become a subquery filtered by the typed number. An empty field is looked
    // up as 0. When nothing matches, the form stays open and destino_ is untouched.
    if (U_KALDO::detail::valor({"SELECT 1 FROM (" + SqlRomaneios() + ") X WHERE X.\"Romaneio\" = :SEQUENCIAL_ROMANEIO"},
                               {{"SEQUENCIAL_ROMANEIO", data::Value(numero)}})
            .isNull()) {
        ui::messageDlg("Atenção! Romaneio não encontrado.", ui::MsgType::Information, ui::Buttons_OK);
        return;
    }
    // The cast drops the decimal part, so 1523.0 is stored as "1523".
    destino_.sequencial_romaneio = std::to_string(static_cast<long long>(numero));
    destino_.existe_romaneio = true;
    cancela = 0;
    close();
}

void TF_DigitacaoPedidoSelecionaRomaneio::SpeedButton3Click() {
    // Only cancela tells the opener about the cancel; destino_ keeps its earlier values.
    cancela = 1;
    close();
}
