#pragma once
// Parameters of a sanitary certificate or a transit guide: loads the invoice's products,
// sets up the page for the plant's layout and calls the layout's entry point by name.
#include <string>

#include "framework/bases/U_Print_Form.h"
#include "framework/shell/EntryPoints.h"
#include "platform/data/Query.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/ui/Controls.h"

// The invoice the document accompanies, filled by whoever opens the window
// (the e-document console, from its current NF-e).
struct NotaAvulsaAtual {
    double SEQUENCIAL_NOTA_SAIDA = 0;
    double NOTA_SAIDA = 0;
    int CODIGO_EMPRESA = 0;
    std::string CIDADE;         // city " - " state
    std::string NOME_EMPRESA;   // legal name
};

// A plant's inspection number among the installation's certificate settings ("0000" when
// unset): SifCertificado, SifBexmor, SifMurvane, SifGandrel, SifTavesk.
std::string SifDaInstalacao(const std::string& nome);

// Plant registration numbers printed as constants by the window's blocks.
struct SifsFixos {
    std::string certificado = "0000";   // certificate and Ximber blocks
    std::string bexmor = "0000";
    std::string murvane = "0000";
};

class TF_Rel_Nota_Avulsa_Certificado_Inspecao : public TF_Print_Form {
public:
    explicit TF_Rel_Nota_Avulsa_Certificado_Inspecao(ui::Component* owner);

    ui::RadioGroup* rgTipoDocumento;
    ui::Edit *edSerie, *edGrau1, *edGrau2;
    ui::NumberEdit* edVias;
    ui::DateEdit* AdrockDateTimeEdit3;
    ui::Edit *edNumeroLacre, *edtEstabelecimentoOrigem, *edMeioTransporte, *edPlaca;
    ui::Memo* Memo1;
    ui::Label* LblSIF;
    ui::Edit* EdtSif;
    data::Query *Q_Relatorio, *Q_RelatorioXimber, *Q_Verifica_Imprime_Dados, *Q_Parametro_Impressao;
    print::MatrixPrinter RDprint1{44, 142, print::Seis, print::S17cpp};

    // Current loose invoice and the console's current NF-e (issuing company's name and city).
    NotaAvulsaAtual NotaAvulsa;
    std::string NFe_NOME_EMPRESA, NFe_CIDADE;
    SifsFixos Sifs;
    // The window's own reference, whose address the entry points receive.
    TF_Rel_Nota_Avulsa_Certificado_Inspecao* Referencia = this;

    double Total_Quantidade = 0, Total_Peso = 0;
    double Total_Formulario_Qtde = 0, Total_Formulario_Peso = 0;
    std::string Consignatario_Ini, Consignatario_Fim, Destino_Ini, Destino_Fim;
    bool ImprimeDiversos = false, ChecouDiversos = false;
    int layout_comestivel = 0;

    void FormShow();
    void B_VisualizaClick(ui::Component* Sender);
    void VerificaDiversos();
    std::string RemoveChar(const std::string& Line) const;
    int VerificaProdutoComestivelNaoComestivel();
    // COMESTIVEL of the invoice's products, the query opening with `primeiraLinha`;
    // without products, says so and aborts.
    int VerificaProdutoComestivelNaoComestivel(const char* primeiraLinha) const;

    void ImprimeTotaisCertificadoSanitario();
    void ImprimeTotaisCertificadoSanitarioBexmor();
    void ImprimeTotaisGuiaTransitoBexmor();
    void ImprimeTotaisGuiaTransitoXimber();
    void ImprimeTotaisGuiaTransitoMurvane();
    // IMPRIME_DADOS_CERTIFICADO of the company is 1.
    bool ImprimeDadosCertificado() const;

private:
    int LinIni = 0, Lin = 0, Col = 0;
    void ExecutaImpressaoCertificado();
    void ExecutaImpressaoGuia();
    void ChamaEntrada(const std::string& nome);
    void ImprimeTotaisCertificadoOuXimber(bool ximber);
    std::string OrigemComSif() const;
    std::string Transporte(bool dados) const;
    std::string HoraLacre() const;
    std::string Vias() const;
    std::string Local() const;
};

// The unit's window variable, into which the e-document console creates the window.
extern TF_Rel_Nota_Avulsa_Certificado_Inspecao* F_Rel_Nota_Avulsa_Certificado_Inspecao;
