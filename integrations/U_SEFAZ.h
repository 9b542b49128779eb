#pragma once
// "Consulta Cadastro": a client firm's registration at the state taxpayer registry, asked
// through the e-document manager ("/ManagerAPIWeb/nfe/conscad") with a one-day cache in
// KALDO.CACHE_CADASTRO. Checks run it hidden through ConsultaCNPJ; a user runs it with
// ConsultaNovoCNPJ, choosing the state and the address.
#include <string>

#include "framework/bases/U_Pesquisa.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

// The registry's answer, its texts as read.
struct TXMLCadastro {
    std::string XML, SituacaoRetorno, MotivoRetorno, SituacaoCadastro, Nome, Fantasia, CNPJ, IE, Endereco, Numero,
        Bairro, Cidade, CEP, UF, RegimeApuracao, CNAE;
};

enum class TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

class TF_CEP;

class TF_SEFAZ : public ui::Form {
public:
    explicit TF_SEFAZ(ui::Component* owner);
    ~TF_SEFAZ() override;

    // 0: the registration is enabled; 1: found, not enabled; -1: anything else (no
    // registration, an error answer, no manager settings, no connection). The answer is
    // left in XMLCadastro. The manager settings are the session company's.
    int ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF);
    // The user's query: shows the window and returns its outcome (0 confirmed, 1 not
    // enabled, 3 postal code unknown, 2/9/-1 a failed query the user gave up on).
    int ConsultaNovoCNPJ(double CodigoEmpresa, const std::string& CNPJ);
    void Inicializa(double CodigoEmpresa);
    std::string NomeDocumento() const;

    TXMLCadastro XMLCadastro;

    // The text between the first <tag> and the first </tag>; empty unless both occur.
    static std::string GetValueTag(const std::string& sTag, const std::string& sXML);
    static bool FindString(const std::string& sSubString, const std::string& sString);

    ui::Label *LProgresso, *lblTipoDocumento, *L_nome, *L_cep;
    ui::Edit* edtDocumento;
    ui::ComboBox* cmbUF;
    ui::Button *btnProsseguir, *btnConfirmar, *btnCancelar;
    ui::Panel* pnlResultado;
    RadioButton *R_endereco1, *R_endereco2;
    TF_CEP* _F_CEP = nullptr;

    void FormShow();
    void btnProsseguirClick();
    void btnConfirmarClick();

private:
    void ConsultaCadastro(const std::string& CNPJ, const std::string& UF, TXMLCadastro& Cadastro);
    void progresso(const std::string& texto);
    void mostraEndereco();

    double _CodigoEmpresa = 0;
    TTipoDocumentoConsulta _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    std::string _Documento;
    int _Resultado = -1;
    int v_Height = 0;
};
