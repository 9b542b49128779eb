// The item window's tax values: the release boxes and the value edits, the stated ICMS,
// relieved ICMS, the DIFAL of the ICMS tab and its split, the Paraguayan VAT tab, the
// ICMS observations of the fiscal books and the tax tab focus.
#include <cmath>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/CalculosItemEntrada.h"
#include "purchases/TributosEntrada.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_NovoInterno.h"

using data::Value;
using namespace item_entrada;

namespace {

// Background given by liberado() to an edit that is open for typing.
constexpr ui::Color kAmareloClaro = ui::rgb(255, 255, 174);

// The look of a released (editable) or locked value edit.
void liberado(ui::Control* c, bool sim) {
    c->setReadOnly(!sim);
    c->setColor(sim ? kAmareloClaro : ui::clBtnFace);
    c->setFontColor(sim ? ui::clBlack : ui::clGray);
}

// Locks an edit whose release was refused. Unlike liberado() it leaves the font colour alone, and
// it does not disable the control.
void travado(ui::Control* c) {
    c->setReadOnly(true);
    c->setColor(ui::clBtnFace);
}

// Runs a query and returns the first column of its first row, or null when there are no rows. A
// null result can therefore also mean a row whose column is null, which is why several callers
// select a constant or wrap the column in NVL.
Value consulta(std::vector<std::string> sql, std::initializer_list<std::pair<const char*, Value>> params) {
    data::Query q;
    q.sql = std::move(sql);
    for (const auto& [n, v] : params) q.paramByName(n).setValue(v);
    q.open();
    return q.isEmpty() ? Value() : q.fields().at(0)->value();
}

} // namespace

// ---- Controls ------------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::CriaTributos() {
    // Creates and binds the edits and boxes; apart from the format combo, their handlers are
    // attached later by LigaTributos.
    auto* ds = DS_Item;
    // ICMS
    DBEdit43 = campo(*this, "DBEdit43", TabICMS, "Base Cálculo", ds, "BASE_CALCULO_ICMS");
    // The field bound to a release box is also its identity: chkLiberadoICMSClick picks the branch
    // to run by this name. Changing the binding here without changing that routine would leave the
    // box without its rules.
    chkLiberadaBaseICMS = caixa(*this, "chkLiberadaBaseICMS", TabICMS, "", ds, "TRIBUTACAO_ALTERADA_MANUAL");
    DBEdit44 = campo(*this, "DBEdit44", TabICMS, "Valor ICMS", ds, "VALOR_ICMS_NFE");
    chkLiberadoICMS = caixa(*this, "chkLiberadoICMS", TabICMS, "", ds, "LIBERADO_VALOR_ICMS_NFE");
    Edt_ValorIcmsDestacadoNfe =
        campo(*this, "Edt_ValorIcmsDestacadoNfe", TabICMS, "ICMS Destacado Nota", ds, "VALOR_ICMS_DESTACADO_NFE");
    Edt_AliquotaDesoneracao =
        campo(*this, "Edt_AliquotaDesoneracao", TabICMS, "Alíq. Desoneração", ds, "ALIQUOTA_DESONERACAO");
    Edt_ValorDesoneracao = campo(*this, "Edt_ValorDesoneracao", TabICMS, "Valor Desonerado", ds, "VALOR_DESONERACAO");
    chkLiberadaValorDesoneracao =
        caixa(*this, "chkLiberadaValorDesoneracao", TabICMS, "", ds, "LIBERA_VALOR_DESONERACAO");
    DBEditBASEDIFERENCIAL = campo(*this, "DBEditBASEDIFERENCIAL", GroupBoxDifal, "Base Dif. Alíquota", ds,
                                  "BASE_DIFERENCIAL_ALIQUOTA");
    CKLIBERABASEDIF = caixa(*this, "CKLIBERABASEDIF", GroupBoxDifal, "", ds, "LIBERA_BASE_DIF_ALIQUOTA");
    CKLIBERABASEDIF->setHint("Alterar o valor da base de cálculo diferencial aliquota");
    Edt_ValorDiferencialAliquota = campo(*this, "Edt_ValorDiferencialAliquota", GroupBoxDifal, "Valor Dif. Alíquota",
                                         ds, "VALOR_DIFERENCIAL_ALIQUOTA");
    GPObsIcms = create<ui::GroupBox>("GPObsIcms", TabICMS, "Observação ICMS");
    dbCheckImprimeObsLivros =
        caixa(*this, "dbCheckImprimeObsLivros", GPObsIcms, "Imprime na OBS. dos Livros", ds, "IMPRIME_OBS_LIVROS");
    DBEditCSTOBS = campo(*this, "DBEditCSTOBS", GPObsIcms, "CST Nota", ds, "IMPRIME_OBS_CST_ICMS_NOTA");
    b_cst_obsicms = create<ui::Button>("b_cst_obsicms", GPObsIcms, "...");
    DBText20ObsCst = create<ui::Label>("DBText20ObsCst", GPObsIcms, "");
    DBEditObsAliq = campo(*this, "DBEditObsAliq", GPObsIcms, "Alíquota", ds, "IMPRIME_OBS_ALIQUOTA_ICMS");
    DBEditObsAliqRed = campo(*this, "DBEditObsAliqRed", GPObsIcms, "Redução", ds, "IMPRIME_OBS_ALIQUOTA_REDUCAO");
    DBEditObsBase = campo(*this, "DBEditObsBase", GPObsIcms, "Base Cálculo", ds, "IMPRIME_OBS_BASE_CALCULO_ICMS");
    DBEditObsValor = campo(*this, "DBEditObsValor", GPObsIcms, "Valor", ds, "IMPRIME_OBS_VALOR_ICMS");
    ckbBaseICMSPauta = caixa(*this, "ckbBaseICMSPauta", TabICMS, "Base ICMS Calculada com Pauta", ds, "MODALIDADE_ICMS");
    // This box shows how the base was obtained and can't be ticked by the user; the ICMS ST one
    // below is treated the same way.
    ckbBaseICMSPauta->setEnabled(false);
    // ICMS ST
    DbEdtValorAproveitamentoICMSST = campo(*this, "DbEdtValorAproveitamentoICMSST", gbAproveitamentoICMSST,
                                           "Valor Aproveitamento", ds, "VALOR_ICMS_ST");
    Q_FormatoICMSSTRetido = create<data::Query>("Q_FormatoICMSSTRetido");
    // The extra row from DUAL gives the combo an empty choice, so that a format chosen earlier can
    // be taken back to null.
    Q_FormatoICMSSTRetido->sql = {"SELECT /*PRG #1757*/ NULL CODIGO, '' DESCRICAO FROM DUAL",
                                  "UNION ALL",
                                  "SELECT CODIGO, DESCRICAO FROM KALDO_FIS.VW_FORMATO_ICMS_ST_RETIDO"};
    DS_FormatoICMSSTRetido = create<data::DataSource>("DS_FormatoICMSSTRetido", Q_FormatoICMSSTRetido);
    create<ui::Label>("lbFormatoICMSST", gbSAproveitamentoICMSST, "Formato");
    DBLCBFormatoICMSST = create<ui::DbLookupCombo>("DBLCBFormatoICMSST", gbSAproveitamentoICMSST);
    DBLCBFormatoICMSST->setDataSource(ds);
    DBLCBFormatoICMSST->setDataField("FORMATO_ICMS_ST_RETIDO");
    DBLCBFormatoICMSST->listSource = DS_FormatoICMSSTRetido;
    DBLCBFormatoICMSST->keyField = "CODIGO";
    DBLCBFormatoICMSST->listField = "DESCRICAO";
    DBLCBFormatoICMSST->onCloseUp = [this] { DBLCBFormatoICMSSTCloseUp(); };
    DbEdtBaseSAproveitamentoICMSST = campo(*this, "DbEdtBaseSAproveitamentoICMSST", gbSAproveitamentoICMSST,
                                           "Base Cálculo", ds, "BASE_CALCULO_ICMS_ST_RETIDO");
    DbEdtAliquotaSAproveitamentoICMSST = campo(*this, "DbEdtAliquotaSAproveitamentoICMSST", gbSAproveitamentoICMSST,
                                               "Alíquota", ds, "ALIQUOTA_ICMS_ST_RETIDO");
    DbEdtAliquotaRedSAproveitamentoICMSST = campo(*this, "DbEdtAliquotaRedSAproveitamentoICMSST",
                                                  gbSAproveitamentoICMSST, "Redução", ds, "ALIQUOTA_RED_ICMS_ST_RETIDO");
    DbEdtValorSAproveitamentoICMSST = campo(*this, "DbEdtValorSAproveitamentoICMSST", gbSAproveitamentoICMSST,
                                            "Valor Retido", ds, "VALOR_ICMS_ST_RETIDO");
    ckbBaseICMSSTPauta =
        caixa(*this, "ckbBaseICMSSTPauta", TabICMSST, "Base ICMS ST Calculada com Pauta", ds, "MODALIDADE_ICMS_ST");
    ckbBaseICMSSTPauta->setEnabled(false);
    // IPI
    DBEdit47 = campo(*this, "DBEdit47", TabIPI, "Base Cálculo", ds, "BASE_CALCULO_IPI");
    DBEdit48 = campo(*this, "DBEdit48", TabIPI, "Valor IPI", ds, "VALOR_IPI_NFE");
    chkLiberadoIPI = caixa(*this, "chkLiberadoIPI", TabIPI, "", ds, "LIBERADO_VALOR_IPI_NFE");
    // PIS/COFINS
    DBEdit52 = campo(*this, "DBEdit52", TabPISCOFINS, "Base PIS", ds, "BASE_CALCULO_PIS");
    Edt_BaseCalculoCofins = campo(*this, "Edt_BaseCalculoCofins", TabPISCOFINS, "Base COFINS", ds, "BASE_CALCULO_COFINS");
    DBEdit56 = campo(*this, "DBEdit56", TabPISCOFINS, "Valor PIS", ds, "VALOR_PIS_NFE");
    chkLiberadoPIS = caixa(*this, "chkLiberadoPIS", TabPISCOFINS, "", ds, "LIBERADO_VALOR_PIS_NFE");
    DBEdit57 = campo(*this, "DBEdit57", TabPISCOFINS, "Valor COFINS", ds, "VALOR_COFINS_NFE");
    chkLiberadoCOFINS = caixa(*this, "chkLiberadoCOFINS", TabPISCOFINS, "", ds, "LIBERADO_VALOR_COFINS_NFE");
    // ISS
    DBEdit58 = campo(*this, "DBEdit58", TabISS, "Base Cálculo", ds, "BASE_CALCULO_ISS");
    DBEdit59 = campo(*this, "DBEdit59", TabISS, "Alíquota", ds, "ALIQUOTA_ISS");
    DBEdit60 = campo(*this, "DBEdit60", TabISS, "Valor ISS", ds, "VALOR_ISS");
    chkLiberadoISS = caixa(*this, "chkLiberadoISS", TabISS, "", ds, "LIBERADO_VALOR_ISS");
    // Gives the release boxes a common hint, while CKLIBERABASEDIF keeps the more specific one set
    // above.
    for (ui::DbCheckBox* c : {chkLiberadaBaseICMS, chkLiberadoICMS, chkLiberadaValorDesoneracao, chkLiberadoIPI,
                              chkLiberadoPIS, chkLiberadoCOFINS, chkLiberadoISS, CKLIBERABASEDIF})
        c->setHint(c == CKLIBERABASEDIF ? c->hint() : "Alterar o valor do imposto");
    // IVA
    DBEditRubro = campo(*this, "DBEditRubro", TabIVA, "Rubro", ds, "CODIGO_SITUACAO_TRIBUTARIA");
    B_Rubro = create<ui::Button>("B_Rubro", TabIVA, "...");
    DBTextRubro = create<ui::Label>("DBTextRubro", TabIVA, "");
    // Rate, base and value on this tab are bound to the same item fields as the ICMS tab, so an
    // amount typed here is the ICMS amount of the item and not a separate one.
    DBEditAliquotaIVA = campo(*this, "DBEditAliquotaIVA", TabIVA, "Alíquota", ds, "ICMS");
    DBEditBaseIVA = campo(*this, "DBEditBaseIVA", TabIVA, "Base Cálculo", ds, "BASE_CALCULO_ICMS");
    DBEditImpostoIVA = campo(*this, "DBEditImpostoIVA", TabIVA, "Valor Imposto", ds, "VALOR_ICMS_NFE");
    DBEditInciso = campo(*this, "DBEditInciso", TabIVA, "Inciso", ds, "IVA_INCISO");
    DBEditCasilla = campo(*this, "DBEditCasilla", TabIVA, "Casilla", ds, "IVA_CAIXA");
    // DIFAL split
    edtDifaBaseCalcUFTermino =
        campo(*this, "edtDifaBaseCalcUFTermino", tbDifal, "Base Calc. UF Término", ds, "DIFAL_BASE_ICMS_DESTINO");
    edtDifaAliquotaUFDestino =
        campo(*this, "edtDifaAliquotaUFDestino", tbDifal, "Alíquota UF Término", ds, "DIFAL_ALIQUOTA_ICMS_DESTINO");
    edtDifaPercentualPartilha =
        campo(*this, "edtDifaPercentualPartilha", tbDifal, "Percentual Partilha", ds, "DIFAL_PERCENTUAL_PARTILHA");
    edtAliquotaReducaoUfDest = campo(*this, "edtAliquotaReducaoUfDest", tbDifal, "Alíq. Redução UF Término", ds,
                                     "DIFAL_ALIQUOTA_REDUCAO_DESTINO");
    edtDifaAliquotaInterEstadual = campo(*this, "edtDifaAliquotaInterEstadual", tbDifal, "Alíquota InterEstadual", ds,
                                         "DIFAL_ALIQUOTA_INTERESTADUAL");
    edtDifaValorICMSInicio =
        campo(*this, "edtDifaValorICMSInicio", tbDifal, "Valor ICMS Início", ds, "DIFAL_VALOR_ICMS_INICIO");
    edtDifaValorICMSDestino =
        campo(*this, "edtDifaValorICMSDestino", tbDifal, "Valor ICMS Término", ds, "DIFAL_VALOR_ICMS_DESTINO");
    edtDifaPercentualPobreza =
        campo(*this, "edtDifaPercentualPobreza", tbDifal, "% Combate Pobreza", ds, "DIFAL_PERCENTUAL_POBREZA");
    edtDifaValorCombatePobreza = campo(*this, "edtDifaValorCombatePobreza", tbDifal, "Valor Combate Pobreza", ds,
                                       "DIFAL_VALOR_COMBATE_POBREZA");
    btnCalculoDifal = create<ui::Button>("btnCalculoDifal", tbDifal, "Calcular");
}

// Attaches the behaviour of the tax edits. Most go through ligaValor, which detects a change
// between entering and leaving, clears the releases that the change makes stale, and asks
// verificaComCodigos for the recalculations named by a flags lambda. The lambdas hold control
// pointers, so CriaTributos must have run first.
void TF_Nota_Entrada_Detalhe_Item_Novo::LigaTributos() {
    ligaCodigosTributacao();
    // CKLIBERABASEDIF is absent because it opens a base and not a tax value, and has its own
    // handler further down.
    for (ui::DbCheckBox* c : {chkLiberadaBaseICMS, chkLiberadoICMS, chkLiberadaValorDesoneracao, chkLiberadoIPI,
                              chkLiberadoPIS, chkLiberadoCOFINS, chkLiberadoISS})
        c->onClick = [this, c] { chkLiberadoICMSClick(c); };
    // True while a box is not ticked. The flag lambdas use it so that a released amount is not
    // recalculated; ligaValor calls them after clearing the boxes, so they see the new state.
    auto sem = [](ui::CheckBox* c) { return !c->checked(); };
    auto icmsValor = [this, sem](bool) {
        FlagsVerificaSituacao v;
        v.atualiza_valor_imposto = sem(chkLiberadoICMS);
        return v;
    };
    auto pisCofins = [this, sem](bool) {
        FlagsVerificaSituacao v;
        v.atualiza_valor_pis = sem(chkLiberadoPIS);
        v.atualiza_valor_cofins = sem(chkLiberadoCOFINS);
        return v;
    };
    auto custo = [this] { Valor_Unitario(); };

    // ICMS rate. The unit cost is refreshed before the recalculation, and the last lambda runs
    // after it.
    ligaValor(DBEdit4, aliq_Old, aliq_New, {chkLiberadoICMS}, icmsValor, custo, [this](bool) {
        // Code "090" in a transfer or special regime category keeps the base and the value release
        // open whatever the rate is. The rate edit itself is opened only when taxes are not filled
        // in automatically.
        bool noventa = (categoria("NOTA_TRANSFERENCIA_ICMS") == 1 || categoria("POSSUI_REGIME_ESPECIAL") == 1) &&
                       f("CODIGO_SITUACAO_TRIBUTARIA").asString() == "090";
        if (noventa) {
            estado(DBEdit43, true);
            chkLiberadoICMS->setEnabled(true);
            if (!vImpostoEntradaAutomatico) estado(DBEdit4, true);
        }
        HabilitaCamposDesoneracao(Edt_AliquotaDesoneracao, Edt_ValorDesoneracao, chkLiberadaValorDesoneracao,
                                  categoria("POSSUI_REGIME_ESPECIAL"));
    });
    // The reduction changes the base as well as the tax, so both are flagged unless released. The
    // relieved ICMS also depends on the reduction and follows when it changed.
    ligaValor(DBEdit16, aliq_red_Old, aliq_red_New, {chkLiberadoICMS},
              [this, sem](bool) {
                  FlagsVerificaSituacao v;
                  v.atualiza_valor_imposto = sem(chkLiberadoICMS);
                  v.atualiza_base = sem(chkLiberadaBaseICMS);
                  return v;
              },
              {}, [this](bool mudou) {
                  if (mudou) CalculaDesoneracaoIcms();
              });
    // A typed ICMS base drops the releases of ICMS, PIS and COFINS, since those amounts were
    // stated for the old base. The base itself is not flagged, as that would ask for the typed
    // figure to be recalculated. DIFAL is computed on leaving even when the base did not change.
    ligaValor(DBEdit43, base_Old, base_New, {chkLiberadoICMS, chkLiberadoPIS, chkLiberadoCOFINS},
              [this, sem](bool mudou) {
                  FlagsVerificaSituacao v;
                  v.atualiza_valor_imposto = sem(chkLiberadoICMS);
                  v.atualiza_base_pis_cofins = v.atualiza_valor_pis = v.atualiza_valor_cofins = mudou;
                  return v;
              },
              {}, [this](bool) {
                  if (editando()) CalculaDifalItem();
              });
    // The ICMS value is a result, so it has no releases to clear and no flags of its own. It
    // carries its own enter and exit pair, which passes a changed value on to the stated ICMS.
    DBEdit44->onEnter = [this] { valor_icms_old = num("VALOR_ICMS_NFE"); };
    DBEdit44->onExit = [this] {
        valor_icms_new = num("VALOR_ICMS_NFE");
        if (valor_icms_new != valor_icms_old) AtualizaIcmsDestacadoNfe();
    };
    DBEdit44->onChange = [this] { DBEdit44Change(); };
    // Stated ICMS feeds the PIS/COFINS base. A change flags that base and whichever of the two
    // values is not released; without a change the default flags are passed.
    ligaValor(Edt_ValorIcmsDestacadoNfe, Valor_Icms_Destacado_Nfe_Old, Valor_Icms_Destacado_Nfe_New, {},
              [this, pisCofins](bool mudou) {
                  FlagsVerificaSituacao v;
                  if (mudou) {
                      v = pisCofins(mudou);
                      v.atualiza_base_pis_cofins = true;
                  }
                  return v;
              });
    ligaValor(edtIcmsDiferido, icms_diferido_old, icms_diferido_old, {}, icmsValor);
    ligaValor(Edt_AliquotaDesoneracao, aliq_Desoneracao_Old, aliq_Desoneracao_New, {chkLiberadaValorDesoneracao},
              [this, sem](bool) {
                  FlagsVerificaSituacao v;
                  v.atualiza_valor_desoneracao = sem(chkLiberadaValorDesoneracao);
                  return v;
              },
              {}, [this](bool mudou) {
                  if (mudou) CalculaDesoneracaoIcms();
              });
    auto ipiValor = [this, sem](bool) {
        FlagsVerificaSituacao v;
        v.atualiza_valor_ipi = sem(chkLiberadoIPI);
        return v;
    };
    // For the IPI, PIS and COFINS rates the unit cost comes after the recalculation, so that it
    // works with the recomputed tax values.
    ligaValor(DBEdit5, aliq_IPI_Old, aliq_IPI_New, {chkLiberadoIPI}, ipiValor, {}, [custo](bool) { custo(); });
    ligaValor(DBEdit47, base_ipi_old, base_ipi_New, {chkLiberadoIPI}, ipiValor);
    // The PIS base clears both releases, while the separate COFINS base below clears that of
    // COFINS alone. Both use pisCofins, which flags each value whose release is off.
    ligaValor(DBEdit52, base_pis_cofins_old, base_pis_cofins_new, {chkLiberadoPIS, chkLiberadoCOFINS}, pisCofins);
    ligaValor(Edt_BaseCalculoCofins, Base_Calculo_Cofins_old, Base_Calculo_Cofins_new, {chkLiberadoCOFINS}, pisCofins);
    ligaValor(DBEdit53, aliq_pis_old, aliq_pis_new, {chkLiberadoPIS},
              [this, sem](bool) {
                  FlagsVerificaSituacao v;
                  v.atualiza_valor_pis = sem(chkLiberadoPIS);
                  return v;
              },
              {}, [custo](bool) { custo(); });
    ligaValor(DBEdit54, aliq_cofins_old, aliq_cofins_new, {chkLiberadoCOFINS},
              [this, sem](bool) {
                  FlagsVerificaSituacao v;
                  v.atualiza_valor_cofins = sem(chkLiberadoCOFINS);
                  return v;
              },
              {}, [custo](bool) { custo(); });
    auto issValor = [this, sem](bool) {
        FlagsVerificaSituacao v;
        v.atualiza_valor_iss = sem(chkLiberadoISS);
        return v;
    };
    ligaValor(DBEdit58, base_iss_old, base_iss_new, {chkLiberadoISS}, issValor);
    ligaValor(DBEdit59, aliq_iss_old, aliq_iss_new, {chkLiberadoISS}, issValor);
    for (ui::DbEdit* e : {DbEdtValorSAproveitamentoICMSST, DbEdtValorAproveitamentoICMSST})
        e->onExit = [this] { DbEdtValorSAproveitamentoICMSSTExit(); };

    // DIFAL
    DBEdit37->onEnter = [this] { aliq_icms_interno_old = num("ALIQUOTA_ICMS_INTERNO"); };
    // The order of the two calls matters: the first stores DIFERENCIAL_ALIQUOTA from the two state
    // rates, and the second reads it to compute the DIFAL base and value. The origin rate below
    // follows the same path.
    DBEdit37->onExit = [this] {
        aliq_icms_interno_new = num("ALIQUOTA_ICMS_INTERNO");
        if (aliq_icms_interno_new == aliq_icms_interno_old) return;
        CalculaDiferencialAliquotaItem();
        AtualizaDifalItem();
    };
    Edt_AliquotaEstadoOrigem->onEnter = [this] { aliq_estado_origem_old = num("ALIQUOTA_ESTADO_ORIGEM"); };
    Edt_AliquotaEstadoOrigem->onExit = [this] {
        aliq_estado_origem_new = num("ALIQUOTA_ESTADO_ORIGEM");
        if (aliq_estado_origem_new == aliq_estado_origem_old) return;
        CalculaDiferencialAliquotaItem();
        AtualizaDifalItem();
    };
    // No old value is compared here, so both steps are repeated each time the base is left.
    DBEditBASEDIFERENCIAL->onExit = [this] {
        CalculaDiferencialAliquotaItem();
        AtualizaDifalItem();
    };
    DBEdit45->onExit = [this] {
        Valor_Unitario();
        MarcaCreditoDifal();
    };
    CKLIBERABASEDIF->onClick = [this] { CKLIBERABASEDIFClick(); };
    btnCalculoDifal->onClick = [this] { btnCalculoDifalClick(); };
    // Refreshes PIS and COFINS after the poverty amount, but just for a supplier whose injunction
    // takes ICMS out of the PIS base, and with a stated ICMS above zero. btnCalculoDifalClick
    // calls this same handler.
    edtDifaValorCombatePobreza->onExit = [this] {
        if (PossuiLiminarExclusaoIcmsPis(cabecalho("CODIGO_FORNECEDOR")) == 1 && num("VALOR_ICMS_DESTACADO_NFE") > 0) {
            FlagsVerificaSituacao v;
            v.atualiza_base_pis_cofins = true;
            v.atualiza_valor_pis = !chkLiberadoPIS->checked();
            v.atualiza_valor_cofins = !chkLiberadoCOFINS->checked();
            verificaComCodigos(v);
        }
    };
    tbDifal->onShow = [this] {
        if (edtDifaBaseCalcUFTermino->canFocus()) edtDifaBaseCalcUFTermino->setFocus();
    };

    // IVA
    DBEditRubro->onEnter = [this] { sit_trib_iva_old = f("CODIGO_SITUACAO_TRIBUTARIA").asString(); };
    DBEditRubro->onExit = [this] { DBEditRubroExit(); };
    DBEditRubro->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == 114 && B_Rubro->enabled()) B_Rubro->click();
    };
    B_Rubro->onClick = [this] { B_RubroClick(); };
    // The old-value members are shared with the ICMS tab. That works because entering an edit
    // overwrites the member before that edit's own exit compares it.
    DBEditAliquotaIVA->onEnter = [this] { aliq_Old = num("ICMS"); };
    DBEditAliquotaIVA->onExit = [this] { DBEditAliquotaIVAExit(); };
    DBEditBaseIVA->onEnter = [this] { base_Old = num("BASE_CALCULO_ICMS"); };
    DBEditBaseIVA->onExit = [this] { DBEditBaseIVAExit(); };
    DBEditImpostoIVA->onEnter = [this] { valor_icms_old = num("VALOR_ICMS_NFE"); };
    DBEditImpostoIVA->onExit = [this] { DBEditImpostoIVAExit(); };

    // Observations
    for (ui::DbCheckBox* c : {dbCheckImprimeObsLivros, ckbBaseICMSPauta, ckbBaseICMSSTPauta})
        c->onClick = [this] { dbCheckImprimeObsLivrosClick(); };
    b_cst_obsicms->onClick = [this] { b_cst_obsicmsClick(); };
    DBEditCSTOBS->onExit = [this] { DBEditCSTOBSExit(); };
    PageControl4->onChange = [this] { PageControl4Change(); };
}

// Attaches the enter and exit logic of a value edit. velho and novo are captured by reference and
// used long after this call, so pass members of the window and not local variables. The callbacks
// and the box list are copied.
void TF_Nota_Entrada_Detalhe_Item_Novo::ligaValor(ui::DbEdit* edit, double& velho, double& novo,
                                                  std::vector<ui::DbCheckBox*> reseta,
                                                  std::function<FlagsVerificaSituacao(bool)> flags,
                                                  std::function<void()> antes, std::function<void(bool)> depois) {
    edit->onEnter = [this, edit, &velho] {
        data::Field* c = edit->field();
        // A null field counts as 0 here and on exit, so going from null to 0 is not a change.
        velho = c && !c->isNull() ? c->asFloat() : 0;
    };
    edit->onExit = [this, edit, &velho, &novo, reseta, flags, antes, depois] {
        if (!editando()) return;
        // Runs before the new value is read and before the boxes are cleared.
        if (antes) antes();
        data::Field* c = edit->field();
        novo = c && !c->isNull() ? c->asFloat() : 0;
        bool mudou = novo != velho;
        // Clearing comes before flags() is evaluated. With the ICMS value released, a rate going
        // from 18 to 12 unticks the box, the flag becomes true and the tax is recomputed; leaving
        // the rate at 18 keeps the box ticked and the typed value intact.
        if (mudou)
            for (ui::DbCheckBox* b : reseta) ResetaLiberacao(b);
        // Called even when nothing changed; it is the flags that say what has to be recomputed.
        verificaComCodigos(flags(mudou));
        if (depois) depois(mudou);
    };
}

// ---- Small routines --------------------------------------------------------------------------

bool TF_Nota_Entrada_Detalhe_Item_Novo::ativo(ui::Control* c) const { return activeControl() == c; }

// Tells whether the situation forbids DIFAL and stated ICMS changes. The first letter alone
// decides, and an empty situation is not locked, because taking a substring of an empty string at
// 0 is valid.
bool TF_Nota_Entrada_Detalhe_Item_Novo::situacaoTravada() const {
    std::string s = situacao().substr(0, 1);
    return s == "C" || s == "F" || s == "O" || s == "R";
}

// Reads a number from the invoice header. A missing field and a null both give 0, so callers can't
// tell them from a stored zero.
double TF_Nota_Entrada_Detalhe_Item_Novo::cabecalho(const char* nome) const {
    data::Field* c = nota_.findField(nome);
    return c && !c->isNull() ? comoNumero(c->value()) : 0;
}

// Text counterpart of cabecalho; a missing field gives an empty string instead of an error.
std::string TF_Nota_Entrada_Detalhe_Item_Novo::cabecalhoTexto(const char* nome) const {
    data::Field* c = nota_.findField(nome);
    return c ? c->asString() : std::string();
}

// Makes the click logic run whichever state the box is in. Unticking a ticked box triggers its
// handler, but setting an unticked box to false changes nothing, so the handler is then called
// directly to refresh the edit.
void TF_Nota_Entrada_Detalhe_Item_Novo::ResetaLiberacao(ui::DbCheckBox* caixa) {
    if (caixa->checked())
        caixa->setChecked(false);
    else
        chkLiberadoICMSClick(caixa);
}

// Returns 1 for a supplier with the injunction that takes ICMS out of the PIS base; a null flag is
// read as 0. It queries the database on each call.
int TF_Nota_Entrada_Detalhe_Item_Novo::PossuiLiminarExclusaoIcmsPis(double fornecedor) {
    return int(comoNumero(consulta({"SELECT /*PRG #1757*/ NVL(LIMINAR_EXCLUIR_ICMS_BASE_PIS, 0) L",
                                     "  FROM KALDO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :fornecedor"},
                                    {{"fornecedor", Value(fornecedor)}})));
}

// ---- Release boxes ---------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::chkLiberadoICMSClick(ui::CheckBox* sender) {
    // One handler serves seven release boxes and picks its branch by the field each is bound to.
    // The shared pattern is to refuse the release when the tax has no code or base, otherwise open
    // the value edit and focus it when ticked, or recalculate that tax when the user unticks it.
    if (!editando()) return;
    // A box that is not bound to data gives an empty name, matches no branch and goes straight to
    // the final gate.
    auto* box = dynamic_cast<ui::DbCheckBox*>(sender);
    std::string campoBox = box ? box->dataField() : std::string();
    bool marcado = sender->checked();
    // Separates a click by the user from a box changed by code such as ResetaLiberacao.
    // Recalculation is started here when the box has the focus; it is read early because the
    // branches may move the focus.
    bool eAtivo = ativo(sender);
    auto recalcula = [this](auto ajusta) {
        FlagsVerificaSituacao v;
        ajusta(v);
        verificaComCodigos(v);
    };
    // Reapplies the automatic tax rule after the branch has opened or locked edits. Branches that
    // return early after focusing an edit have to call it themselves; a refused release returns
    // without it.
    auto gate = [this] { VerificaImpostoEntradaAutomatico(); };

    if (campoBox == "TRIBUTACAO_ALTERADA_MANUAL") {
        purchases::HabilitaDesabilitaCampoLiberado(DBEdit43, chkLiberadaBaseICMS);
        if (marcado && DBEdit43->canFocus()) DBEdit43->setFocus();
        // Focus is tested again after the line above may have moved it. Ticking the box normally
        // lands in the base edit and stops here, while unticking stays on the box and goes on to
        // recalculate.
        if (ativo(sender)) {
            if (chkLiberadoICMS->checked()) chkLiberadoICMS->setChecked(false);
            // With the base no longer released, the base and the PIS/COFINS figures that rest on
            // it are recomputed too. If the box is still ticked, just the ICMS value is.
            bool base = !chkLiberadaBaseICMS->checked();
            recalcula([base](FlagsVerificaSituacao& v) {
                v.atualiza_valor_imposto = true;
                v.atualiza_base = v.atualiza_base_pis_cofins = v.atualiza_valor_pis = v.atualiza_valor_cofins = base;
            });
        }
    } else if (campoBox == "LIBERADO_VALOR_ICMS_NFE") {
        std::string codigo = f("CODIGO_SITUACAO_TRIBUTARIA").asString();
        // Without a tax code there is no rule to release from, so the tick is undone and the value
        // locked. Unticking enters this handler again, and that inner call ends at this same
        // return.
        if (codigo.empty()) {
            if (sender->checked()) sender->setChecked(false);
            travado(DBEdit44);
            return;
        }
        // Opened first, then handed to the validation with the code, the rate edit and the release
        // box, so the rules of the tax code have the last word on the state.
        DBEdit44->setReadOnly(false);
        purchases::ValidaSituacaoTributariaICMS(codigo, false, DBEdit4, categoria("NOTA_TRANSFERENCIA_ICMS"), DBEdit44,
                                                chkLiberadoICMS, cabecalhoTexto("SEQUENCIAL_CATEGORIA_ENTRADA"),
                                                categoria("POSSUI_REGIME_ESPECIAL"));
        if (sender->checked() && DBEdit44->canFocus())
            DBEdit44->setFocus();
        else if (!sender->checked() && eAtivo)
            recalcula([](FlagsVerificaSituacao& v) { v.atualiza_valor_imposto = true; });
    } else if (campoBox == "LIBERADO_VALOR_IPI_NFE") {
        std::string codigo = f("SITUACAO_TRIBUTARIA_IPI").asString();
        if (codigo.empty()) {
            if (sender->checked()) sender->setChecked(false);
            travado(DBEdit5);
            return;
        }
        DBEdit5->setReadOnly(false);
        purchases::ValidaSituacaoTributariaIPI(codigo, false, DBEdit5, DBEdit48, chkLiberadoIPI);
        // Sends the user to the value just released and leaves after applying the gate; the
        // recalculation below is meant for the unticked case.
        if (sender->checked() && DBEdit48->canFocus()) {
            DBEdit48->setFocus();
            gate();
            return;
        }
        if (!sender->checked() && eAtivo) recalcula([](FlagsVerificaSituacao& v) { v.atualiza_valor_ipi = true; });
    } else if (campoBox == "LIBERADO_VALOR_ISS") {
        // ISS has no tax code to check, so a positive base and a positive rate are required. A
        // base of 500 with rate 0 refuses the release.
        if (num("BASE_CALCULO_ISS") <= 0 || num("ALIQUOTA_ISS") <= 0) {
            if (sender->checked()) sender->setChecked(false);
            travado(DBEdit60);
            return;
        }
        DBEdit60->setReadOnly(false);
        purchases::HabilitaDesabilitaLiberacaoValor(DBEdit58, DBEdit59, DBEdit60, chkLiberadoISS);
        if (sender->checked() && DBEdit60->canFocus()) {
            DBEdit60->setFocus();
            gate();
            return;
        }
        if (!sender->checked() && eAtivo) recalcula([](FlagsVerificaSituacao& v) { v.atualiza_valor_iss = true; });
    } else if (campoBox == "LIBERADO_VALOR_PIS_NFE" || campoBox == "LIBERADO_VALOR_COFINS_NFE") {
        // PIS and COFINS are both governed by the PIS code, so when it is empty both releases are
        // undone and both values locked.
        std::string codigo = f("SITUACAO_TRIBUTARIA_PIS").asString();
        if (codigo.empty()) {
            for (ui::DbCheckBox* c : {chkLiberadoPIS, chkLiberadoCOFINS})
                if (c->checked()) c->setChecked(false);
            travado(DBEdit56);
            travado(DBEdit57);
            return;
        }
        DBEdit56->setReadOnly(false);
        DBEdit57->setReadOnly(false);
        purchases::ValidaSituacaoTributariaPisCofins(codigo, false, DBEdit53, DBEdit56, DBEdit54, DBEdit57,
                                                     chkLiberadoPIS, chkLiberadoCOFINS);
        bool pis = sender == chkLiberadoPIS;
        if (sender->checked()) {
            if (pis && DBEdit56->canFocus())
                DBEdit56->setFocus();
            else if (!pis && DBEdit57->canFocus())
                DBEdit57->setFocus();
        } else if (eAtivo) {
            // Unticking one of the pair recomputes that tax alone, leaving a value typed for the
            // other untouched.
            recalcula([pis](FlagsVerificaSituacao& v) {
                v.atualiza_valor_pis = pis;
                v.atualiza_valor_cofins = !pis;
            });
        }
    } else if (campoBox == "LIBERA_VALOR_DESONERACAO") {
        purchases::HabilitaDesabilitaCampoLiberado(Edt_ValorDesoneracao, chkLiberadaValorDesoneracao);
        if (f("CODIGO_SITUACAO_TRIBUTARIA").asString().empty()) {
            if (sender->checked()) sender->setChecked(false);
            travado(Edt_ValorDesoneracao);
            return;
        }
        Edt_ValorDesoneracao->setReadOnly(false);
        if (sender->checked() && Edt_ValorDesoneracao->canFocus())
            Edt_ValorDesoneracao->setFocus();
        else if (!sender->checked() && eAtivo)
            recalcula([](FlagsVerificaSituacao& v) { v.atualiza_valor_desoneracao = true; });
        // The final look follows the box as it stands now: enabled and yellow when ticked,
        // disabled and grey when not. This settles the edit after the read-only flag was lifted
        // above.
        bool c = sender->checked();
        Edt_ValorDesoneracao->setEnabled(c);
        liberado(Edt_ValorDesoneracao, c);
    }
    gate();
}

// ---- Stated ICMS and ICMS ST ---------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit44Change() { AtualizaIcmsDestacadoNfe(); }

// Carries a new ICMS value to what depends on it. For taxation type 1 the stated ICMS is a copy of
// the ICMS value; for other types it keeps its own figure. The PIS/COFINS base is flagged just for
// suppliers with the injunction, and a released PIS or COFINS value is not flagged.
void TF_Nota_Entrada_Detalhe_Item_Novo::AtualizaIcmsDestacadoNfe() {
    if (!editando()) return;
    if (V_CodigoTipoTributacao == 1) poe("VALOR_ICMS_DESTACADO_NFE", num("VALOR_ICMS_NFE"));
    FlagsVerificaSituacao v;
    v.atualiza_base_pis_cofins = PossuiLiminarExclusaoIcmsPis(cabecalho("CODIGO_FORNECEDOR")) == 1;
    v.atualiza_valor_pis = !chkLiberadoPIS->checked();
    v.atualiza_valor_cofins = !chkLiberadoCOFINS->checked();
    verificaComCodigos(v);
}

// Opens the stated ICMS for typing in the cases where AtualizaIcmsDestacadoNfe does not overwrite
// it. Type 0 or 2 opens it, type 1 closes it, a negative type closes it, and so does a locked
// situation.
void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaIcmsDestacadoNfe(int tipo_tributacao) {
    bool habilitado = !situacaoTravada() && tipo_tributacao >= 0 && tipo_tributacao != 1;
    Edt_ValorIcmsDestacadoNfe->setEnabled(habilitado);
    Edt_ValorIcmsDestacadoNfe->setReadOnly(!habilitado);
    Edt_ValorIcmsDestacadoNfe->setColor(habilitado ? ui::clWindow : ui::clMenu);
    Edt_ValorIcmsDestacadoNfe->setFontColor(habilitado ? ui::clBlack : ui::clWindowText);
}

// Reapplies the rules of the current tax codes without asking for specific recalculations, then
// passes the retained value on under the newly chosen format.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBLCBFormatoICMSSTCloseUp() {
    verifica_situacao(f("CODIGO_SITUACAO_TRIBUTARIA").asString(), f("SITUACAO_TRIBUTARIA_IPI").asString(),
                      f("SITUACAO_TRIBUTARIA_PIS").asString(), {});
    DbEdtValorSAproveitamentoICMSSTExit();
}

// In formats 1 and 2 the retained ST becomes the ST value of the item: a retained 45 sets
// VALOR_ICMS_ST to 45. Other formats leave that field alone. Item total and unit cost are
// refreshed in every format.
void TF_Nota_Entrada_Detalhe_Item_Novo::DbEdtValorSAproveitamentoICMSSTExit() {
    if (!editando()) return;
    int formato = int(num("FORMATO_ICMS_ST_RETIDO"));
    if (formato == 1 || formato == 2) poe("VALOR_ICMS_ST", num("VALOR_ICMS_ST_RETIDO"));
    Valor_Total();
    Valor_Unitario();
}

// ---- Relieved ICMS ---------------------------------------------------------------------------

int TF_Nota_Entrada_Detalhe_Item_Novo::ExigeBeneficioFiscalIcms(double empresa) {
    return int(comoNumero(consulta({"SELECT /*PRG #1757*/ NVL(EXIGE_BENEFICIO_FISCAL_ICMS, 0) E",
                                     "  FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa"},
                                    {{"empresa", Value(empresa)}})));
}

// Selects the constant 1, so a non-null result means that the company has a benefit registered for
// this tax code. Returns 1 or 0.
int TF_Nota_Entrada_Detalhe_Item_Novo::PossuiBeneficioIcms(const std::string& codigo_situacao_tributaria,
                                                           double codigo_empresa) {
    Value v = consulta({"SELECT /*PRG #1757*/ 1 FROM KALDO_FIS.EMPRESA_BENEFICIO_ICMS",
                        " WHERE CODIGO_EMPRESA = :codigo_empresa",
                        "   AND CODIGO_SITUACAO_TRIBUTARIA = :codigo_situacao_tributaria"},
                       {{"codigo_empresa", Value(codigo_empresa)},
                        {"codigo_situacao_tributaria", Value(codigo_situacao_tributaria)}});
    return v.isNull() ? 0 : 1;
}

// Finds the adjustment code for the state and category among the rows of purpose 'ID'. Returns an
// empty string when there is none, and the first row delivered when there are several.
std::string TF_Nota_Entrada_Detalhe_Item_Novo::BuscaCodigoAjusteDesoneracao(const std::string& uf,
                                                                            double sequencial_categoria_entrada) {
    Value v = consulta({"SELECT /*PRG #1757*/ CODIGO_AJUSTE FROM KALDO_MAT.CATEGORIA_AJUSTES_EFD",
                        " WHERE UF = :uf AND FINALIDADE = 'ID'",
                        "   AND SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada"},
                       {{"uf", Value(uf)}, {"sequencial_categoria_entrada", Value(sequencial_categoria_entrada)}});
    return v.isNull() ? std::string() : data::valueAsString(v);
}

// Gathers the item, header and company data, lets purchases::CalculaDesoneracao decide, and
// applies the action it returns. The decision stays apart from the dataset, and the fields are
// written here alone, in edit mode.
void TF_Nota_Entrada_Detalhe_Item_Novo::CalculaDesoneracaoIcms() {
    if (!editando()) return;
    purchases::EntradaDesoneracao e;
    Value metodo = U_KALDO::ConfigValue("CALCULO_FATURAMENTO");
    e.metodo = metodo.isNull() ? std::string() : data::valueAsString(metodo);
    e.possuiSuframa = !cabecalhoTexto("SUFRAMA").empty();
    data::Field* validade = nota_.findField("DATA_VALIDADE_SUFRAMA");
    // A missing expiry becomes 0, so an ordinary entry date is later than it and the registration
    // does not count as valid. The comparison includes the last day: an entry on the expiry date
    // itself is accepted.
    double limite = validade && !validade->isNull() ? validade->asDateTime().value : 0;
    e.suframaValida = cabecalho("DATA_ENTRADA") <= limite;
    e.orgaoPublico = cabecalho("ORGAO_PUBLICO") == 1;
    e.aliquota = num("ALIQUOTA_DESONERACAO");
    e.mercadoria = num("VALOR_MERCADORIA");
    e.base = num("BASE_CALCULO_ICMS");
    e.reducao = num("REDUCAO_ICMS");
    e.resolucao = int(num("POSSUI_RESOLUCAO_ICMS_SEFAZ"));
    e.tipoTributacao = V_CodigoTipoTributacao;
    e.diferimento = V_Diferimento;
    e.tipoReducao = V_CodigoTipoReducao;
    double empresa = cabecalho("CODIGO_EMPRESA");
    // The conditions go from cheap to costly in part: the benefit table is queried only when the
    // company requires the benefit and the rate is above zero. The tax code comes from the member
    // V_CodigoSituacaoTributaria, not from the field.
    e.qualifica = ExigeBeneficioFiscalIcms(empresa) == 1 && e.aliquota > 0 &&
                  PossuiBeneficioIcms(V_CodigoSituacaoTributaria, empresa) == 1;
    purchases::Desoneracao d = purchases::CalculaDesoneracao(e);
    switch (d.acao) {
    case purchases::AcaoDesoneracao::Mantem:
        return;
    case purchases::AcaoDesoneracao::Limpa:
        // Clears value, reason and adjustment code together, and only when there is a value to
        // remove; an item without relief keeps its fields unwritten.
        if (num("VALOR_DESONERACAO") > 0) {
            f("VALOR_DESONERACAO").setFloat(0);
            f("MOTIVO_DESONERACAO_ICMS").clear();
            f("COD_AJUSTE_ICMS_DESONERADO").clear();
        }
        return;
    case purchases::AcaoDesoneracao::Define:
    case purchases::AcaoDesoneracao::DefineComCodigo:
        f("VALOR_DESONERACAO").setFloat(d.valor);
        // Reason and code accompany a positive value. If the result is 0, the value is stored and
        // whatever reason or code the item had remains.
        if (d.valor > 0) {
            f("MOTIVO_DESONERACAO_ICMS").setInteger(d.motivo);
            if (d.acao == purchases::AcaoDesoneracao::DefineComCodigo) {
                std::string k = f("COD_AJUSTE_ICMS_DESONERADO").asString();
                // An adjustment code already on the item is respected; the table is searched just
                // to fill an empty one.
                if (k.empty())
                    k = BuscaCodigoAjusteDesoneracao(cabecalhoTexto("UF_EMPRESA"),
                                                     cabecalho("SEQUENCIAL_CATEGORIA_ENTRADA"));
                f("COD_AJUSTE_ICMS_DESONERADO").setString(k);
            }
        }
        return;
    }
}

// Decides whether relief can be entered, and wipes the figures when nothing allows it. The
// controls arrive as parameters, so their fields are found through their data binding.
void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaCamposDesoneracao(ui::Control* aliquota, ui::Control* valor,
                                                                  ui::CheckBox* liberadoBox, int regimeEspecial) {
    int boletim = categoria("SOLICITAR_BOLETIM_OCORRENCIA");
    bool motivo = !f("MOTIVO_DESONERACAO_ICMS").isNull() && !f("MOTIVO_DESONERACAO_ICMS").asString().empty();
    // The rate opens when the category uses the occurrence bulletin and there is a reason or the
    // company requires the benefit; in all other cases the special regime decides. With bulletin
    // 1, no reason, no requirement and regime 0 it stays closed; regime 1 opens it.
    bool rate = boletim == 1 && (motivo || ExigeBeneficioFiscalIcms(cabecalho("CODIGO_EMPRESA")) == 1)
                    ? true
                    : regimeEspecial == 1;
    aliquota->setEnabled(rate);
    // The value follows its release box, not the rate rule, because it is calculated unless
    // released.
    valor->setEnabled(liberadoBox->checked());
    aliquota->setColor(aliquota->enabled() ? ui::clWindow : ui::clMenu);
    valor->setColor(valor->enabled() ? ui::clWindow : ui::clMenu);
    liberadoBox->setEnabled(rate);
    // With no bulletin, no reason and no special regime, relief has no basis, so rate, value and
    // release are reset. This writes to the item and is therefore limited to edit mode.
    if (boletim == 0 && !motivo && regimeEspecial == 0 && editando()) {
        for (ui::Control* c : {valor, aliquota})
            if (auto* d = dynamic_cast<ui::DataAware*>(c); d && d->field()) zera(d->field()->fieldName().c_str());
        if (liberadoBox->checked()) liberadoBox->setChecked(false);
        if (auto* d = dynamic_cast<ui::DataAware*>(liberadoBox); d && d->field()) zera(d->field()->fieldName().c_str());
    }
}

// ---- DIFAL -----------------------------------------------------------------------------------

bool TF_Nota_Entrada_Detalhe_Item_Novo::VerificaDifalCTe() {
    // Only document model 57, the electronic transport document (CT-e), can qualify; other models
    // answer false without a query. For a CT-e the database package decides from the invoice
    // number.
    if (cabecalhoTexto("CODIGO_MODELO_DOCUMENTO") != "57") return false;
    Value v = consulta({"SELECT /*PRG #1757*/ KALDO_MAT.PKG_ITEM_ENTRADA.CALCULA_DIFAL_CTE(:SEQUENCIAL_NOTA_ENTRADA) CALCULA",
                        "  FROM KALDO.DUAL"},
                       {{"SEQUENCIAL_NOTA_ENTRADA", Value(cabecalho("SEQUENCIAL_NOTA_ENTRADA"))}});
    return comoNumero(v) > 0;
}

// Shows the split tab for CFOPs starting with 2 or 3, which are entries from another state or from
// abroad, and for a CT-e that carries DIFAL. 2102 opens it and 1102 does not. The empty test
// protects the access to the first character.
void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaAbaDifal() {
    std::string cfop = f("CODIGO_NATUREZA_OPERACAO").asString();
    bool aberta = (!cfop.empty() && (cfop[0] == '2' || cfop[0] == '3')) || V_CteDifal;
    tbDifal->setEnabled(aberta);
    tbDifal->setTabVisible(aberta);
}

namespace {
// Returns the form of DIFAL calculation. With the bulletin in use the form stored on the item is
// taken as it is; otherwise it is derived from the tax code, states, date, classification and
// parties, and stored on the item. As it may write, callers check for edit mode first.
std::string formaDifal(TF_Nota_Entrada_Detalhe_Item_Novo& j, int boletim, data::Dataset& item,
                       const std::function<double(const char*)>& cab, const std::function<std::string(const char*)>& cabT) {
    if (boletim == 1) return item.fieldByName("FORMA_CALCULO_DIFAL").asString();
    purchases::ItemDifal i;
    // Item numbers are read with null as 0, so an item still being filled in can be evaluated.
    auto n = [&item](const char* c) {
        data::Field& x = item.fieldByName(c);
        return x.isNull() ? 0.0 : comoNumero(x.value());
    };
    i.codigoSituacao = item.fieldByName("CODIGO_SITUACAO_TRIBUTARIA").asString();
    i.ufOrigem = cabT("UF_CLIENTE_FORNECEDOR");
    i.ufDestino = cabT("UF_EMPRESA");
    i.dataEntrada = rtl::DateTime{cab("DATA_ENTRADA")};
    i.cfop = n("CODIGO_NATUREZA_OPERACAO");
    i.classificacaoFiscal = n("ID_CLASSIFICACAO_FISCAL");
    i.enquadramento = cab("ENQUADRAMENTO");
    i.naturezaEstabelecimento = cab("NATUREZA_ESTABELECIMENTO");
    i.categoria = cab("SEQUENCIAL_CATEGORIA_ENTRADA");
    i.codigoMaterial = n("CODIGO_MATERIAL");
    i.codigoFornecedor = cab("CODIGO_FORNECEDOR");
    (void)j;
    std::string forma = purchases::RetornaFormaCalculoDifal(i);
    item.fieldByName("FORMA_CALCULO_DIFAL").setString(forma);
    return forma;
}
} // namespace

// Computes the DIFAL base and value from what the item holds now. The form is resolved before the
// merchandise test, so it is already stored on an item that has no value yet; the amounts are then
// left unchanged.
void TF_Nota_Entrada_Detalhe_Item_Novo::CalculaDifalItem() {
    if (!editando()) return;
    std::string forma = formaDifal(
        *this, SolicitaBoletimOcorrencia(), item(), [this](const char* c) { return cabecalho(c); },
        [this](const char* c) { return cabecalhoTexto(c); });
    if (num("VALOR_MERCADORIA") <= 0) return;
    // The release state and the current base go in together, so that a base opened for typing can
    // be taken into account instead of a derived one.
    purchases::Difal d = purchases::CalculaDifal(forma, num("BASE_CALCULO_ICMS"), num("DIFERENCIAL_ALIQUOTA"),
                                                 num("ALIQUOTA_ESTADO_ORIGEM"), num("ALIQUOTA_ICMS_INTERNO"),
                                                 CKLIBERABASEDIF->checked() ? 1 : 0, num("BASE_DIFERENCIAL_ALIQUOTA"));
    poe("VALOR_DIFERENCIAL_ALIQUOTA", d.valor);
    poe("BASE_DIFERENCIAL_ALIQUOTA", d.base);
}

// Guarded entry to CalculaDifalItem for changes in the rates. Material, fiscal classification,
// CFOP and tax code must all be filled in; codes made of blanks count as empty.
void TF_Nota_Entrada_Detalhe_Item_Novo::AtualizaDifalItem() {
    if (situacaoTravada() || !editando()) return;
    for (const char* c : {"CODIGO_MATERIAL", "ID_CLASSIFICACAO_FISCAL", "CODIGO_NATUREZA_OPERACAO",
                          "CODIGO_SITUACAO_TRIBUTARIA"})
        if (rtl::trim(f(c).asString()).empty()) return;
    CalculaDifalItem();
}

// Stores the difference rate between the origin state and the internal rate, then updates the
// credit box, which reads the rate just stored.
void TF_Nota_Entrada_Detalhe_Item_Novo::CalculaDiferencialAliquotaItem() {
    if (situacaoTravada() || !editando()) return;
    poe("DIFERENCIAL_ALIQUOTA",
        purchases::CalculaDiferencialAliquota(num("ALIQUOTA_ESTADO_ORIGEM"), num("ALIQUOTA_ICMS_INTERNO")));
    MarcaCreditoDifal();
}

// Sets the DIFAL credit box from the company parameter and a positive difference rate. It also
// unticks the box when either fails, so a tick made by hand does not survive a rate change under
// those conditions. A change of state runs the box's click and with it the unit cost.
void TF_Nota_Entrada_Detalhe_Item_Novo::MarcaCreditoDifal() {
    if (situacaoTravada() || !editando()) return;
    cbxDifAliquota->setChecked(MarcaAutomaticoDifal(cabecalho("CODIGO_EMPRESA")) && num("DIFERENCIAL_ALIQUOTA") > 0);
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::MarcaAutomaticoDifal(double empresa) {
    return comoNumero(consulta({"SELECT /*PRG #1757*/ NVL(MARCAR_AUTO_NOTA_ENTRADA_DIFAL, 0) M",
                                "  FROM KALDO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = :empresa"},
                               {{"empresa", Value(empresa)}})) > 0;
}

// Ticking just opens the base. Unticking recalculates first, and since the box already reads
// unchecked, the calculation is told that the base is no longer released. When the edit can't take
// the focus neither step is done, and only the look is refreshed.
void TF_Nota_Entrada_Detalhe_Item_Novo::CKLIBERABASEDIFClick() {
    if (!editando()) return;
    if (CKLIBERABASEDIF->checked() && DBEditBASEDIFERENCIAL->canFocus()) {
        DBEditBASEDIFERENCIAL->setReadOnly(false);
    } else if (DBEditBASEDIFERENCIAL->canFocus()) {
        CalculaDifalItem();
        DBEditBASEDIFERENCIAL->setReadOnly(true);
    }
    DBEditBASEDIFERENCIAL->setColor(ui::clBtnFace);
    purchases::HabilitaDesabilitaCampoLiberado(DBEditBASEDIFERENCIAL, CKLIBERABASEDIF);
}

// Computes the split of DIFAL between the origin and destination states and the poverty fund
// share, and stores the four results. Defaults are written to the item before the inputs are
// collected, because the inputs are read back from the fields.
void TF_Nota_Entrada_Detalhe_Item_Novo::CalculaPartilhaDifal() {
    if (!editando()) return;
    std::string forma = formaDifal(
        *this, SolicitaBoletimOcorrencia(), item(), [this](const char* c) { return cabecalho(c); },
        [this](const char* c) { return cabecalhoTexto(c); });
    // An absent share means that the whole amount is split at 100, and a negative poverty rate is
    // brought to 0.
    if (num("DIFAL_PERCENTUAL_PARTILHA") == 0) f("DIFAL_PERCENTUAL_PARTILHA").setFloat(100);
    if (num("DIFAL_PERCENTUAL_POBREZA") <= 0) poe("DIFAL_PERCENTUAL_POBREZA", 0);
    purchases::EntradaPartilhaDifal e;
    e.forma = forma;
    e.baseIcms = num("BASE_CALCULO_ICMS");
    e.aliquotaDestino = num("DIFAL_ALIQUOTA_ICMS_DESTINO");
    e.aliquotaInterestadual = num("DIFAL_ALIQUOTA_INTERESTADUAL");
    e.percentualPartilha = num("DIFAL_PERCENTUAL_PARTILHA");
    e.percentualPobreza = num("DIFAL_PERCENTUAL_POBREZA");
    e.reducaoDestino = num("DIFAL_ALIQUOTA_REDUCAO_DESTINO");
    auto zeraResultados = [this] {
        for (const char* c : {"DIFAL_BASE_ICMS_DESTINO", "DIFAL_VALOR_ICMS_INICIO", "DIFAL_VALOR_ICMS_DESTINO",
                              "DIFAL_VALOR_COMBATE_POBREZA"})
            zera(c);
    };
    // Without both rates and a share no split exists, so old results are zeroed rather than left
    // looking current. The warning and the focus are reserved for a missing destination rate.
    if (e.aliquotaDestino <= 0 || e.aliquotaInterestadual <= 0 || e.percentualPartilha <= 0) {
        zeraResultados();
        if (e.aliquotaDestino <= 0) {
            ui::messageDlg("A Alíquota UF Término não foi informada.\nPor Favor Verifique!", ui::MsgType::Warning,
                           {ui::Button_OK});
            if (edtDifaAliquotaUFDestino->canFocus()) edtDifaAliquotaUFDestino->setFocus();
        }
        return;
    }
    // An item without merchandise value keeps its previous results, since the calculation is not
    // reached.
    if (num("VALOR_MERCADORIA") <= 0) return;
    double dif = purchases::CalculaDiferencialAliquota(e.aliquotaDestino, e.aliquotaInterestadual);
    // The base comes first because the value on the next line is computed from it; both go into
    // the split as its starting figures.
    e.base0 = purchases::CalculaBaseDifal(forma, e.baseIcms, dif, e.aliquotaInterestadual, e.aliquotaDestino, 0, 0);
    e.valor0 = purchases::CalculaValorDifal(forma, e.baseIcms, dif, e.aliquotaInterestadual, e.aliquotaDestino,
                                            e.base0);
    // Rounding is passed in as a callback to Redonda, which keeps the split free of a dependency
    // on the window.
    purchases::PartilhaDifal p =
        purchases::CalculaPartilhaDifal(e, [this](double v) { return Redonda(2, v); });
    poe("DIFAL_BASE_ICMS_DESTINO", p.baseDestino);
    poe("DIFAL_VALOR_ICMS_DESTINO", p.valorDestino);
    poe("DIFAL_VALOR_ICMS_INICIO", p.valorInicio);
    poe("DIFAL_VALOR_COMBATE_POBREZA", p.valorPobreza);
}

// Writing the result fields does not leave the poverty edit, so its exit handler is run by hand to
// bring PIS and COFINS up to date. The test matters because calling an empty std::function throws.
void TF_Nota_Entrada_Detalhe_Item_Novo::btnCalculoDifalClick() {
    CalculaPartilhaDifal();
    if (edtDifaValorCombatePobreza->onExit) edtDifaValorCombatePobreza->onExit();
}

// ---- Paraguayan VAT ----------------------------------------------------------------------------

namespace {
// Shared lookup of tax codes for the rubric and for the book observation. It searches by
// description, the first column, and returns the code from the second.
Value pesquisaSituacao(ui::Component* dono) {
    TF_PesquisaGlobal2 p(dono);
    return p.Open("SELECT /*PRG #1757*/ DESCRICAO \"Descrição\", CODIGO_SITUACAO_TRIBUTARIA \"Código\""
                  " FROM KALDO_FIS.SITUACAO_TRIBUTARIA ORDER BY DESCRICAO",
                  2, 1, 1, pgWordSearch);
}

std::string descricaoSituacao(const std::string& codigo) {
    Value v = consulta({"SELECT /*PRG #1757*/ DESCRICAO FROM KALDO_FIS.SITUACAO_TRIBUTARIA",
                        " WHERE CODIGO_SITUACAO_TRIBUTARIA = :codigo"},
                       {{"codigo", Value(codigo)}});
    return v.isNull() ? std::string() : data::valueAsString(v);
}

// Taxation type of a code as text, so that an unknown code can be compared with "1" without a
// numeric conversion.
std::string tipoSituacao(const std::string& codigo) {
    Value v = consulta({"SELECT /*PRG #1757*/ CODIGO_TIPO_TRIBUTACAO FROM KALDO_FIS.SITUACAO_TRIBUTARIA",
                        " WHERE CODIGO_SITUACAO_TRIBUTARIA = :codigo"},
                       {{"codigo", Value(codigo)}});
    return comoTexto(v);
}
} // namespace

// Focus goes to the edit first so that its enter handler records the old code before the lookup
// replaces it. A cancelled lookup, or an item not being edited, changes nothing.
void TF_Nota_Entrada_Detalhe_Item_Novo::B_RubroClick() {
    if (DBEditRubro->canFocus()) DBEditRubro->setFocus();
    Value v = pesquisaSituacao(this);
    if (v.isNull() || !editando()) return;
    f("CODIGO_SITUACAO_TRIBUTARIA").setString(data::valueAsString(v));
    DBEditRubroExit();
}

// Validates and applies the rubric: description, availability of the book observation, then
// recalculation and unit cost. An empty code clears the description and ends with Abort, so
// nothing after it runs.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEditRubroExit() {
    auto descreve = [this](const std::string& d) {
        DBTextRubro->setCaption(d);
        if (data::Field* c = item().findField("DESCRICAO_SITUACAO_TRIBUTARIA")) {
            if (d.empty())
                c->clear();
            else
                c->setString(d);
        }
    };
    if (DBEditRubro->text().empty()) {
        if (editando()) descreve("");
        throw rtl::Abort();
    }
    std::string codigo = f("CODIGO_SITUACAO_TRIBUTARIA").asString();
    if (editando()) descreve(descricaoSituacao(codigo));
    sit_trib_New = codigo;
    bool mudou = codigo != sit_trib_iva_old;
    if (situacao() != "F") {
        // The observation box is available when the VAT rate can't be typed, and the rate edit's
        // enabled state is what decides.
        dbCheckImprimeObsLivros->setEnabled(!DBEditAliquotaIVA->enabled());
        if (mudou) {
            if (sit_trib_iva_old.empty()) {
                dbCheckImprimeObsLivrosClick();
            } else {
                // Compares the taxation types of the old and new code. Moving into type 1 ticks
                // the observation if the rate edit is disabled; moving out of type 1 reapplies the
                // box's present state. A change within the same side of type 1 leaves the
                // observation alone.
                std::string velho = tipoSituacao(sit_trib_iva_old), novo = tipoSituacao(codigo);
                if (velho != "1" && novo == "1")
                    dbCheckImprimeObsLivros->setChecked(!DBEditAliquotaIVA->enabled());
                else if (velho == "1" && novo != "1")
                    dbCheckImprimeObsLivrosClick();
            }
        }
    } else {
        dbCheckImprimeObsLivros->setEnabled(false);
    }
    FlagsVerificaSituacao v;
    // A new code asks for base and tax again. They are also requested when the inciso edit can
    // take the focus, even with the same code.
    if (mudou || DBEditInciso->canFocus()) v.atualiza_base = v.atualiza_valor_imposto = true;
    verificaComCodigos(v);
    // The new code becomes the old one at once, because B_RubroClick can call this routine again
    // without the edit being re-entered.
    sit_trib_iva_old = codigo;
    Valor_Unitario();
}

// A changed rate asks for both base and tax to be recomputed; an unchanged one still passes
// through verificaComCodigos with default flags.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEditAliquotaIVAExit() {
    Valor_Unitario();
    aliq_New = num("ICMS");
    FlagsVerificaSituacao v;
    if (aliq_New != aliq_Old) v.atualiza_base = v.atualiza_valor_imposto = true;
    verificaComCodigos(v);
}

// A typed base leads to a new tax but is not itself recomputed. The item is marked as manually
// altered after the recalculation; that mark is the same field behind the ICMS base release box.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEditBaseIVAExit() {
    base_New = num("BASE_CALCULO_ICMS");
    FlagsVerificaSituacao v;
    bool mudou = base_New != base_Old;
    v.atualiza_valor_imposto = mudou;
    verificaComCodigos(v);
    if (mudou && editando()) f("TRIBUTACAO_ALTERADA_MANUAL").setInteger(1);
}

// A typed tax is accepted as it stands: the item is marked as manually altered and nothing is
// recalculated over it.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEditImpostoIVAExit() {
    valor_icms_new = num("VALOR_ICMS_NFE");
    if (valor_icms_new != valor_icms_old && editando()) f("TRIBUTACAO_ALTERADA_MANUAL").setInteger(1);
}

// ---- ICMS observations of the fiscal books ------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::dbCheckImprimeObsLivrosClick() {
    // Ignored while the window is hidden, so that a box changing state at that time does not clear
    // observation fields of the item.
    if (visible()) HabilitaObservacaoIcms(dbCheckImprimeObsLivros->checked());
}

// Switching on just opens the controls. Switching off also empties what they hold, so the item
// doesn't keep an observation that is no longer printed; outside edit mode only the screen is
// cleared.
void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaObservacaoIcms(bool ligado) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{DBEditCSTOBS, DBEditObsAliq, DBEditObsAliqRed,
                                                              DBEditObsBase, DBEditObsValor, b_cst_obsicms})
        estado(c, ligado);
    if (ligado) return;
    DBText20ObsCst->setCaption("");
    if (!editando()) return;
    for (const char* c : {"IMPRIME_OBS_ALIQUOTA_ICMS", "IMPRIME_OBS_VALOR_ICMS", "IMPRIME_OBS_BASE_CALCULO_ICMS",
                          "IMPRIME_OBS_ALIQUOTA_REDUCAO", "IMPRIME_OBS_LIVROS"})
        zera(c);
    // Cleared to null and not zeroed, since this is a code and not an amount; the test avoids
    // writing a field that is already empty.
    if (!f("IMPRIME_OBS_CST_ICMS_NOTA").isNull()) f("IMPRIME_OBS_CST_ICMS_NOTA").clear();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_cst_obsicmsClick() {
    if (DBEditCSTOBS->canFocus()) DBEditCSTOBS->setFocus();
    Value v = pesquisaSituacao(this);
    if (v.isNull() || !editando()) return;
    f("IMPRIME_OBS_CST_ICMS_NOTA").setString(data::valueAsString(v));
    DBEditCSTOBSExit();
}

// Shows the description of the observation code and copies it to the item where such a field
// exists. An empty code clears both and ends with Abort, which also stops a caller such as
// b_cst_obsicmsClick.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEditCSTOBSExit() {
    data::Field* d = item().findField("DESC_CST_OBS_ICMS");
    if (DBEditCSTOBS->text().empty()) {
        DBText20ObsCst->setCaption("");
        if (d && editando()) d->clear();
        throw rtl::Abort();
    }
    std::string descricao = descricaoSituacao(f("IMPRIME_OBS_CST_ICMS_NOTA").asString());
    DBText20ObsCst->setCaption(descricao);
    if (d && editando()) d->setString(descricao);
}

// ---- Tax tabs ---------------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::PageControl4Change() {
    // Puts the cursor on the first useful edit of the chosen tax tab. Tabs not listed, such as
    // social security and the DIFAL split, keep the focus where it is.
    ui::TabSheet* t = PageControl4->activePage();
    // The cast gives the whole chain the common type ui::Control*; without it the branches would
    // have to agree on the type of the last operand, a null pointer, and the edit class.
    ui::Control* e = t == TabICMS       ? static_cast<ui::Control*>(DBEdit20)
                     : t == TabICMSST   ? DbEdtAliquotaAproveitamentoICMSST
                     : t == TabIPI      ? DBEdit38
                     : t == TabPISCOFINS ? DBEdit51
                     : t == TabISS      ? DBEdit58
                     : t == TabIVA      ? DBEditRubro
                                        : nullptr;
    if (e && e->canFocus()) e->setFocus();
}

// ---- Tax codes: lookups, credit codes and the block routines ------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::ligaCodigosTributacao() {
    // the description labels stand beside their codes (created with them)
    DBText5->setDataSource(DS_Item);
    DBText5->setDataField("DESCRICAO_NATUREZA_OPERACAO");
    DBText14->setDataSource(DS_Item);
    DBText14->setDataField("DESCRICAO_BASE_CREDITO");
    DBText15->setDataSource(DS_Item);
    DBText15->setDataField("DESCRICAO_TIPO_CREDITO");
    // Looks up the credit codes linked to a CFOP. MIN picks one code when several are linked, so
    // bases 3 and 7 give 3, and returns null when none is. The outer filter drops the row when
    // both codes are null, so an empty result means that the CFOP has no credit defined.
    Q_BaseCreditoCFOP = create<data::Query>("Q_BaseCreditoCFOP");
    Q_BaseCreditoCFOP->sql = {
        "/*PRG #6775*/ SELECT X.CODIGO_BASE_CREDITO,",
        "       (SELECT B.DESCRICAO FROM KALDO_FIS.BASE_CREDITO_PIS_COFINS B",
        "         WHERE B.CODIGO_CREDITO = X.CODIGO_BASE_CREDITO) DESCRICAO_BASE_CREDITO,",
        "       X.CODIGO_TIPO_CREDITO,",
        "       (SELECT T.DESCRICAO FROM KALDO_FIS.TIPO_CREDITO_PIS_COFINS T",
        "         WHERE T.CODIGO_CREDITO = X.CODIGO_TIPO_CREDITO) DESCRICAO_TIPO_CREDITO",
        "  FROM (SELECT (SELECT MIN(CODIGO_BASE_CREDITO) FROM KALDO_FIS.BASE_CREDITO_CFOP",
        "                 WHERE CODIGO_NATUREZA_OPERACAO = :CFOP) CODIGO_BASE_CREDITO,",
        "               (SELECT MIN(CODIGO_TIPO_CREDITO) FROM KALDO_FIS.TIPO_CREDITO_CFOP",
        "                 WHERE CODIGO_NATUREZA_OPERACAO = :CFOP) CODIGO_TIPO_CREDITO",
        "          FROM DUAL) X",
        " WHERE X.CODIGO_BASE_CREDITO IS NOT NULL OR X.CODIGO_TIPO_CREDITO IS NOT NULL"};

    b_cfop->onClick = [this] { b_cfopClick(); };
    b_STributaria->onClick = [this] { b_STributariaClick(); };
    SpeedButton11->onClick = [this] { SpeedButton11Click(); };
    b_sit_pis_cofins->onClick = [this] { b_sit_pis_cofinsClick(); };
    b_base_credito->onClick = [this] { b_base_creditoClick(); };
    b_tipo_credito->onClick = [this] { b_tipo_creditoClick(); };
    // Turns F3 into a click on the lookup button of each code edit, and does nothing while that
    // button is disabled.
    auto f3 = [](ui::Button* b) {
        return [b](int& key, ui::ShiftState) {
            if (key == 114 && b->enabled()) b->click();
        };
    };
    DBEdit18->onKeyDown = f3(b_cfop);
    DBEdit20->onKeyDown = f3(b_STributaria);
    DBEdit38->onKeyDown = f3(SpeedButton11);
    DBEdit51->onKeyDown = f3(b_sit_pis_cofins);
    DBEdit49->onKeyDown = f3(b_base_credito);
    DBEdit50->onKeyDown = f3(b_tipo_credito);
    DBEdit49->onExit = [this] { DBEdit49Exit(); };
    DBEdit50->onExit = [this] { DBEdit50Exit(); };
    cbIcms->onClick = [this] { cbIcmsClick(); };
    cbIpi->onClick = [this] { cbIpiClick(); };
    cbPis->onClick = [this] { cbPisClick(); };
    cbCofins->onClick = [this] { cbCofinsClick(); };
    CBICMSST->onClick = [this] { CBICMSSTClick(); };
    cbxDifAliquota->onClick = [this] { cbxDifAliquotaClick(); };
}

namespace {
// A word-search lookup; the chosen column's value or null.
Value pesquisa(ui::Component* dono, const std::string& sql, int resultado, int campoPadrao,
               std::vector<std::pair<std::string, Value>> valores = {}) {
    TF_PesquisaGlobal2 p(dono);
    p.Valores = std::move(valores);
    return p.Open(sql, resultado, campoPadrao, 1, pgWordSearch);
}
} // namespace

// Lists entry operations, narrowed to the nature that fits the two states unless the invoice is
// freight. After a choice the exit routine is called directly, since writing the field does not
// leave the edit.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_cfopClick() {
    if (DBEdit18->canFocus()) DBEdit18->setFocus();
    std::string sql = "/*PRG #1757*/ SELECT NOME \"Descrição\", CODIGO_NATUREZA_OPERACAO \"Código\""
                      " FROM KALDO_MAT.NATUREZA_OPERACAO WHERE OPERACAO = 'E'";
    std::vector<std::pair<std::string, Value>> valores;
    if (cabecalho("EH_FRETE") != 1) {
        std::string ufEmpresa = cabecalhoTexto("UF_EMPRESA"), ufEmitente = cabecalhoTexto("UF_CLIENTE_FORNECEDOR");
        sql += " AND TIPO_NATUREZA = :TIPO_NATUREZA";
        // Equal states are tested first and give "DE"; an issuer in "EX" gives "EI"; the rest give
        // "FE". A company in SP thus sees DE for an SP issuer, FE for RJ and EI for a foreign one.
        valores.push_back({"TIPO_NATUREZA", Value(ufEmpresa == ufEmitente ? "DE" : ufEmitente == "EX" ? "EI" : "FE")});
    }
    sql += " ORDER BY NOME";
    Value v = pesquisa(this, sql, 2, 1, std::move(valores));
    if (v.isNull()) return;
    f("CODIGO_NATUREZA_OPERACAO").setValue(v);
    DBEdit18Exit();
}

// Focuses the code before searching, so the edit's own enter handling precedes the change, and
// ends in DBEdit20Exit as if the code had been typed.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_STributariaClick() {
    if (DBEdit20->canFocus()) DBEdit20->setFocus();
    Value v = pesquisa(this,
                       "/*PRG #1757*/ SELECT DESCRICAO \"Descrição\", CODIGO_SITUACAO_TRIBUTARIA \"Código\""
                       " FROM KALDO_FIS.SITUACAO_TRIBUTARIA ORDER BY DESCRICAO",
                       2, 1);
    if (v.isNull()) return;
    f("CODIGO_SITUACAO_TRIBUTARIA").setString(data::valueAsString(v));
    DBEdit20Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton11Click() {
    if (DBEdit38->canFocus()) DBEdit38->setFocus();
    Value v = pesquisa(this,
                       "/*PRG #1757*/ SELECT DESCRICAO \"Descrição\", CODIGO_SITUACAO_IPI \"Código\""
                       " FROM KALDO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE OPERACAO = 'E' ORDER BY DESCRICAO",
                       2, 1);
    if (v.isNull()) return;
    f("SITUACAO_TRIBUTARIA_IPI").setString(data::valueAsString(v));
    DBEdit38Exit();
}

// The list is ordered by code and returns its first column, unlike the ICMS and IPI lookups, which
// return the second.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_sit_pis_cofinsClick() {
    if (DBEdit51->canFocus()) DBEdit51->setFocus();
    Value v = pesquisa(this,
                       "/*PRG #4489*/ SELECT CODIGO_SITUACAO_PIS_COFINS \"Código\", DESCRICAO \"Descrição\""
                       " FROM KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE OPERACAO = 'E'"
                       " ORDER BY CODIGO_SITUACAO_PIS_COFINS",
                       1, 2);
    if (v.isNull()) return;
    f("SITUACAO_TRIBUTARIA_PIS").setString(data::valueAsString(v));
    // One choice sets PIS and COFINS to the same code. The COFINS field is looked up softly
    // because the dataset may not carry it.
    if (data::Field* c = item().findField("SITUACAO_TRIBUTARIA_COFINS")) c->setString(data::valueAsString(v));
    DBEdit51Exit();
}

// Offers only the credit bases linked to the item's CFOP, so the CFOP has to be chosen first. The
// credit type lookup below applies the same limit through its own table.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_base_creditoClick() {
    if (DBEdit49->canFocus()) DBEdit49->setFocus();
    Value v = pesquisa(this,
                       "/*PRG #1757*/ SELECT B.CODIGO_CREDITO \"Código\", B.DESCRICAO \"Descrição\""
                       " FROM KALDO_FIS.BASE_CREDITO_PIS_COFINS B"
                       " WHERE B.CODIGO_CREDITO IN (SELECT C.CODIGO_BASE_CREDITO FROM KALDO_FIS.BASE_CREDITO_CFOP C"
                       " WHERE C.CODIGO_NATUREZA_OPERACAO = :CFOP) ORDER BY B.CODIGO_CREDITO",
                       1, 2, {{"CFOP", Value(num("CODIGO_NATUREZA_OPERACAO"))}});
    if (v.isNull()) return;
    f("CODIGO_BASE_CREDITO").setValue(v);
    DBEdit49Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_tipo_creditoClick() {
    if (DBEdit50->canFocus()) DBEdit50->setFocus();
    Value v = pesquisa(this,
                       "/*PRG #1757*/ SELECT T.CODIGO_CREDITO \"Código\", T.DESCRICAO \"Descrição\""
                       " FROM KALDO_FIS.TIPO_CREDITO_PIS_COFINS T"
                       " WHERE T.CODIGO_CREDITO IN (SELECT C.CODIGO_TIPO_CREDITO FROM KALDO_FIS.TIPO_CREDITO_CFOP C"
                       " WHERE C.CODIGO_NATUREZA_OPERACAO = :CFOP) ORDER BY T.CODIGO_CREDITO",
                       1, 2, {{"CFOP", Value(num("CODIGO_NATUREZA_OPERACAO"))}});
    if (v.isNull()) return;
    f("CODIGO_TIPO_CREDITO").setValue(v);
    DBEdit50Exit();
}

// An empty base code is allowed and just clears its description. A code that does not pass the
// check against the CFOP returns the focus and raises Abort, which stops the caller. DBEdit50Exit
// does the same for the credit type.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit49Exit() {
    if (DBEdit49->text().empty()) {
        if (data::Field* d = item().findField("DESCRICAO_BASE_CREDITO"); d && editando()) d->clear();
        return;
    }
    if (!purchases::ValidaBaseCreditoPisCofins(DBText14, num("CODIGO_NATUREZA_OPERACAO"), num("CODIGO_BASE_CREDITO"))) {
        if (DBEdit49->canFocus()) DBEdit49->setFocus();
        throw rtl::Abort();
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit50Exit() {
    if (DBEdit50->text().empty()) {
        if (data::Field* d = item().findField("DESCRICAO_TIPO_CREDITO"); d && editando()) d->clear();
        return;
    }
    if (!purchases::ValidaTipoCreditoPisCofins(DBText15, num("CODIGO_NATUREZA_OPERACAO"), num("CODIGO_TIPO_CREDITO"))) {
        if (DBEdit50->canFocus()) DBEdit50->setFocus();
        throw rtl::Abort();
    }
}

// Paints the tax code and rate edits in one colour. It changes nothing but the background, so
// their enabled and read-only states must be set elsewhere.
void TF_Nota_Entrada_Detalhe_Item_Novo::CorCodigosTributacao(ui::Color cor) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             DBEdit18, DBEdit20, DBEdit4, DBEdit16, edtIcmsDiferido, DBEdit45, DBEdit37,
             DbEdtAliquotaRedAproveitamentoICMSST, DbEdtAliquotaAproveitamentoICMSST, DBEdit38, DBEdit5, DBEdit49,
             DBEdit50, DBEdit51, DBEdit53, DBEdit54, Edt_AliquotaEstadoOrigem})
        c->setColor(cor);
}

// ---- Lookups of the recalculation and of the item post ----------------------------------------

bool TF_Nota_Entrada_Detalhe_Item_Novo::BuscaBaseICMS() {
    // Says whether the ICMS base should be looked up. Import and complement categories answer no,
    // and null flags count as 0. An invoice that the query does not find answers yes.
    Value v = consulta({"SELECT /*PRG #1757*/ CASE WHEN NVL(C.IMPORTACAO, 0) = 1 OR NVL(C.NOTA_COMPLEMENTO, 0) = 1",
                        "       THEN 0 ELSE 1 END BUSCA",
                        "  FROM KALDO_MAT.NOTA_ENTRADA N",
                        "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
                        "    ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA",
                        " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota"},
                       {{"nota", f("SEQUENCIAL_NOTA_ENTRADA").value()}});
    return v.isNull() || comoNumero(v) != 0;
}

// Finds the rate registered for an operation and tax type, taking rows of the company and rows
// without a company. The lowest SEQUENCIAL_OBSERVACAO_IMPOSTO wins. No row and a failed query both
// give 0, so the caller can't tell an error from an absent rate.
double TF_Nota_Entrada_Detalhe_Item_Novo::BuscaAliquotaObservacaoImposto(double empresa, double natureza,
                                                                         int tipoImposto) {
    try {
        data::Query q;
        q.sql = {"SELECT /*PRG #1757*/ ALIQUOTA FROM KALDO_MAT.OBSERVACAO_IMPOSTO",
                 " WHERE SEQUENCIAL_NATUREZA_OPERACAO = :natureza AND CODIGO_TIPO_IMPOSTO = :tipo",
                 "   AND (CODIGO_EMPRESA = :empresa OR CODIGO_EMPRESA IS NULL)",
                 " ORDER BY SEQUENCIAL_OBSERVACAO_IMPOSTO"};
        // The operation number is sent as text, unlike the two numeric parameters beside it.
        q.paramByName("natureza").setValue(Value(comoTexto(Value(natureza))));
        q.paramByName("tipo").setValue(Value(tipoImposto));
        q.paramByName("empresa").setValue(Value(empresa));
        q.open();
        return q.isEmpty() ? 0 : comoNumero(q.fieldByName("ALIQUOTA").value());
    } catch (const std::exception&) {
        return 0;
    }
}

// Returns the PIS or COFINS rate as a fraction, reduced by the presumed credit when there is one.
// A rate of 1.65 gives 0.0165; with a presumed credit of 50 it gives 0.5 * 1.65 / 100 = 0.00825.
double TF_Nota_Entrada_Detalhe_Item_Novo::BuscaAliquotaPisCofins(data::Dataset& QueryItem, int Imposto) {
    auto n = [&QueryItem](const char* c) {
        data::Field* x = QueryItem.findField(c);
        return x && !x->isNull() ? comoNumero(x->value()) : 0.0;
    };
    double presumido = 0;
    try {
        data::Query q;
        // The classification of the product made from the material takes precedence over that of
        // the material. MIN picks a single product, so a material with several products still
        // yields one row.
        q.sql = {"SELECT /*PRG #1757*/ NVL(CP.CREDITO_PRESUMIDO_PIS_COFINS, CM.CREDITO_PRESUMIDO_PIS_COFINS) CREDITO",
                 "  FROM KALDO_MAT.MATERIAL M",
                 "  LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL CM ON CM.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL",
                 "  LEFT JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = (SELECT MIN(P2.SEQUENCIAL_PRODUTO)",
                 "       FROM KALDO_VEN.PRODUTO P2 WHERE P2.CODIGO_MATERIAL = M.CODIGO_MATERIAL)",
                 "  LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL CP ON CP.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL",
                 " WHERE M.CODIGO_MATERIAL = :material"};
        q.paramByName("material").setValue(Value(n("CODIGO_MATERIAL")));
        q.open();
        presumido = q.isEmpty() ? 0 : comoNumero(q.fieldByName("CREDITO").value()) / 100;
    } catch (const std::exception&) {
        // A failed lookup is treated as no presumed credit, and the full rate is then used.
        presumido = 0;
    }
    // The header's company is used when the dataset has no such field. A field that is present but
    // null gives 0 and does not fall back to the header.
    double empresa = QueryItem.findField("CODIGO_EMPRESA") ? n("CODIGO_EMPRESA") : cabecalho("CODIGO_EMPRESA");
    double aliquota = BuscaAliquotaObservacaoImposto(empresa, n("CODIGO_NATUREZA_OPERACAO"), Imposto);
    return presumido > 0 ? presumido * aliquota / 100 : aliquota / 100;
}

// ---- Stock credit boxes ---------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Novo::creditoEstoque(ui::DbCheckBox* caixa) {
    if (!editando()) return;
    if (data::Field* c = caixa->field()) {
        long long v = caixa->checked() ? 1 : 0;
        // Writes just when the stored value differs, so that running the handler again does not
        // rewrite the field; a null is always replaced by 0 or 1.
        if (c->isNull() || c->asString() != std::to_string(v)) c->setInteger(v);
    }
    Valor_Unitario();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::cbIcmsClick() { creditoEstoque(cbIcms); }
void TF_Nota_Entrada_Detalhe_Item_Novo::cbIpiClick() { creditoEstoque(cbIpi); }
void TF_Nota_Entrada_Detalhe_Item_Novo::cbPisClick() { creditoEstoque(cbPis); }
void TF_Nota_Entrada_Detalhe_Item_Novo::cbCofinsClick() { creditoEstoque(cbCofins); }
void TF_Nota_Entrada_Detalhe_Item_Novo::CBICMSSTClick() { creditoEstoque(CBICMSST); }
void TF_Nota_Entrada_Detalhe_Item_Novo::cbxDifAliquotaClick() { creditoEstoque(cbxDifAliquota); }

// Ticks the stock credit boxes according to the tax codes and the category. In automatic mode the
// boxes are left alone, yet the code is still recorded as processed at the end.
void TF_Nota_Entrada_Detalhe_Item_Novo::AtualizaCreditosEstoque(int tipoIcms, int st, int custoMedio,
                                                               int tipoPisCofins, int tipoIpi) {
    if (!vImpostoEntradaAutomatico) {
        // setting a box runs its click handler when its state changes; the PIS box also COFINS'
        auto marca = [](ui::DbCheckBox* c, bool v, const std::function<void()>& clique) {
            // Either path runs the click logic: a changed state triggers it by itself, and an
            // unchanged one calls it directly. The field and the unit cost are therefore refreshed
            // in both cases.
            if (c->checked() != v)
                c->setChecked(v);
            else
                clique();
        };
        // ICMS needs the category's permission as well as a creditable tax type; one without the
        // other leaves the box unticked. IPI follows the same double rule, while ST depends on its
        // own argument alone.
        marca(cbIcms, V_Categoria_CreditaICMS == 1 && tipoIcms == 1, [this] { cbIcmsClick(); });
        marca(CBICMSST, st == 1, [this] { CBICMSSTClick(); });
        marca(cbIpi, V_Categoria_CreditaIPI == 1 && tipoIpi == 1, [this] { cbIpiClick(); });
        // PIS and COFINS share one condition: a creditable type and the average cost setting must
        // both be 1.
        bool pis = tipoPisCofins == 1 && custoMedio == 1;
        marca(cbPis, pis, [this] {
            cbPisClick();
            cbCofinsClick();
        });
        marca(cbCofins, pis, [this] { cbCofinsClick(); });
    }
    // From here on the present code counts as the old one, so the next comparison starts from what
    // was just applied.
    sit_trib_Old = sit_trib_New;
}

// Returns the category's ICMS and IPI credit permissions through the two references. They are set
// to 0 before the query, so a category that isn't found grants no credit, and null columns are
// read as 0 too.
void TF_Nota_Entrada_Detalhe_Item_Novo::BuscaCreditosCategoria(int& creditaIcms, int& creditaIpi) {
    creditaIcms = creditaIpi = 0;
    data::Query q;
    q.sql = {"SELECT /*PRG #1757*/ NVL(CREDITA_ICMS, 0) CREDITA_ICMS, NVL(CREDITA_IPI, 0) CREDITA_IPI",
             "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :categoria"};
    q.paramByName("categoria").setValue(Value(cabecalho("SEQUENCIAL_CATEGORIA_ENTRADA")));
    q.open();
    if (q.isEmpty()) return;
    creditaIcms = int(comoNumero(q.fieldByName("CREDITA_ICMS").value()));
    creditaIpi = int(comoNumero(q.fieldByName("CREDITA_IPI").value()));
}
