// Emission modes, service status and the contingency counter; the manager's mode read at
// start-up and the failure panel.
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocContingenciaEPEC.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// When true, btnAtualizaStatusClick and consultarStatusServico return before any request goes to
// the manager.
bool pais5860() { return data::valueAsInteger(U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA")) == 5860; }

} // namespace

// Built from the text the combo shows, not from its index or tag, so it follows the screen even
// while a change of mode is still unconfirmed. The reason is added here because the text alone
// does not carry it.
edoc::TFormaEmissao TF_eDoc::formaEmissaoAtual() const {
    edoc::TFormaEmissao f = edoc::formaEmissaoDoTexto(comboModo->text());
    f.MotivoContingencia = motivoContingencia();
    return f;
}

std::string TF_eDoc::motivoContingencia() const { return ComboBoxMotivoContingencia->text(); }

void TF_eDoc::carregarMotivosContingencia(const std::string& lista) {
    ComboBoxMotivoContingencia->clearItems();
    ComboBoxMotivoContingencia->setItems(edoc::listaSeparada(lista));
    // Filling the list must not leave a reason chosen: with index -1 and blank text,
    // motivoContingencia gives "" until the user picks one, and checks that demand a reason can
    // still refuse.
    ComboBoxMotivoContingencia->setItemIndex(-1);
    ComboBoxMotivoContingencia->setText("");
}

void TF_eDoc::setarFormaEmissao(std::int64_t id_nota, int codigo) {
    try {
        data::Query q;
        // The block commits inside the database, so a caller cannot roll the new form back
        // afterwards.
        q.sql = {"BEGIN",
                 "  KALDO_NFE.PKG_NOTA_FISCAL.SETARFORMAEMISSAO(:p_id_nota, :p_forma_emissao, :p_justificativa);",
                 "  COMMIT;",
                 "END;"};
        q.paramByName("p_id_nota").setInteger(id_nota);
        q.paramByName("p_forma_emissao").setInteger(codigo);
        std::string motivo = motivoContingencia();
        // A blank reason is bound as null rather than as an empty text.
        q.paramByName("p_justificativa").setValue(motivo.empty() ? Value() : Value(motivo));
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Problemas ao setar a forma de Emissão para Contingência! ") + e.what());
    }
}

// The combo's items as the company's parameters give them; FS-DA stays marked when the
// company does not permit it.
void TF_eDoc::carregarModosNFe() {
    // Kept because replacing the items below can lose the selection.
    int atual = comboModo->itemIndex();
    Q_Parametros->close();
    Q_Parametros->paramByName("codigo_empresa").setInteger(empresaAtiva());
    Q_Parametros->open();
    // Without a parameter row the third item falls back to "SVC-AN"; with one, its text is the
    // row's SVC column.
    std::string svc = Q_Parametros->active() && !Q_Parametros->isEmpty() ? Q_Parametros->fieldByName("SVC").asString()
                                                                         : std::string("SVC-AN");
    comboModo->setItems({"Normal", "FS-DA", svc, "EPEC"});
    // One mark per item, cleared along with the list. comboModoChange reads "1" as a mode that may
    // not be chosen, so the marks have to exist before FS-DA is marked again below.
    comboModo->values = {"0", "0", "0", "0"};
    // The old position is restored by number, not by text: 2 stays 2 even if the SVC name changed.
    // With nothing selected, -1 falls outside 0 to 3 and becomes 0, Normal.
    comboModo->setItemIndex(atual >= 0 && atual < 4 ? atual : 0);
    if (!vPermiteContigenciaFSDA) desabilitarModoEmissao(comboModo, 1, true);
}

void TF_eDoc::btnAtualizaStatusClick() {
    if (pais5860()) return;
    try {
        statusFacade();
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clRed);
    }
}

void TF_eDoc::consultarStatusServico() {
    // The disabled button doubles as a waiting flag. lerStatusServico turns it off and
    // TimerAtualizaStatusTimer turns it on again, so calls in between leave without a request.
    if (pais5860() || !btnAtualizaStatus->enabled()) return;
    const std::string modo = formaEmissaoAtual().descricao;
    if (modo == "FS-DA" || modo == "EPEC") return;
    lerStatusServico();
}

void TF_eDoc::lerStatusServico() {
    try {
        btnAtualizaStatus->setEnabled(false);
        exibirLog("Consultando Status do Serviço...");
        std::string retorno = manager_.get("/ManagerAPIWeb/nfe/status");
        int vencido = verificarCertificadoVencido(retorno);
        // The panel's check enables the buttons: "Atualiza" rests all the same.
        btnAtualizaStatus->setEnabled(false);
        // An expired certificate stops here with the failure panel already shown: the combo is not
        // reloaded and this call does not start the timer.
        if (vencido == 1) return;
        // The list is rebuilt before validarStatus, which selects an item by index and needs the
        // final list in place.
        carregarModosNFe();
        std::string palavra = validarStatus(retorno);
        // In EPEC the reply is not checked for an error and the timer is stopped, so the refresh
        // button is not released by it. In the other modes a valid reply starts the wait that
        // releases the button.
        if (rtl::upper(palavra) != "EPEC") {
            validaException(retorno);
            TimerAtualizaStatus->setEnabled(true);
        } else {
            TimerAtualizaStatus->setEnabled(false);
        }
        // Reached after a good reading, so it removes the "Consultando" line; after an exception
        // the progress text stays for the user to read.
        RichProgresso->clear();
    } catch (const std::exception& e) {
        throw rtl::Exception(e.what());
    }
}

std::string TF_eDoc::validarStatus(const std::string& retorno) {
    edoc::StatusServico s = edoc::lerStatus(retorno);
    lblAmbiente->setCaption(s.ambiente);
    int item = edoc::itemDoModo(s.modo);
    // A negative index means the reply's mode matches no item; the current selection is then left
    // alone.
    if (item >= 0) comboModo->setItemIndex(item);
    // The tag holds the index to return to when a chosen mode is refused or declined, so it has to
    // follow each selection made from the manager's reply.
    comboModo->setTag(comboModo->itemIndex());
    // Item 0 is Normal and needs no reason; the reason box appears for the other modes.
    GroupBoxMotivoContingencia->setVisible(comboModo->itemIndex() != 0);
    lblScan->setCaption(s.scan);
    lblSefaz->setCaption(s.sefaz);
    return s.modo;
}

// Asks the manager for the new mode and treats it as changed once the reply passes
// validaException. Errors are reported on screen and do not reach the caller.
void TF_eDoc::alterarModo(const std::string& modo) {
    try {
        std::string palavra = edoc::palavraModo(modo);
        RichProgresso->clear();
        exibirLog("Solicitando alteração de modo ...");
        std::string retorno = manager_.get("/ManagerAPIWeb/nfe/modo?Modo=" + palavra);
        exibirLog("recuperando retorno ...");
        validaException(retorno);
        validarModo(retorno);
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clRed);
        ui::messageDlg(std::string("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\r") +
                           e.what(),
                       MsgType::Error, ui::Buttons_OK);
        // The manager's real mode again, whatever the combo shows now.
        try {
            // This second reading can fail too, for instance when the manager is down. Its error
            // goes to the log alone, since a dialog has already been shown.
            lerStatusServico();
        } catch (const std::exception& s) {
            exibirLog(s.what(), ui::clRed);
        }
        return;
    }
    // Reached after a confirmed change, because the failure path returns above; a refused mode
    // therefore does not become the index to go back to.
    comboModo->setTag(comboModo->itemIndex());
    if (rtl::upper(modo) != "NORMAL") {
        GroupBoxMotivoContingencia->show();
        ui::messageDlg("Modo de Emissão alterado com sucesso para Contingência " + modo +
                           "\rInforme o Motivo da Contingência.",
                       MsgType::Information, ui::Buttons_OK);
    } else {
        GroupBoxMotivoContingencia->hide();
        ui::messageDlg("Modo de Emissão alterado com sucesso para " + modo, MsgType::Information, ui::Buttons_OK);
    }
}

void TF_eDoc::validarModo(const std::string& retorno) {
    const std::string& d = manager_.delimitador();
    // The text after the first delimiter is logged: with "|" as delimiter, "OK|Normal" shows
    // "Normal". With no delimiter configured, or none found, the whole reply is shown.
    size_t p = d.empty() ? std::string::npos : retorno.find(d);
    exibirLog(rtl::trim(p == std::string::npos ? retorno : retorno.substr(p + d.size())), ui::clBlack);
}

void TF_eDoc::comboModoChange() {
    int i = comboModo->itemIndex();
    // The bounds are tested first because the index can be -1, and the marks may be fewer than the
    // items.
    bool marcado = i >= 0 && size_t(i) < comboModo->values.size() && comboModo->values[size_t(i)] == "1";
    if (!vPermiteContigenciaFSDA && marcado) {
        comboModo->setItemIndex(int(comboModo->tag()));
        return;
    }
    comboModo->setTag(i);
}

void TF_eDoc::comboModoCloseUp() {
    if (!vPermiteContigenciaFSDA && comboModo->itemIndex() == 1) {
        // Item 1 is FS-DA. When the company does not permit it the combo goes to Normal, and Abort
        // stops the event before the confirmation and the request to the manager.
        comboModo->setItemIndex(0);
        ui::messageDlg("O Modo \"FS-DA\" está desabilitado nos Parâmetros Comerciais.", MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (ui::messageDlg("Deseja realmente mudar o Modo de Transmissão?", MsgType::Confirmation, ui::Buttons_YesNo) !=
        ui::Result_Yes) {
        // The combo shows the manager's mode: a declined switch goes back.
        comboModo->setItemIndex(int(comboModo->tag()));
        throw rtl::Abort();
    }
    alterarModoFacade();
}

void TF_eDoc::TimerAtualizaStatusTimer() {
    btnAtualizaStatus->setEnabled(true);
    // Makes the timer fire once per status reading; lerStatusServico starts it again.
    TimerAtualizaStatus->setEnabled(false);
}

void TF_eDoc::TimerStandByTimer() { TrataIndicadoresContingencia(formaEmissaoAtual()); }

void TF_eDoc::TrataIndicadoresContingencia(const edoc::TFormaEmissao& forma) {
    if (!Q_Parametros->active()) {
        // Opens the parameters when nobody has yet; an open query is used as it is, without a
        // fresh read.
        Q_Parametros->paramByName("codigo_empresa").setInteger(empresaAtiva());
        Q_Parametros->open();
    }
    // The count runs for emission code 1 with the EPEC control switched on. In the other cases the
    // method leaves the alert panel as it was, neither shown nor hidden.
    if (Q_Parametros->isEmpty() || forma.codigo != 1 || Q_Parametros->fieldByName("ATIVA_CONTROLE_EPEC").asInteger() != 1)
        return;
    // Characters 21 and 22 of an access key hold the document model, so the count takes keys of
    // model 55 that are still in situation 'P' with emission form '4'.
    std::int64_t n = data::valueAsInteger(U_KALDO::detail::valor(
        {"SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL",
         " WHERE CODIGO_EMPRESA = :empresa AND CHAVE_ACESSO IS NOT NULL AND SUBSTR(CHAVE_ACESSO, 21, 2) = '55'",
         "   AND SITUACAO = 'P' AND FORMA_EMISSAO = '4'"},
        {{"empresa", Q_Parametros->fieldValue("CODIGO_EMPRESA")}}));
    lblAlerta->setCaption(
        rtl::stringReplace("Documentos em Contingência não Autorizados: %s (Transmitir)", "%s", rtl::intToStr(n), 0));
    // With a count of 0 the panel is hidden and also disabled.
    pnlAlerta->setVisible(n > 0);
    pnlAlerta->setEnabled(n > 0);
}

// Start-up reading and failure panel ---------------------------------------------

void TF_eDoc::carregarModoOperacao() {
    try {
        std::string palavra;
        // CT-e has its own routine for the mode. The other tabs share one request in which just
        // the type changes, "mdfe" or "nfe", and the mode is the ModoOperacao value of the reply.
        if (abaCTeAtiva()) {
            palavra = retornaModoCTe();
        } else {
            std::string tipo = mdfeTabAtiva() ? "mdfe" : "nfe";
            palavra = edoc::valorConfiguracao(manager_.get("/ManagerAPIWeb/" + tipo + "/modo?getconfig"), "ModoOperacao");
        }
        int item = edoc::itemDoModo(rtl::upper(palavra));
        if (item >= 0) comboModo->setItemIndex(item);
        comboModo->setTag(comboModo->itemIndex());
        GroupBoxMotivoContingencia->setVisible(comboModo->itemIndex() != 0);
        // A successful reading also takes down a failure panel left by an earlier attempt and
        // gives the buttons back.
        exibirFalhaComunicacao(false, "");
    } catch (const std::exception& e) {
        // Set on failure and not cleared here by a later success.
        FSemControle = true;
        exibirFalhaComunicacao(true, "Atenção! Falha de comunicação com o Manager eDoc! Verifique se ele está ativo. [" +
                                         std::string(e.what()) + "]");
    }
}

void TF_eDoc::exibirFalhaComunicacao(bool exibir, const std::string& texto) {
    ui::Font f = MemoMensagemFalhaComunicacao->font();
    f.color = ui::clRed;
    // Long text needs the room: 100 characters or more are shown small, plain and left-aligned.
    // Shorter text is pushed down two lines, bold and centred.
    if (rtl::length(texto) > 99) {
        MemoMensagemFalhaComunicacao->setText(texto);
        f.size = 8;
        f.style = 0;
        MemoMensagemFalhaComunicacao->setAlignment(ui::TextAlign::Left);
    } else {
        MemoMensagemFalhaComunicacao->setText("\r\n\r\n" + texto);
        f.size = 12;
        f.style = ui::fsBold;
        MemoMensagemFalhaComunicacao->setAlignment(ui::TextAlign::Center);
    }
    MemoMensagemFalhaComunicacao->setFont(f);
    pnlStatusComunicacaoManager->setVisible(exibir);
    // Buttons and group boxes move opposite to the panel, so one call with false and an empty text
    // restores the console after a failure.
    habilitarBotoes(!exibir, exibir);
    GroupBoxProgresso->setVisible(!exibir);
    GroupBoxEdoc->setVisible(!exibir);
}

// Returns 1 when the reply carries a certificate warning and 0 otherwise. It also changes the
// screen: a 0 hides the failure panel, whatever had put it up.
int TF_eDoc::verificarCertificadoVencido(const std::string& retorno) {
    std::optional<std::string> aviso = edoc::certificadoVencido(retorno);
    if (!aviso) {
        exibirFalhaComunicacao(false, "");
        return 0;
    }
    exibirFalhaComunicacao(true, *aviso);
    return 1;
}

void TF_eDoc::btnContingenciaClick() {
    if (rtl::upper(formaEmissaoAtual().descricao) != "NORMAL") {
        ui::messageDlg("A forma de emissão deve estar no Modo Normal para realizar as transmissões. Por Favor Verifique",
                       MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // The list form works on this console through the second argument. It is released on the
    // normal path and on an exception alike, which is why the exception is caught and thrown
    // again.
    TF_eDocContingenciaEPEC* lista = new TF_eDocContingenciaEPEC(this, *this);
    try {
        lista->showModal();
    } catch (...) {
        lista->release();
        throw;
    }
    lista->release();
}
