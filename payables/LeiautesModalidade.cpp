/*
 * Holds, as tables and rules in code, what the entry of a payment modality needs for each bank:
 * the modality codes, the page each belongs to, and the columns, panels and lists that go with it.
 * BancoDaModalidade finds a bank's entry and PaginaDoCodigo the page of a code; ResetCamposLista
 * and FavorecidoDoCodigo then decide by that page's title. The other rules test bank number and
 * code directly. Codes mean something only together with their bank. The functions return what to
 * clear, preset or show and change no record; the shared tables are built once and then only read.
 */
#include "payables/LeiautesModalidade.h"

#include <algorithm>

#include "platform/rtl/Text.h"

namespace pagar {

namespace {

// These titles are keys as well as texts: ResetCamposLista and FavorecidoDoCodigo compare a page's
// title with them to choose its rules. A page given other wording falls out of its group, so use
// the constant when a page must follow the group's rules.
const char* const kCC = "Crédito em Conta Corrente";
const char* const kDup = "Liquidação de Títulos em Carteira de Cobrança";
const char* const kTrib = "Tributo";
const char* const kIpva = "Ipva";
const char* const kBar = "Contas e Tributos com Código de Barras";
const char* const kPix = "Pix";

// Each entry carries the bank number, the layout it is for, a run of names, the modalities as
// pairs of description and code, and the pages with the codes each one covers. A code must stand
// in a page's list for PaginaDoCodigo to find it; being among the modalities is not enough.
std::vector<BancoModalidade> monta() {
    std::vector<BancoModalidade> v;
    // Bank 237 has two entries, told apart by the layout. BancoDaModalidade returns this one for
    // every layout text except "CNAB 240", the empty text included. Only its first page has a
    // title from the shared constants, so the group rules of ResetCamposLista reach "01" and "05"
    // alone.
    v.push_back({237, LeiauteBradesco::Pagfor, "TabBradesco", "Bradesco", "Pagfor", "DBComboBox1",
                 {{"Crédito Conta Corrente", "01"},
                  {"Cheque OP - Ordem Pagamento", "02"},
                  {"DOC - Documento Ordem de Crédito", "03"},
                  {"Crédito Conta Corrente Real Time", "05"},
                  {"TED CIP", "07"},
                  {"TED STR", "08"},
                  {"Título de Terceiro (Boleto Bancário)", "31"},
                  {"Rastreamento de Titulo (DDA)", "30"}},
                 "PageControl2",
                 {{"TabSheet_cc", kCC, "01, 05"},
                  {"TabSheet_doc", "DOC - Documento de Ordem de Crédito", "03, 07, 08"},
                  {"TabSheet_terceiro", "Título de Terceiro", "31"},
                  {"TabSheet_ChequeOp", "Cheque OP", "02"},
                  {"TabDDA", "Rastreamento de Títulos (DDA)", "30"}},
                 "ed_Codigo_Barra", "rg_Linha_Barra", "lb_Linha_Barra"});
    v.push_back({399, LeiauteBradesco::Qualquer, "TabHSBC", "HSBC", "HSBC", "DBComboBox2",
                 {{"Crédito Conta Corrente", "01"},
                  {"Crédito Administrativo", "02"},
                  {"DOC - Documento de Crédito", "03"},
                  {"Crédito em Conta Poupança", "05"},
                  {"Emissão de Cheque Salário", "07"},
                  {"Arrecadação de Tributos Federais", "34"},
                  {"Liquidação de Títulos em Carteira de Cobrança no HSBC", "30"},
                  {"Liquidação de Títulos em Carteira em outros Bancos", "31"}},
                 "PageControl3",
                 {{"TabSheet1", kCC, "01, 02, 03, 05, 07, 34"},
                  {"TabSheet2", "Liquidação de Títulos em Carteira de Cobrança no HSBC", "30, 31"}},
                 "edtCodBarHSBC", "rgTipoLayoutHSBC", "Label20"});
    // Code "11", the bills and taxes with bar code, shares the bank-slip page here and at bank
    // 356. CodigoBoletoVerificado and FavorecidoDoCodigo therefore have to single it out for these
    // two banks, as the page alone does not tell it from a slip.
    v.push_back({1, LeiauteBradesco::Qualquer, "TabBrasil", "Banco do Brasil", "BB", "dbFormaLancamento",
                 {{"Crédito em Conta Corrente", "01"},
                  {"Crédito Administrativo", "02"},
                  {"DOC/TED - Documento de Crédito", "03"},
                  {"Cartão Salário", "04"},
                  {"Crédito em Conta Poupança", "05"},
                  {"OP à disposição", "10"},
                  {"Liquidação de Títulos do próprio Banco", "30"},
                  {"Pagamento de Títulos de outros Bancos", "31"},
                  {"Pagamento de Contas e Tributos com Código de Barras", "11"},
                  {"Tributo - DARF Normal", "16"},
                  {"Tributo - GPS (Guia da Previdência Social)", "17"},
                  {"Tributo - DARF Simples", "18"},
                  {"Tributo - DARJ", "21"},
                  {"Tributo - GARE-SP ICMS", "22"},
                  {"Tributo - GARE-SP DR", "23"},
                  {"Tributo - GARE-SP ITCMD", "24"}},
                 "pgFormaLancBB",
                 {{"TabCreditoCCBB", kCC, "01, 02, 03, 04, 05, 10"},
                  {"TabDupBB", kDup, "30, 31, 11"},
                  {"TabTributoBB", kTrib, "16, 17, 18, 21, 22, 23, 24"}},
                 "edtCodBarBB", "rgTipoLayoutBB", "lblCodBarBB"});
    v.push_back({356, LeiauteBradesco::Qualquer, "TabReal", "Banco Real", "Real", "dbFormaLancamentoReal",
                 {{"Crédito em Conta Corrente", "01"},
                  {"Cheque Pagamento / Administrativo", "02"},
                  {"DOC / TED", "03"},
                  {"Recibo (OP à Disposição)", "10"},
                  {"Pagamento de Contas e Tributos com Código de Barras", "11"},
                  {"Tributo - DARF Normal", "16"},
                  {"Tributo - GPS (Guia da Previdência Social)", "17"},
                  {"Tributo - DARF Simples", "18"},
                  {"Pagamento com Autenticação", "20"},
                  {"Tributo - GARE SP ICMS", "22"},
                  {"Tributo - GARE SP DR", "23"},
                  {"Tributo - GARE SP ITCMD", "24"},
                  {"Tributo - IPVA SP", "25"},
                  {"Tributo - Licenciamento SP", "26"},
                  {"Tributo - DPVAT SP", "27"},
                  {"Liquidação de Títulos do Próprio Banco", "30"},
                  {"Pagamento de Títulos de Outros Bancos", "31"},
                  {"TED - Outra Titularidade", "41"},
                  {"TED - Mesma Titularidade", "43"}},
                 "pgFormaLancReal",
                 {{"TabCreditoCCReal", kCC, "01, 02, 03, 10, 20, 41, 43"},
                  {"TabDupReal", kDup, "11, 30, 31"},
                  {"TabTributoReal", kTrib, "16, 17, 18, 19, 22, 23, 24"},
                  {"TabIpvaReal", kIpva, "25, 26, 27"}},
                 "edtCodBarReal", "rgTipoLayoutReal", "lblCodBarReal"});
    // Codes "05", "06" and "07" are taxes here, while "05" is a savings credit at bank 341. Rules
    // by code must therefore test the bank first.
    v.push_back({409, LeiauteBradesco::Qualquer, "TabUnibanco", "Unibanco", "Unb", "dbFormaLancamentoUnb",
                 {{"Crédito em Conta Corrente de Outros Bancos (DOC / TED)", "01"},
                  {"Crédito em Conta Corrente do Unibanco", "02"},
                  {"OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial", "03"},
                  {"Ordem Pagamento/Cheque Administrativo", "04"},
                  {"Liquidação de Títulos do Próprio Banco", "30"},
                  {"Pagamento de Títulos de Outros Bancos", "31"},
                  {"Tributo - DARF Simples", "05"},
                  {"Tributo - DARF Normal", "06"},
                  {"Tributo - GPS (Guia da Previdência Social)", "07"}},
                 "pgFormaLancUnb",
                 {{"TabCreditoCCUnb", kCC, "01, 02, 03, 04"},
                  {"TabDupUnb", kDup, "30, 31"},
                  {"TabTributoUnb", kTrib, "05, 06, 07"}},
                 "edtCodBarUnb", "rgTipoLayoutUnb", "lblCodBarUnb"});
    v.push_back({745, LeiauteBradesco::Qualquer, "TabCitibank", "CitiBank", "Ctb", "dbFormaLancamentoCtb",
                 {{"DOC COMPE", "071"},
                  {"Transf. de fundos de uma conta Citibank para outra conta Citibank", "072"},
                  {"Cheque administrativo", "073"},
                  {"Pagamento de título bancário (Ficha de Compensação)", "081"},
                  {"TED (novo)", "083"}},
                 "pgFormaLancCtb",
                 {{"TabCreditoCCCtb", kCC, "071, 072, 073, 083"}, {"TabDupCtb", kDup, "081"}},
                 "edtCodBarCtb", "rgTipoLayoutCtb", "lblCodBarCtb"});
    v.push_back({341, LeiauteBradesco::Qualquer, "TabItau", "Itaú", "Itau", "dbFormaLancamentoItau",
                 {{"CRÉDITO EM CONTA CORRENTE NO ITAÚ", "01"},
                  {"CHEQUE PAGAMENTO/ADMINISTRATIVO", "02"},
                  {"DOC \"C\"", "03"},
                  {"CRÉDITO EM CONTA POUPANÇA NO ITAÚ", "05"},
                  {"CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE", "06"},
                  {"DOC \"D\"", "07"},
                  {"ORDEM DE PAGAMENTO À DISPOSIÇÃO", "10"},
                  {"PAGAMENTO DE CONCESSIONÁRIAS", "13"},
                  {"DARF NORMAL", "16"},
                  {"GPS - GUIA DA PREVIDÊNCIA SOCIAL", "17"},
                  {"DARF SIMPLES", "18"},
                  {"IPTU", "19"},
                  {"GARE - SP ICMS", "22"},
                  {"IPVA", "25"},
                  {"DPVAT", "27"},
                  {"GR-PR - COM CÓDIGO DE BARRAS", "28"},
                  {"PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ", "30"},
                  {"PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS", "31"},
                  {"TED - OUTRO TITULAR", "41"},
                  {"TED - MESMO TITULAR", "43"},
                  {"CARTÃO SALÁRIO", "60"},
                  {"PIX TRANSFERÊNCIA", "45"},
                  {"PIX QR-CODE", "47"}},
                 "pgFormaLancItau",
                 {{"TabCreditoCCItau", kCC, "01, 02, 03, 05, 06, 07, 10, 41, 43, 60"},
                  {"TabDupItau", kDup, "13, 19, 28, 30, 31"},
                  {"TabTributoItau", kTrib, "16, 17, 18, 22"},
                  {"TabIpvaItau", kIpva, "25, 27"},
                  {"tbPIX", kPix, "45, 47"}},
                 "edtCodBarItau", "rgTipoLayoutItau", "lblCodBarItau"});
    // Code "11" has its own page titled kBar, outside the kDup group, and yet
    // CodigoBoletoVerificado returns true for it at this bank.
    v.push_back({33, LeiauteBradesco::Qualquer, "TabSantander", "Santander", "Santander", "dbFormaLancamentoSantander",
                 {{"Crédito em Conta Corrente", "01"},
                  {"Transferências para outros bancos (DOC, TED CIP e TED STR)", "03"},
                  {"Crédito em Conta Poupança", "05"},
                  {"Ordem de Pagamento/Recibo", "10"},
                  {"Pagamento de Contas e Tributos com Código de Barras", "11"},
                  {"Tributo - DARF Normal", "16"},
                  {"Tributo - GPS (Guia da Previdência Social)", "17"},
                  {"Tributo - DARF Simples", "18"},
                  {"Caixa \"Autenticação\"", "20"},
                  {"Tributo - GARE SP ICMS", "22"},
                  {"Tributo - GARE SP DR", "23"},
                  {"Tributo - GARE SP ITCMD", "24"},
                  {"Tributo - IPVA SP, RS e MG", "25"},
                  {"Tributo - LICENCIAMENTO SP, RS e MG", "26"},
                  {"Tributo - DPVAT SP, RS e MG", "27"},
                  {"Liquidação de Títulos do Próprio Banco", "30"},
                  {"Liquidação de Títulos outros Bancos", "31"},
                  {"Ordem de Crédito por Teleprocessamento - OCT", "35"}},
                 "pgFormaLancSantander",
                 {{"TabCreditoCCSantander", kCC, "01, 03, 05, 10, 20, 35"},
                  {"TabDupSantander", kDup, "30, 31"},
                  {"TabTributoSantander", kTrib, "16, 17, 18, 22, 23, 24"},
                  {"TabIpvaSantander", kIpva, "25, 26, 27"},
                  {"TabCodBarSantander", kBar, "11"}},
                 "edtCodBarSantander", "rgTipoLayoutSantander", "lblCodBarSantander"});
    // Chosen only when the layout text is exactly "CNAB 240". The modality list is longer than the
    // pages: "99", "50" and "71", for example, are on no page, and PaginaDoCodigo returns nullopt
    // for them. Several descriptions end in a tab that is part of the text, so compare the codes
    // and not the descriptions.
    v.push_back({237, LeiauteBradesco::Cnab240, "TabBradescoCNAB240", "Bradesco", "Bradesco", "DBCBFormaLancamentoBradesco",
                 {{"Cadastro de favorecidos \t", "99"},
                  {"Cartão Salário\t", "04"},
                  {"Cheque Pagamento / Administrativo\t", "02"},
                  {"Crédito em Conta Corrente\t", "01"},
                  {"Crédito em Conta Poupança\t", "05"},
                  {"Débito em Conta Corrente\t", "50"},
                  {"Depósito Judicial em Conta Corrente\t", "71"},
                  {"Depósito Judicial em Poupança\t", "72"},
                  {"DOC/TED\t", "03"},
                  {"Extrato de Conta Corrente\t", "40"},
                  {"Extrato de Conta Investimento\t", "73"},
                  {"Extrato para Gestão de Caixa\t", "70"},
                  {"Liquidação de Títulos do Próprio Banco", "30"},
                  {"OP à Disposição\t", "10"},
                  {"Pagamento com Autenticação\t", "20"},
                  {"Pagamento de Contas e Tributos com Código de Barras\t", "11"},
                  {"Pagamento de Títulos de Outros Bancos", "31"},
                  {"Pix QR-CODE", "47"},
                  {"Pix Transferência", "45"},
                  {"TED - Mesma Titularidade \t", "43"},
                  {"TED - Outra Titularidade \t", "41"},
                  {"TED para Transferência de Conta Investimento\t", "44"},
                  {"Tributo - DARF Normal\t", "16"},
                  {"Tributo - DARF Simples\t", "18"},
                  {"Tributo - DARJ\t", "21"},
                  {"Tributo - DPVAT\t", "27"},
                  {"Tributo - GARE-SP DR\t", "23"},
                  {"Tributo - GARE-SP ICMS\t", "22"},
                  {"Tributo - GARE-SP ITCMD\t", "24"},
                  {"Tributo - GPS (Guia da Previdência Social)\t", "17"},
                  {"Tributo - IPTU - Prefeituras\t", "19"},
                  {"Tributo - IPVA\t", "25"},
                  {"Tributo - Licenciamento\t", "26"}},
                 "pgFormaLancBradesco",
                 {{"TabCreditoCCBradesco", kCC, "01, 02, 03, 04, 05, 10, 41, 43"},
                  {"TabDupBradesco", kDup, "19, 30, 31"},
                  {"TabTributoBradesco", kTrib, "16, 17, 18, 22"},
                  {"TabIpvaBradeco", kIpva, "25, 27"},
                  {"TabCodBarBradesco", kBar, "11"},
                  {"TabPix", kPix, "45, 47"}},
                 "edtCodBarBradesco", "rgTipoLayoutBradesco", "Label230"});
    // The empty braces leave the modality list empty for this bank and the three that follow.
    // Their pages still list codes, so page lookups work as for the other banks.
    v.push_back({756, LeiauteBradesco::Qualquer, "TbSSicoob", "SICOOB", "Sicoob", "DBLkC_ModalidadeSicoob", {}, "PgCSicoob",
                 {{"TbSCreditoCCSicoob", kCC, "01, 03, 05, 41, 43"},
                  {"TbSDupBancariaSicoob", kDup, "30, 31"},
                  {"TbSContasTributosComCodigoBarrasSicoob", kBar, "11"},
                  {"TbSTributoSicoob", kTrib, "16, 17, 18"}},
                 "EdtCodBarraSicoob", "RdGTipoLayoutSicoob", "Label296"});
    v.push_back({637, LeiauteBradesco::Qualquer, "tabSofisa", "Sofisa", "Sofisa", "cmbSofisaModalidade", {},
                 "pgcSofisaTipoDocumentos",
                 {{"tabSofisaContaCorrente", kCC, "01, 03, 04, 05, 41, 43, 44, 50, 70"},
                  {"tabSofisaTT", kDup, "30, 31"},
                  {"tabSofisaContasTributosComCodigoBarras", kBar, "11"},
                  {"tabSofisaTributo", kTrib, "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27"},
                  {"tabSofisaPIX", kPix, "45, 47"}},
                 "edtSofisaCodBarraTT", "rgpSofisaTipoLayout", "lblSofisaCodBarras"});
    // PIX code "45" is on the credit page, not on one titled kPix. ResetCamposLista therefore
    // handles it inside its credit branch, with a test for this bank.
    v.push_back({41, LeiauteBradesco::Qualquer, "tabBanrisul", "Banrisul", "Banrisul", "cmbBanrisulModalidade", {},
                 "pgcBanrisulTipoDocumentos",
                 {{"tabBanrisulContaCorrente", kCC, "01, 03, 05, 10, 41, 43, 45"},
                  {"tabBanrisulTT", kDup, "20, 30, 31"},
                  {"tabBanrisulContasTributosComCodigoBarras", kBar, "11"},
                  {"tabBanrisulTributo", kTrib, "16, 17, 18"}},
                 "edtBanrisulCodBarraTT", "rgpBanrisulTipoLayout", "lblBanrisulCodBarras"});
    // The codes are letters and the titles are this bank's own. ResetCamposLista names both titles
    // next to kCC and kDup, so a change of wording here must be made there too.
    v.push_back({422, LeiauteBradesco::Qualquer, "tabSafra", "Safra", "Safra", "cmbSafraModalidade", {},
                 "pgcSafraTipoDocumentos",
                 {{"tabSafraContaCorrente", "DOC / TED / Crédito em Conta", "CC, DOC, TED, CHQ"},
                  {"tabSafraTitulo", "Liquidação de cobrança", "CAB, COB"}},
                 "edtSafraCodBarraTT", "rgpSafraTipoLayout", "lblSafraCodBarras"});
    return v;
}

} // namespace

const std::vector<BancoModalidade>& BancosModalidade() {
    // Built on the first call and constant afterwards, which keeps the pointers that
    // BancoDaModalidade returns valid until the program ends.
    static const std::vector<BancoModalidade> v = monta();
    return v;
}

const BancoModalidade* BancoDaModalidade(long long banco, const std::string& leiautePagfor) {
    for (const auto& b : BancosModalidade()) {
        if (b.banco != banco) continue;
        // For 237 with "CNAB 240" the Pagfor entry is skipped and the other returned; with "" or
        // any other text it is the reverse. Entries marked Qualquer ignore the text. An unknown
        // bank ends in nullptr, which callers must test for.
        if (b.leiaute == LeiauteBradesco::Cnab240 && leiautePagfor != "CNAB 240") continue;
        if (b.leiaute == LeiauteBradesco::Pagfor && leiautePagfor == "CNAB 240") continue;
        return &b;
    }
    return nullptr;
}

bool CodigoNaLista(const std::string& codigo, const char* lista) {
    // Refused outright, since an empty piece in the list, as in "01,,02", would otherwise equal an
    // empty code.
    if (codigo.empty()) return false;
    std::string_view l(lista);
    while (!l.empty()) {
        size_t v = l.find(',');
        // Blanks after the commas are trimmed and the whole piece must match: in "01, 05" the code
        // "05" is found while "5" is not. For the last piece v is npos and substr takes the rest.
        if (rtl::trim(l.substr(0, v)) == codigo) return true;
        // Without this exit v + 1 would wrap round to 0, nothing would be removed and the loop
        // would never end.
        if (v == std::string_view::npos) break;
        l.remove_prefix(v + 1);
    }
    return false;
}

std::optional<int> PaginaDoCodigo(const BancoModalidade& b, const std::string& codigo) {
    // The first page that lists the code wins, so a repeat on a later page would never be reached.
    // For bank 341, "47" gives 4, the fifth page.
    for (size_t i = 0; i < b.pagina.size(); ++i)
        if (CodigoNaLista(codigo, b.pagina[i].codigos)) return int(i);
    return std::nullopt;
}

// The bank exceptions come first because naPaginaBoleto, supplied by the caller, decides only what
// they leave open. Bank 33 with "11" is checked even when the flag is false, and bank 1 with "11"
// is not checked even when it is true.
bool CodigoBoletoVerificado(long long banco, const std::string& codigo, bool naPaginaBoleto) {
    // bills paid on the boleto page of Banco do Brasil and Real carry a bill's check digit, not a slip's
    if ((banco == 1 || banco == 356) && codigo == "11") return false;
    // Santander checks its slip entry for its bills with bar code too
    if (banco == 33 && codigo == "11") return true;
    // Banrisul's "20" and HSBC's own-bank "30" share the boleto page but their slips go unchecked
    if ((banco == 41 && codigo == "20") || (banco == 399 && codigo == "30")) return false;
    return naPaginaBoleto;
}

namespace {

// CODIGO_BARRA_BOLETO must stay first: the PIX branch of ResetCamposLista skips the first element
// to keep the bar code while it clears the rest.
const std::vector<std::string> kCodBarra{"CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
                                         "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO",
                                         "DATA_PAGAMENTO_BOLETO"};
const std::vector<std::string> kTributo{"ID_FGTS", "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL",
                                        "CODIGO_RECEITA_TRIBUTO", "NUMERO_REFERENCIA_TRIBUTO", "TIPO_CONTRIBUINTE",
                                        "ID_CONTRIBUINTE", "NOME_CONTRIBUINTE", "EXERCICIO", "VALOR_OUTRAS_ENTIDADES",
                                        "CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS",
                                        "ID_PARAMETRO_PAGAMENTO_INSS"};
// INDICATIVO_FORMA_PAGAMENTO has to stay in this list: for bank 422 ResetCamposLista finds it in
// the joined result and erases it, and an erase at the end iterator would be undefined.
const std::vector<std::string> kTransferencia{"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED",
                                              "INDICATIVO_FORMA_PAGAMENTO"};
// Both PIX cases of ResetCamposLista clear these account columns; bank 41 does so only when the
// key is not the bank details themselves.
const std::vector<std::string> kConta{"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                                      "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};

void junta(std::vector<std::string>& a, const std::vector<std::string>& b) { a.insert(a.end(), b.begin(), b.end()); }

} // namespace

// Works out what a switch from code anterior to codigo does to the record: columns to clear in
// limpa, presets in poe or poeSeVazio, and a few flags. The page title of the new code picks the
// branch. Nothing is applied here; that is left to the caller. The values in antes are set before
// the page is looked up, so an unknown code returns them too.
ResetModalidade ResetCamposLista(long long banco, const std::string& codigo, const std::string& anterior,
                                 bool chaveDadosBancarios) {
    ResetModalidade r;
    r.antes = {{"TIPO_PESSOA_FAVORECIDO", "F"}, {"TIPO_CONTRIBUINTE", "2"}};
    if (banco == 422) {
        r.antes.emplace_back("INDICATIVO_FORMA_PAGAMENTO", "01");
        r.antes.emplace_back("TIPO_DOCUMENTO", "OUT");
    }
    const BancoModalidade* b = BancoDaModalidade(banco, "");
    auto pagina = b ? PaginaDoCodigo(*b, codigo) : std::nullopt;
    // Covers an unknown bank and a code on no page; an empty code ends here as well, since
    // CodigoNaLista refuses it.
    if (!pagina) {
        r.guardaCodigo = false;
        return r;
    }
    // Kept as a std::string so that == compares the text. Titles without a branch below, such as
    // kBar and kIpva, come back with r.antes alone and no column to clear.
    std::string grupo = b->pagina[size_t(*pagina)].titulo;
    if (grupo == kCC || grupo == "DOC / TED / Crédito em Conta") {
        junta(r.limpa, kCodBarra);
        junta(r.limpa, kTributo);
        r.limpa.push_back("VALOR_DOCUMENTO");
        r.limpaEntrada = true;
        // Bank 422 leaves before the transfer presets. Skipping the last loop too changes nothing,
        // as poe is still empty at this point.
        if (banco == 422) {
            r.limpa.push_back("FINALIDADE_DOC");
            return r;
        }
        // Listed for clearing here and preset to "01" a few steps down; the loop at the end then
        // takes it out of limpa, so the preset is what remains.
        r.limpa.push_back("INDICATIVO_FORMA_PAGAMENTO");
        // Lists the earlier codes after which the kind of bar code is left alone. At bank 637,
        // moving from "30" to "01" sets limpaTipoCodBar, while moving from "44" does not; an empty
        // anterior does not set it either.
        const char* mantem = banco == 41 ? "01, 10, 03, 41, 43, 45" : banco == 637 ? "01, 03, 05, 41, 43, 44" : "01, 03, 05, 41, 43";
        if (!anterior.empty() && !CodigoNaLista(anterior, mantem)) r.limpaTipoCodBar = true;
        // A reference, so the three presets below land in one list or the other: poeSeVazio at
        // bank 41, poe elsewhere. The final loop looks at poe alone.
        auto& destino = banco == 41 ? r.poeSeVazio : r.poe;
        destino.emplace_back("FINALIDADE_TED", "5");
        destino.emplace_back("FINALIDADE_DOC", "20");
        destino.emplace_back("COMP_TIPO_SERVICO", "01");
        r.poe.emplace_back("INDICATIVO_FORMA_PAGAMENTO", "01");
        // A code from this list gets a clearing code: "03" gives "700" and "41" gives "018".
        // Others, such as "01", have the column cleared. Bank 41 adds "10" to the list and bank
        // 637 adds "44".
        const char* fixa = banco == 41 ? "03, 41, 43, 10" : banco == 637 ? "03, 41, 43, 44" : "03, 41, 43";
        if (CodigoNaLista(codigo, fixa)) r.poe.emplace_back("CODIGO_COMPENSACAO", codigo == "03" ? "700" : "018");
        else r.limpa.push_back("CODIGO_COMPENSACAO");
        // Code "45" is not in the list above, so CODIGO_COMPENSACAO has just been put in limpa.
        // The preset "009", which ValidaPixBanrisul accepts only with modality "45", cancels that
        // in the final loop.
        if (banco == 41 && codigo == "45") {
            r.poe.emplace_back("CODIGO_COMPENSACAO", "009");
            // When the bank details serve as the key, the account columns and the kind of key must
            // survive; otherwise account, kind and key are all cleared.
            if (!chaveDadosBancarios) {
                junta(r.limpa, kConta);
                r.limpa.push_back("TIPO_CHAVE");
                r.limpa.push_back("CHAVE_PIX");
            }
            r.limpa.push_back("PIX_QRCODE");
            r.chaveDoFornecedor = true;
        }
    } else if (grupo == kDup || grupo == "Liquidação de cobrança") {
        // VALOR_DOCUMENTO is in none of these lists and is not added, unlike in the credit and tax
        // branches, so a slip's amount is not cleared.
        junta(r.limpa, kTransferencia);
        junta(r.limpa, kTributo);
        junta(r.limpa, kCodBarra);
        if (banco == 422) {
            // r.antes has given this column "01" for the bank; left in limpa it would be cleared
            // as well.
            r.limpa.erase(std::find(r.limpa.begin(), r.limpa.end(), "INDICATIVO_FORMA_PAGAMENTO"));
            r.limpa.push_back("FINALIDADE_DOC");
            r.limpaTipoCodBar = true;
        } else {
            r.poe.emplace_back("FINALIDADE_DOC", "3");
        }
    } else if (grupo == kTrib) {
        // The tax columns are not joined here, so data already typed survives a move between two
        // tax codes, except for the four that only "16" keeps.
        junta(r.limpa, kTransferencia);
        junta(r.limpa, kCodBarra);
        r.limpa.push_back("VALOR_DOCUMENTO");
        r.limpaTipoCodBar = r.limpaEntrada = true;
        if (codigo != "16")
            for (const char* c : {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS",
                                  "ID_PARAMETRO_PAGAMENTO_INSS"})
                r.limpa.push_back(c);
        r.poe.emplace_back("FINALIDADE_DOC", "3");
    } else if (grupo == kPix) {
        junta(r.limpa, kConta);
        for (const char* c : {"TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE"}) r.limpa.push_back(c);
        // the typeable-line blocks and the slip's dates; the bar code itself stays
        r.limpa.insert(r.limpa.end(), kCodBarra.begin() + 1, kCodBarra.end());
        // The flag is false here as for a code without a page, although limpa is filled; it must
        // not be taken to mean that there is nothing to clear.
        r.guardaCodigo = false;
    }
    // the presets win over the clearing of the same column
    for (const auto& [c, v] : r.poe) r.limpa.erase(std::remove(r.limpa.begin(), r.limpa.end(), c), r.limpa.end());
    return r;
}

// The number beside each label is the length of its date pattern, 8 for DDMMAAAA and 6 for MMAAAA,
// or 0 where the field also takes an instalment number. Codes that no case answers fall out of the
// switch to the empty default.
RotuloExercicio ExercicioDaModalidade(long long banco, const std::string& codigo) {
    const std::string dia = "Exercício (DDMMAAAA)", mes = "Exercício (MMAAAA)";
    switch (banco) {
    case 1:
        if (codigo == "16") return {dia, 8};
        if (codigo == "21") return {"Exercício (MMAAAA) / N° Parcela", 0};
        if (CodigoNaLista(codigo, "17, 18, 22, 23, 24")) return {mes, 6};
        break;
    case 33:
    case 356:
        // these tabs quote the pattern
        if (CodigoNaLista(codigo, "16, 18")) return {"Exercício (\"DDMMAAAA\")", 8};
        if (CodigoNaLista(codigo, "17, 22, 23, 24")) return {"Exercício (\"MMAAAA\")", 6};
        break;
    case 237:
    case 341:
        if (CodigoNaLista(codigo, "16, 18")) return {dia, 8};
        if (CodigoNaLista(codigo, "17, 22")) return {mes, 6};
        break;
    case 409:
        // This bank writes the year first and numbers its taxes "05" to "07", so it shares neither
        // patterns nor codes with the other cases.
        if (CodigoNaLista(codigo, "05, 06")) return {"Exercício (AAAAMMDD)", 8};
        if (codigo == "07") return {"Exercício (AAAAMM)", 6};
        break;
    case 41:
    case 637:
    case 756:
        if (CodigoNaLista(codigo, "16, 18")) return {dia, 8};
        return {mes, 6};
    }
    return {};
}

// Gathers what choosing a code does to the record: first the rules common to several banks, then
// the one branch of the bank. Presets tied to nova are made on a new record only, so an existing
// one keeps what it holds. Banks without a rule, such as 1 and 41, come back with nothing to do.
EfeitosForma EfeitosFormaLancamento(long long banco, const std::string& codigo, bool nova, bool fgts,
                                    LeiauteBradesco leiaute) {
    EfeitosForma e;
    // steps run in order: a later preset or clearing of a column replaces the earlier one
    auto poe = [&](const char* c, const char* v) {
        // A column may have been listed for clearing more than once; all its entries go, so that
        // it ends up preset and not cleared.
        e.limpa.erase(std::remove(e.limpa.begin(), e.limpa.end(), c), e.limpa.end());
        for (auto& [k, x] : e.poe)
            if (k == c) return void(x = v);
        e.poe.emplace_back(c, v);
    };
    auto limpa = [&](std::initializer_list<const char*> cs) {
        for (const char* c : cs) {
            // The mirror of poe: an earlier preset is withdrawn, so a column is never in both
            // lists.
            std::erase_if(e.poe, [c](const auto& p) { return p.first == c; });
            e.limpa.push_back(c);
        }
    };
    const std::initializer_list<const char*> gps{"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"};
    const std::initializer_list<const char*> conta{"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                                   "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};
    const std::initializer_list<const char*> contribuinte{"TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE"};
    // Tested first, since bank 237 would otherwise run into the presets and the branch below,
    // which are for its other layout.
    if (banco == 237 && leiaute == LeiauteBradesco::Pagfor) {
        // PAGFOR takes none of CNAB 240's defaults; a credit in account carries no instruction
        if (codigo == "01") limpa({"INSTRUCAO"});
        return e;
    }
    if (banco == 356 || banco == 409 || banco == 745 || banco == 33) limpa(gps);
    if (banco == 745) limpa({"FINALIDADE_DOC", "CODIGO_COMPENSACAO"});
    // Starting values that the bank's branch may still replace. For bank 356 with code "30",
    // FINALIDADE_DOC is "20" here and ends as "98".
    if (nova) {
        if (banco == 356 || banco == 409 || banco == 745 || banco == 341 || banco == 237) poe("TIPO_PESSOA_FAVORECIDO", "F");
        if (banco == 356 || banco == 341 || banco == 237) poe("TIPO_CONTRIBUINTE", "2");
        if (banco == 356 || banco == 341 || banco == 33) poe("FINALIDADE_DOC", "20");
        if (banco == 237) poe("FINALIDADE_DOC", "01");
        if (banco == 409) poe("CODIGO_COMPENSACAO", "5");
    }
    if (banco == 356) {
        // Code "10" falls under this rule and the next: the supplier's bank becomes 356 and the
        // account is cleared.
        if (CodigoNaLista(codigo, "01, 10")) poe("CODIGO_BANCO_FORNECEDOR", "356");
        if (CodigoNaLista(codigo, "02, 10")) limpa({"CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
        if (CodigoNaLista(codigo, "01, 02, 03, 10, 31, 41, 43")) limpa(contribuinte);
        if (codigo == "11" && nova) poe("FINALIDADE_DOC", fgts ? "22" : "98");
        if (CodigoNaLista(codigo, "16, 17, 18, 22, 23, 24, 25") && nova) poe("FINALIDADE_DOC", "22");
        // On a new record with "18", FINALIDADE_DOC has gone from "20" to "22" by now.
        // TIPO_PESSOA_FAVORECIDO still holds its preset "F", but the clearing for taxes at the end
        // of this branch withdraws it.
        if (codigo == "18" && nova) {
            poe("CODIGO_RECEITA_TRIBUTO", "6106");
            poe("VALOR_RECEITA_BRUTA_ACUMULADA", "0");
        }
        if (CodigoNaLista(codigo, "26, 27")) poe("FINALIDADE_DOC", "22");
        if (codigo == "27") poe("NUMERO_PARCELA_NOTIFICACAO", "5");
        if (CodigoNaLista(codigo, "30, 31")) poe("FINALIDADE_DOC", "98");
        // the taxes have no favoured party
        if (CodigoNaLista(codigo, "16, 17, 18, 20, 22, 23, 24, 25, 26, 27")) limpa({"RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO"});
    } else if (banco == 409) {
        if (CodigoNaLista(codigo, "01, 02, 03, 04, 30, 31")) limpa(contribuinte);
        if (CodigoNaLista(codigo, "01, 02") && nova) poe("FINALIDADE_DOC", "2");
        if (codigo == "02" && nova) poe("CODIGO_COMPENSACAO", "5");
        if (CodigoNaLista(codigo, "02, 03, 04")) poe("CODIGO_BANCO_FORNECEDOR", "409");
        if (codigo == "03") limpa({"FINALIDADE_DOC"});
        if (codigo == "04" && nova) poe("FINALIDADE_DOC", "7");
        if (codigo == "31") poe("FINALIDADE_DOC", "9");
        // Applies to existing records too, so choosing a tax again resets both columns; the
        // revenue code for "05" is preset on a new record only.
        if (CodigoNaLista(codigo, "05, 06, 07")) {
            poe("TIPO_CONTRIBUINTE", "1");
            poe("FINALIDADE_DOC", "6");
        }
        if (codigo == "05" && nova) poe("CODIGO_RECEITA_TRIBUTO", "6106");
    } else if (banco == 745) {
        if (codigo != "073") limpa({"CODIGO_FILIAL"});
    } else if (banco == 399) {
        if (CodigoNaLista(codigo, "01, 02, 03, 05, 07")) limpa(gps);
        // Code "01" proposes account type "1" on a new record only, while "05" and the slip codes
        // set theirs every time.
        if (codigo == "01" && nova) poe("TIPO_CONTA", "1");
        if (codigo == "05") poe("TIPO_CONTA", "2");
        if (codigo == "34") poe("FINALIDADE_DOC", "95");
        if (CodigoNaLista(codigo, "30, 31")) {
            poe("TIPO_CONTA", "1");
            poe("FINALIDADE_DOC", "1");
        }
    } else if (banco == 341 || banco == 237 || banco == 33) {
        // At 341 and 33 both "02" and "10" clear the supplier's account; at 237 only "02" does.
        if ((banco != 237 && codigo == "10") || codigo == "02") limpa(conta);
        if (codigo != "16" && banco != 33) limpa(gps);
        if (banco == 33 && codigo == "10") limpa(conta);
    }
    return e;
}

namespace {

// Literal of a fixed list: the text in single quotes, quotes doubled.
std::string aspas(const std::string& s) {
    // Quotes inside are written twice, so D'OESTE becomes 'D''OESTE' and the literal does not end
    // early.
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("''") : std::string(1, c);
    return r + "'";
}

struct CodigoGps {
    int codigo;
    const char* tipo;
    const char* descricao;
};

// Document types: DEBCAD, reference, CNPJ, CEI, NIT/PIS/PASEP, NB, title number.
const char* descricaoTipo(const std::string& t) {
    if (t == "1") return "Recolhimento identificado pelo DEBCAD";
    if (t == "2") return "Recolhimento identificado pela Referência";
    if (t == "3") return "Recolhimento identificado pelo CNPJ";
    if (t == "6") return "Recolhimento identificado pelo CEI";
    if (t == "7") return "Recolhimento identificado pelo NIT/PIS/PASEP";
    if (t == "8") return "Recolhimento identificado pelo NB";
    return "Recolhimento identificado pelo Nº do Título de Cobrança";
}

} // namespace

// Makes a query with no stored table behind it: each code becomes a SELECT from DUAL, the rows are
// joined with UNION ALL, and an outer SELECT sorts the whole by document type.
std::vector<std::string> SqlTipoDocUnb() {
    struct Grupo {
        const char* tipo;
        std::vector<int> codigos;
    };
    // A row's type is that of its group, so moving a code to another group changes both its type
    // and its default description. Type "9" has no test of its own in descricaoTipo and takes its
    // last answer.
    static const Grupo grupos[] = {
        {"1", {1201, 3204, 4006, 6440}},
        {"2", {6009, 6106, 6203, 6300, 8001, 8109, 8133, 8141, 8150, 8168, 8176, 8206, 8257}},
        {"3", {2003, 2011, 2020, 2100, 2119, 2305, 2402, 2437, 2445, 2500, 2607, 2615, 2631, 2640, 2909,
               2917, 3000, 4103, 4316, 5037, 5045, 5053, 5061, 5088, 5096, 5100, 5118, 5126, 5134, 6408}},
        {"6", {2208, 2216, 2321, 2429, 2682, 2704, 2712, 2801, 2810, 3107, 6432}},
        {"7", {1007, 1104, 1120, 1147, 1406, 1457, 1503, 1554, 1600, 1651, 1708, 6467}},
        {"8", {6459, 9008, 9016}},
        {"9", {4200, 4308}},
    };
    // Descriptions of single codes that replace the one of their type. Code 2003 reads "Empresas
    // Optantes pelo Simples CNPJ", while 2011, not listed here, keeps the general text of type
    // "3".
    static const std::pair<int, const char*> conhecidas[] = {
        {1007, "Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP"},
        {2003, "Empresas Optantes pelo Simples CNPJ"},
        {2100, "Empresas em Geral CNPJ"},
        {2208, "Empresas em Geral CEI"},
        {4006, "Pagamento de Débito DEBCAD (Preenchimento exclusivo pelo INSS)"},
        {6009, "Pagamento de Dívida Ativa Débito - Referência (Preenchimento exclusivo pelo INSS)"},
        {9008, "Devolução de Benefício NB (Preenchimento exclusivo pelo INSS)"},
    };
    std::vector<std::string> sql{"/*PRG #6018 */ SELECT * FROM ("};
    bool primeiro = true;
    for (const Grupo& g : grupos)
        for (int c : g.codigos) {
            std::string d = descricaoTipo(g.tipo);
            for (auto [k, t] : conhecidas)
                if (k == c) d = t;
            // The code goes in unquoted, as a number, and the other two columns as text. The first
            // row has no UNION ALL before it, since it follows the opening parenthesis.
            sql.push_back(std::string(primeiro ? "" : " UNION ALL ") + "SELECT " + std::to_string(c) + " \"Código\", " +
                          aspas(d) + " \"Descrição\", " + aspas(g.tipo) + " \"Tipo documento\" FROM DUAL");
            primeiro = false;
        }
    // Closes the parenthesis opened in the first element; the quoted name must match the alias in
    // the rows, case included.
    sql.push_back(") ORDER BY \"Tipo documento\"");
    return sql;
}

std::vector<std::string> SqlFilialCitiBank() {
    // The codes are text and go through aspas, so "001" keeps its leading zeros.
    static const std::pair<const char*, const char*> filiais[] = {
        {"001", "SÃO PAULO"}, {"003", "RIO DE JANEIRO"}, {"004", "CAMPINAS"},       {"006", "RECIFE"},
        {"007", "SALVADOR"},  {"008", "BRASILIA"},       {"009", "BELO HORIZONTE"}, {"010", "CURITUBA"},
        {"011", "PORTO ALEGRE"}, {"016", "RIBEIRÃO PRETO"}, {"021", "CAMPO GRANDE"}};
    std::vector<std::string> sql{"/*PRG #6018 */"};
    bool primeiro = true;
    for (auto [c, f] : filiais) {
        sql.push_back(std::string(primeiro ? "" : " UNION ALL ") + "SELECT " + aspas(c) + " \"Código\", " + aspas(f) +
                      " \"Filial\" FROM DUAL");
        primeiro = false;
    }
    return sql;
}

} // namespace pagar

namespace pagar {

namespace {

// One row of the panel table: a bank, the codes it holds for in the form CodigoNaLista reads, the
// panels as a bit mask, and a number that PaineisDoTributo hands on unchanged.
struct LinhaTributo {
    long long banco;
    const char* codigos;
    unsigned paineis;
    int referencia;
};
// Short names that keep each table row on one line. D | O asks for the panels PnData and
// PnOutrasEntidades; this works only while each constant is a bit of its own.
constexpr unsigned D = PnData, P = PnParcela, R = PnReceita, O = PnOutrasEntidades, I = PnIe, V = PnDividaAtiva,
                   S = PnServico, H = PnHonorario, C = PnCodigoPagamento, F = PnReferencia;
// Itaú and Bradesco CNAB 240 share one table (bank 0).
constexpr LinhaTributo kTributos[] = {
    {1, "01, 02, 03, 04, 05, 10, 30, 31", 0, -1},
    {1, "11", 0, -1},
    {1, "16, 17", D | O, -1},
    {1, "18", D | R | O, -1},
    {1, "21", D | I, -1},
    {1, "22, 23, 24", D | P | O | I | V, -1},
    {33, "16", D | O | S, 1},
    {33, "17", D | O | S, 0},
    {33, "18", D | R | O | S, -1},
    {33, "22, 23, 24", D | P | I | V | S, -1},
    {356, "01, 02, 03, 10", 0, -1},
    {356, "11", 0, -1},
    {356, "16", D | O | S, 1},
    {356, "17", D | O | S, 0},
    {356, "18", D | R | O | S, -1},
    {356, "19", S, -1},
    {356, "22, 23, 24", D | P | I | V | S, -1},
    {409, "05", D | R | O | S, 0},
    {409, "06", D | O | S, 1},
    {409, "07", D | O | S | PnTipoDocumento, 1},
    {0, "16", D | S | O | C | F, -1},
    {0, "17", D | S | O, -1},
    {0, "18", D | S | R | O, -1},
    {0, "22", D | S | P | I | V | H, -1},
};

} // namespace

std::optional<PaineisTributo> PaineisDoTributo(long long banco, const std::string& codigo, bool fgts) {
    long long tabela = banco == 341 || banco == 237 ? 0 : banco;
    for (const LinhaTributo& l : kTributos) {
        // Bank and code must both fit, and the first such row is used. Without one the result is
        // nullopt, as for bank 33 with "11".
        if (l.banco != tabela || !CodigoNaLista(codigo, l.codigos)) continue;
        // For bank 1 with "16" the row gives D | O and the next step adds C | F, four panels in
        // all. For 341 the row itself says D | S | O | C | F, and bank 409 takes its row as it
        // stands.
        PaineisTributo p{l.paineis, l.referencia};
        // the payment code and the reference are panels of their own on Itaú and Bradesco only
        if (tabela != 0 && banco != 409) p.visiveis |= C | F;
        // Rows for "11" exist for banks 1 and 356 only, so the FGTS panel can appear at no other
        // bank.
        if (codigo == "11" && fgts) p.visiveis |= PnFgts;
        return p;
    }
    return std::nullopt;
}

// nullopt covers the Pagfor entry, a bank outside the list, a code on no page and a PIX page. It
// differs from a result with both flags false, which is an answer, as for a tax at bank 33.
std::optional<VisaoFavorecido> FavorecidoDoCodigo(const BancoModalidade& b, const std::string& codigo) {
    static constexpr long long kBancos[] = {1, 33, 341, 237, 356, 409, 745};
    if (b.leiaute == LeiauteBradesco::Pagfor || std::find(std::begin(kBancos), std::end(kBancos), b.banco) == std::end(kBancos))
        return std::nullopt;
    auto i = PaginaDoCodigo(b, codigo);
    if (!i) return std::nullopt;
    std::string titulo = b.pagina[size_t(*i)].titulo;
    if (titulo == kPix) return std::nullopt;
    if (titulo == kTrib || titulo == kIpva) {
        bool fav = b.banco == 341 || b.banco == 237 || b.banco == 409;
        return VisaoFavorecido{fav, false};
    }
    // The page title is kDup at both banks, so without this test "11" would get both flags, like a
    // bank slip.
    if (codigo == "11" && (b.banco == 1 || b.banco == 356)) return VisaoFavorecido{true, false};
    return VisaoFavorecido{true, true};
}

// Returns references to lists that live as long as the program. A bank without a list gets an
// empty one, so callers can loop over the result without a test.
const std::vector<Finalidade>& FinalidadesDoTributo(long long banco) {
    static const std::vector<Finalidade> kNenhuma;
    static const std::vector<Finalidade> kConsulta{{"Consulta de Tributos a pagar", "14"},
                                                   {"Pagamento de Contas, Tributos e Impostos", "22"},
                                                   {"Pagamento Benefícios", "90"},
                                                   {"Pagamentos Diversos", "98"}};
    static const std::vector<Finalidade> kItauBradesco{
        {"Pagamento de Tributos", "22"}, {"Pagamento Benefícios", "90"}, {"Pagamentos Diversos", "98"}};
    switch (banco) {
    case 1: case 356: case 409: case 33: return kConsulta;
    case 341: case 237: return kItauBradesco;
    default: return kNenhuma;
    }
}

std::vector<Finalidade> TiposContribuinte(long long banco, bool ipva) {
    // CNPJ 1 and CPF 2: Banco do Brasil, Real, Bradesco CNAB 240 and the IPVA pages of Itaú and Santander
    bool cnpjUm = banco == 1 || banco == 356 || banco == 237 || (ipva && (banco == 341 || banco == 33));
    // CNPJ and CPF swap codes between banks, so a stored value can be read only with its bank: "2"
    // is CPF at bank 1 but CNPJ at bank 33 outside the IPVA pages. The codes from "3" on do not
    // vary.
    return {{"CNPJ", cnpjUm ? "1" : "2"}, {"CPF", cnpjUm ? "2" : "1"}, {"NIT / PIS / PASEP", "3"}, {"CEI", "4"},
            {"NB", "6"},                  {"Nº do Título", "7"},         {"DEBCAD", "8"},            {"REFERÊNCIA", "9"}};
}

const std::vector<Finalidade>& DocumentosSafra() {
    // Contains "OUT", the value ResetCamposLista presets in TIPO_DOCUMENTO for bank 422; the two
    // must stay in step.
    static const std::vector<Finalidade> k{{"Duplicata", "DUP"}, {"Nota Fiscal", "NF"}, {"Recibo", "REC"},
                                           {"NFF", "NFF"},       {"Bloqueto", "BLQ"},   {"Outros", "OUT"},
                                           {"Nota Promissória", "NP"}};
    return k;
}

const std::vector<Finalidade>& OcorrenciasSafra() {
    static const std::vector<Finalidade> k{{"Inclusão", "01"},    {"Alteração", "02"}, {"Exclusão", "03"},
                                           {"Autorização", "04"}, {"Bloqueio", "05"},  {"Desbloqueio", "06"}};
    return k;
}

// boleto asks for the list of the bank-slip page. Banks 399 and 409 have none and get the empty
// list, while bank 33 gets the same list either way.
const std::vector<Finalidade>& FinalidadesDaPagina(long long banco, bool boleto) {
    static const std::vector<Finalidade> kNenhuma;
    static const std::vector<Finalidade> kBB{{"Pagamento Fornecedor", "20"},
                                             {"Pagamento Salários", "30"},
                                             {"Pagamento Sinistros Segurados", "50"},
                                             {"Pagamento Despesas Viajante em Trânsito", "60"},
                                             {"Pagamento Autorizado", "70"},
                                             {"Pagamento Credenciados", "75"},
                                             {"Pagto Representantes/Vendedores Autorizados", "80"},
                                             {"Pagamento Benefícios", "90"},
                                             {"Pagamento Diversos", "98"},
                                             {"Pagamento de Contas, Tributos e Impostos", "22"}};
    static const std::vector<Finalidade> kBoletoBBReal{{"Consulta de Tributos a pagar", "14"},
                                                       {"Pagamento de Contas, Tributos e Impostos", "22"},
                                                       {"Pagamento Benefícios", "90"},
                                                       {"Pagamentos Diversos", "98"}};
    // Banks 356 and 33 share one list except for "30", which only the first has. It is added
    // midway, so the order of the others is the same in both.
    auto realSantander = [](bool real) {
        std::vector<Finalidade> v{{"Bloqueto Eletrônico", "03"},
                                  {"Pagamento Dividendos", "10"},
                                  {"Consulta de Tributos a pagar", "14"},
                                  {"Pagamento Fornecedor", "20"},
                                  {"Pagamento de Contas, Tributos e Impostos", "22"},
                                  {"Alegação do Sacado", "29"}};
        if (real) v.push_back({"Pagamento Salários", "30"});
        for (Finalidade f : {Finalidade{"Pagamento Sinistros Segurados", "50"},
                             Finalidade{"Pagamento Despesas Viajante em Trânsito", "60"},
                             Finalidade{"Pagamento Autorizado", "70"}, Finalidade{"Pagamento Credenciados", "75"},
                             Finalidade{"Pagamento Representantes/Vendedores Autorizados", "80"},
                             Finalidade{"Pagamento Benefícios", "90"}, Finalidade{"Pagamentos Diversos", "98"}})
            v.push_back(f);
        return v;
    };
    static const std::vector<Finalidade> kReal = realSantander(true), kSantander = realSantander(false);
    static const std::vector<Finalidade> kHsbc{{"Pagamento de Dividendos", "10"},
                                               {"Pagamento de Fornecedores", "20"},
                                               {"Paramento de Tributos de Impostos", "22"},
                                               {"Pagamento de Empréstimos", "34"},
                                               {"Pagamento de Comissões", "36"},
                                               {"Pagamento de Lojistas ", "40"},
                                               {"Pagamento Despesas Viajante em Trânsito", "60"},
                                               {"Pag. Adiantamento/Acerto despesa de Viagens", "61"},
                                               {"Reembolso de Despesas", "62"},
                                               {"Reembolso Autorizado", "70"},
                                               {"Pagamento de Benefícios (Complementação Aposentaria/Pensão)", "90"},
                                               {"Pagamento Assistência Médica/Odontológica", "91"},
                                               {"Pagamento PIS/PASEP", "92"},
                                               {"Pagamento da Guia da Previdência Social", "95"},
                                               {"Pagamento Salário", "30"},
                                               {"Pagamento Adiantamento Salário", "31"},
                                               {"Pagamento Décimo Terceiro", "32"},
                                               {"Pagamento de Férias", "33"},
                                               {"Pagamento Aposentadoria/Outras", "39"}};
    static const std::vector<Finalidade> kUnibanco{{"Pagamento Salários", "1"},     {"Pagamento de Fornecedores", "2"},
                                                   {"Pagamento de Terceiros", "3"}, {"Seviços", "4"},
                                                   {"Ordem de Pagamento", "7"},     {"Cheque Administrativo", "8"}};
    // The order counts: the fourth entry, "Tributos", lines up with the fourth row of kCredito in
    // FinalidadeHabilitada, the one with the tax codes. A new entry in the middle would shift the
    // rest against those rows.
    static const std::vector<Finalidade> kItau{{"Dividendos", "10"},
                                               {"Debêntures ", "15"},
                                               {"Fornecedores", "20"},
                                               {"Tributos", "22"},
                                               {"Salários", "30"},
                                               {"Fundos De Investimentos", "40"},
                                               {"Sinistros De Seguros", "50"},
                                               {"Despesas Viajante Em Trânsito", "60"},
                                               {"Representantes Autorizados", "80"},
                                               {"Benefícios", "90"},
                                               {"Diversos", "98"}};
    static const std::vector<Finalidade> kBoletoItauBradesco{
        {"Pagamento Fornecedores", "20"}, {"Pagamentos Diversos", "98"}, {"Tributos", "22"}};
    static const std::vector<Finalidade> kBradesco{{" Crédito em Conta", "01"},
                                                   {"Pagamento de Aluguel/Condomínio", "02"},
                                                   {"Pagamento de Duplicata/Títulos", "03"},
                                                   {"Pagamento de Dividendos", "04"},
                                                   {"Pagamento de Mensalidade Escolar", "05"},
                                                   {"Pagamento de Salários", "06"},
                                                   {"Pagamento a Fornecedores", "07"},
                                                   {"Operações de Câmbios/Fundos/Bolsa de Valores", "08"},
                                                   {"Repasse de Arrecadação/Pagamento de Tributos", "09"},
                                                   {"Transferência Internacional em Real", "10"},
                                                   {"DOC para Poupança", "11"},
                                                   {"DOC para Depósito Judicial", "12"},
                                                   {"Outros", "13"},
                                                   {"Pagamento de bolsa auxílio", "16"},
                                                   {"Remuneração à cooperado", "17"},
                                                   {"Pagamento de honorários", "18"},
                                                   {"Pagamento de prebenda (Remuneração a padres e sacerdotes)", "19"}};
    switch (banco) {
    case 1: return boleto ? kBoletoBBReal : kBB;
    case 356: return boleto ? kBoletoBBReal : kReal;
    case 33: return kSantander;
    case 399: return boleto ? kNenhuma : kHsbc;
    case 409: return boleto ? kNenhuma : kUnibanco;
    case 341: return boleto ? kBoletoItauBradesco : kItau;
    case 237: return boleto ? kBoletoItauBradesco : kBradesco;
    default: return kNenhuma;
    }
}

// Tells whether the entry at index item, counted from 0, is open for the chosen code. Entries
// without a row are open for every code.
bool FinalidadeHabilitada(long long banco, bool boleto, int item, const std::string& codigo) {
    // one row per item: Itaú's codes, Bradesco CNAB 240's; the ninth takes the later rule
    static constexpr const char* kCredito[][2] = {
        {"01, 02, 03, 05, 10, 41", "01, 02, 03, 05, 10, 41"},
        {"01, 02, 03, 10, 41", "01, 02, 03, 10, 41"},
        {"01, 02, 03, 05, 06, 07, 10, 13, 30, 31, 41, 43", "01, 02, 03, 05, 10, 30, 31, 41, 43"},
        {"16, 17, 18, 19, 21, 22, 25, 27, 28, 29", "16, 17, 18, 19, 21, 22, 25, 27"},
        {"01, 02, 03, 10, 41, 60", "01, 02, 03, 04, 10, 41"},
        {"01, 02, 03, 05, 10, 41", "01, 02, 03, 05, 10, 41"},
        {"01, 02, 03, 10, 41", "01, 02, 03, 10, 41"},
        {"01, 02, 03, 10, 41", "01, 02, 03, 10, 41"},
        {"01, 02, 03, 05, 06, 07, 10, 13, 30, 31, 41, 43", "01, 02, 03, 05, 06, 10, 30, 31, 41, 43"},
    };
    // For bank 341, item 2 is open with "19" or "28" and closed with "30".
    static constexpr const char* kBoleto[][2] = {
        {"13, 30, 31", "30, 31"}, {"13, 30, 31", "13, 30, 31"}, {"19, 28", "19, 28"}};
    int coluna = banco == 341 ? 0 : 1;
    // The range tests stand before the lookup: || stops at the first true, so the array is never
    // read out of bounds.
    if (boleto) return item < 0 || item >= 3 || CodigoNaLista(codigo, kBoleto[item][coluna]);
    if (item < 0 || item >= int(std::size(kCredito))) return true;
    return CodigoNaLista(codigo, kCredito[item][coluna]);
}

// The six codes are those of bank 399's first page in the table above; its slip codes "30" and
// "31" have no row and give nullopt. Code "34" sets the last flag alone, and no other code sets
// it.
std::optional<CreditoHsbc> CreditoHsbcDoCodigo(const std::string& codigo) {
    static constexpr std::pair<const char*, CreditoHsbc> kHsbc[] = {
        {"01", {"Crédito em Conta Corrente", true, true, true, false}},
        {"02", {"Crédito Administrativo", true, false, true, false}},
        {"03", {"DOC - Documento de Ordem de Crédito", true, true, true, false}},
        {"05", {"Crédito em Conta Poupança", false, true, true, false}},
        {"07", {"Emissão de Cheque Salário", false, false, true, false}},
        {"34", {"Arrecadação de Tributos Federeais", false, false, false, true}},
    };
    for (const auto& [c, h] : kHsbc)
        if (codigo == c) return h;
    return std::nullopt;
}

} // namespace pagar
