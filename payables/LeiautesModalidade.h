#pragma once
// The paying banks of the payment modality window as data: each bank's tab, its selector of
// the form of payment (a fixed list or the bank's list in the database), its inner pages,
// which page a modality code shows, and the names of its bar-code entry.
#include <optional>
#include <string>
#include <vector>

namespace pagar {

// Bradesco's tab depends on its electronic-payment layout.
enum class LeiauteBradesco { Qualquer, Pagfor, Cnab240 };

struct FormaLancamento {
    const char* texto;   // the item as the selector lists it (stored in DESCRICAO_MODALIDADE)
    const char* codigo;  // MODALIDADE_PAGAMENTO
};

struct PaginaModalidade {
    const char* nome;
    const char* titulo;
    const char* codigos;  // "01, 02, ..." the codes that show this page
};

struct BancoModalidade {
    long long banco;
    LeiauteBradesco leiaute;
    const char* aba;         // the bank's tab of PageControl1
    const char* titulo;
    const char* sufixo;      // of the tab's own controls
    const char* seletor;     // the selector of the form of payment
    std::vector<FormaLancamento> formas;   // empty: the bank's list (V_DESCRICAO_MODALIDADE_PAGTO)
    const char* paginas;     // the inner page control
    std::vector<PaginaModalidade> pagina;
    const char* codBarra;    // bar-code edit of its boleto page ("" none)
    const char* tipoLeiaute; // its " Tipo Lay-Out " group
    const char* rotuloCodBarra;
};

const std::vector<BancoModalidade>& BancosModalidade();
// The tab of a paying bank (nullptr: the bank has none).
const BancoModalidade* BancoDaModalidade(long long banco, const std::string& leiautePagfor);
// Index of the page a code shows; nullopt for a code of no page.
std::optional<int> PaginaDoCodigo(const BancoModalidade& b, const std::string& codigo);
// Whether code is one of the comma-separated codes of lista.
bool CodigoNaLista(const std::string& codigo, const char* lista);
// Whether the bank-slip entry of a bank checks its code for this form of payment;
// `naPaginaBoleto`: the code shows the page of that entry.
bool CodigoBoletoVerificado(long long banco, const std::string& codigo, bool naPaginaBoleto);

// What a new modality of a list-driven bank (41, 422, 637, 756) clears and presets when its
// code changes; `anterior` is the code handled last, `chaveDadosBancarios` whether Banrisul's
// PIX key kind is "Dados Bancários".
struct ResetModalidade {
    std::vector<std::pair<std::string, std::string>> antes;   // set first, then cleared as the group says
    std::vector<std::string> limpa;
    std::vector<std::pair<std::string, std::string>> poe;
    std::vector<std::pair<std::string, std::string>> poeSeVazio;
    bool limpaTipoCodBar = false;   // and the bank and type labels
    bool limpaEntrada = false;      // the bar-code entry and the field grid
    bool chaveDoFornecedor = false; // an empty PIX key and kind from the supplier
    bool guardaCodigo = true;       // the code becomes the one handled last
};
ResetModalidade ResetCamposLista(long long banco, const std::string& codigo, const std::string& anterior,
                                 bool chaveDadosBancarios);

// What choosing a form of payment of a fixed-list bank (not Banco do Brasil) presets and
// clears: the bank's defaults of a new modality first, then the form's own effects.
struct EfeitosForma {
    std::vector<std::string> limpa;
    std::vector<std::pair<std::string, std::string>> poe;
};
EfeitosForma EfeitosFormaLancamento(long long banco, const std::string& codigo, bool nova, bool fgts,
                                    LeiauteBradesco leiaute = LeiauteBradesco::Qualquer);

// The label of a tax's period (EXERCICIO) and how many characters it takes (0: no limit);
// an empty caption for a code that has no period.
struct RotuloExercicio {
    std::string texto;
    int tamanho = 0;
};
RotuloExercicio ExercicioDaModalidade(long long banco, const std::string& codigo);

// The fixed list of GPS payment codes with their document type (Unibanco tax page) and
// of the CitiBank branches, as one-row selects from DUAL joined by UNION ALL.
std::vector<std::string> SqlTipoDocUnb();
std::vector<std::string> SqlFilialCitiBank();

} // namespace pagar

namespace pagar {

// The panels of a bank's tax page, as bits.
enum PainelTributo : unsigned {
    PnData = 1u << 0,           // EXERCICIO and its label
    PnParcela = 1u << 1,
    PnReceita = 1u << 2,
    PnOutrasEntidades = 1u << 3,
    PnIe = 1u << 4,
    PnDividaAtiva = 1u << 5,
    PnServico = 1u << 6,
    PnHonorario = 1u << 7,
    PnCodigoPagamento = 1u << 8,
    PnReferencia = 1u << 9,
    PnFgts = 1u << 10,
    PnTipoDocumento = 1u << 11,
};
struct PaineisTributo {
    unsigned visiveis = 0;
    int referencia = -1;        // the reference edit: -1 as it was, 0 disabled, 1 enabled
};
// The tax panels a code shows (fgts: PAGAMENTO_FGTS is 1); nullopt leaves them as they were.
std::optional<PaineisTributo> PaineisDoTributo(long long banco, const std::string& codigo, bool fgts);

// Whether the favoured panel and the favoured data panel show for a code; nullopt: as they were.
struct VisaoFavorecido {
    bool favorecido, dados;
};
std::optional<VisaoFavorecido> FavorecidoDoCodigo(const BancoModalidade& b, const std::string& codigo);

// The purposes (FINALIDADE_DOC) of the credit and boleto pages, and whether an item of Itaú's
// or Bradesco CNAB 240's is enabled for a code.
struct Finalidade {
    const char* texto;
    const char* valor;
};
// The purposes of a bank's credit page (boleto: its boleto page); empty when the page has none.
const std::vector<Finalidade>& FinalidadesDaPagina(long long banco, bool boleto);
bool FinalidadeHabilitada(long long banco, bool boleto, int item, const std::string& codigo);
// The purposes of a bank's tax page; empty for the banks whose list is in the database
// (Sicoob, Sofisa, Banrisul) and for banks with no tax page.
const std::vector<Finalidade>& FinalidadesDoTributo(long long banco);
// The contributor types (TIPO_CONTRIBUINTE) of a bank's tax or vehicle-tax page: some banks
// store CNPJ as 1 and CPF as 2, the others the reverse.
std::vector<Finalidade> TiposContribuinte(long long banco, bool ipva);
// Safra's document types (TIPO_DOCUMENTO) and occurrences (INDICATIVO_FORMA_PAGAMENTO).
const std::vector<Finalidade>& DocumentosSafra();
const std::vector<Finalidade>& OcorrenciasSafra();

// HSBC's credit page for a code: its caption, whether agency and account take typing,
// whether the purposes do and whether the INSS code shows; nullopt for a code of no credit.
struct CreditoHsbc {
    const char* titulo;
    bool agencia, conta, finalidades, inss;
};
std::optional<CreditoHsbc> CreditoHsbcDoCodigo(const std::string& codigo);

} // namespace pagar
