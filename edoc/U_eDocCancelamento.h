#pragma once
// "Cancelamento": the justification of a cancel run and, for invoices of billed load lists
// with items shipped through the bar-code reader, the motive (the sale withdrawn, or the
// goods billed again) with the physical reception or the destination order of each
// document. It works on the console's selection and hands its data to the console.
#include <map>
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_eDoc;

class TF_eDocCancelamento : public TF_Single_Form5 {
public:
    TF_eDocCancelamento(ui::Component* owner, TF_eDoc& console);

    ui::Memo* MemoJustificativaCancelamento;
    ui::Panel* pnlMotivoCancelamento;
    RadioButton *rdbDesistenciaVenda, *rdbNovoFaturamento;
    ui::Panel* pnlRecepcaoFisica;
    ui::Edit* edtRecepcaoFisica;
    ui::Button* spBtnPesquisaRecepFisica;
    ui::Panel* pnlPedidoDestino;
    ui::Edit* edtPedidoDestino;
    ui::Button *spBtnPesquisaPedidoDestino, *btnTranferenciaExpedicao;
    ui::Panel* pnlRealizouTransferencia;
    ui::CheckBox* ckbRealizaTransferencia;
    ui::Panel* pnlDocumentosItensLeitor;
    ui::GroupBox* gbDocumentosItensLeitor;
    ui::Grid* cxGrid2Level1NotasFat;
    data::DataSource* dtsDocumentosComLeitor;
    ui::GridColumn *colDocumento, *colRecepcaoFisica, *colPedidoDestino, *colTransferencia, *colBotaoTransferencia;
    ui::Button* SpeedButton3;

    std::string vMotivoCancelamento = "D";
    int vRecepcaoFisica = 0;
    int vPedidoDestino = 0;
    int vQtdNfeSelecComLeitor = 0;
    bool vExistePedidoItensLeitor = false;
    bool vConfirma = false;
    double oldPedido = 0, newPedido = 0;
    bool vExigeRecepcaoFisicaDesistencia = false;
    bool vNotaFaturamento = false;
    bool vRecepcaoAutomatica = false;
    bool vVariosDocumentosComLeitor = false;
    int imprime = 0;

    // Has no effect: the console passes whether a selected note is an exit note.
    void validaReimpressao(const std::string&) {}
    static void validaJustificativa(const std::string& justificativa);
    void ValidarRecepcaoFisica();
    void ValidaPedidoDestino();
    bool ValidaPedido(double vOrigem, double vDestino, double vOldDestino);

    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool& podeFechar);
    void rdbDesistenciaVendaClick();
    void rdbNovoFaturamentoClick();
    void edtRecepcaoFisicaExit();
    void edtPedidoDestinoExit();
    void btnTranferenciaExpedicaoClick();
    void botaoTransferenciaGradeClick();
    void spBtnPesquisaRecepFisicaClick();
    void spBtnPesquisaPedidoDestinoClick();
    void pesquisaGrade(bool recepcao);
    void gradeEnter();
    void SpeedButton3Click();   // "&OK"
    void B_SairClick();         // "&Sair"

private:
    void verificaItensLeitor();
    void preparaDocumentosLeitor();
    void configuraParametrosCancelamento();
    void configuraMotivo();
    void configuraTransferencia();
    void carregaDadosCancelamento();
    bool desfazTransferencias();
    bool desfazTransferencia(double origem, double destino);
    bool transfere(double origem, double destino);
    bool verificaTransferenciaConcluida();
    void descartaPedidoDestino();
    void removeFiltro();
    bool transferenciaConcluida() const;
    data::Value documentoAtual(const char* campo) const;
    int inteiro(const ui::Edit* e) const;

    TF_eDoc& console_;
    bool configurando_ = false;
    // The destination each grid row had at its last Enter or transfer, by the note's id.
    std::map<double, double> destinoDaLinha_;
};
