#pragma once
// "Detalhe Nota Faturada": the boletos of a billed load list's invoices, printed on the
// bank's pre-printed forms by the bank's layout name, or on a laser printer one title at a
// time with its bank number.
#include <string>

#include "framework/bases/U_Filtro.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/report/Boleto.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_Nota_Faturada_Detalhe_Impressao : public TFilter {
public:
    explicit TF_Nota_Faturada_Detalhe_Impressao(ui::Component* owner);

    ui::Grid* DBGrid1;
    ui::CheckBox* CheckBox1;
    ui::NumberEdit* CurrencyEdit1;
    ui::Button* b_banco;
    ui::Label* Label5;
    ui::DateEdit* AdrockDateTimeEdit1;
    ui::NumberEdit *boleto_1, *boleto_2;
    ui::Button *b_imprime, *B_ImpressaoLaser, *b_Sair;
    print::MatrixPrinter RDprint{24, 82, print::Seis, print::S12cpp};
    report::TituloBoleto gbBoleto;
    report::TituloBoleto CobreBemX;   // the CobreBemX route's boleto, made anew for each title

    data::Query *Q_Nota, *Q_NotaZazadari, *Q_Impressao_Boleto, *Q_Impressao_Boleto_Laser, *Q_Indice,
        *Q_SequenciaBoleto, *Q_DadosCedente, *Q_AgenciaBoleto, *Q_Observacao_Banco, *Q_ParametrosFinanceiro,
        *Q_Parametros;
    data::DataSource* DS_Nota;

    double Empresa = 0;
    std::string Metodo_Faturamento, Calculo_Mora, Calculo_Multa, RamoAtividade;
    std::string clausula_in;
    double banco = 0;
    std::string sql_impressao_boleto, sql_boleto_laser;
    // The title being printed on the laser printer.
    data::Value Seq_Titulo, Codigo_Banco, Banco_Correspondente, conta_correspondente, banco_NN, sequencial_conta;
    std::string NumeroBoletoTitulo;
    int ObservacaoValorAbatimento = 0;

    void FormCreate();
    void FormShow();
    void Q_NotaAfterOpen();
    void CheckBox1Click();
    void CurrencyEdit1Exit();
    void b_bancoClick();
    void b_imprimeClick();
    void B_ImpressaoLaserClick();
    void b_SairClick();

    // The laser print of the current title of Q_Impressao_Boleto_Laser.
    void ImprimeTitulo();
    void PreencheBoletoLaser();
    void ImprimeBoletoCobreBemX();

private:
    // The chosen invoices under key 0 (meat plants) or in clausula_in, `banco` the bank of the
    // list's last row.
    bool Selecionadas();
    std::string CondicaoNotas(const std::string& coluna) const;
    // Tells (and answers true) when a selected invoice has no number yet.
    bool RecusaSemNumero();
    bool Frig() const;
};

extern TF_Nota_Faturada_Detalhe_Impressao* F_Nota_Faturada_Detalhe_Impressao;
