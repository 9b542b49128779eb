// The billing window's hand-over to the e-document console: the ticked load lists of the
// "Faturamento" tab (with their child lists) under key 14, the ticked MDF-e under key 16.
#include "billing/ConsoleEdoc.h"
#include "billing/U_Faturamento.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using ui::MsgType;

namespace {

// The dataset rows the grid shows, in its order, whose selection column is 1.
std::vector<int> marcadas(ui::Grid& grade, data::Dataset& q, const char* campo) {
    std::vector<int> r;
    // A closed dataset counts as nothing ticked, so the callers answer with their usual request to
    // select something.
    if (!q.active()) return r;
    int i = q.fieldByName(campo).index();
    // Rows hidden by the grid's filter are skipped even if ticked, so the user sends no more than
    // what is visible.
    for (int linha : grade.view()->filteredRows())
        if (data::valueAsInteger(q.valueAt(linha, i)) == 1) r.push_back(linha);
    return r;
}

} // namespace

// Passes the ticked lists to the console through the rows stored under key 14, then refreshes the
// window, because the console may have changed their situation.
void TF_Faturamento::b_eDocClick() {
    std::vector<int> linhas = marcadas(*grdRomaneio, *Q_Romaneio, "SELECAO_EDOC");
    if (linhas.empty()) recusa("Selecione um romaneio para continuar.", MsgType::Warning);
    // Emptied before filling, so that numbers from an earlier run, including one refused halfway,
    // do not join this selection.
    U_KALDO::LimpaClausulaIn(14);
    int tipo = Q_Romaneio->fieldByName("TIPO_ROMANEIO").index();
    int romaneio = Q_Romaneio->fieldByName("SEQUENCIAL_ROMANEIO").index();
    for (int linha : linhas) {
        std::string t = data::valueAsString(Q_Romaneio->valueAt(linha, tipo));
        if (t != "F" && t != "I")
            recusa("Para continuar todos os romaneios selecionados devem estar na situação \"Faturado\" ou "
                   "\"Autorizado\".",
                   MsgType::Warning);
        U_KALDO::InsereClausulaIn(14, Value(data::valueAsFloat(Q_Romaneio->valueAt(linha, romaneio))));
    }
    if (!Q_RomaneioMestre) {
        Q_RomaneioMestre = create<data::Query>("Q_RomaneioMestre");
        Q_RomaneioMestre->sql = {"/*PRG# 4405*/ SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.ROMANEIO",
                                 " WHERE SEQUENCIAL_ROMANEIO_MESTRE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 14)"};
    }
    // Reopened on each click because its result depends on the numbers just stored under key 14.
    // It adds the lists whose master is among them, so direct children go along without being
    // ticked.
    Q_RomaneioMestre->close();
    Q_RomaneioMestre->open();
    for (Q_RomaneioMestre->first(); !Q_RomaneioMestre->eof(); Q_RomaneioMestre->next())
        U_KALDO::InsereClausulaIn(14, Value(Q_RomaneioMestre->fieldByName("SEQUENCIAL_ROMANEIO").asFloat()));

    {
        // The inner block destroys the console before the window refreshes below.
        billing::ConsoleEdoc c(this);
        if (FparametroControleDataFaturamento == 1) {
            c.f->vParametroDataFaturamento = 1;
            c.f->vDataFaturamento = rtl::dateToStr(AdrockDateTimeEdit3_new->dateOr().dateOnly());
            c.f->vCodigoEmpresa = int(EmpresaCombo());
        }
        try {
            c.f->gerenciarRomaneio();
        } catch (...) {
            // The flag is reset on failure as well as after a normal return, and the error then
            // continues to the caller.
            exibindoNotasPaineis = 0;
            throw;
        }
    }
    exibindoNotasPaineis = 0;
    if (FparametroControleDataFaturamento == 1) AtualizaPainel();
    double codigo = EmpresaCombo();
    // A company of 0 in the combo means none is chosen, and the session's current company is used
    // instead.
    empresa = codigo != 0 ? codigo : double(data::valueAsInteger(U_KALDO::CurrentCompany()));
    ReabreRomaneios(0);
}

void TF_Faturamento::b_eDocMDFeClick() {
    std::vector<int> linhas = marcadas(*grdMDFe, *Q_MDFe, "SELECAO");
    if (linhas.empty()) recusa("Selecione um romaneio para continuar!", MsgType::Warning);
    U_KALDO::LimpaClausulaIn(16);
    int chave = Q_MDFe->fieldByName("ID_MDFE").index();
    for (int linha : linhas) {
        std::string id = rtl::trim(data::valueAsString(Q_MDFe->valueAt(linha, chave)));
        // A row without an MDF-e id has nothing to manage, so one such row refuses the whole
        // selection before the console opens.
        if (id.empty())
            recusa("Para continuar todos os romaneios selecionados devem estar com situação diferente de \"Sem MDFe\".",
                   MsgType::Warning);
        U_KALDO::InsereClausulaIn(16, Value(rtl::strToFloat(id)));
    }
    {
        billing::ConsoleEdoc c(this);
        c.f->gerenciarMDFe();
    }
    exibindoNotasPaineis = 0;
    if (FparametroControleDataFaturamento == 1) AtualizaPainel();
}
