// The client's expedition file after a send or an e-mail resend: built in the client's
// layout from the expedition data of the note and queued, with the company's e-mail text,
// in the notifications to its invoice addresses. The step never fails the send: every problem ends in a red log line.
#include <filesystem>

#include "edoc/ArquivoExpedicao.h"
#include "edoc/U_eDoc.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

using data::Value;

// Runs the note's expedition query, writes the result to a temporary file and passes that file to
// notificarArquivoExpedicao for each address row of the recipient. The address query is opened
// first but read only once the file exists. A recipient without addresses is therefore reported
// after the file has been built and removed.
void TF_eDoc::enviarArquivoExpedicao(data::Dataset& campos, const std::string& numero_documento, double codigo_empresa,
                                     const std::string& nome_dest, double id_layout, double id_nota_fiscal,
                                     double id_entidade_dest) {
    (void)nome_dest;
    // Q_email belongs to the form, so it is closed before the new id_entidade is set and then
    // reopened.
    data::Query* emails = Q_email;
    emails->close();
    emails->paramByName("id_entidade").setFloat(id_entidade_dest);
    emails->open();

    const std::string problema =
        "Este cliente está configurado para enviar arquivo da Expedição por e-mail e o Layout configurado possui o "
        "campo ";
    const std::string verifique =
        " com problema de formato. Por favor, verifique o Cadastro de Layout de Arquivo Expedição/Recepção! ";

    data::Query dados;
    try {
        edoc::montarConsultaExpedicao(dados, campos, id_nota_fiscal);
        dados.open();
    } catch (const std::exception& e) {
        // campoAtualExpedicao is read at the moment of failure, so that the message can name a
        // field of the layout.
        exibirLog(problema + edoc::campoAtualExpedicao() + verifique + e.what(), ui::clRed);
        return;
    }
    if (dados.isEmpty()) {
        exibirLog("Arquivo Layout Da Expedição não foi gerado, pois não existe dados de Expedição por Leitora para "
                  "envio do Arquivo por E-mail!",
                  ui::clRed);
        return;
    }

    std::string arquivo;
    try {
        FcontrolaExibicaoMSGExpedicao = 1;
        std::string formato = edoc::retornaFormatoLayout(id_layout);
        arquivo = GetNomeDiretorioTemp() + "EXPEDICAO_NF" + numero_documento + edoc::extensaoArquivoExpedicao(formato);
        std::error_code ec;
        // The name depends only on document number and format, so a file from an earlier run may
        // exist. With the error_code overload a missing file raises no exception.
        std::filesystem::remove(arquivo, ec);
        edoc::gravarArquivoExpedicao(dados, formato, id_layout, arquivo);
        bool algum = false;
        for (emails->first(); !emails->eof(); emails->next()) {
            algum = true;
            // The cast drops the decimals of the double, so 1234.0 is passed as "1234".
            notificarArquivoExpedicao(arquivo, emails->fieldByName("EMAIL").asString(), codigo_empresa,
                                      rtl::intToStr(std::int64_t(id_nota_fiscal)));
        }
        // Deleted only after the loop, because every address row uses the same path.
        std::filesystem::remove(arquivo, ec);
        if (!algum) {
            exibirLog("Este cliente não possui email parametrizado no cadastro de entidade, para o recebimento do "
                      "documento " +
                          numero_documento + "!",
                      ui::clRed);
            FcontrolaExibicaoMSGExpedicao = 0;
        }
    } catch (const std::exception& e) {
        dados.close();
        std::error_code ec;
        // arquivo is still empty if retornaFormatoLayout threw, and then there is nothing to
        // delete.
        if (!arquivo.empty()) std::filesystem::remove(arquivo, ec);
        exibirLog(problema + edoc::campoAtualExpedicao() + verifique + e.what(), ui::clRed);
        FcontrolaExibicaoMSGExpedicao = 0;
    }
}
