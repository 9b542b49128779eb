#include "framework/shell/U_Erro.h"

#include <memory>

#include "framework/shell/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/files/Clipboard.h"

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(ui::Component* owner) : ui::Form(owner) {
    setName("F_Erro");
    setCaption("Mensagem");
    setColor(ui::clWhite);
    borderStyle = ui::BorderStyle::None;
    position = ui::FormPosition::ScreenCenter;

    // Laid out as the other message boxes: the icon, the text beside it, OK at the bottom right.
    setBounds(0, 0, 440, 140);
    Image1 = create<ui::Image>("Image1", this);      // no background artwork is shipped
    Image1->stretch = true;
    Image1->setVisible(false);
    Image2 = create<ui::Image>("Image2", this);
    Image2->glyph = ui::glyph::Erro;
    Image2->setAlign(ui::Align::Left);
    Image2->setWidth(48);
    auto* pnlBotao = create<ui::Panel>("pnlBotao", this);
    pnlBotao->setAlign(ui::Align::Bottom);
    pnlBotao->setHeight(40);
    pnlBotao->bevel = false;
    pnlBotao->setColor(ui::clWhite);
    SpeedButton1 = create<ui::Button>("SpeedButton1", pnlBotao, "&OK");
    SpeedButton1->setAlign(ui::Align::Right);
    SpeedButton1->setWidth(88);
    Memo1 = create<ui::Memo>("Memo1", this);
    Memo1->setReadOnly(true);
    Memo1->border = false;
    Memo1->setAlign(ui::Align::Client);
    SpeedButton1->setKind(ui::ButtonKind::Speed);
    // without the artwork a flat button would read as plain text
    SpeedButton1->flat = false;

    PopupMenu1 = create<ui::Menu>("PopupMenu1");
    Copiarinformaestcnicas1 = PopupMenu1->addItem("Copiarinformaestcnicas1", "Copiar informações técnicas");
    Fechar1 = PopupMenu1->addItem("Fechar1", "Fechar", ui::shortCut(ui::key::Enter));
    Memo1->setPopupMenu(PopupMenu1);

    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    Fechar1->onClick = [this] { SpeedButton1Click(); };
    Copiarinformaestcnicas1->onClick = [this] { Copiarinformaestcnicas1Click(); };
}

void TF_Erro::Translate(ui::Component*, const std::exception& E) {
    std::string mensagem = E.what();
    // A failing message query (a connection that is gone) leaves the handler: the platform's
    // box then shows the error.
    if (mensagem.find("CTB_ONLINE") == std::string::npos) {
        MostraErro(mensagem);
        return;
    }
    ContabilizacaoOnline(mensagem);
}

// The database words the message (its package's text of the error).
void TF_Erro::MostraErro(const std::string& mensagem) {
    sMensagemTecnica = mensagem;
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = {"select kaldo.pkg_erro.mensagem_erro(:1) mensagem from dual"};
    q->paramByName("1").setString(mensagem);
    q->open();
    Memo1->setText(q->fieldByName("MENSAGEM").asString());
    showModal();
}

void TF_Erro::ContabilizacaoOnline(const std::string& mensagem) {
    auto executa = [](const std::string& bloco) {
        data::Query q("Data_Base");
        q.sql = {bloco};
        q.execSql();
    };
    executa("BEGIN"
            "  KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"
            "END;");
    bool listou = false;
    auto limpa = [&] {
        data::Database& db = data::Database::byName("Data_Base");
        db.rollbackActive();   // a failure before the list was read left the recording open
        db.runAutoCommit([&] {
            executa("BEGIN"
                    "  KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                    "  DELETE KALDO_FIS.INCONSISTENCIA_CONTABILIZACAO;"
                    "END;");
        });
    };
    try {
        auto* f = new TF_ProcessarContabilizacaoInconsistencia(ui::application());
        try {
            f->Q_Inconsistencia->close();
            f->Q_Inconsistencia->open();
            // The rows are read: their recording is undone before the list waits on the clerk
            // (uncommitted, it held the table's rows, on the file every other workstation's
            // write), and with it what the failed posting left neither committed nor rolled back.
            f->Q_Inconsistencia->database().rollbackActive();
            if (!f->Q_Inconsistencia->isEmpty()) {
                listou = true;
                f->showModal();
            }
        } catch (...) {
            f->release();
            throw;
        }
        f->release();
    } catch (...) {
        limpa();
        throw;
    }
    limpa();
    // An accounting error that left nothing to list is not passed over in silence.
    if (!listou) MostraErro(mensagem);
}

void TF_Erro::SpeedButton1Click() { setModalResult(ui::Result_OK); }

void TF_Erro::Copiarinformaestcnicas1Click() {
    std::string texto = "****** Mensagem Exibida ******\n" + Memo1->text() + "\n\n" +
                        "****** Mensagem Técnica ******\n" + sMensagemTecnica + "\n";
    files::setClipboardText(texto);
}
