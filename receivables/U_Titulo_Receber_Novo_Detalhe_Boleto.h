#pragma once
// "Impressão Boleto": the boleto of one receivable title with a base date, a justification
// and the value to charge; view, print or e-mail it. The engine produces and files it; an
// account that registers its boletos with the boleto web service goes there instead.
#include <functional>
#include <string>

#include "framework/bases/U_Print_Form.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "receivables/U_EdocImpressaoBoleto.h"

// The choices a batch of the titles list reuses for its other titles, and what the title
// window reads back.
struct EscolhasLoteBoleto {
    std::string ImprimeVisualiza;          // "V" or "I"
    rtl::DateTime ImpressaoBoletoDataBase;
    std::string ImpressaoBoletoJustificativa;
    int ImpressaoBoletoValorDocumento = 0;
    bool vMostrouTelaImpressaoBoleto = false;
    bool vErroHomologacao = false;
    // Records a failure of the title as an inconsistency of the list.
    std::function<void(double titulo, const std::string& texto)> InsereInconsistencia;
};

class TF_Titulo_Receber_Novo_Detalhe_Boleto : public TF_Print_Form5 {
public:
    explicit TF_Titulo_Receber_Novo_Detalhe_Boleto(ui::Component* owner, EscolhasLoteBoleto* lote = nullptr);

    ui::Panel* Panel1;
    ui::DateEdit* edtDataBase;
    ui::Memo* mmJustificativa;
    ui::RadioGroup* rdgValorDocumento;
    data::Query *qryParametrosFinanceiro, *Q_ParametrosPlugBoleto, *Q_Obs_Banco, *Q_SolicitaPlugBoleto;
    TF_eDocImpressaoBoleto* motor = nullptr;

    bool ImpressaoBoletoPelaTelaTituloReceber = false;
    void setSequencialTitulo(double titulo);
    bool getNovoBoletoGerado() const { return NovoBoletoGerado; }
    void habilitaOpcaoValorDocumento(bool trava);
    void HabilitaDesabilitaComponentes(bool habilita);

    void FormShow();
    void rdgValorDocumentoClick();
    void B_VisualizaClick() { imprime(true); }
    void B_ImprimeClick() { imprime(false); }
    void B_EnviaClick();

private:
    EscolhasLoteBoleto* lote_;
    EscolhasLoteBoleto loteProprio_;
    double SequencialTitulo = 0;
    bool NovoBoletoGerado = false;
    std::string FSQLPlugBoleto;
    void FormCreate();
    void imprime(bool visualiza);
    void ValidaDataBase();
    std::string TipoRemessaTitulo();
    void avisa(const std::string& texto);   // warning; outside a batch a silent abort follows
    void fecha(bool visualiza);
    void registraNoServico(bool visualiza, const std::string& justificativa);
};
