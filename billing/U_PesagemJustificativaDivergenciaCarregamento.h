#pragma once
// "Justificativa Diferença de Peso": the justification of a weight divergence release. The
// release is stored on every load list of the weighing; the user's supervisors are told
// by e-mail. Ends with OK once the release is stored.
#include <string>

#include "framework/bases/U_Global_Form.h"

struct TDadosJustificativa {
    double codigoEmpresa = 0;
    char tipo = 'P';              // 'P' weight
    double idPesagem = 0;
    double pesagem1 = 0;          // net weight on the scale
    double pesagem2 = 0;          // weight dispatched
    double diferenca = 0;
    double limiteMenor = 0, limiteMaior = 0;
    std::string romaneio;         // the weighing's load lists
    std::string strMensagem;
    std::string usuario;          // who confirmed
    std::string strJustificativa;
};

class TF_PesagemJustificativaDivergenciaCarregamento : public TF_Single_Form5 {
public:
    explicit TF_PesagemJustificativaDivergenciaCarregamento(ui::Component* owner);

    TDadosJustificativa dadosJustificativa;
    ui::Button* btnGravar;
    ui::Panel* pnlMensagem;
    ui::Label* lblMensagem;
    ui::Panel* pnlTitulos;
    ui::Panel* pnlValores;
    ui::Label* lblTitulo[5];
    ui::Label* lblValor[5];
    ui::Label* lblJustifique;
    ui::Memo* mmJustificativa;

    void FormShow();
    void FormResize();
    void btnGravarClick();

private:
    // Sends the notice of the release to the user's supervisors; nothing without mail
    // settings or supervisors' addresses.
    void AvisaSupervisores();
};
