#pragma once
// "Detalhe Recebimento Cheque": one cheque of the settlement window's cheque list, typed or
// read from its magnetic line (CMC-7) by a cheque reader on a serial port or typing into the
// code field.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/files/Serial.h"
#include "platform/ui/DbControls.h"

class TF_Recebimento_Titulo;
class TF_Recebimento_Titulo_Cheque;

class TF_Recebimento_Titulo_Cheque_Detalhe : public TF_DetailGrid2 {
public:
    TF_Recebimento_Titulo_Cheque_Detalhe(TF_Recebimento_Titulo_Cheque& cheque, TF_Recebimento_Titulo& recebimento);
    ~TF_Recebimento_Titulo_Cheque_Detalhe() override;

    bool mostra_valor = false;
    int utiliza_leitor_cheque = 0;
    std::string Tipo_Leitor;

    ui::DbEdit *CODIGO_BANCO, *CODIGO_AGENCIA, *NUMERO_CONTA, *NUMERO_CHEQUE, *VALOR, *PORTADOR, *CODIGO_ESPECIE,
        *CODIGO_BARRA, *CODIGO_CLIENTE, *CODIGO_EMPENHO;
    ui::DbLabel *BANCO, *DESCRICAO_ESPECIE, *EMPENHO;
    ui::DbDateEdit *VENCIMENTO_ORIGINAL, *VENCIMENTO;
    ui::Label *L_Cliente, *L_Empenho;
    ui::Button *b_banco, *b_especie, *b_codbarra, *B_Configurar;
    ui::Label* Lampada;   // the reader's lamp: "Leitor Ativado" / "Leitor Desativado"

    void ConfiguraLeitor();
    void ComDataPacket1Packet(const std::string& pacote);
    void CODIGO_BARRAExit();
    void b_codbarraClick();
    void CODIGO_BANCOExit();
    void CODIGO_ESPECIEExit();
    void VENCIMENTO_ORIGINALExit();
    void VENCIMENTOExit();
    void b_bancoClick();
    void pesquisaBanco();
    void b_especieClick();
    void B_ConfigurarClick();
    void B_GravaClick();
    void B_NovoClick();

    const files::SerialPort& PortaLeitor() const { return ComPort1; }

private:
    void FormShow();
    void editavel(ui::Control& c, bool sim);
    TF_Recebimento_Titulo_Cheque& cheque_;
    TF_Recebimento_Titulo& recebimento_;
    files::SerialPort ComPort1;
    files::SerialSettings configuracao_;
};
