#pragma once
// Tax routines of a purchase-invoice item: the situation codes, CFOP and PIS/COFINS credit
// codes checked against the fiscal registers, the state of the item's tax edits that goes
// with the code, relieved ICMS and the ICMS rate differential between states (DIFAL).
// Edits are data-aware controls of the item record (their bound field is read and written);
// a release box may be absent (nullptr). A "strict" call is the item check before saving.
#include <string>

#include "platform/rtl/DateTime.h"

namespace ui {
class CheckBox;
class Control;
class DbLabel;
}

namespace purchases {

/// @name State of the value edits
// The value edit is writable (released look) while the box is checked; nothing without a box.
bool HabilitaDesabilitaCampoLiberado(ui::Control* valor, ui::CheckBox* liberado);
// The box is offered only when base and rate are above 0; the value edit as above.
bool HabilitaDesabilitaLiberacaoValor(ui::Control* base, ui::Control* aliquota, ui::Control* valor,
                                      ui::CheckBox* liberado);

/// @name Situation codes (a refusal shows its message and gives false)
bool ValidaSituacaoTributariaICMS(const std::string& codigo, bool estrito, ui::Control* aliquota,
                                  double notaTransferenciaIcms, ui::Control* valor, ui::CheckBox* liberado,
                                  const std::string& categoria, double regimeEspecial);
bool ValidaSituacaoTributariaIPI(const std::string& codigo, bool estrito, ui::Control* aliquota, ui::Control* valor,
                                 ui::CheckBox* liberado);
bool ValidaSituacaoTributariaPisCofins(const std::string& codigo, bool estrito, ui::Control* aliquotaPis,
                                       ui::Control* valorPis, ui::Control* aliquotaCofins, ui::Control* valorCofins,
                                       ui::CheckBox* liberadoPis, ui::CheckBox* liberadoCofins);
bool ValidaCFOPEntrada(double cfop);
// The label's field gets the credit's description (empty when refused).
bool ValidaTipoCreditoPisCofins(ui::DbLabel* descricao, double cfop, double codigoCredito);
bool ValidaBaseCreditoPisCofins(ui::DbLabel* descricao, double cfop, double codigoCredito);
bool ValidaPisCofinsPessoaFisica(const std::string& codigo, double codigoFornecedor);

/// @name Calculations
struct IcmsDesonerado {
    double valorIcms = 0, valorDesonerado = 0;
};
// Both rounded to cents, ties to even.
IcmsDesonerado CalculaIcmsDesonerado(double base, double aliquota, double aliquotaDesoneracao);
struct ItemDifal {
    std::string codigoSituacao, ufOrigem, ufDestino;
    double codigoFornecedor = 0, codigoMaterial = 0, categoria = 0, naturezaEstabelecimento = 0,
           enquadramento = 0, classificacaoFiscal = 0, cfop = 0;
    rtl::DateTime dataEntrada{};
};
// "U" when no rule, fiscal-class exception or supplier gives a form.
std::string RetornaFormaCalculoDifal(const ItemDifal& item);
double CalculaDiferencialAliquota(double aliquotaIcms, double aliquotaOrigem);
double CalculaBaseDifal(const std::string& forma, double valorMercadoria, double diferencial, double aliquotaOrigem,
                        double aliquotaInterna, double liberaBase, double baseInformada);
double CalculaValorDifal(const std::string& forma, double valorMercadoria, double diferencial, double aliquotaOrigem,
                         double aliquotaInterna, double base);
struct Difal {
    double valor = 0, base = 0;
};
Difal CalculaDifal(const std::string& forma, double valorMercadoria, double diferencial, double aliquotaOrigem,
                   double aliquotaInterna, double liberaBase, double baseInformada);

} // namespace purchases
