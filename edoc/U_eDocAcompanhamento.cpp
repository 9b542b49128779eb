// Follow-ups of a send of outgoing invoices: Supplier Pay (credit analysis through the
// database package), delivery monitoring and traceability of the load lists, and the
// reclassification webhook of an undone billing.
#include "edoc/U_eDoc.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Texto.h"
#include "integrations/MonitoramentoRavex.h"
#include "integrations/Reclassificacao.h"
#include "integrations/SafeTrace.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/ui/Driver.h"

using data::Value;

namespace {

// One Supplier Pay call for a note; a failure comes back as the package's message.
void chamaSupplierPay(const char* procedimento, const Value& id) {
    data::Query q;
    q.sql = {"BEGIN", std::string("  KALDO_VEN.PKG_SUPPLIER_PAY.") + procedimento + "(:p_id_nota_fiscal);", "END;"};
    q.paramByName("p_id_nota_fiscal").setValue(id);
    try {
        q.execSql();
    } catch (const std::exception& e) {
        throw rtl::Exception(U_KALDO::MensagemErroPkg(e.what()));
    }
}

} // namespace

void TF_eDoc::acompanharEnvio() {
    if (utilizaSistemaMonitoramento) enviarXMLViagemRomaneios();
    if (utilizaIntegracaoSafeTrace) enviarXMLSafeTraceRomaneios();
    if (Q_ParametrosVendas->active() && !Q_ParametrosVendas->isEmpty() &&
        Q_ParametrosVendas->fieldByName("MONITORAMENTO_VIAGEM").asInteger() == 1) {
        std::string layout = Q_ParametrosVendas->fieldByName("LAYOUT_INTEGRACAO").asString();
        if (layout == "T" || layout == "A") enviarMonitoramentoViagem();
    }
}

// Supplier Pay ------------------------------------------------------------------------

void TF_eDoc::revalidarPreAutorizacaoSupplierPay() {
    Q_SupplierPayClientes->close();
    Q_SupplierPayClientes->paramByName("filtrarAutorizada").setInteger(0);
    Q_SupplierPayClientes->open();
    for (Q_SupplierPayClientes->first(); !Q_SupplierPayClientes->eof(); Q_SupplierPayClientes->next()) {
        exibirLog("Supplier Pay - Validando Pré-Autorizações..." + Q_SupplierPayClientes->fieldByName("DOCUMENTO").asString());
        chamaSupplierPay("REVALIDARPREAUTORIZACAO", Q_SupplierPayClientes->fieldValue("ID_NOTA_FISCAL"));
        exibirLog("", ui::clGreen);
        exibirLog("Supplier Pay - Pré-Autorizações - Ok", ui::clGreen);
    }
}

void TF_eDoc::enviarFaturamentoSupplierPay() {
    Q_SupplierPayClientes->close();
    Q_SupplierPayClientes->paramByName("filtrarAutorizada").setInteger(1);
    Q_SupplierPayClientes->open();
    for (Q_SupplierPayClientes->first(); !Q_SupplierPayClientes->eof(); Q_SupplierPayClientes->next()) {
        Value id = Q_SupplierPayClientes->fieldValue("ID_NOTA_FISCAL");
        exibirLog("Supplier Pay - Enviando Faturamento ..." + Q_SupplierPayClientes->fieldByName("DOCUMENTO").asString());
        try {
            chamaSupplierPay("ENVIARFATURAMENTO", id);
            exibirLog("Supplier Pay - Faturamento OK", ui::clGreen);
        } catch (const std::exception& e) {
            // The note goes back to processing until Supplier Pay takes its billing.
            setarSituacaoNFeProcessamento(data::valueAsInteger(id));
            exibirLog(e.what(), ui::clRed);
        }
    }
}

void TF_eDoc::solicitarBoletosSupplierPay() {
    Q_SupplierPayClientes->close();
    Q_SupplierPayClientes->paramByName("filtrarAutorizada").setInteger(1);
    Q_SupplierPayClientes->open();
    for (Q_SupplierPayClientes->first(); !Q_SupplierPayClientes->eof(); Q_SupplierPayClientes->next()) {
        exibirLog("Supplier Pay - Solicitando Boletos ..." + Q_SupplierPayClientes->fieldByName("DOCUMENTO").asString());
        try {
            chamaSupplierPay("SOLICITARBOLETOS", Q_SupplierPayClientes->fieldValue("ID_NOTA_FISCAL"));
            exibirLog("Supplier Pay - Boletos Ok", ui::clGreen);
        } catch (const std::exception& e) {
            exibirLog(e.what(), ui::clRed);
        }
    }
}

void TF_eDoc::cancelarFaturamentoSupplierPay(double id_nota_fiscal) {
    Q_SupplierNotaCancelamento->close();
    Q_SupplierNotaCancelamento->paramByName("id_nota_fiscal").setFloat(id_nota_fiscal);
    Q_SupplierNotaCancelamento->open();
    if (Q_SupplierNotaCancelamento->isEmpty()) return;
    exibirLog("Supplier Pay - Solicitando Cancelamento ...");
    data::Database& db = data::Database::byName("Data_Base");
    try {
        if (!db.inTransaction()) db.startTransaction();
        chamaSupplierPay("CANCELARFATURAMENTO", Value(id_nota_fiscal));
        db.commit();
        Q_SupplierNotaCancelamento->close();
        exibirLog("Supplier Pay - Cancelamento Ok", ui::clGreen);
    } catch (const std::exception&) {
        // The transaction is the caller's handler's to end.
        setarSituacaoNFeProcessamento(std::int64_t(id_nota_fiscal));
        throw;
    }
}

// Delivery monitoring and traceability ------------------------------------------------------

void TF_eDoc::enviarXMLViagemRomaneios() {
    data::Query& q = *Q_RomaneioEnvioXMLMonitoramento;
    q.close();
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName("UTILIZA_SISTEMA_MONITORAMENTO").asInteger() != 1 ||
            q.fieldByName("POSSUI_NOTA_PENDENTES").asInteger() > 0 || q.fieldByName("STATUS_MONITORAMENTO").asString() != "P")
            continue;
        std::string romaneio = q.fieldByName("SEQUENCIAL_ROMANEIO").asString();
        try {
            exibirLog(" ");
            exibirLog("Iniciando o envio do XML da Viagem... Romaneio: " + romaneio);
            std::string envio, retorno, mensagem;
            int status = -1;
            integrations::EnviaViagemMonitoramento(envio, retorno, status, mensagem, true,
                                                   q.fieldByName("SEQUENCIAL_ROMANEIO").asFloat(), static_cast<int>(empresaAtiva()));
            if (status <= 0) {
                exibirLog("Erro: " + mensagem, ui::clRed);
            } else {
                exibirLog("Envio do XML Concluído!", ui::clGreen);
                exibirLog(mensagem, ui::clGreen);
            }
        } catch (const std::exception& e) {
            exibirLog("Falha ao enviar o XML da Viagem Monitoramento do Romaneio: " + romaneio + ". Erro: " + e.what(),
                      ui::clRed);
        }
    }
}

void TF_eDoc::cancelarIntegracaoViagemRomaneios() {
    data::Query& q = *Q_RomaneioEnvioXMLMonitoramento;
    q.close();
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        std::string status = q.fieldByName("STATUS_MONITORAMENTO").asString();
        if (q.fieldByName("UTILIZA_SISTEMA_MONITORAMENTO").asInteger() != 1 ||
            q.fieldByName("POSSUI_NOTA_PENDENTES").asInteger() > 0 || (status != "A" && status != "M") ||
            q.fieldByName("POSSUI_NOTA_APROVADAS").asInteger() > 0)
            continue;
        std::string romaneio = q.fieldByName("SEQUENCIAL_ROMANEIO").asString();
        try {
            exibirLog("");
            exibirLog("Iniciando o cancelamento da Integração da Viagem...");
            std::string mensagem, retorno;
            int resultado = -1;
            integrations::CancelaViagemMonitoramento(
                static_cast<int>(q.fieldByName("PROTOCOLO_ENVIO_MONI").asInteger()), romaneio, "", mensagem, true,
                resultado, retorno, static_cast<int>(empresaAtiva()));
            if (resultado <= 0) {
                exibirLog("Erro: " + mensagem, ui::clRed);
            } else {
                exibirLog("Integração Viagem Cancelada! " + mensagem, ui::clGreen);
                exibirLog(mensagem, ui::clGreen);
            }
        } catch (const std::exception& e) {
            exibirLog("Falha ao enviar o XML da Viagem Monitoramento do Romaneio: " + romaneio + ". Erro: " + e.what(),
                      ui::clRed);
        }
    }
}

void TF_eDoc::BtnMonitoramentoClick() {
    if (!BtnMonitoramento->enabled()) return;
    if (ui::messageDlg("Confirma o envio do XML Viagem para Monitoramento?", ui::MsgType::Confirmation,
                       ui::Buttons_YesNo) == ui::Result_Yes)
        enviarXMLViagemRomaneios();
}

void TF_eDoc::enviarXMLSafeTraceRomaneios() {
    data::Query& q = *Q_RomaneioXMLSafeTrace;
    q.close();
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        exibirLog(" ");
        exibirLog("Iniciando o envio do XML da Safe Trace... Romaneio: " + q.fieldByName("SEQUENCIAL_ROMANEIO").asString());
        try {
            integrations::EnviaSafeTrace(true, q.fieldByName("SEQUENCIAL_ROMANEIO").asFloat(),
                                         static_cast<int>(empresaAtiva()));
            exibirLog("Envio do XML Concluído!", ui::clGreen);
        } catch (const std::exception&) {
            // The failure is already queued as a notification; the next load list follows.
        }
    }
}

// The reclassification webhook --------------------------------------------------------------

void TF_eDoc::enviarReclassificacaoWebhook(const std::string& id_reclassificacao, const std::string& operacao) {
    try {
        double romaneio = Rotinas::TextoParaValor(id_reclassificacao, 0);
        if (!romaneioPossuiPedidoComLote(romaneio) ||
            !U_KALDO::IntegracaoApiConfigurada("VarquelWebhooks", "Reclassificacao"))
            return;
        std::string r = integrations::TReclassificacao().Post_Reclassificacao(id_reclassificacao, operacao, "FAT", "N");
        if (r != "OK") throw rtl::Exception(r);
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Erro ao comunicar com o WebHooks \r") + e.what());
    }
}
