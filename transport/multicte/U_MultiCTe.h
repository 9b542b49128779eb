#pragma once
// "Multi CTe": one load list on the transport platform. Sends its authorised invoices as
// the orders of one platform load, cancels the load, uploads and links the NF-e XML,
// fetches the CT-e and the MDF-e the platform issued and books each authorised CT-e, and
// prints or views their PDFs. Every step writes a coloured line into the progress box.
#include <memory>
#include <string>
#include <vector>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "transport/soap/Services.h"

class TF_MultiCTe : public TF_Single_Form5 {
public:
    explicit TF_MultiCTe(ui::Component* owner);
    ~TF_MultiCTe() override;

    // The load list to show; set before the window is shown.
    void setSequencialRomaneio(double romaneio) { FSequencialRomaneio = romaneio; }

    ui::Panel* pnlRomaneio;
    ui::Label *lblRomaneio, *lblTransportadora, *lblPlaca, *lblSituacao, *lblMDFe, *lblSituacaoMDFe;
    ui::Button *B_Localiza, *btnEnviarNFe, *btnResolveNFe, *btnCancelaNFe;
    ui::GroupBox *gbCTe, *gbMDFe;
    ui::Button *btnVisualizaCTe, *btnImprimeCTe, *btnVisualizaMDFe, *btnImprimeMDFe;
    ui::Button *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;
    ui::Grid* grdNotas;
    ui::Memo* RichProgresso;

    data::Query Q_Romaneio, Q_NotasFiscais, Q_ItemMultiCTe, Q_RomaneioMultiCTe;
    data::UpdateSql UPD_ItemMultiCTe, UPD_RomaneioMultiCTe;
    data::DataSource DS_Romaneio, DS_NotasFiscais;
    data::Query *Q_ItensNotaFiscal, *Q_DadosAPI, *Q_Remetente, *Q_Transportadora, *Q_Veiculo, *Q_ParametroMultiCte,
        *Q_ParametrosEDoc;

    double FSequencialRomaneio = 0;
    std::string FXMLRequest, FXMLResponse;
    double codEmpresa = 0;
    double id_categoria_MultiCTe = 0;

    void exibirLog(const std::string& texto, ui::Color cor = ui::clBlack);
    void FormShow();
    void B_LocalizaClick();
    void btnEnviarNFeClick();
    void btnCancelaNFeClick();
    void btnResolveNFeClick();
    void AbrePDFDocumentos(int acao, int tipo);
    void MarcaTodas(int marca);
    void InverteSelecao();
    int QuantidadeSelecionada() const;

    // The platform's address of a service (0 Cargas, 1 NFe, 2 CTe, 3 MDFe).
    std::string EnderecoServico(int servico);
    std::unique_ptr<transport::soap::HttpRio> CriaHTTPRIO();
    void GravaLogIntegracao(const std::string& recurso, const std::string& chave, const std::string& identificador,
                            const std::string& mensagem, bool pendente);
    void ValidaConfiguracaoAPI();
    void ValidaSituacaoNFe();
    std::unique_ptr<transport::soap::Embarcador_NFe::TokenNF> EnviarXMLNFe(double pedido, double idNotaFiscal);
    void IntegrarNFe(const transport::soap::WebService_Carga::Protocolos& protocolos,
                     const transport::soap::Embarcador_NFe::TokenNF& token, double pedido);
    void AtualizarSituacaoCarga(const data::Value& protocoloCarga);
    void SolicitarCancelamentoCarga(const data::Value& protocoloCarga, const std::string& motivo,
                                    const std::string& usuario);
    void ConsultarCancelamentoCarga(const data::Value& protocoloCarga);
    void BuscarCTesCarga();
    void BuscarMDFesCarga();
    void ImportaXmlMultiCTE(double CodigoEmpresa, const std::string& ChaveAcesso, double nNF);
    void GravaLogErroMultiCTE(const data::Value& protocoloIntegracao, const std::string& mensagem);

private:
    std::unique_ptr<transport::soap::WebService_Carga::CargaIntegracao> GeraCarga(bool fechar);
    void abreItem(const data::Value& pedido);
    void abreRomaneioMultiCTe();
    void editaRomaneioMultiCTe();
    std::string SalvaPDFDocumento(const data::Value& id, int tipo);
    std::string romaneioTexto() const;
};
