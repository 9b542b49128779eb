#pragma once
// "Modalidade de Pagamento": one payment modality of a payable title, edited on the tab of
// its paying bank. The bank's form of payment picks the page; bar codes and typeable lines
// are checked and split into the modality's columns by the bar-code type's layout; PIX keys
// are checked by kind; a serial bar-code reader fills the bank's bar-code entry.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/Serial.h"
#include "payables/LeiautesModalidade.h"
#include "payables/Satelites.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar_Detalhe_Modalidade : public JanelaModalidadeTituloPagar {
public:
    TF_Titulo_Pagar_Detalhe_Modalidade(ui::Component* owner, TF_Titulo_Pagar_Detalhe& editor);
    ~TF_Titulo_Pagar_Detalhe_Modalidade() override;

    // Shows the tab of the paying bank and lays it out for the modality.
    void MostraTabBanco();
    void Grava() override;
    void SetaValorCampoBoleto(int todas) override;
    void SetarCodBarraBoleto();
    void FocaValor() override;
    void FocaCodigoBarras() override;
    // Copies the modality's account into the supplier's registry.
    void AtualizaContaFornecedor();
    // The reader's packet: the code goes into the bank's bar-code entry.
    void ComDataPacketLeitorPacket(const std::string& pacote);
    // On the bills-with-bar-code page of the modality's bank: "B" takes the bar code, "L" the
    // typeable line's blocks; the due date is typed only while no bar code is stored.
    void AlternaCodigoBarraLinhaDigitavel(const std::string& tipo);
    // The bills page of the paying bank for a layout letter: "B" the bar code, any other the line.
    void AjustaLeiauteCodigoBarras(const std::string& leiaute);
    // The port the reader was opened on (tests).
    const files::SerialPort& PortaLeitor() const { return ComPortLeitor; }

    std::string V_ModalidadePagamento;
    double NovoCodBanco = 0;

private:
    // One bank's tab and the controls the handlers reach.
    struct AbaBanco {
        const pagar::BancoModalidade* def = nullptr;
        ui::TabSheet* aba = nullptr;
        ui::DbComboBox* seletorFixo = nullptr;
        ui::DbLookupCombo* seletorLista = nullptr;
        ui::PageControl* paginas = nullptr;
        std::vector<ui::TabSheet*> pagina;
        ui::Panel *favorecido = nullptr, *dadosFavorecido = nullptr;
        ui::DbEdit* bancoFornecedor = nullptr;      // credit page
        ui::DbEdit* bancoBoleto = nullptr;          // boleto page
        ui::Label* nomeBancoBoleto = nullptr;
        ui::DbEdit* tipoCodBar = nullptr;
        ui::Label* descricaoTipoCodBar = nullptr;
        ui::Edit* codBarra = nullptr;
        int paginaBoleto = -1;                      // the page of codBarra
        ui::RadioGroup* tipoLeiaute = nullptr;
        ui::Label* rotuloCodBarra = nullptr;
        ui::Grid* grade = nullptr;
        ui::DbEdit* valorCampo = nullptr;
        // bills and taxes with bar code
        ui::DbEdit* codBarraConta = nullptr;
        ui::DbEdit* blocos[4] = {};
        ui::RadioGroup* tipoLeiauteConta = nullptr;
        ui::DbDateEdit* vencimentoConta = nullptr;
        ui::DbEdit* valorConta = nullptr;
        // PIX
        ui::DbRadioGroup* tipoChave = nullptr;
        ui::DbMemo* chave = nullptr;
        ui::DbMemo* qrCode = nullptr;
        ui::DbEdit* codigoInss = nullptr;
        ui::DbCheckBox* fgts = nullptr;
        std::vector<std::pair<unsigned, ui::Panel*>> paineisTributo;   // family, panel of the tax page
        ui::RadioGroup *finalidades = nullptr, *finalidadesBoleto = nullptr;
        ui::Button* pesquisaBanco = nullptr;        // the favoured bank's lookup
    };

    void FormCreate();
    void FormShow();
    void CriaAba(const pagar::BancoModalidade& def);
    void CriaPaginaCredito(AbaBanco& a, ui::TabSheet* p);
    void CriaPaginaBoleto(AbaBanco& a, ui::TabSheet* p);
    ui::DbRadioGroup* CriaTipoContaCorrentePoupanca(const std::string& nome, ui::Control* p);
    void CriaPaginaConta(AbaBanco& a, ui::TabSheet* p);
    void CriaPaginaTributo(AbaBanco& a, ui::TabSheet* p);
    void CriaPix(AbaBanco& a, ui::Control* p);
    void CriaCodigoInss(AbaBanco& a, ui::Control* p);
    void CriaFgts(AbaBanco& a, ui::Control* p);
    void CriaPaginaDoc(AbaBanco& a, ui::TabSheet* p);
    bool PesquisaBancoFornecedor();
    void CriaPaginaDda(ui::TabSheet* p);
    void CriaHoraConsulta(const std::string& nome, ui::Control* p);
    ui::RadioGroup* CriaFinalidades(const std::string& nome, ui::Control* p, const std::vector<pagar::Finalidade>& itens);
    void AjustaHsbc(AbaBanco& a);
    void AjustaPagfor(AbaBanco& a);
    void PadroesItau(AbaBanco& a);
    void AjustaBanrisul(AbaBanco& a);
    void AjustaCompensacaoLista(AbaBanco& a);
    void AjustaSantander(AbaBanco& a);
    void AjustaSafra(AbaBanco& a);
    void AlternaCodigoBarra(AbaBanco& a, bool linha);
    void CamaraCompensacaoClick(AbaBanco& a, ui::RadioGroup& camara);
    // silencioso: the HSBC code, whose unknown codes pass without a message.
    void CodigoInssExit(bool silencioso);
    void PesquisaLista(const std::vector<std::string>& sql, int coluna, const char* destino, ui::Control* edit);
    void FilialCitiBankExit(ui::Label* rotulo);

    void AjustaTelaModalidade();
    void AplicaFormaLancamentoBB();
    void AjustaCamposLista(AbaBanco& a);
    void ChaveDoFornecedor();
    void RestauraBancoFornecedor();
    void FormaLancamentoChange(AbaBanco& a);
    void AbreListasModalidade();
    void PadroesFavorecido();
    // TIPO_PESSOA_FAVORECIDO from the payee document's length (11 "F", 14 "J").
    void TipoPessoaDoDocumento();
    void MontaGridCamposBoleto();
    void CodBarraExit(AbaBanco& a);
    void CodBarraKeyDown(AbaBanco& a, int& key);
    void TipoLeiauteClick(AbaBanco& a);
    void BancoBoletoExit(AbaBanco& a);
    void BancoNaoEncontrado(ui::Control* edit);
    void TipoCodBarExit(AbaBanco& a);
    long long TipoCodBarPadrao(const data::Value& banco);
    void BancoFornecedorExit(AbaBanco& a);
    void CodBarraContaExit(AbaBanco& a);
    void BlocoLinhaExit(AbaBanco& a, int bloco);
    void ChaveKeyPress(AbaBanco& a, char32_t& key);
    void ChaveExit(AbaBanco& a);
    void ConfereChave();
    void NormalizaChave();
    void TipoChaveBanrisulClick(AbaBanco& a);
    void DBEdit2Exit();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void B_GravaClick();
    void B_AtualizaCadFornClick();
    void B_LeitorClick();
    void ConfiguraLeitorCodBar();
    void CriaLuzLeitor(const std::string& sufixo, bool conta, ui::Control* p);
    void ComLedChange(ui::Panel& luz, ui::Label& rotulo, bool ligado);
    void ExecutaSemMensagem(const std::function<void()>& passo);

    AbaBanco* abaAtual();
    bool editando() const;
    data::Field& campo(const char* nome) const;
    std::string texto(const char* nome) const;
    long long bancoModalidade() const;
    rtl::DateTime emissaoTitulo() const;   // DATA_EMISSAO of the payables list's title
    void limpa(std::initializer_list<const char*> colunas);

    TF_Titulo_Pagar_Detalhe& editor_;
    std::vector<std::unique_ptr<AbaBanco>> abas_;
    std::string SQL_Boleto;
    std::vector<std::string> SQL_TipoDocUnb, SQL_FilialCitiBank;
    files::SerialPort ComPortLeitor;
    files::SerialSettings configLeitor_;
    std::vector<std::pair<ui::Panel*, ui::Label*>> luzesLeitor_;   // the reader's lights and their labels

    ui::Button *B_AtualizaCadForn, *B_Leitor;
    ui::Panel* Panel1;
    ui::DbEdit *DBEdit2, *DBEdit1;
    ui::Button *SpeedButton6, *SpeedButton7;
    ui::DbLabel* DBText1;
    ui::PageControl* PageControl1;
    data::Query *Q_Grid, *Q_ModalidadePagFor, *Q_FinalidadeDocPagto, *Q_CompTipoServicoPagto, *Q_FinalidadeTedPagto,
        *Q_EmpresaLocal, *Q_ParametroPerifericos;
    data::DataSource *DS_Grid, *DS_ModalidadePagFor, *DS_FinalidadeDocPagto;
};
