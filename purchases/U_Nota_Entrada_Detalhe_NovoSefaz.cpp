// The tax authority's situation of the invoice's access key: the e-document manager's
// synchronisation and the query of the XML-document server, shown in the header panel.
#include "framework/routines/CodificaURL.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/Manifestacao.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"
#include "purchases/WS_MDE.h"

using data::Value;

namespace {

// Plain, case-sensitive substring test. The answer checks in SincronizaDocumentosSefaz use it, so
// a code matches wherever it stands in the text.
bool contem(const std::string& s, const std::string& parte) { return s.find(parte) != std::string::npos; }

// Replaces the occurrences of de from left to right. The search resumes behind the inserted text,
// so a para that itself contains de is not replaced again: "a;b;" with ";" changed to "," becomes
// "a,b,".
std::string trocaTodos(std::string s, const std::string& de, const std::string& para) {
    // An empty de would match at every position and the loop would not end.
    if (de.empty()) return s;
    for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size())) s.replace(p, de.size(), para);
    return s;
}

} // namespace

// Builds the panel hidden and the timer stopped, because ExibeConsultaSefaz decides for the
// invoice on screen whether they are used. The handlers capture this, so they must not run after
// the window is gone.
void TF_Nota_Entrada_Detalhe_Novo::criaConsultaSefaz() {
    PnConsultaChaveAcesso = create<ui::Panel>("PnConsultaChaveAcesso", pnTopoEsquerdo);
    PnConsultaChaveAcesso->setVisible(false);
    SBConsultaSEFAZ = create<ui::Button>("SBConsultaSEFAZ", PnConsultaChaveAcesso, "Consultar");
    SBConsultaSEFAZ->setHint("Consultar situação da Nota na SEFAZ.");
    SBSinconizaSEFAZ = create<ui::Button>("SBSinconizaSEFAZ", PnConsultaChaveAcesso, "Sincronizar");
    SBSinconizaSEFAZ->setHint("Sincronizar com SEFAZ.");
    SBResultadoSefazOk = create<ui::Button>("SBResultadoSefazOk", PnConsultaChaveAcesso, "OK");
    SBResultadoSefazErro = create<ui::Button>("SBResultadoSefazErro", PnConsultaChaveAcesso, "!");
    SBResultadoSefazOk->setVisible(false);
    SBResultadoSefazErro->setVisible(false);
    LblResultadoSefaz = create<ui::Label>("LblResultadoSefaz", PnConsultaChaveAcesso);
    TimerSefaz = create<ui::Timer>("TimerSefaz");
    TimerSefaz->setInterval(6000);
    TimerSefaz->setEnabled(false);
    TimerSefaz->onTimer = [this] { TimerSefazTimer(); };
    SBConsultaSEFAZ->onClick = [this] { SBConsultaSEFAZClick(); };
    SBSinconizaSEFAZ->onClick = [this] { SBSinconizaSEFAZClick(); };
    DBEdit_ChaveAcessoNFe->onExit = [this] { DBEdit_ChaveAcessoNFeExit(); };
    Q_ParametrosEDoc = nota_entrada::consulta(*this, "Q_ParametrosEDoc", nota_entrada::sqlParametrosEDoc());
}

// Just invoices of document model 55 get this far. NVL turns an empty company flag into 0, and a
// null result counts as switched off too.
bool TF_Nota_Entrada_Detalhe_Novo::ConsultaChaveSefazAtiva() {
    if (nota_entrada::texto(nota(), "CODIGO_MODELO_DOCUMENTO") != "55") return false;
    Value v = U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT NVL(CONSULTA_CHAVE_ACESSO_SEFAZ, 0)",
                                      "  FROM KALDO_MAT.NOTA_ENTRADA_PARAMETROS WHERE CODIGO_EMPRESA = :empresa"},
                                     {{"empresa", campo("CODIGO_EMPRESA")}});
    return !v.isNull() && data::valueAsFloat(v) > 0;
}

// Clears the message and stops the timer first, so nothing of the previously shown invoice's text
// remains. The panel then needs all four conditions at once, and the timer is started here just
// when the panel shows.
void TF_Nota_Entrada_Detalhe_Novo::ExibeConsultaSefaz() {
    LblResultadoSefaz->setVisible(false);
    LblResultadoSefaz->setCaption("");
    TimerSefaz->setEnabled(false);
    bool mostra = ConsultaChaveSefazAtiva() && DBEdit_ChaveAcessoNFe->enabled() && auxT == 0 &&
                  data::valueAsInteger(campo("IMPORTADA")) == 0;
    PnConsultaChaveAcesso->setVisible(mostra);
    if (mostra) TimerSefaz->setEnabled(true);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit_ChaveAcessoNFeExit() {
    std::string chave = rtl::trim(texto("CHAVE_ACESSO_NFE"));
    if (chave.empty()) return;
    SBConsultaSEFAZ->setEnabled(true);
    SBSinconizaSEFAZ->setEnabled(true);
    // Forgets an earlier synchronisation even when the key is unchanged, so the next query that
    // finds nothing may synchronise again.
    sincronizouSefaz = 0;
    // only a key not consulted yet goes to the tax authority
    if (chave == v_ChaveAcessoNfe || !PnConsultaChaveAcesso->visible()) return;
    // Remembered before the query runs: if the query throws, leaving the field again with the same
    // key does not start it a second time, while a changed key does.
    v_ChaveAcessoNfe = chave;
    ConsultaSituacaoChaveSefaz();
}

// The message pump at the end lets the label repaint before the caller goes on to a blocking
// server call or a pause; without it the text could appear after the work is over.
void TF_Nota_Entrada_Detalhe_Novo::mensagemSefaz(const std::string& texto, ui::Color cor) {
    LblResultadoSefaz->setFontColor(cor);
    LblResultadoSefaz->setCaption(texto);
    LblResultadoSefaz->setVisible(true);
    ui::processMessages();
}

// Has to run before either server call: it opens the parameter row from which the callers read
// group, company number and delimiter, and it gives IdHTTP1 its address and login. A missing
// parameter ends the caller with an exception.
void TF_Nota_Entrada_Detalhe_Novo::CarregaParametrosManager() {
    // the session's company
    nota_entrada::reabre(*Q_ParametrosEDoc, {{"CODIGO_EMPRESA", Value(0)}});
    data::Query& p = *Q_ParametrosEDoc;
    const std::pair<const char*, const char*> exigidos[] = {
        {"XML_HOST", "Atenção! Host não configurado!"},     {"XML_PORTA", "Atenção! Porta não configurada!"},
        {"XML_GRUPO", "Atenção! Grupo não configurado!"},   {"XML_USUARIO", "Atenção! Usuario não configurado!"},
        {"XML_SENHA", "Atenção! Senha não configurada!"},   {"EDOC_DELIMITADOR", "Atenção! Delimitador não configurado!"}};
    bool completo = true;
    // Runs through the whole list instead of stopping at the first gap, so with host and password
    // both missing the caption ends with the password message, the later of the two.
    for (auto [c, msg] : exigidos)
        if (nota_entrada::campo(p, c).isNull()) {
            LblResultadoSefaz->setColor(ui::clRed);
            LblResultadoSefaz->setCaption(msg);
            completo = false;
        }
    if (!completo) throw rtl::Exception("Atenção! Host não configurado para CNPJ " + nota_entrada::texto(p, "CNPJ"));
    LblResultadoSefaz->setColor(ui::clBtnFace);
    LblResultadoSefaz->setCaption("");
    ServerURL = purchases::EnderecoManager(nota_entrada::texto(p, "XML_HOST"), nota_entrada::texto(p, "XML_PORTA"));
    // The later post names just a path, so address and credentials have to be in place by then.
    IdHTTP1.configura(ServerURL, nota_entrada::texto(p, "CNPJ"), nota_entrada::texto(p, "XML_GRUPO"), nota_entrada::texto(p, "XML_USUARIO"),
                      nota_entrada::texto(p, "XML_SENHA"));
}

// Asks the manager to fetch documents, then turns its answer into a message. Codes 138 and 137
// lead on to a query of the invoice's key; 656 and unrecognised answers stop at the message.
void TF_Nota_Entrada_Detalhe_Novo::SincronizaDocumentosSefaz() {
    SBResultadoSefazOk->setVisible(false);
    SBResultadoSefazErro->setVisible(false);
    TimerSefaz->setEnabled(false);
    LblResultadoSefaz->setVisible(true);
    CarregaParametrosManager();
    // The destructor restarts the timer on each way out from here, an exception from the post
    // included, so the message is cleared at a later tick.
    struct Religa {
        ui::Timer* t;
        ~Religa() { t->setEnabled(true); }
    } religa{TimerSefaz};
    // The key counts as not found until a query below writes another state.
    ErroChaveAcessoSefaz_ = "NÃO LOCALIZADA";
    mensagemSefaz("Enviando solicitação a Sefaz...(esse processo demora um pouco)", ui::clBlack);
    std::string resposta =
        IdHTTP1.postFormulario("/ManagerAPIWeb/nfe/envia", "arquivo", Rotinas::CodificaURL("Documento=dfe"));
    // Set before the answer is examined: the query called below then reports a missing key instead
    // of synchronising again, which ends the mutual calls of the two methods after one round.
    sincronizouSefaz = 1;
    const std::string d = nota_entrada::texto(*Q_ParametrosEDoc, "EDOC_DELIMITADOR");
    auto limpa = [this] {
        mensagemSefaz("", ui::clWindowText);
        rtl::sleep(300);
        ui::processMessages();
    };
    limpa();
    // The delimiter belongs to the search text, so with ";" the answer must contain "138;" and a
    // bare 138 inside a longer number does not match.
    if (contem(resposta, "138" + d)) {
        mensagemSefaz("Existem mais documentos, por favor repita a operação.", ui::clRed);
        ConsultaSituacaoChaveSefaz();
    } else if (contem(resposta, "137" + d)) {
        mensagemSefaz("Sincronismo OK. Não existem mais documentos para sincronizar.", ui::clBlue);
        ConsultaSituacaoChaveSefaz();
    } else if (contem(resposta, "656" + d)) {
        mensagemSefaz("Consumo indevido, tente mais tarde.", ui::clRed);
    } else {
        // An exception answer loses its technical prefix; other answers are split into lines at
        // the delimiter.
        mensagemSefaz(contem(resposta, "EXCEPTION")
                          ? trocaTodos(resposta, "EXCEPTION,EspdAPIWebAuthenticationException,", "")
                          : trocaTodos(resposta, d, "\r"),
                      ui::clRed);
        SBResultadoSefazErro->setVisible(true);
        SBResultadoSefazOk->setVisible(false);
    }
}

void TF_Nota_Entrada_Detalhe_Novo::ConsultaSituacaoChaveSefaz() {
    TimerSefaz->setEnabled(false);
    ui::BusyCursor ampulheta;
    // Stands before the empty-key return and the parameter load, so the timer restarts after
    // either of them as well.
    struct Religa {
        ui::Timer* t;
        ~Religa() { t->setEnabled(true); }
    } religa{TimerSefaz};
    std::string chave = rtl::trim(texto("CHAVE_ACESSO_NFE"));
    if (chave.empty()) return;
    CarregaParametrosManager();
    auto ws = WS_MDE::GetIVQZ();
    Value emissao = campo("DATA_EMISSAO"), entrada = campo("DATA_ENTRADA");
    // A missing issue date goes out as an empty optional, a missing entry date as 0.
    std::optional<rtl::DateTime> de;
    if (!emissao.isNull()) de = rtl::DateTime(data::valueAsFloat(emissao));
    rtl::DateTime ate(entrada.isNull() ? 0 : data::valueAsFloat(entrada));
    auto situacoes = WS_MDE::SituacaoNFe(*ws, nota_entrada::texto(*Q_ParametrosEDoc, "XML_GRUPO"),
                                         nota_entrada::texto(*Q_ParametrosEDoc, "CNPJ"), chave, de, ate);
    if (situacoes) {
        // Each situation overwrites the result of the one before, so with several the last decides
        // the buttons and the stored state. An empty list leaves all of them as they were.
        for (const std::string& situacao : *situacoes) {
            if (situacao != "AUTORIZADA") {
                mensagemSefaz("Nota Cancelada na SEFAZ!", ui::clRed);
                SBResultadoSefazErro->setVisible(true);
                SBResultadoSefazOk->setVisible(false);
                ErroChaveAcessoSefaz_ = situacao;
                ui::messageDlg("Não é permitido gravar essa Nota pois ela se encontra " + situacao +
                                   " na SEFAZ! Por favor, verifique!",
                               ui::MsgType::Error, ui::Buttons_OK);
            } else {
                LblResultadoSefaz->setVisible(false);
                SBResultadoSefazErro->setVisible(false);
                SBResultadoSefazOk->setVisible(true);
                // "N" stands for no error; in the other outcomes the field holds the situation's
                // text.
                ErroChaveAcessoSefaz_ = "N";
            }
        }
    } else if (sincronizouSefaz == 1) {
        // Reached when the key is missing even after a synchronisation. Clearing the flag below
        // lets the next query synchronise once more.
        mensagemSefaz("Nota não localizada na SEFAZ! Tente a opção Sincronizar!", ui::clRed);
        SBResultadoSefazErro->setVisible(true);
        SBResultadoSefazOk->setVisible(false);
        ErroChaveAcessoSefaz_ = "NÃO LOCALIZADA";
        sincronizouSefaz = 0;
        ui::messageDlg("Nota não localizada na SEFAZ! Pode ser que existam Documentos que não foram sincronizados!\r"
                       "Por favor, informe a Data de Entrada e Emissão da nota, verifique clicando no botão\r"
                       "\"Sincronizar com SEFAZ\" e repita a operação! ",
                       ui::MsgType::Error, ui::Buttons_OK);
    } else {
        // First miss: synchronise, which comes back to this method if the manager answers 137 or
        // 138.
        SincronizaDocumentosSefaz();
    }
}

void TF_Nota_Entrada_Detalhe_Novo::SBConsultaSEFAZClick() {
    SBResultadoSefazOk->setVisible(false);
    SBResultadoSefazErro->setVisible(false);
    LblResultadoSefaz->setCaption("");
    LblResultadoSefaz->setVisible(false);
    SincronizaDocumentosSefaz();
}

void TF_Nota_Entrada_Detalhe_Novo::SBSinconizaSEFAZClick() {
    SBResultadoSefazOk->setVisible(false);
    SBResultadoSefazErro->setVisible(false);
    LblResultadoSefaz->setCaption("");
    LblResultadoSefaz->setVisible(false);
    ConsultaSituacaoChaveSefaz();
}

// Wipes the message at the tick and resets its colour, so a red warning does not tint the next
// text. A hidden label needs nothing.
void TF_Nota_Entrada_Detalhe_Novo::TimerSefazTimer() {
    if (!LblResultadoSefaz->visible()) return;
    LblResultadoSefaz->setCaption("");
    LblResultadoSefaz->setVisible(false);
    LblResultadoSefaz->setFontColor(ui::clWindowText);
}
