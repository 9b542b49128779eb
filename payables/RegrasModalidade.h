#pragma once
// The checks of a payment modality before it is stored: the paying bank's own rules (the
// favoured party's document, PIX keys and QR codes), the value against what the title
// leaves to pay and the bar code's value, the supplier's account, and the fields a bank
// does not use. They may change the row (account type "01"/"02", check digits, cleared
// fields) before they refuse, as the window's checks do.
#include <optional>
#include <string>

#include "payables/Regras.h"
#include "platform/rtl/DateTime.h"

namespace pagar {

// The fields of the modality row the checks read and write.
struct ModalidadeEditada {
    std::optional<long long> bancoModalidade;   // CODIGO_BANCO_MODALIDADE (the paying bank)
    std::string modalidade;                     // MODALIDADE_PAGAMENTO
    std::string finalidadeDoc, tipoChave, chavePix, tipoConta, pixQrCode;
    std::string razaoFavorecido, documentoFavorecido, tipoPessoaFavorecido;
    std::optional<long long> bancoFornecedor;   // CODIGO_BANCO_FORNECEDOR
    std::string agenciaFornecedor, digitoAgencia, contaFornecedor, digitoConta;
    std::optional<long long> codigoBanco;       // CODIGO_BANCO (bank of the boleto)
    double valor = 0;                           // the value typed
    double valorAnterior = 0;                   // the stored value of a changed row
    bool nova = false;                          // being inserted
    std::optional<double> valorDocumento;       // VALOR_DOCUMENTO
    std::string codigoBarra;                    // CODIGO_BARRA_BOLETO
    std::optional<rtl::DateTime> vencimentoBoleto, pagamentoBoleto;
    // Set by the checks: clear these fields of the row.
    bool limpaCodigoBarra = false;
    bool limpaTributoInss = false;              // reference number and GPS payment code
};

// What the checks read of the title and of the configuration.
struct ContextoModalidade {
    bool validaDocumento = false;    // "validar_cnpj_cpf" = 1
    std::string leiautePagfor{};       // the modality window's electronic-payment layout
    double totalLancado = 0;         // launched less rejected modalities of the title
    double totalBaixado = 0;         // modalities already settled
    double valorLiquido = 0;         // the title's VALOR_LIQUIDO
    double valor = 0, valorAberto = 0, valorAtualizado = 0;
};

// Which control of the modality window takes the focus after a refusal.
enum class FocoModalidade { Nenhum, Valor, CodigoBarras };

struct RecusaModalidade {
    Recusa recusa;
    FocoModalidade foco = FocoModalidade::Nenhum;
};

// The favoured party's CPF or CNPJ (only when the configuration asks for it).
std::optional<Recusa> ValidaDocumentoFavorecido(const ModalidadeEditada& m, bool valida);
// The paying bank's own checks.
std::optional<RecusaModalidade> ValidaModalidadeBanco(ModalidadeEditada& m, const ContextoModalidade& c);
// The value, the bar code's value, the supplier's account and the bank's fields.
std::optional<RecusaModalidade> ValidaModalidadeValores(ModalidadeEditada& m, const ContextoModalidade& c);

} // namespace pagar
