/*
 * Checks the tax codes of a purchase-invoice item against register tables in the database, sets
 * the item's rate and value edits to match, and works out relieved ICMS and the DIFAL. A
 * situation-code check looks its code up, refuses through recusa, and otherwise opens or closes
 * the edits with aberta, fechada and caixaLiberacao. Closing an edit writes 0 into the bound
 * record, so these checks change data as well as looks. The DIFAL part picks a calculation form,
 * finds the rate difference, and has a database package turn them into a base and then a value.
 * Nothing is kept here between calls; what lasts is in the controls and their datasets.
 */
#include "purchases/TributosEntrada.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Driver.h"

namespace purchases {

namespace {

using data::Value;
using U_KALDO::detail::abre;

constexpr ui::Color kAmareloClaro = ui::rgb(255, 255, 174);

// Gives nullptr for a missing control as well as for one that is not data-aware, since
// dynamic_cast of a null pointer is null. The helpers below rely on this and need no null test of
// their own.
data::Field* campo(ui::Control* c) {
    auto* d = dynamic_cast<ui::DataAware*>(c);
    return d ? d->field() : nullptr;
}

// A missing control, an unbound one and a null field all count as not positive, so a strict check
// refuses them just as it refuses a 0.
bool positivo(ui::Control* c) {
    data::Field* f = campo(c);
    return f && !f->isNull() && f->asFloat() > 0;
}

// Writes 0 to the record, not to the control's text. A dataset in Browse is first put into edit;
// one already being edited or inserted is left in its state, so several edits of one record can be
// cleared in a row.
void zera(ui::Control* c) {
    data::Field* f = campo(c);
    if (!f) return;
    data::Dataset& d = f->dataSet();
    if (d.state() == data::DatasetState::Browse) d.edit();
    f->setFloat(0);
}

// Undoes the look and the disabling that fechada applies, but does not bring back the amounts it
// cleared.
void aberta(ui::Control* c) {
    if (!c) return;
    c->setColor(ui::clWindow);
    c->setEnabled(true);
}

// A closed rate edit: its rate and the value go to 0.
void fechada(ui::Control* aliquota, ui::Control* valor) {
    // The rate edit decides for both: without it the value is not cleared either.
    if (!aliquota) return;
    aliquota->setColor(ui::clMenu);
    aliquota->setEnabled(false);
    zera(aliquota);
    zera(valor);
}

// Works through read-only and colours and leaves the enabled state alone, which belongs to aberta
// and fechada. A locked value therefore stays visible in grey, and its amount is not touched.
void aparencia(ui::Control* valor, bool liberado) {
    if (!valor) return;
    valor->setReadOnly(!liberado);
    valor->setColor(liberado ? kAmareloClaro : ui::clBtnFace);
    valor->setFontColor(liberado ? ui::clBlack : ui::clGray);
}

// The release box offered or not, and the value edit it governs.
void caixaLiberacao(ui::CheckBox* liberado, ui::Control* valor, bool permitido) {
    if (!liberado) return;
    // The box is unchecked before its state is read below, so a value that may not be released
    // ends up locked even if the user had released it earlier. When release is permitted, the
    // user's earlier choice stands.
    if (!permitido) {
        liberado->setEnabled(false);
        liberado->setChecked(false);
    } else {
        liberado->setEnabled(true);
    }
    aparencia(valor, liberado->checked());
}

// The constant false lets a caller show the message and refuse in a single return statement.
bool recusa(const std::string& msg) {
    ui::messageDlg(msg, ui::MsgType::Error, ui::Buttons_OK);
    return false;
}

// A null column reads as 0, so a register row without a tributation type matches none of the types
// tested by the callers.
long long inteiro(data::Dataset& q, const char* nome) {
    data::Field& f = q.fieldByName(nome);
    return f.isNull() ? 0 : f.asInteger();
}

// Shared by the credit type and credit base checks, which differ in their tables, link column and
// message. Table and column names are joined into the SQL text, so they must stay constants of
// this code; the CFOP and the credit code go in as bound parameters. The credit passes when the
// join finds it linked to the CFOP.
bool validaCredito(ui::DbLabel* descricao, double cfop, double codigo, const char* tabela, const char* tabelaCfop,
                   const char* colunaCfop, const char* mensagem) {
    auto q = abre({"/*PRG #1757*/ SELECT T.CODIGO_CREDITO \"Código\", T.DESCRICAO \"Descrição\"",
                   std::string("  FROM KALDO_FIS.") + tabela + " T",
                   std::string("  JOIN KALDO_FIS.") + tabelaCfop + " TC ON T.CODIGO_CREDITO = TC." + colunaCfop,
                   " WHERE TC.CODIGO_NATUREZA_OPERACAO = :codigo_natureza_operacao",
                   "   AND T.CODIGO_CREDITO = :codigo_credito",
                   " ORDER BY T.CODIGO_CREDITO"},
                  {{"codigo_natureza_operacao", Value(cfop)}, {"codigo_credito", Value(codigo)}});
    data::Field* f = descricao ? descricao->field() : nullptr;
    if (!q->isEmpty()) {
        // The field is looked up by the quoted alias of the SELECT, accents included, so the two
        // spellings must change together.
        if (f) f->setValue(q->fieldByName("Descrição").value());
        return true;
    }
    // Clears the description so that the label does not keep the text of a credit accepted before.
    // For CFOP 1102 the message then ends in "CFOP 1102! ".
    if (f) f->setString("");
    return recusa(std::string(mensagem) + rtl::formatFloat("0.####", cfop) + "! ");
}

} // namespace

// Only follows the box: it neither checks nor unchecks it, and it does not look at base or rate.
bool HabilitaDesabilitaCampoLiberado(ui::Control* valor, ui::CheckBox* liberado) {
    if (liberado) aparencia(valor, liberado->checked());
    return true;
}

bool HabilitaDesabilitaLiberacaoValor(ui::Control* base, ui::Control* aliquota, ui::Control* valor,
                                      ui::CheckBox* liberado) {
    if (!liberado) return true;
    // Both amounts are needed. With base 100 and rate 0 the box is unchecked and disabled and the
    // value locked; once the rate is 18 the box can be used again, but it stays unchecked until
    // the user checks it.
    bool ambos = positivo(base) && positivo(aliquota);
    if (ambos) {
        liberado->setEnabled(true);
    } else {
        liberado->setEnabled(false);
        liberado->setChecked(false);
    }
    aparencia(valor, liberado->checked() && ambos);
    return true;
}

// Runs in two stages: first the refusals, then the state of the edits. A refusal returns before
// any edit or box is changed, so the screen stays as it was.
bool ValidaSituacaoTributariaICMS(const std::string& codigo, bool estrito, ui::Control* aliquota,
                                  double notaTransferenciaIcms, ui::Control* valor, ui::CheckBox* liberado,
                                  const std::string& categoria, double regimeEspecial) {
    double chaveCategoria = rtl::strToFloatDef(rtl::trim(categoria), 0);   // 0 when not a number
    // A category that is not found gives null and is taken as 0, meaning no ST reimbursement. Any
    // other flag value switches off the strict rate and value checks below.
    Value ressarcimento = U_KALDO::detail::valor({"/*PRG #1757*/ SELECT NVL(RESSARCIMENTO_ST, 0)",
                                                  "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA",
                                                  " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada"},
                                                 {{"sequencial_categoria_entrada", Value(chaveCategoria)}});
    long long ressarcimentoSt = ressarcimento.isNull() ? 0 : data::valueAsInteger(ressarcimento);
    auto st = abre({"/*PRG #1757*/ SELECT CODIGO_TIPO_TRIBUTACAO, NVL(DIFERIMENTO, 0) DIFERIMENTO, CODIGO_TIPO_DIFERIMENTO",
                    "  FROM KALDO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :codigo"},
                   {{"codigo", Value(codigo)}});
    if (st->isEmpty()) return recusa("Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!");
    long long tipo = inteiro(*st, "CODIGO_TIPO_TRIBUTACAO");
    // Only type 1 must carry tax. A code with deferral may have a value of 0 but still needs a
    // rate above 0: rate 18 with value 0 passes when DIFERIMENTO is 1 and is refused when it is 0.
    if (estrito && ressarcimentoSt == 0 && tipo == 1) {
        if (!positivo(aliquota)) return recusa("A alíquota de ICMS deve ser maior que zero. Por favor verifique!");
        if (!positivo(valor) && inteiro(*st, "DIFERIMENTO") == 0)
            return recusa("O valor de ICMS deve ser maior que zero. Por favor verifique!");
    }
    bool especial = notaTransferenciaIcms == 1 || regimeEspecial == 1;
    // Under a transfer note or the special regime, code "090" is treated like type 1 for the
    // edits. The comparison is on text, so "90" does not match.
    bool abre090 = especial && codigo == "090";
    // Outside the special cases a strict call keeps the rate open whatever the type, so checking
    // before saving does not wipe a rate. In the special cases a code that is neither type 1 nor
    // "090" closes the rate and sets rate and value to 0, strict or not.
    if (tipo == 1 || abre090 || (!especial && estrito))
        aberta(aliquota);
    else
        fechada(aliquota, valor);
    // The strict flag plays no part here: type 2 in a strict call leaves the rate open but the
    // value locked.
    caixaLiberacao(liberado, valor, tipo == 1 || abre090);
    return true;
}

// Same two stages as the ICMS check, with one more refusal: the code must belong to entry
// operations ("E").
bool ValidaSituacaoTributariaIPI(const std::string& codigo, bool estrito, ui::Control* aliquota, ui::Control* valor,
                                 ui::CheckBox* liberado) {
    auto st = abre({"/*PRG #1757*/ SELECT OPERACAO, CODIGO_TIPO_TRIBUTACAO, NVL(TRIBUTADO_ALIQUOTA_ZERO, 0) TRIBUTADO_ALIQUOTA_ZERO",
                    "  FROM KALDO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE CODIGO_SITUACAO_IPI = :codigo"},
                   {{"codigo", Value(codigo)}});
    if (st->isEmpty()) return recusa("Código Situação Tributária de IPI não cadastrado. Por Favor verifique!");
    if (st->fieldByName("OPERACAO").asString() != "E")
        return recusa("Código Situação Tributária de IPI informado não é de operações de entrada. Por Favor verifique!");
    long long tipo = inteiro(*st, "CODIGO_TIPO_TRIBUTACAO");
    long long zero = inteiro(*st, "TRIBUTADO_ALIQUOTA_ZERO");
    // A code taxed at rate zero is type 1 with its flag set, so it is excused from the amounts
    // that type 1 otherwise needs.
    if (estrito && tipo == 1 && zero == 0) {
        if (!positivo(aliquota)) return recusa("A alíquota de IPI deve ser maior que zero. Por favor verifique!");
        if (!positivo(valor)) return recusa("O valor de IPI deve ser maior que zero. Por favor verifique!");
    }
    // A strict call opens the rate and clears nothing; otherwise only type 1 without the zero-rate
    // flag keeps it open.
    if ((tipo == 1 && zero != 1) || estrito)
        aberta(aliquota);
    else
        fechada(aliquota, valor);
    caixaLiberacao(liberado, valor, tipo == 1);
    return true;
}

// Handles PIS and COFINS together under one code. Apart from an unknown code, which returns at
// once, the outcome is held in a variable so that both release boxes are still updated at the end,
// even after a refusal.
bool ValidaSituacaoTributariaPisCofins(const std::string& codigo, bool estrito, ui::Control* aliquotaPis,
                                       ui::Control* valorPis, ui::Control* aliquotaCofins, ui::Control* valorCofins,
                                       ui::CheckBox* liberadoPis, ui::CheckBox* liberadoCofins) {
    auto st = abre({"/*PRG #1757*/ SELECT OPERACAO, CODIGO_TIPO_TRIBUTACAO, NVL(TRIBUTADO_ALIQUOTA_ZERO, 0) TRIBUTADO_ALIQUOTA_ZERO",
                    "  FROM KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE CODIGO_SITUACAO_PIS_COFINS = :codigo"},
                   {{"codigo", Value(codigo)}});
    if (st->isEmpty()) return recusa("Código Situação Tributária de PIS/Cofins não cadastrado. Por Favor verifique!");
    long long tipo = inteiro(*st, "CODIGO_TIPO_TRIBUTACAO");
    long long zero = inteiro(*st, "TRIBUTADO_ALIQUOTA_ZERO");
    bool resultado;
    // The first branch that matches decides, so the order matters: the refusals come before any
    // change to the edits. In a strict call with type 1, one of the two taxes at 0 is enough to
    // refuse, for example PIS at 1.65 with COFINS at 0.
    if (st->fieldByName("OPERACAO").asString() != "E") {
        resultado = recusa(
            "Código Situação Tributária de PIS/Cofins informado não é de operações de entrada. Por Favor verifique!");
    } else if (estrito && tipo == 1 && zero == 0 && (!positivo(aliquotaPis) || !positivo(aliquotaCofins))) {
        resultado = recusa("A alíquota de PIS/Cofins deve ser maior que zero. Por favor verifique!");
    } else if (estrito && tipo == 1 && zero == 0 && (!positivo(valorPis) || !positivo(valorCofins))) {
        resultado = recusa("O valor de PIS/Cofins deve ser maior que zero. Por favor verifique!");
    } else if (tipo == 2 || zero == 1) {
        fechada(aliquotaPis, valorPis);
        fechada(aliquotaCofins, valorCofins);
        // fechada disables the rate and clears the value but leaves the value edit enabled, so the
        // two value edits are disabled here.
        for (ui::Control* v : {valorPis, valorCofins})
            if (v) {
                v->setColor(ui::clMenu);
                v->setEnabled(false);
            }
        resultado = true;
    } else if (tipo == 1 || tipo == 3) {
        // Types 1 and 3 get all four edits back, which matters when an earlier code of type 2 had
        // disabled them.
        for (ui::Control* c : {aliquotaPis, valorPis, aliquotaCofins, valorCofins}) aberta(c);
        resultado = true;
    } else {
        resultado = false;
    }
    bool permitido = tipo == 1 || tipo == 3;
    caixaLiberacao(liberadoPis, valorPis, permitido);
    caixaLiberacao(liberadoCofins, valorCofins, permitido);
    return resultado;
}

// An unknown CFOP and one whose operation is not "E" are refused with different messages.
bool ValidaCFOPEntrada(double cfop) {
    auto q = abre({"/*PRG #1757*/ SELECT CODIGO_NATUREZA_OPERACAO, OPERACAO FROM KALDO_MAT.NATUREZA_OPERACAO",
                   " WHERE CODIGO_NATUREZA_OPERACAO = :cfop"},
                  {{"cfop", Value(cfop)}});
    if (q->isEmpty()) return recusa("É necessário informar um CFOP válido! Por favor verifique!");
    if (q->fieldByName("OPERACAO").asString() != "E")
        return recusa("O CFOP informado não é de Entrada! Por favor, verifique! ");
    return true;
}

bool ValidaTipoCreditoPisCofins(ui::DbLabel* descricao, double cfop, double codigoCredito) {
    return validaCredito(descricao, cfop, codigoCredito, "TIPO_CREDITO_PIS_COFINS", "TIPO_CREDITO_CFOP",
                         "CODIGO_TIPO_CREDITO", "Tipo de Crédito não permitido para o CFOP ");
}

bool ValidaBaseCreditoPisCofins(ui::DbLabel* descricao, double cfop, double codigoCredito) {
    return validaCredito(descricao, cfop, codigoCredito, "BASE_CREDITO_PIS_COFINS", "BASE_CREDITO_CFOP",
                         "CODIGO_BASE_CREDITO", "Base de Crédito não permitido para o CFOP ");
}

// Refuses only when the supplier is a natural person (TIPO_ENTIDADE "F") and the code's permission
// is 0 or null. When supplier or code is not found the query is empty and the check passes, so it
// does not replace the check that the code exists.
bool ValidaPisCofinsPessoaFisica(const std::string& codigo, double codigoFornecedor) {
    auto q = abre({"/*PRG #1757*/ SELECT E.TIPO_ENTIDADE, NVL(STPC.PERMITE_PESSOA_FISICA, 0) PERMITE_PESSOA_FISICA",
                   "  FROM KALDO_VEN.ENTIDADE E, KALDO_MAT.FORNECEDOR F, KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS STPC",
                   " WHERE E.ID_ENTIDADE = F.ID_ENTIDADE AND F.CODIGO_FORNECEDOR = :codigo_fornecedor",
                   "   AND STPC.CODIGO_SITUACAO_PIS_COFINS = :codigo_situacao_pis_cofins"},
                  {{"codigo_fornecedor", Value(codigoFornecedor)}, {"codigo_situacao_pis_cofins", Value(codigo)}});
    if (q->isEmpty() || q->fieldByName("TIPO_ENTIDADE").asString() != "F" ||
        q->fieldByName("PERMITE_PESSOA_FISICA").asInteger() != 0)
        return true;
    ui::messageBox("Situação Tributária " + codigo + " de Pis/Cofins não permitida para pessoa física!\r" +
                       "Verifique o parâmetro \"Permite Lançamento para Pessoa Fisica\" no cadastro de Situação "
                       "Tributária de Pis/Cofins.",
                   "..:: Atenção ::..", ui::MsgType::Warning, ui::Buttons_OK);
    return false;
}

// Example: base 1000, rate 18 and relief 40 leave a net base of 600, so the ICMS is 108; the full
// ICMS is 180 and the relieved part 72. The difference is taken before rounding, and each result
// is then rounded on its own.
IcmsDesonerado CalculaIcmsDesonerado(double base, double aliquota, double aliquotaDesoneracao) {
    double baseLiquida = base - base * aliquotaDesoneracao / 100;
    double valorIcms = baseLiquida * aliquota / 100;
    double icmsCheio = base * aliquota / 100;
    double desonerado = icmsCheio - valorIcms;
    return {rtl::roundTo(valorIcms, -2), rtl::roundTo(desonerado, -2)};
}

// One query gathers candidates from three sources, ranks them by ORDEM and takes the first row:
// parameter rules rank 0 to 7, a fiscal-class exception of the material 9, the supplier's own form
// 10.
std::string RetornaFormaCalculoDifal(const ItemDifal& i) {
    Value unificada = U_KALDO::ConfigValue("ATIVA_NOTA_ENTRADA_UNIFICADA");
    Value inicio = U_KALDO::ConfigValue("INICIO_IMPOSTO_ENTRADA_AUTO");
    // Both settings are needed: a filled start and a unified-entry value above 0. Without them
    // :automatico is "N" and the parameter rules give no row, while the material and supplier
    // sources still count.
    bool automatico = !inicio.isNull() && !rtl::trim(data::valueAsString(inicio)).empty() && !unificada.isNull() &&
                      data::valueAsFloat(unificada) > 0;
    auto definido = [](const char* c) { return std::string("NVL(P.") + c + ", 0) <> 0"; };
    // Builds a filter in which 0 or null is a wildcard on either side: a rule without the column
    // fits every item, and an item without the value fits every rule. Otherwise the two must be
    // equal.
    auto casa = [](const char* coluna, const char* param) {
        return std::string("   AND (NVL(P.") + coluna + ", 0) = 0 OR P." + coluna + " = :" + param + " OR NVL(:" + param +
               ", 0) = 0)";
    };
    // The ranks go by which of these three columns a rule fills, the more specific first. A rule
    // with nature and fiscal class ranks 2 and beats one with nature alone at 4; fiscal class
    // alone (5) beats tax bracket alone (6). CFOP and situation code filter the rules but do not
    // rank them.
    std::string n = definido("NATUREZA_ESTABELECIMENTO"), e = definido("ENQUADRAMENTO_ESTABELECIMENTO"),
                c = definido("ID_CLASSIFICACAO_FISCAL");
    // The date limits compare whole days and include both ends. A null limit is replaced by the
    // entry date itself, so that side is open.
    auto q = abre(
        {"/*PRG #1757*/ SELECT FORMA FROM (",
         "SELECT P.DIFAL_FORMA_CALCULO FORMA,",
         "       CASE WHEN " + n + " AND " + e + " AND " + c + " THEN 0",
         "            WHEN " + n + " AND " + e + " THEN 1",
         "            WHEN " + n + " AND " + c + " THEN 2",
         "            WHEN " + e + " AND " + c + " THEN 3",
         "            WHEN " + n + " THEN 4",
         "            WHEN " + c + " THEN 5",
         "            WHEN " + e + " THEN 6 ELSE 7 END ORDEM",
         "  FROM KALDO_FIS.PARAMETRO_IMP_ENT_ICMS P",
         " WHERE :automatico = 'S' AND P.UF_ORIGEM = :uf_origem AND P.UF_DESTINO = :uf_destino",
         "   AND P.SEQUENCIAL_CATEGORIA_ENTRADA = :categoria",
         casa("NATUREZA_ESTABELECIMENTO", "natureza"),
         casa("ENQUADRAMENTO_ESTABELECIMENTO", "enquadramento"),
         casa("ID_CLASSIFICACAO_FISCAL", "classificacao"),
         casa("CODIGO_NATUREZA_OPERACAO", "cfop"),
         "   AND (NVL(P.CODIGO_SITUACAO_TRIBUTARIA, '0') = '0' OR P.CODIGO_SITUACAO_TRIBUTARIA = :cst",
         "        OR NVL(:cst, '0') = '0')",
         "   AND TRUNC(:data_entrada) >= NVL(TRUNC(P.DATA_INICIAL), TRUNC(:data_entrada))",
         "   AND TRUNC(:data_entrada) <= NVL(TRUNC(P.DATA_FINAL), TRUNC(:data_entrada))",
         "UNION ALL",
         "SELECT CF.FORMA_CALCULO_DIFAL, 9 FROM KALDO_MAT.MATERIAL M",
         "  JOIN KALDO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL",
         " WHERE M.CODIGO_MATERIAL = :material AND NVL(CF.POSSUI_EXCECAO_REGRA_DIFAL, 0) = 1",
         "UNION ALL",
         "SELECT F.FORMA_CALCULO_DIFAL, 10 FROM KALDO_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = :fornecedor",
         ") ORDER BY ORDEM"},
        {{"automatico", Value(automatico ? "S" : "N")},
         {"uf_origem", Value(i.ufOrigem)},
         {"uf_destino", Value(i.ufDestino)},
         {"categoria", Value(i.categoria)},
         {"natureza", Value(i.naturezaEstabelecimento)},
         {"enquadramento", Value(i.enquadramento)},
         {"classificacao", Value(i.classificacaoFiscal)},
         {"cfop", Value(i.cfop)},
         {"cst", Value(i.codigoSituacao)},
         {"data_entrada", Value(i.dataEntrada)},
         {"material", Value(i.codigoMaterial)},
         {"fornecedor", Value(i.codigoFornecedor)}});
    if (q->isEmpty()) return "U";
    return q->fieldByName("FORMA").asString();
}

// The ABS makes the order of the two rates irrelevant: 18 and 12 give 6, and so do 12 and 18.
double CalculaDiferencialAliquota(double aliquotaIcms, double aliquotaOrigem) {
    Value v = U_KALDO::detail::valor(
        {"/*PRG #1757*/ SELECT ABS(NVL(:ALIQUOTA_ICMS,0) - NVL(:ALIQUOTA_ICMS_ORIGEM,0)) DIFERENCIAL_ALIQUOTA FROM KALDO.DUAL"},
        {{"ALIQUOTA_ICMS", Value(aliquotaIcms)}, {"ALIQUOTA_ICMS_ORIGEM", Value(aliquotaOrigem)}});
    return v.isNull() ? 0 : data::valueAsFloat(v);
}

// The formula lives in the database package, so a change of rule there needs no change here. A
// null result becomes 0.
double CalculaBaseDifal(const std::string& forma, double valorMercadoria, double diferencial, double aliquotaOrigem,
                        double aliquotaInterna, double liberaBase, double baseInformada) {
    Value v = U_KALDO::detail::valor(
        {"/*PRG #1757*/ SELECT KALDO_MAT.PKG_ITEM_ENTRADA.CALCULA_BASE_DIF_ALIQUOTA(:p_forma_calculo_difal,",
         "       :p_valor_mercadoria, :p_diferencial_aliquota, :p_aliquota_estado_origem, :p_aliquota_icms_interno,",
         "       :p_libera_base_dif_aliquota, :p_base_diferencial_aliquota) BASE_DIFERENCIAL_ALIQUOTA FROM KALDO.DUAL"},
        {{"p_forma_calculo_difal", Value(forma)},
         {"p_valor_mercadoria", Value(valorMercadoria)},
         {"p_diferencial_aliquota", Value(diferencial)},
         {"p_aliquota_estado_origem", Value(aliquotaOrigem)},
         {"p_aliquota_icms_interno", Value(aliquotaInterna)},
         {"p_libera_base_dif_aliquota", Value(liberaBase)},
         {"p_base_diferencial_aliquota", Value(baseInformada)}});
    return v.isNull() ? 0 : data::valueAsFloat(v);
}

// The package function takes its arguments in another order than the base function: base before
// difference, and internal rate before origin rate. The values are bound by name, so keep each
// name beside its own value when editing.
double CalculaValorDifal(const std::string& forma, double valorMercadoria, double diferencial, double aliquotaOrigem,
                         double aliquotaInterna, double base) {
    Value v = U_KALDO::detail::valor(
        {"/*PRG #1757*/ SELECT KALDO_MAT.PKG_ITEM_ENTRADA.CALCULA_VALOR_DIF_ALIQUOTA(:p_forma_calculo_difal,",
         "       :p_valor_mercadoria, :p_base_diferencial_aliquota, :p_diferencial_aliquota, :p_aliquota_icms_interno,",
         "       :p_aliquota_estado_origem) VALOR_DIFERENCIAL_ALIQUOTA FROM KALDO.DUAL"},
        {{"p_forma_calculo_difal", Value(forma)},
         {"p_valor_mercadoria", Value(valorMercadoria)},
         {"p_base_diferencial_aliquota", Value(base)},
         {"p_diferencial_aliquota", Value(diferencial)},
         {"p_aliquota_icms_interno", Value(aliquotaInterna)},
         {"p_aliquota_estado_origem", Value(aliquotaOrigem)}});
    return v.isNull() ? 0 : data::valueAsFloat(v);
}

Difal CalculaDifal(const std::string& forma, double valorMercadoria, double diferencial, double aliquotaOrigem,
                   double aliquotaInterna, double liberaBase, double baseInformada) {
    Difal d;
    // The base must come first, because the value is computed from the base the package returned
    // and not from baseInformada.
    d.base = CalculaBaseDifal(forma, valorMercadoria, diferencial, aliquotaOrigem, aliquotaInterna, liberaBase,
                              baseInformada);
    d.valor = CalculaValorDifal(forma, valorMercadoria, diferencial, aliquotaOrigem, aliquotaInterna, d.base);
    return d;
}

} // namespace purchases
