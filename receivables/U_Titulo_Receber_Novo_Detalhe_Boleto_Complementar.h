#pragma once
// "Título a Receber Detalhe - Boleto Complementar" (or "- Boleto Substituto"): a new title made
// by the database from a title that already has a boleto, for its open or updated amount, with
// the number, accounting item, charging species, bank, account and due date chosen here; the
// generation can be undone while the new title has no boleto, and its boleto printed.
#include <string>

#include "framework/bases/U_Print_Form.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"

namespace receber {

// A title number split for the next instalment, under the company's separator: the part
// before the first separator, the text after the third one and the instalment read between.
struct NumeroParcelado {
    std::string prefixo, sufixo;
    long long parcela = 1;
};
NumeroParcelado SeparaNumeroTitulo(const std::string& numero, const std::string& separador);

} // namespace receber

class TF_Titulo_Receber_Novo_Detalhe;

class TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar : public TF_Consult_Form5 {
public:
    // `titulo`: the source title's record (the titles list's current row).
    TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(ui::Component* owner, data::Dataset& titulo);

    std::string v_origem_processo = "C";   // "C" complementary, "S" substitute; set before showing

    /// @name Commands
    void B_GravarClick();
    void B_DetalhesClick();
    void B_ImprimeClick();
    void cxRadioGroupValorClick();
    void edtContaContabilExit();
    void edtEspecieCobrancaExit();
    void edtBancoEnter();
    void edtBancoExit();
    void edtContaCorrenteExit();
    void btnContaContabilClick();
    void btnEspecieCobrancaClick();
    void btnBancoClick();
    void btnContaCorrenteClick();
    // The first free number after the title's: its next instalment, skipping numbers taken.
    std::string ProximoNumero(double titulo);

    /// @name Window state
    std::string v_numero_titulo;
    double v_sequencial_conta_corrente = 0;
    double OldCodBanco = 0, NewCodBanco = 0;

    ui::Button* B_Gravar;
    ui::Label *lblCliente, *lblDescContaContabil, *lblDescEspecieCobranca, *lblDescBanco, *lblDescContaCorrente;
    ui::Edit *edtTitulo, *edtContaContabil, *edtEspecieCobranca, *edtBanco, *edtContaCorrente, *edtValor;
    ui::Button *btnContaContabil, *btnEspecieCobranca, *btnBanco, *btnContaCorrente;
    ui::DateEdit* edtDataVencimento;
    ui::RadioGroup* cxRadioGroupValor;
    data::Query *Q_NumeroTitulo, *Q_LocalizaTitulo, *Q_TituloReceberGerado, *Q_VerificaBoleto, *Q_SolicitaPlugBoleto;

private:
    data::Dataset& titulo_;
    int planoUnificado_ = 0, empresaLocal_ = 0;
    TF_Titulo_Receber_Novo_Detalhe* janela_ = nullptr;   // the title window that opened it, if any
    bool gerado_ = false;

    void FormShow();
    void FormClose();
    void B_DesfazerClick();
    void Estado(bool gerado);
    void ReabreGerado();
    data::Value origem(const char* campo) const;
    double chave() const;
    data::Value pesquisa(const std::string& sql, int coluna, std::initializer_list<std::pair<const char*, data::Value>> binds = {});
    void recusa(const std::string& texto, ui::Control* foco);
};
