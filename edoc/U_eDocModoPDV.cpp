// Emission mode of NF-e and NFC-e for the point-of-sale side: the manager's mode read and
// changed, its NF-e status, and a change of emission type recorded on the company's points
// of sale with one log row per point of sale. Each operation does one request or one
// database block when called.
#include "edoc/U_eDoc.h"
#include "framework/routines/CodificaURL.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

// The manager counts as active when its reply carries no exception text. An error thrown by the
// request itself is not caught here and reaches the caller.
bool TF_eDoc::verificarManagerAtivoNFCe() {
    return !validaExceptionSemRetornarExcecao(manager_.get("/ManagerAPIWeb/nfce/modo"));
}

std::string TF_eDoc::ConsultaFormaEmissaoNFCE() { return manager_.get("/ManagerAPIWeb/nfce/modo?GetConfig=1"); }

std::string TF_eDoc::ConsultaFormaEmissaoNFE() { return manager_.get("/ManagerAPIWeb/nfe/modo?GetConfig=1"); }

void TF_eDoc::SetarModoManagerNFCe(const std::string& modo) {
    try {
        // The mode is first turned into the manager's own word and then URL-encoded. A failure is
        // shown in a dialog and goes no further, so the caller gets no sign of it.
        manager_.get("/ManagerAPIWeb/nfce/modo?modo=" + Rotinas::CodificaURL(edoc::modoManagerNFCe(modo)));
    } catch (const std::exception& e) {
        ui::messageDlg(std::string("Problemas ao alterar Modo!\r") + e.what(), MsgType::Error, ui::Buttons_OK);
    }
}

void TF_eDoc::AlterarModoNFeParametros(const std::string& modo) {
    // An empty mode means no change was asked for: no request and no message.
    if (modo.empty()) return;
    try {
        // The manager takes this mode without the hyphen: "FS-DA" is sent as "FSDA", while the
        // messages below keep the caller's spelling. Other modes go out unchanged.
        std::string palavra = modo == "FS-DA" ? std::string("FSDA") : modo;
        manager_.get("/ManagerAPIWeb/nfe/modo?Modo=" + Rotinas::CodificaURL(palavra));
        if (rtl::upper(modo) != "NORMAL")
            ui::messageDlg("Modo de Emissão alterado com sucesso para Contingência " + modo + "\r", MsgType::Information,
                           ui::Buttons_OK);
        else
            ui::messageDlg("Modo de Emissão alterado com sucesso para " + modo, MsgType::Information, ui::Buttons_OK);
    } catch (const std::exception& e) {
        ui::messageDlg(std::string("Problemas ao alterar Modo!\r") + e.what(), MsgType::Error, ui::Buttons_OK);
    }
}

std::string TF_eDoc::ConsultarStatusNFeParametros() {
    std::string retorno;
    try {
        retorno = manager_.get("/ManagerAPIWeb/nfe/status");
        // An empty result tells the caller that the certificate has expired; the warning is
        // already on the failure panel by then. Other problems in the reply arrive as exceptions.
        if (verificarCertificadoVencido(retorno) == 1) return {};
        validaException(retorno);
        return retorno;
    } catch (const std::exception& e) {
        throw rtl::Exception(e.what());
    }
}

edoc::TStatusNFCe TF_eDoc::ValidarStatusNFeParametros(const std::string& retorno) {
    return edoc::lerStatusNFe(retorno);
}

// Changes the emission type of the company's active points of sale in one block that commits
// itself. InserirLogTipoEmissao reads the contingency date stored here, so it belongs after this
// call.
void TF_eDoc::AtualizarTipoEmissaoPDVs(const std::string& TipoEmissao, edoc::TTipoConexao TipoConexao,
                                       double Codigo_Empresa, const std::string& Motivo_Contingencia,
                                       rtl::DateTime Data_Contingencia) {
    // bancoPDV picks the connection from FtipoConexao, so the field is switched for this statement
    // and put back on both ways out. Left switched, later point-of-sale statements would run on
    // the wrong connection.
    edoc::TTipoConexao anterior = FtipoConexao;
    FtipoConexao = TipoConexao;
    try {
        // The list is empty because the query is kept by name and its text is assigned just below.
        data::Query& q = consultaPDV("Q_AtualizaTipoEmissaoPDV", {});
        q.close();
        q.sql = {"BEGIN",
                 "  UPDATE KALDO_PDV.PDV",
                 "     SET TIPO_EMISSAO = :TIPO_EMISSAO,",
                 "         CONTINGENCIA_DATA = KALDO_PDV.FORMAT_DATE_PDV(:DATA_CONTINGENCIA),",
                 "         CONTINGENCIA_MOTIVO = :MOTIVO",
                 "   WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND ATIVO = 1;",
                 "  COMMIT;",
                 "END;"};
        q.paramByName("TIPO_EMISSAO").setString(TipoEmissao);
        // A date value of 0 or less means no contingency date and is bound as null. A real date
        // travels as text, which the database function FORMAT_DATE_PDV takes in.
        q.paramByName("DATA_CONTINGENCIA")
            .setValue(Data_Contingencia.value <= 0 ? Value() : Value(rtl::dateTimeToStr(Data_Contingencia)));
        q.paramByName("MOTIVO").setString(Motivo_Contingencia);
        q.paramByName("CODIGO_EMPRESA").setFloat(Codigo_Empresa);
        q.execSql();
    } catch (...) {
        FtipoConexao = anterior;
        throw;
    }
    FtipoConexao = anterior;
}

// Writes one log row for each active point of sale of the company in ONLINE integration, not just
// for the one that made the change.
void TF_eDoc::InserirLogTipoEmissao(double SequencialPDV, double TipoEmissao, double IdUsuario, double CodigoEmpresa,
                                    const std::string& Motivo, const std::string& Usuario,
                                    const std::string& ContingenciaForma, edoc::TTipoConexao TipoConexao) {
    // The same switch and restore of FtipoConexao as in AtualizarTipoEmissaoPDVs, for the same
    // reason.
    edoc::TTipoConexao anterior = FtipoConexao;
    FtipoConexao = TipoConexao;
    try {
        data::Query& q = consultaPDV("Q_InsereLogTipoEmissao", {});
        q.close();
        // The point of sale that made the change gets the plain reason; the others get a text
        // naming it. With SequencialPDV 3 and reason "Queda", they receive "Tipo Emissão Alterado
        // pelo PDV:  3 Motivo: Queda", cut at 256 characters. The row's date is the stored
        // contingency date, or the database's clock when there is none.
        q.sql = {"BEGIN",
                 "  FOR R IN (SELECT SEQUENCIAL_PDV, CONTINGENCIA_DATA FROM KALDO_PDV.PDV",
                 "             WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND ATIVO = 1 AND MODO_INTEGRACAO = 'ONLINE') LOOP",
                 "    INSERT INTO KALDO_PDV.PDV_LOG_TIPO_EMISSAO (ID_PDV_LOG_TIPO_EMISSAO, SEQUENCIAL_PDV, DATA, MOTIVO,",
                 "                TIPO_EMISSAO, USUARIO, ID_USUARIO, CONTINGENCIA_FORMA)",
                 "    VALUES (KALDO_PDV.SQ_PDV_LOG_TIPO_EMISSAO.NEXTVAL, R.SEQUENCIAL_PDV, NVL(R.CONTINGENCIA_DATA, SYSDATE),",
                 "            CASE WHEN R.SEQUENCIAL_PDV = :SEQUENCIAL_PDV THEN :MOTIVO",
                 "                 ELSE SUBSTR('Tipo Emissão Alterado pelo PDV:  ' || :PDV_TEXTO || ' Motivo: ' || :MOTIVO,",
                 "                             1, 256) END,",
                 "            :TIPO_EMISSAO, :USUARIO, :ID_USUARIO, :CONTINGENCIA_FORMA);",
                 "  END LOOP;",
                 "  COMMIT;",
                 "END;"};
        q.paramByName("CODIGO_EMPRESA").setFloat(CodigoEmpresa);
        q.paramByName("SEQUENCIAL_PDV").setFloat(SequencialPDV);
        // The same number again, bound as text because the block joins it into the reason;
        // SEQUENCIAL_PDV stays numeric for the comparison.
        q.paramByName("PDV_TEXTO").setString(rtl::floatToStr(SequencialPDV));
        q.paramByName("MOTIVO").setString(Motivo);
        q.paramByName("TIPO_EMISSAO").setFloat(TipoEmissao);
        q.paramByName("USUARIO").setString(Usuario);
        q.paramByName("ID_USUARIO").setFloat(IdUsuario);
        q.paramByName("CONTINGENCIA_FORMA").setString(ContingenciaForma);
        q.execSql();
    } catch (...) {
        FtipoConexao = anterior;
        throw;
    }
    FtipoConexao = anterior;
}
