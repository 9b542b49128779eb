// CF-e SAT of a point-of-sale coupon from the console: send, bring in line with the SAT
// and send again, cancel. Each operation works through one SAT client (TSAT) for the
// coupon and frees it before it returns.
#include "edoc/U_SAT.h"
#include "edoc/U_eDoc.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

const char* const kLinha = "----------------------------------------";

} // namespace

// Returns a result even when the send fails: the exception's text goes into descricaoRetorno, so
// callers must judge by situacao. What runs before the try (the state change, the CST query, the
// parameters) still throws to the caller.
edoc::TRetornoManager TF_eDoc::EnviarCFeSAT(double id_Cupom, ui::Memo* mmFita, const edoc::TFormaEmissao& forma,
                                            edoc::TTipoEnvioNFCe TipoEnvio, edoc::TRetornoManager resultado) {
    TSAT sat(id_Cupom, FtipoConexao);
    edoc::TNFCe cfe;
    cfe.id_NFCe = id_Cupom;
    cfe.TipoEnvio = TipoEnvio;
    auto log = [&](const std::string& t, ui::Color c = ui::clBlack) { logNFCe(mmFita, t, c, id_Cupom); };
    // Writes the closing lines on each way out, by return or by exception. It swallows its own
    // errors because an exception leaving a destructor would end the program. It is declared after
    // log, which it uses, and so is destroyed before it.
    struct Fim {
        std::function<void()> f;
        ~Fim() { f(); }
    } fim{[&] {
        try {
            log(" ");
            log("Término do Envio da CFe ao SAT");
            log(kLinha);
        } catch (...) {
        }
    }};
    log("");
    log(kLinha);
    log("Início do Envio da CFe ao SAT");
    log(" ");
    setarSituacaoNFCeProcessamento(id_Cupom);
    data::Query& cst = consultaPDV("Q_existeCST900_NFCe", {"SELECT MAX(I.ID_CUPOM) EXISTE FROM KALDO_PDV.CUPOM_ITEM I",
                                                           " WHERE I.ID_CUPOM = :P_ID_CUPOM AND I.ICMS_CST = '900'"});
    cst.close();
    cst.paramByName("P_ID_CUPOM").setFloat(id_Cupom);
    cst.open();
    // MAX without GROUP BY gives one row even when no item matches, so the null test is what
    // decides.
    const bool vExisteCST900 = !cst.isEmpty() && !cst.fieldByName("EXISTE").isNull();
    if (!Q_Parametros_NFCe_DBE || !Q_Parametros_NFCe_DBE->active())
        abrirParametrosPDV(int(empresaCupom(id_Cupom)), 0);
    try {
        log("   Enviando arquivo...");
        resultado = sat.enviarCFESat(vExisteCST900, cfe, *Q_Parametros_NFCe_DBE, mmFita, resultado);
        log("   Aguardando retorno do SAT...");
        log("   Processando retorno do SAT...");
        const std::string& s = resultado.situacao;
        // Example: state "R" is red when forma.codigo is 1 and green for another code; a state
        // other than A, R or C is red for any code.
        if (s == "A") log("   Autorizado o uso da CFe", ui::clGreen);
        else if (forma.codigo == 1 || (s != "R" && s != "C")) log("   " + resultado.descricaoRetorno, ui::clRed);
        else log("   " + resultado.descricaoRetorno, ui::clGreen);
    } catch (const std::exception& e) {
        // Logging has its own try so that a failing log cannot keep the error text out of the
        // result.
        try {
            log("   " + std::string(e.what()), ui::clRed);
        } catch (...) {
        }
        resultado.descricaoRetorno = e.what();
    }
    // The coupon's state and text are kept whatever a later step of the caller undoes.
    data::Database& banco = cst.database();
    if (!banco.inTransaction()) banco.commit();
    return resultado;
}

// Asks the SAT first and sends only if it reports neither "A" nor "C". True therefore also covers
// a coupon that the SAT holds as cancelled.
bool TF_eDoc::ReenviarCFe(double idCupom, ui::Memo* mmFita, const edoc::TFormaEmissao& forma,
                          const std::string& UserName, edoc::TTipoEnvioNFCe TipoEnvio) {
    (void)UserName;
    (void)TipoEnvio;
    data::Query& cupom = abrirCupom(idCupom);
    // Read before the consultation, so that the comparison below shows whether the stored state
    // has changed since.
    const std::string situacao = cupom.fieldByName("SITUACAO").asString();
    edoc::TRetornoManager r;
    {
        // The block frees this client before EnviarCFeSAT creates its own for the same coupon.
        TSAT sat(idCupom, FtipoConexao);
        try {
            r = sat.ConsultarCFeSAT(r);
        } catch (const TRegistroNaoEncontrado&) {
            // The SAT does not know the coupon: it is sent anew below.
        } catch (const std::exception& e) {
            throw rtl::Exception(e.what());
        }
    }
    auto log = [&](const std::string& t) { logNFCe(mmFita, t, ui::clBlack, idCupom); };
    if (r.situacao == "A" || r.situacao == "C") {
        log("Atualização realizada!");
        log(r.descricaoRetorno);
        if (situacao != r.situacao) {
            cupom.close();
            cupom.open();
        }
        return true;
    }
    // A coupon left in "P" goes back to its entry state first; EnviarCFeSAT then marks it as
    // processing again.
    if (situacao == "P") setarSituacaoNFCeDigitacao(idCupom);
    edoc::TFormaEmissao copia = forma;
    r = EnviarCFeSAT(idCupom, mmFita, copia, edoc::TTipoEnvioNFCe::TeCFE, r);
    return r.situacao == "A";
}

// Cancels locally and at the SAT as one unit: the coupon's update is committed only if the SAT
// answers "C". A refusal is logged and returns normally; an exception ends in Abort.
void TF_eDoc::CancelarCFe(double id_Cupom, const std::string& chave_Acesso, const std::string& Justificativa,
                          ui::Memo* mmFita, const std::string& UserName, edoc::TTipoEnvioNFCe TipoEnvio) {
    (void)TipoEnvio;
    TSAT sat(id_Cupom, FtipoConexao);
    auto log = [&](const std::string& t, ui::Color c = ui::clBlack) { logNFCe(mmFita, t, c, id_Cupom); };
    log(kLinha);
    log("Cancelando CFe...");
    data::Query& c = consultaPDV("Q_Cancelamento_NFCe",
                                 {"SELECT CANCELAMENTO_DATA, SITUACAO, CANCELAMENTO_MOTIVO, NUMERO_CUPOM, DATA_EMISSAO,",
                                  "       CHAVE_ACESSO, ID_CUPOM",
                                  "  FROM KALDO_PDV.CUPOM WHERE ID_CUPOM = :P_ID_CUPOM"});
    c.close();
    c.paramByName("P_ID_CUPOM").setFloat(id_Cupom);
    c.open();
    bool abortar = false;
    if (c.fieldByName("SITUACAO").asString() != "A") {
        ui::messageDlg("Atenção! Somente é permitido cancelar um CFe-SAT na situação \"Autorizada\"!", MsgType::Warning,
                       ui::Buttons_OK);
    } else {
        data::Database& banco = c.database();
        // Joins a transaction that is already open; the commit or rollback below then ends that
        // one too.
        if (!banco.inTransaction()) banco.startTransaction();
        try {
            if (caixaFechado(id_Cupom)) throw rtl::Exception("Fechamento de caixa já realizado.");
            // Written before the SAT is called, so a local failure stops the cancellation while
            // the SAT is still untouched, and a refusal can be rolled back.
            setarCupomCancelado(rtl::dateTimeToStr(fDataServidor()), Justificativa, UserName, id_Cupom);
            edoc::TRetornoManager r = sat.CancelarCFESAT(chave_Acesso, "Cancelamento da CFe.");
            if (r.situacao == "C") {
                log("   Evento Registrado e Vinculado a CFe!", ui::clGreen);
                if (banco.inTransaction()) banco.commit();
            } else {
                log("   " + r.descricaoRetorno, ui::clRed);
                if (banco.inTransaction()) banco.rollback();
            }
        } catch (const std::exception& e) {
            banco.rollbackActive();   // undone before the clerk is told
            ui::messageDlg(std::string("Ocorreu um erro durante o cancelamento do Cupom! ") + e.what(), MsgType::Error,
                           ui::Buttons_OK);
            log("   " + std::string(e.what()), ui::clRed);
            abortar = true;
        }
    }
    log(kLinha);
    // Thrown last, after the closing rule is logged; the clerk has already seen the message.
    if (abortar) throw rtl::Abort();
}
