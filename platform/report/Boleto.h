#pragma once
// A boleto (Brazilian bank slip) printed on a laser printer: the title component filled
// property by property, its FEBRABAN bar code and typeable line, and the page of the
// payer's receipt and the bank's compensation slip.
#include <string>
#include <vector>

#include "platform/data/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/report/Report.h"

namespace report {

enum class Aceite { Nao, Sim };
enum class TipoInscricao { PessoaFisica, PessoaJuridica };
enum class EspecieDocumento { Recibo, DuplicataMercantil, DuplicataMercantilIndicacao, Fatura };

struct EnderecoBoleto {
    std::string Rua, Complemento, CEP, Bairro, Cidade, Estado;
};

struct ContaBancariaBoleto {
    struct {
        std::string Codigo;          // "237"
    } Banco;
    std::string CodigoAgencia, DigitoAgencia, NumeroConta, DigitoConta, TipoConta, BancoCorrespondente, UsoBanco,
        CodigoAgenciaCorrespondente, DigitoAgenciaCorrespondente, NumeroContaCorrespondente, DigitoContaCorrespondente,
        CIP, PostoAgencia;
    // Who prints the boleto: "B" the bank.
    std::string BoletoResponsabilidade = "B";
    bool ImprimirDigitoBoleto = true;
    int NossoNumeroRegraPadrao = 0;
};

struct CedenteBoleto {
    std::string Nome, RazaoSocial, NumeroCPFCGC, EnderecoCedente, CodigoCedente, DigitoCodigoCedente,
        IdentificacaoEmpresa, CodigoEmpresaBanco, CodigoConvenio, TipoContrato, NumeroContrato, DigitoContrato;
    bool Cedente7posicoes = false;
    // The typeable line also on the payer's receipt.
    bool LinhaDigitavelRecibPagador = false;
    EnderecoBoleto Endereco;
    ContaBancariaBoleto ContaBancaria;
};

struct SacadoBoleto {
    std::string Nome, NumeroCPFCGC;
    TipoInscricao Tipo = TipoInscricao::PessoaJuridica;
    EnderecoBoleto Endereco;
};

class TituloBoleto {
public:
    std::string LocalPagamento = "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO";
    rtl::DateTime DataVencimento, DataDocumento, DataProcessamento, DataDesconto, DataAbatimento;
    std::string DataJuliana, Parcela, TipoIdentificadorBoleto, NumeroDocumento, NossoNumero, Carteira;
    int CobrancaRegistrada = 1;
    CedenteBoleto Cedente;
    SacadoBoleto Sacado, SacadoAvalista;
    Aceite AceiteDocumento = Aceite::Nao;
    EspecieDocumento Especie = EspecieDocumento::Recibo;
    double ValorDocumento = 0, ValorDesconto = 0, ValorAbatimento = 0, ValorMoraJuros = 0, DescontoAbatimento = 0;
    std::vector<std::string> Instrucoes;
    int GeraObservacaoPadraoVariaveis = 0;
    bool ImprimeComprovanteEntrega = false;
    // The cedente's logo (image file bytes) beside the bank on the payer's receipt, and the
    // page's extra top margin in millimetres.
    data::Blob Logotipo;
    double MargemSuperior = 0;
    // A bank's own text for the payer's receipt, printed under its fields (three lines at most).
    std::vector<std::string> ReciboPersonalizado;

    // The 25 free digits of the bar code by the bank's rule (Banco do Brasil, Santander,
    // Caixa, Itaú; Bradesco's layout for the other banks).
    std::string CampoLivre() const;
    // The 44-digit bar code: bank, currency 9, general check digit, due factor, value and the
    // 25 free digits. A value below zero or above R$ 99.999.999,99 (ten digits of cents) is
    // refused (rtl::Exception).
    std::string CodigoBarras() const;
    // The 47-digit typeable line of that bar code, with its field check digits.
    std::string LinhaDigitavel() const;
    // The page of this title.
    Document Documento() const;
    // Prints the page on the printer (empty: the default one).
    void Imprimir(const std::string& impressora = {}) const;
    // Shows the page in the report viewer.
    void Visualizar() const;
};

// Check digits of the typeable line's fields (modulus 10) and of the bar code (modulus 11).
int modulo10Boleto(const std::string& digitos);
int modulo11Boleto(const std::string& digitos);
// Modulus 11 where 10 and 11 give 0 (bank digit, Caixa's and Santander's fields).
int modulo11Campo(const std::string& digitos);

} // namespace report
