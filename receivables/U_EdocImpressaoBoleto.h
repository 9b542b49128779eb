#pragma once
// "Detalhe Nota Faturada": the boleto engine of the receivables. Never shown: a caller sets
// its fields, runs GerenciarGeracaoBoleto or GerarBoleto and releases it. For each selected
// open title it reuses the boleto filed earlier or draws the nosso número, fills the title
// component, writes the PDF, files it with its instruction lines and writes the typeable
// line to the title; at the end the run's files are merged and opened or printed.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/bases/U_Filtro.h"
#include "platform/data/Query.h"
#include "platform/report/Boleto.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Controls.h"

// What the engine needs of the e-document console when one is open (it is built beside the
// console, which registers itself here while it exists).
class ConsoleBoleto {
public:
    virtual ~ConsoleBoleto() = default;
    virtual bool mostrando() const = 0;
    virtual bool abaNFeVisivel() const = 0;
    virtual bool abaNFSeVisivel() const = 0;
    virtual void exibirLogBoleto(const std::string& texto, bool vermelho) = 0;
};
extern ConsoleBoleto* ConsoleEdocBoleto;

enum TOperacaoBoleto { opEnviar, opReenviar, opVisualizar };

// The eight instruction lines filed with a boleto: the sentences of the observation (each up
// to its first ".", at most 70 characters), else the component's first eight instructions.
std::array<std::string, 8> LinhasInstrucaoBoleto(const std::string& observacao,
                                                  const std::vector<std::string>& instrucoes);

// The values that replace the placeholders of a bank's boleto observation.
struct MarcadoresBoleto {
    data::Value titulo;               // for the invoice, order, client and agent
    double descontoAbatimento = 0, valorMulta = 0, multa = 0, moraDiaria = 0, percentualMoraDiaria = 0,
           valorDesconto = 0, desconto = 0;
    int diasProtesto = 0;
    rtl::DateTime dataDesconto, dataProtesto;
    int gerarPadraoVariaveis = 0;     // GERAR_OBS_PADRAO_VARIAVEIS
    int opcaoValor = 0;
};
// The observation with its placeholders replaced. OUT `valorAbatimento`, `diasProtesto`:
// 1 when that placeholder occurred, else 0.
std::string SubstituiMarcadoresBoleto(std::string texto, const MarcadoresBoleto& m, int& valorAbatimento,
                                      int& diasProtesto);
// Only the invoice, order, client, agent, abatement, fine value and protest placeholders, the
// ones the boleto web service's messages carry; any other stays as written.
std::string SubstituiMarcadoresComuns(std::string texto, const MarcadoresBoleto& m, int& valorAbatimento,
                                     int& diasProtesto);

class TF_eDocImpressaoBoleto : public TFilter {
public:
    explicit TF_eDocImpressaoBoleto(ui::Component* owner);

    ui::Button *B_Sair, *B_ImpressaoLaser;
    data::Query *Q_Impressao_Boleto_Laser, *Q_Parametros, *Q_ParametrosFinanceiro, *Q_DadosCedente,
        *Q_Observacao_Banco, *Q_AgenciaBoleto;
    report::TituloBoleto gbBoleto;
    report::TituloBoleto CobreBemX;   // the CobreBemX route's boleto, made anew for each title
    // The standard duplicata of the invoices in key 8 (A4, two copies a page).
    data::Query* Q_Duplicata = nullptr;
    report::Report ppRpDuplicata;

    std::string Calculo_Mora, Calculo_Multa, NumeroBoletoTitulo, Metodo_Faturamento;
    int ObservacaoValorAbatimento = 0, ObservacaoDiasProtesto = 0;
    double Codigo_Banco = 0;
    data::Value Banco_Correspondente, banco_NN, sequencial_conta;
    std::string sql_boleto_laser, sql_boleto_avulso;

    // Set by the callers.
    double Empresa = 0;
    int Imprimir = 1;          // 1 the merged file is printed, 0 it is opened
    int Faturamento = 0;       // 1 called by the billing run: no merge nor print at the end
    double ID_SERASA_PEFIN_ITEM = 0;
    bool ImpressaoBoletoPelaTelaTituloReceber = false;
    void setEnviaBoletoApenasSeNaoExistir(int v) { FEnviaBoletoApenasSeNaoExistir = v; }

    // Prepared for the homologation check, and its outcome.
    std::string V_PostoAgencia, V_DadosAgenciaBoleto, V_ObservacaoBoleto;
    bool VDivergenciaHomologacao = false;

    bool GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel);
    bool GerarBoleto(const std::string& Origem, const std::string& Operacao, int OpcaoValor, rtl::DateTime DataBase,
                     const std::string& Justificativa, bool regerar, bool Enviar, bool SomenteLinhaDigitavel);
    // The newest filed boleto of the title written to the temporary folder; "" when none or
    // on any failure.
    std::string carregarBoleto(double SequencialTitulo);
    bool ExisteBoletoTitulo(double SequencialTitulo);

    // Laser printing: the run's files merged and opened or printed; one filed boleto.
    bool ImprimeBoletosGerados(const std::vector<std::string>& Boletos);
    bool ImprimeBoletoGerado(double SequencialTitulo, bool Visualizar);
    void B_ImpressaoLaserClick();

    // The e-mail of a boleto queued for the client's financial addresses.
    bool GerarNotificacaoEnvioBoleto(double SequencialTitulo, const std::string& Caminho, bool Enviar);
    bool GerarNotificacaoEnvioBoleto(double SequencialTitulo, bool Enviar) {
        return GerarNotificacaoEnvioBoleto(SequencialTitulo, {}, Enviar);
    }
    std::string EmailsFinanceirosEntidade(const data::Value& entidade);

    // Q_Impressao_Boleto_Laser on the invoices of key 9 (origin "A") or the titles of key 10.
    // The boleto record of the run: the billed-invoice text, or the loose-invoice one.
    void abreRegistro(const std::string& origem, int opcaoValor, rtl::DateTime dataBase, const std::string& ordem,
                      bool avulso = false);
    // The component filled from the current title of Q_Impressao_Boleto_Laser; `direto` is the
    // direct print's fill (plain cedente code, its own instruction lines, no homologation data).
    void PreencheBoleto(int OpcaoValor, bool direto = false);
    void ImprimeBoletoCobreBemX();
    std::string GeraNossoNumero();
    // The homologation key of the title's account and species as its boleto would be drawn
    // now (the title found through key list 10); nothing is written.
    std::string ChaveHomologacaoTitulo(double titulo);

private:
    int FEnviaBoletoApenasSeNaoExistir = 0;
    std::unique_ptr<report::DatasetPipeline> pipelineDuplicata_;
    void criaDuplicata();
    std::string observacaoTitulo_;        // the observation with its placeholders replaced
    void FormCreate();
    void verificaPrimeiroTitulo(bool sempre);
    // Ends the run: an error box and a silent abort, or in title-window mode an exception.
    [[noreturn]] void falha(const std::string& texto);
    // Produces, files and notifies the current title's boleto; "" when refused.
    void sorteiaNossoNumero();
    void avisaFaixaNossoNumero();
    bool homologacaoRecusa();
    std::string produzBoleto(const std::string& origem, int opcaoValor, const std::string& justificativa,
                             bool notifica, bool& resultado, bool& imprimeFinal);
    void GravaBoletoGerado(const std::string& caminho, const std::string& origem, const std::string& mensagem,
                           const std::string& localPagamento, const std::array<std::string, 8>& linhas,
                           const std::string& linhaDigitavel, const std::string& justificativa, double valor,
                           const data::Value& titulo);
};

extern TF_eDocImpressaoBoleto* F_eDocImpressaoBoleto;
