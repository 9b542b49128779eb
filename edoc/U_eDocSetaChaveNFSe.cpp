/*
 * Takes a verification key and a note number typed by the user and turns a rejected RPS into a
 * sent one in the "EdocNFSe" database. The constructor builds the controls and prepares the
 * update; the OK handler checks the input, finds or opens the connection, fills the parameters and
 * runs the update in a transaction. The connection must exist under the name "EdocNFSe" before the
 * query runs, since the query was created with that name. The base class handler runs last, only
 * when no step has failed.
 */
#include "edoc/U_eDocSetaChaveNFSe.h"

#include "platform/data/Database.h"
#include "platform/files/Settings.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

namespace {

const char* const kSecao = "Software\\Varquel\\Brenvo";

} // namespace

TF_eDocSetaChaveNFSe::TF_eDocSetaChaveNFSe(ui::Component* owner) : TFilter(owner) {
    setCaption("Informe Chave NFSe");
    create<ui::Label>("lblChave", this, "Informe Chave Consultada na Prefeitura");
    edChave = create<ui::Edit>("edChave", this);
    edChave->setCharCase(ui::CharCase::Upper);
    create<ui::Label>("lblNFSe", this, "NFSe");
    edNFSe = create<ui::Edit>("edNFSe", this);
    lblExplicacao = create<ui::Label>(
        "lblExplicacao", this,
        "É necessário informar manualmente a chave da nota consultada na prefeitura. Porque por algum motivo a "
        "prefeitura não retornou essa chave da nota que é composta por 8 letras separadas por um hifen, por exemplo: "
        "ABCD-XYZW");
    Q_SetaChave = create<data::Query>("Q_SetaChave", std::string("EdocNFSe"));
    // Only rows still in 'REJEITADA' match, so applying a key again to an RPS already marked as
    // sent changes nothing.
    Q_SetaChave->sql = {"UPDATE \"TspdNFSe\"",
                        "   SET nprotocolo = :protocolo, dtautorizacao = :data, nnota = :nnota, codverificacao = '',",
                        "       situacao = 'ENVIADA'",
                        " WHERE nrps = :nrps AND situacao = 'REJEITADA'"};
    B_OK->onClick = [this] { B_OKClick(); };
}

// Settings that cannot be read count as a code that is not set, so building the protocol does not
// fail on them.
std::string TF_eDocSetaChaveNFSe::codigoInstalacao() {
    try {
        files::Settings cfg;
        std::string c = rtl::trim(cfg.readString(kSecao, "CodigoInstalacaoNFSe"));
        return c.empty() ? std::string("0000000") : c;
    } catch (const std::exception&) {
        return "0000000";
    }
}

void TF_eDocSetaChaveNFSe::B_OKClick() {
    std::string chave = rtl::upper(edChave->text());
    std::string nfse = edNFSe->text();
    // Eight is the length without the hyphen, so both ABCDXYZW and ABCD-XYZW pass.
    if (rtl::length(chave) < 8 || nfse.empty()) {
        ui::messageDlg("Informe a chave!", ui::MsgType::Information, ui::Buttons_OK);
        return;
    }
    // Database1 only points to the connection; one opened here is owned by propria_ and lives as
    // long as the dialog.
    Database1 = data::Database::find("EdocNFSe");
    if (!Database1) {
        // No open connection of that name: log on with the installation's data source settings.
        propria_ = std::make_unique<data::Database>("EdocNFSe");
        files::Settings cfg;
        propria_->params.add("SERVER NAME=" + cfg.readString(kSecao, "EdocNFSeServidor", "EdocNFSe"));
        propria_->params.add("USER NAME=" + cfg.readString(kSecao, "EdocNFSeUsuario"));
        propria_->params.add("PASSWORD=" + cfg.readString(kSecao, "EdocNFSeSenha"));
        propria_->open();
        Database1 = propria_.get();
    }
    rtl::DateTime hoje = rtl::date();
    Q_SetaChave->close();
    // Example: key abcd-xyzw on 5 March 2024 with no code set gives "ABCD-XYZW_05/03/2024
    // 00:00:00_1_0000000".
    Q_SetaChave->paramByName("protocolo")
        .setString(chave + "_" + rtl::formatDateTime("dd/mm/yyyy", hoje) + " 00:00:00_1_" + codigoInstalacao());
    Q_SetaChave->paramByName("data").setDateTime(hoje);
    Q_SetaChave->paramByName("nnota").setString(nfse);
    Q_SetaChave->paramByName("nrps").setString(nfse);
    // the service's own session commits the key before the clerk is told
    Database1->runInTransaction([this] { Q_SetaChave->execSql(); });
    ui::messageDlg("Ok, chave aplicada!", ui::MsgType::Information, ui::Buttons_OK);
    TFilter::B_OKClick();
}
